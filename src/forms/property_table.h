// Property tables: the by-name face of the typed accessors (internal to the toolkit).
//
// Each control class has one table, built once, that maps a property name (case-insensitive) to a getter
// and a setter converting between Value and the typed accessor, with the conversions an assignment in the
// windows' code makes (a text that is no number gives TypeMismatch, a number out of range Overflow).
#pragma once

#include "forms/application.h"
#include "runtime/convert.h"

#include <cmath>
#include <unordered_map>
#include <vector>

namespace forms {

using Getter = forms::Value (*)(Control&);
using Setter = Status (*)(Control&, const forms::Value&);

struct PropertyDef {
    Text name;
    Getter get = nullptr;
    Setter set = nullptr; // nullptr: read-only
};

// ASCII letters folded to lower case (property, control and variable names).
Text foldName(TextView name);

class PropertyTable {
public:
    void add(TextView name, Getter get, Setter set);
    const PropertyDef* find(TextView name) const;
    const std::vector<PropertyDef>& all() const { return defs_; }

private:
    std::vector<PropertyDef> defs_;
    std::unordered_map<Text, size_t> index_;
};

// ---- Conversions of assigned values
inline Status valueToDouble(const forms::Value& v, double& out) {
    const auto n = v.toNumber();
    if (!n) return Status(ErrorCode::TypeMismatch);
    out = *n;
    return {};
}
inline Status valueToFloat(const forms::Value& v, float& out) {
    double d = 0;
    if (auto s = valueToDouble(v, d); s.failed()) return s;
    if (!std::isfinite(d) || std::fabs(d) > 3.402823466e38) return Status(ErrorCode::Overflow);
    out = static_cast<float>(d);
    return {};
}
inline Status valueToInt(const forms::Value& v, int& out) {
    double d = 0;
    if (auto s = valueToDouble(v, d); s.failed()) return s;
    const auto n = rt::CLng(d);
    if (!n) return Status(ErrorCode::Overflow);
    out = *n;
    return {};
}
inline Status valueToBool(const forms::Value& v, bool& out) {
    const auto b = v.toBool();
    if (!b) return Status(ErrorCode::TypeMismatch);
    out = *b;
    return {};
}
inline Status valueToColor(const forms::Value& v, Color& out) {
    double d = 0;
    if (auto s = valueToDouble(v, d); s.failed()) return s;
    const double r = rt::RoundHalfEven(d);
    if (!(r >= -2147483648.0 && r <= 4294967295.0)) return Status(ErrorCode::Overflow);
    out = r < 0 ? static_cast<Color>(static_cast<int32_t>(r)) : static_cast<Color>(r);
    return {};
}
// A colour as the windows' code reads it: a signed 32-bit number (system colours are negative).
inline forms::Value colorValue(Color c) {
    return forms::Value(static_cast<int>(static_cast<int32_t>(c)));
}

inline forms::Value toValue(float f) {
    return forms::Value(f);
}
inline forms::Value toValue(int i) {
    return forms::Value(i);
}
inline forms::Value toValue(bool b) {
    return forms::Value(b);
}
inline forms::Value toValue(const Text& t) {
    return forms::Value(t);
}

// ---- Getter and setter adapters from member pointers
template <class C, auto Get> forms::Value getProp(Control& c) {
    return toValue((static_cast<C&>(c).*Get)());
}
template <class C, auto Get> forms::Value getColorProp(Control& c) {
    return colorValue((static_cast<C&>(c).*Get)());
}
template <class C, auto Set> Status setFloatProp(Control& c, const forms::Value& v) {
    float f = 0;
    if (auto s = valueToFloat(v, f); s.failed()) return s;
    return (static_cast<C&>(c).*Set)(f);
}
template <class C, auto Set> Status setIntProp(Control& c, const forms::Value& v) {
    int i = 0;
    if (auto s = valueToInt(v, i); s.failed()) return s;
    return (static_cast<C&>(c).*Set)(i);
}
template <class C, auto Set> Status setBoolProp(Control& c, const forms::Value& v) {
    bool b = false;
    if (auto s = valueToBool(v, b); s.failed()) return s;
    return (static_cast<C&>(c).*Set)(b);
}
template <class C, auto Set> Status setTextProp(Control& c, const forms::Value& v) {
    return (static_cast<C&>(c).*Set)(v.toText());
}
template <class C, auto Set> Status setColorProp(Control& c, const forms::Value& v) {
    Color col = 0;
    if (auto s = valueToColor(v, col); s.failed()) return s;
    return (static_cast<C&>(c).*Set)(col);
}

#define FORMS_PROP_FLOAT(t, C, N) t.add(u"" #N, &getProp<C, &C::N>, &setFloatProp<C, &C::set##N>)
#define FORMS_PROP_INT(t, C, N) t.add(u"" #N, &getProp<C, &C::N>, &setIntProp<C, &C::set##N>)
#define FORMS_PROP_BOOL(t, C, N) t.add(u"" #N, &getProp<C, &C::N>, &setBoolProp<C, &C::set##N>)
#define FORMS_PROP_TEXT(t, C, N) t.add(u"" #N, &getProp<C, &C::N>, &setTextProp<C, &C::set##N>)
#define FORMS_PROP_COLOR(t, C, N) t.add(u"" #N, &getColorProp<C, &C::N>, &setColorProp<C, &C::set##N>)
#define FORMS_PROP_RO(t, C, N) t.add(u"" #N, &getProp<C, &C::N>, nullptr)

// Groups of properties shared by many classes.
// Name and Index, read-only (Index of a control that is no array element is an error, as in code).
void addNameAndIndex(PropertyTable& t);
template <class C> void addIdentity(PropertyTable& t) {
    addNameAndIndex(t);
    FORMS_PROP_BOOL(t, C, Visible);
    FORMS_PROP_BOOL(t, C, Enabled);
    FORMS_PROP_TEXT(t, C, Tag);
}
template <class C> void addPosition(PropertyTable& t) {
    FORMS_PROP_FLOAT(t, C, Left);
    FORMS_PROP_FLOAT(t, C, Top);
}
template <class C> void addGeometry(PropertyTable& t) {
    addPosition<C>(t);
    FORMS_PROP_FLOAT(t, C, Width);
    FORMS_PROP_FLOAT(t, C, Height);
}
template <class C> void addColors(PropertyTable& t) {
    FORMS_PROP_COLOR(t, C, ForeColor);
    FORMS_PROP_COLOR(t, C, BackColor);
}
template <class C> void addFont(PropertyTable& t) {
    FORMS_PROP_TEXT(t, C, FontName);
    FORMS_PROP_FLOAT(t, C, FontSize);
    FORMS_PROP_BOOL(t, C, FontBold);
    FORMS_PROP_BOOL(t, C, FontItalic);
    FORMS_PROP_BOOL(t, C, FontUnderline);
    FORMS_PROP_BOOL(t, C, FontStrikethru);
}
template <class C> void addMouse(PropertyTable& t) {
    FORMS_PROP_INT(t, C, MousePointer);
    FORMS_PROP_TEXT(t, C, ToolTipText);
    t.add(
        u"MouseIcon", [](Control& c) { return forms::Value(static_cast<C&>(c).MouseIcon().source()); },
        [](Control& c, const forms::Value& v) -> Status {
            auto p = c.app().LoadPicture(v.toText());
            if (p.status.failed()) return p.status;
            return static_cast<C&>(c).setMouseIcon(p.value);
        });
}
template <class C> void addFocus(PropertyTable& t) {
    FORMS_PROP_INT(t, C, TabIndex);
    FORMS_PROP_BOOL(t, C, TabStop);
}
// The set every visible control has: identity, position and size, colours, font and mouse.
template <class C> void addVisibleControl(PropertyTable& t) {
    addIdentity<C>(t);
    addGeometry<C>(t);
    addColors<C>(t);
    addFont<C>(t);
    addMouse<C>(t);
}
// The same for a control that takes the focus.
template <class C> void addFocusableControl(PropertyTable& t) {
    addVisibleControl<C>(t);
    addFocus<C>(t);
}
// The edit part of the text box, the combo box and the rich-text box.
template <class C> void addEdit(PropertyTable& t) {
    FORMS_PROP_TEXT(t, C, Text);
    FORMS_PROP_INT(t, C, SelStart);
    FORMS_PROP_INT(t, C, SelLength);
    t.add(
        u"SelText", [](Control& c) { return forms::Value(static_cast<C&>(c).SelText()); },
        &setTextProp<C, &C::setSelText>);
    FORMS_PROP_BOOL(t, C, Locked);
}
// Picture by name: the text the program loaded it from; setting it loads the file.
template <class C> void addPicture(PropertyTable& t) {
    t.add(
        u"Picture", [](Control& c) { return forms::Value(static_cast<C&>(c).Picture().source()); },
        [](Control& c, const forms::Value& v) -> Status {
            auto p = c.app().LoadPicture(v.toText());
            if (p.status.failed()) return p.status;
            return static_cast<C&>(c).setPicture(p.value);
        });
}

} // namespace forms
