/*
 * Turns a book and lesson into recording paths, seconds into player milliseconds, a sound index
 * into its window's repeat timer, and a chart cell number into its place and recording. American
 * paths take two steps: americanPath gives the book's folder and prefix, with the zero padding,
 * and americanLessonAudio appends the lesson number. The repeat timers and the 48 chart cells are
 * constant tables, and the lookups return pointers into these static arrays.
 */
#include "playback/lesson_audio.h"

#include "runtime/convert.h"

#include <array>

namespace tavrimo::playback {

std::optional<rt::Text> americanPath(int book, int lesson) {
    rt::Text path;
    switch (book) {
    case 1:
        path = u"\\sound\\第1册\\I-";
        break;
    case 2:
        path = u"\\sound\\第2册\\II-";
        break;
    case 3:
        path = u"\\sound\\第3册\\III-";
        break;
    case 4:
        path = u"\\sound\\第4册\\IV-";
        break;
    default:
        return std::nullopt;
    }
    // For example, book 2, lesson 7 gives "\sound\第2册\II-0", and americanLessonAudio then makes it
    // "\sound\第2册\II-07.mp3". Lesson 12 gets no padding and gives "II-12.mp3".
    if (lesson < 10) path += u"0";
    return path;
}

rt::Text britishLessonAudio(int book, int lesson) {
    // For example, book 2, lesson 7 gives "\sound\2\7.mp3".
    return u"\\sound\\" + rt::CStr(book) + u"\\" + rt::CStr(lesson) + u".mp3";
}

rt::Text americanLessonAudio(rt::TextView americanPathPrefix, int lesson) {
    return rt::Text(americanPathPrefix) + rt::CStr(lesson) + u".mp3";
}

std::optional<std::int32_t> markMilliseconds(const forms::Value& seconds) {
    // A value that toNumber cannot read gives nullopt. Otherwise, for example, 1.25 seconds
    // becomes 1250.
    const auto value = seconds.toNumber();
    if (!value) return std::nullopt;
    return rt::CLng(*value * 1000);
}

namespace {

// Searched in this order, and the first equal index wins. Sound indexes 4 and 8 have no entry, so
// they start no timer.
constexpr std::array<RepeatTimer, 6> kRepeatTimers{{
    {1, u"Form1", u"Timer1"},  // sentence window
    {6, u"Form13", u"Timer1"}, // dictation window
    {5, u"Form8", u"Timer1"},  // fill-in window
    {7, u"Form3", u"Timer1"},  // mini player
    {3, u"Form2", u"Timer6"},  // full-text window
    {2, u"Form12", u"Timer2"}, // new-word drill
}};

} // namespace

std::span<const RepeatTimer> repeatTimers() {
    return kRepeatTimers;
}

const RepeatTimer* repeatTimerFor(const forms::Value& soundIndex) {
    // An empty sound index (no mode button pressed yet) names no window, although it reads as 0.
    if (soundIndex.isEmpty()) return nullptr;
    const auto value = soundIndex.toNumber();
    if (!value) return nullptr;
    // The number must equal a table index exactly. For example, 5 gives Form8's Timer1.
    for (const RepeatTimer& timer : kRepeatTimers)
        if (*value == timer.soundIndex) return &timer;
    return nullptr;
}

namespace {

// All 48 cells share this height. Only the eight cells of the last row take the wider width.
constexpr float kCellHeight = 525;
constexpr float kNarrow = 570; // cells 1 to 40
constexpr float kWide = 585;   // cells 41 to 48

// Cells 1 to 48 in order, row by row of the chart.
constexpr std::array<PhonemeCell, kPhonemeCells> kCells{{
    // Row 1
    {u"p", 2805, 1005, kNarrow, kCellHeight},
    {u"t", 3405, 1005, kNarrow, kCellHeight},
    {u"k", 3990, 1005, kNarrow, kCellHeight},
    {u"f", 4590, 1005, kNarrow, kCellHeight},
    {u"si", 5205, 1005, kNarrow, kCellHeight},
    {u"s", 5805, 1005, kNarrow, kCellHeight},
    {u"ss", 6405, 1005, kNarrow, kCellHeight},
    {u"h", 7035, 1005, kNarrow, kCellHeight},
    // Row 2
    {u"tss", 2790, 1560, kNarrow, kCellHeight},
    {u"ts", 3405, 1560, kNarrow, kCellHeight},
    {u"tr", 3975, 1560, kNarrow, kCellHeight},
    // Row 3
    {u"b", 2805, 2190, kNarrow, kCellHeight},
    {u"d", 3390, 2190, kNarrow, kCellHeight},
    {u"g", 3990, 2190, kNarrow, kCellHeight},
    {u"v", 4590, 2190, kNarrow, kCellHeight},
    {u"qq", 5205, 2190, kNarrow, kCellHeight},
    {u"z", 5805, 2190, kNarrow, kCellHeight},
    {u"n3", 6405, 2190, kNarrow, kCellHeight},
    {u"r", 7035, 2190, kNarrow, kCellHeight},
    // Row 4
    {u"d3", 2790, 2775, kNarrow, kCellHeight},
    {u"dz", 3375, 2760, kNarrow, kCellHeight},
    {u"dr", 3975, 2775, kNarrow, kCellHeight},
    // Row 5
    {u"j", 2790, 3330, kNarrow, kCellHeight},
    {u"w", 3375, 3330, kNarrow, kCellHeight},
    {u"m", 3975, 3330, kNarrow, kCellHeight},
    {u"n", 4590, 3315, kNarrow, kCellHeight},
    {u"ng", 5190, 3330, kNarrow, kCellHeight},
    {u"l", 5790, 3330, kNarrow, kCellHeight},
    // Row 6
    {u"i-sound2", 2790, 4200, kNarrow, kCellHeight},
    {u"er-sound", 3390, 4170, kNarrow, kCellHeight},
    {u"a-sound2", 4005, 4170, kNarrow, kCellHeight},
    {u"o-sound2", 4620, 4170, kNarrow, kCellHeight},
    {u"u-sound2", 5205, 4185, kNarrow, kCellHeight},
    // Row 7 (cells 35 and 37 share one recording)
    {u"i-sound", 2790, 4845, kNarrow, kCellHeight},
    {u"e-sound", 3392, 4845, kNarrow, kCellHeight},
    {u"an-sound", 3994, 4845, kNarrow, kCellHeight},
    {u"e-sound", 4610, 4845, kNarrow, kCellHeight},
    {u"^-sound", 5198, 4845, kNarrow, kCellHeight},
    {u"o-sound", 5800, 4845, kNarrow, kCellHeight},
    {u"u-sound", 6405, 4845, kNarrow, kCellHeight},
    // Row 8
    {u"ei", 2790, 5460, kWide, kCellHeight},
    {u"ai", 3390, 5460, kWide, kCellHeight},
    {u"oi", 3990, 5460, kWide, kCellHeight},
    {u"eu", 4590, 5460, kWide, kCellHeight},
    {u"ao", 5205, 5460, kWide, kCellHeight},
    {u"ir", 5805, 5460, kWide, kCellHeight},
    {u"er", 6405, 5460, kWide, kCellHeight},
    {u"uer", 7005, 5460, kWide, kCellHeight},
}};

} // namespace

const PhonemeCell* phonemeCell(int k) {
    // k counts from 1, so cell 1 is kCells[0], "p".
    if (k < 1 || k > kPhonemeCells) return nullptr;
    return &kCells[static_cast<size_t>(k - 1)];
}

rt::Text phonemeSoundPath(int k) {
    const PhonemeCell* cell = phonemeCell(k);
    if (!cell) return {};
    // For example, cell 37 gives "\pron\e-sound.mp3", the same recording as cell 35. An
    // out-of-range k gives empty text, which callers test.
    return u"\\pron\\" + rt::Text(cell->sound) + u".mp3";
}

} // namespace tavrimo::playback
