// Control: the base of every control and of the window itself.
//
// A control is a C++ object that holds its properties; a backend only reflects them. Typed accessors are
// plain member reads and writes (the read first makes sure the control's window is loaded, since touching
// a control of an unloaded window loads it). Every property is also reachable by name, with get/set
// raising what the windows' code would raise for a property the control lacks or a value it refuses.
//
// The common properties (position, colours, font, ...) live here but each class exposes only those it
// has: a Line has no Left, a Timer no Width, a Menu no font.
#pragma once

#include "forms/types.h"

#include <memory>
#include <optional>
#include <vector>

namespace forms {

class Application;
class Form;
class ControlArrayBase;
class PropertyTable;

// Size of a text as the backend measures it, in twips.
struct TextExtent {
    float width = 0;
    float height = 0;
};

// Flags of a window that every control of it reads on each access.
struct FormFlags {
    bool loaded = false;
    bool designing = false; // the design step runs: no events are raised
};

class Control {
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    // ---- Identity
    ControlKind kind() const { return kind_; }
    const Text& Name() const { return name_; }
    // The index in its control array; -1 for a control that is no array element.
    int Index() const { return index_; }
    ControlArrayBase* array() const { return array_; }
    Form& form() const { return *form_; }
    Application& app() const;
    bool isWindowed() const { return isWindowedKind(kind_); }
    // True for a control of the design (members and design elements of arrays), false for run-time copies.
    bool madeAtDesign() const { return designTime_; }
    // False once the control has been unloaded (a run-time element, or any element when its window
    // unloaded): the object lives on until no handler runs, but it belongs to no window any more.
    bool alive() const { return !buried_; }
    // "Form6.Label1(3)": the window, the name and the index of the control.
    Text path() const;

    // ---- Container
    // The window, picture box or frame that holds the control (nullptr for a window).
    Control* Container() const { return onceLoaded(container_); }
    // Moves the control into another container of the same window (a window, picture box or frame).
    Status setContainer(Control& container);
    // The controls this one holds, in no particular order (see zKey for the stacking).
    const std::vector<Control*>& children() const { return children_; }
    // The children bottom to top as they are drawn: windowless ones in stacking order, then windowed ones.
    std::vector<Control*> childrenInPaintOrder() const;
    bool isContainer() const {
        return kind_ == ControlKind::Form || kind_ == ControlKind::PictureBox || kind_ == ControlKind::Frame;
    }

    // ---- Visibility and state common to all controls
    bool Visible() const { return onceLoaded(common_.visible); }
    virtual Status setVisible(bool visible);
    bool Enabled() const { return onceLoaded(common_.enabled); }
    virtual Status setEnabled(bool enabled);
    const Text& Tag() const { return onceLoaded(common_.tag); }
    Status setTag(Text tag);

    // True when the control and every container up to its window are visible (and the window too).
    bool visibleOnScreen() const;
    // True when the control and every container up to its window are enabled.
    bool enabledInWindow() const;

    // ---- By name (case-insensitive, as the windows' code names them). Like any touch, these load the
    // control's window when it is not loaded; a reader that must not load checks form().isLoaded() first.
    Result<Value> get(TextView property);
    Status set(TextView property, const Value& value);
    bool hasProperty(TextView property) const;
    virtual const PropertyTable& properties() const = 0;

    // ---- Events of a control that is no array element (array elements use their array's handlers).
    void onClick(std::function<void()> fn);
    void onDblClick(std::function<void()> fn);
    void onMouseDown(std::function<void(int button, int shift, float x, float y)> fn);
    void onMouseUp(std::function<void(int button, int shift, float x, float y)> fn);
    void onMouseMove(std::function<void(int button, int shift, float x, float y)> fn);
    void onKeyDown(std::function<void(int& keyCode, int shift)> fn);
    void onKeyUp(std::function<void(int& keyCode, int shift)> fn);
    void onKeyPress(std::function<void(int& keyAscii)> fn);
    void onChange(std::function<void()> fn);
    void onGotFocus(std::function<void()> fn);
    void onLostFocus(std::function<void()> fn);
    void onScroll(std::function<void()> fn);
    // The mouse wheel turned over the control, or over a control it holds that has no such handler.
    void onMouseWheel(std::function<void(int notches, int shift)> fn);

    // Raises an event as the toolkit does: the handler runs inside an event boundary (an error it throws
    // is caught and logged). Nothing is raised while the window's design step runs.
    void raise(Event e, EventArgs& args);
    void raise(Event e) {
        EventArgs a;
        raise(e, a);
    }
    bool hasHandler(Event e) const;

