// The whole program on either sound device while its lesson recording changes, goes and is put back, and
// what the learner hears of it: the fixture of the tests of a lesson file that changes or goes.
#pragma once

#include "lesson_program.h"
#include "sentence/sentence_window.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace playback_test {

// ---- What was heard: the left channel of the rendered output, by output frame

inline constexpr int kMixRate = 48000;
// Output frames in which a play that is cut has faded out, with room to spare.
inline constexpr std::int64_t kFadeOut = 96;

inline std::int64_t framesIn(const std::vector<float>& out) {
    return static_cast<std::int64_t>(out.size() / 2);
}

inline float leftAt(const std::vector<float>& out, std::int64_t frame) {
    return out[static_cast<std::size_t>(2 * frame)];
}

// The frequency between two output frames, from the rising zero crossings; 0 with fewer than two.
inline double frequency(const std::vector<float>& out, std::int64_t from, std::int64_t to) {
    int crossings = 0;
    std::int64_t first = -1, last = -1;
    for (std::int64_t f = std::max<std::int64_t>(from, 0) + 1; f < std::min(to, framesIn(out)); ++f) {
        if (leftAt(out, f - 1) < 0 && leftAt(out, f) >= 0) {
            if (first < 0) first = f;
            last = f;
            ++crossings;
        }
    }
    return crossings < 2
               ? 0
               : (crossings - 1) * static_cast<double>(kMixRate) / static_cast<double>(last - first);
}

inline float peakBetween(const std::vector<float>& out, std::int64_t from, std::int64_t to) {
    float peak = 0;
    for (std::int64_t f = std::max<std::int64_t>(from, 0); f < std::min(to, framesIn(out)); ++f)
        peak = std::max(peak, std::fabs(leftAt(out, f)));
    return peak;
}

// The first frame at or after `from` that is not silent; -1 when there is none.
inline std::int64_t firstHeard(const std::vector<float>& out, std::int64_t from) {
    for (std::int64_t f = std::max<std::int64_t>(from, 0); f < framesIn(out); ++f)
        if (leftAt(out, f) != 0) return f;
    return -1;
}

// ---- Recordings that tell where they are heard from

// Second k of such a recording is a tone of `base` + 100 k Hz (`base` from 1 kHz on, far from the lesson
// recording's 300 Hz: what is heard of that one shows).
inline double secondTone(double base, double seconds) {
    return base + 100 * std::floor(seconds);
}

// A 16-bit mono WAV of 20 s whose tone tells the second (secondTone), the tone's phase running on across
// the seconds.
inline void writeSecondsTone(const std::filesystem::path& path, int rate, double base) {
    std::vector<std::int16_t> samples(static_cast<size_t>(20 * rate));
    double phase = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(16000 * std::sin(phase));
        phase += 2 * std::numbers::pi * secondTone(base, static_cast<double>(i) / rate) / rate;
    }
    testsupport::writeMonoWav16(path, rate, samples);
}

// ---- The fixture

// An engine and a device: the real-time one (true) renders as a sound card's thread does.
using EngineAndDevice = std::tuple<EngineCase, bool>;

inline std::string engineAndDeviceName(const ::testing::TestParamInfo<EngineAndDevice>& c) {
    return std::string(std::get<0>(c.param).name) + (std::get<1>(c.param) ? "RealTime" : "Virtual");
}

class ChangingLessonFile : public ::testing::TestWithParam<EngineAndDevice>, protected LessonProgram {
protected:
    // The program on the case's engine and device, logged in.
    void start() {
        LessonProgram::start(std::get<0>(GetParam()), std::get<1>(GetParam()));
        input_ = std::make_unique<forms::headless::InputDriver>(program_->app());
    }

    // A setting of the learner's, stored before start() reads it.
    void setting(const char16_t* section, const char16_t* key, const char16_t* value) {
        ASSERT_TRUE(
            sys::writeProfileString(section, key, value, folder_.path() / "user" / "默认用户" / "set.ini"));
    }

    forms::headless::InputDriver& input() { return *input_; }

    // The output frames rendered up to now.
    std::int64_t frameNow() {
        output_->catchUp();
        return output_->framesRendered();
    }
    const std::vector<float>& heard() {
        output_->catchUp();
        return output_->rendered();
    }
    // Output frames that `seconds` of the recording take to play at the case's speed.
    std::int64_t framesOf(double seconds) const {
        return static_cast<std::int64_t>(std::llround(seconds / tempo() * kMixRate));
    }

