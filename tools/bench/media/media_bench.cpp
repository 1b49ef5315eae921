// Benchmarks of the sound layer.
//
// Overshoot: a segment plays from its start mark and a 10 ms watcher (as the program's end watcher)
// pauses the player once its position passes the end mark; the overshoot is the audio rendered past the
// mark, in ms (target: at most 15). Measured on the virtual device (exact, clock-driven) and on SDL's dummy
// driver in real time.
#include "media/media.h"
#include "media/virtual/virtual_device.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// A 16-bit mono WAV with a voiced, speech-like signal (a gliding harmonic tone, syllable-shaped).
fs::path writeSpeechLike(const std::string& name, double seconds, int rate) {
    const fs::path path = fs::temp_directory_path() / name;
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(frames * 2);
    double phase = 0;
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double pitch = 120 + 40 * std::sin(2 * std::numbers::pi * 0.7 * t);
        phase += 2 * std::numbers::pi * pitch / rate;
        const double envelope = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * 4 * t);
        double v = 0;
        for (int h = 1; h <= 8; ++h)
            v += std::sin(h * phase) / h;
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * envelope * v)));
    }
    return path;
}

const fs::path& lessonFile() {
    static const fs::path path = writeSpeechLike("tavrimo-bench-lesson.wav", 120, 44100);
    return path;
}

rt::Text programPath(const fs::path& p) {
    return rt::fromUtf8(p.string());
}

struct Overshoot {
    double worstMs = 0;
    double sumMs = 0;
    int segments = 0;
};

// Plays `count` segments of 150 to 450 ms at random places of the lesson with the watcher's recipe.
std::unique_ptr<media::MediaPlayerControl> lessonPlayer(media::Media& media) {
    auto player = media::MediaPlayerControl::create(media);
    player->settings.setAutoStart(false);
    player->setURL(programPath(lessonFile()));
    return player;
}

Overshoot measureOvershoot(media::MediaPlayerControl* player, BenchClock& clock, int count,
                           std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> startAt(1.0, 100.0), span(0.15, 0.45);
    Overshoot result;
    for (int i = 0; i < count; ++i) {
        const double kv1 = startAt(rng);
        const double kv2 = kv1 + span(rng);
        bool ended = false;
        forms::Clock::CallbackId watcher = 0;
        std::function<void()> poll = [&] {
            if (player->controls.currentPosition() > kv2) {
                player->controls.pause();
                ended = true;
                return;
            }
            watcher = clock.schedule(10'000, poll);
        };
        player->controls.pause();
        player->controls.setCurrentPosition(kv1);
        player->controls.play();
        watcher = clock.schedule(10'000, poll);
        clock.runUntil([&] { return ended; }, 2'000'000);
        clock.cancel(watcher);
        const double overshootMs = (player->controls.currentPosition() - kv2) * 1000.0;
        result.worstMs = std::max(result.worstMs, overshootMs);
        result.sumMs += overshootMs;
        ++result.segments;
    }
    return result;
}

void report(benchmark::State& state, const Overshoot& o) {
    state.counters["overshoot_ms"] = o.worstMs;
    state.counters["overshoot_mean_ms"] = o.segments ? o.sumMs / o.segments : 0;
    state.counters["segments"] = o.segments;
}

void BM_Overshoot_Virtual(benchmark::State& state) {
    BenchClock clock(false);
    auto media = media::createVirtualMedia(clock);
    auto player = lessonPlayer(*media);
    Overshoot total;
    std::uint32_t seed = 1;
    for (auto _ : state) {
        const Overshoot o = measureOvershoot(player.get(), clock, 200, seed++);
        total.worstMs = std::max(total.worstMs, o.worstMs);
        total.sumMs += o.sumMs;
        total.segments += o.segments;
    }
    report(state, total);
}
BENCHMARK(BM_Overshoot_Virtual)->Unit(benchmark::kMillisecond);

void BM_SlowSpeedCpu(benchmark::State& state) {
    const double rate = static_cast<double>(state.range(0)) / 100.0;
    BenchClock clock(false);
    auto media = media::createVirtualMedia(clock);
    auto player = lessonPlayer(*media);
    player->settings.setRate(rate);
    constexpr double kAudioSeconds = 10;
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        player->controls.setCurrentPosition(1.0);
        player->controls.play();
        // As the end watcher does: a position read every 10 ms of audio.
        for (int tick = 0; tick < kAudioSeconds * 100; ++tick) {
            clock.schedule(10'000, [] {});
            clock.runUntil([] { return false; }, 10'000);
            benchmark::DoNotOptimize(player->controls.currentPosition());
        }
        player->controls.pause();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // Seconds of processing per second of audio heard, as a share of one core.
    state.counters["cpu_percent"] =
        100.0 * seconds / (kAudioSeconds * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SlowSpeedCpu)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    auto player = lessonPlayer(*media);
    Overshoot total;
    std::uint32_t seed = 1;
    for (auto _ : state) {
        const Overshoot o = measureOvershoot(player.get(), clock, 25, seed++);
        total.worstMs = std::max(total.worstMs, o.worstMs);
        total.sumMs += o.sumMs;
        total.segments += o.segments;
    }
    report(state, total);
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
