// The controls of the toolkit. Each class exposes the properties, methods and events the windows use,
// by their design names; every one of them is also reachable by name through Control::get/set.
//
// Controls are members of their window class, constructed with the window and their name:
//     forms::Label Label2{this, u"Label2"};
// and get their design properties in the window's design step (see form.h).
#pragma once

#include "forms/control.h"

#include <functional>
#include <optional>
#include <vector>

namespace forms {

class Menu;

namespace detail {
template <class State>
concept StateWithCaption = requires(State& s) {
    s.caption;
};
template <class State>
concept EditStateDefaults = requires {
    State::kMultiLine;
};
} // namespace detail

// The skeleton every control class shares: the two constructors (a member of its window, an element of
// a control array), both starting from the class's defaults; resetState and copyStateFrom over the
// common properties and the class's own properties `s_`. `Derived` names its kind in kKind; `State`
// holds its own properties with their defaults, and may name the class's defaults of common properties:
//     static constexpr Color kBackColor, kForeColor;  // colours the class starts with
//     static constexpr bool kMultiLine;               // an edit control's MultiLine as it starts
// A state with a `caption` starts it as the control's name and gets Caption and setCaption.
// A class with more to reset or copy overrides resetState/copyStateFrom and calls these first; the
// constructors run only this base's reset (the derived members are not built yet).
template <class Derived, class State, class Base = Control> class ControlOf : public Base {
public:
    ControlOf(Form* form, TextView name) : ControlOf(form, Derived::kKind, name) {}
    ControlOf(Form* form, ControlArrayBase* array, int index)
        : ControlOf(form, Derived::kKind, array, index) {}

    const Text& Caption() const requires detail::StateWithCaption<State> {
        return this->onceLoaded(s_.caption);
    }
    Status setCaption(Text caption) requires detail::StateWithCaption<State> {
        this->touch();
        s_.caption = std::move(caption);
        this->changed(Aspect::Contents);
        return {};
    }

protected:
    // For a class whose state serves several kinds (the scroll bars).
    ControlOf(Form* form, ControlKind kind, TextView name) : Base(form, kind, name) {
        ControlOf::resetState();
    }
    ControlOf(Form* form, ControlKind kind, ControlArrayBase* array, int index)
        : Base(form, kind, array, index) {
        ControlOf::resetState();
    }

    void resetState() override {
        if constexpr (detail::EditStateDefaults<State>)
            this->resetEditState(State::kMultiLine);
        else
            this->common_ = {};
        if constexpr (requires { State::kBackColor; }) this->common_.backColor = State::kBackColor;
        if constexpr (requires { State::kForeColor; }) this->common_.foreColor = State::kForeColor;
        s_ = State{};
        if constexpr (detail::StateWithCaption<State>) s_.caption = this->Name();
    }

    void copyStateFrom(const Control& other) override {
        const auto& from = static_cast<const Derived&>(other);
        if constexpr (detail::EditStateDefaults<State>)
            this->copyEditState(from);
        else
            this->common_ = from.common_;
        s_ = from.s_;
    }

    State s_;
};

struct LabelState {
    Text caption;
    bool autoSize = false;
    bool wordWrap = false;
    int backStyle = 1;
    int borderStyle = 0;
    int alignment = 0;
};

// A text on the window, drawn by its container (no native view). A transparent label still takes the
// mouse over its rectangle. With AutoSize the label takes its size from the backend's text measure: the
// width and height of its text, or with WordWrap the height of its text wrapped at its width.
class Label final : public ControlOf<Label, LabelState> {
public:
    static constexpr ControlKind kKind = ControlKind::Label;

    using ControlOf::ControlOf;

    FORMS_EXPOSE_GEOMETRY
    FORMS_EXPOSE_COLORS
    FORMS_EXPOSE_FONT
    FORMS_EXPOSE_MOUSE

