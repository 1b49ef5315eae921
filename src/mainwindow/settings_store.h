// The settings store: the 78 keys of a user's set.ini, each with its section, its key and the slot of
// the main window that holds its value while the program runs.
//
// The table is the one place that names the keys; loading and saving walk it in one order (the order of
// the table), so the file and the slots always agree key for key. A slot is a hidden label of the main
// window: an element of one of the label arrays (Label7 … Label18) or one of the single labels pu,
// soption, ppr, wpl and ctl.
#pragma once

#include "runtime/text.h"
#include "system/system.h"

#include <array>
#include <filesystem>
#include <string_view>

namespace tavrimo::mainwindow {

struct SettingsKey {
    std::u16string_view section;
    std::u16string_view key;
    std::u16string_view slot; // the label (array) that holds the value
    int index = -1;           // the element of the array; -1 for a single label
};

inline constexpr int kSettingsKeyCount = 78;

// The keys in load and save order.
const std::array<SettingsKey, kSettingsKeyCount>& settingsKeys();

// The position of a slot in the table (slot "Label8", index 3), or -1 when no key has that slot.
int settingsKeyIndex(std::u16string_view slot, int index = -1);

// One value per key, in table order.
using SettingsValues = std::array<rt::Text, kSettingsKeyCount>;

// Reads every key from the profile file at `path`, as the profile function reads one key with the default
// "" and a buffer of 255 characters. A missing file, section or key gives "" (the program goes on).
SettingsValues readSettings(const std::filesystem::path& path);

// Writes every key into the profile file at `path` (an empty value as an empty value), keeping the
// layout of the lines it does not touch, and replaces the file atomically in one write. A key the
// profile rules refuse is skipped and the others are still written; a file that cannot be read or
// written is reported and left as it was.
sys::Result writeSettings(const std::filesystem::path& path, const SettingsValues& values);

} // namespace tavrimo::mainwindow
