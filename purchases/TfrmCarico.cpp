/*
 * Runs the supplier invoice form over queries shared through form_DB, which must exist before the
 * form is built. The constructor binds the controls to the header query and hands them in groups
 * to helpers for saving, lines, instalments and purchase checks, which call back into the form.
 * Choosing a supplier or a payment method stores the header, regenerates the instalments and reads
 * the header again. Duplicate numbers only bring up a warning, whereas controlliSuperati can
 * refuse a save. Two flags link the steps: totaliDaRifare_ carries a pending recalculation across
 * a save, and CaricoSalvaSenzaControlli lifts the checks for one save.
 */
#include "purchases/TfrmCarico.h"

#include <initializer_list>
#include <optional>
#include <string>

#include "documents/field_spec.h"
#include "documents/header_checks.h"
#include "documents/instalments.h"
#include "documents/line_tables.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "purchases/purchase_money.h"
#include "purchases/purchase_rows.h"
#include "shared/Tform_DB.h"
#include "shared/record_persistence.h"

TfrmCarico* frmCarico = nullptr;

namespace purchases {

// Describes where invoice lines are stored: rows of Movimenti tied to their invoice by Fattura_ID.
// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const sales::TabellaRighe& RigheCarico() {
    static const sales::TabellaRighe t{.tabella = "Movimenti",
                                       .chiave = "ID",
                                       .documento = "Fattura_ID",
                                       .tipoDocumento = 0,
                                       .direzioneGiacenza = GiacenzaInEntrata};
    return t;
}

}  // namespace purchases

namespace {

db::Query& fattura() { return form_DB->TableMovimentiCaricoTestata; }
db::Query& righeCarico() { return form_DB->TableMovimentiCarico; }
db::Query& scadenze() { return form_DB->TableFatturaScadenze; }
db::Connection& archivio() { return form_DB->Connessione; }

// Tells whether invoices are also copied into the first-note entries. The options query is opened
// on demand and left open; with no options row the answer is false.
bool duplicaPrimaNota() {
    db::Query& o = form_DB->TableOpzioni;
    if (!o.active()) o.open();
    return !o.isEmpty() && o.fieldByName("DuplicaFatturazioneInPrimaNota").asBoolean();
}

void avvisa(ui::Application& app, const std::string& testo, const char* titolo = "Messaggio di avviso") {
    app.messageBox(testo, titolo, ui::MB_OK);
}

constexpr const char* kTitoloFatturaGiaPresente = "Attenzione si è caricato una fattura fornitore già presente in archivio";

}  // namespace

