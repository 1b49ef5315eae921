// How soon a play whose start is already decoded is heard: the learner's "again" (a sentence played once
// more from its start) and a play a little ahead of where the last one was.
//
// A media player on SDL's output thread plays a sentence of a lesson recording for 300 ms and is paused;
// once the output is silent, the same sentence is played again from its start, which the stream still
// holds decoded (it keeps half a second behind its voice and two seconds ahead); then, paused again, a play
// 1.5 s ahead of where it was (decoded ahead). Timed: from the play() call, made at a random point within a
// block as a learner's click is, to the end of the first render of the mixer that holds a sample that is not
// zero, when the block is handed to the card (the card's own latency is not counted). Each of the 20
// sentences is first played after a seek to it, from what is not decoded yet: that figure is shown beside,
// without a target. Two 44.1 kHz lesson recordings: a mono WAV and a stereo MP3 of 128 kbit/s. The program's
// event loop is this thread's: the clock follows the wall time and runs its timers in steps of a millisecond
// or so while the benchmark waits.
//
// The sound card's pace: SDL's disk driver writes to /dev/null without its own sleep, and the paced device
// (shared/paced_output.h) makes SDL's thread wait for each block's time (5 ms) as a sound card with a buffer
// of two blocks does, so a play is heard at the earliest in the block after the call.
// Target: a play from what is decoded heard within 20 ms on a local disk. All figures are wall time: the
// load average is printed with them.
//
// Run without arguments; about 50 s.
#include "media/media.h"
#include "media/sdl/sdl_device.h"
#include "media/virtual_clock.h"
#include "runtime/text.h"
#include "shared/load_average.h"
#include "shared/long_mp3.h"
#include "shared/paced_output.h"
#include "shared/voiced_sound.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kSentences = 20;
constexpr double kFirstSentence = 3.0; // seconds
// Sentences lie this far apart, so that none starts where an earlier one's plays left sound decoded.
constexpr double kSentenceGap = 6.0;
constexpr auto kPlay = 300ms;
constexpr double kAheadSeconds = 1.5;
constexpr double kTargetMs = 20;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// One render of the mixer: when it was handed to the card, and whether it was all zeros.
struct Block {
    Clock::time_point done;
    bool silent = true;
};

// The window thread's event loop, as far as the sound needs it: the clock follows the wall time, its timers
// running as they fall due, while the benchmark waits for the output.
class EventLoop {
public:
    explicit EventLoop(media_test::VirtualClock& clock) : clock_(clock), origin_(Clock::now()) {}

    // Runs until `done` holds (true), or `limit` has passed (false).
    template <typename Done> bool runUntil(Done&& done, Clock::duration limit = 2s) {
        const auto until = Clock::now() + limit;
        for (;;) {
            const auto now = Clock::now();
            const auto wall = std::chrono::duration_cast<std::chrono::microseconds>(now - origin_).count();
            if (wall > clock_.now()) clock_.advance(wall - clock_.now());
            if (done()) return true;
            if (now >= until) return false;
            std::this_thread::sleep_for(1ms);
        }
    }
    void runFor(Clock::duration span) {
        const auto until = Clock::now() + span;
        (void)runUntil([&] { return Clock::now() >= until; }, span + 1s);
    }

private:
    media_test::VirtualClock& clock_;
    Clock::time_point origin_;
};

enum Case { FirstPlay, Again, Ahead, kCases };
constexpr std::array<const char*, kCases> kCaseNames = {
    "first play, just after a seek to it", "again from the sentence's start", "1.5 s ahead of where it was"};

