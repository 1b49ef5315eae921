// What a learner hears of the lesson voice: slow speed keeps the voice's pitch and its periodicity, and
// a recording at another rate than the output's keeps its band, flat, with nothing added above it.
#include "media_fixture.h"
#include "voice_analysis.h"

#include <cstdio>
#include <functional>
#include <tuple>

namespace media_test {
namespace {

using media::MediaPlayerControl;

// A voiced sound: a harmonic tone (fundamental f0, harmonics falling 6 dB an octave up to 3.5 kHz or the
// file's band) whose loudness rises and falls three times a second, as syllables do. The second channel
// of a stereo file holds the same voice at 60 % of the level with every other harmonic inverted (another
// microphone), so that a mix-up of the channels shows.
void writeVoiced(const fs::path& file, double seconds, int rate, int channels, double f0) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    const auto frames = static_cast<std::int64_t>(seconds * rate);
    std::vector<short> data(static_cast<std::size_t>(frames * channels));
    const double top = std::min(3500.0, 0.45 * rate);
    for (std::int64_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double syllables = 0.3 + 0.7 * (0.5 + 0.5 * std::sin(2 * std::numbers::pi * 3 * t));
        double left = 0, right = 0;
        for (int h = 1; h * f0 <= top; ++h) {
            const double v = std::sin(2 * std::numbers::pi * h * f0 * t) / h;
            left += v;
            right += h % 2 ? v : -v;
        }
        data[static_cast<std::size_t>(i * channels)] = static_cast<short>(0.25 * syllables * left * 32767);
        if (channels == 2)
            data[static_cast<std::size_t>(i * channels + 1)] =
                static_cast<short>(0.6 * 0.25 * syllables * right * 32767);
    }
    sf_writef_short(f, data.data(), frames);
    sf_close(f);
}

struct Source {
    int rate;
    int channels;
};

std::string sourceName(const ::testing::TestParamInfo<Source>& info) {
    return std::to_string(info.param.rate) + (info.param.channels == 2 ? "Stereo" : "Mono");
}

class SlowSpeedTest : public MediaTest, public ::testing::WithParamInterface<Source> {};

// At half speed the voice lasts twice as long and keeps its pitch and its periodicity: every voiced frame
// still repeats at the fundamental's period as the recording does.
TEST_P(SlowSpeedTest, HalfSpeedKeepsTheFundamentalAndThePeriodicity) {
    const auto [rate, channels] = GetParam();
    constexpr double kFundamental = 120;
    writeVoiced(file("voice.wav"), 3, rate, channels, kFundamental);
    auto p = MediaPlayerControl::create(*media);
    p->settings.setAutoStart(false);
    p->setURL(programPath("voice.wav"));
    p->settings.setRate(0.5);
    p->controls.setCurrentPosition(0.5);
    const std::int64_t from = frameAt(clock.now());
    p->controls.play();
    clock.advanceMs(3000);
    EXPECT_NEAR(p->controls.currentPosition(), 2.0, 1.0 / rate); // from the frame nearest 0.5 s

    // The first 100 ms are left out: the stretcher starts up there.
    const auto& out = rendered();
    double level[2] = {0, 0};
    for (int c = 0; c < 2; ++c) {
        const auto heard = channelOf(out, c, from + 4800, from + 3 * 48000);
        level[c] = rms(heard);
        const Periodicity voice = periodicity(heard, 48000);
        std::printf(
            "source %d Hz %s, channel %d: periodicity %.3f (lowest tenth %.3f), f0 %.1f Hz, %d frames\n",
            rate, channels == 2 ? "stereo" : "mono", c, voice.median, voice.lowTenth, voice.fundamental,
            voice.voicedFrames);
        EXPECT_GT(voice.voicedFrames, 200) << "channel " << c;
        EXPECT_NEAR(voice.fundamental, kFundamental, kFundamental * 0.02) << "channel " << c;
        EXPECT_GE(voice.median, 0.9) << "channel " << c;
        EXPECT_GE(voice.lowTenth, 0.85) << "channel " << c;
    }
    // Each channel keeps its own level: a mono file is heard alike on both sides.
    EXPECT_NEAR(level[1] / level[0], channels == 2 ? 0.6 : 1.0, 0.05);
}

INSTANTIATE_TEST_SUITE_P(EverySourceRate, SlowSpeedTest,
                         ::testing::Values(Source{11025, 1}, Source{11025, 2}, Source{22050, 1},
                                           Source{22050, 2}, Source{44100, 1}, Source{44100, 2},
                                           Source{48000, 1}, Source{48000, 2}),
                         sourceName);

// A sweep of a sine from 100 Hz up to 45 % of the file's rate, at half of full scale.
struct Sweep {
    double seconds = 4;
    double low = 100;
    double high = 0;
    double amplitude = 0.5;
    // The frequency at a time of the sweep.
    double at(double t) const { return low * std::pow(high / low, t / seconds); }
};

void writeSweep(const fs::path& file, int rate, const Sweep& sweep) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    const auto frames = static_cast<std::int64_t>(sweep.seconds * rate);
    std::vector<short> data(static_cast<std::size_t>(frames));
    const double k = std::log(sweep.high / sweep.low) / sweep.seconds;
    for (std::int64_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double phase = 2 * std::numbers::pi * sweep.low * (std::exp(k * t) - 1) / k;
        data[static_cast<std::size_t>(i)] =
            static_cast<short>(std::lround(sweep.amplitude * 32767 * std::sin(phase)));
    }
    sf_writef_short(f, data.data(), frames);
    sf_close(f);
}

