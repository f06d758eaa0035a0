// Widgets and controls in step: user input on the widgets reaches the form's controls and events, the
// program's changes reach the widgets; modal forms, message boxes.
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QBuffer>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include "platform/desktop/form_window.h"
#include "platform/desktop/qt_back_end.h"
#include "platform/desktop/sample_form.h"

namespace {

using namespace ui;

// Runs a form's controls and their Qt widgets side by side and checks that changes cross from one
// to the other. The fixture creates two forms, shows the sample form and keeps the card for modal
// loops. A test looks up a control's widget through the back end, sends it events or emits its
// signals and then reads the control, or changes the control and reads the widget. Calls that open
// a dialog do not return until it closes, so the step that answers it is queued with whenModal
// beforehand.
struct Card : Form {
    explicit Card(Application& app) : Form(app, "frmCard") {
        setCaption("Scheda");
        clientWidth = 300;
        clientHeight = 120;
        // The controls declared below are already built when this body runs. With this result set,
        // a click on the button ends showModal() with mrOk and needs no onClick handler.
        btnOk.modalResult = mrOk;
    }
    Edit txtName{this, "txtName"};
    Button btnOk{this, "btnOk", "OK"};
};

// Sends a key press without its release. sendEvent delivers it at once and straight to the widget,
// so its effects can be checked on the next line. The text is what the key would type; it stays
// empty for keys such as Home or Delete.
void press(QWidget* w, int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &down);
}

