// Benchmarks of the sound layer.
//
// Segment end: a segment plays from its start mark, the player having been given its end mark, and a
// 10 ms watcher (as the program's end watchers) halts the player once its position passes the end mark.
// Two figures: the overshoot, how far the position has run past the mark when the watcher halts the
// player (the watcher's steps), and the heard past-end, how long the output stays audible (above -60
// dBFS) past the mark (target: at most one 5 ms mixer block). Per control (media player at normal and half
// speed, MCI, RealPlayer) on the virtual device (exact, clock-driven), with an 11,025 Hz voiced recording
// that never falls silent; the overshoot also on SDL's dummy driver in real time (which cannot be heard).
//
// Slow speed: the processor time that playing takes, at normal and half speed, for 11,025 and 44,100 Hz
// recordings.
#include "media/media.h"
#include "media/virtual/virtual_device.h"
#include "shared/voiced_sound.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <numbers>
#include <random>
#include <thread>
#include <vector>
#ifdef TAVRIMO_BENCH_SDL
#include "media/sdl/sdl_device.h"
#endif

namespace {

namespace fs = std::filesystem;
using Micros = forms::Micros;

// A clock whose callbacks run in time order when the bench moves it (virtual) or when their time has come
// on the steady clock (real); either way on the bench's thread.
class BenchClock final : public forms::Clock {
public:
    explicit BenchClock(bool real) : real_(real), origin_(std::chrono::steady_clock::now()) {}

    Micros now() const override {
        if (!real_) return now_;
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                     origin_)
            .count();
    }
    CallbackId schedule(Micros delay, std::function<void()> fn) override {
        const CallbackId id = ++last_;
        queue_.emplace(std::make_pair(now() + std::max<Micros>(delay, 0), id), std::move(fn));
        return id;
    }
    void cancel(CallbackId id) override {
        std::erase_if(queue_, [id](const auto& entry) { return entry.first.second == id; });
    }

    // Runs callbacks until `done` holds or `limit` of clock time has passed.
    template <typename Done> void runUntil(Done done, Micros limit) {
        const Micros until = now() + limit;
        while (!done() && !queue_.empty() && queue_.begin()->first.first <= until) {
            auto it = queue_.begin();
            const Micros due = it->first.first;
            if (real_) {
                std::this_thread::sleep_until(origin_ + std::chrono::microseconds(due));
            } else {
                now_ = due;
            }
            auto fn = std::move(it->second);
            queue_.erase(it);
            fn();
        }
    }

private:
    bool real_;
    std::chrono::steady_clock::time_point origin_;
    Micros now_ = 0;
    CallbackId last_ = 0;
    std::map<std::pair<Micros, CallbackId>, std::function<void()>> queue_;
};

// The voiced lesson recording at a rate, written once.
const fs::path& lessonFile(int rate = 44100) {
    static std::map<int, fs::path> files;
    auto it = files.find(rate);
    if (it == files.end()) {
        const fs::path path =
            fs::temp_directory_path() / ("tavrimo-bench-lesson-" + std::to_string(rate) + ".wav");
        bench::writeVoicedWav(path, 120, rate);
        it = files.emplace(rate, path).first;
    }
    return it->second;
}

rt::Text programPath(const fs::path& p) {
    return rt::fromUtf8(p.string());
}

struct Overshoot {
    double worstMs = 0;
    double sumMs = 0;
    double heardWorstMs = 0;
    double heardSumMs = 0;
    int heardOverTarget = 0;
    int segments = 0;

    void add(const Overshoot& o) {
        worstMs = std::max(worstMs, o.worstMs);
        sumMs += o.sumMs;
        heardWorstMs = std::max(heardWorstMs, o.heardWorstMs);
        heardSumMs += o.heardSumMs;
        heardOverTarget += o.heardOverTarget;
        segments += o.segments;
    }
};

std::unique_ptr<media::MediaPlayerControl> lessonPlayer(media::Media& media, int rate = 44100) {
    auto player = media::MediaPlayerControl::create(media);
    player->settings.setAutoStart(false);
    player->setURL(programPath(lessonFile(rate)));
    return player;
}

// A lesson player as the program's segment recipe drives it, in seconds whatever the control's unit.
struct LessonPlayer {
    std::unique_ptr<media::PlayerControl> control;
    std::function<void(double)> playFrom;
    std::function<void()> halt;
    std::function<double()> seconds;
};

enum class Control { MediaPlayer, Mci, RealAudio };

