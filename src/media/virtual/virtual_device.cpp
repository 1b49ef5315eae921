/*
 * Paces the virtual output and capture devices by the forms clock. Each catchUp computes how many
 * frames the time since start() calls for, then renders or delivers blocks until its counter
 * reaches that number. stop() catches up once more before detaching. createVirtualMedia builds a
 * Media around a VirtualOutput on the same clock.
 */
#include "media/virtual/virtual_device.h"

#include "media/media.h"

#include <algorithm>
#include <memory>

namespace media {

namespace {

// Frames due after `elapsed` microseconds at `rate` frames per second.
std::int64_t framesDue(forms::Micros elapsed, int rate) {
    // Truncates partial frames: 10,000 µs at 48,000 Hz gives 480. The remainder comes due on a
    // later call, since elapsed always counts from start.
    return elapsed <= 0 ? 0 : elapsed * rate / 1'000'000;
}

} // namespace

VirtualOutput::VirtualOutput(forms::Clock& clock, int sampleRate, int blockFrames, bool realTime)
    : clock_(clock), sampleRate_(sampleRate), blockFrames_(std::max(1, blockFrames)), realTime_(realTime) {}

bool VirtualOutput::start(AudioSource& source) {
    source_ = &source;
    startedAt_ = clock_.now();
    rendered_ = 0;
    return true;
}

void VirtualOutput::stop() {
    catchUp();
    source_ = nullptr;
}

void VirtualOutput::catchUp() {
    if (!source_) return;
    const std::int64_t due = framesDue(clock_.now() - startedAt_, sampleRate_);
    block_.resize(static_cast<std::size_t>(blockFrames_) * kOutputChannels);
    while (rendered_ < due) {
        // The last block may be short: with 1,000 due and 960 rendered, n is 40.
        const int n = static_cast<int>(std::min<std::int64_t>(blockFrames_, due - rendered_));
        source_->render(block_.data(), n);
        if (keep_) kept_.insert(kept_.end(), block_.begin(), block_.begin() + n * kOutputChannels);
        rendered_ += n;
    }
}

VirtualCapture::VirtualCapture(forms::Clock& clock, int sampleRate, Signal signal)
    : clock_(clock), sampleRate_(sampleRate), signal_(std::move(signal)) {}

bool VirtualCapture::start(Sink sink) {
    sink_ = std::move(sink);
    startedAt_ = clock_.now();
    delivered_ = 0;
    // Fails when the sink is empty.
    return static_cast<bool>(sink_);
}

void VirtualCapture::stop() {
    catchUp();
    sink_ = nullptr;
}

void VirtualCapture::catchUp() {
    if (!sink_) return;
    const std::int64_t due = framesDue(clock_.now() - startedAt_, sampleRate_);
    constexpr std::int64_t kBlock = 1024;
    while (delivered_ < due) {
        const auto n = std::min(kBlock, due - delivered_);
        block_.resize(static_cast<std::size_t>(n));
        for (std::int64_t i = 0; i < n; ++i)
            block_[static_cast<std::size_t>(i)] = signal_ ? signal_(delivered_ + i) : 0;
        sink_(block_.data(), static_cast<int>(n));
        delivered_ += n;
    }
}

std::unique_ptr<Media> createVirtualMedia(forms::Clock& clock) {
    return std::make_unique<Media>(clock, std::make_unique<VirtualOutput>(clock));
}

} // namespace media
