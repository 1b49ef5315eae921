/*
 * Converts between GBK bytes and UTF-16 text through lookup tables, which are filled by asking
 * iconv about each byte from 0x80 up and each pair with a lead byte from 0x81 to 0xFE. The
 * iconv-backed decoder and encoder below work run by run or character by character, and they are
 * used only to build those tables. The encode table keeps a unit's GBK bytes only when the decode
 * tables read those bytes back as the same unit. Both sets of tables are built once, on first use.
 * After that the public functions only read them.
 */
#include "runtime/gbk.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <stdexcept>

namespace rt {
namespace {

// One converter per direction and thread, reset before each use. Code page 936 is Windows' GBK: it
// differs from plain GBK only in 0x80 (the euro sign).
class Converter {
public:
    // iconv_open reports failure by returning (iconv_t)-1, so a system without the CP936 or
    // UTF-16LE conversion throws here instead of returning an unusable descriptor.
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Passing null buffers to iconv resets its shift state, so state left over from an earlier
    // failed conversion cannot leak into this one; callers fetch the descriptor once per
    // conversion.
    iconv_t get() {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        return cd_;
    }

private:
    iconv_t cd_;
};

Converter& decoder() {
    // thread_local, because an iconv descriptor carries conversion state; each thread opens its
    // own on first call, and the destructor closes it at thread exit.
    thread_local Converter c("UTF-16LE", "CP936");
    return c;
}
Converter& encoder() {
    thread_local Converter c("CP936", "UTF-16LE");
    return c;
}

void appendUnits(Text& out, const char* bytes, size_t n) {
    // The decoder writes UTF-16LE, so each two bytes, low byte first, form one unit: bytes 0x2D,
    // 0x4E give U+4E2D. A lone last byte is dropped.
    for (size_t i = 0; i + 1 < n; i += 2)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                            (static_cast<unsigned char>(bytes[i + 1]) << 8)));
}

Text iconvDecode(std::string_view bytes) {
    Text out;
    out.reserve(bytes.size());
    // ASCII runs need no converter; most data files are mostly ASCII.
    size_t i = 0;
    // Stays null until the first byte at or above 0x80, so an all-ASCII input never touches the
    // converter.
    iconv_t cd = nullptr;
    char buffer[4096];
    while (i < bytes.size()) {
        auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        // A run covers consecutive non-ASCII bytes; converting the run in one call keeps the lead
        // and trail bytes of each pair together.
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
            // iconv advances in, inLeft, outp and outLeft past what it consumed and produced, so
            // units written before an error are appended before the error is examined.
            size_t r = iconv(cd, &in, &inLeft, &outp, &outLeft);
            appendUnits(out, buffer, sizeof buffer - outLeft);
            if (r == static_cast<size_t>(-1)) {
                // E2BIG only means the buffer filled up; its contents are already appended, so the
                // loop retries with an empty buffer from the same input position.
                if (errno == E2BIG) continue;
                // EILSEQ or EINVAL (a truncated pair): the offending byte becomes U+FFFD.
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                out.push_back(u'\uFFFD');
                // Skipping just the one bad byte lets the following byte start a fresh attempt,
                // which gives one U+FFFD per offending byte; a truncated pair at the run's end
                // leaves a single byte and ends the loop.
                ++in;
                --inLeft;
            }
        }
        // The next run starts after the extra trailing byte, which iconv has already consumed.
        i = runEnd;
    }
    return out;
}

// Encodes one character per iconv call, so a failure costs only that character, written as "?";
// ASCII units are copied without the converter.
std::string iconvEncode(TextView text) {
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
        // A high surrogate followed by a low one is handed over as one character; a lone surrogate
        // goes alone, and iconv's result decides between its bytes and "?".
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            unit[1] = text[++i];
            units = 2;
        }
        // The converter's source is UTF-16LE, so each unit is laid out low byte first: two bytes
        // for one unit, four for a pair.
        char le[4];
        for (size_t k = 0; k < units; ++k) {
            le[2 * k] = static_cast<char>(unit[k] & 0xFF);
            le[2 * k + 1] = static_cast<char>(unit[k] >> 8);
        }
        char* in = le;
        size_t inLeft = units * 2;
        char* outp = buffer;
        size_t outLeft = sizeof buffer;
        // After a failure the state is reset so that the next character starts clean.
        if (iconv(cd, &in, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1)) {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            out.push_back('?');
        } else {
            out.append(buffer, sizeof buffer - outLeft);
        }
    }
    return out;
}

// A GBK pair's lead byte lies in 0x81..0xFE, 126 values, so the pair table holds 126 * 256 = 32256
// units.
constexpr unsigned kFirstLead = 0x81;
constexpr unsigned kLastLead = 0xFE;
constexpr unsigned kLeads = kLastLead - kFirstLead + 1;

struct DecodeTables {
    // Unit of a byte >= 0x80 read on its own (U+FFFD when it is not a character by itself).
    std::array<char16_t, 128> single{};
    // Unit of lead byte L and trail byte T at [(L - 0x81) * 256 + T]; 0 when the pair is no character.
    std::array<char16_t, kLeads * 256> pair{};
};

