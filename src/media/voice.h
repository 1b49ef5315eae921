// One sound source of the mixer: a decoded file played from a position, at a volume and a tempo.
//
// The position counts frames of the source that have been rendered: starting at an anchor (the position of
// the last play, seek, pause or tempo change) it advances by (source rate / mix rate) x tempo per output
// frame rendered, so at tempo 0.5 it moves at half speed. It never passes the end of the source: playing
// runs to the end and stops there with the position equal to the length.
//
// What is heard follows the position: the source is slowed down by a time stretcher (SoundTouch, pitch
// kept) and brought to the mix rate by a band-limited resampler (libsoxr), both fed from the anchor on, so
// nothing before the place a play starts from is ever heard.
//
// Real time: a streamed source is decoded ahead by the feeder's thread. On a real-time device a play whose
// start is not decoded yet waits silently, its position resting at its anchor, until it is (a slow medium
// makes a later start, never a gap or a jump); rendering never waits, reads a file, or allocates. On a
// device that is not real time (the virtual device) rendering waits for decoding instead, so what is heard
// never depends on the decoding thread's timing.
//
// Not thread-safe by itself: the mixer's mutex guards every call.
#pragma once

#include "media/pcm.h"
#include "media/resampler.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace soundtouch {
class SoundTouch;
}

namespace media::detail {

class Voice {
public:
    enum class State { Stopped, Playing, Paused };

    // Resamplers come from `pool` and go back to it (nullptr: a pool of the voice's own). `realTime`: the
    // device renders on a thread of its own, in real time (see above).
    explicit Voice(int mixRate, std::shared_ptr<ResamplerPool> pool = nullptr, bool realTime = false);
    ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    // Loads a source (nullptr: nothing) and rests stopped at position 0.
    void setPcm(std::shared_ptr<const Pcm> pcm);
    // Puts the same file, opened again, in place of the source: the position (clamped to the new length),
    // the state and the end mark stay.
    void replacePcm(std::shared_ptr<const Pcm> pcm);
    const std::shared_ptr<const Pcm>& pcm() const { return pcm_; }

    State state() const { return state_; }
    // True once playing has reached the end of the source, until the next play or seek.
    bool atEnd() const { return atEnd_; }
    // How many times playing has reached the end since the voice was made.
    std::uint64_t endCount() const { return endCount_; }
    // True while the voice has something to mix: it plays, or the fade of a play it stopped still sounds.
    bool audible() const { return state_ == State::Playing || tailRead_ < tailLength_; }

    // Starts or resumes at the current position. Nothing loaded, or at the end: stays stopped. A play from
    // anywhere but the start of the source (and a seek while playing) fades in over about a millisecond,
    // so that a start inside a word never clicks.
    void play();
    // Halts keeping the position (Playing -> Paused).
    void pause();
    // Halts keeping the position (-> Stopped); callers that rewind seek afterwards.
    void stop();
    // Moves to a frame of the source, clamped to [0, length]; the state does not change.
    void seek(double frame);
    // Whatever halts a play that is sounding (pause, stop, a seek, another file, another tempo, the voice
    // taken out of the mixer) fades it out over about a millisecond, as an end mark does: the sound never
    // drops to zero from one sample to the next. The position and the play counters are not touched.

    // Frames of the source rendered so far (fractional while resampling or stretching).
    double position() const;
    std::int64_t length() const { return pcm_ ? pcm_->frames() : 0; }
    int sourceRate() const { return pcm_ ? pcm_->sampleRate : mixRate_; }

    // Linear gain applied to the source.
    void setGain(float gain) { gain_ = gain; }
    // 1.0 plays as recorded; other values change the speed keeping the pitch (SoundTouch, speech settings).
    void setTempo(double tempo);
    double tempo() const { return tempo_; }

    // The end of the segment being played, in seconds of the source (nullopt: none); kept across files,
    // plays and seeks until it is set again. A play that starts before the mark falls silent exactly there
    // (a fade of about a millisecond ends at it): nothing of the source past the mark is heard, while the
    // position and the state go on as without it, so a watcher still sees the position pass. A play that
    // starts at or past the mark is heard as usual.
    void setEndMark(std::optional<double> seconds);
    std::optional<double> endMark() const { return endMark_; }

    // Adds `frames` frames of stereo output into `out` when playing; stops at the end of the source.
    void render(float* out, int frames);

private:
    // Output frames of a fade (1 ms at 48 kHz), and the most a fade-out keeps.
    static constexpr int kFadeFrames = 48;

    void reanchor(double frame);
    void cue();
    void armSilence();
    void fadeOut();
    double increment() const; // source frames per output frame
    double advanced(std::int64_t outputFrames) const;
    float gainAt(double position, std::int64_t outputFrame) const;
    std::int64_t heardLimit() const;
    void reachEnd();
    void configureStretch();
    void configureResampler();
    void reserveBuffers();
    bool produce();

    int mixRate_;
    bool realTime_;
    std::shared_ptr<const Pcm> pcm_;
    State state_ = State::Stopped;
    bool atEnd_ = false;
    std::uint64_t endCount_ = 0;
    double anchor_ = 0;         // source frame at the last re-anchoring
    std::int64_t rendered_ = 0; // output frames rendered since then
    float gain_ = 1.0f;
    double tempo_ = 1.0;
    std::optional<double> endMark_;
    std::optional<double> silenceAt_; // the end mark that the current play falls silent at
    bool fadeIn_ = false;             // the current play fades in from its anchor
    bool started_ = false;            // the current play's start was decoded and is being heard

    // The way from the source to the mix: source frames from feed_ on (zeros past the end or the mark in
    // force), stretched when the tempo is not 1, resampled when the rates differ; pending_ holds what came
    // out and has not been mixed yet, from pendingRead_ on. Every buffer is made at its largest when the
    // source or the tempo is set, so that rendering never allocates.
    std::unique_ptr<soundtouch::SoundTouch> stretch_;
    int stretchRate_ = 0, stretchChannels_ = 0; // what stretch_ was made for
    double stretchTempo_ = 1.0;
    std::shared_ptr<ResamplerPool> pool_;
    std::unique_ptr<Resampler> resampler_;
    std::int64_t feed_ = 0;
    std::int64_t skip_ = 0; // output frames still to drop: the part of a source frame before the anchor
    std::vector<std::int16_t> samples_; // the source's frames as read, before the float conversion
    std::vector<float> source_, stretched_, resampled_, pending_;
    std::size_t pendingRead_ = 0;

    // The fade-out of the last play that was halted while sounding, mixed in from tailRead_ on.
    std::array<float, 2 * kFadeFrames> tail_{};
    int tailLength_ = 0;
    int tailRead_ = 0;
};

} // namespace media::detail
