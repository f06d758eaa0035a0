// Builders of the data-aware family that has no plain twin: lookup boxes, DB pictures, navigators. (Data-aware
// edits, memos, combo and check boxes are built as the controls they derive from.)
#include <memory>
#include <string>
#include <vector>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "platform/desktop/builders.h"
#include "platform/desktop/form_window.h"
#include "platform/ui/db_controls.h"

namespace desktop {

namespace {

Bound buildDBLookupComboBox(FormWindow& fw, ui::Control& c, QWidget* parent) {
    Bound b;
    auto* lookup = static_cast<ui::DBLookupComboBox*>(&c);
    auto user = [&fw, &c](std::function<void()> step) { fw.userAct(c, std::move(step)); };
    auto* w = new QComboBox(parent);
    b.widget = w;
    QObject::connect(w, &QComboBox::activated, w,
                     [lookup, user](int i) { user([lookup, i] { lookup->userChoose(i + 1); }); });
    // The list's texts are read again only when its rows may have changed: a long list (every customer) would
    // otherwise be walked at every refresh of the window.
    struct Letto {
        bool fatto = false;
        unsigned versione = 0;
        std::string campo;
        int indice = 0;
    };
    b.refresh = [&fw, lookup, w, letto = std::make_shared<Letto>()] {
        if (!letto->fatto || letto->versione != lookup->listVersion() || letto->campo != lookup->listField ||
            letto->indice != lookup->listFieldIndex) {
            QStringList items;
            for (const std::string& i : lookup->listItems()) items << qs(i);
            QStringList shown;
            for (int i = 0; i < w->count(); ++i) shown << w->itemText(i);
            if (items != shown) {
                w->clear();
                w->addItems(items);
            }
            *letto = {true, lookup->listVersion(), lookup->listField, lookup->listFieldIndex};
        }
        w->setMaxVisibleItems(lookup->dropDownRows);
        w->setCurrentIndex(lookup->text().empty() ? -1 : w->findText(qs(lookup->text())));
        fw.updateCommon(*lookup, w);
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
