// The full-text page's A-B loop while the lesson's recording goes and comes back. The loop goes back to A by
// seeking the playing player, so this concerns the engines whose A-B is a seek: the media player (both
// speeds) and RealPlayer, on the virtual device and on the real-time path the program ships with.
#include "changing_lesson_file.h"
#include "common/text_holder.h"
#include "fulltext/fulltext_window.h"

namespace {

using namespace playback_test;

using LostLessonAbLoopTest = ChangingLessonFile;

// The loop's next pass finds the recording gone and rests silently at A (the player playing, its position
// held). Once the recording is back, F11 three times (end A-B, a new A, a new B) and the new loop is heard,
// pass after pass, with no word click to start a play afresh.
TEST_P(LostLessonAbLoopTest, ANewLoopIsHeardOnceTheFileIsBack) {
    // One long sentence, 1 s to 15 s, so that every mark falls inside it.
    ASSERT_TRUE(sys::writeFileAtomically(
        folder_.path() / "user" / "默认用户" / "book" / "1" / "1.knt",
        common::textToRtf(u"*One.#一。#000# #1#15#1#15*Two.#二。#000# #16#17#16#17*")));
    start();
    ASSERT_TRUE(input().click(*input().find(u"Form6.Command5")));
    tavrimo::Form2& page = program_->form2();
    auto pressF11 = [&] { ASSERT_TRUE(input().keyDown(page, forms::vbKeyF1 + 10)); };
    advance(1'000'000);
    pressF11(); // A
    advance(1'000'000);
    pressF11(); // B: the loop
    ASSERT_EQ(page.AbState, 2);
    const double a = page.AbPointA, b = page.AbPointB;
    ASSERT_GT(b, a + 0.4);
    const auto pass = static_cast<forms::Micros>((b - a) / tempo() * 1e6);
    advance(pass / 2);

    // Gone in the middle of a pass: the next one rests at A.
    std::filesystem::remove(lessonRecording());
    media_->clearLog();
    advance(pass);
    const std::int64_t gone = frameNow();
    advance(2 * pass);
    EXPECT_EQ(peakBetween(heard(), gone, frameNow()), 0.0f);
    EXPECT_EQ(lessonPlayer().playState(), media::PlayState::Playing);
    EXPECT_NEAR(playerSeconds(), a, 0.001);
    EXPECT_EQ(logged("reopen \\sound\\1\\1.mp3 (missing)"), 1);

    putBack(11025, 1000);
    pressF11(); // ends A-B
    EXPECT_EQ(page.AbState, 0);
    advance(500'000);
    pressF11(); // a new A
    advance(1'000'000);
    const std::int64_t from = frameNow();
    const forms::Micros pressedAt = backend_->virtualClock().now();
    pressF11(); // a new B: the loop from the new A
    ASSERT_EQ(page.AbState, 2);
    const double newA = page.AbPointA, newB = page.AbPointB;
    ASSERT_GT(newB, newA + 0.4);
    advance(static_cast<forms::Micros>((newB - newA) / tempo() * 2.5e6));
    expectHeard(from, newA, newB, 1000, false);
    // The next pass: from A again once the loop's look (every 50 ms) finds the position past B and seeks.
    forms::Micros again = 0;
    for (const media::LogEntry& entry : media_->log()) {
        if (entry.source == engine_.lessonPlayer && entry.time > pressedAt &&
            entry.text.starts_with("seek")) {
            again = entry.time;
            break;
        }
    }
    ASSERT_GT(again, 0) << "heard once only";
    expectHeard(from + (again - pressedAt) * kMixRate / 1'000'000, newA, newB, 1000, false);
}

INSTANTIATE_TEST_SUITE_P(
    SeekingEnginesAndDevices, LostLessonAbLoopTest,
    ::testing::Combine(::testing::Values(EngineCase{u"1", u"1", "Form14.WindowsMediaPlayer1", "MediaPlayer"},
                                         EngineCase{u"1", u"2", "Form14.WindowsMediaPlayer1",
                                                    "MediaPlayerSlow"},
                                         EngineCase{u"2", u"1", "Form16.RealAudio1", "RealPlayer"}),
                       ::testing::Bool()),
    engineAndDeviceName);

} // namespace
