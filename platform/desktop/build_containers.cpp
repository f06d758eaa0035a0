// Builders of the container family: the form, panels, group boxes, tool and status bars, splitters, page
// controls and their sheets, pictures.
#include <QGroupBox>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

#include "platform/desktop/builders.h"
#include "platform/desktop/form_window.h"

namespace desktop {

namespace {

// The title goes to the top-level window, while the widget made here is the area inside it.
// Setting container as well as widget marks where the child controls go; builders of controls
// without children leave it unset.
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
        // Every bevel other than None and Raised is drawn sunken.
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

// Shows either one simple text or a row of fixed-width panels. The labels themselves are the
// record of what was shown last, so they are compared with the panels and rebuilt only on a
// difference.
Bound buildStatusBar(FormWindow& fw, ui::Control& c, QWidget* parent) {
    Bound b;
    auto* status = static_cast<ui::StatusBar*>(&c);
    auto* w = new QStatusBar(parent);
    w->setSizeGripEnabled(false);
    b.widget = w;
    b.refresh = [&fw, status, w] {
        QList<QLabel*> labels = w->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        // A named empty vector, because panels below is a reference and needs something that lives
        // as long as the refresh. In simple mode it makes the comparison drop any labels left from
        // panel mode.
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
        // A message without a timeout stays until cleared, so going back to panels needs
        // clearMessage.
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
        // A splitter aligned to the top or bottom is a horizontal bar that moves up and down,
        // hence the vertical split cursor.
        const bool across = splitter->align == ui::Align::Top || splitter->align == ui::Align::Bottom;
        w->setCursor(across ? Qt::SplitVCursor : Qt::SplitHCursor);
        fw.updateCommon(*splitter, w);
    };
    return b;
}

// The control decides which page is active and the tab widget follows. A click on a tab asks the
// control through userSelect, and the refresh then shows whichever page the control holds as
// active, whether it accepted the change or not.
Bound buildPageControl(FormWindow& fw, ui::Control& c, QWidget* parent) {
    Bound b;
    auto* pages = static_cast<ui::PageControl*>(&c);
    auto user = [&fw, &c](std::function<void()> step) { fw.userAct(c, std::move(step)); };
    auto* w = new QTabWidget(parent);
    b.widget = w;
    QObject::connect(w->tabBar(), &QTabBar::tabBarClicked, w, [&fw, pages, user](int i) {
        // Qt reports -1 for a click on the bar beside the tabs. The tab's index serves as the
        // sheet's index, which works because hidden sheets keep their place among the tabs.
        if (i < 0 || i >= pages->pageCount()) return;
        ui::TabSheet* page = pages->pages()[i];
        user([page, pages] { pages->userSelect(*page); });
        fw.refresh(*pages);
    });
    // The tab bar changes its tab after the click: a change the form refused shows its page again once Qt is done.
    QObject::connect(w, &QTabWidget::currentChanged, w, [&fw, pages, w](int) {
        // Changes made while the window is being synchronised come from the program and need no
        // check against the control.
        if (fw.syncing()) return;
        // With w as context, Qt drops the call if the widget is destroyed before the event loop
        // gets to it.
        QTimer::singleShot(0, w, [&fw, pages, w] {
            if (fw.widget(*pages) != w) return;  // the control is gone
            if (ui::TabSheet* active = pages->activePage())
                if (QWidget* page = fw.widget(*active); page && w->currentWidget() != page) fw.refresh(*pages);
        });
    });
    b.refresh = [&fw, pages, w] {
        std::vector<ui::TabSheet*> sheets = pages->pages();
        for (int i = 0; i < static_cast<int>(sheets.size()); ++i) {
            QWidget* page = fw.widget(*sheets[i]);
            // A sheet whose widget does not exist yet is skipped; that sheet's own refresh calls
            // this one again and adds its tab then.
            if (!page) continue;
            // A page is inserted once and keeps its tab; later refreshes only update caption,
            // visibility and icon.
            if (w->indexOf(page) < 0) w->insertTab(i, page, qs(sheets[i]->caption));
            const int at = w->indexOf(page);
            w->setTabText(at, qs(sheets[i]->caption));
            // Hiding the tab instead of removing it keeps the later tabs' indexes in step with the
            // sheets.
            w->setTabVisible(at, sheets[i]->tabVisible());
            if (pages->images && sheets[i]->imageIndex >= 0 &&
                sheets[i]->imageIndex < static_cast<int>(pages->images->images.size())) {
                w->setTabIcon(at, QIcon(decode(pages->images->images[sheets[i]->imageIndex])));
                w->setIconSize(QSize(pages->images->width, pages->images->height));
            }
        }
        // Done after the loop, so that the active page already has its tab when it is selected.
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
        // The caption and visibility of a sheet are shown on the tab, which belongs to the page
        // control, so a change to the sheet must refresh that control too.
        if (ui::PageControl* pages = sheet->pageControl()) fw.refresh(*pages);
        fw.updateCommon(*sheet, w);
    };
    return b;
}

// A picture that scrolls: sized by its zoom to the room it has, again when the room changes; Ctrl and the wheel
// zoom it.
class ZoomArea : public QScrollArea {
public:
    // setWidget gives the label to the scroll area, which deletes it. The image is held by
    // reference and must outlive this widget. The label is not resized by the area, because
    // present gives it the scaled picture's size.
    ZoomArea(ui::Image& image, QWidget* parent) : QScrollArea(parent), image_(image), label_(new QLabel) {
        setWidget(label_);
        setWidgetResizable(false);
        setAlignment(Qt::AlignCenter);
        setFrameShape(QFrame::NoFrame);
    }
    // The scale the picture is shown at.
    double scale() const { return scale_; }
    QLabel* label() const { return label_; }
    // Receives whole wheel notches, positive or negative; while it is unset, Ctrl and the wheel
    // scroll as usual.
    std::function<void(int steps)> onCtrlWheel;
    // Brings the label in line with the image: decodes a changed picture, works out the scale from
    // the zoom and the room, and writes the scale back. It runs on each refresh and each resize.
    void present() {
        // Decoding is repeated only when the encoded bytes differ from those decoded last, so
        // resizing and zooming work from the picture in memory.
        if (image_.picture.bytes != bytes_) {
            bytes_ = image_.picture.bytes;
            picture_ = decode(image_.picture);
        }
        if (picture_.isNull()) {
            label_->setPixmap({});
            label_->resize(0, 0);
            return;
        }
        // The size the viewport would have without scroll bars, so the result does not depend on
        // whether bars are showing now and cannot flicker between two scales.
        const QSize room = maximumViewportSize();
        // Fitting the width leaves room for the vertical bar, so that its appearance does not
        // cover the picture's edge and call up a horizontal bar as well.
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
        // zoom is either a scale or one of two marker values that ask for a fit. In a room of 800
        // by 600, a picture of 1600 by 900 fits the page at min(0.5, 0.667) = 0.5, shown as 800 by
        // 450.
        double s = image_.zoom;
        if (s == ui::Image::zoomPage)
            s = std::min(double(room.width()) / picture_.width(), double(room.height()) / picture_.height());
        else if (s == ui::Image::zoomWidth)
            s = double(std::max(room.width() - bar, 1)) / picture_.width();
        // A very small room would give a scale of zero or nearly so; this floor, and the minimum
        // of one pixel below, keep the size valid.
        s = std::max(s, 0.01);
        const QSize size(std::max(1, int(picture_.width() * s)), std::max(1, int(picture_.height() * s)));
        if (size != label_->size() || label_->pixmap().isNull()) {
            label_->setPixmap(picture_.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            label_->resize(size);
        }
        scale_ = s;
        // Tells the control the actual scale, which its zoom does not hold when it is a fit
        // marker.
        image_.shownScale = s;
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QScrollArea::resizeEvent(e);
        present();
    }
    void wheelEvent(QWheelEvent* e) override {
        if (!(e->modifiers() & Qt::ControlModifier) || !onCtrlWheel) return QScrollArea::wheelEvent(e);
        // Qt counts 120 per wheel notch: 240 gives 2 steps and -120 gives -1. The event is
        // accepted so that the same turn does not scroll as well.
        const int steps = e->angleDelta().y() / 120;
        if (steps != 0) onCtrlWheel(steps);
        e->accept();
    }

private:
    ui::Image& image_;
    QLabel* label_;
    // The encoded picture that picture_ was decoded from.
    std::vector<unsigned char> bytes_;
    QPixmap picture_;
    double scale_ = 1;
};

// Makes a ZoomArea for an image that scrolls and a plain label otherwise. The choice is made once,
// when the widget is built; refresh does not look at scrolls again.
Bound buildImage(FormWindow& fw, ui::Control& c, QWidget* parent) {
    Bound b;
    auto* image = static_cast<ui::Image*>(&c);
    if (image->scrolls) {
        auto* area = new ZoomArea(*image, parent);
        b.widget = area;
        area->onCtrlWheel = [&fw, image, area](int steps) {
            fw.userAct(*image, [image, steps] { image->userWheelZoom(steps); });
        };
        b.refresh = [&fw, image, area] {
            area->present();
            fw.updateCommon(*image, area);
            // The viewport is a widget of its own inside the area, so it needs its own background
            // for the space around the picture.
            area->viewport()->setAutoFillBackground(true);
            area->viewport()->setBackgroundRole(QPalette::Window);
        };
        return b;
    }
    auto* w = new QLabel(parent);
    b.widget = w;
    b.refresh = [&fw, image, w] {
        // Proportional: shrunk to the control's size, keeping its shape.
        QPixmap px = decode(image->picture);
        const QSize room(image->bounds.width, image->bounds.height);
        // Only shrinks: in a room of 100 by 100, a picture of 400 by 200 becomes 100 by 50, while
        // one of 50 by 50 keeps its size.
        if (!px.isNull() && image->proportional && !room.isEmpty() &&
            (px.width() > room.width() || px.height() > room.height()))
            px = px.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        w->setPixmap(px);
        // Scaled contents fill the label without regard to the picture's shape, so proportional
        // takes precedence over stretch.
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

// As with the buttons, each kind must match the class its builder casts to.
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
