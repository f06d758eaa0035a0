// How a window lays out a form's controls: labels beside the fields they name, rows and columns, blocks,
// scrolling, sizes kept without overlaps; a click on a label focuses its field.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include "platform/desktop/form_window.h"
#include "platform/desktop/layout_check.h"
#include "platform/desktop/qt_back_end.h"
#include "platform/desktop/screenshot.h"

namespace {

using namespace ui;

// Labelled fields created before their labels, as a form may declare them.
struct Card : Form {
    Card(Application& app, int fields, int width, int height) : Form(app, "frmScheda") {
        setCaption("Scheda");
        clientWidth = width;
        clientHeight = height;
        for (int i = 0; i < fields; ++i)
            edits.push_back(std::make_unique<Edit>(this, "txtCampo" + std::to_string(i)));
        for (int i = 0; i < fields; ++i) {
            labels.push_back(std::make_unique<Label>(this, "lblCampo" + std::to_string(i),
                                                      i == 0 ? "Ragione sociale" : "Campo " + std::to_string(i)));
            labels.back()->focusControl = edits[i].get();
        }
    }
    std::vector<std::unique_ptr<Edit>> edits;
    std::vector<std::unique_ptr<Label>> labels;
};

class LayoutTest : public ::testing::Test {
protected:
    Card& card(int fields, int width, int height) {
        forms.push_back(std::make_unique<Card>(app, fields, width, height));
        return *forms.back();
    }
    QRect at(const Control& c) {
        QWidget* w = backEnd.widget(c);
        return {w->mapTo(backEnd.window(*c.form()).widget(*c.form()), QPoint(0, 0)), w->size()};
    }
    desktop::QtBackEnd backEnd;
    Application app{backEnd};
    std::vector<std::unique_ptr<Card>> forms;
};

TEST_F(LayoutTest, EachLabelStandsBesideItsFieldAndTheFieldsLineUp) {
    Card& f = card(4, 400, 300);
    CheckBox chkAnnullato(&f, "chkAnnullato", "Annullato");
    Button btnOk(&f, "btnOk", "OK");
    Button btnAnnulla(&f, "btnAnnulla", "Annulla");
    desktop::renderForm(f);
    const int fieldsLeft = at(*f.edits[0]).left();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        QRect label = at(*f.labels[i]);
        QRect field = at(*f.edits[i]);
        EXPECT_EQ(field.left(), fieldsLeft);
        EXPECT_LT(label.right(), field.left());
        EXPECT_EQ(label.center().y(), field.center().y());  // on the field's line
        if (i > 0) {
            EXPECT_GT(field.top(), at(*f.edits[i - 1]).bottom());
        }
    }
    // The labels end at one line, right-aligned in their column.
    EXPECT_EQ(at(*f.labels[0]).right(), at(*f.labels[1]).right());
    EXPECT_TRUE(backEnd.widget(*f.labels[1])->property("alignment").toInt() & Qt::AlignRight);
    // The check box on a row of its own under the fields, lined up with them; the buttons share the next row.
    EXPECT_EQ(at(chkAnnullato).left(), fieldsLeft);
    EXPECT_GT(at(chkAnnullato).top(), at(*f.edits[3]).bottom());
    EXPECT_EQ(at(btnOk).top(), at(btnAnnulla).top());
    EXPECT_GT(at(btnOk).top(), at(chkAnnullato).bottom());
    EXPECT_GT(at(btnAnnulla).left(), at(btnOk).right());
    EXPECT_TRUE(desktop::layoutFaults(f).empty());
}