    // Raises Change when the caption changes.
    Status setCaption(Text caption);
    bool AutoSize() const { return onceLoaded(s_.autoSize); }
    Status setAutoSize(bool on);
    bool WordWrap() const { return onceLoaded(s_.wordWrap); }
    Status setWordWrap(bool on);
    // 0 transparent, 1 opaque.
    int BackStyle() const { return onceLoaded(s_.backStyle); }
    Status setBackStyle(int style);
    // 0 none, 1 fixed single.
    int BorderStyle() const { return onceLoaded(s_.borderStyle); }
    Status setBorderStyle(int style);
    // 0 left, 1 right, 2 centre.
    int Alignment() const { return onceLoaded(s_.alignment); }
    Status setAlignment(int alignment);

    const PropertyTable& properties() const override;

protected:
    void sizeChanged() override;
    void fontChanged() override { fit(); }

private:
    void fit();
};

// Selection and editing shared by the text box, the combo box's edit part and the rich-text box.
struct EditState {
    Text text;
    int selStart = 0;
    int selLength = 0;
    int maxLength = 0; // 0: no limit on typing
    bool locked = false;
};

// The edit part of the text box, the combo box and the rich-text box: the text, the selection, Locked and
// the edit a typed character makes. Every change of the text, from code or typed, raises Change.
class EditControl : public Control {
public:
    const forms::Text& Text() const { return onceLoaded(e_.text); }
    virtual Status setText(forms::Text text);
    int SelStart() const { return onceLoaded(e_.selStart); }
    // Places the caret (0-based); a value past the end goes to the end. Clears the selection.
    Status setSelStart(int start);
    int SelLength() const { return onceLoaded(e_.selLength); }
    Status setSelLength(int length);
    forms::Text SelText() const;
    // Replaces the selection (raises Change when the text changes).
    virtual Status setSelText(forms::Text text);
    bool Locked() const { return onceLoaded(e_.locked); }
    Status setLocked(bool on);

    // The edit a typed character makes (the character reached the box after KeyPress): inserts it over
    // the selection, Backspace (8) deletes, Enter (13) breaks the line in a multi-line box. Returns true
    // when the text changed (Change has then been raised). A locked box takes nothing.
    virtual bool typeCharacter(char16_t c);

    bool canTakeFocus() const override { return true; }

protected:
    EditControl(Form* form, ControlKind kind, TextView name);
    EditControl(Form* form, ControlKind kind, ControlArrayBase* array, int index);

    // The design defaults of an edit box: window colours, the control's name as its text, nothing
    // selected; `multiLine` as the class starts.
    void resetEditState(bool multiLine);
    void copyEditState(const EditControl& other);
    // Sets the text as setText does, without loading the window (the caller has).
    Status assignText(forms::Text text);
    // Runs after every change of the text: updates the view and raises Change.
    virtual void textEdited();

    // Lines and scroll bars, made public by the text box and the rich-text box.
    bool MultiLine() const { return onceLoaded(lines_.multiLine); }
    Status setMultiLine(bool on);
    // 0 none, 1 horizontal, 2 vertical, 3 both.
    int ScrollBars() const { return onceLoaded(lines_.scrollBars); }
    Status setScrollBars(int bars);

    EditState e_;

private:
    struct LinesState {
        bool multiLine = false;
        int scrollBars = 0;
    } lines_;
};

struct TextBoxState {
    static constexpr bool kMultiLine = false;
    forms::Text passwordChar;
    int alignment = 0;
    int borderStyle = 1;
};

// A box the learner types into (a native view). Typing goes through KeyDown, KeyPress (which may
// swallow or change the character), the edit, Change, KeyUp. Setting Text from code raises Change when
// the text changes.
class TextBox final : public ControlOf<TextBox, TextBoxState, EditControl> {
public:
    static constexpr ControlKind kKind = ControlKind::TextBox;

    using ControlOf::ControlOf;

    FORMS_EXPOSE_GEOMETRY
    FORMS_EXPOSE_COLORS
    FORMS_EXPOSE_FONT
    FORMS_EXPOSE_MOUSE
    FORMS_EXPOSE_FOCUS

    int MaxLength() const { return onceLoaded(e_.maxLength); }
    Status setMaxLength(int length);
    using EditControl::MultiLine;
    using EditControl::setMultiLine;
    // "" or one character shown in place of each typed character.
    const forms::Text& PasswordChar() const { return onceLoaded(s_.passwordChar); }
    Status setPasswordChar(forms::Text c);
    using EditControl::ScrollBars;
    using EditControl::setScrollBars;
    int Alignment() const { return onceLoaded(s_.alignment); }
    Status setAlignment(int alignment);
    int BorderStyle() const { return onceLoaded(s_.borderStyle); }
    Status setBorderStyle(int style);