// Qt numbers its letter keys by their capitals, so 'a' goes out as key 0x41 with the text "a",
// while '.' keeps its own code 0x2E. A capital carries the Shift modifier, but no press of the
// Shift key itself is sent. All the characters go to the same widget, even if the focus moves
// meanwhile.
void typeText(QWidget* w, const QString& text) {
    for (QChar ch : text) {
        const int key = ch.isLetter() ? ch.toUpper().unicode() : ch.unicode();
        press(w, key, ch, ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
    }
}

// Runs once the next modal loop (a form's or a dialog's) is running.
void whenModal(std::function<void()> step) { QTimer::singleShot(0, std::move(step)); }

// The visible message box, if any.
QMessageBox* shownMessageBox() {
    // Goes through all top-level windows because a box may stand over a modal form, whose window
    // is in this list too; the cast passes over the forms. A box that exists but is hidden does
    // not count.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    return nullptr;
}

// The desktop back end with the help viewer recorded instead of opened.
struct BackEnd : desktop::QtBackEnd {
    void showHelp(const std::string& file, int context) override { help.emplace_back(file, context); }
    std::vector<std::pair<std::string, int>> help;
};

class SyncTest : public ::testing::Test {
protected:
    // Both pointers are filled by createForm. The sample form is the one whose closing ends the
    // program further down; the card stays unshown until a test calls showModal() on it.
    SyncTest() {
        app.title = "Quiescia";
        app.createForm(form);
        app.createForm(card);
        form->show();
    }
    // Gives the widget of a control as the type the test expects. A missing widget or one of
    // another type is recorded as a failure under the control's name and comes back as null: the
    // fatal ASSERT macros need a function returning void, so they cannot be used here.
    template <class W>
    W* widget(const Control& c) {
        auto* w = qobject_cast<W*>(backEnd.widget(c));
        EXPECT_NE(w, nullptr) << c.name();
        return w;
    }
    // Declared before the application, which keeps a reference to it: members are built in this
    // order and destroyed in reverse, so the back end is there for as long as the application is.
    BackEnd backEnd;
    desktop::SampleForm* form = nullptr;
    Card* card = nullptr;
    Application app{backEnd};
};

TEST_F(SyncTest, TypingIntoALineEditUpdatesTheEditAndFiresOnChange) {
    form->txtNome.setText("");
    std::vector<std::string> changes;
    // Set after the text is emptied, so the list holds nothing but the changes made by typing.
    form->txtNome.onChange = [&] { changes.push_back(form->txtNome.text()); };
    QLineEdit* line = widget<QLineEdit>(form->txtNome);
    typeText(line, "Ada");
    EXPECT_EQ(form->txtNome.text(), "Ada");
    EXPECT_EQ(line->text(), "Ada");
    // One onChange per key, fired when the control already has its new text: the handler reads it
    // back as "A", "Ad" and "Ada".
    EXPECT_EQ(changes, (std::vector<std::string>{"A", "Ad", "Ada"}));
    EXPECT_EQ(form->activeControl(), &form->txtNome);

    // Inside the text the widget edits and the control follows.
    line->setCursorPosition(0);
    typeText(line, "L");
    EXPECT_EQ(form->txtNome.text(), "LAda");
    press(line, Qt::Key_End);
    press(line, Qt::Key_Backspace);
    EXPECT_EQ(form->txtNome.text(), "LAd");
    EXPECT_EQ(line->text(), "LAd");
}

// The usual editing keys, in a text, a number and a masked date field: selecting, typing over a selection,
// cut, paste and undo.
TEST_F(SyncTest, TheUsualEditingKeysWorkInTextNumberAndDateFields) {
    form->txtNome.setText("abc");
    QLineEdit* name = widget<QLineEdit>(form->txtNome);
    name->setFocus();
    press(name, Qt::Key_A, {}, Qt::ControlModifier);
    typeText(name, "X");
    EXPECT_EQ(form->txtNome.text(), "X");
    // One undo takes back both halves of typing over a selection: the "X" goes and the replaced
    // "abc" returns.
    press(name, Qt::Key_Z, {}, Qt::ControlModifier);
    EXPECT_EQ(form->txtNome.text(), "abc");
    // Shift+Home selects back to the start, Shift+Left one character less.
    press(name, Qt::Key_End);
    press(name, Qt::Key_Home, {}, Qt::ShiftModifier);
    // The selection is anchored at the end of "abc" and the caret stands at 0. Moving the caret
    // right to 1 therefore shrinks the selection from "abc" to "bc".
    press(name, Qt::Key_Right, {}, Qt::ShiftModifier);
    EXPECT_EQ(name->selectedText(), "bc");
    press(name, Qt::Key_X, {}, Qt::ControlModifier);  // cut
    EXPECT_EQ(form->txtNome.text(), "a");
    press(name, Qt::Key_Home);
    // The cut left "a" in the field and "bc" on the clipboard, so pasting at the start gives
    // "bca". Selecting the last character and deleting it then leaves "bc".
    press(name, Qt::Key_V, {}, Qt::ControlModifier);  // paste
    EXPECT_EQ(form->txtNome.text(), "bca");
    press(name, Qt::Key_End);
    press(name, Qt::Key_Left, {}, Qt::ShiftModifier);
    press(name, Qt::Key_Delete);
    EXPECT_EQ(form->txtNome.text(), "bc");
    // A text takes no more characters than its length.
    form->txtNome.maxLength = 4;
    form->txtNome.setText("");
    typeText(name, "abcdef");
    EXPECT_EQ(form->txtNome.text(), "abcd");
    form->txtNome.maxLength = 0;

    // A number: "." types the decimal comma, also over a selection.
    QLineEdit* amount = widget<QLineEdit>(form->txtImporto);
    amount->setFocus();
    press(amount, Qt::Key_A, {}, Qt::ControlModifier);
    // The first digit replaces the selected amount; the others are added after it, with the point
    // turned into a comma on the way.
    typeText(amount, "1234.5");
    EXPECT_EQ(form->txtImporto.text(), "1234,5");
    press(amount, Qt::Key_Home);
    press(amount, Qt::Key_End, {}, Qt::ShiftModifier);
    typeText(amount, "7");
    EXPECT_EQ(form->txtImporto.text(), "7");

    // A masked date: the literals stay, a selection is typed over, Backspace and Delete blank a position.
    QLineEdit* date = widget<QLineEdit>(form->mskData);
    date->setFocus();
    EXPECT_EQ(form->mskData.text(), "21/12/2026");
    press(date, Qt::Key_A, {}, Qt::ControlModifier);
    // With everything selected, the first digit blanks the old date. The four digits fill
    // positions 0, 1, 3 and 4, passing over the slash at 2, and the year's positions show as
    // underscores.
    typeText(date, "0302");
    EXPECT_EQ(form->mskData.text(), "03/02/____");
    EXPECT_EQ(date->text(), "03/02/____");
    // Typing goes on without placing the caret again: it has passed the slash at 5, so the year
    // fills positions 6 to 9.
    typeText(date, "2027");
    EXPECT_EQ(form->mskData.text(), "03/02/2027");
    date->setCursorPosition(3);
    // Inside a full mask, digits overwrite instead of inserting: positions 3 and 4 change from
    // "02" to "11" and the year does not shift.
    typeText(date, "11");
    EXPECT_EQ(form->mskData.text(), "03/11/2027");
    // Blanks position 4, the last digit typed, and leaves the rest in place: "11" becomes "1_" and
    // nothing moves left.
    press(date, Qt::Key_Backspace);
    EXPECT_EQ(form->mskData.text(), "03/1_/2027");
    date->setCursorPosition(0);
    press(date, Qt::Key_Delete);
    EXPECT_EQ(form->mskData.text(), "_3/1_/2027");
    // Covers positions 6 to 9, the whole year. Backspace over a selection blanks all of it in one
    // go, not just its last position.
    date->setSelection(6, 4);
    press(date, Qt::Key_Backspace);
    EXPECT_EQ(form->mskData.text(), "_3/1_/____");
}

TEST_F(SyncTest, ShiftForACapitalLeavesTheFocusOnTheFieldInsideItsPages) {
    // The edit lies in a group box on a page: the Shift the edit ignores reaches their widgets too.
    form->txtNome.setText("");
    form->pgcSchede.setActivePage(&form->tabDati);
    QLineEdit* line = widget<QLineEdit>(form->txtNome);
    line->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(form->activeControl(), &form->txtNome);
    for (const QString word : {"Ada", "Bo"}) {
        // typeText marks capitals with the modifier alone, so the Shift key is pressed here
        // explicitly. The line edit ignores it, and Qt then offers an ignored key to the parent
        // widgets one after another, among them the group box and the pages.
        press(line, Qt::Key_Shift, {}, Qt::ShiftModifier);
        // Types into whatever widget has the focus, not into the line edit by name. If Shift had
        // moved the focus, the letters would land elsewhere and the text would not come out as
        // "AdaBo".
        typeText(QApplication::focusWidget(), word);
    }
    EXPECT_EQ(form->activeControl(), &form->txtNome);
    EXPECT_EQ(form->txtNome.text(), "AdaBo");
}

TEST_F(SyncTest, TypingIntoComboBoxes) {
    // A drop-down list: a letter picks the first item that begins with it.
    int changes = 0;
    form->cboProvincia.onChange = [&] { ++changes; };
    auto* combo = widget<QComboBox>(form->cboProvincia);
    typeText(combo, "p");
    EXPECT_EQ(form->cboProvincia.text(), "Parma");
    EXPECT_EQ(combo->currentText(), "Parma");
    EXPECT_EQ(changes, 1);

    // An editable one takes the text, once per key.
    form->cboProvincia.style = ComboStyle::DropDown;
    form->cboProvincia.setText("");
    // Zeroed after the style and the text have been set, so the 2 expected below stands for the
    // keys F and e alone.
    changes = 0;
    ASSERT_TRUE(combo->isEditable());
    typeText(combo, "Fe");
    EXPECT_EQ(form->cboProvincia.text(), "Fe");
    EXPECT_EQ(combo->currentText(), "Fe");
    EXPECT_EQ(changes, 2);
}

TEST_F(SyncTest, KeysFollowTheFormsConventions) {
    // "." types the decimal comma in a numeric edit, at the end and inside the text.
    form->txtImporto.setText("12");
    QLineEdit* amount = widget<QLineEdit>(form->txtImporto);
    typeText(amount, ".5");
    EXPECT_EQ(form->txtImporto.text(), "12,5");
    form->txtImporto.setText("125");
    // Puts the caret between "12" and "5", so the point becomes a comma inside the text: "125"
    // turns into "12,5".
    amount->setCursorPosition(2);
    typeText(amount, ".");
    EXPECT_EQ(form->txtImporto.text(), "12,5");
    // Once the text has its comma, "." and "," move the caret after it.
    for (const char* comma : {".", ","}) {
        // In "12,5" the comma is at index 2. From caret 1 either key leaves the text alone and
        // puts the caret at 3, just after the comma.
        amount->setCursorPosition(1);
        typeText(amount, comma);
        EXPECT_EQ(form->txtImporto.text(), "12,5");
        EXPECT_EQ(amount->cursorPosition(), 3);
    }
    // Key handlers see the keys typed inside the text too: this one lets digits alone through.
    form->txtImporto.onKeyPress = [](char32_t& k) {
        // Setting the character to 0 swallows the key. Backspace reaches this handler as '\b' and
        // has to be let through by name, or it would stop working in the field.
        if (k != '\b' && (k < '0' || k > '9')) k = 0;
    };
    amount->setCursorPosition(1);
    // At caret 1 of "12,5" the 'a' is swallowed and leaves no trace; the 7 goes in, giving "172,5"
    // with the caret at 2. The "0" typed later continues from there and makes "1702,5".
    typeText(amount, "a7");
    EXPECT_EQ(form->txtImporto.text(), "172,5");
    EXPECT_EQ(amount->cursorPosition(), 2);
    // A key typed inside the text marks the form modified, as one typed at the end does.
    form->conventions.marksModified = true;
    form->modified = false;
    typeText(amount, "0");
    EXPECT_TRUE(form->modified);
    EXPECT_EQ(form->txtImporto.text(), "1702,5");

    // Enter and Down move to the next control, Up back; the focused one turns aqua, the one left white.
    form->txtNome.setFocus();
    // Return is sent with the text "\r", the character a keyboard gives with it. The fields follow
    // one another as txtNome, txtPassword, txtImporto, and the moves below go back and forth along
    // that order.
    press(widget<QLineEdit>(form->txtNome), Qt::Key_Return, "\r");
    EXPECT_EQ(form->activeControl(), &form->txtPassword);
    EXPECT_EQ(widget<QLineEdit>(form->txtPassword)->palette().color(QPalette::Base), QColor(0, 255, 255));
    EXPECT_EQ(widget<QLineEdit>(form->txtNome)->palette().color(QPalette::Base), QColor(255, 255, 255));
    press(widget<QLineEdit>(form->txtPassword), Qt::Key_Down);
    EXPECT_EQ(form->activeControl(), &form->txtImporto);
    press(widget<QLineEdit>(form->txtImporto), Qt::Key_Up);
    EXPECT_EQ(form->activeControl(), &form->txtPassword);
    // Tab and Shift+Tab go by the form's tab order too.
    press(widget<QLineEdit>(form->txtPassword), Qt::Key_Tab);
    EXPECT_EQ(form->activeControl(), &form->txtImporto);
    // Qt reports Shift+Tab as a key of its own, Key_Backtab, not as Tab with a modifier.
    press(widget<QLineEdit>(form->txtImporto), Qt::Key_Backtab, {}, Qt::ShiftModifier);
    EXPECT_EQ(form->activeControl(), &form->txtPassword);

    // A handler that swallows a key keeps it from the widget; the main menu's shortcut works from any control.
    form->txtNome.onKeyPress = [](char32_t& k) {
        if (k == 'x') k = 0;
    };
    form->txtNome.setText("ab");
    typeText(widget<QLineEdit>(form->txtNome), "x");
    EXPECT_EQ(widget<QLineEdit>(form->txtNome)->text(), "ab");
    int created = 0;
    form->mnuNuovo.onClick = [&] { ++created; };
    // Ctrl+N carries the control character 14, N being the fourteenth letter. The shortcut must
    // run once, not a second time through the edit, and the character must not end up in the text.
    press(widget<QLineEdit>(form->txtNome), Qt::Key_N, "\x0e", Qt::ControlModifier);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(form->txtNome.text(), "ab");

    // F1 opens the help at the context of the control or the nearest parent that has one.
    app.helpFile = "guida.chm";
    form->helpContext = 100;
    form->grpAnagrafica.helpContext = 120;
    // txtNome has no context of its own, so the search climbs to its group box and finds 120. The
    // button lies outside that group and gets the form's 100.
    press(widget<QLineEdit>(form->txtNome), Qt::Key_F1);
    press(widget<QPushButton>(form->btnOk), Qt::Key_F1);
    EXPECT_EQ(backEnd.help, (std::vector<std::pair<std::string, int>>{{"guida.chm", 120}, {"guida.chm", 100}}));
}

TEST_F(SyncTest, ProgramChangesReachTheWidgets) {
    form->lblNome.setCaption("Cognome");
    EXPECT_EQ(widget<QLabel>(form->lblNome)->text(), "Cognome");
    form->txtNome.setText("Verdi");
    EXPECT_EQ(widget<QLineEdit>(form->txtNome)->text(), "Verdi");
    form->btnOk.setCaption("Conferma");
    EXPECT_EQ(widget<QPushButton>(form->btnOk)->text(), "Conferma");
    form->setCaption("Scheda fornitore");
    EXPECT_EQ(backEnd.window(*form).window().windowTitle(), "Scheda fornitore");

    form->txtNome.setVisible(false);
    // isHidden() tells whether this widget itself was hidden, whatever its page or window does, so
    // the check does not depend on which page is in front.
    EXPECT_TRUE(widget<QLineEdit>(form->txtNome)->isHidden());
    form->txtNome.setVisible(true);
    EXPECT_FALSE(widget<QLineEdit>(form->txtNome)->isHidden());
    form->btnOk.setEnabled(false);
    EXPECT_FALSE(widget<QPushButton>(form->btnOk)->isEnabled());

    form->chkAttivo.setChecked(false);
    EXPECT_FALSE(widget<QCheckBox>(form->chkAttivo)->isChecked());
    form->cboProvincia.setItemIndex(2);
    EXPECT_EQ(widget<QComboBox>(form->cboProvincia)->currentText(), "Modena");
    form->pgcSchede.setActivePage(&form->tabElenco);
    EXPECT_EQ(widget<QTabWidget>(form->pgcSchede)->currentIndex(), 1);
    form->tabElenco.setTabVisible(false);
    EXPECT_FALSE(widget<QTabWidget>(form->pgcSchede)->isTabVisible(1));
    // The control takes column before row and counts the titles as row 0. The model takes row
    // before column and counts data rows alone, so cell (1, 2) is index (1, 1), and three model
    // rows stand for four in the grid.
    form->grdMovimenti.setCell(1, 2, "Nota stornata");
    auto* grid = widget<QTableView>(form->grdMovimenti);
    EXPECT_EQ(grid->model()->index(1, 1).data().toString(), "Nota stornata");
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "Descrizione");
    EXPECT_EQ(grid->model()->rowCount(), 3);
}