TfrmCarico::TfrmCarico(ui::Application& app)
    : ui::Form(app, "frmCarico"),
      ControlliComuniAcquisto(*this, form_DB->SourceMovimentiCaricoTestata, form_DB->SourceMovimentiCarico),
      DBEdit10(&TabSheet1, "DBEdit10", &form_DB->SourceMovimentiCaricoTestata, "DataRegistrazione"),
      DBEdit2(&TabSheet1, "DBEdit2", &form_DB->SourceMovimentiCaricoTestata, "NumeroCarico"),
      DBEdit3(&TabSheet1, "DBEdit3", &form_DB->SourceMovimentiCaricoTestata, "Data"),
      DBEdit7(&TabSheet1, "DBEdit7", &form_DB->SourceMovimentiCaricoTestata, "RitenutaAcconto"),
      DBEdit11(&TabSheet1, "DBEdit11", &form_DB->SourceMovimentiCaricoTestata, "ImportoMarcaBollo"),
      DBEdit12(&TabSheet1, "DBEdit12", &form_DB->SourceMovimentiCaricoTestata, "IdMarcaBollo"),
      DBCheckBox4(&TabSheet1, "DBCheckBox4", &form_DB->SourceMovimentiCaricoTestata, "MarcaBolloVirtuale",
                  "Virtuale"),
      DBEdit5(&TabSheet1, "DBEdit5", &form_DB->SourceMovimentiCaricoTestata, "TotImponibile"),
      DBEdit4(&TabSheet1, "DBEdit4", &form_DB->SourceMovimentiCaricoTestata, "TotImposta"),
      DBEdit1(&TabSheet1, "DBEdit1", &form_DB->SourceMovimentiCaricoTestata, "TotFattura"),
      DBEdit8(&TabSheet1, "DBEdit8", &form_DB->SourceMovimentiCaricoTestata, "Immagine"),
      DBEdit6(&TabSheet1, "DBEdit6", &form_DB->SourceMovimentiCaricoTestata, "Note"),
      salvataggio(*this, ToolBar1,
                  {.query = fattura(),
                   .body = &PageControl1,
                   .check = [this] { return controlliSuperati(); },
                   .beforePost =
                       [this] {
                           // Writing Carico below needs a record in edit or insert state, so a
                           // header still in Browse is switched to edit first. A header already
                           // being edited or inserted keeps its state and its pending values.
                           db::Query& f = fattura();
                           if (f.state() == db::DataSetState::Browse) f.edit();
                           // a withholding or stamp typed and saved without leaving its field still counts
                           for (const char* c : {"RitenutaAcconto", "ImportoMarcaBollo"})
                               if (!(f.fieldByName(c).oldValue() == f.fieldByName(c).value())) totaliDaRifare_ = true;
                           // Set at every save made through salvataggio, so new and existing
                           // headers alike are stored with Carico true.
                           f.fieldByName("Carico").setAsBoolean(true);
                       },
                   .afterSave =
                       [this] {
                           // Acts on the flag set before the post, when old and new values could
                           // still be compared. If the stored withholding was 0 and 20 was typed,
                           // the post goes ahead with 20 and the totals are redone here from the
                           // stored row. The flag is cleared before the recalculation, so a save
                           // made during it does not start another.
                           if (!totaliDaRifare_) return;
                           totaliDaRifare_ = false;
                           RicalcolaTotali();
                       }}),
      documento(*this, dichiarazione()),
      paginaScadenze(*this, purchases::ScadenzeFornitore(fattura(), "C")),
      acquisto(*this, {.testata = fattura(), .tipoPrimaNota = "3", .sorgente = form_DB->SourceMovimentiCaricoTestata}) {
    // The header's controls, the shared ones among them, in the order they are laid out.
    sales::Disponi(TabSheet1, {&Label9, &DBEdit9, &Label10, &DBEdit10, &DBCheckBox2, &Label2, &DBEdit2, &Label3,
                               &DBEdit3, &Label4, &DBLookupComboBox2, &SpeedButton1, &SpeedButton4, &spdTrova, &Label5,
                               &DBLookupComboBox4, &Label6, &DBLookupComboBox6, &SpeedButton5, &SpeedButton3,
                               &GroupBox1, &Label7, &DBEdit7, &Label12, &DBEdit11, &Label13, &DBEdit12, &DBCheckBox4,
                               &Label14, &DBEdit5, &Label15, &DBEdit4, &Label16, &DBEdit1, &Label17, &DBEdit8, &Button4,
                               &Button6, &Button7, &Label18, &DBEdit6, &Button8});
    sales::Disponi(GroupBox1, {&Label11, &Panel1, &DBGrid3});
    setCaption("Fatture di Acquisto");
    helpContext = 10100;
    clientWidth = 1000;
    clientHeight = 800;

    documento.collegaBarra(ToolBar1);
    acquisto.collegaPrimaNota(spdPrimaNota);
    PageControl1.align = ui::Align::Client;

    // Pairs each label with its editor. The numbers in the names do not run in step (Label12 goes
    // with DBEdit11, Label16 with DBEdit1), so a pair cannot be worked out from them.
    sales::CollegaCampi(*this, fattura(),
                        {{&Label9, &DBEdit9},
                         {&Label10, &DBEdit10},
                         {&Label2, &DBEdit2},
                         {&Label3, &DBEdit3},
                         {&Label4, &DBLookupComboBox2},
                         {&Label5, &DBLookupComboBox4},
                         {&Label6, &DBLookupComboBox6},
                         {&Label7, &DBEdit7},
                         {&Label12, &DBEdit11},
                         {&Label13, &DBEdit12},
                         {&Label14, &DBEdit5},
                         {&Label15, &DBEdit4},
                         {&Label16, &DBEdit1},
                         {&Label17, &DBEdit8},
                         {&Label18, &DBEdit6}});
    DBCheckBox2.tabStop = false;
    for (ui::DBCheckBox* c : {&DBCheckBox2, &DBCheckBox4}) {
        // The texts that stand for the ticked and unticked states of both boxes. Their click sets
        // modified, which also makes the next exit from the withholding or the stamp amount
        // recalculate the totals.
        c->valueChecked = "True";
        c->valueUnchecked = "False";
        c->onClick = [this] { modified = true; };
    }
    // The amounts among the header's edits; DBEdit12, which holds the stamp's identifier, is left
    // out.
    for (ui::DBEdit* d : {&DBEdit7, &DBEdit11, &DBEdit5, &DBEdit4, &DBEdit1}) d->money = true;
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBLookupComboBox2, &DBLookupComboBox4,
                                                             &DBLookupComboBox6, &DBEdit8, &DBEdit6})
        c->bounds.width = 340;
    // Hidden, yet its handler is in use: leaving the invoice number or the date runs the same
    // duplicate check.
    Button8.setVisible(false);

    documento.collegaParte({DBLookupComboBox2, &spdTrova, &SpeedButton1, &SpeedButton4});
    acquisto.collegaPagamento({DBLookupComboBox4, DBLookupComboBox6, &SpeedButton5, &SpeedButton3},
                              [this] { DBLookupComboBox6Click(); });
    acquisto.collegaImmagine({Button4, Button6, Button7});

    // The instalments.
    GroupBox1.color = ui::rgb(128, 255, 128);
    Panel1.align = ui::Align::Right;
    Panel1.bounds.width = 40;
    for (ui::SpeedButton* b : {&spdInserisciPiccolo, &spdModificaPiccolo, &spdEliminaPiccolo}) b->align = ui::Align::Top;
    DBGrid3.align = ui::Align::Client;
    paginaScadenze.collega({DBGrid3, spdInserisciPiccolo, spdModificaPiccolo, spdEliminaPiccolo,
                            "Modifica e visualizza le date relative alla scadenza dei pagamenti", 130});

    // The checks on leaving the numbers and the date; the totals on leaving the withholding and the stamp.
    DBEdit9.onExit = [this] { DBEdit9Exit(); };
    DBEdit2.onExit = DBEdit3.onExit = [this] { Button8Click(); };
    Button8.onClick = [this] { Button8Click(); };
    DBEdit7.onExit = DBEdit11.onExit = [this] {
        // Without this test, merely tabbing through the two fields would recalculate the totals of
        // an unchanged invoice.
        if (modified) RicalcolaTotali();
    };

    // The lines.
    GroupBox2.align = ui::Align::Client;
    ToolBar2.align = ui::Align::Top;
    purchases::EditorAcquisto::collegaRighe(
        spdEliminaDett, spdInserisciDett, spdAvantiDett, [this] { righe.elimina(true); },
        [this] { spdInserisciDettClick(); }, [this] { spdAvantiDettClick(); });
    righe.collegaGriglia(DBGrid1);
    OrdinaInserimento.onClick = [] {
        // The next sort is worked out from the query's current one, so the query itself remembers
        // the order and the form keeps no state for it.
        db::Query& r = righeCarico();
        r.setSort(listcard::toggledSort(r.sort(), "Id"));
    };
}

