#pragma once
// The widgets of a form's controls: one builder for each kind of control, kept in a table by kind. Each family
// (text, buttons, containers, grids, data-aware) adds its builders from a file of its own.
#include <functional>
#include <string>

#include <QColor>
#include <QDateTime>
#include <QPixmap>
#include <QString>

#include "platform/os/datetime.h"
#include "platform/ui/control.h"
#include "platform/ui/controls.h"

class QFontMetrics;
class QLineEdit;
class QWidget;

namespace desktop {

class FormWindow;

// A control's widgets: its own, where its child controls go (null: none), and how it shows the control's state.
struct Bound {
    QWidget* widget = nullptr;
    QWidget* container = nullptr;
    std::function<void()> refresh;
};

using Builder = Bound (*)(FormWindow& window, ui::Control& c, QWidget* parent);

class BuilderTable {
public:
    void add(ui::ControlKind kind, Builder b);
    // The kind's builder; an unknown kind gets an empty area holding its children.
    Builder find(ui::ControlKind kind) const;

private:
    Builder builders_[static_cast<int>(ui::ControlKind::ProgressBar) + 1] = {};
};

// Every builder of the back end.
const BuilderTable& builders();

void addTextBuilders(BuilderTable& table);
void addButtonBuilders(BuilderTable& table);
void addContainerBuilders(BuilderTable& table);
void addGridBuilders(BuilderTable& table);
void addDataAwareBuilders(BuilderTable& table);

// What the builders share.
inline QString qs(const std::string& s) { return QString::fromStdString(s); }
QColor qcolor(ui::Color c);
QDateTime toQt(os::DateTime d);
os::DateTime fromQt(const QDateTime& d);
QPixmap decode(const ui::Picture& p);
Qt::Alignment qalign(ui::TextAlign a);
// The text broken into lines at blanks so that each fits the width (a word longer than it keeps a line).
QString wrapped(const QFontMetrics& fm, const QString& text, int width);
// A data-aware text control: its text changes only as typed at its end.
bool dataAware(const ui::Control& c);
// The line edit of an edit or an editable combo box: where the user types.
QLineEdit* lineEditOf(QWidget* w);

}  // namespace desktop
