// Reading and writing a data file through a window's hidden rich-text holder, at a path the program
// folder has already resolved (user files are resolved with the user's name matched exactly, which the
// holder's own file hooks cannot do).
#pragma once

#include "forms/forms.h"
#include "system/system.h"

#include <filesystem>

namespace common {

// Replaces the holder's text with the plain text of the file (rich text or GBK). A path the folder
// refused, or a file that is missing or unreadable, leaves the text as it was and is reported.
sys::Result loadHolder(forms::RichTextBox& holder, const sys::Expected<std::filesystem::path>& path);

// Writes the holder's text to the file in the program's rich-text form, replacing it atomically; a
// refused path or a failed write is reported and leaves the file as it was.
sys::Result saveHolder(const forms::RichTextBox& holder, const sys::Expected<std::filesystem::path>& path);

// The plain text of a data file, or nullopt when it cannot be read (the same reading as loadHolder).
std::optional<rt::Text> readDataFile(const sys::Expected<std::filesystem::path>& path);

// Writes text to the file as saveHolder does, straight from where it is held (a megabyte dictionary is not
// copied on its way to the file).
sys::Result saveDataFile(rt::TextView text, const sys::Expected<std::filesystem::path>& path);

} // namespace common
