/*
 * Runs the shared line window on the current row of the document editor's lines query. CardSaving
 * drives it through the callbacks given in the constructor: the kind's check, the completed
 * amounts, the post with or without stock, then the refresh of the document editor. While the user
 * types, leaving a field or choosing a rate recomputes the total in the same row. Everything that
 * varies between kinds comes from the EditoreRighe description, copied into e_.
 */
#include "documents/line_editor.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>

#include "documents/field_spec.h"
#include "documents/line_editing.h"
#include "platform/db/connection.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shared/line_helpers.h"
#include "shared/list_card.h"
#include "shared/record_persistence.h"

namespace sales {

namespace {

void avviso(ui::Application& app, const std::string& testo) {
    app.messageBox(testo, "Messaggio di avviso", ui::MB_OK);
}

// Shows the stock the archive holds, unless the article list is being edited.
void rileggiArticoli() {
    db::Query& articoli = form_DB->Table1;
    if (articoli.active() && articoli.state() == db::DataSetState::Browse) articoli.refresh();
}

}  // namespace

// The callbacks given to salvataggio read e_, which is declared after it and so is initialised
// later: they may run only once construction is over. The constructor itself therefore uses the
// parameter e. The copy in e_ still refers to the caller's query, data source and table
// description, which must outlive this window.
EditorRigheDocumento::EditorRigheDocumento(ui::Application& app, const EditoreRighe& e)
    : ui::Form(app, e.nome),
      Label7(&Panel1, "Label7", e.etichettaNumeroRiga),
      DBMemo1(e.memo ? std::make_unique<ui::DBMemo>(&Panel1, "DBMemo1") : nullptr),
      Label4(&Panel1, "Label4", e.etichettaTotale),
      salvataggio(*this, ToolBar1,
                  {.query = e.righe,
                   .key = e.tabella.chiave,
                   .check = e.controlla ? std::function<bool()>([this] { return controlla(); }) : nullptr,
                   .beforePost = [this] { completaRiga(); },
                   .post = [this] { return registra(); },
                   .afterSave = [this] { registrata(); },
                   .afterRefusal = e.aggiornaSulRifiuto ? std::function<void()>([this] { aggiornaEditore(); })
                                                        : nullptr,
                   .drop = [this] { return scarta(); }}),
      e_(e) {
    // The fields, each with its column and the label naming it; the reference and the note only for the kinds
    // that show them. A rate chosen is copied into the line and recomputes its total; emptied, it recomputes it for
    // the kinds that say so.
    ui::Control* descrizione = DBMemo1 ? static_cast<ui::Control*>(DBMemo1.get()) : &DBEdit1;
    const Ricerca iva{"Iva_ID", &form_DB->SourceIva, "Id", "Descrizione", {{"AliquotaIva", "Iva"}, {"Iva_Id", "Id"}}};
    const Ricerca reparto{"Reparto", &form_DB->SourceReparti, "Descrizione", "Descrizione"};
    const std::function<void()> ricalcola = [this] { CalcoloClick(); };
    CollegaCampi(*this, e.sorgente,
                 {{&Label8, {&DBEdit8, "Codice"}},
                  {&Label7, {&DBEdit7, "NumeroRiga"}},
                  {&Label1, {descrizione, "Descrizione"}},
                  {&Label2, {&DBEdit2, "Um"}},
                  {&Label6, {&DBEdit6, "ValoreUnitario"}},
                  {&Label5, {&DBEdit5, "Sconto"}},
                  {&Label3, &DBLookupComboBox1, {"AliquotaIva", "Iva_Id"}, &iva,
                   e.ricalcolaSenzaIva ? ricalcola : nullptr},
                  {&Label4, {&DBEdit4, "ValoreTotale"}},
                  {&Label9, &DBLookupComboBox5, {"Reparto"}, &reparto},
                  {&Label11, {&DBEdit9, "DataInizioPeriodo"}},
                  {&Label12, {&DBEdit10, "DataFinePeriodo"}},
                  {&Label13, {&DBEdit11, e.riferimento ? "RiferimentoAmministrazione" : nullptr}},
                  {&Label14, {&DBEdit3, e.note ? "Note" : nullptr}}});
    // Takes over the click handler already on the lookup, so it must come after CollegaCampi.
    // DBLookupComboBox1Click then decides whether to run it, and recomputes the total after it.
    copiaIva_ = std::move(DBLookupComboBox1.onClick);
    DBLookupComboBox1.onClick = [this] { DBLookupComboBox1Click(); };
    if (!e.invioNelleRicerche)
        for (ui::DBLookupComboBox* box : {&DBLookupComboBox1, &DBLookupComboBox5})
            box->onKeyDown = [svuota = std::move(box->onKeyDown)](ui::Key& key, ui::ShiftState s) {
                // Enter is consumed here for the kinds that do not want it to move the focus;
                // other keys still reach the handler the lookup had before.
                if (key == ui::Key::Enter) {
                    key = ui::Key::None;
                    return;
                }
                svuota(key, s);
            };
    setCaption(e.titolo);
    helpContext = e.aiuto;
    clientWidth = 560;
    Panel1.align = ui::Align::Client;

    // DBEdit1 exists for every kind but is hidden when the memo takes its place; the description
    // is bound to just one of the two.
    DBEdit1.setVisible(!DBMemo1);
    if (e.numerici)
        for (ui::DBEdit* d : {&DBEdit2, &DBEdit6, &DBEdit5, &DBEdit4}) d->numeric = true;
    descrizione->bounds.width = e.larghezzaDescrizione;
    if (DBMemo1) DBMemo1->bounds.height = 60;
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBLookupComboBox1, &DBLookupComboBox5, &DBEdit11,
                                                             &DBEdit3})
        c->bounds.width = 280;
    // The fields a kind shows or leaves out.
    using Facoltativo = std::tuple<ui::Label*, ui::Control*, bool>;
    for (auto [etichetta, campo, mostra] : {Facoltativo{&Label9, &DBLookupComboBox5, e.reparto},
                                            Facoltativo{&Label13, &DBEdit11, e.riferimento},
                                            Facoltativo{&Label14, &DBEdit3, e.note}}) {
        etichetta->setVisible(mostra);
        campo->setVisible(mostra);
    }

    BitBtn1.hint = "Calcola il Valore Unitario";
    BitBtn1.showHint = true;
    BitBtn1.onClick = [this] { BitBtn1Click(); };
    // These are the fields the total depends on. ValoreTotale is left out, so a total typed by
    // hand survives leaving its own field and can serve BitBtn1Click.
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBEdit2, &DBEdit6, &DBEdit5, &DBLookupComboBox1})
        c->onExit = [this] { CalcoloClick(); };
}

