/*
 * Keeps one control array's elements in a vector indexed by element index, with null slots for
 * missing indexes and a separate live count. Each query, and Load and Unload, first calls touch,
 * so reading the array loads its window and the design step can fill in the design elements.
 * designElement and Load both build elements through the subclass's create and place them with
 * insert, which stacks them on top and adds them to the form's collection. Load then copies a
 * template element, while Unload and discardAll undo that wiring and pass ownership to the
 * application's bury. The handler setters store one shared callback per event, and each callback
 * receives the element's index.
 */
#include "forms/control_array.h"

#include "forms/application.h"

namespace forms {

ControlArrayBase::ControlArrayBase(Form* form, ControlKind kind, TextView name)
    : form_(form), kind_(kind), name_(name) {
    // Registers with the form at construction, before any element exists, so the form can reach
    // the array while loading and unloading.
    form->registerArray(this);
}

ControlArrayBase::~ControlArrayBase() = default;

void ControlArrayBase::touch() const {
    // form_ is a pointer, so const queries can still load the window.
    if (!form_->isLoaded()) form_->Load();
}

int ControlArrayBase::Count() const {
    touch();
    // count_ is kept apart from elements_.size() because slots can be null: elements 0 and 5 give
    // a vector of size 6 and a count of 2.
    return count_;
}

int ControlArrayBase::UBound() const {
    touch();
    // insert grows the vector only up to the new index and Unload trims trailing nulls, so the top
    // slot normally holds an element and this scan stops at once; an empty array gives -1.
    for (int i = static_cast<int>(elements_.size()) - 1; i >= 0; --i)
        if (elements_[static_cast<size_t>(i)]) return i;
    return -1;
}

int ControlArrayBase::LBound() const {
    touch();
    for (size_t i = 0; i < elements_.size(); ++i)
        if (elements_[i]) return static_cast<int>(i);
    // An empty array reports LBound 0 and UBound -1, so a loop from LBound to UBound runs zero
    // times.
    return 0;
}

bool ControlArrayBase::exists(int index) const {
    return element(index) != nullptr;
}

Control* ControlArrayBase::element(int index) const {
    touch();
    // A negative or past-the-end index gives nullptr rather than failing.
    if (index < 0 || index >= static_cast<int>(elements_.size())) return nullptr;
    return elements_[static_cast<size_t>(index)].get();
}

std::vector<int> ControlArrayBase::indexes() const {
    touch();
    std::vector<int> v;
    // Exactly count_ slots are non-null, so this reserve is the final size.
    v.reserve(static_cast<size_t>(count_));
    for (size_t i = 0; i < elements_.size(); ++i)
        if (elements_[i]) v.push_back(static_cast<int>(i));
    return v;
}

void ControlArrayBase::insert(int index, std::unique_ptr<Control> element) {
    // Growing fills the new slots with nulls: inserting at 7 into a vector of size 2 gives size 8
    // with slots 2 to 6 empty. Callers must pass a nonnegative index whose slot is empty, because
    // count_ is bumped without a check.
    if (static_cast<size_t>(index) >= elements_.size()) elements_.resize(static_cast<size_t>(index) + 1);
    // The raw pointer is taken before the move empties element.
    Control* c = element.get();
    elements_[static_cast<size_t>(index)] = std::move(element);
    ++count_;
    // The new element takes the form's next top z key, so it stacks above every existing control.
    c->zKey_ = form_->nextTopZ();
    form_->addToCollection(c);
}

Control& ControlArrayBase::designElement(int index) {
    // An out-of-range design index throws, while Load reports the same case as a Status.
    if (index < 0 || index > kMaxIndex) throw Failure(ErrorCode::InvalidCall, "design element index");
    // A repeated design call for an index that exists returns that element without building
    // another.
    if (static_cast<size_t>(index) < elements_.size() && elements_[static_cast<size_t>(index)])
        return *elements_[static_cast<size_t>(index)];
    auto element = create(index);
    Control* c = element.get();
    // The design-time mark is what makes Unload refuse this element.
    c->designTime_ = true;
    insert(index, std::move(element));
    // Menus are not attached to the form as a container; Load places them under their parent menu
    // instead.
    if (kind_ != ControlKind::Menu) c->attachTo(form_);
    // A timer is started as soon as it exists, so its interval applies without a later Enabled
    // change.
    if (c->kind() == ControlKind::Timer) static_cast<Timer*>(c)->restart();
    return *c;
}

Status ControlArrayBase::Load(int index) {
    touch();
    if (index < 0 || index > kMaxIndex) return Status(ErrorCode::InvalidCall);
    if (exists(index)) return Status(ErrorCode::AlreadyLoaded);
    Control* original = nullptr;
    // The template is element 0 when it exists, otherwise the lowest existing element: with
    // elements 3 and 5 only, Load(1) copies element 3.
    if (!elements_.empty() && elements_[0])
        original = elements_[0].get();
    else
        for (auto& e : elements_)
            if (e) {
                original = e.get();
                break;
            }
    if (!original) return Status(ErrorCode::ElementMissing);

    auto element = create(index);
    Control* c = element.get();
    // The copy takes the template's current state, but it is always hidden, whatever the
    // template's Visible is.
    c->copyStateFrom(*original);
    c->common_.visible = false;
    // Inserting comes before attaching, so the element already has its top z key when it joins the
    // container.
    insert(index, std::move(element));
    // The copy joins the template's container; a template with no container leaves the copy
    // unattached.
    if (original->container_) c->attachTo(original->container_);
    if (kind_ == ControlKind::Menu) {
        // A loaded menu item stands after the last item of its array under the same menu.
        auto* item = static_cast<Menu*>(c);
        // Only a menu whose template has a parent menu is linked; a top-level template leaves the
        // copy unlinked.
        if (Menu* parent = static_cast<Menu*>(original)->parent_) {
            auto& items = parent->items_;
            size_t at = items.size();
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i]->array_ == this && items[i]->index_ < index) at = i + 1;
            items.insert(items.begin() + static_cast<std::ptrdiff_t>(std::min(at, items.size())), item);
            item->parent_ = parent;
            parent->changed(Aspect::Items);
        }
    }
    // The view is created last, once state, container, z key and menu position are all set.
    c->setView(form_->app_.backend().createView(*c));
    if (kind_ == ControlKind::Timer) static_cast<Timer*>(c)->restart();
    return {};
}

