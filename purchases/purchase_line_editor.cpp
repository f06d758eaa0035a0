/*
 * Builds and runs the modal window that edits the current line of a purchase document, shaped by a
 * RigheAcquisto declaration that says which optional fields the kind has. The constructor creates
 * the controls, binds them to the line's columns and wires the buttons; editLine then shows the
 * window over the current row. Leaving a quantity, price, discount or rate field, choosing a rate
 * or working back from the taxable amount all lead to CalcoloClick, which derives the amounts. Two
 * flags steer the exit: `modified` asks for a save, and `rifiutata` keeps the window open.
 */
#include "purchases/purchase_line_editor.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/query.h"
#include "purchases/purchase_rows.h"
#include "documents/field_spec.h"
#include "shared/Tform_DB.h"
#include "shared/account_picker.h"
#include "shared/form_services.h"
#include "shared/list_card.h"

namespace purchases {

namespace {

struct Importi {
    std::optional<double> quantita;
    double valoreUnitario;
    double sconti[4];
    double aliquotaIva;
};

}  // namespace

// Controls the kind does not show stay null, so later code tests them before use. The description
// is either a single-line box or a memo, never both. The taxable-amount and account controls are
// created by testing their label's pointer, so etichettaImponibile and etichettaConto must be
// declared before them in the class: members are initialised in declaration order.
EditorRigheAcquisto::EditorRigheAcquisto(ui::Application& app, const RigheAcquisto& d)
    : ui::Form(app, d.nome),
      omaggio(d.omaggio ? std::make_unique<ui::DBCheckBox>(&Panel1, "DBCheckBox2", "Omaggio") : nullptr),
      etichettaNumeroRiga(d.numeroRiga ? std::make_unique<ui::Label>(&Panel1, "Label11", "Numero riga") : nullptr),
      numeroRiga(d.numeroRiga ? std::make_unique<ui::DBEdit>(&Panel1, "DBEdit11") : nullptr),
      descrizione(d.memo ? nullptr : std::make_unique<ui::DBEdit>(&Panel1, "DBEdit1")),
      memo(d.memo ? std::make_unique<ui::DBMemo>(&Panel1, "DBMemo1") : nullptr),
      etichettaImponibile(d.etichettaImponibile[0]
                              ? std::make_unique<ui::Label>(&Panel1, d.etichettaImponibile[0], d.etichettaImponibile[1])
                              : nullptr),
      imponibile(etichettaImponibile ? std::make_unique<ui::DBEdit>(&Panel1, "DBEdit10") : nullptr),
      calcolaDaImponibile(etichettaImponibile ? std::make_unique<ui::SpeedButton>(&Panel1, "BitBtn2", "Calcola")
                                              : nullptr),
      Label4(&Panel1, "Label4", d.etichettaTotale),
      etichettaReparto(d.reparto ? std::make_unique<ui::Label>(&Panel1, "Label9", "Reparto") : nullptr),
      reparto(d.reparto ? std::make_unique<ui::DBLookupComboBox>(&Panel1, "DBLookupComboBox5") : nullptr),
      etichettaConto(d.etichettaConto[0]
                         ? std::make_unique<ui::Label>(&Panel1, d.etichettaConto[0], d.etichettaConto[1])
                         : nullptr),
      conto(etichettaConto ? std::make_unique<ui::DBLookupComboBox>(&Panel1, "DBLookupComboBox10") : nullptr),
      cercaConto(etichettaConto ? std::make_unique<ui::SpeedButton>(&Panel1, "SpeedButton14", "...") : nullptr),
      etichettaNote(d.note ? std::make_unique<ui::Label>(&Panel1, "Label7", "Note") : nullptr),
      note(d.note ? std::make_unique<ui::DBEdit>(&Panel1, "DBEdit1") : nullptr),
      d_(d) {
    setCaption(d.titolo);
    position = ui::FormPosition::ScreenCenter;
    borderIcons = ui::BorderIcons::helpOnly();
    helpContext = d.aiuto;
    conventions = {.focusColour = true, .arrowKeys = true, .marksModified = true};
    clientWidth = d.larghezza;
    collegaCampi();
    collegaFinestra();
    collegaPulsanti();
}

void EditorRigheAcquisto::collegaFinestra() {
    ToolBar1.align = ui::Align::Top;
    Panel1.align = ui::Align::Client;
    spdAnnulla.hint = listcard::hintAnnulla;
    spdSalva.hint = listcard::hintSalva;
    // Annulla becomes visible only in editLine, for a fresh line.
    spdAnnulla.setVisible(false);
    spdSalva.setVisible(false);
    spdAnnulla.onClick = [this] { spdAnnullaClick(); };
    spdSalva.onClick = [this] { spdSalvaClick(); };
    spdHelp.onClick = [this] { listcard::pressHelpKey(*this); };
    spdIndietro.onClick = [this] { spdIndietroClick(); };
    for (ui::SpeedButton* b : {&spdAnnulla, &spdSalva, &spdHelp, &spdIndietro}) b->showHint = true;
    // The button is hidden and out of the tab order; the same calculation runs by itself when the
    // fields it depends on are left.
    Calcolo.setVisible(false);
    Calcolo.tabStop = false;
    Calcolo.onClick = [this] { CalcoloClick(); };
}

void EditorRigheAcquisto::collegaCampi() {
    // Each field with its column and the label naming it, a lookup with what Backspace or Delete in it clears; a
    // field the kind does not show has none of them. A rate chosen is copied into the line by DBLookupComboBox1Click.
    const sales::Ricerca iva{"Iva_ID", &form_DB->SourceIva, "Id", "Descrizione"};
    // The line stores the department by its description and not by an id, so the key column and
    // the column shown are the same.
    const sales::Ricerca repartoScelto{"Reparto", &form_DB->SourceReparti, "Descrizione", "Descrizione"};
    const sales::Ricerca contoScelto{"ContabilitaConti_ID", &form_DB->SourceContabilitaCercaConti, "Id", "Conto"};
    // Rows whose control is null belong to fields this kind lacks and are skipped at the end of
    // the loop. Panel2 has no column: it only places the box holding the four discounts beside its
    // label.
    for (const sales::FieldSpec& f : std::initializer_list<sales::FieldSpec>{
             {nullptr, {omaggio.get(), "Omaggio"}},
             {&Label8, {&DBEdit8, "Codice"}},
             {etichettaNumeroRiga.get(), {numeroRiga.get(), "NumeroRiga"}},
             {&Label1, {memo ? static_cast<ui::Control*>(memo.get()) : descrizione.get(), "Descrizione"}},
             {&Label2, {&DBEdit2, "Um"}},
             {&Label6, {&DBEdit6, "ValoreUnitario"}},
             {&Label5, {&Panel2}},
             {nullptr, {&DBEdit5, "Sconto"}},
             {nullptr, {&DBEdit3, "Sconto2"}},
             {nullptr, {&DBEdit7, "Sconto3"}},
             {nullptr, {&DBEdit9, "Sconto4"}},
             {etichettaImponibile.get(), {imponibile.get(), "TotaleImponibile"}},
             {&Label3, &DBLookupComboBox1, {"Iva_ID", "AliquotaIva"}, &iva},
             {&Label4, {&DBEdit4, d_.colonnaTotale}},
             {etichettaConto.get(), conto.get(), {"ContabilitaConti_ID"}, &contoScelto},
             {etichettaReparto.get(), reparto.get(), {"Reparto"}, &repartoScelto},
             {etichettaNote.get(), {note.get(), "Note"}}})
        if (f.campo.controllo) sales::CollegaCampi(*this, d_.sorgente, {f});
    DBLookupComboBox1.onClick = [this] { DBLookupComboBox1Click(); };

    // imponibile is null for kinds without a taxable-amount box, hence the test inside the loop.
    for (ui::DBEdit* e : {&DBEdit2, &DBEdit6, &DBEdit5, &DBEdit3, &DBEdit7, &DBEdit9, imponibile.get(), &DBEdit4})
        if (e) e->numeric = true;
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBEdit5, &Label12, &DBEdit3, &Label13, &DBEdit7,
                                                             &Label14, &DBEdit9}) {
        c->align = ui::Align::Left;
        c->bounds.width = 50;
    }
    // Narrows the separators after the loop above gave them 50 like the boxes: four boxes of 50
    // and three labels of 14 take 242 of the panel's 320.
    for (ui::Label* l : {&Label12, &Label13, &Label14}) l->bounds.width = 14;
    Panel2.bounds.width = 320;
    Panel2.bounds.height = 24;
    if (omaggio) {
        omaggio->valueChecked = "True";
        omaggio->valueUnchecked = "False";
        omaggio->onClick = [this] { modified = true; };
    }
    // The taxable amount and the total are left out on purpose. They are results of CalcoloClick,
    // and recalculating on leaving them would overwrite a figure just typed, before the Calcola
    // button could work back from it to the unit price.
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBEdit2, &DBEdit6, &DBEdit5, &DBEdit3, &DBEdit7,
                                                             &DBEdit9, &DBLookupComboBox1})
        c->onExit = [this] { CalcoloClick(); };
}