TEST_F(LayoutTest, ToolButtonsRightAfterAFieldStandBesideIt) {
    Form f(app, "frmComune");
    f.clientWidth = 500;
    f.clientHeight = 200;
    Label lblComune(&f, "lblComune", "Comune");
    ComboBox cboComune(&f, "cboComune");
    SpeedButton spdApri(&f, "spdApri", "...");
    SpeedButton spdNuovo(&f, "spdNuovo", "+");
    Label lblCap(&f, "lblCap", "Cap");
    Edit txtCap(&f, "txtCap");
    lblComune.focusControl = &cboComune;
    lblCap.focusControl = &txtCap;
    desktop::renderForm(f);
    const QRect field = at(cboComune);
    EXPECT_GT(at(spdApri).left(), field.right());
    EXPECT_GT(at(spdNuovo).left(), at(spdApri).right());
    EXPECT_EQ(at(spdApri).top(), field.top());
    EXPECT_EQ(at(spdNuovo).top(), field.top());
    EXPECT_GT(at(txtCap).top(), field.bottom());
    EXPECT_EQ(at(txtCap).left(), field.left());
    EXPECT_TRUE(desktop::layoutFaults(f).empty());

    // Beside a field tall enough for them, one above the other and of one width.
    Label lblAllegati(&f, "lblAllegati", "Allegati");
    ListBox lstAllegati(&f, "lstAllegati");
    SpeedButton spdAllega(&f, "spdAllega", "Allega");
    SpeedButton spdElimina(&f, "spdElimina", "Elimina");
    lblAllegati.focusControl = &lstAllegati;
    lstAllegati.bounds.height = 80;
    desktop::renderForm(f);
    const QRect list = at(lstAllegati);
    EXPECT_GT(at(spdAllega).left(), list.right());
    EXPECT_EQ(at(spdElimina).left(), at(spdAllega).left());
    EXPECT_EQ(at(spdElimina).width(), at(spdAllega).width());
    EXPECT_EQ(at(spdAllega).top(), list.top());
    EXPECT_GT(at(spdElimina).top(), at(spdAllega).bottom());
    EXPECT_LE(at(spdElimina).bottom(), list.bottom());
    EXPECT_TRUE(desktop::layoutFaults(f).empty());
}

TEST_F(LayoutTest, AWideFormUsesColumnsRatherThanScrolling) {
    // Fourteen fields do not fit 300 points in one column; in a window three columns wide they fit in two.
    Card& f = card(14, 1000, 300);
    desktop::renderForm(f);
    std::set<int> columns;
    for (const auto& e : f.edits) {
        columns.insert(at(*e).left());
        EXPECT_LE(at(*e).bottom(), 300) << e->name();
    }
    EXPECT_EQ(columns.size(), 2u);
    // Down the first column, then the second: the reading order.
    EXPECT_LT(at(*f.edits[0]).left(), at(*f.edits[13]).left());
    EXPECT_GT(at(*f.edits[1]).top(), at(*f.edits[0]).top());
    EXPECT_TRUE(desktop::layoutFaults(f).empty());
    // Where one column fits, one column; a long run goes into columns of eight rows at most all the same.
    Card& few = card(3, 1000, 300);
    desktop::renderForm(few);
    EXPECT_EQ(at(*few.edits[0]).left(), at(*few.edits[2]).left());
    Card& tall = card(12, 1000, 2000);
    desktop::renderForm(tall);
    EXPECT_EQ(at(*tall.edits[6]).left(), at(*tall.edits[0]).left() + (1000 - 16 + 18) / 2);
    EXPECT_EQ(at(*tall.edits[6]).top(), at(*tall.edits[0]).top());
}

TEST_F(LayoutTest, AFormTooTallForItsWindowScrolls) {
    Card& f = card(40, 420, 200);
    desktop::renderForm(f);
    desktop::FormWindow& window = backEnd.window(f);
    QWidget* client = window.widget(f);
    auto* scroll = window.window().findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(client->height(), scroll->viewport()->height());
    EXPECT_GE(client->height(), at(*f.edits[39]).bottom());
    EXPECT_EQ(window.window().width(), 420);
    // At its designed size the form does not show them all: the check names the first one out of sight.
    const std::vector<std::string> faults = desktop::layoutFaults(f);
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(faults.front().find("lies outside the visible area"), std::string::npos) << faults.front();
    // Moving the focus to a field below the window's edge scrolls it into view.
    f.show();
    QApplication::processEvents();
    f.edits[39]->setFocus();
    QApplication::processEvents();
    const QRect shownArea(QPoint(0, scroll->verticalScrollBar()->value()), scroll->viewport()->size());
    EXPECT_TRUE(shownArea.contains(at(*f.edits[39]))) << scroll->verticalScrollBar()->value();
    f.hide();
}

