// The program's rich-text form of a text (see text_holder.h).
#include "runtime/gbk.h"
#include "common/text_holder.h"

#include <charconv>

namespace common {
namespace {

constexpr std::string_view kHeader = "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 "
                                     "\\'cb\\'ce\\'cc\\'e5;}}\r\n\\viewkind4\\uc1\\pard\\lang2052\\f0\\fs18 ";
constexpr std::string_view kTrailer = "\r\n\\par }\r\n";

void appendHexEscape(std::string& out, unsigned byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    const char escape[4] = {'\\', '\'', kHex[(byte >> 4) & 0xF], kHex[byte & 0xF]};
    out.append(escape, 4);
}

// \uN? with N the unit as a signed 16-bit number, as RTF writes codes above 32767.
void appendUnicodeEscape(std::string& out, char16_t unit) {
    const int code = unit > 0x7FFF ? static_cast<int>(unit) - 0x10000 : static_cast<int>(unit);
    char digits[8];
    const auto end = std::to_chars(digits, digits + sizeof digits, code).ptr;
    out += "\\u";
    out.append(digits, end);
    out += '?';
}

} // namespace

std::string textToRtf(rt::TextView text) {
    std::string out;
    // A Chinese character takes eight bytes ("\'hh\'hh"); ASCII one.
    out.reserve(kHeader.size() + kTrailer.size() + text.size() * 4);
    out += kHeader;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        if (c >= 0x20 && c < 0x7F) {
            if (c == u'\\' || c == u'{' || c == u'}') out += '\\';
            out += static_cast<char>(c);
        } else if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') {
            out += "\\par\r\n";
            ++i;
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (c < 0x80) {
            appendHexEscape(out, c);
        } else {
            const std::uint16_t bytes = rt::gbkBytesOf(c);
            if (bytes == 0) {
                appendUnicodeEscape(out, c);
            } else if (bytes < 0x100) {
                appendHexEscape(out, bytes);
            } else {
                appendHexEscape(out, bytes >> 8);
                appendHexEscape(out, bytes & 0xFF);
            }
        }
    }
    out += kTrailer;
    return out;
}

} // namespace common
