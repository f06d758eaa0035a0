/*
 * Maps each kind of control to the function that builds its widgets, and converts colours, times,
 * pictures and alignments to their Qt forms. The table is filled once, on first use, and is
 * read-only afterwards.
 */
#include "platform/desktop/builders.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStringList>

#include "platform/ui/db_controls.h"

namespace desktop {

void BuilderTable::add(ui::ControlKind kind, Builder b) { builders_[static_cast<int>(kind)] = b; }

Builder BuilderTable::find(ui::ControlKind kind) const {
    // A slot that was never filled holds null, so the kind falls back to the builder for Other; if
    // that is missing too, the result is null.
    Builder b = builders_[static_cast<int>(kind)];
    return b ? b : builders_[static_cast<int>(ui::ControlKind::Other)];
}

const BuilderTable& builders() {
    // Built on the first call and shared by later ones; a kind added twice keeps the builder added
    // last.
    static const BuilderTable table = [] {
        BuilderTable t;
        addTextBuilders(t);
        addButtonBuilders(t);
        addContainerBuilders(t);
        addGridBuilders(t);
        addDataAwareBuilders(t);
        return t;
    }();
    return table;
}

QColor qcolor(ui::Color c) { return QColor(ui::redOf(c), ui::greenOf(c), ui::blueOf(c)); }

QDateTime toQt(os::DateTime d) {
    os::DateParts p = os::decode(d);
    return {QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second, p.millisecond)};
}

os::DateTime fromQt(const QDateTime& d) {
    return os::encodeDateTime(d.date().year(), d.date().month(), d.date().day(), d.time().hour(), d.time().minute(),
                              d.time().second(), d.time().msec());
}

QPixmap decode(const ui::Picture& p) {
    QPixmap px;
    // Empty or unreadable bytes leave the pixmap null, which the layout measures as 100 by 100.
    if (!p.empty()) px.loadFromData(p.bytes.data(), static_cast<uint>(p.bytes.size()));
    return px;
}

Qt::Alignment qalign(ui::TextAlign a) {
    switch (a) {
        case ui::TextAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
        case ui::TextAlign::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
        case ui::TextAlign::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

QString wrapped(const QFontMetrics& fm, const QString& text, int width) {
    QStringList lines;
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
        // Greedy filling: at 10 pixels a character and width 50, "aa bb cc" gives "aa bb" (50
        // fits), then "cc" (80 would not).
        if (!lines.isEmpty() && fm.horizontalAdvance(lines.back() + ' ' + word) <= width)
            lines.back() += ' ' + word;
        else
            lines << word;
    }
    return lines.join('\n');
}

bool dataAware(const ui::Control& c) {
    return dynamic_cast<const ui::DBEdit*>(&c) || dynamic_cast<const ui::DBMemo*>(&c) ||
           dynamic_cast<const ui::DBRichEdit*>(&c) || dynamic_cast<const ui::DBComboBox*>(&c);
}

QLineEdit* lineEditOf(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e;
    // Null for a combo box that is not editable, so callers must check.
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->lineEdit();
    return nullptr;
}

}  // namespace desktop
