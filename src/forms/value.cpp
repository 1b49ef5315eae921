/*
 * Implements the toolkit's error texts, the conversions of Value to text, number and switch, Value
 * equality, and the message of a Failure. errorMessage is shared by Status::message and by the
 * Failure constructor, which adds its detail after a colon. Conversions switch on the variant's
 * alternative, whose order matches Value::Kind.
 */
#include "forms/value.h"

#include "runtime/convert.h"

namespace forms {

// Each named code has a fixed English text.
std::string errorMessage(ErrorCode code) {
    switch (code) {
    case ErrorCode::None:
        return "No error";
    case ErrorCode::InvalidCall:
        return "Invalid procedure call or argument";
    case ErrorCode::Overflow:
        return "Overflow";
    case ErrorCode::TypeMismatch:
        return "Type mismatch";
    case ErrorCode::FileNotFound:
        return "File not found";
    case ErrorCode::PathAccess:
        return "Path/File access error";
    case ErrorCode::ElementMissing:
        return "Control array element doesn't exist";
    case ErrorCode::NotAnArray:
        return "Object not an array";
    case ErrorCode::AlreadyLoaded:
        return "Object already loaded";
    case ErrorCode::CannotUnloadDesign:
        return "Can't unload controls created at design time";
    case ErrorCode::InvalidPropertyValue:
        return "Invalid property value";
    case ErrorCode::InvalidPropertyIndex:
        return "Invalid property array index";
    case ErrorCode::ReadOnlyProperty:
        return "Property is read-only";
    case ErrorCode::NoSuchProperty:
        return "Object doesn't support this property or method";
    case ErrorCode::InvalidPicture:
        return "Invalid picture";
    }
    // A number cast into ErrorCode without a name falls through to here; for example, 9 gives
    // "Error 9".
    return "Error " + std::to_string(static_cast<int>(code));
}

Text Value::toText() const {
    switch (kind()) {
    case Kind::Empty:
        return {};
    case Kind::Bool:
        return rt::BoolText(std::get<bool>(v_));
    case Kind::Number: {
        const Number& n = std::get<Number>(v_);
        // The stored double is narrowed back to float, so the single-precision formatter sees the
        // float value that was set.
        return n.single ? rt::CStrSingle(static_cast<float>(n.value)) : rt::CStr(n.value);
    }
    case Kind::String:
        return std::get<Text>(v_);
    }
    return {};
}

std::optional<double> Value::toNumber() const {
    switch (kind()) {
    case Kind::Empty:
        return 0.0;
    case Kind::Bool:
        // True converts to -1, not 1.
        return std::get<bool>(v_) ? -1.0 : 0.0;
    case Kind::Number:
        return std::get<Number>(v_).value;
    case Kind::String: {
        const Text& t = std::get<Text>(v_);
        // A text that is not numeric yields nullopt instead of whatever Val would return, so the
        // caller can raise a type mismatch.
        if (!rt::IsNumeric(t)) return std::nullopt;
        return rt::Val(t);
    }
    }
    return std::nullopt;
}

std::optional<bool> Value::toBool() const {
    switch (kind()) {
    case Kind::Empty:
        return false;
    case Kind::Bool:
        return std::get<bool>(v_);
    case Kind::Number:
        return std::get<Number>(v_).value != 0;
    case Kind::String:
        return rt::CBool(std::get<Text>(v_));
    }
    return std::nullopt;
}

bool operator==(const Value& a, const Value& b) {
    // Values of different kinds are never equal, so Value(0) differs from Value(false) and an
    // empty Value differs from an empty text.
    if (a.v_.index() != b.v_.index()) return false;
    switch (a.kind()) {
    case Value::Kind::Empty:
        return true;
    case Value::Kind::Bool:
        return std::get<bool>(a.v_) == std::get<bool>(b.v_);
    case Value::Kind::Number:
        // The single flag is not compared. Value(0.5) equals Value(0.5f), but Value(7.2) does not
        // equal Value(7.2f), because the widened float is a different double.
        return std::get<Value::Number>(a.v_).value == std::get<Value::Number>(b.v_).value;
    case Value::Kind::String:
        return std::get<Text>(a.v_) == std::get<Text>(b.v_);
    }
    return false;
}

Failure::Failure(ErrorCode code, std::string detail) : code_(code) {
    what_ = errorMessage(code);
    // For example, ElementMissing with detail "Label1(3)" reads "Control array element doesn't
    // exist: Label1(3)". With no detail, the colon is left out.
    if (!detail.empty()) what_ += ": " + detail;
}

} // namespace forms
