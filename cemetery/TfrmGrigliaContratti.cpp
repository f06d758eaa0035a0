/*
 * Runs the contract list by joining two helpers: lista does the searching and documenti creates,
 * opens and deletes contracts as elencoContratti describes them. The boxes and lookups are read by
 * filtroDa into one filter, which CondizioniDelFiltro turns into conditions or into a refusal that
 * names a box. The same reading feeds both the list's own search and the quick searches, which
 * receive their condition through the shared CondizioneContratti. The grid, lista and the row
 * reload all work on the current row of TableContrattiTestata, so that row decides which contract
 * is acted on.
 */
#include "cemetery/TfrmGrigliaContratti.h"

#include "cemetery/TfrmGrigliaDefunti.h"
#include "cemetery/TfrmGrigliaRicercheVeloci.h"
#include "cemetery/contract_rows.h"
#include "cemetery/contract_rules.h"
#include "documents/numbering.h"
#include "platform/os/datetime.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shared/record_defaults.h"

TfrmGrigliaContratti* frmGrigliaContratti = nullptr;

namespace {

db::Query& contratti() { return form_DB->TableContrattiTestata; }

// Aggiungi: the next number (inside the insert's write transaction), today, archived in history mode, then the
// stored defaults; the number given is noted so that it is never given again.
void nuovoContratto(db::Query& contratto) {
    // The number is taken on the contract's own connection, the same one that records it below, so
    // both steps belong to the insert's transaction.
    db::Connection& c = *contratto.connection();
    contratto.fieldByName("Numero").setAsInteger(static_cast<int>(cemetery::ProssimoNumeroContratto(c)));
    contratto.fieldByName("Data").setAsDateTime(os::today());
    contratto.fieldByName("Storico").setAsBoolean(StoricoAttivo);
    contratto.fieldByName("Chiuso").setAsBoolean(false);
    ApplicaPersonalizzazioni("ContrattiTestata", contratto, form_DB->TablePersonalizzazioni);
    // Numero is read back from the row instead of reusing the value computed above: the stored
    // defaults run in between, and the number recorded has to be the one the row now holds.
    cemetery::RegistraNumeroContratto(c, contratto.fieldByName("Numero").asLargeInt());
}

// The contracts' list: numbered by their own rule, deleted with their rows and deceased links (refused while a
// row is billed), their rows and deceased read for the card.
sales::ListKind elencoContratti() {
    // The kind ties the list to its tables. Contract rows are found by the rule in RigheContratto,
    // while the deceased links are matched on Testata_ID. Table1 is named for after a deletion,
    // and its filter is set to the rows not cancelled both before and after the editor.
    return {.titolo = "Contratti",
            .aiuto = 21000,
            .colonne = {{"Numero", "Numero", 70}, {"Data", "Data", 82}, {"Cliente", "Cliente", 320},
                        {"Note", "Note", 380}},
            .tabella = "ContrattiTestata",
            .righe = {sales::RigheDellaTabella(form_DB->TableContrattiRighe, cemetery::RigheContratto()),
                      {form_DB->TableContrattiDefunti, "ContrattiDefunti", "Testata_ID", "Defunto"}},
            .editore = "frmContrattiDettaglio",
            .comeEditore = &sales::EditoreCome<ContractCard>,
            .crea =
                [](const sales::NuovoDocumento&) {
                    // The new-document details passed in are ignored: a contract starts from
                    // nuovoContratto alone, with the key in Id.
                    return sales::CreaDocumento(form_DB->Connessione, "ContrattiTestata", "Id", nuovoContratto);
                },
            .domanda = "Sei sicuro di voler eliminare il Contratto?",
            .elimina =
                [](db::Connection& c, long long id) {
                    // EliminaContratto reports a refusal as a result, not as an exception. It is
                    // turned into EliminazioneRifiutata here, carrying the reason, so a contract
                    // that was kept does not return from this function like a deleted one.
                    const cemetery::EliminazioneContratto esito = cemetery::EliminaContratto(c, id);
                    if (!esito.eliminato) throw sales::EliminazioneRifiutata(esito.motivo);
                },
            .nonEliminato = "Il Contratto non è stato eliminato:\n",
            .dopoEliminazione = {&form_DB->Table1},
            .primaDellEditore = [] { form_DB->Table1.setFilter("Annullato = false"); },
            .dopoLEditore = [] { form_DB->Table1.setFilter("Annullato = false"); }};
}

}  // namespace

