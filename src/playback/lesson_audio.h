// The rules of the lesson-audio engines that need no window: which file holds a lesson's recording,
// how segment marks become player units, which repeat timer an end report starts, and where the cells
// of the phonetic chart lie.
#pragma once

#include "forms/value.h"
#include "runtime/text.h"

#include <cstdint>
#include <optional>
#include <span>

namespace tavrimo::playback {

// ---- Lesson audio paths (relative to the program folder)

// The folder-and-prefix of a book's American recordings ("\sound\第2册\II-"), with "0" appended when the
// lesson is below 10 ("\sound\第2册\II-0"); nullopt for a book other than 1 to 4.
std::optional<rt::Text> americanPath(int book, int lesson);

// British voice: "\sound\" & book & "\" & lesson & ".mp3", both without a leading zero.
rt::Text britishLessonAudio(int book, int lesson);

// American voice: the prefix that americanPath gave & lesson & ".mp3".
rt::Text americanLessonAudio(rt::TextView americanPathPrefix, int lesson);

// ---- Segment marks

// A mark in seconds (a number or a numeric text) as the 32-bit milliseconds the MCI and RealPlayer
// controls take, rounded half to even; nullopt for a value that is no number or does not fit.
std::optional<std::int32_t> markMilliseconds(const forms::Value& seconds);

// ---- Repeat timers

// The one-shot repeat timer of a study window that the segment-end watchers start.
struct RepeatTimer {
    int soundIndex;
    const char16_t* window;
    const char16_t* timer;
};

// Every repeat timer, in the order the watchers test the sound index.
std::span<const RepeatTimer> repeatTimers();

// The repeat timer an end report starts for this sound index; nullptr for 4, 8, an empty value or any
// value that names no window.
const RepeatTimer* repeatTimerFor(const forms::Value& soundIndex);

// ---- The phonetic chart

// One click cell of the chart: its place and size in twips at 96 dots per inch, and the name of its
// recording "\pron\<sound>.mp3".
struct PhonemeCell {
    const char16_t* sound;
    float left;
    float top;
    float width;
    float height;
};

inline constexpr int kPhonemeCells = 48;

// Cell k (1 to 48); nullptr outside.
const PhonemeCell* phonemeCell(int k);

// The chart's recording of cell k relative to the program folder ("\pron\e-sound.mp3"); "" outside.
rt::Text phonemeSoundPath(int k);

} // namespace tavrimo::playback
