// The keyboard and focus conventions of input controls, and the modified flag.
#include <gtest/gtest.h>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/test_back_end.h"

namespace {

using namespace ui;
using ui::test::TestBackEnd;

// The focus tests depend on the layout: the boxes follow each other in Panel1 in the order
// declared, a label stands among them, and the check box comes last, on the form itself. The speed
// button and the label are no stops for the focus.
struct CardForm : Form {
    explicit CardForm(Application& app) : Form(app, "frmBancaDett") {
        conventions = {.focusColour = true, .arrowKeys = true, .marksModified = true};
        // The handler receives the character by reference, and setting it to zero cancels it
        // before it reaches the text.
        txtIban.onKeyPress = [](char32_t& key) {
            if (key == ' ') key = 0;  // a typed space is swallowed
        };
    }
    ToolBar ToolBar1{this, "ToolBar1"};
    SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    Panel Panel1{this, "Panel1"};
    Edit txtBanca{&Panel1, "txtBanca"};
    Edit txtVia{&Panel1, "txtVia"};
    Label lblCap{&Panel1, "lblCap", "Cap"};
    Edit txtCap{&Panel1, "txtCap"};
    Edit txtIban{&Panel1, "txtIban"};
    Edit txtSaldo{&Panel1, "txtSaldo"};
    CheckBox chkAnnullato{this, "chkAnnullato", "Annullato"};
};

class ConventionsTest : public ::testing::Test {
protected:
    ConventionsTest() {
        // The application creates the form and fills in the pointer; the fixture never deletes it.
        // The body runs after the members' initializers, so the nullptr below does not overwrite
        // it.
        app.createForm(card);
        card->show();
    }
    TestBackEnd backEnd;
    CardForm* card = nullptr;
    Application app{backEnd};
};

TEST_F(ConventionsTest, FocusedInputIsAquaAndWhiteAgainOnExit) {
    EXPECT_EQ(card->activeControl(), &card->txtBanca);  // the first in tab order on show
    EXPECT_EQ(card->txtBanca.color, clAqua);
    // A box not yet visited has the window colour, while one that was left is set to white, so the
    // two can be told apart.
    EXPECT_EQ(card->txtVia.color, clWindow);
    std::vector<std::string> events;
    // The handlers write to one list so that their order shows: the old box is left before the new
    // one is entered.
    card->txtBanca.onExit = [&] { events.push_back("exit Banca"); };
    card->txtVia.onEnter = [&] { events.push_back("enter Via"); };
    test::focus(card->txtVia);
    EXPECT_EQ(card->txtBanca.color, clWhite);
    EXPECT_EQ(card->txtVia.color, clAqua);
    EXPECT_EQ(events, (std::vector<std::string>{"exit Banca", "enter Via"}));
    // Not an input control: no paint.
    test::focus(card->chkAnnullato);
    EXPECT_EQ(card->chkAnnullato.color, clBtnFace);
    EXPECT_EQ(card->txtVia.color, clWhite);
}

TEST_F(ConventionsTest, EnterAndDownMoveToTheNextControlUpToThePrevious) {
    // From txtVia, Down must pass over both the label and this disabled box to land on txtIban.
    card->txtCap.setEnabled(false);  // skipped
    struct Step {
        Key key;
        Control* expected;
    };
    // The steps form one walk, each starting where the last one ended. Enter and Down go from
    // txtBanca to txtSaldo; the four Ups return to the start and then go round to the check box.
    const Step steps[] = {
        {Key::Enter, &card->txtVia}, {Key::Down, &card->txtIban}, {Key::Enter, &card->txtSaldo},
        {Key::Up, &card->txtIban},   {Key::Up, &card->txtVia},    {Key::Up, &card->txtBanca},
        {Key::Up, &card->chkAnnullato},  // wraps around
    };
    for (const Step& s : steps) {
        Control* from = card->activeControl();
        test::pressKey(*from, s.key);
        EXPECT_EQ(card->activeControl(), s.expected) << "from " << from->name();
    }
    // The check box is not an input control: Enter does not move from it.
    test::pressKey(card->chkAnnullato, Key::Enter);
    EXPECT_EQ(card->activeControl(), &card->chkAnnullato);
    // Tab order decides, not creation order.
    card->txtSaldo.tabOrder = -1;
    // The key is given to txtBanca though the check box had the focus, and the move starts from
    // txtBanca. With order -1 txtSaldo now comes before it, so Up stops there instead of wrapping
    // round.
    test::pressKey(card->txtBanca, Key::Up);
    EXPECT_EQ(card->activeControl(), &card->txtSaldo);
}

TEST_F(ConventionsTest, HandlerSwallowingTheKeyStopsTheMove) {
    // The convention looks at the key after the control's own handler has run, so a key changed to
    // None moves nothing.
    card->txtBanca.onKeyDown = [](Key& key, ShiftState) {
        if (key == Key::Enter) key = Key::None;
    };
    test::pressKey(card->txtBanca, Key::Enter);
    EXPECT_EQ(card->activeControl(), &card->txtBanca);
}

TEST_F(ConventionsTest, ConventionsOffLeaveColourAndFocus) {
    // One switch on the control takes it out of all three conventions, even though the form has
    // them on: no colour, no move by arrow, no modified mark.
    card->txtVia.followsConventions = false;
    test::focus(card->txtVia);
    EXPECT_EQ(card->txtVia.color, clWindow);
    test::pressKey(card->txtVia, Key::Down);
    EXPECT_EQ(card->activeControl(), &card->txtVia);
    test::type(card->txtVia, "x");
    EXPECT_FALSE(card->modified);
}

TEST_F(ConventionsTest, KeyPressAndRightButtonMarkTheFormModified) {
    // Each case acts on the form as a user or as code would, and says whether the form should then
    // count as modified.
    struct Case {
        const char* what;
        std::function<void(CardForm&)> step;
        bool modified;
    };
    const Case cases[] = {
        {"typing", [](CardForm& c) { test::type(c.txtVia, "Roma"); }, true},
        {"Backspace", [](CardForm& c) { test::pressKey(c.txtVia, Key::Backspace); }, true},
        {"right button", [](CardForm& c) { test::rightClick(c.txtVia); }, true},
        {"left button", [](CardForm& c) { c.txtVia.userMouseDown(MouseButton::Left); }, false},
        {"swallowed space", [](CardForm& c) { test::type(c.txtIban, " "); }, false},
        {"moving with Enter", [](CardForm& c) { test::pressKey(c.txtBanca, Key::Enter); }, false},
        {"set by code", [](CardForm& c) { c.txtVia.setText("Milano"); }, false},
        {"a check box", [](CardForm& c) { test::click(c.chkAnnullato); }, false},
    };
    for (const Case& c : cases) {
        // The flag is lowered before each step, or a case expecting false would inherit true from
        // the one before.
        card->modified = false;
        c.step(*card);
        EXPECT_EQ(card->modified, c.modified) << c.what;
    }
}

TEST_F(ConventionsTest, TypingFiresKeyEventsAndChange) {
    std::string log;
    // Each key press logs "d" with the key's code, and each change of the text logs "c".
    card->txtIban.onKeyDown = [&](Key& key, ShiftState) { log += "d" + std::to_string(static_cast<int>(key)); };
    card->txtIban.onChange = [&] { log += "c"; };
    test::type(card->txtIban, "IT 6");
    EXPECT_EQ(card->txtIban.text(), "IT6");
    EXPECT_EQ(log, "d73cd84cd32d54c");
    // Three characters are there already, so x fits and y and z are dropped.
    card->txtIban.maxLength = 4;
    test::type(card->txtIban, "xyz");
    EXPECT_EQ(card->txtIban.text(), "IT6x");
    // A read-only box refuses deletion as well as typing.
    card->txtIban.readOnly = true;
    test::pressKey(card->txtIban, Key::Backspace);
    EXPECT_EQ(card->txtIban.text(), "IT6x");
    card->txtIban.readOnly = false;
    test::pressKey(card->txtIban, Key::Backspace);
    EXPECT_EQ(card->txtIban.text(), "IT6");
    test::type(card->txtVia, "Città");
    EXPECT_EQ(card->txtVia.text(), "Città");
    // The accented letter takes more than one byte in UTF-8, and Backspace must remove all of it;
    // removing one byte would leave broken text.
    test::pressKey(card->txtVia, Key::Backspace);
    EXPECT_EQ(card->txtVia.text(), "Citt");
}

TEST_F(ConventionsTest, PointTypesTheDecimalCommaInNumericFields) {
    // The replacement belongs to numeric fields: the same keys give "12,5" here and "12.5" in the
    // plain box.
    card->txtSaldo.numeric = true;
    test::type(card->txtSaldo, "12.5");
    test::type(card->txtVia, "12.5");
    EXPECT_EQ(card->txtSaldo.text(), "12,5");
    EXPECT_EQ(card->txtVia.text(), "12.5");
    // A second comma adds nothing: the typing goes on among the decimals.
    test::type(card->txtSaldo, ".,3");
    EXPECT_EQ(card->txtSaldo.text(), "12,53");
}

TEST_F(ConventionsTest, UserCannotReachHiddenOrDisabledControls) {
    card->spdIndietro.setEnabled(false);
    EXPECT_THROW(test::click(card->spdIndietro), PassThroughError);
    // Hiding the panel puts its children out of reach, though nothing was changed on txtVia
    // itself. The user's typing is refused with an exception, while the program's setFocus() below
    // simply has no effect.
    card->Panel1.setVisible(false);
    EXPECT_THROW(test::type(card->txtVia, "x"), PassThroughError);
    EXPECT_EQ(card->txtVia.text(), "");
    card->txtVia.setFocus();  // ignored: it cannot take the focus
    EXPECT_NE(card->activeControl(), &card->txtVia);
}

TEST_F(ConventionsTest, HidingTheFocusedControlMovesTheFocusOn) {
    test::focus(card->txtCap);
    // The focus goes to the next box in tab order, and the hidden one is still left in the usual
    // way, which is why it turns white.
    card->txtCap.setVisible(false);
    EXPECT_EQ(card->activeControl(), &card->txtIban);
    EXPECT_EQ(card->txtCap.color, clWhite);
}

TEST_F(ConventionsTest, SpeedButtonClickKeepsTheFocus) {
    // A speed button acts without taking the focus, so the box being filled in stays active during
    // the click.
    test::focus(card->txtIban);
    int clicks = 0;
    card->spdIndietro.onClick = [&] { ++clicks; };
    test::click(card->spdIndietro);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(card->activeControl(), &card->txtIban);
}

}  // namespace

namespace {

TEST_F(ConventionsTest, KeyPreviewGivesTheFormTheKeyFirst) {
    std::string log;
    card->keyPreview = true;
    // With keyPreview on, the form's handler runs before the control's and may change the key;
    // Escape turned into None never reaches the control.
    card->onKeyDown = [&](ui::Key& key, ui::ShiftState) {
        log += "form ";
        if (key == ui::Key::Escape) key = ui::Key::None;
    };
    card->txtVia.onKeyDown = [&](ui::Key&, ui::ShiftState) { log += "control "; };
    ui::test::pressKey(card->txtVia, ui::Key::F5);
    ui::test::pressKey(card->txtVia, ui::Key::Escape);
    EXPECT_EQ(log, "form control form ");
    card->keyPreview = false;
    ui::test::pressKey(card->txtVia, ui::Key::F5);
    // F5 logged both handlers, Escape the form alone, and the last F5 the control alone, since the
    // form no longer previews keys.
    EXPECT_EQ(log, "form control form control ");
}

}  // namespace
