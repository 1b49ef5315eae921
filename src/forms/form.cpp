/*
 * Implements the program's window: loading, showing, unloading, owner links, window properties,
 * name-based access and hit testing. Load resets every member control, rebuilds the control tree
 * through design(), creates backend views in z order and raises Load. Unload raises QueryUnload
 * and Unload, unloads owned windows, then drops views, the collection and the tree links while
 * each control keeps its state. Owner links are kept at both ends (owner_ and owned_), and
 * hiddenWithOwner_ marks the owned windows an owner's hide or minimise took away, so that only
 * those come back with it. Public variables are typed pointers in a variant, converted on each
 * read and assignment.
 */
#include "forms/form.h"

#include "forms/application.h"
#include "forms/property_table.h"

#include <algorithm>
#include <cmath>

namespace forms {

// The form is its own form_ and its flags_ point at formFlags_; resetState gives it default state
// before any load.
Form::Form(Application& app, TextView name) : Control(name), app_(app) {
    form_ = this;
    flags_ = &formFlags_;
    app.addWindow(this);
    resetState();
}

Form::~Form() {
    // No window keeps a link to this one once it is gone.
    for (Form* w : owned_) {
        // hiddenWithOwner_ is cleared too, so the former owned window is never revealed by
        // anything later.
        w->owner_ = nullptr;
        w->hiddenWithOwner_ = false;
        w->changed(Aspect::Owner);
    }
    owned_.clear();
    if (owner_) std::erase(owner_->owned_, this);
    owner_ = nullptr;
    app_.forget(this);
    app_.removeWindow(this);
}

// Defaults are hidden, 4800 by 3600, with the caption set to the window's name.
void Form::resetState() {
    common_ = CommonState{};
    common_.visible = false;
    common_.width = 4800;
    common_.height = 3600;
    s_ = State{};
    s_.caption = Name();
}

// A later registration under the same folded name replaces the earlier entry, and an entry holds
// either a control or an array, never both.
void Form::registerMember(Control* control) {
    members_.push_back(control);
    byName_[foldName(control->Name())] = Named{control, nullptr};
}

void Form::registerArray(ControlArrayBase* array) {
    arrays_.push_back(array);
    byName_[foldName(array->Name())] = Named{nullptr, array};
}

// The stored slot lets removal find the control without a search; tab indexes follow the order of
// addition, and the counter restarts at each Load.
void Form::addToCollection(Control* control) {
    control->collectionSlot_ = collection_.size();
    collection_.push_back(control);
    control->common_.tabIndex = nextTabIndex_++;
}

void Form::removeFromCollection(Control* control) {
    const size_t slot = control->collectionSlot_;
    // The slot must still hold this control, so a stale slot or a second removal changes nothing.
    if (slot < collection_.size() && collection_[slot] == control) {
        collection_[slot] = nullptr;
        ++removedInCollection_;
    }
    // Holes are compacted lazily, only past 64 and when they make up over half the vector: with
    // 200 slots and 101 holes, the 99 live controls move to the front in order and get new slots.
    if (removedInCollection_ > 64 && removedInCollection_ * 2 > collection_.size()) {
        size_t out = 0;
        for (Control* c : collection_) {
            if (!c) continue;
            c->collectionSlot_ = out;
            collection_[out++] = c;
        }
        collection_.resize(out);
        removedInCollection_ = 0;
    }
}

// ---- Lifecycle

void Form::Load() {
    // loaded is set before design() runs, so a nested Load returns at this check; designing keeps
    // sizeChanged from raising Resize during the design.
    if (formFlags_.loaded || app_.ended()) return;
    formFlags_.loaded = true;
    formFlags_.designing = true;

    resetState();
    // Every tree link is cleared before the controls are reset, so attachTo and design() rebuild
    // the tree from nothing.
    for (Control* c : children_)
        c->container_ = nullptr;
    children_.clear();
    collection_.clear();
    removedInCollection_ = 0;
    zTop_ = 0;
    zBottom_ = 0;
    nextTabIndex_ = 0;
    activeControl_ = nullptr;
    firstShowPending_ = true;
    for (Control* c : members_) {
        c->children_.clear();
        c->container_ = nullptr;
    }
    for (Control* c : members_) {
        c->resetState();
        // Members get rising z keys in declaration order, so a later declared control starts above
        // an earlier one.
        c->zKey_ = nextTopZ();
        addToCollection(c);
        // Menus are not attached as children of the form.
        if (c->kind() != ControlKind::Menu) c->attachTo(this);
    }
    try {
        design();
    } catch (const std::exception& e) {
        ++app_.handlerErrors_;
        app_.log(rt::toUtf8(Name()) + " design: " + e.what());
    }
    formFlags_.designing = false;

    createViews(*this);
    // Controls in the collection that the tree walk did not reach, such as menus, still get a
    // view.
    for (Control* c : collection_)
        if (c && !c->view_) c->view_ = app_.backend().createView(*c);

    raise(Event::Load);
}

void Form::createViews(Control& container) {
    if (!container.view_) container.view_ = app_.backend().createView(container);
    // A copy is sorted so the container's own child order stays as it was; views are made bottom
    // to top by z key.
    std::vector<Control*> kids = container.children_;
    std::sort(kids.begin(), kids.end(),
              [](const Control* a, const Control* b) { return a->zKey_ < b->zKey_; });
    for (Control* k : kids)
        createViews(*k);
}

Status Form::Show(int modal, Form* owner) {
    // A modal show is refused before any load.
    if (modal != vbModeless) return Status(ErrorCode::InvalidCall);
    if (owner)
        if (Status refused = refuseOwner(owner); refused.failed()) return refused;
    Load();
    // A Load handler may have unloaded the window or ended the program; then nothing is shown and
    // the call still succeeds.
    if (!isLoaded() || app_.ended()) return {};
    if (owner) {
        // The owner is checked again because Load handlers may have unloaded it or linked it below
        // this window.
        if (Status refused = refuseOwner(owner); refused.failed()) return refused;
        setOwner(owner);
    }
    return setVisible(true);
}

void Form::Hide() {
    setVisible(false);
}

bool Form::Unload() {
    return doUnload(vbFormCode);
}

bool Form::requestClose() {
    return doUnload(vbFormControlMenu);
}

bool Form::doUnload(int unloadMode) {
    if (!isLoaded()) return true;
    // A nested unload while this one runs returns false; the Reset guard clears unloading_ on
    // every return path.
    if (unloading_) return false; // an Unload inside its own QueryUnload or Unload does nothing
    unloading_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{unloading_};

    EventArgs query;
    query.unloadMode = unloadMode;
    raise(Event::QueryUnload, query);
    // Any nonzero cancel stops the unload; loading is rechecked after each event, and a window no
    // longer loaded counts as unloaded.
    if (query.cancel != 0) return false;
    if (!isLoaded()) return true;
    EventArgs unload;
    raise(Event::Unload, unload);
    if (unload.cancel != 0) return false;
    if (!isLoaded()) return true;

    // The owned windows go first.
    unloadOwned();

    // The window goes: hidden without events, its timers stopped, run-time copies discarded; the
    // controls keep their state until the next load resets them to the design.
    app_.clearFocusIfWithin(*this, false);
    // The application forgets this window as its active form and in its input state.
    if (app_.activeForm_ == this) app_.activeForm_ = nullptr;
    app_.input_.forgetWindow(*this);
    for (Control* c : collection_)
        if (c && c->kind() == ControlKind::Timer) static_cast<Timer*>(c)->stop();
    // Visibility is changed directly, not through applyVisible, so windowHidden and concealOwned
    // are not called.
    if (common_.visible) {
        common_.visible = false;
        changed(Aspect::Visible);
    }
    setOwner(nullptr); // hidden first, so that the window does not show up on its own meanwhile
    for (ControlArrayBase* a : arrays_)
        a->discardAll();
    // Views are released in reverse declaration order, and the form's own view last.
    for (auto it = members_.rbegin(); it != members_.rend(); ++it)
        (*it)->view_.reset();
    view_.reset();
    collection_.clear();
    removedInCollection_ = 0;
    for (Control* c : members_) {
        c->children_.clear();
        c->container_ = nullptr;
    }
    children_.clear();
    activeControl_ = nullptr;
    // loaded is cleared last, after every teardown step above.
    formFlags_.loaded = false;
    return true;
}

Status Form::setVisible(bool visible) {
    // touch comes first; when the window is still not loaded, nothing changes and ok is returned.
    touch();
    if (!isLoaded()) return {};
    // What code asks for wins over a hide that came with the owner.
    hiddenWithOwner_ = false;
    applyVisible(visible);
    return {};
}

void Form::applyVisible(bool visible) {
    // Showing an already visible window still reports it as shown to the application.
    if (common_.visible == visible) {
        if (visible) app_.windowShown(*this);
        return;
    }
    common_.visible = visible;
    changed(Aspect::Visible);
    if (visible) {
        becameVisible();
        revealOwned();
    } else {
        app_.windowHidden(*this);
        concealOwned();
    }
}

void Form::becameVisible() {
    // Only the first show after a load centres the window and raises Resize; the handler may hide
    // or unload it, hence the check before windowShown.
    if (firstShowPending_) {
        firstShowPending_ = false;
        centreIfNeeded();
        raise(Event::Resize);
        if (!isLoaded() || !common_.visible) return;
    }
    app_.windowShown(*this);
}

void Form::centreIfNeeded() {
    if (s_.startUpPosition != vbStartUpScreen) return;
    const Screen& screen = app_.screen();
    // Example: a screen 15360 wide and a width of 4800 give left 5280; a window wider than the
    // screen gets a negative left.
    common_.left = (screen.Width() - common_.width) / 2;
    common_.top = (screen.Height() - common_.height) / 2;
    changed(Aspect::Geometry);
}

Status Form::setWidth(float v) {
    return Control::setWidth(v);
}
Status Form::setHeight(float v) {
    return Control::setHeight(v);
}

// Resize is raised only while loaded and outside the design step.
void Form::sizeChanged() {
    if (isLoaded() && !formFlags_.designing) raise(Event::Resize);
}

// ---- Window properties

namespace {
// Both bounds are inclusive.
bool inRange(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}
} // namespace

Status Form::setCaption(Text caption) {
    touch();
    s_.caption = std::move(caption);
    changed(Aspect::Contents);
    return {};
}

Status Form::setBorderStyle(int style) {
    touch();
    // An out-of-range style is rejected with state unchanged.
    if (!inRange(style, 0, 5)) return Status(ErrorCode::InvalidPropertyValue);
    s_.borderStyle = style;
    changed(Aspect::Style);
    return {};
}

Status Form::setShowInTaskbar(bool on) {
    touch();
    s_.showInTaskbar = on;
    changed(Aspect::Style);
    return {};
}

Status Form::setControlBox(bool on) {
    touch();
    s_.controlBox = on;
    changed(Aspect::Style);
    return {};
}

Status Form::setMinButton(bool on) {
    touch();
    s_.minButton = on;
    changed(Aspect::Style);
    return {};
}

Status Form::setMaxButton(bool on) {
    touch();
    s_.maxButton = on;
    changed(Aspect::Style);
    return {};
}

Status Form::setPicture(forms::Picture picture) {
    touch();
    s_.picture = std::move(picture);
    changed(Aspect::Picture);
    return {};
}

Status Form::setWindowState(int state) {
    touch();
    if (!inRange(state, 0, 2)) return Status(ErrorCode::InvalidPropertyValue);
    // Setting the current state again returns early without raising Resize.
    if (state == s_.windowState) return {};
    s_.windowState = state;
    changed(Aspect::WindowState);
    // Minimising takes the focus out of this window and hides its visible owned windows.
    if (state == vbMinimized) {
        app_.clearFocusIfWithin(*this, true);
        concealOwned();
    }
    raise(Event::Resize);
    // The Resize handler may hide, unload or change the state again; owned windows come back only
    // when the window is still loaded, visible and in the state set here, and not minimised.
    if (isLoaded() && state != vbMinimized && common_.visible && s_.windowState == state) {
        revealOwned();
        app_.windowShown(*this);
    }
    return {};
}

// ---- Owner

Status Form::refuseOwner(const Form* owner) const {
    const Status refused(ErrorCode::InvalidCall);
    // The owner must belong to the same application, be loaded and not be unloading.
    if (&owner->app_ != &app_ || !owner->isLoaded() || owner->unloading_) return refused;
    // Walking up from the owner refuses a cycle: if A owns B, A.Show(owner B) finds A on the chain
    // B, A and fails.
    for (const Form* f = owner; f; f = f->owner_)
        if (f == this) return refused; // itself, or a window this one owns
    return {};
}

void Form::setOwner(Form* owner) {
    // Relinking to the current owner changes nothing; any real change also clears
    // hiddenWithOwner_.
    if (owner_ == owner) return;
    if (owner_) std::erase(owner_->owned_, this);
    owner_ = owner;
    if (owner) owner->owned_.push_back(this);
    hiddenWithOwner_ = false;
    changed(Aspect::Owner);
}

void Form::concealOwned() {
    // Windows relinked elsewhere, unloaded or already hidden are skipped; applyVisible(false) on
    // each one hides its own owned windows in turn.
    const std::vector<Form*> owned = owned_; // handlers (LostFocus) may change the links
    for (Form* w : owned) {
        if (w->owner_ != this || !w->isLoaded() || !w->common_.visible) continue;
        w->hiddenWithOwner_ = true;
        w->applyVisible(false);
    }
}

void Form::revealOwned() {
    if (!isLoaded() || !common_.visible || s_.windowState == vbMinimized) return;
    const std::vector<Form*> owned = owned_;
    for (Form* w : owned) {
        // The mark is cleared even for a window that code has since shown or that has unloaded, so
        // code's choice is kept.
        if (w->owner_ != this || !w->hiddenWithOwner_) continue;
        w->hiddenWithOwner_ = false;
        if (!w->isLoaded() || w->common_.visible) continue;
        // Back on screen as it was; the focus stays with the owner.
        w->common_.visible = true;
        w->changed(Aspect::Visible);
        w->revealOwned();
    }
}

void Form::unloadOwned() {
    const std::vector<Form*> owned = owned_;
    for (Form* w : owned) {
        if (w->owner_ != this) continue;
        (void)w->doUnload(vbFormOwner);
        // A successful doUnload already unlinks the window, so a link still present means it
        // refused.
        if (w->owner_ == this) w->setOwner(nullptr); // it refused: it stays, owned by no window
    }
}

Status Form::setKeyPreview(bool on) {
    touch();
    s_.keyPreview = on;
    return {};
}

Status Form::setStartUpPosition(int position) {
    touch();
    if (!inRange(position, 0, 3)) return Status(ErrorCode::InvalidPropertyValue);
    s_.startUpPosition = position;
    return {};
}

Status Form::setTopmost(bool on) {
    touch();
    s_.topmost = on;
    changed(Aspect::Style);
    return {};
}

Status Form::setNeverOnScreen(bool on) {
    touch();
    s_.neverOnScreen = on;
    // Notified as a Visible change although Visible itself is untouched.
    changed(Aspect::Visible);
    return {};
}

Status Form::setLayered(bool on, int alpha) {
    touch();
    // Alpha is checked before either field is set, so a bad alpha changes neither.
    if (!inRange(alpha, 0, 255)) return Status(ErrorCode::InvalidPropertyValue);
    s_.layered = on;
    s_.alpha = alpha;
    changed(Aspect::Style);
    return {};
}

float Form::ScaleWidth() const {
    touch();
    const FrameMetrics m = app_.backend().frameMetrics(s_.borderStyle);
    // Frame sizes in pixels are turned into twips and subtracted, clamped at zero: width 4800 with
    // 8 side pixels at 15 twips each gives 4680.
    return std::max(0.0f,
                    common_.width - static_cast<float>(m.left + m.right) * app_.screen().TwipsPerPixelX());
}

float Form::ScaleHeight() const {
    touch();
    const FrameMetrics m = app_.backend().frameMetrics(s_.borderStyle);
    return std::max(0.0f,
                    common_.height - static_cast<float>(m.top + m.bottom) * app_.screen().TwipsPerPixelY());
}

// ---- Events of the window

void Form::onLoad(std::function<void()> fn) {
    // Each registration replaces any earlier handler for the event.
    ownHandlers()[Event::Load] = [fn = std::move(fn)](EventArgs&) { fn(); };
}
void Form::onQueryUnload(std::function<void(int&, int)> fn) {
    // cancel is passed by reference into the event arguments that doUnload reads back.
    ownHandlers()[Event::QueryUnload] = [fn = std::move(fn)](EventArgs& a) { fn(a.cancel, a.unloadMode); };
}
void Form::onUnload(std::function<void(int&)> fn) {
    ownHandlers()[Event::Unload] = [fn = std::move(fn)](EventArgs& a) { fn(a.cancel); };
}
void Form::onResize(std::function<void()> fn) {
    ownHandlers()[Event::Resize] = [fn = std::move(fn)](EventArgs&) { fn(); };
}
void Form::onActivate(std::function<void()> fn) {
    ownHandlers()[Event::Activate] = [fn = std::move(fn)](EventArgs&) { fn(); };
}
void Form::onDeactivate(std::function<void()> fn) {
    ownHandlers()[Event::Deactivate] = [fn = std::move(fn)](EventArgs&) { fn(); };
}

// ---- Services

int Form::MsgBox(TextView prompt, int buttons, TextView title) {
    // The window is passed as the owner of the message box.
    return app_.MsgBox(prompt, buttons, title, this);
}

bool Form::PopupMenu(Menu& menu) {
    return app_.PopupMenu(menu, this) != nullptr;
}

Result<forms::Picture> Form::LoadPicture(TextView path) {
    return app_.LoadPicture(path);
}

Screen& Form::screen() const {
    return app_.screen();
}

void Form::End() {
    app_.End();
}

// ---- By name

std::vector<Control*> Form::controls() {
    touch();
    std::vector<Control*> v;
    // Space is reserved for the live controls only; holes are skipped.
    v.reserve(collection_.size() - removedInCollection_);
    for (Control* c : collection_)
        if (c) v.push_back(c);
    return v;
}

Control* Form::control(TextView name, std::optional<int> index) {
    // The name is looked up before touch, so an unknown name never loads the window.
    const auto it = byName_.find(foldName(name));
    if (it == byName_.end()) return nullptr;
    touch();
    // An array needs an index, and a plain control given an index yields nullptr.
    if (it->second.array) return index ? it->second.array->element(*index) : nullptr;
    return index ? nullptr : it->second.control;
}

ControlArrayBase* Form::controlArray(TextView name) const {
    const auto it = byName_.find(foldName(name));
    return it == byName_.end() ? nullptr : it->second.array;
}

bool Form::hasControl(TextView name) const {
    return byName_.count(foldName(name)) != 0;
}

void Form::addVariable(TextView name, VarRef ref) {
    Text key = foldName(name);
    // The order list keeps the first registration and its spelling; registering again replaces the
    // reference but keeps its place.
    if (!variables_.count(key)) variableOrder_.emplace_back(name);
    variables_[std::move(key)] = Variable{Text(name), ref};
}

bool Form::hasVariable(TextView name) const {
    return variables_.count(foldName(name)) != 0;
}

std::vector<Text> Form::variableNames() const {
    return variableOrder_;
}

// No touch here, so reading never loads the window.
Result<forms::Value> Form::getVariable(TextView name) const {
    const auto it = variables_.find(foldName(name));
    if (it == variables_.end()) return {{}, Status(ErrorCode::NoSuchProperty)};
    forms::Value v = std::visit(
        [](auto* p) -> forms::Value {
            using T = std::remove_pointer_t<decltype(p)>;
            // 16 and 32-bit integers widen to int, uint32 becomes a colour value, int64 becomes
            // long long, and an accessor is read through its getter.
            if constexpr (std::is_same_v<T, int16_t> || std::is_same_v<T, int32_t>)
                return forms::Value(static_cast<int>(*p));
            else if constexpr (std::is_same_v<T, uint32_t>) // a colour: signed, as the windows read it
                return colorValue(*p);
            else if constexpr (std::is_same_v<T, int64_t>)
                return forms::Value(static_cast<long long>(*p));
            else if constexpr (std::is_same_v<T, TextAccessor>)
                return forms::Value(p->get());
            else
                return forms::Value(*p);
        },
        it->second.ref);
    return {std::move(v), Status::ok()};
}

Status Form::setVariable(TextView name, const forms::Value& value) {
    const auto it = variables_.find(foldName(name));
    if (it == variables_.end()) return Status(ErrorCode::NoSuchProperty);
    return std::visit(
        [&](auto* p) -> Status {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, bool>) {
                return valueToBool(value, *p);
            } else if constexpr (std::is_same_v<T, float>) {
                return valueToFloat(value, *p);
            } else if constexpr (std::is_same_v<T, double>) {
                return valueToDouble(value, *p);
            } else if constexpr (std::is_same_v<T, Text>) {
                *p = value.toText();
                return {};
            } else if constexpr (std::is_same_v<T, TextAccessor>) {
                p->set(value.toText());
                return {};
            } else if constexpr (std::is_same_v<T, forms::Value>) {
                *p = value;
                return {};
            } else if constexpr (std::is_same_v<T, uint32_t>) {
                return valueToColor(value, *p);
            } else {
                // Integer targets round half to even and are range-checked for their type: 2.5
                // stores 2, 3.5 stores 4, and 40000 into an int16 gives Overflow with the variable
                // unchanged.
                double d = 0;
                if (auto st = valueToDouble(value, d); st.failed()) return st;
                const double r = rt::RoundHalfEven(d);
                if (!(r >= static_cast<double>(std::numeric_limits<T>::min()) &&
                      r <= static_cast<double>(std::numeric_limits<T>::max())))
                    return Status(ErrorCode::Overflow);
                *p = static_cast<T>(r);
                return {};
            }
        },
        it->second.ref);
}

