// Band-limited rate conversion for the mixer's voices (libsoxr, high quality), built once per rate pair and
// channel count and reused from play to play.
//
// Designing a resampler's filters takes far longer than converting a sentence's first block, and so does
// libsoxr's own clear (it designs them again). A play therefore never builds one: a voice takes one from
// the mixer's pool and restarts it. A restart feeds the resampler silence until nothing of what it held is
// left in its filters and its input count is a whole number of the rate pair's periods, then drops the
// output up to the point that count stands for: from there on it converts as a new resampler that has
// been fed silence (to float rounding), whatever it converted before. A new resampler starts the same way,
// so the output of a play never depends on the plays before it.
//
// A resampler grows its buffers (libsoxr's own among them) to their working size when it is made, so that
// converting never allocates: it runs on the output thread.
//
// Not thread-safe by itself: a resampler is used by one voice at a time, under the mixer's lock.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct soxr;

namespace media::detail {

class Resampler {
public:
    // Frames given to libsoxr at a time: a larger conversion is made in pieces, so that what libsoxr keeps
    // never grows past what making the resampler grew it to.
    static constexpr std::int64_t kPieceFrames = 1024;

    // nullptr when libsoxr cannot convert between the rates. Slow (it designs filters): never on the output
    // thread, never under the mixer's lock.
    static std::unique_ptr<Resampler> create(int fromRate, int toRate, int channels);
    ~Resampler();
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    int fromRate() const { return fromRate_; }
    int toRate() const { return toRate_; }
    int channels() const { return channels_; }

    // Forgets the signal converted so far; the next conversion starts as from silence. Cheap: the work is
    // done by the next convert.
    void restart();
    // Converts `frames` interleaved frames (more than none) and puts what comes out in `out`, replacing
    // its content; returns the frames put there. The filters' delay is taken care of: the first frame
    // that comes out after a restart is the first frame given after it. Allocates nothing when `out` has
    // room for ceil(frames x toRate / fromRate) + 1024 frames.
    std::size_t convert(const float* in, std::size_t frames, std::vector<float>& out);

private:
    struct SoxrDeleter {
        void operator()(soxr* resampler) const;
    };

    Resampler(int fromRate, int toRate, int channels, soxr* handle);
    // Takes frames in and puts what comes out past dropUntil_ into out from frame `made` on, counting both;
    // out ends after the last frame put there.
    // libsoxr is handed at most `pieceFrames` frames at a time.
    void process(const float* in, std::size_t frames, std::vector<float>& out, std::size_t& made,
                 std::size_t pieceFrames = kPieceFrames);
    void flush();
    // Runs the largest pieces a conversion or a flush hands libsoxr through it, then restarts.
    void warmUp();

    int fromRate_, toRate_, channels_;
    std::unique_ptr<soxr, SoxrDeleter> handle_;
    std::int64_t periodIn_, periodOut_; // the rate pair's period: periodIn_ frames in give periodOut_ out
    std::int64_t flushFrames_;          // silence that empties the filters, in frames in
    std::int64_t fedIn_ = 0;            // frames given since the resampler was made
    std::int64_t madeOut_ = 0;          // frames that came out since then
    std::int64_t dropUntil_ = 0;        // output frames before this one belong to an earlier signal
    bool restartDue_ = true;
    std::vector<float> scratch_, silence_;
};

} // namespace media::detail
