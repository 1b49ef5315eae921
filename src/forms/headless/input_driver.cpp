/*
 * Drives the forms toolkit as a user would, for tests and the scenario runner. Each action first
 * checks that its target is reachable: the program is running, the window is loaded, visible and
 * not minimised, and the control is shown and enabled. It then finds a point where a hit test
 * lands on the target itself and feeds the matching Input events. A failure comes back as an
 * Outcome with a readable reason, and an empty Outcome means success. Clicks keep a ControlWatch
 * so the release still goes out after a handler unloads the target, and typed text becomes triples
 * of key-down, key-press and key-up.
 */
#include "forms/headless/input_driver.h"

#include "runtime/convert.h"

namespace forms::headless {

namespace {

InputDriver::Outcome fail(std::string problem) {
    return {false, std::move(problem)};
}

// Failure messages name a control by its full path, converted to UTF-8.
std::string name(const Control& c) {
    return rt::toUtf8(c.path());
}

// The origin of a control's own coordinates in its window's client coordinates.
void originInWindow(const Control& c, float& x, float& y) {
    // A window's position already gives its client origin, so only other controls add their client
    // offset.
    c.positionInWindow(x, y);
    if (c.kind() != ControlKind::Form) {
        x += c.clientOriginX();
        y += c.clientOriginY();
    }
}

// The size of the area a control's own coordinates cover.
void ownArea(Control& c, float& w, float& h) {
    w = c.rawWidth();
    h = c.rawHeight();
    // A window's own area is its ScaleWidth and ScaleHeight. A container loses its client origin
    // on both sides, so one 1000 wide with an origin of 30 covers 940. Other controls use their
    // raw size.
    if (c.kind() == ControlKind::Form) {
        w = static_cast<Form&>(c).ScaleWidth();
        h = static_cast<Form&>(c).ScaleHeight();
    } else if (c.isContainer()) {
        w -= 2 * c.clientOriginX();
        h -= 2 * c.clientOriginY();
    }
}

} // namespace

Control* InputDriver::find(TextView path) const {
    // Paths read Window, Window.Control or Window.Control(index). For example, Form1.Text1(3)
    // finds window Form1, then control Text1 with index 3; a path without a dot returns the window
    // itself.
    const size_t dot = path.find(u'.');
    Form* window = app_.window(path.substr(0, dot));
    if (!window || dot == TextView::npos) return window;
    TextView rest = path.substr(dot + 1);
    std::optional<int> index;
    const size_t open = rest.find(u'(');
    if (open != TextView::npos) {
        const size_t close = rest.find(u')', open);
        // A missing closing bracket, an index that does not convert or a name the window lacks all
        // give null.
        if (close == TextView::npos) return nullptr;
        const auto n = rt::CLng(rest.substr(open + 1, close - open - 1));
        if (!n) return nullptr;
        index = *n;
        rest = rest.substr(0, open);
    }
    if (!window->hasControl(rest)) return nullptr;
    return window->control(rest, index);
}

InputDriver::Outcome InputDriver::reachable(const Control& target) const {
    // The tests run in this order and the first one to fail gives the reason, so an unloaded
    // control is reported as unloaded even when its window is also hidden.
    if (app_.ended()) return fail("the program has ended");
    if (!target.alive()) return fail(name(target) + " has been unloaded");
    const Form& window = target.form();
    if (!window.isLoaded()) return fail("window " + rt::toUtf8(window.Name()) + " is not loaded");
    if (!window.rawVisible()) return fail("window " + rt::toUtf8(window.Name()) + " is not visible");
    if (window.WindowState() == vbMinimized)
        return fail("window " + rt::toUtf8(window.Name()) + " is minimised");
    if (!target.visibleOnScreen()) return fail(name(target) + " is not visible");
    if (!target.enabledInWindow()) return fail(name(target) + " is disabled");
    return {};
}

std::optional<Form::Hit> InputDriver::pointOn(Control& target) const {
    float w = 0, h = 0;
    ownArea(target, w, h);
    // An empty or negative area has no point to press.
    if (w <= 0 || h <= 0) return std::nullopt;
    float ox = 0, oy = 0;
    originInWindow(target, ox, oy);
    const Form& window = target.form();
    // The centre first, then a grid of points inside the target.
    static constexpr float fractions[] = {0.5f, 0.25f, 0.75f, 0.1f, 0.9f};
    // There are twenty-five points in all. A point whose hit test names another control, or none,
    // is a miss, and only a hit on the target itself counts.
    for (float fy : fractions) {
        for (float fx : fractions) {
            const Form::Hit hit = window.hitTest(ox + w * fx, oy + h * fy);
            if (hit.control == &target) return hit;
        }
    }
    return std::nullopt;
}

// The button goes up where it went down. A handler of the press may have freed the target (a run-time
// copy unloaded): the release then lands on its window, at the same point, and Input lets it raise
// nothing, as the pressed control is gone.
void InputDriver::release(const ControlWatch& target, const Press& at, int button, int shift) {
    Input& in = app_.input();
    if (Control* t = target.get())
        in.mouseUp(*t, button, shift, at.x, at.y);
    else
        in.mouseUp(at.window, button, shift, at.windowX, at.windowY);
}

InputDriver::Press InputDriver::pressAt(Control& target, const Form::Hit& hit) {
    float ox = 0, oy = 0;
    originInWindow(target, ox, oy);
    // Keeps the point in the target's own coordinates and in its window's client coordinates, so
    // release can fall back to the window if the target is gone.
    return {target.form(), hit.x, hit.y, ox + hit.x, oy + hit.y};
}

InputDriver::Outcome InputDriver::clickWith(Control& target, int button, int shift) {
    if (auto r = reachable(target); !r) return r;
    if (!target.takesMouse()) return fail(name(target) + " takes no mouse input");
    const auto hit = pointOn(target);
    if (!hit) return fail(name(target) + " is covered or outside its window");
    // The watch is taken before the press, because the MouseDown handler may unload the target.
    const ControlWatch watch(target);
    const Press at = pressAt(target, *hit);
    app_.input().mouseDown(target, button, shift, hit->x, hit->y);
    release(watch, at, button, shift);
    return {};
}

InputDriver::Outcome InputDriver::doubleClick(Control& target, int shift) {
    if (auto r = reachable(target); !r) return r;
    if (!target.takesMouse()) return fail(name(target) + " takes no mouse input");
    const auto hit = pointOn(target);
    if (!hit) return fail(name(target) + " is covered or outside its window");
    const ControlWatch watch(target);
    const Press at = pressAt(target, *hit);
    Input& in = app_.input();
    // Sends down and up, then a double-click and a second up, all at the same point.
    in.mouseDown(target, vbLeftButton, shift, hit->x, hit->y);
    release(watch, at, vbLeftButton, shift);
    // The first click may have unloaded the target: there is nothing left to press a second time.
    Control* again = watch.get();
    if (!again || !again->alive()) return {};
    in.doubleClick(*again, vbLeftButton, shift, hit->x, hit->y);
    release(watch, at, vbLeftButton, shift);
    return {};
}

InputDriver::Outcome InputDriver::mouse(MouseAction action, Control& target, int button, int shift, float x,
                                        float y) {
    Input& in = app_.input();
    Control* captured = in.captured();
    // While some control holds the capture, Up and Move skip the reachability and hit tests and go
    // straight to Input with the given coordinates, which may lie outside the target. Down is
    // always checked.
    if (action != MouseAction::Down && captured) {
        if (action == MouseAction::Up)
            in.mouseUp(target, button, shift, x, y);
        else
            in.mouseMove(target, button, shift, x, y);
        return {};
    }
    if (auto r = reachable(target); !r) return r;
    float ox = 0, oy = 0;
    originInWindow(target, ox, oy);
    // x and y are in the target's own coordinates. They are shifted into window coordinates only
    // for the hit test and passed to Input unchanged.
    const Form::Hit hit = target.form().hitTest(ox + x, oy + y);
    if (hit.control != &target)
        return fail("the point is not on " + name(target) +
                    (hit.control ? " (" + name(*hit.control) + " is there)" : " (outside the window)"));
    switch (action) {
    case MouseAction::Down:
        in.mouseDown(target, button, shift, x, y);
        break;
    case MouseAction::Up:
        in.mouseUp(target, button, shift, x, y);
        break;
    case MouseAction::Move:
        in.mouseMove(target, button, shift, x, y);
        break;
    }
    return {};
}

InputDriver::Outcome InputDriver::wheel(Control& target, int notches, int shift) {
    if (auto r = reachable(target); !r) return r;
    if (!target.takesMouse()) return fail(name(target) + " takes no mouse input");
    // The wheel event carries no position; pointOn only checks that some part of the target can be
    // reached by the pointer.
    if (!pointOn(target)) return fail(name(target) + " is covered or outside its window");
    app_.input().mouseWheel(target, notches, shift);
    return {};
}

void InputDriver::keyOf(char16_t c, int& keyCode, int& shift) {
    // Maps a character to a key code and a Shift state. For example, a gives 'A' without Shift, A
    // gives 'A' with Shift, and ! gives '1' with Shift from the table below.
    shift = 0;
    if (c >= u'a' && c <= u'z') {
        keyCode = c - u'a' + 'A';
        return;
    }
    if (c >= u'A' && c <= u'Z') {
        keyCode = c;
        shift = vbShiftMask;
        return;
    }
    if (c >= u'0' && c <= u'9') {
        keyCode = c;
        return;
    }
    switch (c) {
    case u' ':
        keyCode = vbKeySpace;
        return;
    case u'\r':
    case u'\n':
        keyCode = vbKeyReturn;
        return;
    case u'\b':
        keyCode = vbKeyBack;
        return;
    case u'\t':
        keyCode = vbKeyTab;
        return;
    default:
        break;
    }
    // Punctuation of a US keyboard: the key and whether Shift is held.
    struct Key {
        char16_t plain, shifted;
        int code;
    };
    static constexpr Key keys[] = {
        {u'1', u'!', '1'}, {u'2', u'@', '2'}, {u'3', u'#', '3'}, {u'4', u'$', '4'},  {u'5', u'%', '5'},
        {u'6', u'^', '6'}, {u'7', u'&', '7'}, {u'8', u'*', '8'}, {u'9', u'(', '9'},  {u'0', u')', '0'},
        {u';', u':', 186}, {u'=', u'+', 187}, {u',', u'<', 188}, {u'-', u'_', 189},  {u'.', u'>', 190},
        {u'/', u'?', 191}, {u'`', u'~', 192}, {u'[', u'{', 219}, {u'\\', u'|', 220}, {u']', u'}', 221},
        {u'\'', u'"', 222}};
    for (const Key& k : keys) {
        if (c == k.plain) {
            keyCode = k.code;
            return;
        }
        if (c == k.shifted) {
            keyCode = k.code;
            shift = vbShiftMask;
            return;
        }
    }
    // A character with no key, such as a non-ASCII letter, gets vbKeyProcessKey.
    keyCode = vbKeyProcessKey;
}

InputDriver::Outcome InputDriver::type(Control& target, TextView text) {
    if (auto r = reachable(target); !r) return r;
    if (app_.focus() != &target) {
        // The learner clicks into the box: the caret goes after its text.
        if (!target.SetFocus()) return fail(name(target) + " cannot take the focus");
        if (app_.focus() != &target) return fail(name(target) + " did not keep the focus");
        // Setting SelStart to the text's length puts the caret at the end; a control without
        // SelStart skips this step.
        const auto length = target.get(u"Text").value.toText().size();
        if (target.hasProperty(u"SelStart")) target.set(u"SelStart", Value(static_cast<int>(length)));
    }
    Form& window = target.form();
    Input& in = app_.input();
    for (size_t i = 0; i < text.size(); ++i) {
        // Stops quietly when a key handler ends the program or unloads the window; the keys
        // already sent stand, and success is returned.
        if (app_.ended() || !window.isLoaded()) break;
        char16_t c = text[i];
        // A CR LF pair counts as one Return and a lone LF becomes CR, so a, CR, LF, b sends three
        // keystrokes: A, Return and B.
        if (c == u'\n' && i > 0 && text[i - 1] == u'\r') continue;
        if (c == u'\n') c = u'\r';
        int code = 0, shift = 0;
        keyOf(c, code, shift);
        // Key events go to the window, not the control, and each character gets down, press and up
        // in that order.
        in.keyDown(window, code, shift);
        in.keyPress(window, c);
        in.keyUp(window, code, shift);
    }
    return {};
}

// Raw key events need only a running program and a loaded window; visibility, minimising and focus
// are not checked.
InputDriver::Outcome InputDriver::keyDown(Form& window, int keyCode, int shift) {
    if (app_.ended()) return fail("the program has ended");
    if (!window.isLoaded()) return fail("window " + rt::toUtf8(window.Name()) + " is not loaded");
    app_.input().keyDown(window, keyCode, shift);
    return {};
}

InputDriver::Outcome InputDriver::keyUp(Form& window, int keyCode, int shift) {
    if (app_.ended()) return fail("the program has ended");
    if (!window.isLoaded()) return fail("window " + rt::toUtf8(window.Name()) + " is not loaded");
    app_.input().keyUp(window, keyCode, shift);
    return {};
}

InputDriver::Outcome InputDriver::keyPress(Form& window, int keyAscii) {
    if (app_.ended()) return fail("the program has ended");
    if (!window.isLoaded()) return fail("window " + rt::toUtf8(window.Name()) + " is not loaded");
    app_.input().keyPress(window, keyAscii);
    return {};
}

InputDriver::Outcome InputDriver::chooseItem(Control& list, int index) {
    if (auto r = reachable(list); !r) return r;
    if (list.kind() != ControlKind::ListBox && list.kind() != ControlKind::ComboBox)
        return fail(name(list) + " is no list");
    // A missing or non-numeric ListCount counts as 0, so every row is refused.
    const int count = list.get(u"ListCount").value.toNumber().value_or(0);
    if (index < 0 || index >= count) return fail(name(list) + " has no row " + std::to_string(index));
    // Focus moves to the list first, but if the list refuses it the choice still goes ahead.
    if (app_.focus() != &list) list.SetFocus();
    app_.input().chooseListItem(list, index);
    return {};
}

InputDriver::Outcome InputDriver::scroll(ScrollBar& bar, int steps, bool large) {
    if (auto r = reachable(bar); !r) return r;
    // Unlike a click, this makes no hit test; only reachability is checked before the step runs
    // inside app_.invoke.
    app_.invoke([&] { bar.stepBy(steps, large); });
    return {};
}

InputDriver::Outcome InputDriver::dragThumb(ScrollBar& bar, int value) {
    if (auto r = reachable(bar); !r) return r;
    app_.invoke([&] { bar.dragThumbTo(value); });
    return {};
}

InputDriver::Outcome InputDriver::close(Form& window) {
    // Raises a close request through Input; the window only needs to be loaded, not visible.
    if (app_.ended()) return fail("the program has ended");
    if (!window.isLoaded()) return fail("window " + rt::toUtf8(window.Name()) + " is not loaded");
    app_.input().closeRequested(window);
    return {};
}

} // namespace forms::headless
