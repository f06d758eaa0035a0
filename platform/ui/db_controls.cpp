/*
 * Binds form controls to the rows of a query: a check box, a lookup combo, a text label, an image,
 * a grid and a navigator. A FieldLink finds the field behind a control, opens the record for
 * editing and guards the write back, so loading runs from field to control and storing from
 * control to field. Lookup and grid also depend on a query's current row, which is why their code
 * takes care over when that row moves. The user... methods imitate a person's action: they check
 * that the control can be used, then run the work through the application's dispatch. Amount and
 * title formatting shared by the controls comes first.
 */
#include "platform/ui/db_controls.h"

#include <algorithm>
#include <cctype>

#include "platform/db/text_fold.h"
#include "platform/os/format.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"

namespace ui {

// Either sign is enough: the column's own Currency type or the flag set on the field.
bool isMoney(const db::Field& f) { return f.jetType() == db::JetType::Currency || f.money(); }

// The money format gives way to the field's own text when a handler supplies that text or the
// value is null. The money argument lets a caller, such as a grid column, ask for the format on a
// field that isMoney would not pick.
std::string shownText(const db::Field& f, bool money) {
    if (!(money || isMoney(f)) || f.onGetText || f.isNull()) return f.displayText();
    try {
        return os::moneyToStr(f.asFloat());
    } catch (const std::exception&) {
        return f.displayText();  // not a number after all
    }
}

// Thousand separators are dropped only when a decimal separator is present too. With "." for
// thousands and "," for decimals, "1.234,50" becomes "1234,50", while "1.234" comes back
// unchanged.
std::string typedAmount(std::string text) {
    if (text.find(os::formatSettings().decimalSeparator) != std::string::npos)
        std::erase(text, os::formatSettings().thousandSeparator);
    return text;
}

// A title for a column that names only its field: "DataScadenza" → "Data Scadenza", "Cliente_ID" → "Cliente ID".
std::string readableTitle(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '_') {
            // Leading underscores add nothing and a run of them gives a single space.
            if (!out.empty() && out.back() != ' ') out += ' ';
            continue;
        }
        // The casts matter because the character tests are undefined for negative char values,
        // which accented letters can have.
        const bool upper = std::isupper(static_cast<unsigned char>(c));
        const bool afterLower = i > 0 && std::islower(static_cast<unsigned char>(field[i - 1]));
        const bool startsWord = i > 0 && std::isupper(static_cast<unsigned char>(field[i - 1])) && i + 1 < field.size() &&
                                std::islower(static_cast<unsigned char>(field[i + 1]));
        if (upper && (afterLower || startsWord) && !out.empty() && out.back() != ' ') out += ' ';
        out += c;
    }
    return out;
}

namespace {

// Flags the form as changed only if the control takes input and both control and form follow the
// convention. A control without a form is ignored.
void markModified(Control& c) {
    Form* f = c.form();
    if (f && c.isInput() && c.followsConventions && f->conventions.marksModified) f->modified = true;
}

}  // namespace

// FieldLink

db::Query* FieldLink::dataSet() const { return dataSource() ? dataSource()->dataSet() : nullptr; }

// Null stands for "nothing bound": no source, no data set, a closed one, an empty field name or a
// name the query does not find. Callers test for it instead of checking those cases themselves.
db::Field* FieldLink::field() const {
    db::Query* q = dataSet();
    if (!q || !q->active() || dataField.empty()) return nullptr;
    return q->findField(dataField);
}

bool FieldLink::editing() const {
    db::Query* q = dataSet();
    return q && (q->state() == db::DataSetState::Edit || q->state() == db::DataSetState::Insert);
}

// The state is read again after the request, so the result tells whether the record really is open
// for editing. Callers must stop on false, before they change anything.
bool FieldLink::edit() {
    if (!field()) return false;
    if (!editing()) dataSet()->edit();
    return editing();
}

void FieldLink::updateRecord() {
    if (modified && editing()) dataSet()->updateRecord();
}

// A null field means that the whole record may have changed; otherwise only news of the bound
// field reloads the control.
void FieldLink::recordChanged(db::Field* f) {
    if (!f || f == field()) refresh();
}

