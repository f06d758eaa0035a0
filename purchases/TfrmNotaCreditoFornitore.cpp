/*
 * Runs the editor of a supplier credit note: its header, its instalments, its lines and the
 * purchase invoice it refers to. The header is saved through salvataggio, which asks
 * controlliSuperati first, while lines, instalments and totals are written straight to the archive
 * by functions of the purchases namespace. Those functions work on the stored note, so pending
 * header changes are stored before them and the note is read again afterwards.
 * NotaCreditoFornitoreSenzaControlli lets a save pass without the checks and must be lowered again
 * after it; modified marks a note that still has to be saved.
 */
#include "purchases/TfrmNotaCreditoFornitore.h"

#include <initializer_list>
#include <utility>

#include "documents/field_spec.h"
#include "documents/header_checks.h"
#include "documents/instalments.h"
#include "documents/lines_page.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "purchases/TfrmGrigliaNoteCreditoFornitori.h"
#include "purchases/TfrmTrovaFatturaAcquisto.h"
#include "purchases/supplier_credit_notes.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shared/line_helpers.h"
#include "shared/record_persistence.h"

namespace purchases {

// Built on the first call and shared from then on, so the reference stays valid for the whole run.
// It names the table, its key and its link to the note, and the direction makes these lines count
// as goods leaving the stock.
const sales::TabellaRighe& RigheNotaCreditoFornitore() {
    static const sales::TabellaRighe t{.tabella = "NotaCreditoCaricoRighe",
                                       .chiave = "IDX",
                                       .documento = "NotaCredito_ID",
                                       .tipoDocumento = 0,
                                       .direzioneGiacenza = GiacenzaInUscita};
    return t;
}

}  // namespace purchases

TfrmNotaCreditoFornitore* frmNotaCreditoFornitore = nullptr;

namespace {

db::Query& nota() { return form_DB->TableNotaCreditoFornitore; }
db::Query& righeNota() { return form_DB->TableNotaCreditoRigheFornitori; }
db::Query& scadenze() { return form_DB->TableFatturaScadenze; }
db::Connection& archivio() { return form_DB->Connessione; }

// Returns the query it was given, opened if needed, so that it can be used within an expression.
db::Query& aperta(db::Query& q) {
    if (!q.active()) q.open();
    return q;
}
// An empty options table reads as false, so a missing option counts as switched off.
bool opzione(const char* colonna) {
    db::Query& o = aperta(form_DB->TableOpzioni);
    return !o.isEmpty() && o.fieldByName(colonna).asBoolean();
}
bool duplicaPrimaNota() { return opzione("DuplicaFatturazioneInPrimaNota"); }
// Tells whether the note has a payment method. Callers use it to hold back warnings about
// instalments, which mean little on a note that has no method yet.
bool conModalita() { return nota().fieldByName("ModPagamento_Id").asLargeInt() > 0; }

// The note read again from the archive, with its instalments: what the rules wrote into it. The callers have
// stored what the header held first.
void rileggiNota() {
    // The header is one record and is refreshed in place; the instalments can change in number, so
    // their query is run again, if it is open.
    nota().refresh();
    if (scadenze().active()) scadenze().requery();
}

void errore(ui::Application& app, const std::string& testo) {
    app.messageBox(testo, "Messaggio di errore", ui::MB_OK);
}

// The article list follows the stock the lines moved.
void rileggiArticoli() {
    // The refresh waits for the Browse state, so that an article being edited is not disturbed.
    if (form_DB->Table1.active() && form_DB->Table1.state() == db::DataSetState::Browse) form_DB->Table1.refresh();
}

}  // namespace

