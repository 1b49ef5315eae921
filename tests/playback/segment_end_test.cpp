// The sound of a sentence stops at its end mark on every engine and at both speeds, while the end
// watchers go on as before: the player halts at the watcher's next look past the mark and the count rises.
#include "lesson_program.h"

namespace {

using namespace playback_test;

using SegmentEndTest = LessonProgramTest;

TEST_P(SegmentEndTest, TheSentenceFallsSilentAtItsEndAndTheWatcherStillEndsIt) {
    const EngineCase c = GetParam();
    start(c);
    tavrimo::Form6& main = program_->form6();
    const double tempo = this->tempo();
    forms::headless::VirtualClock& clock = backend_->virtualClock();

    program_->app().invoke([&] {
        main.SetSegment(2.0, 2.5);
        main.ResetPlayCounts();
    });
    clock.advance(5'000);
    output_->catchUp();
    const std::int64_t played = output_->framesRendered();
    const forms::Micros playedAt = clock.now();
    media_->clearLog();
    program_->app().invoke([&] { main.PlaySegment(); });
    forms::Value& count = playCount();
    for (int tick = 0; tick < 200 && count.toNumber().value_or(0) == 0; ++tick)
        clock.advance(10'000);
    ASSERT_EQ(count.toNumber().value_or(0), 1);
    // The watcher halted the player once it saw the position past the mark, as it always has.
    forms::Micros halted = -1;
    for (const media::LogEntry& entry : media_->log())
        if (entry.source == c.lessonPlayer && (entry.text == "pause" || entry.text == "stop"))
            halted = entry.time;
    EXPECT_GT(halted, playedAt + static_cast<forms::Micros>(500'000 / tempo));
    clock.advance(50'000);
    output_->catchUp();

    const std::vector<float>& out = output_->rendered();
    const auto markFrame = played + static_cast<std::int64_t>(std::llround(0.5 / tempo * 48000));
    float before = 0, after = 0;
    for (std::int64_t f = played + 4800; f < markFrame - 96; ++f)
        before = std::max(before, std::fabs(out[static_cast<std::size_t>(2 * f)]));
    for (std::int64_t f = markFrame; f < static_cast<std::int64_t>(out.size() / 2); ++f)
        after = std::max(after, std::fabs(out[static_cast<std::size_t>(2 * f)]));
    EXPECT_GT(before, 0.4f);
    EXPECT_EQ(after, 0.0f);
}

// A-B in the sentence window: once B is taken, each play of A..B falls silent at B as a sentence does at
// its end, while the watcher still halts the player and counts the play.
TEST_P(SegmentEndTest, AbRepeatFallsSilentAtBAndTheWatcherStillEndsIt) {
    const EngineCase c = GetParam();
    start(c);
    tavrimo::Form6& main = program_->form6();
    const bool realPlayer = this->realPlayer();
    const double tempo = this->tempo();
    forms::headless::VirtualClock& clock = backend_->virtualClock();
    forms::headless::InputDriver input(program_->app());
    openSentenceWindow(input);
    forms::Control* ab = input.find(u"Form1.Command17");
    ASSERT_NE(ab, nullptr);
    auto press = [&] {
        ASSERT_TRUE(input.mouse(forms::headless::InputDriver::MouseAction::Down, *ab, 1, 0, 60, 60));
        ASSERT_TRUE(input.mouse(forms::headless::InputDriver::MouseAction::Up, *ab, 1, 0, 60, 60));
    };
    clock.advance(500'000);
    press(); // A
    clock.advance(500'000);
    press(); // B: the play halts
    const double a = (realPlayer ? main.rv1 : main.kv1).toNumber().value_or(0);
    const double b = (realPlayer ? main.rv2 : main.kv2).toNumber().value_or(0);
    ASSERT_GT(b, a + 0.2);
    forms::Value& count = playCount();
    const double before = count.toNumber().value_or(0);

    output_->catchUp();
    const std::int64_t played = output_->framesRendered();
    press(); // plays A..B
    const double from = main.LessonPlayerSeconds().value_or(a);
    for (int tick = 0; tick < 200 && count.toNumber().value_or(0) == before; ++tick)
        clock.advance(10'000);
    ASSERT_EQ(count.toNumber().value_or(0), before + 1);
    clock.advance(50'000);
    output_->catchUp();

    const std::vector<float>& out = output_->rendered();
    // The first output frame at or past B (B falls between two frames).
    const auto markFrame = played + static_cast<std::int64_t>(std::ceil((b - from) / tempo * 48000));
    float heard = 0, after = 0;
    for (std::int64_t f = played + 4800; f < markFrame - 96; ++f)
        heard = std::max(heard, std::fabs(out[static_cast<std::size_t>(2 * f)]));
    std::int64_t last = played;
    for (std::int64_t f = played; f < static_cast<std::int64_t>(out.size() / 2); ++f) {
        const float v = std::fabs(out[static_cast<std::size_t>(2 * f)]);
        if (f >= markFrame) after = std::max(after, v);
        if (v > 0.001f) last = f; // above -60 dBFS
    }
    EXPECT_GT(heard, 0.4f);
    EXPECT_LT(after, 1e-6f);
    EXPECT_LE(static_cast<double>(last - markFrame) / 48.0, 1.0) << "ms heard past B";
}

INSTANTIATE_TEST_SUITE_P(EveryEngine, SegmentEndTest, kEveryEngine, engineCaseName);

} // namespace
