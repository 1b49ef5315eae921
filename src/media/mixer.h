// The mixer: sums every playing voice into the one output device's stereo stream, and the window thread's
// side of each voice.
//
// The output thread never waits for another thread. Each voice is the output thread's own once it is in the
// mix; the window thread changes it by sending changes (Command) through a lock-free queue, which the
// output thread applies at the start of a block, and learns what it does from a report (VoiceReport) the
// output thread writes after each change and each block. Whatever the output thread lets go of (a source,
// a chain, a voice list) goes back to the window thread through a second lock-free queue and is released
// there: nothing is allocated or freed on the output thread. The voices in the mix are a list the window
// thread makes anew and sends whole.
//
// A device that is not real time renders on the window thread (the virtual device): changes are then applied
// at once, as they are sent, so that what tests read is always what the voice does.
#pragma once

#include "media/device.h"
#include "media/spsc_queue.h"
#include "media/voice.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace media::detail {

// What the output reports of a voice to the window thread, consistent as a whole: the writer counts a
// sequence up around each write and never waits; a reader that met a write under way reads again.
class VoiceReport {
public:
    struct Values {
        std::uint64_t applied = 0; // changes applied so far
        Voice::State state = Voice::State::Stopped;
        Voice::Phase phase = Voice::Phase::Resting;
        double position = 0;
        std::uint64_t endCount = 0;
        bool atEnd = false;
        bool audible = false;
    };

    // The output thread (or the thread that renders).
    void write(const Voice& voice, std::uint64_t applied);
    // The window thread.
    Values read() const;

private:
    std::atomic<std::uint32_t> sequence_{0};
    std::atomic<std::uint64_t> applied_{0};
    std::atomic<int> state_{0};
    std::atomic<int> phase_{static_cast<int>(Voice::Phase::Resting)};
    std::atomic<double> position_{0};
    std::atomic<std::uint64_t> endCount_{0};
    std::atomic<bool> atEnd_{false};
    std::atomic<bool> audible_{false};
};

// A voice as the mixer holds it.
struct MixedVoice {
    MixedVoice(int mixRate, std::shared_ptr<ChainPool> pool, bool realTime)
        : voice(mixRate, std::move(pool), realTime) {}

    Voice voice; // the output thread's once in the mix
    VoiceReport report;
    // The output thread's.
    std::uint64_t applied = 0;
    bool removed = false;    // taken out of the mix: it goes once its fade is over
    bool toldSilent = false; // the window thread was told it went silent
};

using VoiceList = std::vector<std::shared_ptr<MixedVoice>>;

// One change of a voice (or of the mix), as the window thread sends it.
struct Command {
    enum class Op : std::uint8_t {
        Mix,     // `voices` becomes the mix
        Remove,  // the voice leaves the mix once its play has faded out
        Source,  // Voice::setPcm(pcm, chain)
        Switch,  // Voice::switchPcm(pcm, chain)
        Play,    // Voice::play(ticket)
        Pause,   // Voice::pause()
        Stop,    // Voice::stop()
        Seek,    // Voice::seek(value x rate / perSecond, rounded; value as a frame when perSecond is 0)
        Gain,    // Voice::setGain(value)
        Tempo,   // Voice::setTempo(value, chain)
        EndMark, // Voice::setEndMark(value when `has`)
        Lost,    // Voice::markLost(ticket)
    };
    Op op = Op::Play;
    MixedVoice* voice = nullptr;
    std::shared_ptr<const Pcm> pcm;
    std::unique_ptr<Chain> chain;
    std::unique_ptr<VoiceList> voices;
    double value = 0;
    int perSecond = 0;
    bool has = false;
    std::uint64_t ticket = 0;
};

// What the output thread let go of, for the window thread to release.
struct Retired {
    std::shared_ptr<const Pcm> pcm;
    std::unique_ptr<Chain> chain;
    std::unique_ptr<VoiceList> voices;
    MixedVoice* silent = nullptr; // a voice taken out of the mix whose fade is over
};

// Sees the window thread inside each player control call (for tests and benchmarks): called on that thread,
// once per call, while the call is under way.
struct ControlProbe {
    virtual ~ControlProbe() = default;
    virtual void inside() = 0;
};
// Puts `probe` on every control call from now on (nullptr: none). It must outlive every call while set.
void setControlProbe(ControlProbe* probe);
// Called by the controls at the start of each call.
void probeControlCall();