// form_DB must exist before this form, since the sources are bound in the initializers.
// dichiarazione() is called there too, so whatever it reads at once must belong to a member
// declared before documento; the bodies of its lambdas run later and are free of this limit.
TfrmNotaCreditoFornitore::TfrmNotaCreditoFornitore(ui::Application& app)
    : ui::Form(app, "frmNotaCreditoFornitore"),
      ControlliComuniAcquisto(*this, form_DB->SourceNotaCreditoFornitore, form_DB->SourceNotaCreditoRigheFornitori),
      DBEdit2(&TabSheet1, "DBEdit2", &form_DB->SourceNotaCreditoFornitore, "DataRegistrazione"),
      DBEdit3(&TabSheet1, "DBEdit3", &form_DB->SourceNotaCreditoFornitore, "NumeroCarico"),
      DBEdit1(&TabSheet1, "DBEdit1", &form_DB->SourceNotaCreditoFornitore, "Data"),
      DBEdit8(&TabSheet1, "DBEdit8", &form_DB->SourceNotaCreditoFornitore, "ImportoMarcaBollo"),
      DBEdit7(&TabSheet1, "DBEdit7", &form_DB->SourceNotaCreditoFornitore, "IdMarcaBollo"),
      DBCheckBox1(&TabSheet1, "DBCheckBox1", &form_DB->SourceNotaCreditoFornitore, "MarcaBolloVirtuale", "Virtuale"),
      DBEdit4(&TabSheet1, "DBEdit4", &form_DB->SourceNotaCreditoFornitore, "TotImponibile"),
      DBEdit5(&TabSheet1, "DBEdit5", &form_DB->SourceNotaCreditoFornitore, "TotImposta"),
      DBEdit6(&TabSheet1, "DBEdit6", &form_DB->SourceNotaCreditoFornitore, "RitenutaAcconto"),
      DBEdit10(&TabSheet1, "DBEdit10", &form_DB->SourceNotaCreditoFornitore, "TotFattura"),
      DBEdit11(&Panel4, "DBEdit11", &form_DB->SourceNotaCreditoFornitore, "Immagine"),
      DBEdit12(&Panel4, "DBEdit12", &form_DB->SourceNotaCreditoFornitore, "Note"),
      DBText1(&GroupBox3, "DBText1", &form_DB->SourceNotaCreditoFornitore, "NCFattNumRifCarico"),
      DBText2(&GroupBox3, "DBText2", &form_DB->SourceNotaCreditoFornitore, "NCFattDataRif"),
      salvataggio(*this, ToolBar1,
                  {.query = nota(),
                   .body = &PageControl1,
                   .check = [this] { return controlliSuperati(); },
                   .beforeShow =
                       [this] {
                           // Before the note is shown, the list is queried again if it exists, the
                           // lines are read for the current note, and the first page is brought
                           // forward, whatever page was left open.
                           if (frmGrigliaNoteCreditoFornitori) frmGrigliaNoteCreditoFornitori->btnRequeryClick();
                           righe.rileggi();
                           PageControl1.setActivePage(&TabSheet1);
                       },
                   .beforePost =
                       [] {
                           // Both flags are set again at each save that goes through salvataggio,
                           // so a new note gets them without the user doing anything. edit() comes
                           // first because the fields are being written.
                           db::Query& n = nota();
                           n.edit();
                           n.fieldByName("Carico").setAsBoolean(true);
                           n.fieldByName("FattNota").setAsBoolean(true);
                       },
                   // the lines are reached only through a header that passes its checks
                   .pages = &PageControl1,
                   .firstPage = &TabSheet1}),
      documento(*this, dichiarazione()),
      paginaScadenze(*this, purchases::ScadenzeFornitore(nota(), "B")),
      acquisto(*this, {.testata = nota(), .tipoPrimaNota = "4", .sorgente = form_DB->SourceNotaCreditoFornitore}) {
    // The header's controls, the shared ones among them, in the order they are laid out.
    sales::Disponi(*this, {&ToolBar1, &SpeedButton8, &PageControl1});
    sales::Disponi(TabSheet1, {&Label1, &DBEdit9, &Label2, &DBEdit2, &Label3, &DBEdit3, &Label4, &DBEdit1, &Label5,
                               &DBLookupComboBox2, &SpeedButton4, &SpeedButton1, &spdTrova, &DBCheckBox2, &GroupBox1,
                               &Label9, &DBEdit8, &Label10, &DBEdit7, &DBCheckBox1, &Label11, &DBEdit4, &Label12,
                               &DBEdit5, &Label13, &DBEdit6, &Label14, &DBEdit10, &Panel4, &GroupBox3});
    sales::Disponi(GroupBox1, {&Label6, &DBLookupComboBox4, &Label7, &DBLookupComboBox6, &SpeedButton5, &SpeedButton3,
                               &Panel1, &Label8, &DBGrid3});
    sales::Disponi(Panel1, {&spdEliminaPiccolo, &spdInserisciPiccolo, &spdModificaPiccolo});
    setCaption("Note di Credito Fornitori");
    helpContext = 2880;
    clientWidth = 1000;
    clientHeight = 700;

    // The tool bar: Annulla, Salva (hidden), Aiuto, prima nota, Indietro.
    documento.collegaBarra(ToolBar1);
    acquisto.collegaPrimaNota(spdPrimaNota);
    ToolBar1.spdSalva.onClick = [this] { spdSalvaClick(); };
    ToolBar1.spdIndietro.onClick = [this] { spdIndietroClick(); };
    // Not visible, but wired: its handler has the lines page recalculate the totals.
    SpeedButton8.setVisible(false);
    SpeedButton8.onClick = [this] { SpeedButton8Click(); };
    // Closed by its frame, the note is neither checked nor saved: what was typed and not saved is dropped.
    onCloseQuery = [this](bool&) {
        // The pending edit is cancelled first, then modified is lowered, so nothing is left that
        // would count as unsaved. The bool parameter is not touched, so closing is not held back
        // here.
        if (notaPresente() && nota().state() != db::DataSetState::Browse) nota().cancel();
        modified = false;
    };

    const std::pair<ui::Label*, ui::Control*> etichette[] = {
        {&Label1, &DBEdit9},   {&Label2, &DBEdit2},   {&Label3, &DBEdit3},   {&Label4, &DBEdit1},
        {&Label5, &DBLookupComboBox2}, {&Label6, &DBLookupComboBox4},        {&Label7, &DBLookupComboBox6},
        {&Label8, &DBGrid3},   {&Label9, &DBEdit8},   {&Label10, &DBEdit7},  {&Label11, &DBEdit4},
        {&Label12, &DBEdit5},  {&Label13, &DBEdit6},  {&Label14, &DBEdit10}, {&Label15, &DBEdit11},
        {&Label16, &DBEdit12}, {&Label17, &DBText1},  {&Label18, &DBText2}};
    for (const auto& [etichetta, campo] : etichette) etichetta->focusControl = campo;
    for (ui::DBEdit* totale : {&DBEdit4, &DBEdit5, &DBEdit10}) totale->money = true;
    for (ui::DBEdit* numero : {&DBEdit8, &DBEdit6}) numero->numeric = true;
    for (ui::DBText* t : {&DBText1, &DBText2}) t->bounds.width = 120;
    DBLookupComboBox2.bounds.width = 240;
    DBLookupComboBox4.bounds.width = DBLookupComboBox6.bounds.width = 240;
    DBEdit11.bounds.width = 240;
    for (ui::Panel* p : {&Panel1, &Panel4}) p->bevelOuter = ui::Bevel::None;
    DBEdit12.bounds.width = 400;

    documento.collegaParte({DBLookupComboBox2, &spdTrova, &SpeedButton4, &SpeedButton1});
    acquisto.collegaPagamento({DBLookupComboBox4, DBLookupComboBox6, &SpeedButton5, &SpeedButton3},
                              [this] { DBLookupComboBox6Click(); });
    acquisto.collegaImmagine({Button4, Button6, Button7});
    for (ui::DBCheckBox* c : {&DBCheckBox1, &DBCheckBox2}) {
        c->valueChecked = "True";
        c->valueUnchecked = "False";
        c->followsConventions = false;
        c->onClick = [this] { modified = true; };
    }
    DBEdit9.onExit = [this] { DBEdit9Exit(); };

    // Instalments.
    paginaScadenze.collega({DBGrid3, spdInserisciPiccolo, spdModificaPiccolo, spdEliminaPiccolo,
                            "Modifica e visualizza le date relative alla scadenza dei pagamenti", 90, 360});

    // The invoice referred to.
    Button1.onClick = [this] { Button1Click(); };
    btnImporta.onClick = [this] { btnImportaClick(); };

    // Lines.
    GroupBox2.align = ui::Align::Client;
    ToolBar2.align = ui::Align::Top;
    righe.collegaGriglia(DBGrid1);
    // The button on the page deletes after asking, with true; spdEliminaDettClick, which the line
    // editor calls, passes false and does not ask.
    purchases::EditorAcquisto::collegaRighe(
        spdEliminaDett, spdInserisciDett, spdAvantiDett, [this] { righe.elimina(true); },
        [this] { spdInserisciDettClick(); }, [this] { spdAvantiDettClick(); });
}

