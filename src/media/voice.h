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
// No click, whatever cuts or changes a play: the gain never moves faster than a fade of about a millisecond
// (1/48 of full scale per frame at 48 kHz). A play that starts inside the source, goes on at another tempo
// or sounds again (an end mark cleared or moved on, decoding caught up) fades in; whatever halts a play
// that sounds fades it out; a play that is to fall silent less than a fade ahead fades from where it is.
//
// A play is in one of five phases (Phase), each with its place fixed or moving, and every change of phase
// is made in the few functions named with it. A play of a streamed file waits for its file to be looked at
// (WaitingForFile) before it may read anything of it; it then waits for its start to be decoded (Resting)
// and sounds (Sounding). When decoding falls behind (storage slower than the sound) it fades out over what
// it holds ahead (Stalling) and rests there until the sound is there again; where its file changed or went
// while it played it rests where the sound stopped (WaitingForFile) until the file opened again takes the
// sound's place (switchPcm), or the file is found gone (Lost). Resting, waiting or lost, the position holds
// still and the play stays Playing: nothing past a place that was not heard is ever counted as played.
//
// Real time: rendering never waits, reads a file, takes a lock or allocates. On a device that is not real
// time (the virtual device) rendering waits for decoding instead, so that what is heard never depends on
// the decoding thread's timing; the phases are the same.
//
// Not thread-safe: one thread changes and renders a voice (the output thread once it is in a mixer's mix;
// the mixer hands it the window thread's changes).
#pragma once

#include "media/pcm.h"
#include "media/resampler.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace soundtouch {
class SoundTouch;
}

namespace media::detail {

// The way from a source to the mix for one source format and tempo: a time stretcher when the tempo is not
// 1, a resampler when the rates differ, and every buffer between them at its largest. Making one designs
// filters and grows buffers (milliseconds): it is made on the window thread, warmed so that converting
// never allocates, and handed to the voice with the change that needs it.
class Chain {
public:
    // Source frames taken in at a time.
    static constexpr std::int64_t kFeedFrames = 512;
    // Output frames a voice keeps converted ahead of what it mixes, besides one feed's worth.
    static constexpr std::int64_t kAheadFrames = 64;

    Chain(int sourceRate, int channels, int mixRate, double tempo);
    ~Chain();
    Chain(const Chain&) = delete;
    Chain& operator=(const Chain&) = delete;

    bool fits(int sourceRate, int channels, int mixRate, double tempo) const {
        return sourceRate == sourceRate_ && channels == channels_ && mixRate == mixRate_ && tempo == tempo_;
    }
    int channels() const { return channels_; }
    // Source frames past what it has given that the chain has read (a stretcher's and a resampler's look
    // ahead): a cut of the source shows that far early in what it gives.
    std::int64_t readsAhead() const;

    // Forgets what was fed: the next feed is converted as from silence.
    void restart();
    // Converts one feed of kFeedFrames frames, taken from source(); what comes out is at output() (the
    // frames counted by the result), valid until the next call. Nothing comes out when the rates differ
    // and no resampler could be made (silent rather than at the wrong pitch).
    std::size_t convert(const float*& output);

    std::int16_t* samples() { return samples_.data(); } // one feed as read from the source
    float* source() { return source_.data(); }          // one feed, as floats
    std::vector<float>& pending() { return pending_; }  // converted, not mixed yet (the voice's)

private:
    int sourceRate_, channels_, mixRate_;
    double tempo_;
    std::unique_ptr<soundtouch::SoundTouch> stretch_;
    std::unique_ptr<Resampler> resampler_;
    std::vector<std::int16_t> samples_;
    std::vector<float> source_, stretched_, resampled_, pending_;
};

// Idle chains, shared by every voice of a mixer: a chain a voice no longer uses serves the next voice or
// play of the same format and tempo. Thread-safe; never used by the output thread.
class ChainPool {
public:
    // An idle chain for the format and tempo (restarted), or a new one. Slow when none is idle: never on
    // the output thread.
    std::unique_ptr<Chain> take(int sourceRate, int channels, int mixRate, double tempo);
    // Keeps a chain for later (nullptr: nothing); the pool keeps a few and destroys the oldest beyond them,
    // on the calling thread: never the output thread.
    void give(std::unique_ptr<Chain> chain);

private:
    static constexpr std::size_t kIdleMost = 6;

    std::mutex mutex_;
    std::vector<std::unique_ptr<Chain>> idle_; // oldest first
};

class Voice {
public:
    enum class State { Stopped, Playing, Paused };
    // What a play (State::Playing) is doing; see the comment at the top.
    enum class Phase { WaitingForFile, Resting, Sounding, Stalling, Lost };

    // What a change of the voice let go of: released by whoever made the change, off the output thread
    // (the chain goes back to the pool, the source may be destroyed with it).
    struct Released {
        std::shared_ptr<const Pcm> pcm;
        std::unique_ptr<Chain> chain;
    };

    // Chains come from `pool` and go back to it (nullptr: a pool of the voice's own). `realTime`: the
    // device renders on a thread of its own, in real time (see above).
    explicit Voice(int mixRate, std::shared_ptr<ChainPool> pool = nullptr, bool realTime = false);
    ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    // Each change that needs another chain takes the one it is given (made off the output thread, see
    // ChainPool); given none while its own does not fit, it makes one itself (slow: for tests).

    // Loads a source (nullptr: nothing) and rests stopped at position 0.
    Released setPcm(std::shared_ptr<const Pcm> pcm, std::unique_ptr<Chain> chain = nullptr);
    // Puts the same file, opened again, in place of the source: the position is kept as a time (a file put
    // back at another rate goes on at the same second) and clamped to the new length; the state and the end
    // mark stay, and a play goes on in the new source as from its place.
    Released switchPcm(std::shared_ptr<const Pcm> pcm, std::unique_ptr<Chain> chain = nullptr);
    const std::shared_ptr<const Pcm>& pcm() const { return pcm_; }

