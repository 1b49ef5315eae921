#include "media/mixer.h"

#include <algorithm>
#include <atomic>

namespace media::detail {

namespace {

std::atomic<LockProbe*> gLockProbe{nullptr};

} // namespace

void setLockProbe(LockProbe* probe) {
    gLockProbe.store(probe, std::memory_order_release);
}

void MixerMutex::lock() {
    mutex_.lock();
    if (gLockProbe.load(std::memory_order_acquire)) since_ = std::chrono::steady_clock::now();
}

void MixerMutex::unlock() {
    if (LockProbe* probe = gLockProbe.load(std::memory_order_acquire);
        probe && since_ != std::chrono::steady_clock::time_point{}) {
        probe->held(std::chrono::steady_clock::now() - since_);
        since_ = {};
    }
    mutex_.unlock();
}

std::shared_ptr<Voice> Mixer::addVoice() {
    auto voice = std::make_shared<Voice>(sampleRate_, chains_, realTime_);
    std::vector<std::shared_ptr<Voice>> done;
    std::lock_guard lock(mutex_);
    collectRetired(done);
    voices_.push_back(voice);
    return voice;
}

void Mixer::removeVoice(const Voice* voice) {
    std::vector<std::shared_ptr<Voice>> done;
    std::lock_guard lock(mutex_);
    const auto it = std::find_if(voices_.begin(), voices_.end(),
                                 [voice](const std::shared_ptr<Voice>& v) { return v.get() == voice; });
    if (it != voices_.end()) {
        (*it)->stop();
        if ((*it)->audible()) {
            retired_.push_back(*it);
        } else {
            done.push_back(*it);
        }
        voices_.erase(it);
    }
    collectRetired(done);
}

void Mixer::dropFinished() {
    std::vector<std::shared_ptr<Voice>> done;
    std::lock_guard lock(mutex_);
    collectRetired(done);
}

void Mixer::collectRetired(std::vector<std::shared_ptr<Voice>>& done) {
    for (auto& voice : retired_)
        if (!voice->audible()) done.push_back(std::move(voice));
    std::erase(retired_, nullptr);
}

void Mixer::render(float* out, int frames) {
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * kOutputChannels, 0.0f);
    std::lock_guard lock(mutex_.mutex_);
    bool any = false;
    for (const auto* list : {&voices_, &retired_}) {
        for (const auto& voice : *list) {
            if (!voice->audible()) continue;
            voice->render(out, frames);
            any = true;
        }
    }
    if (!any) return;
    for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(frames) * kOutputChannels; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}

} // namespace media::detail
