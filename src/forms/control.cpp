/*
 * Implements the behaviour shared by every control and the window. The control tree keeps each
 * child's position in its container's vector so that removing a child is usually constant time.
 * Each public accessor calls touch() first, which loads the window if it is not loaded. Setters
 * then validate the value, return early when nothing changes, store it in common_, and tell the
 * backend view through changed(). Some setters then call the sizeChanged or fontChanged hook.
 * Events look up a handler in the control's own table, or in its array's table, and pass it to
 * Application::dispatch.
 */
#include "forms/application.h"
#include "forms/property_table.h"

#include <algorithm>

namespace forms {

// ---- Construction and links

Control::Control(Form* form, ControlKind kind, TextView name)
    : kind_(kind), name_(name), form_(form), flags_(&form->formFlags_) {
    // Only member controls call registerMember; the array-element constructor below does not.
    form->registerMember(this);
}

// An array element takes its name from the array and is marked as not made at design time.
Control::Control(Form* form, ControlKind kind, ControlArrayBase* array, int index)
    : kind_(kind), name_(array->Name()), index_(index), designTime_(false), form_(form),
      flags_(&form->formFlags_), array_(array) {}

Control::Control(TextView name) : kind_(ControlKind::Form), name_(name) {}

// Children's back links are cleared so their own destructors do not detach from a vector that no
// longer exists.
Control::~Control() {
    // A container destroyed first leaves its children without one; a child destroyed first leaves its
    // container. Either order of member destruction is safe.
    for (Control* child : children_)
        child->container_ = nullptr;
    children_.clear();
    // A buried control skips detaching and app().forget.
    if (buried_) return;
    if (container_) detach();
    // The window does not ask the application to forget itself.
    if (form_ && form_ != this) form_->app_.forget(this);
}

ControlWatch::ControlWatch(Control& control) : control_(&control) {
    // The flag is made once and shared by every watch. When the control is destroyed, its
    // shared_ptr goes, so every watch's weak_ptr expires.
    if (!control.life_) control.life_ = std::make_shared<const bool>(true);
    life_ = control.life_;
}

Application& Control::app() const {
    return form_->app_;
}

// For Label1 at index 3 of Form6 this gives "Form6.Label1(3)". A non-array member gives
// "Form6.Label1", and the window gives just its name.
Text Control::path() const {
    Text p = form_->Name();
    if (form_ != this) {
        p += u'.';
        p += name_;
        if (index_ >= 0) {
            p += u'(';
            p += rt::CStr(index_);
            p += u')';
        }
    }
    return p;
}

void Control::loadWindow() const {
    form_->Load();
}

void Control::attachTo(Control* container) {
    container_ = container;
    // The slot is the index the push_back below will fill, which lets detach find the child
    // without searching.
    slotInContainer_ = container->children_.size();
    container->children_.push_back(this);
}

void Control::detach() {
    if (!container_) return;
    auto& v = container_->children_;
    // The fast path fills the slot with the last child. For children [A,B,C], detaching A moves C
    // into slot 0, renumbers it and pops, leaving [C,B]. When the control is itself the last
    // child, it overwrites itself and is popped.
    if (slotInContainer_ < v.size() && v[slotInContainer_] == this) {
        Control* last = v.back();
        v[slotInContainer_] = last;
        last->slotInContainer_ = slotInContainer_;
        v.pop_back();
    } else {
        // When the stored slot does not point at this control, it is removed by search and every
        // remaining child is renumbered.
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        for (size_t i = 0; i < v.size(); ++i)
            v[i]->slotInContainer_ = i;
    }
    container_ = nullptr;
}

Status Control::setContainer(Control& container) {
    touch();
    // The target must be a window, picture box or frame of the same window, and not the control
    // itself. The window itself cannot be moved.
    if (!container.isContainer() || &container.form() != form_ || &container == this || form_ == this)
        return Status(ErrorCode::InvalidPropertyValue);
    // Walking up from the target reaching this control means the move would make a cycle.
    for (const Control* c = &container; c; c = c->container_)
        if (c == this) return Status(ErrorCode::InvalidPropertyValue); // into its own child
    // Moving into the current container is accepted without detaching or notifying.
    if (container_ == &container) return {};
    detach();
    attachTo(&container);
    changed(Aspect::Parent);
    return {};
}

std::vector<Control*> Control::childrenInPaintOrder() const {
    std::vector<Control*> v = children_;
    // Windowless controls sort before windowed ones, whatever their keys. Within each group the
    // lower zKey comes first, so it is drawn first and lies underneath.
    std::sort(v.begin(), v.end(), [](const Control* a, const Control* b) {
        if (a->isWindowed() != b->isWindowed()) return !a->isWindowed();
        return a->zKey_ < b->zKey_;
    });
    return v;
}

bool Control::visibleOnScreen() const {
    for (const Control* c = this; c; c = c->container_)
        if (!c->common_.visible) return false;
    // The window's own flag is checked even when the container chain ends without reaching it.
    return form_->common_.visible;
}

bool Control::enabledInWindow() const {
    for (const Control* c = this; c; c = c->container_)
        if (!c->common_.enabled) return false;
    return form_->common_.enabled;
}

bool Control::takesMouse() const {
    switch (kind_) {
    case ControlKind::Line:
    case ControlKind::Shape:
    case ControlKind::Timer:
    case ControlKind::Menu:
    case ControlKind::CommonDialog:
        return false;
    default:
        return true;
    }
}

// Offsets are summed up to, but not including, the window, whose client area starts at 0, 0. A
// control at left 100 in a picture box at left 500 with client origin 30 gets x = 100 + 500 + 30 =
// 630.
void Control::positionInWindow(float& x, float& y) const {
    x = 0;
    y = 0;
    if (form_ == this) return;
    x = common_.left;
    y = common_.top;
    for (const Control* c = container_; c && c != form_; c = c->container_) {
        x += c->common_.left + c->clientOriginX();
        y += c->common_.top + c->clientOriginY();
    }
}

// ---- By name

Result<Value> Control::get(TextView property) {
    touch();
    const PropertyDef* def = properties().find(property);
    // A property without a getter is reported as missing, the same as an unknown name.
    if (!def || !def->get) return {{}, Status(ErrorCode::NoSuchProperty)};
    // Index is refused on a control that is no array element, but not on the window.
    if (index_ < 0 && form_ != this && def->name == u"Index") return {{}, Status(ErrorCode::NotAnArray)};
    return {def->get(*this), Status::ok()};
}

Status Control::set(TextView property, const Value& value) {
    touch();
    const PropertyDef* def = properties().find(property);
    // An unknown name and a property without a setter give different errors.
    if (!def) return Status(ErrorCode::NoSuchProperty);
    if (!def->set) return Status(ErrorCode::ReadOnlyProperty);
    return def->set(*this, value);
}

bool Control::hasProperty(TextView property) const {
    return properties().find(property) != nullptr;
}

// ---- Common properties

Status Control::setVisible(bool visible) {
    touch();
    // An unchanged value sends no view update and leaves the focus alone.
    if (common_.visible == visible) return {};
    common_.visible = visible;
    changed(Aspect::Visible);
    if (!visible) app().clearFocusIfWithin(*this, true);
    return {};
}

Status Control::setEnabled(bool enabled) {
    touch();
    if (common_.enabled == enabled) return {};
    common_.enabled = enabled;
    changed(Aspect::Enabled);
    if (!enabled) app().clearFocusIfWithin(*this, true);
    return {};
}

Status Control::setTag(Text tag) {
    touch();
    common_.tag = std::move(tag);
    return {};
}

Status Control::setLeft(float v) {
    touch();
    if (common_.left == v) return {};
    common_.left = v;
    changed(Aspect::Geometry);
    return {};
}

Status Control::setTop(float v) {
    touch();
    if (common_.top == v) return {};
    common_.top = v;
    changed(Aspect::Geometry);
    return {};
}

Status Control::setWidth(float v) {
    touch();
    // Written as !(v >= 0) so that NaN is refused as well as negative sizes.
    if (!(v >= 0)) return Status(ErrorCode::InvalidPropertyValue);
    if (common_.width == v) return {};
    common_.width = v;
    changed(Aspect::Geometry);
    // The size hook runs after the view has been told about the new geometry.
    sizeChanged();
    return {};
}

Status Control::setHeight(float v) {
    touch();
    if (!(v >= 0)) return Status(ErrorCode::InvalidPropertyValue);
    if (common_.height == v) return {};
    common_.height = v;
    changed(Aspect::Geometry);
    sizeChanged();
    return {};
}

Status Control::Move(float left, std::optional<float> top, std::optional<float> width,
                     std::optional<float> height) {
    touch();
    // Validation happens before any field is written, so a refused size leaves the position
    // unchanged too.
    if ((width && !(*width >= 0)) || (height && !(*height >= 0)))
        return Status(ErrorCode::InvalidPropertyValue);
    // Computed before the writes. Move(10) alone only changes Left, so sizeChanged is not called.
    const bool resized = (width && *width != common_.width) || (height && *height != common_.height);
    common_.left = left;
    if (top) common_.top = *top;
    if (width) common_.width = *width;
    if (height) common_.height = *height;
    // Geometry is reported even when no value actually changed.
    changed(Aspect::Geometry);
    if (resized) sizeChanged();
    return {};
}

Status Control::setForeColor(Color c) {
    touch();
    if (!isValidColor(c)) return Status(ErrorCode::InvalidPropertyValue);
    common_.foreColor = c;
    changed(Aspect::Colors);
    return {};
}

Status Control::setBackColor(Color c) {
    touch();
    if (!isValidColor(c)) return Status(ErrorCode::InvalidPropertyValue);
    common_.backColor = c;
    changed(Aspect::Colors);
    return {};
}

Status Control::setFontName(Text name) {
    touch();
    if (name.empty()) return Status(ErrorCode::InvalidPropertyValue);
    if (common_.font.name == name) return {};
    common_.font.name = std::move(name);
    changed(Aspect::Font);
    fontChanged();
    return {};
}

Status Control::setFontSize(float points) {
    touch();
    // Sizes must lie in (0, 2160] points. NaN fails the comparison and is refused.
    if (!(points > 0 && points <= 2160)) return Status(ErrorCode::InvalidPropertyValue);
    if (common_.font.size == points) return {};
    common_.font.size = points;
    changed(Aspect::Font);
    fontChanged();
    return {};
}

namespace {
Status setFontFlag(bool& field, bool value) {
    field = value;
    return {};
}
} // namespace

Status Control::setFontBold(bool b) {
    touch();
    if (common_.font.bold == b) return {};
    setFontFlag(common_.font.bold, b);
    changed(Aspect::Font);
    fontChanged();
    return {};
}

Status Control::setFontItalic(bool b) {
    touch();
    if (common_.font.italic == b) return {};
    setFontFlag(common_.font.italic, b);
    changed(Aspect::Font);
    fontChanged();
    return {};
}

Status Control::setFontUnderline(bool b) {
    touch();
    if (common_.font.underline == b) return {};
    setFontFlag(common_.font.underline, b);
    // Underline and strikethrough update only the view; fontChanged is not called.
    changed(Aspect::Font);
    return {};
}

Status Control::setFontStrikethru(bool b) {
    touch();
    if (common_.font.strikethrough == b) return {};
    setFontFlag(common_.font.strikethrough, b);
    changed(Aspect::Font);
    return {};
}

Status Control::setFont(const Font& f) {
    touch();
    // Applies the same name and size rules as setFontName and setFontSize. An equal font is a
    // no-op.
    if (f.name.empty() || !(f.size > 0 && f.size <= 2160)) return Status(ErrorCode::InvalidPropertyValue);
    if (common_.font == f) return {};
    common_.font = f;
    changed(Aspect::Font);
    fontChanged();
    return {};
}

Status Control::setToolTipText(Text t) {
    touch();
    common_.toolTipText = std::move(t);
    changed(Aspect::Contents);
    return {};
}

Status Control::setTabIndex(int i) {
    touch();
    // Only 0 to 32767 is accepted. No view update is sent.
    if (i < 0 || i > 32767) return Status(ErrorCode::InvalidPropertyValue);
    common_.tabIndex = i;
    return {};
}

Status Control::setTabStop(bool b) {
    touch();
    common_.tabStop = b;
    return {};
}

Status Control::setMousePointer(int pointer) {
    touch();
    // Accepts 0 to 15, or vbCustom.
    if (!((pointer >= 0 && pointer <= 15) || pointer == vbCustom))
        return Status(ErrorCode::InvalidPropertyValue);
    common_.mousePointer = pointer;
    changed(Aspect::Picture);
    return {};
}

Status Control::setMouseIcon(Picture p) {
    touch();
    common_.mouseIcon = std::move(p);
    changed(Aspect::Picture);
    return {};
}

Status Control::ZOrder(int position) {
    touch();
    // For the window only the view is told; its zKey stays as it is.
    if (form_ == this) {
        changed(Aspect::ZOrder);
        return {};
    }
    // 0 takes a new top key from the window and 1 a new bottom key. Any other value is refused and
    // the key is kept.
    if (position == 0)
        zKey_ = form_->nextTopZ();
    else if (position == 1)
        zKey_ = form_->nextBottomZ();
    else
        return Status(ErrorCode::InvalidPropertyValue);
    changed(Aspect::ZOrder);
    return {};
}

bool Control::SetFocus() {
    touch();
    // Each failing check returns false before the application is asked, so no focus events are
    // raised.
    if (!flags_->loaded || !canTakeFocus()) return false;
    if (!visibleOnScreen() || !enabledInWindow()) return false;
    if (form_->s_.windowState == vbMinimized) return false;
    return app().setFocusTo(this);
}

// ---- Events

HandlerTable& Control::ownHandlers() {
    // The table is created on the first handler registration.
    if (!handlers_) handlers_ = std::make_unique<HandlerTable>();
    return *handlers_;
}

const HandlerTable* Control::handlerTable() const {
    // An array element always uses its array's table, so handlers set through onClick and the like
    // on an element are never consulted.
    if (array_) return &array_->handlers_;
    return handlers_.get();
}

bool Control::hasHandler(Event e) const {
    const HandlerTable* t = handlerTable();
    return t && static_cast<bool>((*t)[e]);
}

void Control::raise(Event e, EventArgs& args) {
    // While the design step runs, no handler is looked up at all.
    if (flags_->designing) return;
    const HandlerTable* t = handlerTable();
    if (!t) return;
    const Handler& h = (*t)[e];
    if (!h) return;
    // The handler learns which element raised the event; it is -1 for a control that is no array
    // element.
    args.index = index_;
    app().dispatch(*this, e, h, args);
}

void Control::onClick(std::function<void()> fn) {
    // Each onX wraps the typed callback so that it reads its arguments from EventArgs. Registering
    // again replaces the earlier handler.
    ownHandlers()[Event::Click] = [fn = std::move(fn)](EventArgs&) { fn(); };
}
void Control::onDblClick(std::function<void()> fn) {
    ownHandlers()[Event::DblClick] = [fn = std::move(fn)](EventArgs&) { fn(); };
}
void Control::onMouseDown(std::function<void(int, int, float, float)> fn) {
    ownHandlers()[Event::MouseDown] = [fn = std::move(fn)](EventArgs& a) { fn(a.button, a.shift, a.x, a.y); };
}
void Control::onMouseUp(std::function<void(int, int, float, float)> fn) {
    ownHandlers()[Event::MouseUp] = [fn = std::move(fn)](EventArgs& a) { fn(a.button, a.shift, a.x, a.y); };
}
void Control::onMouseMove(std::function<void(int, int, float, float)> fn) {
    ownHandlers()[Event::MouseMove] = [fn = std::move(fn)](EventArgs& a) { fn(a.button, a.shift, a.x, a.y); };
}
void Control::onKeyDown(std::function<void(int&, int)> fn) {
    // keyCode is passed by reference, so a handler can change the value left in args once dispatch
    // returns.
    ownHandlers()[Event::KeyDown] = [fn = std::move(fn)](EventArgs& a) { fn(a.keyCode, a.shift); };
}
void Control::onKeyUp(std::function<void(int&, int)> fn) {
    ownHandlers()[Event::KeyUp] = [fn = std::move(fn)](EventArgs& a) { fn(a.keyCode, a.shift); };
}
void Control::onKeyPress(std::function<void(int&)> fn) {
    // The handler can likewise change keyAscii, for example setting it to 0, and the caller sees
    // the new value.
    ownHandlers()[Event::KeyPress] = [fn = std::move(fn)](EventArgs& a) { fn(a.keyAscii); };
}
void Control::onChange(std::function<void()> fn) {
    ownHandlers()[Event::Change] = [fn = std::move(fn)](EventArgs&) { fn(); };
}
void Control::onGotFocus(std::function<void()> fn) {
    ownHandlers()[Event::GotFocus] = [fn = std::move(fn)](EventArgs&) { fn(); };
}
void Control::onLostFocus(std::function<void()> fn) {
    ownHandlers()[Event::LostFocus] = [fn = std::move(fn)](EventArgs&) { fn(); };
}
void Control::onScroll(std::function<void()> fn) {
    ownHandlers()[Event::Scroll] = [fn = std::move(fn)](EventArgs&) { fn(); };
}
void Control::onMouseWheel(std::function<void(int, int)> fn) {
    // notches and shift come from the same EventArgs that raise filled in.
    ownHandlers()[Event::MouseWheel] = [fn = std::move(fn)](EventArgs& a) { fn(a.notches, a.shift); };
}

} // namespace forms
