/*
 * Each call first turns a path the folder refused into a failure or nullopt; reads go through a
 * local TextHolder, and writes stream writeSavedForm's pieces into an atomic file write.
 */
#include "common/windowservices/holder_files.h"

#include "common/text_holder.h"

namespace common {

std::optional<rt::Text> readDataFile(const sys::Expected<std::filesystem::path>& path) {
    if (!path) return std::nullopt;
    common::TextHolder file;
    // The load's failure message is dropped here: the caller only learns that there is no text.
    if (!file.load(*path)) return std::nullopt;
    return file.takeText();
}

sys::Result loadHolder(forms::RichTextBox& holder, const sys::Expected<std::filesystem::path>& path) {
    if (!path) return sys::Result::failure(path.error());
    common::TextHolder file;
    if (auto loaded = file.load(*path); !loaded) return loaded;
    (void)holder.setText(file.text());
    return sys::Result::success();
}

sys::Result saveHolder(const forms::RichTextBox& holder, const sys::Expected<std::filesystem::path>& path) {
    return saveDataFile(holder.Text(), path);
}

sys::Result saveDataFile(rt::TextView text, const sys::Expected<std::filesystem::path>& path) {
    if (!path) return sys::Result::failure(path.error());
    // The lambda holds a view, not a copy, so the viewed text must stay alive until
    // writeFileAtomically returns.
    return sys::writeFileAtomically(*path, [text](const sys::ByteSink& sink) { writeSavedForm(text, sink); });
}

} // namespace common