void EditorRigheAcquisto::collegaPulsanti() {
    BitBtn1.hint = "Calcola il Valore Unitario";
    BitBtn1.showHint = true;
    BitBtn1.onClick = [this] { BitBtn1Click(); };
    if (calcolaDaImponibile) {
        calcolaDaImponibile->hint = "Calcola il Valore Unitario";
        calcolaDaImponibile->showHint = true;
        calcolaDaImponibile->onClick = [this] { BitBtn2Click(); };
    }
    if (cercaConto) {
        cercaConto->hint = "Cerca il tipo di Conto";
        cercaConto->showHint = true;
        cercaConto->onClick = [this] { SpeedButton14Click(); };
    }
}

bool EditorRigheAcquisto::conRiga() const { return riga().active() && !riga().isEmpty(); }

// An empty column gives nullopt and not zero, because CalcoloClick treats a missing quantity
// differently from a quantity of 0.
std::optional<double> EditorRigheAcquisto::campo(const char* colonna) const {
    const db::Field& f = riga().fieldByName(colonna);
    if (f.isNull()) return std::nullopt;
    return f.asFloat();
}

std::optional<long long> EditorRigheAcquisto::chiave(const char* colonna) const {
    const db::Field& f = riga().fieldByName(colonna);
    if (f.isNull()) return std::nullopt;
    return f.asLargeInt();
}

