// Application: the program's windows, its backend and clock, the focus, the modal services, the screen
// and the event boundary.
//
// Every handler runs inside an event boundary: an exception that escapes it is caught, logged and
// counted, and the program goes on. End() ends the program at once: it unwinds every handler on the stack
// (as ProgramEnd) and nothing runs afterwards.
#pragma once

#include "forms/backend.h"
#include "forms/form.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

class Application;

// The screen as the windows see it. Sizes in twips unless the name says pixels.
class Screen {
public:
    explicit Screen(Application& app) : app_(app) {}

    // Horizontal dots per inch; 0 when the display does not report it.
    int dpi() const;
    // 1440 / dots per inch (15 at 96 dpi; 15 when the display reports 0).
    float TwipsPerPixelX() const;
    float TwipsPerPixelY() const;
    // The screen scale s = 1440 / dpi / 15 computed in double and kept as a single; 1 when dpi is 0.
    float scale() const;
    float Width() const;
    float Height() const;
    int widthPx() const;
    int heightPx() const;
    // The work area (the screen without a docked taskbar), twips.
    float workLeft() const;
    float workTop() const;
    float workWidth() const;
    float workHeight() const;
    // Everything the backend reports, pixels.
    ScreenInfo info() const;
    // The pointer's position, twips and pixels.
    float cursorX() const;
    float cursorY() const;
    void cursorPx(int& x, int& y) const;

private:
    Application& app_;
};

// The learner's input as the backend reports it (and the headless backend injects it). Each call is one
// message of the window system: it raises the events of the design in their order, each in its own
// event boundary.
class Input {
public:
    explicit Input(Application& app) : app_(app) {}

    // A button pressed over `target` at (x, y) in the target's coordinates (twips). A windowed control
    // that takes the focus gets it first (LostFocus of the old control, GotFocus of the new); then
    // MouseDown. The target captures the mouse until the button is released.
    void mouseDown(Control& target, int button, int shift, float x, float y);
    // The button released: MouseUp to the control that captured the press (coordinates given relative to
    // `target`, converted), then the click of that control when the pointer is still over it: a check box
    // toggles, an option button is selected, and Click is raised (left button only for buttons, check
    // boxes, option buttons, text and list boxes; any button for windows, picture boxes, frames, labels and
    // images). Swallowed entirely when a window move took the press over (see consumePress), and when
    // the control the press landed on was unloaded meanwhile (or its window): no control gets that
    // release, not even one loaded in its place. A control disabled (itself, a container or its window)
    // raises no mouse event at all: not for a press on it, nor for the release or a move of a press made
    // before it was disabled.
    void mouseUp(Control& target, int button, int shift, float x, float y);
    // The second press of a double click: DblClick instead of MouseDown (controls without a DblClick
    // event get an ordinary press). The release that follows raises MouseUp only.
    void doubleClick(Control& target, int button, int shift, float x, float y);
    // The pointer moved over `target` (or the captured control).
    void mouseMove(Control& target, int button, int shift, float x, float y);
    // The wheel turned by `notches` (positive away from the learner) over `target`: MouseWheel to the
    // nearest of the target and its containers that handles it, when that one takes the mouse.
    void mouseWheel(Control& target, int notches, int shift);

    // Keys to a window: its own handlers first when KeyPreview is on (a key code or key ascii set to 0
    // stops it there), then the control with the focus when it is in this window, else the window. A
    // character that reaches a text box, an editable combo box or a rich-text box is edited in (Change).
    // Space released on a focused button, check box or option button acts as its click. The character of
    // a key goes to the control the key went down on, even when a KeyDown handler moved the focus.
    void keyDown(Form& window, int keyCode, int shift);
    void keyUp(Form& window, int keyCode, int shift);
    void keyPress(Form& window, int keyAscii);

    // The learner chose a row of a list box or a combo box's list: ListIndex (Click when it changes).
    void chooseListItem(Control& list, int index);

    // The window system moved, resized, minimised/restored or asks to close a window.
    void windowMoved(Form& window, float left, float top);
    void windowResized(Form& window, float width, float height);
    void windowStateChanged(Form& window, int state);
    void closeRequested(Form& window);
    // The window system made the window active (the learner clicked it or switched to it).
    void windowActivated(Form& window);

    // The control that holds the mouse capture (between a press and its release), or nullptr.
    Control* captured() const { return captured_; }
    void releaseCapture();
    // A window move took over the current press: its release raises nothing.
    void consumePress() {
        if (pressed_) consumed_ = true;
    }
    bool pressConsumed() const { return consumed_; }

private:
    friend class Application;
    friend class Form;
    void press(Control& target, int button, int shift, float x, float y, bool isDouble);
    void clickAction(Control& target, int button);
    void forget(Control* c);
    void forgetWindow(const Form& window);

    Application& app_;
    Control* captured_ = nullptr;
    Control* pressed_ = nullptr;
    bool consumed_ = false;
    bool pressLost_ = false; // the pressed control was unloaded before the release
    bool pressIsDouble_ = false;
    Control* spaceDownOn_ = nullptr;
    // The control a key went down on: the character of that key goes to it even when the KeyDown handlers
    // moved the focus meanwhile (as the window system posts the character to the key's window).
    Control* keyDownOn_ = nullptr;
    bool keyDownPending_ = false;
};

// The backend must outlive the application, and the application its windows.
class Application {
public:
    explicit Application(Backend& backend);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    Backend& backend() const { return backend_; }
    Clock& clock() const { return backend_.clock(); }
    Screen& screen() { return screen_; }
    Input& input() { return input_; }

    // ---- Windows (registered by Form's constructor, in creation order)
    Form* window(TextView name) const;
    const std::vector<Form*>& windows() const { return windows_; }

