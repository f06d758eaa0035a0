/*
 * Implements the state and event behaviour of the controls: each keeps its own values, corrects or
 * rejects what does not fit, calls changed() after a change and fires its handlers last. Typed
 * text goes from keyPressDefault through the virtual typed(), which only computes the new text,
 * then beginUserEdit(), assignText() and userEdited(). List controls share ItemList, whose
 * itemsChanged() hook lets each one bring its indexes and marks back in line with the items. The
 * userChoose, userSelect and userToggle methods run their change inside Application::dispatch, so
 * without an application nothing changes. Setters called by the program fire events in some
 * controls and stay silent in others.
 */
#include "platform/ui/controls.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/db/text_fold.h"
#include "platform/os/text_file.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"

namespace ui {

namespace {

// Positions in masks and length limits count characters, not bytes, so text is unpacked to code
// points here and packed again by utf8().
std::vector<char32_t> codePoints(std::string_view s) {
    std::vector<char32_t> out;
    // The loop has no step of its own: db::nextCodePoint moves i past the character it reads.
    for (size_t i = 0; i < s.size();) out.push_back(db::nextCodePoint(s, i));
    return out;
}

std::string utf8(const std::vector<char32_t>& cps) {
    std::string out;
    for (char32_t c : cps) os::appendUtf8(out, c);
    return out;
}

bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }
// From 0xC0 upward every code point counts as a letter, so accented ones such as "è" (0xE8) fit an
// L position of a mask.
bool isLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0xC0; }

}  // namespace

// Picture

void Picture::loadFromFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    // Thrown before bytes or path is touched, so a picture whose new file cannot be opened keeps
    // its old contents.
    if (!in) throw std::runtime_error("Impossibile aprire il file " + file);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    path = file;
}

void Picture::loadFromBytes(std::vector<unsigned char> data) {
    bytes = std::move(data);
    // The bytes no longer come from a file, so a path left from an earlier load must not stay
    // beside them.
    path.clear();
}

void Picture::clear() {
    bytes.clear();
    path.clear();
}

// Label

Label::Label(Control* parent, std::string name, std::string caption)
    : Control(parent, std::move(name)), caption_(std::move(caption)) {}

ProgressBar::ProgressBar(Control* parent, std::string name) : Control(parent, std::move(name)) {}

// A maximum below the minimum collapses the range to one value: setRange(10, 5) gives 10 to 10.
// The position goes through setPosition again because the new range may exclude it; that call also
// reports the change.
void ProgressBar::setRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = maximum < minimum ? minimum : maximum;
    setPosition(position_);
}

void ProgressBar::setPosition(int position) {
    // stepIt() relies on this clamp: with the default range, position 95 and step 10 stop at 100.
    position_ = position < minimum_ ? minimum_ : position > maximum_ ? maximum_ : position;
    changed();
}

void Label::setCaption(std::string c) {
    caption_ = std::move(c);
    changed();
}

// Each "&" is dropped and the character after it copied without being examined, so "&Salva &&
// esci" shows as "Salva & esci". An "&" that ends the caption has nothing to mark and is kept.
// Going byte by byte is sound in UTF-8, where the "&" byte does not occur inside a longer
// character.
std::string Label::shownCaption() const {
    if (!showAccelChar) return caption_;
    std::string shown;
    for (size_t i = 0; i < caption_.size(); ++i) {
        if (caption_[i] == '&' && i + 1 < caption_.size()) ++i;
        shown += caption_[i];
    }
    return shown;
}