TEST_F(SyncTest, ClicksReachTheControls) {
    int clicks = 0;
    form->btnAiuto.onClick = [&] { ++clicks; };
    widget<QPushButton>(form->btnAiuto)->click();
    EXPECT_EQ(clicks, 1);

    int toggles = 0;
    form->chkAttivo.onClick = [&] { ++toggles; };
    widget<QCheckBox>(form->chkAttivo)->click();
    EXPECT_FALSE(form->chkAttivo.checked());
    EXPECT_EQ(toggles, 1);

    // A tab click asks onChanging; a refusal leaves the page where it was.
    bool allow = false;
    int pageChanges = 0;
    form->pgcSchede.onChanging = [&](bool& a) { a = allow; };
    form->pgcSchede.onChange = [&] { ++pageChanges; };
    auto* tabs = widget<QTabWidget>(form->pgcSchede);
    // Emitting the signal alone does not make Qt switch tabs, so the index moves when the back end
    // moves it, after onChanging has had its say. The refused click fires no onChange, hence the
    // single page change at the end.
    emit tabs->tabBar()->tabBarClicked(1);
    EXPECT_EQ(form->pgcSchede.activePage(), &form->tabDati);
    EXPECT_EQ(tabs->currentIndex(), 0);
    allow = true;
    emit tabs->tabBar()->tabBarClicked(1);
    EXPECT_EQ(form->pgcSchede.activePage(), &form->tabElenco);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(pageChanges, 1);

    // A grid cell click selects the row below the header; a double click fires onDblClick.
    int doubles = 0;
    form->grdMovimenti.onDblClick = [&] { ++doubles; };
    auto* grid = widget<QTableView>(form->grdMovimenti);
    // Model row 1 is row 2 of the control because of the title row; the columns match. The view's
    // own current index keeps the model's numbering, so it stays at 1. The double click on model
    // row 2 gives row 3 in the same way.
    emit grid->clicked(grid->model()->index(1, 2));
    EXPECT_EQ(form->grdMovimenti.row(), 2);
    EXPECT_EQ(form->grdMovimenti.col(), 2);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    emit grid->doubleClicked(grid->model()->index(2, 0));
    EXPECT_EQ(form->grdMovimenti.row(), 3);
    EXPECT_EQ(doubles, 1);
}