LessonPlayer makeLessonPlayer(media::Media& media, Control kind, double tempo, int rate) {
    LessonPlayer p;
    const rt::Text file = programPath(lessonFile(rate));
    if (kind == Control::MediaPlayer) {
        auto c = lessonPlayer(media, rate);
        c->settings.setRate(tempo);
        auto* raw = c.get();
        p.playFrom = [raw](double s) {
            raw->controls.pause();
            raw->controls.setCurrentPosition(s);
            raw->controls.play();
        };
        p.halt = [raw] { raw->controls.pause(); };
        p.seconds = [raw] { return raw->controls.currentPosition(); };
        p.control = std::move(c);
    } else if (kind == Control::Mci) {
        auto c = media::MciControl::create(media);
        c->setFileName(file);
        c->setCommand(u"open");
        auto* raw = c.get();
        p.playFrom = [raw](double s) {
            raw->setCommand(u"stop");
            raw->setFrom(static_cast<std::int32_t>(s * 1000));
            raw->setCommand(u"play");
        };
        p.halt = [raw] { raw->setCommand(u"stop"); };
        p.seconds = [raw] { return raw->Position() / 1000.0; };
        p.control = std::move(c);
    } else {
        auto c = media::RealAudioControl::create(media);
        c->setSource(file);
        auto* raw = c.get();
        p.playFrom = [raw](double s) {
            raw->DoPlay();
            raw->SetPosition(static_cast<std::int32_t>(s * 1000));
        };
        p.halt = [raw] { raw->DoStop(); };
        p.seconds = [raw] { return raw->GetPosition() / 1000.0; };
        p.control = std::move(c);
    }
    return p;
}