    // Lets time pass in steps of 10 ms until `done`, for `most` at the most; whether it is done.
    bool advanceUntil(const std::function<bool()>& done, forms::Micros most) {
        for (forms::Micros passed = 0; passed < most && !done(); passed += 10'000)
            advance(10'000);
        return done();
    }
    double plays() { return playCount().toNumber().value_or(0); }
    // Waits until the end watchers have counted `count` plays (for 20 s at the most).
    bool waitForPlays(double count) {
        return advanceUntil([&] { return plays() >= count; }, 20'000'000);
    }

    media::PlayerControl& lessonPlayer() {
        media::PlayerControl* player = media_->findPlayer(engine_.lessonPlayer);
        if (!player) throw std::logic_error(std::string("no player ") + engine_.lessonPlayer);
        return *player;
    }
    // The lesson player's position in seconds.
    double playerSeconds() {
        const bool milliseconds = realPlayer() || engine_.engine == std::u16string_view(u"3");
        return lessonPlayer().positionInUnit() / (milliseconds ? 1000.0 : 1.0);
    }
    // The segment the lesson player plays.
    double segmentStart() {
        return (realPlayer() ? program_->form6().rv1 : program_->form6().kv1).toNumber().value_or(-1);
    }
    double segmentEnd() {
        return (realPlayer() ? program_->form6().rv2 : program_->form6().kv2).toNumber().value_or(-1);
    }

    // The sentence window opened from the main window on sentence `sentence` of book 1 lesson 1, with the
    // learner's reads per sentence and auto play: it reads that sentence as it opens.
    void openSentenceWindowOn(int sentence, int reads, bool autoPlay) {
        tavrimo::Form6& main = program_->form6();
        program_->app().invoke([&] {
            (void)main.Label8(0).setCaption(rt::CStr(reads));
            (void)main.Label8(5).setCaption(autoPlay ? u"True" : u"False");
            (void)main.Label8(7).setCaption(rt::CStr(sentence));
        });
        ASSERT_TRUE(input().click(*input().find(u"Form6.Command1")));
        ASSERT_EQ(shownSentence(), rt::toUtf8(rt::CStr(sentence)));
    }
    std::string shownSentence() { return rt::toUtf8(program_->form1().Label7.Caption()); }
    // F12 in the sentence window: the sentence is read again.
    void readAgain() { ASSERT_TRUE(input().keyDown(program_->form1(), forms::vbKeyF12)); }

    // Another recording (secondTone from `base`, at `rate`) written beside the lesson's and renamed into its
    // place.
    void putBack(int rate, double base) {
        const auto copy = lessonRecording().parent_path() / "copy.wav";
        writeSecondsTone(copy, rate, base);
        std::filesystem::rename(copy, lessonRecording());
    }
    // How many lines of the media log say `text` of the lesson player's file ("reopen \sound\1\1.mp3").
    int logged(const std::string& text) {
        return static_cast<int>(std::ranges::count_if(media_->log(), [&](const media::LogEntry& entry) {
            return entry.source == engine_.lessonPlayer && entry.text == text;
        }));
    }

    // One play of the recording from `start` to `end` seconds, started at output frame `from` (a play it cut
    // fades out meanwhile): heard at that play (on the real-time device once the feeder has looked at the
    // file, or opened it again, the play resting at its place meanwhile), then as expectPlayed says. The
    // frame where it is first heard; -1 when it never is.
    std::int64_t expectHeard(std::int64_t from, double start, double end, double base,
                             bool endsThere = true) {
        const std::int64_t first = firstHeard(heard(), from + kFadeOut);
        EXPECT_GE(first, 0) << "never heard";
        if (first < 0) return -1;
        // At once on the virtual device (a sample of the tone may be zero); on the real-time one within two
        // seconds, however busy the machine leaves the feeder (on a desktop it is a few milliseconds: the
        // benchmarks measure that), and never only at a later play.
        EXPECT_LT(first, from + (realTime_ ? 2 * kMixRate : kFadeOut + 8)) << "heard late";
        expectPlayed(first, start, end, base, endsThere);
        return first;
    }

    // The play first heard at output frame `first` is of the recording written from `base`, from `start` to
    // `end` seconds of it, all of it and nothing else: every 40 ms of it the tone of the second it is in
    // (windows within 0.05 s of the next second left out: slowed down, what is heard there is made of both).
    // With `endsThere`, silent just past `end`.
    void expectPlayed(std::int64_t first, double start, double end, double base, bool endsThere = true) {
        constexpr std::int64_t kWindow = kMixRate / 25;
        const std::vector<float>& out = heard();
        const std::int64_t length = framesOf(end - start);
        const auto at = [&](std::int64_t frame) {
            return start + static_cast<double>(frame - first) / kMixRate * tempo();
        };
        for (std::int64_t w = first + kFadeOut; w + kWindow <= first + length - kFadeOut; w += kWindow) {
            if (std::floor(at(w) - 0.05) != std::floor(at(w + kWindow) + 0.05)) continue;
            const double tone = frequency(out, w, w + kWindow);
            if (std::fabs(tone - secondTone(base, at(w))) > 20) {
                ADD_FAILURE() << "at " << at(w) << " s of the recording ("
                              << static_cast<double>(w - first) / kMixRate << " s into the play) heard "
                              << tone << " Hz, not " << secondTone(base, at(w)) << " Hz";
                break;
            }
        }
        EXPECT_GT(peakBetween(out, first + length - 960, first + length - kFadeOut), 0.3f)
            << "heard to the end";
        if (endsThere) {
            EXPECT_LT(peakBetween(out, first + length + kFadeOut, first + length + 960), 1e-4f)
                << "and no further";
        }
    }

    std::unique_ptr<forms::headless::InputDriver> input_;
};

} // namespace playback_test