const DecodeTables& decodeTables() {
    // The function-local static is built on the first call, and C++ runs that initialization only
    // once even when threads race to it; unique_ptr keeps the large arrays on the heap.
    static const std::unique_ptr<DecodeTables> tables = [] {
        auto t = std::make_unique<DecodeTables>();
        for (unsigned b = 0x80; b <= 0xFF; ++b) {
            const char byte = static_cast<char>(b);
            // Each byte is decoded on its own. Output that is not exactly one unit is stored as
            // U+FFFD, and a lead byte without its trail comes back as U+FFFD through the error
            // path.
            Text d = iconvDecode(std::string_view(&byte, 1));
            t->single[b - 0x80] = d.size() == 1 ? d[0] : u'\uFFFD';
        }
        for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead) {
            for (unsigned trail = 0; trail <= 0xFF; ++trail) {
                const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                Text d = iconvDecode(std::string_view(bytes, 2));
                // Only a pair that decodes to exactly one unit other than U+FFFD is kept; any
                // other result leaves the entry 0, which appendGbkDecoded reads as "no pair".
                if (d.size() == 1 && d[0] != u'\uFFFD') t->pair[(lead - kFirstLead) * 256 + trail] = d[0];
            }
        }
        return t;
    }();
    return *tables;
}

// Indexed by UTF-16 unit; 0 marks a unit with no usable GBK form, and all units below 0x80 stay 0
// because callers copy ASCII directly.
const std::array<std::uint16_t, 0x10000>& encodeTable() {
    static const std::unique_ptr<std::array<std::uint16_t, 0x10000>> table = [] {
        // The decode tables come first because every candidate encoding is checked against them.
        const DecodeTables& dec = decodeTables();
        auto t = std::make_unique<std::array<std::uint16_t, 0x10000>>();
        t->fill(0);
        for (unsigned u = 0x80; u <= 0xFFFF; ++u) {
            // Surrogate halves are skipped, so their entries stay 0 and gbkBytesOf reports them as
            // not encodable.
            if (u >= 0xD800 && u <= 0xDFFF) continue;
            const char16_t unit = static_cast<char16_t>(u);
            const std::string e = iconvEncode(TextView(&unit, 1));
            // Kept only when reading the bytes back gives the same unit.
            if (e.size() == 1) {
                const unsigned b = static_cast<unsigned char>(e[0]);
                // A single byte is kept only if it is at or above 0x80 and reads back as the same
                // unit.
                if (b >= 0x80 && dec.single[b - 0x80] == unit) (*t)[u] = static_cast<std::uint16_t>(b);
            } else if (e.size() == 2) {
                const unsigned lead = static_cast<unsigned char>(e[0]);
                const unsigned trail = static_cast<unsigned char>(e[1]);
                // A two-byte form is stored as lead * 256 + trail, which is at least 0x8100,
                // keeping it apart from single-byte entries below 0x100.
                if (lead >= kFirstLead && lead <= kLastLead &&
                    dec.pair[(lead - kFirstLead) * 256 + trail] == unit)
                    (*t)[u] = static_cast<std::uint16_t>(lead * 256 + trail);
            }
        }
        return t;
    }();
    return *table;
}

} // namespace

std::uint16_t gbkBytesOf(char16_t unit) {
    return encodeTable()[unit];
}

void appendGbkDecoded(Text& out, std::string_view bytes) {
    // Each byte gives at most one unit: the room is made once and written through a pointer, as data
    // files hold millions of characters.
    const size_t first = out.size();
    // Sized for the worst case of one unit per byte, then written through the raw pointer without
    // growth checks.
    out.resize(first + bytes.size());
    char16_t* to = out.data() + first;
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    const DecodeTables* dec = nullptr;
    for (size_t i = 0; i < n;) {
        const unsigned b = in[i];
        if (b < 0x80) {
            *to++ = static_cast<char16_t>(b);
            ++i;
            continue;
        }
        // The tables are built only once a non-ASCII byte actually appears.
        if (!dec) dec = &decodeTables();
        // A lead byte with a byte after it tries the pair table first; an entry of 0 falls
        // through, so only the lead is consumed and its follower is read again on its own.
        if (b >= kFirstLead && b <= kLastLead && i + 1 < n) {
            const char16_t u = dec->pair[(b - kFirstLead) * 256 + in[i + 1]];
            if (u != 0) {
                *to++ = u;
                i += 2;
                continue;
            }
        }
        *to++ = dec->single[b - 0x80];
        // A byte that starts no known pair, or a lead byte at the very end, takes its single-byte
        // entry.
        ++i;
    }
    // Shrinks to the units actually written: four bytes holding two pairs fill two of the four
    // slots.
    out.resize(static_cast<size_t>(to - out.data()));
}

Text gbkDecode(std::string_view bytes) {
    Text out;
    out.reserve(bytes.size());
    appendGbkDecoded(out, bytes);
    return out;
}

std::string gbkEncode(TextView text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        // A character outside the 16-bit range (a surrogate pair) is one character: one "?".
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            out.push_back('?');
            ++i;
            continue;
        }
        // Lone surrogates and units that GBK cannot hold both read 0 from the table and become
        // "?".
        const std::uint16_t bytes = gbkBytesOf(c);
        if (bytes == 0)
            out.push_back('?');
        else if (bytes < 0x100)
            out.push_back(static_cast<char>(bytes));
        else {
            // Lead byte first, then trail, the order appendGbkDecoded reads them in.
            out.push_back(static_cast<char>(bytes >> 8));
            out.push_back(static_cast<char>(bytes & 0xFF));
        }
    }
    return out;
}

// Checks each unit on its own, so any surrogate, paired or not, gives false, matching the "?" that
// gbkEncode writes for it.
bool gbkCanEncode(TextView text) {
    for (char16_t c : text)
        if (c >= 0x80 && gbkBytesOf(c) == 0) return false;
    return true;
}

} // namespace rt
