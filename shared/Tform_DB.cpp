/*
 * Gives each query of the data module its starting SQL, wires the form's buttons and creation
 * event, and prepares the picture dialogs and two start-up globals. Two constant tables of member
 * pointers drive the work: one pairs queries with statements and feeds both the constructor and
 * queries(), the other names the queries that take the filter on cancelled records. The
 * constructor first marks that second group to tolerate a missing column, and cmdFiltriClick later
 * sets the filter on the same group. FormCreate runs on the creation event, so the workstation
 * name, disk root and dialog options are ready only after it.
 */
#include "shared/Tform_DB.h"

#include "platform/os/system_info.h"
#include "shared/text_helpers.h"

// Starts null, and the constructor below does not assign it, so code that works through this
// pointer may run only after it has been set to a built module.
Tform_DB* form_DB = nullptr;

namespace {

// One row pairs a query field with the SQL it starts with. The rows run in the order in which the
// header declares the queries, and queries() takes its own order from them. A new query field
// needs a row here as well: without one the constructor gives it no statement and queries() leaves
// it out. Several rows may read one table with different conditions, as Table3 and
// TableNotaCredito do with fattura.
struct DesignStatement {
    // A pointer to member names a field of the class, not of one object, so the table can be a
    // constant that needs no form; the constructor and queries() apply it to their own object with
    // this->*.
    db::Query Tform_DB::*query;
    // Points to a string literal, which lives as long as the program, so nothing has to free it.
    // Neighbouring literals in a row are joined with nothing between them, so each piece of a long
    // statement must bring its own space: "from fattura where " followed by "Carico = true" works
    // because of the blank after where.
    const char* sql;  // lines separated by "\n"
};

// The statement each query shows until its screen sets its own; "top 1" ones only give the query its columns.
const DesignStatement designStatements[] = {
    {&Tform_DB::Table1, "select * from prezziar order by Descrizione"},
    {&Tform_DB::Table2, "select top 1 * from finanzia where storico = false order by Data desc, Operazione"},
    {&Tform_DB::Table3,
        "select * from fattura where Storico = false and Carico = false and FattNota = false order by num"},
    {&Tform_DB::Table4, "select top 1 * from fattdett order by NumeroRiga"},
    {&Tform_DB::Table5, "select * from Bank Where annullato = false order by Banca"},
    {&Tform_DB::Table7, "select * from Clienti order by NominativoVisualizzato"},
    {&Tform_DB::Table8, "select * from Comuni order by Comune"},
    {&Tform_DB::Table9, "select * from Fornitor order by Fornitore"},
    {&Tform_DB::Table11, "select top 1 * from PreventiRighe order by NumeroRiga"},
    {&Tform_DB::Table12, "select * from ditta"},
    {&Tform_DB::Table13, "select * from Ddt where Storico = false order by Data,Numero"},
    {&Tform_DB::Table14, "select top 1 * from Conti order by NumeroRiga"},
    {&Tform_DB::Table15, "select * from TotaliCo where Storico = false order by Numero"},
    {&Tform_DB::Table16, "select * from PreventiTestata where Storico = false Order By Numero"},
    {&Tform_DB::TableAreeCimitero, "select * from AreeCimitero order by Descrizione"},
    {&Tform_DB::TableAspetto, "select * from FatturaAspetto"},
    {&Tform_DB::TableAvvisi, "select * from Avvisi Order by Descrizione"},
    {&Tform_DB::TableCalendario, "SELECT * from Calendario where Storico=false order by Data desc,Personale"},
    {&Tform_DB::TableCategoriaClienti, "select * from ClientiCategoria order by Descrizione"},
    {&Tform_DB::TableCategoriaDefunti, "select * from CategoriaDefunti order by Descrizione"},
    {&Tform_DB::TableCategorieFornitori, "select * from FornitorCategoria order by Descrizione"},
    {&Tform_DB::TableCategoriePersonale, "select * from CategoriePersonale order by Descrizione"},
    {&Tform_DB::TableCategoriePrezziar, "select * from PrezziarCategorie Order by Descrizione"},
    {&Tform_DB::TableCercaFattureAcquisto,
        "select top 1 ID, DataRegistrazione, ProgressivoCarico, Data, NumeroCarico, Fornitore from fattura where "
        "Carico = true and FattNota = false order by DataRegistrazione, ProgressivoCarico"},
    {&Tform_DB::TableCercaFattureScadenze,
        "select top 1 FatturaScadenze.*, Fornitor.Fornitore, Clienti.NominativoVisualizzato, "
        "ModPagamento.Descrizione as ModalitaPagamento, Bank.Banca, fattura.Num, fattura.Data from "
        "((((FatturaScadenze left join Fornitor on FatturaScadenze.Fornitore_id = Fornitor.ID) left join Clienti "
        "on FatturaScadenze.Cliente_id = Clienti.ID) left join ModPagamento on FatturaScadenze.ModPagamento_Id = "
        "ModPagamento.Id) left join Bank on FatturaScadenze.Banca_ID = Bank.Id) left join fattura on "
        "FatturaScadenze.Fattura_ID = fattura.Id order by FatturaScadenze.DataScadenza, FatturaScadenze.Numero"},
    {&Tform_DB::TableCercaPrimaNota,
        "select top 1 finanzia.*, Clienti.NominativoVisualizzato, Fornitor.Fornitore, ModPagamento.Descrizione as "
        "ModalitaPagamento, Bank.Banca, TipologiaPrimaNota.Descrizione as TipoPrimaNota from ((((finanzia left "
        "join Clienti on finanzia.Cliente_id = Clienti.ID) left join Fornitor on finanzia.Fornitore_id = "
        "Fornitor.ID) left join ModPagamento on finanzia.ModPagamento_Id = ModPagamento.Id) left join Bank on "
        "finanzia.Banca_ID = Bank.Id) left join TipologiaPrimaNota on finanzia.Tipologia_ID = "
        "TipologiaPrimaNota.Id where finanzia.Storico = false order by finanzia.Data desc, finanzia.ID desc"},
    {&Tform_DB::TableCercaVeloci,
        "select top 1 ContrattiRighe.*, ContrattiTestata.Numero, ContrattiTestata.Data as DataContratto, "
        "Clienti.NominativoVisualizzato from (ContrattiRighe inner join ContrattiTestata on "
        "ContrattiRighe.Testata_ID = ContrattiTestata.Id) inner join Clienti on ContrattiTestata.Cliente_ID = "
        "Clienti.ID order by Clienti.NominativoVisualizzato, ContrattiRighe.DataInizioPeriodo"},
    {&Tform_DB::TableContabilitaCercaConti,
        "SELECT ContabilitaClassi.Descrizione as Classe, ContabilitaRaggruppamenti.Descrizione as Raggruppamento, "
        "ContabilitaConti.Descrizione as Conto, ContabilitaConti.ID  FROM ContabilitaConti LEFT JOIN "
        "(ContabilitaRaggruppamenti LEFT JOIN ContabilitaClassi ON ContabilitaRaggruppamenti.Classe_ID = "
        "ContabilitaClassi.Id) ON ContabilitaConti.Raggruppamento_ID = ContabilitaRaggruppamenti.Id order by "
        "ContabilitaClassi.Descrizione, ContabilitaRaggruppamenti.Descrizione, ContabilitaConti.Descrizione"},
    {&Tform_DB::TableContabilitaCercaRaggruppamenti,
        "SELECT ContabilitaClassi.Descrizione AS Classe, ContabilitaRaggruppamenti.Descrizione AS Raggruppamento, "
        "ContabilitaRaggruppamenti.Id\nFROM ContabilitaRaggruppamenti LEFT JOIN ContabilitaClassi ON "
        "ContabilitaRaggruppamenti.Classe_ID = ContabilitaClassi.Id\nORDER BY ContabilitaRaggruppamenti.Descrizione"},
    {&Tform_DB::TableContabilitaChiusuraIvaMensile, "select * from ContabilitaChiusuraIvaMensile order by Anno, Mese"},
    {&Tform_DB::TableContabilitaChiusuraIvaMensileRighe,
        "select top 1 * from ContabilitaChiusuraIvaMensileRighe order by Iva_ID"},
    {&Tform_DB::TableContabilitaChiusuraIvaMensileRigheNonSoggetta,
        "select top 1 * from ContabilitaChiusuraIvaMensileRigheNonSoggetta order by Iva_ID"},
    {&Tform_DB::TableContabilitaChiusuraIvaTrimestre,
        "select * from ContabilitaChiusuraIvaTrimestre order by Anno, Trimestre"},
    {&Tform_DB::TableContabilitaChiusuraIvaTrimestreRighe,
        "select top 1 * from ContabilitaChiusuraIvaTrimestreRighe order by Iva_ID"},
    {&Tform_DB::TableContabilitaChiusuraIvaTrimestreRigheNonSoggetta,
        "select top 1 * from ContabilitaChiusuraIvaTrimestreRigheNonSoggetta order by Iva_ID"},
    {&Tform_DB::TableContabilitaClassi, "select * from ContabilitaClassi order by Descrizione"},
    {&Tform_DB::TableContabilitaConti, "select top 1 * from ContabilitaConti order by Descrizione"},
    {&Tform_DB::TableContabilitaRaggruppamenti, "select top 1 * from ContabilitaRaggruppamenti order by Descrizione"},
    {&Tform_DB::TableContabilitaTrimestri, "select * from ContabilitaTrimestri order by Numero"},
    {&Tform_DB::TableContrattiDefunti, "select top 1 * from ContrattiDefunti order by Defunto"},
    {&Tform_DB::TableContrattiFattura,
        "select top 1 ContrattiRighe.*, ContrattiTestata.Numero, ContrattiTestata.Data as DataContratto, '' as "
        "Scelta from ContrattiRighe inner join ContrattiTestata on ContrattiRighe.Testata_ID = "
        "ContrattiTestata.Id order by ContrattiTestata.Numero, ContrattiRighe.NumeroRiga"},
    {&Tform_DB::TableContrattiRighe, "select top 1 * from Contrattirighe order by NumeroRiga"},
    {&Tform_DB::TableContrattiTestata, "select * from ContrattiTestata where Storico = false order by Data desc"},
    {&Tform_DB::TableDDTRighe, "select top 1 * from DDTRighe order by NumeroRiga"},
    {&Tform_DB::TableDefunti, "select * from Defunti order by NominativoVisualizzato"},
    {&Tform_DB::TableErroriScartoFatturazioneElettronica, "select * from PA_Errori order by Codice"},
    {&Tform_DB::TableFatturaAllegati, "select top 1 * from Fattura_Allegati order by NomeAttachment"},
    {&Tform_DB::TableFatturaContrattiRighe, "select top 1 * from FatturaContrattiRighe order by Data, NumeroRiga"},
    {&Tform_DB::TableFatturaPreventiviRighe, "select top 1 * from FatturaPreventiviRighe  order by Data"},
    {&Tform_DB::TableFatturaScadenze, "select top 1 * from FatturaScadenze order by DataScadenza,Numero"},
    {&Tform_DB::TableGriglie, "SELECT * from griglie"},
    {&Tform_DB::TableIndirizzi,
        "select top 1 Indirizzi.*, Comuni.Comune, Comuni.Provincia from Indirizzi inner join Comuni on "
        "Indirizzi.Comune_ID = Comuni.Id order by Indirizzi.Indirizzo"},
    {&Tform_DB::TableIva, "select * from Iva order by descrizione"},
    {&Tform_DB::TableMesi, "select * from Mesi  order by numero"},
    {&Tform_DB::TableModPaga, "select * from ModPagamento order by descrizione"},
    {&Tform_DB::TableModuli, "select * from ApplicazioneModuli"},
    {&Tform_DB::TableMovimentiCarico, "SELECT top 1 * FROM Movimenti\nOrder by NumeroRiga"},
    {&Tform_DB::TableMovimentiCaricoTestata,
        "SELECT * FROM Fattura Where Carico = true and  FattNota = false and Storico = false Order by "
        "ProgressivoCarico, DataRegistrazione,Data"},
    {&Tform_DB::TableNazioni, "select * from Nazioni order by DENOMINAZ"},
    {&Tform_DB::TableNCRighe, "select top 1 * from NotaCreditoRighe order by NumeroRiga"},
    {&Tform_DB::TableNotaCredito, "select * from Fattura where storico = false and FattNota = true and Carico = false"},
    {&Tform_DB::TableNotaCreditoFornitore,
        "select * from Fattura where storico = false and FattNota = true and Carico = true order by "
        "ProgressivoCarico, DataRegistrazione,Data"},
    {&Tform_DB::TableNotaCreditoRigheFornitori, "select top 1 * from NotaCreditoCaricoRighe order by NumeroRiga"},
    {&Tform_DB::TableOpzioni, "select * from opzioni"},
    {&Tform_DB::TableOrdiniClientiRighe, "select top 1 * from OrdiniClientiRighe order by NumeroRiga"},
    {&Tform_DB::TableOrdiniClientiTestata,
        "select * from OrdiniClientiTestata where storico = false order by Data,Numero"},
    {&Tform_DB::TableOrdiniRighe, "select top 1 * from OrdiniRighe order by Descrizione"},
    {&Tform_DB::TableOrdiniTestata, "select * from OrdiniTestata where storico = false order by Data,Numero"},
    {&Tform_DB::TablePA_fatturazioneElettronica,
        "select top 1 PA_Amministrazioni_FatturaElettronica.*, Comuni.Comune, Comuni.Provincia from "
        "PA_Amministrazioni_FatturaElettronica left join Comuni on "
        "PA_Amministrazioni_FatturaElettronica.Comune_Id = Comuni.Id order by "
        "PA_Amministrazioni_FatturaElettronica.DescrizionePA"},
    {&Tform_DB::TablePa_ModPagamento, "select * from PA_ModalitaPagamento order by Descrizione"},
    {&Tform_DB::TablePa_Natura, "select * from PA_Natura order by Descrizione"},
    {&Tform_DB::TablePersonale, "select * from Personale order by Personale"},
    {&Tform_DB::TablePersonaleCosti, "select top 1 * from PersonaleCosti order by Data Desc"},
    {&Tform_DB::TablePersonaleScadenze, "select top 1 * from PersonaleScadenze"},
    {&Tform_DB::TablePersonaleStipendi, "select top 1 * from PersonaleStipendi order by Anno desc, Mese desc"},
    {&Tform_DB::TablePersonalizzazioni, "select * from Personalizzazioni order by NomeTabella, NomeCampo"},
    {&Tform_DB::TablePorto, "select * from FatturaPorto"},
    {&Tform_DB::TablePreventiviFattura,
        "select top 1 PreventiTestata.*, '' as Scelta from PreventiTestata order by Numero"},
    {&Tform_DB::TableProvince, "select * from Province"},
    {&Tform_DB::TableRegioni, "select * from regioni"},
    {&Tform_DB::TableReparti, "select * from Reparti order by descrizione"},
    {&Tform_DB::TableScadenzeCumulative,
        "select top 1 FatturaScadenze.*, fattura.NumeroCarico, fattura.DataRegistrazione, fattura.Fornitore from "
        "FatturaScadenze inner join fattura on FatturaScadenze.Fattura_ID = fattura.Id where FatturaScadenze.Tipo "
        "= 'C' and FatturaScadenze.Pagato = false order by FatturaScadenze.DataScadenza"},
    {&Tform_DB::TableSerieFatturazione, "select * from SerieFatturazione"},
    {&Tform_DB::TableTempAvvisi, "select top 1 * from TempAvvisi"},
    {&Tform_DB::TableTempAvvisiClienti, "select top 1 * from TempAvvisiClienti"},
    {&Tform_DB::TableTempBilancio, "select top 1 * from TempBilancio"},
    {&Tform_DB::TableTempRegistroAcquisti, "select top 1 * from TempContabilitaRegistroAcquisti"},
    {&Tform_DB::TableTempRegistroAcquistiTrimestre, "select top 1 * from TempContabilitaRegistroAcquistiTrimestre"},
    {&Tform_DB::TableTempRegistroVendita, "select top 1 * from TempContabilitaRegistroVendite"},
    {&Tform_DB::TableTempRegistroVenditaTrimestre, "select top 1 * from TempContabilitaRegistroVenditeTrimestre"},
    {&Tform_DB::TableTempScadenzeCumulative,
        "select top 1 TempFatturaScadenzeCumulativo.*, FatturaScadenze.DataScadenza, FatturaScadenze.Importo, "
        "FatturaScadenze.Numero from TempFatturaScadenzeCumulativo inner join FatturaScadenze on "
        "TempFatturaScadenzeCumulativo.Scadenza_Id = FatturaScadenze.Id"},
    {&Tform_DB::TableTempStampa, "select * from TempStampa"},
    {&Tform_DB::TableTempStoriaContabilitaRighe, "select * from TempStoriaContabilitaRighe"},
    {&Tform_DB::TableTempStoriaContabilitaTestata,
        "select tempStoriaContabilitaTestata.*, ContabilitaConti.Descrizione as Conto, "
        "ContabilitaRaggruppamenti.Descrizione as Raggruppamento, ContabilitaClassi.Descrizione as Classe from "
        "((tempStoriaContabilitaTestata inner join ContabilitaConti on "
        "tempStoriaContabilitaTestata.ContabilitaConti_ID = ContabilitaConti.ID) inner join "
        "ContabilitaRaggruppamenti on ContabilitaConti.Raggruppamento_ID = ContabilitaRaggruppamenti.Id) inner "
        "join ContabilitaClassi on ContabilitaRaggruppamenti.Classe_ID = ContabilitaClassi.Id"},
    {&Tform_DB::TableTipoDocumenti, "select * from TipoDocumenti order by Descrizione"},
    {&Tform_DB::TableTipoEsportazioniCrystalReport,
        "select * from TipoEsportazioniCrystalReport where Attivo=true Order by Descrizione"},
    {&Tform_DB::TableTipologiaCalendario, "SELECT * from TipologiaCalendario order by Descrizione"},
    {&Tform_DB::TableTipologiaContabilitaCorrispettivi, "SELECT * from TipologiaContabilitaCorrispettivi"},
    {&Tform_DB::TableTipologiaCostiPersonale, "select * from TipologiaCostiPersonale order by Descrizione"},
    {&Tform_DB::TableTipologiaScadenzePersonale, "select * from TipologiaScadenzePersonale order by Descrizione"},
    {&Tform_DB::TableTipoPrimaNota, "select * from TipologiaPrimaNota"},
    {&Tform_DB::TableTrovaFattura, "select top 1 * from fattura"},
    {&Tform_DB::TableVettore, "Select * from Vettore"},
};

// The queries of records that can be cancelled, in the order their filter is set.
db::Query Tform_DB::* const standardFilterQueries[] = {
    &Tform_DB::Table1, &Tform_DB::Table2, &Tform_DB::Table3, &Tform_DB::Table4, &Tform_DB::Table5, &Tform_DB::Table7,
    &Tform_DB::Table9, &Tform_DB::TableIva, &Tform_DB::Table11, &Tform_DB::Table12, &Tform_DB::Table13,
    &Tform_DB::Table15, &Tform_DB::TablePersonale, &Tform_DB::Table14, &Tform_DB::Table16, &Tform_DB::TableVettore,
    &Tform_DB::TableNotaCredito, &Tform_DB::TableModPaga, &Tform_DB::TableNCRighe, &Tform_DB::TableDDTRighe,
    &Tform_DB::TableFatturaScadenze, &Tform_DB::TableMovimentiCarico, &Tform_DB::TableProvince, &Tform_DB::TableRegioni,
    &Tform_DB::TableReparti, &Tform_DB::TableOrdiniTestata, &Tform_DB::TableOrdiniRighe,
    &Tform_DB::TableMovimentiCaricoTestata, &Tform_DB::TableAspetto, &Tform_DB::TablePorto,
    &Tform_DB::TableCategoriaClienti, &Tform_DB::TableCategorieFornitori, &Tform_DB::TablePersonalizzazioni,
    &Tform_DB::TableSerieFatturazione, &Tform_DB::TableNazioni, &Tform_DB::TableIndirizzi,
    &Tform_DB::TableCategoriePrezziar, &Tform_DB::TableGriglie, &Tform_DB::TableModuli, &Tform_DB::TableCercaPrimaNota,
    &Tform_DB::TableCercaFattureScadenze,
};

}  // namespace