// The initialisers follow the order of declaration in the class: the grid is built before lista,
// which takes it, and lista before documenti, which takes both. Moving those members in the header
// would hand over objects not yet constructed.
TfrmGrigliaContratti::TfrmGrigliaContratti(ui::Application& app)
    : ui::Form(app, "frmGrigliaContratti"),
      DBGrid1(this, "DBGrid1", &form_DB->SourceContrattiTestata),
      lista(*this, &ToolBar1, DBGrid1,
            {.query = contratti(),
             // A choice searches, Backspace or Delete empties the lookup and searches; Enter moves on.
             .searchLookups = {listcard::customersLookup(
                                   {.box = &DBLookupComboBox1, .width = 260, .enterSearches = false}),
                               {.box = &DBLookupComboBox2, .source = &form_DB->SourceDefunti,
                                .listField = "NominativoVisualizzato", .width = 260, .enterSearches = false}},
             .clearMore =
                 [this] {
                     // These three boxes are not among the lookups handed to lista, so they are
                     // emptied here; without this a reset would leave the number and dates in
                     // place for the next search.
                     for (ui::TextControl* box : std::initializer_list<ui::TextControl*>{&Edit2, &maskDaData, &maskAData})
                         box->clear();
                 },
             .checkedSearch = [this] { return ricerca(); },
             .refusalIcon = ui::MB_ICONERROR,
             .searchButton = &BitBtn2,
             .resetButton = &BitBtn3}),
      documenti(*this, {ToolBar1, DBGrid1, lista, btnRequery}, elencoContratti()) {
    clientWidth = 1000;
    clientHeight = 640;

    GroupBox1.align = ui::Align::Bottom;
    GroupBox1.color = ui::rgb(128, 255, 128);
    for (auto [label, field] : {std::pair<ui::Label*, ui::Control*>{&Label1, &Edit2}, {&Label2, &maskDaData},
                                {&Label3, &maskAData}, {&Label4, &DBLookupComboBox1}, {&Label5, &DBLookupComboBox2}})
        label->focusControl = field;
    Edit2.bounds.width = 100;
    spdTrova.setCaption("?");
    spdTrova.hint = "Cerca il defunto nell'elenco dei defunti";
    btnRequery.tabStop = false;

    DBGrid1.hint = "Le righe rosse identificano  i contratti ancora aperti";
    // A contract is painted red while its Chiuso field is false, which is what the grid's hint
    // tells the user.
    listcard::paintRowsWhen(DBGrid1, contratti(), "Chiuso", false, ui::clRed);

    // Enter in the number or a date box searches.
    for (ui::Control* box : std::initializer_list<ui::Control*>{&Edit2, &maskDaData, &maskAData})
        box->onKeyDown = [this](ui::Key& key, ui::ShiftState) {
            if (key == ui::Key::Enter) BitBtn2Click();
        };
    spdTrova.onClick = [this] { spdTrovaClick(); };
    btnAttivitaRicercheVeloci.onClick = [this] { btnAttivitaRicercheVelociClick(); };
}

namespace {

// What the boxes say, read; the deceased's contracts looked up.
cemetery::FiltroContratti filtroDa(TfrmGrigliaContratti& f) {
    // Number and dates are passed on as typed; CondizioniDelFiltro judges them, so an unreadable
    // date is reported there and not here.
    cemetery::FiltroContratti filtro{.dallaData = f.maskDaData.text(), .allaData = f.maskAData.text(),
                                     .numero = f.Edit2.text()};
    // The lookup's text decides whether there is a condition: with empty text the key is not read
    // and cliente stays unset. The deceased lookup below follows the same rule.
    if (!f.DBLookupComboBox1.text().empty()) filtro.cliente = f.DBLookupComboBox1.keyValue().asInteger();
    if (!f.DBLookupComboBox2.text().empty()) {
        filtro.defunto = f.DBLookupComboBox2.keyValue().asInteger();
        // The link between deceased and contract is kept in another table, so the contracts of the
        // chosen deceased are fetched now and handed to the filter beside the key. This query runs
        // at each reading of the boxes that finds a deceased chosen.
        filtro.contrattiDelDefunto = cemetery::ContrattiDelDefunto(form_DB->Connessione, *filtro.defunto);
    }
    return filtro;
}

// The box a refusal of the conditions names.
ui::Control* casellaRifiutata(TfrmGrigliaContratti& f, cemetery::CasellaContratti casella) {
    switch (casella) {
        case cemetery::CasellaContratti::DallaData: return &f.maskDaData;
        case cemetery::CasellaContratti::AllaData: return &f.maskAData;
        // The number box also serves for a value that names neither date, so the callers always
        // get a control, even when there is no refusal to show.
        default: return &f.Edit2;
    }
}

}  // namespace

listcard::SearchCheck TfrmGrigliaContratti::ricerca() {
    const cemetery::CondizioniContratti c = cemetery::CondizioniDelFiltro(filtroDa(*this));
    return {c.filtro, c.messaggio, casellaRifiutata(*this, c.casella)};
}

void TfrmGrigliaContratti::BitBtn2Click() { lista.search(); }

void TfrmGrigliaContratti::BitBtn3Click() { lista.reset(); }

// The deceased list is run as a picker, and a pick given up leaves the lookup and the current
// search as they were. After a choice the key comes from the current row of TableDefunti, so it
// must be read before anything moves that row.
void TfrmGrigliaContratti::spdTrovaClick() {
    if (!frmGrigliaDefunti) {
        FunzioneNonDisponibile(application());
        return;
    }
    if (!frmGrigliaDefunti->lista.pick()) return;
    DBLookupComboBox2.setKeyValue(form_DB->TableDefunti.fieldByName("Id").value());
    BitBtn2Click();
}

void TfrmGrigliaContratti::btnAttivitaRicercheVelociClick() {
    const cemetery::CondizioniContratti c = cemetery::CondizioniDelFiltro(filtroDa(*this));
    // A refusal stops here, before CondizioneContratti is assigned, so the condition of the last
    // accepted reading stays in place.
    if (lista.tellRefusal({.refusal = c.messaggio, .refused = casellaRifiutata(*this, c.casella)})) return;
    CondizioneContratti = c.condizione;
    if (!frmGrigliaRicercheVeloci) {
        FunzioneNonDisponibile(application());
        return;
    }
    // The reset comes before the form is shown because results left from an earlier visit were
    // found under the previous contract condition. It does not touch CondizioneContratti, which
    // the next search there reads.
    frmGrigliaRicercheVeloci->btnResetFiltriClick();
    frmGrigliaRicercheVeloci->showModal();
}