class Mixer final : public AudioSource {
public:
    // `realTime`: the device calls render on a thread of its own, in real time.
    Mixer(int sampleRate, bool realTime);
    ~Mixer() override;

    int sampleRate() const { return sampleRate_; }
    const std::shared_ptr<ChainPool>& chains() const { return chains_; }

    // --- the window thread ---

    // The device will not render after all (it could not start): changes are applied as they are sent.
    void renderNowhere() { realTime_ = false; }
    // A new voice, stopped and empty, mixed from now on.
    std::shared_ptr<MixedVoice> addVoice();
    // The voice leaves the mix once a play it was sounding has faded out; the window thread lets go of it
    // then (collect()).
    void removeVoice(MixedVoice& voice);
    // Sends a change; it is applied at the start of the next block the output renders (at once when the
    // device is not real time). Never waits: a change the queue has no room for waits on this side.
    void send(Command command);
    // Releases what the output let go of, takes voices that went silent out of the mix, and sends changes
    // that waited for room.
    void collect();

    // --- the output thread ---

    // Applies the changes sent so far, then mixes: zeros, then every audible voice added, then clipped to
    // [-1, 1]; reports each voice. Waits for nothing, takes no lock, allocates and frees nothing.
    void render(float* out, int frames) override;

private:
    void apply();
    void applyOne(Command& command);
    void retire(Retired retired);
    void report();

    int sampleRate_;
    bool realTime_;
    std::shared_ptr<ChainPool> chains_ = std::make_shared<ChainPool>();
    SpscQueue<Command, 1024> commands_;
    SpscQueue<Retired, 1024> retired_;
    // The window thread's.
    std::deque<Command> waiting_; // changes the queue had no room for, oldest first
    VoiceList mix_;               // the voices in the mix as last sent
    // The output thread's.
    std::unique_ptr<VoiceList> voices_ = std::make_unique<VoiceList>();
};

// The window thread's side of one voice: what it asked of the voice, and what the voice does as the output
// reports it (or, while a change is on its way to the output, as the change will make it).
class VoiceControl {
public:
    explicit VoiceControl(Mixer& mixer);
    // Takes the voice out of the mix: a play it was sounding fades out.
    ~VoiceControl();
    VoiceControl(const VoiceControl&) = delete;
    VoiceControl& operator=(const VoiceControl&) = delete;

    // Changes; each is applied by the output at the start of its next block. What the voice needs for it
    // (a chain) is made here, on the window thread.
    void setSource(std::shared_ptr<const Pcm> pcm);
    void switchTo(std::shared_ptr<const Pcm> pcm);
    void play(std::uint64_t ticket = 0);
    void pause();
    void stop();
    // To `value` / `perSecond` seconds (rounded to a frame of the source); to frame `value` with 0.
    void seek(double value, int perSecond, std::uint64_t ticket = 0);
    void setGain(float gain);
    void setTempo(double tempo);
    void setEndMark(std::optional<double> seconds);
    void markLost(std::uint64_t ticket);

    // A new ticket for a play's look at its file.
    std::uint64_t nextTicket() { return ++tickets_; }
    std::uint64_t lastTicket() const { return tickets_; }

    // What the voice does.
    Voice::State state() const { return view().state; }
    double position() const;
    bool atEnd() const { return view().atEnd; }
    std::uint64_t endCount() const { return view().endCount; }

    // What was asked of it.
    const std::shared_ptr<const Pcm>& pcm() const { return pcm_; }
    std::int64_t length() const { return pcm_ ? pcm_->frames() : 0; }
    int sourceRate() const { return pcm_ ? pcm_->sampleRate : mixer_.sampleRate(); }
    double tempo() const { return tempo_; }
    std::optional<double> endMark() const { return endMark_; }

private:
    using View = VoiceReport::Values;
    View view() const;
    void send(Command command, const View& next);
    void sendSource(Command::Op op, std::shared_ptr<const Pcm> pcm, const View& next);
    std::unique_ptr<Chain> chainFor(const Pcm* pcm, double tempo);

    struct ChainKey {
        int rate, channels;
        double tempo;
    };

    Mixer& mixer_;
    std::shared_ptr<MixedVoice> voice_;
    std::shared_ptr<const Pcm> pcm_;
    double tempo_ = 1.0;
    std::optional<double> endMark_;
    std::optional<ChainKey> chain_; // what the voice's chain is for, once it has had the changes sent
    std::uint64_t sent_ = 0;
    std::uint64_t tickets_ = 0;
    View expected_; // what the changes sent make of the voice
};

} // namespace media::detail
