// Every way a play is halted while it sounds fades it out over about a millisecond, as an end mark does: a
// step to another sentence, a stop, a pause, another file, the player closed. A halt that dropped the wave
// to zero from one sample to the next would click.
#include "media_fixture.h"

#include <cmath>
#include <functional>

namespace media_test {
namespace {

using media::MciControl;
using media::MediaPlayerControl;
using media::RealAudioControl;

// The largest change from one output sample to the next (left channel) between two frames.
float largestStep(const std::vector<float>& out, std::int64_t fromFrame, std::int64_t toFrame) {
    float largest = 0;
    for (std::int64_t i = std::max<std::int64_t>(fromFrame, 1); i < toFrame; ++i) {
        const auto at = static_cast<std::size_t>(2 * i);
        if (at >= out.size()) break;
        largest = std::max(largest, std::fabs(out[at] - out[at - 2]));
    }
    return largest;
}

// A player made, playing the 440 Hz tone of the fixture from its start, and the halt under test.
struct Halt {
    const char* name;
    std::function<std::shared_ptr<void>(media::Media&, const rt::Text& tone)> start;
    std::function<void(std::shared_ptr<void>&, const rt::Text& other)> halt;
    bool silentAfter; // nothing sounds after the fade (a seek plays on from elsewhere)
};

template <typename Player> std::shared_ptr<void> share(std::unique_ptr<Player> p) {
    return std::shared_ptr<Player>(std::move(p));
}

template <typename Player> Player& as(std::shared_ptr<void>& p) {
    return *static_cast<Player*>(p.get());
}

// Each player playing the tone from its start.
std::shared_ptr<void> startMediaPlayer(media::Media& m, const rt::Text& tone) {
    auto p = MediaPlayerControl::create(m);
    p->setURL(tone);
    return share(std::move(p));
}
std::shared_ptr<void> startMci(media::Media& m, const rt::Text& tone) {
    auto p = MciControl::create(m);
    p->setFileName(tone);
    p->setCommand(u"Open");
    p->setCommand(u"Play");
    return share(std::move(p));
}
std::shared_ptr<void> startRealAudio(media::Media& m, const rt::Text& tone) {
    auto p = RealAudioControl::create(m);
    p->setSource(tone);
    p->DoPlay();
    return share(std::move(p));
}

const Halt kHalts[] = {
    {"MediaPlayerPause", startMediaPlayer,
     [](std::shared_ptr<void>& p, const rt::Text&) { as<MediaPlayerControl>(p).controls.pause(); }, true},
    {"MediaPlayerStop", startMediaPlayer,
     [](std::shared_ptr<void>& p, const rt::Text&) { as<MediaPlayerControl>(p).controls.stop(); }, true},
    {"MediaPlayerSeekWhilePlaying", startMediaPlayer,
     [](std::shared_ptr<void>& p, const rt::Text&) {
         as<MediaPlayerControl>(p).controls.setCurrentPosition(0.5003);
     },
     false},
    {"MediaPlayerAnotherFile", startMediaPlayer,
     [](std::shared_ptr<void>& p, const rt::Text& other) {
         auto& player = as<MediaPlayerControl>(p);
         player.settings.setAutoStart(false);
         player.setURL(other);
     },
     true},
    {"MediaPlayerClosedWithItsWindow", startMediaPlayer,
     [](std::shared_ptr<void>& p, const rt::Text&) { p.reset(); }, true},
    {"MciStop", startMci,
     [](std::shared_ptr<void>& p, const rt::Text&) { as<MciControl>(p).setCommand(u"Stop"); }, true},
    {"MciPlayFromElsewhere", startMci,
     [](std::shared_ptr<void>& p, const rt::Text&) {
         auto& player = as<MciControl>(p);
         player.setFrom(700);
         player.setCommand(u"Play");
     },
     false},
    {"MciClose", startMci,
     [](std::shared_ptr<void>& p, const rt::Text&) { as<MciControl>(p).setCommand(u"Close"); }, true},
    {"RealAudioStop", startRealAudio,
     [](std::shared_ptr<void>& p, const rt::Text&) { as<RealAudioControl>(p).DoStop(); }, true},
    {"RealAudioSeekWhilePlaying", startRealAudio,
     [](std::shared_ptr<void>& p, const rt::Text&) { as<RealAudioControl>(p).SetPosition(333); }, false},
    {"RealAudioAnotherFile", startRealAudio,
     [](std::shared_ptr<void>& p, const rt::Text& other) {
         // The new file is not played: only the old play's end is heard.
         as<RealAudioControl>(p).setSource(other);
     },
     true},
};

class FadeOutTest : public MediaTest, public ::testing::WithParamInterface<Halt> {};

// The play is halted 10 ms in, where the 440 Hz tone stands at about 0.29: a dead stop would drop by that
// in one sample. Faded, no step is larger than the tone's own (0.029 at its steepest), and the old play is
// silent a millisecond after the halt.
TEST_P(FadeOutTest, AHaltFadesOutOverAMillisecond) {
    const Halt& halt = GetParam();
    const rt::Text tone = this->tone("tone.wav", 2);
    const rt::Text other = this->tone("other.wav", 2, 48000, 220);
    auto player = halt.start(*media, tone);
    clock.advanceMs(10);
    const std::int64_t at = frameAt(clock.now());
    halt.halt(player, other);
    clock.advanceMs(30);
    const auto& out = rendered();
    ASSERT_GT(peak(out, at - 48, at), 0.2f) << "the play should sound up to the halt";
    EXPECT_LT(largestStep(out, at - 48, at + 200), 0.04f);
    if (halt.silentAfter) {
        EXPECT_EQ(peak(out, at + 48, at + 1440), 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryHalt, FadeOutTest, ::testing::ValuesIn(kHalts),
                         [](const ::testing::TestParamInfo<Halt>& param) {
                             return std::string(param.param.name);
                         });

// A play that ends at its end mark, and one that runs to the end of the file, end as they did: the mark's
// own fade, the file's own last samples; nothing is added after them.
TEST_F(MediaTest, EndsAtTheMarkAndTheFileStayAsTheyWere) {
    auto p = MediaPlayerControl::create(*media);
    p->settings.setAutoStart(false);
    p->setURL(tone("tone.wav", 1));
    p->setSegmentEnd(0.3);
    p->controls.play();
    clock.advanceMs(400);
    const auto& out = rendered();
    const std::int64_t mark = 48000 * 3 / 10;
    EXPECT_LT(largestStep(out, mark - 100, mark + 100), 0.04f);
    EXPECT_EQ(peak(out, mark, mark + 4800), 0.0f);
    // The watcher's pause after the mark adds nothing.
    p->controls.pause();
    clock.advanceMs(50);
    EXPECT_EQ(peak(rendered(), mark, frameAt(clock.now())), 0.0f);
}

} // namespace
} // namespace media_test