    const PropertyTable& properties() const override;
};

struct PictureBoxState {
    forms::Picture picture;
    bool autoSize = false;
    int borderStyle = 1;
};

// A container with a native view; it clips its children. It does not take the focus by a click, only by
// SetFocus (then it receives keys).
class PictureBox final : public ControlOf<PictureBox, PictureBoxState> {
public:
    static constexpr ControlKind kKind = ControlKind::PictureBox;

    using ControlOf::ControlOf;

    FORMS_EXPOSE_GEOMETRY
    FORMS_EXPOSE_COLORS
    FORMS_EXPOSE_FONT
    FORMS_EXPOSE_MOUSE
    FORMS_EXPOSE_FOCUS

    const forms::Picture& Picture() const { return onceLoaded(s_.picture); }
    Status setPicture(forms::Picture picture);
    // Sizes the box to its picture (plus the border).
    bool AutoSize() const { return onceLoaded(s_.autoSize); }
    Status setAutoSize(bool on);
    // 0 none, 1 fixed single (a 2-pixel border inside the box).
    int BorderStyle() const { return onceLoaded(s_.borderStyle); }
    Status setBorderStyle(int style);
    // The inner size, where the children stand.
    float ScaleWidth() const;
    float ScaleHeight() const;

    float clientOriginX() const override;
    float clientOriginY() const override { return clientOriginX(); }
    bool canTakeFocus() const override { return true; }
    const PropertyTable& properties() const override;

private:
    void fitToPicture();
};

struct FrameState {
    Text caption;
    int borderStyle = 1;
};

// A container with a caption and a border; its children stand in its own coordinates from its top-left
// corner. It never takes the focus.
class Frame final : public ControlOf<Frame, FrameState> {
public:
    static constexpr ControlKind kKind = ControlKind::Frame;

    using ControlOf::ControlOf;

    FORMS_EXPOSE_GEOMETRY
    FORMS_EXPOSE_COLORS
    FORMS_EXPOSE_FONT
    FORMS_EXPOSE_MOUSE

    int BorderStyle() const { return onceLoaded(s_.borderStyle); }
    Status setBorderStyle(int style);

    const PropertyTable& properties() const override;
};

struct ImageState {
    forms::Picture picture;
    bool stretch = false;
    int borderStyle = 0;
};

// A picture drawn by its container. Without Stretch it has its picture's natural size: the pixels times
// the screen's twips per pixel (15 × s), so that the picture keeps its pixel size at any screen scale.
class Image final : public ControlOf<Image, ImageState> {
public:
    static constexpr ControlKind kKind = ControlKind::Image;

    using ControlOf::ControlOf;

    FORMS_EXPOSE_GEOMETRY
    FORMS_EXPOSE_MOUSE

    const forms::Picture& Picture() const { return onceLoaded(s_.picture); }
    Status setPicture(forms::Picture picture);
    bool Stretch() const { return onceLoaded(s_.stretch); }
    // Switching Stretch off gives the image its picture's natural size again.
    Status setStretch(bool on);
    int BorderStyle() const { return onceLoaded(s_.borderStyle); }
    Status setBorderStyle(int style);

    const PropertyTable& properties() const override;

private:
    void naturalSize();
};

struct CommandButtonState {
    Text caption;
    forms::Picture picture;
    Color disabledForeColor = vbGrayText;
};

// The owner-drawn push button: a caption or a picture, and a disabled look (DisabledLook is true while
// the button draws itself disabled, its caption in DisabledForeColor).
class CommandButton final : public ControlOf<CommandButton, CommandButtonState> {
public:
    static constexpr ControlKind kKind = ControlKind::CommandButton;

    using ControlOf::ControlOf;

    FORMS_EXPOSE_GEOMETRY
    FORMS_EXPOSE_COLORS
    FORMS_EXPOSE_FONT
    FORMS_EXPOSE_MOUSE
    FORMS_EXPOSE_FOCUS

