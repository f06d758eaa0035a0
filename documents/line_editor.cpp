#include "documents/line_editor.h"

#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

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

EditorRigheDocumento::EditorRigheDocumento(ui::Application& app, const EditoreRighe& e)
    : ui::Form(app, e.nome),
      Label7(&Panel1, "Label7", e.etichettaNumeroRiga),
      DBMemo1(e.memo ? std::make_unique<ui::DBMemo>(&Panel1, "DBMemo1") : nullptr),
      Label4(&Panel1, "Label4", e.etichettaTotale),
      e_(e) {
    // The fields, each with its column and the label naming it; the reference and the note only for the kinds
    // that show them.
    ui::Control* descrizione = DBMemo1 ? static_cast<ui::Control*>(DBMemo1.get()) : &DBEdit1;
    CollegaCampi(*this, e.sorgente,
                 {{&Label8, {&DBEdit8, "Codice"}},
                  {&Label7, {&DBEdit7, "NumeroRiga"}},
                  {&Label1, {descrizione, "Descrizione"}},
                  {&Label2, {&DBEdit2, "Um"}},
                  {&Label6, {&DBEdit6, "ValoreUnitario"}},
                  {&Label5, {&DBEdit5, "Sconto"}},
                  {&Label3, &DBLookupComboBox1},
                  {&Label4, {&DBEdit4, "ValoreTotale"}},
                  {&Label9, &DBLookupComboBox5},
                  {&Label11, {&DBEdit9, "DataInizioPeriodo"}},
                  {&Label12, {&DBEdit10, "DataFinePeriodo"}},
                  {&Label13, {&DBEdit11, e.riferimento ? "RiferimentoAmministrazione" : nullptr}},
                  {&Label14, {&DBEdit3, e.note ? "Note" : nullptr}}});
    setCaption(e.titolo);
    position = ui::FormPosition::ScreenCenter;
    borderIcons = ui::BorderIcons::helpOnly();
    helpContext = e.aiuto;
    conventions = {.focusColour = true, .arrowKeys = true, .marksModified = true};
    clientWidth = 560;

    ToolBar1.align = ui::Align::Top;
    Panel1.align = ui::Align::Client;
    spdAnnulla.hint = listcard::hintAnnulla;
    spdAnnulla.setVisible(false);
    spdAnnulla.onClick = [this] { spdAnnullaClick(); };
    spdHelp.onClick = [this] { listcard::pressHelpKey(*this); };
    spdIndietro.onClick = [this] { spdIndietroClick(); };
    for (ui::SpeedButton* b : {&spdAnnulla, &spdHelp, &spdIndietro}) b->showHint = true;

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

    DBLookupComboBox1.setDataSource(&e.sorgente);
    DBLookupComboBox1.setDataField("Iva_ID");
    DBLookupComboBox1.keyField = "Id";
    DBLookupComboBox1.listField = "Descrizione";
    DBLookupComboBox1.setListSource(&form_DB->SourceIva);
    DBLookupComboBox1.onClick = [this] { DBLookupComboBox1Click(); };
    DBLookupComboBox1.onKeyDown = [this](ui::Key& key, ui::ShiftState) {
        if (key == ui::Key::Enter && !e_.invioNelleRicerche) key = ui::Key::None;
        if (key == ui::Key::Backspace || key == ui::Key::Delete)
            clearOnKey(DBLookupComboBox1, {"AliquotaIva", "Iva_Id"}, e_.ricalcolaSenzaIva);
    };
    DBLookupComboBox5.setDataSource(&e.sorgente);
    DBLookupComboBox5.setDataField("Reparto");
    DBLookupComboBox5.keyField = "Descrizione";
    DBLookupComboBox5.listField = "Descrizione";
    DBLookupComboBox5.setListSource(&form_DB->SourceReparti);
    DBLookupComboBox5.onClick = [this] { modified = true; };
    DBLookupComboBox5.onKeyDown = [this](ui::Key& key, ui::ShiftState) {
        if (key == ui::Key::Enter && !e_.invioNelleRicerche) key = ui::Key::None;
        if (key == ui::Key::Backspace || key == ui::Key::Delete) clearOnKey(DBLookupComboBox5, {"Reparto"}, false);
    };

    BitBtn1.hint = "Calcola il Valore Unitario";
    BitBtn1.showHint = true;
    BitBtn1.onClick = [this] { BitBtn1Click(); };
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBEdit2, &DBEdit6, &DBEdit5, &DBLookupComboBox1})
        c->onExit = [this] { CalcoloClick(); };
}

bool EditorRigheDocumento::conRiga() const { return e_.righe.active() && !e_.righe.isEmpty(); }