void Form::variable(TextView name, std::function<Text()> get, std::function<void(Text)> set) {
    // A deque keeps earlier elements in place on push_back, so the pointers in earlier VarRefs
    // stay valid.
    textAccessors_.push_back(TextAccessor{std::move(get), std::move(set)});
    addVariable(name, VarRef{&textAccessors_.back()});
}

void Form::procedure(TextView name, std::function<void()> fn) {
    // Registering a name again replaces the earlier procedure.
    procedures_[foldName(name)] = {Text(name), std::move(fn)};
}

bool Form::hasProcedure(TextView name) const {
    return procedures_.count(foldName(name)) != 0;
}

Status Form::call(TextView procedureName) {
    const auto it = procedures_.find(foldName(procedureName));
    if (it == procedures_.end()) return Status(ErrorCode::NoSuchProperty);
    // A copy is run, so the procedure stays alive even if it re-registers its own name during the
    // call.
    const std::function<void()> fn = it->second.second;
    app_.invoke(fn);
    return {};
}

// ---- Hit testing

Form::Hit Form::hitTest(float x, float y) const {
    if (!isLoaded() || !common_.enabled) return {};
    // Points outside the client area, or on an unloaded or disabled window, hit nothing.
    if (x < 0 || y < 0 || x >= ScaleWidth() || y >= ScaleHeight()) return {};
    return hitIn(*this, x, y);
}

