// SDL2 output and capture. Linked only into the application and the benchmarks.
#pragma once

#include "media/device.h"

#include <SDL.h>
#include <memory>
#include <string>

namespace media {

// Output on SDL's own audio thread: 48 kHz stereo float in blocks of 240 frames (5 ms), so a player halted
// by a 10 ms watcher renders at most about 15 ms past the mark (in silence when it was given the mark).
// Falls back to SDL's dummy driver (which renders into nothing at the pace of the clock) when no sound card
// can be opened.
class SdlOutput final : public AudioDevice {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kBlockFrames = 240;

    // nullptr (and the reason in *error) when not even the dummy driver can be opened.
    static std::unique_ptr<SdlOutput> open(std::string* error = nullptr);
    ~SdlOutput() override;
    SdlOutput(const SdlOutput&) = delete;
    SdlOutput& operator=(const SdlOutput&) = delete;

    int sampleRate() const override { return rate_; }
    int blockFrames() const override { return block_; }
    bool realTime() const override { return true; }
    bool start(AudioSource& source) override;
    void stop() override;
    void catchUp() override {}

    // The SDL driver in use ("pulseaudio", "alsa", "dummy", ...).
    const std::string& driver() const { return driver_; }

private:
    SdlOutput() = default;
    static void callback(void* user, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    int rate_ = kSampleRate;
    int block_ = kBlockFrames;
    std::string driver_;
    AudioSource* source_ = nullptr;
};

// Capture from SDL's default input, mono 16-bit at 48 kHz. The input is opened only while recording.
class SdlCapture final : public CaptureDevice {
public:
    static constexpr int kSampleRate = 48000;

    SdlCapture();
    ~SdlCapture() override;
    SdlCapture(const SdlCapture&) = delete;
    SdlCapture& operator=(const SdlCapture&) = delete;

    int sampleRate() const override { return kSampleRate; }
    bool start(Sink sink) override;
    void stop() override;
    void catchUp() override {}

private:
    static void callback(void* user, Uint8* stream, int bytes);

    bool initialised_ = false;
    SDL_AudioDeviceID device_ = 0;
    Sink sink_;
};

} // namespace media
