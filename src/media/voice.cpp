#include "media/voice.h"

#include <SoundTouch.h>
#include <algorithm>
#include <cmath>
#include <limits>

namespace media::detail {

namespace {

// Feeds of the source that one device block may take: a few at the stretcher's start-up, at most one
// after that. A way that gives nothing (it could not be set up) leaves the rest of the block silent
// rather than hold up the device.
constexpr int kMaxFeedsPerBlock = 32;

// What must be decoded from a play's start on before a real-time play starts to sound: enough that the
// decoding thread, which keeps two seconds ahead once it runs, is never overtaken right after the start.
constexpr double kStartSeconds = 0.25;

// The stretcher's speech settings, in milliseconds of the source: its sequences, the window in which it
// seeks the best overlap, and the overlap.
constexpr int kSequenceMs = 40;
constexpr int kSeekWindowMs = 15;
constexpr int kOverlapMs = 8;

// The most a stretcher gives for one feed beyond feed / tempo: the sequences it finishes at once.
constexpr std::int64_t kStretchBurstFrames = 8192;

// How far past what it gives the resampler reads: its filter's half, which libsoxr's high-quality filter
// keeps within about 6 ms of the source (the most, at 11,025 Hz to 48 kHz), with room to spare.
constexpr double kResamplerReadsAheadSeconds = 0.01;

// How far past what it gives the stretcher reads: a sequence and its seek window and overlap (40, 15 and
// 8 ms, below), with room to spare.
constexpr double kStretchReadsAheadSeconds = 0.1;

} // namespace

// --- Chain ---

Chain::Chain(int sourceRate, int channels, int mixRate, double tempo)
    : sourceRate_(sourceRate), channels_(channels), mixRate_(mixRate), tempo_(tempo) {
    const auto width = static_cast<std::size_t>(channels);
    samples_.resize(static_cast<std::size_t>(kFeedFrames) * width);
    source_.resize(static_cast<std::size_t>(kFeedFrames) * width);
    if (tempo != 1.0) {
        stretch_ = std::make_unique<soundtouch::SoundTouch>();
        // The stretcher works on the source as recorded, so its windows are the milliseconds they are meant
        // to be whatever the file's rate.
        stretch_->setSampleRate(static_cast<unsigned>(sourceRate));
        stretch_->setChannels(static_cast<unsigned>(channels));
        // Speech settings: a full search for the best overlap (quick seek off keeps vowels clean), short
        // sequences so syllables are not doubled, a narrow seek window and a short overlap.
        stretch_->setSetting(SETTING_USE_QUICKSEEK, 0);
        stretch_->setSetting(SETTING_SEQUENCE_MS, kSequenceMs);
        stretch_->setSetting(SETTING_SEEKWINDOW_MS, kSeekWindowMs);
        stretch_->setSetting(SETTING_OVERLAP_MS, kOverlapMs);
        stretch_->setTempo(tempo);
        // Its buffers grow to their working size here, not on the output thread. They are sized by time in
        // the source: before it makes a sequence it holds a sequence's skip at the tempo and an overlap (a
        // whole sequence when that is longer) and a seek window, and at most a feed more. It is fed that
        // much as a voice feeds it, then a skip and two feeds at once: its first sequence is a short one
        // that skips less, and what it holds after that takes its input, and its output in the sequences
        // it makes of it, past what any one feed does. Each of those few sequences costs a search for the
        // best overlap; it is fed no more than they need.
        const double skipMs = tempo * (kSequenceMs - kOverlapMs);
        const double holdsMs = std::max(skipMs + kOverlapMs, double{kSequenceMs}) + kSeekWindowMs;
        const auto frames = [&](double ms) {
            return static_cast<std::int64_t>(std::ceil(ms / 1000.0 * sourceRate));
        };
        const std::int64_t holds = frames(holdsMs);
        const std::int64_t piece = holds % kFeedFrames + frames(skipMs) + 2 * kFeedFrames;
        std::vector<float> warm(static_cast<std::size_t>(piece) * width, 0.0f);
        for (std::int64_t i = 0; i < holds / kFeedFrames; ++i)
            stretch_->putSamples(warm.data(), static_cast<unsigned>(kFeedFrames));
        stretch_->putSamples(warm.data(), static_cast<unsigned>(piece));
        while (stretch_->receiveSamples(warm.data(), static_cast<unsigned>(piece)) > 0) {
        }
        stretch_->clear();
    }
    if (sourceRate != mixRate) resampler_ = Resampler::create(sourceRate, mixRate, channels);
    // Every buffer at the largest one feed can ask for.
    const auto stretched =
        static_cast<std::size_t>(std::ceil(static_cast<double>(kFeedFrames) / tempo)) + kStretchBurstFrames;
    stretched_.reserve(stretched * width);
    const auto resampled =
        static_cast<std::size_t>(std::ceil(static_cast<double>(stretched) * mixRate / sourceRate)) + 1024 +
        64;
    resampled_.reserve(resampled * width);
    pending_.reserve((resampled + static_cast<std::size_t>(kAheadFrames)) * width);
}

Chain::~Chain() = default;

std::int64_t Chain::readsAhead() const {
    double seconds = 0;
    if (stretch_) seconds += kStretchReadsAheadSeconds;
    if (resampler_) seconds += kResamplerReadsAheadSeconds;
    return static_cast<std::int64_t>(std::ceil(seconds * sourceRate_));
}

void Chain::restart() {
    if (stretch_) stretch_->clear();
    if (resampler_) resampler_->restart();
}

std::size_t Chain::convert(const float*& output) {
    const float* data = source_.data();
    std::size_t count = kFeedFrames;
    if (stretch_) {
        stretch_->putSamples(data, static_cast<unsigned>(count));
        stretched_.clear();
        float block[1024];
        const unsigned room = static_cast<unsigned>(1024 / channels_);
        for (unsigned got; (got = stretch_->receiveSamples(block, room)) > 0;)
            stretched_.insert(stretched_.end(), block, block + got * static_cast<unsigned>(channels_));
        data = stretched_.data();
        count = stretched_.size() / static_cast<std::size_t>(channels_);
    }
    if (resampler_) {
        if (count > 0) {
            count = resampler_->convert(data, count, resampled_);
            data = resampled_.data();
        }
    } else if (sourceRate_ != mixRate_) {
        count = 0; // no way to the mix rate: silent rather than at the wrong pitch
    }
    output = data;
    return count;
}

std::unique_ptr<Chain> ChainPool::take(int sourceRate, int channels, int mixRate, double tempo) {
    {
        std::lock_guard lock(mutex_);
        const auto found = std::find_if(idle_.begin(), idle_.end(), [&](const std::unique_ptr<Chain>& c) {
            return c->fits(sourceRate, channels, mixRate, tempo);
        });
        if (found != idle_.end()) {
            std::unique_ptr<Chain> chain = std::move(*found);
            idle_.erase(found);
            chain->restart();
            return chain;
        }
    }
    return std::make_unique<Chain>(sourceRate, channels, mixRate, tempo);
}

void ChainPool::give(std::unique_ptr<Chain> chain) {
    if (!chain) return;
    std::unique_ptr<Chain> oldest;
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(chain));
    if (idle_.size() > kIdleMost) {
        oldest = std::move(idle_.front());
        idle_.erase(idle_.begin());
    }
} // `oldest` goes after the lock

