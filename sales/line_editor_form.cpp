/*
 * Runs the window that edits the current row of a document's line query, with the differences
 * between document kinds taken from TipoEditorRiga. mostraRiga shows it modally; while it is open
 * the handlers write into the row through riga(), recompute the total and set `modified`. Indietro
 * saves when `modified` is set and closes unless rigaNonValida reports a refusal, while Annulla
 * deletes a line that was just added. The save checks the line, then stores it with its stock
 * movement in one transaction, and only after that are the document's totals recomputed.
 */
#include "sales/line_editor_form.h"

#include "platform/db/connection.h"
#include "shared/Tform_DB.h"
#include "shared/account_picker.h"
#include "shared/form_services.h"
#include "shared/line_helpers.h"
#include "shared/list_card.h"
#include "shared/record_persistence.h"

namespace sales {

namespace {

// Keeps a null column apart from a stored 0, so the line rules can tell an empty field from a
// typed zero.
std::optional<double> numero(db::Query& q, const char* colonna) {
    const db::Field& f = q.fieldByName(colonna);
    if (f.isNull()) return std::nullopt;
    return f.asFloat();
}

void avviso(ui::Application& app, const std::string& testo) {
    app.messageBox(testo, "Messaggio di avviso", ui::MB_OK);
}

// Shows the stock the archive holds, unless the article list is being edited.
void rileggiArticoli() {
    db::Query& articoli = form_DB->Table1;
    if (articoli.active() && articoli.state() == db::DataSetState::Browse) articoli.refresh();
}

}  // namespace

// The form keeps a reference to `tipo`, which must therefore outlive it. The initialisers read the
// parameter and not tipo_, because tipo_ is declared after the controls and is not yet bound while
// they are built.
LineEditorForm::LineEditorForm(ui::Application& app, const TipoEditorRiga& tipo)
    : ui::Form(app, tipo.istanza),
      DBEdit8(&Panel1, "DBEdit8", &tipo.sorgente(), "Codice"),
      DBEdit7(&Panel1, "DBEdit7", &tipo.sorgente(), "NumeroRiga"),
      DBMemo1(&Panel1, "DBMemo1", &tipo.sorgente(), "Descrizione"),
      DBEdit2(&Panel1, "DBEdit2", &tipo.sorgente(), "Um"),
      DBEdit6(&Panel1, "DBEdit6", &tipo.sorgente(), "ValoreUnitario"),
      DBEdit5(&Panel1, "DBEdit5", &tipo.sorgente(), "Sconto"),
      DBEdit4(&Panel1, "DBEdit4", &tipo.sorgente(), "ValoreTotale"),
      Label10(&Panel1, "Label10", tipo.etichettaConto),
      DBEdit9(&Panel1, "DBEdit9", &tipo.sorgente(), "DataInizioPeriodo"),
      DBEdit10(&Panel1, "DBEdit10", &tipo.sorgente(), "DataFinePeriodo"),
      DBEdit11(&Panel1, "DBEdit11", &tipo.sorgente(), "RiferimentoAmministrazione"),
      DBEditNote(&Panel1, tipo.nomeNote, &tipo.sorgente(), "Note"),
      tipo_(tipo) {
    setCaption(tipo.titolo);
    position = ui::FormPosition::ScreenCenter;
    borderIcons = ui::BorderIcons::helpOnly();
    helpContext = tipo.contestoAiuto;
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
        {&Label11, &DBEdit9}, {&Label12, &DBEdit10}, {&Label13, &DBEdit11}, {&Label14, &DBEditNote}};
    for (auto [etichetta, campo] : etichette) etichetta->focusControl = campo;
    for (ui::DBEdit* e : {&DBEdit2, &DBEdit6, &DBEdit5, &DBEdit4}) e->numeric = true;
    DBMemo1.bounds.width = 360;
    DBMemo1.bounds.height = 60;
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBLookupComboBox1, &DBLookupComboBox5,
                                                             &DBLookupComboBox10, &DBEdit11, &DBEditNote})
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
                                     {"AliquotaIva", "Iva_Id"}, tipo.svuotaIvaRicalcola},
                             Ricerca{DBLookupComboBox5, "Reparto", "Descrizione", "Descrizione",
                                     form_DB->SourceReparti, {"Reparto"}, false},
                             Ricerca{DBLookupComboBox10, "ContabilitaConti_ID", "Id", "Conto",
                                     form_DB->SourceContabilitaCercaConti, {"ContabilitaConti_ID"}, false}}) {
        r.box.setDataSource(&tipo.sorgente());
        r.box.setDataField(r.campo);
        r.box.keyField = r.chiave;
        r.box.listField = r.elenco;
        r.box.setListSource(&r.lista);
        r.box.onClick = [this] { modified = true; };
        // The column names are copied into a vector because the list behind `svuota` does not
        // outlive this loop, while the handler lasts as long as the box. The box itself is a
        // member of the form and can be held by reference.
        r.box.onKeyDown = [this, &box = r.box, colonne = std::vector<const char*>(r.svuota),
                           ricalcola = r.ricalcola](ui::Key& key, ui::ShiftState) {
            if (key == ui::Key::Backspace || key == ui::Key::Delete) clearOnKey(box, colonne, ricalcola);
        };
    }
    // Replaces the plain handler the loop has just given this box, so it must stay after the loop;
    // otherwise choosing a rate would set `modified` without copying the rate or recomputing the
    // total.
    DBLookupComboBox1.onClick = [this] { DBLookupComboBox1Click(); };

    BitBtn1.hint = "Calcola il Valore Unitario";
    BitBtn1.showHint = true;
    BitBtn1.onClick = [this] { BitBtn1Click(); };
    SpeedButton14.hint = "Cerca il tipo di Conto";
    SpeedButton14.showHint = true;
    SpeedButton14.onClick = [this] { SpeedButton14Click(); };

    // DBEdit4, the total, is not in this list: leaving it does not overwrite a total typed there,
    // from which Calcola can then work back the unit price.
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBEdit2, &DBEdit6, &DBEdit5, &DBLookupComboBox1})
        c->onExit = [this] { CalcoloClick(); };
}