    const forms::Picture& Picture() const { return onceLoaded(s_.picture); }
    Status setPicture(forms::Picture picture);
    bool DisabledLook() const {
        touch();
        return !common_.enabled;
    }
    // The caption's colour while the button is disabled (the system's grey text unless the design says).
    Color DisabledForeColor() const { return onceLoaded(s_.disabledForeColor); }
    Status setDisabledForeColor(Color color);
    // Setting Value to True presses the button from code: its Click runs.
    Status setValue(bool pressed);

    bool canTakeFocus() const override { return true; }
    const PropertyTable& properties() const override;
};

struct CheckBoxState {
    Text caption;
    int value = 0;
    int alignment = 0;
};

// A check box: Value 0 unticked, 1 ticked, 2 greyed. A change of Value, by the learner or by code, raises
// Click.
class CheckBox final : public ControlOf<CheckBox, CheckBoxState> {
public:
    static constexpr ControlKind kKind = ControlKind::CheckBox;

    using ControlOf::ControlOf;

    FORMS_EXPOSE_GEOMETRY
    FORMS_EXPOSE_COLORS
    FORMS_EXPOSE_FONT
    FORMS_EXPOSE_MOUSE
    FORMS_EXPOSE_FOCUS

    int Value() const { return onceLoaded(s_.value); }
    Status setValue(int value);
    int Alignment() const { return onceLoaded(s_.alignment); }
    Status setAlignment(int alignment);

    bool canTakeFocus() const override { return true; }
    const PropertyTable& properties() const override;
};

struct OptionButtonState {
    Text caption;
    bool value = false;
    int alignment = 0;
};

// An option button. The option buttons of one container form a group: selecting one (by the learner or
// by code) clears the others and raises Click on the one selected; selecting the one already selected
// raises nothing.
class OptionButton final : public ControlOf<OptionButton, OptionButtonState> {
public:
    static constexpr ControlKind kKind = ControlKind::OptionButton;

    using ControlOf::ControlOf;

    FORMS_EXPOSE_GEOMETRY
    FORMS_EXPOSE_COLORS
    FORMS_EXPOSE_FONT
    FORMS_EXPOSE_MOUSE
    FORMS_EXPOSE_FOCUS

    bool Value() const { return onceLoaded(s_.value); }
    Status setValue(bool selected);
    int Alignment() const { return onceLoaded(s_.alignment); }
    Status setAlignment(int alignment);

    bool canTakeFocus() const override { return true; }
    const PropertyTable& properties() const override;

protected:
    void copyStateFrom(const Control& other) override;
};

// The list of a list box or a combo box.
struct ListState {
    std::vector<Text> items;
    int listIndex = -1;
    int topIndex = 0;
};

struct ListBoxState : ListState {
    static constexpr Color kBackColor = vbWindowBackground;
    static constexpr Color kForeColor = vbWindowText;
};

// A list box. Setting ListIndex (by code or by a click on a row) raises Click when it changes.
class ListBox final : public ControlOf<ListBox, ListBoxState> {
public:
    static constexpr ControlKind kKind = ControlKind::ListBox;

    using ControlOf::ControlOf;

    FORMS_EXPOSE_GEOMETRY
    FORMS_EXPOSE_COLORS
    FORMS_EXPOSE_FONT
    FORMS_EXPOSE_MOUSE
    FORMS_EXPOSE_FOCUS

    // Adds an item at the end, or before position `index` (0 to ListCount).
    Status AddItem(forms::Text item, std::optional<int> index = {});
    Status RemoveItem(int index);
    void Clear();
    // The item at `index`; "" outside the list.
    forms::Text List(int index) const;
    Status setList(int index, forms::Text item);
    int ListCount() const {
        touch();
        return static_cast<int>(s_.items.size());
    }
    int ListIndex() const { return onceLoaded(s_.listIndex); }
    // -1 selects nothing; an index outside the list is refused.
    Status setListIndex(int index);
    int TopIndex() const { return onceLoaded(s_.topIndex); }
    Status setTopIndex(int index);
    // The selected item ("" with nothing selected).
    forms::Text Text() const;

