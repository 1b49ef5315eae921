// Sounds made in memory for the voice tests: a pure tone, and a sound "decoded" only up to a mark the test
// moves, as a stream on slow storage is.
#pragma once

#include "media/pcm.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace media_test {

// A mono tone of `seconds` at `rate` frames per second, at about half of full scale.
inline std::shared_ptr<media::detail::WholePcm> toneSamples(double seconds, int rate, double freq) {
    auto pcm = std::make_shared<media::detail::WholePcm>();
    pcm->sampleRate = rate;
    pcm->channels = 1;
    const auto frames = static_cast<std::size_t>(seconds * rate);
    for (std::size_t i = 0; i < frames; ++i)
        pcm->samples.push_back(static_cast<std::int16_t>(
            16000 * std::sin(2 * std::numbers::pi * freq * static_cast<double>(i) / rate)));
    return pcm;
}

// A sound whose frames are decoded up to `decodedUntil` only.
class GatedPcm final : public media::detail::Pcm {
public:
    explicit GatedPcm(std::shared_ptr<const media::detail::WholePcm> whole) : whole_(std::move(whole)) {
        sampleRate = whole_->sampleRate;
        channels = whole_->channels;
    }
    std::int64_t frames() const override { return whole_->frames(); }
    void read(std::int64_t first, std::int64_t count, std::int16_t* out) const override {
        whole_->read(first, count, out);
    }
    std::int64_t available(std::int64_t first, std::int64_t count) const override {
        if (first >= frames()) return count;
        return std::clamp<std::int64_t>(decodedUntil - first, 0, count);
    }

    std::int64_t decodedUntil = 0;

private:
    std::shared_ptr<const media::detail::WholePcm> whole_;
};

} // namespace media_test
