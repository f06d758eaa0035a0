/*
 * Edits one supplier order held by the shared form_DB datasets: its header is bound to controls,
 * its lines are shown in a grid, and new lines are written straight to the archive through the
 * purchases functions. Because those writes bypass the open lines dataset, a handler that adds or
 * clears lines reads them again first and then has the totals recalculated, or leaves the totals
 * to the line editor it opens. Handlers that need an order return at once when none is present.
 * E-mail and print store the header before they use it.
 */
#include "purchases/TfrmOrdini.h"

#include <stdexcept>

#include "documents/field_spec.h"
#include "documents/header_checks.h"
#include "documents/line_tables.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/parameters.h"
#include "purchases/TfrmModificaOrdiniRighe.h"
#include "purchases/supplier_orders.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shared/record_persistence.h"

TfrmOrdini* frmOrdini = nullptr;

namespace {

// These accessors dereference form_DB on each call, so form_DB must exist before the form is
// constructed: the constructor's initialiser list already calls ordine().
db::Query& ordine() { return form_DB->TableOrdiniTestata; }
db::Query& righeOrdine() { return form_DB->TableOrdiniRighe; }
db::Connection& archivio() { return form_DB->Connessione; }

// The report code of a supplier order.
constexpr int kCodiceStampaOrdine = 110;

// Where an order keeps its lines: they move no stock.
const sales::TabellaRighe& RigheOrdine() {
    // Built once on first use and kept for the life of the program, so the reference handed out
    // stays valid for whoever holds it.
    static const sales::TabellaRighe t{
        .tabella = "OrdiniRighe", .chiave = "Id", .documento = "Ordine_ID", .tipoDocumento = 0, .muoveGiacenza = false};
    return t;
}

}  // namespace

// The order of the members in the class matters here: salvataggio is declared before documento,
// because dichiarazione() passes a reference to it into documento. The callbacks given to
// salvataggio use righe, a reference into documento, so none of them may run until construction
// has finished.
TfrmOrdini::TfrmOrdini(ui::Application& app)
    : ui::Form(app, "frmOrdini"),
      DBGrid2(&GroupBox1, "DBGrid2", &form_DB->SourceOrdiniRighe),
      salvataggio(*this, ToolBar2,
                  {.query = ordine(),
                   .key = "ID",
                   .body = &PageControl1,
                   .check = [this] { return controlliSuperati(); },
                   // the lines of the order shown, whoever opens it
                   .beforeShow =
                       [this] {
                           righe.rileggi();
                           PageControl1.setActivePage(&TabSheet1);
                       },
                   .beforePost =
                       [] {
                           db::Query& o = ordine();
                           // Storico is filled only while it is still null, so an order that
                           // already carries a value keeps it when saved again, even if
                           // StoricoAttivo has changed since. The row is put into edit state just
                           // before the field is set.
                           if (!o.fieldByName("Storico").isNull()) return;
                           o.edit();
                           o.fieldByName("Storico").setAsBoolean(StoricoAttivo);
                       },
                   // the lines go with a fresh order dropped by Annulla, in the same write
                   .onCancel =
                       [] {
                           archivio().execute("DELETE FROM OrdiniRighe WHERE Ordine_ID = :ordine",
                                              {{"ordine", db::Value(ordine().fieldByName("ID").asLargeInt())}});
                       },
                   .pages = &PageControl1,
                   .firstPage = &TabSheet1}),
      documento(*this, dichiarazione()) {
    // The header's fields, bound first: what follows may read them.
    sales::CollegaCampi(*this, form_DB->SourceOrdiniTestata,
                        {{nullptr, {&DBCheckBox1, "Fatturato"}},
                         {&Label1, {&DBEdit2, "Numero"}},
                         {&Label3, {&DBEdit1, "Data"}},
                         {&Label4, &DBLookupComboBox1},
                         {&Label9, {&DBEdit5, "TotImponibile"}},
                         {&Label10, {&DBEdit4, "TotImposta"}},
                         {&Label12, {&DBEdit3, "TotaleOrdine"}},
                         {&Label8, {&DBEdit10, "Note"}},
                         {&Label13, &Edit1}});
    setCaption("Ordini");
    helpContext = 13000;
    clientWidth = 900;
    clientHeight = 560;
    // Indietro last, after Stampa and Invia Email
    ToolBar2.spdIndietro.setParent(nullptr);
    ToolBar2.spdIndietro.setParent(&ToolBar2);
    ToolBar2.spdAnnulla.hint = listcard::hintAnnulla;
    ToolBar2.spdSalva.hint = listcard::hintSalva;

    DBEdit10.bounds.width = 500;
    DBLookupComboBox1.bounds.width = 300;
    documento.collegaParte({DBLookupComboBox1, &spdTrova, &SpeedButton3, nullptr});
    SpeedButton1.onClick = [this] { SpeedButton1Click(); };
    DBCheckBox1.onClick = [this] { modified = true; };

    GroupBox1.align = ui::Align::Client;
    righe.collegaGriglia(DBGrid2);
    DBGrid2.hint = "Puoi Modificare i dati anche dalla griglia....";
    DBGrid2.showHint = true;
    PopupMenu1.SalvaGriglia1.caption = "Salva la Griglia";

    spdEliminaDett.onClick = [this] { spdEliminaDettClick(); };
    spdInserisciDett.onClick = [this] { spdInserisciDettClick(); };
    SpeedButton18.onClick = [this] { SpeedButton18Click(); };
    spdArticoloNonArchivio.onClick = [this] { spdArticoloNonArchivioClick(); };
    spdAvantiDett.onClick = [this] { spdAvantiDettClick(); };
    SpeedButton7.onClick = [this] {
        // The articles form is looked up at each click, and the button does nothing when no form
        // offers the picker.
        if (auto* articoli = findFormOffering<ArticlePicker>(application(), "Form2")) articoli->newArticle();
    };
    SpeedButton4.onClick = [this] { SpeedButton4Click(); };
    PopupImportaTutti.onClick = [this] { PopupImportaTuttiClick(); };
    PopupCancellaTutti.onClick = [this] { PopupCancellaTuttiClick(); };
    PopupOrdinaInserimento.onClick = [] {
        db::Query& r = righeOrdine();
        const std::string s = r.sort();
        // Switches between oldest and newest first: a sort ending in "ASC" becomes "Id DESC",
        // anything else becomes "Id ASC". From "Descrizione" the first click gives "Id ASC", the
        // second "Id DESC", the third "Id ASC" again. The length test comes first because size() -
        // 3 would wrap around on a shorter string, such as an empty sort, and compare would throw.
        r.setSort(s.size() >= 3 && s.compare(s.size() - 3, 3, "ASC") == 0 ? "Id DESC" : "Id ASC");
    };
    Edit1.onKeyDown = [this](ui::Key& key, ui::ShiftState) {
        if (key == ui::Key::F3) trovaPerCodice();
        else if (key == ui::Key::Enter) {
            // The key is cleared before the line is added, so that Enter is used up here and not
            // handled again by whatever receives it next.
            key = ui::Key::None;
            aggiungiPerCodice();
        }
    };
    SpeedButton2.onClick = [this] { SpeedButton2Click(); };
    spdEmail.onClick = [this] { spdEmailClick(); };
}

