#include "cemetery/TfrmModificaContratti.h"

#include <optional>
#include <string>

#include "cemetery/TfrmContrattiDettaglio.h"
#include "cemetery/contract_rows.h"
#include "documents/line_editing.h"
#include "platform/db/connection.h"
#include "platform/os/datetime.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shared/line_helpers.h"
#include "shared/list_card.h"
#include "shared/record_persistence.h"

TfrmModificaContratti* frmModificaContratti = nullptr;

namespace {

db::Query& riga() { return form_DB->TableContrattiRighe; }

// The editor acts only on a row (the window drawn without one, for a picture, has none).
bool conRiga() { return riga().active() && !riga().isEmpty(); }

void avviso(ui::Application& app, const std::string& testo) { app.messageBox(testo, "Messaggio di avviso", ui::MB_OK); }

// Shows the stock the archive holds, unless the article list is being edited.
void rileggiArticoli() {
    db::Query& articoli = form_DB->Table1;
    if (articoli.active() && articoli.state() == db::DataSetState::Browse) articoli.refresh();
}

}  // namespace

TfrmModificaContratti::TfrmModificaContratti(ui::Application& app)
    : ui::Form(app, "frmModificaContratti"),
      DBEdit8(&Panel1, "DBEdit8", &form_DB->SourceContrattiRighe, "Codice"),
      DBMemo1(&Panel1, "DBMemo1", &form_DB->SourceContrattiRighe, "Descrizione"),
      DBEdit2(&Panel1, "DBEdit2", &form_DB->SourceContrattiRighe, "Um"),
      DBEdit6(&Panel1, "DBEdit6", &form_DB->SourceContrattiRighe, "ValoreUnitario"),
      DBEdit5(&Panel1, "DBEdit5", &form_DB->SourceContrattiRighe, "Sconto"),
      DBEdit4(&Panel1, "DBEdit4", &form_DB->SourceContrattiRighe, "ValoreTotale"),
      DBEdit3(&Panel1, "DBEdit3", &form_DB->SourceContrattiRighe, "Note"),
      DBEdit9(&Panel1, "DBEdit9", &form_DB->SourceContrattiRighe, "NumeroRiga"),
      DBEdit11(&Panel1, "DBEdit11", &form_DB->SourceContrattiRighe, "DataInizioPeriodo"),
      DBEdit10(&Panel1, "DBEdit10", &form_DB->SourceContrattiRighe, "DataFinePeriodo"),
      DBEdit1(&Panel1, "DBEdit1", &form_DB->SourceContrattiRighe, "DataPagamento"),
      DBCheckBox1(&Panel1, "DBCheckBox1", &form_DB->SourceContrattiRighe, "Chiuso", "Chiuso"),
      DBCheckBox2(&Panel1, "DBCheckBox2", &form_DB->SourceContrattiRighe, "Fatturato", "Fatturato") {
    setCaption("Contratti Righe");
    position = ui::FormPosition::ScreenCenter;
    borderIcons = ui::BorderIcons::helpOnly();
    helpContext = 21200;
    conventions = {.focusColour = true, .arrowKeys = true, .marksModified = true};
    clientWidth = 560;

    ToolBar1.align = ui::Align::Top;
    Panel1.align = ui::Align::Client;
    Panel1.bevelOuter = ui::Bevel::None;
    spdAnnulla.hint = listcard::hintAnnulla;
    spdSalva.hint = listcard::hintSalva;
    spdAnnulla.setVisible(false);
    spdSalva.setVisible(false);
    spdAnnulla.onClick = [this] { spdAnnullaClick(); };
    spdSalva.onClick = [this] { spdSalvaClick(); };
    spdHelp.onClick = [this] { listcard::pressHelpKey(*this); };
    spdIndietro.onClick = [this] { spdIndietroClick(); };
    for (ui::SpeedButton* b : {&spdAnnulla, &spdSalva, &spdHelp, &spdIndietro}) b->showHint = true;

    const std::pair<ui::Label*, ui::Control*> etichette[] = {
        {&Label8, &DBEdit8},   {&Label1, &DBMemo1},  {&Label2, &DBEdit2},  {&Label6, &DBEdit6},
        {&Label5, &DBEdit5},   {&Label3, &DBLookupComboBox1}, {&Label4, &DBEdit4},
        {&Label9, &DBLookupComboBox5}, {&Label10, &DBEdit3},  {&Label7, &DBEdit9},  {&Label11, &DBEdit11},
        {&Label12, &DBEdit10}, {&Label13, &DBEdit1}};
    for (auto [etichetta, campo] : etichette) etichetta->focusControl = campo;
    for (ui::DBEdit* e : {&DBEdit2, &DBEdit6, &DBEdit5, &DBEdit4}) e->numeric = true;
    DBMemo1.bounds.width = 360;
    DBMemo1.bounds.height = 60;
    // The description stays white while it is edited.
    DBMemo1.onEnter = [this] { DBMemo1.color = ui::clWhite; };
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBLookupComboBox1, &DBLookupComboBox5, &DBEdit3})
        c->bounds.width = 280;

    // The row's lookups: what each shows, and what Backspace or Delete in it clears.
    struct Ricerca {
        ui::DBLookupComboBox& box;
        const char* campo;
        const char* chiave;
        db::DataSource& lista;
        std::initializer_list<const char*> svuota;
        bool ricalcola;
    };
    for (const Ricerca& r : {Ricerca{DBLookupComboBox1, "Iva_ID", "Id", form_DB->SourceIva, {"AliquotaIva", "Iva_Id"},
                                     true},
                             Ricerca{DBLookupComboBox5, "Reparto", "Descrizione", form_DB->SourceReparti, {"Reparto"},
                                     false}}) {
        r.box.setDataSource(&form_DB->SourceContrattiRighe);
        r.box.setDataField(r.campo);
        r.box.keyField = r.chiave;
        r.box.listField = "Descrizione";
        r.box.setListSource(&r.lista);
        r.box.onClick = [this] { modified = true; };
        r.box.onKeyDown = [this, &box = r.box, colonne = std::vector<const char*>(r.svuota),
                           ricalcola = r.ricalcola](ui::Key& key, ui::ShiftState) {
            if (key == ui::Key::Enter) key = ui::Key::None;
            if (key == ui::Key::Backspace || key == ui::Key::Delete) clearOnKey(box, colonne, ricalcola);
        };
    }
    DBLookupComboBox1.onClick = [this] { DBLookupComboBox1Click(); };

    BitBtn1.hint = "Calcola il Valore Unitario";
    BitBtn1.showHint = true;
    BitBtn1.tabStop = false;
    BitBtn1.onClick = [this] { BitBtn1Click(); };
    Button1.onClick = [this] { Button1Click(); };
    DBCheckBox1.onClick = [this] { modified = true; };
    // Billed follows the invoice that billed the row (its import, undo and delete), never a hand tick.
    DBCheckBox2.setEnabled(false);

    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBEdit2, &DBEdit6, &DBEdit5, &DBLookupComboBox1})
        c->onExit = [this] { CalcoloClick(); };
}

