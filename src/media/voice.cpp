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

// What must be decoded from a play's start on before a real-time play starts to sound: enough that the
// decoding thread, which keeps two seconds ahead once it runs, is never overtaken right after the start.
constexpr double kStartSeconds = 0.25;

// Feeds of four kFeedFrames through a new stretcher before it is used: enough for its buffers to reach
// their working size at any tempo.
constexpr int kStretchWarmUpFeeds = 4;

// The most a stretcher gives for one feed beyond feed / tempo: the sequences it finishes at once.
constexpr std::int64_t kStretchBurstFrames = 8192;

} // namespace

Voice::Voice(int mixRate, std::shared_ptr<ResamplerPool> pool, bool realTime)
    : mixRate_(mixRate), realTime_(realTime),
      pool_(pool ? std::move(pool) : std::make_shared<ResamplerPool>()) {}

Voice::~Voice() {
    pool_->give(std::move(resampler_));
}

void Voice::setPcm(std::shared_ptr<const Pcm> pcm) {
    fadeOut();
    pcm_ = std::move(pcm);
    state_ = State::Stopped;
    atEnd_ = false;
    configureResampler();
    configureStretch();
    reserveBuffers();
    reanchor(0);
}

void Voice::replacePcm(std::shared_ptr<const Pcm> pcm) {
    if (!pcm) {
        setPcm(nullptr);
        return;
    }
    const bool playing = state_ == State::Playing;
    const double pos = position();
    fadeOut();
    pcm_ = std::move(pcm);
    configureResampler();
    configureStretch();
    reserveBuffers();
    reanchor(std::clamp(pos, 0.0, static_cast<double>(length())));
    if (playing) {
        armSilence();
        fadeIn_ = anchor_ > 0;
        started_ = false;
    }
    cue();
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

// Tells a streamed source where reading goes on, so that it is decoded by the time a play needs it.
void Voice::cue() {
    if (pcm_) pcm_->cue(feed_);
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
        fadeOut();
        state_ = State::Stopped;
        atEnd_ = true;
        return;
    }
    fadeOut();
    reanchor(pos);
    armSilence();
    fadeIn_ = pos > 0;
    started_ = false;
    state_ = State::Playing;
    atEnd_ = false;
    cue();
}

void Voice::pause() {
    if (state_ != State::Playing) return;
    fadeOut();
    reanchor(position());
    state_ = State::Paused;
    cue();
}

void Voice::stop() {
    if (state_ == State::Stopped) return;
    fadeOut();
    reanchor(position());
    state_ = State::Stopped;
    cue();
}

void Voice::seek(double frame) {
    frame = std::clamp(frame, 0.0, static_cast<double>(length()));
    fadeOut();
    reanchor(frame);
    if (state_ == State::Playing) {
        armSilence();
        fadeIn_ = frame > 0;
        started_ = false;
    }
    atEnd_ = false;
    cue();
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
    fadeOut();
    tempo_ = tempo;
    configureStretch();
    reserveBuffers();
    reanchor(pos);
    if (state_ == State::Playing) started_ = false;
    cue();
}

// A voice keeps its resampler while the rates and channels stay; any other goes back to the pool.
void Voice::configureResampler() {
    const bool needed = pcm_ && pcm_->sampleRate != mixRate_;
    if (resampler_ &&
        (!needed || resampler_->fromRate() != pcm_->sampleRate || resampler_->channels() != pcm_->channels))
        pool_->give(std::move(resampler_));
    if (needed && !resampler_) resampler_ = pool_->take(pcm_->sampleRate, mixRate_, pcm_->channels);
}

// A voice keeps its stretcher while the rate, the channels and the tempo stay (a lesson opened at slow
// speed after another): making one, with its buffers grown to their working size, costs a millisecond or
// two, spent under the mixer's lock.
void Voice::configureStretch() {
    if (tempo_ == 1.0 || !pcm_) {
        stretch_.reset();
        return;
    }
    if (stretch_ && stretchRate_ == pcm_->sampleRate && stretchChannels_ == pcm_->channels &&
        stretchTempo_ == tempo_) {
        stretch_->clear();
        return;
    }
    stretch_ = std::make_unique<soundtouch::SoundTouch>();
    stretchRate_ = pcm_->sampleRate;
    stretchChannels_ = pcm_->channels;
    stretchTempo_ = tempo_;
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
    // Its own buffers grow to their working size here, not on the output thread.
    std::vector<float> warm(static_cast<std::size_t>(4 * kFeedFrames * pcm_->channels), 0.0f);
    for (int i = 0; i < kStretchWarmUpFeeds; ++i) {
        stretch_->putSamples(warm.data(), static_cast<unsigned>(4 * kFeedFrames));
        while (stretch_->receiveSamples(warm.data(), static_cast<unsigned>(4 * kFeedFrames)) > 0) {
        }
    }
    stretch_->clear();
}

// Every buffer of the way from the source to the mix, at the largest one feed can ask for.
void Voice::reserveBuffers() {
    if (!pcm_) return;
    const auto channels = static_cast<std::size_t>(pcm_->channels);
    samples_.resize(static_cast<std::size_t>(kFeedFrames) * channels);
    source_.resize(static_cast<std::size_t>(kFeedFrames) * channels);
    const auto stretched =
        static_cast<std::size_t>(std::ceil(static_cast<double>(kFeedFrames) / tempo_)) + kStretchBurstFrames;
    stretched_.reserve(stretched * channels);
    const auto resampled =
        static_cast<std::size_t>(std::ceil(static_cast<double>(stretched) * mixRate_ / pcm_->sampleRate)) +
        1024 + 1;
    resampled_.reserve(resampled * channels);
    pending_.reserve(resampled * channels);
}

