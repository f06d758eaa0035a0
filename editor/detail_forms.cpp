/*
 * Builds the windows that edit the blocks of an electronic invoice body, one database row per
 * window. FinestraBlocco supplies the shared machinery: a derived constructor declares its fields,
 * its required columns and its grids of child rows, and the base binds them to one query of
 * form_DB. Leaving with Indietro runs spdSalvaClick, then controlla, then salvaRiga, and the
 * window closes unless DettaglioNonValido was raised on the way. A child row is saved with its
 * parent keys first and then opened in a detail window found by name. form_DB is shared by all of
 * this and must exist before a window is constructed.
 */
#include "editor/detail_forms.h"

#include <cctype>
#include <filesystem>
#include <regex>
#include <stdexcept>

#include "editor/TfrmModifica_PA_Body.h"
#include "editor/Tform_DB.h"
#include "editor/child_blocks.h"
#include "editor/pickers.h"
#include "shared/list_card.h"
#include "shared/money.h"
#include "shared/record_persistence.h"
#include "shared/text_helpers.h"

namespace billora {

namespace {

using T = Tform_DB;

// Both states mean the query holds a record with changes that are not yet posted.
bool inModifica(db::Query& q) {
    return q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert;
}
// Call it before writing to a field from code. A pending insert is left as it is, because edit()
// is reached only when neither an edit nor an insert is open.
void modifica(db::Query& q) {
    if (!inModifica(q)) q.edit();
}

// A number as the user shows it, with either decimal separator; nothing for text that is not one.
std::optional<double> numero(std::string testo) {
    // With the comma turned into a dot, "12,5" is read as 12.5. A thousands separator is not
    // understood: "1.234,5" becomes "1.234.5", stod stops after "1.234", and the text is refused
    // as a whole.
    for (char& c : testo)
        if (c == ',') c = '.';
    if (testo.empty()) return std::nullopt;
    try {
        // Receives how many characters stod consumed. "12abc" gives 2 out of 5, so the comparison
        // below rejects it instead of accepting 12.
        std::size_t fine = 0;
        const double v = std::stod(testo, &fine);
        if (fine != testo.size()) return std::nullopt;
        return v;
    } catch (const std::exception&) {
        // stod throws invalid_argument when no number can be read and out_of_range when the value
        // does not fit a double; both end here as "not a number".
        return std::nullopt;
    }
}

std::string maiuscolo(std::string s) {
    // toupper is undefined for negative values other than EOF, and a plain char may be negative
    // for accented letters, hence the detour through unsigned char. The conversion works byte by
    // byte.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Id of the invoice body on which TablePA_Body currently stands. New child rows and the line
// search are tied to it, so that query must be positioned on the invoice being edited.
long long idCorpo() { return form_DB->TablePA_Body.fieldByName("Id").value().asInteger(); }

}  // namespace

// Accepts whole numbers from 1 to 9999, also when written as "12,0". "1,5" fails because the cast
// gives 1, which differs from 1.5. The range is tested before the cast, since converting a double
// too large for long long is undefined; a NaN fails the first comparison.
bool NumeroLineaValido(const std::string& testo) {
    const std::optional<double> n = numero(testo);
    return n && *n >= 1 && *n <= 9999 && *n == static_cast<double>(static_cast<long long>(*n));
}

// Checks the shape alone: two letters, two digits and 11 to 30 letters or digits, so 15 to 34
// characters in total. regex_match must cover the whole text, which means that a space anywhere
// makes it fail. The static pattern is compiled once, at the first call.
bool IbanValido(const std::string& iban) {
    static const std::regex schema("[a-zA-Z]{2}[0-9]{2}[a-zA-Z0-9]{11,30}");
    return std::regex_match(iban, schema);
}

// Adds up the summary rows, leaving out the tax of rows marked "S", then adds the stamp duty if
// there is one and subtracts the withholdings. Example: a row of 100 + 22 and an "S" row of 50 +
// 11 give 122 + 50 = 172; with a stamp of 2 and withholdings of 20 the result is 154.
double ImportoPagamentoProposto(const std::vector<RigaRiepilogo>& riepilogo, bool bollo, double importoBollo,
                                double ritenute, double totaleDocumento) {
    double totale = 0;
    for (const RigaRiepilogo& r : riepilogo) totale += r.imponibile + (r.esigibilita == "S" ? 0 : r.imposta);
    // Without a positive sum, for instance with no summary rows yet, the document total is
    // returned as it stands, with neither stamp nor withholdings applied. The negated test also
    // catches a NaN.
    if (!(totale > 0)) return totaleDocumento;
    if (bollo) totale += importoBollo;
    return ArrotondaEuro(totale - ritenute);
}

// The adjustments are amounts per unit, so they are multiplied by the quantity: 10 pieces at 5
// make 50, and an "SC" of 0.5 takes off 5, leaving 45. A type other than "SC" adds instead. The
// result is not rounded.
std::optional<double> PrezzoTotaleRiga(double quantita, double prezzo, const std::vector<ScontoRiga>& sconti) {
    // A missing or non-positive quantity or price gives no result rather than zero, so that the
    // caller can leave an existing total untouched.
    if (!(quantita > 0) || !(prezzo > 0)) return std::nullopt;
    double totale = quantita * prezzo;
    for (const ScontoRiga& s : sconti) totale += (s.tipo == "SC" ? -1 : 1) * quantita * s.importo;
    return totale;
}

// ---- The pattern.

FinestraBlocco::SottoRighe::SottoRighe(ui::Control* parent, const std::string& titolo, int numero)
    : gruppo(parent, "grpSotto" + std::to_string(numero), titolo),
      aggiungi(&gruppo, "spdAggiungiSotto" + std::to_string(numero), "Aggiungi"),
      elimina(&gruppo, "spdEliminaSotto" + std::to_string(numero), "Elimina"),
      modifica(&gruppo, "spdModificaSotto" + std::to_string(numero), "Modifica"),
      griglia(&gruppo, "DBGridSotto" + std::to_string(numero)) {
    // The grid just displays the rows; changes pass through the three buttons or a double click,
    // which lead to the detail window. The group box is the parent of the buttons and the grid, so
    // it has to be constructed before them.
    griglia.readOnly = true;
    griglia.bounds.height = 110;
    aggiungi.hint = listcard::hintAggiungi;
    elimina.hint = listcard::hintElimina;
    modifica.hint = "Modifica il record corrente";
}

// The query is passed as a pointer to a member of Tform_DB and the data source is bound to it
// here. bloccoCorpo is null for windows that are not a block of their own on the invoice body;
// that choice decides how spdAnnullaClick deletes the row.
FinestraBlocco::FinestraBlocco(ui::Application& app, const char* nome, const char* titolo, int contestoAiuto,
                               db::Query Tform_DB::*query, const char* bloccoCorpo)
    : ui::Form(app, nome),
      query_(query),
      bloccoCorpo_(bloccoCorpo),
      sorgente_(std::make_unique<db::DataSource>(&(form_DB->*query))) {
    setCaption(titolo);
    helpContext = contestoAiuto;
    position = ui::FormPosition::ScreenCenter;
    borderIcons = ui::BorderIcons::helpOnly();
    // Colouring, arrow keys and the modified flag are handled by these conventions for ordinary
    // edits. The memo and the lookup boxes opt out through followsConventions, and therefore set
    // modified in handlers of their own.
    conventions = {.focusColour = true, .arrowKeys = true, .marksModified = true};
    clientWidth = 560;
    clientHeight = 360;
    ToolBar1.align = ui::Align::Top;
    pnlCampi.align = ui::Align::Client;
    pnlCampi.bevelOuter = ui::Bevel::None;
    spdAnnulla.hint = "Torna indietro senza salvare";
    spdHelp.hint = "Guida in linea del programma";
    spdSalva.hint = "Sava le modifiche effettuate";
    // Annulla deletes the row, so it starts hidden; aggiungiSottoRiga shows it while a freshly
    // created row is open. Salva starts hidden too, and saving happens through Indietro, which
    // calls the same handler.
    spdAnnulla.setVisible(false);
    spdSalva.setVisible(false);
    // A help context of 0 stands for a window without a help page, so its button disappears.
    spdHelp.setVisible(contestoAiuto != 0);
    spdHelp.onClick = [this] { listcard::pressHelpKey(*this); };
    spdSalva.onClick = [this] { spdSalvaClick(); };
    spdIndietro.onClick = [this] { spdIndietroClick(); };
    spdAnnulla.onClick = [this] { spdAnnullaClick(); };
}

// Resolved again at every call, so the result is the live query standing on its current record.
// Moving that query elsewhere changes the row this window edits.
db::Query& FinestraBlocco::riga() const { return form_DB->*query_; }

// Searches in the order in which the fields were declared. A column without a field is a
// programming mistake, such as a misspelt name in a check, and is reported by an exception instead
// of a null pointer.
ui::Control* FinestraBlocco::controllo(const std::string& colonna) const {
    for (const auto& [c, k] : perColonna_)
        if (c == colonna) return k;
    throw std::logic_error("Nessun campo per la colonna " + colonna);
}

// Returns null where controllo throws, because a field may legitimately be declared without a help
// code and then has no button.
ui::SpeedButton* FinestraBlocco::aiuto(const std::string& colonna) const {
    for (const auto& [c, b] : aiuti_)
        if (c == colonna) return b;
    return nullptr;
}

// Gives the text the control is showing rather than the value of the record, so the checks judge
// what the user sees in the window. A control of another type yields an empty string.
std::string FinestraBlocco::mostrato(const std::string& colonna) const {
    ui::Control* c = controllo(colonna);
    if (auto* e = dynamic_cast<ui::DBEdit*>(c)) return e->text();
    if (auto* m = dynamic_cast<ui::DBMemo*>(c)) return m->text();
    if (auto* l = dynamic_cast<ui::DBLookupComboBox*>(c)) return l->text();
    return {};
}

// Creates a label and an edit bound to the column and registers them. A null dove means the main
// panel, a length of 0 leaves the edit without a limit, and a null help code means no help button.
ui::DBEdit& FinestraBlocco::campo(const char* etichetta, const char* colonna, const char* codiceAiuto,
                                  int lunghezza, ui::Control* dove) {
    if (!dove) dove = &pnlCampi;
    db::DataSource* sorgente = sorgente_.get();
    auto label = std::make_unique<ui::Label>(dove, "Label" + std::to_string(++etichette_), etichetta);
    // campi_ is shared with memo and elenco, so the numbers run across all three kinds of control:
    // an edit, a memo and another edit become DBEdit1, DBMemo2 and DBEdit3.
    auto edit = std::make_unique<ui::DBEdit>(dove, "DBEdit" + std::to_string(++campi_), sorgente, colonna);
    label->focusControl = edit.get();
    if (lunghezza > 0) edit->maxLength = lunghezza;
    // The reference is taken before the pointer is moved away. The object stays where it is on the
    // heap, so the reference and the raw pointer in perColonna_ remain valid for as long as
    // controlli_ owns the control.
    ui::DBEdit& e = *edit;
    perColonna_.push_back({colonna, &e});
    controlli_.push_back(std::move(label));
    controlli_.push_back(std::move(edit));
    if (codiceAiuto) bottoneAiuto(*dove, colonna, codiceAiuto);
    return e;
}

// Multi-line counterpart of campo. It always sits on the main panel, always gets a help button and
// always sets its length limit.
ui::DBMemo& FinestraBlocco::memo(const char* etichetta, const char* colonna, const char* codiceAiuto, int lunghezza) {
    db::DataSource* sorgente = sorgente_.get();
    auto label = std::make_unique<ui::Label>(&pnlCampi, "Label" + std::to_string(++etichette_), etichetta);
    auto m = std::make_unique<ui::DBMemo>(&pnlCampi, "DBMemo" + std::to_string(++campi_), sorgente, colonna);
    label->focusControl = m.get();
    m->maxLength = lunghezza;
    m->bounds.height = 60;
    m->bounds.width = 300;
    // Enter makes a new line inside it.
    m->followsConventions = false;
    // Having left the form's conventions, the memo must report changes itself; otherwise Indietro
    // would close the window without saving them.
    m->onKeyPress = [this](char32_t&) { modified = true; };
    // The right button opens the context menu, from which text can be pasted or cut without a key
    // press. The row is therefore marked as modified at once, even if nothing ends up changing.
    m->onMouseDown = [this](ui::MouseButton b, ui::ShiftState, int, int) {
        if (b == ui::MouseButton::Right) modified = true;
    };
    ui::DBMemo& r = *m;
    perColonna_.push_back({colonna, &r});
    controlli_.push_back(std::move(label));
    controlli_.push_back(std::move(m));
    bottoneAiuto(pnlCampi, colonna, codiceAiuto);
    return r;
}

// Stores in the column the value of chiave from the chosen row of lista, while showing mostrata.
// The list source belongs to the caller and has to outlive the box. daSvuotare names the columns
// that depend on the choice and must be emptied together with it.
ui::DBLookupComboBox& FinestraBlocco::elenco(const char* etichetta, const char* colonna, db::DataSource& lista,
                                             const char* chiave, const char* mostrata, const char* codiceAiuto,
                                             std::vector<std::string> daSvuotare) {
    db::DataSource* sorgente = sorgente_.get();
    auto label = std::make_unique<ui::Label>(&pnlCampi, "Label" + std::to_string(++etichette_), etichetta);
    auto box = std::make_unique<ui::DBLookupComboBox>(&pnlCampi, "DBLookupComboBox" + std::to_string(++campi_));
    ui::DBLookupComboBox& b = *box;
    label->focusControl = &b;
    b.setDataSource(sorgente);
    b.setDataField(colonna);
    b.keyField = chiave;
    b.listField = mostrata;
    b.setListSource(&lista);
    b.bounds.width = 260;
    // Outside the conventions the box sets its own focus colours and its own modified flag below.
    // A window that replaces onClick takes over the duty of setting modified.
    b.followsConventions = false;
    b.onEnter = [&b] { b.color = ui::clAqua; };
    b.onExit = [&b] { b.color = ui::clWhite; };
    b.onKeyPress = [this](char32_t&) { modified = true; };
    b.onClick = [this] { modified = true; };
    // Backspace and Delete remove the choice. The list of dependent columns is captured by value
    // because the handler outlives this call; the box is captured by reference, which holds since
    // controlli_ owns it.
    b.onKeyDown = [this, &b, daSvuotare](ui::Key& key, ui::ShiftState) {
        if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
        b.clearValue();
        // The record is opened for editing before the dependent columns are cleared. For the bank
        // box of the payment details these are IstitutoFinanziario and Iban, which would otherwise
        // keep describing the removed bank.
        modifica(riga());
        for (const std::string& c : daSvuotare) riga().fieldByName(c).clear();
        modified = true;
    };
    perColonna_.push_back({colonna, &b});
    controlli_.push_back(std::move(label));
    controlli_.push_back(std::move(box));
    bottoneAiuto(pnlCampi, colonna, codiceAiuto);
    return b;
}

// Ownership goes to controlli_, and the caller receives a reference on which to set the handler.
ui::SpeedButton& FinestraBlocco::bottone(const char* nome, const char* testo) {
    auto b = std::make_unique<ui::SpeedButton>(&pnlCampi, nome, testo);
    ui::SpeedButton& r = *b;
    controlli_.push_back(std::move(b));
    return r;
}

void FinestraBlocco::bottoneAiuto(ui::Control& dove, const char* colonna, const char* codice) {
    auto b = std::make_unique<ui::SpeedButton>(&dove, "SpeedButton" + std::to_string(++bottoni_) + "_Aiuto", "?");
    // The hint has two uses: it is the tooltip, and the click handler reads it back as the code to
    // look up. Changing it changes which description opens.
    b->hint = codice;
    b->tabStop = false;
    ui::SpeedButton& bottone = *b;
    b->onClick = [&bottone] {
        db::Query& descrizioni = form_DB->TablePA_DescrizioniFunzionali;
        // The filter is set on a query shared by all the help buttons and stays set afterwards.
        // The code passes through DuplicaApici because it is placed inside a quoted literal.
        descrizioni.setFiltered(true);
        descrizioni.setFilter("Codice='" + DuplicaApici(bottone.hint) + "'");
        if (ui::Form* f = form_DB->application().findForm("frmDescrizioneFunzionali")) f->show();
    };
    aiuti_.push_back({colonna, b.get()});
    controlli_.push_back(std::move(b));
}

// Adds a grid with its buttons for the rows that depend on this one. The given names say how to
// link them: colonnaPadre receives the Id of this row, and dettaglio is the name of the window
// that edits a child row.
FinestraBlocco::SottoRighe& FinestraBlocco::sotto(const std::string& titolo, db::Query Tform_DB::*query,
                                                  db::DataSource& sorgente,
                                                  std::vector<std::pair<const char*, const char*>> colonne,
                                                  const char* colonnaPadre, const char* dettaglio,
                                                  const char* domanda, bool ordinabile, ui::Control* dove) {
    // Without a container the group is docked at the bottom of the window; with one, such as a tab
    // page, it fills it. The number in the control names is the current count plus one, so it
    // starts at 1.
    auto s = std::make_unique<SottoRighe>(dove ? dove : this, titolo, static_cast<int>(sotto_.size()) + 1);
    SottoRighe& r = *s;
    r.gruppo.align = dove ? ui::Align::Client : ui::Align::Bottom;
    r.gruppo.bounds.height = 150;
    r.query = query;
    r.colonnaPadre = colonnaPadre;
    r.dettaglio = dettaglio;
    r.domanda = domanda;
    r.griglia.setDataSource(&sorgente);
    // An empty title falls back on the column name, so {"Iban", ""} is headed "Iban".
    for (auto [c, t] : colonne) r.griglia.addColumn(c, *t ? t : c, 110);
    // The handlers keep a reference to the heap object, not to its slot in sotto_, so adding
    // further groups does not invalidate it. A derived window may replace a handler after this
    // call, as the payment window does with aggiungi.
    r.aggiungi.onClick = [this, &r] { aggiungiSottoRiga(r); };
    r.elimina.onClick = [this, &r] { eliminaSottoRiga(r); };
    r.modifica.onClick = [this, &r] { modificaSottoRiga(r); };
    r.griglia.onDblClick = [this, &r] { modificaSottoRiga(r); };
    if (ordinabile)
        r.griglia.onTitleClick = [&r](ui::GridColumn& colonna) {
            db::Query& q = form_DB->*(r.query);
            // The new order is worked out from the present one and the clicked column, so the
            // result of a click depends on the clicks before it.
            q.setSort(OrdinamentoDopoClic(q.sort(), colonna.fieldName));
        };
    sotto_.push_back(std::move(s));
    return r;
}

// The row is written to the database before its window opens, so the detail window works on an
// existing record with an Id. Giving up therefore means deleting that row, which is what Annulla
// does. The parent row must already have its own Id.
void FinestraBlocco::aggiungiSottoRiga(SottoRighe& s) {
    db::Query& q = form_DB->*(s.query);
    q.setFiltered(false);
    // A record left open in this query is posted first, so that append does not start with another
    // change still pending.
    if (inModifica(q)) q.post();
    q.append();
    // Two links are written: one to the invoice body and one to the parent row. Queries that
    // select by body and those that select by parent both depend on them.
    q.fieldByName("PA_FE_Body_Id").setValue(db::Value(idCorpo()));
    q.fieldByName(s.colonnaPadre).setValue(riga().fieldByName("Id").value());
    // Defaults come after the keys and before the save, so they are stored with the row and
    // already visible when the window opens.
    if (s.predefiniti) s.predefiniti(q);
    if (!SalvaNuovoRecord(q, "Id")) {
        // After a failed save the insert may still be pending; cancelling it leaves no half-made
        // row in the query.
        if (q.state() == db::DataSetState::Insert) q.cancel();
        return;
    }
    // The cast gives null both when no window has that name and when it is of another class; the
    // method then ends with the row already saved.
    auto* figlia = dynamic_cast<FinestraBlocco*>(application().findForm(s.dettaglio));
    if (!figlia) return;
    // Marks the new row as changed even if the user touches nothing. Indietro then has to pass
    // through controlla, so a row lacking its required values is not accepted just by leaving the
    // window.
    figlia->modified = true;
    figlia->spdAnnulla.setVisible(true);
    try {
        modificaSottoRiga(s);
    } catch (...) {
        // The same window object also edits existing rows, where a visible Annulla would delete a
        // row that was there before. It is therefore hidden again on this path as well as on the
        // normal one.
        figlia->spdAnnulla.setVisible(false);
        throw;
    }
    figlia->spdAnnulla.setVisible(false);
}

// The detail window receives no parameters: it edits whichever record the shared query stands on.
// Without rows there is nothing to open. The call returns when the modal window is closed.
void FinestraBlocco::modificaSottoRiga(SottoRighe& s) {
    if ((form_DB->*(s.query)).isEmpty()) return;
    if (ui::Form* f = application().findForm(s.dettaglio)) f->showModal();
}

void FinestraBlocco::eliminaSottoRiga(SottoRighe& s) {
    db::Query& q = form_DB->*(s.query);
    if (q.isEmpty()) return;
    // Any answer other than Yes, including closing the question, leaves the row in place.
    if (application().messageBox(s.domanda, "Messaggio di avviso", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    EliminaRecord(q, "Id");
}

// Shows the message, raises the flag that keeps the window open and moves the focus to the field
// at fault. The result is always false, so a check can end with "return rifiuta(...)". An empty
// column means that no single field is to blame.
bool FinestraBlocco::rifiuta(const std::string& messaggio, const std::string& colonna) {
    application().messageBox(messaggio, "Messaggio di errore", ui::MB_OK | ui::MB_ICONERROR);
    DettaglioNonValido = true;
    if (!colonna.empty()) {
        ui::Control* c = controllo(colonna);
        // The focus moves only to a field that can receive it; a hidden or disabled one is left
        // alone.
        if (c->visible() && c->enabled()) c->setFocus();
    }
    return false;
}

// Stops at the first empty column, so the user sees one message at a time, in the order in which
// the constructor listed the columns.
bool FinestraBlocco::obbligatoriPresenti() {
    for (const auto& [colonna, messaggio] : obbligatori_)
        if (vuoto(colonna)) return rifiuta(messaggio, colonna);
    return true;
}

// Default check, enough for windows that just have required fields. An override must return false
// after raising DettaglioNonValido, or Indietro would close the window with the changes unsaved.
bool FinestraBlocco::controlla() { return obbligatoriPresenti(); }

// modified is cleared only by a successful save. After a failure it stays set, so the next
// Indietro tries again, and the raised flag prevents the window from closing now.
void FinestraBlocco::salvaRiga() {
    if (SalvaRecord(riga(), "Id")) modified = false;
    else DettaglioNonValido = true;
}

void FinestraBlocco::spdSalvaClick() {
    // Clears the outcome of the previous attempt; without it, one refusal would keep the window
    // open even after the user had corrected the field.
    DettaglioNonValido = false;
    if (!controlla()) return;
    salvaRiga();
}

// Leaving saves the changes without asking. If the checks or the save fail, the window stays open
// and modified remains set, so the next click goes through the whole sequence again.
void FinestraBlocco::spdIndietroClick() {
    if (modified) spdSalvaClick();
    if (!DettaglioNonValido) close();
}

// Both flags are cleared first because nothing of this row is going to be saved or checked any
// more.
void FinestraBlocco::spdAnnullaClick() {
    modified = false;
    DettaglioNonValido = false;
    db::Query& q = riga();
    // Open edits are dropped before the row is deleted.
    if (q.state() == db::DataSetState::Edit) q.cancel();
    // A block of the invoice body is removed through EliminaRigaBlocco, which is given the block's
    // name; for the other windows the current record is deleted by its Id, provided there is one.
    if (bloccoCorpo_) {
        EliminaRigaBlocco(application(), BloccoDi(bloccoCorpo_), false);
    } else if (!q.isEmpty()) {
        EliminaRecord(q, "Id");
    }
    close();
}

// ---- The forms.

#define CAMPI_DOCUMENTO(B, RIF, NOME)                                                                        \
    campo("IdDocumento", "IdDocumento", B ".2");                                                             \
    campo("Data", "Data", B ".3");                                                                           \
    campo("Num Item", "NumItem", B ".4");                                                                    \
    campo("CodiceCommessaConvenzione", "CodiceCommessaConvenzione", B ".5");                                 \
    campo("CodiceCUP", "CodiceCUP", B ".6");                                                                 \
    campo("CodiceCIG", "CodiceCIG", B ".7");                                                                 \
    obbligatorio("IdDocumento", "Attenzione manca l'IdDocumento");                                          \
    sotto("Numeri Linea", &T::Table##RIF##_Riferimenti, form_DB->Source##RIF##_Riferimenti,                  \
          {{"RiferimentoNumeroLinea", "Riferimento Numero Linea"}}, #RIF "_Id", "frmModifica_PA_Body_" NOME "_Dettaglio", \
          "Sei sicuro di voler eliminare il Record ?", false)

// Five windows differ just in table, caption and help numbering, so CAMPI_DOCUMENTO declares their
// fields. RIF is pasted into the names of the query and the data source and, with "_Id" added,
// becomes the column that links the line references to this row.
TfrmModifica_PA_Body_DatiOrdineAcquisto::TfrmModifica_PA_Body_DatiOrdineAcquisto(ui::Application& app)
    : FinestraBlocco(app, "frmModifica_PA_Body_DatiOrdineAcquisto", "Ordini Acquisto", 700,
                     &T::TablePA_FE_Body_DatiOrdineAcquisto, "PA_FE_Body_DatiOrdineAcquisto") {
    clientHeight = 440;
    CAMPI_DOCUMENTO("2.1.2", PA_FE_Body_DatiOrdineAcquisto, "DatiOrdineAcquisto");
}
TfrmModifica_PA_Body_DatiContratto::TfrmModifica_PA_Body_DatiContratto(ui::Application& app)
    : FinestraBlocco(app, "frmModifica_PA_Body_DatiContratto", "Dati Contratto", 700, &T::TablePA_FE_Body_DatiContratto,
                     "PA_FE_Body_DatiContratto") {
    clientHeight = 440;
    CAMPI_DOCUMENTO("2.1.3", PA_FE_Body_DatiContratto, "DatiContratto");
}
TfrmModifica_PA_Body_DatiConvenzione::TfrmModifica_PA_Body_DatiConvenzione(ui::Application& app)
    : FinestraBlocco(app, "frmModifica_PA_Body_DatiConvenzione", "Convenzione", 700,
                     &T::TablePA_FE_Body_DatiConvenzione, "PA_FE_Body_DatiConvenzione") {
    clientHeight = 440;
    CAMPI_DOCUMENTO("2.1.4", PA_FE_Body_DatiConvenzione, "DatiConvenzione");
}
TfrmModifica_PA_Body_DatiRicezione::TfrmModifica_PA_Body_DatiRicezione(ui::Application& app)
    : FinestraBlocco(app, "frmModifica_PA_Body_DatiRicezione", "Ricezione", 700, &T::TablePA_FE_Body_DatiRicezione,
                     "PA_FE_Body_DatiRicezione") {
    clientHeight = 440;
    CAMPI_DOCUMENTO("2.1.5", PA_FE_Body_DatiRicezione, "DatiRicezione");
}
TfrmModifica_PA_Body_DatiFattureCollegate::TfrmModifica_PA_Body_DatiFattureCollegate(ui::Application& app)
    : FinestraBlocco(app, "frmModifica_PA_Body_DatiFattureCollegate", "Dati Fatture collegate", 700,
                     &T::TablePA_FE_Body_DatiFattureCollegate, "PA_FE_Body_DatiFattureCollegate") {
    clientHeight = 440;
    CAMPI_DOCUMENTO("2.1.6", PA_FE_Body_DatiFattureCollegate, "DatiFattureCollegate");
}
#undef CAMPI_DOCUMENTO

// Does not use the macro of the document windows because it has just a number and a date, both
// required. The line references follow the same pattern, linked by PA_FE_Body_DatiDDT_Id.
TfrmModifica_PA_Body_DatiDDT::TfrmModifica_PA_Body_DatiDDT(ui::Application& app)
    : FinestraBlocco(app, "frmModifica_PA_Body_DatiDDT", "DDT", 900, &T::TablePA_FE_Body_DatiDDT, "PA_FE_Body_DatiDDT") {
    clientHeight = 360;
    campo("Numero", "NumeroDDT", "2.1.8.1");
    campo("Data", "DataDDT", "2.1.8.2");
    obbligatorio("NumeroDDT", "Attenzione manca il numero del DDT");
    obbligatorio("DataDDT", "Attenzione manca la data");
    sotto("Numeri Linea", &T::TablePA_FE_Body_DatiDDT_Riferimenti, form_DB->SourcePA_FE_Body_DatiDDT_Riferimenti,
          {{"RiferimentoNumeroLinea", "Riferimento Numero Linea"}}, "PA_FE_Body_DatiDDT_Id",
          "frmModifica_PA_Body_DatiDDT_Dettaglio", "Sei sicuro di voler eliminare il Record ?", false);
}

// A reference to an invoice line: typed, or chosen among the invoice's lines with "Cerca".
class RiferimentoLinea {
public:
    // The form passes in its own campo as a callable, so this helper can add the field without
    // being derived from the form. The handler keeps a reference to the form, which also owns the
    // button and so lives at least as long.
    static void prepara(FinestraBlocco& f, const char* codice, ui::SpeedButton& cerca, auto&& campo) {
        campo("Riferim. Numero Linea", "RiferimentoNumeroLinea", codice, 4);
        cerca.hint = "Cerca la linea della fattura";
        cerca.showHint = true;
        cerca.onClick = [&f] { scegli(f); };
    }
    static void scegli(FinestraBlocco& f) {
        db::Query& linee = form_DB->TableCercaLinee;
        // The query is closed, rewritten and reopened at every search, so lines added since the
        // last one appear and the list always belongs to the current invoice.
        linee.close();
        linee.sql.setText("select * from PA_FE_Body_DatiBeniServizi_DettaglioLinee where PA_FE_Body_Id = " +
                          std::to_string(idCorpo()) + " order by NumeroLinea");
        linee.open();
        if (linee.isEmpty()) {
            f.application().messageBox("Attenzione ancora non sono state caricate le linee di dettaglio della fattura !",
                                       "Messaggio di errore", ui::MB_OK | ui::MB_ICONERROR);
            return;
        }
        // The flag is shared with the picker and must be reset before it opens, or an earlier
        // choice would count again. If it is still false afterwards, the user left without
        // choosing and the row is not touched. Otherwise the current record of the query is the
        // chosen line.
        LineaScelta = false;
        frmGriglia_CercaLineeFattura->showModal();
        if (!LineaScelta) return;
        db::Query& r = f.riga();
        modifica(r);
        // The visible number and the Id of the chosen line are written together, so both point to
        // the same line.
        r.fieldByName("RiferimentoNumeroLinea").setValue(linee.fieldByName("NumeroLinea").value());
        r.fieldByName("PA_FatturaElettronica_DatiBeniServizi_Id").setValue(linee.fieldByName("Id").value());
        f.DettaglioModificato = true;
    }
};

// Generates the constructor and controlla for a window that edits one line reference. The help
// context is 0 and no block name is given, so the help button is hidden and Annulla deletes the
// record by Id. The required check comes before the range check so that an empty field gets the
// "missing" message and not the one about 1 to 9999.
#define FORM_RIFERIMENTO(CLS, NOME, TITOLO, TABELLA, CODICE)                                                     \
    CLS::CLS(ui::Application& app) : FinestraBlocco(app, NOME, TITOLO, 0, &T::Table##TABELLA) {                 \
        RiferimentoLinea::prepara(*this, CODICE, bottone("SpeedButton1", "Cerca"),                              \
                                  [this](const char* e, const char* c, const char* h, int l) { campo(e, c, h, l); }); \
        obbligatorio("RiferimentoNumeroLinea", "Attenzione manca il Riferimanto linea");                        \
    }                                                                                                            \
    bool CLS::controlla() {                                                                                      \
        if (!obbligatoriPresenti()) return false;                                                                \
        if (!NumeroLineaValido(mostrato("RiferimentoNumeroLinea")))                                              \
            return rifiuta("Attenzione il riferimento linea deve essere un numero da 1 a 9999",                   \
                           "RiferimentoNumeroLinea");                                                           \
        return true;                                                                                             \
    }

// The window name must match the one its parent passes to sotto, because the parent finds it by
// that text. Here the parent's name "frmModifica_PA_Body_" "DatiOrdineAcquisto" "_Dettaglio" joins
// to exactly this string. A mismatch would not fail to compile; the window would just not open.
FORM_RIFERIMENTO(TfrmModifica_PA_Body_DatiOrdineAcquisto_Dettaglio, "frmModifica_PA_Body_DatiOrdineAcquisto_Dettaglio",
                 "Ordine di acquisto - Dettagli", PA_FE_Body_DatiOrdineAcquisto_Riferimenti, "2.1.2.1")
FORM_RIFERIMENTO(TfrmModifica_PA_Body_DatiContratto_Dettaglio, "frmModifica_PA_Body_DatiContratto_Dettaglio",
                 "Contratto - Riferimento numero linea", PA_FE_Body_DatiContratto_Riferimenti, "2.1.3.1")
FORM_RIFERIMENTO(TfrmModifica_PA_Body_DatiConvenzione_Dettaglio, "frmModifica_PA_Body_DatiConvenzione_Dettaglio",
                 "Convenzione Riferimento Numero Linea", PA_FE_Body_DatiConvenzione_Riferimenti, "2.1.4.1")
FORM_RIFERIMENTO(TfrmModifica_PA_Body_DatiRicezione_Dettaglio, "frmModifica_PA_Body_DatiRicezione_Dettaglio",
                 "Ricezione - Riferimento Numero Linea", PA_FE_Body_DatiRicezione_Riferimenti, "2.1.5.1")
FORM_RIFERIMENTO(TfrmModifica_PA_Body_DatiFattureCollegate_Dettaglio,
                 "frmModifica_PA_Body_DatiFattureCollegate_Dettaglio", "Fatture Collegate - Riferimento Numero Linea",
                 PA_FE_Body_DatiFattureCollegate_Riferimenti, "2.1.6.1")
FORM_RIFERIMENTO(TfrmModifica_PA_Body_DatiDDT_Dettaglio, "frmModifica_PA_Body_DatiDDT_Dettaglio",
                 "DDT - Riferimento Linea", PA_FE_Body_DatiDDT_Riferimenti, "2.1.8.3")
#undef FORM_RIFERIMENTO

TfrmModifica_PA_Body_DatiSAL::TfrmModifica_PA_Body_DatiSAL(ui::Application& app)
    : FinestraBlocco(app, "frmModifica_PA_Body_DatiSAL", "Dati SAL", 800, &T::TablePA_FE_Body_DatiSAL) {
    // The reference is limited to three characters by the edit itself; no check on its content
    // follows, apart from its being present.
    campo("Riferimento Fase", "RiferimentoFase", "2.1.7.1", 3);
    obbligatorio("RiferimentoFase", "Attenzione manca il Riferimanto fase");
}

TfrmModifica_PA_Body_Causali::TfrmModifica_PA_Body_Causali(ui::Application& app)
    : FinestraBlocco(app, "frmModifica_PA_Body_Causali", "Causale", 600, &T::TablePA_FE_Body_Causale) {
    campo("Causale", "Descrizione", "2.1.1.11", 200);
    // Required columns are given by database name, not by label: the field shown as "Causale" is
    // stored in Descrizione.
    obbligatorio("Descrizione", "Attenzione manca la Descrizione");
}

// Discount or surcharge on the whole document. Only the type is required; percentage and amount
// can both be left empty.
TfrmModifica_PA_Body_ScontoMaggiorazione::TfrmModifica_PA_Body_ScontoMaggiorazione(ui::Application& app)
    : FinestraBlocco(app, "frmModifica_PA_Body_ScontoMaggiorazione", "Sconto Maggiorazione", 500,
                     &T::TablePA_FE_Body_ScontoMaggiorazione) {
    elenco("Tipo", "Tipo", form_DB->SourcePa_TipoScontoMaggiorazione, "Codice", "Descrizione", "2.1.1.8.1");
    campo("Percentuale", "Percentuale", "2.1.1.8.2", 6);
    campo("Importo", "Importo", "2.1.1.8.3", 15);
    obbligatorio("Tipo", "Attenzione manca il Tipo");
}

TfrmModifica_PA_Body_Allegati::TfrmModifica_PA_Body_Allegati(ui::Application& app)
    : FinestraBlocco(app, "frmModifica_PA_Body_Allegati", "Allegati", 1600, &T::TablePA_FE_Body_Allegati) {
    campo("Nome allegato", "NomeAttachment", "2.5.1", 60);
    campo("Algoritmo compressione", "AlgoritmoCompressione", "2.5.2", 10);
    campo("Formato", "FormatoAttachment", "2.5.3", 10);
    campo("Descrizione", "DescrizioneAttachment", "2.5.4", 100);
    campo("Percorso", "PercorsoCompleto", "2.5.5");
    ui::SpeedButton& cerca = bottone("SpeedButton1", "Cerca");
    cerca.onClick = [this] {
        ui::FileDialog d;
        d.kind = ui::FileDialogKind::Open;
        const std::optional<std::string> file = application().fileDialog(d);
        // A cancelled dialog returns no value, and the path already in the record is kept.
        if (!file) return;
        modifica(riga());
        riga().fieldByName("PercorsoCompleto").setAsString(*file);
        // A value written by code involves no key press in the field, so the change has to be
        // flagged here for Indietro to save it.
        modified = true;
    };
    obbligatorio("NomeAttachment", "Attenzione manca il nome dell'allegato");
    obbligatorio("PercorsoCompleto", "Attenzione manca il Percorso dell'allegato");
}

bool TfrmModifica_PA_Body_Allegati::controlla() {
    // Comes first so that an empty path is reported as missing and not as a file that does not
    // exist.
    if (!obbligatoriPresenti()) return false;
    std::error_code errore;
    // With the error_code overload an unreadable or malformed path gives false instead of an
    // exception, and the user gets the ordinary message. A directory is refused as well, because
    // it is not a regular file.
    if (!std::filesystem::is_regular_file(mostrato("PercorsoCompleto"), errore))
        return rifiuta("Attenzione il File non risulta esistere nel percorso definito !", "PercorsoCompleto");
    return true;
}

// ---- The line and its own rows.

TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee::TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee(
    ui::Application& app)
    : FinestraBlocco(app, "frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee", "Linee fattura", 1200,
                     &T::TablePA_FE_Body_DatiBeniServizi_DettaglioLinee, "PA_FE_Body_DatiBeniServizi_DettaglioLinee") {
    clientWidth = 640;
    clientHeight = 700;
    // The pages take the lower 200 units and carry three groups of child rows. Since each group is
    // created with a tab page as its container, it fills that page instead of docking to the
    // window.
    PageControl1.align = ui::Align::Bottom;
    PageControl1.bounds.height = 200;
    campo("Num. Linea", "NumeroLinea", "2.2.1.1", 4);
    elenco("Tipo Cessione - Prestazione", "TipoCessionePrestazione", form_DB->SourcePA_TipoCessionePrestazione,
           "Codice", "Descrizione", "2.2.1.2");
    memo("Descrizione", "Descrizione", "2.2.1.4", 1000);
    campo("Quantità", "Quantita", "2.2.1.5", 21);
    campo("U. misura", "UnitaMisura", "2.2.1.6", 10);
    campo("Data Inizio", "DataInizioPeriodo", "2.2.1.7");
    campo("Data Fine", "DataFinePeriodo", "2.2.1.8");
    campo("Prezzo Unitario", "PrezzoUnitario", "2.2.1.9", 21);
    campo("Prezzo totale", "PrezzoTotale", "2.2.1.11", 21);
    campo("Aliquota Iva", "AliquotaIva", "2.2.1.12", 6);
    auto& ritenuta = campo("Ritenuta", "Ritenuta", "2.2.1.13", 2);
    ritenuta.hint = "L'unico valore possibile e' SI";
    ritenuta.showHint = true;
    elenco("Natura", "Natura", form_DB->SourcePA_Natura, "Codice", "Descrizione", "2.2.1.14");
    campo("Rif. Amministraz.", "RiferimentoAmministrazione", "2.2.1.15", 20);
    // The three child tables use the same column name for their link to this line.
    const char* linea = "PA_FE_Body_DatiBeniServizi_DettaglioLinee_Id";
    sotto("   Altri dati Gestionali   ", &T::TablePA_FE_Body_DatiBeniServizi_DettaglioLinee_Altro,
          form_DB->SourcePA_FE_Body_DatiBeniServizi_DettaglioLinee_Altro,
          {{"TipoDato", "Tipo Dato"}, {"RiferimentoTesto", "Riferimento Testo"}, {"RiferimentoNumero", "Riferimento Numero"},
           {"RiferimentoData", "Riferimento Data"}},
          linea, "frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Altro", "Sei sicuro di voler eliminare il Record ?",
          true, &tabAltro);
    sotto("   Sconti - Maggiorazioni   ", &T::TablePA_FE_Body_DatiBeniServizi_DettaglioLinee_Sconto,
          form_DB->SourcePA_FE_Body_DatiBeniServizi_DettaglioLinee_Sconto,
          {{"Tipo", ""}, {"Percentuale", ""}, {"Importo", ""}}, linea,
          "frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Sconti", "Sei sicuro di voler eliminare lo Sconto ?", true,
          &tabSconti);
    sotto("Codici articoli", &T::TablePA_FE_Body_DatiBeniServizi_DettaglioLinee_Codici,
          form_DB->SourcePA_FE_Body_DatiBeniServizi_DettaglioLinee_Codici,
          {{"CodiceTipo", "Codice Tipo"}, {"CodiceValore", "Codice Valore"}}, linea,
          "frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Codici",
          "Sei sicuro di voler eliminare il Codice articolo ?", true, &tabCodici);
    PageControl1.setActivePageIndex(0);
    onKeyDown = [this](ui::Key& key, ui::ShiftState) {
        if (key == ui::Key::F2) CalcolaPrezzoTotale();
    };
    // Lets the form see keys before the focused control does, so F2 recalculates the total from
    // whichever field the user is in.
    keyPreview = true;
}

// Recomputes the total from quantity, unit price and the discounts of this line. For example, 3 at
// 10 with an "SC" of 1 gives 30 - 3 = 27. It is run by F2 and overwrites a total typed by hand.
void TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee::CalcolaPrezzoTotale() {
    db::Query& r = riga();
    std::vector<ScontoRiga> sconti;
    db::Query& s = form_DB->TablePA_FE_Body_DatiBeniServizi_DettaglioLinee_Sconto;
    // A closed discount query counts as no discounts. A row with an empty Importo contributes 0.
    if (s.active())
        for (s.first(); !s.eof(); s.next())
            sconti.push_back({s.fieldByName("Tipo").asString(),
                              s.fieldByName("Importo").isNull() ? 0 : s.fieldByName("Importo").asFloat()});
    const std::optional<double> totale = PrezzoTotaleRiga(r.fieldByName("Quantita").asFloat(),
                                                          r.fieldByName("PrezzoUnitario").asFloat(), sconti);
    // With no positive quantity and price there is nothing to compute, so the total already
    // entered stays and the row is not marked as modified.
    if (!totale) return;
    modifica(r);
    r.fieldByName("PrezzoTotale").setAsFloat(*totale);
    modified = true;
}

bool TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee::controlla() {
    // The decision belongs to a single pass. Without the reset, a Yes given in an earlier attempt
    // could clear Natura in a later save where it is needed.
    naturaDaTogliere_ = false;
    if (vuoto("NumeroLinea")) return rifiuta("Attenzione manca il Numero Linea", "NumeroLinea");
    if (!NumeroLineaValido(mostrato("NumeroLinea")))
        return rifiuta("Attenzione il Numero Linea deve essere un numero da 1 a 9999", "NumeroLinea");
    if (vuoto("Descrizione")) return rifiuta("Attenzione manca la Descrizione", "Descrizione");
    if (vuoto("PrezzoUnitario")) return rifiuta("Attenzione manca il Prezzo Unitario", "PrezzoUnitario");
    if (vuoto("PrezzoTotale")) return rifiuta("Attenzione manca il Prezzo Totale", "PrezzoTotale");
    if (vuoto("AliquotaIva")) return rifiuta("Attenzione manca l'Aliquota Iva", "AliquotaIva");
    // "0", "0,00" and "0.0" all count as zero. Text that is not a number yields no value and is
    // handled like a rate other than zero.
    const std::optional<double> aliquota = numero(mostrato("AliquotaIva"));
    const bool zero = aliquota && *aliquota == 0;
    if (zero && vuoto("Natura"))
        return rifiuta("Attenzione con Iva a Zero è necessario specificare la natura !", "Natura");
    if (!zero && !vuoto("Natura")) {
        // The rule works in both directions: a zero rate needs Natura, and any other rate excludes
        // it. Here the user may let the program empty the field; any other answer returns to it.
        if (application().messageBox("con aliquota IVA diversa da zero non deve essere presente il campo Natura ! "
                                     "Provvedo a azzerare il valore ?",
                                     "Messaggio di avviso", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES) {
            // The flag and the focus are set directly, without rifiuta, because the user has just
            // answered a message and a second one would add nothing.
            DettaglioNonValido = true;
            controllo("Natura")->setFocus();
            return false;
        }
        // The field is not cleared yet, because the Ritenuta check below can still refuse the row;
        // salvaRiga does it.
        naturaDaTogliere_ = true;
    }
    const std::string r = mostrato("Ritenuta");
    // Upper or lower case makes no difference, so "si" passes, and an empty field is accepted too.
    if (!r.empty() && maiuscolo(r) != "SI") {
        naturaDaTogliere_ = false;
        return rifiuta("Attenzione il solo valore per la Ritenuta e' di SI altrimenti lasciare vuoto!", "Ritenuta");
    }
    return true;
}

void TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee::salvaRiga() {
    // The nature goes only with a save that goes through.
    if (naturaDaTogliere_) {
        // The record may not be in edit state at this point, for example if the user has just
        // opened it, so that is ensured before the field is cleared.
        modifica(riga());
        riga().fieldByName("Natura").clear();
        // Used up here, so a later save does not clear a Natura entered in the meantime.
        naturaDaTogliere_ = false;
    }
    FinestraBlocco::salvaRiga();
}

// Type and value form a pair, and neither is accepted without the other.
TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Codici::TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Codici(
    ui::Application& app)
    : FinestraBlocco(app, "frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Codici", "Linee - Codici articoli", 0,
                     &T::TablePA_FE_Body_DatiBeniServizi_DettaglioLinee_Codici) {
    campo("Codice Tipo", "CodiceTipo", "2.2.1.3.1", 35);
    campo("Codice Valore", "CodiceValore", "2.2.1.3.2", 35);
    obbligatorio("CodiceTipo", "Attenzione manca il Codice tipo");
    obbligatorio("CodiceValore", "Attenzione manca il Codice valore");
}

// These rows feed CalcolaPrezzoTotale in the line window: a Tipo stored as "SC" lowers the total,
// another type raises it, and Importo is taken per unit of quantity.
TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Sconti::TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Sconti(
    ui::Application& app)
    : FinestraBlocco(app, "frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Sconti", "Sconti - Maggiorazioni", 0,
                     &T::TablePA_FE_Body_DatiBeniServizi_DettaglioLinee_Sconto) {
    elenco("Tipo", "Tipo", form_DB->SourcePa_TipoScontoMaggiorazione, "Codice", "Descrizione", "2.2.1.10.1");
    campo("Percentuale", "Percentuale", "2.2.1.10.2", 6);
    campo("Importo", "Importo", "2.2.1.10.3", 21);
    obbligatorio("Tipo", "Attenzione manca il Tipo");
}

// Of the four fields just the type is required; text, number and date are optional, and the window
// does not ask for at least one of them.
TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Altro::TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Altro(
    ui::Application& app)
    : FinestraBlocco(app, "frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Altro", "Linee - Altri dati", 0,
                     &T::TablePA_FE_Body_DatiBeniServizi_DettaglioLinee_Altro) {
    campo("Tipo", "TipoDato", "2.2.1.16.1", 10);
    campo("Rif. Testo", "RiferimentoTesto", "2.2.1.16.2", 60);
    campo("Rif. Numero", "RiferimentoNumero", "2.2.1.16.3", 21);
    campo("Rif. Data", "RiferimentoData", "2.2.1.16.4");
    obbligatorio("TipoDato", "Attenzione manca il tipo");
}

// ---- Pension fund, summary, withholding.

TfrmModifica_PA_Body_CassaPrevidenziale::TfrmModifica_PA_Body_CassaPrevidenziale(ui::Application& app)
    : FinestraBlocco(app, "frmModifica_PA_Body_CassaPrevidenziale", "Cassa Previdenziale", 400,
                     &T::TablePA_FE_Body_DatiCassaPrevidenziale) {
    elenco("Tipo Cassa", "TipoCassa", form_DB->SourcePA_TipoCassa, "Codice", "Descrizione", "2.1.1.7.1");
    campo("Aliquota", "AlCassa", "2.1.1.7.2", 6);
    campo("Importo Contributo Cassa", "ImportoContributoCassa", "2.1.1.7.3", 15);
    campo("Imponibile", "ImponibileCassa", "2.1.1.7.4", 15);
    campo("Aliquota Iva", "AliquotaIva", "2.1.1.7.5", 6);
    campo("Ritenuta", "Ritenuta", "2.1.1.7.6", 2);
    elenco("Natura", "Natura", form_DB->SourcePA_Natura, "Codice", "Descrizione", "2.1.1.7.7");
    campo("Riferimento Amministrazione", "RiferimentoAmministrazione", "2.1.1.7.8", 20);
}

// Applies the same link between rate and Natura as the invoice lines, but without a question: a
// Natura left beside a positive rate is removed when the row is saved.
bool TfrmModifica_PA_Body_CassaPrevidenziale::controlla() {
    naturaDaTogliere_ = false;
    if (vuoto("TipoCassa")) return rifiuta("Attenzione manca il Tipo di Cassa", "TipoCassa");
    if (vuoto("AlCassa")) return rifiuta("Attenzione manca l'Aliquota della cassa", "AlCassa");
    if (vuoto("ImportoContributoCassa"))
        return rifiuta("Attenzione manca l'Importo del Contributo della cassa", "ImportoContributoCassa");
    if (vuoto("AliquotaIva")) return rifiuta("Attenzione manca l'Aliquota Iva", "AliquotaIva");
    const std::string r = mostrato("Ritenuta");
    if (!r.empty() && maiuscolo(r) != "SI")
        return rifiuta("Attenzione il solo valore per la Ritenuta e' di SI altrimenti lasciare vuoto!", "Ritenuta");
    const std::optional<double> aliquota = numero(mostrato("AliquotaIva"));
    if (aliquota && *aliquota == 0 && vuoto("Natura"))
        return rifiuta("Attenzione con Iva a Zero è necessario specificare la natura !", "Natura");
    // Set as the last step, when every other check has passed. A rate of "22" with Natura filled
    // in gives true; with "0", or with text that is not a number, Natura stays.
    naturaDaTogliere_ = aliquota && *aliquota > 0 && !vuoto("Natura");
    return true;
}

// Clearing and saving form one step: Natura is emptied in the open record, and the base method
// then posts it along with the user's changes.
void TfrmModifica_PA_Body_CassaPrevidenziale::salvaRiga() {
    if (naturaDaTogliere_) {
        modifica(riga());
        riga().fieldByName("Natura").clear();
        naturaDaTogliere_ = false;
    }
    FinestraBlocco::salvaRiga();
}

TfrmModifica_PA_Body_DatiRiepilogo::TfrmModifica_PA_Body_DatiRiepilogo(ui::Application& app)
    : FinestraBlocco(app, "frmModifica_PA_Body_DatiRiepilogo", "Dati riepilogo", 1300,
                     &T::TablePA_FE_Body_DatiBeniServizi_DatiRiepilogo),
      Button1(&pnlCampi, "Button1", "calcola") {
    campo("Aliquota Iva", "AliquotaIva", "2.2.2.1", 6);
    elenco("Natura", "Natura", form_DB->SourcePA_Natura, "Codice", "Descrizione", "2.2.2.2");
    campo("Spese Accessorie", "SpeseAccessorie", "2.2.2.3", 21);
    campo("Arrotondamento", "Arrotondamento", "2.2.2.4", 6);
    campo("Imponibile", "ImponibileImporto", "2.2.2.5", 15);
    campo("Imposta", "Imposta", "2.2.2.6", 15);
    elenco("Esigibilita Iva", "EsigibilitaIva", form_DB->SourcePA_EsigibilitaIva, "Codice", "Descrizione", "2.2.2.7");
    campo("Riferimento Normativo", "RiferimentoNormativo", "2.2.2.8", 100);
    // The tax is calculated on request. It can also be typed by hand, and controlla asks for its
    // presence without comparing it with the other two values.
    Button1.onClick = [this] { Button1Click(); };
    obbligatorio("AliquotaIva", "Attenzione manca l'aliquota iva");
    obbligatorio("ImponibileImporto", "Attenzione manca l'imponibile");
    obbligatorio("Imposta", "Attenzione manca l'imposta");
}

// Tax is the taxable amount times the rate divided by 100: 250 at 22 gives 0.01 * 250 * 22 = 55.
// If either input is missing, the click does nothing and the present tax stays.
void TfrmModifica_PA_Body_DatiRiepilogo::Button1Click() {
    if (vuoto("AliquotaIva") || vuoto("ImponibileImporto")) return;
    db::Query& r = riga();
    // The product is formed in long double, which on platforms where that type is wider keeps more
    // digits, so that rounding to the cent happens once, at the end.
    const long double imposta = 0.01L * static_cast<long double>(r.fieldByName("ImponibileImporto").asFloat()) *
                                static_cast<long double>(r.fieldByName("AliquotaIva").asFloat());
    modifica(r);
    r.fieldByName("Imposta").setAsFloat(ArrotondaEuro(static_cast<double>(imposta)));
    modified = true;
}

bool TfrmModifica_PA_Body_DatiRiepilogo::controlla() { return obbligatoriPresenti(); }

TfrmModifica_PA_Body_DatiRitenuta::TfrmModifica_PA_Body_DatiRitenuta(ui::Application& app)
    : FinestraBlocco(app, "frmModifica_PA_Body_DatiRitenuta", "Dati Ritenuta", 0, &T::TablePA_FE_Body_DatiRitenuta) {
    elenco("Tipo ", "TipoRitenuta", form_DB->SourcePA_TipoRitenute, "Codice", "Descrizione", "2.1.1.5.1");
    campo("Importo ", "ImportoRitenuta", "2.1.1.5.2", 15);
    campo("Aliquota", "AliquotaRitenuta", "2.1.1.5.3", 6);
    campo("Causale", "CausalePagamento", "2.1.1.5.4", 2);
    // The member is a plain pointer; the button itself belongs to controlli_ like those created
    // with campo.
    CercaCausale = &bottone("CercaCausale", "Cerca");
    CercaCausale->onClick = [this] { CercaCausaleClick(); };
    obbligatorio("TipoRitenuta", "Attenzione manca il Tipo di ritenuta");
    obbligatorio("ImportoRitenuta", "Attenzione manca l'importo della ritenuta");
    obbligatorio("AliquotaRitenuta", "Attenzione manca l'aliquota della ritenuta");
    obbligatorio("CausalePagamento", "Attenzione manca la causale della ritenuta");
}

void TfrmModifica_PA_Body_DatiRitenuta::CercaCausaleClick() {
    // Same agreement as with the line picker: reset the shared flag, show the list, and read the
    // list's current record only if the flag was raised.
    CausaleScelta = false;
    frmGrigliaRitenute_CausalePagamento->showModal();
    if (!CausaleScelta) return;
    modifica(riga());
    riga().fieldByName("CausalePagamento")
        .setAsString(form_DB->TablePa_Ritenute_CausalePagamento.fieldByName("Codice").asString());
    modified = true;
}

// Besides the required fields, the payment reason must exist in the table of permitted codes. The
// comparison uses the value in the record.
bool TfrmModifica_PA_Body_DatiRitenuta::controlla() {
    if (!obbligatoriPresenti()) return false;
    // The code is looked up as a value: whatever it holds, it is only compared.
    db::Query& causali = form_DB->TablePa_Ritenute_CausalePagamento;
    // A filter left on this shared list could hide a valid code and make the check refuse it, so
    // it is removed before the search and not put back.
    causali.setFilter("");
    causali.setFiltered(false);
    // The position is saved after the filter is gone and restored after the search, so other users
    // of the same query find it on the same record. The bookmark is tested before use because it
    // may not be valid, for instance on an empty list.
    const db::Bookmark dove = causali.bookmark();
    const bool nota = causali.recNoOf("Codice", db::Value(riga().fieldByName("CausalePagamento").asString())) > 0;
    if (causali.bookmarkValid(dove)) causali.gotoBookmark(dove);
    if (!nota)
        return rifiuta("Attenzione il codice inserito per la Causale relativa alle ritenute non è conforme ai codici "
                       "da poter utilizzare!",
                       "CausalePagamento");
    return true;
}

// ---- Payment.

TfrmModifica_PA_Body_DatiPagamento::TfrmModifica_PA_Body_DatiPagamento(ui::Application& app)
    : FinestraBlocco(app, "frmModifica_PA_Body_DatiPagamento", "Dati pagamento", 1400, &T::TablePA_FE_Body_DatiPagamento,
                     "PA_FE_Body_DatiPagamento") {
    elenco("Condizioni Pagamento", "CondizioniPagamento", form_DB->SourcePA_CondizioniPagamenti, "Codice", "Descrizione",
           "2.4.1");
    SottoRighe& s = sotto("Numeri Linea", &T::TablePA_FE_Body_DatiPagamento_Dettaglio,
                          form_DB->SourcePA_FE_Body_DatiPagamento_Dettaglio,
                          {{"Beneficiario", ""}, {"ModalitaPagamento", "Mod. Pagamento"},
                           {"DataScadenzaPagamento", "Data Scadenza"}, {"ImportoPagamento", "Importo"}, {"Iban", ""}},
                          "PA_FE_Body_DatiPagamento_Id", "frmModifica_PA_Body_DatiPagamento_Dettaglio",
                          "Sei sicuro di voler eliminare il Record ?", true);
    // The layout of the base is turned round: a single field needs a strip of just 50 units, and
    // the grid of payment details takes all the remaining space.
    pnlCampi.align = ui::Align::Top;
    pnlCampi.bounds.height = 50;
    s.gruppo.align = ui::Align::Client;
    // The button and controlla both call SpeedButton14Click, so a detail is added the same way
    // whether the user asks for it or the check does.
    s.aggiungi.onClick = [this] { SpeedButton14Click(); };
    // Runs inside aggiungiSottoRiga, on a record just appended and not yet saved. It proposes the
    // default bank and the amount due; both can be changed in the detail window that opens next.
    s.predefiniti = [](db::Query& d) {
        db::Query& opzioni = form_DB->TableOpzioni;
        // Without an options row the bank is a null value, and the tests below then skip the bank
        // details.
        const db::Value banca = opzioni.isEmpty() ? db::Value() : opzioni.fieldByName("Bank_ID").value();
        d.fieldByName("Banca_ID").setValue(banca);
        db::Query& banche = form_DB->TableBanche;
        // The order of the tests matters: the value is read as an integer only when it is not
        // null, and locate moves TableBanche onto the bank so that its name and Iban can be
        // copied.
        if (!banca.isNull() && banca.asInteger() > 0 && banche.locate("ID", banca)) {
            d.fieldByName("IstitutoFinanziario").setAsString(banche.fieldByName("Banca").asString());
            d.fieldByName("Iban").setAsString(banche.fieldByName("Iban").asString());
        }
        std::vector<RigaRiepilogo> riepilogo;
        db::Query& r = form_DB->TablePA_FE_Body_DatiBeniServizi_DatiRiepilogo;
        for (r.first(); !r.eof(); r.next())
            riepilogo.push_back({r.fieldByName("EsigibilitaIva").asString(), r.fieldByName("ImponibileImporto").asFloat(),
                                 r.fieldByName("Imposta").asFloat()});
        double ritenute = 0;
        db::Query& rit = form_DB->TablePA_FE_Body_DatiRitenuta;
        for (rit.first(); !rit.eof(); rit.next()) ritenute += rit.fieldByName("ImportoRitenuta").asFloat();
        db::Query& corpo = form_DB->TablePA_Body;
        // The summary rows and withholdings come from the queries as they are at this moment.
        // Amounts changed on the invoice afterwards do not update a payment detail that already
        // exists.
        d.fieldByName("ImportoPagamento")
            .setAsFloat(ImportoPagamentoProposto(riepilogo, corpo.fieldByName("DatiGenerali_DatiBollo").asBoolean(),
                                                 corpo.fieldByName("DatiGenerali_DatiBollo_ImportoBollo").asFloat(),
                                                 ritenute, corpo.fieldByName("ImportoTotaleDocumento").asFloat()));
    };
}

// Index 0 is the group of payment details, the first and sole one created by the constructor.
void TfrmModifica_PA_Body_DatiPagamento::SpeedButton14Click() { aggiungiSottoRiga(sottoRighe(0)); }

bool TfrmModifica_PA_Body_DatiPagamento::controlla() {
    if (vuoto("CondizioniPagamento"))
        return rifiuta("Attenzione manca la condizione di pagamento", "CondizioniPagamento");
    // A payment block without details is incomplete, so the user is told and then taken directly
    // to a new detail. rifiuta gets no column because no field of this window is at fault.
    if (form_DB->TablePA_FE_Body_DatiPagamento_Dettaglio.isEmpty()) {
        rifiuta("Attenzione manca il dettaglio di pagamento. Il file non può essere completo se mancano queste "
                "informazioni !",
                "");
        // Returns after the modal detail window has closed. If the user pressed Annulla there, the
        // new row has been deleted, the table is empty again, and the flag raised by rifiuta keeps
        // this window open.
        SpeedButton14Click();
        // A detail saved there completes the block: the save goes on, and the next Indietro adds nothing.
        if (form_DB->TablePA_FE_Body_DatiPagamento_Dettaglio.isEmpty()) return false;
        DettaglioNonValido = false;
    }
    return true;
}

TfrmModifica_PA_Body_DatiPagamento_Dettaglio::TfrmModifica_PA_Body_DatiPagamento_Dettaglio(ui::Application& app)
    : FinestraBlocco(app, "frmModifica_PA_Body_DatiPagamento_Dettaglio", "Dettagli Pagamento", 1500,
                     &T::TablePA_FE_Body_DatiPagamento_Dettaglio) {
    clientWidth = 640;
    clientHeight = 700;
    campo("Beneficiario", "Beneficiario", "2.4.2.1", 200);
    elenco("Mod. Pagamento", "ModalitaPagamento", form_DB->SourcePA_ModalitaPagamento, "Codice", "Descrizione",
           "2.4.2.2");
    campo("Data rif. termini pagam.", "DataRiferimentoTerminiPagamento", "2.4.2.3");
    campo("Giorni Termini Pagamento", "GiorniTerminiPagamento", "2.4.2.4", 3);
    campo("Data scadenza", "DataScadenzaPagamento", "2.4.2.5");
    campo("Importo", "ImportoPagamento", "2.4.2.6", 15);
    campo("Cod. Ufficio Postale", "CodUfficioPostale", "2.4.2.7", 20);
    campo("Cognome Quietanzante", "CognomeQuietanzante", "2.4.2.8", 60);
    campo("Nome", "NomeQuietanzante", "2.4.2.9", 60);
    campo("Cod.Fisc. Quietanzante", "CFQuietanzante", "2.4.2.10", 16);
    campo("Titolo ", "TitoloQuietanzante", "2.4.2.11", 10);
    // Removing the bank with Backspace or Delete also empties the institution name and the Iban,
    // which are stored as separate columns of the row.
    auto& banca = elenco("Istituto Finanziario", "Banca_ID", form_DB->SourceBanche, "Id", "Banca", "2.4.2.12",
                         {"IstitutoFinanziario", "Iban"});
    banca.dropDownRows = 15;
    // Replaces the handler installed by elenco, so DBLookupComboBox2Click has to set modified
    // itself.
    banca.onClick = [this] { DBLookupComboBox2Click(); };
    auto& iban = campo("Iban", "Iban", "2.4.2.13", 34);
    // Spaces are dropped while typing by zeroing the character, because an Iban is often printed
    // in groups of four and IbanValido refuses spaces. The other keys mark the row as modified, a
    // job this handler takes over.
    iban.onKeyPress = [this](char32_t& c) {
        if (c == U' ') c = 0;
        else modified = true;
    };
    campo("Abi", "Abi", "2.4.2.14", 5);
    campo("Cab", "Cab", "2.4.2.15", 5);
    campo("Bic", "Bic", "2.4.2.16", 11);
    campo("Sconto Pagamento Anticipato", "ScontoPagamentoAnticipato", "2.4.2.17", 15);
    campo("Data Limite Pagamento Anticipato", "DataLimitePagamentoAnticipato", "2.4.2.18");
    campo(" Penalità Pagamenti Ritardati", "PenalitaPagamentiRitardati", "2.4.2.19", 15);
    campo("Data Decorrenza Penale", "DataDecorrenzaPenale", "2.4.2.20");
    campo("Codice Pagamento", "CodicePagamento", "2.4.2.21", 60);
}

// Copies name and Iban from the record on which TableBanche stands after the choice. The copies
// replace what was typed before, and stay in the payment row even if the bank's data change later.
void TfrmModifica_PA_Body_DatiPagamento_Dettaglio::DBLookupComboBox2Click() {
    modified = true;
    db::Query& banche = form_DB->TableBanche;
    // Without a bank that has a positive Id nothing is copied, and the row is just marked as
    // modified.
    if (banche.isEmpty() || banche.fieldByName("ID").isNull() || banche.fieldByName("ID").asInteger() <= 0) return;
    db::Query& r = riga();
    modifica(r);
    r.fieldByName("Banca_ID").setValue(banche.fieldByName("ID").value());
    r.fieldByName("IstitutoFinanziario").setAsString(banche.fieldByName("Banca").asString());
    r.fieldByName("Iban").setAsString(banche.fieldByName("Iban").asString());
}

bool TfrmModifica_PA_Body_DatiPagamento_Dettaglio::controlla() {
    if (vuoto("ModalitaPagamento")) return rifiuta("Attenzione manca la modalità di pagamento", "ModalitaPagamento");
    if (vuoto("ImportoPagamento")) return rifiuta("Attenzione manca l'importo !", "ImportoPagamento");
    const std::string giorni = mostrato("GiorniTerminiPagamento");
    // The term is optional: it is checked only when something was typed. "30" passes, while "-1",
    // "1000" and "abc" are refused.
    if (!giorni.empty()) {
        const std::optional<double> g = numero(giorni);
        if (!g || *g < 0 || *g > 999)
            return rifiuta("Attenzione i giorni dei termini di pagamento devono essere un numero da 0 a 999",
                           "GiorniTerminiPagamento");
    }
    // Finds a code that was started but is too short; an empty one is accepted. Together with the
    // length limits of the fields, a minimum of 5 makes Abi and Cab exactly 5 characters long,
    // while Bic may have 8 to 11.
    const auto corto = [this](const char* colonna, std::size_t minimo) {
        const std::size_t n = mostrato(colonna).size();
        return n >= 1 && n < minimo;
    };
    if (corto("CFQuietanzante", 16))
        return rifiuta("Attenzione il codice fiscale del Quietanzante deve essere di almeno 16 caratteri",
                       "CFQuietanzante");
    const std::string iban = mostrato("Iban");
    // The general shape is tested first. An Iban starting with IT, in either case, must also have
    // exactly 27 characters, so one with 26 is refused although its shape is valid; for other
    // countries the shape is sufficient.
    if (!iban.empty() && (!IbanValido(iban) || (maiuscolo(iban.substr(0, 2)) == "IT" && iban.size() != 27)))
        return rifiuta("Attenzione il codice Iban deve essere di almeno 27 caratteri", "Iban");
    if (corto("Abi", 5)) return rifiuta("Attenzione il codice Abi deve essere di almeno 5 caratteri", "Abi");
    if (corto("Cab", 5)) return rifiuta("Attenzione il codice Cab deve essere di almeno 5 caratteri", "Cab");
    if (corto("Bic", 8)) return rifiuta("Attenzione il codice Bic deve essere di almeno 8 caratteri", "Bic");
    return true;
}

// The pointers start as null and must be set when the windows are created. The code above does not
// read them: a parent reaches its detail window through findForm, so the name given to each
// constructor is what connects the two.
TfrmModifica_PA_Body_CassaPrevidenziale* frmModifica_PA_Body_CassaPrevidenziale = nullptr;
TfrmModifica_PA_Body_ScontoMaggiorazione* frmModifica_PA_Body_ScontoMaggiorazione = nullptr;
TfrmModifica_PA_Body_DatiOrdineAcquisto* frmModifica_PA_Body_DatiOrdineAcquisto = nullptr;
TfrmModifica_PA_Body_DatiOrdineAcquisto_Dettaglio* frmModifica_PA_Body_DatiOrdineAcquisto_Dettaglio = nullptr;
TfrmModifica_PA_Body_DatiContratto* frmModifica_PA_Body_DatiContratto = nullptr;
TfrmModifica_PA_Body_DatiContratto_Dettaglio* frmModifica_PA_Body_DatiContratto_Dettaglio = nullptr;
TfrmModifica_PA_Body_DatiConvenzione* frmModifica_PA_Body_DatiConvenzione = nullptr;
TfrmModifica_PA_Body_DatiConvenzione_Dettaglio* frmModifica_PA_Body_DatiConvenzione_Dettaglio = nullptr;
TfrmModifica_PA_Body_DatiRicezione* frmModifica_PA_Body_DatiRicezione = nullptr;
TfrmModifica_PA_Body_DatiRicezione_Dettaglio* frmModifica_PA_Body_DatiRicezione_Dettaglio = nullptr;
TfrmModifica_PA_Body_DatiFattureCollegate* frmModifica_PA_Body_DatiFattureCollegate = nullptr;
TfrmModifica_PA_Body_DatiFattureCollegate_Dettaglio* frmModifica_PA_Body_DatiFattureCollegate_Dettaglio = nullptr;
TfrmModifica_PA_Body_DatiSAL* frmModifica_PA_Body_DatiSAL = nullptr;
TfrmModifica_PA_Body_DatiDDT* frmModifica_PA_Body_DatiDDT = nullptr;
TfrmModifica_PA_Body_DatiDDT_Dettaglio* frmModifica_PA_Body_DatiDDT_Dettaglio = nullptr;
TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee* frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee = nullptr;
TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Codici* frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Codici = nullptr;
TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Sconti* frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Sconti = nullptr;
TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Altro* frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Altro = nullptr;
TfrmModifica_PA_Body_DatiRiepilogo* frmModifica_PA_Body_DatiRiepilogo = nullptr;
TfrmModifica_PA_Body_DatiPagamento* frmModifica_PA_Body_DatiPagamento = nullptr;
TfrmModifica_PA_Body_DatiPagamento_Dettaglio* frmModifica_PA_Body_DatiPagamento_Dettaglio = nullptr;
TfrmModifica_PA_Body_Allegati* frmModifica_PA_Body_Allegati = nullptr;
TfrmModifica_PA_Body_Causali* frmModifica_PA_Body_Causali = nullptr;
TfrmModifica_PA_Body_DatiRitenuta* frmModifica_PA_Body_DatiRitenuta = nullptr;

}  // namespace billora