// Replaces only the empty name: PC1 comes back as PC1, and a name made of blanks also comes back
// unchanged. Computers without a name all share one key. FormCreate stores the result in
// NomeComputerLocale, so other code that builds such a key must go through this function to get
// the same one.
std::string NomeComputerDaUsare(const std::string& nomeComputer) {
    return nomeComputer.empty() ? "SenzaNome" : nomeComputer;
}

// Runs the dialog with the settings the caller filled in and turns its optional answer into true
// or false. After false, settings.fileName may still hold the choice of an earlier run, so callers
// must test the result and not the name.
bool PictureDialog::execute(ui::Application& app) {
    auto chosen = app.fileDialog(settings);
    // Leaving before the assignment keeps the previous file name and avoids reading a value that
    // is not there.
    if (!chosen) return false;
    settings.fileName = *chosen;
    return true;
}

// When the body runs, the member initializers in the header have already built every query and
// tied it to the connection, so the loops can write to them. The body only prepares: it makes no
// call to connect or to open a query, and it leaves the picture dialogs and the start-up globals
// to FormCreate.
Tform_DB::Tform_DB(ui::Application& app) : ui::Form(app, "form_DB") {
    setCaption("databases");
    // The parentheses are needed: ->* binds more loosely than the dot, so without them .sql would
    // be looked up on the member pointer itself. A screen that opens a "top 1" query without
    // setting its own statement gets a cut-down result, not the table.
    for (const auto& design : designStatements) (this->*design.query).sql.setText(design.sql);
    // Screens give some of these statements without the Annullato column; the filter then waits for one with it.
    for (auto query : standardFilterQueries) (this->*query).setFilterSkipsMissingColumns(true);
    Button2.font.bold = true;
    // The handler is only stored here and runs when the creation event is raised; until then the
    // picture dialogs have no title or filter. Like the two click handlers below it captures this,
    // so the form must stay at its address for as long as any of them can be called.
    onCreate = [this] { FormCreate(); };
    cmdFiltri.onClick = [this] { cmdFiltriClick(); };
    // Button2Click answers true or false, but a click drops the answer; code that needs to know
    // whether the print or export went through must call the method itself.
    Button2.onClick = [this] { Button2Click(); };
}

