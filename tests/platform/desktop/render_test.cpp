// Forms drawn offscreen: the sample form, with every control kind, as a PNG of the form's size.
#include <gtest/gtest.h>

#include <filesystem>

#include <QImage>
#include <QMenuBar>

#include "platform/desktop/form_window.h"
#include "platform/desktop/qt_back_end.h"
#include "platform/desktop/sample_form.h"
#include "platform/desktop/screenshot.h"

namespace {

class RenderTest : public ::testing::Test {
protected:
    RenderTest() { app.createForm(form); }
    desktop::QtBackEnd backEnd;
    desktop::SampleForm* form = nullptr;
    ui::Application app{backEnd};
    const std::string path = std::string(TEST_PROGRAM_DIR) + "/../sample_form.png";
};

TEST_F(RenderTest, SampleFormBecomesAPngOfItsSize) {
    std::filesystem::remove(path);
    desktop::renderFormToPng(*form, path);
    QImage png(QString::fromStdString(path));
    ASSERT_FALSE(png.isNull());
    const int menu = backEnd.window(*form).window().findChild<QMenuBar*>()->height();
    EXPECT_EQ(png.width(), form->clientWidth);
    EXPECT_EQ(png.height(), form->clientHeight + menu);
    // Drawn, not blank: many colours.
    std::set<QRgb> colours;
    for (int y = 0; y < png.height(); y += 3)
        for (int x = 0; x < png.width(); x += 3) colours.insert(png.pixel(x, y));
    EXPECT_GT(colours.size(), 20u);
    // Drawing a hidden form neither shows it nor moves its focus.
    EXPECT_FALSE(form->visible());
    EXPECT_EQ(form->activeControl(), nullptr);
}

TEST_F(RenderTest, TheActivePageIsTheOneDrawn) {
    QImage first = desktop::renderForm(*form);
    form->pgcSchede.setActivePage(&form->tabElenco);
    const std::string second = std::string(TEST_PROGRAM_DIR) + "/../sample_form_elenco.png";
    desktop::renderFormToPng(*form, second);
    QImage png(QString::fromStdString(second));
    ASSERT_EQ(png.size(), first.size());
    EXPECT_NE(png.convertToFormat(first.format()), first);
}

TEST_F(RenderTest, ControlsFlowWithoutOverlapping) {
    desktop::renderForm(*form);
    // The fields of the group box, which have no bounds of their own.
    const ui::Control* fields[] = {&form->txtNome,    &form->txtPassword,  &form->txtImporto,   &form->mskData,
                                   &form->dtpNascita, &form->cboProvincia, &form->clbColore,    &form->chkAttivo,
                                   &form->rdbPrivato, &form->rdbDitta,     &form->rdgPagamento, &form->memNote,
                                   &form->lblNome,    &form->lblProvincia, &form->lblNote};
    QWidget* box = backEnd.widget(form->grpAnagrafica);
    for (const ui::Control* a : fields) {
        QRect ra = backEnd.widget(*a)->geometry();
        EXPECT_TRUE(box->rect().contains(ra)) << a->name();
        for (const ui::Control* b : fields)
            if (a != b) EXPECT_FALSE(ra.intersects(backEnd.widget(*b)->geometry())) << a->name() << " " << b->name();
    }
    // Aligned controls: the tool bar on top, the buttons' panel and status bar at the bottom, the pages between.
    QRect top = backEnd.widget(form->ToolBar1)->geometry();
    QRect pages = backEnd.widget(form->pgcSchede)->geometry();
    QRect buttons = backEnd.widget(form->pnlPulsanti)->geometry();
    QRect status = backEnd.widget(form->StatusBar1)->geometry();
    EXPECT_EQ(top.top(), 0);
    EXPECT_EQ(pages.top(), top.bottom() + 1);
    EXPECT_EQ(buttons.top(), pages.bottom() + 1);
    EXPECT_EQ(buttons.height(), 44);
    EXPECT_EQ(status.top(), buttons.bottom() + 1);
    EXPECT_EQ(status.bottom(), form->clientHeight - 1);
    EXPECT_EQ(backEnd.widget(form->grpAnagrafica)->width(), 400);
}

// A form that gives no sizes: its controls flow and the window fits them.
struct Plain : ui::Form {
    explicit Plain(ui::Application& app) : ui::Form(app, "frmSemplice") {
        setCaption("Ricerca");
        lblCerca.focusControl = &txtCerca;
        lblCitta.focusControl = &cboCitta;
    }
    ui::Label lblCerca{this, "lblCerca", "Cerca"};
    ui::Edit txtCerca{this, "txtCerca"};
    ui::Label lblCitta{this, "lblCitta", "Città di residenza"};
    ui::ComboBox cboCitta{this, "cboCitta"};
    ui::Button btnCerca{this, "btnCerca", "Cerca"};
    ui::Button btnChiudi{this, "btnChiudi", "Chiudi"};
};

TEST_F(RenderTest, AFormWithoutSizesFitsItsFlowingControls) {
    static Plain* plain = nullptr;  // outlives the application, which lets it go
    app.createForm(plain);
    QImage image = desktop::renderForm(*plain);
    image.save(QString(TEST_PROGRAM_DIR) + "/../plain_form.png");
    QWidget* edit = backEnd.widget(plain->txtCerca);
    QWidget* combo = backEnd.widget(plain->cboCitta);
    // Labels start the rows and the fields after them line up.
    EXPECT_EQ(edit->x(), combo->x());
    EXPECT_GT(edit->x(), backEnd.widget(plain->lblCitta)->geometry().right());
    EXPECT_GT(combo->y(), edit->geometry().bottom());
    // The buttons share a row; the window ends below them.
    QWidget* search = backEnd.widget(plain->btnCerca);
    EXPECT_EQ(search->y(), backEnd.widget(plain->btnChiudi)->y());
    EXPECT_GT(image.height(), search->geometry().bottom());
    EXPECT_LT(image.height(), search->geometry().bottom() + 30);
}

TEST_F(RenderTest, AScreenshotRequestWritesTheNamedForm) {
    const std::string shot = ::testing::TempDir() + "esempio.png";
    std::filesystem::remove(shot);
    EXPECT_EQ(desktop::takeScreenshot(app, {"TfrmEsempio", shot}), 0);
    EXPECT_EQ(QImage(QString::fromStdString(shot)).width(), form->clientWidth);
    EXPECT_EQ(desktop::takeScreenshot(app, {"frmNessuno", shot}), 1);
    EXPECT_EQ(desktop::takeScreenshot(app, {"frmEsempio", "/cartella/inesistente/esempio.png"}), 1);
}

TEST(Screenshot, ArgumentsNameTheFormAndTheFile) {
    const char* with[] = {"quiescia", "--screenshot", "frmGrigliaBanche", "banche.png"};
    auto request = desktop::screenshotRequest(4, with);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->form, "frmGrigliaBanche");
    EXPECT_EQ(request->file, "banche.png");
    const char* incomplete[] = {"quiescia", "--screenshot", "frmGrigliaBanche"};
    EXPECT_FALSE(desktop::screenshotRequest(3, incomplete));
}

}  // namespace

namespace {

// The window gets the buttons its form asks for and no others: a card with the help button alone has no close box.
TEST(WindowButtons, OnlyTheButtonsTheFormAsksFor) {
    desktop::QtBackEnd backEnd;
    ui::Application app{backEnd};
    ui::Form card{app, "Scheda"};
    card.borderIcons = ui::BorderIcons::helpOnly();
    ui::Form list{app, "Elenco"};
    desktop::renderFormToPng(card, std::string(TEST_PROGRAM_DIR) + "/../window_buttons.png");
    desktop::renderFormToPng(list, std::string(TEST_PROGRAM_DIR) + "/../window_buttons.png");
    const Qt::WindowFlags helpOnly = backEnd.window(card).window().windowFlags();
    EXPECT_TRUE(helpOnly.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(helpOnly.testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_FALSE(helpOnly.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(backEnd.window(list).window().windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

}  // namespace