// Describes the invoice to the shared document editor: its queries, the grid columns and the
// operations that differ for purchases. The callbacks call duplicaPrimaNota() each time they run
// instead of capturing its result, so they follow the options query as it stands at that moment.
// Two of them capture this, so the form must outlive their use.
sales::DichiarazioneEditorDocumento TfrmCarico::dichiarazione() {
    return {
        .documento =
            {.testata = fattura(),
             .righe = righeCarico(),
             .linee = {.tabella = purchases::RigheCarico(),
                       .editor = "frmModificaCaricoRighe",
                       .colonne = {{"Um", "Quantita", 60},
                                   {"Codice", "Codice", 90},
                                   {"Descrizione", "Articolo", 300},
                                   {"ValoreUnitario", "Valore Unitario", 90},
                                   {"Sconto", "Sconto", 60},
                                   {"TotaleImponibile", "Tot.Imponibile", 90, true},
                                   {"AliquotaIva", "Iva", 50},
                                   {"PrezzoCompleto", "Prezzo Finale", 90, true},
                                   {"Reparto", "Reparto", 100},
                                   {"Note", "Note", 120}},
                       .nuovaRigaLibera =
                           [](db::Connection& c, const sales::DocumentoRighe& d) {
                               // The invoice's own date and today's date are separate arguments
                               // and must not be swapped; the options for a free line are read
                               // anew for each line added.
                               return purchases::AggiungiRigaCaricoLibera(c, d.id, d.data,
                                                                          purchases::LeggiOpzioniRigaLibera(c),
                                                                          os::today());
                           },
                       .eliminaRiga =
                           [](db::Connection& c, long long riga) {
                               purchases::EliminaRigaCarico(c, riga, duplicaPrimaNota());
                           },
                       // the lines' Elimina asks; the line editor's Annulla does not
                       .domandaElimina = sales::kConfermaEliminazioneRiga},
             .lista = "frmGrigliaCarico",
             .totali =
                 [this](db::Connection& c, long long id) {
                     // Recalculates first, then reloads the instalments, and shows the notice
                     // last, so the user reads it over figures that are already up to date.
                     const purchases::EsitoCarico e =
                         purchases::RicalcolaTotaliCarico(c, id, duplicaPrimaNota());
                     // An instalments query that is closed stays closed; only an open one is
                     // reloaded.
                     if (scadenze().active()) scadenze().requery();
                     if (!e.avviso.empty()) avvisa(application(), e.avviso);
                 },
             .elenchi = {&form_DB->Table9, &form_DB->Table5, &form_DB->TableModPaga, &form_DB->TableOpzioni,
                         &form_DB->TableIva, &form_DB->TableReparti},
             .eliminaDallaLista = purchases::EliminaDallaLista},
        .sorgente = form_DB->SourceMovimentiCaricoTestata,
        .parte = purchases::Fornitore([this](db::Query& t, db::Query& f) { fornitoreScelto(t, f); }),
        .codiceNonTrovato = nullptr,
        .titoloCodiceNonTrovato = nullptr,
        .salvataggio = salvataggio};
}