    // The row under a point of the list (twips from its top), -1 below the last row.
    int rowAt(float y) const;

    bool canTakeFocus() const override { return true; }
    const PropertyTable& properties() const override;
};

struct ComboBoxState {
    static constexpr bool kMultiLine = false;
    ListState list;
    int style = 0;
};

// A combo box: Style 0 a drop-down list with an editable text, 1 a simple combo, 2 a drop-down list
// without edit. Choosing a row (ListIndex) sets the text and raises Click; a change of the text (typed
// or set by code) raises Change. The combo box has no mouse events of its own.
class ComboBox final : public ControlOf<ComboBox, ComboBoxState, EditControl> {
public:
    static constexpr ControlKind kKind = ControlKind::ComboBox;

    using ControlOf::ControlOf;

    FORMS_EXPOSE_GEOMETRY
    FORMS_EXPOSE_COLORS
    FORMS_EXPOSE_FONT
    FORMS_EXPOSE_MOUSE
    FORMS_EXPOSE_FOCUS

    int Style() const { return onceLoaded(s_.style); }
    Status setStyle(int style);
    // Style 2 accepts only the text of an item (it selects that item).
    Status setText(forms::Text text) override;
    // Style 2 refuses it.
    Status setSelText(forms::Text text) override;

    Status AddItem(forms::Text item, std::optional<int> index = {});
    Status RemoveItem(int index);
    void Clear();
    forms::Text List(int index) const;
    Status setList(int index, forms::Text item);
    int ListCount() const {
        touch();
        return static_cast<int>(s_.list.items.size());
    }
    int ListIndex() const { return onceLoaded(s_.list.listIndex); }
    Status setListIndex(int index);

    // The edit of a typed character (style 0 and 1 only); see EditControl::typeCharacter.
    bool typeCharacter(char16_t c) override;

    const PropertyTable& properties() const override;

protected:
    // An edited text no longer names the chosen item: the choice is dropped.
    void textEdited() override;
};

struct LineState {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Color borderColor = vbWindowText;
    int borderWidth = 1;
    int borderStyle = 1;
};

// A line between two points of its container, drawn by the container. It has no position or size of
// its own and takes no mouse input.
class Line final : public ControlOf<Line, LineState> {
public:
    static constexpr ControlKind kKind = ControlKind::Line;

    using ControlOf::ControlOf;

    using Control::Refresh;
    using Control::ZOrder;

    float X1() const { return onceLoaded(s_.x1); }
    float Y1() const { return onceLoaded(s_.y1); }
    float X2() const { return onceLoaded(s_.x2); }
    float Y2() const { return onceLoaded(s_.y2); }
    Status setX1(float v);
    Status setY1(float v);
    Status setX2(float v);
    Status setY2(float v);
    Color BorderColor() const { return onceLoaded(s_.borderColor); }
    Status setBorderColor(Color c);
    // Width in pixels, at least 1.
    int BorderWidth() const { return onceLoaded(s_.borderWidth); }
    Status setBorderWidth(int width);
    // 0 transparent, 1 solid, 2 dash ... 6 inside solid.
    int BorderStyle() const { return onceLoaded(s_.borderStyle); }
    Status setBorderStyle(int style);

    const PropertyTable& properties() const override;
};

struct ShapeState {
    static constexpr Color kBackColor = vbWindowBackground;
    int shape = 0;
    int backStyle = 0;
    Color borderColor = vbWindowText;
    int borderStyle = 1;
    int borderWidth = 1;
    Color fillColor = 0;
    int fillStyle = 1;
};

// A rectangle, square, oval, circle or rounded shape drawn by its container; no mouse input.
class Shape final : public ControlOf<Shape, ShapeState> {
public:
    static constexpr ControlKind kKind = ControlKind::Shape;

    using ControlOf::ControlOf;

    FORMS_EXPOSE_GEOMETRY
    using Control::BackColor;
    using Control::setBackColor;