// While pushing_ is set, refresh does nothing, so a change notice caused by the write cannot
// reload the control halfway through. If the write throws, modified stays true and the control's
// value is still pending.
void FieldLink::updateData() {
    if (!modified || pushing_) return;
    pushing_ = true;
    try {
        push_();
    } catch (...) {
        pushing_ = false;
        throw;
    }
    pushing_ = false;
    modified = false;
}

void FieldLink::refresh() {
    if (!pushing_) refresh_();
}

// DBCheckBox

DBCheckBox::DBCheckBox(Control* parent, std::string name, db::DataSource* source, std::string field,
                       std::string caption)
    : CheckBox(parent, std::move(name), std::move(caption)) {
    // The field name has to be in place before the source, because setDataSource loads at once and
    // looks the field up by that name.
    link_.dataField = std::move(field);
    if (source) setDataSource(source);
}

void DBCheckBox::setDataSource(db::DataSource* s) {
    link_.setDataSource(s);
    load();
}

void DBCheckBox::setDataField(std::string f) {
    link_.dataField = std::move(f);
    load();
}

// An unbound or null field shows as unchecked. Text values count as checked when equalText matches
// them with valueChecked; other kinds go through their boolean value.
void DBCheckBox::load() {
    db::Field* f = link_.field();
    bool on = false;
    if (f && !f->isNull()) {
        db::Value v = f->value();
        on = v.kind() == db::ValueKind::Text ? db::equalText(v.asString(), valueChecked) : v.asBoolean();
    }
    assignChecked(on);
}

void DBCheckBox::click() {
    if (link_.dataSource()) {
        // When the record cannot be edited the click is dropped before the base class sees it, so
        // the box keeps its state.
        if (!link_.edit()) return;
        link_.modified = true;
    }
    CheckBox::click();
    // Tested again because code run by the base click may already have pushed the value and
    // cleared the flag.
    if (link_.modified) link_.updateData();
}

void DBCheckBox::store() {
    db::Field* f = link_.field();
    if (!f) return;
    // The column's declared type decides between text and boolean. Only a field without one is
    // judged by the kind of its present value.
    bool textColumn = f->jetType() ? (*f->jetType() == db::JetType::Text || *f->jetType() == db::JetType::Memo)
                                   : f->value().kind() == db::ValueKind::Text;
    if (textColumn)
        f->setAsString(checked() ? valueChecked : valueUnchecked);
    else
        f->setAsBoolean(checked());
}

// DBLookupComboBox

DBLookupComboBox::DBLookupComboBox(Control* parent, std::string name) : Control(parent, std::move(name)) {
    color = clWindow;
}

void DBLookupComboBox::setDataSource(db::DataSource* s) {
    link_.setDataSource(s);
    load();
}

void DBLookupComboBox::setDataField(std::string f) {
    link_.dataField = std::move(f);
    load();
}

void DBLookupComboBox::setListSource(db::DataSource* s) {
    ++listVersion_;
    listLink_.setDataSource(s);
    showKey();
}

// Picks one name from a semicolon-separated list: with "Codice;Nome", index 1 gives "Nome" and
// index 5 is clamped to the same. An empty pick falls back to the key field.
std::string DBLookupComboBox::listFieldName() const {
    std::vector<std::string> names;
    size_t start = 0;
    for (size_t semi; (semi = listField.find(';', start)) != std::string::npos; start = semi + 1)
        names.push_back(listField.substr(start, semi - start));
    // The last piece is added even when empty, so names has at least one entry and the clamp below
    // has a valid range.
    names.push_back(listField.substr(start));
    int i = std::clamp(listFieldIndex, 0, static_cast<int>(names.size()) - 1);
    return names[i].empty() ? keyField : names[i];
}

void DBLookupComboBox::load() {
    // An unbound box keeps the key given through setKeyValue. With a source but no usable field,
    // the key becomes null.
    if (!link_.dataSource()) return;
    db::Field* f = link_.field();
    keyValue_ = f ? f->value() : db::Value();
    showKey();
}

