#pragma once
// Data-aware controls: they show a column of their data source's current row and write the user's changes
// back. Typing or choosing puts the query in edit state; the pending text goes into the field when the
// query asks for it (updateData, before a post) or when the control loses the focus.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/ui/controls.h"

namespace ui {

// The link of a control to one field of a data source.
class FieldLink : public db::DataLink {
public:
    // refresh: show the field's value; push: write the control's value into the field.
    FieldLink(std::function<void()> refresh, std::function<void()> push)
        : refresh_(std::move(refresh)), push_(std::move(push)) {}

    std::string dataField;
    db::Query* dataSet() const;
    // The bound field of an open query; null otherwise.
    db::Field* field() const;
    bool editing() const;
    // Puts the query in edit state when it is not (a no-op without a field); returns whether it can be edited.
    bool edit();
    // The control holds a change not yet written.
    bool modified = false;
    // Writes a pending change through the query's updateRecord (all its controls push).
    void updateRecord();

    void activeChanged() override { refresh(); }
    void dataSetChanged() override { refresh(); }
    void dataSetScrolled() override { refresh(); }
    void recordChanged(db::Field* f) override;
    void editingChanged() override {}
    void updateData() override;

private:
    void refresh();
    std::function<void()> refresh_;
    std::function<void()> push_;
    bool pushing_ = false;
};

// The text a control shows for a field: a money column's value (or any number, when `money`) as an amount
// ("1.234,50") unless the field has its own onGetText, else the field's display text.
std::string shownText(const db::Field& f, bool money = false);
bool isMoney(const db::Field& f);
// A money column's text as typed or shown, read back: the thousands separators left out when it has a comma.
std::string typedAmount(std::string text);
// A readable title for a column that names only its field ("DataScadenza" → "Data Scadenza").
std::string readableTitle(const std::string& field);

// An edit-like control bound to a field: its text is the field's display text (a money column's as an amount,
// right-aligned, typed as a number).
template <class Base>
class DBTextControl : public Base {
public:
    DBTextControl(Control* parent, std::string name, db::DataSource* source = nullptr, std::string field = {})
        : Base(parent, std::move(name)) {
        link_.dataField = std::move(field);
        if (source) setDataSource(source);
    }
    db::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataSource(db::DataSource* s) {
        link_.setDataSource(s);
        load();
    }
    const std::string& dataField() const { return link_.dataField; }
    void setDataField(std::string f) {
        link_.dataField = std::move(f);
        load();
    }
    db::Field* field() const { return link_.field(); }
    // An amount: shown as money ("1.234,50"), right-aligned, typed as a number (a money column is one anyway).
    bool money = false;

protected:
    bool beginUserEdit() override { return Base::beginUserEdit() && link_.field() && link_.edit(); }
    void userEdited() override { link_.modified = true; }
    void exiting() override {
        link_.updateRecord();
        // An amount typed reads as money once left ("1234,5" → "1.234,50").
        if (db::Field* f = link_.field(); f && !link_.modified && (money || isMoney(*f))) load();
    }

private:
    void load() {
        db::Field* f = link_.field();
        // A text column takes no more than its size.
        if (f && f->jetType() == db::JetType::Text && f->size() > 0) Base::maxLength = f->size();
        const bool amount = f && (money || isMoney(*f));
        if (amount) {
            Base::numeric = true;
            Base::alignment = TextAlign::Right;
        }
        Base::setText(f ? shownText(*f, amount) : std::string());
        link_.modified = false;
    }
    void store() {
        if (db::Field* f = link_.field()) {
            const std::string t = money || isMoney(*f) ? typedAmount(Base::text()) : Base::text();
            // An emptied box leaves the column null, whatever its kind.
            if (t.empty())
                f->clear();
            else
                f->setAsString(t);
        }
    }
    FieldLink link_{[this] { load(); }, [this] { store(); }};
};

using DBEdit = DBTextControl<Edit>;
using DBMemo = DBTextControl<Memo>;
using DBRichEdit = DBTextControl<RichEdit>;
using DBComboBox = DBTextControl<ComboBox>;

// A check box on a Yes/No column (or a text column holding valueChecked / valueUnchecked).
class DBCheckBox : public CheckBox {
public:
    DBCheckBox(Control* parent, std::string name, db::DataSource* source = nullptr, std::string field = {},
               std::string caption = {});
    // Bound later (setDataSource, setDataField).
    DBCheckBox(Control* parent, std::string name, std::string caption)
        : DBCheckBox(parent, std::move(name), nullptr, {}, std::move(caption)) {}
    db::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataSource(db::DataSource* s);
    const std::string& dataField() const { return link_.dataField; }
    void setDataField(std::string f);
    std::string valueChecked = "true";
    std::string valueUnchecked = "false";
    // The user's (or the code's) toggle: only when the row can be edited; written at once.
    void click() override;

private:
    void load();
    void store();
    FieldLink link_{[this] { load(); }, [this] { store(); }};
};

// A box that shows, for the key in its field, the matching row's text in another query (the list), and lets
// the user choose another row of that list.
class DBLookupComboBox : public Control {
public:
    ControlKind controlKind() const override { return ControlKind::DBLookupComboBox; }
    DBLookupComboBox(Control* parent, std::string name = {});
    bool focusable() const override { return true; }
    bool isInput() const override { return true; }

