/*
 * Builds the contract card and answers its buttons, working on the current rows of three queries
 * in form_DB: the header, its rows and the deceased linked to it. The constructor describes the
 * contract to documento and gives salvataggio the header check, so a change of page first stores a
 * modified header and then decides whether the page may open. Handlers that write the header by
 * code set modified themselves, since that mark makes the save happen. The deceased page shares
 * DefuntoDaContratto with the deceased's card, which adds the link when it saves.
 */
#include "cemetery/TfrmContrattiDettaglio.h"

#include <string>
#include <vector>

#include "cemetery/TfrmDefuntiDettaglio.h"
#include "cemetery/TfrmGrigliaDefunti.h"
#include "cemetery/contract_rows.h"
#include "cemetery/contract_rules.h"
#include "documents/document_services.h"
#include "documents/field_spec.h"
#include "documents/header_checks.h"
#include "platform/db/connection.h"
#include "platform/os/datetime.h"
#include "platform/os/format.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shared/record_persistence.h"

TfrmContrattiDettaglio* frmContrattiDettaglio = nullptr;

namespace {

db::Query& contratto() { return form_DB->TableContrattiTestata; }
db::Query& righe() { return form_DB->TableContrattiRighe; }
db::Query& defunti() { return form_DB->TableContrattiDefunti; }

db::Query& aperta(db::Query& q) {
    if (!q.active()) q.open();
    return q;
}

bool chiedi(ui::Application& app, const std::string& domanda) {
    return app.messageBox(domanda, "Messaggio di avviso", ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES;
}

// A contract's rows: each new one open, unpaid and not billed for the current year; its totals are the closed
// state that follows the stored rows, with the stock the archive holds shown again.
sales::DocumentKind tipoContratto() {
    return {.testata = contratto(),
            .righe = righe(),
            .linee = {.tabella = cemetery::RigheContratto(),
                      .editor = "frmModificaContratti",
                      .descrizioneBreve = true,
                      .colonne = {{"DataInizioPeriodo", "Data inizio", 80}, {"DataFinePeriodo", "Data Fine", 80},
                                  {"DataPagamento", "Data Pagamento", 104}, {"Um", "Quantità", 60},
                                  {"Codice", "Codice", 80}, {"Descrizione", "Descrizione", 250},
                                  {"ValoreUnitario", "Valore Unitario", 90}, {"Sconto", "Sconto", 60},
                                  {"ValoreTotale", "Prezzo Finale", 90}, {"NumeroRiga", "N° Riga", 50},
                                  {"Note", "Note", 120}},
                      .nuovaRigaLibera =
                          [](db::Connection& c, const sales::DocumentoRighe& d) {
                              // Today is asked for inside the lambda, here and in the two below,
                              // so the date is that of the moment a row is added and not of the
                              // form's construction.
                              return cemetery::AggiungiRigaContrattoLibera(c, d, os::today());
                          },
                      .domandaElimina = sales::kConfermaEliminazioneRiga,
                      .righeDaArticoli =
                          [](db::Connection& c, const sales::DocumentoRighe& d, const std::vector<long long>& a) {
                              return cemetery::AggiungiRigheContratto(c, d, a, os::today());
                          },
                      .rigaDaCodice =
                          [](db::Connection& c, const sales::DocumentoRighe& d, const std::string& codice) {
                              return cemetery::AggiungiRigaContrattoDaCodice(c, d, codice, os::today());
                          }},
            .lista = "frmGrigliaContratti",
            .totali =
                [](db::Connection&, long long) {
                    db::Query& articoli = form_DB->Table1;
                    // The refresh is limited to an open table at rest: one being edited keeps its
                    // state, and a closed one stays closed.
                    if (articoli.active() && articoli.state() == db::DataSetState::Browse) articoli.refresh();
                    cemetery::AggiornaChiusuraContratto(contratto());
                },
            .elenchi = {&form_DB->Table7, &form_DB->Table1, &form_DB->TableIva, &form_DB->TableReparti,
                        &form_DB->TableOpzioni},
            .righeDallaLista = true};
}

}  // namespace

// The initialisers depend on the order of the members in the class: the grids need their group
// boxes, and documento receives salvataggio, which has to stay declared before it.
TfrmContrattiDettaglio::TfrmContrattiDettaglio(ui::Application& app)
    : ui::Form(app, "frmContrattiDettaglio"),
      DBGrid1(&GroupBox2, "DBGrid1", &form_DB->SourceContrattiRighe),
      DBGrid2(&GroupBox3, "DBGrid2", &form_DB->SourceContrattiDefunti),
      salvataggio(*this, ToolBar1,
                  {.query = contratto(),
                   .body = &PageControl1,
                   .check = [this] { return controlliSuperati(); },
                   .pages = &PageControl1,
                   .firstPage = &TabSheet1,
                   .saveFirst =
                       [this] {
                           // The active page is already the one being opened when this runs, which
                           // is how the deceased page is told from the others; the result says
                           // whether the change is accepted.
                           const ui::TabSheet* verso = PageControl1.activePage();
                           // An earlier refusal may have hidden the rows, so they are shown again
                           // before the new attempt.
                           GroupBox2.setVisible(true);
                           // With nothing modified no save runs, and the test below reads failed
                           // as the last attempt left it.
                           if (modified) salvataggio.save();
                           if (!salvataggio.failed) return true;
                           // Only the rows hang on a valid header: the deceased page stays usable.
                           if (verso == &TabSheet3) {
                               // Accepting the page with a refused header must not leave the rows
                               // usable, so their group stays hidden until the next page change or
                               // showContract brings it back.
                               GroupBox2.setVisible(false);
                               return true;
                           }
                           return false;
                       }}),
      documento(*this, {.documento = tipoContratto(),
                        .sorgente = form_DB->SourceContrattiTestata,
                        .parte = {.scelto =
                                        [](db::Query& t, db::Query& cliente) {
                                            const long long modo = cliente.fieldByName("Pagamento_ID").asLargeInt();
                                            // An id of 0 or less leaves the contract's payment
                                            // method as it was: 3 replaces it, 0 does not.
                                            if (modo > 0) t.fieldByName("ModPagamento_Id").setValue(db::Value(modo));
                                        }},
                        .codiceNonTrovato = sales::kCodiceNonInArchivio,
                        .titoloCodiceNonTrovato = "Messaggio di avviso",
                        .salvataggio = salvataggio}) {
    setCaption("Contratti");
    helpContext = 21100;
    clientWidth = 900;
    clientHeight = 560;

    // The customer's lookup, the tool bar (Annulla, Salva hidden, Aiuto, Stampa, Ricevuta, Indietro) and the rows.
    sales::CollegaCampi(*this, form_DB->SourceContrattiTestata,
                        {{&Label1, {&DBEdit1, "Numero"}},
                         {&Label2, {&DBEdit2, "Data"}},
                         {&Label3, &DBLookupComboBox1},
                         {&Label4, {&DBEdit3, "Note"}},
                         {&Label5, {&DBEdit4, "NumeroRicevuta"}},
                         {&Label6, {&DBEdit5, "DataRicevuta"}},
                         {nullptr, {&DBCheckBox1, "Chiuso"}},
                         {&Label7, &Edit1}});
    documento.collega({.barra = ToolBar1,
                       .parte = DBLookupComboBox1,
                       .cercaParte = spdTrova,
                       .nuovaParte = &SpeedButton4,
                       .schedaParte = &SpeedButton2,
                       .righe = {.gruppo = GroupBox2, .elimina = spdEliminaDett, .aggiungi = spdInserisciDett,
                                 .rigaLibera = spdArticoloNonArchivio, .modifica = spdAvantiDett,
                                 .schedaArticolo = SpeedButton13, .nuovoArticolo = SpeedButton14, .griglia = DBGrid1},
                       .codice = &Edit1,
                       .caselle = {&DBCheckBox1}});
    SpeedButton1.hint = SpeedButton3.hint = "Stampa il documento";
    SpeedButton1.showHint = SpeedButton3.showHint = true;
    SpeedButton1.onClick = [this] { documento.stampa(68); };
    SpeedButton3.onClick = [this] { documento.stampa(7); };
    DBEdit3.bounds.width = 500;
    DBLookupComboBox1.bounds.width = 320;
    for (ui::SpeedButton* b : {&spdTrova, &SpeedButton2, &SpeedButton4}) b->tabStop = false;
    Button1.onClick = [this] { Button1Click(); };
    Button2.onClick = [this] { Button2Click(); };

    // The rows: red while unpaid; Elimina asks first.
    listcard::paintRowsWhen(DBGrid1, righe(), "Pagato", false, ui::clRed);
    // Assigned after collega, which was handed the same button and grid, so this handler is the
    // one that remains: it clears modified before opening the row editor.
    spdAvantiDett.onClick = DBGrid1.onDblClick = [this] { spdAvantiDettClick(); };
    SpeedButton13.hint = "Apri la scheda dell'articolo";
    VisualizzalaFattura1.onClick = [this] { VisualizzalaFattura1Click(); };
    collegaDefunti();
}

// The grid is read-only, so the links change through the buttons; a double click opens the
// deceased's card, as SpeedButton7 does.
void TfrmContrattiDettaglio::collegaDefunti() {
    GroupBox3.align = ui::Align::Client;
    DBGrid2.readOnly = true;
    DBGrid2.align = ui::Align::Client;
    DBGrid2.addColumn("Defunto", "Defunto", 400);
    DBGrid2.onDblClick = [this] { SpeedButton7Click(); };
    SpeedButton10.hint = listcard::hintAggiungi;
    SpeedButton9.hint = listcard::hintElimina;
    SpeedButton7.hint = "Apri la scheda del defunto";
    SpeedButton8.hint = "Registra un nuovo defunto per il contratto";
    for (ui::SpeedButton* b : {&SpeedButton10, &SpeedButton9, &SpeedButton7, &SpeedButton8}) b->showHint = true;
    SpeedButton10.onClick = [this] { SpeedButton10Click(); };
    SpeedButton9.onClick = [this] { SpeedButton9Click(); };
    SpeedButton7.onClick = [this] { SpeedButton7Click(); };
    SpeedButton8.onClick = [this] { SpeedButton8Click(); };
}

bool TfrmContrattiDettaglio::contrattoPresente() const { return contratto().active() && !contratto().isEmpty(); }

void TfrmContrattiDettaglio::showContract(bool fresh) {
    if (!contrattoPresente()) return;
    // saveFirst may have left the group hidden for an earlier contract with a refused header.
    GroupBox2.setVisible(true);
    documento.mostra(fresh);
    form_DB->Table1.setFilter("Annullato = false");
}

// The check salvataggio runs on the header. updateRecord comes first, so that what is still being
// typed reaches the record; the three conditions are then worked out from the texts of the
// controls, each paired with the control and message that go with it.
bool TfrmContrattiDettaglio::controlliSuperati() {
    contratto().updateRecord();
    return documento.controlli(
        {{DBEdit1.text().empty(), &DBEdit1, "Attenzione manca il numero del Contratto"},
         {DBEdit2.text().empty(), &DBEdit2, "Attenzione manca la data del Contratto"},
         {DBLookupComboBox1.text().empty(), &DBLookupComboBox1, "Attenzione manca il Cliente del Contratto"}},
        "Messaggio di errore");
}

// Writing the field by code needs the query in edit, and modified is set by hand because nothing
// was typed in a control; without it the new date would not count as something to save.
void TfrmContrattiDettaglio::Button1Click() {
    if (!contrattoPresente()) return;
    contratto().edit();
    contratto().fieldByName("DataRicevuta").setAsDateTime(os::today());
    modified = true;
}

// Writes the next receipt number in the header without posting it. The receipt's date is brought
// into the record first because its year picks the numbering: a receipt dated in 2023 is numbered
// within 2023, even if the button is pressed in 2024.
void TfrmContrattiDettaglio::Button2Click() {
    if (!contrattoPresente()) return;
    db::Query& c = contratto();
    c.updateRecord();
    const int anno = cemetery::AnnoRicevuta(c.fieldByName("DataRicevuta").value(), os::decode(os::today()).year);
    const long long numero = cemetery::ProssimoNumeroRicevuta(form_DB->Connessione, anno);
    c.edit();
    c.fieldByName("NumeroRicevuta").setValue(db::Value(numero));
    modified = true;
}

void TfrmContrattiDettaglio::spdAvantiDettClick() {
    // Tested before the mark is cleared, so that a card with no rows keeps its modified state.
    if (!documento.righe.righePresenti()) return;
    modified = false;  // the header was stored on the way to this page
    documento.righe.modifica();
}

// A Fattura_ID below 1 counts as not billed: 0 brings the message, 37 asks the invoice list for
// invoice 37.
void TfrmContrattiDettaglio::VisualizzalaFattura1Click() {
    if (!documento.righe.righePresenti()) return;
    const long long fattura = righe().fieldByName("Fattura_ID").asLargeInt();
    if (fattura < 1) {
        application().messageBox("Attenzione il contratto non risulta essere fatturato!!!", "Messaggio di avviso",
                                 ui::MB_OK);
        return;
    }
    // The list is looked up by name first, since it may not be among the application's forms.
    if (!application().findForm("frmGrigliaFatture")) return FunzioneNonDisponibile(application());
    formOffering<InvoiceList>(application(), "frmGrigliaFatture").showInvoiceById(fattura);
}

// Deceased

void TfrmContrattiDettaglio::SpeedButton10Click() {
    // The pick leaves the choice as the current row of TableDefunti, and its id and name are
    // copied at once, before the search and the insert. A link that already exists does not forbid
    // a new one, it only asks for a confirmation.
    if (!contrattoPresente() || !defunti().active()) return;
    if (!frmGrigliaDefunti->lista.pick()) return;
    db::Query& scelto = form_DB->TableDefunti;
    const long long id = scelto.fieldByName("Id").asLargeInt();
    const std::string nome = scelto.fieldByName("NominativoVisualizzato").asString();
    db::Query gia(&form_DB->Connessione);
    // The search has no condition on the contract, so a link to this same contract raises the
    // question as well. With several links the question names the first row returned.
    gia.sql.setText("SELECT ContrattiTestata.Numero, ContrattiTestata.Data FROM ContrattiDefunti INNER JOIN "
                    "ContrattiTestata ON ContrattiDefunti.Testata_ID = ContrattiTestata.Id where "
                    "ContrattiDefunti.Defunto_ID = :defunto");
    gia.bind("defunto", db::Value(id));
    gia.open();
    if (!gia.isEmpty()) {
        const db::Field& data = gia.fieldByName("Data");
        const std::string domanda = "Attenzione il defunto " + nome + " è già presente nel contratto numero: " +
                                    gia.fieldByName("Numero").asString() + " del: " +
                                    (data.isNull() ? std::string() : os::dateToStr(data.asDateTime())) +
                                    "Vuoi registrarlo ugualmente?";
        if (!chiedi(application(), domanda)) return;
    }
    const db::Value testata = contratto().fieldByName("Id").value();
    listcard::insertRow(defunti(), "IDX", [&](db::Query& q) {
        q.fieldByName("Testata_ID").setValue(testata);
        q.fieldByName("Defunto_ID").setValue(db::Value(id));
        q.fieldByName("Defunto").setAsString(nome);
    });
}

// The record passed for deletion is the link in TableContrattiDefunti, by its IDX, and not the
// deceased's own row in TableDefunti.
void TfrmContrattiDettaglio::SpeedButton9Click() {
    if (!defunti().active() || defunti().isEmpty()) return;
    if (!chiedi(application(), "Sei sicuro di voler eliminare il Defunto?")) return;
    EliminaRecord(defunti(), "IDX");
}

// The deceased's card shows the current row of TableDefunti, so the linked person has to be found
// there first; if locate fails nothing opens, rather than a card on somebody else.
void TfrmContrattiDettaglio::SpeedButton7Click() {
    if (!defunti().active() || defunti().isEmpty() || defunti().fieldByName("Defunto_ID").isNull()) return;
    db::Query& d = form_DB->TableDefunti;
    aperta(d);
    d.setFiltered(true);
    if (!d.locate("Id", db::Value(defunti().fieldByName("Defunto_ID").asLargeInt()))) return;
    frmDefuntiDettaglio->salvataggio.show();
}

// The flag goes up before insert because the deceased's card reads it when saving, to add the
// link. It comes down here if insert reports failure, otherwise in that card after its save or its
// cancel.
void TfrmContrattiDettaglio::SpeedButton8Click() {
    if (!contrattoPresente()) return;
    DefuntoDaContratto = true;
    if (!frmGrigliaDefunti->lista.insert()) DefuntoDaContratto = false;
}