// Finds the first "&" that is not part of "&&" and decides on it alone: if no ASCII letter or
// digit follows, the result is None even when a later mark would qualify. In "Bianco && &Nero" the
// pair is passed over and the result is the key for N.
Key Label::accelerator() const {
    if (!showAccelChar) return Key::None;
    for (size_t i = 0; i + 1 < caption_.size(); ++i) {
        if (caption_[i] != '&') continue;
        const char k = caption_[i + 1];
        // Key values for letters are the upper-case ASCII codes, so "s" and "S" give the same key.
        if (k >= 'a' && k <= 'z') return static_cast<Key>(k - 'a' + 'A');
        if ((k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9')) return static_cast<Key>(k);
        if (k != '&') return Key::None;
        // Together with the loop's own step this passes both characters of "&&"; otherwise the
        // second one would be read as a mark.
        ++i;
    }
    return Key::None;
}

void Label::click() {
    Control::click();
    if (focusControl) focusControl->setFocus();
}

// TextControl

TextControl::TextControl(Control* parent, std::string name) : Control(parent, std::move(name)) { color = clWindow; }

void TextControl::setText(const std::string& t) { assignText(t); }

void TextControl::assignText(std::string t, bool notify) {
    // Equal text ends here, with neither changed() nor onChange. This also lets an onChange
    // handler write back the text already present without calling itself again.
    if (t == text_) return;
    // Stored before onChange fires, so the handler reads the new text through text().
    text_ = std::move(t);
    changed();
    if (notify) fire(onChange);
}

// The new text is worked out first and the edit begun only if it differs, so a key without effect,
// such as Backspace in an empty field, never reaches beginUserEdit().
void TextControl::keyPressDefault(char32_t key) {
    if (numeric && key == '.') key = ',';
    // One decimal comma: typed again at the end, it leaves the caret where it is, among the decimals.
    if (numeric && key == ',' && text_.find(',') != std::string::npos) return;
    std::string after = typed(text_, key);
    if (after == text_ || !beginUserEdit()) return;
    assignText(std::move(after));
    userEdited();
}

// Returns true also when the edit leaves the text as it was, since nothing was refused; that case
// marks nothing modified and begins no edit. False means the control is disabled or
// beginUserEdit() said no.
bool TextControl::userEditText(const std::string& t) {
    if (!enabledInChain()) return false;
    std::string after = edited(t);
    if (after == text_) return true;
    if (!beginUserEdit()) return false;
    // Set before assignText(), so an onChange handler already finds the form modified.
    if (Form* f = form(); f && f->conventions.marksModified && followsConventions) f->modified = true;
    assignText(std::move(after));
    userEdited();
    return true;
}

std::string TextControl::edited(const std::string& t) const {
    std::vector<char32_t> cps = codePoints(t);
    // The limit counts characters: with maxLength 6, "perché" is kept whole although it takes 7
    // bytes in UTF-8.
    if (maxLength > 0 && static_cast<int>(cps.size()) > maxLength) cps.resize(maxLength);
    return utf8(cps);
}

// Handing back the same text is how a key is refused, because keyPressDefault compares the two.
// Backspace removes a whole code point rather than a byte; other control characters add nothing.
std::string TextControl::typed(const std::string& current, char32_t key) const {
    std::vector<char32_t> cps = codePoints(current);
    if (key == '\b') {
        if (!cps.empty()) cps.pop_back();
    } else if (key >= 32 && key != 127) {
        if (maxLength > 0 && static_cast<int>(cps.size()) >= maxLength) return current;
        cps.push_back(key);
    }
    return utf8(cps);
}

Edit::Edit(Control* parent, std::string name, std::string text) : TextControl(parent, std::move(name)) {
    if (!text.empty()) assignText(std::move(text));
}

// MaskEdit

MaskEdit::MaskEdit(Control* parent, std::string name, std::string mask) : TextControl(parent, std::move(name)) {
    setEditMask(mask);
}

// Turns the mask into slots_, one entry per position of the text, so that a slot index is also a
// character index. For "!99/99/0000;1;_" the "!" is dropped and ten slots remain, with literals at
// 2 and 5. The text is then reset to blanks, so whatever had been typed is lost.
void MaskEdit::setEditMask(const std::string& mask) {
    mask_ = mask;
    slots_.clear();
    blank_ = '_';
    // "mask;save literals;blank".
    std::string body = mask;
    if (auto semi = mask.find(';'); semi != std::string::npos) {
        // Only the part before the first ";" describes positions. The middle field is skipped
        // over, and the first byte of the third replaces the default blank.
        body = mask.substr(0, semi);
        if (auto second = mask.find(';', semi + 1); second != std::string::npos && second + 1 < mask.size())
            blank_ = static_cast<unsigned char>(mask[second + 1]);
    }
    std::vector<char32_t> cps = codePoints(body);
    for (size_t i = 0; i < cps.size(); ++i) {
        char32_t c = cps[i];
        // These marks take no position in the text and have no effect on what is typed.
        if (c == '!' || c == '>' || c == '<') continue;
        if (c == '\\' && i + 1 < cps.size()) {
            // A backslash makes the next character a literal, so "\\9" shows a 9 instead of asking
            // for a digit.
            slots_.push_back({0, cps[++i]});
        } else if (c < 128 && std::string_view("90#LlAaCc").find(static_cast<char>(c)) != std::string_view::npos) {
            slots_.push_back({static_cast<char>(c), 0});
        } else {
            slots_.push_back({0, c});
        }
    }
    assignText(format(""));
}

// Lays t on the slots by index: a literal overwrites whatever t holds there, and a missing or
// unfitting character becomes a blank. With the mask 99/99/0000, "12/3" gives "12/3_/____", while
// "1234" gives "12/4_/____" because the 3 falls on the slash. Without slots the text passes
// unchanged.
std::string MaskEdit::format(const std::string& t) const {
    if (slots_.empty()) return t;
    std::vector<char32_t> in = codePoints(t);
    std::vector<char32_t> out;
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        if (s.kind == 0) {
            out.push_back(s.literal);
            continue;
        }
        char32_t c = i < in.size() ? in[i] : blank_;
        bool fits = false;
        switch (s.kind) {
            case '9': case '0': fits = isDigit(c); break;
            case '#': fits = isDigit(c) || c == '+' || c == '-'; break;
            case 'L': case 'l': fits = isLetter(c); break;
            case 'A': case 'a': fits = isLetter(c) || isDigit(c); break;
            default: fits = c != blank_ && c != ' '; break;
        }
        out.push_back(fits ? c : blank_);
    }
    return utf8(out);
}

void MaskEdit::setText(const std::string& t) { assignText(format(t)); }

// Literals do not count, so "__/__/____" is empty although its text is ten characters long. A
// control without a mask has no slots and is reported empty whatever its text.
bool MaskEdit::empty() const {
    std::vector<char32_t> cps = codePoints(text());
    for (size_t i = 0; i < slots_.size() && i < cps.size(); ++i)
        if (slots_[i].kind != 0 && cps[i] != blank_) return false;
    return true;
}

// Typing without a caret: the key goes to the first open slot after the last filled one, so a gap
// further left is not filled. In "12/__/____" the last filled slot is 1, the literal at 2 is
// passed over, and the key is tried at 3.
std::string MaskEdit::typed(const std::string& current, char32_t key) const {
    if (slots_.empty()) return TextControl::typed(current, key);
    std::vector<char32_t> cps = codePoints(current);
    cps.resize(slots_.size(), blank_);
    if (key == '\b') {
        // Clears the last typed position.
        for (size_t i = slots_.size(); i-- > 0;)
            if (slots_[i].kind != 0 && cps[i] != blank_) {
                cps[i] = blank_;
                break;
            }
        return utf8(cps);
    }
    // Fills the first blank position after the typed ones.
    size_t next = 0;
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].kind != 0 && cps[i] != blank_) next = i + 1;
    for (size_t i = next; i < slots_.size(); ++i)
        if (slots_[i].kind != 0) {
            std::vector<char32_t> probe(cps.begin(), cps.end());
            probe[i] = key;
            // format() is the one judge of what fits: if the key is still at its slot afterwards
            // it was accepted, otherwise the current text is returned and the key has no effect.
            std::string formatted = format(utf8(probe));
            return codePoints(formatted)[i] == key ? formatted : current;
        }
    return current;
}

