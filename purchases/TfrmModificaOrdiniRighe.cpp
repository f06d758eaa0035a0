#include "purchases/TfrmModificaOrdiniRighe.h"

#include <initializer_list>
#include <stdexcept>

#include "documents/line_rules.h"
#include "shared/Tform_DB.h"
#include "shared/list_card.h"
#include "shared/record_persistence.h"

TfrmModificaOrdiniRighe* frmModificaOrdiniRighe = nullptr;

namespace {

db::Query& riga() { return form_DB->TableOrdiniRighe; }

double valore(const char* colonna) {
    const db::Field& f = riga().fieldByName(colonna);
    return f.isNull() ? 0 : f.asFloat();
}

void avviso(ui::Application& app, const std::string& testo) {
    app.messageBox(testo, "Messaggio di avviso", ui::MB_OK);
}

}  // namespace

TfrmModificaOrdiniRighe::TfrmModificaOrdiniRighe(ui::Application& app)
    : ui::Form(app, "frmModificaOrdiniRighe"),
      DBEdit8(&Panel1, "DBEdit8", &form_DB->SourceOrdiniRighe, "Codice"),
      DBEdit1(&Panel1, "DBEdit1", &form_DB->SourceOrdiniRighe, "Descrizione"),
      DBEdit2(&Panel1, "DBEdit2", &form_DB->SourceOrdiniRighe, "Um"),
      DBEdit6(&Panel1, "DBEdit6", &form_DB->SourceOrdiniRighe, "ValoreUnitario"),
      DBEdit5(&Panel2, "DBEdit5", &form_DB->SourceOrdiniRighe, "Sconto"),
      DBEdit3(&Panel2, "DBEdit3", &form_DB->SourceOrdiniRighe, "Sconto2"),
      DBEdit7(&Panel2, "DBEdit7", &form_DB->SourceOrdiniRighe, "Sconto3"),
      DBEdit9(&Panel2, "DBEdit9", &form_DB->SourceOrdiniRighe, "Sconto4"),
      DBEdit4(&Panel1, "DBEdit4", &form_DB->SourceOrdiniRighe, "ValoreTotale") {
    setCaption("Modifica Righe Ordini");
    position = ui::FormPosition::ScreenCenter;
    borderIcons = ui::BorderIcons::helpOnly();
    helpContext = 19950;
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

    for (auto [etichetta, campo] : std::initializer_list<std::pair<ui::Label*, ui::Control*>>{
             {&Label8, &DBEdit8}, {&Label1, &DBEdit1}, {&Label2, &DBEdit2}, {&Label6, &DBEdit6},
             {&Label5, &Panel2}, {&Label3, &DBLookupComboBox1}, {&Label4, &DBEdit4},
             {&Label9, &DBLookupComboBox5}})
        etichetta->focusControl = campo;
    for (ui::DBEdit* d : {&DBEdit2, &DBEdit6, &DBEdit5, &DBEdit3, &DBEdit7, &DBEdit9, &DBEdit4}) d->numeric = true;
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBEdit5, &Label10, &DBEdit3, &Label11, &DBEdit7,
                                                             &Label12, &DBEdit9}) {
        c->align = ui::Align::Left;
        c->bounds.width = 50;
    }
    for (ui::Label* l : {&Label10, &Label11, &Label12}) l->bounds.width = 14;
    Panel2.bounds.width = 320;
    Panel2.bounds.height = 24;
    DBEdit1.bounds.width = 280;
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBLookupComboBox1, &DBLookupComboBox5})
        c->bounds.width = 280;

    DBLookupComboBox1.setDataSource(&form_DB->SourceOrdiniRighe);
    DBLookupComboBox1.setDataField("Iva_ID");
    DBLookupComboBox1.keyField = "Id";
    DBLookupComboBox1.listField = "Descrizione";
    DBLookupComboBox1.setListSource(&form_DB->SourceIva);
    DBLookupComboBox1.onClick = [this] { DBLookupComboBox1Click(); };
    DBLookupComboBox1.onKeyDown = [this](ui::Key& key, ui::ShiftState) {
        if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
        key = ui::Key::None;
        if (!conRiga()) return;
        DBLookupComboBox1.clearValue();
        riga().edit();
        riga().fieldByName("Iva_ID").clear();
        riga().fieldByName("AliquotaIva").clear();
        modified = true;
    };
    DBLookupComboBox5.setDataSource(&form_DB->SourceOrdiniRighe);
    DBLookupComboBox5.setDataField("Reparto");
    DBLookupComboBox5.keyField = "Descrizione";
    DBLookupComboBox5.listField = "Descrizione";
    DBLookupComboBox5.setListSource(&form_DB->SourceReparti);
    DBLookupComboBox5.onClick = [this] { modified = true; };
    DBLookupComboBox5.onKeyDown = [this](ui::Key& key, ui::ShiftState) {
        if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
        key = ui::Key::None;
        if (!conRiga()) return;
        DBLookupComboBox5.clearValue();
        riga().edit();
        riga().fieldByName("Reparto").clear();
        modified = true;
    };

    BitBtn1.hint = "Calcola il Valore Unitario";
    BitBtn1.showHint = true;
    BitBtn1.onClick = [this] { BitBtn1Click(); };
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBEdit2, &DBEdit6, &DBEdit5, &DBEdit3, &DBEdit7,
                                                             &DBEdit9, &DBLookupComboBox1})
        c->onExit = [this] { CalcoloClick(); };
}