bool EditorRigheDocumento::conRiga() const { return e_.righe.active() && !e_.righe.isEmpty(); }

// Looks the document editor up by name at each call instead of holding a pointer, so the result is
// null when no such form is found or it is not a LinesDocumentEditor.
LinesDocumentEditor* EditorRigheDocumento::editore() {
    return dynamic_cast<LinesDocumentEditor*>(application().findForm(e_.editore));
}

void EditorRigheDocumento::editLine(bool fresh) {
    if (!conRiga()) return;
    // RigaRifiutata is a reference to salvataggio.failed, so this clears a refusal left by an
    // earlier line.
    RigaRifiutata = false;
    if (fresh) {
        salvataggio.showOnNewRow();
    } else {
        modified = false;
        salvataggio.show();
    }
    // The window closes only after a save, a drop or without changes: nothing typed is left pending.
    db::Query& r = e_.righe;
    if (r.active() && r.state() != db::DataSetState::Browse) r.cancel();
}

RigaInModifica EditorRigheDocumento::valori() { return ValoriInModifica(e_.righe); }

// Without a total from the kind's rule, the line keeps the one it has. Otherwise the form becomes
// modified even if the new total equals the old one.
void EditorRigheDocumento::CalcoloClick() {
    if (!conRiga()) return;
    const std::optional<double> totale = e_.totale(valori());
    if (!totale) return;
    db::Query& r = e_.righe;
    r.edit();
    r.fieldByName("ValoreTotale").setAsFloat(*totale);
    modified = true;
}