// Describes the note to the shared document editor: which datasets hold header and lines, how the
// grid looks, and what to call to add or delete a line and to recompute totals. Several callbacks
// capture this form, so the description must not outlive it.
sales::DichiarazioneEditorDocumento TfrmNotaCreditoFornitore::dichiarazione() {
    return {
        .documento =
            {.testata = nota(),
             .righe = righeNota(),
             .linee = {.tabella = purchases::RigheNotaCreditoFornitore(),
                       .editor = "frmModificaNotaCreditoFornitoreRighe",
                       .descrizioneBreve = true,
                       .colonne = {{"Um", "Quantita", 60},
                                   {"Codice", "Codice", 90},
                                   {"Descrizione", "Descrizione", 300},
                                   {"ValoreUnitario", "Valore Unitario", 90},
                                   {"AliquotaIva", "Iva", 50},
                                   {"Sconto", "Sconto", 60},
                                   {"ValoreTotale", "Totale", 90, true},
                                   {"NumeroRiga", "N°Riga", 50},
                                   {"Note", "Note", 240}},
                       .nuovaRigaLibera =
                           [](db::Connection& c, const sales::DocumentoRighe& d) {
                               return purchases::AggiungiRigaNotaCreditoFornitore(
                                   c, d.id, purchases::LeggiOpzioniNotaCreditoFornitore(c), os::today());
                           },
                       .eliminaRiga =
                           [this](db::Connection& c, long long riga) {
                               // The line is removed by the credit-note rules and not by the
                               // dataset, so the header is read again before the warning appears:
                               // the user then sees the message over the updated note.
                               const auto e =
                                   purchases::EliminaRigaNotaCreditoFornitore(c, riga, duplicaPrimaNota());
                               rileggiNota();
                               if (!e.avviso.empty() && conModalita()) avvisa(e.avviso);
                           },
                       // the lines' Elimina asks; the line editor's Annulla does not
                       .domandaElimina = "Sei sicuro di voler eliminare il record ?",
                       .eliminata = rileggiArticoli},
             .lista = "frmGrigliaNoteCreditoFornitori",
             .totali =
                 [this](db::Connection& c, long long id) {
                     // The recalculation can rewrite the instalments, so their query is run again
                     // if it is open. The header is not read again in this callback.
                     const purchases::EsitoCarico e = purchases::RicalcolaTotaliCarico(
                         c, id, duplicaPrimaNota(), purchases::TipoAcquisto::NotaCredito);
                     if (scadenze().active()) scadenze().requery();
                     if (!e.avviso.empty() && conModalita()) avvisa(e.avviso);
                 },
             .elenchi = {&form_DB->Table9, &form_DB->Table5, &form_DB->TableModPaga, &form_DB->TableOpzioni,
                         &form_DB->TableIva, &form_DB->TableContabilitaCercaConti},
             .eliminaDallaLista = purchases::EliminaDallaLista},
        .sorgente = form_DB->SourceNotaCreditoFornitore,
        .parte = purchases::Fornitore([this](db::Query& t, db::Query& f) {
            // A supplier with a payment method of its own passes it to the note; otherwise the
            // note keeps the one it has. With method 3 on the note, a supplier with 7 changes it
            // to 7, and one with 0 leaves 3. The instalments are regenerated afterwards in both
            // cases, so the method must be in the record by then.
            if (f.fieldByName("Pagamento_ID").asLargeInt() > 0)
                t.fieldByName("ModPagamento_Id").setValue(f.fieldByName("Pagamento_ID").value());
            rigeneraScadenze();
        }),
        .codiceNonTrovato = nullptr,
        .titoloCodiceNonTrovato = nullptr,
        .salvataggio = salvataggio};
}