TEST_F(SyncTest, AColourBoxOffersItsColoursUnderTheNamesTheFormGivesThem) {
    auto* colours = widget<QComboBox>(form->clbColore);
    // Unnamed, the sixteen standard colours show their values; a selected colour not among them comes after.
    ASSERT_EQ(colours->count(), 17);
    EXPECT_EQ(colours->itemText(9), "#FF0000");
    EXPECT_EQ(colours->currentIndex(), 16);
    form->clbColore.nameEntries({"Nero", "Marrone", "Verde", "Oliva", "Blu marino", "Viola", "Verde acqua", "Grigio",
                                 "Argento", "Rosso", "Verde lime", "Giallo", "Blu", "Fucsia", "Verde acqua",
                                 "Bianco"});
    // The names replace the shown texts and add no entry: sixteen standard colours plus the
    // selected one, still last at index 16.
    ASSERT_EQ(colours->count(), 17);
    EXPECT_EQ(colours->itemText(0), "Nero");
    EXPECT_EQ(colours->itemText(9), "Rosso");
    EXPECT_EQ(colours->itemText(15), "Bianco");
    // One name, two colours.
    EXPECT_EQ(colours->itemText(6), colours->itemText(14));
    EXPECT_EQ(colours->itemData(6).toUInt(), ui::rgb(0, 128, 128));
    EXPECT_EQ(colours->itemData(14).toUInt(), ui::rgb(0, 255, 255));
    // Entries 6 and 14 share a name, so the choice has to be resolved by position or by the colour
    // kept as item data. Looking up "Verde acqua" by text would stop at entry 6 and select the
    // wrong colour.
    emit colours->activated(14);
    EXPECT_EQ(form->clbColore.selected(), ui::rgb(0, 255, 255));
    EXPECT_EQ(colours->currentText(), "Verde acqua");
}