    State state() const { return state_; }
    Phase phase() const { return phase_; }
    // True once playing has reached the end of the source, until the next play or seek.
    bool atEnd() const { return atEnd_; }
    // How many times playing has reached the end since the voice was made.
    std::uint64_t endCount() const { return endCount_; }
    // True while the voice has something to mix: it plays, or the fade of a play it stopped still sounds.
    bool audible() const { return state_ == State::Playing || tailRead_ < tailLength_; }

    // Starts or resumes at the current position. Nothing loaded, or at the end: stays stopped. A play from
    // anywhere but the start of the source (and a seek while playing) fades in. `ticket`: the play's look
    // at its file (Pcm::lookedFor); 0 for none.
    void play(std::uint64_t ticket = 0);
    // Halts keeping the position (Playing -> Paused).
    void pause();
    // Halts keeping the position (-> Stopped); callers that rewind seek afterwards.
    void stop();
    // Moves to a frame of the source, clamped to [0, length]; the state does not change. While playing it
    // is a new play from there, with the look `ticket`.
    void seek(double frame, std::uint64_t ticket = 0);
    // Whatever halts a play that is sounding (pause, stop, a seek, another file, another tempo, the voice
    // taken out of the mixer) fades it out, as an end mark does. The position and the play counters are not
    // touched.
    // The file of the play `ticket` could not be opened: a play of it still waiting for it is lost.
    void markLost(std::uint64_t ticket);

    // Frames of the source rendered so far (fractional while resampling or stretching).
    double position() const;
    std::int64_t length() const { return pcm_ ? pcm_->frames() : 0; }
    int sourceRate() const { return pcm_ ? pcm_->sampleRate : mixRate_; }

    // Linear gain applied to the source; a change while playing glides there.
    void setGain(float gain) { gain_ = gain; }
    // 1.0 plays as recorded; other values change the speed keeping the pitch (SoundTouch, speech settings).
    // A play goes on at the new tempo from its position, faded out and in.
    Released setTempo(double tempo, std::unique_ptr<Chain> chain = nullptr);
    double tempo() const { return tempo_; }

    // The end of the segment being played, in seconds of the source (nullopt: none); kept across files,
    // plays and seeks until it is set again. A play that starts before the mark falls silent exactly there
    // (a fade of about a millisecond ends at it): nothing of the source past the mark is heard, while the
    // position and the state go on as without it, so a watcher still sees the position pass. A play that
    // starts at or past the mark is heard as usual. Set while playing less than a fade ahead, the play
    // fades out from where it is; cleared or moved on while the play is silent past it, the play fades in
    // where it is.
    void setEndMark(std::optional<double> seconds);
    std::optional<double> endMark() const { return endMark_; }

    // Adds `frames` frames of stereo output into `out` when playing; stops at the end of the source.
    void render(float* out, int frames);

private:
    // Output frames of a fade (1 ms at 48 kHz).
    static constexpr int kFadeFrames = 48;

    Released adopt(std::shared_ptr<const Pcm> pcm, std::unique_ptr<Chain> chain);
    void reanchor(double frame);
    void restartHere();
    void startPlay(std::uint64_t ticket);
    void armSilence();
    void fadeOut();
    double increment() const; // source frames per output frame
    double fadeSourceFrames() const;
    double advanced(std::int64_t outputFrames) const;
    // The gain of the current play along the source, for a stretch in which nothing changes but the
    // position.
    struct Shape {
        float gain;
        double silentFrom;     // the source frame the play is silent from (infinity: none)
        double perSourceFrame; // the fraction of the gain a fade takes per source frame
        float at(double position) const;
    };
    Shape shape() const;
    float gainAt(double position) const;
    float glide(float target, float& heard) const;
    void fadeIn();
    std::int64_t feedSilenceFrom(double silence) const;
    std::int64_t heardLimit() const;
    double restAt() const;
    bool topUp(std::size_t frames, int& feeds);
    void reachEnd();
    bool mayStart();
    void rest(Phase phase);
    bool produce();

    int mixRate_;
    bool realTime_;
    std::shared_ptr<ChainPool> pool_;
    std::shared_ptr<const Pcm> pcm_;
    std::unique_ptr<Chain> chain_; // the way from pcm_ to the mix at tempo_ (nullptr without a source)
    State state_ = State::Stopped;
    Phase phase_ = Phase::Resting;
    std::uint64_t ticket_ = 0; // the current play's look at its file
    bool atEnd_ = false;
    std::uint64_t endCount_ = 0;
    double anchor_ = 0;         // source frame at the last re-anchoring
    std::int64_t rendered_ = 0; // output frames rendered since then
    float gain_ = 1.0f;
    double tempo_ = 1.0;
    std::optional<double> endMark_;
    std::optional<double> silenceAt_; // where the current play falls silent (the end mark in force)
    float heard_ = 0.0f;              // the gain of the last frame mixed (below 0 before a fade-in)

    // Source frames from feed_ on go through the chain next (zeros past the end or the mark in force);
    // the chain's pending() holds what came out and has not been mixed yet, from pendingRead_ on.
    std::int64_t feed_ = 0;
    std::int64_t skip_ = 0; // output frames still to drop: the part of a source frame before the anchor
    std::size_t pendingRead_ = 0;

    // The fade-out of the last play that was halted while sounding, mixed in from tailRead_ on.
    std::array<float, 2 * kFadeFrames> tail_{};
    int tailLength_ = 0;
    int tailRead_ = 0;
};

} // namespace media::detail