    // The program's title: the title of a message box that names none.
    const Text& title() const { return title_; }
    void setTitle(Text title) { title_ = std::move(title); }

    // ---- End of the program
    // Ends the program at once: no unload runs, timers stop, the backend's loop ends. Inside a handler it
    // unwinds every handler on the stack (throws ProgramEnd); outside one it returns.
    void End();
    bool ended() const { return ended_; }

    // ---- Focus
    // The control with the keyboard focus (one for the whole program), or nullptr.
    Control* focus() const { return focus_; }
    // The window last shown or activated.
    Form* activeForm() const { return activeForm_; }

    // ---- Modal services
    // Shows a message box; returns the button (vbOK, vbCancel, vbYes, vbNo, ...). A title of "" is the
    // program's title.
    int MsgBox(TextView prompt, int buttons = vbOKOnly, TextView title = {}, Form* owner = nullptr);
    // Pops `menu` at the pointer; runs the chosen item's Click before it returns the item (nullptr when
    // none was chosen). The items of the menu must belong to a loaded window (touching them loads it).
    Menu* PopupMenu(Menu& menu, Form* owner = nullptr);
    // The colour or font dialog; nullopt when cancelled.
    std::optional<Color> ShowColorDialog(Color initial);
    std::optional<FontChoice> ShowFontDialog(const FontChoice& initial);
    // Number of modals open now.
    int modalDepth() const { return modalDepth_; }

    // Moves a window (a Form) or a panel (a PictureBox) with the mouse, as a drag of its caption bar: the
    // backend runs the move; the press that started it ends with the move (its release raises nothing).
    void moveWithMouse(Control& target);

    // ---- Files: pictures and rich-text files
    // Maps a path as the program writes it (the program folder's path and "\" separators) to a file.
    // The default turns "\" into "/".
    using PathResolver = std::function<std::filesystem::path(TextView)>;
    void setPathResolver(PathResolver resolver) { resolver_ = std::move(resolver); }
    std::filesystem::path resolvePath(TextView path) const;
    // A picture from a file; "" gives the empty picture. FileNotFound, InvalidPicture on failure.
    Result<Picture> LoadPicture(TextView path);
    // How rich-text boxes read and write files (the program's text holder format). Without hooks,
    // LoadFile and SaveFile fail.
    struct RichTextFiles {
        std::function<std::optional<Text>(const std::filesystem::path&)> load;
        std::function<bool(const std::filesystem::path&, const Text&)> save;
    };
    void setRichTextFiles(RichTextFiles files) { richText_ = std::move(files); }
    const RichTextFiles& richTextFiles() const { return richText_; }

    // Text measure of the backend.
    TextExtent measureText(const Font& font, TextView text, float wrapWidth) {
        return backend_.measureText(font, text, wrapWidth);
    }

    // ---- Event boundary
    // Runs fn as the event loop runs a message: inside an event boundary, with run-time objects freed
    // afterwards. The scenario runner and the backends call program code through it.
    void invoke(const std::function<void()>& fn);
    // Runs fn once the handler running now has returned (when the outermost event boundary is left), in
    // an event boundary of its own and before any further input, timer tick or player event; as the
    // window system runs a posted message. Outside a handler it runs at once. Posted calls run in the
    // order they were posted; none runs once the program has ended.
    void post(std::function<void()> fn);
    // Whether a handler is running now.
    bool inHandler() const { return depth_ > 0; }
    // How many errors the event boundaries have caught (tests check that a fault was contained).
    int handlerErrors() const { return handlerErrors_; }
    using Logger = std::function<void(std::string_view)>;
    void setLogger(Logger logger) { logger_ = std::move(logger); }
    void log(std::string_view message) const;

    // The event loop shell of the backend.
    int run() { return backend_.run(*this); }

private:
    friend class Control;
    friend class Form;
    friend class Timer;
    friend class Input;
    friend class ControlArrayBase;
    friend class Menu;
    friend class CommonDialog;

    void addWindow(Form* form) { windows_.push_back(form); }
    void removeWindow(Form* form);
    void dispatch(Control& source, Event e, const Handler& handler, EventArgs& args);
    void boundary(const std::function<void()>& fn, const char* what);
    // The event boundary itself: runs fn, catches and logs what escapes it (`where` names the place in
    // the log), lets the end of the program through to the outermost boundary, and frees the run-time
    // objects once the outermost boundary is left.
    void contain(const std::function<void()>& fn, const std::function<std::string()>& where);
    bool setFocusTo(Control* control);
    // Makes `form` the active window (nullptr: none): Deactivate of the window that was active, then
    // Activate of the new one; nothing when it is active already.
    void activate(Form* form);
    // The window system made `form` the active window: it is activated and its last control (or its first
    // in tab order) takes the focus back.
    void windowActivated(Form& form);
    void clearFocusIfWithin(const Control& control, bool raiseLostFocus);
    void windowHidden(Form& form);
    void windowShown(Form& form);
    void forget(Control* control);
    void bury(std::unique_ptr<Control> control);
    void flushGraveyard();
    void runPosted();
    void holdTimer(Timer* timer);
    void releaseHeldTimers();
    void beginModal() { ++modalDepth_; }
    void endModal();

    Backend& backend_;
    Screen screen_;
    Input input_;
    std::vector<Form*> windows_;
    Text title_;
    bool ended_ = false;
    int depth_ = 0;
    int modalDepth_ = 0;
    int handlerErrors_ = 0;
    Control* focus_ = nullptr;
    Form* activeForm_ = nullptr;
    std::vector<std::unique_ptr<Control>> graveyard_;
    std::deque<std::function<void()>> posted_;
    std::vector<Timer*> heldTimers_;
    PathResolver resolver_;
    RichTextFiles richText_;
    Logger logger_;
};

} // namespace forms