// Runs inside the constructor's initialiser list, before documento exists, so it may use only
// form_DB and members declared earlier, such as salvataggio. The sources and salvataggio named
// here are the form's own, shared with documento.
sales::DichiarazioneEditorDocumento TfrmOrdini::dichiarazione() {
    return {.documento = {.testata = ordine(),
                          .righe = righeOrdine(),
                          .linee = {.tabella = RigheOrdine(),
                                    .editor = "frmModificaOrdiniRighe",
                                    .colonne = {{"Codice", "Codice", 90},
                                                {"Descrizione", "Descrizione", 300},
                                                {"Um", "Quantità", 60},
                                                {"ValoreUnitario", "Val. Unitario", 90},
                                                {"Sconto", "Sconto", 60},
                                                {"AliquotaIva", "Iva", 50},
                                                {"ValoreTotale", "Prezzo Totale", 90}},
                                    .ordine = "Descrizione",
                                    // an order's line goes alone: it took no stock and billed nothing
                                    .eliminaRiga =
                                        [](db::Connection& c, long long riga) {
                                            c.execute("DELETE FROM OrdiniRighe WHERE Id = :riga",
                                                      {{"riga", db::Value(riga)}});
                                        }},
                          .lista = "frmGrigliaOrdini",
                          .totali = [](db::Connection& c, long long id) { purchases::RicalcolaTotaliOrdine(c, id); },
                          .elenchi = {}},
            .sorgente = form_DB->SourceOrdiniTestata,
            .parte = purchases::Fornitore(),
            .codiceNonTrovato = nullptr,
            .titoloCodiceNonTrovato = nullptr,
            .salvataggio = salvataggio};
}

bool TfrmOrdini::ordinePresente() const { return righe.documentoPresente(); }
bool TfrmOrdini::righePresenti() const { return righe.righePresenti(); }