// --- Voice ---

namespace {

// The most the gain moves from one output frame to the next: a fade of kFadeFrames frames over the whole
// range, with room for rounding, so that the fades the voice makes itself are never held back.
constexpr float glideStep(int fadeFrames) {
    return 1.0f / static_cast<float>(fadeFrames) * 1.0001f;
}

} // namespace

static_assert(Chain::kAheadFrames > 48, "a fade-out is kept converted ahead");

Voice::Voice(int mixRate, std::shared_ptr<ChainPool> pool, bool realTime)
    : mixRate_(mixRate), realTime_(realTime), pool_(pool ? std::move(pool) : std::make_shared<ChainPool>()) {}

Voice::~Voice() {
    pool_->give(std::move(chain_));
}

// Puts the source and a chain for it at the voice's tempo in place; what they replace is handed back.
Voice::Released Voice::adopt(std::shared_ptr<const Pcm> pcm, std::unique_ptr<Chain> chain) {
    Released released;
    released.pcm = std::move(pcm_);
    pcm_ = std::move(pcm);
    if (!pcm_) {
        released.chain = std::move(chain_);
    } else if (chain) {
        released.chain = std::move(chain_);
        chain_ = std::move(chain);
    } else if (!chain_ || !chain_->fits(pcm_->sampleRate, pcm_->channels, mixRate_, tempo_)) {
        released.chain = std::move(chain_);
        chain_ = pool_->take(pcm_->sampleRate, pcm_->channels, mixRate_, tempo_);
    }
    return released;
}

