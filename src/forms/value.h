// Values, results and errors of the forms toolkit.
//
// `Value` is what a property or a public variable holds when it is reached by name (scenario files, the
// backends, generic code): empty, a switch, a number or a text. `Status` is the outcome of an operation
// that can fail, with the error numbers the windows' code was written against; window code that skips a
// failing statement simply ignores the status, code that stops at the first failure checks it.
#pragma once

#include "runtime/text.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace forms {

using rt::Text;
using rt::TextView;

// Error numbers raised by the toolkit (the numbers of the classic forms runtime).
enum class ErrorCode : int {
    None = 0,
    InvalidCall = 5,            // invalid procedure call or argument
    Overflow = 6,               // a number does not fit the property
    TypeMismatch = 13,          // a value of the wrong kind (a text that is no number for a number)
    FileNotFound = 53,          // a picture or file that does not exist
    PathAccess = 75,            // a file that cannot be read or written
    ElementMissing = 340,       // control array element does not exist
    NotAnArray = 343,           // Index of a control that is no array element
    AlreadyLoaded = 360,        // Load of an array index that exists
    CannotUnloadDesign = 362,   // Unload of an element made at design time
    InvalidPropertyValue = 380, // a value the property refuses
    InvalidPropertyIndex = 381, // List(i) outside the list
    ReadOnlyProperty = 383,     // setting a property that can only be read
    NoSuchProperty = 438,       // the object has no such property or method
    InvalidPicture = 481,       // a file that is no picture the toolkit reads
};

// English text of an error number, for logs ("Invalid property value").
std::string errorMessage(ErrorCode code);

// Outcome of an operation that can fail. Cheap to copy; ignoring it is the "skip the failing statement"
// style of the windows' handlers.
class Status {
public:
    constexpr Status() = default;
    constexpr explicit Status(ErrorCode code) : code_(code) {}

    static constexpr Status ok() { return Status(); }
    constexpr bool isOk() const { return code_ == ErrorCode::None; }
    constexpr bool failed() const { return code_ != ErrorCode::None; }
    constexpr explicit operator bool() const { return isOk(); }
    constexpr ErrorCode code() const { return code_; }
    constexpr int number() const { return static_cast<int>(code_); }
    std::string message() const { return errorMessage(code_); }

    friend constexpr bool operator==(Status a, Status b) { return a.code_ == b.code_; }

private:
    ErrorCode code_ = ErrorCode::None;
};

template <class T> struct Result {
    T value{};
    Status status;

    bool isOk() const { return status.isOk(); }
    explicit operator bool() const { return status.isOk(); }
};

// The value of a property or a variable reached by name. Numbers remember whether they are single
// precision (positions, sizes, font sizes), so that their text form is the one a single-precision
// variable shows ("7.2", not "7.19999980926514").
class Value {
public:
    enum class Kind { Empty, Bool, Number, String };

    Value() = default;
    Value(bool b) : v_(b) {}
    Value(int n) : v_(Number{static_cast<double>(n), false}) {}
    Value(long n) : v_(Number{static_cast<double>(n), false}) {}
    Value(long long n) : v_(Number{static_cast<double>(n), false}) {}
    Value(unsigned n) : v_(Number{static_cast<double>(n), false}) {}
    Value(unsigned long n) : v_(Number{static_cast<double>(n), false}) {}
    Value(unsigned long long n) : v_(Number{static_cast<double>(n), false}) {}
    Value(double d) : v_(Number{d, false}) {}
    Value(float f) : v_(Number{static_cast<double>(f), true}) {}
    Value(Text t) : v_(std::move(t)) {}
    Value(TextView t) : v_(Text(t)) {}
    Value(const char16_t* t) : v_(Text(t)) {}

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isText() const { return kind() == Kind::String; }
    bool isSingle() const { return isNumber() && std::get<Number>(v_).single; }

    // The text form: "" for empty, "True"/"False", the shortest plain decimal of a number, the text.
    Text toText() const;
    // The number: 0 for empty, -1/0 for True/False, the number of a numeric text; nullopt for a text
    // that is no number (a type mismatch).
    std::optional<double> toNumber() const;
    // The switch: false for empty, a number is true when not 0, "True"/"False" or a numeric text.
    std::optional<bool> toBool() const;

    // Exact equality of kind and content (for tests and change detection).
    friend bool operator==(const Value& a, const Value& b);

private:
    struct Number {
        double value;
        bool single;
    };
    std::variant<std::monostate, bool, Number, Text> v_;
};

// Thrown by the few accessors that cannot return a status (an array element that does not exist).
// Caught at the event boundary like any other error in a handler.
class Failure : public std::exception {
public:
    explicit Failure(ErrorCode code, std::string detail = {});
    ErrorCode code() const { return code_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    ErrorCode code_;
    std::string what_;
};

// Thrown by Application::End() inside a handler: it unwinds every handler on the stack (the program ends
// at once) and is swallowed by the outermost event boundary. Program code that catches everything must
// rethrow it.
class ProgramEnd {};

} // namespace forms