void TfrmOrdini::mostra(bool nuovo) { righe.mostra(salvataggio, PageControl1, TabSheet1, nuovo); }

bool TfrmOrdini::controlliSuperati() {
    // Brings what is being typed into the record before the checks. The three conditions then look
    // at the texts of the controls and refuse only empty ones: number, date and supplier, each
    // paired with the control it concerns.
    ordine().updateRecord();
    return sales::ControlliTestataSuperati(
        *this, PageControl1, TabSheet1,
        {{DBEdit2.text().empty(), &DBEdit2,
          "Attenzione: Prima di inserire le righe è necessario salvare il numero di Ordine!!!"},
         {DBEdit1.text().empty(), &DBEdit1,
          "Attenzione: Prima di inserire le righe è necessario salvare la data di Ordine!!!"},
         {DBLookupComboBox1.text().empty(), &DBLookupComboBox1,
          "Attenzione: Prima di inserire le righe è necessario salvare il Fornitore!!!"}},
        "Messaggio di Avviso!!");
}

void TfrmOrdini::rileggiRighe(std::optional<long long> riga) { righe.rileggi(riga); }

void TfrmOrdini::RicalcolaTotaliOrdine() { righe.ricalcola(); }

void TfrmOrdini::spdEliminaDettClick() { righe.elimina(); }

// One statement removes the lines of this order only, chosen by Ordine_ID, and the header row
// stays. The lines are read again before the totals, so the grid no longer stands on a deleted row
// when the recalculation runs. Without lines nothing is executed.
void TfrmOrdini::PopupCancellaTuttiClick() {
    if (!righePresenti()) return;
    archivio().execute("DELETE FROM OrdiniRighe WHERE Ordine_ID = :ordine",
                       {{"ordine", db::Value(ordine().fieldByName("ID").asLargeInt())}});
    rileggiRighe();
    RicalcolaTotaliOrdine();
}

void TfrmOrdini::spdAvantiDettClick() { righe.modifica(); }

// The line is already stored when this is called. Reading the lines again on its key makes it the
// current one, which is the line the editor works on, since editLine receives no key. If the
// editor does not exist the line stays in the order, so the totals are brought up to date here
// before the notice.
void TfrmOrdini::apriRigaNuova(long long riga, bool modificata) {
    rileggiRighe(riga);
    if (!frmModificaOrdiniRighe) {
        RicalcolaTotaliOrdine();
        return FunzioneNonDisponibile(application());
    }
    frmModificaOrdiniRighe->editLine(true, modificata);
}

// The choice travels through shared state: the picker returns only whether something was chosen,
// and the articles are then read with WhereArticoliScelti and the sort of Table1. That reading
// must therefore come after chooseArticles and before the filter and the search boxes are reset.
void TfrmOrdini::spdInserisciDettClick() {
    auto* articoli = findFormOffering<ArticlePicker>(application(), "Form2");
    if (!ordinePresente() || !articoli) return;
    const purchases::OrdineRighe d = purchases::OrdineCorrente(ordine());
    const std::string filtro = purchases::FiltroArticoliOrdine(purchases::LeggiOpzioniOrdini(archivio()), d);
    const bool scelti = articoli->chooseArticles(filtro, true);
    std::vector<long long> nuove;
    if (scelti) {
        try {
            const auto scelte = sales::ArticoliScelti(archivio(), WhereArticoliScelti, form_DB->Table1.sort());
            nuove = purchases::AggiungiRigheOrdineDaArticoli(archivio(), d, scelte, os::today());
        } catch (const db::DatabaseError& e) {
            SegnalaSalvataggioFallito(e);
        }
    }
    // Reached also after a cancelled choice or a database error, so the articles table does not
    // keep the filter used for this order.
    form_DB->Table1.setFilter("Annullato = false");
    articoli->emptySearchBoxesButCategory();
    // Empty after a cancelled choice, a failed write or no added line, and then the grid and
    // totals are left alone. Otherwise the last new line becomes current: with keys 41, 42 and 43,
    // the grid ends on 43.
    if (nuove.empty()) return;
    rileggiRighe(nuove.back());
    RicalcolaTotaliOrdine();
}