    // 0 rectangle, 1 square, 2 oval, 3 circle, 4 rounded rectangle, 5 rounded square.
    int ShapeKind() const { return onceLoaded(s_.shape); }
    Status setShapeKind(int shape);
    int BackStyle() const { return onceLoaded(s_.backStyle); }
    Status setBackStyle(int style);
    Color BorderColor() const { return onceLoaded(s_.borderColor); }
    Status setBorderColor(Color c);
    int BorderStyle() const { return onceLoaded(s_.borderStyle); }
    Status setBorderStyle(int style);
    int BorderWidth() const { return onceLoaded(s_.borderWidth); }
    Status setBorderWidth(int width);
    Color FillColor() const { return onceLoaded(s_.fillColor); }
    Status setFillColor(Color c);
    // 0 solid, 1 transparent, 2..7 hatches.
    int FillStyle() const { return onceLoaded(s_.fillStyle); }
    Status setFillStyle(int style);

    const PropertyTable& properties() const override;
};

struct ScrollBarState {
    int min = 0;
    int max = 32767;
    int value = 0;
    int smallChange = 1;
    int largeChange = 1;
};

// A horizontal or vertical scroll bar. Value lies between Min and Max (Min may exceed Max); a change of
// Value, by code or by the learner, raises Change; dragging the thumb raises Scroll first.
class ScrollBar : public ControlOf<ScrollBar, ScrollBarState> {
public:
    FORMS_EXPOSE_GEOMETRY
    FORMS_EXPOSE_MOUSE
    FORMS_EXPOSE_FOCUS

    int Min() const { return onceLoaded(s_.min); }
    int Max() const { return onceLoaded(s_.max); }
    int Value() const { return onceLoaded(s_.value); }
    int SmallChange() const { return onceLoaded(s_.smallChange); }
    int LargeChange() const { return onceLoaded(s_.largeChange); }
    Status setMin(int v);
    Status setMax(int v);
    Status setValue(int v);
    Status setSmallChange(int v);
    Status setLargeChange(int v);

    // The learner moves the bar: by SmallChange (arrows) or LargeChange (track), times `steps` (negative
    // towards Min); the value stops at the ends. Raises Change when the value changes.
    void stepBy(int steps, bool large);
    // The learner drags the thumb to `value` (clamped): Scroll, then Change.
    void dragThumbTo(int value);

    bool canTakeFocus() const override { return true; }
    const PropertyTable& properties() const override;

protected:
    ScrollBar(Form* form, ControlKind kind, TextView name) : ControlOf(form, kind, name) {}
    ScrollBar(Form* form, ControlKind kind, ControlArrayBase* array, int index)
        : ControlOf(form, kind, array, index) {}

private:
    int clampValue(int v) const;
};

class HScrollBar final : public ScrollBar {
public:
    static constexpr ControlKind kKind = ControlKind::HScrollBar;

    HScrollBar(Form* form, TextView name) : ScrollBar(form, kKind, name) {}
    HScrollBar(Form* form, ControlArrayBase* array, int index) : ScrollBar(form, kKind, array, index) {}
};

class VScrollBar final : public ScrollBar {
public:
    static constexpr ControlKind kKind = ControlKind::VScrollBar;

    VScrollBar(Form* form, TextView name) : ScrollBar(form, kKind, name) {}
    VScrollBar(Form* form, ControlArrayBase* array, int index) : ScrollBar(form, kKind, array, index) {}
};

struct TimerState {
    int interval = 0;
};

// A timer on the backend's clock: while its window is loaded, Enabled and Interval > 0, Timer is raised
// every Interval milliseconds. Interval 0 never fires. Setting Interval or Enabled starts the count
// again. While a modal (message box, popup menu, common dialog) is open a due tick is held and raised
// after the modal has closed.
class Timer final : public ControlOf<Timer, TimerState> {
public:
    static constexpr ControlKind kKind = ControlKind::Timer;

    using ControlOf::ControlOf;
    ~Timer() override;

    FORMS_EXPOSE_POSITION

    // Milliseconds, 0 to 65535.
    int Interval() const { return onceLoaded(s_.interval); }
    Status setInterval(int ms);
    Status setEnabled(bool enabled) override;

    void onTimer(std::function<void()> fn);

    // Whether a tick is scheduled on the clock (for tests and the backends).
    bool scheduled() const { return pending_ != 0; }

