// Form: a window of the program. Each window is a class derived from Form:
//
//     class Form7 : public forms::Form {
//     public:
//         explicit Form7(forms::Application& app);
//         forms::ListBox List1{this, u"List1"};            // controls: members, declared with their name
//         forms::ControlArray<forms::Image> Image1{this, u"Image1"};
//         rt::Text lastTitle;                               // public variables: plain members
//         void SelectLesson();                              // public procedures
//     private:
//         void design() override;                           // the design: every control's design state
//         void Form_Load();                                 // handlers: member functions
//         void Image1_Click(int index);
//     };
//     Form7::Form7(forms::Application& app) : Form(app, u"Form7") {
//         onLoad([this] { Form_Load(); });
//         Image1.onClick([this](int i) { Image1_Click(i); });
//         variable(u"lastTitle", lastTitle);
//         procedure(u"SelectLesson", [this] { SelectLesson(); });
//     }
//
// Lifecycle. The window object lives as long as the program; its public variables live with it. Load
// (on Show, or on the first touch of any of its controls or properties) resets every control to its
// class defaults, runs design() — which creates the design elements of the control arrays and sets the
// design properties, in the order it names them — and then raises Load. Unload raises QueryUnload and
// Unload (either may cancel), hides the window and discards the run-time elements; the next load starts
// again from the design. A handler may unload and load its own window: objects are freed only once no
// handler is running any more.
//
// By name. Tools reach a window's controls, properties, public variables and public procedures by name
// (control(), get/set, getVariable/setVariable, call). Reading a variable never loads the window; reading
// a control or a property loads it as any touch does, so a reader that must not load (the scenario
// runner's expect) checks isLoaded() first.
#pragma once

#include "forms/control_array.h"
#include "forms/controls.h"

#include <deque>
#include <functional>
#include <optional>
#include <unordered_map>
#include <variant>
#include <vector>

namespace forms {

class Application;
class Screen;

class Form : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::Form;

    Form(Application& app, TextView name);
    ~Form() override;

    Application& app() const { return app_; }

    // ---- Lifecycle
    // Whether the window is loaded; never loads it.
    bool isLoaded() const { return formFlags_.loaded; }
    // Loads the window when it is not loaded (design step, then the Load handler).
    void Load();
    // Loads the window when needed and makes it visible, above `owner` when one is given (see Owner
    // below). Only vbModeless is taken: a modal show is refused with InvalidCall, nothing loaded or shown.
    // InvalidCall too, before anything happens, for an owner that is not loaded (a window is never loaded
    // just to own another), is unloading, is this window, or is owned by this window (directly or further
    // down); the same checks are made again after the load, which may have changed things. Without an
    // owner, an owner set by an earlier Show stays.
    Status Show(int modal = vbModeless, Form* owner = nullptr);
    // Hides the window (loading it first when it is not loaded, as touching it does).
    void Hide();
    // Unloads the window as code does (QueryUnload with vbFormCode, then Unload). False when a handler
    // cancelled; true when the window is unloaded (or was not loaded).
    bool Unload();
    // The window system asks the window to close (the desktop's close action): the same with
    // vbFormControlMenu.
    bool requestClose();

    // ---- Owner
    // An owned window stays above its owner. When the owner is hidden or minimised, its visible owned
    // windows are hidden with it and come back when the owner is shown or restored again (one that code
    // hides or shows meanwhile keeps what code did). When the owner unloads, once its own QueryUnload
    // and Unload have let it go, its owned windows unload before it (QueryUnload with vbFormOwner, then
    // Unload); one that refuses stays loaded without an owner. An owned window that unloads leaves its
    // owner. Both ends are always loaded while linked, and a window that is destroyed leaves no link.
    // The window that owns this one, or nullptr. Never loads.
    Form* owner() const { return owner_; }
    // The windows this one owns, in the order they were linked. Never loads.
    const std::vector<Form*>& ownedWindows() const { return owned_; }

    // ---- Properties
    FORMS_EXPOSE_GEOMETRY
    FORMS_EXPOSE_COLORS
    FORMS_EXPOSE_FONT
    FORMS_EXPOSE_MOUSE

    Status setVisible(bool visible) override;
    Status setWidth(float v) override;
    Status setHeight(float v) override;