// Computes the result of a key at the caret without changing the control; the caller has to apply
// the text and the caret. Both positions count characters, which match slots, and are brought into
// range first, with an end before start treated as no selection.
std::pair<std::string, int> MaskEdit::typedAt(int start, int end, char32_t key) const {
    std::vector<char32_t> cps = codePoints(text());
    if (slots_.empty()) return {text(), start};
    cps.resize(slots_.size(), blank_);
    const int size = static_cast<int>(slots_.size());
    start = std::clamp(start, 0, size);
    end = std::clamp(std::max(end, start), 0, size);
    auto blankOut = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            if (slots_[i].kind != 0) cps[i] = blank_;
    };
    // The selection is blanked before the key is looked at, so a character replaces it and
    // Backspace or Delete need do nothing more. Literals inside it stay.
    if (end > start) blankOut(start, end);
    if (key == '\b' || key == 127) {
        if (end == start) {
            if (key == '\b') {
                while (start > 0 && slots_[start - 1].kind == 0) --start;
                if (start > 0) blankOut(--start, start + 1);
            } else {
                // Delete looks to the right past literals but leaves the caret alone: at 2 in
                // "12/34/____" it blanks the 3 and returns 2.
                int at = start;
                while (at < size && slots_[at].kind == 0) ++at;
                if (at < size) blankOut(at, at + 1);
            }
        }
        return {utf8(cps), start};
    }
    for (int i = start; i < size; ++i) {
        if (slots_[i].kind == 0) continue;
        std::vector<char32_t> probe = cps;
        probe[i] = key;
        std::string formatted = format(utf8(probe));
        // Only the first non-literal slot from start is tried; a character it refuses does not
        // look for a later one.
        if (codePoints(formatted)[i] != key) break;
        // The caret jumps over literals that follow: a digit accepted at slot 1 of 99/99/0000
        // leaves it at 3, past the slash.
        int caret = i + 1;
        while (caret < size && slots_[caret].kind == 0) ++caret;
        return {formatted, caret};
    }
    // A refused character still leaves the selection blanked; with no selection the text comes
    // back as it was.
    return {end > start ? format(utf8(cps)) : text(), start};
}

