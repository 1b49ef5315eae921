// The window-system backend contract.
//
// The forms model is the truth: every window and control holds its properties, and the backend only
// reflects them and reports what the learner does. Two backends implement this contract: the headless
// one (forms/headless/) for tests, and the Qt one (forms/qt/) for people. Program code never includes
// this header; the application picks a backend and hands it to forms::Application.
//
// Threading: everything happens on the program thread. The backend calls into the model (Input, clock
// callbacks) only from its event loop or from inside a modal it runs, never from inside a call the model
// made to it, except where noted below (modals).
//
// Views. When a window loads, the model asks createView() for the window and then for every control, a
// container always before its children; for each run-time array element as it is loaded; and destroys
// the views when the window unloads (a run-time element's view when it is unloaded). A backend may return
// nullptr (the headless backend does: it keeps no views). After every change of a property the model
// calls View::update(aspect) on the control's view. A backend draws windowless controls (Label, Image,
// Line, Shape: isWindowed() false) itself in their container, in Control::childrenInPaintOrder(), so
// hundreds of word labels cost no native widgets; windowed controls (isWindowed() true) may be real
// widgets. Geometry is in twips (float) relative to the container's client origin; fonts in points;
// system colours (high bit set) are left to the backend to resolve. A window's owner (Form::owner,
// Aspect::Owner) is the window above which the window system must keep it; the model itself hides and
// shows owned windows with their owner, and unlinks them before the owner's view is destroyed.
//
// Input. The backend reports the learner's actions through Application::input(): presses, releases,
// moves, double clicks and turns of the wheel (in whole notches) on the control under the pointer
// (Form::hitTest finds a windowless control inside a container), keys to the active window, list
// choices, window moves, resizes and close requests. The model turns them into events in the design's
// order.
//
// Windows appear where the model places them: a window the program's code makes visible while a handler
// runs may reach the screen only once the handler has returned, so that the place and size the same
// handler gives it afterwards are the ones it first shows at.
#pragma once

#include "forms/clock.h"
#include "forms/control.h"
#include "forms/controls.h"

#include <memory>
#include <optional>

namespace forms {

class Application;
class Menu;

// Facts about the screen. Sizes in pixels; dpi 0 means the display did not report it.
struct ScreenInfo {
    int dpiX = 96;
    int dpiY = 96;
    int widthPx = 1280;
    int heightPx = 800;
    // The work area (the screen without a docked taskbar), pixels: left, top, right, bottom.
    int workLeftPx = 0;
    int workTopPx = 0;
    int workRightPx = 1280;
    int workBottomPx = 800;
};

// The non-client frame of a window of a given border style, pixels on each side (top includes the
// caption bar).
struct FrameMetrics {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct MessageBoxRequest {
    Text prompt;
    Text title;
    int style = 0; // buttons + icon + default button, as MsgBox takes them
    Form* owner = nullptr;
};

struct PopupMenuRequest {
    Menu* menu = nullptr; // the menu whose items are shown
    Form* owner = nullptr;
    int xPx = 0; // screen position of the pointer
    int yPx = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    // The program clock. Timers and the media layer schedule on it; its callbacks run on the program
    // thread from the event loop (or, headless, when a test advances the virtual clock).
    virtual Clock& clock() = 0;

    // Screen facts, read each time they are needed (they may change while the program runs).
    virtual ScreenInfo screen() const = 0;
    // The pointer's position on the screen, pixels.
    virtual void cursorPosition(int& xPx, int& yPx) const = 0;
    // Frame sizes of a window border style (0 none ... 5 sizable tool window).
    virtual FrameMetrics frameMetrics(int borderStyle) const;

    // A view for a window or control (see above); nullptr keeps none.
    virtual std::unique_ptr<View> createView(Control& control) = 0;

    // Size of a text drawn in `font`, twips. wrapWidth > 0 wraps the text at that width where
    // forms::breakLines breaks it (line_breaking.h: the one rule of every backend); 0 lays it out on its
    // own lines (CR LF, CR or LF break lines). An empty text is 0 wide and one line high.
    virtual TextExtent measureText(const Font& font, TextView text, float wrapWidth) = 0;

    // Modals. Each runs until the learner answers; the model holds its timers meanwhile. A backend may run
    // a nested event loop (the clock's callbacks and the learner's input to other windows may then reach
    // the model while the modal is open).
    // Returns the button chosen (vbOK ... vbNo); a box closed without a choice returns its Cancel button
    // when it has one, else OK.
    virtual int messageBox(const MessageBoxRequest& request) = 0;
    // Returns the chosen item (a descendant of request.menu, visible, enabled, no separator, without items
    // of its own) or nullptr; the model runs its Click.
    virtual Menu* popupMenu(const PopupMenuRequest& request) = 0;
    // The chosen colour, or nullopt when cancelled.
    virtual std::optional<Color> colorDialog(Color initial) = 0;
    // The chosen font, or nullopt when cancelled.
    virtual std::optional<FontChoice> fontDialog(const FontChoice& initial) = 0;

    // Releases the mouse capture of the window system.
    virtual void releaseCapture() = 0;
    // Moves a window (a Form) or a panel (a PictureBox, inside its window) with the mouse as if its caption
    // bar were dragged, until the button is released; returns when the move has ended. The move starts
    // only once the pointer has travelled the platform's drag distance with the button held, and then
    // follows the whole travel since the press: a click moves nothing. The backend reports the new
    // place through Input::windowMoved (a window) or by setting the panel's Left/Top.
    virtual void moveWithMouse(Control& target) = 0;

    // The event loop shell: runs until the program ends (Application::End), then returns the exit code.
    virtual int run(Application& app) = 0;
    // The program has ended: run() returns as soon as it can.
    virtual void quit() = 0;
};

} // namespace forms
