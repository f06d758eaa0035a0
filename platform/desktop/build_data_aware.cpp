// Builders of the data-aware family that has no plain twin: lookup boxes, DB pictures, navigators. (Data-aware
// edits, memos, combo and check boxes are built as the controls they derive from.)
#include <memory>
#include <string>
#include <vector>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStyleOptionMenuItem>
#include <QStyleOptionViewItem>
#include <QToolButton>

#include "platform/desktop/builders.h"
#include "platform/desktop/form_window.h"
#include "platform/desktop/grid_model.h"
#include "platform/ui/db_controls.h"

namespace desktop {

namespace {

// The list's items read as the drop-down shows them: a list of many rows builds no item per row.
class LookupItems : public GridSource {
public:
    explicit LookupItems(ui::DBLookupComboBox& box) : box_(box) {}
    int rows() const override { return box_.itemCount(); }
    int columns() const override { return 1; }
    QString title(int) const override { return {}; }
    QString text(int row, int) const override {
        try {
            return qs(box_.itemText(row + 1));
        } catch (const std::exception&) {
            return {};  // the list is being changed meanwhile
        }
    }

private:
    ui::DBLookupComboBox& box_;
};

// The drop-down's list, drawn as the box's own list is, that lays its items out only while it is open: over a
// list of many rows the layout holds a place for every row, which a closed box never needs (its keys and
// type-ahead work on the model alone).
class LookupView : public QListView {
public:
    explicit LookupView(QComboBox* box) : box_(box) {}
    void doItemsLayout() override {
        if (!isVisible() && !opening_) {
            pending_ = true;
            return;
        }
        pending_ = false;
        QListView::doItemsLayout();
    }
    // Lays the items out before the drop-down measures itself and scrolls to its row.
    void open() {
        opening_ = true;
        if (pending_) doItemsLayout();
        opening_ = false;
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        resizeContents(viewport()->width(), contentsSize().height());
        QListView::resizeEvent(event);
    }
    void initViewItemOption(QStyleOptionViewItem* option) const override {
        QListView::initViewItemOption(option);
        option->showDecorationSelected = true;
        option->font = box_->font();
    }
    void paintEvent(QPaintEvent* event) override {
        QStyleOptionComboBox box;
        box.initFrom(box_);
        box.editable = box_->isEditable();
        if (box_->style()->styleHint(QStyle::SH_ComboBox_Popup, &box, box_)) {
            // The menu's empty area under the rows, as the box's own list paints it.
            QStyleOptionMenuItem menu;
            menu.initFrom(this);
            menu.palette = palette();
            menu.state = QStyle::State_None;
            menu.checkType = QStyleOptionMenuItem::NotCheckable;
            menu.menuRect = event->rect();
            menu.maxIconWidth = 0;
            menu.reservedShortcutWidth = 0;
            QPainter painter(viewport());
            box_->style()->drawControl(QStyle::CE_MenuEmptyArea, &menu, &painter, this);
        }
        QListView::paintEvent(event);
    }

private:
    QComboBox* box_;
    bool pending_ = false;
    bool opening_ = false;
};

// The closed box shows the key's text without looking for the key's row, nor counting the list's rows: its size
// does not depend on them; the drop-down opens on the key's row.
class LookupCombo : public QComboBox {
public:
    LookupCombo(ui::DBLookupComboBox& box, QWidget* parent) : QComboBox(parent), box_(box) {}
    void setItems(GridModel* items) {
        items_ = items;
        GridModel::Uncounted closed(*items);
        setModel(items);
    }
    QSize sizeHint() const override {
        GridModel::Uncounted closed(*items_);
        return QComboBox::sizeHint();
    }
    QSize minimumSizeHint() const override {
        GridModel::Uncounted closed(*items_);
        return QComboBox::minimumSizeHint();
    }
    void showPopup() override {
        if (currentIndex() < 0)
            if (const int row = box_.keyItem(); row > 0) setCurrentIndex(row - 1);
        if (auto* list = dynamic_cast<LookupView*>(view())) list->open();
        QComboBox::showPopup();
    }

private:
    ui::DBLookupComboBox& box_;
    GridModel* items_ = nullptr;
};

Bound buildDBLookupComboBox(FormWindow& fw, ui::Control& c, QWidget* parent) {
    Bound b;
    auto* lookup = static_cast<ui::DBLookupComboBox*>(&c);
    auto user = [&fw, &c](std::function<void()> step) { fw.userAct(c, std::move(step)); };
    auto* w = new LookupCombo(*lookup, parent);
    auto* view = new LookupView(w);
    view->setUniformItemSizes(true);
    w->setView(view);
    auto* items = new GridModel(std::make_unique<LookupItems>(*lookup), w, true);
    w->setItems(items);
    w->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    b.widget = w;
    QObject::connect(w, &QComboBox::activated, w, [lookup, user, w](int i) {
        // The row chosen stays the current item while the box shows its text.
        w->setCurrentIndex(i);
        user([lookup, i] { lookup->userChoose(i + 1); });
    });
    // The drop-down is told to read its items again only when the list's rows may have changed.
    struct Letto {
        bool fatto = false;
        unsigned versione = 0;
        std::string campo;
        int indice = 0;
    };
    b.refresh = [&fw, lookup, w, items, letto = std::make_shared<Letto>()] {
        if (!letto->fatto || letto->versione != lookup->listVersion() || letto->campo != lookup->listField ||
            letto->indice != lookup->listFieldIndex) {
            items->reload();
            *letto = {true, lookup->listVersion(), lookup->listField, lookup->listFieldIndex};
        }
        w->setMaxVisibleItems(lookup->dropDownRows);
        const QString text = qs(lookup->text());
        if (w->currentIndex() >= 0 && w->currentText() != text) w->setCurrentIndex(-1);
        w->setPlaceholderText(text);
        fw.updateCommon(*lookup, w);
        QPalette pal = w->palette();
        pal.setColor(QPalette::PlaceholderText, pal.color(QPalette::Text));
        w->setPalette(pal);
    };
    return b;
}

Bound buildDBImage(FormWindow& fw, ui::Control& c, QWidget* parent) {
    Bound b;
    auto* dbImage = static_cast<ui::DBImage*>(&c);
    auto* w = new QLabel(parent);
    b.widget = w;
    b.refresh = [&fw, dbImage, w] {
        w->setPixmap(decode(dbImage->picture));
        w->setScaledContents(dbImage->stretch);
        w->setAlignment(dbImage->center ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
        fw.updateCommon(*dbImage, w);
    };
    return b;
}

Bound buildDBNavigator(FormWindow& fw, ui::Control& c, QWidget* parent) {
    Bound b;
    auto* navigator = static_cast<ui::DBNavigator*>(&c);
    auto user = [&fw, &c](std::function<void()> step) { fw.userAct(c, std::move(step)); };
    auto* w = new QWidget(parent);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    static const char* const glyphs[] = {"|◀", "◀", "▶", "▶|", "+", "−", "▲", "✓", "✗", "↻"};
    std::vector<QToolButton*> buttons;
    for (int i = 0; i < 10; ++i) {
        auto* button = new QToolButton(w);
        button->setText(QString::fromUtf8(glyphs[i]));
        button->setFocusPolicy(Qt::NoFocus);
        row->addWidget(button);
        buttons.push_back(button);
        QObject::connect(button, &QToolButton::clicked, w, [navigator, user, i] {
            user([navigator, i] { navigator->userClickButton(static_cast<ui::NavButton>(i)); });
        });
    }
    b.widget = w;
    b.refresh = [&fw, navigator, w, buttons] {
        for (int i = 0; i < 10; ++i) {
            const auto nav = static_cast<ui::NavButton>(i);
            buttons[i]->setVisible(navigator->visibleButtons.count(nav) > 0);
            buttons[i]->setEnabled(navigator->buttonEnabled(nav));
            buttons[i]->setToolTip(i < static_cast<int>(navigator->hints.size()) ? qs(navigator->hints[i])
                                                                                 : QString());
        }
        fw.updateCommon(*navigator, w);
    };
    return b;
}

}  // namespace

void addDataAwareBuilders(BuilderTable& table) {
    table.add(ui::ControlKind::DBLookupComboBox, buildDBLookupComboBox);
    table.add(ui::ControlKind::DBImage, buildDBImage);
    table.add(ui::ControlKind::DBNavigator, buildDBNavigator);
}

}  // namespace desktop
