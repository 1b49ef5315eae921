// A lesson's recording that another one takes the place of, while nothing plays or in the middle of a read:
// on every engine and at both speeds, on the virtual device and on the real-time path the program ships
// with, the first play after the change is heard, from the place it plays from, of the recording now there.
#include "changing_lesson_file.h"
#include "translation/translation_window.h"

namespace {

using namespace playback_test;

using ChangedLessonFileTest = ChangingLessonFile;

// Changed while nothing plays (each change after the last read ended): the first read after it is heard
// from the sentence's start, and the file is opened again by its name, also when only its identity tells:
// an identical copy with the same time renamed over it. Sentence window.
TEST_P(ChangedLessonFileTest, TheFirstReadAfterAChangeIsHeardFromTheSentencesStart) {
    start();
    openSentenceWindowOn(1, 1, false);
    ASSERT_TRUE(waitForPlays(1));
    const double start = segmentStart(), end = segmentEnd();
    const std::filesystem::path recording = lessonRecording();
    const struct {
        const char* change;
        double base; // of the recording in place afterwards (secondTone)
        std::function<void()> make;
    } changes[] = {
        {"removed, then another recording renamed into its place", 1000,
         [&] {
             std::filesystem::remove(recording);
             advance(200'000);
             putBack(11025, 1000);
         }},
        {"emptied, then written again in place", 1050,
         [&] {
             std::filesystem::resize_file(recording, 0);
             advance(200'000);
             writeSecondsTone(recording, 11025, 1050);
         }},
        {"an identical copy with the same time renamed over it", 1050,
         [&] {
             const auto copy = recording.parent_path() / "copy.wav";
             std::filesystem::copy_file(recording, copy);
             std::filesystem::last_write_time(copy, std::filesystem::last_write_time(recording));
             std::filesystem::rename(copy, recording);
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        const double before = plays();
        media_->clearLog();
        c.make();
        advance(200'000);
        const std::int64_t from = frameNow();
        readAgain();
        EXPECT_TRUE(waitForPlays(before + 1));
        expectHeard(from, start, end, c.base);
        EXPECT_EQ(logged("reopen \\sound\\1\\1.mp3"), 1);
    }
}

// The same in the translation window, whose number icons play their sentence once: a recording renamed into
// the lesson's place after sentence 2 was played is heard at the next press of its icon, from its start.
TEST_P(ChangedLessonFileTest, TheTranslationWindowsFirstPlayAfterAChangeIsHeardFromTheSentencesStart) {
    setting(u"使用要点", u"要点7", u"0"); // no usage tips over the page
    start();
    ASSERT_TRUE(input().click(*input().find(u"Form6.Command14")));
    forms::Control* icon = input().find(u"Form15.Image8(8)"); // sentence 2
    ASSERT_NE(icon, nullptr);
    // The icon sounds a click as it sinks (over within 0.1 s); the sentence plays as it is let go of, at
    // output frame `from`.
    std::int64_t from = 0;
    auto press = [&] {
        using Action = forms::headless::InputDriver::MouseAction;
        ASSERT_TRUE(input().mouse(Action::Down, *icon, forms::vbLeftButton, 0, 10, 10));
        advance(100'000);
        from = frameNow();
        ASSERT_TRUE(input().mouse(Action::Up, *icon, forms::vbLeftButton, 0, 10, 10));
    };
    press();
    ASSERT_TRUE(waitForPlays(1));
    const double start = segmentStart(), end = segmentEnd();
    ASSERT_EQ(start, 2.73);

    std::filesystem::remove(lessonRecording());
    advance(200'000);
    putBack(11025, 1000);
    advance(200'000);
    media_->clearLog();
    press();
    EXPECT_TRUE(waitForPlays(1));
    expectHeard(from, start, end, 1000);
    EXPECT_EQ(logged("reopen \\sound\\1\\1.mp3"), 1);
}

// A quick swap in the middle of a read: the recording is removed and another renamed into its place 0.04 s
// later, and F12 is pressed 0.02 s after that. That read is heard from the sentence's start, of the new
// recording. Sentence window.
TEST_P(ChangedLessonFileTest, AReadJustAfterAQuickSwapIsHeardFromTheSentencesStart) {
    start();
    openSentenceWindowOn(1, 1, false);
    const double start = segmentStart(), end = segmentEnd();
    advance(500'000);
    ASSERT_GT(peakBetween(heard(), frameNow() - 4800, frameNow()), 0.3f) << "the sentence is being read";
    ASSERT_EQ(plays(), 0);

    std::filesystem::remove(lessonRecording());
    advance(40'000);
    putBack(11025, 1000);
    advance(20'000);
    const std::int64_t from = frameNow();
    readAgain();
    EXPECT_TRUE(waitForPlays(1));
    expectHeard(from, start, end, 1000);
}

// Recordings of other rates put back in turn, each after the last read ended: the first read of sentence 5
// after each is heard from its start, 12.24 s, taken as a time and not as a count of the old recording's
// frames (a 44.1 kHz one into the 11,025 Hz lesson would be heard from 3.06 s, a 48 kHz one into the
// 44.1 kHz lesson from 11.25 s, a 22,050 Hz one into the 48 kHz lesson from 5.62 s). Sentence window.
TEST_P(ChangedLessonFileTest, ARecordingOfAnotherRateIsHeardFromTheSameSecond) {
    start();
    openSentenceWindowOn(5, 1, false);
    ASSERT_TRUE(waitForPlays(1));
    const double start = segmentStart(), end = segmentEnd();
    ASSERT_EQ(start, 12.24);
    const struct {
        int rate;
        double base;
    } recordings[] = {{44100, 1000}, {48000, 1050}, {22050, 1000}};
    for (const auto& r : recordings) {
        SCOPED_TRACE(testing::Message() << r.rate << " Hz");
        const double before = plays();
        putBack(r.rate, r.base);
        advance(100'000);
        const std::int64_t from = frameNow();
        readAgain();
        EXPECT_TRUE(waitForPlays(before + 1));
        expectHeard(from, start, end, r.base);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryEngineAndDevice, ChangedLessonFileTest,
                         ::testing::Combine(kEveryEngine, ::testing::Bool()), engineAndDeviceName);

} // namespace