// What the check sees that a user could not read: a caption cut, a column title cut or missing, a tool bar that
// scrolls away with the page.
TEST_F(LayoutTest, TheCheckFindsCutCaptionsAndTitlesAndToolBarsThatScroll) {
    auto says = [](const std::vector<std::string>& faults, const std::string& part) {
        for (const std::string& s : faults)
            if (s.find(part) != std::string::npos) return true;
        return false;
    };
    // A label given less width than its caption needs.
    Card& f = card(1, 500, 300);
    f.labels[0]->setCaption("Ragione sociale completa del cliente");
    f.labels[0]->bounds.width = 40;
    std::vector<std::string> faults = desktop::layoutFaults(f);
    EXPECT_TRUE(says(faults, "lblCampo0: the caption \"Ragione sociale completa del cliente\" needs"))
        << ::testing::PrintToString(faults);
    // Given its room, it reads.
    f.labels[0]->bounds.width = 0;
    faults = desktop::layoutFaults(f);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);

    // A grid's column is never narrower than its title; cut by hand, or left without a title, the check says so.
    Card& g = card(0, 500, 300);
    StringGrid grid(&g, "grdScadenze");
    grid.setColCount(3);
    grid.setRowCount(2);
    grid.colWidths = {20, 90, 3};
    grid.setCell(0, 0, "Data Scadenza");
    grid.setCell(2, 0, "Id");
    faults = desktop::layoutFaults(g);
    auto* view = qobject_cast<QTableView*>(backEnd.widget(grid));
    ASSERT_NE(view, nullptr);
    EXPECT_GE(view->columnWidth(0), view->horizontalHeader()->fontMetrics().horizontalAdvance("Data Scadenza"));
    EXPECT_TRUE(view->isColumnHidden(2));  // narrowed to nothing by the form: hidden, not a fault
    EXPECT_TRUE(says(faults, "grdScadenze: column 2 shows no title")) << ::testing::PrintToString(faults);
    EXPECT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
    view->setColumnWidth(0, 30);
    EXPECT_TRUE(says(desktop::layoutFaultsAsShown(g), "grdScadenze: the column title \"Data Scadenza\" needs"));

    // A tool bar at the top of a tall form stays in sight as it scrolls; one below a panel would scroll away.
    Card& t = card(30, 420, 240);
    ToolBar bar(&t, "ToolBar1");
    bar.align = Align::Top;
    Button indietro(&bar, "btnIndietro", "Indietro");
    faults = desktop::layoutFaults(t);
    EXPECT_FALSE(says(faults, "scrolls out of sight")) << ::testing::PrintToString(faults);
    auto* scroll = backEnd.window(t).scrollArea();
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    EXPECT_EQ(backEnd.widget(bar)->mapTo(scroll->viewport(), QPoint(0, 0)).y(), 0);
    scroll->verticalScrollBar()->setValue(0);
    Card& u = card(30, 420, 240);
    Panel above(&u, "pnlSopra");
    above.align = Align::Top;
    above.bounds.height = 20;
    ToolBar low(&u, "ToolBar1");
    low.align = Align::Top;
    Button avanti(&low, "btnAvanti", "Avanti");
    EXPECT_TRUE(says(desktop::layoutFaults(u), "frmScheda: the tool bar ToolBar1 scrolls out of sight with the page"));
}