    // Bound field (optional: without it the box only keeps its key value).
    db::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataSource(db::DataSource* s);
    const std::string& dataField() const { return link_.dataField; }
    void setDataField(std::string f);
    // The list.
    db::DataSource* listSource() const { return listLink_.dataSource(); }
    void setListSource(db::DataSource* s);
    std::string keyField;
    // One or more fields separated by ';'; the shown text is the listFieldIndex-th.
    std::string listField;
    int listFieldIndex = 0;
    bool readOnly = false;
    int dropDownRows = 7;

    const db::Value& keyValue() const { return keyValue_; }
    // Shows the list row with this key (moving the list's query to it); no write to the field.
    void setKeyValue(const db::Value& v);
    // The shown text: the list row's text, or empty when no row has the key.
    const std::string& text() const { return text_; }
    // The texts of the list, in the list query's order.
    std::vector<std::string> listItems() const;
    // The list one item at a time, for a screen that shows only the items in view: how many, the text of the
    // listRecNo-th, and the position of the row with the box's key (0 when none has it).
    int itemCount() const;
    std::string itemText(int listRecNo) const;
    int keyItem() const;
    // Changes each time the list's rows may have changed (another list, rows re-read, filtered, edited): the
    // texts need reading again only then.
    unsigned listVersion() const { return listVersion_; }
    // The user picks a list row (its 1-based position in the list query, or its shown text): the list's
    // query moves to it, the bound row goes into edit state and gets the key; then onClick.
    void userChoose(int listRecNo);
    void userChoose(const std::string& shownText);
    // Empties the box and, when bound, the field (the row goes into edit state); a handler of Backspace or
    // Delete calls it.
    void clearValue();

protected:
    void exiting() override { link_.updateRecord(); }

private:
    std::string listFieldName() const;
    // Shows the key's text, moving the list's query to the key row.
    void showKey();
    // Shows the key's text, leaving the list's query where it is.
    void findKeyText();
    void load();
    void choose(int listRecNo);
    // The list's rows or state changed (not a mere move): show the key's text again, without moving the list.
    class ListLink : public db::DataLink {
    public:
        explicit ListLink(DBLookupComboBox& box) : box_(box) {}
        void activeChanged() override {
            ++box_.listVersion_;
            box_.findKeyText();
        }
        void dataSetChanged() override {
            ++box_.listVersion_;
            box_.findKeyText();
        }
        void recordChanged(db::Field*) override { ++box_.listVersion_; }