void TfrmModificaContratti::modifica(bool fresh) {
    if (!conRiga()) return;
    for (db::Query* q : {&form_DB->TableIva, &form_DB->TableReparti, &form_DB->TableOpzioni})
        if (!q->active()) q->open();
    RigaContrattoNonValida = false;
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
    if (riga().active() && riga().state() != db::DataSetState::Browse) riga().cancel();
}

void TfrmModificaContratti::CalcoloClick() {
    if (!conRiga() || DBLookupComboBox1.text().empty() || DBEdit6.text().empty()) return;
    if (sales::RicalcolaTotaleInModifica(riga())) modified = true;
}

void TfrmModificaContratti::BitBtn1Click() {
    if (!conRiga()) return;
    modified = true;
    db::Query& opzioni = form_DB->TableOpzioni;
    if (!opzioni.active()) opzioni.open();
    const double aliquotaOpzioni = opzioni.isEmpty() ? 0 : opzioni.fieldByName("AliquotaIva").asFloat();
    try {
        sales::ValoreUnitarioInModifica(riga(), aliquotaOpzioni);
    } catch (const sales::RigaNonValida& e) {
        avviso(application(), e.what());
    }
}

void TfrmModificaContratti::DBLookupComboBox1Click() {
    if (!conRiga()) return;
    modified = true;
    sales::AliquotaIvaScelta(riga(), form_DB->TableIva);
}

