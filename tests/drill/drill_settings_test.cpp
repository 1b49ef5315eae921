// The drill's play settings: stored values as the spinners show them, the spinner steps and bounds,
// the pause timers' intervals and the length of a word's reading.
#include "common/stored_values.h"
#include "drill/drill_settings.h"

#include <gtest/gtest.h>

namespace {

using namespace tavrimo::drill;

// Each stored text is read as a whole number and held to its spinner's bounds. An empty text gives
// the lower bound: 1 for WordPlays, 0 for SentencePlays. A fraction loses its fractional part, so
// "2.5" becomes 2. "75" stops at WordPause's top of 60, and "1e9" stops at 32767.
TEST(DrillSettings, StoredValuesAreWholeNumbersWithinTheSpinnersBounds) {
    struct Case {
        Spinner spinner;
        std::u16string_view stored;
        int shown;
    } cases[] = {
        {Spinner::WordPlays, u"2", 2},       {Spinner::WordPlays, u"0", 1},
        {Spinner::WordPlays, u"", 1},        {Spinner::SentencePlays, u"", 0},
        {Spinner::SentencePlays, u"-3", 0},  {Spinner::SentencePlays, u"12", 12},
        {Spinner::WordPause, u"75", 60},     {Spinner::SentencePause, u"-1", 0},
        {Spinner::SentencePause, u"2.5", 2}, {Spinner::WordPause, u"abc", 0},
        {Spinner::WordPlays, u"1e9", 32767},
    };
    for (const auto& c : cases)
        EXPECT_EQ(storedSpinnerValue(c.spinner, c.stored), c.shown) << rt::toUtf8(c.stored);
}

TEST(DrillSettings, TheLeftButtonAddsTheRightButtonTakesAwayWithinTheBounds) {
    struct Case {
        Spinner spinner;
        int value;
        // Button 1 adds one, button 2 takes one away, and any other number (4, the middle button)
        // leaves the value as it is.
        int button;
        int stepped;
    } cases[] = {
        {Spinner::WordPlays, 1, 2, 1},         {Spinner::WordPlays, 2, 2, 1},
        {Spinner::WordPlays, 1, 1, 2},         {Spinner::SentencePlays, 0, 2, 0},
        {Spinner::WordPause, 0, 1, 1},         {Spinner::WordPause, 60, 1, 60},
        {Spinner::SentencePause, 3, 2, 2},     {Spinner::SentencePlays, 5, 4, 5}, // the middle button
        {Spinner::WordPlays, 32767, 1, 32767},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spinnerStep(c.spinner, c.value, c.button), c.stepped);
}

TEST(DrillSettings, APauseTimerWaitsThePauseAndTenMillisecondsAtMostSixtyOneSeconds) {
    EXPECT_EQ(common::repeatInterval(u"0"), 10);
    // The interval is the pause's seconds times 1000 plus 10, so "1" gives 1010.
    EXPECT_EQ(common::repeatInterval(u"1"), 1010);
    // The pause is held to 0..60 first: "75" counts as 60, which gives 60010.
    EXPECT_EQ(common::repeatInterval(u"75"), 60010);
    EXPECT_EQ(common::repeatInterval(u"-5"), 10);
    EXPECT_EQ(common::repeatInterval(u""), 10);
}

// The file size picks the reading's length: below 5000 bytes gives 1000 ms, 5000 to 6999 gives
// 1300, and 7000 or more gives 1600.
TEST(DrillSettings, AReadingLastsByTheSizeOfTheWordsAudioFile) {
    EXPECT_EQ(wordReadingInterval(4999u), 1000);
    EXPECT_EQ(wordReadingInterval(5000u), 1300);
    EXPECT_EQ(wordReadingInterval(6999u), 1300);
    EXPECT_EQ(wordReadingInterval(7000u), 1600);
    // An unknown size gets the longest reading.
    EXPECT_EQ(wordReadingInterval(std::nullopt), 1600);
}

} // namespace
