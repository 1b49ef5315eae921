#include "media/voice.h"

#include <SoundTouch.h>
#include <algorithm>
#include <cmath>

namespace media::detail {

namespace {

// Source frames handed to the stretcher at a time: small enough that one device block never waits for a
// long stretch of processing.
constexpr std::int64_t kFeedFrames = 1024;

// Catmull-Rom interpolation between b and c at t in [0, 1).
float cubic(float a, float b, float c, float d, float t) {
    return b + 0.5f * t * (c - a + t * (2.0f * a - 5.0f * b + 4.0f * c - d + t * (3.0f * (b - c) + d - a)));
}

} // namespace

Voice::Voice(int mixRate) : mixRate_(mixRate) {}

Voice::~Voice() = default;

void Voice::setPcm(std::shared_ptr<const Pcm> pcm) {
    pcm_ = std::move(pcm);
    state_ = State::Stopped;
    atEnd_ = false;
    configureStretch();
    reanchor(0);
}

double Voice::increment() const {
    return static_cast<double>(sourceRate()) / mixRate_ * tempo_;
}

// Multiplied before dividing, so that whole numbers of source frames come out exact (480 frames at 48 kHz
// of a 44.1 kHz source are exactly 441).
double Voice::advanced(std::int64_t outputFrames) const {
    return static_cast<double>(outputFrames) * sourceRate() * tempo_ / mixRate_;
}

double Voice::position() const {
    const double pos = anchor_ + advanced(rendered_);
    return std::min(pos, static_cast<double>(length()));
}

void Voice::reanchor(double frame) {
    anchor_ = frame;
    rendered_ = 0;
    feed_ = static_cast<std::int64_t>(std::floor(frame));
    flushed_ = false;
    if (stretch_) stretch_->clear();
}

void Voice::play() {
    if (!pcm_) return;
    const double pos = position();
    if (pos >= static_cast<double>(length())) {
        state_ = State::Stopped;
        atEnd_ = true;
        return;
    }
    reanchor(pos);
    state_ = State::Playing;
    atEnd_ = false;
}

void Voice::pause() {
    if (state_ != State::Playing) return;
    reanchor(position());
    state_ = State::Paused;
}

void Voice::stop() {
    if (state_ == State::Stopped) return;
    reanchor(position());
    state_ = State::Stopped;
}

void Voice::seek(double frame) {
    frame = std::clamp(frame, 0.0, static_cast<double>(length()));
    reanchor(frame);
    atEnd_ = false;
}

void Voice::setTempo(double tempo) {
    if (tempo == tempo_) return;
    const double pos = position();
    tempo_ = tempo;
    configureStretch();
    reanchor(pos);
}

void Voice::configureStretch() {
    if (tempo_ == 1.0 || !pcm_) {
        stretch_.reset();
        return;
    }
    stretch_ = std::make_unique<soundtouch::SoundTouch>();
    stretch_->setSampleRate(static_cast<unsigned>(pcm_->sampleRate));
    stretch_->setChannels(static_cast<unsigned>(pcm_->channels));
    // Speech settings: a full search for the best overlap (quick seek off keeps vowels clean), short
    // sequences so syllables are not doubled, a narrow seek window and a short overlap.
    stretch_->setSetting(SETTING_USE_QUICKSEEK, 0);
    stretch_->setSetting(SETTING_USE_AA_FILTER, 1);
    stretch_->setSetting(SETTING_SEQUENCE_MS, 40);
    stretch_->setSetting(SETTING_SEEKWINDOW_MS, 15);
    stretch_->setSetting(SETTING_OVERLAP_MS, 8);
    // The rate converts the source's sample rate to the mixer's; the tempo changes the speed only.
    stretch_->setRate(static_cast<double>(pcm_->sampleRate) / mixRate_);
    stretch_->setTempo(tempo_);
}

float Voice::sampleAt(std::int64_t frame, int channel) const {
    frame = std::clamp<std::int64_t>(frame, 0, length() - 1);
    const int ch = pcm_->channels == 2 ? channel : 0;
    return static_cast<float>(pcm_->samples[static_cast<std::size_t>(frame * pcm_->channels + ch)]) /
           32768.0f;
}

void Voice::addFrame(float* out, float left, float right) const {
    out[0] += left * gain_;
    out[1] += right * gain_;
}

void Voice::reachEnd() {
    reanchor(static_cast<double>(length()));
    state_ = State::Stopped;
    atEnd_ = true;
    ++endCount_;
}

void Voice::render(float* out, int frames) {
    if (state_ != State::Playing || !pcm_) return;
    if (stretch_) {
        renderStretched(out, frames);
    } else {
        renderDirect(out, frames);
    }
}

void Voice::renderDirect(float* out, int frames) {
    const std::int64_t len = length();
    const double inc = increment();
    if (inc == 1.0 && anchor_ == std::floor(anchor_)) {
        // Same rate as the mixer: frames are copied as they are.
        const std::int64_t start = static_cast<std::int64_t>(anchor_) + rendered_;
        const std::int64_t n = std::clamp<std::int64_t>(len - start, 0, frames);
        for (std::int64_t k = 0; k < n; ++k) {
            addFrame(out + 2 * k, sampleAt(start + k, 0), sampleAt(start + k, 1));
        }
        rendered_ += n;
        if (start + n >= len) reachEnd();
        return;
    }
    for (int i = 0; i < frames; ++i) {
        const double p = anchor_ + advanced(rendered_);
        if (p >= static_cast<double>(len)) break;
        const auto i0 = static_cast<std::int64_t>(std::floor(p));
        const auto t = static_cast<float>(p - static_cast<double>(i0));
        float lr[2];
        for (int ch = 0; ch < 2; ++ch) {
            lr[ch] =
                cubic(sampleAt(i0 - 1, ch), sampleAt(i0, ch), sampleAt(i0 + 1, ch), sampleAt(i0 + 2, ch), t);
        }
        addFrame(out + 2 * i, lr[0], lr[1]);
        ++rendered_;
    }
    if (position() >= static_cast<double>(len)) reachEnd();
}

void Voice::renderStretched(float* out, int frames) {
    const std::int64_t len = length();
    const int channels = pcm_->channels;
    if (buffer_.size() < static_cast<std::size_t>(std::max<std::int64_t>(frames, kFeedFrames) * channels)) {
        buffer_.resize(static_cast<std::size_t>(std::max<std::int64_t>(frames, kFeedFrames) * channels));
    }
    int done = 0;
    while (done < frames) {
        if (position() >= static_cast<double>(len)) {
            reachEnd();
            return;
        }
        const unsigned got = stretch_->receiveSamples(buffer_.data(), static_cast<unsigned>(frames - done));
        if (got > 0) {
            for (unsigned k = 0; k < got; ++k) {
                const float* frame = buffer_.data() + static_cast<std::size_t>(k) * channels;
                addFrame(out + 2 * done, frame[0], frame[channels - 1]);
                ++done;
                ++rendered_;
                if (position() >= static_cast<double>(len)) {
                    reachEnd();
                    return;
                }
            }
            continue;
        }
        if (feed_ < len) {
            const std::int64_t n = std::min(kFeedFrames, len - feed_);
            const std::int16_t* src = pcm_->samples.data() + feed_ * channels;
            for (std::int64_t k = 0; k < n * channels; ++k)
                buffer_[static_cast<std::size_t>(k)] = src[k] / 32768.0f;
            stretch_->putSamples(buffer_.data(), static_cast<unsigned>(n));
            feed_ += n;
            continue;
        }
        if (!flushed_) {
            stretch_->flush();
            flushed_ = true;
            continue;
        }
        // The stretcher is drained: silence until the position reaches the end.
        ++done;
        ++rendered_;
    }
    if (position() >= static_cast<double>(len)) reachEnd();
}

} // namespace media::detail
