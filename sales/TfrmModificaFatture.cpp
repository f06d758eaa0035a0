#include "sales/TfrmModificaFatture.h"

#include "platform/db/connection.h"
#include "shared/Tform_DB.h"
#include "shared/account_picker.h"
#include "shared/form_services.h"
#include "sales/line_editing.h"
#include "shared/line_helpers.h"
#include "shared/list_card.h"
#include "shared/record_persistence.h"

TfrmModificaFatture* frmModificaFatture = nullptr;

namespace {

db::Query& riga() { return form_DB->Table4; }

// The editor acts only on a line (the window drawn without one, for a picture, has none).
bool conRiga() { return riga().active() && !riga().isEmpty(); }

void avviso(ui::Application& app, const std::string& testo) {
    app.messageBox(testo, "Messaggio di avviso", ui::MB_OK);
}

// Shows the stock the archive holds, unless the article list is being edited.
void rileggiArticoli() {
    db::Query& articoli = form_DB->Table1;
    if (articoli.active() && articoli.state() == db::DataSetState::Browse) articoli.refresh();
}

}  // namespace

TfrmModificaFatture::TfrmModificaFatture(ui::Application& app)
    : ui::Form(app, "frmModificaFatture"),
      DBEdit8(&Panel1, "DBEdit8", &form_DB->Source4, "Codice"),
      DBEdit7(&Panel1, "DBEdit7", &form_DB->Source4, "NumeroRiga"),
      DBMemo1(&Panel1, "DBMemo1", &form_DB->Source4, "Descrizione"),
      DBEdit2(&Panel1, "DBEdit2", &form_DB->Source4, "Um"),
      DBEdit6(&Panel1, "DBEdit6", &form_DB->Source4, "ValoreUnitario"),
      DBEdit5(&Panel1, "DBEdit5", &form_DB->Source4, "Sconto"),
      DBEdit4(&Panel1, "DBEdit4", &form_DB->Source4, "ValoreTotale"),
      DBEdit9(&Panel1, "DBEdit9", &form_DB->Source4, "DataInizioPeriodo"),
      DBEdit10(&Panel1, "DBEdit10", &form_DB->Source4, "DataFinePeriodo"),
      DBEdit11(&Panel1, "DBEdit11", &form_DB->Source4, "RiferimentoAmministrazione"),
      DBEdit3(&Panel1, "DBEdit3", &form_DB->Source4, "Note") {
    setCaption("Modifica righe Fattura");
    position = ui::FormPosition::ScreenCenter;
    borderIcons = ui::BorderIcons::helpOnly();
    helpContext = 19940;
    conventions = {.focusColour = true, .arrowKeys = true, .marksModified = true};
    clientWidth = 560;

    ToolBar1.align = ui::Align::Top;
    Panel1.align = ui::Align::Client;
    spdAnnulla.hint = "Torna indietro senza salvare";
    spdAnnulla.setVisible(false);
    spdAnnulla.onClick = [this] { spdAnnullaClick(); };
    spdHelp.onClick = [this] { listcard::pressHelpKey(*this); };
    spdIndietro.onClick = [this] { spdIndietroClick(); };
    for (ui::SpeedButton* b : {&spdAnnulla, &spdHelp, &spdIndietro}) b->showHint = true;

    const std::pair<ui::Label*, ui::Control*> etichette[] = {
        {&Label8, &DBEdit8},  {&Label7, &DBEdit7},   {&Label1, &DBMemo1},  {&Label2, &DBEdit2},
        {&Label6, &DBEdit6},  {&Label5, &DBEdit5},   {&Label3, &DBLookupComboBox1},
        {&Label4, &DBEdit4},  {&Label9, &DBLookupComboBox5}, {&Label10, &DBLookupComboBox10},
        {&Label11, &DBEdit9}, {&Label12, &DBEdit10}, {&Label13, &DBEdit11}, {&Label14, &DBEdit3}};
    for (auto [etichetta, campo] : etichette) etichetta->focusControl = campo;
    for (ui::DBEdit* e : {&DBEdit2, &DBEdit6, &DBEdit5, &DBEdit4}) e->numeric = true;
    DBMemo1.bounds.width = 360;
    DBMemo1.bounds.height = 60;
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBLookupComboBox1, &DBLookupComboBox5,
                                                             &DBLookupComboBox10, &DBEdit11, &DBEdit3})
        c->bounds.width = 280;

    // The line's lookups: what each shows, and what Backspace or Delete in it clears.
    struct Ricerca {
        ui::DBLookupComboBox& box;
        const char* campo;
        const char* chiave;
        const char* elenco;
        db::DataSource& lista;
        std::initializer_list<const char*> svuota;
        bool ricalcola;
    };
    for (const Ricerca& r : {Ricerca{DBLookupComboBox1, "Iva_ID", "Id", "Descrizione", form_DB->SourceIva,
                                     {"AliquotaIva", "Iva_Id"}, true},
                             Ricerca{DBLookupComboBox5, "Reparto", "Descrizione", "Descrizione",
                                     form_DB->SourceReparti, {"Reparto"}, false},
                             Ricerca{DBLookupComboBox10, "ContabilitaConti_ID", "Id", "Conto",
                                     form_DB->SourceContabilitaCercaConti, {"ContabilitaConti_ID"}, false}}) {
        r.box.setDataSource(&form_DB->Source4);
        r.box.setDataField(r.campo);
        r.box.keyField = r.chiave;
        r.box.listField = r.elenco;
        r.box.setListSource(&r.lista);
        r.box.onClick = [this] { modified = true; };
        r.box.onKeyDown = [this, &box = r.box, colonne = std::vector<const char*>(r.svuota),
                           ricalcola = r.ricalcola](ui::Key& key, ui::ShiftState) {
            if (key == ui::Key::Backspace || key == ui::Key::Delete) clearOnKey(box, colonne, ricalcola);
        };
    }
    DBLookupComboBox1.onClick = [this] { DBLookupComboBox1Click(); };

    BitBtn1.hint = "Calcola il Valore Unitario";
    BitBtn1.showHint = true;
    BitBtn1.onClick = [this] { BitBtn1Click(); };
    SpeedButton14.hint = "Cerca il tipo di Conto";
    SpeedButton14.showHint = true;
    SpeedButton14.onClick = [this] { SpeedButton14Click(); };

    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBEdit2, &DBEdit6, &DBEdit5, &DBLookupComboBox1})
        c->onExit = [this] { CalcoloClick(); };
    DBEdit6.onKeyDown = [this](ui::Key& key, ui::ShiftState) { DBEdit6KeyDown(key); };
}