bool LineEditorForm::conRiga() const { return riga().active() && !riga().isEmpty(); }

// Does nothing without a current row. Both flags are set anew here because the same form serves
// one line after another, and a refusal left from the previous line would keep Indietro from
// closing.
void LineEditorForm::mostraRiga(bool fresh) {
    if (!conRiga()) return;
    db::Query& r = riga();
    rigaNonValida = false;
    modified = fresh;
    spdAnnulla.setVisible(fresh);
    try {
        showModal();
    } catch (...) {
        // Annulla is hidden on the failing path too, or it would still be offered when the window
        // next opens on an existing line.
        spdAnnulla.setVisible(false);
        throw;
    }
    spdAnnulla.setVisible(false);
    // The window closes only after a save, a drop or without changes: nothing typed is left pending.
    if (r.active() && r.state() != db::DataSetState::Browse) r.cancel();
}

// The record is updated from the controls before it is read, so the calculations and the checks
// work on what is on screen.
sales::RigaInModifica LineEditorForm::valori() {
    db::Query& r = riga();
    r.updateRecord();
    return {numero(r, "Um"),          numero(r, "ValoreUnitario"), numero(r, "Sconto"),
            numero(r, "AliquotaIva"), numero(r, "ValoreTotale"),   r.fieldByName("Descrizione").asString()};
}

// When the line rules give no total, ValoreTotale stays as it is. With quantitaVuotaUno, an empty
// quantity and a unit price of 10 are computed as 1 x 10 before discount and VAT; the 1 exists
// only in the local copy, and Um stays empty.
void LineEditorForm::CalcoloClick() {
    if (!conRiga()) return;
    sales::RigaInModifica v = valori();
    if (tipo_.quantitaVuotaUno && !v.quantita) v.quantita = 1;
    const std::optional<double> totale = sales::TotaleRigaInModifica(v);
    if (!totale) return;
    db::Query& r = riga();
    r.edit();
    r.fieldByName("ValoreTotale").setAsFloat(*totale);
    modified = true;
}

void LineEditorForm::BitBtn1Click() {
    if (!conRiga()) return;
    modified = true;
    db::Query& opzioni = form_DB->TableOpzioni;
    if (!opzioni.active()) opzioni.open();
    // Without an options row the rate handed to the price calculation is 0.
    const double aliquotaOpzioni = opzioni.isEmpty() ? 0 : opzioni.fieldByName("AliquotaIva").asFloat();
    double prezzo = 0;
    try {
        prezzo = sales::ValoreUnitarioDaTotale(valori(), aliquotaOpzioni);
    } catch (const sales::RigaNonValida& e) {
        // The price is computed before the row is touched, so a refusal leaves the line's unit
        // price unchanged.
        avviso(application(), e.what());
        return;
    }
    db::Query& r = riga();
    r.edit();
    r.fieldByName("ValoreUnitario").setAsFloat(prezzo);
}

