/*
 * Implements the program's 1-based string functions over UTF-16 text, together with conversion to
 * and from UTF-8. Positions count code units from 1, and 0 means "not found". Mid, Left and Right
 * clamp out-of-range starts and lengths. Case-insensitive work goes through hand-written case
 * mappings for a fixed set of scripts. The Text mode of InStr, InStrRev, Replace and StrComp folds
 * units on the fly through findFrom, findLastBefore and equalFolded, while Split always matches
 * exactly. The UTF-8 routines replace malformed input with U+FFFD instead of failing.
 */
#include "runtime/text.h"

#include <algorithm>
#include <cstdint>

namespace rt {
namespace {

constexpr char16_t kReplacement = u'\uFFFD';

// Lower-case partner of a letter; other units unchanged. Covers ASCII, Latin-1, Greek, Cyrillic and
// full-width Latin, which is every script the course and its user names are written in besides Chinese.
constexpr char16_t lowerOf(char16_t c) {
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    // Latin-1 capitals 0xC0..0xDE sit 32 below their small forms; 0xD7 is the multiplication sign,
    // which has no case, so À (0xC0) becomes 0xE0 but 0xD7 stays.
    if (c < 0x100) return (c >= 0xC0 && c <= 0xDE && c != 0xD7) ? static_cast<char16_t>(c + 32) : c;
    if (c == 0x178) // Latin capital Y with diaeresis: its small form is in Latin-1
        return 0xFF;
    // Greek capitals 0x391..0x3AB go up by 32, skipping the unassigned 0x3A2; the accented
    // capitals are scattered: 0x388..0x38A go +37 to 0x3AD..0x3AF, and 0x38E and 0x38F go +63 to
    // 0x3CD and 0x3CE.
    if (c >= 0x386 && c <= 0x3AB) {
        if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return static_cast<char16_t>(c + 32);
        if (c == 0x386) return 0x3AC;
        if (c >= 0x388 && c <= 0x38A) return static_cast<char16_t>(c + 37);
        if (c == 0x38C) return 0x3CC;
        if (c == 0x38E || c == 0x38F) return static_cast<char16_t>(c + 63);
        return c;
    }
    // Cyrillic 0x400..0x40F lower to 0x450..0x45F (+80), and 0x410..0x42F lower to 0x430..0x44F
    // (+32).
    if (c >= 0x400 && c <= 0x42F) return static_cast<char16_t>(c < 0x410 ? c + 80 : c + 32);
    // Full-width A..Z lie 32 below full-width a..z, as in ASCII.
    if (c >= 0xFF21 && c <= 0xFF3A) return static_cast<char16_t>(c + 32);
    return c;
}

// Upper-case partner of a letter; the exact inverse of lowerOf, plus the final sigma.
constexpr char16_t upperOf(char16_t c) {
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
    if (c < 0x100) {
        // ß (0xDF) lies outside 0xE0..0xFE and ÷ (0xF7) is excluded, so both stay as they are;
        // 0xFF rises to 0x178, outside Latin-1.
        if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 32);
        return c == 0xFF ? char16_t{0x178} : c;
    }
    if (c >= 0x3AC && c <= 0x3CE) {
        // Final sigma 0x3C2 has no capital of its own and maps to Σ 0x3A3, the capital of σ as
        // well.
        if (c >= 0x3B1 && c <= 0x3CB) return c == 0x3C2 ? char16_t{0x3A3} : static_cast<char16_t>(c - 32);
        if (c == 0x3AC) return 0x386;
        if (c >= 0x3AD && c <= 0x3AF) return static_cast<char16_t>(c - 37);
        if (c == 0x3CC) return 0x38C;
        if (c == 0x3CD || c == 0x3CE) return static_cast<char16_t>(c - 63);
        return c;
    }
    if (c >= 0x430 && c <= 0x45F) return static_cast<char16_t>(c >= 0x450 ? c - 80 : c - 32);
    if (c >= 0xFF41 && c <= 0xFF5A) return static_cast<char16_t>(c - 32);
    return c;
}

// The unit a text comparison sees: lower case, with the final sigma folded onto the plain one.
constexpr char16_t foldOf(char16_t c) {
    // ASCII is tested first so the common case skips lowerOf's range checks; the fold makes Σ, σ
    // and ς compare equal.
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    return c == 0x3C2 ? char16_t{0x3C3} : lowerOf(c);
}

bool equalFolded(const char16_t* a, const char16_t* b, size_t n) {
    // Units that are already equal skip folding.
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i] && foldOf(a[i]) != foldOf(b[i])) return false;
    return true;
}