Voice::Released Voice::setPcm(std::shared_ptr<const Pcm> pcm, std::unique_ptr<Chain> chain) {
    fadeOut();
    Released released = adopt(std::move(pcm), std::move(chain));
    state_ = State::Stopped;
    phase_ = Phase::Resting;
    ticket_ = 0;
    atEnd_ = false;
    reanchor(0);
    return released;
}

Voice::Released Voice::switchPcm(std::shared_ptr<const Pcm> pcm, std::unique_ptr<Chain> chain) {
    if (!pcm) return setPcm(nullptr);
    const double pos = position();
    const int rate = sourceRate();
    fadeOut();
    Released released = adopt(std::move(pcm), std::move(chain));
    // The same second of the new recording (the same frame at the same rate).
    const double at = rate == sourceRate() ? pos : pos * sourceRate() / rate;
    reanchor(std::clamp(at, 0.0, static_cast<double>(length())));
    if (state_ == State::Playing) startPlay(ticket_);
    return released;
}

double Voice::increment() const {
    return static_cast<double>(sourceRate()) / mixRate_ * tempo_;
}

double Voice::fadeSourceFrames() const {
    return kFadeFrames * increment();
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

// Reading starts afresh at `frame`: nothing converted before is heard, and a streamed source is told where
// reading goes on, so that it is decoded by the time a play needs it.
void Voice::reanchor(double frame) {
    anchor_ = frame;
    rendered_ = 0;
    feed_ = static_cast<std::int64_t>(std::floor(frame));
    skip_ = std::llround((frame - static_cast<double>(feed_)) / increment());
    pendingRead_ = 0;
    if (chain_) {
        chain_->pending().clear();
        chain_->restart();
    }
    if (pcm_) pcm_->cue(feed_);
}

// The current play starts afresh where it is: what it sounded fades out as the new start fades in. A play
// that sounded waits for its sound again; one that waits for its file, or has lost it, goes on doing so.
void Voice::restartHere() {
    const double pos = position();
    fadeOut();
    reanchor(pos);
    fadeIn();
    if (phase_ == Phase::Sounding || phase_ == Phase::Stalling) phase_ = Phase::Resting;
}

// A play starts at the anchor: it falls silent at the end mark when it starts before it, it fades in unless
// it starts at the very start of the source, and it waits for its file's look.
void Voice::startPlay(std::uint64_t ticket) {
    armSilence();
    if (anchor_ > 0) {
        fadeIn();
    } else {
        heard_ = gainAt(anchor_);
    }
    ticket_ = ticket;
    phase_ = Phase::WaitingForFile;
}

// A play falls silent at the end mark when it starts before it.
void Voice::armSilence() {
    silenceAt_.reset();
    if (!endMark_) return;
    const double mark = *endMark_ * sourceRate();
    if (anchor_ < mark) silenceAt_ = mark;
}

void Voice::play(std::uint64_t ticket) {
    if (!pcm_) return;
    const double pos = position();
    fadeOut();
    if (pos >= static_cast<double>(length())) {
        state_ = State::Stopped;
        atEnd_ = true;
        return;
    }
    reanchor(pos);
    state_ = State::Playing;
    atEnd_ = false;
    startPlay(ticket);
}

void Voice::pause() {
    if (state_ != State::Playing) return;
    fadeOut();
    reanchor(position());
    state_ = State::Paused;
}

void Voice::stop() {
    if (state_ == State::Stopped) return;
    fadeOut();
    reanchor(position());
    state_ = State::Stopped;
}

void Voice::seek(double frame, std::uint64_t ticket) {
    frame = std::clamp(frame, 0.0, static_cast<double>(length()));
    fadeOut();
    reanchor(frame);
    if (state_ == State::Playing) startPlay(ticket);
    atEnd_ = false;
}

void Voice::markLost(std::uint64_t ticket) {
    if (state_ == State::Playing && ticket == ticket_ && phase_ == Phase::WaitingForFile)
        phase_ = Phase::Lost;
}

void Voice::setEndMark(std::optional<double> seconds) {
    endMark_ = seconds;
    if (state_ != State::Playing) {
        silenceAt_.reset();
        return;
    }
    const double pos = position();
    std::optional<double> silence;
    if (endMark_) {
        const double mark = *endMark_ * sourceRate();
        // Less than a fade ahead, the fade starts here and ends a fade later.
        if (pos < mark) silence = std::max(mark, pos + fadeSourceFrames());
    }
    // The chain was fed silence from the old mark on: a play that is to sound past it starts afresh here.
    const bool cutFed = silenceAt_ && feed_ > feedSilenceFrom(*silenceAt_);
    const bool later = silenceAt_ && (!silence || *silence > *silenceAt_);
    silenceAt_ = silence;
    if (cutFed && later) restartHere();
}

Voice::Released Voice::setTempo(double tempo, std::unique_ptr<Chain> chain) {
    if (tempo == tempo_) return {};
    const double pos = position();
    fadeOut();
    tempo_ = tempo;
    Released released;
    if (pcm_) {
        released = adopt(pcm_, std::move(chain));
        released.pcm.reset(); // the same source
    }
    reanchor(pos);
    if (state_ == State::Playing) {
        fadeIn();
        if (phase_ == Phase::Sounding || phase_ == Phase::Stalling) phase_ = Phase::Resting;
    }
    return released;
}

// The source frame from which on the chain is fed silence for a play that falls silent at `silence`: a
// stretcher reads ahead of what it gives (its seek window and overlap), so it is fed the source that far
// past, that what it gives before the mark is the source and never the cut.
std::int64_t Voice::feedSilenceFrom(double silence) const {
    return static_cast<std::int64_t>(std::ceil(silence)) + chain_->readsAhead();
}

// The source frame the current play is fed up to: the end, past the end mark it falls silent at, where
// decoding stopped early, or where the source was cut (its file changed).
std::int64_t Voice::heardLimit() const {
    std::int64_t limit = std::min({length(), pcm_->soundEnd(), pcm_->cutAt()});
    if (silenceAt_) limit = std::min(limit, feedSilenceFrom(*silenceAt_));
    return limit;
}

// Where a play stops to wait for its file: where the source was cut, as far ahead as a stretcher reads
// (its fade ends there). Infinity when the source is not cut.
double Voice::restAt() const {
    const std::int64_t cut = pcm_->cutAt();
    if (cut == Pcm::kNoCut) return std::numeric_limits<double>::infinity();
    return static_cast<double>(cut - (chain_ ? chain_->readsAhead() : 0));
}

// Takes the next kFeedFrames frames of the source through the chain into its pending frames. False, with
// nothing changed, when a real-time voice finds them not decoded yet.
bool Voice::produce() {
    Chain& chain = *chain_;
    const int channels = chain.channels();
    // Only the frames before the limit are read from the source (a stream decodes nothing past it).
    std::int64_t heard = std::clamp<std::int64_t>(heardLimit() - feed_, 0, Chain::kFeedFrames);
    if (heard > 0) {
        if (pcm_->available(feed_, heard) < heard) {
            if (realTime_) return false;
            pcm_->waitAvailable(feed_, heard);
            heard = std::clamp<std::int64_t>(pcm_->available(feed_, heard), 0, heard);
        }
        pcm_->readAvailable(feed_, heard, chain.samples());
    }
    const auto heardSamples = static_cast<std::size_t>(heard * channels);
    const std::int16_t* samples = chain.samples();
    float* source = chain.source();
    for (std::size_t i = 0; i < static_cast<std::size_t>(Chain::kFeedFrames * channels); ++i)
        source[i] = i < heardSamples ? samples[i] / 32768.0f : 0.0f;
    feed_ += Chain::kFeedFrames;

    const float* data = nullptr;
    const std::size_t count = chain.convert(data);
    std::size_t first = 0;
    if (skip_ > 0) {
        first = static_cast<std::size_t>(std::min<std::int64_t>(skip_, static_cast<std::int64_t>(count)));
        skip_ -= static_cast<std::int64_t>(first);
    }
    std::vector<float>& pending = chain.pending();
    if (pendingRead_ > 0) { // what was mixed goes; what is kept ahead moves to the front
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(pendingRead_));
        pendingRead_ = 0;
    }
    pending.insert(pending.end(), data + first * channels, data + count * channels);
    return true;
}