class ResamplingTest : public MediaTest, public ::testing::WithParamInterface<int> {};

// A recording at another rate than the output's is heard with its whole band at its own level, and with
// nothing above the band: what the rate change would add there (images of the band) stays far below
// hearing.
TEST_P(ResamplingTest, TheBandIsKeptFlatAndNothingIsAddedAboveIt) {
    const int rate = GetParam();
    const Sweep sweep{.high = 0.45 * rate};
    writeSweep(file("sweep.wav"), rate, sweep);
    auto p = MediaPlayerControl::create(*media);
    const std::int64_t from = frameAt(clock.now());
    p->setURL(programPath("sweep.wav"));
    clock.advanceMs(static_cast<int>(sweep.seconds * 1000));
    const auto out = channelOf(rendered(), 0, from);

    const double nyquist = rate / 2.0;
    const double expected = sweep.amplitude / std::sqrt(2.0);
    constexpr std::size_t kBlock = 8192;
    double above = -300, treble = 0, worstAbove = -300;
    double worstDeviation = 0;
    for (std::size_t start = kBlock; start + kBlock < out.size(); start += kBlock / 2) {
        const std::vector<float> block(out.begin() + static_cast<std::ptrdiff_t>(start),
                                       out.begin() + static_cast<std::ptrdiff_t>(start + kBlock));
        // Just above the band edge, out to the output's own limit.
        worstAbove = std::max(worstAbove, levelAboveDb(block, 48000, nyquist * 1.02));
        const double top = sweep.at(static_cast<double>(start + kBlock) / 48000);
        const double gainDb = 20 * std::log10(rms(block) / expected);
        if (top <= 0.85 * nyquist) worstDeviation = std::max(worstDeviation, std::fabs(gainDb));
        if (top <= 0.9 * nyquist) treble = gainDb;
    }
    above = worstAbove;
    std::printf(
        "source %d Hz: above the band %.1f dB, flatness to 85 %% of the band %.3f dB, at 90 %% %.3f dB\n",
        rate, above, worstDeviation, treble);
    EXPECT_LE(above, -70.0);
    EXPECT_LE(worstDeviation, 0.1);
}

INSTANTIATE_TEST_SUITE_P(EveryOtherRate, ResamplingTest, ::testing::Values(11025, 22050, 44100),
                         [](const ::testing::TestParamInfo<int>& rate) {
                             return std::to_string(rate.param);
                         });

// The lesson player of each engine, reached in its own units, as the end watchers reach it.
struct Engine {
    std::string name;
    double tempo = 1.0;
    std::unique_ptr<media::PlayerControl> control;
    std::function<void(double seconds)> playFrom;
    std::function<void()> halt;
    std::function<double()> seconds;
};

Engine makeEngine(media::Media& m, const std::string& kind, const rt::Text& file, double tempo) {
    Engine e;
    e.name = kind + (tempo == 1.0 ? "" : " at half speed");
    e.tempo = tempo;
    if (kind == "media player") {
        auto p = MediaPlayerControl::create(m);
        p->settings.setAutoStart(false);
        p->setURL(file);
        p->settings.setRate(tempo);
        auto* raw = p.get();
        e.playFrom = [raw](double s) {
            raw->controls.setCurrentPosition(s);
            raw->controls.play();
        };
        e.halt = [raw] { raw->controls.pause(); };
        e.seconds = [raw] { return raw->controls.currentPosition(); };
        e.control = std::move(p);
    } else if (kind == "MCI") {
        auto p = media::MciControl::create(m);
        p->setFileName(file);
        p->setCommand(u"open");
        auto* raw = p.get();
        e.playFrom = [raw](double s) {
            raw->setFrom(static_cast<std::int32_t>(std::lround(s * 1000)));
            raw->setCommand(u"play");
        };
        e.halt = [raw] { raw->setCommand(u"stop"); };
        e.seconds = [raw] { return raw->Position() / 1000.0; };
        e.control = std::move(p);
    } else {
        auto p = media::RealAudioControl::create(m);
        p->setSource(file);
        auto* raw = p.get();
        e.playFrom = [raw](double s) {
            raw->DoPlay();
            raw->SetPosition(static_cast<std::int32_t>(std::lround(s * 1000)));
        };
        e.halt = [raw] { raw->DoStop(); };
        e.seconds = [raw] { return raw->GetPosition() / 1000.0; };
        e.control = std::move(p);
    }
    return e;
}

class SegmentEndTest : public MediaTest,
                       public ::testing::WithParamInterface<std::tuple<std::string, double, int>> {};