// 0-based index of needle in hay at or after from; npos when absent. Binary is the library's plain
// search; Text folds each unit on the fly (no copy of the hay is made).
size_t findFrom(TextView hay, TextView needle, size_t from, Compare cmp) {
    if (cmp == Compare::Binary) return hay.find(needle, from);
    // An empty needle matches at from itself, provided from is not past the end.
    if (needle.empty()) return from <= hay.size() ? from : TextView::npos;
    if (needle.size() > hay.size()) return TextView::npos;
    const char16_t first = foldOf(needle[0]);
    // last is the final start at which the needle still fits; a from beyond it leaves the loop
    // empty and gives npos.
    const size_t last = hay.size() - needle.size();
    for (size_t i = from; i <= last; ++i) {
        // The first unit is compared alone before the full check, so most positions cost a single
        // fold.
        if (foldOf(hay[i]) == first && equalFolded(hay.data() + i + 1, needle.data() + 1, needle.size() - 1))
            return i;
    }
    return TextView::npos;
}

// 0-based index of the last needle that ends at or before end (exclusive bound); npos when absent.
size_t findLastBefore(TextView hay, TextView needle, size_t end, Compare cmp) {
    // Requires end <= hay.size(), which InStrRev guarantees; a needle longer than the prefix
    // cannot end within it.
    if (needle.size() > end) return TextView::npos;
    if (cmp == Compare::Binary) return hay.substr(0, end).rfind(needle);
    // Starts where the needle would end exactly at end and walks down; "i-- > 0" tests before
    // decrementing, so index 0 is still tried. With end 6 and a needle of length 2 it tries 4, 3,
    // 2, 1, 0.
    for (size_t i = end - needle.size() + 1; i-- > 0;) {
        if (equalFolded(hay.data() + i, needle.data(), needle.size())) return i;
    }
    return TextView::npos;
}

void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

void appendUtf16(Text& out, uint32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        // Above U+FFFF, the code point minus 0x10000 splits into two 10-bit halves: U+1F600 leaves
        // 0xF600, giving 0xD83D and then 0xDE00.
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// Negative counts become 0, so Left(s, -3) and Space(-1) give empty text.
size_t clampedSize(int n) {
    return n > 0 ? static_cast<size_t>(n) : 0;
}

} // namespace

Text fromUtf8(std::string_view utf8) {
    Text out;
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        // Length and the allowed range of the second byte (which rules out overlong forms, surrogates
        // and code points above U+10FFFF). A bad sequence gives one U+FFFD for its longest valid prefix.
        size_t len = 0;
        // lo..hi bounds the second byte only; the loop resets it to the plain 0x80..0xBF for the
        // bytes after it.
        unsigned char lo = 0x80, hi = 0xBF;
        // 0xC0 and 0xC1 could only start overlong two-byte forms, so they fall to the replacement
        // branch.
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            // E0 needs a second byte of at least 0xA0, since anything lower is overlong; ED needs
            // at most 0x9F, since anything higher encodes a surrogate.
            if (b == 0xE0)
                lo = 0xA0;
            else if (b == 0xED)
                hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            // F0 needs at least 0x90 to rule out overlong forms; F4 needs at most 0x8F to stay at
            // or below U+10FFFF.
            if (b == 0xF0)
                lo = 0x90;
            else if (b == 0xF4)
                hi = 0x8F;
        } else {
            // A continuation byte, or F5..FF, where a lead is expected counts as one bad byte: one
            // U+FFFD, advance by one.
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead: 0x1F for two bytes, 0x0F for three, 0x07 for four.
        uint32_t cp = b & (0x3F >> (len - 1));
        size_t k = 1;
        for (; k < len && i + k < n; ++k) {
            const unsigned char c = s[i + k];
            if (c < lo || c > hi) break;
            lo = 0x80;
            hi = 0xBF;
            cp = (cp << 6) | (c & 0x3F);
        }
        // The lead and the continuation bytes accepted so far go under one U+FFFD, and the byte
        // that stopped the loop is read again as a new start: E2 82 41 gives U+FFFD, then "A".
        if (k < len) {
            out.push_back(kReplacement);
            i += k;
            continue;
        }
        appendUtf16(out, cp);
        i += len;
    }
    return out;
}