bool TfrmNotaCreditoFornitore::notaPresente() const { return acquisto.documentoPresente(); }

// Gives 0 when no note is current, so the id is not read from an empty dataset.
long long TfrmNotaCreditoFornitore::idNota() const { return notaPresente() ? acquisto.id() : 0; }

void TfrmNotaCreditoFornitore::avvisa(const std::string& testo) {
    application().messageBox(testo, "Messaggio di avviso", ui::MB_OK | ui::MB_ICONWARNING);
}

// Lowers the flag first, so that a note just opened starts with its checks in force.
void TfrmNotaCreditoFornitore::mostra(bool nuovo) {
    NotaCreditoFornitoreSenzaControlli = false;
    documento.mostra(nuovo);
}

// Called by salvataggio before it saves. While the flag is up the answer is yes without looking at
// the header; otherwise the shared header checks receive the controls involved and the message for
// a missing number.
bool TfrmNotaCreditoFornitore::controlliSuperati() {
    if (NotaCreditoFornitoreSenzaControlli) return true;
    return acquisto.controlliTestata({PageControl1, TabSheet1, DBEdit1, DBEdit2, DBEdit9, DBEdit3,
                                      "Attenzione manca il numero di Nota di Credito", DBLookupComboBox2,
                                      DBLookupComboBox6});
}

