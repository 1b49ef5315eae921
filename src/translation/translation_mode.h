// The translation window's mode as an opening takes it, and the captions of its mode labels.
#pragma once

#include "forms/value.h"
#include "runtime/convert.h"
#include "runtime/text.h"

#include <array>
#include <cstdint>
#include <optional>

namespace translation {

struct ModeChoice {
    // The mode the page is laid out in: 1 to 5.
    int16_t mode = 2;
    // The mode kept as the learner's preference (written to the stored mode when the window closes or
    // is maximised): the mode asked for, even where the book lays it out otherwise.
    int16_t preference = 2;
};

// The mode asked for (the main window's pim) as a whole number 1 to 5; anything else (empty, no
// number, out of range) asks for the contrast mode 2, so a page is always laid out. ModeOriginal in
// book 1 is laid out as mode 2 (book 1 has dialogues, not paragraphs), and a book that is no number
// gives mode 2 as well. The preference keeps the mode asked for when it was a mode at all.
ModeChoice chooseMode(const forms::Value& pim, const forms::Value& book);

// The captions of the mode labels 点出中文, 点出英文, 点出全部 while mode 3, 4 or 5 is in force: the
// mode's label in brackets, the others with a blank on each side. nullopt for modes 1 and 2, which no
// label names (the labels keep what they show).
std::optional<std::array<rt::Text, 3>> modeCaptions(int mode);

// The greys of the reveal-all page: a hidden English label is a block of kGreyWord, a hidden Chinese line
// and its overlay are kGreyChinese, the underlines kGreyUnderline. The hover and the clicks tell a hidden
// element by these colours.
inline constexpr rt::Color kGreyWord = rt::RGB(238, 238, 238);
inline constexpr rt::Color kGreyChinese = rt::RGB(245, 245, 245);
inline constexpr rt::Color kGreyUnderline = rt::RGB(210, 210, 210);

} // namespace translation