    const Text& Caption() const { return onceLoaded(s_.caption); }
    Status setCaption(Text caption);
    // 0 none, 1 fixed single, 2 sizable, 3 fixed dialog, 4 fixed tool window, 5 sizable tool window.
    int BorderStyle() const { return onceLoaded(s_.borderStyle); }
    Status setBorderStyle(int style);
    bool ShowInTaskbar() const { return onceLoaded(s_.showInTaskbar); }
    Status setShowInTaskbar(bool on);
    bool ControlBox() const { return onceLoaded(s_.controlBox); }
    Status setControlBox(bool on);
    bool MinButton() const { return onceLoaded(s_.minButton); }
    Status setMinButton(bool on);
    bool MaxButton() const { return onceLoaded(s_.maxButton); }
    Status setMaxButton(bool on);
    const forms::Picture& Picture() const { return onceLoaded(s_.picture); }
    Status setPicture(forms::Picture picture);
    // vbNormal, vbMinimized, vbMaximized. A change raises Resize.
    int WindowState() const { return onceLoaded(s_.windowState); }
    Status setWindowState(int state);
    // The window sees every key before the control that has the focus.
    bool KeyPreview() const { return onceLoaded(s_.keyPreview); }
    Status setKeyPreview(bool on);
    // vbStartUpManual, vbStartUpScreen (centred on the screen when it is first shown after a load, at its
    // size then), vbStartUpWindowsDefault.
    int StartUpPosition() const { return onceLoaded(s_.startUpPosition); }
    Status setStartUpPosition(int position);
    // Always above other windows.
    bool Topmost() const { return onceLoaded(s_.topmost); }
    Status setTopmost(bool on);
    // A window that only hosts objects the learner never sees (players, no visible control): the window
    // system never puts it on the screen, whatever its place and its Visible, which keeps what code set.
    bool NeverOnScreen() const { return onceLoaded(s_.neverOnScreen); }
    Status setNeverOnScreen(bool on);
    // A layered (translucent) window and its opacity, 0 to 255.
    bool Layered() const { return onceLoaded(s_.layered); }
    int Alpha() const { return onceLoaded(s_.alpha); }
    Status setLayered(bool on, int alpha);
    // The client area (inside the border and the caption bar).
    float ScaleWidth() const;
    float ScaleHeight() const;
    // The control that has (or last had) the focus in this window.
    Control* ActiveControl() const { return activeControl_; }

    using Control::SetFocus;

    // ---- Events of the window
    void onLoad(std::function<void()> fn);
    void onQueryUnload(std::function<void(int& cancel, int unloadMode)> fn);
    void onUnload(std::function<void(int& cancel)> fn);
    void onResize(std::function<void()> fn);
    // The window became the active window of the program (it or one of its controls took the focus,
    // it was shown, or the window system activated it), or stopped being it because another window of
    // the program became active or it was hidden. Loading and unloading raise neither.
    void onActivate(std::function<void()> fn);
    void onDeactivate(std::function<void()> fn);

    // ---- Services as the window's code calls them
    int MsgBox(TextView prompt, int buttons = vbOKOnly, TextView title = {});
    // Pops a menu at the pointer; the chosen item's Click runs before it returns. True when an item was
    // chosen.
    bool PopupMenu(Menu& menu);
    Result<forms::Picture> LoadPicture(TextView path);
    Screen& screen() const;
    // Ends the program at once (see Application::End).
    void End();

    // ---- Controls, variables and procedures by name (names are case-insensitive)
    // Every control in collection order: the design controls as declared, design elements of arrays as
    // the design step made them, run-time elements as loaded. Loads the window.
    std::vector<Control*> controls();
    // A control by name (and index for an array element); nullptr when none. Loads the window.
    Control* control(TextView name, std::optional<int> index = {});
    // A control array by name; nullptr when none. Never loads.
    ControlArrayBase* controlArray(TextView name) const;
    bool hasControl(TextView name) const;

    bool hasVariable(TextView name) const;
    Result<forms::Value> getVariable(TextView name) const;
    // Sets a public variable, converting the value as an assignment would (TypeMismatch, Overflow).
    Status setVariable(TextView name, const forms::Value& value);
    std::vector<Text> variableNames() const;
    bool hasProcedure(TextView name) const;
    // Runs a public procedure without arguments inside an event boundary; NoSuchProperty when none.
    Status call(TextView procedure);

