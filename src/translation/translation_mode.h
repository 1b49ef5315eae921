// The translation window's mode as an opening takes it, and the captions of its mode labels.
#pragma once

#include "forms/value.h"
#include "runtime/text.h"

#include <array>
#include <cstdint>
#include <optional>

namespace translation {

struct ModeChoice {
    // The mode in force. 1 to 5 lay a page out; any other number lays nothing out (the page shows its
    // heading alone, and a mode label gives a working page again).
    int16_t mode = 2;
    // The mode kept as the learner's preference (written to the stored mode when the window closes or
    // is maximised): the mode asked for, even where the book lays it out otherwise.
    int16_t preference = 2;
};

// The mode asked for (the main window's pim) as a whole number. A value that is no number at all
// (empty, text, too large for a mode) counts as the contrast mode 2, so that a damaged setting still
// gives a page. ModeOriginal in book 1 is laid out as mode 2 (book 1 has dialogues, not paragraphs),
// and a book that is no number gives mode 2 as well. The preference keeps the number asked for.
ModeChoice chooseMode(const forms::Value& pim, const forms::Value& book);

// The captions of the mode labels 点出中文, 点出英文, 点出全部 while mode 3, 4 or 5 is in force: the
// mode's label in brackets, the others with a blank on each side. nullopt for modes 1 and 2, which no
// label names (the labels keep what they show).
std::optional<std::array<rt::Text, 3>> modeCaptions(int mode);

} // namespace translation
