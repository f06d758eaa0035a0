/*
 * Binds the boxes of one card to whatever row Table2 holds, so a caller selects the row with
 * selezionaRiga first and opens the card with mostra second. The search buttons run another list
 * as a picker, put the row in edit, copy the chosen key into it and raise modified; the buttons
 * for a new party or its card open other forms and write nothing here. Storing the row is left to
 * salvataggio, which calls controllaRiga before it saves. Most choices come back through the
 * current record of a table in form_DB, so those tables are state shared with the lists.
 */
#include "accounting/TCassaDettaglio.h"

#include "accounting/form_helpers.h"
#include "registries/TAnaBanca.h"
#include "registries/TFornitori.h"
#include "registries/TfrmFornitDett.h"
#include "registries/TfrmClienti.h"
#include "registries/TfrmClientiDett.h"
#include "registries/TfrmGrigliaBanche.h"
#include "shared/Tform_DB.h"
#include "shared/account_picker.h"

TCassaDettaglio* CassaDettaglio = nullptr;

namespace {

// Reads form_DB at each call; a reference at namespace scope would dereference the pointer during
// static initialisation.
db::Query& riga() { return form_DB->Table2; }

}  // namespace

// form_DB must exist before the card is built, because the initialisers take the addresses of its
// sources and a reference to Table2. salvataggio is declared after ToolBar1 and Panel1 in the
// class, so both are constructed when it receives them.
TCassaDettaglio::TCassaDettaglio(ui::Application& app)
    : ui::Form(app, "CassaDettaglio"),
      DBEdit1(&Panel1, "DBEdit1", &form_DB->Source2, "Data"),
      DBEdit2(&Panel1, "DBEdit2", &form_DB->Source2, "Operazione"),
      DBEdit3(&Panel1, "DBEdit3", &form_DB->Source2, "Entrata"),
      DBEdit4(&Panel1, "DBEdit4", &form_DB->Source2, "Uscita"),
      DBEdit5(&Panel1, "DBEdit5", &form_DB->Source2, "Note"),
      DBCheckBox16(&Panel1, "DBCheckBox16", &form_DB->Source2, "Corrispettivi", "Corrispettivi"),
      salvataggio(*this, ToolBar1, {.query = riga(), .body = &Panel1, .check = [this] { return controllaRiga(); }}) {
    setCaption("Prima nota");
    helpContext = 7200;
    clientWidth = 640;
    clientHeight = 520;
    const std::pair<ui::Label*, ui::Control*> labels[] = {{&Label1, &DBEdit1},
                                                          {&Label2, &DBEdit2},
                                                          {&Label3, &DBEdit3},
                                                          {&Label4, &DBEdit4},
                                                          {&Label5, &DBEdit5},
                                                          {&Label6, &DBLookupComboBox2},
                                                          {&Label7, &DBLookupComboBox1},
                                                          {&Label8, &DBLookupComboBox6},
                                                          {&Label9, &DBLookupComboBox4},
                                                          {&Label10, &DBLookupComboBox5},
                                                          {&Label11, &DBLookupComboBox3},
                                                          {&Label12, &DBLookupComboBox7},
                                                          {&Label13, &DBLookupComboBox21}};
    for (auto [label, field] : labels) label->focusControl = field;
    DBEdit2.bounds.width = 360;
    DBEdit5.bounds.width = 360;
    DBEdit3.numeric = DBEdit4.numeric = true;

    // In these calls the first source and field say where the key is stored, the second source and
    // its two fields what is listed: here Cliente_id receives the Id of the chosen row while the
    // box shows NominativoVisualizzato.
    accounting::bindLookup(DBLookupComboBox2, form_DB->Source2, "Cliente_id", form_DB->Source7, "Id",
                           "NominativoVisualizzato");
    accounting::bindLookup(DBLookupComboBox1, form_DB->Source2, "Fornitore_id", form_DB->Source9, "Id", "Fornitore");
    accounting::bindLookup(DBLookupComboBox6, form_DB->Source2, "ModPagamento_Id", form_DB->SourceModPaga, "Id",
                           "Descrizione");
    accounting::bindLookup(DBLookupComboBox4, form_DB->Source2, "Banca_ID", form_DB->Source5, "ID", "Banca");
    // Key and shown field are both Descrizione, so the row stores the department's text and not an
    // id; renaming a department leaves older rows with the old text.
    accounting::bindLookup(DBLookupComboBox5, form_DB->Source2, "Reparto", form_DB->SourceReparti, "Descrizione",
                           "Descrizione");
    accounting::bindLookup(DBLookupComboBox3, form_DB->Source2, "Tipologia_ID", form_DB->SourceTipoPrimaNota, "Id",
                           "Descrizione");
    accounting::bindLookup(DBLookupComboBox7, form_DB->Source2, "ContabilitaConti_ID",
                           form_DB->SourceContabilitaCercaConti, "Id", "Conto");
    accounting::bindLookup(DBLookupComboBox21, form_DB->Source2, "Iva_Id", form_DB->SourceIva, "Id", "Descrizione");
    // Emptying the VAT box also empties the rate copied with it.
    DBLookupComboBox21.onKeyDown = [this](ui::Key& key, ui::ShiftState) {
        if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
        DBLookupComboBox21.clearValue();
        // The rate is written only when the row is already in edit or insert; in Browse it is left
        // as it is.
        if (riga().state() != db::DataSetState::Browse) riga().fieldByName("AliquotaIva").clear();
    };
    DBLookupComboBox21.onClick = [this] { DBLookupComboBox21Click(); };
    // Marks the card as changed on the click itself, since Indietro relies on that flag to decide
    // whether to save.
    DBCheckBox16.onClick = [this] { modified = true; };

    const std::pair<ui::SpeedButton*, const char*> hints[] = {
        {&SpeedButton2, "Nuovo cliente"},          {&SpeedButton4, "Scheda del cliente"},
        {&spdTrova, "Cerca il cliente"},           {&SpeedButton1, "Nuovo fornitore"},
        {&SpeedButton3, "Scheda del fornitore"},   {&SpeedButton7, "Cerca il fornitore"},
        {&SpeedButton5, "Scheda della banca"},     {&SpeedButton6, "Nuova banca"},
        {&SpeedButton14, "Cerca il tipo di Conto"}};
    for (auto [button, hint] : hints) {
        button->hint = hint;
        button->showHint = true;
    }
    const struct {
        ui::SpeedButton& button;
        void (TCassaDettaglio::*click)();
    } buttons[] = {
        {spdTrova, &TCassaDettaglio::spdTrovaClick},           {SpeedButton7, &TCassaDettaglio::SpeedButton7Click},
        {SpeedButton14, &TCassaDettaglio::SpeedButton14Click}, {SpeedButton2, &TCassaDettaglio::SpeedButton2Click},
        {SpeedButton1, &TCassaDettaglio::SpeedButton1Click},   {SpeedButton6, &TCassaDettaglio::SpeedButton6Click},
        {SpeedButton4, &TCassaDettaglio::SpeedButton4Click},   {SpeedButton3, &TCassaDettaglio::SpeedButton3Click},
        {SpeedButton5, &TCassaDettaglio::SpeedButton5Click}};
    // The member pointer is copied into the lambda because the array and the loop reference are
    // gone once the constructor returns.
    for (const auto& b : buttons) b.button.onClick = [this, click = b.click] { (this->*click)(); };
}