void TfrmNotaCreditoFornitore::spdSalvaClick() { salvataggio.save(); }

// Leaving goes through the checks: the flag is lowered before salvataggio decides what to do with
// the note.
void TfrmNotaCreditoFornitore::spdIndietroClick() {
    NotaCreditoFornitoreSenzaControlli = false;
    salvataggio.back();
}

// True means that the archive holds what the header shows: either nothing was pending or the post
// succeeded. It calls SalvaRecord directly and not salvataggio, so the header checks are not
// asked. Callers must stop on false, because what follows reads the stored note.
bool TfrmNotaCreditoFornitore::registraNota() {
    if (!notaPresente()) return false;
    if (nota().state() == db::DataSetState::Browse) return true;
    return SalvaRecord(nota(), "Id");
}

// Used after the line editor's save and after an import. It rereads the note first, then the
// lines, moving to the given one if there is one, then the articles; the warning comes last, over
// data already up to date.
void TfrmNotaCreditoFornitore::righeCambiate(std::optional<long long> riga, const std::string& avviso) {
    // the header was stored before its lines changed
    rileggiNota();
    righe.rileggi(riga);
    rileggiArticoli();
    if (!avviso.empty() && conModalita()) avvisa(avviso);
}

void TfrmNotaCreditoFornitore::DBEdit9Exit() {
    if (!notaPresente()) return;
    // Brings the text just typed into the record; without it the check would look at the previous
    // number. If the number or the registration date is missing there is nothing to compare. The
    // message is a notice and does not stop the user: the number stays as typed.
    nota().updateRecord();
    const db::Field& numero = nota().fieldByName("ProgressivoCarico");
    const db::Field& registrazione = nota().fieldByName("DataRegistrazione");
    if (numero.isNull() || registrazione.isNull()) return;
    if (const auto avviso = purchases::AvvisoProgressivoNotaGiaUsato(archivio(), idNota(), numero.asLargeInt(),
                                                                     registrazione.asDateTime(),
                                                                     opzione("NumerazioneUnicaNoteCredito")))
        application().messageBox(*avviso, purchases::kTitoloProgressivoGiaUsato, ui::MB_OK);
}

// A new payment method regenerates the instalments first, then saves the note with the checks off,
// so that a header still incomplete does not block the choice.
void TfrmNotaCreditoFornitore::DBLookupComboBox6Click() {
    if (!notaPresente()) return;
    rigeneraScadenze();
    // the note saved without its checks
    NotaCreditoFornitoreSenzaControlli = true;
    // The flag must come down on both ways out: left up by an exception, it would let the next
    // press of Salva through without checks.
    try {
        salvataggio.save();
    } catch (...) {
        NotaCreditoFornitoreSenzaControlli = false;
        throw;
    }
    NotaCreditoFornitoreSenzaControlli = false;
}

// Stores the header, has the instalments made anew and reads the note again. The reread is done on
// success and on both kinds of failure, so the screen shows what the archive really holds.
void TfrmNotaCreditoFornitore::rigeneraScadenze() {
    if (!notaPresente()) return;
    // The instalments are made from the stored note: it is stored first, without the checks.
    if (!registraNota()) return;
    try {
        // The credit-note type and the option for duplicating into the prima nota go along with
        // the id: the function reads the note from the archive, hence the store just before.
        const sales::EsitoScadenze esito = purchases::GeneraScadenzeEPrimaNotaCarico(
            archivio(), idNota(), sales::ModoScadenze::Rigenera, duplicaPrimaNota(), purchases::TipoAcquisto::NotaCredito);
        rileggiNota();
        if (!esito.avviso.empty()) avvisa(esito.avviso);
    } catch (const sales::DocumentoNonCalcolabile& e) {
        rileggiNota();
        // without a payment method there is nothing to say: the note simply has no instalments yet
        if (conModalita()) avvisa(e.what());
    } catch (const db::DatabaseError& e) {
        rileggiNota();
        errore(application(), std::string("Le scadenze non sono state generate:\n") + e.what());
    }
    // Reached after a failure as well as a success: the header was stored without its checks, so
    // the note stays marked as changed.
    modified = true;
}