// Memo

Memo::Memo(Control* parent, std::string name) : TextControl(parent, std::move(name)) {}

// A final line break closes the last line instead of opening an empty one, so "a\nb\n" gives two
// lines and what setLines() wrote reads back the same. Empty lines in between are kept: "a\n\nb"
// gives three.
std::vector<std::string> Memo::lines() const {
    std::vector<std::string> out;
    const std::string& t = text();
    if (t.empty()) return out;
    size_t start = 0;
    for (size_t nl; (nl = t.find('\n', start)) != std::string::npos; start = nl + 1)
        out.push_back(t.substr(start, nl - start));
    if (start < t.size()) out.push_back(t.substr(start));
    return out;
}

// Builds the whole text first, so onChange fires at most once however many lines there are.
void Memo::setLines(const std::vector<std::string>& lines) {
    std::string t;
    for (const std::string& l : lines) t += l + "\n";
    setText(t);
}

void Memo::addLine(const std::string& line) { setText(text() + line + "\n"); }

std::string Memo::typed(const std::string& current, char32_t key) const {
    if (key == '\r' || key == '\n') return wantReturns ? current + "\n" : current;
    return TextControl::typed(current, key);
}

RichEdit::RichEdit(Control* parent, std::string name) : Memo(parent, std::move(name)) {}

void RichEdit::selectAll() {
    selStart = 0;
    selLength = static_cast<int>(text().size());
}

std::string RichEdit::selText() const {
    const std::string& t = text();
    // substr() throws when its start lies past the end, and selStart is a public field that may be
    // stale after the text shrinks. Clamped, such a selection gives an empty string; a length that
    // runs too far is cut by substr() itself.
    size_t start = std::min<size_t>(std::max(selStart, 0), t.size());
    return t.substr(start, std::max(selLength, 0));
}

void RichEdit::copyToClipboard() {
    if (Application* a = app()) a->setClipboardText(selText());
}

// Buttons

ButtonControl::ButtonControl(Control* parent, std::string name, std::string caption)
    : Control(parent, std::move(name)), caption_(std::move(caption)) {}

void ButtonControl::setCaption(std::string c) {
    caption_ = std::move(c);
    changed();
}

void ButtonControl::click() {
    // The result first, so that onClick may take it back.
    if (modalResult != mrNone)
        if (Form* f = form()) f->setModalResult(modalResult);
    fire(onClick);
}

Button::Button(Control* parent, std::string name, std::string caption)
    : ButtonControl(parent, std::move(name), std::move(caption)) {}

SpeedButton::SpeedButton(Control* parent, std::string name, std::string caption)
    : ButtonControl(parent, std::move(name), std::move(caption)) {}

// Check and radio boxes

CheckBox::CheckBox(Control* parent, std::string name, std::string caption)
    : Control(parent, std::move(name)), caption(std::move(caption)) {}

// The stateChanged() hook of a derived class runs before onClick, so the handler sees its effects.
// Setting the state already held does neither.
void CheckBox::setChecked(bool c) {
    if (checked_ == c) return;
    assignChecked(c);
    stateChanged();
    fire(onClick);
}

void CheckBox::assignChecked(bool c) {
    checked_ = c;
    changed();
}

void CheckBox::click() { setChecked(!checked_); }

RadioButton::RadioButton(Control* parent, std::string name, std::string caption)
    : Control(parent, std::move(name)), caption(std::move(caption)) {}

