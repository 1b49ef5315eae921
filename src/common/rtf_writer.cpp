// The program's rich-text form of a text (see text_holder.h), made in pieces of a fixed buffer so that a
// text of megabytes is written without being held twice in memory.
#include "common/text_holder.h"
#include "runtime/gbk.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace common {
namespace {

constexpr std::string_view kHeader = "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 "
                                     "\\'cb\\'ce\\'cc\\'e5;}}\r\n\\viewkind4\\uc1\\pard\\lang2052\\f0\\fs18 ";
constexpr std::string_view kTrailer = "\r\n\\par }\r\n";

constexpr size_t kPieceBytes = 65536;
// The most bytes one character takes: "\u-32768?".
constexpr size_t kLongestCharacter = 9;

constexpr char kHex[] = "0123456789abcdef";

// Each helper writes at `out` and returns the end of what it wrote.
char* putText(char* out, std::string_view s) {
    return std::copy(s.begin(), s.end(), out);
}

char* putHexEscape(char* out, unsigned byte) {
    out[0] = '\\';
    out[1] = '\'';
    out[2] = kHex[(byte >> 4) & 0xF];
    out[3] = kHex[byte & 0xF];
    return out + 4;
}

// \uN? with N the unit as a signed 16-bit number, as RTF writes codes above 32767.
char* putUnicodeEscape(char* out, char16_t unit) {
    const int code = unit > 0x7FFF ? static_cast<int>(unit) - 0x10000 : static_cast<int>(unit);
    out = putText(out, "\\u");
    out = std::to_chars(out, out + 6, code).ptr;
    *out++ = '?';
    return out;
}

class Writer {
public:
    explicit Writer(const std::function<bool(std::string_view)>& emit) : emit_(emit) {}

    void write(rt::TextView text) {
        append(kHeader);
        // The buffer is written through a local pointer, which the compiler keeps in a register.
        char* const start = buffer_.data();
        char* const last = start + kPieceBytes - kLongestCharacter;
        char* out = start + used_;
        const size_t n = text.size();
        for (size_t i = 0; i < n; ++i) {
            if (out > last) {
                used_ = static_cast<size_t>(out - start);
                flush();
                if (failed_) return;
                out = start;
            }
            const char16_t c = text[i];
            if (c >= 0x20 && c < 0x7F) {
                if (c == u'\\' || c == u'{' || c == u'}') *out++ = '\\';
                *out++ = static_cast<char>(c);
            } else if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') {
                out = putText(out, "\\par\r\n");
                ++i;
            } else if (c == u'\t') {
                out = putText(out, "\\tab ");
            } else if (c < 0x80) {
                out = putHexEscape(out, c);
            } else {
                const std::uint16_t bytes = rt::gbkBytesOf(c);
                if (bytes == 0) {
                    out = putUnicodeEscape(out, c);
                } else if (bytes < 0x100) {
                    out = putHexEscape(out, bytes);
                } else {
                    out = putHexEscape(out, bytes >> 8);
                    out = putHexEscape(out, bytes & 0xFF);
                }
            }
        }
        used_ = static_cast<size_t>(out - start);
        append(kTrailer);
        flush();
    }

private:
    void flush() {
        if (used_ > 0 && !failed_) failed_ = !emit_(std::string_view(buffer_.data(), used_));
        used_ = 0;
    }
    void append(std::string_view s) {
        if (used_ + s.size() > kPieceBytes) flush();
        if (s.size() > kPieceBytes) {
            if (!failed_) failed_ = !emit_(s);
            return;
        }
        s.copy(buffer_.data() + used_, s.size());
        used_ += s.size();
    }

    const std::function<bool(std::string_view)>& emit_;
    std::array<char, kPieceBytes> buffer_;
    size_t used_ = 0;
    bool failed_ = false;
};

} // namespace

void writeSavedForm(rt::TextView text, const std::function<bool(std::string_view)>& emit) {
    Writer(emit).write(text);
}

std::string textToRtf(rt::TextView text) {
    std::string out;
    // A Chinese character takes eight bytes ("\'hh\'hh"); ASCII one.
    out.reserve(kHeader.size() + kTrailer.size() + text.size() * 4);
    writeSavedForm(text, [&out](std::string_view piece) {
        out += piece;
        return true;
    });
    return out;
}

} // namespace common
