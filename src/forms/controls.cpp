/*
 * Implements the property setters and user-input edits of the concrete controls. Most setters
 * first call touch. They reject out-of-range values with a Status before changing anything, store
 * the value in the control's state struct, report the changed Aspect through changed, and raise an
 * event where the value moved. Helpers on plain EditState and ListState let EditControl, ComboBox
 * and ListBox share the same selection and item bookkeeping. Label, PictureBox and Image recompute
 * their geometry after a content change. Timer schedules callbacks on the application clock, holds
 * ticks while a modal depth is positive, and reschedules after each tick.
 */
#include "forms/controls.h"

#include "forms/application.h"

#include <algorithm>
#include <cmath>

namespace forms {
namespace {

// The edit a typed character makes in a one- or multi-line box. True when the text changed.
bool applyTypedCharacter(EditState& e, char16_t c, bool multiLine) {
    // The selection is clamped before use, so a stale selection cannot index past the text: with
    // text "abc", selStart 5 and selLength 2 become 3 and 0.
    const int len = static_cast<int>(e.text.size());
    e.selStart = std::clamp(e.selStart, 0, len);
    e.selLength = std::clamp(e.selLength, 0, len - e.selStart);
    if (c == u'\b') {
        if (e.selLength > 0) {
            e.text.erase(static_cast<size_t>(e.selStart), static_cast<size_t>(e.selLength));
        } else if (e.selStart > 0) {
            int from = e.selStart - 1;
            // A CR LF pair is deleted as one: with text "a\r\nb" and the caret at 3, from drops to
            // 1, two characters go, and the caret ends at 1.
            if (from > 0 && e.text[static_cast<size_t>(from)] == u'\n' &&
                e.text[static_cast<size_t>(from - 1)] == u'\r')
                --from;
            e.text.erase(static_cast<size_t>(from), static_cast<size_t>(e.selStart - from));
            e.selStart = from;
        } else {
            // Backspace at the start with nothing selected changes nothing, so no Change event
            // follows.
            return false;
        }
        e.selLength = 0;
        return true;
    }
    Text insert;
    if (c == u'\r') {
        // Enter types only in multi-line boxes, and it inserts the CR LF pair.
        if (!multiLine) return false;
        insert = u"\r\n";
    } else if (c < 32) {
        // Other control characters are ignored.
        return false;
    } else {
        insert.assign(1, c);
    }
    // maxLength 0 means no limit. The length after the edit is len - selLength + inserted: with
    // maxLength 5, typing over nothing in "abcd" gives 5 and is allowed, in "abcde" it gives 6 and
    // is refused. Enter counts as 2.
    if (e.maxLength > 0 && len - e.selLength + static_cast<int>(insert.size()) > e.maxLength) return false;
    e.text.replace(static_cast<size_t>(e.selStart), static_cast<size_t>(e.selLength), insert);
    // The caret ends just after the inserted text, with nothing selected.
    e.selStart += static_cast<int>(insert.size());
    e.selLength = 0;
    return true;
}

Status setSelStartOf(EditState& e, int start) {
    if (start < 0) return Status(ErrorCode::InvalidPropertyValue);
    // A start past the end puts the caret at the end, and every call collapses the selection.
    e.selStart = std::min(start, static_cast<int>(e.text.size()));
    e.selLength = 0;
    return {};
}

Status setSelLengthOf(EditState& e, int length) {
    if (length < 0) return Status(ErrorCode::InvalidPropertyValue);
    e.selLength = std::min(length, static_cast<int>(e.text.size()) - e.selStart);
    return {};
}

Text selTextOf(const EditState& e) {
    // Only the start needs clamping; substr caps the length at the end of the text.
    const auto start = static_cast<size_t>(std::clamp(e.selStart, 0, static_cast<int>(e.text.size())));
    return e.text.substr(start, static_cast<size_t>(std::max(e.selLength, 0)));
}

// Replaces the selection; true when the text changed.
bool replaceSelection(EditState& e, const Text& with) {
    const int len = static_cast<int>(e.text.size());
    e.selStart = std::clamp(e.selStart, 0, len);
    e.selLength = std::clamp(e.selLength, 0, len - e.selStart);
    // The old text is kept so that replacing a selection with identical text reports no change and
    // raises no Change.
    const Text before = e.text;
    e.text.replace(static_cast<size_t>(e.selStart), static_cast<size_t>(e.selLength), with);
    e.selStart += static_cast<int>(with.size());
    e.selLength = 0;
    return e.text != before;
}

bool inRange(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

Status addItemTo(ListState& l, Text item, std::optional<int> index) {
    const int count = static_cast<int>(l.items.size());
    // No index appends. Valid positions run from 0 to count inclusive, where count is the same as
    // appending.
    const int at = index.value_or(count);
    if (at < 0 || at > count) return Status(ErrorCode::InvalidCall);
    l.items.insert(l.items.begin() + at, std::move(item));
    // The selection follows its item: with listIndex 2, inserting at 1 moves it to 3. A listIndex
    // of -1 is never shifted.
    if (l.listIndex >= at) ++l.listIndex;
    return {};
}

Status removeItemFrom(ListState& l, int index) {
    if (index < 0 || index >= static_cast<int>(l.items.size())) return Status(ErrorCode::InvalidCall);
    l.items.erase(l.items.begin() + index);
    // Removing the selected item clears the selection; removing an item above it moves it up by
    // one.
    if (l.listIndex == index)
        l.listIndex = -1;
    else if (l.listIndex > index)
        --l.listIndex;
    // topIndex is kept on an existing row, or at 0 when the list becomes empty.
    l.topIndex = std::clamp(l.topIndex, 0, std::max(0, static_cast<int>(l.items.size()) - 1));
    return {};
}

Text itemOf(const ListState& l, int index) {
    // An out-of-range index gives empty text, so a list with no selection reports empty Text.
    if (index < 0 || index >= static_cast<int>(l.items.size())) return {};
    return l.items[static_cast<size_t>(index)];
}

} // namespace

// ======================================================================= Label

void Label::fit() {
    if (!s_.autoSize) return;
    // With word wrap, the text wraps at the current width (at least 1) and only the height
    // follows. Without it, both width and height take the text's size.
    const float wrap = s_.wordWrap ? std::max(common_.width, 1.0f) : 0.0f;
    const TextExtent e = app().measureText(common_.font, s_.caption, wrap);
    if (!s_.wordWrap) common_.width = e.width;
    common_.height = e.height;
    changed(Aspect::Geometry);
}

void Label::sizeChanged() {
    // Only a wrapped auto-size label depends on its width, so only that case refits on resize.
    if (s_.autoSize && s_.wordWrap) fit();
}

Status Label::setCaption(Text caption) {
    touch();
    // An identical caption changes nothing and raises no Change.
    if (caption == s_.caption) return {};
    s_.caption = std::move(caption);
    changed(Aspect::Contents);
    fit();
    raise(Event::Change);
    return {};
}

Status Label::setAutoSize(bool on) {
    touch();
    s_.autoSize = on;
    fit();
    return {};
}

Status Label::setWordWrap(bool on) {
    touch();
    s_.wordWrap = on;
    changed(Aspect::Style);
    fit();
    return {};
}

Status Label::setBackStyle(int style) {
    touch();
    if (!inRange(style, 0, 1)) return Status(ErrorCode::InvalidPropertyValue);
    s_.backStyle = style;
    changed(Aspect::Colors);
    return {};
}

Status Label::setBorderStyle(int style) {
    touch();
    if (!inRange(style, 0, 1)) return Status(ErrorCode::InvalidPropertyValue);
    s_.borderStyle = style;
    changed(Aspect::Style);
    return {};
}

Status Label::setAlignment(int alignment) {
    touch();
    if (!inRange(alignment, 0, 2)) return Status(ErrorCode::InvalidPropertyValue);
    s_.alignment = alignment;
    changed(Aspect::Style);
    return {};
}

// ======================================================================= EditControl

EditControl::EditControl(Form* form, ControlKind kind, TextView name) : Control(form, kind, name) {}
EditControl::EditControl(Form* form, ControlKind kind, ControlArrayBase* array, int index)
    : Control(form, kind, array, index) {}

void EditControl::resetEditState(bool multiLine) {
    common_ = CommonState{};
    common_.backColor = vbWindowBackground;
    common_.foreColor = vbWindowText;
    e_ = EditState{};
    // A fresh edit control's text is its own name.
    e_.text = Name();
    lines_ = LinesState{};
    lines_.multiLine = multiLine;
}

void EditControl::copyEditState(const EditControl& other) {
    common_ = other.common_;
    e_ = other.e_;
    lines_ = other.lines_;
}

void EditControl::textEdited() {
    changed(Aspect::Contents);
    raise(Event::Change);
}

Status EditControl::setText(forms::Text text) {
    touch();
    return assignText(std::move(text));
}

// assignText skips touch so callers that have already called it can share it. Any real change puts
// the caret at 0 and raises Change.
Status EditControl::assignText(forms::Text text) {
    if (text == e_.text) return {};
    e_.text = std::move(text);
    e_.selStart = 0;
    e_.selLength = 0;
    textEdited();
    return {};
}

Status EditControl::setSelStart(int start) {
    touch();
    auto st = setSelStartOf(e_, start);
    changed(Aspect::Contents);
    return st;
}

Status EditControl::setSelLength(int length) {
    touch();
    auto st = setSelLengthOf(e_, length);
    changed(Aspect::Contents);
    return st;
}

forms::Text EditControl::SelText() const {
    touch();
    return selTextOf(e_);
}

Status EditControl::setSelText(forms::Text text) {
    touch();
    // Change is raised only when the replacement altered the text.
    if (replaceSelection(e_, text)) textEdited();
    return {};
}

Status EditControl::setLocked(bool on) {
    touch();
    // Locked blocks typed characters only; setText and setSelText still change the text.
    e_.locked = on;
    return {};
}

Status EditControl::setMultiLine(bool on) {
    touch();
    lines_.multiLine = on;
    changed(Aspect::Style);
    return {};
}

Status EditControl::setScrollBars(int bars) {
    touch();
    if (!inRange(bars, 0, 3)) return Status(ErrorCode::InvalidPropertyValue);
    lines_.scrollBars = bars;
    changed(Aspect::Style);
    return {};
}

bool EditControl::typeCharacter(char16_t c) {
    if (e_.locked || !applyTypedCharacter(e_, c, lines_.multiLine)) return false;
    textEdited();
    return true;
}

// ======================================================================= TextBox

Status TextBox::setMaxLength(int length) {
    touch();
    // 0 means no limit. A lower limit does not shorten text that is already longer.
    if (length < 0) return Status(ErrorCode::InvalidPropertyValue);
    e_.maxLength = length;
    return {};
}

Status TextBox::setPasswordChar(forms::Text c) {
    touch();
    // At most the first character is kept, and an empty string is accepted.
    if (c.size() > 1) c.resize(1);
    s_.passwordChar = std::move(c);
    changed(Aspect::Style);
    return {};
}

Status TextBox::setAlignment(int alignment) {
    touch();
    if (!inRange(alignment, 0, 2)) return Status(ErrorCode::InvalidPropertyValue);
    s_.alignment = alignment;
    changed(Aspect::Style);
    return {};
}

Status TextBox::setBorderStyle(int style) {
    touch();
    if (!inRange(style, 0, 1)) return Status(ErrorCode::InvalidPropertyValue);
    s_.borderStyle = style;
    changed(Aspect::Style);
    return {};
}

// ======================================================================= PictureBox

float PictureBox::clientOriginX() const {
    // A bordered box's client area starts two pixels in, in twips.
    return s_.borderStyle == 1 ? 2 * app().screen().TwipsPerPixelX() : 0.0f;
}

float PictureBox::ScaleWidth() const {
    touch();
    // Both borders are subtracted and the result is floored at 0: at 15 twips per pixel, a width
    // of 1000 gives 940.
    return std::max(0.0f, common_.width - 2 * clientOriginX());
}

float PictureBox::ScaleHeight() const {
    touch();
    return std::max(0.0f, common_.height - 2 * clientOriginY());
}

void PictureBox::fitToPicture() {
    if (!s_.autoSize || s_.picture.empty()) return;
    const float tpx = app().screen().TwipsPerPixelX();
    const float tpy = app().screen().TwipsPerPixelY();
    // The auto size is the picture's pixel size in twips plus both borders: 32 pixels at 15 twips
    // per pixel with a border gives 480 + 60 = 540.
    common_.width = static_cast<float>(s_.picture.widthPx() * static_cast<double>(tpx)) + 2 * clientOriginX();
    common_.height =
        static_cast<float>(s_.picture.heightPx() * static_cast<double>(tpy)) + 2 * clientOriginY();
    changed(Aspect::Geometry);
}

Status PictureBox::setPicture(forms::Picture picture) {
    touch();
    s_.picture = std::move(picture);
    changed(Aspect::Picture);
    fitToPicture();
    return {};
}

Status PictureBox::setAutoSize(bool on) {
    touch();
    s_.autoSize = on;
    fitToPicture();
    return {};
}

Status PictureBox::setBorderStyle(int style) {
    touch();
    if (!inRange(style, 0, 1)) return Status(ErrorCode::InvalidPropertyValue);
    s_.borderStyle = style;
    changed(Aspect::Style);
    return {};
}

// ======================================================================= Frame

Status Frame::setBorderStyle(int style) {
    touch();
    if (!inRange(style, 0, 1)) return Status(ErrorCode::InvalidPropertyValue);
    s_.borderStyle = style;
    changed(Aspect::Style);
    return {};
}

// ======================================================================= Image

void Image::naturalSize() {
    // A stretched image or one with no picture keeps its size. Otherwise the image takes the
    // picture's natural size, with no border added.
    if (s_.stretch || s_.picture.empty()) return;
    const double tpx = app().screen().TwipsPerPixelX();
    const double tpy = app().screen().TwipsPerPixelY();
    common_.width = static_cast<float>(s_.picture.widthPx() * tpx);
    common_.height = static_cast<float>(s_.picture.heightPx() * tpy);
    changed(Aspect::Geometry);
}

Status Image::setPicture(forms::Picture picture) {
    touch();
    s_.picture = std::move(picture);
    changed(Aspect::Picture);
    naturalSize();
    return {};
}

Status Image::setStretch(bool on) {
    touch();
    s_.stretch = on;
    changed(Aspect::Picture);
    // Turning Stretch off snaps the image back to the picture's size; turning it on keeps the
    // current size.
    naturalSize();
    return {};
}

Status Image::setBorderStyle(int style) {
    touch();
    if (!inRange(style, 0, 1)) return Status(ErrorCode::InvalidPropertyValue);
    s_.borderStyle = style;
    changed(Aspect::Style);
    return {};
}

// ======================================================================= CommandButton

Status CommandButton::setPicture(forms::Picture picture) {
    touch();
    s_.picture = std::move(picture);
    changed(Aspect::Picture);
    return {};
}

Status CommandButton::setDisabledForeColor(Color color) {
    touch();
    s_.disabledForeColor = color;
    changed(Aspect::Colors);
    return {};
}

Status CommandButton::setValue(bool pressed) {
    touch();
    // Only true has an effect, raising Click; the value itself is not stored.
    if (pressed) raise(Event::Click);
    return {};
}

// ======================================================================= CheckBox

Status CheckBox::setValue(int value) {
    touch();
    if (!inRange(value, 0, 2)) return Status(ErrorCode::InvalidPropertyValue);
    // Setting the current value raises no Click.
    if (value == s_.value) return {};
    s_.value = value;
    changed(Aspect::Value);
    raise(Event::Click);
    return {};
}

Status CheckBox::setAlignment(int alignment) {
    touch();
    if (!inRange(alignment, 0, 1)) return Status(ErrorCode::InvalidPropertyValue);
    s_.alignment = alignment;
    changed(Aspect::Style);
    return {};
}

// ======================================================================= OptionButton

void OptionButton::copyStateFrom(const Control& other) {
    ControlOf::copyStateFrom(other);
    s_.value = false; // a copy never takes the group's selection from its original
}

Status OptionButton::setValue(bool selected) {
    touch();
    if (selected == s_.value) return {};
    // Selecting clears every other option button in the same container. Deselecting selects
    // nothing else, and cleared siblings raise no event.
    if (selected && Container()) {
        for (Control* sibling : Container()->children()) {
            if (sibling == this || sibling->kind() != ControlKind::OptionButton) continue;
            auto* other = static_cast<OptionButton*>(sibling);
            if (other->s_.value) {
                other->s_.value = false;
                other->changed(Aspect::Value);
            }
        }
    }
    s_.value = selected;
    changed(Aspect::Value);
    if (selected) raise(Event::Click);
    return {};
}

Status OptionButton::setAlignment(int alignment) {
    touch();
    if (!inRange(alignment, 0, 1)) return Status(ErrorCode::InvalidPropertyValue);
    s_.alignment = alignment;
    changed(Aspect::Style);
    return {};
}

// ======================================================================= ListBox

Status ListBox::AddItem(forms::Text item, std::optional<int> index) {
    touch();
    auto st = addItemTo(s_, std::move(item), index);
    if (st.isOk()) changed(Aspect::Items);
    return st;
}

Status ListBox::RemoveItem(int index) {
    touch();
    auto st = removeItemFrom(s_, index);
    if (st.isOk()) changed(Aspect::Items);
    return st;
}

void ListBox::Clear() {
    touch();
    // Clear resets the whole list state, including the selection and top row, without raising
    // Click.
    s_ = ListBoxState{};
    changed(Aspect::Items);
}

forms::Text ListBox::List(int index) const {
    touch();
    return itemOf(s_, index);
}

Status ListBox::setList(int index, forms::Text item) {
    touch();
    if (index < 0 || index >= static_cast<int>(s_.items.size()))
        return Status(ErrorCode::InvalidPropertyIndex);
    s_.items[static_cast<size_t>(index)] = std::move(item);
    changed(Aspect::Items);
    return {};
}

Status ListBox::setListIndex(int index) {
    touch();
    // -1 clears the selection, and that change raises Click too.
    if (index < -1 || index >= static_cast<int>(s_.items.size()))
        return Status(ErrorCode::InvalidPropertyValue);
    if (index == s_.listIndex) return {};
    s_.listIndex = index;
    changed(Aspect::Value);
    raise(Event::Click);
    return {};
}

Status ListBox::setTopIndex(int index) {
    touch();
    // Any row of a non-empty list, or 0 on an empty one, is accepted.
    if (index < 0 || (index > 0 && index >= static_cast<int>(s_.items.size())))
        return Status(ErrorCode::InvalidPropertyValue);
    s_.topIndex = index;
    changed(Aspect::Items);
    return {};
}

forms::Text ListBox::Text() const {
    touch();
    return itemOf(s_, s_.listIndex);
}

int ListBox::rowAt(float y) const {
    // The row height is the height of an empty string in the control's font: with a line of 195,
    // topIndex 3 and y 400, the row is 3 + 2 = 5 when the list has more than 5 items. Otherwise
    // the result is -1.
    const float line = app().measureText(common_.font, u"", 0).height;
    if (line <= 0 || y < 0) return -1;
    const int row = s_.topIndex + static_cast<int>(std::floor(y / line));
    return row < static_cast<int>(s_.items.size()) ? row : -1;
}

// ======================================================================= ComboBox

Status ComboBox::setStyle(int style) {
    touch();
    if (!inRange(style, 0, 2)) return Status(ErrorCode::InvalidPropertyValue);
    s_.style = style;
    // Style 2 is the style in which this code refuses typing and free text, so its text is forced
    // to the selected item's text.
    if (style == 2) {
        e_.text = itemOf(s_.list, s_.list.listIndex);
        e_.selStart = e_.selLength = 0;
    }
    changed(Aspect::Style);
    return {};
}

void ComboBox::textEdited() {
    // Editing the text away from the selected item's text drops the selection.
    if (s_.list.listIndex >= 0 && itemOf(s_.list, s_.list.listIndex) != e_.text) {
        s_.list.listIndex = -1;
        changed(Aspect::Value);
    }
    EditControl::textEdited();
}

Status ComboBox::setText(forms::Text text) {
    touch();
    if (s_.style == 2) {
        // In style 2 the text must equal an item exactly. The first match is selected through
        // setListIndex, which raises Click; no match fails.
        const auto it = std::find(s_.list.items.begin(), s_.list.items.end(), text);
        if (it == s_.list.items.end()) return Status(ErrorCode::ReadOnlyProperty);
        return setListIndex(static_cast<int>(it - s_.list.items.begin()));
    }
    return assignText(std::move(text));
}

Status ComboBox::setSelText(forms::Text text) {
    touch();
    if (s_.style == 2) return Status(ErrorCode::ReadOnlyProperty);
    if (replaceSelection(e_, text)) textEdited();
    return {};
}

Status ComboBox::AddItem(forms::Text item, std::optional<int> index) {
    touch();
    auto st = addItemTo(s_.list, std::move(item), index);
    if (st.isOk()) changed(Aspect::Items);
    return st;
}

Status ComboBox::RemoveItem(int index) {
    touch();
    auto st = removeItemFrom(s_.list, index);
    if (st.isOk()) changed(Aspect::Items);
    return st;
}

void ComboBox::Clear() {
    touch();
    s_.list = ListState{};
    // In style 2 the text mirrors the selection, so clearing the list also empties the text.
    if (s_.style == 2) e_.text.clear();
    changed(Aspect::Items);
}

forms::Text ComboBox::List(int index) const {
    touch();
    return itemOf(s_.list, index);
}

Status ComboBox::setList(int index, forms::Text item) {
    touch();
    if (index < 0 || index >= static_cast<int>(s_.list.items.size()))
        return Status(ErrorCode::InvalidPropertyIndex);
    s_.list.items[static_cast<size_t>(index)] = std::move(item);
    changed(Aspect::Items);
    return {};
}

Status ComboBox::setListIndex(int index) {
    touch();
    if (index < -1 || index >= static_cast<int>(s_.list.items.size()))
        return Status(ErrorCode::InvalidPropertyValue);
    if (index == s_.list.listIndex) return {};
    s_.list.listIndex = index;
    // The text is set directly here, so only Click is raised, not Change; -1 empties the text.
    e_.text = index >= 0 ? s_.list.items[static_cast<size_t>(index)] : forms::Text();
    // The chosen item's text stands selected in the edit part, as the window system leaves it.
    e_.selStart = 0;
    e_.selLength = static_cast<int>(e_.text.size());
    changed(Aspect::Value);
    changed(Aspect::Contents);
    raise(Event::Click);
    return {};
}

bool ComboBox::typeCharacter(char16_t c) {
    // Style 2 ignores typed characters.
    return s_.style != 2 && EditControl::typeCharacter(c);
}

// ======================================================================= Line

Status Line::setX1(float v) {
    touch();
    // Line endpoints take any value without validation.
    s_.x1 = v;
    changed(Aspect::Geometry);
    return {};
}
Status Line::setY1(float v) {
    touch();
    s_.y1 = v;
    changed(Aspect::Geometry);
    return {};
}
Status Line::setX2(float v) {
    touch();
    s_.x2 = v;
    changed(Aspect::Geometry);
    return {};
}
Status Line::setY2(float v) {
    touch();
    s_.y2 = v;
    changed(Aspect::Geometry);
    return {};
}

Status Line::setBorderColor(Color c) {
    touch();
    if (!isValidColor(c)) return Status(ErrorCode::InvalidPropertyValue);
    s_.borderColor = c;
    changed(Aspect::Colors);
    return {};
}

Status Line::setBorderWidth(int width) {
    touch();
    // The border width must be from 1 to 8192.
    if (!inRange(width, 1, 8192)) return Status(ErrorCode::InvalidPropertyValue);
    s_.borderWidth = width;
    changed(Aspect::Style);
    return {};
}

Status Line::setBorderStyle(int style) {
    touch();
    if (!inRange(style, 0, 6)) return Status(ErrorCode::InvalidPropertyValue);
    s_.borderStyle = style;
    changed(Aspect::Style);
    return {};
}

// ======================================================================= Shape

Status Shape::setShapeKind(int shape) {
    touch();
    if (!inRange(shape, 0, 5)) return Status(ErrorCode::InvalidPropertyValue);
    s_.shape = shape;
    changed(Aspect::Style);
    return {};
}

Status Shape::setBackStyle(int style) {
    touch();
    if (!inRange(style, 0, 1)) return Status(ErrorCode::InvalidPropertyValue);
    s_.backStyle = style;
    changed(Aspect::Colors);
    return {};
}

Status Shape::setBorderColor(Color c) {
    touch();
    if (!isValidColor(c)) return Status(ErrorCode::InvalidPropertyValue);
    s_.borderColor = c;
    changed(Aspect::Colors);
    return {};
}

Status Shape::setBorderStyle(int style) {
    touch();
    if (!inRange(style, 0, 6)) return Status(ErrorCode::InvalidPropertyValue);
    s_.borderStyle = style;
    changed(Aspect::Style);
    return {};
}

Status Shape::setBorderWidth(int width) {
    touch();
    if (!inRange(width, 1, 8192)) return Status(ErrorCode::InvalidPropertyValue);
    s_.borderWidth = width;
    changed(Aspect::Style);
    return {};
}

Status Shape::setFillColor(Color c) {
    touch();
    if (!isValidColor(c)) return Status(ErrorCode::InvalidPropertyValue);
    s_.fillColor = c;
    changed(Aspect::Colors);
    return {};
}

Status Shape::setFillStyle(int style) {
    touch();
    if (!inRange(style, 0, 7)) return Status(ErrorCode::InvalidPropertyValue);
    s_.fillStyle = style;
    changed(Aspect::Colors);
    return {};
}

// ======================================================================= ScrollBar

int ScrollBar::clampValue(int v) const {
    // Min may exceed Max on a reversed bar, so clamping uses the smaller and larger of the two:
    // with min 10 and max 0, 15 becomes 10.
    const int lo = std::min(s_.min, s_.max);
    const int hi = std::max(s_.min, s_.max);
    return std::clamp(v, lo, hi);
}

namespace {
constexpr bool isScrollNumber(int v) {
    // Min and Max each accept any value from -32768 to 32767.
    return v >= -32768 && v <= 32767;
}
} // namespace

Status ScrollBar::setMin(int v) {
    touch();
    if (!isScrollNumber(v)) return Status(ErrorCode::InvalidPropertyValue);
    s_.min = v;
    changed(Aspect::Value);
    // A new Min pulls the value into range and raises Change only when the value actually moved.
    const int clamped = clampValue(s_.value);
    if (clamped != s_.value) {
        s_.value = clamped;
        raise(Event::Change);
    }
    return {};
}

Status ScrollBar::setMax(int v) {
    touch();
    if (!isScrollNumber(v)) return Status(ErrorCode::InvalidPropertyValue);
    s_.max = v;
    changed(Aspect::Value);
    const int clamped = clampValue(s_.value);
    if (clamped != s_.value) {
        s_.value = clamped;
        raise(Event::Change);
    }
    return {};
}

Status ScrollBar::setValue(int v) {
    touch();
    // An out-of-range value is refused here, while setMin and setMax move the value into range
    // instead.
    if (clampValue(v) != v) return Status(ErrorCode::InvalidPropertyValue);
    if (v == s_.value) return {};
    s_.value = v;
    changed(Aspect::Value);
    raise(Event::Change);
    return {};
}

Status ScrollBar::setSmallChange(int v) {
    touch();
    if (!inRange(v, 0, 32767)) return Status(ErrorCode::InvalidPropertyValue);
    s_.smallChange = v;
    return {};
}

Status ScrollBar::setLargeChange(int v) {
    touch();
    if (!inRange(v, 0, 32767)) return Status(ErrorCode::InvalidPropertyValue);
    s_.largeChange = v;
    return {};
}

void ScrollBar::stepBy(int steps, bool large) {
    // On a reversed bar a positive step moves toward Max by lowering the value: with min 100, max
    // 0, value 50 and small change 5, one step gives 45.
    const int direction = s_.max >= s_.min ? 1 : -1;
    const long long target =
        static_cast<long long>(s_.value) +
        static_cast<long long>(steps) * (large ? s_.largeChange : s_.smallChange) * direction;
    // The wide sum cannot overflow. Capping it at ±40000 before the cast keeps it in int range
    // while covering -32768 to 32767: with value 0, 3 large steps of 10 and max 20, the target is
    // 30 and clamps to 20.
    const int v = clampValue(static_cast<int>(std::clamp<long long>(target, -40000, 40000)));
    if (v == s_.value) return;
    s_.value = v;
    changed(Aspect::Value);
    raise(Event::Change);
}

void ScrollBar::dragThumbTo(int value) {
    const int v = clampValue(value);
    if (v == s_.value) return;
    s_.value = v;
    changed(Aspect::Value);
    raise(Event::Scroll);
    // The Scroll handler may have unloaded this element, and in that case Change is not raised.
    if (!alive()) return;
    raise(Event::Change);
}

// ======================================================================= Timer

Timer::~Timer() {
    // The clock callback captures this, so it is cancelled before the object goes away.
    if (pending_) app().clock().cancel(pending_);
}

void Timer::resetState() {
    stop();
    ControlOf::resetState();
}

void Timer::stop() {
    if (pending_) {
        app().clock().cancel(pending_);
        pending_ = 0;
    }
    // The timer is also removed from the application's held list, so a tick held during a modal
    // loop does not run after stop.
    auto& held = app().heldTimers_;
    held.erase(std::remove(held.begin(), held.end(), this), held.end());
}

void Timer::restart() {
    stop();
    // A timer with interval 0, disabled, unloaded or after the application ends stays stopped.
    // Milliseconds become microseconds: 250 becomes 250000.
    if (!windowLoaded() || !alive() || !common_.enabled || s_.interval <= 0 || app().ended()) return;
    pending_ = app().clock().schedule(static_cast<Micros>(s_.interval) * 1000, [this] { due(); });
}

void Timer::due() {
    // This callback has fired, so its handle is cleared before any check.
    pending_ = 0;
    if (!windowLoaded() || !alive() || !common_.enabled || s_.interval <= 0 || app().ended()) return;
    // While a modal loop runs, the tick is handed to the application to hold and nothing is
    // rescheduled.
    if (app().modalDepth() > 0) {
        app().holdTimer(this);
        return;
    }
    // The tick runs inside the application's boundary, which the header says catches Failure.
    app().boundary([this] { tick(); }, "timer");
}

void Timer::tick() {
    raise(Event::Timer);
    // The next tick counts from now, unless the handler restarted or stopped the timer itself.
    if (pending_ == 0 && windowLoaded() && alive() && common_.enabled && s_.interval > 0 && !app().ended()) {
        const auto& held = app().heldTimers_;
        if (std::find(held.begin(), held.end(), this) == held.end())
            pending_ = app().clock().schedule(static_cast<Micros>(s_.interval) * 1000, [this] { due(); });
    }
}

Status Timer::setInterval(int ms) {
    touch();
    // Any interval from 0 to 65535 is accepted; 0 leaves the timer stopped after restart.
    if (!inRange(ms, 0, 65535)) return Status(ErrorCode::InvalidPropertyValue);
    s_.interval = ms;
    restart();
    return {};
}

Status Timer::setEnabled(bool enabled) {
    touch();
    // Setting Enabled, even to its current value, restarts the count from now.
    common_.enabled = enabled;
    restart();
    return {};
}

void Timer::onTimer(std::function<void()> fn) {
    // This handler belongs to a single timer, apart from any array's shared handler.
    ownHandlers()[Event::Timer] = [fn = std::move(fn)](EventArgs&) { fn(); };
}

// ======================================================================= Menu

void Menu::resetState() {
    ControlOf::resetState();
    parent_ = nullptr;
    items_.clear();
}

Status Menu::setChecked(bool on) {
    touch();
    s_.checked = on;
    changed(Aspect::Value);
    return {};
}

void Menu::unlinkFromParent() {
    if (!parent_) return;
    auto& v = parent_->items_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    parent_->changed(Aspect::Items);
    parent_ = nullptr;
}

Status Menu::setParentMenu(Menu& parent) {
    touch();
    // The walk goes up from the new parent. It refuses the parent when this menu is among its
    // ancestors, itself included, since that would form a cycle, or when any ancestor is on
    // another form. With A over B, A.setParentMenu(B) reaches A and fails.
    for (const Menu* m = &parent; m; m = m->parent_)
        if (m == this || &m->form() != &form()) return Status(ErrorCode::InvalidPropertyValue);
    // Unlinking first means the menu never appears under two parents, and it joins the new parent
    // last.
    unlinkFromParent();
    parent_ = &parent;
    parent.items_.push_back(this);
    parent.changed(Aspect::Items);
    return {};
}

// ======================================================================= RichTextBox

Status RichTextBox::LoadFile(forms::Text path) {
    touch();
    const auto& hooks = app().richTextFiles();
    // No load hook, or a hook that returns nothing, gives PathAccess.
    if (!hooks.load) return Status(ErrorCode::PathAccess);
    auto text = hooks.load(app().resolvePath(path));
    if (!text) return Status(ErrorCode::PathAccess);
    // FileName changes only after a successful read. setText then resets the caret and raises
    // Change if the text differs.
    s_.fileName = std::move(path);
    return setText(std::move(*text));
}

Status RichTextBox::SaveFile(forms::Text path) {
    touch();
    const auto& hooks = app().richTextFiles();
    // A failed save leaves FileName as it was.
    if (!hooks.save || !hooks.save(app().resolvePath(path), e_.text)) return Status(ErrorCode::PathAccess);
    s_.fileName = std::move(path);
    return {};
}

// ======================================================================= CommonDialog

Status CommonDialog::setColor(forms::Color c) {
    touch();
    if (!isValidColor(c)) return Status(ErrorCode::InvalidPropertyValue);
    s_.color = c;
    return {};
}

Status CommonDialog::setFontName(forms::Text name) {
    touch();
    s_.font.name = std::move(name);
    return {};
}

Status CommonDialog::setFontSize(float size) {
    touch();
    // The negated form also refuses NaN, which fails every comparison.
    if (!(size > 0 && size <= 2160)) return Status(ErrorCode::InvalidPropertyValue);
    s_.font.size = size;
    return {};
}

Status CommonDialog::setFontBold(bool b) {
    touch();
    s_.font.bold = b;
    return {};
}

Status CommonDialog::setFontItalic(bool b) {
    touch();
    s_.font.italic = b;
    return {};
}

Status CommonDialog::setFontUnderline(bool b) {
    touch();
    s_.font.underline = b;
    return {};
}

Status CommonDialog::setFlags(int flags) {
    touch();
    // Flags are stored without validation.
    s_.flags = flags;
    return {};
}

bool CommonDialog::ShowColor() {
    touch();
    auto c = app().ShowColorDialog(s_.color);
    // A cancelled dialog leaves the color unchanged and returns false.
    if (!c) return false;
    s_.color = *c;
    return true;
}

bool CommonDialog::ShowFont() {
    touch();
    auto f = app().ShowFontDialog(s_.font);
    // A cancelled font dialog leaves the font unchanged and returns false.
    if (!f) return false;
    s_.font = *f;
    return true;
}

} // namespace forms