// The source frame the current play is heard up to: the end, or the end mark it falls silent at.
std::int64_t Voice::heardLimit() const {
    const std::int64_t limit = length();
    return silenceAt_ ? std::min<std::int64_t>(limit, static_cast<std::int64_t>(std::ceil(*silenceAt_)))
                      : limit;
}

// Takes the next kFeedFrames frames of the source through the stretcher and the resampler into pending_.
// False, with nothing changed, when a real-time voice finds them not decoded yet.
bool Voice::produce() {
    const int channels = pcm_->channels;
    // Only the frames before the limit are read from the source (a stream decodes nothing past it).
    const std::int64_t heard = std::clamp<std::int64_t>(heardLimit() - feed_, 0, kFeedFrames);
    if (heard > 0) {
        if (pcm_->available(feed_, heard) < heard) {
            if (realTime_) return false;
            pcm_->waitAvailable(feed_, heard);
        }
        pcm_->readAvailable(feed_, heard, samples_.data());
    }
    const auto heardSamples = static_cast<std::size_t>(heard * channels);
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
        if (count > 0) resample();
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
    return true;
}

// The gain of the output frame `outputFrame` of the current play, at source position `position`: the
// volume, the fade-out that ends at the end mark, the fade-in of a play started inside the source.
float Voice::gainAt(double position, std::int64_t outputFrame) const {
    float gain = gain_;
    if (silenceAt_) {
        const double fade = kFadeFrames * increment();
        gain *= static_cast<float>(std::clamp((*silenceAt_ - position) / fade, 0.0, 1.0));
    }
    if (fadeIn_ && outputFrame < kFadeFrames)
        gain *= static_cast<float>(static_cast<double>(outputFrame) / kFadeFrames);
    return gain;
}

// What the play would sound next, faded out over kFadeFrames output frames, is kept to be mixed in after
// the play has halted; what is left of an earlier fade-out is added to it. Nothing of the position moves.
void Voice::fadeOut() {
    std::array<float, 2 * kFadeFrames> fade{};
    for (int k = tailRead_; k < tailLength_; ++k) {
        fade[static_cast<std::size_t>(2 * (k - tailRead_))] = tail_[static_cast<std::size_t>(2 * k)];
        fade[static_cast<std::size_t>(2 * (k - tailRead_) + 1)] = tail_[static_cast<std::size_t>(2 * k + 1)];
    }
    int length = tailLength_ - tailRead_;
    if (state_ == State::Playing && started_ && pcm_) {
        const auto len = static_cast<double>(this->length());
        const int channels = pcm_->channels;
        const auto frameSize = static_cast<std::size_t>(channels);
        for (int k = 0; k < kFadeFrames; ++k) {
            const double pos = anchor_ + advanced(rendered_ + k);
            if (pos >= len) break;
            if (pending_.size() - pendingRead_ < frameSize && !produce()) break;
            if (pending_.size() - pendingRead_ < frameSize) break;
            const float* frame = pending_.data() + pendingRead_;
            pendingRead_ += frameSize;
            const float gain =
                gainAt(pos, rendered_ + k) * static_cast<float>(kFadeFrames - 1 - k) / kFadeFrames;
            fade[static_cast<std::size_t>(2 * k)] += frame[0] * gain;
            fade[static_cast<std::size_t>(2 * k + 1)] += frame[channels - 1] * gain;
            length = std::max(length, k + 1);
        }
    }
    tail_ = fade;
    tailLength_ = length;
    tailRead_ = 0;
}

void Voice::reachEnd() {
    reanchor(static_cast<double>(length()));
    state_ = State::Stopped;
    atEnd_ = true;
    ++endCount_;
}

void Voice::render(float* out, int frames) {
    for (int i = 0; i < frames && tailRead_ < tailLength_; ++i, ++tailRead_) {
        out[2 * i] += tail_[static_cast<std::size_t>(2 * tailRead_)];
        out[2 * i + 1] += tail_[static_cast<std::size_t>(2 * tailRead_ + 1)];
    }
    if (state_ != State::Playing || !pcm_) return;
    const auto len = static_cast<double>(length());
    const int channels = pcm_->channels;
    const auto frameSize = static_cast<std::size_t>(channels);
    if (!started_) {
        // A real-time play sounds once its start is decoded; until then it rests at its anchor, silent.
        const std::int64_t wanted = std::clamp<std::int64_t>(
            heardLimit() - feed_, 0, static_cast<std::int64_t>(kStartSeconds * sourceRate()));
        if (realTime_ && wanted > 0 && pcm_->available(feed_, wanted) < wanted) return;
        started_ = true;
    }
    int feeds = 0;
    for (int i = 0; i < frames; ++i) {
        const double pos = anchor_ + advanced(rendered_);
        if (pos >= len) {
            reachEnd();
            return;
        }
        while (pending_.size() - pendingRead_ < frameSize && feeds < kMaxFeedsPerBlock) {
            // Not decoded yet (storage slower than the sound): the play holds where it is, silent.
            if (!produce()) return;
            ++feeds;
        }
        if (pending_.size() - pendingRead_ >= frameSize) {
            const float* frame = pending_.data() + pendingRead_;
            pendingRead_ += frameSize;
            const float gain = gainAt(pos, rendered_);
            out[2 * i] += frame[0] * gain;
            out[2 * i + 1] += frame[channels - 1] * gain;
        }
        ++rendered_;
    }
    if (position() >= len) reachEnd();
}

} // namespace media::detail