// Unchecking ends early: no event, and the other buttons stay as they are, so a group may be left
// with none checked.
void RadioButton::setChecked(bool c) {
    if (checked_ == c) return;
    checked_ = c;
    changed();
    if (!c) return;
    if (parent())
        for (Control* sibling : parent()->children())
            if (auto* r = dynamic_cast<RadioButton*>(sibling); r && r != this && r->checked_) {
                // Written directly rather than through setChecked(). Only radio buttons with the
                // same parent are affected, and they lose their check without an onClick; by the
                // time this button's onClick fires the group is consistent.
                r->checked_ = false;
                r->changed();
            }
    fire(onClick);
}

// ItemList

int ItemList::addItem(const std::string& item) {
    auto at = items_.end();
    if (sorted_)
        at = std::upper_bound(items_.begin(), items_.end(), item,
                              [](const std::string& a, const std::string& b) { return db::compareText(a, b) < 0; });
    // Taken before the insertion, which invalidates the iterator.
    int index = static_cast<int>(at - items_.begin());
    items_.insert(at, item);
    itemsChanged();
    return index;
}

void ItemList::setItems(std::vector<std::string> items) {
    items_ = std::move(items);
    if (sorted_)
        std::stable_sort(items_.begin(), items_.end(),
                         [](const std::string& a, const std::string& b) { return db::compareText(a, b) < 0; });
    itemsChanged();
}

void ItemList::deleteItem(int index) {
    if (index < 0 || index >= count())
        throw std::out_of_range("indice di elenco fuori dai limiti (" + std::to_string(index) + ")");
    items_.erase(items_.begin() + index);
    itemsChanged();
}

void ItemList::clearItems() {
    items_.clear();
    itemsChanged();
}

int ItemList::indexOf(const std::string& item) const {
    for (int i = 0; i < count(); ++i)
        if (db::equalText(items_[i], item)) return i;
    return -1;
}

// Sorting is done by passing the items through setItems(), which takes them by value, so moving
// the member out and back in is sound. Turning sorting off leaves the present order.
void ItemList::setSorted(bool s) {
    sorted_ = s;
    if (s) setItems(std::move(items_));
}

RadioGroup::RadioGroup(Control* parent, std::string name, std::string caption)
    : Control(parent, std::move(name)), caption(std::move(caption)) {}

void RadioGroup::setItemIndex(int i) {
    // An index outside the list means no choice. It is corrected before the comparison, so a bad
    // index on a group without a choice fires nothing.
    if (i < -1 || i >= count()) i = -1;
    if (i == itemIndex_) return;
    itemIndex_ = i;
    changed();
    fire(onClick);
}

void RadioGroup::userChoose(int i) {
    if (Application* a = app()) a->dispatch([this, i] {
        setFocus();
        setItemIndex(i);
    });
}

void RadioGroup::itemsChanged() {
    // A choice that no longer exists is dropped without onClick.
    if (itemIndex_ >= count()) itemIndex_ = -1;
    changed();
}

// ComboBox

ComboBox::ComboBox(Control* parent, std::string name) : TextControl(parent, std::move(name)) {}

void ComboBox::setItemIndex(int i) {
    if (i < -1 || i >= count()) i = -1;
    itemIndex_ = i;
    // The program's choice: no onChange.
    assignText(i >= 0 ? items_[i] : std::string(), false);
    // Needed besides assignText(), which returns early when two items have the same text and only
    // the index moves.
    changed();
}

// A DropDownList can hold only its items: a text that is not among them clears both text and
// index, and no onChange fires. The other styles take the text as it is.
void ComboBox::setText(const std::string& t) {
    if (style == ComboStyle::DropDownList) {
        setItemIndex(indexOf(t));
        return;
    }
    // Set before the text, so that an onChange handler finds the index that belongs to it.
    itemIndex_ = indexOf(t);
    TextControl::setText(t);
}

void ComboBox::userChoose(int i) {
    Application* a = app();
    if (!a) return;
    // Thrown before dispatch is entered, so a wrong index reaches the caller directly.
    if (i < 0 || i >= count()) throw PassThroughError("'" + name() + "' has no item " + std::to_string(i));
    a->dispatch([this, i] {
        setFocus();
        // A refused edit has already moved the focus here but changes no item and fires nothing.
        // Choosing the current item again, on the other hand, does fire both events.
        if (!beginUserEdit()) return;
        setItemIndex(i);
        userEdited();
        fire(onClick);
        fire(onChange);
    });
}