    private:
        DBLookupComboBox& box_;
    };
    FieldLink link_{[this] { load(); }, [] {}};
    ListLink listLink_{*this};
    db::Value keyValue_;
    std::string text_;
    bool locating_ = false;
    unsigned listVersion_ = 0;
};

// Text of a field, read-only.
class DBText : public Label {
public:
    DBText(Control* parent, std::string name, db::DataSource* source = nullptr, std::string field = {});
    void setDataSource(db::DataSource* s);
    const std::string& dataField() const { return link_.dataField; }
    void setDataField(std::string f);

private:
    void load();
    FieldLink link_{[this] { load(); }, [] {}};
};

// A picture stored in a binary column.
class DBImage : public Control {
public:
    ControlKind controlKind() const override { return ControlKind::DBImage; }
    DBImage(Control* parent, std::string name, db::DataSource* source = nullptr, std::string field = {});
    void setDataSource(db::DataSource* s);
    Picture picture;
    bool center = false;
    bool proportional = false;
    bool stretch = false;
    // Loads a file into the picture and the row (which goes into edit state).
    void loadFromFile(const std::string& path);

private:
    void load();
    void store();
    FieldLink link_{[this] { load(); }, [this] { store(); }};
};

struct GridColumn {
    std::string fieldName = {};
    std::string title = {};
    int width = 64;
    Color color = clWindow;
    Font font = {};
    bool visible = true;
    bool readOnly = false;
    // Amounts: shown as money ("1.234,50"), right-aligned (a money column's are anyway).
    bool money = false;
};

// The look of one cell, which onDrawColumnCell may change.
struct CellStyle {
    std::string text;
    Color background = clWindow;
    Font font;
    bool selected = false;
};

// A grid over the rows of its data source's query: one row per record, columns built by the program
// (or every field of the query when it built none).
class DBGrid : public Control {
public:
    ControlKind controlKind() const override { return ControlKind::DBGrid; }
    DBGrid(Control* parent, std::string name = {}, db::DataSource* source = nullptr);
    bool focusable() const override { return true; }
    db::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataSource(db::DataSource* s);
    db::Query* dataSet() const { return link_.dataSet(); }

    // Columns.
    GridColumn& addColumn(std::string fieldName, std::string title = {}, int width = 64);
    void removeColumn(int index);
    void clearColumns();
    int columnCount() const { return static_cast<int>(columns_.size()); }
    GridColumn& column(int index);
    // The columns shown: the program's visible ones, or one per field of the query when it built none.
    std::vector<GridColumn> shownColumns() const;
    // The column the user last clicked (-1 = none).
    int selectedIndex = -1;

    bool readOnly = false;
    bool rowSelect = false;
    bool multiSelect = false;

    // The multi-selection as bookmarks of the query.
    const std::vector<db::Bookmark>& selectedRows() const { return selected_; }
    bool rowSelected() const;  // the current row
    void setRowSelected(bool s);
    void selectAll();
    void clearSelection();

    // The current row's text in a shown column; and the style of a cell of the current row after
    // onDrawColumnCell.
    std::string cellText(int shownColumn) const;
    CellStyle cellStyle(int shownColumn) const;
    std::function<void(int shownColumn, const GridColumn& column, CellStyle& style)> onDrawColumnCell;
    std::function<void(GridColumn& column)> onTitleClick;
    std::function<void()> onCellClick;

    // The user clicks a row (1-based in the query's order); with ctrl and multiSelect it toggles the row's
    // selection, without ctrl the selection becomes that row alone.
    void userClickRow(int recNo, ShiftState shift = {});
    void userDblClickRow(int recNo);
    void userTitleClick(int shownColumn);

private:
    FieldLink link_{[this] { dataChanged(); }, [] {}};
    void dataChanged();
    std::vector<std::unique_ptr<GridColumn>> columns_;
    std::vector<db::Bookmark> selected_;
};

enum class NavButton { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };

class DBNavigator : public Control {
public:
    ControlKind controlKind() const override { return ControlKind::DBNavigator; }
    DBNavigator(Control* parent, std::string name = {}, db::DataSource* source = nullptr);
    void setDataSource(db::DataSource* s) { link_.setDataSource(s); }
    std::set<NavButton> visibleButtons{NavButton::First, NavButton::Prior, NavButton::Next,  NavButton::Last,
                                       NavButton::Insert, NavButton::Delete, NavButton::Edit, NavButton::Post,
                                       NavButton::Cancel, NavButton::Refresh};
    std::vector<std::string> hints;  // one per button, in NavButton order
    // Before the button acts; an exception stops it.
    std::function<void(NavButton)> beforeAction;
    std::function<void(NavButton)> onNavClick;
    bool buttonEnabled(NavButton b) const;
    void userClickButton(NavButton b);

private:
    FieldLink link_{[] {}, [] {}};
};

}  // namespace ui
