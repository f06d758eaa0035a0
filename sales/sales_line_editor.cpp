#include "sales/sales_line_editor.h"

#include <initializer_list>
#include <utility>

#include "sales/quote_order_lines.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shared/list_card.h"
#include "shared/record_persistence.h"

TfrmModificaPreventiviRighe* frmModificaPreventiviRighe = nullptr;
TfrmModificaOrdiniClientiRighe* frmModificaOrdiniClientiRighe = nullptr;

namespace sales {

namespace {

std::optional<double> numero(db::Query& q, const char* colonna) {
    const db::Field& f = q.fieldByName(colonna);
    if (f.isNull()) return std::nullopt;
    return f.asFloat();
}

void avviso(ui::Application& app, const std::string& testo) {
    app.messageBox(testo, "Messaggio di avviso", ui::MB_OK);
}

}  // namespace

RigaDocumentoInModifica::RigaDocumentoInModifica(ui::Application& app, DichiarazioneRigaDocumento d)
    : ui::Form(app, d.nome),
      DBEdit8(&Panel1, "DBEdit8", &d.sorgente, "Codice"),
      DBEdit7(&Panel1, "DBEdit7", &d.sorgente, "NumeroRiga"),
      DBMemo1(d.memo ? std::make_unique<ui::DBMemo>(&Panel1, "DBMemo1", &d.sorgente, "Descrizione") : nullptr),
      DBEdit1(d.memo ? nullptr : std::make_unique<ui::DBEdit>(&Panel1, "DBEdit1", &d.sorgente, "Descrizione")),
      DBEdit2(&Panel1, "DBEdit2", &d.sorgente, "Um"),
      DBEdit6(&Panel1, "DBEdit6", &d.sorgente, "ValoreUnitario"),
      DBEdit5(&Panel1, "DBEdit5", &d.sorgente, "Sconto"),
      Label4(&Panel1, "Label4", d.etichettaTotale),
      DBEdit4(&Panel1, "DBEdit4", &d.sorgente, "ValoreTotale"),
      DBEdit9(&Panel1, "DBEdit9", &d.sorgente, "DataInizioPeriodo"),
      DBEdit10(&Panel1, "DBEdit10", &d.sorgente, "DataFinePeriodo"),
      DBEdit11(&Panel1, "DBEdit11", &d.sorgente, "RiferimentoAmministrazione"),
      d_(d) {
    setCaption(d.titolo);
    position = ui::FormPosition::ScreenCenter;
    borderIcons = ui::BorderIcons::helpOnly();
    helpContext = d.aiuto;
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

    ui::Control* descrizione = DBMemo1 ? static_cast<ui::Control*>(DBMemo1.get()) : DBEdit1.get();
    const std::pair<ui::Label*, ui::Control*> etichette[] = {
        {&Label8, &DBEdit8}, {&Label7, &DBEdit7}, {&Label1, descrizione},          {&Label2, &DBEdit2},
        {&Label6, &DBEdit6}, {&Label5, &DBEdit5}, {&Label3, &DBLookupComboBox1}, {&Label4, &DBEdit4},
        {&Label9, &DBLookupComboBox5}, {&Label11, &DBEdit9}, {&Label12, &DBEdit10}, {&Label13, &DBEdit11}};
    for (auto [etichetta, campo] : etichette) etichetta->focusControl = campo;
    if (d.separatoreDecimale)
        for (ui::DBEdit* e : {&DBEdit2, &DBEdit6, &DBEdit5, &DBEdit4}) e->numeric = true;
    descrizione->bounds.width = 360;
    if (DBMemo1) DBMemo1->bounds.height = 60;
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBLookupComboBox1, &DBLookupComboBox5, &DBEdit11})
        c->bounds.width = 280;

    // The VAT rate and the department: what each shows, and what Backspace or Delete in it clears.
    struct Ricerca {
        ui::DBLookupComboBox& box;
        const char* campo;
        const char* chiave;
        db::DataSource& lista;
        std::vector<const char*> svuota;
    };
    for (Ricerca r : {Ricerca{DBLookupComboBox1, "Iva_ID", "Id", form_DB->SourceIva, {"AliquotaIva", "Iva_Id"}},
                      Ricerca{DBLookupComboBox5, "Reparto", "Descrizione", form_DB->SourceReparti, {"Reparto"}}}) {
        r.box.setDataSource(&d.sorgente);
        r.box.setDataField(r.campo);
        r.box.keyField = r.chiave;
        r.box.listField = "Descrizione";
        r.box.setListSource(&r.lista);
        r.box.onClick = [this] { modified = true; };
        r.box.onKeyDown = [this, &box = r.box, colonne = r.svuota](ui::Key& key, ui::ShiftState) {
            if (key == ui::Key::Backspace || key == ui::Key::Delete) svuota(box, colonne);
        };
    }
    DBLookupComboBox1.onClick = [this] { DBLookupComboBox1Click(); };

    BitBtn1.hint = "Calcola il Valore Unitario";
    BitBtn1.showHint = true;
    BitBtn1.onClick = [this] { BitBtn1Click(); };
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBEdit2, &DBEdit6, &DBEdit5, &DBLookupComboBox1})
        c->onExit = [this] { CalcoloClick(); };
}

bool RigaDocumentoInModifica::conRiga() const { return d_.riga.active() && !d_.riga.isEmpty(); }