void ComboBox::userChoose(const std::string& item) {
    int i = indexOf(item);
    if (i < 0) throw PassThroughError("'" + name() + "' has no item \"" + item + "\"");
    userChoose(i);
}

void ComboBox::keyPressDefault(char32_t key) {
    if (style != ComboStyle::DropDownList) {
        TextControl::keyPressDefault(key);
        itemIndex_ = indexOf(text());
        return;
    }
    // A letter picks the first item that begins with it.
    std::string letter;
    os::appendUtf8(letter, key);
    for (int i = 0; i < count(); ++i)
        if (db::likeMatch(items_[i], letter + "*", db::LikeSyntax::Filter)) {
            // The search starts from the top for each key, so repeating a letter stays on the same
            // first match and fires nothing more.
            if (i != itemIndex_ && beginUserEdit()) {
                setItemIndex(i);
                userEdited();
                fire(onClick);
                fire(onChange);
            }
            return;
        }
}

void ComboBox::itemsChanged() {
    if (itemIndex_ >= count()) itemIndex_ = -1;
    changed();
}

// ColorBox

std::vector<ColorEntry> standardColors() {
    std::vector<ColorEntry> out;
    for (Color c : {clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal, clGray, clSilver, clRed, clLime,
                    clYellow, clBlue, clFuchsia, clAqua, clWhite})
        out.push_back({c, {}});
    return out;
}

ColorBox::ColorBox(Control* parent, std::string name) : Control(parent, std::move(name)) {}

void ColorBox::setEntries(std::vector<ColorEntry> entries) {
    entries_ = std::move(entries);
    changed();
}

void ColorBox::nameEntries(const std::vector<std::string>& names) {
    // Surplus names are ignored, and entries beyond the last name keep the one they had.
    for (size_t i = 0; i < names.size() && i < entries_.size(); ++i) entries_[i].name = names[i];
    changed();
}

void ColorBox::setSelected(Color c) {
    selected_ = c;
    changed();
}

void ColorBox::userChoose(Color c) {
    if (Application* a = app()) a->dispatch([this, c] {
        setFocus();
        setSelected(c);
        fire(onChange);
    });
}

// ListBox

ListBox::ListBox(Control* parent, std::string name) : Control(parent, std::move(name)) { color = clWindow; }

// With multiSelect the item joins those already selected, and -1 leaves them alone; without it,
// the old selection is cleared first. The write to selected_[i] is unchecked and relies on
// itemsChanged() keeping that vector as long as the list.
void ListBox::setItemIndex(int i) {
    if (i < -1 || i >= count()) i = -1;
    itemIndex_ = i;
    if (!multiSelect) std::fill(selected_.begin(), selected_.end(), false);
    if (i >= 0) selected_[i] = true;
    changed();
}

bool ListBox::selected(int i) const { return i >= 0 && i < static_cast<int>(selected_.size()) && selected_[i]; }

void ListBox::setSelected(int i, bool s) {
    if (i < 0 || i >= count()) throw std::out_of_range("indice di elenco fuori dai limiti (" + std::to_string(i) + ")");
    // Selecting in a single-choice list must also clear the other marks and move the current
    // index, which setItemIndex() does. Deselecting only clears the mark; itemIndex() stays.
    if (!multiSelect && s) return setItemIndex(i);
    selected_[i] = s;
    changed();
}

int ListBox::selCount() const { return static_cast<int>(std::count(selected_.begin(), selected_.end(), true)); }

void ListBox::userChoose(int i) {
    Application* a = app();
    if (!a) return;
    if (i < 0 || i >= count()) throw PassThroughError("'" + name() + "' has no item " + std::to_string(i));
    a->dispatch([this, i] {
        setFocus();
        setItemIndex(i);
        fire(onClick);
    });
}

// Any change to the list, even one added item, clears every selection mark; the current index
// survives while it is still within the list.
void ListBox::itemsChanged() {
    selected_.assign(items_.size(), false);
    if (itemIndex_ >= count()) itemIndex_ = -1;
    changed();
}

bool CheckListBox::checked(int i) const { return i >= 0 && i < static_cast<int>(checked_.size()) && checked_[i]; }

void CheckListBox::setChecked(int i, bool c) {
    if (i < 0 || i >= count()) throw std::out_of_range("indice di elenco fuori dai limiti (" + std::to_string(i) + ")");
    checked_[i] = c;
    changed();
}

