/*
 * Implements the application's run time: it converts the backend's pixel screen facts to twips,
 * wraps every handler in an event boundary, moves focus and activation between windows, and runs
 * the modal services. Input and the backend enter program code through dispatch, invoke or post,
 * which all funnel into contain. depth_ counts the nested boundaries, and only when it returns to
 * zero are buried controls freed and posted calls run. modalDepth_ counts open modals, and timers
 * held meanwhile are rescheduled when the last one closes.
 */
#include "forms/application.h"

#include "forms/property_table.h"

#include <algorithm>
#include <iostream>

namespace forms {

namespace {

// Names an event for log lines; Count and any value outside the enum give "?".
const char* eventName(Event e) {
    switch (e) {
    case Event::Click:
        return "Click";
    case Event::DblClick:
        return "DblClick";
    case Event::MouseDown:
        return "MouseDown";
    case Event::MouseUp:
        return "MouseUp";
    case Event::MouseMove:
        return "MouseMove";
    case Event::MouseWheel:
        return "MouseWheel";
    case Event::KeyDown:
        return "KeyDown";
    case Event::KeyUp:
        return "KeyUp";
    case Event::KeyPress:
        return "KeyPress";
    case Event::Change:
        return "Change";
    case Event::GotFocus:
        return "GotFocus";
    case Event::LostFocus:
        return "LostFocus";
    case Event::Scroll:
        return "Scroll";
    case Event::Resize:
        return "Resize";
    case Event::Timer:
        return "Timer";
    case Event::Load:
        return "Load";
    case Event::QueryUnload:
        return "QueryUnload";
    case Event::Unload:
        return "Unload";
    case Event::Activate:
        return "Activate";
    case Event::Deactivate:
        return "Deactivate";
    case Event::Count:
        break;
    }
    return "?";
}

// Closes the modal count however the modal ends (an answer, or the program ending inside it).
struct ModalScope {
    explicit ModalScope(Application& a) : app(a) {}
    // endModal runs when the backend call returns and also when ProgramEnd unwinds through the
    // scope; each user sets end right after constructing it.
    ~ModalScope() { end(); }
    std::function<void()> end;
    Application& app;
};

} // namespace

// ======================================================================= Screen

ScreenInfo Screen::info() const {
    return app_.backend().screen();
}

int Screen::dpi() const {
    return info().dpiX;
}

float Screen::TwipsPerPixelX() const {
    const int d = info().dpiX;
    // 1440 divided by dots per inch: 96 dpi gives 15 and 120 dpi gives 12; a reported dpi of 0 (or
    // below) falls back to 15.
    return d > 0 ? static_cast<float>(1440.0 / d) : 15.0f;
}

float Screen::TwipsPerPixelY() const {
    const int d = info().dpiY;
    return d > 0 ? static_cast<float>(1440.0 / d) : 15.0f;
}

float Screen::scale() const {
    const int d = info().dpiX;
    if (d == 0) return 1.0f;
    // At 96 dpi this is 1440/96/15 = 1; at 144 dpi it is 10/15, about 0.667.
    return rt::CSng(1440.0 / d / 15.0);
}

float Screen::Width() const {
    // Pixels times twips per pixel, e.g. 1280 px at 96 dpi gives 19200 twips.
    return static_cast<float>(info().widthPx * static_cast<double>(TwipsPerPixelX()));
}

float Screen::Height() const {
    return static_cast<float>(info().heightPx * static_cast<double>(TwipsPerPixelY()));
}

int Screen::widthPx() const {
    return info().widthPx;
}

int Screen::heightPx() const {
    return info().heightPx;
}

float Screen::workLeft() const {
    return static_cast<float>(info().workLeftPx) * TwipsPerPixelX();
}

float Screen::workTop() const {
    return static_cast<float>(info().workTopPx) * TwipsPerPixelY();
}

float Screen::workWidth() const {
    const ScreenInfo i = info();
    // The work area's right minus left edge, e.g. 1280 - 0 = 1280 px, or 19200 twips at 96 dpi.
    return static_cast<float>(i.workRightPx - i.workLeftPx) * TwipsPerPixelX();
}

float Screen::workHeight() const {
    const ScreenInfo i = info();
    return static_cast<float>(i.workBottomPx - i.workTopPx) * TwipsPerPixelY();
}

void Screen::cursorPx(int& x, int& y) const {
    app_.backend().cursorPosition(x, y);
}

float Screen::cursorX() const {
    // Each call asks the backend afresh, so cursorX and cursorY may read the pointer at different
    // moments.
    int x = 0, y = 0;
    cursorPx(x, y);
    return static_cast<float>(x) * TwipsPerPixelX();
}

float Screen::cursorY() const {
    int x = 0, y = 0;
    cursorPx(x, y);
    return static_cast<float>(y) * TwipsPerPixelY();
}

// ======================================================================= Backend defaults

FrameMetrics Backend::frameMetrics(int borderStyle) const {
    // Style 0 has no frame, styles 4 and 5 get the smaller caption bar, and every other style gets
    // a 26-pixel top.
    switch (borderStyle) {
    case 0:
        return {0, 0, 0, 0};
    case 4:
    case 5:
        return {3, 21, 3, 3}; // tool windows: a small caption bar
    default:
        return {3, 26, 3, 3};
    }
}

// ======================================================================= Application

Application::Application(Backend& backend) : backend_(backend), screen_(*this), input_(*this) {}

Application::~Application() {
    // Buried controls still waiting in the graveyard are destroyed here, along with the held timer
    // list.
    heldTimers_.clear();
    graveyard_.clear();
}

Form* Application::window(TextView name) const {
    // Both sides are folded, so the lookup ignores whatever foldName folds; the first match in
    // creation order wins, and nullptr means none.
    const Text key = foldName(name);
    for (Form* f : windows_)
        if (foldName(f->Name()) == key) return f;
    return nullptr;
}

void Application::removeWindow(Form* form) {
    // Removes every occurrence and drops the active window, but leaves focus_ as it is.
    windows_.erase(std::remove(windows_.begin(), windows_.end(), form), windows_.end());
    if (activeForm_ == form) activeForm_ = nullptr;
}

void Application::log(std::string_view message) const {
    // A logger set with setLogger replaces the stderr output entirely.
    if (logger_)
        logger_(message);
    else
        std::cerr << "[forms] " << message << '\n';
}

// ---- Event boundary

void Application::dispatch(Control& source, Event e, const Handler& handler, EventArgs& args) {
    // Once the program has ended no handler runs; the path string is built only if an error is
    // actually logged.
    if (ended_) return;
    contain([&] { handler(args); }, [&] { return rt::toUtf8(source.path()) + " " + eventName(e); });
}

void Application::boundary(const std::function<void()>& fn, const char* what) {
    contain(fn, [what] { return std::string(what); });
}

void Application::contain(const std::function<void()>& fn, const std::function<std::string()>& where) {
    ++depth_;
    try {
        fn();
    } catch (const ProgramEnd&) {
        // ProgramEnd is rethrown through every inner boundary; the outermost one swallows it after
        // freeing the graveyard, and runs no posted calls.
        if (--depth_ > 0) throw;
        flushGraveyard();
        return;
    } catch (const std::exception& ex) {
        // Any other exception is counted and logged, and the boundary then finishes as if fn had
        // returned.
        ++handlerErrors_;
        log(where() + ": " + ex.what());
    } catch (...) {
        ++handlerErrors_;
        log(where() + ": unknown error");
    }
    // Only the outermost boundary frees buried controls and runs posted calls, so a control
    // unloaded by a handler stays a valid object until every frame on the stack has returned.
    if (--depth_ == 0) {
        flushGraveyard();
        runPosted();
    }
}

void Application::invoke(const std::function<void()>& fn) {
    if (ended_) return;
    boundary(fn, "call");
}

void Application::post(std::function<void()> fn) {
    if (ended_) return;
    // Inside a handler the call waits in the queue; outside one it runs at once, together with
    // anything still queued.
    posted_.push_back(std::move(fn));
    if (depth_ == 0) runPosted();
}

// Each posted call runs in its own boundary, which drains whatever it posts in turn.
void Application::runPosted() {
    // Each call is moved out before it runs, so calls it posts only append. Its boundary drains
    // the rest on exit, and the ended_ check stops the loop after End.
    while (!posted_.empty() && !ended_ && depth_ == 0) {
        std::function<void()> fn = std::move(posted_.front());
        posted_.pop_front();
        boundary(fn, "posted call");
    }
}

void Application::End() {
    if (!ended_) {
        // Only the first call stops the timers of loaded windows, drops held timers and posted
        // calls, and tells the backend to quit.
        ended_ = true;
        for (Form* f : windows_) {
            if (!f->isLoaded()) continue;
            for (Control* c : f->collection_)
                if (c && c->kind() == ControlKind::Timer) static_cast<Timer*>(c)->stop();
        }
        heldTimers_.clear();
        posted_.clear();
        backend_.quit();
    }
    // This throws whenever a handler is on the stack, even on a repeated call, so no code after
    // End in a handler runs.
    if (depth_ > 0) throw ProgramEnd{};
}

// ---- Run-time objects

void Application::forget(Control* control) {
    // Clears every pointer the application keeps to the control: the focus, the active window, its
    // window's active control (unless it is the window itself), the held timers and the input
    // state.
    if (focus_ == control) focus_ = nullptr;
    if (activeForm_ == control) activeForm_ = nullptr;
    if (control->form_ && control->form_ != control && control->form_->activeControl_ == control)
        control->form_->activeControl_ = nullptr;
    heldTimers_.erase(std::remove(heldTimers_.begin(), heldTimers_.end(), control), heldTimers_.end());
    input_.forget(control);
}

void Application::bury(std::unique_ptr<Control> control) {
    Control* c = control.get();
    forget(c);
    // The children are only cut loose from this container here; they are not buried with it.
    for (Control* child : c->children_)
        child->container_ = nullptr;
    c->children_.clear();
    c->detach();
    c->view_.reset();
    c->buried_ = true;
    // The object stays alive, flagged buried_, until the outermost boundary exits, or it is freed
    // at once when no handler runs.
    graveyard_.push_back(std::move(control));
    if (depth_ == 0) flushGraveyard();
}

void Application::flushGraveyard() {
    while (!graveyard_.empty()) {
        // The loop repeats because destroying controls may bury more; moving the vector out first
        // puts those new burials in a fresh one.
        auto dead = std::move(graveyard_);
        graveyard_.clear();
        dead.clear();
    }
}

// ---- Focus

bool Application::setFocusTo(Control* control) {
    // The order is LostFocus of the old control, Deactivate/Activate, then GotFocus. focus_
    // changes before any event runs, and after each event the target is re-checked in case a
    // handler moved the focus or unloaded it.
    if (control == focus_) return true;
    Control* old = focus_;
    focus_ = control;
    if (control) control->form_->activeControl_ = control;
    if (old) old->raise(Event::LostFocus);
    if (control && focus_ == control && control->alive()) {
        activate(control->form_);
        if (focus_ == control && control->alive()) control->raise(Event::GotFocus);
    }
    return true;
}

void Application::activate(Form* form) {
    // activeForm_ changes before Deactivate; if a Deactivate handler activates another window,
    // this Activate is skipped.
    if (form == activeForm_) return;
    Form* old = activeForm_;
    activeForm_ = form;
    if (old && old->alive() && old->isLoaded()) old->raise(Event::Deactivate);
    if (form && activeForm_ == form && form->alive() && form->isLoaded()) form->raise(Event::Activate);
}

void Application::clearFocusIfWithin(const Control& control, bool raiseLostFocus) {
    if (!focus_) return;
    bool within = false;
    // For a window, the focus is within it when the focused control belongs to it; otherwise the
    // container chain is walked up from the focused control.
    if (control.kind() == ControlKind::Form) {
        within = focus_->form_ == &control;
    } else {
        for (const Control* p = focus_; p; p = p->container_)
            if (p == &control) within = true;
    }
    if (!within) return;
    Control* old = focus_;
    focus_ = nullptr;
    // The focus is already cleared when LostFocus runs.
    if (raiseLostFocus) old->raise(Event::LostFocus);
}

namespace {
bool focusableNow(const Control* c) {
    // The control must be alive, able to take focus, visible on screen, enabled in its window, and
    // its window must not be minimised.
    return c && c->alive() && c->canTakeFocus() && c->visibleOnScreen() && c->enabledInWindow() &&
           c->form().WindowState() != vbMinimized;
}
} // namespace

void Application::windowShown(Form& form) {
    if (ended_ || !form.isLoaded()) return;
    // A minimised window is activated but the focus does not move.
    if (form.s_.windowState == vbMinimized) {
        activate(&form);
        return;
    }
    // The focus moves first (LostFocus of the old control, Deactivate, Activate, GotFocus); a window
    // without a control to focus is activated all the same.
    Control* candidate = form.activeControl_;
    if (!focusableNow(candidate)) {
        candidate = nullptr;
        for (Control* c : form.collection_) {
            if (!c || !c->common_.tabStop || !focusableNow(c)) continue;
            // The lowest tabIndex wins and ties keep the earlier control in the collection: tab
            // stops with indexes 2 and 0 pick 0.
            if (!candidate || c->common_.tabIndex < candidate->common_.tabIndex) candidate = c;
        }
    }
    if (candidate) setFocusTo(candidate);
    // Handlers run by setFocusTo may unload the window; when setFocusTo already activated it, this
    // call does nothing.
    if (form.isLoaded() && form.alive()) activate(&form);
}

void Application::windowHidden(Form& form) {
    // Deactivate runs before LostFocus of a control inside the hidden window.
    if (activeForm_ == &form) activate(nullptr);
    clearFocusIfWithin(form, true);
}

void Application::windowActivated(Form& form) {
    if (ended_ || !form.isLoaded() || !form.common_.visible) return;
    windowShown(form);
}

// ---- Timers held while a modal is open

void Application::holdTimer(Timer* timer) {
    // Adds a timer only once, however often it fires during a modal.
    if (std::find(heldTimers_.begin(), heldTimers_.end(), timer) == heldTimers_.end())
        heldTimers_.push_back(timer);
}

void Application::releaseHeldTimers() {
    // Each held timer without a pending tick is scheduled with delay 0.
    auto held = std::move(heldTimers_);
    heldTimers_.clear();
    for (Timer* t : held)
        if (!t->pending_) t->pending_ = clock().schedule(0, [t] { t->due(); });
}

void Application::endModal() {
    // Timers are released only when the outermost modal closes and the program has not ended.
    if (--modalDepth_ == 0 && !ended_) releaseHeldTimers();
}

// ---- Modal services

int Application::MsgBox(TextView prompt, int buttons, TextView title, Form* owner) {
    if (ended_) return vbOK;
    MessageBoxRequest request;
    request.prompt = Text(prompt);
    request.title = title.empty() ? title_ : Text(title);
    request.style = buttons;
    request.owner = owner;
    beginModal();
    // endModal runs even when End is called inside a nested loop of the backend.
    ModalScope scope(*this);
    scope.end = [this] { endModal(); };
    return backend_.messageBox(request);
}

namespace {
bool isChoosable(const Menu& root, const Menu* item) {
    if (!item || !item->alive() || item->isSeparator() || !item->items().empty()) return false;
    // Walks up from the item to the root. Every ancestor below the root must be visible and
    // enabled, while the root's own flags are not checked; an item outside the root's tree gives
    // false.
    for (const Menu* m = item; m; m = m->parentMenu()) {
        if (m == &root) return true;
        if (!m->rawVisible() || !m->rawEnabled()) return false;
    }
    return false;
}
} // namespace

Menu* Application::PopupMenu(Menu& menu, Form* owner) {
    // touch runs before the checks; the header says touching the items loads their window.
    menu.touch();
    if (ended_ || !menu.windowLoaded()) return nullptr;
    PopupMenuRequest request;
    request.menu = &menu;
    request.owner = owner;
    backend_.cursorPosition(request.xPx, request.yPx);
    Menu* chosen = nullptr;
    {
        // The scope closes before the chosen Click runs, so that handler runs with the modal count
        // already lowered.
        beginModal();
        ModalScope scope(*this);
        scope.end = [this] { endModal(); };
        chosen = backend_.popupMenu(request);
    }
    // The backend's answer is checked again: it must be alive, not a separator, have no items of
    // its own, and lie under menu.
    if (!isChoosable(menu, chosen)) return nullptr;
    chosen->raise(Event::Click);
    return chosen;
}

std::optional<Color> Application::ShowColorDialog(Color initial) {
    if (ended_) return std::nullopt;
    beginModal();
    ModalScope scope(*this);
    scope.end = [this] { endModal(); };
    return backend_.colorDialog(initial);
}

std::optional<FontChoice> Application::ShowFontDialog(const FontChoice& initial) {
    if (ended_) return std::nullopt;
    beginModal();
    ModalScope scope(*this);
    scope.end = [this] { endModal(); };
    return backend_.fontDialog(initial);
}

void Application::moveWithMouse(Control& target) {
    if (ended_) return;
    // The press is marked consumed before the move starts, so its release raises nothing.
    input_.consumePress();
    backend_.moveWithMouse(target);
}

// ---- Files

std::filesystem::path Application::resolvePath(TextView path) const {
    // A resolver, when set, replaces the default mapping entirely.
    if (resolver_) return resolver_(path);
    Text t(path);
    // E.g. "pics\a.bmp" becomes "pics/a.bmp".
    std::replace(t.begin(), t.end(), u'\\', u'/');
    return std::filesystem::path(rt::toUtf8(t));
}

Result<Picture> Application::LoadPicture(TextView path) {
    // An empty path gives the empty picture with an ok status, without touching the file system.
    if (path.empty()) return {Picture(), Status::ok()};
    return Picture::fromFile(resolvePath(path), Text(path));
}

} // namespace forms
