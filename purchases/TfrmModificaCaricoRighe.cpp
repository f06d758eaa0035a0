#include "purchases/TfrmModificaCaricoRighe.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "shared/Tform_DB.h"
#include "shared/account_picker.h"
#include "shared/form_services.h"
#include "shared/list_card.h"
#include "shared/record_persistence.h"

TfrmModificaCaricoRighe* frmModificaCaricoRighe = nullptr;

namespace {

db::Query& riga() { return form_DB->TableMovimentiCarico; }

double valore(const char* colonna) {
    const db::Field& f = riga().fieldByName(colonna);
    return f.isNull() ? 0 : f.asFloat();
}

std::optional<long long> chiave(const char* colonna) {
    const db::Field& f = riga().fieldByName(colonna);
    if (f.isNull()) return std::nullopt;
    return f.asLargeInt();
}

bool opzione(const char* colonna) {
    db::Query& o = form_DB->TableOpzioni;
    if (!o.active()) o.open();
    return !o.isEmpty() && o.fieldByName(colonna).asBoolean();
}

void avviso(ui::Application& app, const std::string& testo) { app.messageBox(testo, "Messaggio di avviso", ui::MB_OK); }

constexpr const char* kMancaValoreIvato = "Attenzione Inserire il Valore Ivato prima di calcolare il valore unitario";

}  // namespace

