/*
 * Loads a data file's bytes into the holder's text, choosing RTF or GBK decoding by their first
 * bytes, and saves that text by streaming writeSavedForm's pieces into an atomic file write.
 */
#include "common/text_holder.h"

#include "runtime/gbk.h"
#include "system/system.h"

namespace common {

rt::Text documentText(std::string_view bytes) {
    if (bytes.starts_with("{\\rtf")) return rtfToText(bytes);
    rt::Text text;
    text.reserve(bytes.size());
    rt::appendGbkDecoded(text, bytes);
    return text;
}

sys::Result TextHolder::load(const std::filesystem::path& path) {
    std::optional<std::string> bytes = sys::readFile(path);
    if (!bytes) return sys::Result::failure("cannot read " + path.string());
    text_ = documentText(*bytes);
    return sys::Result::success();
}

sys::Result TextHolder::save(const std::filesystem::path& path) const {
    // The saved form goes to the sink piece by piece, so it is never built whole in memory.
    return sys::writeFileAtomically(path, [this](const sys::ByteSink& sink) { writeSavedForm(text_, sink); });
}

} // namespace common
