// The small dialogs: how they look, their buttons, help, copying addresses, the typed address, the picture's file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ui/application.h"
#include "platform/ui/test_back_end.h"
#include "shared/Tform_DB.h"
#include "shell/TfrmImmagine.h"
#include "shell/TfrmIndirizziEmail.h"
#include "shell/TfrmInsEmail.h"
#include "shell/TfrmRealizzazione.h"
#include "shell/quiescia_program.h"

namespace {

using ui::test::TestBackEnd;

// Checks four small dialogs on a test back end, with a bare main window standing in for the real
// one. The fixture creates that window, has programForms() create the dialogs and shows the main
// window; the tests then work the dialogs through their global pointers. Modal dialogs need their
// script registered before showModal(), which returns when the script has closed them, while
// modeless ones are shown and clicked directly. The fixture's destructor closes each test by
// checking that nothing expected was left over.
struct MainWindow : ui::Form {
    explicit MainWindow(ui::Application& app) : ui::Form(app, "Form1") {}
};
// Filled by createForm() in the fixture for each test, so it must not be used before that call.
MainWindow* mainWindow = nullptr;

class SmallDialogs : public ::testing::Test {
protected:
    SmallDialogs() {
        app.helpFile = "quiescia.chm";
        app.createForm(mainWindow);
        programForms().create(app, {"frmRealizzazione", "frmInsEmail", "frmIndirizziEmail", "frmImmagine"});
        mainWindow->show();
    }
    // An expected message or window that never came fails the test here. PercorsoImmagine is
    // global and outlives the fixture, so it is emptied lest the next test find this one's path.
    ~SmallDialogs() override {
        EXPECT_TRUE(backEnd.unmet().empty());
        PercorsoImmagine.clear();
    }
    // Must stay declared before app, which is built from it; members are destroyed in reverse
    // order, so the back end also outlives the application.
    TestBackEnd backEnd;
    ui::Application app{backEnd};
};

TEST_F(SmallDialogs, CaptionsPlacesAndHelp) {
    struct Case {
        ui::Form* form;
        const char* caption;
        ui::WindowState state;
        ui::FormPosition position;
        int width, height, helpContext;
    };
    // The table reads the form pointers, which the fixture has already set. The two maximized
    // dialogs expect bounds of 0 by 0; only the centred ones carry a size.
    const Case cases[] = {
        {frmImmagine, "Visualizza Immagine", ui::WindowState::Maximized, ui::FormPosition::Designed, 0, 0, 0},
        {frmIndirizziEmail, "Indirizzi Email", ui::WindowState::Maximized, ui::FormPosition::Designed, 0, 0, 2820},
        {frmInsEmail, "Inserisci Email", ui::WindowState::Normal, ui::FormPosition::ScreenCenter, 492, 245, 0},
        {frmRealizzazione, "Realizzazione", ui::WindowState::Normal, ui::FormPosition::ScreenCenter, 868, 300, 12000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form->name());
        EXPECT_EQ(c.form->caption(), c.caption);
        EXPECT_EQ(c.form->windowState, c.state);
        EXPECT_EQ(c.form->position, c.position);
        EXPECT_EQ(c.form->bounds.width, c.width);
        EXPECT_EQ(c.form->bounds.height, c.height);
        EXPECT_EQ(c.form->helpContext, c.helpContext);
        // Closed only through their own buttons.
        EXPECT_FALSE(c.form->borderIcons.systemMenu);
        EXPECT_TRUE(c.form->borderIcons.help);
    }
    EXPECT_EQ(frmRealizzazione->Label1.caption(), "Programma Quiescia");
    EXPECT_EQ(frmIndirizziEmail->Cop1.caption, "Copia Tutto");
    EXPECT_EQ(frmIndirizziEmail->Copia1.caption, "Copia");
    EXPECT_EQ(frmRealizzazione->StatusBar1.panels.size(), 0u);
}

TEST_F(SmallDialogs, AiutoOpensTheHelpAtTheFormsContextAndIndietroCloses) {
    backEnd.onModal("frmIndirizziEmail", [](ui::Form&) {
        ui::test::click(frmIndirizziEmail->SpeedButton1);
        ui::test::click(frmIndirizziEmail->spdIndietro);
    });
    frmIndirizziEmail->showModal();

    frmRealizzazione->show();  // the about box is modeless
    ui::test::click(frmRealizzazione->spdHelp);
    ui::test::click(frmRealizzazione->spdIndietro);
    EXPECT_FALSE(frmRealizzazione->visible());
    // Requests are kept in click order: each pairs app.helpFile with the helpContext of the dialog
    // whose button was pressed.
    EXPECT_EQ(backEnd.helpRequests(), (std::vector<ui::test::HelpRequest>{{"quiescia.chm", 2820},
                                                                            {"quiescia.chm", 12000}}));

    frmImmagine->show();
    ui::test::click(frmImmagine->spdIndietro);
    EXPECT_FALSE(frmImmagine->visible());
    EXPECT_FALSE(app.terminated());
}

TEST_F(SmallDialogs, CopiaTuttoCopiesEveryAddressWithItsSeparatorCopiaTheSelection) {
    frmIndirizziEmail->RichEdit1.setLines({"mario@esempio.it, ", "anna@esempio.it, "});
    backEnd.onModal("frmIndirizziEmail", [this](ui::Form&) {
        auto& edit = frmIndirizziEmail->RichEdit1;
        ui::test::rightClick(edit);
        ui::test::click(frmIndirizziEmail->Cop1);
        // Every line is followed by a line break, the last one too, and keeps its own comma and
        // space.
        EXPECT_EQ(backEnd.clipboard, "mario@esempio.it, \nanna@esempio.it, \n");
        // The first line has 18 characters with its comma and space, and the line break counts as
        // one, so the second address starts at 19. Its 15 characters leave the separator out.
        edit.selStart = 19;
        edit.selLength = 15;
        ui::test::click(frmIndirizziEmail->Copia1);
        ui::test::click(frmIndirizziEmail->spdIndietro);
    });
    frmIndirizziEmail->showModal();
    EXPECT_EQ(backEnd.clipboard, "anna@esempio.it");
}

TEST_F(SmallDialogs, TheTypedAddressIsWhatTheDialogLeaves) {
    for (const std::string typed : {"ufficio@esempio.it", ""}) {
        // The same form object serves both rounds: without this, the round that types nothing
        // would still find the address of the first.
        frmInsEmail->txtEmail.clear();
        backEnd.onModal("frmInsEmail", [&](ui::Form&) {
            if (!typed.empty()) ui::test::type(frmInsEmail->txtEmail, typed);
            ui::test::click(frmInsEmail->spdIndietro);
        });
        frmInsEmail->showModal();
        EXPECT_EQ(frmInsEmail->txtEmail.text(), typed);
    }
}

TEST_F(SmallDialogs, DoubleClickOpensThePicturesFileOnlyWhenItExists) {
    const std::string picture = (std::filesystem::temp_directory_path() / "frmImmagine-foto.jpg").string();
    std::ofstream(picture) << "jpeg";
    std::vector<std::string> opened;
    frmImmagine->apriFile = [&](const std::string& file) { opened.push_back(file); };
    frmImmagine->show();

    // An empty path must open nothing, the existing file must open once. PercorsoImmagine keeps
    // that second path for the double click made after the file is removed.
    for (const std::string& path : {std::string(), picture}) {
        PercorsoImmagine = path;
        ui::test::dblClick(frmImmagine->Image1);
    }
    std::filesystem::remove(picture);  // deleted meanwhile
    ui::test::dblClick(frmImmagine->Image1);

    EXPECT_EQ(opened, std::vector<std::string>{picture});
    EXPECT_TRUE(backEnd.shownMessages().empty());
}

}  // namespace

