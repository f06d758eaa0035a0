// Builders of the container family: the form, panels, group boxes, tool and status bars, splitters, page
// controls and their sheets, pictures.
#include <QGroupBox>
#include <QLabel>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

#include "platform/desktop/builders.h"
#include "platform/desktop/form_window.h"

namespace desktop {

namespace {

Bound buildForm(FormWindow& fw, ui::Control& c, QWidget* parent) {
    Bound b;
    auto* w = new QWidget(parent);
    b.widget = b.container = w;
    b.refresh = [&fw, w] {
        fw.window().setWindowTitle(qs(fw.form().caption()));
        fw.updateCommon(fw.form(), w);
    };
    return b;
}

Bound buildPanel(FormWindow& fw, ui::Control& c, QWidget* parent) {
    Bound b;
    auto* panel = static_cast<ui::Panel*>(&c);
    auto* w = new QLabel(parent);  // a frame with its caption in the middle, the children over it
    w->setAlignment(Qt::AlignCenter);
    b.widget = b.container = w;
    b.refresh = [&fw, panel, w] {
        w->setText(qs(panel->caption));
        const bool raised = panel->bevelOuter == ui::Bevel::Raised;
        w->setFrameStyle(panel->bevelOuter == ui::Bevel::None
                             ? QFrame::NoFrame
                             : QFrame::Panel | (raised ? QFrame::Raised : QFrame::Sunken));
        fw.updateCommon(*panel, w);
    };
    return b;
}

Bound buildGroupBox(FormWindow& fw, ui::Control& c, QWidget* parent) {
    Bound b;
    auto* box = static_cast<ui::GroupBox*>(&c);
    auto* w = new QGroupBox(parent);
    b.widget = b.container = w;
    b.refresh = [&fw, box, w] {
        w->setTitle(qs(box->caption));
        fw.updateCommon(*box, w);
    };
    return b;
}

Bound buildToolBar(FormWindow& fw, ui::Control& c, QWidget* parent) {
    Bound b;
    auto* bar = static_cast<ui::ToolBar*>(&c);
    auto* w = new QFrame(parent);
    w->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    b.widget = b.container = w;
    b.refresh = [&fw, bar, w] { fw.updateCommon(*bar, w); };
    return b;
}

Bound buildStatusBar(FormWindow& fw, ui::Control& c, QWidget* parent) {
    Bound b;
    auto* status = static_cast<ui::StatusBar*>(&c);
    auto* w = new QStatusBar(parent);
    w->setSizeGripEnabled(false);
    b.widget = w;
    b.refresh = [&fw, status, w] {
        QList<QLabel*> labels = w->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        const std::vector<ui::StatusPanel> none;
        const std::vector<ui::StatusPanel>& panels = status->simplePanel ? none : status->panels;
        bool same = labels.size() == static_cast<qsizetype>(panels.size());
        for (size_t i = 0; same && i < panels.size(); ++i)
            same = labels[i]->text() == qs(panels[i].text) && labels[i]->width() == panels[i].width;
        if (!same) {
            qDeleteAll(labels);
            for (const ui::StatusPanel& p : panels) {
                auto* l = new QLabel(qs(p.text), w);
                l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                l->setFixedWidth(p.width);
                w->addWidget(l);
            }
        }
        if (status->simplePanel)
            w->showMessage(qs(status->simpleText));
        else
            w->clearMessage();
        fw.updateCommon(*status, w);
    };
    return b;
}

Bound buildSplitter(FormWindow& fw, ui::Control& c, QWidget* parent) {
    Bound b;
    auto* splitter = static_cast<ui::Splitter*>(&c);
    auto* w = new QFrame(parent);
    b.widget = w;
    b.refresh = [&fw, splitter, w] {
        const bool across = splitter->align == ui::Align::Top || splitter->align == ui::Align::Bottom;
        w->setCursor(across ? Qt::SplitVCursor : Qt::SplitHCursor);
        fw.updateCommon(*splitter, w);
    };
    return b;
}

Bound buildPageControl(FormWindow& fw, ui::Control& c, QWidget* parent) {
    Bound b;
    auto* pages = static_cast<ui::PageControl*>(&c);
    auto user = [&fw, &c](std::function<void()> step) { fw.userAct(c, std::move(step)); };
    auto* w = new QTabWidget(parent);
    b.widget = w;
    QObject::connect(w->tabBar(), &QTabBar::tabBarClicked, w, [&fw, pages, user](int i) {
        if (i < 0 || i >= pages->pageCount()) return;
        ui::TabSheet* page = pages->pages()[i];
        user([page, pages] { pages->userSelect(*page); });
        fw.refresh(*pages);
    });
    b.refresh = [&fw, pages, w] {
        std::vector<ui::TabSheet*> sheets = pages->pages();
        for (int i = 0; i < static_cast<int>(sheets.size()); ++i) {
            QWidget* page = fw.widget(*sheets[i]);
            if (!page) continue;
            if (w->indexOf(page) < 0) w->insertTab(i, page, qs(sheets[i]->caption));
            const int at = w->indexOf(page);
            w->setTabText(at, qs(sheets[i]->caption));
            w->setTabVisible(at, sheets[i]->tabVisible());
            if (pages->images && sheets[i]->imageIndex >= 0 &&
                sheets[i]->imageIndex < static_cast<int>(pages->images->images.size())) {
                w->setTabIcon(at, QIcon(decode(pages->images->images[sheets[i]->imageIndex])));
                w->setIconSize(QSize(pages->images->width, pages->images->height));
            }
        }
        if (ui::TabSheet* active = pages->activePage())
            if (QWidget* page = fw.widget(*active)) w->setCurrentWidget(page);
        fw.updateCommon(*pages, w);
    };
    return b;
}

Bound buildTabSheet(FormWindow& fw, ui::Control& c, QWidget* parent) {
    Bound b;
    auto* sheet = static_cast<ui::TabSheet*>(&c);
    auto* w = new QWidget(parent);
    b.widget = b.container = w;
    b.refresh = [&fw, sheet, w] {
        if (ui::PageControl* pages = sheet->pageControl()) fw.refresh(*pages);
        fw.updateCommon(*sheet, w);
    };
    return b;
}

Bound buildImage(FormWindow& fw, ui::Control& c, QWidget* parent) {
    Bound b;
    auto* image = static_cast<ui::Image*>(&c);
    auto* w = new QLabel(parent);
    b.widget = w;
    b.refresh = [&fw, image, w] {
        // Proportional: shrunk to the control's size, keeping its shape.
        QPixmap px = decode(image->picture);
        const QSize room(image->bounds.width, image->bounds.height);
        if (!px.isNull() && image->proportional && !room.isEmpty() &&
            (px.width() > room.width() || px.height() > room.height()))
            px = px.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        w->setPixmap(px);
        w->setScaledContents(image->stretch && !image->proportional);
        w->setAlignment(image->center ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
        fw.updateCommon(*image, w);
    };
    return b;
}

Bound buildOther(FormWindow& fw, ui::Control& c, QWidget* parent) {
    Bound b;
    // A control kind this window does not know: an empty area of its size, holding its children.
    auto* w = new QWidget(parent);
    b.widget = b.container = w;
    b.refresh = [&fw, &c, w] { fw.updateCommon(c, w); };
    return b;
}

}  // namespace

void addContainerBuilders(BuilderTable& table) {
    table.add(ui::ControlKind::Other, buildOther);
    table.add(ui::ControlKind::Form, buildForm);
    table.add(ui::ControlKind::Panel, buildPanel);
    table.add(ui::ControlKind::GroupBox, buildGroupBox);
    table.add(ui::ControlKind::ToolBar, buildToolBar);
    table.add(ui::ControlKind::StatusBar, buildStatusBar);
    table.add(ui::ControlKind::Splitter, buildSplitter);
    table.add(ui::ControlKind::PageControl, buildPageControl);
    table.add(ui::ControlKind::TabSheet, buildTabSheet);
    table.add(ui::ControlKind::Image, buildImage);
}

}  // namespace desktop
