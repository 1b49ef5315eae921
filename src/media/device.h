// The audio device contract: what an output or capture backend provides to the mixer and the recorder.
//
// Only the media layer and its backends (sdl/, virtual/) include this header; program code reaches the
// devices through media.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace media {

// Every output device plays interleaved stereo float samples in [-1, 1] at the rate it reports.
constexpr int kOutputChannels = 2;

// What an output device pulls its audio from (the mixer).
class AudioSource {
public:
    virtual ~AudioSource() = default;

    // Writes exactly `frames` frames of interleaved stereo float into `out` (zeros for silence). Called by
    // the device, never concurrently with itself. On a real-time device it must not read files, decode,
    // allocate or wait on anything held across such work.
    virtual void render(float* out, int frames) = 0;
};

// An output device: pull model. Once started, the device asks its source for audio in blocks of at most
// blockFrames() frames, in order, each frame exactly once:
// - a device with a thread of its own (SDL) calls render on that thread, at the pace of the sound card;
// - a device without one (the virtual device) calls render only from catchUp(), on the caller's thread, for
//   exactly the frames that its clock says are due.
// Guarantees: render is never called before start() or after stop() has returned, and never concurrently
// with itself. Positions derived from the frames rendered are exact: no wall time is involved.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Frames per second of the output; constant for the device's life.
    virtual int sampleRate() const = 0;

    // The largest block the device asks for in one render call.
    virtual int blockFrames() const = 0;

    // True when the device renders on a thread of its own at the pace of a sound card: rendering must
    // then never wait for decoding. False for a device that renders on the caller's thread (the virtual
    // device), whose rendering may wait for decoding so that what it renders is always the same.
    virtual bool realTime() const = 0;

    // Starts pulling from `source` (which must outlive the device or stop()). False when the device cannot
    // play; the caller goes on silently.
    virtual bool start(AudioSource& source) = 0;

    // Stops pulling; after it returns render is not called again.
    virtual void stop() = 0;

    // Renders everything due by now on the calling thread (virtual device); a device with its own thread
    // does nothing here. Called on the program thread before every read or change of a player's state.
    virtual void catchUp() = 0;
};

// A capture device: push model. Once started it hands recorded mono 16-bit frames to the sink, in order.
// - The SDL device calls the sink on its own thread; the virtual device only from catchUp().
// Guarantees: the sink is never called before start() or after stop() has returned, and never
// concurrently with itself.
class CaptureDevice {
public:
    using Sink = std::function<void(const std::int16_t* samples, int frames)>;

    virtual ~CaptureDevice() = default;

    // Frames per second of what the device records (mono).
    virtual int sampleRate() const = 0;

    // Opens the input and starts recording into `sink`. False when there is no input to record from.
    virtual bool start(Sink sink) = 0;

    // Stops recording and releases the input; after it returns the sink is not called again.
    virtual void stop() = 0;

    // Delivers everything recorded by now (virtual device); a device with its own thread does nothing.
    virtual void catchUp() = 0;
};

} // namespace media
