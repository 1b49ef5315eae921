#include "media/mixer.h"

#include <algorithm>

namespace media::detail {

std::shared_ptr<Voice> Mixer::addVoice() {
    auto voice = std::make_shared<Voice>(sampleRate_, resamplers_);
    std::lock_guard lock(mutex_);
    voices_.push_back(voice);
    return voice;
}

void Mixer::removeVoice(const Voice* voice) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [voice](const std::shared_ptr<Voice>& v) { return v.get() == voice; });
}

void Mixer::render(float* out, int frames) {
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * kOutputChannels, 0.0f);
    std::lock_guard lock(mutex_);
    bool any = false;
    for (const auto& voice : voices_) {
        if (voice->state() != Voice::State::Playing) continue;
        voice->render(out, frames);
        any = true;
    }
    if (!any) return;
    for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(frames) * kOutputChannels; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}

} // namespace media::detail
