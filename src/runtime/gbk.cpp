#include "runtime/gbk.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <stdexcept>

namespace rt {
namespace {

// One converter per direction and thread, reset before each use. Code page 936 is Windows' GBK: it
// differs from plain GBK only in 0x80 (the euro sign).
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    iconv_t get() {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        return cd_;
    }

private:
    iconv_t cd_;
};

Converter& decoder() {
    thread_local Converter c("UTF-16LE", "CP936");
    return c;
}
Converter& encoder() {
    thread_local Converter c("CP936", "UTF-16LE");
    return c;
}

void appendUnits(Text& out, const char* bytes, size_t n) {
    for (size_t i = 0; i + 1 < n; i += 2)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                            (static_cast<unsigned char>(bytes[i + 1]) << 8)));
}

} // namespace

Text gbkDecode(std::string_view bytes) {
    Text out;
    out.reserve(bytes.size());
    // ASCII runs need no converter; most data files are mostly ASCII.
    size_t i = 0;
    iconv_t cd = nullptr;
    char buffer[4096];
    while (i < bytes.size()) {
        auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        size_t runEnd = i;
        while (runEnd < bytes.size() && static_cast<unsigned char>(bytes[runEnd]) >= 0x80)
            ++runEnd;
        // Include one trailing byte: the second byte of a GBK pair may be ASCII-range (0x40..0x7E).
        if (runEnd < bytes.size()) ++runEnd;
        if (!cd) cd = decoder().get();
        char* in = const_cast<char*>(bytes.data() + i);
        size_t inLeft = runEnd - i;
        while (inLeft > 0) {
            char* outp = buffer;
            size_t outLeft = sizeof buffer;
            size_t r = iconv(cd, &in, &inLeft, &outp, &outLeft);
            appendUnits(out, buffer, sizeof buffer - outLeft);
            if (r == static_cast<size_t>(-1)) {
                if (errno == E2BIG) continue;
                // EILSEQ or EINVAL (a truncated pair): the offending byte becomes U+FFFD.
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                out.push_back(u'\uFFFD');
                ++in;
                --inLeft;
            }
        }
        i = runEnd;
    }
    return out;
}

std::string gbkEncode(TextView text) {
    std::string out;
    out.reserve(text.size() * 2);
    iconv_t cd = nullptr;
    char buffer[8];
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        if (!cd) cd = encoder().get();
        char16_t unit[2] = {c, 0};
        size_t units = 1;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            unit[1] = text[++i];
            units = 2;
        }
        char le[4];
        for (size_t k = 0; k < units; ++k) {
            le[2 * k] = static_cast<char>(unit[k] & 0xFF);
            le[2 * k + 1] = static_cast<char>(unit[k] >> 8);
        }
        char* in = le;
        size_t inLeft = units * 2;
        char* outp = buffer;
        size_t outLeft = sizeof buffer;
        if (iconv(cd, &in, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1)) {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            out.push_back('?');
        } else {
            out.append(buffer, sizeof buffer - outLeft);
        }
    }
    return out;
}

bool gbkCanEncode(TextView text) {
    return gbkDecode(gbkEncode(text)) == text;
}

} // namespace rt