void RigaDocumentoInModifica::editLine(bool fresh) {
    if (!conRiga()) return;
    db::Query& r = d_.riga;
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

RigaInModifica RigaDocumentoInModifica::valori() {
    db::Query& r = d_.riga;
    r.updateRecord();
    return {numero(r, "Um"),          numero(r, "ValoreUnitario"), numero(r, "Sconto"),
            numero(r, "AliquotaIva"), numero(r, "ValoreTotale"),   r.fieldByName("Descrizione").asString()};
}

void RigaDocumentoInModifica::CalcoloClick() {
    if (!conRiga()) return;
    const std::optional<double> totale = d_.totale(valori());
    if (!totale) return;
    db::Query& r = d_.riga;
    r.edit();
    r.fieldByName("ValoreTotale").setAsFloat(*totale);
    modified = true;
}

void RigaDocumentoInModifica::BitBtn1Click() {
    if (!conRiga()) return;
    modified = true;
    db::Query& opzioni = form_DB->TableOpzioni;
    if (!opzioni.active()) opzioni.open();
    const double aliquotaOpzioni = opzioni.isEmpty() ? 0 : opzioni.fieldByName("AliquotaIva").asFloat();
    double prezzo = 0;
    try {
        prezzo = d_.prezzoDaTotale(valori(), aliquotaOpzioni);
    } catch (const sales::RigaNonValida& e) {
        avviso(application(), e.what());
        return;
    }
    db::Query& r = d_.riga;
    r.edit();
    r.fieldByName("ValoreUnitario").setAsFloat(prezzo);
}

void RigaDocumentoInModifica::DBLookupComboBox1Click() {
    if (!conRiga()) return;
    modified = true;
    db::Query& iva = form_DB->TableIva;
    if (!iva.active() || iva.isEmpty()) return;
    db::Query& r = d_.riga;
    r.edit();
    r.fieldByName("AliquotaIva").setValue(iva.fieldByName("Iva").value());
    r.fieldByName("Iva_Id").setValue(iva.fieldByName("Id").value());
    CalcoloClick();
}

void RigaDocumentoInModifica::svuota(ui::DBLookupComboBox& box, const std::vector<const char*>& colonne) {
    if (!conRiga()) return;
    box.clearValue();
    db::Query& r = d_.riga;
    r.edit();
    for (const char* c : colonne) r.fieldByName(c).clear();
    modified = true;
}

void RigaDocumentoInModifica::spdSalvaClick() {
    if (!conRiga()) return;
    RigaRifiutata = false;
    db::Query& r = d_.riga;
    const RigaInModifica v = valori();
    // A refused line stays as typed, unposted: nothing of it reaches the archive or the document's totals.
    if (const auto rifiuto = d_.controlli ? ControllaRigaDocumento(v) : std::nullopt) {
        avviso(application(), rifiuto->messaggio);
        RigaRifiutata = true;
        return;
    }
    const ImportiRiga importi = ImportiRigaSalvata(v);
    r.edit();
    r.fieldByName("TotaleImponibile").setAsFloat(importi.totaleImponibile);
    r.fieldByName("ValoreTotale").setAsFloat(importi.valoreTotale);
    if (!SalvaRecord(r, d_.chiave)) {
        RigaRifiutata = true;  // the user was told why; the line stays as typed
        return;
    }
    modified = false;
    if (r.state() != db::DataSetState::Browse) r.cancel();
    if (auto* editor = dynamic_cast<SalesDocumentLines*>(application().findForm(d_.editor)))
        editor->recalculateTotals();
}

void RigaDocumentoInModifica::spdIndietroClick() {
    if (modified) spdSalvaClick();
    if (!RigaRifiutata) close();
}

void RigaDocumentoInModifica::spdAnnullaClick() {
    RigaRifiutata = false;
    modified = false;
    if (conRiga() && d_.riga.state() != db::DataSetState::Browse) d_.riga.cancel();
    auto* editor = dynamic_cast<SalesDocumentLines*>(application().findForm(d_.editor));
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

}  // namespace sales

TfrmModificaPreventiviRighe::TfrmModificaPreventiviRighe(ui::Application& app)
    : RigaDocumentoInModifica(app, {.nome = "frmModificaPreventiviRighe",
                                    .titolo = "Modifica Righe Preventivi",
                                    .aiuto = 19960,
                                    .riga = form_DB->Table11,
                                    .sorgente = form_DB->Source11,
                                    .chiave = "Id",
                                    .editor = "frmPreventivi",
                                    .memo = true,
                                    .separatoreDecimale = true,
                                    .etichettaTotale = "Valore Totale",
                                    .totale = sales::TotaleRigaPreventivo,
                                    .prezzoDaTotale = sales::ValoreUnitarioPreventivoDaTotale}) {}

TfrmModificaOrdiniClientiRighe::TfrmModificaOrdiniClientiRighe(ui::Application& app)
    : RigaDocumentoInModifica(app, {.nome = "frmModificaOrdiniClientiRighe",
                                    .titolo = "Modifica Ordine",
                                    .aiuto = 14500,
                                    .riga = form_DB->TableOrdiniClientiRighe,
                                    .sorgente = form_DB->SourceOrdiniClientiRighe,
                                    .chiave = "ID",
                                    .editor = "frmOrdiniClienti",
                                    .memo = false,
                                    .separatoreDecimale = false,
                                    .etichettaTotale = "Prezzo Finale",
                                    .totale = sales::TotaleRigaOrdine,
                                    .prezzoDaTotale = sales::ValoreUnitarioOrdineDaTotale,
                                    .controlli = false}) {}