// One lesson recording's plays: the times until each was heard, in ms, per case; nullopt when a play was
// never heard or the output never fell silent.
std::optional<std::array<std::vector<double>, kCases>> measure(const fs::path& lesson) {
    media_test::VirtualClock clock;
    EventLoop loop(clock);
    bench::BlockLog<Block> log(1 << 16);
    std::string error;
    auto sdl = media::SdlOutput::open(&error);
    if (!sdl) {
        std::fprintf(stderr, "no output: %s\n", error.c_str());
        return std::nullopt;
    }
    // The paced device logs every block the mixer rendered.
    media::Media media(clock, std::make_unique<bench::PacedOutput>(std::move(sdl), bench::RunsDry::LateStart,
                                                                   [&log](const bench::PacedBlock& b) {
                                                                       log.append({b.end, b.silent()});
                                                                   }));
    auto player = media::MediaPlayerControl::create(media);
    player->settings.setAutoStart(false);
    player->setURL(rt::fromUtf8(lesson.string()));
    auto& controls = player->controls;

    std::array<std::vector<double>, kCases> heard;
    // Pauses, and runs until the output has been silent for a few blocks since.
    const auto pauseToSilence = [&] {
        controls.pause();
        const std::size_t from = log.size();
        return loop.runUntil([&] {
            const std::size_t n = log.size();
            if (n < from + 3) return false;
            for (std::size_t i = n - 3; i < n; ++i)
                if (!log[i].silent) return false;
            return true;
        });
    };
    // A learner's click falls anywhere within a block: the play is called a random part of one after the
    // wait that went before, which ends just after a block.
    std::mt19937 clicks(7);
    std::uniform_int_distribution<int> phase(0, 4999);
    // Plays from `seconds`, and runs until it is heard; how long that took.
    const auto playFrom = [&](double seconds) -> std::optional<double> {
        std::this_thread::sleep_for(std::chrono::microseconds(phase(clicks)));
        controls.setCurrentPosition(seconds);
        const std::size_t from = log.size();
        const auto called = Clock::now();
        controls.play();
        std::optional<double> took;
        (void)loop.runUntil([&] {
            for (std::size_t i = from, n = log.size(); i < n && !took; ++i)
                if (!log[i].silent) took = ms(log[i].done - called);
            return took.has_value();
        });
        return took;
    };
    if (!pauseToSilence()) return std::nullopt;
    for (int k = 0; k < kSentences; ++k) {
        const double sentence = kFirstSentence + k * kSentenceGap;
        std::array<std::optional<double>, kCases> took;
        took[FirstPlay] = playFrom(sentence);
        loop.runFor(kPlay);
        if (!pauseToSilence()) return std::nullopt;
        took[Again] = playFrom(sentence);
        loop.runFor(kPlay);
        if (!pauseToSilence()) return std::nullopt;
        took[Ahead] = playFrom(controls.currentPosition() + kAheadSeconds);
        loop.runFor(kPlay);
        if (!pauseToSilence()) return std::nullopt;
        for (int c = 0; c < kCases; ++c) {
            if (!took[static_cast<std::size_t>(c)]) {
                std::fprintf(stderr, "%s, sentence %d, %s: never heard\n", lesson.filename().c_str(), k + 1,
                             kCaseNames[static_cast<std::size_t>(c)]);
                return std::nullopt;
            }
            heard[static_cast<std::size_t>(c)].push_back(*took[static_cast<std::size_t>(c)]);
        }
    }
    return heard;
}

} // namespace

int main() {
    bench::useUnpacedDiskDriver();
    const fs::path folder =
        fs::temp_directory_path() / ("tavrimo-bench-play-start-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const double seconds = kFirstSentence + kSentences * kSentenceGap + 2;
    const fs::path wav = folder / "lesson.wav", mp3 = folder / "lesson.mp3";
    bench::writeVoicedWav(wav, seconds, 44100);
    if (!fs::exists(wav) || !bench::writeSpeech(mp3, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, seconds)) {
        std::fprintf(stderr, "cannot write the lessons in %s\n", folder.c_str());
        return 1;
    }

    std::printf("load average %s on %u cores\n", bench::loadAverage().c_str(),
                std::thread::hardware_concurrency());
    std::printf(
        "From the play() call to the first block heard of the play, %d sentences per recording (ms)\n\n",
        kSentences);
    std::printf("| recording | play | median | worst | target |\n|---|---|---|---|---|\n");
    int status = 0;
    for (const auto& [name, lesson] : {std::pair{"44.1 kHz mono WAV", wav}, std::pair{"44.1 kHz MP3", mp3}}) {
        auto heard = measure(lesson);
        if (!heard) {
            status = 1;
            continue;
        }
        for (int c = 0; c < kCases; ++c) {
            auto& figures = (*heard)[static_cast<std::size_t>(c)];
            std::sort(figures.begin(), figures.end());
            char target[16] = "";
            if (c != FirstPlay) std::snprintf(target, sizeof target, "%.0f", kTargetMs);
            std::printf("| %s | %s | %.1f | %.1f | %s |\n", name, kCaseNames[static_cast<std::size_t>(c)],
                        figures[figures.size() / 2], figures.back(), target);
        }
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    return status;
}