    const PropertyTable& properties() const override;

protected:
    // Stops the count as well.
    void resetState() override;

private:
    friend class Form;
    friend class Application;
    friend class ControlArrayBase;
    void restart();
    void stop();
    void due();
    void tick();
    uint64_t pending_ = 0;
};

struct MenuState {
    Text caption;
    bool checked = false;
};

// A menu or a menu item. Items are ordered under their parent menu as the design adds them; a caption
// "-" is a separator; "&" marks the access key. A window's menus that are never shown in a menu bar are
// popped with PopupMenu.
class Menu final : public ControlOf<Menu, MenuState> {
public:
    static constexpr ControlKind kKind = ControlKind::Menu;

    using ControlOf::ControlOf;

    bool Checked() const { return onceLoaded(s_.checked); }
    Status setChecked(bool on);

    // The design step puts an item under its menu (in this order).
    Status setParentMenu(Menu& parent);
    Menu* parentMenu() const { return parent_; }
    const std::vector<Menu*>& items() const { return items_; }
    bool isSeparator() const { return s_.caption == u"-"; }

    const PropertyTable& properties() const override;

protected:
    // Forgets the item's place in the menu tree as well.
    void resetState() override;

private:
    friend class Form;
    friend class ControlArrayBase;
    void unlinkFromParent();
    Menu* parent_ = nullptr;
    std::vector<Menu*> items_;
};

struct RichTextBoxState {
    static constexpr bool kMultiLine = true;
    forms::Text fileName;
};

// A rich-text box used as a text holder or a note box: its plain text, with the text-box editing. Files
// are read and written through the application's rich-text hooks (the program's text holder format).
class RichTextBox final : public ControlOf<RichTextBox, RichTextBoxState, EditControl> {
public:
    static constexpr ControlKind kKind = ControlKind::RichTextBox;

    using ControlOf::ControlOf;

    FORMS_EXPOSE_GEOMETRY
    FORMS_EXPOSE_COLORS
    FORMS_EXPOSE_FONT
    FORMS_EXPOSE_MOUSE
    FORMS_EXPOSE_FOCUS

    using EditControl::MultiLine;
    using EditControl::ScrollBars;
    using EditControl::setMultiLine;
    using EditControl::setScrollBars;
    const forms::Text& FileName() const { return onceLoaded(s_.fileName); }

    // Replaces the text with the file's plain text (raises Change when it changes); a file that cannot
    // be read leaves the text as it was and fails.
    Status LoadFile(forms::Text path);
    // Writes the text to the file; a failed write is reported.
    Status SaveFile(forms::Text path);

    const PropertyTable& properties() const override;
};

// A font as the font dialog gives it.
struct FontChoice {
    Text name;
    float size = 9.0f;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
};

struct CommonDialogState {
    forms::Color color = 0;
    FontChoice font{u"宋体", 9.0f};
    int flags = 0;
};

// The host of the colour and font dialogs. ShowColor/ShowFont run the modal dialog; true when the
// learner accepted (Color or the font properties then hold the choice), false when cancelled (nothing
// changes).
class CommonDialog final : public ControlOf<CommonDialog, CommonDialogState> {
public:
    static constexpr ControlKind kKind = ControlKind::CommonDialog;

    using ControlOf::ControlOf;

    forms::Color Color() const { return onceLoaded(s_.color); }
    Status setColor(forms::Color c);
    const forms::Text& FontName() const { return onceLoaded(s_.font.name); }
    Status setFontName(forms::Text name);
    float FontSize() const { return onceLoaded(s_.font.size); }
    Status setFontSize(float size);
    bool FontBold() const { return onceLoaded(s_.font.bold); }
    Status setFontBold(bool b);
    bool FontItalic() const { return onceLoaded(s_.font.italic); }
    Status setFontItalic(bool b);
    bool FontUnderline() const { return onceLoaded(s_.font.underline); }
    Status setFontUnderline(bool b);
    int Flags() const { return onceLoaded(s_.flags); }
    Status setFlags(int flags);

    bool ShowColor();
    bool ShowFont();

    const PropertyTable& properties() const override;
};

} // namespace forms