TfrmModificaCaricoRighe::TfrmModificaCaricoRighe(ui::Application& app)
    : ui::Form(app, "frmModificaCaricoRighe"),
      DBCheckBox2(&Panel1, "DBCheckBox2", &form_DB->SourceMovimentiCarico, "Omaggio", "Omaggio"),
      DBEdit8(&Panel1, "DBEdit8", &form_DB->SourceMovimentiCarico, "Codice"),
      DBEdit11(&Panel1, "DBEdit11", &form_DB->SourceMovimentiCarico, "NumeroRiga"),
      DBEdit1(&Panel1, "DBEdit1", &form_DB->SourceMovimentiCarico, "Descrizione"),
      DBEdit2(&Panel1, "DBEdit2", &form_DB->SourceMovimentiCarico, "Um"),
      DBEdit6(&Panel1, "DBEdit6", &form_DB->SourceMovimentiCarico, "ValoreUnitario"),
      DBEdit5(&Panel2, "DBEdit5", &form_DB->SourceMovimentiCarico, "Sconto"),
      DBEdit3(&Panel2, "DBEdit3", &form_DB->SourceMovimentiCarico, "Sconto2"),
      DBEdit7(&Panel2, "DBEdit7", &form_DB->SourceMovimentiCarico, "Sconto3"),
      DBEdit9(&Panel2, "DBEdit9", &form_DB->SourceMovimentiCarico, "Sconto4"),
      DBEdit10(&Panel1, "DBEdit10", &form_DB->SourceMovimentiCarico, "TotaleImponibile"),
      DBEdit4(&Panel1, "DBEdit4", &form_DB->SourceMovimentiCarico, "PrezzoCompleto") {
    setCaption("Modifica righe fatture in Carico");
    position = ui::FormPosition::ScreenCenter;
    borderIcons = ui::BorderIcons::helpOnly();
    helpContext = 19910;
    conventions = {.focusColour = true, .arrowKeys = true, .marksModified = true};
    clientWidth = 600;

    ToolBar1.align = ui::Align::Top;
    Panel1.align = ui::Align::Client;
    spdAnnulla.hint = listcard::hintAnnulla;
    spdSalva.hint = listcard::hintSalva;
    spdAnnulla.setVisible(false);
    spdSalva.setVisible(false);
    spdAnnulla.onClick = [this] { spdAnnullaClick(); };
    spdHelp.onClick = [this] { listcard::pressHelpKey(*this); };
    spdIndietro.onClick = [this] { spdIndietroClick(); };
    for (ui::SpeedButton* b : {&spdAnnulla, &spdHelp, &spdIndietro}) b->showHint = true;
    Calcolo.setVisible(false);
    Calcolo.tabStop = false;
    btnControllo.setVisible(false);
    Calcolo.onClick = [this] { CalcoloClick(); };
    btnControllo.onClick = [this] { btnControlloClick(); };

    for (auto [etichetta, campo] : std::initializer_list<std::pair<ui::Label*, ui::Control*>>{
             {&Label8, &DBEdit8}, {&Label11, &DBEdit11}, {&Label1, &DBEdit1}, {&Label2, &DBEdit2},
             {&Label6, &DBEdit6}, {&Label5, &Panel2}, {&Label10, &DBEdit10}, {&Label3, &DBLookupComboBox1},
             {&Label4, &DBEdit4}, {&Label9, &DBLookupComboBox5}, {&Label15, &DBLookupComboBox10}})
        etichetta->focusControl = campo;
    for (ui::DBEdit* d : {&DBEdit2, &DBEdit6, &DBEdit5, &DBEdit3, &DBEdit7, &DBEdit9, &DBEdit10, &DBEdit4})
        d->numeric = true;
    DBEdit10.money = DBEdit4.money = true;
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBEdit5, &Label12, &DBEdit3, &Label13, &DBEdit7,
                                                             &Label14, &DBEdit9}) {
        c->align = ui::Align::Left;
        c->bounds.width = 50;
    }
    for (ui::Label* l : {&Label12, &Label13, &Label14}) l->bounds.width = 14;
    Panel2.bounds.width = 320;
    Panel2.bounds.height = 24;
    DBEdit1.bounds.width = 320;
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBLookupComboBox1, &DBLookupComboBox5,
                                                             &DBLookupComboBox10})
        c->bounds.width = 280;
    DBCheckBox2.valueChecked = "True";
    DBCheckBox2.valueUnchecked = "False";
    DBCheckBox2.onClick = [this] { modified = true; };

    // The lookups: what each shows, and what Backspace or Delete in it clears.
    struct Ricerca {
        ui::DBLookupComboBox& box;
        const char* campo;
        const char* chiave;
        const char* elenco;
        db::DataSource& lista;
        std::vector<const char*> svuota;
    };
    for (const Ricerca& r :
         {Ricerca{DBLookupComboBox1, "Iva_ID", "Id", "Descrizione", form_DB->SourceIva, {"AliquotaIva", "Iva_ID"}},
          Ricerca{DBLookupComboBox5, "Reparto", "Descrizione", "Descrizione", form_DB->SourceReparti, {"Reparto"}},
          Ricerca{DBLookupComboBox10, "ContabilitaConti_ID", "Id", "Conto", form_DB->SourceContabilitaCercaConti,
                  {"ContabilitaConti_ID"}}}) {
        r.box.setDataSource(&form_DB->SourceMovimentiCarico);
        r.box.setDataField(r.campo);
        r.box.keyField = r.chiave;
        r.box.listField = r.elenco;
        r.box.setListSource(&r.lista);
        r.box.onClick = [this] { modified = true; };
        r.box.onKeyDown = [this, &box = r.box, colonne = r.svuota](ui::Key& key, ui::ShiftState) {
            if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
            key = ui::Key::None;
            if (!conRiga()) return;
            box.clearValue();
            riga().edit();
            for (const char* c : colonne) riga().fieldByName(c).clear();
            modified = true;
        };
    }
    DBLookupComboBox1.onClick = [this] { DBLookupComboBox1Click(); };

    BitBtn1.hint = "Calcola il Valore Unitario e l'Imponibile";
    BitBtn2.hint = "Calcola il Valore Unitario";
    SpeedButton14.hint = "Cerca il tipo di Conto";
    for (ui::SpeedButton* b : {&BitBtn1, &BitBtn2, &SpeedButton14}) b->showHint = true;
    BitBtn1.tabStop = BitBtn2.tabStop = false;
    BitBtn1.onClick = [this] { BitBtn1Click(); };
    BitBtn2.onClick = [this] { BitBtn2Click(); };
    SpeedButton14.onClick = [this] { SpeedButton14Click(); };
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBEdit2, &DBEdit6, &DBEdit5, &DBEdit3, &DBEdit7,
                                                             &DBEdit9, &DBLookupComboBox1})
        c->onExit = [this] { CalcoloClick(); };
}