std::string toUtf8(TextView text) {
    std::string out;
    // Units below 0x80 take one byte and others take two or three, so 1.5 times the length is a
    // starting guess.
    out.reserve(text.size() + text.size() / 2);
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 &&
                   text[i + 1] <= 0xDFFF) {
            // Joins the pair: the high unit minus 0xD800 gives the top ten bits, the low unit
            // minus 0xDC00 the bottom ten, plus 0x10000.
            appendUtf8(out, 0x10000 + ((static_cast<uint32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00u));
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A lone surrogate has no UTF-8 form and is written as the three bytes of U+FFFD.
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

int Len(TextView s) {
    return static_cast<int>(s.size());
}

Text Mid(TextView s, int start) {
    // Starts count from 1; a start of 0 or below is read as 1, and a start past the end gives
    // empty text.
    const size_t from = start > 1 ? static_cast<size_t>(start) - 1 : 0;
    return from < s.size() ? Text(s.substr(from)) : Text();
}

Text Mid(TextView s, int start, int length) {
    const size_t from = start > 1 ? static_cast<size_t>(start) - 1 : 0;
    // substr clamps the length, so Mid("abc", 2, 10) gives "bc".
    return from < s.size() ? Text(s.substr(from, clampedSize(length))) : Text();
}

Text Left(TextView s, int length) {
    return Text(s.substr(0, clampedSize(length)));
}

Text Right(TextView s, int length) {
    // The length is capped at the text's size, so Right("abc", 5) is the whole text.
    const size_t n = std::min(clampedSize(length), s.size());
    return Text(s.substr(s.size() - n));
}

int InStr(TextView hay, TextView needle, Compare cmp) {
    return InStr(1, hay, needle, cmp);
}

int InStr(int start, TextView hay, TextView needle, Compare cmp) {
    // An empty hay gives 0, even for an empty needle.
    if (hay.empty()) return 0;
    const size_t from = start > 1 ? static_cast<size_t>(start) - 1 : 0;
    // from may equal the size, so an empty needle can match just after the last unit: InStr(4,
    // "abc", "") gives 4.
    if (from > hay.size()) return 0;
    const size_t at = findFrom(hay, needle, from, cmp);
    return at == TextView::npos ? 0 : static_cast<int>(at) + 1;
}

int InStrRev(TextView hay, TextView needle, int start, Compare cmp) {
    if (hay.empty()) return 0;
    const int len = Len(hay);
    // -1 stands for searching from the end of the text.
    if (start == -1) start = len;
    if (start < 1 || start > len) return 0;
    // An empty needle is reported at start itself.
    if (needle.empty()) return start;
    // The match must end at or before position start: InStrRev("abcabc", "bc") with start 6 finds
    // index 4 and returns 5.
    const size_t at = findLastBefore(hay, needle, static_cast<size_t>(start), cmp);
    return at == TextView::npos ? 0 : static_cast<int>(at) + 1;
}

Text Replace(TextView s, TextView find, TextView with, Compare cmp) {
    if (find.empty() || s.empty()) return Text(s);
    size_t at = findFrom(s, find, 0, cmp);
    if (at == TextView::npos) return Text(s);
    Text out;
    out.reserve(s.size());
    size_t from = 0;
    // Matches never overlap, because the search resumes after each replaced match: replacing "aa"
    // with "b" in "aaa" gives "ba".
    while (at != TextView::npos) {
        out.append(s.substr(from, at - from));
        out.append(with);
        from = at + find.size();
        at = findFrom(s, find, from, cmp);
    }
    out.append(s.substr(from));
    return out;
}

Text Trim(TextView s) {
    // Only U+0020 counts as a blank; tabs and other space characters are kept.
    const size_t b = s.find_first_not_of(u' ');
    if (b == TextView::npos) return Text();
    return Text(s.substr(b, s.find_last_not_of(u' ') - b + 1));
}

Text LTrim(TextView s) {
    const size_t b = s.find_first_not_of(u' ');
    return b == TextView::npos ? Text() : Text(s.substr(b));
}

Text RTrim(TextView s) {
    const size_t e = s.find_last_not_of(u' ');
    return e == TextView::npos ? Text() : Text(s.substr(0, e + 1));
}

Text LCase(TextView s) {
    Text out(s);
    for (char16_t& c : out)
        c = lowerOf(c);
    return out;
}

Text UCase(TextView s) {
    Text out(s);
    for (char16_t& c : out)
        c = upperOf(c);
    return out;
}

int StrComp(TextView a, TextView b, Compare cmp) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char16_t x = a[i], y = b[i];
        // Only differing units are folded, and order follows the folded unit values with no
        // locale: in Text mode, "abc" against "ABD" gives -1.
        if (x != y && cmp == Compare::Text) {
            x = foldOf(x);
            y = foldOf(y);
        }
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    // When one text is a prefix of the other, the shorter one sorts first.
    return a.size() < b.size() ? -1 : 1;
}

Text Space(int count) {
    return Text(clampedSize(count), u' ');
}

Text String(int count, char16_t ch) {
    return Text(clampedSize(count), ch);
}

Text ChrW(int code) {
    // Negative codes are the signed reading of a 16-bit unit, as the windows' ChrW takes them.
    if (code < 0 && code >= -32768) return Text(1, static_cast<char16_t>(code + 65536));
    // ChrW(-1) gives U+FFFF through the line above; anything below -32768 or past U+10FFFF becomes
    // U+FFFD, and codes above 0xFFFF give a surrogate pair of two units.
    if (code < 0 || code > 0x10FFFF) return Text(1, kReplacement);
    Text out;
    appendUtf16(out, static_cast<uint32_t>(code));
    return out;
}

int AscW(TextView s) {
    // Returns only the first unit, so a character outside the 16-bit range gives its high
    // surrogate.
    return s.empty() ? 0 : static_cast<int>(s[0]);
}

std::vector<Text> Split(TextView s, TextView delimiter) {
    std::vector<Text> parts;
    // An empty delimiter does not split: the whole text comes back as one part.
    if (delimiter.empty()) {
        parts.emplace_back(s);
        return parts;
    }
    size_t from = 0;
    for (;;) {
        // Delimiters are matched exactly, with no case folding; adjacent delimiters leave an empty
        // part between them, so "a,,b" gives "a", "", "b".
        const size_t at = s.find(delimiter, from);
        if (at == TextView::npos) break;
        parts.emplace_back(s.substr(from, at - from));
        from = at + delimiter.size();
    }
    // The remainder after the last delimiter is always added, so an empty text gives one empty
    // part and a trailing delimiter gives a trailing empty part.
    parts.emplace_back(s.substr(from));
    return parts;
}

Text Join(const std::vector<Text>& parts, TextView delimiter) {
    size_t total = 0;
    for (const Text& p : parts)
        total += p.size() + delimiter.size();
    Text out;
    out.reserve(total);
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out.append(delimiter);
        out.append(parts[i]);
    }
    return out;
}

} // namespace rt
