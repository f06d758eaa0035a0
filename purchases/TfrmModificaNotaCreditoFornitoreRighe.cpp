#include "purchases/TfrmModificaNotaCreditoFornitoreRighe.h"

#include <initializer_list>

#include "platform/db/errors.h"
#include "purchases/TfrmNotaCreditoFornitore.h"
#include "registries/card_lookups.h"
#include "shared/Tform_DB.h"
#include "shared/account_picker.h"
#include "shared/list_card.h"
#include "shared/money.h"

TfrmModificaNotaCreditoFornitoreRighe* frmModificaNotaCreditoFornitoreRighe = nullptr;

namespace {

db::Query& riga() { return form_DB->TableNotaCreditoRigheFornitori; }

std::optional<double> campo(const char* colonna) {
    const db::Field& f = riga().fieldByName(colonna);
    if (f.isNull()) return std::nullopt;
    return f.asFloat();
}

double valore(const char* colonna) { return campo(colonna).value_or(0); }

std::optional<long long> chiave(const char* colonna) {
    const db::Field& f = riga().fieldByName(colonna);
    if (f.isNull()) return std::nullopt;
    return f.asLargeInt();
}

void avviso(ui::Application& app, const std::string& testo) {
    app.messageBox(testo, "Messaggio di avviso", ui::MB_OK);
}

}  // namespace

TfrmModificaNotaCreditoFornitoreRighe::TfrmModificaNotaCreditoFornitoreRighe(ui::Application& app)
    : ui::Form(app, "frmModificaNotaCreditoFornitoreRighe"),
      DBEdit8(&Panel1, "DBEdit8", &form_DB->SourceNotaCreditoRigheFornitori, "Codice"),
      DBEdit11(&Panel1, "DBEdit11", &form_DB->SourceNotaCreditoRigheFornitori, "NumeroRiga"),
      DBMemo1(&Panel1, "DBMemo1", &form_DB->SourceNotaCreditoRigheFornitori, "Descrizione"),
      DBEdit2(&Panel1, "DBEdit2", &form_DB->SourceNotaCreditoRigheFornitori, "Um"),
      DBEdit6(&Panel1, "DBEdit6", &form_DB->SourceNotaCreditoRigheFornitori, "ValoreUnitario"),
      DBEdit5(&Panel2, "DBEdit5", &form_DB->SourceNotaCreditoRigheFornitori, "Sconto"),
      DBEdit3(&Panel2, "DBEdit3", &form_DB->SourceNotaCreditoRigheFornitori, "Sconto2"),
      DBEdit7(&Panel2, "DBEdit7", &form_DB->SourceNotaCreditoRigheFornitori, "Sconto3"),
      DBEdit9(&Panel2, "DBEdit9", &form_DB->SourceNotaCreditoRigheFornitori, "Sconto4"),
      DBEdit10(&Panel1, "DBEdit10", &form_DB->SourceNotaCreditoRigheFornitori, "TotaleImponibile"),
      DBEdit4(&Panel1, "DBEdit4", &form_DB->SourceNotaCreditoRigheFornitori, "ValoreTotale"),
      DBEdit1(&Panel1, "DBEdit1", &form_DB->SourceNotaCreditoRigheFornitori, "Note") {
    setCaption("Modifica Righe Nota di Credito Fornitore");
    position = ui::FormPosition::ScreenCenter;
    borderIcons = ui::BorderIcons::helpOnly();
    helpContext = 2890;
    conventions = {.focusColour = true, .arrowKeys = true, .marksModified = true};
    clientWidth = 600;

    ToolBar1.align = ui::Align::Top;
    Panel1.align = ui::Align::Client;
    spdAnnulla.hint = listcard::hintAnnulla;
    spdAnnulla.setVisible(false);
    spdSalva.hint = listcard::hintSalva;
    spdSalva.setVisible(false);
    Calcolo.setVisible(false);
    spdAnnulla.onClick = [this] { spdAnnullaClick(); };
    spdSalva.onClick = [this] { spdSalvaClick(); };
    spdHelp.onClick = [this] { listcard::pressHelpKey(*this); };
    spdIndietro.onClick = [this] { spdIndietroClick(); };
    Calcolo.onClick = [this] { CalcoloClick(); };
    for (ui::SpeedButton* b : {&spdAnnulla, &spdSalva, &spdHelp, &spdIndietro}) b->showHint = true;

    for (auto [etichetta, c] : std::initializer_list<std::pair<ui::Label*, ui::Control*>>{
             {&Label8, &DBEdit8}, {&Label11, &DBEdit11}, {&Label1, &DBMemo1}, {&Label2, &DBEdit2},
             {&Label6, &DBEdit6}, {&Label5, &Panel2}, {&Label9, &DBEdit10}, {&Label3, &DBLookupComboBox1},
             {&Label4, &DBEdit4}, {&Label10, &DBLookupComboBox10}, {&Label7, &DBEdit1}})
        etichetta->focusControl = c;
    for (ui::DBEdit* d : {&DBEdit2, &DBEdit6, &DBEdit5, &DBEdit3, &DBEdit7, &DBEdit9, &DBEdit10, &DBEdit4})
        d->numeric = true;
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBEdit5, &Label12, &DBEdit3, &Label13, &DBEdit7,
                                                             &Label14, &DBEdit9}) {
        c->align = ui::Align::Left;
        c->bounds.width = 50;
    }
    for (ui::Label* l : {&Label12, &Label13, &Label14}) l->bounds.width = 14;
    Panel2.bounds.width = 320;
    Panel2.bounds.height = 24;
    DBLookupComboBox10.bounds.width = 300;
    DBMemo1.bounds.width = 400;
    DBMemo1.bounds.height = 60;
    DBEdit1.bounds.width = 400;
    DBLookupComboBox1.bounds.width = 300;
    for (ui::SpeedButton* b : {&BitBtn1, &BitBtn2}) {
        b->hint = "Calcola il Valore Unitario";
        b->showHint = true;
    }
    SpeedButton14.hint = "Cerca il tipo di Conto";
    SpeedButton14.showHint = true;

    registries::bindLookup(DBLookupComboBox1, form_DB->SourceNotaCreditoRigheFornitori, "Iva_ID", form_DB->SourceIva,
                           "Id", "Descrizione");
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
    registries::bindLookup(DBLookupComboBox10, form_DB->SourceNotaCreditoRigheFornitori, "ContabilitaConti_ID",
                           form_DB->SourceContabilitaCercaConti, "Id", "Conto");
    DBLookupComboBox10.onClick = [this] { modified = true; };
    DBLookupComboBox10.onKeyDown = [this](ui::Key& key, ui::ShiftState) {
        if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
        key = ui::Key::None;
        if (!conRiga()) return;
        DBLookupComboBox10.clearValue();
        riga().edit();
        riga().fieldByName("ContabilitaConti_ID").clear();
        modified = true;
    };
    SpeedButton14.onClick = [this] { SpeedButton14Click(); };
    BitBtn1.onClick = [this] { BitBtn1Click(); };
    BitBtn2.onClick = [this] { BitBtn2Click(); };
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBEdit2, &DBEdit6, &DBEdit5, &DBEdit3, &DBEdit7,
                                                             &DBEdit9, &DBLookupComboBox1})
        c->onExit = [this] { CalcoloClick(); };
}