bool TfrmModificaCaricoRighe::conRiga() const { return riga().active() && !riga().isEmpty(); }

LinesDocumentEditor* TfrmModificaCaricoRighe::editore() {
    return dynamic_cast<LinesDocumentEditor*>(application().findForm("frmCarico"));
}

purchases::RigaCaricoDaSalvare TfrmModificaCaricoRighe::valori() {
    db::Query& r = riga();
    r.updateRecord();
    purchases::RigaCaricoDaSalvare v;
    v.id = chiave("ID");
    v.fatturaId = r.fieldByName("Fattura_ID").asLargeInt();
    v.numeroRiga = chiave("NumeroRiga");
    v.codice = r.fieldByName("Codice").asString();
    v.descrizione = r.fieldByName("Descrizione").asString();
    if (!r.fieldByName("Um").isNull()) v.quantita = r.fieldByName("Um").asFloat();
    v.valoreUnitario = valore("ValoreUnitario");
    const char* sconti[4] = {"Sconto", "Sconto2", "Sconto3", "Sconto4"};
    for (int k = 0; k < 4; ++k) v.sconti[k] = valore(sconti[k]);
    v.ivaId = chiave("Iva_ID");
    v.aliquotaIva = valore("AliquotaIva");
    v.reparto = r.fieldByName("Reparto").asString();
    v.omaggio = r.fieldByName("Omaggio").asBoolean();
    v.contoId = chiave("ContabilitaConti_ID");
    v.articoloId = chiave("Articolo_ID");
    v.tipoRiga = r.fieldByName("TipoRiga").asString();
    return v;
}

void TfrmModificaCaricoRighe::editLine(bool fresh) {
    if (!conRiga()) return;
    RigaCaricoNonValida = false;
    modified = fresh;
    spdAnnulla.setVisible(fresh);
    try {
        showModal();
    } catch (...) {
        spdAnnulla.setVisible(false);
        throw;
    }
    spdAnnulla.setVisible(false);
    // the window closes only after a save, a drop or without changes: nothing typed is left pending
    if (riga().active() && riga().state() != db::DataSetState::Browse) riga().cancel();
}

void TfrmModificaCaricoRighe::CalcoloClick() {
    if (!conRiga() || DBLookupComboBox1.text().empty() || DBEdit6.text().empty()) return;
    const purchases::RigaCaricoDaSalvare v = valori();
    // at the line's own rate, as the save stores it
    const purchases::ImportiRigaCarico importi =
        purchases::CalcolaImportiRigaCarico(v.quantita.value_or(0), v.valoreUnitario, v.sconti, v.aliquotaIva);
    riga().edit();
    riga().fieldByName("TotaleImponibile").setAsFloat(importi.totaleImponibile);
    riga().fieldByName("PrezzoCompleto").setAsFloat(importi.prezzoCompleto);
    modified = true;
}

void TfrmModificaCaricoRighe::BitBtn1Click() {
    if (!conRiga()) return;
    modified = true;
    const purchases::RigaCaricoDaSalvare v = valori();
    db::Query& o = form_DB->TableOpzioni;
    double aliquota = !o.active() || o.isEmpty() ? 0 : o.fieldByName("AliquotaIva").asFloat();
    if (!riga().fieldByName("AliquotaIva").isNull()) aliquota = v.aliquotaIva;
    double sconti[4];
    for (int k = 0; k < 4; ++k) sconti[k] = v.sconti[k] > 0 ? v.sconti[k] : 0;
    const double quantita = v.quantita.value_or(0) > 0 ? *v.quantita : 0;
    if (riga().fieldByName("PrezzoCompleto").isNull()) return avviso(application(), kMancaValoreIvato);
    const std::optional<double> unitario =
        purchases::ValoreUnitarioDaTotale(quantita, valore("PrezzoCompleto"), aliquota, sconti);
    if (!unitario) return avviso(application(), purchases::kScontoTroppoAlto);
    riga().edit();
    riga().fieldByName("ValoreUnitario").setAsFloat(*unitario);
    riga().fieldByName("TotaleImponibile")
        .setAsFloat(purchases::CalcolaImportiRigaCarico(quantita, *unitario, sconti, aliquota).totaleImponibile);
}

