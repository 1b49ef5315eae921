// Every way a play is halted while it sounds fades it out over about a millisecond, as an end mark does: a
// step to another sentence, a stop, a pause, another file, the player closed. A halt that dropped the wave
// to zero from one sample to the next would click.
#include "gated_pcm.h"
#include "media/voice.h"
#include "media_fixture.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <ostream>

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

// --- No click, whatever cuts or changes a play ---
//
// A voice plays a pure tone (any discontinuity shows as a step far above the tone's own), from its start,
// and at one of twenty points spread over a period of the tone (at 100 ms of output, or past an end mark)
// the window changes the play in one of the ways a learner can. No step from one output sample to the next,
// within 2 ms of the change nor over the whole recording, exceeds the tone's own largest step (measured on
// the steady tone of a play left alone, at both tempos) plus what a fade of a millisecond adds (the tone's
// peak over 48 frames). A halt is held to more: each of its steps to the play's own step there and a fade's
// step of the play's level there. A bound on steps alone passes a play that falls silent, so the level is
// checked too: a play that goes on is back at the tone's level a few milliseconds after the change, and a
// halt sounded up to its fade and is silent once it is over.

using media::detail::ChainPool;
using media::detail::Voice;

enum class Change {
    Pause,
    Stop,
    Seek,
    PlayElsewhere,
    AnotherFile,
    SpeedChange,
    MarkJustAhead, // an end mark set half a millisecond ahead of the play
    MarkCleared,   // the end mark cleared while the play is silent past it
    MarkMovedOn,   // the end mark moved later while the play is silent past it
    Stall,         // decoding runs dry mid-play (the event: it catches up 50 ms later)
    MarkReached,   // the play runs into its end mark (the event: the mark; the watcher pauses 30 ms later)
};

struct ChangeKind {
    const char* name;
    bool playsOn;      // the play sounds on after the event; otherwise it halts there
    bool silentBefore; // the play is silent when the event comes (past its mark, or run dry)
};

const ChangeKind& kindOf(Change change) {
    static const ChangeKind kinds[] = {
        {"Pause", false, false},         {"Stop", false, false},        {"Seek", true, false},
        {"PlayElsewhere", true, false},  {"AnotherFile", true, false},  {"SpeedChange", true, false},
        {"MarkJustAhead", false, false}, {"MarkCleared", true, true},   {"MarkMovedOn", true, true},
        {"Stall", true, true},           {"MarkReached", false, false},
    };
    return kinds[static_cast<int>(change)];
}

struct ClickCase {
    int rate;
    double tempo;
    Change change;
};

void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << kindOf(c.change).name << " at " << c.rate << " Hz, tempo " << c.tempo;
}

constexpr int kMixRate = 48000;
constexpr int kPoints = 20;
constexpr double kToneHz = 440;
constexpr double kOtherHz = 220;
constexpr std::int64_t kFadeFrames = kMixRate / 1000;

// The left channel of everything rendered, and the output frame at which the change takes effect.
struct Recording {
    std::vector<float> left;
    std::int64_t event;
};