void CheckListBox::userToggle(int i) {
    Application* a = app();
    if (!a) return;
    if (i < 0 || i >= count()) throw PassThroughError("'" + name() + "' has no item " + std::to_string(i));
    a->dispatch([this, i] {
        setFocus();
        setItemIndex(i);
        setChecked(i, !checked(i));
        fire(onClickCheck);
    });
}

void CheckListBox::itemsChanged() {
    // Resized before the base class calls changed(), so by then both mark vectors match the list.
    // Positions added at the end begin unchecked.
    checked_.resize(items_.size(), false);
    ListBox::itemsChanged();
}

// Containers

Panel::Panel(Control* parent, std::string name, std::string caption)
    : Control(parent, std::move(name)), caption(std::move(caption)) {}

GroupBox::GroupBox(Control* parent, std::string name, std::string caption)
    : Control(parent, std::move(name)), caption(std::move(caption)) {}

ToolBar::ToolBar(Control* parent, std::string name) : Control(parent, std::move(name)) { align = Align::Top; }

StatusBar::StatusBar(Control* parent, std::string name) : Control(parent, std::move(name)) { align = Align::Bottom; }

Splitter::Splitter(Control* parent, std::string name) : Control(parent, std::move(name)) { align = Align::Left; }

// Page control

TabSheet::TabSheet(PageControl* parent, std::string name, std::string caption)
    : Control(parent, std::move(name)), caption(std::move(caption)) {
    // The first sheet created becomes the active one. The field is set directly, so no focus is
    // moved and no event fires.
    if (parent && !parent->activePage_) parent->activePage_ = this;
}

PageControl* TabSheet::pageControl() const { return dynamic_cast<PageControl*>(parent()); }

bool TabSheet::showing() const {
    PageControl* pc = pageControl();
    return visible() && pc && pc->activePage() == this && pc->showing();
}