void DBLookupComboBox::setKeyValue(const db::Value& v) {
    keyValue_ = v;
    showKey();
}

// Moves the list to the row holding the key and takes its text from there. A null key, a closed
// list or a key with no row leaves the text empty.
void DBLookupComboBox::showKey() {
    if (locating_) return;
    text_.clear();
    db::Query* q = listSource() ? listSource()->dataSet() : nullptr;
    if (q && q->active() && !keyValue_.isNull() && !keyField.empty()) {
        // Moving the list can send notices back to this box; the flag makes them return early
        // instead of starting another lookup.
        locating_ = true;
        try {
            if (q->locate(keyField, keyValue_)) text_ = q->fieldByName(listFieldName()).displayText();
        } catch (...) {
            locating_ = false;
            throw;
        }
        locating_ = false;
    }
    changed();
}

void DBLookupComboBox::findKeyText() {
    if (locating_) return;
    text_.clear();
    db::Query* q = listSource() ? listSource()->dataSet() : nullptr;
    if (q && q->active() && !keyValue_.isNull() && !keyField.empty()) {
        // The list's rows changed under the box: its text is looked up without moving the list, which another
        // form may be editing (the list finds the row by its index, as locate does).
        q->peekMatch(keyField, keyValue_, [&] { text_ = q->fieldByName(listFieldName()).displayText(); });
    }
    changed();
}

// Items follow record order, so item 0 is list row 1. The overload of userChoose that takes a text
// relies on this to turn a position into a row number.
std::vector<std::string> DBLookupComboBox::listItems() const {
    std::vector<std::string> out;
    db::Query* q = listSource() ? listSource()->dataSet() : nullptr;
    if (!q || !q->active() || q->isEmpty()) return out;
    for (int r = 1, n = q->recordCount(); r <= n; ++r)
        q->peekRecord(r, [&] { out.push_back(q->fieldByName(listFieldName()).displayText()); });
    return out;
}

int DBLookupComboBox::itemCount() const {
    db::Query* q = listSource() ? listSource()->dataSet() : nullptr;
    return q && q->active() ? q->recordCount() : 0;
}

std::string DBLookupComboBox::itemText(int listRecNo) const {
    db::Query* q = listSource() ? listSource()->dataSet() : nullptr;
    std::string out;
    if (!q || !q->active() || listRecNo < 1 || listRecNo > q->recordCount()) return out;
    q->peekRecord(listRecNo, [&] { out = q->fieldByName(listFieldName()).displayText(); });
    return out;
}

// List rows count from 1, so 0 means that there is no open list or no key to look for.
int DBLookupComboBox::keyItem() const {
    db::Query* q = listSource() ? listSource()->dataSet() : nullptr;
    if (!q || !q->active() || keyValue_.isNull() || keyField.empty()) return 0;
    return q->recNoOf(keyField, keyValue_, {});
}

// A row outside the list throws even when the box is read-only. The bound record is opened for
// editing before the list moves, so a refused edit leaves the list where it was.
void DBLookupComboBox::choose(int listRecNo) {
    db::Query* q = listSource() ? listSource()->dataSet() : nullptr;
    if (!q || !q->active() || listRecNo < 1 || listRecNo > q->recordCount())
        throw PassThroughError("'" + name() + "' has no list row " + std::to_string(listRecNo));
    if (readOnly) return;
    if (link_.dataSource() && !link_.edit()) return;
    // Without the flag, a notice from this move could run showKey with the old key, which would
    // locate that key and take the list off the chosen row.
    locating_ = true;
    try {
        q->setRecNo(listRecNo);
    } catch (...) {
        locating_ = false;
        throw;
    }
    locating_ = false;
    // Read only after the move, since the key comes from the list's current row.
    db::Value key = q->fieldByName(keyField).value();
    if (db::Field* f = link_.field())
        f->setValue(key);  // shows the key through recordChanged
    else
        setKeyValue(key);
    markModified(*this);
    fire(onClick);
}

void DBLookupComboBox::userChoose(int listRecNo) {
    Application* a = app();
    if (!a) return;
    if (!showing() || !enabledInChain()) throw PassThroughError("'" + name() + "' cannot be used: hidden or disabled");
    a->dispatch([this, listRecNo] {
        setFocus();
        choose(listRecNo);
    });
}

