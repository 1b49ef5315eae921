// A sound card's pace for the benchmarks that play through SDL's output thread.
//
// SDL's dummy and disk drivers both sleep a fixed 5 ms after each callback, so their thread calls back at
// 5 ms plus the render plus the sleep's lateness (10% slower than real time on a busy machine). These
// benchmarks run the disk driver into /dev/null with that sleep off (useUnpacedDiskDriver) and wrap it in a
// PacedOutput, which makes SDL's thread wait for each block's time as a sound card with a buffer of two
// blocks does: one block every period, a late wake-up caught up within the buffer, and after a block too
// late for the buffer the card runs dry and starts again from that block (the time over is lost, not caught
// up). Every block rendered is handed to the benchmark's hook with its times and samples.
#pragma once

#include "media/device.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace bench {

using PaceClock = std::chrono::steady_clock;

// Blocks the sound card holds ahead: a callback woken late by the scheduler is caught up within them.
constexpr int kCardBufferBlocks = 2;

// Sets SDL's output to its disk driver writing into nothing, without the driver's own sleep: for a
// PacedOutput to keep the pace. Call before the output is opened.
inline void useUnpacedDiskDriver() {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_NUM_LOG_PRIORITIES); // its warning that it writes a file
}

// One block as the paced device rendered it.
struct PacedBlock {
    PaceClock::time_point due;         // when the card took it
    PaceClock::time_point start;       // when the render of the mixer began
    PaceClock::time_point end;         // when it ended: the block is handed to the card
    std::chrono::nanoseconds period{}; // how long the card plays it
    const float* samples = nullptr;    // interleaved stereo; only while the hook runs
    int frames = 0;

    bool silent() const {
        return std::all_of(samples, samples + std::ptrdiff_t{frames} * media::kOutputChannels,
                           [](float v) { return v == 0.0F; });
    }
};

// Which block leaves the card to run dry, and when it takes the next block then.
enum class RunsDry {
    // A block whose render starts more than kCardBufferBlocks - 1 periods after its time; the card takes the
    // next one a period after that start.
    LateStart,
    // A block whose render ends more than kCardBufferBlocks periods after the next block's time; the card
    // takes the next one as soon as it ends.
    LateEnd,
};

// An output device that paces `inner` as a sound card (see above) and reports every block of the source it
// is started with. Both hooks run on the inner device's thread: `starting` just before each render (it may
// be empty), `rendered` just after it, with the block's figures.
class PacedOutput final : public media::AudioDevice {
public:
    using Starting = std::function<void()>;
    using Rendered = std::function<void(const PacedBlock&)>;

    PacedOutput(std::unique_ptr<media::AudioDevice> inner, RunsDry runsDry, Rendered rendered,
                Starting starting = {})
        : inner_(std::move(inner)), runsDry_(runsDry), rendered_(std::move(rendered)),
          starting_(std::move(starting)), paced_(*this) {}

    int sampleRate() const override { return inner_->sampleRate(); }
    int blockFrames() const override { return inner_->blockFrames(); }
    bool realTime() const override { return inner_->realTime(); }
    bool start(media::AudioSource& source) override {
        source_ = &source;
        return inner_->start(paced_);
    }
    void stop() override { inner_->stop(); }
    void catchUp() override { inner_->catchUp(); }

private:
    class PacedSource final : public media::AudioSource {
    public:
        explicit PacedSource(PacedOutput& owner) : owner_(owner) {}
        void render(float* out, int frames) override { owner_.pacedRender(out, frames); }

    private:
        PacedOutput& owner_;
    };

    // Waits for the block's time, renders it, reports it, and sets the next block's time.
    void pacedRender(float* out, int frames) {
        PacedBlock block;
        block.period = std::chrono::nanoseconds(std::int64_t{frames} * 1'000'000'000 / sampleRate());
        if (!started_) {
            due_ = PaceClock::now();
            started_ = true;
        }
        std::this_thread::sleep_until(due_);
        if (starting_) starting_();
        block.due = due_;
        block.start = PaceClock::now();
        source_->render(out, frames);
        block.end = PaceClock::now();
        block.samples = out;
        block.frames = frames;
        rendered_(block);
        if (runsDry_ == RunsDry::LateStart) {
            due_ = block.start - block.due > (kCardBufferBlocks - 1) * block.period
                       ? block.start + block.period
                       : block.due + block.period;
        } else {
            due_ = block.due + block.period;
            if (block.end - due_ > kCardBufferBlocks * block.period) due_ = block.end;
        }
    }

    std::unique_ptr<media::AudioDevice> inner_;
    RunsDry runsDry_;
    Rendered rendered_;
    Starting starting_;
    PacedSource paced_;
    media::AudioSource* source_ = nullptr;
    bool started_ = false;
    PaceClock::time_point due_; // when the card takes the next block
};

// The blocks a paced device rendered, in order: appended on its thread, each published by the count, so that
// another thread may read those counted so far while the play goes on. Blocks past the capacity are dropped.
template <typename Block> class BlockLog {
public:
    explicit BlockLog(std::size_t capacity) : blocks_(capacity) {}

    // On the device's thread only.
    void append(const Block& block) {
        const std::size_t n = count_.load(std::memory_order_relaxed);
        if (n < blocks_.size()) {
            blocks_[n] = block;
            count_.store(n + 1, std::memory_order_release);
        }
    }

    std::size_t size() const { return count_.load(std::memory_order_acquire); }
    const Block& operator[](std::size_t i) const { return blocks_[i]; }

private:
    std::vector<Block> blocks_;
    std::atomic<std::size_t> count_{0};
};

} // namespace bench
