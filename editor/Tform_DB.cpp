/*
 * Gives the data module's 57 queries their starting SQL and fixes the order in which 56 of them
 * are opened again. Both lists are tables of pointers to members, so they name a query without
 * needing an object; the constructor, queries() and reopenOrder() apply them to the instance at
 * hand. The constructor only stores statement texts and opens nothing, so the module can exist
 * before either archive is connected. The create event then records the workstation's name. The
 * module also publishes its application through ApplicazioneSalvataggi and withdraws it when
 * destroyed.
 */
#include "editor/Tform_DB.h"

#include "platform/os/system_info.h"
#include "shared/Tform_DB.h"
#include "shared/record_persistence.h"
#include "shared/text_helpers.h"

namespace billora {

// Starts null, and neither the constructor nor the destructor touches it. Whoever creates the
// module has to set it, and a window built earlier, as the main window is, must not read through
// it until then.
Tform_DB* form_DB = nullptr;

namespace {

// Pairs one query with its first statement. Naming the query by pointer to member lets a single
// static table serve whichever instance the constructor or queries() runs on.
struct DesignStatement {
    // Applied with this->*, so &Tform_DB::TableIva yields this instance's own TableIva, not a copy
    // of it.
    db::Query Tform_DB::*query;
    // Points to a string literal, which lives as long as the program, so the table owns nothing.
    // The SQL table may differ from the member's name: TableBanche reads Bank and
    // TablePA_CessionarioCommittente reads Clienti.
    const char* sql;
};

// The child queries read one row until an invoice is opened: they only give the grids their columns.
const DesignStatement designStatements[] = {
    {&Tform_DB::TablePA_Body, "select * from PA_FE_Body"},
    {&Tform_DB::TablePA_FE_Body_Allegati, "select top 1 * from PA_FE_Body_Allegati order by NomeAttachment"},
    {&Tform_DB::TablePA_FE_Body_Causale, "select top 1 * from PA_FE_Body_Causali"},
    {&Tform_DB::TablePA_FE_Body_DatiBeniServizi_DatiRiepilogo, "select top 1 * from PA_FE_Body_DatiBeniServizi_DatiRiepilogo"},
    {&Tform_DB::TablePA_FE_Body_DatiBeniServizi_DettaglioLinee, "select top 1 * from PA_FE_Body_DatiBeniServizi_DettaglioLinee"},
    {&Tform_DB::TablePA_FE_Body_DatiBeniServizi_DettaglioLinee_Altro, "SELECT top 1 * from PA_FE_Body_DatiBeniServizi_DettaglioLinee_Altro"},
    {&Tform_DB::TablePA_FE_Body_DatiBeniServizi_DettaglioLinee_Codici, "SELECT top 1 * from PA_FE_Body_DatiBeniServizi_DettaglioLinee_Codici"},
    {&Tform_DB::TablePA_FE_Body_DatiBeniServizi_DettaglioLinee_Sconto, "SELECT top 1 * FROM PA_FE_Body_DatiBeniServizi_DettaglioLinee_Sconto"},
    {&Tform_DB::TablePA_FE_Body_DatiCassaPrevidenziale, "SELECT TOP 1 * from PA_FE_Body_DatiCassaPrevidenziale"},
    {&Tform_DB::TablePA_FE_Body_DatiContratto, "select top 1 * from PA_FE_Body_DatiContratto"},
    {&Tform_DB::TablePA_FE_Body_DatiContratto_Riferimenti, "select top 1 * from PA_FE_Body_DatiContratto_Riferimenti"},
    {&Tform_DB::TablePA_FE_Body_DatiConvenzione, "select top 1 * from PA_FE_Body_DatiConvenzione"},
    {&Tform_DB::TablePA_FE_Body_DatiConvenzione_Riferimenti, "select top 1 * from PA_FE_Body_DatiConvenzione_Riferimenti"},
    {&Tform_DB::TablePA_FE_Body_DatiDDT, "SELECT top 1 * from PA_FE_Body_DatiDDT"},
    {&Tform_DB::TablePA_FE_Body_DatiDDT_Riferimenti, "select top 1 * from PA_FE_Body_DatiDDT_Riferimenti"},
    {&Tform_DB::TablePA_FE_Body_DatiFattureCollegate, "select top 1 * from PA_FE_Body_DatiFattureCollegate"},
    {&Tform_DB::TablePA_FE_Body_DatiFattureCollegate_Riferimenti, "select top 1 * from PA_FE_Body_DatiFattureCollegate_Riferimenti"},
    {&Tform_DB::TablePA_FE_Body_DatiOrdineAcquisto, "select top 1 * from PA_FE_Body_DatiOrdineAcquisto"},
    {&Tform_DB::TablePA_FE_Body_DatiOrdineAcquisto_Riferimenti, "select top 1 * from PA_FE_Body_DatiOrdineAcquisto_Riferimenti"},
    {&Tform_DB::TablePA_FE_Body_DatiPagamento, "select top 1 * from PA_FE_Body_DatiPagamento"},
    {&Tform_DB::TablePA_FE_Body_DatiPagamento_Dettaglio, "SELECT top 1 * FROM PA_FE_Body_DatiPagamento_Dettaglio"},
    {&Tform_DB::TablePA_FE_Body_DatiRicezione, "select top 1 * from PA_FE_Body_DatiRicezione"},
    {&Tform_DB::TablePA_FE_Body_DatiRicezione_Riferimenti, "select top 1 * from PA_FE_Body_DatiRicezione_Riferimenti"},
    {&Tform_DB::TablePA_FE_Body_DatiRitenuta, "select top 1 * from PA_FE_Body_DatiRitenuta"},
    {&Tform_DB::TablePA_FE_Body_DatiSAL, "select top 1 * from PA_FE_Body_DatiSAL"},
    {&Tform_DB::TablePA_FE_Body_ScontoMaggiorazione, "select top 1 * from PA_FE_Body_ScontoMaggiorazione"},
    {&Tform_DB::TableCercaLinee, "select * from PA_FE_Body_DatiBeniServizi_DettaglioLinee order by NumeroLinea"},
    {&Tform_DB::TablePA_CondizioniPagamenti, "select * from PA_CondizioniPagamento order by Codice"},
    {&Tform_DB::TablePA_DescrizioniFunzionali, "select * from PA_DescrizioniFunzionali"},
    {&Tform_DB::TablePA_Divise, "select * from PA_Divise order by Descrizione"},
    {&Tform_DB::TablePA_EsigibilitaIva, "select * from PA_EsigibilitaIva order by Codice"},
    {&Tform_DB::TablePA_SoggettoEmittente, "select * from PA_SoggettoEmittente order by Descrizione"},
    {&Tform_DB::TablePA_TipoCassa, "select * from PA_TipoCassa"},
    {&Tform_DB::TablePA_TipoCessionePrestazione, "select * from PA_TipoCessionePrestazione order by Codice"},
    {&Tform_DB::TablePA_TipoDocumento, "select * from PA_TipoDocumento"},
    {&Tform_DB::TablePA_TipoResa, "select * from PA_TipoResa order by Codice"},
    {&Tform_DB::TablePA_TipoRitenute, "select * from PA_TipoRitenuta order by Codice"},
    {&Tform_DB::TablePa_Ritenute_CausalePagamento, "select * from Pa_Ritenute_CausalePagamento order by Codice"},
    {&Tform_DB::TablePa_TipoScontoMaggiorazione, "select * from Pa_TipoScontoMaggiorazione"},
    {&Tform_DB::TableDettaglioVeloce, "select * from DettaglioVeloce order by Id"},
    {&Tform_DB::TableGriglie, "SELECT * from griglie"},
    {&Tform_DB::TablePersonalizzazioni, "select * from Personalizzazioni order by NomeTabella, NomeCampo"},
    {&Tform_DB::TablePA_CessionarioCommittente, "select * from Clienti order by NominativoVisualizzato"},
    {&Tform_DB::TableDitta, "SELECT * from Ditta"},
    {&Tform_DB::TableOpzioni, "select * from opzioni"},
    {&Tform_DB::TableIva, "select * from Iva order by descrizione"},
    {&Tform_DB::TableVettori, "Select *, (Personale & ' - ' & Cognome & ' ' & Nome) as Nominativo from Personale where Annullato=false and Iva<>'' order by Personale, Cognome"},
    {&Tform_DB::TableBanche, "select * from Bank order by Banca"},
    {&Tform_DB::TableComuni, "SELECT * FROM Comuni Order By Comune"},
    {&Tform_DB::TableProvince, "select * from Province"},
    {&Tform_DB::TableRegioni, "select * from regioni"},
    {&Tform_DB::TableNazioni, "select * from Nazioni order by DENOMINAZ"},
    {&Tform_DB::TablePA_ModalitaPagamento, "select * from PA_ModalitaPagamento order by Descrizione"},
    {&Tform_DB::TablePA_Natura, "select * from PA_Natura order by Descrizione"},
    {&Tform_DB::TablePA_RegimeFiscale, "select * from PA_RegimeFiscale"},
    {&Tform_DB::TablePA_IscrizRea_SocioUnico, "select * from PA_IscrizRea_SocioUnico order by Descrizione"},
    {&Tform_DB::TablePA_IscrizRea_StatoLiquidazione, "select * from PA_IscrizRea_StatoLiquidazione order by Descrizione"},
};

// The order in which the first activation opens the queries again.
db::Query Tform_DB::* const reopened[] = {
    &Tform_DB::TableBanche,
    &Tform_DB::TableComuni,
    &Tform_DB::TableDitta,
    &Tform_DB::TableGriglie,
    &Tform_DB::TableIva,
    &Tform_DB::TableNazioni,
    &Tform_DB::TableOpzioni,
    &Tform_DB::TablePA_Body,
    &Tform_DB::TablePA_CessionarioCommittente,
    &Tform_DB::TablePA_DescrizioniFunzionali,
    &Tform_DB::TablePA_Divise,
    &Tform_DB::TablePA_FE_Body_DatiBeniServizi_DatiRiepilogo,
    &Tform_DB::TablePA_FE_Body_DatiBeniServizi_DettaglioLinee,
    &Tform_DB::TablePA_FE_Body_DatiBeniServizi_DettaglioLinee_Altro,
    &Tform_DB::TablePA_FE_Body_DatiBeniServizi_DettaglioLinee_Codici,
    &Tform_DB::TablePA_FE_Body_DatiBeniServizi_DettaglioLinee_Sconto,
    &Tform_DB::TablePA_FE_Body_DatiCassaPrevidenziale,
    &Tform_DB::TablePA_FE_Body_DatiContratto,
    &Tform_DB::TablePA_FE_Body_DatiContratto_Riferimenti,
    &Tform_DB::TablePA_FE_Body_DatiConvenzione,
    &Tform_DB::TablePA_FE_Body_DatiConvenzione_Riferimenti,
    &Tform_DB::TablePA_FE_Body_DatiDDT,
    &Tform_DB::TablePA_FE_Body_DatiDDT_Riferimenti,
    &Tform_DB::TablePA_FE_Body_DatiFattureCollegate,
    &Tform_DB::TablePA_FE_Body_DatiFattureCollegate_Riferimenti,
    &Tform_DB::TablePA_FE_Body_DatiOrdineAcquisto,
    &Tform_DB::TablePA_FE_Body_DatiOrdineAcquisto_Riferimenti,
    &Tform_DB::TablePA_FE_Body_DatiPagamento,
    &Tform_DB::TablePA_FE_Body_DatiPagamento_Dettaglio,
    &Tform_DB::TablePA_FE_Body_DatiRicezione,
    &Tform_DB::TablePA_FE_Body_DatiRicezione_Riferimenti,
    &Tform_DB::TablePA_FE_Body_DatiSAL,
    &Tform_DB::TablePA_FE_Body_ScontoMaggiorazione,
    &Tform_DB::TablePA_ModalitaPagamento,
    &Tform_DB::TablePA_Natura,
    &Tform_DB::TablePA_RegimeFiscale,
    &Tform_DB::TablePA_TipoCassa,
    &Tform_DB::TablePA_TipoDocumento,
    &Tform_DB::TablePA_IscrizRea_SocioUnico,
    &Tform_DB::TablePA_IscrizRea_StatoLiquidazione,
    &Tform_DB::TableProvince,
    &Tform_DB::TablePersonalizzazioni,
    &Tform_DB::TableRegioni,
    &Tform_DB::TableVettori,
    &Tform_DB::TablePA_SoggettoEmittente,
    &Tform_DB::TablePA_FE_Body_Allegati,
    &Tform_DB::TablePA_CondizioniPagamenti,
    &Tform_DB::TablePA_TipoRitenute,
    &Tform_DB::TablePa_Ritenute_CausalePagamento,
    &Tform_DB::TablePa_TipoScontoMaggiorazione,
    &Tform_DB::TablePA_TipoResa,
    &Tform_DB::TablePA_TipoCessionePrestazione,
    &Tform_DB::TablePA_EsigibilitaIva,
    &Tform_DB::TableDettaglioVeloce,
    &Tform_DB::TablePA_FE_Body_Causale,
    &Tform_DB::TablePA_FE_Body_DatiRitenuta,
};

}  // namespace

// The member initialisers in the header have already built the connections, the memo and the
// queries when this body runs, so the body can write to all of them. No path and no open
// connection is needed at this point.
Tform_DB::Tform_DB(ui::Application& app) : ui::Form(app, "form_DB") {
    setCaption("databases");
    // The memo serves as a holder for the script's text, not as something to look at, so it is
    // hidden from the start.
    Memo1.setVisible(false);
    // Each query gets its text here and stays closed. A query left out of designStatements would
    // have no statement from this loop and would also be absent from queries().
    for (const DesignStatement& d : designStatements) (this->*d.query).sql.setText(d.sql);
    // The handler is only stored here and runs when the create event fires. It captures a bare
    // this, so it must not be called once the form is gone.
    onCreate = [this] { FormCreate(); };
    // Keeps the address of the caller's application, not a copy, in a variable that lives outside
    // the module. If several modules are built, the last one constructed decides its value.
    ApplicazioneSalvataggi = &app;
}

// Clears the shared pointer only while it still refers to this form's application. If a second
// module has since been built for another application, say B after A, destroying the module of A
// leaves the pointer to B in place. The queries and connections are destroyed after this body has
// run.
Tform_DB::~Tform_DB() {
    if (ApplicazioneSalvataggi == &application()) ApplicazioneSalvataggi = nullptr;
}

// Walks designStatements, so the result has 57 entries in the order of that table, which is not
// the order of declaration in the header. The pointers lead into this object: they end with the
// module, and the caller must not delete them.
std::vector<db::Query*> Tform_DB::queries() {
    std::vector<db::Query*> result;
    // The parentheses are required: & binds tighter than ->*, so without them the address of this
    // would be taken and the line would not compile.
    for (const DesignStatement& d : designStatements) result.push_back(&(this->*d.query));
    return result;
}

// Walks the reopened table instead of designStatements, giving 56 entries that begin with
// TableBanche and end with TablePA_FE_Body_DatiRitenuta. It opens nothing itself; the caller does
// that in the order received. The list mixes queries of both archives, so both connections must be
// open before it is worked through.
std::vector<db::Query*> Tform_DB::reopenOrder() {
    std::vector<db::Query*> result;
    // Here member is a pointer to member, not a query; only this->* turns it into the query of
    // this instance, whose address is stored.
    for (auto member : reopened) result.push_back(&(this->*member));
    return result;
}

// Runs from the create event rather than the constructor, so NomeComputerLocale does not get its
// value from here until that event has fired. The system's name passes through NomeComputerDaUsare
// first, so the stored name can differ from the raw one.
void Tform_DB::FormCreate() { NomeComputerLocale = NomeComputerDaUsare(os::computerName()); }

// Replaces whatever text held on entry and leaves the field itself unwritten. The displayText flag
// is ignored, so the shortened text is handed back whether the grid asks for display or for
// editing.
void Tform_DB::ConvertiMemo(db::Field& sender, std::string& text, bool /*displayText*/) {
    // A memo of 1000 characters comes out as its first 400, which keeps a long text from filling a
    // grid cell.
    text = PrimiCaratteri(sender.asString(), 400);
}

}  // namespace billora
