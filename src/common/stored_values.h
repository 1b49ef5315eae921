// How the study windows read the values their settings blocks store (pauses, font sizes, colours), so
// that every window holds them to the same limits.
#pragma once

#include "runtime/convert.h"
#include "runtime/text.h"

#include <optional>

namespace common {

// The longest pause between plays, in seconds.
inline constexpr int kLongestPause = 60;

// The pause of a pause caption or slot: its number held to 0..60 seconds (a text that is no number is 0).
double pauseSeconds(rt::TextView pause);

// A repeat timer's interval for a pause of `seconds`: held to 0..60 s, × 1000 + 10 ms, rounded (10 to
// 60,010 ms).
int repeatIntervalFor(double seconds);
// The same for a pause caption or slot.
int repeatInterval(rt::TextView pause);

// A stored pause as a window shows it: a number outside 0..60 is brought inside, any other text is kept
// as it stands (it counts as 0 where it is read).
rt::Text storedPause(rt::TextView stored);

// A stored font size: a number above 0 and at most 2048 points; nullopt for anything else.
std::optional<float> storedFontSize(rt::TextView size);

// A stored new-word colour: the whole number at the start of its text; black when that is no colour.
rt::Color storedNewWordColor(rt::TextView stored);

// A stored resume position (the sentence of the sentence, fill-in and dictation windows and of the mini
// player, the word of the drill), the one reading every window takes: a number whose value is whole
// ("3", " 3 ", "3.0") is that number; a text that is no number, or a number with a fraction ("2.5"), is
// 1; a number below 1 is 1; a number past what an int holds is the largest int. A position past the
// lesson's count is the window's to treat as past the end.
int storedPosition(rt::TextView stored);

} // namespace common
