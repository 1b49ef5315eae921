#include "runtime/convert.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace rt {
namespace {

// The characters Val passes over anywhere in a number, as the windows' Val does (" 1 2" reads 12).
constexpr bool isValBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

constexpr bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Value of the digits after "&H" / "&O". Like a radix literal of the windows, a value that fits in 16
// bits is a 16-bit integer and one that fits in 32 bits a 32-bit integer, so "&HFFFF" is -1 and
// "&H8000" is -32768. Digits beyond 64 bits are ignored rather than wrapped.
double radixValue(TextView s, size_t i, int radix, bool skipBlanks, size_t* end) {
    uint64_t v = 0;
    bool full = false;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (skipBlanks && isValBlank(c)) continue;
        const int d = hexDigit(c);
        if (d < 0 || d >= radix) break;
        if (v > (std::numeric_limits<uint64_t>::max() >> (radix == 16 ? 4 : 3))) full = true;
        if (!full) v = v * static_cast<uint64_t>(radix) + static_cast<uint64_t>(d);
    }
    if (end) *end = i;
    if (v <= 0xFFFF) return static_cast<double>(static_cast<int16_t>(static_cast<uint16_t>(v)));
    if (v <= 0xFFFFFFFF) return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(v)));
    return static_cast<double>(v);
}

// Reads the plain decimal collected as ASCII ("-12.5e3"); 0 for a number outside the range of a double
// (the windows' Val fails there; a reader gets a harmless 0 instead).
double readDecimal(const std::string& ascii) {
    double v = 0;
    const auto r = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v, std::chars_format::general);
    if (r.ec != std::errc() || !std::isfinite(v)) return 0;
    return v;
}

// Scans a decimal number at s[i]: sign, digits, one point, exponent (E or D). Blanks are skipped inside
// when skipBlanks is set. Returns the ASCII form from_chars reads ("" when no digit was found) and sets
// *end to the first unit that does not continue the number.
std::string scanDecimal(TextView s, size_t i, bool skipBlanks, size_t* end) {
    std::string ascii;
    ascii.reserve(32);
    auto skip = [&] {
        while (skipBlanks && i < s.size() && isValBlank(s[i]))
            ++i;
    };
    skip();
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        if (s[i] == u'-') ascii.push_back('-');
        ++i;
    }
    bool digits = false;
    bool point = false;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (skipBlanks && isValBlank(c)) continue;
        if (isDigit(c)) {
            ascii.push_back(static_cast<char>(c));
            digits = true;
        } else if (c == u'.' && !point) {
            ascii.push_back('.');
            point = true;
        } else {
            break;
        }
    }
    if (digits && i < s.size() && (s[i] == u'E' || s[i] == u'e' || s[i] == u'D' || s[i] == u'd')) {
        // The exponent counts only when digits follow it; "1e" and "1e+" read as 1.
        size_t j = i + 1;
        std::string exponent = "e";
        auto skipAt = [&] {
            while (skipBlanks && j < s.size() && isValBlank(s[j]))
                ++j;
        };
        skipAt();
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) exponent.push_back(static_cast<char>(s[j++]));
        bool expDigits = false;
        for (; j < s.size(); ++j) {
            skipAt();
            if (j >= s.size() || !isDigit(s[j])) break;
            exponent.push_back(static_cast<char>(s[j]));
            expDigits = true;
        }
        if (expDigits) {
            ascii += exponent;
            i = j;
        }
    }
    if (end) *end = i;
    if (!digits) ascii.clear();
    return ascii;
}

TextView trimmed(TextView s) {
    size_t b = 0, e = s.size();
    while (b < e && isValBlank(s[b]))
        ++b;
    while (e > b && isValBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// Writes the digits "d1d2...dn" (no trailing zeros) with the decimal exponent exp (value d1.d2...dn
// times ten to exp) as a plain decimal.
Text plainDecimal(bool negative, std::string_view digits, int exp) {
    Text out;
    out.reserve(digits.size() + static_cast<size_t>(std::abs(exp)) + 3);
    if (negative) out.push_back(u'-');
    const int n = static_cast<int>(digits.size());
    if (exp < 0) {
        out += u"0.";
        out.append(static_cast<size_t>(-exp - 1), u'0');
        for (char c : digits)
            out.push_back(static_cast<char16_t>(c));
        return out;
    }
    for (int k = 0; k <= exp; ++k)
        out.push_back(k < n ? static_cast<char16_t>(digits[static_cast<size_t>(k)]) : u'0');
    if (n > exp + 1) {
        out.push_back(u'.');
        for (int k = exp + 1; k < n; ++k)
            out.push_back(static_cast<char16_t>(digits[static_cast<size_t>(k)]));
    }
    return out;
}

// Formats value rounded to `significant` digits as a plain decimal. Non-finite values give "0": they
// cannot be written as a number a reader would take back.
template <typename F> Text shortestPlain(F value, int significant) {
    if (!std::isfinite(value) || value == 0) return u"0";
    char buf[64];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, significant - 1);
    std::string_view sci(buf, static_cast<size_t>(r.ptr - buf)); // "-d.ddddde+XX"
    bool negative = false;
    if (!sci.empty() && sci.front() == '-') {
        negative = true;
        sci.remove_prefix(1);
    }
    const size_t ePos = sci.find('e');
    std::string digits;
    digits.reserve(static_cast<size_t>(significant));
    for (char c : sci.substr(0, ePos))
        if (c != '.') digits.push_back(c);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    int exp = 0;
    std::string_view expText = sci.substr(ePos + 1);
    if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exp);
    return plainDecimal(negative, digits, exp);
}

} // namespace