    // ---- Hit testing (window client coordinates, twips)
    struct Hit {
        Control* control = nullptr; // the window itself when nothing else is there; nullptr outside
        float x = 0;                // the point in the control's own coordinates
        float y = 0;
    };
    Hit hitTest(float x, float y) const;

    float clientOriginX() const override { return 0; }
    float clientOriginY() const override { return 0; }
    bool canTakeFocus() const override { return false; }
    const PropertyTable& properties() const override;

protected:
    // The design: sets every control's design properties (containers first for controls placed inside
    // picture boxes and frames) and creates the design elements of control arrays with Array.design(i).
    // Runs at every load, with no events raised.
    virtual void design() {}

    template <class T> void variable(TextView name, T& member) { addVariable(name, VarRef{&member}); }
    // A text variable held by an object of the window's own, read and assigned through it (so that the
    // object sees every assignment, as it would a call of its own).
    void variable(TextView name, std::function<Text()> get, std::function<void(Text)> set);
    void procedure(TextView name, std::function<void()> fn);

    void resetState() override;
    void copyStateFrom(const Control&) override {}

private:
    friend class Control;
    friend class ControlArrayBase;
    friend class Application;
    friend class Input;

    struct TextAccessor {
        std::function<Text()> get;
        std::function<void(Text)> set;
    };
    using VarRef = std::variant<bool*, int16_t*, int32_t*, int64_t*, uint32_t*, float*, double*, Text*,
                                forms::Value*, TextAccessor*>;

    void registerMember(Control* control);
    void registerArray(ControlArrayBase* array);
    void addToCollection(Control* control);
    void removeFromCollection(Control* control);
    int64_t nextTopZ() { return ++zTop_; }
    int64_t nextBottomZ() { return --zBottom_; }
    void addVariable(TextView name, VarRef ref);
    void sizeChanged() override;
    void createViews(Control& container);
    bool doUnload(int unloadMode);
    // Shows or hides the window as setVisible does, but keeps hiddenWithOwner_.
    void applyVisible(bool visible);
    void becameVisible();
    // Why `owner` cannot own this window now (InvalidCall), or ok.
    Status refuseOwner(const Form* owner) const;
    // Links this window to `owner` (nullptr: to none), leaving the previous owner.
    void setOwner(Form* owner);
    // The owner was hidden or minimised: its visible owned windows hide with it.
    void concealOwned();
    // The owner is on screen again: the owned windows it hid come back (without taking the focus).
    void revealOwned();
    // The owner unloads: its owned windows unload with vbFormOwner; those that refuse are let go.
    void unloadOwned();
    void centreIfNeeded();
    Hit hitIn(const Control& container, float x, float y) const;

    Application& app_;
    FormFlags formFlags_;
    bool unloading_ = false;
    bool firstShowPending_ = false;
    Form* owner_ = nullptr;
    std::vector<Form*> owned_;
    // Hidden because the owner was hidden or minimised: shown again with it.
    bool hiddenWithOwner_ = false;
    std::vector<Control*> members_;
    std::vector<ControlArrayBase*> arrays_;
    struct Named {
        Control* control = nullptr;
        ControlArrayBase* array = nullptr;
    };
    std::unordered_map<Text, Named> byName_;
    std::vector<Control*> collection_; // nullptr where a control was removed
    size_t removedInCollection_ = 0;
    int64_t zTop_ = 0;
    int64_t zBottom_ = 0;
    int nextTabIndex_ = 0;
    Control* activeControl_ = nullptr;
    struct Variable {
        Text name;
        VarRef ref;
    };
    std::unordered_map<Text, Variable> variables_;
    std::vector<Text> variableOrder_;
    std::deque<TextAccessor> textAccessors_; // stable addresses for the VarRefs that point at them
    std::unordered_map<Text, std::pair<Text, std::function<void()>>> procedures_;

    struct State {
        Text caption;
        int borderStyle = 2;
        bool showInTaskbar = true;
        bool controlBox = true;
        bool minButton = true;
        bool maxButton = true;
        forms::Picture picture;
        int windowState = 0;
        bool keyPreview = false;
        int startUpPosition = vbStartUpWindowsDefault;
        bool topmost = false;
        bool neverOnScreen = false;
        bool layered = false;
        int alpha = 255;
    } s_;
};

} // namespace forms