void DBLookupComboBox::userChoose(const std::string& shownText) {
    std::vector<std::string> items = listItems();
    // When several rows show the same text, the first one is chosen.
    auto it = std::find_if(items.begin(), items.end(), [&](const std::string& s) { return s == shownText; });
    if (it == items.end()) throw PassThroughError("'" + name() + "' lists no \"" + shownText + "\"");
    userChoose(static_cast<int>(it - items.begin()) + 1);
}

// A bound box needs a field and an editable record, otherwise the key stays as it is. Unlike
// choose, this does not fire onClick.
void DBLookupComboBox::clearValue() {
    if (readOnly) return;
    if (link_.dataSource()) {
        db::Field* f = link_.field();
        if (!f || !link_.edit()) return;
        f->clear();
    }
    setKeyValue(db::Value());
    markModified(*this);
}

// DBText, DBImage

DBText::DBText(Control* parent, std::string name, db::DataSource* source, std::string field)
    : Label(parent, std::move(name)) {
    showAccelChar = false;  // the field's text shows as it is
    link_.dataField = std::move(field);
    if (source) setDataSource(source);
}

void DBText::setDataSource(db::DataSource* s) {
    link_.setDataSource(s);
    load();
}

void DBText::setDataField(std::string f) {
    link_.dataField = std::move(f);
    load();
}

void DBText::load() {
    db::Field* f = link_.field();
    // Without a field the caption is emptied, so no text of an earlier record remains.
    setCaption(f ? f->displayText() : std::string());
}

DBImage::DBImage(Control* parent, std::string name, db::DataSource* source, std::string field)
    : Control(parent, std::move(name)) {
    link_.dataField = std::move(field);
    if (source) setDataSource(source);
}

void DBImage::setDataSource(db::DataSource* s) {
    link_.setDataSource(s);
    load();
}

void DBImage::load() {
    db::Field* f = link_.field();
    if (f && !f->isNull())
        picture.loadFromBytes(f->asBlob());
    else
        picture.clear();
    changed();
}

void DBImage::loadFromFile(const std::string& path) {
    if (!link_.edit()) throw std::logic_error("'" + name() + "' is not bound to an editable field");
    // Loaded into a separate picture first, so a file that fails to load leaves the shown one
    // unchanged.
    Picture p;
    p.loadFromFile(path);
    picture = std::move(p);
    // The picture is only marked as pending here; the field receives its bytes when the link
    // pushes its data.
    link_.modified = true;
    changed();
}

void DBImage::store() {
    if (db::Field* f = link_.field()) f->setAsBlob(picture.bytes);
}

// DBGrid

DBGrid::DBGrid(Control* parent, std::string name, db::DataSource* source) : Control(parent, std::move(name)) {
    color = clWindow;
    if (source) setDataSource(source);
}

void DBGrid::setDataSource(db::DataSource* s) {
    link_.setDataSource(s);
    // Bookmarks belong to the data set that made them, so the selection cannot outlive a change of
    // source.
    selected_.clear();
    changed();
}

// Keeps the selection in step with the data: bookmarks the query no longer accepts are dropped,
// and a closed query drops them all.
void DBGrid::dataChanged() {
    db::Query* q = dataSet();
    if (!q || !q->active())
        selected_.clear();
    else
        std::erase_if(selected_, [q](const db::Bookmark& b) { return !q->bookmarkValid(b); });
    changed();
}

GridColumn& DBGrid::addColumn(std::string fieldName, std::string title, int width) {
    auto c = std::make_unique<GridColumn>();
    // The title is derived before the next line moves fieldName away.
    c->title = title.empty() ? readableTitle(fieldName) : std::move(title);
    c->fieldName = std::move(fieldName);
    c->width = width;
    columns_.push_back(std::move(c));
    changed();
    // Columns are held by pointer, so this reference stays good while more are added, until the
    // column itself is removed.
    return *columns_.back();
}