void TfrmCarico::mostra(bool nuovo) { righe.mostra(salvataggio, PageControl1, TabSheet1, nuovo); }

// Decides whether salvataggio may save. While CaricoSalvaSenzaControlli is set it accepts the
// header unseen, which the payment choice relies on; otherwise acquisto checks the dates, numbers,
// supplier and payment method, and receives the page and tab along with the controls.
bool TfrmCarico::controlliSuperati() {
    if (CaricoSalvaSenzaControlli) return true;
    return acquisto.controlliTestata({PageControl1, TabSheet1, DBEdit3, DBEdit10, DBEdit9, DBEdit2,
                                      "Attenzione manca il numero di fattura", DBLookupComboBox2, DBLookupComboBox6});
}

// The ordinary save: the flag is off here, so the header checks apply.
void TfrmCarico::spdSalvaClick() { salvataggio.save(); }

void TfrmCarico::RicalcolaTotali() { righe.ricalcola(); }

// Rebuilds the instalments of the stored invoice, and its first-note entry when the option asks
// for it. It gives up quietly when there is no invoice or the header cannot be stored. The two
// kinds of error caught below end here, so callers carry on as after a success; any other
// exception passes through.
void TfrmCarico::generaScadenze() {
    if (!acquisto.documentoPresente()) return;
    // The instalments are made from the stored invoice: it is stored first, without the checks.
    if (fattura().state() != db::DataSetState::Browse && !SalvaRecord(fattura(), "Id")) return;
    try {
        const sales::EsitoScadenze esito = purchases::GeneraScadenzeEPrimaNotaCarico(
            archivio(), acquisto.id(), sales::ModoScadenze::Rigenera, duplicaPrimaNota());
        // The header is read again on each of the three paths before a box appears, so what is on
        // screen behind the box is the stored row.
        acquisto.rileggiTestata();
        if (!esito.avviso.empty()) avvisa(application(), esito.avviso);
    } catch (const sales::DocumentoNonCalcolabile& e) {
        acquisto.rileggiTestata();
        // An invoice without a payment method cannot have instalments yet, which is no news to the
        // user. With ModPagamento_Id 0 the failure stays silent; with 3 the reason is shown. The
        // value tested is the one just read again, not one typed since.
        if (fattura().fieldByName("ModPagamento_Id").asLargeInt() > 0) avvisa(application(), e.what());
    } catch (const db::DatabaseError& e) {
        acquisto.rileggiTestata();
        application().messageBox(std::string("Le scadenze non sono state generate:\n") + e.what(),
                                 "Messaggio di errore", ui::MB_OK | ui::MB_ICONERROR);
    }
}

void TfrmCarico::DBLookupComboBox2Click() { documento.parteScelta(); }

