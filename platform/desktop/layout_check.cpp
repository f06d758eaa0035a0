#include "platform/desktop/layout_check.h"

#include <cmath>
#include <functional>

#include <QWidget>

#include "platform/desktop/form_window.h"
#include "platform/desktop/qt_back_end.h"
#include "platform/desktop/screenshot.h"
#include "platform/ui/controls.h"

namespace desktop {

namespace {

// The page controls on the control, at any depth.
std::vector<ui::PageControl*> pageControlsOf(ui::Control& c) {
    std::vector<ui::PageControl*> found;
    for (ui::Control* k : c.children()) {
        if (auto* pages = dynamic_cast<ui::PageControl*>(k)) found.push_back(pages);
        for (ui::PageControl* p : pageControlsOf(*k)) found.push_back(p);
    }
    return found;
}

// The gap between two rectangles (0 when they touch or overlap).
double gap(const QRect& a, const QRect& b) {
    const int dx = std::max({0, b.left() - a.right() - 1, a.left() - b.right() - 1});
    const int dy = std::max({0, b.top() - a.bottom() - 1, a.top() - b.bottom() - 1});
    return std::hypot(dx, dy);
}

std::string describe(const QRect& r) {
    return "(" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height()) + ")";
}

}  // namespace

std::vector<std::string> layoutFaults(ui::Form& form) {
    renderForm(form);
    std::vector<std::string> faults = layoutFaultsAsShown(form);
    // Every other page of its page controls too, each shown in turn.
    for (ui::PageControl* pages : pageControlsOf(form)) {
        ui::TabSheet* active = pages->activePage();
        for (ui::TabSheet* sheet : pages->pages()) {
            if (sheet == active || !sheet->tabVisible()) continue;
            pages->setActivePage(sheet);
            renderForm(form);
            for (std::string& f : layoutFaultsAsShown(form)) faults.push_back(std::move(f));
        }
        pages->setActivePage(active);
    }
    renderForm(form);
    return faults;
}

std::vector<std::string> layoutFaultsAsShown(ui::Form& form) {
    auto* backEnd = dynamic_cast<QtBackEnd*>(&form.application().backEnd());
    if (!backEnd) throw std::logic_error("form " + form.name() + " does not run on the desktop back end");
    FormWindow& window = backEnd->window(form);
    QWidget* client = window.widget(form);
    std::vector<std::string> faults;
    std::string where = form.name();
    for (ui::PageControl* pages : pageControlsOf(form))
        if (pages->pageCount() > 1 && pages->activePage() && pages->showing())
            where += " (" + pages->activePage()->name() + ")";
    where += ": ";
    auto shown = [&](const ui::Control& c) {
        QWidget* w = window.widget(c);
        return w && (w == client || w->isVisibleTo(client));
    };
    // In the form's coordinates.
    auto rectOf = [&](const ui::Control& c) {
        QWidget* w = window.widget(c);
        return QRect(w->mapTo(client, QPoint(0, 0)), w->size());
    };

    std::vector<const ui::Control*> fields;
    std::vector<const ui::Label*> labels;
    std::function<void(const ui::Control&)> walk = [&](const ui::Control& parent) {
        std::vector<const ui::Control*> kids;
        for (const ui::Control* k : parent.children())
            if (shown(*k)) kids.push_back(k);
        for (size_t i = 0; i < kids.size(); ++i) {
            const ui::Control& a = *kids[i];
            const QRect ra = window.widget(a)->geometry();
            // Inside its container: nothing cut off.
            QWidget* holder = window.widget(a)->parentWidget();
            if (holder && !holder->rect().contains(ra))
                faults.push_back(where + a.name() + " " + describe(ra) + " lies outside " + parent.name() + " " +
                                 describe(holder->rect()));
            for (size_t j = i + 1; j < kids.size(); ++j) {
                const ui::Control& b = *kids[j];
                const QRect rb = window.widget(b)->geometry();
                if (ra.intersects(rb))
                    faults.push_back(where + a.name() + " " + describe(ra) + " overlaps " + b.name() + " " +
                                     describe(rb));
            }
            if (a.isInput()) fields.push_back(&a);
            if (auto* label = dynamic_cast<const ui::Label*>(&a); label && label->focusControl) labels.push_back(label);
            walk(a);
        }
    };
    walk(form);
    // The window scrolls up and down only: the form is as wide as it.
    if (client->width() > window.window().width())
        faults.push_back(where + "the controls take " + std::to_string(client->width()) +
                         " points of width in a window of " + std::to_string(window.window().width()));

    for (const ui::Label* label : labels) {
        const ui::Control& field = *label->focusControl;
        if (!shown(field)) continue;
        const QRect rl = rectOf(*label);
        const QRect rf = rectOf(field);
        const bool beside = rl.right() < rf.left() && rl.top() <= rf.bottom() && rl.bottom() >= rf.top();
        const bool above = rl.bottom() < rf.top() && rl.left() <= rf.right() && rl.right() >= rf.left();
        if (!beside && !above)
            faults.push_back(where + label->name() + " " + describe(rl) + " is neither beside nor above " +
                             field.name() + " " + describe(rf));
        const double own = gap(rl, rf);
        for (const ui::Control* other : fields)
            if (other != &field && gap(rl, rectOf(*other)) < own)
                faults.push_back(where + label->name() + " is nearer to " + other->name() + " than to " +
                                 field.name());
    }
    return faults;
}

}  // namespace desktop