Form::Hit Form::hitIn(const Control& container, float x, float y) const {
    const Control* best = nullptr;
    for (const Control* c : container.children_) {
        if (!c->common_.visible || !c->common_.enabled || !c->takesMouse()) continue;
        const float l = c->common_.left;
        const float t = c->common_.top;
        if (!(x >= l && y >= t && x < l + c->common_.width && y < t + c->common_.height)) continue;
        // A windowed control beats a non-windowed one whatever their z; between two of the same
        // kind the higher z key wins.
        if (!best || (c->isWindowed() && !best->isWindowed()) ||
            (c->isWindowed() == best->isWindowed() && c->zKey_ > best->zKey_))
            best = c;
    }
    if (!best) return {const_cast<Control*>(&container), x, y};
    const float lx = x - best->common_.left;
    const float ly = y - best->common_.top;
    if (best->isContainer()) {
        const float ox = best->clientOriginX();
        const float oy = best->clientOriginY();
        const float cx = lx - ox;
        const float cy = ly - oy;
        // A point inside a container's client area descends into it; otherwise the container is
        // hit with client coordinates: a frame at left 100 with origin 30 and x 120 gives lx 20,
        // cx −10.
        if (cx >= 0 && cy >= 0 && cx < best->common_.width - 2 * ox && cy < best->common_.height - 2 * oy)
            return hitIn(*best, cx, cy);
        return {const_cast<Control*>(best), cx, cy};
    }
    return {const_cast<Control*>(best), lx, ly};
}

} // namespace forms