void TfrmModificaCaricoRighe::BitBtn2Click() {
    if (!conRiga()) return;
    const purchases::RigaCaricoDaSalvare v = valori();
    const std::optional<double> unitario =
        purchases::ValoreUnitarioDaImponibile(v.quantita.value_or(0), valore("TotaleImponibile"), v.sconti);
    if (!unitario) return avviso(application(), purchases::kScontoTroppoAlto);
    riga().edit();
    riga().fieldByName("ValoreUnitario").setAsFloat(*unitario);
    CalcoloClick();
    modified = true;
}

void TfrmModificaCaricoRighe::DBLookupComboBox1Click() {
    if (!conRiga()) return;
    db::Query& iva = form_DB->TableIva;
    modified = true;
    if (!iva.active() || iva.isEmpty()) return;
    riga().edit();
    riga().fieldByName("AliquotaIva").setValue(iva.fieldByName("Iva").value());
    riga().fieldByName("Iva_ID").setValue(iva.fieldByName("Id").value());
    CalcoloClick();
}

void TfrmModificaCaricoRighe::SpeedButton14Click() {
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

void TfrmModificaCaricoRighe::spdSalvaClick() {
    if (!conRiga()) return;
    RigaCaricoNonValida = false;
    const purchases::RigaCaricoDaSalvare v = valori();
    purchases::EsitoRigaCarico e;
    try {
        e = purchases::SalvaRigaCarico(form_DB->Connessione, v,
                                       {.aggiornaPrezzi = opzione("AggiornaPrezzi_FatturaAcquisto"),
                                        .aggiornaDataInserimento = opzione("AggiornaDataInserimento_DocumentiAcquisto"),
                                        .duplicaPrimaNota = opzione("DuplicaFatturazioneInPrimaNota")});
    } catch (const db::DatabaseError& errore) {
        // nothing of the line reached the archive: it stays as typed
        RigaCaricoNonValida = true;
        SegnalaSalvataggioFallito(errore);
        return;
    }
    if (!e.rifiuto.empty()) {
        // the line stays as typed, unposted
        avviso(application(), e.rifiuto);
        RigaCaricoNonValida = true;
        (v.quantita ? DBEdit5 : DBEdit2).setFocus();
        return;
    }
    riga().cancel();
    modified = false;
    // the stock and prices follow the archive: the articles' list shows what the save wrote
    if (form_DB->Table1.active()) form_DB->Table1.refresh();
    riga().requery();
    riga().locate("ID", db::Value(e.id));
    if (LinesDocumentEditor* editor = editore()) editor->recalculateTotals();
}

void TfrmModificaCaricoRighe::btnControlloClick() {
    if (!conRiga()) return;
    riga().updateRecord();
    if (riga().state() == db::DataSetState::Browse) return;
    // a quantity changed without anything marking the line: saved as any change, its stock by the difference
    db::Query stored(&form_DB->Connessione);
    stored.sql.setText("SELECT Um FROM Movimenti WHERE ID = " + std::to_string(riga().fieldByName("ID").asLargeInt()));
    stored.open();
    if (stored.isEmpty()) return;
    const double prima = stored.fields(0).isNull() ? 0 : stored.fields(0).asFloat();
    if (prima != valore("Um")) spdSalvaClick();
}

void TfrmModificaCaricoRighe::spdIndietroClick() {
    if (modified) spdSalvaClick();
    if (RigaCaricoNonValida) return;
    btnControlloClick();
    if (!RigaCaricoNonValida) close();
}

void TfrmModificaCaricoRighe::spdAnnullaClick() {
    RigaCaricoNonValida = false;
    modified = false;
    if (conRiga() && riga().state() != db::DataSetState::Browse) riga().cancel();
    if (LinesDocumentEditor* editor = editore()) {
        const bool prima = EliminaSenzaConferma;
        EliminaSenzaConferma = true;
        try {
            editor->deleteCurrentLine();
        } catch (...) {
            EliminaSenzaConferma = prima;
            throw;
        }
        EliminaSenzaConferma = prima;
    }
    close();
}
