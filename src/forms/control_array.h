// Control arrays: `ControlArray<Label> Label1` — indexed copies of a control that share one set of
// handlers, each handler receiving the element's index.
//
// Elements made at design time (the window's design step calls design(i)) come back at every load;
// Load(i) makes a run-time copy of element 0's current properties (the lowest element when 0 is absent),
// hidden, in the same container, on top of its windowless siblings. Indexes are sparse, 0 to 32767.
// Unloading the window discards every run-time copy.
#pragma once

#include "forms/controls.h"

#include <memory>
#include <vector>

namespace forms {

class ControlArrayBase {
public:
    static constexpr int kMaxIndex = 32767;

    ControlArrayBase(const ControlArrayBase&) = delete;
    ControlArrayBase& operator=(const ControlArrayBase&) = delete;
    virtual ~ControlArrayBase();

    const Text& Name() const { return name_; }
    ControlKind kind() const { return kind_; }
    Form& form() const { return *form_; }

    // Number of elements; highest and lowest index (UBound -1, LBound 0 for an empty array).
    int Count() const;
    int UBound() const;
    int LBound() const;
    bool exists(int index) const;
    // The element, or nullptr when it does not exist. Loads the window when it is not loaded.
    Control* element(int index) const;
    // Existing indexes, rising.
    std::vector<int> indexes() const;

    // Makes element `index` as a copy of element 0 (hidden). An index that exists fails with
    // AlreadyLoaded, one outside 0..32767 with InvalidCall, an array without any element with
    // ElementMissing.
    Status Load(int index);
    // Removes a run-time element. Elements of the design fail with CannotUnloadDesign, a missing index
    // with ElementMissing. The object itself is freed once no handler runs any more.
    Status Unload(int index);

    // Handlers, each receiving the index of the element that raised the event.
    void onClick(std::function<void(int index)> fn);
    void onDblClick(std::function<void(int index)> fn);
    void onMouseDown(std::function<void(int index, int button, int shift, float x, float y)> fn);
    void onMouseUp(std::function<void(int index, int button, int shift, float x, float y)> fn);
    void onMouseMove(std::function<void(int index, int button, int shift, float x, float y)> fn);
    void onKeyDown(std::function<void(int index, int& keyCode, int shift)> fn);
    void onKeyUp(std::function<void(int index, int& keyCode, int shift)> fn);
    void onKeyPress(std::function<void(int index, int& keyAscii)> fn);
    void onChange(std::function<void(int index)> fn);
    void onGotFocus(std::function<void(int index)> fn);
    void onLostFocus(std::function<void(int index)> fn);
    void onScroll(std::function<void(int index)> fn);
    void onTimer(std::function<void(int index)> fn);

    const HandlerTable& handlers() const { return handlers_; }

protected:
    ControlArrayBase(Form* form, ControlKind kind, TextView name);
    virtual std::unique_ptr<Control> create(int index) = 0;
    // The design step's element `index` (made when missing).
    Control& designElement(int index);
    Form* form_;

private:
    friend class Form;
    friend class Control;
    void discardAll();
    void insert(int index, std::unique_ptr<Control> element);
    void touch() const;

    ControlKind kind_;
    Text name_;
    std::vector<std::unique_ptr<Control>> elements_; // by index; null where none
    int count_ = 0;
    HandlerTable handlers_;
};

template <class T> class ControlArray final : public ControlArrayBase {
public:
    ControlArray(Form* form, TextView name) : ControlArrayBase(form, T::kKind, name) {}

    // The element; throws Failure(ElementMissing) when it does not exist (caught at the event boundary).
    T& operator()(int index) const {
        Control* c = element(index);
        if (!c)
            throw Failure(ErrorCode::ElementMissing, rt::toUtf8(Name()) + "(" + std::to_string(index) + ")");
        return static_cast<T&>(*c);
    }
    // The element or nullptr.
    T* at(int index) const { return static_cast<T*>(element(index)); }
    // Used by the window's design step only: the design-time element `index`.
    T& design(int index) { return static_cast<T&>(designElement(index)); }

protected:
    std::unique_ptr<Control> create(int index) override { return std::make_unique<T>(form_, this, index); }
};

} // namespace forms