// Runs when a supplier has been chosen, with t the invoice header and f the supplier. The order
// matters: the supplier's payment method must be in the header before generaScadenze stores it and
// derives the instalments from it.
void TfrmCarico::fornitoreScelto(db::Query& t, db::Query& f) {
    // another invoice of the supplier with this number and date: a warning
    if (!DBEdit2.text().empty() && !DBEdit3.text().empty() && !t.fieldByName("Data").isNull()) {
        // Needs a number and a date on screen as well as a date in the field. A match only warns:
        // the choice of supplier stands and the steps below still run.
        if (const auto avviso = purchases::AvvisoFatturaFornitoreGiaPresente(
                archivio(), t.fieldByName("Id").asLargeInt(), t.fieldByName("NumeroCarico").asString(),
                t.fieldByName("Data").asDateTime(), f.fieldByName("Id").asLargeInt()))
            avvisa(application(), *avviso, kTitoloFatturaGiaPresente);
    }
    // A supplier without a payment method leaves the one already in the header untouched.
    if (!f.fieldByName("Pagamento_ID").isNull())
        t.fieldByName("ModPagamento_Id").setValue(f.fieldByName("Pagamento_ID").value());
    generaScadenze();
}

// Applies a newly chosen payment method at once: the instalments are rebuilt, then the invoice is
// saved even if other header fields are still missing. generaScadenze needs no flag, because it
// stores the header through SalvaRecord, which does not go through controlliSuperati.
void TfrmCarico::DBLookupComboBox6Click() {
    if (!acquisto.documentoPresente()) return;
    modified = true;
    generaScadenze();
    // Must be reset whether the save succeeds or throws: left on, it would let every later save
    // skip the header checks. The error is thrown on, so the caller still learns of it.
    CaricoSalvaSenzaControlli = true;
    try {
        salvataggio.save();
    } catch (...) {
        CaricoSalvaSenzaControlli = false;
        throw;
    }
    CaricoSalvaSenzaControlli = false;
}

// Warns when the progressive number is already in use, and leaves the typed value in place. An
// empty number is not checked.
void TfrmCarico::DBEdit9Exit() {
    if (!acquisto.documentoPresente()) return;
    db::Query& f = fattura();
    // Moves what was typed into the record's fields, so the checks below read the new number and
    // not the previous one.
    f.updateRecord();
    if (f.fieldByName("ProgressivoCarico").isNull()) return;
    // Stays empty when the invoice has no registration date, so the check can tell a missing date
    // from a real one.
    std::optional<os::DateTime> registrazione;
    if (!f.fieldByName("DataRegistrazione").isNull()) registrazione = f.fieldByName("DataRegistrazione").asDateTime();
    if (const auto avviso = purchases::AvvisoProgressivoGiaUsato(archivio(), acquisto.id(),
                                                                 f.fieldByName("ProgressivoCarico").asLargeInt(),
                                                                 registrazione))
        avvisa(application(), *avviso, "Attenzione si è inserito un numero progressivo già presente in archivio");
}

// Warns about another invoice with the same number and date. Both are needed: number 15 with no
// date yet returns without a word, and the check runs when the date is left. No supplier is passed
// here, unlike in fornitoreScelto, and nothing is checked while StoricoAttivo is set.
void TfrmCarico::Button8Click() {
    if (!acquisto.documentoPresente() || StoricoAttivo) return;
    db::Query& f = fattura();
    f.updateRecord();
    if (f.fieldByName("NumeroCarico").isNull() || f.fieldByName("Data").isNull()) return;
    if (const auto avviso = purchases::AvvisoNumeroFatturaGiaPresente(
            archivio(), acquisto.id(), f.fieldByName("NumeroCarico").asString(), f.fieldByName("Data").asDateTime()))
        avvisa(application(), *avviso, kTitoloFatturaGiaPresente);
}

void TfrmCarico::spdInserisciDettClick() {
    if (!acquisto.documentoPresente()) return;
    // what the header holds on screen goes first: the new line is dated as the invoice
    if (fattura().state() != db::DataSetState::Browse && !SalvaRecord(fattura(), "Id")) return;
    // Reached only with the header stored: if SalvaRecord fails, no line is added.
    righe.aggiungiRigaLibera();
}

void TfrmCarico::spdAvantiDettClick() { righe.modifica(); }

// Passes false where the toolbar's button passes true; the confirmation question belongs to the
// toolbar's deletion, so the two values must not be exchanged.
void TfrmCarico::spdEliminaDettClick() { righe.elimina(false); }