// Plays the tone at `rate` and `tempo` from its start and changes the play at `point` of kPoints.
Recording recordChange(const ClickCase& c, int point, ChainPool& chains) {
    const auto tone = media_test::toneSamples(3, c.rate, kToneHz);
    auto gated = std::make_shared<media_test::GatedPcm>(tone);
    gated->decodedUntil = tone->frames();
    Voice voice(kMixRate, std::shared_ptr<ChainPool>(&chains, [](ChainPool*) {}), true);
    voice.setPcm(gated);
    voice.setTempo(c.tempo);
    Recording r;
    std::vector<float> block;
    auto render = [&](std::int64_t frames) {
        while (frames > 0) {
            const int n = static_cast<int>(std::min<std::int64_t>(frames, 240));
            block.assign(static_cast<std::size_t>(2 * n), 0.0f);
            voice.render(block.data(), n);
            for (int i = 0; i < n; ++i)
                r.left.push_back(block[static_cast<std::size_t>(2 * i)]);
            frames -= n;
        }
    };
    const double offset = static_cast<double>(point) / kPoints * kMixRate / kToneHz; // output frames
    const auto at = [&](double seconds) { return static_cast<std::int64_t>(seconds * kMixRate + offset); };
    const bool pastMark = c.change == Change::MarkCleared || c.change == Change::MarkMovedOn;
    // Cleared 10 ms of the source past the mark, where a stretcher still holds the source past it; moved on
    // 150 ms past, where the chain was fed the silence at either tempo.
    const double pastBy = c.change == Change::MarkMovedOn ? 0.15 : 0.01;
    if (pastMark) voice.setEndMark(0.1);
    if (c.change == Change::MarkReached) voice.setEndMark(0.3 + offset / kMixRate);
    // Dry 400 ms into the source: a play starts once a quarter of a second is decoded.
    if (c.change == Change::Stall)
        gated->decodedUntil = static_cast<std::int64_t>((0.4 + offset / kMixRate) * c.rate);
    voice.play();
    // 100 ms of output, past the mark, or 50 ms after the stall.
    if (c.change == Change::Stall) {
        render(static_cast<std::int64_t>((0.4 / c.tempo + 0.05) * kMixRate));
    } else if (c.change == Change::MarkReached) {
        render(static_cast<std::int64_t>((0.3 / c.tempo + 0.03) * kMixRate));
    } else {
        render(pastMark ? at((0.1 + pastBy) / c.tempo) : at(0.1));
    }
    r.event = static_cast<std::int64_t>(r.left.size());
    switch (c.change) {
    case Change::Pause:
        voice.pause();
        break;
    case Change::Stop:
        voice.stop();
        break;
    case Change::Seek:
        voice.seek(1.5 * c.rate + 0.3);
        break;
    case Change::PlayElsewhere:
        voice.seek(1.2 * c.rate);
        voice.play();
        break;
    case Change::AnotherFile:
        voice.setPcm(media_test::toneSamples(1, c.rate, kOtherHz));
        voice.play();
        break;
    case Change::SpeedChange:
        voice.setTempo(c.tempo == 1.0 ? 0.5 : 1.0);
        break;
    case Change::MarkJustAhead: // half a millisecond of the play
        voice.setEndMark(voice.position() / c.rate + 0.0005 * c.tempo);
        break;
    case Change::MarkCleared:
        voice.setEndMark(std::nullopt);
        break;
    case Change::MarkMovedOn:
        voice.setEndMark(2.0);
        break;
    case Change::Stall:
        gated->decodedUntil = tone->frames();
        break;
    case Change::MarkReached:
        // The event is the mark, where the play's fade ends: its source frame in output frames.
        r.event = std::llround((0.3 * kMixRate + offset) / c.tempo);
        voice.pause();
        break;
    }
    render(kMixRate * 3 / 100);
    return r;
}

// The left channel of the tone at `rate` played alone at `tempo` from its start, for `frames` frames: what
// every recording of a change is, sample for sample, up to its change.
const std::vector<float>& playedAlone(int rate, double tempo, std::int64_t frames, ChainPool& chains) {
    static std::map<std::pair<int, double>, std::vector<float>> known;
    std::vector<float>& left = known[{rate, tempo}];
    if (static_cast<std::int64_t>(left.size()) >= frames) return left;
    left.clear();
    const auto tone = media_test::toneSamples(3, rate, kToneHz);
    Voice voice(kMixRate, std::shared_ptr<ChainPool>(&chains, [](ChainPool*) {}), true);
    voice.setPcm(tone);
    voice.setTempo(tempo);
    voice.play();
    std::vector<float> block(2 * 240);
    while (static_cast<std::int64_t>(left.size()) < frames) {
        std::fill(block.begin(), block.end(), 0.0f);
        voice.render(block.data(), 240);
        for (int i = 0; i < 240; ++i)
            left.push_back(block[static_cast<std::size_t>(2 * i)]);
    }
    return left;
}

