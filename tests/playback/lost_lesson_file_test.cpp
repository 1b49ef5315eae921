// A lesson's recording that goes while the sentence window plays it, and comes back: on every engine and at
// both speeds, on the virtual device and on the real-time path the program ships with, the plays while it is
// gone are silent and rest at the sentence's start (no play is counted, the learner's place and marks stay),
// the log says why once, and the first play once it is back is heard from the sentence's start and counted.
#include "changing_lesson_file.h"

namespace {

using namespace playback_test;

class LostLessonFileTest : public ::testing::TestWithParam<EngineAndDevice>, protected LessonProgram {};

TEST_P(LostLessonFileTest, SilentWhileGoneAndHeardFromTheSentencesStartOnceBack) {
    const EngineCase c = std::get<0>(GetParam());
    start(c, std::get<1>(GetParam()));
    tavrimo::Form6& main = program_->form6();
    const bool realPlayer = this->realPlayer();
    const double tempo = this->tempo();
    forms::headless::InputDriver input(program_->app());
    openSentenceWindow(input);
    tavrimo::Form1& sentences = program_->form1();
    forms::Value& count = playCount();
    for (int tick = 0; tick < 2000 && count.toNumber().value_or(0) == 0; ++tick)
        advance(10'000);
    ASSERT_EQ(count.toNumber().value_or(0), 1);
    const double start = (realPlayer ? main.rv1 : main.kv1).toNumber().value_or(-1);
    const double end = (realPlayer ? main.rv2 : main.kv2).toNumber().value_or(-1);
    const int record = sentences.SenStartPos;
    ASSERT_GT(end, start + 0.3);
    media::PlayerControl* player = media_->findPlayer(c.lessonPlayer);
    ASSERT_NE(player, nullptr);
    const double unit = realPlayer || c.engine == std::u16string_view(u"3") ? 1000.0 : 1.0;
    auto frameNow = [&] {
        output_->catchUp();
        return output_->framesRendered();
    };

    // Gone: F12 twice, each play silent, resting at the sentence's start; nothing counted.
    std::filesystem::remove(lessonRecording());
    media_->clearLog();
    for (int press = 0; press < 2; ++press) {
        const std::int64_t from = frameNow();
        ASSERT_TRUE(input.keyDown(sentences, forms::vbKeyF12));
        advance(static_cast<forms::Micros>((end - start) / tempo * 1e6) + 1'000'000);
        EXPECT_EQ(peakBetween(output_->rendered(), from + 96, frameNow()), 0.0f);
        EXPECT_EQ(player->playState(), media::PlayState::Playing);
        EXPECT_NEAR(player->positionInUnit() / unit, start, 0.001);
        EXPECT_EQ(count.toNumber().value_or(0), 1);
    }
    int said = 0;
    for (const media::LogEntry& entry : media_->log())
        if (entry.text == "reopen \\sound\\1\\1.mp3 (missing)") ++said;
    EXPECT_EQ(said, 1) << "why the file cannot be played is said once";
    EXPECT_EQ(sentences.SenStartPos, record);
    EXPECT_EQ((realPlayer ? main.rv1 : main.kv1).toNumber().value_or(-1), start);

    // Back, another recording (a copy renamed over the place): the next F12 is heard from the start and
    // counted when the watcher sees its end.
    writeTone(lessonRecording().parent_path() / "copy.wav", 11025, 20, 600);
    std::filesystem::rename(lessonRecording().parent_path() / "copy.wav", lessonRecording());
    const std::int64_t from = frameNow();
    ASSERT_TRUE(input.keyDown(sentences, forms::vbKeyF12));
    for (int tick = 0; tick < 2000 && count.toNumber().value_or(0) == 1; ++tick)
        advance(10'000);
    EXPECT_EQ(count.toNumber().value_or(0), 2);
    // Heard from the start (at once on the virtual device; on the real-time one once the feeder has
    // opened the file again, the play resting at the start meanwhile) to the end, at the new tone.
    const std::vector<float>& out = output_->rendered();
    std::int64_t first = from;
    while (2 * first < static_cast<std::int64_t>(out.size()) && out[static_cast<std::size_t>(2 * first)] == 0)
        ++first;
    if (!realTime_) {
        EXPECT_LT(first, from + 96) << "heard at once";
    }
    EXPECT_LT(first, from + 2 * 48000) << "heard within two seconds, however busy the machine";
    const auto sentence = static_cast<std::int64_t>((end - start) / tempo * 48000);
    EXPECT_NEAR(frequency(out, first + 960, first + sentence - 96), 600, 6);
    EXPECT_GT(peakBetween(out, first, first + 960), 0.3f) << "heard from the start";
    EXPECT_GT(peakBetween(out, first + sentence - 960, first + sentence - 96), 0.3f) << "heard to the end";
    EXPECT_EQ(sentences.SenStartPos, record);
}

INSTANTIATE_TEST_SUITE_P(EveryEngineAndDevice, LostLessonFileTest,
                         ::testing::Combine(kEveryEngine, ::testing::Bool()), engineAndDeviceName);

} // namespace