TEST_F(SyncTest, ChoicesInWidgetsReachTheControlsAndTheirEvents) {
    std::vector<std::string> events;
    form->cboProvincia.onChange = [&] { events.push_back("provincia " + form->cboProvincia.text()); };
    form->rdgPagamento.onClick = [&] {
        events.push_back("pagamento " + std::to_string(form->rdgPagamento.itemIndex()));
    };
    form->clbColore.onChange = [&] { events.push_back("colore"); };
    form->lstCategorie.onClick = [&] {
        events.push_back("categoria " + std::to_string(form->lstCategorie.itemIndex()));
    };
    form->dtpNascita.onChange = [&] { events.push_back("nascita"); };

    emit widget<QComboBox>(form->cboProvincia)->activated(3);
    EXPECT_EQ(form->cboProvincia.itemIndex(), 3);
    auto* group = widget<QGroupBox>(form->rdgPagamento);
    // The radio buttons are found in the order in which they were added to the group, which is the
    // order of the options: position 2 is option 2.
    group->findChildren<QRadioButton*>()[2]->click();
    EXPECT_EQ(form->rdgPagamento.itemIndex(), 2);
    auto* colours = widget<QComboBox>(form->clbColore);
    // Finds the entry by the colour stored with it, so the test depends neither on the position of
    // red nor on its name.
    emit colours->activated(colours->findData(ui::clRed));
    EXPECT_EQ(form->clbColore.selected(), ui::clRed);
    auto* list = widget<QListWidget>(form->lstCategorie);
    emit list->itemPressed(list->item(2));
    EXPECT_EQ(form->lstCategorie.itemIndex(), 2);
    widget<QDateEdit>(form->dtpNascita)->setDate(QDate(1971, 6, 1));
    EXPECT_EQ(form->dtpNascita.dateTime(), os::encodeDate(1971, 6, 1));
    // The whole list is compared, so a missing event, a repeated one or one out of turn all fail.
    // The handlers read the control while running, which shows that it holds the new choice before
    // its event fires.
    EXPECT_EQ(events, (std::vector<std::string>{"provincia Parma", "pagamento 2", "colore", "categoria 2", "nascita"}));

    // Programs' changes to the same controls fire nothing through the widgets.
    events.clear();
    // QDateEdit emits its change signals for dates set by code too. That echo must not come back
    // as the control's onChange, or "nascita" would stand in the list below.
    form->dtpNascita.setDateTime(os::encodeDate(1980, 1, 2));
    form->rdgPagamento.setItemIndex(0);
    EXPECT_EQ(widget<QDateEdit>(form->dtpNascita)->date(), QDate(1980, 1, 2));
    EXPECT_TRUE(group->findChildren<QRadioButton*>()[0]->isChecked());
    EXPECT_EQ(events, (std::vector<std::string>{"pagamento 0"}));  // the layer's own onClick of setItemIndex

    // A check list box's boxes.
    int checks = 0;
    form->clbModuli.onClickCheck = [&] { ++checks; };
    auto* modules = widget<QListWidget>(form->clbModuli);
    // Changing the state makes the list widget report a changed item, the same signal a click on
    // the box gives. One report must lead to one onClickCheck.
    modules->item(3)->setCheckState(Qt::Checked);
    EXPECT_TRUE(form->clbModuli.checked(3));
    EXPECT_EQ(checks, 1);
    // A calendar's day.
    emit widget<QCalendarWidget>(form->calMese)->clicked(QDate(2026, 12, 24));
    EXPECT_EQ(form->calMese.date(), os::encodeDate(2026, 12, 24));
}