// The largest change from one sample to the next between two frames of a channel.
float stepOf(const std::vector<float>& left, std::int64_t fromFrame, std::int64_t toFrame) {
    float step = 0;
    toFrame = std::min(toFrame, static_cast<std::int64_t>(left.size()));
    for (std::int64_t i = std::max<std::int64_t>(fromFrame, 1); i < toFrame; ++i)
        step = std::max(step,
                        std::fabs(left[static_cast<std::size_t>(i)] - left[static_cast<std::size_t>(i - 1)]));
    return step;
}

// The peak of a channel between two frames.
float peakOf(const std::vector<float>& left, std::int64_t fromFrame, std::int64_t toFrame) {
    float p = 0;
    toFrame = std::min(toFrame, static_cast<std::int64_t>(left.size()));
    for (std::int64_t i = std::max<std::int64_t>(fromFrame, 0); i < toFrame; ++i)
        p = std::max(p, std::fabs(left[static_cast<std::size_t>(i)]));
    return p;
}

std::int64_t periodFrames(double freq) {
    return static_cast<std::int64_t>(std::ceil(kMixRate / freq));
}

// The worst of a measure over the points, and the point it was seen at.
struct Worst {
    bool highest; // the highest value is the worst; otherwise the lowest
    float value = 0;
    int point = -1;
    void see(float v, int at) {
        if (point < 0 || (highest ? v > value : v < value)) {
            value = v;
            point = at;
        }
    }
};

class ClickTest : public ::testing::TestWithParam<ClickCase> {
protected:
    struct Steady {
        float step; // the largest step from one sample to the next
        float peak;
    };

    // A tone played alone at the rate, at both tempos, from 50 ms of output on: the steady tone, past
    // whatever the stretcher and the resampler do as a play starts.
    static Steady steady(int rate, double freq, ChainPool& chains) {
        static std::map<std::pair<int, double>, Steady> known;
        if (const auto it = known.find({rate, freq}); it != known.end()) return it->second;
        constexpr int kFrames = 14400, kFrom = kMixRate / 20;
        Steady s{0, 0};
        for (const double tempo : {1.0, 0.5}) {
            const auto tone = media_test::toneSamples(3, rate, freq);
            Voice voice(kMixRate, std::shared_ptr<ChainPool>(&chains, [](ChainPool*) {}), true);
            voice.setPcm(tone);
            voice.setTempo(tempo);
            voice.play();
            std::vector<float> out(2 * kFrames, 0.0f);
            for (int at = 0; at < kFrames; at += 240)
                voice.render(out.data() + 2 * at, 240);
            std::vector<float> left;
            for (std::size_t i = 0; i < out.size(); i += 2)
                left.push_back(out[i]);
            s.step = std::max(s.step, stepOf(left, kFrom, kFrames));
            s.peak = std::max(s.peak, peakOf(left, kFrom, kFrames));
        }
        return known[{rate, freq}] = s;
    }

    static ChainPool chains;
};

ChainPool ClickTest::chains;