LinesDocumentEditor* TfrmModificaOrdiniRighe::editore() {
    return dynamic_cast<LinesDocumentEditor*>(application().findForm("frmOrdini"));
}

bool TfrmModificaOrdiniRighe::conRiga() const { return riga().active() && !riga().isEmpty(); }

purchases::RigaOrdine TfrmModificaOrdiniRighe::valori() {
    riga().updateRecord();
    return {valore("Um"),
            valore("ValoreUnitario"),
            valore("AliquotaIva"),
            {valore("Sconto"), valore("Sconto2"), valore("Sconto3"), valore("Sconto4")}};
}

void TfrmModificaOrdiniRighe::editLine(bool fresh, bool modificata) {
    if (!conRiga()) return;
    RigaRifiutata = false;
    modified = modificata;
    spdAnnulla.setVisible(fresh);
    try {
        showModal();
    } catch (...) {
        spdAnnulla.setVisible(false);
        throw;
    }
    spdAnnulla.setVisible(false);
    if (riga().active() && riga().state() != db::DataSetState::Browse) riga().cancel();
}

void TfrmModificaOrdiniRighe::CalcoloClick() {
    if (!conRiga() || DBLookupComboBox1.text().empty() || DBEdit6.text().empty()) return;
    purchases::ImportiRigaOrdine importi;
    try {
        importi = purchases::ImportiRigaOrdineSalvata(valori());
    } catch (const std::range_error& e) {
        avviso(application(), e.what());
        return;
    }
    riga().edit();
    riga().fieldByName("ValoreTotale").setAsFloat(importi.valoreTotale);
    modified = true;
}

void TfrmModificaOrdiniRighe::BitBtn1Click() {
    if (!conRiga()) return;
    modified = true;
    purchases::RigaOrdine r = valori();
    if (riga().fieldByName("AliquotaIva").isNull())
        r.aliquotaIva = form_DB->TableOpzioni.fieldByName("AliquotaIva").asFloat();
    if (riga().fieldByName("ValoreTotale").isNull()) return avviso(application(), sales::kMancaValoreIvato);
    double unitario = 0;
    try {
        unitario = purchases::ValoreUnitarioRigaOrdine(r, valore("ValoreTotale"));
    } catch (const std::range_error& e) {
        return avviso(application(), e.what());
    }
    riga().edit();
    riga().fieldByName("ValoreUnitario").setAsFloat(unitario);
}

void TfrmModificaOrdiniRighe::DBLookupComboBox1Click() {
    if (!conRiga()) return;
    db::Query& iva = form_DB->TableIva;
    modified = true;
    if (iva.isEmpty()) return;
    riga().edit();
    riga().fieldByName("AliquotaIva").setValue(iva.fieldByName("Iva").value());
    riga().fieldByName("Iva_ID").setValue(iva.fieldByName("Id").value());
    CalcoloClick();
}

void TfrmModificaOrdiniRighe::spdSalvaClick() {
    if (!conRiga()) return;
    RigaRifiutata = false;
    purchases::ImportiRigaOrdine importi;
    try {
        importi = purchases::ImportiRigaOrdineSalvata(valori());
    } catch (const std::range_error& e) {
        // the line stays as typed, unposted
        avviso(application(), e.what());
        RigaRifiutata = true;
        return;
    }
    riga().edit();
    riga().fieldByName("TotaleImponibile").setAsFloat(importi.totaleImponibile);
    riga().fieldByName("ValoreTotale").setAsFloat(importi.valoreTotale);
    if (!SalvaRecord(riga(), "Id")) {
        RigaRifiutata = true;
        return;
    }
    modified = false;
    if (LinesDocumentEditor* e = editore()) e->recalculateTotals();
}

void TfrmModificaOrdiniRighe::spdIndietroClick() {
    if (modified) spdSalvaClick();
    if (!RigaRifiutata) close();
}

void TfrmModificaOrdiniRighe::spdAnnullaClick() {
    RigaRifiutata = false;
    modified = false;
    if (conRiga() && riga().state() != db::DataSetState::Browse) riga().cancel();
    if (LinesDocumentEditor* e = editore()) e->deleteCurrentLine();
    close();
}
