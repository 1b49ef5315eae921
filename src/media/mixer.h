// The mixer: sums every playing voice into the one output device's stereo stream.
#pragma once

#include "media/device.h"
#include "media/voice.h"

#include <memory>
#include <mutex>
#include <vector>

namespace media::detail {

class Mixer final : public AudioSource {
public:
    explicit Mixer(int sampleRate) : sampleRate_(sampleRate) {}

    int sampleRate() const { return sampleRate_; }

    // Guards every voice: hold it for any call on a voice from the program thread.
    std::mutex& mutex() { return mutex_; }

    // A new voice, stopped and empty, mixed from now on; every voice takes its resamplers from one pool.
    std::shared_ptr<Voice> addVoice();
    // The voice is no longer mixed (it may live on in its owner).
    void removeVoice(const Voice* voice);

    // Called by the device: zeros, then every playing voice added, then clipped to [-1, 1].
    void render(float* out, int frames) override;

private:
    int sampleRate_;
    std::shared_ptr<ResamplerPool> resamplers_ = std::make_shared<ResamplerPool>();
    std::mutex mutex_;
    std::vector<std::shared_ptr<Voice>> voices_;
};

} // namespace media::detail