void EditorRigheAcquisto::avviso(const std::string& testo) {
    application().messageBox(testo, "Messaggio di avviso", ui::MB_OK);
}

void EditorRigheAcquisto::editLine(bool fresh, bool modificata) {
    if (!conRiga()) return;
    // Both flags are reset for each line, since the form object is reused and would otherwise
    // carry over the outcome of the previous one. `modificata` lets the caller open a line that
    // already counts as changed.
    rifiutata = false;
    modified = modificata;
    spdAnnulla.setVisible(fresh);
    // Annulla is hidden again on an exception too, so it cannot show up on the next line, which
    // may not be fresh.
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

void EditorRigheAcquisto::CalcoloClick() {
    // Without a rate or a unit price there is nothing to compute, and the amounts already in the
    // line stay as they are.
    if (!conRiga() || DBLookupComboBox1.text().empty() || DBEdit6.text().empty()) return;
    // Brings what has just been typed into the record, because the values below are read from its
    // fields and not from the boxes.
    riga().updateRecord();
    double sconti[4];
    const char* colonne[4] = {"Sconto", "Sconto2", "Sconto3", "Sconto4"};
    for (int k = 0; k < 4; ++k) sconti[k] = valore(colonne[k]);
    const std::optional<double> quantita = campo("Um");
    const double unitario = valore("ValoreUnitario");
    const double aliquota = valore("AliquotaIva");
    // at the line's own rate, as the save stores it; an empty quantity has no taxable amount
    const ImportiRigaCarico netto = CalcolaImportiRigaCarico(quantita.value_or(0), unitario, sconti, aliquota);
    // The two calls differ only when the quantity is empty. If quantitaVuota is 1 and the unit
    // price 10, the taxable amount is worked out on 0 pieces and the total on 1 piece at 10 plus
    // VAT. With a quantity filled in, both use the same figures.
    const ImportiRigaCarico totale =
        CalcolaImportiRigaCarico(quantita.value_or(d_.quantitaVuota), unitario, sconti, aliquota);
    riga().edit();
    riga().fieldByName("TotaleImponibile").setAsFloat(netto.totaleImponibile);
    riga().fieldByName(d_.colonnaTotale).setAsFloat(totale.prezzoCompleto);
    modified = true;
}

void EditorRigheAcquisto::BitBtn2Click() {
    if (!conRiga()) return;
    riga().updateRecord();
    double sconti[4];
    const char* colonne[4] = {"Sconto", "Sconto2", "Sconto3", "Sconto4"};
    for (int k = 0; k < 4; ++k) sconti[k] = valore(colonne[k]);
    // Runs the calculation backwards, from the taxable amount, quantity and discounts to the unit
    // price. When no price can be derived the user is warned and the line is left unchanged.
    const std::optional<double> unitario =
        ValoreUnitarioDaImponibile(campo("Um").value_or(0), valore("TotaleImponibile"), sconti);
    if (!unitario) return avviso(kScontoTroppoAlto);
    riga().edit();
    riga().fieldByName("ValoreUnitario").setAsFloat(*unitario);
    // Derives the amounts again from the new price, so that they agree with it. `modified` is set
    // afterwards as well, because CalcoloClick returns early when the line has no rate.
    CalcoloClick();
    modified = true;
}

void EditorRigheAcquisto::DBLookupComboBox1Click() {
    if (!conRiga()) return;
    db::Query& iva = form_DB->TableIva;
    modified = true;
    // The rate is taken from the current row of the VAT table, which must therefore be the one
    // just chosen in the box.
    if (!iva.active() || iva.isEmpty()) return;
    riga().edit();
    // The percentage is copied beside the key, so the line calculates with its own rate and not
    // with whatever the VAT table holds later.
    riga().fieldByName("AliquotaIva").setValue(iva.fieldByName("Iva").value());
    riga().fieldByName("Iva_ID").setValue(iva.fieldByName("Id").value());
    CalcoloClick();
}

void EditorRigheAcquisto::SpeedButton14Click() {
    db::Query& moduli = form_DB->TableModuli;
    if (!moduli.active()) moduli.open();
    // The account can be looked up only when the accounting module is switched on; otherwise the
    // button does nothing.
    if (!conRiga() || moduli.isEmpty() || !moduli.fieldByName("Contabilita").asBoolean()) return;
    if (!application().findForm("frmGrigliaContabilitaConti")) return FunzioneNonDisponibile(application());
    // Leaving the picker without a choice keeps the line's account and does not mark the line as
    // changed.
    if (const std::optional<long long> scelto = ScegliConto(application())) {
        riga().edit();
        riga().fieldByName("ContabilitaConti_ID").setValue(db::Value(*scelto));
        modified = true;
    }
}

void EditorRigheAcquisto::spdIndietroClick() {
    // A refused save ends here with the window still open. controllaUscita runs even when nothing
    // was changed, and can refuse the exit in its turn.
    if (modified) spdSalvaClick();
    if (rifiutata) return;
    controllaUscita();
    if (!rifiutata) close();
}

void EditorRigheAcquisto::spdAnnullaClick() {
    // The flags are cleared and the pending edit is dropped before eliminaRigaNuova, so the new
    // line is removed without its unsaved values being stored first.
    rifiutata = false;
    modified = false;
    if (conRiga() && riga().state() != db::DataSetState::Browse) riga().cancel();
    eliminaRigaNuova();
    close();
}

}  // namespace purchases
