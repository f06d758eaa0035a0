#pragma once
// The standard controls: labels, edits, memos, buttons, check and radio boxes, lists, containers,
// page controls, pictures, dates, grids.
#include <functional>
#include <string>
#include <vector>

#include "platform/os/datetime.h"
#include "platform/ui/control.h"

namespace ui {

class ImageList;

enum class TextAlign { Left, Right, Center };

// A picture as the layer holds it: the file it came from and its bytes (JPEG, PNG, BMP); decoding is the
// desktop's job.
struct Picture {
    std::string path;
    std::vector<unsigned char> bytes;
    bool empty() const { return bytes.empty(); }
    // Reads the file; std::runtime_error naming it when it cannot be read.
    void loadFromFile(const std::string& file);
    void loadFromBytes(std::vector<unsigned char> data);
    void clear();
};

// A list of equally sized pictures (tab icons, tool-bar glyphs).
class ImageList {
public:
    ImageList(std::string name, int width = 16, int height = 16)
        : width(width), height(height), name_(std::move(name)) {}
    int width;
    int height;
    std::vector<Picture> images;
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

// A bar that shows how far a job has gone: position between minimum and maximum.
class ProgressBar : public Control {
public:
    ControlKind controlKind() const override { return ControlKind::ProgressBar; }
    explicit ProgressBar(Control* parent, std::string name = {});
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int position() const { return position_; }
    // The position is kept within the range.
    void setRange(int minimum, int maximum);
    void setPosition(int position);
    // Advances the position by step.
    void stepIt() { setPosition(position_ + step); }
    int step = 10;

private:
    int minimum_ = 0, maximum_ = 100, position_ = 0;
};

class Label : public Control {
public:
    ControlKind controlKind() const override { return ControlKind::Label; }
    Label(Control* parent, std::string name = {}, std::string caption = {});
    const std::string& caption() const { return caption_; }
    void setCaption(std::string c);
    bool wordWrap = false;
    bool transparent = false;
    TextAlign alignment = TextAlign::Left;
    // The control the label names: a click on the label, or its accelerator (Alt and the letter after "&" in the
    // caption), focuses it; a back end lays the label out beside it.
    Control* focusControl = nullptr;
    // "&" marks the accelerator ("&&" is an "&"); off, the caption shows as it is.
    bool showAccelChar = true;
    // The caption as shown: without the accelerator mark.
    std::string shownCaption() const;
    // The accelerator's key (Key::None: none).
    Key accelerator() const;
    // onClick, then the focus control takes the focus.
    void click() override;

private:
    std::string caption_;
};

// Edits and memos: text typed a character at a time at its end.
class TextControl : public Control {
public:
    ControlKind controlKind() const override { return ControlKind::Edit; }
    explicit TextControl(Control* parent, std::string name = {});
    bool focusable() const override { return true; }
    bool isInput() const override { return true; }

