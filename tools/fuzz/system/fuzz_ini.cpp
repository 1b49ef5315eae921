// Fuzzes the INI reader and writer. Input: section NUL key NUL value NUL file bytes; missing fields are
// empty. Checks that nothing the reader sees is lost or changed by a round trip, and that a write
// reads back the same from memory and from the bytes it produces.
#include "runtime/gbk.h"
#include "system/system.h"

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

std::string_view takeField(std::string_view& rest) {
    size_t nul = rest.find('\0');
    std::string_view field = rest.substr(0, nul);
    rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
    return field;
}

void check(bool condition) {
    if (!condition) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const rt::Text section = rt::gbkDecode(takeField(rest));
    const rt::Text key = rt::gbkDecode(takeField(rest));
    const rt::Text value = rt::gbkDecode(takeField(rest));
    const std::string file(rest);

    sys::IniFile ini = sys::IniFile::fromBytes(file);
    check(ini.bytes() == file);

    // A value never holds a line feed, so it marks a missing key.
    constexpr rt::TextView kMissing = u"\n";

    // Writing back what a key reads leaves the file as it was (names with a CR cannot be written).
    const rt::Text current = ini.get(section, key, kMissing, INT_MAX);
    if (current != kMissing && ini.set(section, key, current).ok())
        check(!ini.changed() && ini.bytes() == file);

    // A write reads back the same from memory and after a fresh parse of the new bytes.
    if (ini.set(section, key, value).ok()) {
        const rt::Text stored = ini.get(section, key, kMissing);
        check(stored != kMissing);
        check(sys::IniFile::fromBytes(ini.bytes()).get(section, key, kMissing) == stored);
    }
    (void)ini.get(u"课程", u"书本", u"", static_cast<int>(size % 300));
    return 0;
}
