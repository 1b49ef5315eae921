#include "media/voice.h"

#include <SoundTouch.h>
#include <algorithm>
#include <cmath>

namespace media::detail {

namespace {

// Source frames taken into the stretcher and the resampler at a time: small enough that one device block
// never waits for a long stretch of processing.
constexpr std::int64_t kFeedFrames = 512;

// Feeds of the source that one device block may take: a few at the stretcher's start-up, at most one
// after that. A way that gives nothing (it could not be set up) leaves the rest of the block silent
// rather than hold up the device.
constexpr int kMaxFeedsPerBlock = 32;

// Output frames over which a play fades out as it reaches its end mark, and fades in when it starts inside
// the source (1 ms at 48 kHz): no click, and nothing of the source past the mark.
constexpr double kFadeFrames = 48;

} // namespace

Voice::Voice(int mixRate, std::shared_ptr<ResamplerPool> pool)
    : mixRate_(mixRate), pool_(pool ? std::move(pool) : std::make_shared<ResamplerPool>()) {}

Voice::~Voice() {
    pool_->give(std::move(resampler_));
}

void Voice::setPcm(std::shared_ptr<const Pcm> pcm) {
    pcm_ = std::move(pcm);
    state_ = State::Stopped;
    atEnd_ = false;
    configureResampler();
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
    skip_ = std::llround((frame - static_cast<double>(feed_)) / increment());
    pending_.clear();
    pendingRead_ = 0;
    if (stretch_) stretch_->clear();
    if (resampler_) resampler_->restart();
}

// A play falls silent at the end mark when it starts before it.
void Voice::armSilence() {
    silenceAt_.reset();
    if (!endMark_) return;
    const double mark = *endMark_ * sourceRate();
    if (anchor_ < mark) silenceAt_ = mark;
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
    armSilence();
    fadeIn_ = pos > 0;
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
    if (state_ == State::Playing) {
        armSilence();
        fadeIn_ = frame > 0;
    }
    atEnd_ = false;
}

void Voice::setEndMark(std::optional<double> seconds) {
    endMark_ = seconds;
    silenceAt_.reset();
    if (state_ != State::Playing || !endMark_) return;
    const double mark = *endMark_ * sourceRate();
    if (position() < mark) silenceAt_ = mark;
}

void Voice::setTempo(double tempo) {
    if (tempo == tempo_) return;
    const double pos = position();
    tempo_ = tempo;
    configureStretch();
    reanchor(pos);
}

// A voice keeps its resampler while the rates and channels stay; any other goes back to the pool.
void Voice::configureResampler() {
    const bool needed = pcm_ && pcm_->sampleRate != mixRate_;
    if (resampler_ &&
        (!needed || resampler_->fromRate() != pcm_->sampleRate || resampler_->channels() != pcm_->channels))
        pool_->give(std::move(resampler_));
    if (needed && !resampler_) resampler_ = pool_->take(pcm_->sampleRate, mixRate_, pcm_->channels);
}

void Voice::configureStretch() {
    if (tempo_ == 1.0 || !pcm_) {
        stretch_.reset();
        return;
    }
    stretch_ = std::make_unique<soundtouch::SoundTouch>();
    // The stretcher works on the source as recorded, so its windows are the milliseconds they are meant
    // to be whatever the file's rate.
    stretch_->setSampleRate(static_cast<unsigned>(pcm_->sampleRate));
    stretch_->setChannels(static_cast<unsigned>(pcm_->channels));
    // Speech settings: a full search for the best overlap (quick seek off keeps vowels clean), short
    // sequences so syllables are not doubled, a narrow seek window and a short overlap.
    stretch_->setSetting(SETTING_USE_QUICKSEEK, 0);
    stretch_->setSetting(SETTING_SEQUENCE_MS, 40);
    stretch_->setSetting(SETTING_SEEKWINDOW_MS, 15);
    stretch_->setSetting(SETTING_OVERLAP_MS, 8);
    stretch_->setTempo(tempo_);
}

// Takes the next kFeedFrames frames of the source through the stretcher and the resampler into pending_.
void Voice::produce() {
    const int channels = pcm_->channels;
    std::int64_t limit = length();
    if (silenceAt_) limit = std::min<std::int64_t>(limit, static_cast<std::int64_t>(std::ceil(*silenceAt_)));
    // Only the frames before the limit are read from the source (a stream decodes nothing past it).
    const std::int64_t heard = std::clamp<std::int64_t>(limit - feed_, 0, kFeedFrames);
    const auto heardSamples = static_cast<std::size_t>(heard * channels);
    samples_.resize(heardSamples);
    if (heard > 0) pcm_->read(feed_, heard, samples_.data());
    source_.resize(static_cast<std::size_t>(kFeedFrames * channels));
    for (std::size_t i = 0; i < source_.size(); ++i)
        source_[i] = i < heardSamples ? samples_[i] / 32768.0f : 0.0f;
    feed_ += kFeedFrames;

    const float* data = source_.data();
    std::size_t count = kFeedFrames;
    auto stretch = [&] {
        stretch_->putSamples(data, static_cast<unsigned>(count));
        stretched_.clear();
        float block[1024];
        const unsigned room = static_cast<unsigned>(1024 / channels);
        for (unsigned got; (got = stretch_->receiveSamples(block, room)) > 0;)
            stretched_.insert(stretched_.end(), block, block + got * channels);
        data = stretched_.data();
        count = stretched_.size() / static_cast<std::size_t>(channels);
    };
    auto resample = [&] {
        count = resampler_->convert(data, count, resampled_);
        data = resampled_.data();
    };
    if (stretch_) stretch();
    if (resampler_) {
        resample();
    } else if (pcm_->sampleRate != mixRate_) {
        count = 0; // no way to the mix rate: silent rather than at the wrong pitch
    }

    std::size_t first = 0;
    if (skip_ > 0) {
        first = static_cast<std::size_t>(std::min<std::int64_t>(skip_, static_cast<std::int64_t>(count)));
        skip_ -= static_cast<std::int64_t>(first);
    }
    if (pendingRead_ > 0 && pendingRead_ == pending_.size()) {
        pending_.clear();
        pendingRead_ = 0;
    }
    pending_.insert(pending_.end(), data + first * channels, data + count * channels);
}

void Voice::reachEnd() {
    reanchor(static_cast<double>(length()));
    state_ = State::Stopped;
    atEnd_ = true;
    ++endCount_;
}

void Voice::render(float* out, int frames) {
    if (state_ != State::Playing || !pcm_) return;
    const auto len = static_cast<double>(length());
    const int channels = pcm_->channels;
    const auto frameSize = static_cast<std::size_t>(channels);
    const double fade = kFadeFrames * increment();
    int feeds = 0;
    for (int i = 0; i < frames; ++i) {
        const double pos = anchor_ + advanced(rendered_);
        if (pos >= len) {
            reachEnd();
            return;
        }
        while (pending_.size() - pendingRead_ < frameSize && feeds < kMaxFeedsPerBlock) {
            produce();
            ++feeds;
        }
        if (pending_.size() - pendingRead_ >= frameSize) {
            const float* frame = pending_.data() + pendingRead_;
            pendingRead_ += frameSize;
            float gain = gain_;
            if (silenceAt_) gain *= static_cast<float>(std::clamp((*silenceAt_ - pos) / fade, 0.0, 1.0));
            if (fadeIn_) {
                gain *= static_cast<float>(std::min(static_cast<double>(rendered_) / kFadeFrames, 1.0));
                fadeIn_ = static_cast<double>(rendered_ + 1) < kFadeFrames;
            }
            out[2 * i] += frame[0] * gain;
            out[2 * i + 1] += frame[channels - 1] * gain;
        }
        ++rendered_;
    }
    if (position() >= len) reachEnd();
}

} // namespace media::detail