    const std::string& text() const { return text_; }
    // Fires onChange when the text changes.
    virtual void setText(const std::string& t);
    void clear() { setText(""); }
    // A change the user makes to the text as a whole (a paste, a selection deleted or typed over, an undo): taken
    // as typing is (the row goes into edit state, onChange), within maxLength; returns whether the text took it.
    bool userEditText(const std::string& t);
    bool readOnly = false;
    int maxLength = 0;  // characters; 0 = no limit
    // "." types the decimal comma.
    bool numeric = false;
    TextAlign alignment = TextAlign::Left;

protected:
    void keyPressDefault(char32_t key) override;
    // Applies a typed character (a printable one, or Backspace) to the text; returns the new text.
    virtual std::string typed(const std::string& current, char32_t key) const;
    // The text a user's whole edit leaves: within maxLength (a mask edit: laid on its positions).
    virtual std::string edited(const std::string& t) const;
    // Sets the text; onChange follows when notify is set and the text changed.
    void assignText(std::string t, bool notify = true);
    // Around a change the user makes (typing, choosing): whether it may start, and that it happened.
    virtual bool beginUserEdit() { return !readOnly; }
    virtual void userEdited() {}

private:
    std::string text_;
};

class Edit : public TextControl {
public:
    Edit(Control* parent, std::string name = {}, std::string text = {});
    char32_t passwordChar = 0;
};

// An edit with a mask such as "!99/99/0000;1;_": the text always holds the literals, and a blank for each
// position not typed yet ("__/__/____" when empty).
class MaskEdit : public TextControl {
public:
    MaskEdit(Control* parent, std::string name = {}, std::string mask = {});
    const std::string& editMask() const { return mask_; }
    void setEditMask(const std::string& mask);
    // Positions taken from the text one for one; characters that do not fit a position leave it blank.
    void setText(const std::string& t) override;
    // No position typed.
    bool empty() const;
    // A key typed at the caret over the positions [start, end) (a selection when end > start): a character takes
    // the first position from start that it fits, '\b' blanks the selection or the position before the caret,
    // 127 (Delete) the selection or the position at it. Gives the text and the caret after.
    std::pair<std::string, int> typedAt(int start, int end, char32_t key) const;

protected:
    std::string typed(const std::string& current, char32_t key) const override;
    std::string edited(const std::string& t) const override { return format(t); }

private:
    struct Slot {
        char kind = 0;          // 0 literal, else the mask character ('9', '0', 'L', 'A', 'C' …)
        char32_t literal = 0;
    };
    std::string format(const std::string& t) const;
    std::string mask_;
    std::vector<Slot> slots_;
    char32_t blank_ = '_';
};

class Memo : public TextControl {
public:
    ControlKind controlKind() const override { return ControlKind::Memo; }
    explicit Memo(Control* parent, std::string name = {});
    // The text split at line breaks ("\n").
    std::vector<std::string> lines() const;
    void setLines(const std::vector<std::string>& lines);
    void addLine(const std::string& line);
    bool wordWrap = true;
    bool wantReturns = true;

protected:
    std::string typed(const std::string& current, char32_t key) const override;
};

// A memo with a selection, copied to the clipboard (the layer holds plain text only).
class RichEdit : public Memo {
public:
    explicit RichEdit(Control* parent, std::string name = {});
    int selStart = 0;   // bytes
    int selLength = 0;  // bytes
    void selectAll();
    std::string selText() const;
    void copyToClipboard();
};

class ButtonControl : public Control {
public:
    ControlKind controlKind() const override { return ControlKind::Button; }
    ButtonControl(Control* parent, std::string name, std::string caption);
    const std::string& caption() const { return caption_; }
    void setCaption(std::string c);
    ModalResult modalResult = mrNone;
    bool wordWrap = false;
    Picture glyph;
    // The button's modal result becomes the form's (which closes a modal form once the click is over),
    // then onClick, which may set it back to mrNone.
    void click() override;

private:
    std::string caption_;
};

class Button : public ButtonControl {
public:
    Button(Control* parent, std::string name = {}, std::string caption = {});
    bool focusable() const override { return true; }
};

class BitBtn : public Button {
public:
    using Button::Button;
};

// A tool-bar button: it does not take the focus.
class SpeedButton : public ButtonControl {
public:
    ControlKind controlKind() const override { return ControlKind::SpeedButton; }
    SpeedButton(Control* parent, std::string name = {}, std::string caption = {});
    bool flat = false;
};

class CheckBox : public Control {
public:
    ControlKind controlKind() const override { return ControlKind::CheckBox; }
    CheckBox(Control* parent, std::string name = {}, std::string caption = {});
    bool focusable() const override { return true; }
    std::string caption;
    bool checked() const { return checked_; }
    // Fires onClick when the state changes.
    void setChecked(bool c);
    // Toggles.
    void click() override;

protected:
    // Sets the state without onClick.
    void assignChecked(bool c);
    virtual void stateChanged() {}

private:
    bool checked_ = false;
};

class RadioButton : public Control {
public:
    ControlKind controlKind() const override { return ControlKind::RadioButton; }
    RadioButton(Control* parent, std::string name = {}, std::string caption = {});
    bool focusable() const override { return true; }
    std::string caption;
    bool checked() const { return checked_; }
    // Checking one unchecks the radio buttons beside it; fires onClick when it becomes checked.
    void setChecked(bool c);
    void click() override { setChecked(true); }

private:
    bool checked_ = false;
};

// A list of texts with one chosen (-1 = none).
class ItemList {
public:
    const std::vector<std::string>& items() const { return items_; }
    int count() const { return static_cast<int>(items_.size()); }
    // Adds in place when sorted; returns the index.
    int addItem(const std::string& item);
    void setItems(std::vector<std::string> items);
    void deleteItem(int index);
    void clearItems();
    int indexOf(const std::string& item) const;
    bool sorted() const { return sorted_; }
    void setSorted(bool s);

protected:
    virtual void itemsChanged() {}
    std::vector<std::string> items_;

private:
    bool sorted_ = false;
};

class RadioGroup : public Control, public ItemList {
public:
    ControlKind controlKind() const override { return ControlKind::RadioGroup; }
    RadioGroup(Control* parent, std::string name = {}, std::string caption = {});
    bool focusable() const override { return true; }
    std::string caption;
    int columns = 1;
    int itemIndex() const { return itemIndex_; }
    // Fires onClick when the choice changes.
    void setItemIndex(int i);
    void userChoose(int i);

protected:
    void itemsChanged() override;

private:
    int itemIndex_ = -1;
};

enum class ComboStyle { DropDown, DropDownList, Simple };

class ComboBox : public TextControl, public ItemList {
public:
    ControlKind controlKind() const override { return ControlKind::ComboBox; }
    ComboBox(Control* parent, std::string name = {});
    ComboStyle style = ComboStyle::DropDown;
    int dropDownCount = 8;
    int itemIndex() const { return itemIndex_; }
    // The item's text becomes the text; no event.
    void setItemIndex(int i);
    void setText(const std::string& t) override;
    // The user picks an item from the list: onClick, then onChange.
    void userChoose(int i);
    void userChoose(const std::string& item);

protected:
    void keyPressDefault(char32_t key) override;
    void itemsChanged() override;

private:
    int itemIndex_ = -1;
};

// One colour a colour box offers, with the name it shows.
struct ColorEntry {
    Color color;
    std::string name;
};
// The sixteen basic colours of HTML 4.01 in their order (black, maroon, green, olive, navy, purple, teal, gray,
// silver, red, lime, yellow, blue, fuchsia, aqua, white), unnamed.
std::vector<ColorEntry> standardColors();

// A drop-down of colours.
class ColorBox : public Control {
public:
    ControlKind controlKind() const override { return ControlKind::ColorBox; }
    ColorBox(Control* parent, std::string name = {});
    bool focusable() const override { return true; }
    bool isInput() const override { return true; }
    Color selected() const { return selected_; }
    void setSelected(Color c);
    // The user picks a colour: onChange.
    void userChoose(Color c);
    // The colours offered, in order; at first the standard colours, unnamed, which a form names at creation.
    const std::vector<ColorEntry>& entries() const { return entries_; }
    void setEntries(std::vector<ColorEntry> entries);
    // Gives the entries these names, in order (the first names.size() of them).
    void nameEntries(const std::vector<std::string>& names);

private:
    Color selected_ = clBlack;
    std::vector<ColorEntry> entries_ = standardColors();
};

class ListBox : public Control, public ItemList {
public:
    ControlKind controlKind() const override { return ControlKind::ListBox; }
    ListBox(Control* parent, std::string name = {});
    bool focusable() const override { return true; }
    bool isInput() const override { return true; }
    bool multiSelect = false;
    int itemIndex() const { return itemIndex_; }
    void setItemIndex(int i);
    bool selected(int i) const;
    void setSelected(int i, bool s);
    int selCount() const;
    // The user clicks an item: it becomes the current (and, without multi-select, the only selected) one;
    // onClick.
    void userChoose(int i);

protected:
    void itemsChanged() override;
    std::vector<bool> selected_;

private:
    int itemIndex_ = -1;
};

class CheckListBox : public ListBox {
public:
    using ListBox::ListBox;
    bool checked(int i) const;
    void setChecked(int i, bool c);
    std::function<void()> onClickCheck;
    // The user toggles an item's box: onClickCheck.
    void userToggle(int i);

protected:
    void itemsChanged() override;

private:
    std::vector<bool> checked_;
};

enum class Bevel { None, Lowered, Raised };

class Panel : public Control {
public:
    ControlKind controlKind() const override { return ControlKind::Panel; }
    Panel(Control* parent, std::string name = {}, std::string caption = {});
    std::string caption;
    Bevel bevelOuter = Bevel::Raised;
    Bevel bevelInner = Bevel::None;
};

class GroupBox : public Control {
public:
    ControlKind controlKind() const override { return ControlKind::GroupBox; }
    GroupBox(Control* parent, std::string name = {}, std::string caption = {});
    std::string caption;
};

class ToolBar : public Control {
public:
    ControlKind controlKind() const override { return ControlKind::ToolBar; }
    ToolBar(Control* parent, std::string name = {});
    bool showCaptions = true;
    ImageList* images = nullptr;
};

struct StatusPanel {
    std::string text;
    int width = 50;
};

class StatusBar : public Control {
public:
    ControlKind controlKind() const override { return ControlKind::StatusBar; }
    StatusBar(Control* parent, std::string name = {});
    std::vector<StatusPanel> panels;
    bool simplePanel = false;
    std::string simpleText;
};

class Splitter : public Control {
public:
    ControlKind controlKind() const override { return ControlKind::Splitter; }
    Splitter(Control* parent, std::string name = {});
    int minSize = 30;
};

class PageControl;

class TabSheet : public Control {
public:
    ControlKind controlKind() const override { return ControlKind::TabSheet; }
    TabSheet(PageControl* parent, std::string name = {}, std::string caption = {});
    PageControl* pageControl() const;
    std::string caption;
    int imageIndex = -1;
    bool tabVisible() const { return tabVisible_; }
    // Hiding the active page's tab moves to the next page whose tab shows.
    void setTabVisible(bool v);
    // Shown when its page control is and it is the active page.
    bool showing() const override;
    // Index among all the pages of its page control.
    int pageIndex() const;

private:
    bool tabVisible_ = true;
};

class PageControl : public Control {
public:
    ControlKind controlKind() const override { return ControlKind::PageControl; }
    PageControl(Control* parent, std::string name = {});
    bool focusable() const override { return true; }
    std::vector<TabSheet*> pages() const;
    int pageCount() const { return static_cast<int>(pages().size()); }
    TabSheet* activePage() const { return activePage_; }
    // No event: the program's choice.
    void setActivePage(TabSheet* page);
    int activePageIndex() const;
    void setActivePageIndex(int i);
    bool multiLine = false;
    ImageList* images = nullptr;
    // The user's change of tab: onChanging may refuse, onChange follows.
    std::function<void(bool& allowChange)> onChanging;
    // The user clicks a tab (which must be visible).
    void userSelect(TabSheet& page);

private:
    friend class TabSheet;
    TabSheet* activePage_ = nullptr;
};

class Image : public Control {
public:
    ControlKind controlKind() const override { return ControlKind::Image; }
    Image(Control* parent, std::string name = {});
    Picture picture;
    bool center = false;
    bool proportional = false;
    bool stretch = false;
    // A picture that scrolls where it is larger than the room, at the size `zoom` gives: zoomPage (the whole picture
    // in the room), zoomWidth (as wide as the room), or a scale of the picture (1: its own size).
    static constexpr double zoomPage = 0;
    static constexpr double zoomWidth = -1;
    bool scrolls = false;
    double zoom = zoomPage;
    // The scale the window shows the picture at (for a zoom that fits it to the room, as it came out).
    double shownScale = 1;
    // `steps` larger (smaller when negative) from the scale shown, within the scales a picture may take.
    void zoomBy(int steps);
    void setZoom(double z);
    // The user's Ctrl and mouse wheel: zoomBy, then onZoom.
    void userWheelZoom(int steps);
    std::function<void()> onZoom;
    bool transparent = false;
    bool autoSize = false;
};

enum class DateTimeKind { Date, Time };

class DateTimePicker : public Control {
public:
    ControlKind controlKind() const override { return ControlKind::DateTimePicker; }
    DateTimePicker(Control* parent, std::string name = {});
    bool focusable() const override { return true; }
    bool isInput() const override { return true; }
    DateTimeKind kind = DateTimeKind::Date;
    bool showCheckbox = false;
    bool checked = true;
    std::string format;  // empty: the short date (dd/mm/yyyy) or time format
    os::DateTime dateTime() const { return dateTime_; }
    void setDateTime(os::DateTime d);
    // The user picks a date or time: onChange.
    void userChoose(os::DateTime d);

private:
    os::DateTime dateTime_ = os::today();
};

class MonthCalendar : public Control {
public:
    ControlKind controlKind() const override { return ControlKind::MonthCalendar; }
    MonthCalendar(Control* parent, std::string name = {});
    bool focusable() const override { return true; }
    os::DateTime date() const { return date_; }
    void setDate(os::DateTime d);
    // The user clicks a day: onClick.
    void userChoose(os::DateTime d);

private:
    os::DateTime date_ = os::today();
};

// A grid of texts, Cells[col][row]; the first fixedRows rows and fixedCols columns are headers.
class StringGrid : public Control {
public:
    ControlKind controlKind() const override { return ControlKind::StringGrid; }
    StringGrid(Control* parent, std::string name = {});
    bool focusable() const override { return true; }
    int colCount() const { return cols_; }
    int rowCount() const { return rows_; }
    void setColCount(int n);
    void setRowCount(int n);
    int fixedRows = 1;
    int fixedCols = 0;
    int defaultColWidth = 64;
    std::vector<int> colWidths;
    bool rowSelect = false;
    bool editing = false;
    const std::string& cell(int col, int row) const;
    void setCell(int col, int row, std::string text);
    // Empties every cell of the column.
    void clearCol(int col);
    int col() const { return col_; }
    int row() const { return row_; }
    std::function<void(int col, int row, bool& canSelect)> onSelectCell;
    // The user clicks a cell: onSelectCell may refuse; then it becomes the current cell.
    void userSelect(int col, int row);
    // The user double-clicks a cell: it becomes the current one, then onDblClick.
    void userDblClickCell(int col, int row);

private:
    void checkCell(int col, int row) const;
    int cols_ = 5;
    int rows_ = 5;
    int col_ = 0;
    int row_ = 1;
    std::vector<std::vector<std::string>> cells_;  // [row][col]
};

}  // namespace ui
