// Forms: modal results, closing, activation, the exception box and the test back end's script.
#include <gtest/gtest.h>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/menu.h"
#include "platform/ui/test_back_end.h"

namespace {

using namespace ui;
using ui::test::TestBackEnd;

struct MainForm : Form {
    explicit MainForm(Application& app) : Form(app, "Form1") {
        onActivate = [this] { ++activations; };
    }
    int activations = 0;
};

struct Card : Form {
    explicit Card(Application& app) : Form(app, "frmCard") {}
    // txtName has no help context of its own, which the F1 test relies on to reach the form's
    // context.
    Edit txtName{this, "txtName"};
    Button btnOk{this, "btnOk", "OK"};
    Button btnCancel{this, "btnCancel", "Annulla"};
};

// Starts a program with a main form and a card whose two buttons carry modal results, then lets
// each test open the card under a script. A script has to be registered before the window it
// answers, because showModal() runs it and returns only when the form has closed or the back end
// has thrown.
class FormTest : public ::testing::Test {
protected:
    FormTest() {
        app.title = "Quiescia";
        app.createForm(main);
        app.createForm(card);
        card->btnOk.modalResult = mrOk;
        card->btnCancel.modalResult = mrCancel;
        // With the test back end run() comes back at once: the main form has been shown and
        // activated one time, and the program is not terminated. The activation counts below start
        // from that 1.
        app.run();
    }
    TestBackEnd backEnd;
    MainForm* main = nullptr;
    Card* card = nullptr;
    // Declared last so that it is destroyed first, while the back end and the two pointers its
    // forms were created into still exist.
    Application app{backEnd};
};

TEST_F(FormTest, ButtonsAndCloseGiveTheModalResult) {
    // One row for each way out of the modal state. The last row never calls close(): setting a
    // result other than mrNone is enough to end it.
    struct Case {
        const char* what;
        std::function<void(Card&)> step;
        ModalResult expected;
    };
    const Case cases[] = {
        {"OK button", [](Card& c) { test::click(c.btnOk); }, mrOk},
        {"Cancel button", [](Card& c) { test::click(c.btnCancel); }, mrCancel},
        {"close()", [](Card& c) { c.close(); }, mrCancel},
        {"result set by code", [](Card& c) { c.setModalResult(mrYes); }, mrYes},
    };
    for (const Case& c : cases) {
        // The script is found by the form's name with a T in front; the plain name works as well,
        // as the close query test shows. The same card is shown again on each round, so a result
        // left over from the round before would show up here.
        backEnd.onModal("TfrmCard", [&](Form& f) { c.step(static_cast<Card&>(f)); });
        EXPECT_EQ(card->showModal(), c.expected) << c.what;
        EXPECT_FALSE(card->visible()) << c.what;
        EXPECT_FALSE(card->inModal()) << c.what;
    }
}

TEST_F(FormTest, ClickHandlerCanTakeBackTheButtonsModalResult) {
    bool valid = false;
    // The button's result is already set when its handler runs, so the handler can put it back to
    // mrNone. The first click is taken back and the card stays open; the second finds valid true
    // and mrOk stands.
    card->btnOk.onClick = [&] {
        if (!valid) card->setModalResult(mrNone);  // a check refuses
    };
    backEnd.onModal("TfrmCard", [&](Form&) {
        test::click(card->btnOk);
        EXPECT_TRUE(card->inModal());
        valid = true;
        test::click(card->btnOk);
    });
    EXPECT_EQ(card->showModal(), mrOk);
}

TEST_F(FormTest, CloseQueryCanRefuseAButtonsModalResult) {
    int clicks = 0;
    card->btnOk.onClick = [&] { ++clicks; };
    bool refuse = true;
    // A refusal has to undo the result as well as keep the card open: after the first click
    // modalResult() is mrNone again, otherwise the form would end without a new click. The
    // button's handler runs on both clicks, which makes 2.
    card->onCloseQuery = [&](bool& canClose) { canClose = !refuse; };
    backEnd.onModal("frmCard", [&](Form&) {
        test::click(card->btnOk);
        EXPECT_TRUE(card->inModal());
        EXPECT_EQ(card->modalResult(), mrNone);
        refuse = false;
        test::click(card->btnOk);
    });
    EXPECT_EQ(card->showModal(), mrOk);
    EXPECT_EQ(clicks, 2);
}

TEST_F(FormTest, CloseQueryRefusalKeepsTheFormOpen) {
    card->onCloseQuery = [](bool& canClose) { canClose = false; };
    // The script ends with the form still open, and since nobody else could close it the back end
    // throws instead of waiting. The form must have left its modal state even then, because the
    // second half of the test shows it again.
    backEnd.onModal("TfrmCard", [&](Form& f) { EXPECT_FALSE(f.close()); });
    EXPECT_THROW(card->showModal(), test::UnexpectedWindow);  // still open after its script
    EXPECT_FALSE(card->inModal());

    CloseAction action = CloseAction::None;
    // With the query gone only onClose decides. It reads action by reference, so the same handler
    // answers None to the first close() and Hide to the second.
    card->onCloseQuery = nullptr;
    card->onClose = [&](CloseAction& a) { a = action; };
    backEnd.onModal("TfrmCard", [&](Form& f) {
        EXPECT_FALSE(f.close());  // onClose said caNone
        action = CloseAction::Hide;
        EXPECT_TRUE(f.close());
    });
    EXPECT_EQ(card->showModal(), mrCancel);
}

TEST_F(FormTest, ClosingTheMainFormTerminates) {
    EXPECT_FALSE(app.terminated());
    main->close();
    EXPECT_TRUE(app.terminated());
}

struct About : Form {
    explicit About(Application& app) : Form(app, "frmRealizzazione") {}
};

TEST_F(FormTest, ActivationOnFirstShowAndBackFromModelessOnly) {
    EXPECT_EQ(main->activations, 1);  // first show
    // A form can also be built on the stack. It goes at the end of the test body, before the
    // fixture's application that it belongs to.
    About about(app);

    // A modal window the main form opened gives the focus back without an activation.
    backEnd.onModal("TfrmCard", [](Form& f) { f.close(); });
    card->showModal();
    EXPECT_EQ(app.activeForm(), main);
    EXPECT_EQ(main->activations, 1);

    // Back from a modeless window of the program: activated again.
    about.show();
    EXPECT_EQ(app.activeForm(), &about);
    test::activate(*main);
    EXPECT_EQ(main->activations, 2);

    // Coming back from another application: the active form does not change, nothing fires.
    test::activate(*main);
    EXPECT_EQ(main->activations, 2);

    // Closing the modeless window moves the focus back to the main form: an activation.
    about.show();
    about.close();
    // The three are the first show, the return through activate() and this return through close().
    // The modal card and the second activate() on a form already active added none.
    EXPECT_EQ(main->activations, 3);
}

TEST_F(FormTest, NestedModalWindowsGiveTheFocusBackInTurn) {
    About inner(app);
    int cardActivations = 0;
    std::vector<std::string> order;
    card->onShow = [&] { order.push_back("show"); };
    // Pushed after "show" and only one time: when the inner modal window closes, the card is the
    // active form again without another activation.
    card->onActivate = [&] {
        order.push_back("activate");
        ++cardActivations;
    };
    // Registered before the card's script although its window opens second: scripts are matched by
    // form name, not by the order they were added.
    backEnd.onModal("TfrmRealizzazione", [&](Form& f) {
        EXPECT_EQ(app.activeForm(), &inner);
        f.close();
    });
    backEnd.onModal("TfrmCard", [&](Form& f) {
        inner.showModal();
        EXPECT_EQ(app.activeForm(), card);
        f.close();
    });
    card->showModal();
    EXPECT_EQ(order, (std::vector<std::string>{"show", "activate"}));
    EXPECT_EQ(cardActivations, 1);
    EXPECT_EQ(app.activeForm(), main);
    EXPECT_EQ(main->activations, 1);
}

TEST_F(FormTest, ModalWindowBlocksActivatingOthers) {
    About about(app);
    about.show();
    test::activate(*main);
    // Taken after the main form was made active again, since that step counts too. From here on
    // the count must stand still, even though the card's script tries to activate the main form.
    int before = main->activations;
    backEnd.onModal("TfrmCard", [&](Form& f) {
        test::activate(*main);
        EXPECT_EQ(app.activeForm(), card);
        f.close();
    });
    card->showModal();
    EXPECT_EQ(main->activations, before);
}

TEST_F(FormTest, ActivationWhileTheHandlerRunsIsIgnored) {
    About about(app);
    about.show();
    int runs = 0;
    // This replaces the fixture's counting handler. Showing the other form and activating the main
    // one again would start the handler anew from inside itself, without end, if the inner
    // activation were not ignored.
    main->onActivate = [&] {
        ++runs;
        about.show();
        test::activate(*main);  // arrives while the handler still runs
    };
    test::activate(*main);
    EXPECT_EQ(runs, 1);
}

TEST_F(FormTest, ErrorLeavingAHandlerShowsTheExceptionBox) {
    // The error must not travel out of click(): it becomes a message box and the script goes on,
    // so the Cancel click after it still runs and closes the card with mrCancel.
    card->btnOk.onClick = [] { throw std::runtime_error("Tabella inesistente"); };
    int after = 0;
    card->btnCancel.onClick = [&] { ++after; };
    // The third argument is the caption the box must have, here the application's title set by the
    // fixture.
    backEnd.expectMessage("Tabella inesistente", IDOK, "Quiescia");
    backEnd.onModal("TfrmCard", [&](Form&) {
        test::click(card->btnOk);
        EXPECT_TRUE(card->inModal());  // the program goes on
        test::click(card->btnCancel);
    });
    EXPECT_EQ(card->showModal(), mrCancel);
    EXPECT_EQ(after, 1);
    ASSERT_EQ(backEnd.shownMessages().size(), 1u);
    EXPECT_EQ(backEnd.shownMessages()[0].flags, MB_OK | MB_ICONERROR);
    EXPECT_TRUE(backEnd.unmet().empty());
}

TEST_F(FormTest, ErrorOfAnotherTypeShowsAnEmptyMessage) {
    // An int carries no text that could be shown, so the box comes up empty, but it does come up.
    main->onClick = [] { throw 42; };
    backEnd.expectMessage("", IDOK, "Quiescia");
    test::click(*main);
    EXPECT_TRUE(backEnd.unmet().empty());
}

TEST_F(FormTest, ErrorInActivateShowsTheExceptionBox) {
    About about(app);
    // The box appears while show() is still at work; show() then returns normally and leaves the
    // form visible.
    about.onActivate = [] { throw std::runtime_error("Archivio non trovato"); };
    backEnd.expectMessage("Archivio non trovato");
    about.show();
    EXPECT_TRUE(about.visible());
    EXPECT_TRUE(backEnd.unmet().empty());
}

TEST_F(FormTest, UnexpectedMessageFailsEvenInsideAHandler) {
    // An unforeseen box throws UnexpectedWindow from inside the handler. That one error is let
    // through instead of becoming an exception box, or a test would carry on past a question
    // nobody answered. Its text holds both caption and message, so a failure tells which window
    // came.
    card->btnOk.onClick = [this] { app.messageBox("Salvare le modifiche?", "Messaggio di avviso", MB_YESNO); };
    backEnd.onModal("TfrmCard", [&](Form&) { test::click(card->btnOk); });
    try {
        card->showModal();
        FAIL() << "no failure";
    } catch (const test::UnexpectedWindow& e) {
        EXPECT_NE(std::string(e.what()).find("Messaggio di avviso"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("Salvare le modifiche?"), std::string::npos);
    }
    // A different text than the expected one fails too.
    backEnd.expectMessage("Sei sicuro di voler eliminare la Banca?", IDYES);
    EXPECT_THROW(app.messageBox("Salvare le modifiche?", "Messaggio di avviso", MB_YESNO), test::UnexpectedWindow);
}

TEST_F(FormTest, ScriptedAnswersAndRecords) {
    // The answers are queued before the calls that use them. A nullopt stands for a dialog the
    // user cancelled, and the caller gets it back as it is.
    backEnd.expectMessage("Salvare le modifiche?", IDNO);
    backEnd.expectOpenDialog("/tmp/fattura.xml");
    backEnd.expectFolderDialog(std::nullopt);
    backEnd.expectInput("Roma");
    EXPECT_EQ(app.messageBox("Salvare le modifiche?", "Messaggio di avviso", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(app.fileDialog({.kind = FileDialogKind::Open, .filter = "Xml|*.xml"}), "/tmp/fattura.xml");
    EXPECT_EQ(app.folderDialog("Cartella"), std::nullopt);
    EXPECT_EQ(app.inputBox("Comune", "Nome", "x"), "Roma");
    // A dialog of another kind than the next expected one fails.
    backEnd.expectSaveDialog("/tmp/a.pdf");
    EXPECT_THROW(app.fileDialog({.kind = FileDialogKind::Open}), test::UnexpectedWindow);
    // An unexpected modal form fails.
    About about(app);
    EXPECT_THROW(about.showModal(), test::UnexpectedWindow);

    // The first record is the main form shown by the fixture, not as a modal window. The last is
    // the form that has just failed: it is recorded before the back end throws.
    ASSERT_GE(backEnd.shownForms().size(), 2u);
    EXPECT_EQ(backEnd.shownForms()[0].name, "Form1");
    EXPECT_FALSE(backEnd.shownForms()[0].modal);
    EXPECT_EQ(backEnd.shownForms().back().name, "frmRealizzazione");
    EXPECT_TRUE(backEnd.shownForms().back().modal);
}

TEST_F(FormTest, HiddenMenuItemShortcutStillWorks) {
    MainMenu menu(main, "MainMenu1");
    MenuItem ditta(&menu, "Ditta1", "Ditta");
    MenuItem dittaX(&ditta, "DittaX", "Ditta", {Key::D, {.ctrl = true}});
    // The parent is hidden, not the item, so the item cannot be reached in the menu. Its shortcut
    // must still toggle the button: Ctrl+D in the edit shows it, and Ctrl+D through the
    // application hides it again.
    ditta.visible = false;
    Button button2(main, "Button2", "Carica ditta");
    button2.setVisible(false);
    dittaX.onClick = [&] { button2.setVisible(!button2.visible()); };

    Edit memo(main, "Memo1");
    test::pressKey(memo, Key::D, {.ctrl = true});
    EXPECT_TRUE(button2.visible());
    app.simulateKey(Key::D, {.ctrl = true});
    EXPECT_FALSE(button2.visible());
    // Only the shortcut: the item itself cannot be chosen, and a plain D is typed as usual.
    EXPECT_THROW(test::click(dittaX), PassThroughError);
    test::pressKey(memo, Key::D);
    EXPECT_FALSE(button2.visible());
}

TEST_F(FormTest, F1OpensHelpAtTheControlsOrTheFormsContext) {
    app.helpFile = "/opt/q/Quiescia.chm";
    card->helpContext = 1500;
    card->btnCancel.helpContext = 1510;
    backEnd.onModal("TfrmCard", [&](Form& f) {
        // simulateKey() goes to whatever has the focus. The edit has no context, so the form's
        // 1500 is used; the button's own 1510 comes before the form's.
        test::focus(card->txtName);
        app.simulateKey(Key::F1);
        test::focus(card->btnCancel);
        app.simulateKey(Key::F1);
        f.close();
    });
    card->showModal();
    std::vector<test::HelpRequest> expected{{"/opt/q/Quiescia.chm", 1500}, {"/opt/q/Quiescia.chm", 1510}};
    EXPECT_EQ(backEnd.helpRequests(), expected);

    // Without a help file nothing opens.
    app.helpFile.clear();
    test::pressKey(*main, Key::F1);
    EXPECT_EQ(backEnd.helpRequests().size(), 2u);
}

TEST_F(FormTest, HourglassAndBringToFrontReachTheBackEnd) {
    app.setCursor(Cursor::HourGlass);
    EXPECT_EQ(backEnd.cursor, Cursor::HourGlass);
    app.setCursor(Cursor::Default);
    EXPECT_EQ(backEnd.cursor, Cursor::Default);
    app.bringToFront();
    EXPECT_EQ(backEnd.bringToFrontCount, 1);
}

}  // namespace

namespace {

// Fields created before the labels that name them, a tool bar created last but aligned to the top, a list on
// the left (under the rows), buttons aligned to the bottom and right.
struct LaidOutCard : Form {
    explicit LaidOutCard(Application& app) : Form(app, "frmLaidOut") {
        // The labels are linked in the constructor body because the fields and labels all exist by
        // then, whatever their order of declaration.
        lblCap.focusControl = &txtCap;
        lblCitta.focusControl = &txtCitta;
        lblVia.focusControl = &txtVia;
        pnlBarra.align = Align::Top;
        lstStorico.align = Align::Left;
        // Where two controls share an edge, the one created first takes the edge itself. btnOk
        // ends up lowest with btnAnnulla above it, and btnAiuto rightmost with btnStampa to its
        // left, so the later one reads first.
        btnOk.align = Align::Bottom;
        btnAnnulla.align = Align::Bottom;
        btnAiuto.align = Align::Right;
        btnStampa.align = Align::Right;
    }
    Button btnOk{this, "btnOk", "OK"};
    Button btnAnnulla{this, "btnAnnulla", "Annulla"};
    ListBox lstStorico{this, "lstStorico"};
    Edit txtVia{this, "txtVia"};
    Edit txtCap{this, "txtCap"};
    CheckBox chkEstero{this, "chkEstero", "Estero"};
    Label lblCitta{this, "lblCitta", "Città"};
    Edit txtCitta{this, "txtCitta"};
    Label lblCap{this, "lblCap", "Cap"};
    Label lblVia{this, "lblVia", "Via"};
    Button btnAiuto{this, "btnAiuto", "Aiuto"};
    Button btnStampa{this, "btnStampa", "Stampa"};
    Panel pnlBarra{this, "pnlBarra"};
    Edit txtCerca{&pnlBarra, "txtCerca"};
};

}  // namespace

TEST(ReadingOrder, LabelsBesideTheirFieldsAndAlignedControlsWhereTheyShow) {
    TestBackEnd backEnd;
    Application app{backEnd};
    LaidOutCard* card = nullptr;
    app.createForm(card);
    std::vector<std::string> names;
    for (Control* c : readingOrder(*card)) names.push_back(c->name());
    // The top bar comes first, then the rows in creation order with each label pulled in front of
    // its field, then the left list, the right buttons and the bottom ones. txtCerca is missing
    // because only the card's direct children are listed.
    EXPECT_EQ(names, (std::vector<std::string>{"pnlBarra", "lblVia", "txtVia", "lblCap", "txtCap", "chkEstero",
                                               "lblCitta", "txtCitta", "lstStorico", "btnStampa", "btnAiuto",
                                               "btnAnnulla", "btnOk"}));
    // Tab and Enter follow it; a tab order the form sets comes first.
    card->show();
    names.clear();
    for (Control* c : card->tabOrderList()) names.push_back(c->name());
    // The labels and the panel drop out, since they take no focus, and the panel's own edit takes
    // the panel's place at the head.
    EXPECT_EQ(names, (std::vector<std::string>{"txtCerca", "txtVia", "txtCap", "chkEstero", "txtCitta", "lstStorico",
                                               "btnStampa", "btnAiuto", "btnAnnulla", "btnOk"}));
    card->txtCitta.tabOrder = -1;
    EXPECT_EQ(card->tabOrderList().front(), &card->txtCitta);
}
