/*
 * Gives the screens one shared object that leads from the archive to their controls: each query
 * takes the address of the connection, and each data source the address of its query. Building the
 * object sets texts and handlers; FormCreate then fills the start-up globals and the picture
 * dialogs. Values that methods need but do not take as parameters travel through the global
 * variables at the end, so a caller sets CodiceStampa before it asks for a print through
 * Button2Click.
 */
#pragma once
// The data module: the connection to the main archive, the named queries every screen works on (each with its
// data source), the shared picture dialogs, the tab icons of the document screens and the settings that screens
// of different parts of the program pass to each other.
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

// A picture dialog with the options the back end's dialog does not carry.
struct PictureDialog {
    ui::FileDialog settings;
    bool hideReadOnly = false;
    bool fileMustExist = false;
    // Shows the dialog; the chosen file goes to settings.fileName.
    bool execute(ui::Application& app);
};

// The fields depend on their order. C++ builds them from top to bottom and destroys them from
// bottom to top, so Connessione exists before the queries that take its address and outlives them,
// and each query outlives its data source. Because those addresses point inside the object, a form
// must be used where it was built, not copied or moved. The rows of designStatements follow the
// same order and must grow with the fields.
class Tform_DB : public ui::Form {
public:
    explicit Tform_DB(ui::Application& app);