TEST_F(SyncTest, FocusAndMouseReachTheControls) {
    std::vector<std::string> events;
    form->txtNome.onEnter = [&] { events.push_back("enter nome"); };
    form->txtNome.onExit = [&] { events.push_back("exit nome"); };
    form->txtPassword.onEnter = [&] { events.push_back("enter password"); };
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(widget<QLineEdit>(form->txtNome), &in);
    // No FocusOut is sent to the first edit. Its exit event comes from the form moving its active
    // control, and it has to come before the enter event of the next one.
    QApplication::sendEvent(widget<QLineEdit>(form->txtPassword), &in);
    EXPECT_EQ(events, (std::vector<std::string>{"enter nome", "exit nome", "enter password"}));
    EXPECT_EQ(form->activeControl(), &form->txtPassword);

    // Starts as Left so that finding Right afterwards proves that the handler ran and got the
    // right button.
    ui::MouseButton pressed = ui::MouseButton::Left;
    int doubles = 0;
    form->lstCategorie.onMouseDown = [&](ui::MouseButton b, ui::ShiftState, int, int) { pressed = b; };
    form->lstCategorie.onDblClick = [&] { ++doubles; };
    QWidget* list = widget<QListWidget>(form->lstCategorie);
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(list, &right);
    EXPECT_EQ(pressed, ui::MouseButton::Right);
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(list, &twice);
    EXPECT_EQ(doubles, 1);
}

TEST_F(SyncTest, ARightClickOpensThePopupMenu) {
    int copies = 0;
    form->mnuCopia.onClick = [&] { ++copies; };
    whenModal([] {
        // The open menu runs a loop of its own inside the sendEvent call below, and this step runs
        // within it.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions()[0]->text(), "Copia");
        menu->actions()[0]->trigger();
        // trigger() runs the action but does not close the menu. Closing it ends the menu's loop
        // and lets the sendEvent call return.
        menu->close();
    });
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget<QPlainTextEdit>(form->memNote), &right);
    EXPECT_EQ(form->PopupMenu1.popupComponent, &form->memNote);
    EXPECT_EQ(copies, 1);
}

TEST_F(SyncTest, InputBoxGivesTheTextOrNothing) {
    whenModal([] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->labelText(), "Nuovo nome");
        dialog->setTextValue("Banca Etica");
        dialog->accept();
    });
    EXPECT_EQ(app.inputQuery("Banche", "Nuovo nome", "Banca"), "Banca Etica");
    whenModal([] { qobject_cast<QInputDialog*>(QApplication::activeModalWidget())->reject(); });
    // Cancelling gives no value at all, neither the proposed "Banca" nor an empty text, so a
    // caller can tell it from an answer left blank.
    EXPECT_EQ(app.inputQuery("Banche", "Nuovo nome", "Banca"), std::nullopt);
}

TEST_F(SyncTest, ModalFormReturnsTheResultOfItsButtonOrItsCloseBox) {
    // Queued before showModal(), which returns only after the form has closed. The timer fires
    // once the modal loop is handling events.
    whenModal([this] { widget<QPushButton>(card->btnOk)->click(); });
    EXPECT_EQ(card->showModal(), mrOk);
    EXPECT_FALSE(backEnd.window(*card).window().isVisible());

    whenModal([this] { backEnd.window(*card).window().close(); });
    // The same form is shown a second time: the mrOk of the first run must not linger, and closing
    // the window without a button counts as mrCancel.
    EXPECT_EQ(card->showModal(), mrCancel);
    EXPECT_FALSE(card->inModal());
}

TEST_F(SyncTest, ClosingTheMainWindowEndsTheProgram) {
    bool asked = false;
    // The handler leaves canClose as it receives it, and the window closes: a form that does not
    // object can be closed.
    form->onCloseQuery = [&](bool& canClose) { asked = true; };
    whenModal([this] { backEnd.window(*form).window().close(); });
    app.run();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(app.terminated());
}