bool TfrmModificaNotaCreditoFornitoreRighe::conRiga() const { return riga().active() && !riga().isEmpty(); }

purchases::RigaNotaCreditoFornitore TfrmModificaNotaCreditoFornitoreRighe::valori() {
    riga().updateRecord();
    purchases::RigaNotaCreditoFornitore r;
    r.id = riga().fieldByName("IDX").asLargeInt();
    r.numeroRiga = chiave("NumeroRiga");
    r.codice = riga().fieldByName("Codice").asString();
    r.descrizione = riga().fieldByName("Descrizione").asString();
    r.note = riga().fieldByName("Note").asString();
    r.quantita = campo("Um");
    r.valoreUnitario = valore("ValoreUnitario");
    const char* sconti[4] = {"Sconto", "Sconto2", "Sconto3", "Sconto4"};
    for (int k = 0; k < 4; ++k) r.sconti[k] = valore(sconti[k]);
    r.ivaId = chiave("Iva_Id");
    r.aliquotaIva = valore("AliquotaIva");
    r.contoId = chiave("ContabilitaConti_ID");
    return r;
}

void TfrmModificaNotaCreditoFornitoreRighe::editLine(bool fresh) {
    if (!conRiga()) return;
    RigaNonValida = false;
    modified = fresh;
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

void TfrmModificaNotaCreditoFornitoreRighe::CalcoloClick() {
    if (!conRiga() || DBLookupComboBox1.text().empty() || DBEdit6.text().empty()) return;
    const purchases::RigaNotaCreditoFornitore r = valori();
    // an empty quantity: no taxable amount, the total of one unit
    const auto imponibile = purchases::CalcolaImportiRigaCarico(r.quantita.value_or(0), r.valoreUnitario, r.sconti,
                                                                r.aliquotaIva);
    const auto totale = purchases::CalcolaImportiRigaCarico(r.quantita.value_or(1), r.valoreUnitario, r.sconti,
                                                            r.aliquotaIva);
    riga().edit();
    riga().fieldByName("TotaleImponibile").setAsFloat(imponibile.totaleImponibile);
    riga().fieldByName("ValoreTotale").setAsFloat(totale.prezzoCompleto);
    modified = true;
}

void TfrmModificaNotaCreditoFornitoreRighe::BitBtn1Click() {
    if (!conRiga()) return;
    modified = true;
    const purchases::RigaNotaCreditoFornitore r = valori();
    double aliquota = form_DB->TableOpzioni.active() ? form_DB->TableOpzioni.fieldByName("AliquotaIva").asFloat() : 0;
    if (!DBLookupComboBox1.text().empty()) aliquota = r.aliquotaIva;
    const std::optional<double> totale = campo("ValoreTotale");
    if (!totale)
        return avviso(application(), "Attenzione Inserire il Valore Ivato prima di calcolare il valore unitario");
    const std::optional<double> unitario =
        purchases::ValoreUnitarioDaTotale(r.quantita.value_or(1), *totale, aliquota, r.sconti);
    if (!unitario) return avviso(application(), purchases::kScontoTroppoAlto);
    riga().edit();
    riga().fieldByName("ValoreUnitario").setAsFloat(*unitario);
}

void TfrmModificaNotaCreditoFornitoreRighe::BitBtn2Click() {
    if (!conRiga()) return;
    const purchases::RigaNotaCreditoFornitore r = valori();
    const std::optional<double> unitario =
        purchases::ValoreUnitarioDaImponibile(r.quantita.value_or(0), valore("TotaleImponibile"), r.sconti);
    if (!unitario) return avviso(application(), purchases::kScontoTroppoAlto);
    riga().edit();
    riga().fieldByName("ValoreUnitario").setAsFloat(*unitario);
    CalcoloClick();
    modified = true;
}

void TfrmModificaNotaCreditoFornitoreRighe::DBLookupComboBox1Click() {
    if (!conRiga()) return;
    db::Query& iva = form_DB->TableIva;
    modified = true;
    if (iva.isEmpty()) return;
    riga().edit();
    riga().fieldByName("AliquotaIva").setValue(iva.fieldByName("Iva").value());
    riga().fieldByName("Iva_ID").setValue(iva.fieldByName("Id").value());
    CalcoloClick();
}

void TfrmModificaNotaCreditoFornitoreRighe::SpeedButton14Click() {
    db::Query& moduli = form_DB->TableModuli;
    if (!moduli.active()) moduli.open();
    if (!conRiga() || moduli.isEmpty() || !moduli.fieldByName("Contabilita").asBoolean()) return;
    if (!application().findForm("frmGrigliaContabilitaConti")) return FunzioneNonDisponibile(application());
    if (const std::optional<long long> conto = ScegliConto(application())) {
        riga().edit();
        riga().fieldByName("ContabilitaConti_ID").setValue(db::Value(*conto));
        modified = true;
    }
}

void TfrmModificaNotaCreditoFornitoreRighe::spdSalvaClick() {
    if (!conRiga()) return;
    RigaNonValida = false;
    const purchases::RigaNotaCreditoFornitore r = valori();
    const bool duplica = form_DB->TableOpzioni.active() &&
                         form_DB->TableOpzioni.fieldByName("DuplicaFatturazioneInPrimaNota").asBoolean();
    purchases::EsitoRigaCarico e;
    try {
        e = purchases::SalvaRigaNotaCreditoFornitore(form_DB->Connessione, r, duplica);
    } catch (const db::DatabaseError& x) {
        application().messageBox(std::string("La riga non è stata salvata:\n") + x.what(), "Messaggio di errore",
                                 ui::MB_OK | ui::MB_ICONERROR);
        RigaNonValida = true;
        return;
    }
    if (!e.rifiuto.empty()) {
        // the line stays as typed, unposted
        avviso(application(), e.rifiuto);
        RigaNonValida = true;
        return;
    }
    riga().cancel();
    modified = false;
    if (frmNotaCreditoFornitore) frmNotaCreditoFornitore->righeCambiate(r.id, e.avviso);
}

void TfrmModificaNotaCreditoFornitoreRighe::spdIndietroClick() {
    if (modified) spdSalvaClick();
    if (!RigaNonValida) close();
}

void TfrmModificaNotaCreditoFornitoreRighe::spdAnnullaClick() {
    RigaNonValida = false;
    modified = false;
    if (conRiga() && riga().state() != db::DataSetState::Browse) riga().cancel();
    if (frmNotaCreditoFornitore) {
        EliminaSenzaConferma = true;
        try {
            frmNotaCreditoFornitore->spdEliminaDettClick();
        } catch (...) {
            EliminaSenzaConferma = false;
            throw;
        }
        EliminaSenzaConferma = false;
    }
    close();
}
