// Sound effects: asynchronous, no default sound, each new effect replaces the one playing.
#include "media_fixture.h"

namespace media_test {
namespace {

using EffectsTest = MediaTest;

TEST_F(EffectsTest, ANewEffectReplacesTheOnePlaying) {
    const auto loud = tone("loud.wav", 1, 48000, 440, 0.8);
    const auto soft = tone("soft.wav", 1, 48000, 660, 0.1);
    media->playEffect(loud);
    clock.advanceMs(100);
    media->playEffect(soft);
    // After 100 ms at 48 kHz, the switch happens at output frame 4800.
    const auto switchAt = frameAt(clock.now());
    clock.advanceMs(100);
    // Before the switch only the loud tone sounds.
    EXPECT_NEAR(peak(rendered(), 0, switchAt), 0.8f, 0.01f);
    // The loud one fades out over the first millisecond.
    EXPECT_NEAR(peak(rendered(), switchAt + 48, frameAt(clock.now())), 0.1f, 0.01f);
}

TEST_F(EffectsTest, AMissingFilePlaysNothingAndCutsOffTheOnePlaying) {
    media->playEffect(tone("loud.wav", 1, 48000, 440, 0.8));
    clock.advanceMs(100);
    // This path names a file that does not exist.
    media->playEffect(programPath("soundeffect\\nothing.wav"));
    const auto at = frameAt(clock.now());
    clock.advanceMs(200);
    // From 48 frames (1 ms) after the call, nothing sounds.
    EXPECT_EQ(peak(rendered(), at + 48, frameAt(clock.now())), 0.0f);
}

TEST_F(EffectsTest, EveryEffectIsListedInOrder) {
    const auto a = tone("a.wav", 0.1);
    media->playEffect(a);
    // b.wav was never written, so it is listed as not found and logged as missing.
    media->playEffect(programPath("b.wav"));
    media->playEffect(a);
    const auto effects = media->effects();
    ASSERT_EQ(effects.size(), 3u);
    EXPECT_EQ(effects[0].path, a);
    EXPECT_TRUE(effects[0].found);
    EXPECT_EQ(effects[1].path, programPath("b.wav"));
    EXPECT_FALSE(effects[1].found);
    // The log holds one line per call, repeats included, in call order.
    EXPECT_EQ(logOf("effects"),
              (std::vector<std::string>{"effect " + rt::toUtf8(a),
                                        "effect " + rt::toUtf8(programPath("b.wav")) + " (missing)",
                                        "effect " + rt::toUtf8(a)}));
    // The call returns at once: the effect plays on by itself.
    EXPECT_EQ(clock.now(), 0);
}

TEST_F(EffectsTest, EffectsMixWithThePlayers) {
    auto lesson = media::MediaPlayerControl::create(*media);
    lesson->setURL(tone("lesson.wav", 1, 48000, 440, 0.3));
    media->playEffect(tone("click.wav", 0.05, 48000, 2000, 0.3));
    clock.advanceMs(40);
    // Each tone peaks at 0.3, so a peak above 0.45 means both sound at once.
    EXPECT_GT(peak(rendered(), 0, frameAt(clock.now())), 0.45f);
    // The lesson started on setURL and moved on the full 40 ms while the effect played.
    EXPECT_DOUBLE_EQ(lesson->controls.currentPosition(), 0.04);
}

} // namespace
} // namespace media_test
