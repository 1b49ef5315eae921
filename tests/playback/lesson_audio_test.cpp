// The rules of the lesson-audio engines that need no window.
#include "playback/lesson_audio.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace {

using namespace tavrimo::playback;

// British paths use the book's number as the folder and the bare lesson number. American paths use
// the 第N册 folder and a Roman-numeral prefix, with the lesson padded to two digits: lesson 9 gives
// I-09, while 143 stays I-143.
TEST(LessonAudioPath, BritishAndAmericanFilesOfALesson) {
    const struct {
        int book;
        int lesson;
        const char16_t* british;
        const char16_t* american;
    } cases[] = {
        {1, 9, u"\\sound\\1\\9.mp3", u"\\sound\\第1册\\I-09.mp3"},
        {1, 11, u"\\sound\\1\\11.mp3", u"\\sound\\第1册\\I-11.mp3"},
        {1, 143, u"\\sound\\1\\143.mp3", u"\\sound\\第1册\\I-143.mp3"},
        {2, 5, u"\\sound\\2\\5.mp3", u"\\sound\\第2册\\II-05.mp3"},
        {3, 10, u"\\sound\\3\\10.mp3", u"\\sound\\第3册\\III-10.mp3"},
        {4, 1, u"\\sound\\4\\1.mp3", u"\\sound\\第4册\\IV-01.mp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "book " << c.book << ", lesson " << c.lesson);
        EXPECT_EQ(britishLessonAudio(c.book, c.lesson), c.british);
        // The American file is built from the prefix that americanPath gives, so a missing prefix
        // is asserted first and ends that case.
        auto prefix = americanPath(c.book, c.lesson);
        ASSERT_TRUE(prefix.has_value());
        EXPECT_EQ(americanLessonAudio(*prefix, c.lesson), c.american);
    }
}

// Books 0 and 5 lie just outside 1 to 4.
TEST(LessonAudioPath, OnlyBooksOneToFourHaveAnAmericanPrefix) {
    EXPECT_FALSE(americanPath(0, 1).has_value());
    EXPECT_FALSE(americanPath(5, 1).has_value());
}

// Marks are seconds, given as numbers or as text, with spaces around the text allowed: 0.55 gives
// 550 and " 2 " gives 2000.
TEST(SegmentMarks, SecondsBecomeWholeMilliseconds) {
    EXPECT_EQ(markMilliseconds(forms::Value(0.55)), 550);
    EXPECT_EQ(markMilliseconds(forms::Value(u"21.89")), 21890);
    EXPECT_EQ(markMilliseconds(forms::Value(u" 2 ")), 2000);
    // An empty variant reads as 0, as a mark that was never set.
    EXPECT_EQ(markMilliseconds(forms::Value()), 0);
}

TEST(SegmentMarks, AMarkThatIsNoNumberOrTooFarGivesNoPosition) {
    EXPECT_FALSE(markMilliseconds(forms::Value(u"abc")).has_value());
    // 3.0e6 seconds would be 3,000,000,000 milliseconds.
    EXPECT_FALSE(markMilliseconds(forms::Value(3.0e6)).has_value());
}

// Only the whole indexes 1, 2, 3, 5, 6 and 7 name a window, and the text "1" counts like the
// number 1. The index 4, the out-of-range 0 and 8, the fraction 1.5, an empty value and text that
// is no number all give no timer.
TEST(RepeatTimers, TheSoundIndexNamesTheWindowWhoseTimerAnEndStarts) {
    const struct {
        forms::Value index;
        const char16_t* window; // nullptr: no timer
        const char16_t* timer;
    } cases[] = {
        {forms::Value(1), u"Form1", u"Timer1"},        {forms::Value(2), u"Form12", u"Timer2"},
        {forms::Value(3), u"Form2", u"Timer6"},        {forms::Value(5), u"Form8", u"Timer1"},
        {forms::Value(6), u"Form13", u"Timer1"},       {forms::Value(7), u"Form3", u"Timer1"},
        {forms::Value(u"1"), u"Form1", u"Timer1"},     {forms::Value(4), nullptr, nullptr},
        {forms::Value(8), nullptr, nullptr},           {forms::Value(0), nullptr, nullptr},
        {forms::Value(1.5), nullptr, nullptr},         {forms::Value(), nullptr, nullptr},
        {forms::Value(u"sentence"), nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rt::toUtf8(c.index.toText()));
        const RepeatTimer* timer = repeatTimerFor(c.index);
        if (!c.window) {
            EXPECT_EQ(timer, nullptr);
            continue;
        }
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(std::u16string_view(timer->window), c.window);
        EXPECT_EQ(std::u16string_view(timer->timer), c.timer);
    }
}

// The paths are collected in a set. Cells 35 and 37 share one recording, so 48 cells give 47
// distinct paths, and each cell's file must exist under the data folder's pron directory.
TEST(PhoneticChart, FortyEightCellsPlayFortySevenRecordingsThatTheProgramFolderHolds) {
    std::set<rt::Text> files;
    for (int k = 1; k <= kPhonemeCells; ++k) {
        const rt::Text path = phonemeSoundPath(k);
        files.insert(path);
        std::filesystem::path onDisk =
            std::filesystem::path(TAVRIMO_DATA_DIR) / "pron" / (rt::toUtf8(phonemeCell(k)->sound) + ".mp3");
        EXPECT_TRUE(std::filesystem::is_regular_file(onDisk)) << onDisk;
    }
    EXPECT_EQ(files.size(), 47u);
    EXPECT_EQ(phonemeSoundPath(35), u"\\pron\\e-sound.mp3");
    EXPECT_EQ(phonemeSoundPath(37), u"\\pron\\e-sound.mp3");
    EXPECT_EQ(phonemeSoundPath(0), u"");
    EXPECT_EQ(phonemeSoundPath(49), u"");
}

// Every cell must fit within 8085 by 6690. Each pair is checked once, since b starts past a.
TEST(PhoneticChart, CellsLieInsideTheWindowWithoutCoveringOneAnother) {
    for (int a = 1; a <= kPhonemeCells; ++a) {
        const PhonemeCell& p = *phonemeCell(a);
        EXPECT_GE(p.left, 0);
        EXPECT_LE(p.left + p.width, 8085) << a;
        EXPECT_LE(p.top + p.height, 6690) << a;
        for (int b = a + 1; b <= kPhonemeCells; ++b) {
            const PhonemeCell& q = *phonemeCell(b);
            // Two cells are apart when one ends at or before the other begins on either axis, so
            // shared edges count as apart.
            const bool apart = p.left + p.width <= q.left || q.left + q.width <= p.left ||
                               p.top + p.height <= q.top || q.top + q.height <= p.top;
            EXPECT_TRUE(apart) << "cells " << a << " and " << b;
        }
    }
}

} // namespace