TEST_F(SyncTest, AMessageBoxInsideAModalForm) {
    int answer = 0;
    card->btnOk.onClick = [&] { answer = app.messageBox("Salvare le modifiche?", "Scheda", MB_YESNO); };
    whenModal([this] {
        // This step runs in the card's loop and queues the answer before the click, because the
        // click opens the box and does not return until it is closed. The inner step then runs in
        // the box's own loop. Once Yes is given, the handler ends and the button's mrOk closes the
        // card.
        whenModal([] { shownMessageBox()->button(QMessageBox::Yes)->click(); });
        widget<QPushButton>(card->btnOk)->click();
    });
    EXPECT_EQ(card->showModal(), mrOk);
    EXPECT_EQ(answer, IDYES);
}

TEST_F(SyncTest, MessageBoxesGiveTheWindowsResultCodes) {
    struct Case {
        int flags;
        QMessageBox::StandardButton clicked;
        int expected;
        QString text;
    };
    const Case cases[] = {
        {MB_YESNO | MB_ICONQUESTION, QMessageBox::Yes, IDYES, "Sì"},   {MB_YESNO, QMessageBox::No, IDNO, "No"},
        {MB_YESNOCANCEL, QMessageBox::Cancel, IDCANCEL, "Annulla"},    {MB_OKCANCEL, QMessageBox::Ok, IDOK, "OK"},
        {MB_ABORTRETRYIGNORE, QMessageBox::Retry, IDRETRY, "Riprova"},
    };
    for (const Case& c : cases) {
        QString shownText;
        // Captures the loop's variables by reference, which holds because messageBox() returns
        // after this step has clicked a button. The caption is copied here, while the box exists,
        // and compared afterwards.
        whenModal([&] {
            QMessageBox* box = shownMessageBox();
            ASSERT_NE(box, nullptr);
            shownText = box->button(c.clicked)->text();
            box->button(c.clicked)->click();
        });
        EXPECT_EQ(app.messageBox("Eliminare la banca?", "Conferma", c.flags), c.expected) << c.flags;
        EXPECT_EQ(shownText, c.text) << c.flags;
    }

    // The default button follows the flags.
    whenModal([] {
        QMessageBox* box = shownMessageBox();
        ASSERT_NE(box, nullptr);
        // MB_DEFBUTTON2 names the second button of the set; for Yes and No that is No, so
        // accepting the default gives IDNO.
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        box->defaultButton()->click();
    });
    EXPECT_EQ(app.messageBox("Continuare?", "Conferma", MB_YESNO | MB_DEFBUTTON2), IDNO);
}