void TfrmModificaFatture::editLine(bool fresh) {
    if (!conRiga()) return;
    db::Query& r = riga();
    RigaFatturaNonValida = false;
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

void TfrmModificaFatture::CalcoloClick() {
    if (conRiga() && sales::RicalcolaTotaleInModifica(riga())) modified = true;
}

void TfrmModificaFatture::BitBtn1Click() {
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

void TfrmModificaFatture::DBLookupComboBox1Click() {
    if (!conRiga()) return;
    modified = true;
    sales::AliquotaIvaScelta(riga(), form_DB->TableIva);
}

void TfrmModificaFatture::clearOnKey(ui::DBLookupComboBox& box, const std::vector<const char*>& columns,
                                     bool recompute) {
    if (!conRiga()) return;
    box.clearValue();
    db::Query& r = riga();
    r.edit();
    for (const char* c : columns) r.fieldByName(c).clear();
    modified = true;
    if (recompute) CalcoloClick();
}

void TfrmModificaFatture::SpeedButton14Click() {
    db::Query& moduli = form_DB->TableModuli;
    if (!moduli.active()) moduli.open();
    if (!conRiga() || moduli.isEmpty() || !moduli.fieldByName("Contabilita").asBoolean()) return;
    if (!application().findForm("frmGrigliaContabilitaConti")) {
        FunzioneNonDisponibile(application());
        return;
    }
    if (const std::optional<long long> conto = ScegliConto(application())) {
        db::Query& r = riga();
        r.edit();
        r.fieldByName("ContabilitaConti_ID").setValue(db::Value(*conto));
        modified = true;
    }
}

void TfrmModificaFatture::DBEdit6KeyDown(ui::Key& key) {
    if (key != ui::Key::F12) return;
    if (!conRiga()) return;
    db::Query& fattura = form_DB->Table3;
    const bool conFattura = fattura.active() && !fattura.isEmpty();
    const long long cliente = conFattura ? fattura.fieldByName("Cliente_ID").asLargeInt() : 0;
    const long long id = conFattura ? fattura.fieldByName("Id").asLargeInt() : 0;
    const long long articolo = riga().fieldByName("Articolo_ID").asLargeInt();
    avviso(application(),
           sales::MessaggioUltimoPrezzo(sales::UltimoPrezzoCliente(form_DB->Connessione, cliente, id, articolo)));
}

void TfrmModificaFatture::spdSalvaClick() {
    if (!conRiga()) return;
    RigaFatturaNonValida = false;
    db::Query& r = riga();
    const sales::RigaInModifica v = sales::ValoriInModifica(r);
    // A refused line stays as typed, unposted: nothing of it reaches the archive or the invoice's totals.
    if (const auto rifiuto = sales::ControllaRiga(v)) {
        avviso(application(), rifiuto->messaggio);
        RigaFatturaNonValida = true;
        switch (rifiuto->campo) {
            case sales::CampoRiga::Quantita: DBEdit2.setFocus(); break;
            case sales::CampoRiga::ValoreUnitario: DBEdit6.setFocus(); break;
            case sales::CampoRiga::AliquotaIva: DBLookupComboBox1.setFocus(); break;
            case sales::CampoRiga::Descrizione: DBMemo1.setFocus(); break;
        }
        return;
    }

    const sales::ImportiRiga importi = sales::ImportiRigaSalvata(v);
    r.edit();
    r.fieldByName("TotaleImponibile").setAsFloat(importi.totaleImponibile);
    r.fieldByName("ValoreTotale").setAsFloat(importi.valoreTotale);
    const bool registrata = sales::RegistraRigaConGiacenza(r, "Fattdett", form_DB->Table1, GiacenzaInUscita);
    if (!registrata) {
        // The user was told why; the line stays as typed and the stock as it was.
        RigaFatturaNonValida = true;
        rileggiArticoli();
        return;
    }
    modified = false;
    if (r.state() != db::DataSetState::Browse) r.cancel();  // the posted line, no longer held in edit
    if (auto* editor = dynamic_cast<InvoiceEditor*>(application().findForm("Form7"))) editor->recalculateTotals();
}

void TfrmModificaFatture::spdIndietroClick() {
    if (modified) spdSalvaClick();
    if (!RigaFatturaNonValida) close();
}

void TfrmModificaFatture::spdAnnullaClick() {
    RigaFatturaNonValida = false;
    modified = false;
    if (conRiga() && riga().state() != db::DataSetState::Browse) riga().cancel();
    auto* editor = dynamic_cast<InvoiceEditor*>(application().findForm("Form7"));
    if (!editor) {
        FunzioneNonDisponibile(application());
        return;
    }
    EliminaSenzaConferma = true;
    try {
        editor->deleteCurrentLine();
    } catch (...) {
        EliminaSenzaConferma = false;
        throw;
    }
    EliminaSenzaConferma = false;
    close();
}
