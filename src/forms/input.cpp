// The learner's input turned into events, in the order the design expects.

#include "forms/application.h"

namespace forms {
namespace {

// On these kinds a second press of a double click is treated as an ordinary press: it raises
// MouseDown, and the release can then click again, so a double click on a command button gives two
// Clicks.
bool hasDblClick(ControlKind k) {
    switch (k) {
    case ControlKind::CommandButton:
    case ControlKind::CheckBox:
    case ControlKind::HScrollBar:
    case ControlKind::VScrollBar:
        return false;
    default:
        return true;
    }
}

// A press gives the focus to windowed controls that take it; a picture box takes it only by SetFocus.
bool focusOnPress(const Control& c) {
    // The window state is checked too, so a press on a control of a minimized window does not move
    // the focus.
    return c.canTakeFocus() && c.kind() != ControlKind::PictureBox && c.visibleOnScreen() &&
           c.enabledInWindow() && c.form().WindowState() != vbMinimized;
}

bool isButtonLike(const Control* c) {
    return c && (c->kind() == ControlKind::CommandButton || c->kind() == ControlKind::CheckBox ||
                 c->kind() == ControlKind::OptionButton);
}

// The origin of a control's own coordinates in its window's client coordinates.
void originInWindow(const Control& c, float& x, float& y) {
    // A form's own position is its origin; a control also adds its client origin, the offset of
    // its own coordinates inside its frame.
    c.positionInWindow(x, y);
    if (c.kind() != ControlKind::Form) {
        x += c.clientOriginX();
        y += c.clientOriginY();
    }
}

// Converts a point from one control's coordinates to another's of the same window.
void convertPoint(const Control& from, const Control& to, float& x, float& y) {
    // A point is left unchanged for the same control or for controls of different windows.
    if (&from == &to || &from.form() != &to.form()) return;
    float fx = 0, fy = 0, tx = 0, ty = 0;
    originInWindow(from, fx, fy);
    originInWindow(to, tx, ty);
    // For example, from a control whose origin is (300, 900) to the window whose origin is (0, 0),
    // the point (10, 10) becomes (310, 910).
    x += fx - tx;
    y += fy - ty;
}

bool pointInside(const Control& c, float x, float y) {
    float w = c.rawWidth();
    float h = c.rawHeight();
    if (c.kind() == ControlKind::Form) {
        const auto& f = static_cast<const Form&>(c);
        w = f.ScaleWidth();
        h = f.ScaleHeight();
    } else if (c.isContainer()) {
        w -= 2 * c.clientOriginX();
        h -= 2 * c.clientOriginY();
    }
    // The test is half-open, so x equal to the width is outside.
    return x >= 0 && y >= 0 && x < w && y < h;
}

bool usable(const Control& c) {
    return c.alive() && c.form().isLoaded();
}

// A control that is disabled (itself, a container or its window) takes no mouse event, also one it
// was pressed before it was disabled.
bool takesMouseNow(const Control& c) {
    return usable(c) && c.enabledInWindow();
}

} // namespace

// Drops every reference Input holds to a control. Losing the pressed control sets pressLost_, so
// the next release is discarded rather than delivered to whatever is under the pointer.
void Input::forget(Control* c) {
    if (captured_ == c) captured_ = nullptr;
    if (pressed_ == c) {
        pressed_ = nullptr;
        pressLost_ = true;
    }
    if (spaceDownOn_ == c) spaceDownOn_ = nullptr;
    if (keyDownOn_ == c) {
        keyDownOn_ = nullptr;
        // With the pending flag cleared, a following KeyPress goes to whichever control has the
        // focus by then.
        keyDownPending_ = false;
    }
}

// Does the same as forget for every control of a window.
void Input::forgetWindow(const Form& window) {
    if (captured_ && &captured_->form() == &window) captured_ = nullptr;
    if (pressed_ && &pressed_->form() == &window) {
        pressed_ = nullptr;
        pressLost_ = true;
    }
    if (spaceDownOn_ && &spaceDownOn_->form() == &window) spaceDownOn_ = nullptr;
    if (keyDownOn_ && &keyDownOn_->form() == &window) {
        keyDownOn_ = nullptr;
        keyDownPending_ = false;
    }
}

void Input::releaseCapture() {
    captured_ = nullptr;
    app_.backend().releaseCapture();
}

// ---- Mouse

void Input::mouseDown(Control& target, int button, int shift, float x, float y) {
    press(target, button, shift, x, y, false);
}

void Input::doubleClick(Control& target, int button, int shift, float x, float y) {
    press(target, button, shift, x, y, true);
}

void Input::press(Control& target, int button, int shift, float x, float y, bool isDouble) {
    app_.boundary(
        [&] {
            // A target that takes no mouse input gets nothing, not even the focus.
            if (app_.ended() || !takesMouseNow(target)) return;
            // Capture and press are set before any handler runs, so a handler may release capture,
            // as the test window's background press does.
            captured_ = &target;
            pressed_ = &target;
            consumed_ = false;
            pressLost_ = false;
            pressIsDouble_ = false;
            // The focus moves before MouseDown, so the focus events come first; a focus handler
            // may unload the target, which is why usable is checked again.
            if (focusOnPress(target)) app_.setFocusTo(&target);
            if (!usable(target)) return;
            if (isDouble && hasDblClick(target.kind())) {
                pressIsDouble_ = true;
                target.raise(Event::DblClick);
            } else if (target.kind() != ControlKind::ComboBox) {
                EventArgs a;
                a.button = button;
                a.shift = shift;
                a.x = x;
                a.y = y;
                target.raise(Event::MouseDown, a);
            }
            // A list box takes the row under the pointer after its MouseDown, but only for a left
            // single press that was not consumed; a point below the last row (row < 0) keeps the
            // current selection.
            if (!consumed_ && !pressIsDouble_ && usable(target) && target.kind() == ControlKind::ListBox &&
                button == vbLeftButton) {
                auto& list = static_cast<ListBox&>(target);
                const int row = list.rowAt(y);
                if (row >= 0) list.setListIndex(row);
            }
            // A consumed press drops the capture; mouseUp then discards the whole release.
            if (consumed_) captured_ = nullptr;
        },
        "mouse press");
}

void Input::mouseUp(Control& target, int button, int shift, float x, float y) {
    app_.boundary(
        [&] {
            if (app_.ended()) return;
            if (consumed_ || pressLost_) {
                // A window move took the press over (the system's move loop ate the release), or the
                // pressed control is gone: whatever stands under the pointer now was never pressed.
                consumed_ = false;
                pressLost_ = false;
                captured_ = nullptr;
                pressed_ = nullptr;
                pressIsDouble_ = false;
                return;
            }
            // Capture sends the release to the pressed control even when the pointer is over
            // another one, and the point is converted into the captured control's coordinates.
            Control* t = captured_ ? captured_ : &target;
            float tx = x, ty = y;
            if (t != &target && usable(target)) convertPoint(target, *t, tx, ty);
            // The press state is cleared before the MouseUp handlers run, so a press started
            // inside one of those handlers begins from a clean state.
            const bool wasPressed = pressed_ == t;
            const bool wasDouble = pressIsDouble_;
            captured_ = nullptr;
            pressed_ = nullptr;
            pressIsDouble_ = false;
            if (!takesMouseNow(*t)) return;
            if (t->kind() != ControlKind::ComboBox) {
                EventArgs a;
                a.button = button;
                a.shift = shift;
                a.x = tx;
                a.y = ty;
                t->raise(Event::MouseUp, a);
            }
            // A click needs a release on the control that was pressed, not the second press of a
            // double click, still enabled after MouseUp, and inside the control's area. For
            // example, pressing Command1 and releasing it outside its area gives MouseUp but no
            // Click.
            if (!wasPressed || wasDouble || !takesMouseNow(*t)) return;
            if (pointInside(*t, tx, ty)) clickAction(*t, button);
        },
        "mouse release");
}

void Input::mouseMove(Control& target, int button, int shift, float x, float y) {
    app_.boundary(
        [&] {
            if (app_.ended()) return;
            Control* t = captured_ ? captured_ : &target;
            float tx = x, ty = y;
            if (t != &target && usable(target)) convertPoint(target, *t, tx, ty);
            if (!takesMouseNow(*t) || t->kind() == ControlKind::ComboBox) return;
            EventArgs a;
            a.button = button;
            a.shift = shift;
            a.x = tx;
            a.y = ty;
            t->raise(Event::MouseMove, a);
        },
        "mouse move");
}

void Input::mouseWheel(Control& target, int notches, int shift) {
    app_.boundary(
        [&] {
            if (app_.ended() || notches == 0 || !usable(target)) return;
            // The wheel goes to the nearest control, counting outward through the containers, that
            // has a wheel handler; if that control is disabled, the event is dropped instead of
            // being passed further out.
            for (Control* c = &target; c; c = c->Container()) {
                if (!c->hasHandler(Event::MouseWheel)) continue;
                if (!takesMouseNow(*c)) return;
                EventArgs a;
                a.notches = notches;
                a.shift = shift;
                c->raise(Event::MouseWheel, a);
                return;
            }
        },
        "mouse wheel");
}

// Performs what a finished click does on each kind. Lists, combos and scroll bars do nothing here,
// since their choices arrive by other paths.
void Input::clickAction(Control& t, int button) {
    switch (t.kind()) {
    case ControlKind::CommandButton:
        if (button == vbLeftButton) t.raise(Event::Click);
        break;
    case ControlKind::CheckBox:
        if (button == vbLeftButton) {
            auto& box = static_cast<CheckBox&>(t);
            // Toggling goes only between checked and unchecked, so a grayed box becomes checked.
            box.setValue(box.Value() == vbChecked ? vbUnchecked : vbChecked);
        }
        break;
    case ControlKind::OptionButton:
        if (button == vbLeftButton) static_cast<OptionButton&>(t).setValue(true);
        break;
    case ControlKind::TextBox:
    case ControlKind::RichTextBox:
        // Edit boxes click only with the left button; the default branch below clicks with any
        // button.
        if (button == vbLeftButton) t.raise(Event::Click);
        break;
    case ControlKind::ListBox:
    case ControlKind::ComboBox:
    case ControlKind::HScrollBar:
    case ControlKind::VScrollBar:
        break;
    default:
        t.raise(Event::Click); // windows, picture boxes, frames, labels, images: any button
    }
}

// ---- Keys

namespace {
Control* focusIn(Application& app, const Form& window) {
    // Returns the focused control only when it belongs to this window; otherwise it returns null,
    // and the keys go to the window itself.
    Control* f = app.focus();
    return f && &f->form() == &window ? f : nullptr;
}
} // namespace

void Input::keyDown(Form& window, int keyCode, int shift) {
    app_.boundary(
        [&] {
            if (app_.ended() || !window.isLoaded()) return;
            Control* f = focusIn(app_, window);
            // Remembers which control got KeyDown, so the KeyPress that follows reaches that
            // control even if a handler moved the focus.
            keyDownOn_ = f;
            keyDownPending_ = true;
            EventArgs a;
            a.keyCode = keyCode;
            a.shift = shift;
            const bool preview = window.KeyPreview();
            if (preview) {
                window.raise(Event::KeyDown, a);
                // A preview handler that sets KeyCode to 0 swallows the key, and so does unloading
                // the window.
                if (a.keyCode == 0 || !window.isLoaded()) return;
            }
            if (f && usable(*f)) {
                f->raise(Event::KeyDown, a);
                // A space held down on a button-like control is remembered, so that its KeyUp can
                // click.
                if (a.keyCode == vbKeySpace && isButtonLike(f)) spaceDownOn_ = f;
            } else if (!preview) {
                window.raise(Event::KeyDown, a);
            }
        },
        "key down");
}

void Input::keyUp(Form& window, int keyCode, int shift) {
    app_.boundary(
        [&] {
            if (app_.ended() || !window.isLoaded()) return;
            Control* f = focusIn(app_, window);
            // The remembered control is taken and cleared at once for any space release, so one
            // press of space clicks at most once.
            Control* spaceOn = keyCode == vbKeySpace ? spaceDownOn_ : nullptr;
            if (keyCode == vbKeySpace) spaceDownOn_ = nullptr;
            EventArgs a;
            a.keyCode = keyCode;
            a.shift = shift;
            const bool preview = window.KeyPreview();
            if (preview) {
                window.raise(Event::KeyUp, a);
                if (a.keyCode == 0 || !window.isLoaded()) return;
            }
            if (f && usable(*f)) {
                f->raise(Event::KeyUp, a);
                // For example, space down and then up on Command1 raises its Click; if the focus
                // moved away in between, f differs from spaceOn and no click follows.
                if (a.keyCode == vbKeySpace && f == spaceOn && usable(*f)) clickAction(*f, vbLeftButton);
            } else if (!preview) {
                window.raise(Event::KeyUp, a);
            }
        },
        "key up");
}

void Input::keyPress(Form& window, int keyAscii) {
    app_.boundary(
        [&] {
            if (app_.ended() || !window.isLoaded()) return;
            Control* f = focusIn(app_, window);
            if (keyDownPending_) {
                // The remembered control is used only if it is still usable in this window; in any
                // case the pending state is cleared, so each KeyDown redirects at most one
                // KeyPress.
                if (keyDownOn_ && &keyDownOn_->form() == &window && usable(*keyDownOn_)) f = keyDownOn_;
                keyDownPending_ = false;
                keyDownOn_ = nullptr;
            }
            EventArgs a;
            a.keyAscii = keyAscii;
            const bool preview = window.KeyPreview();
            if (preview) {
                window.raise(Event::KeyPress, a);
                if (a.keyAscii == 0 || !window.isLoaded()) return;
            }
            if (f && usable(*f)) {
                f->raise(Event::KeyPress, a);
                // A handler that zeroes KeyAscii, or unloads the control, stops the character
                // before the edit; only the edit kinds below insert it.
                if (a.keyAscii == 0 || !usable(*f)) return;
                const auto c = static_cast<char16_t>(a.keyAscii);
                switch (f->kind()) {
                case ControlKind::TextBox:
                case ControlKind::ComboBox:
                case ControlKind::RichTextBox:
                    static_cast<EditControl*>(f)->typeCharacter(c);
                    break;
                default:
                    break;
                }
            } else if (!preview) {
                window.raise(Event::KeyPress, a);
            }
        },
        "key press");
}

// ---- Lists and windows

void Input::chooseListItem(Control& list, int index) {
    app_.boundary(
        [&] {
            if (app_.ended() || !usable(list)) return;
            if (list.kind() == ControlKind::ListBox)
                static_cast<ListBox&>(list).setListIndex(index);
            else if (list.kind() == ControlKind::ComboBox)
                static_cast<ComboBox&>(list).setListIndex(index);
        },
        "list choice");
}

void Input::windowMoved(Form& window, float left, float top) {
    // Moves the window's stored position directly, without a boundary or any event.
    window.common_.left = left;
    window.common_.top = top;
}

void Input::windowResized(Form& window, float width, float height) {
    app_.boundary(
        [&] {
            // An unchanged size raises no Resize; a negative size is stored as 0.
            if (!window.isLoaded() || (window.common_.width == width && window.common_.height == height))
                return;
            window.common_.width = std::max(0.0f, width);
            window.common_.height = std::max(0.0f, height);
            window.raise(Event::Resize);
        },
        "window resize");
}

void Input::windowStateChanged(Form& window, int state) {
    app_.boundary(
        [&] {
            // A state change for a window that is not loaded is ignored.
            if (window.isLoaded()) window.setWindowState(state);
        },
        "window state");
}

void Input::closeRequested(Form& window) {
    app_.boundary([&] { window.requestClose(); }, "window close");
}

void Input::windowActivated(Form& window) {
    app_.boundary([&] { app_.windowActivated(window); }, "window activation");
}

} // namespace forms
