// The mixer: sums every playing voice into the one output device's stereo stream.
#pragma once

#include "media/device.h"
#include "media/voice.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

namespace media::detail {

// Sees how long each hold of a mixer's lock by the program's side lasted (for benchmarks).
struct LockProbe {
    virtual ~LockProbe() = default;
    // Called on the holding thread as it lets go, with the lock still held.
    virtual void held(std::chrono::nanoseconds duration) = 0;
};

// Puts `probe` on every mixer's lock from now on (nullptr: none). It must outlive every hold while set.
void setLockProbe(LockProbe* probe);

// The mixer's lock, as the program's side takes it: a mutex whose holds a probe can time. The output
// thread takes the mutex itself, untimed.
class MixerMutex {
public:
    void lock();
    void unlock();

private:
    friend class Mixer;
    std::mutex mutex_;
    std::chrono::steady_clock::time_point since_{}; // when the probe's hold began (under mutex_)
};

class Mixer final : public AudioSource {
public:
    // `realTime`: the device calls render on a thread of its own, in real time (see Voice).
    explicit Mixer(int sampleRate, bool realTime = false) : sampleRate_(sampleRate), realTime_(realTime) {}

    int sampleRate() const { return sampleRate_; }

    // Guards every voice: hold it for any call on a voice from the program thread. Never held across
    // decoding, a file call or the making of a chain (see Voice::prepare), so that the output thread waits
    // on it for microseconds at most.
    MixerMutex& mutex() { return mutex_; }

    // A new voice, stopped and empty, mixed from now on; every voice takes its chains from one pool.
    std::shared_ptr<Voice> addVoice();
    // The voice is no longer mixed once a play it was sounding has faded out (it may live on in its
    // owner). The program thread lets go of such voices later, never the output thread.
    void removeVoice(const Voice* voice);

    // Lets go of removed voices whose fade-out is over (on the calling thread, outside the mutex).
    void dropFinished();

    // Called by the device: zeros, then every playing voice added, then clipped to [-1, 1]. Waits for
    // nothing but the mutex, reads no file, allocates nothing.
    void render(float* out, int frames) override;

private:
    // Lets go of removed voices whose fade-out is over. Under the mutex; they are destroyed by the caller.
    void collectRetired(std::vector<std::shared_ptr<Voice>>& done);

    int sampleRate_;
    bool realTime_;
    std::shared_ptr<ChainPool> chains_ = std::make_shared<ChainPool>();
    MixerMutex mutex_;
    std::vector<std::shared_ptr<Voice>> voices_;
    std::vector<std::shared_ptr<Voice>> retired_; // removed, still fading out
};

} // namespace media::detail