double Val(TextView s) {
    size_t i = 0;
    while (i < s.size() && isValBlank(s[i]))
        ++i;
    if (i < s.size() && s[i] == u'&') {
        size_t j = i + 1;
        while (j < s.size() && isValBlank(s[j]))
            ++j;
        if (j < s.size() && (s[j] == u'H' || s[j] == u'h')) return radixValue(s, j + 1, 16, true, nullptr);
        if (j < s.size() && (s[j] == u'O' || s[j] == u'o')) return radixValue(s, j + 1, 8, true, nullptr);
        return 0;
    }
    const std::string ascii = scanDecimal(s, i, true, nullptr);
    return ascii.empty() ? 0 : readDecimal(ascii);
}

bool IsNumeric(TextView s) {
    const TextView t = trimmed(s);
    if (t.empty()) return false;
    size_t end = 0;
    if (t.size() >= 2 && t[0] == u'&') {
        const char16_t r = t[1];
        int radix = 0;
        if (r == u'H' || r == u'h')
            radix = 16;
        else if (r == u'O' || r == u'o')
            radix = 8;
        if (radix == 0 || t.size() == 2) return false;
        radixValue(t, 2, radix, false, &end);
        return end == t.size();
    }
    const std::string ascii = scanDecimal(t, 0, false, &end);
    return !ascii.empty() && end == t.size();
}

double RoundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    const double down = std::floor(value);
    const double diff = value - down;
    if (diff < 0.5) return down;
    if (diff > 0.5) return down + 1;
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

std::optional<int16_t> CInt(double value) {
    const double r = RoundHalfEven(value);
    if (!(r >= -32768.0 && r <= 32767.0)) return std::nullopt;
    return static_cast<int16_t>(r);
}

std::optional<int32_t> CLng(double value) {
    const double r = RoundHalfEven(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) return std::nullopt;
    return static_cast<int32_t>(r);
}

std::optional<int32_t> CLng(TextView text) {
    if (!IsNumeric(text)) return std::nullopt;
    return CLng(Val(text));
}

std::optional<int32_t> IntDiv(double a, double b) {
    const auto x = CLng(a);
    const auto y = CLng(b);
    if (!x || !y || *y == 0) return std::nullopt;
    if (*x == std::numeric_limits<int32_t>::min() && *y == -1) return std::nullopt;
    return *x / *y;
}

double Fix(double value) {
    return std::trunc(value);
}

double Int(double value) {
    return std::floor(value);
}

float CSng(double value) {
    return static_cast<float>(value);
}

Text CStr(double value) {
    return shortestPlain(value, 15);
}

Text CStrSingle(float value) {
    return shortestPlain(value, 7);
}

Text CStr(int64_t value) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return Text(buf, r.ptr);
}

Text BoolText(bool value) {
    return value ? u"True" : u"False";
}

std::optional<bool> CBool(TextView text) {
    const TextView t = trimmed(text);
    if (StrComp(t, u"True", Compare::Text) == 0) return true;
    if (StrComp(t, u"False", Compare::Text) == 0) return false;
    if (IsNumeric(t)) return Val(t) != 0;
    return std::nullopt;
}

std::optional<Color> colorFromText(TextView text) {
    if (!IsNumeric(text)) return std::nullopt;
    const double r = RoundHalfEven(Val(text));
    if (!(r >= -2147483648.0 && r <= 4294967295.0)) return std::nullopt;
    if (r < 0) return static_cast<Color>(static_cast<int32_t>(r));
    return static_cast<Color>(r);
}

Text colorToText(Color c) {
    return CStr(static_cast<int64_t>(static_cast<int32_t>(c)));
}

} // namespace rt