void DBGrid::removeColumn(int index) {
    if (index < 0 || index >= columnCount())
        throw std::out_of_range("colonna " + std::to_string(index) + " inesistente");
    columns_.erase(columns_.begin() + index);
    // Keeps the index in range: with three columns and index 2, removing one gives 1. Removing the
    // last remaining column gives -1, as clearColumns does.
    if (selectedIndex >= columnCount()) selectedIndex = columnCount() - 1;
    changed();
}

void DBGrid::clearColumns() {
    columns_.clear();
    selectedIndex = -1;
    changed();
}

GridColumn& DBGrid::column(int index) {
    if (index < 0 || index >= columnCount())
        throw std::out_of_range("colonna " + std::to_string(index) + " inesistente");
    return *columns_[index];
}

// Returns copies, so changing them leaves the grid's own columns alone. Columns are made from the
// query's fields only when none were added; if all the added ones are hidden, the result is empty.
// The cell methods and userTitleClick count positions in this list.
std::vector<GridColumn> DBGrid::shownColumns() const {
    std::vector<GridColumn> out;
    if (columns_.empty()) {
        db::Query* q = dataSet();
        if (q && q->active())
            for (const std::string& f : q->fieldNames()) out.push_back({.fieldName = f, .title = readableTitle(f)});
        return out;
    }
    for (const auto& c : columns_)
        if (c->visible) out.push_back(*c);
    return out;
}

bool DBGrid::rowSelected() const {
    db::Query* q = dataSet();
    if (!q || !q->active() || q->isEmpty()) return false;
    return std::find(selected_.begin(), selected_.end(), q->bookmark()) != selected_.end();
}

void DBGrid::setRowSelected(bool s) {
    db::Query* q = dataSet();
    if (!q || !q->active() || q->isEmpty()) return;
    db::Bookmark b = q->bookmark();
    // Erased first even when selecting, so a row appears at most once and a row selected again
    // moves to the end.
    std::erase(selected_, b);
    if (s) selected_.push_back(b);
    changed();
}

void DBGrid::selectAll() {
    db::Query* q = dataSet();
    selected_.clear();
    if (q && q->active() && !q->isEmpty()) {
        // The walk uses the query's own cursor, so the starting row is remembered and restored
        // before the controls are enabled again. Both the normal and the failing path must undo
        // disableControls.
        db::Bookmark here = q->bookmark();
        q->disableControls();
        try {
            for (q->first(); !q->eof(); q->next()) selected_.push_back(q->bookmark());
            q->gotoBookmark(here);
        } catch (...) {
            q->enableControls();
            throw;
        }
        q->enableControls();
    }
    changed();
}

void DBGrid::clearSelection() {
    selected_.clear();
    changed();
}

// Reads the query's current row, so the caller has to put the query on the wanted row first. An
// unknown field or a position out of range gives an empty text.
std::string DBGrid::cellText(int shownColumn) const {
    std::vector<GridColumn> cols = shownColumns();
    db::Query* q = dataSet();
    if (shownColumn < 0 || shownColumn >= static_cast<int>(cols.size()) || !q || !q->active() || q->isEmpty())
        return {};
    db::Field* f = q->findField(cols[shownColumn].fieldName);
    return f ? shownText(*f, cols[shownColumn].money) : std::string();
}

CellStyle DBGrid::cellStyle(int shownColumn) const {
    std::vector<GridColumn> cols = shownColumns();
    CellStyle style;
    if (shownColumn < 0 || shownColumn >= static_cast<int>(cols.size())) return style;
    style.text = cellText(shownColumn);
    style.background = cols[shownColumn].color;
    style.font = cols[shownColumn].font;
    style.selected = rowSelected();
    // The handler runs last, when text, colours, font and selection are already filled in.
    if (onDrawColumnCell) onDrawColumnCell(shownColumn, cols[shownColumn], style);
    return style;
}

