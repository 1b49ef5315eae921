// Input as a learner gives it, for tests and the scenario runner: clicks, double clicks, mouse events,
// typing and keys on named controls, delivered through the model's hit testing and Input, so that events
// come in the design's order and a control the learner could not reach (hidden, disabled, covered,
// outside its window) is reported instead of clicked.
#pragma once

#include "forms/application.h"

#include <optional>
#include <string>

namespace forms::headless {

class InputDriver {
public:
    explicit InputDriver(Application& app) : app_(app) {}

    // Outcome of one injected action: ok, or what stopped it (nothing was delivered then).
    struct Outcome {
        bool ok = true;
        std::string problem;
        explicit operator bool() const { return ok; }
    };

    // Finds "Form1", "Form1.Label1" or "Form1.Label1(3)" (names in any letter case). Loads the window when
    // a control is named, as touching it would; nullptr when there is no such window or control.
    Control* find(TextView path) const;

    // Left click: MouseDown, MouseUp, Click (and what a click does: a check box toggles, an option is
    // selected, a list row is chosen), at a point of the target that the hit test gives to the target.
    Outcome click(Control& target, int shift = 0) { return clickWith(target, vbLeftButton, shift); }
    // The same with the right button.
    Outcome rightClick(Control& target, int shift = 0) { return clickWith(target, vbRightButton, shift); }
    Outcome clickWith(Control& target, int button, int shift);
    // MouseDown, MouseUp, Click, DblClick, MouseUp.
    Outcome doubleClick(Control& target, int shift = 0);

    enum class MouseAction { Down, Up, Move };
    // One mouse event at (x, y) in the target's twips. The point must fall on the target (or the control
    // that holds the capture, for Up and Move).
    Outcome mouse(MouseAction action, Control& target, int button, int shift, float x, float y);

    // The wheel turned by `notches` (positive away from the learner) with the pointer on the target.
    Outcome wheel(Control& target, int notches, int shift = 0);

    // Types text into the control that has or takes the focus: per character KeyDown, KeyPress, the
    // edit and its Change, KeyUp. CR LF, CR or LF is one Enter. A box that has the focus takes the text
    // at its caret; one that takes the focus now gets the caret after its text first.
    Outcome type(Control& target, TextView text);

    // Keys to a window (key preview first, then the control with the focus).
    Outcome keyDown(Form& window, int keyCode, int shift = 0);
    Outcome keyUp(Form& window, int keyCode, int shift = 0);
    Outcome keyPress(Form& window, int keyAscii);

    // The learner picks a row of a list box or a combo box's list.
    Outcome chooseItem(Control& list, int index);
    // The learner works a scroll bar: arrows (small) or track (large), or drags the thumb.
    Outcome scroll(ScrollBar& bar, int steps, bool large);
    Outcome dragThumb(ScrollBar& bar, int value);
    // The desktop's close action on a window.
    Outcome close(Form& window);

    // The virtual-key code and shift bits of a typed character (VK_PROCESSKEY for non-ASCII).
    static void keyOf(char16_t c, int& keyCode, int& shift);

private:
    // Where a press went down: in the target's coordinates and in its window's.
    struct Press {
        Form& window;
        float x, y;
        float windowX, windowY;
    };
    static Press pressAt(Control& target, const Form::Hit& hit);
    void release(const ControlWatch& target, const Press& at, int button, int shift);
    Outcome reachable(const Control& target) const;
    // A point of the target (its own coordinates) where the hit test finds it.
    std::optional<Form::Hit> pointOn(Control& target) const;

    Application& app_;
};

} // namespace forms::headless
