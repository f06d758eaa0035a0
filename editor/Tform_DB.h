/*
 * Keeps every query of the program in one object, which the windows share through the global
 * form_DB. Each query is bound at construction to one of two connections, and each data source to
 * the query declared just above it, so a window attaches its controls to a source and sees what
 * its query currently holds. Because the queries are shared, a window that changes a statement or
 * moves to another row changes it for the others too. The two list methods let callers handle the
 * queries as a group instead of naming them one by one.
 */
#pragma once
// Billora's data module: the connection to the invoice archive (read and written), the connection to the main
// archive (read only), and the named queries every window of the program works on, each with its data source.
// The program-wide paths and switches live beside it.
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace billora {

// Adding a query takes a member and its source here plus a row in designStatements, and a row in
// reopened if the first activation is to open it. The members hold one another's addresses, so the
// object has to stay where it was built. Members are constructed in the order they are declared
// and destroyed in reverse, which is why the connections come first: they exist before the queries
// bound to them and outlast them.
class Tform_DB : public ui::Form {
public:
    // The application must outlive the module, since its address is kept until the destructor
    // runs.
    explicit Tform_DB(ui::Application& app);
    // Withdraws the application's address from ApplicazioneSalvataggi if it is still the one
    // published there.
    ~Tform_DB() override;

    // The invoice archive (archivioPa.mdb).
    db::Connection Connessione;
    // The main archive: customers, company, options, VAT rates, banks, staff, places and code lists.
    db::Connection connessioneStov;
    // The update script's text while it runs.
    ui::Memo Memo1{this, "Memo1"};

    // The invoices themselves, read whole from PA_FE_Body, without a top 1 limit and without an
    // order by. From here to TablePersonalizzazioni the queries use Connessione, 42 in all.
    db::Query TablePA_Body{&Connessione, "TablePA_Body"};
    // Takes the address of the query above, which is already built because it is declared first.
    // The same pairing is repeated for each query below.
    db::DataSource SourcePA_FE_Body{&TablePA_Body};
    // Its starting statement sorts by NomeAttachment, so the single row it reads is the first by
    // that name. The other child queries have no order by at this stage, and which row they return
    // is left to the database.
    db::Query TablePA_FE_Body_Allegati{&Connessione, "TablePA_FE_Body_Allegati"};
    db::DataSource SourcePA_FE_Body_Allegati{&TablePA_FE_Body_Allegati};
    // The table behind it is PA_FE_Body_Causali, with a different ending from the member's name.
    db::Query TablePA_FE_Body_Causale{&Connessione, "TablePA_FE_Body_Causale"};
    db::DataSource SourcePA_FE_Body_Causale{&TablePA_FE_Body_Causale};
    db::Query TablePA_FE_Body_DatiBeniServizi_DatiRiepilogo{&Connessione, "TablePA_FE_Body_DatiBeniServizi_DatiRiepilogo"};
    db::DataSource SourcePA_FE_Body_DatiBeniServizi_DatiRiepilogo{&TablePA_FE_Body_DatiBeniServizi_DatiRiepilogo};
    // Starts with one row of the line table. TableCercaLinee reads the same table whole, so the
    // two must not be confused when a statement is changed.
    db::Query TablePA_FE_Body_DatiBeniServizi_DettaglioLinee{&Connessione, "TablePA_FE_Body_DatiBeniServizi_DettaglioLinee"};
    db::DataSource SourcePA_FE_Body_DatiBeniServizi_DettaglioLinee{&TablePA_FE_Body_DatiBeniServizi_DettaglioLinee};
    // This query and the next two, Codici and Sconto, read tables named as details of
    // DettaglioLinee, one level deeper than the lines.
    db::Query TablePA_FE_Body_DatiBeniServizi_DettaglioLinee_Altro{&Connessione, "TablePA_FE_Body_DatiBeniServizi_DettaglioLinee_Altro"};
    db::DataSource SourcePA_FE_Body_DatiBeniServizi_DettaglioLinee_Altro{&TablePA_FE_Body_DatiBeniServizi_DettaglioLinee_Altro};
    db::Query TablePA_FE_Body_DatiBeniServizi_DettaglioLinee_Codici{&Connessione, "TablePA_FE_Body_DatiBeniServizi_DettaglioLinee_Codici"};
    db::DataSource SourcePA_FE_Body_DatiBeniServizi_DettaglioLinee_Codici{&TablePA_FE_Body_DatiBeniServizi_DettaglioLinee_Codici};
    db::Query TablePA_FE_Body_DatiBeniServizi_DettaglioLinee_Sconto{&Connessione, "TablePA_FE_Body_DatiBeniServizi_DettaglioLinee_Sconto"};
    db::DataSource SourcePA_FE_Body_DatiBeniServizi_DettaglioLinee_Sconto{&TablePA_FE_Body_DatiBeniServizi_DettaglioLinee_Sconto};
    db::Query TablePA_FE_Body_DatiCassaPrevidenziale{&Connessione, "TablePA_FE_Body_DatiCassaPrevidenziale"};
    db::DataSource SourcePA_FE_Body_DatiCassaPrevidenziale{&TablePA_FE_Body_DatiCassaPrevidenziale};
    db::Query TablePA_FE_Body_DatiContratto{&Connessione, "TablePA_FE_Body_DatiContratto"};
    db::DataSource SourcePA_FE_Body_DatiContratto{&TablePA_FE_Body_DatiContratto};
    // Contratto, Convenzione, DDT, FattureCollegate, OrdineAcquisto and Ricezione follow one
    // pattern: a query for the data and a second one, ending in Riferimenti, with a table of its
    // own. A change to how one pair is filled probably concerns the other five.
    db::Query TablePA_FE_Body_DatiContratto_Riferimenti{&Connessione, "TablePA_FE_Body_DatiContratto_Riferimenti"};
    db::DataSource SourcePA_FE_Body_DatiContratto_Riferimenti{&TablePA_FE_Body_DatiContratto_Riferimenti};
    db::Query TablePA_FE_Body_DatiConvenzione{&Connessione, "TablePA_FE_Body_DatiConvenzione"};
    db::DataSource SourcePA_FE_Body_DatiConvenzione{&TablePA_FE_Body_DatiConvenzione};
    db::Query TablePA_FE_Body_DatiConvenzione_Riferimenti{&Connessione, "TablePA_FE_Body_DatiConvenzione_Riferimenti"};
    db::DataSource SourcePA_FE_Body_DatiConvenzione_Riferimenti{&TablePA_FE_Body_DatiConvenzione_Riferimenti};
    db::Query TablePA_FE_Body_DatiDDT{&Connessione, "TablePA_FE_Body_DatiDDT"};
    db::DataSource SourcePA_FE_Body_DatiDDT{&TablePA_FE_Body_DatiDDT};
    db::Query TablePA_FE_Body_DatiDDT_Riferimenti{&Connessione, "TablePA_FE_Body_DatiDDT_Riferimenti"};
    db::DataSource SourcePA_FE_Body_DatiDDT_Riferimenti{&TablePA_FE_Body_DatiDDT_Riferimenti};
    db::Query TablePA_FE_Body_DatiFattureCollegate{&Connessione, "TablePA_FE_Body_DatiFattureCollegate"};
    db::DataSource SourcePA_FE_Body_DatiFattureCollegate{&TablePA_FE_Body_DatiFattureCollegate};
    db::Query TablePA_FE_Body_DatiFattureCollegate_Riferimenti{&Connessione, "TablePA_FE_Body_DatiFattureCollegate_Riferimenti"};
    db::DataSource SourcePA_FE_Body_DatiFattureCollegate_Riferimenti{&TablePA_FE_Body_DatiFattureCollegate_Riferimenti};
    db::Query TablePA_FE_Body_DatiOrdineAcquisto{&Connessione, "TablePA_FE_Body_DatiOrdineAcquisto"};
    db::DataSource SourcePA_FE_Body_DatiOrdineAcquisto{&TablePA_FE_Body_DatiOrdineAcquisto};
    db::Query TablePA_FE_Body_DatiOrdineAcquisto_Riferimenti{&Connessione, "TablePA_FE_Body_DatiOrdineAcquisto_Riferimenti"};
    db::DataSource SourcePA_FE_Body_DatiOrdineAcquisto_Riferimenti{&TablePA_FE_Body_DatiOrdineAcquisto_Riferimenti};
    db::Query TablePA_FE_Body_DatiPagamento{&Connessione, "TablePA_FE_Body_DatiPagamento"};
    db::DataSource SourcePA_FE_Body_DatiPagamento{&TablePA_FE_Body_DatiPagamento};
    // Pagamento has its second level in a Dettaglio table, not in a Riferimenti one like the pairs
    // above.
    db::Query TablePA_FE_Body_DatiPagamento_Dettaglio{&Connessione, "TablePA_FE_Body_DatiPagamento_Dettaglio"};
    db::DataSource SourcePA_FE_Body_DatiPagamento_Dettaglio{&TablePA_FE_Body_DatiPagamento_Dettaglio};
    db::Query TablePA_FE_Body_DatiRicezione{&Connessione, "TablePA_FE_Body_DatiRicezione"};
    db::DataSource SourcePA_FE_Body_DatiRicezione{&TablePA_FE_Body_DatiRicezione};
    db::Query TablePA_FE_Body_DatiRicezione_Riferimenti{&Connessione, "TablePA_FE_Body_DatiRicezione_Riferimenti"};
    db::DataSource SourcePA_FE_Body_DatiRicezione_Riferimenti{&TablePA_FE_Body_DatiRicezione_Riferimenti};
    // Opened last by reopenOrder(), although it is declared among the other child queries.
    db::Query TablePA_FE_Body_DatiRitenuta{&Connessione, "TablePA_FE_Body_DatiRitenuta"};
    db::DataSource SourcePA_FE_Body_DatiRitenuta{&TablePA_FE_Body_DatiRitenuta};
    db::Query TablePA_FE_Body_DatiSAL{&Connessione, "TablePA_FE_Body_DatiSAL"};
    db::DataSource SourcePA_FE_Body_DatiSAL{&TablePA_FE_Body_DatiSAL};
    db::Query TablePA_FE_Body_ScontoMaggiorazione{&Connessione, "TablePA_FE_Body_ScontoMaggiorazione"};
    db::DataSource SourcePA_FE_Body_ScontoMaggiorazione{&TablePA_FE_Body_ScontoMaggiorazione};
    // A second view of the invoice lines, with all rows sorted by NumeroLinea and no filter by
    // invoice in its starting statement. It is the one query that reopenOrder() omits, so code
    // that needs it has to open it.
    db::Query TableCercaLinee{&Connessione, "TableCercaLinee"};
    db::DataSource SourceCercaLinee{&TableCercaLinee};
    // Reads PA_CondizioniPagamento, sorted by Codice. It opens a run of code lists, kept in the
    // invoice archive and read whole, that ends with TablePa_TipoScontoMaggiorazione.
    db::Query TablePA_CondizioniPagamenti{&Connessione, "TablePA_CondizioniPagamenti"};
    db::DataSource SourcePA_CondizioniPagamenti{&TablePA_CondizioniPagamenti};
    db::Query TablePA_DescrizioniFunzionali{&Connessione, "TablePA_DescrizioniFunzionali"};
    db::DataSource SourcePA_DescrizioniFunzionali{&TablePA_DescrizioniFunzionali};
    db::Query TablePA_Divise{&Connessione, "TablePA_Divise"};
    db::DataSource SourcePA_Divise{&TablePA_Divise};
    db::Query TablePA_EsigibilitaIva{&Connessione, "TablePA_EsigibilitaIva"};
    db::DataSource SourcePA_EsigibilitaIva{&TablePA_EsigibilitaIva};
    db::Query TablePA_SoggettoEmittente{&Connessione, "TablePA_SoggettoEmittente"};
    db::DataSource SourcePA_SoggettoEmittente{&TablePA_SoggettoEmittente};
    db::Query TablePA_TipoCassa{&Connessione, "TablePA_TipoCassa"};
    db::DataSource SourcePA_TipoCassa{&TablePA_TipoCassa};
    db::Query TablePA_TipoCessionePrestazione{&Connessione, "TablePA_TipoCessionePrestazione"};
    db::DataSource SourcePA_TipoCessionePrestazione{&TablePA_TipoCessionePrestazione};
    db::Query TablePA_TipoDocumento{&Connessione, "TablePA_TipoDocumento"};
    db::DataSource SourcePA_TipoDocumento{&TablePA_TipoDocumento};
    db::Query TablePA_TipoResa{&Connessione, "TablePA_TipoResa"};
    db::DataSource SourcePA_TipoResa{&TablePA_TipoResa};
    // The member ends in Ritenute, while its table is PA_TipoRitenuta.
    db::Query TablePA_TipoRitenute{&Connessione, "TablePA_TipoRitenute"};
    db::DataSource SourcePA_TipoRitenute{&TablePA_TipoRitenute};
    db::Query TablePa_Ritenute_CausalePagamento{&Connessione, "TablePa_Ritenute_CausalePagamento"};
    db::DataSource SourcePa_Ritenute_CausalePagamento{&TablePa_Ritenute_CausalePagamento};
    db::Query TablePa_TipoScontoMaggiorazione{&Connessione, "TablePa_TipoScontoMaggiorazione"};
    db::DataSource SourcePa_TipoScontoMaggiorazione{&TablePa_TipoScontoMaggiorazione};
    db::Query TableDettaglioVeloce{&Connessione, "TableDettaglioVeloce"};
    db::DataSource SourceDettaglioVeloce{&TableDettaglioVeloce};
    // Bound to the invoice archive, the one that may be written. A query on connessioneStov could
    // not store anything, as that connection is read only.
    db::Query TableGriglie{&Connessione, "TableGriglie"};
    db::DataSource SourceGriglie{&TableGriglie};
    // Sorted by NomeTabella and then NomeCampo, so the rows for one table come together with their
    // fields in order.
    db::Query TablePersonalizzazioni{&Connessione, "TablePersonalizzazioni"};
    db::DataSource SourcePersonalizzazioni{&TablePersonalizzazioni};
    // The customers, read from the table Clienti and sorted by NominativoVisualizzato. From here
    // on the queries use connessioneStov, 15 in all, and serve for reading only.
    db::Query TablePA_CessionarioCommittente{&connessioneStov, "TablePA_CessionarioCommittente"};
    db::DataSource SourcePA_CessionarioCommittente{&TablePA_CessionarioCommittente};
    // Company, read whole and without an order by, so code that expects a certain row should not
    // rely on its position.
    db::Query TableDitta{&connessioneStov, "TableDitta"};
    db::DataSource SourceDitta{&TableDitta};
    db::Query TableOpzioni{&connessioneStov, "TableOpzioni"};
    db::DataSource SourceOpzioni{&TableOpzioni};
    db::Query TableIva{&connessioneStov, "TableIva"};
    db::DataSource SourceIva{&TableIva};
    // Reads the table Personale, leaving out rows marked Annullato. It adds a computed column,
    // Nominativo, joined from three fields: Personale A, Cognome B and Nome C give "A - B C". That
    // column exists only in the result, so a statement that replaces this one must build it again
    // if a control shows it.
    db::Query TableVettori{&connessioneStov, "TableVettori"};
    db::DataSource SourceVettori{&TableVettori};
    // Reads the table Bank, sorted by its Banca column.
    db::Query TableBanche{&connessioneStov, "TableBanche"};
    db::DataSource SourceBanche{&TableBanche};
    db::Query TableComuni{&connessioneStov, "TableComuni"};
    db::DataSource SourceComuni{&TableComuni};
    db::Query TableProvince{&connessioneStov, "TableProvince"};
    db::DataSource SourceProvince{&TableProvince};
    db::Query TableRegioni{&connessioneStov, "TableRegioni"};
    db::DataSource SourceRegioni{&TableRegioni};
    db::Query TableNazioni{&connessioneStov, "TableNazioni"};
    db::DataSource SourceNazioni{&TableNazioni};
    // The PA_ prefix does not tell which archive a list is in: this one and the four below come
    // from the main archive, while PA_TipoDocumento and others come from the invoice archive.
    db::Query TablePA_ModalitaPagamento{&connessioneStov, "TablePA_ModalitaPagamento"};
    db::DataSource SourcePA_ModalitaPagamento{&TablePA_ModalitaPagamento};
    db::Query TablePA_Natura{&connessioneStov, "TablePA_Natura"};
    db::DataSource SourcePA_Natura{&TablePA_Natura};
    db::Query TablePA_RegimeFiscale{&connessioneStov, "TablePA_RegimeFiscale"};
    db::DataSource SourcePA_RegimeFiscale{&TablePA_RegimeFiscale};
    db::Query TablePA_IscrizRea_SocioUnico{&connessioneStov, "TablePA_IscrizRea_SocioUnico"};
    db::DataSource SourcePA_IscrizRea_SocioUnico{&TablePA_IscrizRea_SocioUnico};
    db::Query TablePA_IscrizRea_StatoLiquidazione{&connessioneStov, "TablePA_IscrizRea_StatoLiquidazione"};
    db::DataSource SourcePA_IscrizRea_StatoLiquidazione{&TablePA_IscrizRea_StatoLiquidazione};

    // Every query, with the statement it shows until a window sets its own.
    std::vector<db::Query*> queries();
    // The queries the first activation reopens, in its order (all but TableCercaLinee).
    std::vector<db::Query*> reopenOrder();

    // The workstation's name, as the main program's data module reads it.
    void FormCreate();
    // A field's text handler for grids: the first 400 characters of a long memo.
    void ConvertiMemo(db::Field& sender, std::string& text, bool displayText);
};

// Only declared here; Tform_DB.cpp defines it as null. Code that may run before the module is
// created has to check it first.
extern Tform_DB* form_DB;

// Program-wide values.
inline std::string PercorsoDatabase;    // the main archive
// Being inline, it is one variable shared by all the files that include this header, not a copy in
// each. It is empty until the program sets it, so it must be filled before Connessione is opened
// from it.
inline std::string PercorsoArchivioPa;  // the invoice archive, beside the main one
// Shared in the same way and also empty at the start, so help cannot be opened from it before the
// paths have been set.
inline std::string PercorsoHelp;

}  // namespace billora
