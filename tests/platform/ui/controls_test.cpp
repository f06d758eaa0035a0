// The standard controls' own behaviour: page controls, lists, masks, check and radio boxes, memos, grids.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/menu.h"
#include "platform/ui/test_back_end.h"

namespace {

using namespace ui;
using ui::test::TestBackEnd;

// The form is shown before each test body runs, so a control created on it is judged by its own
// state and that of its parents, such as the active page, and not by a form still closed.
class ControlsTest : public ::testing::Test {
protected:
    ControlsTest() { form.show(); }
    // Declaration order matters here: the application refers to the back end and the form to the
    // application, so each must be built before, and destroyed after, the one that follows it.
    TestBackEnd backEnd;
    Application app{backEnd};
    Form form{app, "Form1"};
};

TEST_F(ControlsTest, PageControlTabVisibilityAndActivePage) {
    PageControl pgc(&form, "pgcBarra");
    TabSheet tabArchivio(&pgc, "tabArchivio", "Archivio  ");
    TabSheet tabAttivita(&pgc, "tabAttivita", "Attività");
    TabSheet tabStampe(&pgc, "tabStampe", "Stampe  ");
    // The buttons are parented to the sheets and not to the form, so showing() can tell which page
    // is in front.
    Button btnBanche(&tabArchivio, "btnBanche", "Banche");
    Button btnOpzioni(&tabAttivita, "btnOpzioni", "Opzioni");
    int changes = 0;
    pgc.onChange = [&] { ++changes; };

    EXPECT_EQ(pgc.activePage(), &tabArchivio);  // the first page
    EXPECT_TRUE(btnBanche.showing());
    EXPECT_FALSE(btnOpzioni.showing());  // on a page not shown

    pgc.setActivePageIndex(2);  // the program's choice: no event
    EXPECT_EQ(pgc.activePage(), &tabStampe);
    EXPECT_EQ(changes, 0);
    pgc.userSelect(tabAttivita);
    EXPECT_EQ(pgc.activePageIndex(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(btnOpzioni.showing());

    // Hiding the tab of the active page moves to the next visible one; a hidden tab cannot be clicked.
    tabStampe.setTabVisible(false);
    // Index 2 is hidden already, so no visible tab follows index 1 and the search has to come
    // round to index 0.
    tabAttivita.setTabVisible(false);
    EXPECT_EQ(pgc.activePage(), &tabArchivio);
    EXPECT_THROW(pgc.userSelect(tabStampe), PassThroughError);
    // Pages keep their index among all tabs, hidden or not.
    EXPECT_EQ(tabStampe.pageIndex(), 2);
    // The program may bring forward a page whose tab is hidden, though the same page has just been
    // refused to the user.
    pgc.setActivePageIndex(2);
    EXPECT_EQ(pgc.activePage(), &tabStampe);

    // The handler gets the permission by reference; leaving it false vetoes the move, so the
    // hidden page stays in front even though the clicked tab is visible.
    bool allow = false;
    pgc.onChanging = [&](bool& a) { a = allow; };
    pgc.userSelect(tabArchivio);
    EXPECT_EQ(pgc.activePage(), &tabStampe);
}

TEST_F(ControlsTest, ComboItemsIndexAndChoice) {
    ComboBox cmb(&form, "cmbTipo");
    cmb.setSorted(true);
    // Items go to their sorted place as they are added. Ordering by character code would put "ddt"
    // after the capitals; ignoring case puts it between "Bolla" and "Fattura", and the indexes
    // used below count on that.
    for (const char* s : {"Ordine", "Fattura", "ddt", "Bolla"}) cmb.addItem(s);
    EXPECT_EQ(cmb.items(), (std::vector<std::string>{"Bolla", "ddt", "Fattura", "Ordine"}));  // case-insensitive

    std::string log;
    cmb.onChange = [&] { log += "change "; };
    cmb.onClick = [&] { log += "click "; };
    cmb.setItemIndex(2);  // by code: no event
    EXPECT_EQ(cmb.text(), "Fattura");
    EXPECT_EQ(log, "");
    // A user's choice sets the index and text and fires both events, the click before the change.
    test::choose(cmb, "Ordine");
    EXPECT_EQ(cmb.itemIndex(), 3);
    EXPECT_EQ(cmb.text(), "Ordine");
    EXPECT_EQ(log, "click change ");
    EXPECT_THROW(test::choose(cmb, "Nota"), PassThroughError);

    // Free text in a drop-down finds its item; a drop-down list only takes its items.
    cmb.setText("");
    // The box was emptied first, so the typed letters make up the whole text, which then equals
    // item 1.
    test::type(cmb, "ddt");
    EXPECT_EQ(cmb.itemIndex(), 1);
    cmb.style = ComboStyle::DropDownList;
    // No item equals "Nota", so this style keeps neither the text nor the old index; the drop-down
    // style would take free text.
    cmb.setText("Nota");
    EXPECT_EQ(cmb.itemIndex(), -1);
    EXPECT_EQ(cmb.text(), "");
    // In this style a typed letter picks an item that begins with it, ignoring case: "f" gives
    // "Fattura".
    test::type(cmb, "f");
    EXPECT_EQ(cmb.text(), "Fattura");

    // Taking out "Ordine" leaves indexes 0 to 2, so 7 is out of range; setting it clears the
    // choice instead of throwing.
    cmb.deleteItem(3);
    cmb.setItemIndex(7);
    EXPECT_EQ(cmb.itemIndex(), -1);
    cmb.clearItems();
    EXPECT_EQ(cmb.count(), 0);
}

TEST_F(ControlsTest, ListBoxSelectionAndCheckListBox) {
    ListBox lst(&form, "lstCampi");
    lst.setItems({"Nome", "Cognome", "Via"});
    lst.userChoose(1);
    EXPECT_EQ(lst.itemIndex(), 1);
    // With single selection the second choice replaces the first, so the count stays at 1.
    lst.userChoose(2);
    EXPECT_EQ(lst.selCount(), 1);
    // Switching to multiple selection keeps item 2 selected, which is why selecting item 0 brings
    // the count to 2.
    lst.multiSelect = true;
    lst.setSelected(0, true);
    EXPECT_EQ(lst.selCount(), 2);
    // New items drop the selection and the current index, since both referred to positions in the
    // old list.
    lst.setItems({"A"});
    EXPECT_EQ(lst.selCount(), 0);
    EXPECT_EQ(lst.itemIndex(), -1);

    CheckListBox chk(&form, "chkModuli");
    chk.setItems({"Contabilita", "Ordini"});
    int clicks = 0;
    // The event fires for ticking and for unticking alike, hence two clicks for the two toggles.
    chk.onClickCheck = [&] { ++clicks; };
    chk.userToggle(1);
    EXPECT_TRUE(chk.checked(1));
    EXPECT_FALSE(chk.checked(0));
    chk.userToggle(1);
    EXPECT_FALSE(chk.checked(1));
    EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, DateMaskKeepsLiteralsAndBlanks) {
    // The slashes belong to the text from the start, and the underscore at the end of the mask
    // stands for each position not yet filled.
    MaskEdit mask(&form, "maskDaData", "!99/99/0000;1;_");
    EXPECT_EQ(mask.text(), "__/__/____");
    // An unfilled mask still has ten characters of text, so comparing text() with "" would not
    // find it empty; empty() looks past literals and blanks.
    EXPECT_TRUE(mask.empty());
    // Typing jumps over the slashes: the four digits land at positions 0, 1, 3 and 4.
    test::type(mask, "0103");
    EXPECT_EQ(mask.text(), "01/03/____");
    // The letter is dropped without stopping the typing, and 2024 fills the year.
    test::type(mask, "x2024");  // a letter does not fit a digit
    EXPECT_EQ(mask.text(), "01/03/2024");
    test::type(mask, "9");  // full
    EXPECT_EQ(mask.text(), "01/03/2024");
    // Backspace puts a blank back in place of the digit, so the text keeps its length.
    test::pressKey(mask, Key::Backspace);
    EXPECT_EQ(mask.text(), "01/03/202_");
    // Text set by code carries its own slashes; an empty string brings back the blank mask.
    mask.setText("05/12/1999");
    EXPECT_EQ(mask.text(), "05/12/1999");
    mask.setText("");
    EXPECT_EQ(mask.text(), "__/__/____");
    EXPECT_TRUE(mask.empty());
}

TEST_F(ControlsTest, CheckAndRadioBoxes) {
    CheckBox chk(&form, "chkStorico");
    int clicks = 0;
    chk.onClick = [&] { ++clicks; };
    chk.setChecked(true);  // the program's change fires onClick as a click does
    test::click(chk);
    EXPECT_FALSE(chk.checked());
    EXPECT_EQ(clicks, 2);

    // Radio buttons exclude each other within one parent. rbA and rbB share the group box, while
    // rbOther sits on the form and keeps its mark when they change.
    GroupBox group(&form, "grpTipo");
    RadioButton rbA(&group, "rbA", "Clienti"), rbB(&group, "rbB", "Fornitori");
    RadioButton rbOther(&form, "rbOther");
    rbOther.setChecked(true);
    test::click(rbA);
    test::click(rbB);
    EXPECT_FALSE(rbA.checked());
    EXPECT_TRUE(rbB.checked());
    EXPECT_TRUE(rbOther.checked());  // another group

    RadioGroup rg(&form, "rgOrdine");
    rg.setItems({"Data", "Numero"});
    int rgClicks = 0;
    rg.onClick = [&] { ++rgClicks; };
    rg.userChoose(1);
    // The index is 1 already, so setting it again must add no click to the one from the user's
    // choice.
    rg.setItemIndex(1);
    EXPECT_EQ(rg.itemIndex(), 1);
    EXPECT_EQ(rgClicks, 1);
}

TEST_F(ControlsTest, MemoLinesAndRichEditCopy) {
    RichEdit rich(&form, "RichEdit1");
    rich.addLine("a@b.it, ");
    rich.addLine("c@d.it, ");
    EXPECT_EQ(rich.lines(), (std::vector<std::string>{"a@b.it, ", "c@d.it, "}));
    rich.selectAll();
    rich.copyToClipboard();
    // Each line is copied with a line break after it, the last one included.
    EXPECT_EQ(backEnd.clipboard, "a@b.it, \nc@d.it, \n");
    rich.selStart = 9;
    rich.selLength = 6;
    rich.copyToClipboard();
    EXPECT_EQ(app.clipboardText(), "c@d.it");

    Memo memo(&form, "Memo1");
    test::type(memo, "uno");
    // Enter starts a new line inside a memo.
    test::pressKey(memo, Key::Enter);
    test::type(memo, "due");
    EXPECT_EQ(memo.lines(), (std::vector<std::string>{"uno", "due"}));
}

TEST_F(ControlsTest, StringGridCellsAndDoubleClick) {
    StringGrid grid(&form, "StringGrid1");
    grid.setColCount(9);
    grid.setRowCount(2);
    grid.setCell(0, 0, "Data Scadenza");
    // Cells are addressed column first, then row: this is column 7 of row 1.
    grid.setCell(7, 1, "42");
    // Adding a row keeps the texts already there and gives empty cells.
    grid.setRowCount(3);
    EXPECT_EQ(grid.cell(7, 1), "42");
    EXPECT_EQ(grid.cell(7, 2), "");
    // Nine columns run from 0 to 8, so 9 is refused and not read as empty.
    EXPECT_THROW(grid.cell(9, 0), std::out_of_range);
    int rowOnDbl = -1;
    // The clicked cell becomes current before the event fires, so the handler can ask the grid for
    // the row.
    grid.onDblClick = [&] { rowOnDbl = grid.row(); };
    grid.userDblClickCell(3, 1);
    EXPECT_EQ(rowOnDbl, 1);
    // The column's texts go but the column itself stays, and its cells can still be read.
    grid.clearCol(7);
    EXPECT_EQ(grid.cell(7, 1), "");
}

TEST_F(ControlsTest, PopupMenuOpensOnRightClick) {
    PopupMenu menu(&form, "PopupMenu1");
    MenuItem copyAll(&menu, "Cop1", "Copia Tutto");
    MenuItem copy(&menu, "Copia1", "Copia");
    RichEdit rich(&form, "RichEdit1");
    rich.popupMenu = &menu;
    int popups = 0;
    menu.onPopup = [&] { ++popups; };
    std::string chosen;
    // The menu remembers the control it was opened from, so one menu can serve several controls
    // and its handlers can still tell which was meant.
    copyAll.onClick = [&] { chosen = menu.popupComponent->name(); };
    test::rightClick(rich);
    test::click(copyAll);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(chosen, "RichEdit1");
    copy.enabled = false;
    EXPECT_THROW(test::click(copy), PassThroughError);
}

TEST_F(ControlsTest, PictureFromFileOrBytes) {
    auto file = std::filesystem::temp_directory_path() / "ui_picture_test.png";
    // The unnamed stream closes at the end of the statement, so all four bytes are on disk before
    // the picture reads them.
    std::ofstream(file, std::ios::binary) << "\x89PNG";
    Image img(&form, "Image1");
    img.picture.loadFromFile(file.string());
    EXPECT_EQ(img.picture.bytes.size(), 4u);
    EXPECT_EQ(img.picture.path, file.string());
    std::filesystem::remove(file);
    EXPECT_THROW(img.picture.loadFromFile(file.string()), std::runtime_error);
    EXPECT_EQ(img.picture.path, file.string());  // unchanged by the failure
    // Bytes given directly come from no file, so the old path is dropped with the old picture.
    img.picture.loadFromBytes({1, 2, 3});
    EXPECT_TRUE(img.picture.path.empty());
}

}  // namespace

namespace {

TEST_F(ControlsTest, LabelFocusesTheControlItNames) {
    Edit txtCognome(&form, "txtCognome");
    Label lblNome(&form, "lblNome", "&Nome");
    Edit txtNome(&form, "txtNome");
    Label lblNote(&form, "lblNote", "No&te");
    Memo memNote(&form, "memNote");
    lblNome.focusControl = &txtNome;
    lblNote.focusControl = &memNote;
    int clicks = 0;
    lblNome.onClick = [&] { ++clicks; };
    // The focus starts on a third field, so the click on the label has a move to make.
    txtCognome.setFocus();

    // A click on the label: its own event, then the field it names.
    ui::test::click(lblNome);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(form.activeControl(), &txtNome);
    // Alt and the marked letter, from wherever the focus is.
    ui::test::pressKey(txtNome, Key::T, {.alt = true});
    EXPECT_EQ(form.activeControl(), &memNote);
    ui::test::pressKey(memNote, Key::N, {.alt = true});
    EXPECT_EQ(form.activeControl(), &txtNome);
    // A letter no label marks, or the letter without Alt, moves nothing.
    ui::test::pressKey(txtNome, Key::Q, {.alt = true});
    EXPECT_EQ(form.activeControl(), &txtNome);
    ui::test::pressKey(txtNome, Key::T);
    EXPECT_EQ(form.activeControl(), &txtNome);
    // A field that cannot take the focus keeps it where it is.
    memNote.setEnabled(false);
    ui::test::pressKey(txtNome, Key::T, {.alt = true});
    EXPECT_EQ(form.activeControl(), &txtNome);
}

TEST(LabelCaption, AcceleratorMarkAndShownText) {
    // One "&" marks the letter after it, a doubled one shows a single "&" and marks nothing, and
    // one at the very end is shown as it is. In "&& &Cap" the pair is used up first, leaving C as
    // the key.
    struct Case {
        const char* caption;
        bool showAccelChar;
        const char* shown;
        Key accelerator;
    } cases[] = {
        {"&Nome", true, "Nome", Key::N},
        {"Ragione &sociale", true, "Ragione sociale", Key::S},
        {"N° Scadenze", true, "N° Scadenze", Key::None},
        {"Fatture && Note", true, "Fatture & Note", Key::None},
        {"&& &Cap", true, "& Cap", Key::C},
        {"Codice &1", true, "Codice 1", Key::D1},
        {"Fine&", true, "Fine&", Key::None},
        {"Rossi & Figli", false, "Rossi & Figli", Key::None},
    };
    TestBackEnd backEnd;
    Application app{backEnd};
    Form form{app, "Form1"};
    for (const Case& c : cases) {
        // The label is destroyed at the end of each pass, so two labels named "lbl" are never on
        // the form together.
        Label label(&form, "lbl", c.caption);
        label.showAccelChar = c.showAccelChar;
        EXPECT_EQ(label.shownCaption(), c.shown) << c.caption;
        EXPECT_EQ(label.accelerator(), c.accelerator) << c.caption;
    }
}

TEST(Colours, StoredAsBlueGreenRed) {
    // The archive keeps colours with red in the low byte.
    EXPECT_EQ(ui::clRed, 0x0000FFu);
    // Aqua is full green and full blue without red, so the low byte is zero.
    EXPECT_EQ(ui::clAqua, 0xFFFF00u);
    // Red 0x12 goes to the low byte, green 0x34 to the next and blue 0x56 to the third, which
    // reads backwards as 0x563412.
    EXPECT_EQ(ui::rgb(0x12, 0x34, 0x56), 0x563412u);
    EXPECT_EQ(ui::blueOf(ui::rgb(0x12, 0x34, 0x56)), 0x56u);
    EXPECT_EQ(ui::redOf(ui::clRed), 0xFFu);
}

}  // namespace