void LineEditorForm::DBLookupComboBox1Click() {
    if (!conRiga()) return;
    modified = true;
    db::Query& iva = form_DB->TableIva;
    if (!iva.active() || iva.isEmpty()) return;
    db::Query& r = riga();
    r.edit();
    // Rate and key are both copied from the current row of TableIva, so the line holds its own
    // copy of the rate. They must be set before CalcoloClick, which reads AliquotaIva from the
    // line and not from the VAT table.
    r.fieldByName("AliquotaIva").setValue(iva.fieldByName("Iva").value());
    r.fieldByName("Iva_Id").setValue(iva.fieldByName("Id").value());
    CalcoloClick();
}

void LineEditorForm::clearOnKey(ui::DBLookupComboBox& box, const std::vector<const char*>& columns, bool recompute) {
    if (!conRiga()) return;
    box.clearValue();
    db::Query& r = riga();
    r.edit();
    // Emptying the box is not enough for the VAT lookup: it is bound to the key, and a copied
    // AliquotaIva left behind would still enter the calculations.
    for (const char* c : columns) r.fieldByName(c).clear();
    modified = true;
    if (recompute) CalcoloClick();
}

void LineEditorForm::SpeedButton14Click() {
    db::Query& moduli = form_DB->TableModuli;
    if (!moduli.active()) moduli.open();
    // The button does nothing unless the modules table has Contabilita switched on; only after
    // that is a missing account list reported to the user.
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

// Saves in a fixed order: check the typed values, compute the amounts, then move the stock and
// store the line together, and finally refresh the document's totals. Callers learn of a refusal
// from rigaNonValida, not from a return value. `modified` is cleared only on success, so a refused
// line is tried again at the next Indietro.
void LineEditorForm::spdSalvaClick() {
    if (!conRiga()) return;
    rigaNonValida = false;
    db::Query& r = riga();
    const sales::RigaInModifica v = valori();
    // A refused line stays as typed, unposted: nothing of it reaches the archive or the document's totals.
    if (const auto rifiuto = sales::ControllaRiga(v)) {
        avviso(application(), rifiuto->messaggio);
        rigaNonValida = true;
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
    bool registrata = false;
    {
        // The stored quantity, the line and its stock movement together: no other workstation writes in between.
        db::Transaction insieme(form_DB->Connessione);
        db::Query salvata(&form_DB->Connessione);
        // The old quantity comes from the table because the row in memory already holds the new
        // one. If 3 is stored and 5 was typed, QuantitaPrecedente receives 3 and 5. A missing row
        // or a null quantity is passed on as no value.
        salvata.sql.setText(std::string("SELECT Um FROM ") + tipo_.tabella + " WHERE IDX =" +
                            std::to_string(r.fieldByName("IDX").asLargeInt()));
        salvata.open();
        const std::optional<double> quantitaSalvata =
            salvata.isEmpty() || salvata.fields(0).isNull() ? std::nullopt : std::optional(salvata.fields(0).asFloat());
        if (!tipo_.soloTipoN || r.fieldByName("TipoRiga").asString() == "N")
            AggiornaGiacenzaRiga(r, form_DB->Table1, tipo_.direzioneGiacenza,
                                 sales::QuantitaPrecedente(quantitaSalvata, *v.quantita));
        // The stock has already been moved at this point. When SalvaRecord returns false the
        // commit is skipped, and the end of the block undoes the movement as well.
        registrata = SalvaRecord(r, "IDX");
        if (registrata) insieme.commit();
    }
    if (!registrata) {
        // The user was told why; the line stays as typed and the stock as it was.
        rigaNonValida = true;
        // The article list is read again only after the block has ended the transaction, so it
        // shows the stock without the movement that was undone.
        rileggiArticoli();
        return;
    }
    modified = false;
    if (r.state() != db::DataSetState::Browse) r.cancel();  // the posted line, no longer held in edit
    // Comes after the commit because the document's totals are computed from the stored lines.
    totaliDocumento();
}

void LineEditorForm::spdIndietroClick() {
    if (modified) spdSalvaClick();
    if (!rigaNonValida) close();
}

void LineEditorForm::spdAnnullaClick() {
    rigaNonValida = false;
    modified = false;
    // Pending changes are dropped first, so the deletion starts from a row that is no longer being
    // edited.
    if (conRiga() && riga().state() != db::DataSetState::Browse) riga().cancel();
    EliminaSenzaConferma = true;
    bool eliminata = false;
    try {
        eliminata = eliminaRigaDalDocumento();
    } catch (...) {
        // EliminaSenzaConferma is shared beyond this form and is reset on every path; left set, it
        // would let later deletions go through without a question.
        EliminaSenzaConferma = false;
        throw;
    }
    EliminaSenzaConferma = false;
    // Without the document's editor nothing was deleted, so the window stays open on the line.
    if (!eliminata) return FunzioneNonDisponibile(application());
    close();
}

}  // namespace sales
