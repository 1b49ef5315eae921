// Reads of the sentence window that start after the lesson's recording went, before anything noticed it: on
// every engine and at both speeds, on the virtual device and on the real-time path the program ships with,
// such a read is silent, rests at the sentence's start and is never counted, so the learner's reads and
// the window's steps wait for the recording; once it is back the sentence is read as if nothing happened.
#include "changing_lesson_file.h"

namespace {

using namespace playback_test;

using LostLessonReadTest = ChangingLessonFile;

// Two reads per sentence, no auto play. The recording goes before the window opens on sentence 1, whose
// read is silent and not counted, so no second read follows. Once the recording is back, F12 reads the
// sentence twice, each heard from its start, and then nothing more.
TEST_P(LostLessonReadTest, ASentenceShownWhileTheFileWasAwayIsReadTwiceOnceItIsBack) {
    start();
    std::filesystem::remove(lessonRecording());
    const std::int64_t gone = frameNow();
    openSentenceWindowOn(1, 2, false);
    const double start = segmentStart(), end = segmentEnd();
    // Past the end of the read and the pause after it.
    advance(static_cast<forms::Micros>((end - start) / tempo() * 1e6) + 1'500'000);
    EXPECT_EQ(peakBetween(heard(), gone, frameNow()), 0.0f);
    EXPECT_EQ(lessonPlayer().playState(), media::PlayState::Playing);
    EXPECT_NEAR(playerSeconds(), start, 0.001);
    EXPECT_EQ(plays(), 0);
    EXPECT_EQ(logged("reopen \\sound\\1\\1.mp3 (missing)"), 1);

    putBack(11025, 1000);
    const std::int64_t from = frameNow();
    readAgain();
    ASSERT_TRUE(waitForPlays(2));
    const std::int64_t first = expectHeard(from, start, end, 1000);
    ASSERT_GE(first, 0);
    // The second read follows the pause.
    advance(100'000);
    const std::int64_t second = firstHeard(heard(), first + framesOf(end - start) + kFadeOut);
    ASSERT_GE(second, 0) << "read once only";
    EXPECT_GT(second, first + framesOf(end - start) + kMixRate * 9 / 10) << "after the pause";
    expectPlayed(second, start, end, 1000);
    // Then the reads are done.
    advance(2'000'000);
    EXPECT_EQ(plays(), 2);
    EXPECT_EQ(peakBetween(heard(), second + framesOf(end - start) + kFadeOut, frameNow()), 0.0f);
}

// Auto play, one read per sentence. The recording goes in the pause after sentence 2's read: sentence 3
// is shown and read, silently, and the window stays on it rather than move on to sentence 4, whose read
// would be the next heard. Once the recording is back, F12 reads sentence 3, heard from its start, and the
// window then moves on to sentence 4.
TEST_P(LostLessonReadTest, AutoPlayStaysOnTheSentenceWhoseReadWasSilent) {
    start();
    openSentenceWindowOn(2, 1, true);
    ASSERT_TRUE(waitForPlays(1));
    advance(300'000);
    ASSERT_EQ(shownSentence(), "2");
    std::filesystem::remove(lessonRecording());
    const std::int64_t gone = frameNow();
    ASSERT_TRUE(advanceUntil([&] { return shownSentence() != "2"; }, 2'000'000));
    ASSERT_EQ(shownSentence(), "3");
    const double start = segmentStart(), end = segmentEnd();
    // Past the end of the read and the pause after it.
    advance(static_cast<forms::Micros>((end - start) / tempo() * 1e6) + 1'500'000);
    EXPECT_EQ(shownSentence(), "3");
    EXPECT_EQ(plays(), 0);
    EXPECT_EQ(peakBetween(heard(), gone, frameNow()), 0.0f);
    EXPECT_EQ(lessonPlayer().playState(), media::PlayState::Playing);
    EXPECT_NEAR(playerSeconds(), start, 0.001);

    putBack(11025, 1000);
    const std::int64_t from = frameNow();
    readAgain();
    EXPECT_TRUE(waitForPlays(1));
    expectHeard(from, start, end, 1000);
    EXPECT_TRUE(advanceUntil([&] { return shownSentence() == "4"; }, 2'000'000));
}

INSTANTIATE_TEST_SUITE_P(EveryEngineAndDevice, LostLessonReadTest,
                         ::testing::Combine(kEveryEngine, ::testing::Bool()), engineAndDeviceName);

} // namespace