// A label whose text grows once shown (a total) gets the room its text needs.
TEST_F(LayoutTest, ALabelWhoseTextGrowsIsGivenRoom) {
    Card& f = card(1, 500, 300);
    Label total(&f, "lblTotale", "");
    f.show();
    QApplication::processEvents();
    total.setCaption("Totale 1.234.567,89");
    QApplication::processEvents();
    QApplication::processEvents();
    auto* shown = qobject_cast<QLabel*>(backEnd.widget(total));
    ASSERT_NE(shown, nullptr);
    EXPECT_GE(shown->width(), shown->fontMetrics().horizontalAdvance("Totale 1.234.567,89"));
    EXPECT_TRUE(desktop::layoutFaultsAsShown(f).empty()) << ::testing::PrintToString(desktop::layoutFaultsAsShown(f));
    f.hide();
}

TEST_F(LayoutTest, GivenSizesStayButPlacesAreTheLayouts) {
    Card& f = card(1, 500, 300);
    // Two controls the form puts at one place, and a group box too low for its fields.
    Edit txtA(&f, "txtA");
    Edit txtB(&f, "txtB");
    txtA.bounds = {10, 10, 220, 21};
    txtB.bounds = {10, 10, 120, 21};
    GroupBox grp(&f, "grp", "Scadenze");
    grp.bounds.height = 30;
    Label lblGiorni(&grp, "lblGiorni", "Giorni");
    Edit txtGiorni(&grp, "txtGiorni");
    Label lblMesi(&grp, "lblMesi", "Mesi");
    Edit txtMesi(&grp, "txtMesi");
    lblGiorni.focusControl = &txtGiorni;
    lblMesi.focusControl = &txtMesi;
    desktop::renderForm(f);
    EXPECT_EQ(at(txtA).width(), 220);
    EXPECT_EQ(at(txtB).width(), 120);
    EXPECT_FALSE(at(txtA).intersects(at(txtB)));
    EXPECT_GT(at(grp).height(), 30);
    EXPECT_TRUE(at(grp).contains(at(txtMesi)));
    const std::vector<std::string> faults = desktop::layoutFaults(f);
    EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST_F(LayoutTest, TheChecksNameTheFormAndTheControls) {
    // Controls moved by hand after the layout: each fault names the form and the controls.
    Card& f = card(3, 400, 300);
    desktop::renderForm(f);
    QWidget* last = backEnd.widget(*f.edits[2]);
    backEnd.widget(*f.edits[1])->setGeometry(last->geometry().translated(20, 0));
    backEnd.widget(*f.labels[2])->move(300, 250);
    backEnd.widget(*f.edits[0])->move(380, 0);
    const std::vector<std::string> faults = desktop::layoutFaultsAsShown(f);
    auto says = [&](const std::string& part) {
        for (const std::string& s : faults)
            if (s.rfind("frmScheda: ", 0) == 0 && s.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(says("txtCampo1 (")) << faults.size();
    EXPECT_TRUE(says(" overlaps "));
    EXPECT_TRUE(says("lblCampo2 (") && says("is neither beside nor above txtCampo2"));
    EXPECT_TRUE(says("lblCampo1 is nearer to")) << ::testing::PrintToString(faults);
    EXPECT_TRUE(says("txtCampo0 (380,") && says("lies outside frmScheda"));
    // Laid out again, it reads well.
    EXPECT_TRUE(desktop::layoutFaults(f).empty());
}

TEST_F(LayoutTest, AClickOnALabelFocusesItsField) {
    Card& f = card(2, 400, 200);
    f.show();
    QApplication::processEvents();
    f.edits[0]->setFocus();
    QWidget* label = backEnd.widget(*f.labels[1]);
    const QPointF inside(3, 3);
    QMouseEvent press(QEvent::MouseButtonPress, inside, label->mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, label->mapToGlobal(inside), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(label, &press);
    QApplication::sendEvent(label, &release);
    EXPECT_EQ(f.activeControl(), f.edits[1].get());
    // Qt's own accelerator of the label goes to the same widget.
    EXPECT_EQ(static_cast<QLabel*>(label)->buddy(), backEnd.widget(*f.edits[1]));
    f.hide();
}

}  // namespace