// Converts until `frames` frames are pending or the block's feeds are spent. False when a real-time voice
// finds the source not decoded that far yet.
bool Voice::topUp(std::size_t frames, int& feeds) {
    const std::size_t samples = frames * static_cast<std::size_t>(chain_->channels());
    while (chain_->pending().size() - pendingRead_ < samples && feeds < kMaxFeedsPerBlock) {
        if (!produce()) return false;
        ++feeds;
    }
    return true;
}

// The gain of the current play as the position moves on, as things stand: the volume, and the fade-out
// that ends at the end mark in force, where decoding stopped early or where the source was cut.
Voice::Shape Voice::shape() const {
    double silentFrom = std::numeric_limits<double>::infinity();
    if (silenceAt_) silentFrom = *silenceAt_;
    if (pcm_) {
        // Where decoding stopped, the source is cut: a stretcher gives the cut as far ahead as it reads.
        const std::int64_t end = std::min(pcm_->soundEnd(), pcm_->cutAt());
        if (end < length())
            silentFrom = std::min(silentFrom, static_cast<double>(end - (chain_ ? chain_->readsAhead() : 0)));
    }
    return Shape{gain_, silentFrom, 1.0 / fadeSourceFrames()};
}

float Voice::Shape::at(double position) const {
    const double left = (silentFrom - position) * perSourceFrame; // fades left before the silence
    if (left >= 1.0) return gain;
    return gain * static_cast<float>(std::max(left, 0.0));
}