    db::Connection Connessione;
    db::Query Table1{&Connessione, "Table1"};
    db::DataSource Source1{&Table1};
    db::Query Table2{&Connessione, "Table2"};
    db::DataSource Source2{&Table2};
    // One of four header queries on fattura, told apart by two flags: here Carico and FattNota are
    // both false, in TableMovimentiCaricoTestata only Carico is true, in TableNotaCredito only
    // FattNota, and in TableNotaCreditoFornitore both. A document saved with the wrong flags
    // therefore turns up in another query's list. All four leave out rows with Storico set.
    db::Query Table3{&Connessione, "Table3"};
    db::DataSource Source3{&Table3};
    db::Query Table4{&Connessione, "Table4"};
    db::DataSource Source4{&Table4};
    // Its starting statement already leaves out cancelled banks, so they are absent even before
    // cmdFiltriClick sets its filter.
    db::Query Table5{&Connessione, "Table5"};
    db::DataSource Source5{&Table5};
    // The numbered names skip 6 and 10, and the number says nothing about the table read: this one
    // reads Clienti, Table9 reads Fornitor.
    db::Query Table7{&Connessione, "Table7"};
    db::DataSource Source7{&Table7};
    db::Query Table8{&Connessione, "Table8"};
    db::DataSource Source8{&Table8};
    db::Query Table9{&Connessione, "Table9"};
    db::DataSource Source9{&Table9};
    // Lines of the quotes, whose headers are in Table16. It starts with "top 1", so a screen must
    // set a statement for its own quote before it reads lines here.
    db::Query Table11{&Connessione, "Table11"};
    db::DataSource Source11{&Table11};
    db::Query Table12{&Connessione, "Table12"};
    db::DataSource Source12{&Table12};
    db::Query Table13{&Connessione, "Table13"};
    db::DataSource Source13{&Table13};
    db::Query Table14{&Connessione, "Table14"};
    db::DataSource Source14{&Table14};
    db::Query Table15{&Connessione, "Table15"};
    db::DataSource Source15{&Table15};
    db::Query Table16{&Connessione, "Table16"};
    db::DataSource Source16{&Table16};
    db::Query TableAreeCimitero{&Connessione, "TableAreeCimitero"};
    db::DataSource SourceAreeCimitero{&TableAreeCimitero};
    db::Query TableAspetto{&Connessione, "TableAspetto"};
    db::DataSource SourceAspetto{&TableAspetto};
    db::Query TableAvvisi{&Connessione, "TableAvvisi"};
    db::DataSource SourceAvvisi{&TableAvvisi};
    db::Query TableCalendario{&Connessione, "TableCalendario"};
    db::DataSource SourceCalendario{&TableCalendario};
    db::Query TableCategoriaClienti{&Connessione, "TableCategoriaClienti"};
    db::DataSource SourceCategoriaClienti{&TableCategoriaClienti};
    db::Query TableCategoriaDefunti{&Connessione, "TableCategoriaDefunti"};
    db::DataSource SourceCategoriaDefunti{&TableCategoriaDefunti};
    db::Query TableCategorieFornitori{&Connessione, "TableCategorieFornitori"};
    // The name is not the query's name with another prefix. SourceCercaFatturaScadenza,
    // SourceContabilitRaggruppamenti and SourceTempRegistriVendita differ from their queries too,
    // so go by the address in the braces and do not derive one name from the other.
    db::DataSource SourceCategoriaFornitori{&TableCategorieFornitori};
    db::Query TableCategoriePersonale{&Connessione, "TableCategoriePersonale"};
    db::DataSource SourceCategoriePersonale{&TableCategoriePersonale};
    db::Query TableCategoriePrezziar{&Connessione, "TableCategoriePrezziar"};
    db::DataSource SourceCategoriePrezziar{&TableCategoriePrezziar};
    // Selects six columns of fattura and not the whole row, so other fields cannot be read through
    // it until a screen sets a wider statement.
    db::Query TableCercaFattureAcquisto{&Connessione, "TableCercaFattureAcquisto"};
    db::DataSource SourceCercaFattureAcquisto{&TableCercaFattureAcquisto};
    // Read with a dynamic cursor where the archive offers one.
    db::Query TableCercaFattureScadenze{&Connessione, "TableCercaFattureScadenze"};
    db::DataSource SourceCercaFatturaScadenze{&TableCercaFattureScadenze};
    // Left joins keep a finanzia row that has no customer, supplier, payment method, bank or type,
    // with those columns null. Among rows of the same date the higher ID comes first.
    db::Query TableCercaPrimaNota{&Connessione, "TableCercaPrimaNota"};
    db::DataSource SourceCercaPrimaNota{&TableCercaPrimaNota};
    // Inner joins: a contract line whose header or customer is not found drops out. The header's
    // Data is selected as DataContratto, and a screen's own statement must keep that name if its
    // controls use it.
    db::Query TableCercaVeloci{&Connessione, "TableCercaVeloci"};
    db::DataSource SourceCercaVeloci{&TableCercaVeloci};
    // Left joins keep an account without a group and a group without a class; Raggruppamento or
    // Classe is then null. The ID selected is the account's.
    db::Query TableContabilitaCercaConti{&Connessione, "TableContabilitaCercaConti"};
    db::DataSource SourceContabilitaCercaConti{&TableContabilitaCercaConti};
    db::Query TableContabilitaCercaRaggruppamenti{&Connessione, "TableContabilitaCercaRaggruppamenti"};
    db::DataSource SourceContabilitaCercaRaggruppamenti{&TableContabilitaCercaRaggruppamenti};
    db::Query TableContabilitaChiusuraIvaMensile{&Connessione, "TableContabilitaChiusuraIvaMensile"};
    db::DataSource SourceContabilitaChiusuraIvaMensile{&TableContabilitaChiusuraIvaMensile};
    db::Query TableContabilitaChiusuraIvaMensileRighe{&Connessione, "TableContabilitaChiusuraIvaMensileRighe"};
    db::DataSource SourceContabilitaChiusuraIvaMensileRighe{&TableContabilitaChiusuraIvaMensileRighe};
    db::Query TableContabilitaChiusuraIvaMensileRigheNonSoggetta{
        &Connessione, "TableContabilitaChiusuraIvaMensileRigheNonSoggetta"};
    db::DataSource SourceContabilitaChiusuraIvaMensileRigheNonSoggetta{
        &TableContabilitaChiusuraIvaMensileRigheNonSoggetta};
    db::Query TableContabilitaChiusuraIvaTrimestre{&Connessione, "TableContabilitaChiusuraIvaTrimestre"};
    db::DataSource SourceContabilitaChiusuraIvaTrimestre{&TableContabilitaChiusuraIvaTrimestre};
    db::Query TableContabilitaChiusuraIvaTrimestreRighe{&Connessione, "TableContabilitaChiusuraIvaTrimestreRighe"};
    db::DataSource SourceContabilitaChiusuraIvaTrimestreRighe{&TableContabilitaChiusuraIvaTrimestreRighe};
    db::Query TableContabilitaChiusuraIvaTrimestreRigheNonSoggetta{
        &Connessione, "TableContabilitaChiusuraIvaTrimestreRigheNonSoggetta"};
    db::DataSource SourceContabilitaChiusuraIvaTrimestreRigheNonSoggetta{
        &TableContabilitaChiusuraIvaTrimestreRigheNonSoggetta};
    db::Query TableContabilitaClassi{&Connessione, "TableContabilitaClassi"};
    db::DataSource SourceContabilitaClassi{&TableContabilitaClassi};
    db::Query TableContabilitaConti{&Connessione, "TableContabilitaConti"};
    db::DataSource SourceContabilitaConti{&TableContabilitaConti};
    db::Query TableContabilitaRaggruppamenti{&Connessione, "TableContabilitaRaggruppamenti"};
    db::DataSource SourceContabilitRaggruppamenti{&TableContabilitaRaggruppamenti};
    db::Query TableContabilitaTrimestri{&Connessione, "TableContabilitaTrimestri"};
    db::DataSource SourceContabilitaTrimestri{&TableContabilitaTrimestri};
    db::Query TableContrattiDefunti{&Connessione, "TableContrattiDefunti"};
    db::DataSource SourceContrattiDefunti{&TableContrattiDefunti};
    // Scelta is computed by the statement and not stored in ContrattiRighe, so a screen that sets
    // another statement must select it again if it uses the column. TablePreventiviFattura has the
    // same extra column.
    db::Query TableContrattiFattura{&Connessione, "TableContrattiFattura"};
    db::DataSource SourceContrattiFattura{&TableContrattiFattura};
    db::Query TableContrattiRighe{&Connessione, "TableContrattiRighe"};
    db::DataSource SourceContrattiRighe{&TableContrattiRighe};
    db::Query TableContrattiTestata{&Connessione, "TableContrattiTestata"};
    db::DataSource SourceContrattiTestata{&TableContrattiTestata};
    db::Query TableDDTRighe{&Connessione, "TableDDTRighe"};
    db::DataSource SourceDDTRighe{&TableDDTRighe};
    db::Query TableDefunti{&Connessione, "TableDefunti"};
    db::DataSource SourceDefunti{&TableDefunti};
    db::Query TableErroriScartoFatturazioneElettronica{&Connessione, "TableErroriScartoFatturazioneElettronica"};
    db::DataSource SourceErroriScartoFatturazioneElettronica{&TableErroriScartoFatturazioneElettronica};
    db::Query TableFatturaAllegati{&Connessione, "TableFatturaAllegati"};
    db::DataSource SourceFatturaAllegati{&TableFatturaAllegati};
    db::Query TableFatturaContrattiRighe{&Connessione, "TableFatturaContrattiRighe"};
    db::DataSource SourceFatturaContrattiRighe{&TableFatturaContrattiRighe};
    db::Query TableFatturaPreventiviRighe{&Connessione, "TableFatturaPreventiviRighe"};
    db::DataSource SourceFatturaPreventiviRighe{&TableFatturaPreventiviRighe};
    db::Query TableFatturaScadenze{&Connessione, "TableFatturaScadenze"};
    db::DataSource SourceFatturaScadenze{&TableFatturaScadenze};
    db::Query TableGriglie{&Connessione, "TableGriglie"};
    db::DataSource SourceGriglie{&TableGriglie};
    // The inner join drops an address whose Comune_ID finds no match in Comuni;
    // TablePA_fatturazioneElettronica uses a left join to the same table and keeps such rows, with
    // the town columns null.
    db::Query TableIndirizzi{&Connessione, "TableIndirizzi"};
    db::DataSource SourceIndirizzi{&TableIndirizzi};
    db::Query TableIva{&Connessione, "TableIva"};
    db::DataSource SourceIva{&TableIva};
    db::Query TableMesi{&Connessione, "TableMesi"};
    db::DataSource SourceMesi{&TableMesi};
    db::Query TableModPaga{&Connessione, "TableModPaga"};
    db::DataSource SourceModPaga{&TableModPaga};
    db::Query TableModuli{&Connessione, "TableModuli"};
    db::DataSource SourceModuli{&TableModuli};
    db::Query TableMovimentiCarico{&Connessione, "TableMovimentiCarico"};
    db::DataSource SourceMovimentiCarico{&TableMovimentiCarico};
    db::Query TableMovimentiCaricoTestata{&Connessione, "TableMovimentiCaricoTestata"};
    db::DataSource SourceMovimentiCaricoTestata{&TableMovimentiCaricoTestata};
    db::Query TableNazioni{&Connessione, "TableNazioni"};
    db::DataSource SourceNazioni{&TableNazioni};
    // Reads NotaCreditoRighe, while TableNotaCreditoRigheFornitori reads NotaCreditoCaricoRighe.
    // The two kinds of credit note share the header table fattura but not the table of their
    // lines.
    db::Query TableNCRighe{&Connessione, "TableNCRighe"};
    db::DataSource SourceNCRighe{&TableNCRighe};
    db::Query TableNotaCredito{&Connessione, "TableNotaCredito"};
    db::DataSource SourceNotaCredito{&TableNotaCredito};
    db::Query TableNotaCreditoFornitore{&Connessione, "TableNotaCreditoFornitore"};
    db::DataSource SourceNotaCreditoFornitore{&TableNotaCreditoFornitore};
    db::Query TableNotaCreditoRigheFornitori{&Connessione, "TableNotaCreditoRigheFornitori"};
    db::DataSource SourceNotaCreditoRigheFornitori{&TableNotaCreditoRigheFornitori};
    db::Query TableOpzioni{&Connessione, "TableOpzioni"};
    db::DataSource SourceOpzioni{&TableOpzioni};
    db::Query TableOrdiniClientiRighe{&Connessione, "TableOrdiniClientiRighe"};
    db::DataSource SourceOrdiniClientiRighe{&TableOrdiniClientiRighe};
    db::Query TableOrdiniClientiTestata{&Connessione, "TableOrdiniClientiTestata"};
    db::DataSource SourceOrdiniClientiTestata{&TableOrdiniClientiTestata};
    // Sorted by Descrizione, unlike TableOrdiniClientiRighe, which goes by NumeroRiga; code that
    // relies on the order of the line numbers must set its own statement.
    db::Query TableOrdiniRighe{&Connessione, "TableOrdiniRighe"};
    db::DataSource SourceOrdiniRighe{&TableOrdiniRighe};
    db::Query TableOrdiniTestata{&Connessione, "TableOrdiniTestata"};
    db::DataSource SourceOrdiniTestata{&TableOrdiniTestata};
    db::Query TablePA_fatturazioneElettronica{&Connessione, "TablePA_fatturazioneElettronica"};
    db::DataSource SourcePA_fatturazioneElettronica{&TablePA_fatturazioneElettronica};
    db::Query TablePa_ModPagamento{&Connessione, "TablePa_ModPagamento"};
    db::DataSource SourcePa_ModPagamento{&TablePa_ModPagamento};
    db::Query TablePa_Natura{&Connessione, "TablePa_Natura"};
    db::DataSource SourcePa_Natura{&TablePa_Natura};
    db::Query TablePersonale{&Connessione, "TablePersonale"};
    db::DataSource SourcePersonale{&TablePersonale};
    db::Query TablePersonaleCosti{&Connessione, "TablePersonaleCosti"};
    db::DataSource SourcePersonaleCosti{&TablePersonaleCosti};
    db::Query TablePersonaleScadenze{&Connessione, "TablePersonaleScadenze"};
    db::DataSource SourcePersonaleScadenze{&TablePersonaleScadenze};
    db::Query TablePersonaleStipendi{&Connessione, "TablePersonaleStipendi"};
    db::DataSource SourcePersonaleStipendi{&TablePersonaleStipendi};
    db::Query TablePersonalizzazioni{&Connessione, "TablePersonalizzazioni"};
    db::DataSource SourcePersonalizzazioni{&TablePersonalizzazioni};
    db::Query TablePorto{&Connessione, "TablePorto"};
    db::DataSource SourcePorto{&TablePorto};
    // Has no Storico condition, unlike Table16 on the same table, so a screen's own statement has
    // to add one if such quotes are to be left out.
    db::Query TablePreventiviFattura{&Connessione, "TablePreventiviFattura"};
    db::DataSource SourcePreventiviFattura{&TablePreventiviFattura};
    db::Query TableProvince{&Connessione, "TableProvince"};
    db::DataSource SourceProvince{&TableProvince};
    db::Query TableRegioni{&Connessione, "TableRegioni"};
    db::DataSource SourceRegioni{&TableRegioni};
    db::Query TableReparti{&Connessione, "TableReparti"};
    db::DataSource SourceReparti{&TableReparti};
    // Takes instalments of Tipo C that are still unpaid and whose header exists in fattura, the
    // earliest due date first. Once an instalment is marked Pagato, it no longer meets the
    // condition at the next reading.
    db::Query TableScadenzeCumulative{&Connessione, "TableScadenzeCumulative"};
    db::DataSource SourceScadenzeCumulative{&TableScadenzeCumulative};
    db::Query TableSerieFatturazione{&Connessione, "TableSerieFatturazione"};
    db::DataSource SourceSerieFatturazione{&TableSerieFatturazione};
    db::Query TableTempAvvisi{&Connessione, "TableTempAvvisi"};
    db::DataSource SourceTempAvvisi{&TableTempAvvisi};
    db::Query TableTempAvvisiClienti{&Connessione, "TableTempAvvisiClienti"};
    db::DataSource SourceTempAvvisiClienti{&TableTempAvvisiClienti};
    db::Query TableTempBilancio{&Connessione, "TableTempBilancio"};
    db::DataSource SourceTempBilancio{&TableTempBilancio};
    db::Query TableTempRegistroAcquisti{&Connessione, "TableTempRegistroAcquisti"};
    db::DataSource SourceTempRegistroAcquisti{&TableTempRegistroAcquisti};
    // Read with a dynamic cursor where the archive offers one.
    db::Query TableTempRegistroAcquistiTrimestre{&Connessione, "TableTempRegistroAcquistiTrimestre"};
    db::DataSource SourceTempRegistroAcquistiTrimestre{&TableTempRegistroAcquistiTrimestre};
    // Read with a dynamic cursor where the archive offers one.
    db::Query TableTempRegistroVendita{&Connessione, "TableTempRegistroVendita"};
    db::DataSource SourceTempRegistriVendita{&TableTempRegistroVendita};
    db::Query TableTempRegistroVenditaTrimestre{&Connessione, "TableTempRegistroVenditaTrimestre"};
    db::DataSource SourceTempRegistroVenditaTrimestre{&TableTempRegistroVenditaTrimestre};
    // Pairs each temporary row with the instalment its Scadenza_Id points to; the inner join hides
    // a temporary row whose instalment no longer exists.
    db::Query TableTempScadenzeCumulative{&Connessione, "TableTempScadenzeCumulative"};
    db::DataSource SourceTempScadenzeCumulative{&TableTempScadenzeCumulative};
    db::Query TableTempStampa{&Connessione, "TableTempStampa"};
    db::DataSource SourceTempStampa{&TableTempStampa};
    db::Query TableTempStoriaContabilitaRighe{&Connessione, "TableTempStoriaContabilitaRighe"};
    db::DataSource SourceTempStoriaContabilitaRighe{&TableTempStoriaContabilitaRighe};
    // All three inner joins must match: a row whose account has no group, or whose group has no
    // class, is not returned, though TableContabilitaCercaConti would still list that account.
    db::Query TableTempStoriaContabilitaTestata{&Connessione, "TableTempStoriaContabilitaTestata"};
    db::DataSource SourceTempStoriaContabilitaTestata{&TableTempStoriaContabilitaTestata};
    db::Query TableTipoDocumenti{&Connessione, "TableTipoDocumenti"};
    db::DataSource SourceTipoDocumenti{&TableTipoDocumenti};
    db::Query TableTipoEsportazioniCrystalReport{&Connessione, "TableTipoEsportazioniCrystalReport"};
    db::DataSource SourceTipoEsportazioniCrystalReport{&TableTipoEsportazioniCrystalReport};
    db::Query TableTipologiaCalendario{&Connessione, "TableTipologiaCalendario"};
    db::DataSource SourceTipologiaCalendario{&TableTipologiaCalendario};
    db::Query TableTipologiaContabilitaCorrispettivi{&Connessione, "TableTipologiaContabilitaCorrispettivi"};
    db::DataSource SourceTipologiaContabilitaCorrispettivi{&TableTipologiaContabilitaCorrispettivi};
    db::Query TableTipologiaCostiPersonale{&Connessione, "TableTipologiaCostiPersonale"};
    db::DataSource SourceTipologiaCostiPersonale{&TableTipologiaCostiPersonale};
    db::Query TableTipologiaScadenzePersonale{&Connessione, "TableTipologiaScadenzePersonale"};
    db::DataSource SourceTipologiaScadenzePersonale{&TableTipologiaScadenzePersonale};
    db::Query TableTipoPrimaNota{&Connessione, "TableTipoPrimaNota"};
    db::DataSource SourceTipoPrimaNota{&TableTipoPrimaNota};
    // Puts no condition on Carico, FattNota or Storico, so it can reach any kind of document in
    // fattura; the screen must supply the search that picks the right one.
    db::Query TableTrovaFattura{&Connessione, "TableTrovaFattura"};
    db::DataSource SourceTrovaFattura{&TableTrovaFattura};
    db::Query TableVettore{&Connessione, "TableVettore"};
    db::DataSource SourceVettore{&TableVettore};