namespace {

TEST_F(SmallDialogs, OtherFormsReachTheViewerAndTheAddressListByNameAndWhatTheyOffer) {
    const std::string picture = (std::filesystem::temp_directory_path() / "frmImmagine-vedi.jpg").string();
    std::ofstream(picture) << "jpeg";
    // A different picture is loaded first, so finding the four bytes of the file later shows that
    // showPicture() replaced it.
    frmImmagine->Image1.picture.loadFromBytes({'x'});
    formOffering<PictureViewer>(app, "frmImmagine").showPicture(picture);
    EXPECT_TRUE(frmImmagine->visible());
    // The viewer is modeless, so showPicture() returns with the window still open and the checks
    // follow directly; the address list below is modal and is checked from its script.
    EXPECT_FALSE(frmImmagine->inModal());
    EXPECT_EQ(PercorsoImmagine, picture);
    EXPECT_EQ(frmImmagine->Image1.picture.path, picture);
    EXPECT_EQ(frmImmagine->Image1.picture.bytes, (std::vector<unsigned char>{'j', 'p', 'e', 'g'}));
    std::filesystem::remove(picture);

    frmIndirizziEmail->RichEdit1.setLines({"vecchio@esempio.it, "});
    backEnd.onModal("frmIndirizziEmail", [](ui::Form&) {
        EXPECT_EQ(frmIndirizziEmail->RichEdit1.lines(), (std::vector<std::string>{"mario@esempio.it, "}));
        ui::test::click(frmIndirizziEmail->spdIndietro);
    });
    formOffering<AddressCollector>(app, "frmIndirizziEmail").showAddresses({"mario@esempio.it, "});
    EXPECT_FALSE(frmIndirizziEmail->visible());
    // The form exists but does not offer a PictureViewer: asking for the wrong interface throws
    // instead of returning something unusable.
    EXPECT_THROW(formOffering<PictureViewer>(app, "frmIndirizziEmail"), std::logic_error);
}

}  // namespace