void DBGrid::userClickRow(int recNo, ShiftState shift) {
    Application* a = app();
    if (!a) return;
    db::Query* q = dataSet();
    if (!q || !q->active() || recNo < 1 || recNo > q->recordCount())
        throw PassThroughError("'" + name() + "' has no row " + std::to_string(recNo));
    if (!showing() || !enabledInChain()) throw PassThroughError("'" + name() + "' cannot be used: hidden or disabled");
    a->dispatch([this, q, recNo, shift] {
        setFocus();
        // The row moves first because rowSelected and setRowSelected work on the current row. With
        // row 2 selected, a ctrl click on row 5 selects both, while a plain click leaves only row
        // 5.
        q->setRecNo(recNo);
        if (multiSelect) {
            if (shift.ctrl) {
                setRowSelected(!rowSelected());
            } else {
                selected_.clear();
                setRowSelected(true);
            }
        }
        fire(onCellClick);
        fire(onClick);
    });
}

void DBGrid::userDblClickRow(int recNo) {
    // The single click goes first, so that the double click finds its row current.
    userClickRow(recNo);
    userDblClick();
}

void DBGrid::userTitleClick(int shownColumn) {
    Application* a = app();
    if (!a) return;
    std::vector<GridColumn> cols = shownColumns();
    if (shownColumn < 0 || shownColumn >= static_cast<int>(cols.size()))
        throw PassThroughError("'" + name() + "' has no column " + std::to_string(shownColumn));
    // cols is captured by reference, which relies on dispatch running this before the method
    // returns.
    a->dispatch([this, shownColumn, &cols] {
        selectedIndex = shownColumn;
        if (!onTitleClick) return;
        // The program's own column when it built them, so that the handler may change it.
        GridColumn* own = nullptr;
        // Turns a position among visible columns into the real column. With A hidden and B and C
        // visible, position 1 skips A, counts B as 0 and stops at C.
        for (int i = 0, shown = -1; i < columnCount() && !own; ++i)
            if (columns_[i]->visible && ++shown == shownColumn) own = columns_[i].get();
        if (own)
            onTitleClick(*own);
        else
            onTitleClick(cols[shownColumn]);
    });
}

// DBNavigator

DBNavigator::DBNavigator(Control* parent, std::string name, db::DataSource* source)
    : Control(parent, std::move(name)) {
    if (source) setDataSource(source);
}

// Moving, inserting and refreshing are off while a record is being edited, but Delete asks only
// for a row. On record 1 of 5 outside editing, First and Prior are off while Next and Last are on.
bool DBNavigator::buttonEnabled(NavButton b) const {
    db::Query* q = link_.dataSet();
    if (!q || !q->active() || !enabledInChain()) return false;
    bool editing = link_.editing();
    switch (b) {
        case NavButton::First:
        case NavButton::Prior: return !editing && q->recNo() > 1;
        case NavButton::Next:
        case NavButton::Last: return !editing && q->recNo() < q->recordCount();
        case NavButton::Insert: return !editing;
        case NavButton::Delete: return !q->isEmpty();
        case NavButton::Edit: return !editing && !q->isEmpty();
        case NavButton::Post:
        case NavButton::Cancel: return editing;
        case NavButton::Refresh: return !editing;
    }
    return false;
}

void DBNavigator::userClickButton(NavButton b) {
    Application* a = app();
    if (!a) return;
    if (!showing() || !visibleButtons.contains(b) || !buttonEnabled(b))
        throw PassThroughError("the button of '" + name() + "' cannot be clicked: hidden or disabled");
    a->dispatch([this, b] {
        if (beforeAction) beforeAction(b);
        // Fetched after beforeAction, so the action uses the data set in place once that handler
        // is done.
        db::Query* q = link_.dataSet();
        switch (b) {
            case NavButton::First: q->first(); break;
            case NavButton::Prior: q->prior(); break;
            case NavButton::Next: q->next(); break;
            case NavButton::Last: q->last(); break;
            case NavButton::Insert: q->insert(); break;
            case NavButton::Delete: q->deleteRecord(); break;
            case NavButton::Edit: q->edit(); break;
            case NavButton::Post: q->post(); break;
            case NavButton::Cancel: q->cancel(); break;
            case NavButton::Refresh: q->refresh(); break;
        }
        // Reached only if the action did not throw, so the handler hears of completed actions
        // only.
        if (onNavClick) onNavClick(b);
    });
}

}  // namespace ui