// A play that starts before the segment's end falls silent exactly at the end, while its position goes on
// as before (the end watcher halts it when it sees the position pass); a play from past the end is heard.
TEST_P(SegmentEndTest, TheSoundStopsAtTheEndMarkWhileThePositionGoesOn) {
    const auto& [kind, tempo, rate] = GetParam();
    auto e = makeEngine(*media, kind, tone("lesson.wav", 3, rate, 440), tempo);
    SCOPED_TRACE(e.name + ", " + std::to_string(rate) + " Hz");
    e.control->setSegmentEnd(1.2);
    clock.advanceMs(10);
    const std::int64_t start = frameAt(clock.now());
    e.playFrom(1.0);
    clock.advanceMs(30 + static_cast<int>(200 / tempo)); // a watcher's poll after the end
    EXPECT_EQ(e.control->playState(), media::PlayState::Playing);
    EXPECT_GT(e.seconds(), 1.2);
    EXPECT_LT(e.seconds(), 1.25);
    const std::int64_t end = start + std::llround(0.2 / tempo * 48000);
    const auto& out = rendered();
    EXPECT_GT(peak(out, start + 2400, end - 96), 0.3f);    // heard up to the mark...
    EXPECT_EQ(peak(out, end, frameAt(clock.now())), 0.0f); // ...and nothing from the mark on
    // A play that starts past the mark is not the segment's: it is heard.
    e.halt();
    clock.advanceMs(10);
    const std::int64_t again = frameAt(clock.now());
    e.playFrom(1.5);
    clock.advanceMs(100);
    EXPECT_GT(peak(rendered(), again + 2400, frameAt(clock.now())), 0.3f);
}

// Nothing of the recording before the place a play starts from is heard, whatever the rate and speed.
TEST_P(SegmentEndTest, NothingBeforeTheStartIsHeard) {
    const auto& [kind, tempo, rate] = GetParam();
    // A second of loud tone, then silence.
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    std::vector<short> data(static_cast<std::size_t>(3 * rate), 0);
    for (int i = 0; i < rate; ++i)
        data[static_cast<std::size_t>(i)] =
            static_cast<short>(20000 * std::sin(2 * std::numbers::pi * 3000 * i / static_cast<double>(rate)));
    SNDFILE* f = sf_open(file("edge.wav").c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr);
    sf_writef_short(f, data.data(), static_cast<sf_count_t>(data.size()));
    sf_close(f);
    auto e = makeEngine(*media, kind, programPath("edge.wav"), tempo);
    SCOPED_TRACE(e.name + ", " + std::to_string(rate) + " Hz");
    const std::int64_t start = frameAt(clock.now());
    e.playFrom(1.0);
    clock.advanceMs(300);
    EXPECT_LT(peak(rendered(), start, frameAt(clock.now())), 0.001f);
}

// A play that starts inside the sound (here on a peak of a loud low tone) fades in within 2 ms rather than
// jump to the recording's value there.
TEST_P(SegmentEndTest, APlayStartingInsideTheSoundFadesIn) {
    const auto& [kind, tempo, rate] = GetParam();
    constexpr double kAmplitude = 0.5;
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    std::vector<short> data(static_cast<std::size_t>(3 * rate));
    for (std::size_t i = 0; i < data.size(); ++i) // 100 Hz: a peak at every whole second
        data[i] = static_cast<short>(kAmplitude * 32767 *
                                     std::cos(2 * std::numbers::pi * 100 * static_cast<double>(i) / rate));
    SNDFILE* f = sf_open(file("peak.wav").c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr);
    sf_writef_short(f, data.data(), static_cast<sf_count_t>(data.size()));
    sf_close(f);
    auto e = makeEngine(*media, kind, programPath("peak.wav"), tempo);
    SCOPED_TRACE(e.name + ", " + std::to_string(rate) + " Hz");
    clock.advanceMs(10);
    const std::int64_t start = frameAt(clock.now());
    e.playFrom(1.0);
    clock.advanceMs(50);
    const auto& out = rendered();
    EXPECT_LT(std::fabs(out[static_cast<std::size_t>(2 * start)]), 0.02f) << "the first frame";
    // No step between two frames larger than a ramp of 1 ms to the tone's level (with the tone's own).
    float step = 0;
    for (std::int64_t i = start; i < start + 96; ++i)
        step = std::max(step, std::fabs(out[static_cast<std::size_t>(2 * i)] -
                                        out[static_cast<std::size_t>(2 * (i - 1))]));
    EXPECT_LT(step, 0.03f);
    // At the tone's level 2 ms after the start.
    EXPECT_GT(peak(out, start + 96, start + 96 + 480), 0.9f * kAmplitude);
}

INSTANTIATE_TEST_SUITE_P(EveryEngine, SegmentEndTest,
                         ::testing::Combine(::testing::Values("media player", "MCI", "RealPlayer"),
                                            ::testing::Values(1.0), ::testing::Values(11025, 44100, 48000)));
INSTANTIATE_TEST_SUITE_P(HalfSpeed, SegmentEndTest,
                         ::testing::Combine(::testing::Values("media player"), ::testing::Values(0.5),
                                            ::testing::Values(11025, 44100, 48000)));

} // namespace
} // namespace media_test