// Replaces what Table2 holds for everyone who uses it. The old filter goes first, as it could hide
// the row the new statement selects, and the query is closed before its text changes. The
// statement runs exactly as given.
void TCassaDettaglio::selezionaRiga(const std::string& istruzione) {
    riga().setFilter("");
    riga().close();
    riga().sql.setText(istruzione);
    riga().open();
}

// The enabled state is set on every call, in both directions, because the same card object is
// reused: after a document's row was shown locked, the next ordinary row would otherwise stay
// locked. With bloccata the notes, payment method, bank, department, type, account and VAT boxes
// are not disabled.
void TCassaDettaglio::mostra(bool bloccata, bool nuova) {
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBEdit1, &DBEdit2, &DBEdit3, &DBEdit4,
                                                              &DBLookupComboBox1, &DBLookupComboBox2})
        c->setEnabled(!bloccata);
    if (nuova)
        salvataggio.showOnNewRow();
    else
        salvataggio.show();
}

// Reports one problem at a time, in table order, and puts the focus on the box concerned. With
// both date and operation empty, only the date message appears; the operation is reported at the
// next attempt. The VAT rate is required only when Corrispettivi is ticked.
bool TCassaDettaglio::controllaRiga() {
    const struct {
        bool missing;
        const char* message;
        ui::Control& box;
    } checks[] = {
        {DBEdit1.text().empty(), "Attenzione manca la data", DBEdit1},
        {DBEdit2.text().empty(), "Attenzione manca l'Operazione", DBEdit2},
        {DBCheckBox16.checked() && DBLookupComboBox21.text().empty(), "Attenzione manca l'Aliquota Iva",
         DBLookupComboBox21},
    };
    for (const auto& c : checks) {
        if (!c.missing) continue;
        application().messageBox(c.message, "Messaggio di errore", ui::MB_OK);
        c.box.setFocus();
        return false;
    }
    return true;
}