float Voice::gainAt(double position) const {
    return shape().at(position);
}

// The next frame mixed starts a fade-in: it is silent, and the frames after it rise at a fade's pace.
void Voice::fadeIn() {
    heard_ = -glideStep(kFadeFrames);
}

// The gain of the next frame: `target`, reached at the pace of a fade at most from `heard`, which follows.
float Voice::glide(float target, float& heard) const {
    constexpr float step = glideStep(kFadeFrames);
    if (target != heard) heard = std::clamp(target, heard - step, heard + step);
    return heard;
}

// What the play would sound next, faded out over kFadeFrames output frames from the gain it has, is kept
// to be mixed in after the play has halted; what is left of an earlier fade-out is added to it. Nothing of
// the position moves.
void Voice::fadeOut() {
    std::array<float, 2 * kFadeFrames> fade{};
    for (int k = tailRead_; k < tailLength_; ++k) {
        fade[static_cast<std::size_t>(2 * (k - tailRead_))] = tail_[static_cast<std::size_t>(2 * k)];
        fade[static_cast<std::size_t>(2 * (k - tailRead_) + 1)] = tail_[static_cast<std::size_t>(2 * k + 1)];
    }
    int length = tailLength_ - tailRead_;
    const bool sounding = phase_ == Phase::Sounding || phase_ == Phase::Stalling;
    if (state_ == State::Playing && sounding && pcm_) {
        constexpr float step = glideStep(kFadeFrames);
        const auto len = static_cast<double>(this->length());
        const int channels = chain_->channels();
        const std::vector<float>& pending = chain_->pending();
        const bool stalling = phase_ == Phase::Stalling;
        int feeds = 0;
        for (int k = 0; k < kFadeFrames; ++k) {
            const float down = heard_ - static_cast<float>(k + 1) * step;
            const double pos = anchor_ + advanced(rendered_ + k);
            if (down <= 0.0f || pos >= len) break;
            // The frames ahead are there but at a stall; a feed that gives nothing is followed by the next.
            if (pending.size() == pendingRead_ &&
                (stalling || !topUp(1, feeds) || pending.size() == pendingRead_))
                break;
            const float* frame = pending.data() + pendingRead_;
            pendingRead_ += static_cast<std::size_t>(channels);
            const float gain = stalling ? down : std::min(down, gainAt(pos));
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

// Moves a play that does not sound yet on as far as it may: past its file's look, then past the decoding
// of its start (on a real-time device a quarter of a second of it). True once it sounds.
bool Voice::mayStart() {
    if (phase_ == Phase::WaitingForFile) {
        if (!realTime_) pcm_->waitLook(ticket_);
        if (!pcm_->lookedFor(ticket_) || position() >= restAt()) return false;
        phase_ = Phase::Resting;
    }
    if (phase_ == Phase::Resting) {
        const std::int64_t wanted = std::clamp<std::int64_t>(
            heardLimit() - feed_, 0, static_cast<std::int64_t>(kStartSeconds * sourceRate()));
        if (realTime_ && wanted > 0 && pcm_->available(feed_, wanted) < wanted) return false;
        phase_ = Phase::Sounding;
    }
    return phase_ == Phase::Sounding || phase_ == Phase::Stalling;
}

// The play has faded out (it ran out of decoded sound, or its source was cut): it rests where it is, silent,
// and starts again as a play does once it may.
void Voice::rest(Phase phase) {
    phase_ = phase;
    fadeIn();
}

void Voice::render(float* out, int frames) {
    for (int i = 0; i < frames && tailRead_ < tailLength_; ++i, ++tailRead_) {
        out[2 * i] += tail_[static_cast<std::size_t>(2 * tailRead_)];
        out[2 * i + 1] += tail_[static_cast<std::size_t>(2 * tailRead_ + 1)];
    }
    if (state_ != State::Playing || !pcm_ || !mayStart()) return;
    const auto len = static_cast<double>(length());
    const int channels = chain_->channels();
    const std::vector<float>& pending = chain_->pending();
    const std::size_t aheadSamples = static_cast<std::size_t>(kFadeFrames * channels);
    Shape shape = this->shape();
    double restAt = this->restAt();
    int feeds = 0;
    for (int i = 0; i < frames; ++i) {
        const double pos = anchor_ + advanced(rendered_);
        if (pos >= len) {
            reachEnd();
            return;
        }
        // The source was cut here (its file changed or went): the play rests, faded, for the file.
        if (pos >= restAt) {
            rest(Phase::WaitingForFile);
            return;
        }
        // A fade's worth is kept converted ahead, so that a halt or a stall can fade out over it.
        if (phase_ == Phase::Sounding && pending.size() - pendingRead_ <= aheadSamples) {
            const int before = feeds;
            if (!topUp(kFadeFrames + 1, feeds)) phase_ = Phase::Stalling;
            if (feeds != before) { // a feed may learn where decoding stopped or the source was cut
                shape = this->shape();
                restAt = this->restAt();
            }
        }
        const bool any = pending.size() > pendingRead_;
        if (phase_ == Phase::Stalling && (heard_ <= 0.0f || !any)) {
            rest(Phase::Resting);
            return;
        }
        if (any) {
            const float* frame = pending.data() + pendingRead_;
            pendingRead_ += static_cast<std::size_t>(channels);
            const float gain = glide(phase_ == Phase::Stalling ? 0.0f : shape.at(pos), heard_);
            out[2 * i] += frame[0] * gain;
            out[2 * i + 1] += frame[channels - 1] * gain;
        }
        ++rendered_;
    }
    if (position() >= len) reachEnd();
}

} // namespace media::detail