    // Gives the control the keyboard focus (LostFocus of the old control, then GotFocus). Fails silently
    // (false) on a control that cannot take the focus, is hidden or disabled (itself or a container), or
    // whose window is invisible or minimised.
    bool SetFocus();

    // ---- Geometry helpers for hit testing and the backends (no loading; twips)
    // Offset of the children's coordinate origin from the control's top-left corner (the border of a
    // picture box); the client area of a window starts at 0, 0.
    virtual float clientOriginX() const { return 0; }
    virtual float clientOriginY() const { return 0; }
    // The control's top-left corner in its window's client coordinates.
    void positionInWindow(float& x, float& y) const;
    // Stacking key among siblings: higher is nearer the viewer. Creation order; ZOrder changes it.
    int64_t zKey() const { return zKey_; }
    // Whether the control takes mouse input at all (lines, shapes, timers and menus do not).
    bool takesMouse() const;
    // Whether the control can hold the keyboard focus (when visible and enabled).
    virtual bool canTakeFocus() const { return false; }

    // ---- Backend reflection
    View* view() const { return view_.get(); }
    void setView(std::unique_ptr<View> view) { view_ = std::move(view); }

    // ---- Raw state for backends (no loading, no events)
    float rawLeft() const { return common_.left; }
    float rawTop() const { return common_.top; }
    float rawWidth() const { return common_.width; }
    float rawHeight() const { return common_.height; }
    bool rawVisible() const { return common_.visible; }
    bool rawEnabled() const { return common_.enabled; }
    const Font& rawFont() const { return common_.font; }
    Color rawForeColor() const { return common_.foreColor; }
    Color rawBackColor() const { return common_.backColor; }

protected:
    struct CommonState {
        float left = 0;
        float top = 0;
        float width = 0;
        float height = 0;
        Color foreColor = vbButtonText;
        Color backColor = vbButtonFace;
        Font font;
        Text tag;
        Text toolTipText;
        Picture mouseIcon;
        int tabIndex = 0;
        int mousePointer = 0;
        bool visible = true;
        bool enabled = true;
        bool tabStop = true;
    };

    // A member control of a window (registered with it in declaration order).
    Control(Form* form, ControlKind kind, TextView name);
    // An element of a control array.
    Control(Form* form, ControlKind kind, ControlArrayBase* array, int index);
    // The window itself.
    explicit Control(TextView name);

    // Loads the window when it is not loaded: every typed accessor calls it first.
    void touch() const {
        if (!flags_->loaded) loadWindow();
    }
    // A typed accessor's read of a property: the window is loaded first.
    template <class T> const T& onceLoaded(const T& property) const {
        touch();
        return property;
    }
    bool designing() const { return flags_->designing; }
    bool windowLoaded() const { return flags_->loaded; }
    // The handler table of a control that is no array element (made on first use).
    HandlerTable& ownHandlers();
    void changed(Aspect aspect) {
        if (view_) view_->update(aspect);
    }

    // Resets every property to the class's defaults (the window's next load starts from them).
    virtual void resetState() = 0;
    // Takes every property of another control of the same class (Load of an array element).
    virtual void copyStateFrom(const Control& other) = 0;
    // Hooks for classes whose look follows their size or font (auto-sized labels, windows' Resize).
    virtual void sizeChanged() {}
    virtual void fontChanged() {}

    // Common properties; each class makes public those it has.
    float Left() const { return onceLoaded(common_.left); }
    float Top() const { return onceLoaded(common_.top); }
    float Width() const { return onceLoaded(common_.width); }
    float Height() const { return onceLoaded(common_.height); }
    Status setLeft(float v);
    Status setTop(float v);
    virtual Status setWidth(float v);
    virtual Status setHeight(float v);
    // Moves and sizes in one step (a size below 0 is refused and nothing changes).
    Status Move(float left, std::optional<float> top = {}, std::optional<float> width = {},
                std::optional<float> height = {});

    Color ForeColor() const { return onceLoaded(common_.foreColor); }
    Color BackColor() const { return onceLoaded(common_.backColor); }
    Status setForeColor(Color c);
    Status setBackColor(Color c);

    const Font& font() const { return onceLoaded(common_.font); }
    const Text& FontName() const { return onceLoaded(common_.font.name); }
    float FontSize() const { return onceLoaded(common_.font.size); }
    bool FontBold() const { return onceLoaded(common_.font.bold); }
    bool FontItalic() const { return onceLoaded(common_.font.italic); }
    bool FontUnderline() const { return onceLoaded(common_.font.underline); }
    bool FontStrikethru() const { return onceLoaded(common_.font.strikethrough); }
    Status setFontName(Text name);
    Status setFontSize(float points);
    Status setFontBold(bool b);
    Status setFontItalic(bool b);
    Status setFontUnderline(bool b);
    Status setFontStrikethru(bool b);
    Status setFont(const Font& f);

