// Feeds arbitrary bytes to the data-file readers and checks what must hold for any input:
// - reading never crashes, hangs or leaks (the sanitizers watch);
// - whatever text comes out survives a save and a load unchanged;
// - a plain-text file reads as the runtime's GBK decoder reads it;
// - the same bytes taken as UTF-16 text also survive a save and a load.
#include "common/text_holder.h"
#include "runtime/gbk.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const rt::Text text = common::rtfToText(bytes);
    if (common::rtfToText(common::textToRtf(text)) != text) std::abort();

    const rt::Text document = common::documentText(bytes);
    if (!bytes.starts_with("{\\rtf") && document != rt::gbkDecode(bytes)) std::abort();

    rt::Text units;
    units.reserve(size / 2);
    for (std::size_t i = 0; i + 1 < size; i += 2)
        units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    if (common::rtfToText(common::textToRtf(units)) != units) std::abort();
    return 0;
}