Status ControlArrayBase::Unload(int index) {
    touch();
    // An index that is out of range or has an empty slot fails the same way.
    if (index < 0 || index >= static_cast<int>(elements_.size()) || !elements_[static_cast<size_t>(index)])
        return Status(ErrorCode::ElementMissing);
    Control* c = elements_[static_cast<size_t>(index)].get();
    if (c->designTime_) return Status(ErrorCode::CannotUnloadDesign);
    Application& app = form_->app_;
    // Focus is cleared before the element leaves its container.
    app.clearFocusIfWithin(*c, false);
    // Controls placed inside the element go to the element's own container.
    while (!c->children_.empty()) {
        Control* child = c->children_.back();
        child->detach();
        if (c->container_) child->attachTo(c->container_);
    }
    // Timers are stopped and menus unlinked before detach, so no tick or menu entry points at a
    // removed element.
    if (kind_ == ControlKind::Timer) static_cast<Timer*>(c)->stop();
    if (kind_ == ControlKind::Menu) static_cast<Menu*>(c)->unlinkFromParent();
    c->detach();
    c->view_.reset();
    form_->removeFromCollection(c);
    --count_;
    // Ownership leaves the slot, and then trailing nulls are trimmed: unloading 7 from elements 0,
    // 3 and 7 shrinks the vector to size 4.
    auto owned = std::move(elements_[static_cast<size_t>(index)]);
    while (!elements_.empty() && !elements_.back())
        elements_.pop_back();
    // The element is handed to bury only after the array, collection and count are consistent
    // again.
    app.bury(std::move(owned));
    return {};
}