// Walks designStatements, not the class, so the result holds the queries listed there. The vector
// is new on each call, but its pointers lead to the form's own fields: the caller must not delete
// them or keep them longer than the form.
std::vector<db::Query*> Tform_DB::queries() {
    std::vector<db::Query*> result;
    for (const auto& design : designStatements) result.push_back(&(this->*design.query));
    return result;
}

// Fills two globals and the options of both picture dialogs from fixed texts and from the
// operating system. It touches no query, so it does not need the archive to be connected. A second
// run would put back any of these options or globals that a screen had changed in the meantime.
void Tform_DB::FormCreate() {
    NomeComputerLocale = NomeComputerDaUsare(os::computerName());

    // Pairs of caption and pattern, all separated by a vertical bar: the first pair is for jpg
    // files, the second for bmp files. An added format needs both halves, or a later caption would
    // be taken for a pattern. One string serves both dialogs, so they offer the same formats.
    const std::string filtroImmagini = "JPEG Images (*.jpg)|*.jpg| Bitmap Images (*.bmp)|*.BMP";
    OpenPictureDialog.settings.kind = ui::FileDialogKind::OpenPicture;
    OpenPictureDialog.settings.title = "Carica immagine..";
    OpenPictureDialog.settings.defaultExt = "JPG";
    OpenPictureDialog.settings.filter = filtroImmagini;
    OpenPictureDialog.hideReadOnly = true;
    OpenPictureDialog.fileMustExist = true;

    SavePictureDialog.settings.kind = ui::FileDialogKind::SavePicture;
    SavePictureDialog.settings.title = "Salva Immagine con nome..";
    SavePictureDialog.settings.defaultExt = "JPG";
    SavePictureDialog.settings.filter = filtroImmagini;
    // Both flags are the reverse of those of the open dialog. A picture may be saved under a name
    // that does not exist yet, so an existing file cannot be required here.
    SavePictureDialog.hideReadOnly = false;
    SavePictureDialog.fileMustExist = false;

    // Stored photo paths are relative to the root of the disk that holds the program.
    RadiceDisco = os::diskRoot(os::programFolder());
}

// Sets one condition on the queries in standardFilterQueries and on no others: Table8,
// TableDefunti and TableContrattiTestata, for example, are not in the list and go on showing what
// their statements return. A query whose current statement lacks the column does not fail, because
// the constructor switched setFilterSkipsMissingColumns on for this same list. A query added to
// the list gets both steps at once.
void Tform_DB::cmdFiltriClick() {
    // The filter is separate from the SQL text, so a statement's own conditions, such as Storico =
    // false, still hold. Table5 already asks for annullato = false in its statement, and for it
    // the filter repeats the test.
    for (auto query : standardFilterQueries) (this->*query).setFilter("Annullato = false");
}

// Whatever text holds on entry is overwritten. The method reads the field passed in and no other
// state of the form, so one handler can serve many fields. displayText is ignored, so the
// shortened text comes out for display and for editing alike; it therefore suits grids that show a
// memo, not controls where the memo is edited and written back.
void Tform_DB::ConvertiMemo(db::Field& sender, std::string& text, bool /*displayText*/) {
    // A memo of 1000 characters comes out as its first 400. The stored value does not change, as
    // only the outgoing text is written.
    text = PrimiCaratteri(sender.asString(), 400);
}