// Copies the percentage next to the key, so the entry keeps the rate it was made with even if the
// VAT table changes later. A table row with Id 3 and Iva 22 gives Iva_Id 3 and AliquotaIva 22. It
// relies on TableIva standing on the chosen rate.
void TCassaDettaglio::DBLookupComboBox21Click() {
    riga().edit();
    riga().fieldByName("AliquotaIva").setValue(form_DB->TableIva.fieldByName("Iva").value());
    riga().fieldByName("Iva_Id").setValue(form_DB->TableIva.fieldByName("Id").value());
    modified = true;
}

void TCassaDettaglio::spdTrovaClick() {
    // A cancelled pick returns before edit(), so the row is neither put in edit nor marked as
    // changed. After a successful one the choice is read from the current record of Table7.
    if (!frmClienti->lista.pick()) return;
    riga().edit();
    riga().fieldByName("Cliente_id").setValue(form_DB->Table7.fieldByName("Id").value());
    modified = true;
}

void TCassaDettaglio::SpeedButton14Click() {
    // Unlike the customer and supplier pickers, this one hands back the key itself, and an empty
    // optional means that nothing was chosen.
    const std::optional<long long> conto = ScegliConto(application());
    if (!conto) return;
    riga().edit();
    riga().fieldByName("ContabilitaConti_ID").setValue(db::Value(*conto));
    modified = true;
}

// Cliente_id is not written here: a customer added this way still has to be chosen for the row.
void TCassaDettaglio::SpeedButton2Click() { frmClienti->lista.insert(); }

void TCassaDettaglio::SpeedButton6Click() { frmGrigliaBanche->lista.insert(); }

void TCassaDettaglio::SpeedButton4Click() {
    const int cliente = riga().fieldByName("Cliente_id").asInteger();
    // The customer card works on the current record of Table7, so the table is moved there first.
    // A key below 1 counts as no customer, and a key that locate cannot find also makes the button
    // do nothing.
    if (cliente < 1 || !form_DB->Table7.locate("Id", db::Value(cliente))) return;
    // The card is a shared form, so it is put back on its first page whatever page was last open.
    frmClientiDett->PageControl1.setActivePageIndex(0);
    frmClientiDett->salvataggio.show();
}

void TCassaDettaglio::SpeedButton5Click() {
    const int banca = riga().fieldByName("Banca_ID").asInteger();
    // Same guard as for the customer, on Table5: without a bank that can be found, the card would
    // open on an unrelated record.
    if (banca < 1 || !form_DB->Table5.locate("Id", db::Value(banca))) return;
    AnaBanca->salvataggio.show();
}

void TCassaDettaglio::SpeedButton7Click() {
    // The supplier's key comes from the current record of Table9, where the pick leaves it; a
    // refused pick changes nothing.
    if (!Fornitori->lista.pick()) return;
    riga().edit();
    riga().fieldByName("Fornitore_id").setValue(form_DB->Table9.fieldByName("Id").value());
    modified = true;
}

void TCassaDettaglio::SpeedButton1Click() { Fornitori->lista.insert(); }

void TCassaDettaglio::SpeedButton3Click() {
    const int fornitore = riga().fieldByName("Fornitore_id").asInteger();
    // Table9 must stand on this row's supplier before the card opens, so a missing or unknown key
    // ends here.
    if (fornitore < 1 || !form_DB->Table9.locate("Id", db::Value(fornitore))) return;
    frmFornitDett->PageControl1.setActivePageIndex(0);
    frmFornitDett->salvataggio.show();
}