// Drops every element, design-time ones included, stopping timers, unlinking menus and dropping
// views. It neither detaches elements nor removes them from the form's collection.
void ControlArrayBase::discardAll() {
    Application& app = form_->app_;
    for (auto& e : elements_) {
        if (!e) continue;
        Control* c = e.get();
        if (kind_ == ControlKind::Timer) static_cast<Timer*>(c)->stop();
        if (kind_ == ControlKind::Menu) static_cast<Menu*>(c)->unlinkFromParent();
        c->view_.reset();
        app.bury(std::move(e));
    }
    elements_.clear();
    count_ = 0;
}

// ---- Handlers

void ControlArrayBase::onClick(std::function<void(int)> fn) {
    // Each setter wraps the typed callback so it reads its arguments from EventArgs, index first;
    // setting a handler again replaces the one stored for that event.
    handlers_[Event::Click] = [fn = std::move(fn)](EventArgs& a) { fn(a.index); };
}
void ControlArrayBase::onDblClick(std::function<void(int)> fn) {
    handlers_[Event::DblClick] = [fn = std::move(fn)](EventArgs& a) { fn(a.index); };
}
void ControlArrayBase::onMouseDown(std::function<void(int, int, int, float, float)> fn) {
    handlers_[Event::MouseDown] = [fn = std::move(fn)](EventArgs& a) {
        fn(a.index, a.button, a.shift, a.x, a.y);
    };
}
void ControlArrayBase::onMouseUp(std::function<void(int, int, int, float, float)> fn) {
    handlers_[Event::MouseUp] = [fn = std::move(fn)](EventArgs& a) {
        fn(a.index, a.button, a.shift, a.x, a.y);
    };
}
void ControlArrayBase::onMouseMove(std::function<void(int, int, int, float, float)> fn) {
    handlers_[Event::MouseMove] = [fn = std::move(fn)](EventArgs& a) {
        fn(a.index, a.button, a.shift, a.x, a.y);
    };
}
void ControlArrayBase::onKeyDown(std::function<void(int, int&, int)> fn) {
    // keyCode is passed by reference, so a handler that changes it writes back into the EventArgs.
    handlers_[Event::KeyDown] = [fn = std::move(fn)](EventArgs& a) { fn(a.index, a.keyCode, a.shift); };
}
void ControlArrayBase::onKeyUp(std::function<void(int, int&, int)> fn) {
    handlers_[Event::KeyUp] = [fn = std::move(fn)](EventArgs& a) { fn(a.index, a.keyCode, a.shift); };
}
void ControlArrayBase::onKeyPress(std::function<void(int, int&)> fn) {
    // keyAscii is passed by reference as well, so the handler's change reaches the EventArgs.
    handlers_[Event::KeyPress] = [fn = std::move(fn)](EventArgs& a) { fn(a.index, a.keyAscii); };
}
void ControlArrayBase::onChange(std::function<void(int)> fn) {
    handlers_[Event::Change] = [fn = std::move(fn)](EventArgs& a) { fn(a.index); };
}
void ControlArrayBase::onGotFocus(std::function<void(int)> fn) {
    handlers_[Event::GotFocus] = [fn = std::move(fn)](EventArgs& a) { fn(a.index); };
}
void ControlArrayBase::onLostFocus(std::function<void(int)> fn) {
    handlers_[Event::LostFocus] = [fn = std::move(fn)](EventArgs& a) { fn(a.index); };
}
void ControlArrayBase::onScroll(std::function<void(int)> fn) {
    handlers_[Event::Scroll] = [fn = std::move(fn)](EventArgs& a) { fn(a.index); };
}
void ControlArrayBase::onTimer(std::function<void(int)> fn) {
    handlers_[Event::Timer] = [fn = std::move(fn)](EventArgs& a) { fn(a.index); };
}

} // namespace forms