void TfrmModificaContratti::Button1Click() {
    if (!conRiga()) return;
    riga().edit();
    riga().fieldByName("DataPagamento").setAsDateTime(os::today());
    modified = true;
}

void TfrmModificaContratti::clearOnKey(ui::DBLookupComboBox& box, const std::vector<const char*>& columns,
                                       bool recompute) {
    if (!conRiga()) return;
    box.clearValue();
    db::Query& r = riga();
    r.edit();
    for (const char* c : columns) r.fieldByName(c).clear();
    modified = true;
    if (recompute) CalcoloClick();
}

void TfrmModificaContratti::aggiornaChiusura() {
    if (frmContrattiDettaglio) frmContrattiDettaglio->AggiornaChiusuraContratto();
}

void TfrmModificaContratti::spdSalvaClick() {
    if (!conRiga()) return;
    RigaContrattoNonValida = false;
    db::Query& r = riga();
    const sales::RigaInModifica v = sales::ValoriInModifica(r);
    // A refused row stays as typed, unposted: the closed state is read from the stored rows only.
    if (auto rifiuto = sales::ControllaRiga(v); rifiuto && rifiuto->campo != sales::CampoRiga::Descrizione) {
        avviso(application(), rifiuto->messaggio);
        RigaContrattoNonValida = true;
        switch (rifiuto->campo) {
            case sales::CampoRiga::Quantita: DBEdit2.setFocus(); break;
            case sales::CampoRiga::ValoreUnitario: DBEdit6.setFocus(); break;
            default: DBLookupComboBox1.setFocus(); break;
        }
        aggiornaChiusura();
        return;
    }

    const sales::ImportiRiga importi = sales::ImportiRigaSalvata(v);
    const bool pagato = cemetery::PagatoDaDataPagamento(DBEdit1.text());
    r.edit();
    r.fieldByName("Pagato").setAsBoolean(pagato);
    if (!pagato) r.fieldByName("DataPagamento").clear();
    r.fieldByName("TotaleImponibile").setAsFloat(importi.totaleImponibile);
    r.fieldByName("ValoreTotale").setAsFloat(importi.valoreTotale);
    const bool registrata =
        sales::RegistraRigaConGiacenza(r, cemetery::RigheContratto().tabella, form_DB->Table1, GiacenzaInUscita);
    if (!registrata) {
        // The user was told why; the row stays as typed and the stock as it was.
        RigaContrattoNonValida = true;
        rileggiArticoli();
        aggiornaChiusura();
        return;
    }
    modified = false;
    if (r.state() != db::DataSetState::Browse) r.cancel();
    rileggiArticoli();
    aggiornaChiusura();
}

void TfrmModificaContratti::spdIndietroClick() {
    if (modified) spdSalvaClick();
    if (!RigaContrattoNonValida) close();
}

void TfrmModificaContratti::spdAnnullaClick() {
    RigaContrattoNonValida = false;
    modified = false;
    if (conRiga() && riga().state() != db::DataSetState::Browse) riga().cancel();
    if (!frmContrattiDettaglio) {
        FunzioneNonDisponibile(application());
        return;
    }
    frmContrattiDettaglio->eliminaRiga(false);
    close();
}