// The code box is emptied after each attempt, found or not, ready for the next code. With an empty
// code or no order there is no attempt and the text stays. The filter of the articles table is set
// in either case.
void TfrmOrdini::aggiungiPerCodice() {
    const std::string codice = Edit1.text();
    if (!codice.empty() && ordinePresente()) {
        std::optional<long long> riga;
        try {
            riga = purchases::AggiungiRigaOrdinePerCodice(archivio(), purchases::OrdineCorrente(ordine()), codice,
                                                          os::today());
        } catch (const db::DatabaseError& e) {
            SegnalaSalvataggioFallito(e);
        }
        if (!riga) {
            application().messageBox("Codice non trovato!!!", "Errore di ricerca", ui::MB_OK);
        } else {
            rileggiRighe(*riga);
            RicalcolaTotaliOrdine();
        }
        Edit1.clear();
    }
    form_DB->Table1.setFilter("annullato = false");
}

// Searches only the lines already loaded for this order and adds nothing, unlike Enter in the same
// box.
void TfrmOrdini::trovaPerCodice() {
    if (Edit1.text().empty() || !righePresenti()) return;
    sales::TrovaRigaPerCodice(righeOrdine(), Edit1.text());
}

void TfrmOrdini::PopupImportaTuttiClick() {
    if (!ordinePresente()) return;
    purchases::EsitoSottoscorta e;
    try {
        e = purchases::ImportaSottoscorta(archivio(), purchases::OrdineCorrente(ordine()), os::today());
    } catch (const db::DatabaseError& err) {
        SegnalaSalvataggioFallito(err);
        return;
    }
    // With no line added there is nothing to read again or recalculate, but the outcome message is
    // still shown. A failed import returns earlier and shows only the save error.
    if (e.righe > 0) {
        rileggiRighe();
        RicalcolaTotaliOrdine();
    }
    application().messageBox(purchases::MessaggioSottoscorta(e), "Messaggio di Avviso", ui::MB_OK);
}

void TfrmOrdini::SpeedButton18Click() {
    if (!ordinePresente()) return;
    long long riga = 0;
    try {
        riga = purchases::AggiungiRigaTrasportoOrdine(archivio(), purchases::OrdineCorrente(ordine()),
                                                      purchases::LeggiOpzioniOrdini(archivio()), os::today());
    } catch (const db::DatabaseError& e) {
        SegnalaSalvataggioFallito(e);
        return;
    }
    // Passes true so that the transport line opens already marked as changed, while the free line
    // below opens with false. The initial 0 in riga never gets here, because a database error
    // returns first.
    apriRigaNuova(riga, true);
}

void TfrmOrdini::spdArticoloNonArchivioClick() {
    if (!ordinePresente()) return;
    long long riga = 0;
    try {
        riga = purchases::AggiungiRigaLiberaOrdine(archivio(), purchases::OrdineCorrente(ordine()),
                                                   purchases::LeggiOpzioniOrdini(archivio()), os::today());
    } catch (const db::DatabaseError& e) {
        SegnalaSalvataggioFallito(e);
        return;
    }
    rileggiRighe(riga);
    // The free line is counted in the totals before its editor opens, so the header already
    // includes it while the user is still filling it in.
    RicalcolaTotaliOrdine();
    apriRigaNuova(riga, false);
}

void TfrmOrdini::fornitoreScelto() { documento.parteScelta(); }
void TfrmOrdini::spdTrovaClick() { documento.cercaParte(); }
void TfrmOrdini::SpeedButton1Click() {
    // an order without a supplier opens no card
    if (ordinePresente() && !ordine().fieldByName("Fornitore_ID").isNull()) documento.schedaParte();
}
void TfrmOrdini::SpeedButton4Click() { righe.schedaArticolo(); }

void TfrmOrdini::spdEmailClick() {
    if (!ordinePresente()) return;
    // what the header shows goes into the archive first, as typed
    if (ordine().state() != db::DataSetState::Browse && !SalvaRecord(ordine(), "ID")) return;
    purchases::EmailOrdine e;
    try {
        e = purchases::ComponiEmailOrdine(archivio(), ordine().fieldByName("ID").asLargeInt(), IntestazioneDitta,
                                          form_DB->TableOpzioni.fieldByName("PrezzoOrdini").asBoolean());
    } catch (const std::runtime_error& err) {
        application().messageBox(err.what(), "Messaggio di avviso", ui::MB_OK);
        return;
    }
    auto* posta = findFormOffering<MailComposer>(application(), "frmEmail");
    if (!posta) return FunzioneNonDisponibile(application());
    posta->composeMail(e.destinatario, e.oggetto, e.testo);
}

void TfrmOrdini::SpeedButton2Click() {
    if (!ordinePresente()) return;
    // Saves whatever the state of the row, unlike the e-mail handler, and prints nothing if the
    // save is refused. StampaCodice is given the report code alone, without the order's key.
    if (!SalvaRecord(ordine(), "ID")) return;
    sales::StampaCodice(kCodiceStampaOrdine);
}