int TabSheet::pageIndex() const {
    PageControl* pc = pageControl();
    if (!pc) return -1;
    std::vector<TabSheet*> pages = pc->pages();
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

// When the active page loses its tab, the search goes right and wraps around: with four pages and
// the third hidden, it tries the fourth, first and second. If no tab shows, no page is active.
// Showing a tab again does not activate it.
void TabSheet::setTabVisible(bool v) {
    if (tabVisible_ == v) return;
    tabVisible_ = v;
    changed();
    PageControl* pc = pageControl();
    if (v || !pc || pc->activePage() != this) return;
    std::vector<TabSheet*> pages = pc->pages();
    const int n = static_cast<int>(pages.size());
    const int here = pageIndex();
    for (int step = 1; step < n; ++step)
        if (TabSheet* p = pages[(here + step) % n]; p->tabVisible()) return pc->setActivePage(p);
    pc->setActivePage(nullptr);
}

PageControl::PageControl(Control* parent, std::string name) : Control(parent, std::move(name)) {}

std::vector<TabSheet*> PageControl::pages() const {
    std::vector<TabSheet*> out;
    for (Control* c : children())
        if (auto* t = dynamic_cast<TabSheet*>(c)) out.push_back(t);
    return out;
}

// Passing null leaves no page active. A page of another page control is rejected before anything
// changes.
void PageControl::setActivePage(TabSheet* page) {
    if (page && page->pageControl() != this) throw std::invalid_argument("the page belongs to another page control");
    if (page == activePage_) return;
    Form* f = form();
    activePage_ = page;
    changed();
    // Checked after activePage_ has moved, because TabSheet::showing() reads it: a focused control
    // that can no longer hold the focus passes it to the next one.
    if (f && f->activeControl() && !f->activeControl()->canFocus()) f->selectNext(f->activeControl(), true);
}

int PageControl::activePageIndex() const { return activePage_ ? activePage_->pageIndex() : -1; }

void PageControl::setActivePageIndex(int i) {
    std::vector<TabSheet*> pages = this->pages();
    setActivePage(i >= 0 && i < static_cast<int>(pages.size()) ? pages[i] : nullptr);
}

void PageControl::userSelect(TabSheet& page) {
    Application* a = app();
    if (!a) return;
    if (page.pageControl() != this || !page.tabVisible())
        throw PassThroughError("tab '" + page.name() + "' cannot be clicked: it is hidden");
    // The page is captured by reference, so it must still exist when the function runs. A handler
    // of onChanging still sees the old page as active, while onChange sees the new one.
    a->dispatch([this, &page] {
        if (&page == activePage_) return;
        bool allow = true;
        if (onChanging) onChanging(allow);
        if (!allow) return;
        setActivePage(&page);
        fire(onChange);
    });
}

// Image, dates

Image::Image(Control* parent, std::string name) : Control(parent, std::move(name)) {}

void Image::zoomBy(int steps) {
    // Starts from shownScale because zoom may hold one of the fitting modes (0 or -1), which
    // cannot be multiplied. From scale 1, two steps give 1.5625 and one step back gives 0.8; the
    // result stays between 0.1 and 8.
    zoom = std::clamp(shownScale * std::pow(1.25, steps), 0.1, 8.0);
    changed();
}

void Image::setZoom(double z) {
    // Not clamped as in zoomBy(), since zoomPage and zoomWidth lie outside that range.
    zoom = z;
    changed();
}

void Image::userWheelZoom(int steps) {
    Application* a = app();
    if (!a || steps == 0 || !enabledInChain()) return;
    a->dispatch([&] {
        zoomBy(steps);
        fire(onZoom);
    });
}

DateTimePicker::DateTimePicker(Control* parent, std::string name) : Control(parent, std::move(name)) {
    color = clWindow;
}

void DateTimePicker::setDateTime(os::DateTime d) {
    dateTime_ = d;
    changed();
}

void DateTimePicker::userChoose(os::DateTime d) {
    if (Application* a = app()) a->dispatch([this, d] {
        setFocus();
        setDateTime(d);
        fire(onChange);
    });
}

MonthCalendar::MonthCalendar(Control* parent, std::string name) : Control(parent, std::move(name)) {}

void MonthCalendar::setDate(os::DateTime d) {
    date_ = os::dateOf(d);
    changed();
}

void MonthCalendar::userChoose(os::DateTime d) {
    if (Application* a = app()) a->dispatch([this, d] {
        setFocus();
        setDate(d);
        fire(onClick);
    });
}

// StringGrid

StringGrid::StringGrid(Control* parent, std::string name) : Control(parent, std::move(name)) {
    color = clWindow;
    // From here on cells_ must hold rows_ rows of cols_ texts each; checkCell() tests only the
    // counts, so the two resizing methods have to keep them in step.
    cells_.assign(rows_, std::vector<std::string>(cols_));
}

// Texts in the remaining columns are kept, and those cut off are lost even if the count grows
// again. The current column is pulled in: from column 4, a count of 3 moves it to 2. With no
// columns it rests at 0, which cell() would reject.
void StringGrid::setColCount(int n) {
    cols_ = std::max(n, 0);
    for (auto& r : cells_) r.resize(cols_);
    col_ = std::min(col_, std::max(cols_ - 1, 0));
    changed();
}

void StringGrid::setRowCount(int n) {
    rows_ = std::max(n, 0);
    cells_.resize(rows_, std::vector<std::string>(cols_));
    row_ = std::min(row_, std::max(rows_ - 1, 0));
    changed();
}

void StringGrid::checkCell(int col, int row) const {
    if (col < 0 || col >= cols_ || row < 0 || row >= rows_)
        throw std::out_of_range("cella (" + std::to_string(col) + ", " + std::to_string(row) +
                                ") fuori dalla griglia " + name());
}

// The reference points into the grid: setCell() on the same cell changes what it shows, and
// resizing the grid may leave it dangling.
const std::string& StringGrid::cell(int col, int row) const {
    checkCell(col, row);
    return cells_[row][col];
}

void StringGrid::setCell(int col, int row, std::string text) {
    checkCell(col, row);
    cells_[row][col] = std::move(text);
    changed();
}

void StringGrid::clearCol(int col) {
    // The column is checked through row 0, so a grid without rows throws here too.
    checkCell(col, 0);
    for (auto& r : cells_) r[col].clear();
    changed();
}

void StringGrid::userSelect(int col, int row) {
    Application* a = app();
    if (!a) return;
    checkCell(col, row);
    // The focus moves even if onSelectCell then refuses the cell. During that handler col() and
    // row() still give the previous cell.
    a->dispatch([this, col, row] {
        setFocus();
        bool can = true;
        if (onSelectCell) onSelectCell(col, row, can);
        if (!can) return;
        col_ = col;
        row_ = row;
        changed();
        fire(onClick);
    });
}

void StringGrid::userDblClickCell(int col, int row) {
    userSelect(col, row);
    userDblClick();
}

}  // namespace ui