    const Text& ToolTipText() const { return onceLoaded(common_.toolTipText); }
    Status setToolTipText(Text t);
    int TabIndex() const { return onceLoaded(common_.tabIndex); }
    Status setTabIndex(int i);
    bool TabStop() const { return onceLoaded(common_.tabStop); }
    Status setTabStop(bool b);
    int MousePointer() const { return onceLoaded(common_.mousePointer); }
    Status setMousePointer(int pointer);
    const Picture& MouseIcon() const { return onceLoaded(common_.mouseIcon); }
    Status setMouseIcon(Picture p);

    // Brings the control to the front (0) or sends it to the back (1) of its kind among its siblings.
    Status ZOrder(int position = 0);
    // Asks the backend to redraw the control.
    void Refresh() { changed(Aspect::Geometry); }

    CommonState common_;

private:
    friend class Form;
    friend class ControlArrayBase;
    friend class Application;
    friend class Input;
    friend class ControlWatch;

    void loadWindow() const;
    const HandlerTable* handlerTable() const;
    void attachTo(Control* container);
    void detach();

    ControlKind kind_;
    Text name_;
    int index_ = -1;
    bool designTime_ = true;
    bool buried_ = false;
    Form* form_ = nullptr;
    const FormFlags* flags_ = nullptr;
    ControlArrayBase* array_ = nullptr;
    Control* container_ = nullptr;
    std::vector<Control*> children_;
    size_t slotInContainer_ = 0;
    size_t collectionSlot_ = 0;
    int64_t zKey_ = 0;
    std::unique_ptr<HandlerTable> handlers_;
    std::unique_ptr<View> view_;
    std::shared_ptr<const bool> life_; // made for the first watch (see ControlWatch)
};

// Tells whether a control object still exists. A run-time copy (a loaded array element) is freed once
// no handler runs any more after its unload, so whoever keeps a control across an event that may unload
// it (an input driver between a press and its release) keeps a watch instead of a reference.
class ControlWatch {
public:
    explicit ControlWatch(Control& control);
    // The control, or nullptr once it has been freed.
    Control* get() const { return life_.expired() ? nullptr : control_; }

private:
    Control* control_;
    std::weak_ptr<const bool> life_;
};

// Makes the common geometry accessors of Control public in a class that has them.
#define FORMS_EXPOSE_POSITION                                                                                \
    using Control::Left;                                                                                     \
    using Control::Top;                                                                                      \
    using Control::setLeft;                                                                                  \
    using Control::setTop;

#define FORMS_EXPOSE_GEOMETRY                                                                                \
    FORMS_EXPOSE_POSITION                                                                                    \
    using Control::Width;                                                                                    \
    using Control::Height;                                                                                   \
    using Control::setWidth;                                                                                 \
    using Control::setHeight;                                                                                \
    using Control::Move;                                                                                     \
    using Control::ZOrder;                                                                                   \
    using Control::Refresh;

#define FORMS_EXPOSE_COLORS                                                                                  \
    using Control::ForeColor;                                                                                \
    using Control::BackColor;                                                                                \
    using Control::setForeColor;                                                                             \
    using Control::setBackColor;

#define FORMS_EXPOSE_FONT                                                                                    \
    using Control::font;                                                                                     \
    using Control::FontName;                                                                                 \
    using Control::FontSize;                                                                                 \
    using Control::FontBold;                                                                                 \
    using Control::FontItalic;                                                                               \
    using Control::FontUnderline;                                                                            \
    using Control::FontStrikethru;                                                                           \
    using Control::setFontName;                                                                              \
    using Control::setFontSize;                                                                              \
    using Control::setFontBold;                                                                              \
    using Control::setFontItalic;                                                                            \
    using Control::setFontUnderline;                                                                         \
    using Control::setFontStrikethru;                                                                        \
    using Control::setFont;

#define FORMS_EXPOSE_MOUSE                                                                                   \
    using Control::MousePointer;                                                                             \
    using Control::setMousePointer;                                                                          \
    using Control::MouseIcon;                                                                                \
    using Control::setMouseIcon;                                                                             \
    using Control::ToolTipText;                                                                              \
    using Control::setToolTipText;

#define FORMS_EXPOSE_FOCUS                                                                                   \
    using Control::TabIndex;                                                                                 \
    using Control::setTabIndex;                                                                              \
    using Control::TabStop;                                                                                  \
    using Control::setTabStop;                                                                               \
    using Control::SetFocus;

} // namespace forms