TEST_P(ClickTest, NoStepAboveTheTonesOwnAndAFades) {
    const ClickCase& c = GetParam();
    const ChangeKind& kind = kindOf(c.change);
    const Steady tone = steady(c.rate, kToneHz, chains);
    float bound = tone.step + tone.peak / 48 + 0.0005f;
    // Another file starts from its own start while the old play fades out: both are heard for a moment.
    const bool otherFile = c.change == Change::AnotherFile;
    const Steady other = steady(c.rate, kOtherHz, chains);
    if (otherFile) bound += other.step;
    // The play that goes on: its period and its level.
    const std::int64_t periodAfter = periodFrames(otherFile ? kOtherHz : kToneHz);
    const float levelAfter = otherFile ? other.peak : tone.peak;
    const std::int64_t period = periodFrames(kToneHz);
    // A halt's fade ends at a mark reached, and starts at any other.
    const std::int64_t fade = c.change == Change::MarkReached ? kFadeFrames : 0;

    // A halt fades the play it halts: each output sample is the play's own times a gain that moves by a
    // fade's step at most, so each step is bounded by the play's own step there and a fade's step of the
    // play's level there, sample by sample (a bound of two maxima would pass a fade twice as steep, where
    // the tone is at its peak and its own step is at its least).
    Worst overLocal{true};
    Worst whole{true}, atEvent{true}, soundBefore{false}, silenceBefore{true}, soundAfter{false},
        silenceAfter{true};
    for (int point = 0; point < kPoints; ++point) {
        const Recording r = recordChange(c, point, chains);
        const auto end = static_cast<std::int64_t>(r.left.size());
        whole.see(stepOf(r.left, 0, end), point);
        atEvent.see(stepOf(r.left, r.event - 2 * kFadeFrames, r.event + 2 * kFadeFrames), point);
        if (kind.playsOn) {
            const std::int64_t from = r.event + 3 * kFadeFrames;
            soundAfter.see(peakOf(r.left, from, from + periodAfter), point);
            if (kind.silentBefore) silenceBefore.see(peakOf(r.left, r.event - period, r.event), point);
        } else {
            const std::int64_t fadeStart = r.event - fade;
            soundBefore.see(peakOf(r.left, fadeStart - period, fadeStart), point);
            silenceAfter.see(peakOf(r.left, r.event + 2 * kFadeFrames, end), point);
            const std::vector<float>& alone = playedAlone(c.rate, c.tempo, end, chains);
            float over = -1;
            for (std::int64_t i = std::max<std::int64_t>(fadeStart - 2 * kFadeFrames, 1);
                 i < std::min(end, r.event + 2 * kFadeFrames); ++i) {
                const auto at = static_cast<std::size_t>(i);
                const float own = std::fabs(alone[at] - alone[at - 1]);
                const float level = std::max(std::fabs(alone[at]), std::fabs(alone[at - 1]));
                const float bound = own + level / static_cast<float>(kFadeFrames) * 1.0002f + 1e-6f;
                over = std::max(over, std::fabs(r.left[at] - r.left[at - 1]) - bound);
            }
            overLocal.see(over, point);
        }
    }
    std::printf("%s at %d Hz, tempo %.1f: worst step %.4f at point %d, at the event %.4f at point %d "
                "(bound %.4f, tone's own %.4f)\n",
                kind.name, c.rate, c.tempo, whole.value, whole.point, atEvent.value, atEvent.point, bound,
                tone.step);
    EXPECT_LE(atEvent.value, bound) << "step within 2 ms of the event, at point " << atEvent.point;
    EXPECT_LE(whole.value, bound) << "step over the whole recording, at point " << whole.point;
    if (kind.playsOn) {
        EXPECT_GE(soundAfter.value, 0.9f * levelAfter)
            << "peak over a period from 3 ms after the event, at point " << soundAfter.point;
        if (kind.silentBefore) {
            EXPECT_EQ(silenceBefore.value, 0.0f)
                << "peak over the period before the event, at point " << silenceBefore.point;
        }
    } else {
        EXPECT_LE(overLocal.value, 0.0f)
            << "a step of the fade exceeds the play's own and a fade's there, by " << overLocal.value
            << " at point " << overLocal.point;
        EXPECT_GE(soundBefore.value, 0.9f * tone.peak)
            << "peak over the period before the fade, at point " << soundBefore.point;
        EXPECT_EQ(silenceAfter.value, 0.0f)
            << "peak from 2 ms after the event on, at point " << silenceAfter.point;
    }
}

std::vector<ClickCase> everyClickCase() {
    std::vector<ClickCase> cases;
    for (const int rate : {11025, 22050, 44100, 48000})
        for (const double tempo : {1.0, 0.5})
            for (int change = 0; change <= static_cast<int>(Change::MarkReached); ++change)
                cases.push_back(ClickCase{rate, tempo, static_cast<Change>(change)});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryChange, ClickTest, ::testing::ValuesIn(everyClickCase()),
                         [](const ::testing::TestParamInfo<ClickCase>& param) {
                             return std::string(kindOf(param.param.change).name) + "At" +
                                    std::to_string(param.param.rate) +
                                    (param.param.tempo == 1.0 ? "" : "Slow");
                         });

} // namespace
} // namespace media_test