// Plays `count` segments of 150 to 450 ms at random places of the lesson with the watcher's recipe. With
// an output to listen to, also how long each is heard past its end.
Overshoot measureOvershoot(LessonPlayer& player, BenchClock& clock, int count, std::uint32_t seed,
                           double tempo, media::VirtualOutput* output = nullptr) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> startAt(1.0, 100.0), span(0.15, 0.45);
    Overshoot result;
    for (int i = 0; i < count; ++i) {
        const double kv1 = startAt(rng);
        const double kv2 = kv1 + span(rng);
        bool ended = false;
        double haltedAt = kv2;
        forms::Clock::CallbackId watcher = 0;
        std::function<void()> poll = [&] {
            if (const double now = player.seconds(); now > kv2) {
                haltedAt = now;
                player.halt();
                ended = true;
                return;
            }
            watcher = clock.schedule(10'000, poll);
        };
        player.control->setSegmentEnd(kv2);
        std::int64_t firstFrame = 0;
        if (output) {
            output->catchUp();
            output->clearRendered();
            firstFrame = output->framesRendered();
        }
        player.playFrom(kv1);
        const double start = player.seconds();
        watcher = clock.schedule(10'000, poll);
        clock.runUntil([&] { return ended; }, 4'000'000);
        clock.cancel(watcher);
        const double overshootMs = (haltedAt - kv2) * 1000.0;
        result.worstMs = std::max(result.worstMs, overshootMs);
        result.sumMs += overshootMs;
        if (output) {
            clock.schedule(20'000, [] {});
            clock.runUntil([] { return false; }, 20'000);
            output->catchUp();
            const double mark =
                static_cast<double>(firstFrame) + (kv2 - start) / tempo * output->sampleRate();
            const double heard =
                bench::heardPastMs(output->rendered(), firstFrame, mark, output->sampleRate());
            result.heardWorstMs = std::max(result.heardWorstMs, heard);
            result.heardSumMs += heard;
            if (heard > 5.0) ++result.heardOverTarget;
        }
        ++result.segments;
    }
    return result;
}

void report(benchmark::State& state, const Overshoot& o, bool heard) {
    state.counters["overshoot_ms"] = o.worstMs;
    state.counters["overshoot_mean_ms"] = o.segments ? o.sumMs / o.segments : 0;
    if (heard) {
        state.counters["heard_past_end_ms"] = o.heardWorstMs;
        state.counters["heard_past_end_mean_ms"] = o.segments ? o.heardSumMs / o.segments : 0;
        state.counters["heard_over_5ms"] = o.heardOverTarget;
    }
    state.counters["segments"] = o.segments;
}

// Control (0 media player, 1 MCI, 2 RealPlayer) and speed in per cent.
void BM_SegmentEnd_Virtual(benchmark::State& state) {
    const auto kind = static_cast<Control>(state.range(0));
    const double tempo = static_cast<double>(state.range(1)) / 100.0;
    BenchClock clock(false);
    auto device = std::make_unique<media::VirtualOutput>(clock);
    media::VirtualOutput* output = device.get();
    output->keepRendered(true);
    media::Media media(clock, std::move(device));
    LessonPlayer player = makeLessonPlayer(media, kind, tempo, 11025);
    Overshoot total;
    std::uint32_t seed = 1;
    for (auto _ : state)
        total.add(measureOvershoot(player, clock, 200, seed++, tempo, output));
    report(state, total, true);
}
BENCHMARK(BM_SegmentEnd_Virtual)
    ->ArgNames({"control", "speed"})
    ->Args({0, 100})
    ->Args({0, 50})
    ->Args({1, 100})
    ->Args({2, 100})
    ->Unit(benchmark::kMillisecond);

// Processor time of the whole process (every thread) so far.
double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void BM_SlowSpeedCpu(benchmark::State& state) {
    const double rate = static_cast<double>(state.range(0)) / 100.0;
    BenchClock clock(false);
    auto media = media::createVirtualMedia(clock);
    auto player = lessonPlayer(*media, static_cast<int>(state.range(1)));
    player->settings.setRate(rate);
    constexpr double kAudioSeconds = 10;
    double seconds = 0;
    for (auto _ : state) {
        const double t0 = processCpuSeconds();
        player->controls.setCurrentPosition(1.0);
        player->controls.play();
        // As the end watcher does: a position read every 10 ms of audio.
        for (int tick = 0; tick < kAudioSeconds * 100; ++tick) {
            clock.schedule(10'000, [] {});
            clock.runUntil([] { return false; }, 10'000);
            benchmark::DoNotOptimize(player->controls.currentPosition());
        }
        player->controls.pause();
        seconds += processCpuSeconds() - t0;
    }
    // Seconds of processing (every thread's, decoding ahead included) per second of audio heard, as a
    // share of one core.
    state.counters["cpu_percent"] =
        100.0 * seconds / (kAudioSeconds * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SlowSpeedCpu)
    ->ArgNames({"speed", "rate"})
    ->ArgsProduct({{100, 50}, {11025, 44100}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_PlayToFirstFrame_Virtual(benchmark::State& state) {
    BenchClock clock(false);
    auto media = media::createVirtualMedia(clock);
    auto player = lessonPlayer(*media);
    for (auto _ : state) {
        player->controls.pause();
        player->controls.setCurrentPosition(5.0);
        player->controls.play();
        // The first frame is due one frame period later on the device's clock.
        clock.schedule(21, [] {});
        clock.runUntil([] { return false; }, 21);
        benchmark::DoNotOptimize(player->controls.currentPosition());
    }
    state.counters["first_frame_after_ms"] = 1000.0 / 48000.0;
}
BENCHMARK(BM_PlayToFirstFrame_Virtual)->Unit(benchmark::kMicrosecond);

#ifdef TAVRIMO_BENCH_SDL

std::unique_ptr<media::Media> sdlDummyMedia(BenchClock& clock, benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto media = media::createSdlMedia(clock, &error);
    if (!media) state.SkipWithError(("SDL: " + error).c_str());
    return media;
}

void BM_Overshoot_SdlDummy(benchmark::State& state) {
    BenchClock clock(true);
    auto media = sdlDummyMedia(clock, state);
    if (!media) return;
    LessonPlayer player = makeLessonPlayer(*media, Control::MediaPlayer, 1.0, 11025);
    Overshoot total;
    std::uint32_t seed = 1;
    for (auto _ : state)
        total.add(measureOvershoot(player, clock, 25, seed++, 1.0));
    report(state, total, false);
}
BENCHMARK(BM_Overshoot_SdlDummy)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

void BM_PlayToFirstFrame_SdlDummy(benchmark::State& state) {
    BenchClock clock(true);
    auto media = sdlDummyMedia(clock, state);
    if (!media) return;
    auto player = lessonPlayer(*media);
    double worst = 0;
    for (auto _ : state) {
        player->controls.pause();
        player->controls.setCurrentPosition(5.0);
        const auto t0 = std::chrono::steady_clock::now();
        player->controls.play();
        while (player->controls.currentPosition() <= 5.0)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        worst = std::max(worst, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_PlayToFirstFrame_SdlDummy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

#endif

} // namespace