LinesDocumentEditor* EditorRigheDocumento::editore() {
    return dynamic_cast<LinesDocumentEditor*>(application().findForm(e_.editore));
}

void EditorRigheDocumento::editLine(bool fresh) {
    if (!conRiga()) return;
    db::Query& r = e_.righe;
    RigaRifiutata = false;
    modified = fresh;
    spdAnnulla.setVisible(fresh);
    try {
        showModal();
    } catch (...) {
        spdAnnulla.setVisible(false);
        throw;
    }
    spdAnnulla.setVisible(false);
    // The window closes only after a save, a drop or without changes: nothing typed is left pending.
    if (r.active() && r.state() != db::DataSetState::Browse) r.cancel();
}

RigaInModifica EditorRigheDocumento::valori() { return ValoriInModifica(e_.righe); }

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
    const double aliquotaOpzioni = opzioni.isEmpty() ? 0 : opzioni.fieldByName("AliquotaIva").asFloat();
    double prezzo = 0;
    try {
        prezzo = e_.prezzoDaTotale(valori(), aliquotaOpzioni);
    } catch (const RigaNonValida& ex) {
        avviso(application(), ex.what());
        return;
    }
    db::Query& r = e_.righe;
    r.edit();
    r.fieldByName("ValoreUnitario").setAsFloat(prezzo);
}

void EditorRigheDocumento::DBLookupComboBox1Click() {
    if (!conRiga()) return;
    modified = true;
    db::Query& iva = form_DB->TableIva;
    if (!iva.active() || iva.isEmpty()) return;
    db::Query& r = e_.righe;
    r.edit();
    r.fieldByName("AliquotaIva").setValue(iva.fieldByName("Iva").value());
    r.fieldByName("Iva_Id").setValue(iva.fieldByName("Id").value());
    CalcoloClick();
}

void EditorRigheDocumento::clearOnKey(ui::DBLookupComboBox& box, std::initializer_list<const char*> columns,
                                      bool recompute) {
    if (!conRiga()) return;
    box.clearValue();
    db::Query& r = e_.righe;
    r.edit();
    for (const char* c : columns) r.fieldByName(c).clear();
    modified = true;
    if (recompute) CalcoloClick();
}

void EditorRigheDocumento::spdSalvaClick() {
    if (!conRiga()) return;
    RigaRifiutata = false;
    db::Query& r = e_.righe;
    const RigaInModifica v = valori();
    // A refused line stays as typed, unposted: nothing of it reaches the archive or the document's totals.
    if (const auto rifiuto = e_.controlla ? e_.controlla(v) : std::nullopt) {
        avviso(application(), rifiuto->messaggio);
        RigaRifiutata = true;
        if (e_.fuocoSulRifiuto) campoDi(rifiuto->campo).setFocus();
        if (e_.aggiornaSulRifiuto) aggiornaEditore();
        return;
    }

    const ImportiRiga importi = ImportiRigaSalvata(v);
    r.edit();
    r.fieldByName("TotaleImponibile").setAsFloat(importi.totaleImponibile);
    r.fieldByName("ValoreTotale").setAsFloat(importi.valoreTotale);
    if (e_.primaDiRegistrare) e_.primaDiRegistrare(r);
    const TabellaRighe& t = e_.tabella;
    const bool registrata = t.muoveGiacenza
                                ? RegistraRigaConGiacenza(r, t.tabella, form_DB->Table1, t.direzioneGiacenza, t.chiave,
                                                          !e_.giacenzaOgniTipo)
                                : SalvaRecord(r, t.chiave);
    if (!registrata) {
        // The user was told why; the line stays as typed and the stock as it was.
        RigaRifiutata = true;
        if (e_.tabella.muoveGiacenza) rileggiArticoli();
        if (e_.aggiornaSulRifiuto) aggiornaEditore();
        return;
    }
    modified = false;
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
        case CampoRiga::Descrizione: break;
    }
    return DBMemo1 ? static_cast<ui::Control&>(*DBMemo1) : DBEdit1;
}


void EditorRigheDocumento::spdIndietroClick() {
    if (modified) spdSalvaClick();
    if (!RigaRifiutata) close();
}

void EditorRigheDocumento::spdAnnullaClick() {
    RigaRifiutata = false;
    modified = false;
    if (conRiga() && e_.righe.state() != db::DataSetState::Browse) e_.righe.cancel();
    LinesDocumentEditor* d = editore();
    if (!d) {
        FunzioneNonDisponibile(application());
        return;
    }
    d->deleteCurrentLine();
    close();
}

}  // namespace sales