void TfrmNotaCreditoFornitore::SpeedButton8Click() { righe.ricalcola(); }

// Lines

void TfrmNotaCreditoFornitore::spdInserisciDettClick() {
    // what the header holds on screen goes first: the new line is dated as the note
    if (!notaPresente() || !registraNota()) return;
    righe.aggiungiRigaLibera();
}

// Opens the line editor on the current line through the lines page.
void TfrmNotaCreditoFornitore::spdAvantiDettClick() { righe.modifica(); }

// Called by the line editor to drop a fresh line, so it deletes without a question.
void TfrmNotaCreditoFornitore::spdEliminaDettClick() { righe.elimina(false); }

// The purchase invoice referred to

void TfrmNotaCreditoFornitore::Button1Click() {
    // The supplier is required first because the search takes its id. The checks run in order and
    // each one ends the method, so nothing is written until an invoice has been chosen.
    if (!notaPresente()) return;
    if (DBLookupComboBox2.text().empty()) {
        errore(application(), purchases::kScegliFornitore);
        DBLookupComboBox2.setFocus();
        return;
    }
    if (!frmTrovaFatturaAcquisto) return FunzioneNonDisponibile(application());
    // Puts a supplier just picked into the record, so that the search uses it and not the earlier
    // one.
    nota().updateRecord();
    const bool scelta = frmTrovaFatturaAcquisto->scegliFattura(nota().fieldByName("Fornitore_ID").asLargeInt());
    // Set before the choice is tested, so the note counts as changed even when the search is
    // closed without choosing.
    modified = true;
    if (!scelta) return;
    // Only the reference is written: the rest of the header is stored by its own save and its checks.
    db::Query& f = form_DB->TableCercaFattureAcquisto;
    // The chosen invoice is the current row of the search query; its id is taken here for both the
    // write and the copy below.
    const long long fattura = f.fieldByName("ID").asLargeInt();
    try {
        if (!purchases::ScriviFatturaRiferimento(archivio(), idNota(), fattura)) return;
    } catch (const db::DatabaseError& e) {
        errore(application(), std::string("La fattura di riferimento non è stata registrata:\n") + e.what());
        return;
    }
    // With nothing pending, a reread is enough to show the reference. With an edit open, a reread
    // would lose what was typed, so the three reference fields are copied into the record instead;
    // the later save of the header then writes the same reference and not the old one.
    if (nota().state() == db::DataSetState::Browse) {
        rileggiNota();
        return;
    }
    nota().fieldByName("NCFattIDRif").setValue(db::Value(fattura));
    nota().fieldByName("NCFattNumRifCarico").setValue(f.fieldByName("NumeroCarico").value());
    nota().fieldByName("NCFattDataRif").setValue(f.fieldByName("Data").value());
}

void TfrmNotaCreditoFornitore::btnImportaClick() {
    if (!notaPresente()) return;
    nota().updateRecord();
    // A null or zero reference stops here: the lines are copied from that invoice, so one must
    // have been chosen.
    if (nota().fieldByName("NCFattIDRif").asLargeInt() <= 0) return errore(application(), purchases::kScegliFattura);
    // the copy reads the stored note: what was typed is saved first, with its checks
    if (modified) {
        spdSalvaClick();
        // Two signs of a save that did not go through: failed, or modified still up. In either
        // case the import is given up, since it would work on an outdated note.
        if (salvataggio.failed || modified) return;
    }
    purchases::EsitoImportazioneRighe esito;
    try {
        esito = purchases::ImportaRigheDaFattura(archivio(), idNota(),
                                                 purchases::LeggiOpzioniNotaCreditoFornitore(archivio()));
    } catch (const db::DatabaseError& e) {
        errore(application(), std::string("Le righe non sono state importate:\n") + e.what());
        return;
    }
    // No line is singled out, and the warning is passed empty because it is shown further down,
    // after the message with the outcome.
    righeCambiate(std::nullopt, "");
    // The title follows the count: with 3 lines imported it is a confirmation, with 0 a notice.
    // The text comes from the import itself in both cases.
    application().messageBox(esito.messaggio, esito.righe > 0 ? "Messaggio di Conferma" : "Messaggio di avviso",
                             ui::MB_OK);
    if (!esito.avviso.empty() && conModalita()) avvisa(esito.avviso);
    // The import changed the note after its last checked save, so it is marked as changed again.
    modified = true;
}