void EditorRigheDocumento::BitBtn1Click() {
    if (!conRiga()) return;
    modified = true;
    db::Query& opzioni = form_DB->TableOpzioni;
    if (!opzioni.active()) opzioni.open();
    // The rate from the options is only a fallback handed to the kind's rule; with no options row
    // it is 0.
    const double aliquotaOpzioni = opzioni.isEmpty() ? 0 : opzioni.fieldByName("AliquotaIva").asFloat();
    double prezzo = 0;
    try {
        prezzo = e_.prezzoDaTotale(valori(), aliquotaOpzioni);
    } catch (const RigaNonValida& ex) {
        // The rule found no price to compute, for instance because the total is missing: the user
        // reads why and ValoreUnitario stays as it was.
        avviso(application(), ex.what());
        return;
    }
    db::Query& r = e_.righe;
    r.edit();
    r.fieldByName("ValoreUnitario").setAsFloat(prezzo);
}

void EditorRigheDocumento::DBLookupComboBox1Click() {
    if (!conRiga()) return;
    db::Query& iva = form_DB->TableIva;
    // With no VAT row to copy from, the choice only marks the line as modified; the rate and the
    // total are not touched here.
    if (!iva.active() || iva.isEmpty()) {
        modified = true;
        return;
    }
    // The copy comes first because CalcoloClick reads the rate from the line, not from the list.
    copiaIva_();
    CalcoloClick();
}

// A refused line stays as typed, unposted: nothing of it reaches the archive or the document's totals.
bool EditorRigheDocumento::controlla() {
    // e_.controlla can be called without a test: the constructor installs this step only for kinds
    // that have a check.
    const std::optional<RifiutoRiga> rifiuto = e_.controlla(valori());
    if (!rifiuto) return true;
    avviso(application(), rifiuto->messaggio);
    if (e_.fuocoSulRifiuto) campoDi(rifiuto->campo).setFocus();
    return false;
}

// Computes both amounts afresh just before the post, so a total typed by hand is replaced by the
// one that follows from quantity, price, discount and rate. The kind's own step runs last and
// finds these amounts already in the row.
void EditorRigheDocumento::completaRiga() {
    const ImportiRiga importi = ImportiRigaSalvata(valori());
    db::Query& r = e_.righe;
    r.edit();
    r.fieldByName("TotaleImponibile").setAsFloat(importi.totaleImponibile);
    r.fieldByName("ValoreTotale").setAsFloat(importi.valoreTotale);
    if (e_.primaDiRegistrare) e_.primaDiRegistrare(r);
}

bool EditorRigheDocumento::registra() {
    db::Query& r = e_.righe;
    const TabellaRighe& t = e_.tabella;
    if (!t.muoveGiacenza) return SalvaRecord(r, t.chiave);
    // The last argument is soloTipoN, hence the negation: a kind with giacenzaOgniTipo sends every
    // line to the stock rule, the others only those of type "N".
    if (RegistraRigaConGiacenza(r, t.tabella, form_DB->Table1, t.direzioneGiacenza, t.chiave, !e_.giacenzaOgniTipo))
        return true;
    // The user was told why; the line stays as typed and the stock as it was.
    rileggiArticoli();
    return false;
}

// The row is released before the document editor is called, so the totals are recomputed with no
// edit pending on the lines query.
void EditorRigheDocumento::registrata() {
    db::Query& r = e_.righe;
    if (r.state() != db::DataSetState::Browse) r.cancel();  // the posted line, no longer held in edit
    aggiornaEditore();
}

void EditorRigheDocumento::aggiornaEditore() {
    if (LinesDocumentEditor* d = editore()) d->recalculateTotals();
}

ui::Control& EditorRigheDocumento::campoDi(CampoRiga campo) {
    switch (campo) {
        case CampoRiga::Quantita: return DBEdit2;
        case CampoRiga::ValoreUnitario: return DBEdit6;
        case CampoRiga::AliquotaIva: return DBLookupComboBox1;
        // The description has two possible controls, so it leaves the switch and is resolved
        // below.
        case CampoRiga::Descrizione: break;
    }
    return DBMemo1 ? static_cast<ui::Control&>(*DBMemo1) : DBEdit1;
}

// Annulla: the fresh line dropped by its document editor, which never asks.
bool EditorRigheDocumento::scarta() {
    // Pending typing is cancelled before the row is deleted. This happens even when the document
    // editor is then not found and the method returns false.
    if (conRiga() && e_.righe.state() != db::DataSetState::Browse) e_.righe.cancel();
    LinesDocumentEditor* d = editore();
    if (!d) {
        FunzioneNonDisponibile(application());
        return false;
    }
    d->deleteCurrentLine();
    return true;
}

}  // namespace sales
