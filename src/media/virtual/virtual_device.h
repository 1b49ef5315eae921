// Devices whose time is the forms clock, for tests and the scenario runner: no thread, no sound card.
//
// The output renders nothing by itself: whenever the media layer syncs (before any read or change of a
// player) it pulls from the mixer exactly the frames that the clock time elapsed since start() calls for,
// so a test that plays, lets 10 ms ticks pass and reads a position gets the exact frame count.
//
// Made real time, it renders as a sound card's thread does (the mixer applies changes at the start of a
// block, and no voice waits for the feeder: what is not decoded or looked at yet is silence), for tests of
// the path the program ships with; what it renders then depends on how far the feeder has got.
#pragma once

#include "forms/clock.h"
#include "media/device.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace media {

class VirtualOutput final : public AudioDevice {
public:
    explicit VirtualOutput(forms::Clock& clock, int sampleRate = 48000, int blockFrames = 480,
                           bool realTime = false);

    int sampleRate() const override { return sampleRate_; }
    int blockFrames() const override { return blockFrames_; }
    bool realTime() const override { return realTime_; }
    bool start(AudioSource& source) override;
    void stop() override;
    void catchUp() override;

    // Frames pulled from the mixer since start().
    std::int64_t framesRendered() const { return rendered_; }

    // Keeps every rendered frame (interleaved stereo) from now on, for tests that listen to the output.
    void keepRendered(bool on) { keep_ = on; }
    const std::vector<float>& rendered() const { return kept_; }
    void clearRendered() { kept_.clear(); }

private:
    forms::Clock& clock_;
    int sampleRate_;
    int blockFrames_;
    bool realTime_;
    AudioSource* source_ = nullptr;
    forms::Micros startedAt_ = 0;
    std::int64_t rendered_ = 0;
    bool keep_ = false;
    std::vector<float> block_;
    std::vector<float> kept_;
};

// A capture device that records a given signal (silence by default) at the pace of the clock.
class VirtualCapture final : public CaptureDevice {
public:
    using Signal = std::function<std::int16_t(std::int64_t frame)>;

    explicit VirtualCapture(forms::Clock& clock, int sampleRate = 16000, Signal signal = {});

    int sampleRate() const override { return sampleRate_; }
    bool start(Sink sink) override;
    void stop() override;
    void catchUp() override;

    bool running() const { return static_cast<bool>(sink_); }

private:
    forms::Clock& clock_;
    int sampleRate_;
    Signal signal_;
    Sink sink_;
    forms::Micros startedAt_ = 0;
    std::int64_t delivered_ = 0;
    std::vector<std::int16_t> block_;
};

} // namespace media