    ui::Button cmdFiltri{this, "cmdFiltri", "Filtri"};
    ui::Button Button2{this, "Button2", "Crea Testo"};
    ui::Memo Memo1{this, "Memo1"};
    // Both dialogs belong to the form and are shared by the screens, so settings.fileName can
    // still hold the choice made in another screen.
    PictureDialog OpenPictureDialog;
    PictureDialog SavePictureDialog;
    // Tab icons of the document screens' page controls; no pictures yet, so the tabs show their captions alone.
    ui::ImageList lstIconeDocumenti{"lstIconeDocumenti", 40, 40};

    // Every query of the module, in declaration order.
    std::vector<db::Query*> queries();

    // Must run before code reads NomeComputerLocale or RadiceDisco, which are empty until then.
    // The constructor ties it to onCreate, so screens need not call it.
    void FormCreate();
    // "Annullato = false" on the queries of records that can be cancelled.
    void cmdFiltriClick();
    // Writes this workstation's print request for CodiceStampa and starts the report program, waiting for it in
    // export mode. False, after telling the user why, when there is nothing to print, the program cannot start
    // or the export was not written; the caller then attaches nothing.
    bool Button2Click();
    // Replaces this workstation's print request with the one for CodiceStampa, in one transaction; false, after
    // telling the user, for a document report without a current document.
    bool ScriviRichiestaStampa();
    // A field's text handler for grids: the first 400 characters of a long memo.
    void ConvertiMemo(db::Field& sender, std::string& text, bool displayText);
};

extern Tform_DB* form_DB;

// The workstation name that keys per-workstation rows: "SenzaNome" when the system gives none.
std::string NomeComputerDaUsare(const std::string& nomeComputer);

// Settings passed between screens; never saved.
inline std::string NomeComputerLocale;
// As an inline variable it is one object for all files that include the header, not a copy in
// each. FormCreate fills it, and a stored photo path needs it in front to become a full path.
inline std::string RadiceDisco;
// Picks the report for Button2Click and ScriviRichiestaStampa, which take no parameters, so a
// caller must set it first.
inline int CodiceStampa = 0;
// Decides whether Button2Click waits for the report program to end. Being global, it carries its
// value from one screen to the next.
inline bool ModalitaEsportazione = false;
inline std::string FileDocumentoEsportato;
inline std::string FiltroArticoli;
inline std::string WhereArticoliScelti;
inline bool GestioneArticoli = false;
inline bool StoricoAttivo = false;
// This text and those below start empty, so code that reads them must run after the code that
// fills them.
inline std::string PercorsoArchivio;
inline std::string PercorsoHelp;
inline std::string IntestazioneDitta;
inline std::string PercorsoImmagine;
