#include "media/resampler.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <soxr.h>

namespace media::detail {

namespace {

// Silence that empties the high-quality filters when the rate goes up: what they still give of a signal
// 512 frames after its end lies far below float rounding (they reach below 1e-7 of an impulse within
// about 210 frames). Going down, the filters are longer by the ratio.
constexpr std::int64_t kFlushFrames = 512;

} // namespace

void Resampler::SoxrDeleter::operator()(soxr* resampler) const {
    soxr_delete(resampler);
}

std::unique_ptr<Resampler> Resampler::create(int fromRate, int toRate, int channels) {
    if (fromRate <= 0 || toRate <= 0 || channels <= 0) return nullptr;
    // High quality: the band is kept flat to 91 % of the source's upper limit, and what lies above it is
    // 120 dB down; linear phase, so speech keeps its shape.
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    soxr_error_t error = nullptr;
    soxr* handle =
        soxr_create(fromRate, toRate, static_cast<unsigned>(channels), &error, &io, &quality, nullptr);
    if (error || !handle) {
        if (handle) soxr_delete(handle);
        return nullptr;
    }
    std::unique_ptr<Resampler> resampler(new Resampler(fromRate, toRate, channels, handle));
    resampler->warmUp();
    return resampler;
}

Resampler::Resampler(int fromRate, int toRate, int channels, soxr* handle)
    : fromRate_(fromRate), toRate_(toRate), channels_(channels), handle_(handle) {
    const std::int64_t common = std::gcd<std::int64_t, std::int64_t>(fromRate, toRate);
    periodIn_ = fromRate / common;
    periodOut_ = toRate / common;
    const std::int64_t ratio = (fromRate + toRate - 1) / toRate;
    flushFrames_ = kFlushFrames * std::max<std::int64_t>(1, ratio);
    // The flush's buffers are made here, at their largest, so that converting never allocates: it runs on
    // the output thread.
    const std::int64_t flushMost = flushFrames_ + periodIn_;
    silence_.reserve(static_cast<std::size_t>(flushMost * channels));
    scratch_.reserve(static_cast<std::size_t>((flushMost * toRate / fromRate + 1024 + 1) * channels));
}

// libsoxr sizes what it keeps by the pieces it is handed (and by what it holds back of them, which varies
// with the phase) and designs part of its filters at its first conversion: two pieces four times as large
// as a conversion ever hands it take it past any working size here (about half a millisecond).
void Resampler::warmUp() {
    const std::size_t frames = 4 * kPieceFrames;
    std::vector<float> in(frames * static_cast<std::size_t>(channels_), 0.0f), out;
    out.reserve(
        (frames * static_cast<std::size_t>(toRate_) / static_cast<std::size_t>(fromRate_) + 1024 + 1) *
        static_cast<std::size_t>(channels_));
    for (int i = 0; i < 2; ++i) {
        std::size_t made = 0;
        process(in.data(), frames, out, made, frames);
    }
    restart();
}

Resampler::~Resampler() = default;

void Resampler::restart() {
    restartDue_ = true;
}

void Resampler::process(const float* in, std::size_t frames, std::vector<float>& out, std::size_t& made,
                        std::size_t pieceFrames) {
    const auto width = static_cast<std::size_t>(channels_);
    const double ratio = static_cast<double>(toRate_) / fromRate_;
    std::size_t taken = 0;
    // No input at all would tell libsoxr that the stream has ended: it is never given none.
    while (taken < frames) {
        const std::size_t piece = std::min<std::size_t>(frames - taken, pieceFrames);
        const auto room = static_cast<std::size_t>(std::ceil(static_cast<double>(piece) * ratio)) + 1024;
        if (out.size() < (made + room) * width) out.resize((made + room) * width);
        float* const at = out.data() + made * width;
        std::size_t used = 0, got = 0;
        soxr_process(handle_.get(), in + taken * width, piece, &used, at, room, &got);
        taken += used;
        fedIn_ += static_cast<std::int64_t>(used);
        // Frames before dropUntil_ are what remained of an earlier signal and of the silence after it.
        const auto dropped = static_cast<std::size_t>(
            std::clamp<std::int64_t>(dropUntil_ - madeOut_, 0, static_cast<std::int64_t>(got)));
        madeOut_ += static_cast<std::int64_t>(got);
        if (dropped > 0) std::copy(at + dropped * width, at + got * width, at);
        made += got - dropped;
        if (used == 0 && got == 0) break;
    }
    out.resize(made * width);
}

// Silence through the filters up to a whole number of periods, and what comes out up to there dropped:
// the resampler then stands where a new one stands after the same silence, in the same phase.
void Resampler::flush() {
    std::int64_t frames = flushFrames_;
    if (const std::int64_t rest = (fedIn_ + frames) % periodIn_; rest != 0) frames += periodIn_ - rest;
    silence_.assign(static_cast<std::size_t>(frames * channels_), 0.0f);
    std::size_t made = 0;
    dropUntil_ = madeOut_ + (std::int64_t{1} << 62); // nothing of the silence is kept
    process(silence_.data(), static_cast<std::size_t>(frames), scratch_, made);
    dropUntil_ = fedIn_ / periodIn_ * periodOut_;
}

std::size_t Resampler::convert(const float* in, std::size_t frames, std::vector<float>& out) {
    if (restartDue_) {
        flush();
        restartDue_ = false;
    }
    std::size_t made = 0;
    process(in, frames, out, made);
    return made;
}

} // namespace media::detail
