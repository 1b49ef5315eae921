// The by-name property tables of every control class.

#include "forms/property_table.h"

namespace forms {

// Copies the name and lowers only the ASCII letters A to Z, so "ForeColor" and "FORECOLOR" both
// become "forecolor"; every other character, including non-ASCII letters, is kept as it is and
// still differs by case.
Text foldName(TextView name) {
    Text t(name);
    for (char16_t& c : t)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return t;
}

// Entries are keyed by the folded name. If a name that folds to an existing key is added again,
// the definition is replaced in place: it keeps its position in all(), and the stored name takes
// the spelling of the latest call.
void PropertyTable::add(TextView name, Getter get, Setter set) {
    Text key = foldName(name);
    const auto it = index_.find(key);
    if (it != index_.end()) {
        defs_[it->second] = PropertyDef{Text(name), get, set};
        return;
    }
    // The index is recorded before push_back, so defs_.size() is exactly the position the new
    // definition gets.
    index_.emplace(std::move(key), defs_.size());
    defs_.push_back(PropertyDef{Text(name), get, set});
}

// The lookup folds the name the same way add does, so any casing finds the entry. The returned
// pointer points into defs_ and would go stale if the vector grew, which cannot happen to the
// static const tables built below.
const PropertyDef* PropertyTable::find(TextView name) const {
    const auto it = index_.find(foldName(name));
    return it == index_.end() ? nullptr : &defs_[it->second];
}

// Both properties are read-only because their setters are null. Index reads as an empty Value when
// Index() is negative, meaning the control is no array element.
void addNameAndIndex(PropertyTable& t) {
    t.add(
        u"Name", [](Control& c) { return forms::Value(c.Name()); }, nullptr);
    t.add(
        u"Index", [](Control& c) { return c.Index() < 0 ? forms::Value() : forms::Value(c.Index()); },
        nullptr);
}

// The static local is built once, on the first call, by the lambda. Every Label shares that one
// table, and the order of the add calls below is the order all() reports.
const PropertyTable& Label::properties() const {
    static const PropertyTable table = [] {
        PropertyTable t;
        addVisibleControl<Label>(t);
        FORMS_PROP_TEXT(t, Label, Caption);
        FORMS_PROP_BOOL(t, Label, AutoSize);
        FORMS_PROP_BOOL(t, Label, WordWrap);
        FORMS_PROP_INT(t, Label, BackStyle);
        FORMS_PROP_INT(t, Label, BorderStyle);
        FORMS_PROP_INT(t, Label, Alignment);
        return t;
    }();
    return table;
}

// A text box gets the focusable set plus the shared edit group (Text, selection and Locked).
const PropertyTable& TextBox::properties() const {
    static const PropertyTable table = [] {
        PropertyTable t;
        addFocusableControl<TextBox>(t);
        addEdit<TextBox>(t);
        FORMS_PROP_INT(t, TextBox, MaxLength);
        FORMS_PROP_BOOL(t, TextBox, MultiLine);
        FORMS_PROP_TEXT(t, TextBox, PasswordChar);
        FORMS_PROP_INT(t, TextBox, ScrollBars);
        FORMS_PROP_INT(t, TextBox, Alignment);
        FORMS_PROP_INT(t, TextBox, BorderStyle);
        return t;
    }();
    return table;
}

// ScaleWidth and ScaleHeight are read-only: FORMS_PROP_RO passes a null setter.
const PropertyTable& PictureBox::properties() const {
    static const PropertyTable table = [] {
        PropertyTable t;
        addFocusableControl<PictureBox>(t);
        addPicture<PictureBox>(t);
        FORMS_PROP_BOOL(t, PictureBox, AutoSize);
        FORMS_PROP_INT(t, PictureBox, BorderStyle);
        FORMS_PROP_RO(t, PictureBox, ScaleWidth);
        FORMS_PROP_RO(t, PictureBox, ScaleHeight);
        return t;
    }();
    return table;
}

const PropertyTable& Frame::properties() const {
    static const PropertyTable table = [] {
        PropertyTable t;
        addVisibleControl<Frame>(t);
        FORMS_PROP_TEXT(t, Frame, Caption);
        FORMS_PROP_INT(t, Frame, BorderStyle);
        return t;
    }();
    return table;
}

// Image builds its table from the smaller groups: it gets no colours, font or focus properties.
const PropertyTable& Image::properties() const {
    static const PropertyTable table = [] {
        PropertyTable t;
        addIdentity<Image>(t);
        addGeometry<Image>(t);
        addMouse<Image>(t);
        addPicture<Image>(t);
        FORMS_PROP_BOOL(t, Image, Stretch);
        FORMS_PROP_INT(t, Image, BorderStyle);
        return t;
    }();
    return table;
}

const PropertyTable& CommandButton::properties() const {
    static const PropertyTable table = [] {
        PropertyTable t;
        addFocusableControl<CommandButton>(t);
        addPicture<CommandButton>(t);
        FORMS_PROP_TEXT(t, CommandButton, Caption);
        FORMS_PROP_RO(t, CommandButton, DisabledLook);
        FORMS_PROP_COLOR(t, CommandButton, DisabledForeColor);
        // Reading Value always gives False. Assigning converts the value to a bool, which can fail
        // with TypeMismatch, and then calls setValue.
        t.add(
            u"Value", [](Control&) { return forms::Value(false); },
            &setBoolProp<CommandButton, &CommandButton::setValue>);
        return t;
    }();
    return table;
}

const PropertyTable& CheckBox::properties() const {
    static const PropertyTable table = [] {
        PropertyTable t;
        addFocusableControl<CheckBox>(t);
        FORMS_PROP_TEXT(t, CheckBox, Caption);
        // CheckBox's Value is converted as an integer, while OptionButton's Value below is
        // converted as a bool.
        FORMS_PROP_INT(t, CheckBox, Value);
        FORMS_PROP_INT(t, CheckBox, Alignment);
        return t;
    }();
    return table;
}

const PropertyTable& OptionButton::properties() const {
    static const PropertyTable table = [] {
        PropertyTable t;
        addFocusableControl<OptionButton>(t);
        FORMS_PROP_TEXT(t, OptionButton, Caption);
        FORMS_PROP_BOOL(t, OptionButton, Value);
        FORMS_PROP_INT(t, OptionButton, Alignment);
        return t;
    }();
    return table;
}

const PropertyTable& ListBox::properties() const {
    static const PropertyTable table = [] {
        PropertyTable t;
        addFocusableControl<ListBox>(t);
        FORMS_PROP_RO(t, ListBox, ListCount);
        FORMS_PROP_INT(t, ListBox, ListIndex);
        FORMS_PROP_INT(t, ListBox, TopIndex);
        // Text is added by hand with a null setter, so on a list box it is read-only. The edit
        // group, where Text can be set, is not used here.
        t.add(
            u"Text", [](Control& c) { return forms::Value(static_cast<ListBox&>(c).Text()); }, nullptr);
        return t;
    }();
    return table;
}

const PropertyTable& ComboBox::properties() const {
    static const PropertyTable table = [] {
        PropertyTable t;
        addFocusableControl<ComboBox>(t);
        // Style is added before the edit group, so in all() it comes between the focus properties
        // and Text.
        FORMS_PROP_INT(t, ComboBox, Style);
        addEdit<ComboBox>(t);
        FORMS_PROP_RO(t, ComboBox, ListCount);
        FORMS_PROP_INT(t, ComboBox, ListIndex);
        return t;
    }();
    return table;
}

const PropertyTable& Line::properties() const {
    static const PropertyTable table = [] {
        PropertyTable t;
        addIdentity<Line>(t);
        FORMS_PROP_FLOAT(t, Line, X1);
        FORMS_PROP_FLOAT(t, Line, Y1);
        FORMS_PROP_FLOAT(t, Line, X2);
        FORMS_PROP_FLOAT(t, Line, Y2);
        FORMS_PROP_COLOR(t, Line, BorderColor);
        FORMS_PROP_INT(t, Line, BorderWidth);
        FORMS_PROP_INT(t, Line, BorderStyle);
        return t;
    }();
    return table;
}

const PropertyTable& Shape::properties() const {
    static const PropertyTable table = [] {
        PropertyTable t;
        addIdentity<Shape>(t);
        addGeometry<Shape>(t);
        FORMS_PROP_COLOR(t, Shape, BackColor);
        // The property name "Shape" maps to ShapeKind and setShapeKind. The macros cannot express
        // this because they derive both accessor names from the property name.
        t.add(u"Shape", &getProp<Shape, &Shape::ShapeKind>, &setIntProp<Shape, &Shape::setShapeKind>);
        FORMS_PROP_INT(t, Shape, BackStyle);
        FORMS_PROP_COLOR(t, Shape, BorderColor);
        FORMS_PROP_INT(t, Shape, BorderStyle);
        FORMS_PROP_INT(t, Shape, BorderWidth);
        FORMS_PROP_COLOR(t, Shape, FillColor);
        FORMS_PROP_INT(t, Shape, FillStyle);
        return t;
    }();
    return table;
}

const PropertyTable& ScrollBar::properties() const {
    static const PropertyTable table = [] {
        PropertyTable t;
        addIdentity<ScrollBar>(t);
        addGeometry<ScrollBar>(t);
        addMouse<ScrollBar>(t);
        addFocus<ScrollBar>(t);
        FORMS_PROP_INT(t, ScrollBar, Min);
        FORMS_PROP_INT(t, ScrollBar, Max);
        FORMS_PROP_INT(t, ScrollBar, Value);
        FORMS_PROP_INT(t, ScrollBar, SmallChange);
        FORMS_PROP_INT(t, ScrollBar, LargeChange);
        return t;
    }();
    return table;
}

// A timer has Name and Index but no Visible. Its position is only Left and Top, with no size.
const PropertyTable& Timer::properties() const {
    static const PropertyTable table = [] {
        PropertyTable t;
        addNameAndIndex(t);
        FORMS_PROP_BOOL(t, Timer, Enabled);
        FORMS_PROP_TEXT(t, Timer, Tag);
        addPosition<Timer>(t);
        FORMS_PROP_INT(t, Timer, Interval);
        return t;
    }();
    return table;
}

const PropertyTable& Menu::properties() const {
    static const PropertyTable table = [] {
        PropertyTable t;
        addIdentity<Menu>(t);
        FORMS_PROP_TEXT(t, Menu, Caption);
        FORMS_PROP_BOOL(t, Menu, Checked);
        return t;
    }();
    return table;
}

const PropertyTable& RichTextBox::properties() const {
    static const PropertyTable table = [] {
        PropertyTable t;
        addFocusableControl<RichTextBox>(t);
        addEdit<RichTextBox>(t);
        FORMS_PROP_BOOL(t, RichTextBox, MultiLine);
        FORMS_PROP_INT(t, RichTextBox, ScrollBars);
        FORMS_PROP_RO(t, RichTextBox, FileName);
        return t;
    }();
    return table;
}

// Like Timer, the dialog skips the identity group: it has Name, Index and Tag but no Visible or
// Enabled.
const PropertyTable& CommonDialog::properties() const {
    static const PropertyTable table = [] {
        PropertyTable t;
        addNameAndIndex(t);
        FORMS_PROP_TEXT(t, CommonDialog, Tag);
        FORMS_PROP_COLOR(t, CommonDialog, Color);
        FORMS_PROP_TEXT(t, CommonDialog, FontName);
        FORMS_PROP_FLOAT(t, CommonDialog, FontSize);
        FORMS_PROP_BOOL(t, CommonDialog, FontBold);
        FORMS_PROP_BOOL(t, CommonDialog, FontItalic);
        FORMS_PROP_BOOL(t, CommonDialog, FontUnderline);
        FORMS_PROP_INT(t, CommonDialog, Flags);
        return t;
    }();
    return table;
}

const PropertyTable& Form::properties() const {
    static const PropertyTable table = [] {
        PropertyTable t;
        // Name is added by hand rather than through addNameAndIndex, so a form has no Index
        // property.
        t.add(
            u"Name", [](Control& c) { return forms::Value(c.Name()); }, nullptr);
        // The name of the window that owns this one; "" for none.
        t.add(
            u"Owner",
            [](Control& c) {
                // owner() may return null; then Owner reads as empty text.
                const Form* owner = static_cast<Form&>(c).owner();
                return forms::Value(owner ? owner->Name() : Text());
            },
            nullptr);
        FORMS_PROP_BOOL(t, Form, Visible);
        FORMS_PROP_BOOL(t, Form, Enabled);
        FORMS_PROP_TEXT(t, Form, Tag);
        addGeometry<Form>(t);
        addColors<Form>(t);
        addFont<Form>(t);
        addMouse<Form>(t);
        addPicture<Form>(t);
        FORMS_PROP_TEXT(t, Form, Caption);
        FORMS_PROP_INT(t, Form, BorderStyle);
        FORMS_PROP_BOOL(t, Form, ShowInTaskbar);
        FORMS_PROP_BOOL(t, Form, ControlBox);
        FORMS_PROP_BOOL(t, Form, MinButton);
        FORMS_PROP_BOOL(t, Form, MaxButton);
        FORMS_PROP_INT(t, Form, WindowState);
        FORMS_PROP_BOOL(t, Form, KeyPreview);
        FORMS_PROP_INT(t, Form, StartUpPosition);
        FORMS_PROP_BOOL(t, Form, Topmost);
        FORMS_PROP_RO(t, Form, Layered);
        // Reading Alpha uses Alpha(). Assigning converts the value to an int and calls
        // setLayered(true, a), so setting Alpha also turns layering on; for example, Alpha = 128
        // gives setLayered(true, 128). Layered itself stays read-only.
        t.add(u"Alpha", &getProp<Form, &Form::Alpha>, [](Control& c, const forms::Value& v) -> Status {
            int a = 0;
            // A failed conversion (TypeMismatch or Overflow) returns before setLayered, so the
            // form is left unchanged.
            if (auto s = valueToInt(v, a); s.failed()) return s;
            return static_cast<Form&>(c).setLayered(true, a);
        });
        FORMS_PROP_RO(t, Form, ScaleWidth);
        FORMS_PROP_RO(t, Form, ScaleHeight);
        return t;
    }();
    return table;
}

} // namespace forms