TEST_F(SyncTest, AnErrorInAHandlerGoesToTheExceptionBox) {
    form->btnAiuto.onClick = [] { throw std::runtime_error("Guida non trovata"); };
    QString shown;
    whenModal([&] {
        QMessageBox* box = shownMessageBox();
        ASSERT_NE(box, nullptr);
        shown = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    // The exception does not come out of click(). The call returns normally once the box showing
    // the error's text has been answered.
    widget<QPushButton>(form->btnAiuto)->click();
    EXPECT_EQ(shown, "Guida non trovata");
}

TEST_F(SyncTest, AnErrorThatMustLeaveTheHandlerEndsTheModalLoop) {
    card->btnOk.onClick = [] { throw PassThroughError("nessuna risposta prevista"); };
    whenModal([this] { widget<QPushButton>(card->btnOk)->click(); });
    // The error thrown inside the click is held until the modal loop has ended and then leaves
    // through showModal(). By that time the form is out of its modal state and its window hidden,
    // so the caller can handle the error without closing anything.
    EXPECT_THROW(card->showModal(), PassThroughError);
    EXPECT_FALSE(card->inModal());
    EXPECT_FALSE(backEnd.window(*card).window().isVisible());
    // Out of any loop, it comes out of the next processMessages.
    widget<QPushButton>(form->btnAiuto)->click();
    form->btnAiuto.onClick = [] { throw PassThroughError("fuori dal ciclo"); };
    // With no modal loop to end, click() itself returns normally and the error waits for
    // processMessages(). It is handed over once: the second call throws nothing.
    widget<QPushButton>(form->btnAiuto)->click();
    EXPECT_THROW(app.processMessages(), PassThroughError);
    EXPECT_NO_THROW(app.processMessages());
}

TEST_F(SyncTest, FileDialogsGiveThePathOrNothing) {
    const std::string dir = ::testing::TempDir();
    QStringList filters;
    whenModal([&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        // filterIndex counts from 1, so the 2 asked for below is entry 1 of Qt's list. value()
        // gives an empty string if there is no such entry, where an index operator would fail.
        EXPECT_EQ(dialog->selectedNameFilter(), filters.value(1));
        dialog->selectFile(QString::fromStdString(dir + "banche.xml"));
        // accept() is protected in QFileDialog, so it is called by name as a slot.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    // The filter text alternates a description and its pattern, separated by bars. Each pair
    // becomes one Qt filter, and "*.*" turns into "*" so that names without a dot match too.
    FileDialog save{.kind = FileDialogKind::Save,
                    .title = "Esporta",
                    .filter = "File XML|*.xml|Tutti i file|*.*",
                    .filterIndex = 2};
    std::optional<std::string> path = app.fileDialog(save);
    ASSERT_TRUE(path);
    EXPECT_EQ(std::filesystem::path(*path).filename(), "banche.xml");
    EXPECT_EQ(filters, (QStringList{"File XML (*.xml)", "Tutti i file (*)"}));

    whenModal([] { qobject_cast<QFileDialog*>(QApplication::activeModalWidget())->reject(); });
    EXPECT_EQ(app.folderDialog("Cartella di backup", dir), std::nullopt);
}

TEST_F(SyncTest, DraggingASplitterResizesTheControlBeforeIt) {
    QWidget* splitter = backEnd.widget(form->Splitter1);
    QWidget* box = backEnd.widget(form->grpAnagrafica);
    const int before = box->width();
    // A move with the left button held, 60 to the right in the splitter's own coordinates. The
    // control to its left grows by that much, and the splitter follows to stay against its edge.
    QMouseEvent drag(QEvent::MouseMove, QPointF(60, 5), QPointF(60, 5), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(splitter, &drag);
    EXPECT_EQ(form->grpAnagrafica.bounds.width, before + 60);
    EXPECT_EQ(box->width(), before + 60);
    EXPECT_EQ(splitter->x(), box->geometry().right() + 1);
    // Not below its minimum.
    QMouseEvent back(QEvent::MouseMove, QPointF(-2000, 5), QPointF(-2000, 5), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(splitter, &back);
    // A pull of 2000 to the left asks for far less than nothing; the width stops at the splitter's
    // minimum.
    EXPECT_EQ(form->grpAnagrafica.bounds.width, form->Splitter1.minSize);
}

TEST_F(SyncTest, ControlsAddedOrGoneAfterTheWindowWasBuilt) {
    auto extra = std::make_unique<Button>(&form->pnlPulsanti, "btnStampa", "Stampa");
    extra->setCaption("Stampa");  // any announced change brings the newcomer in
    auto* print = widget<QPushButton>(*extra);
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->text(), "Stampa");
    EXPECT_GT(print->x(), backEnd.widget(form->btnAiuto)->x());
    int clicks = 0;
    extra->onClick = [&] { ++clicks; };
    print->click();
    EXPECT_EQ(clicks, 1);

    // A QPointer turns null by itself when its widget is destroyed, so the checks below can ask
    // whether the button still exists without touching freed memory.
    QPointer<QPushButton> gone = print;
    extra.reset();
    gone->click();  // its widget is still there until the window looks at the form again: nothing happens
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(gone.isNull() || gone->isHidden());
    // Widgets given to deleteLater() go when their deferred delete event is handled. No event loop
    // is running here, so those events are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

TEST_F(SyncTest, PicturesAreDecodedFromTheirBytes) {
    for (const char* format : {"PNG", "JPEG", "BMP"}) {
        QImage source(40, 30, QImage::Format_RGB32);
        source.fill(Qt::darkGreen);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(source.save(&buffer, format)) << format;
        // The bytes go in without naming their format, so it must be recognised from the data. The
        // size alone is compared, since JPEG does not keep pixels exactly.
        form->imgLogo.picture.loadFromBytes({bytes.begin(), bytes.end()});
        form->imgLogo.setVisible(false);  // an announced change shows the new picture
        form->imgLogo.setVisible(true);
        QPixmap shown = widget<QLabel>(form->imgLogo)->pixmap();
        EXPECT_EQ(shown.size(), QSize(40, 30)) << format;
    }
    form->imgLogo.picture.clear();
    form->imgLogo.setVisible(false);
    EXPECT_TRUE(widget<QLabel>(form->imgLogo)->pixmap().isNull());
}

TEST_F(SyncTest, WordWrappedButtonCaptionsFitTheirWidth) {
    form->btnAiuto.wordWrap = true;
    form->btnAiuto.bounds = {0, 0, 110, 60};
    form->btnAiuto.setCaption("Errori di scarto Fattura Elettronica");
    auto* button = widget<QPushButton>(form->btnAiuto);
    // A push button does not wrap its text, so the breaks have to be newlines within it. Joining
    // the lines with blanks must give back the caption: breaks replace spaces, and no word is
    // split or lost.
    const QStringList lines = button->text().split('\n');
    EXPECT_GT(lines.size(), 1);
    EXPECT_EQ(lines.join(' '), "Errori di scarto Fattura Elettronica");
    for (const QString& line : lines)
        EXPECT_LE(button->fontMetrics().horizontalAdvance(line), 110 - 12) << line.toStdString();
    form->btnAiuto.wordWrap = false;
    form->btnAiuto.setCaption("Aiuto");
    EXPECT_EQ(button->text(), "Aiuto");
}

TEST_F(SyncTest, TheApplicationsCursorCoversEveryWindow) {
    app.setCursor(Cursor::HourGlass);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Qt keeps override cursors on a stack. A second cursor has to replace the first instead of
    // being piled on it, or going back to the default below would uncover the hourglass and
    // overrideCursor() would not be null.
    app.setCursor(Cursor::HandPoint);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    app.setCursor(Cursor::Default);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(SyncTest, TheClipboardHoldsTheText) {
    app.setClipboardText("IT60X0542811101000000123456");
    EXPECT_EQ(app.clipboardText(), "IT60X0542811101000000123456");
}

}  // namespace
