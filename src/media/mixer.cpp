/*
 * Implements both sides of the mixer. On the window thread, VoiceControl records what each change
 * will make of its voice and hands a Command to Mixer::send, which queues it (or applies it at
 * once when the device is not real time). On the output thread, render applies the queued changes,
 * adds up the audible voices and writes each voice's report under a sequence count. Whatever
 * applying lets go of travels back through the retired queue, and collect releases it on the
 * window thread. The mix list is rebuilt there from mix_ and sent whole.
 */
#include "media/mixer.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace media::detail {

namespace {

// A process-wide probe: release on store and acquire on load, so a probe set up before
// setControlProbe is seen whole by the thread that calls it.
std::atomic<ControlProbe*> gControlProbe{nullptr};

// The most a change lets go of: one entry of the queue back.
constexpr std::size_t kRetiredPerCommand = 1;
// Room kept back for voices that go silent.
constexpr std::size_t kRetiredReserve = 64;

} // namespace

void setControlProbe(ControlProbe* probe) {
    gControlProbe.store(probe, std::memory_order_release);
}

void probeControlCall() {
    // When no probe is set, nothing is called.
    if (ControlProbe* probe = gControlProbe.load(std::memory_order_acquire)) probe->inside();
}

// --- VoiceReport ---

void VoiceReport::write(const Voice& voice, std::uint64_t applied) {
    // Seqlock writer: the sequence is odd while the fields change, so a write moves it from 4 to 5
    // and then to 6.
    const std::uint32_t sequence = sequence_.load(std::memory_order_relaxed);
    sequence_.store(sequence + 1, std::memory_order_relaxed);
    // The release fence orders the odd count before the field stores, so a reader that sees any
    // new field also sees the sequence change when it checks again.
    std::atomic_thread_fence(std::memory_order_release);
    applied_.store(applied, std::memory_order_relaxed);
    state_.store(static_cast<int>(voice.state()), std::memory_order_relaxed);
    phase_.store(static_cast<int>(voice.phase()), std::memory_order_relaxed);
    position_.store(voice.position(), std::memory_order_relaxed);
    endCount_.store(voice.endCount(), std::memory_order_relaxed);
    atEnd_.store(voice.atEnd(), std::memory_order_relaxed);
    audible_.store(voice.audible(), std::memory_order_relaxed);
    // Even again: the release store publishes every field written above.
    sequence_.store(sequence + 2, std::memory_order_release);
}

VoiceReport::Values VoiceReport::read() const {
    for (int tries = 0;; ++tries) {
        // The acquire load pairs with the final store in write, so fields from that write are
        // visible.
        const std::uint32_t before = sequence_.load(std::memory_order_acquire);
        Values values;
        values.applied = applied_.load(std::memory_order_relaxed);
        values.state = static_cast<Voice::State>(state_.load(std::memory_order_relaxed));
        values.phase = static_cast<Voice::Phase>(phase_.load(std::memory_order_relaxed));
        values.position = position_.load(std::memory_order_relaxed);
        values.endCount = endCount_.load(std::memory_order_relaxed);
        values.atEnd = atEnd_.load(std::memory_order_relaxed);
        values.audible = audible_.load(std::memory_order_relaxed);
        // Keeps the field loads ahead of the second sequence check.
        std::atomic_thread_fence(std::memory_order_acquire);
        // The values are accepted only when no write overlapped: before 6 and after 6 passes,
        // while before 5 (writing) or before 6 and after 8 reads again.
        if ((before & 1) == 0 && sequence_.load(std::memory_order_relaxed) == before) return values;
        // The output thread is writing it: a few instructions, unless it was preempted there.
        if (tries > 64) std::this_thread::yield();
    }
}

// --- Mixer ---

Mixer::Mixer(int sampleRate, bool realTime) : sampleRate_(sampleRate), realTime_(realTime) {}

Mixer::~Mixer() {
    // The device has stopped: what is still queued either way is released here.
    Command command;
    // Each command still queued is emptied, so its source, chain or list is released here on this
    // thread.
    while (commands_.pop(command))
        command = {};
    collect();
}

std::shared_ptr<MixedVoice> Mixer::addVoice() {
    auto voice = std::make_shared<MixedVoice>(sampleRate_, chains_, realTime_);
    // The initial report (applied 0, stopped) is there before any change, so view() has something
    // to read at once.
    voice->report.write(voice->voice, 0);
    mix_.push_back(voice);
    Command command;
    command.op = Command::Op::Mix;
    // The output receives a fresh copy of the whole mix_ list, never a shared one, and swaps it
    // in.
    command.voices = std::make_unique<VoiceList>(mix_);
    send(std::move(command));
    return voice;
}

// The voice stays in mix_ until report() tells of it as silent and collect() erases it.
void Mixer::removeVoice(MixedVoice& voice) {
    Command command;
    command.op = Command::Op::Remove;
    command.voice = &voice;
    send(std::move(command));
}

void Mixer::send(Command command) {
    // No output thread: the change is applied here, then reported and collected, so what it let go
    // of is released at once.
    if (!realTime_) {
        applyOne(command);
        report();
        collect();
        return;
    }
    // A change goes straight to the queue only when nothing is waiting, so it never overtakes an
    // older waiting change.
    if (waiting_.empty() && commands_.push(std::move(command))) return;
    waiting_.push_back(std::move(command));
    // Waiting changes move to the queue oldest first, for as long as it has room.
    while (!waiting_.empty() && commands_.push(std::move(waiting_.front())))
        waiting_.pop_front();
}

void Mixer::collect() {
    bool silenced = false;
    for (Retired retired; retired_.pop(retired); retired = {}) {
        // Chains return to the pool, where chainFor can take them again.
        if (retired.chain) chains_->give(std::move(retired.chain));
        if (retired.silent) {
            // Only mix_ lets go here; the output's current list still holds the voice until the
            // new Mix command swaps that list out and the old one comes back through this queue.
            std::erase_if(mix_,
                          [&](const std::shared_ptr<MixedVoice>& v) { return v.get() == retired.silent; });
            silenced = true;
        }
    } // what a retired entry holds is released here, at the end of each turn
    // Room freed by the output this turn is used for the changes still waiting.
    while (!waiting_.empty() && commands_.push(std::move(waiting_.front())))
        waiting_.pop_front();
    // A voice was dropped, so the output is sent the smaller list.
    if (silenced) {
        Command command;
        command.op = Command::Op::Mix;
        command.voices = std::make_unique<VoiceList>(mix_);
        send(std::move(command));
    }
}

void Mixer::retire(Retired retired) {
    // An entry holding nothing, such as the result of a Play, is not queued and spends no room.
    if (!retired.pcm && !retired.chain && !retired.voices && !retired.silent) return;
    // apply() made sure there is room (and the window thread empties the queue when it renders itself).
    (void)retired_.push(std::move(retired));
}

void Mixer::apply() {
    // front only peeks, so a change that cannot be applied yet stays first in the queue.
    while (Command* next = commands_.front()) {
        // A change is applied only when what it lets go of can be handed back: otherwise it waits for the
        // window thread to empty the queue.
        if (retired_.room() < kRetiredPerCommand + kRetiredReserve) return;
        Command command;
        (void)commands_.pop(command);
        applyOne(command);
        (void)next;
    }
}

void Mixer::applyOne(Command& command) {
    using Op = Command::Op;
    if (command.op == Op::Mix) {
        // The new list goes in voices_ and the old one comes out in command.voices, to be freed on
        // the window thread.
        std::swap(voices_, command.voices);
        retire(Retired{nullptr, nullptr, std::move(command.voices), nullptr});
        return;
    }
    // Every other change carries the voice it targets, which VoiceControl::send sets.
    MixedVoice& mixed = *command.voice;
    Voice& voice = mixed.voice;
    Voice::Released released;
    switch (command.op) {
    case Op::Mix:
        break;
    case Op::Remove:
        mixed.removed = true;
        voice.stop();
        break;
    case Op::Source:
        released = voice.setPcm(std::move(command.pcm), std::move(command.chain));
        break;
    case Op::Switch:
        released = voice.switchPcm(std::move(command.pcm), std::move(command.chain));
        break;
    case Op::Play:
        voice.play(command.ticket);
        break;
    case Op::Pause:
        voice.pause();
        break;
    case Op::Stop:
        voice.stop();
        break;
    case Op::Seek: {
        // The same rounding as VoiceControl::seek, so the prediction matches: 1.5 at perSecond 1
        // on a 44100 Hz source gives frame 66150.
        const double frame = command.perSecond == 0
                                 ? command.value
                                 : std::round(command.value * voice.sourceRate() / command.perSecond);
        voice.seek(frame, command.ticket);
        break;
    }
    case Op::Gain:
        voice.setGain(static_cast<float>(command.value));
        break;
    case Op::Tempo:
        released = voice.setTempo(command.value, std::move(command.chain));
        break;
    case Op::EndMark:
        // With has false the end mark is cleared and value is ignored.
        voice.setEndMark(command.has ? std::optional<double>(command.value) : std::nullopt);
        break;
    case Op::Lost:
        voice.markLost(command.ticket);
        break;
    }
    // A chain given that the voice did not take (it had one that fits) goes back as well.
    if (command.chain && !released.chain) released.chain = std::move(command.chain);
    retire(Retired{std::move(released.pcm), std::move(released.chain), nullptr, nullptr});
    // The count lets view() tell when the report has caught up with every change sent.
    ++mixed.applied;
    mixed.report.write(voice, mixed.applied);
}

// Reports every voice, and tells the window thread of voices taken out of the mix once they are silent.
void Mixer::report() {
    for (const auto& mixed : *voices_) {
        mixed->report.write(mixed->voice, mixed->applied);
        // When the queue is full, toldSilent stays false and the next report tries again.
        if (mixed->removed && !mixed->toldSilent && !mixed->voice.audible() && retired_.room() > 0) {
            mixed->toldSilent = true;
            retire(Retired{nullptr, nullptr, nullptr, mixed.get()});
        }
    }
}

void Mixer::render(float* out, int frames) {
    // Voices add into the buffer, so it starts at zero.
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * kOutputChannels, 0.0f);
    apply();
    bool any = false;
    for (const auto& mixed : *voices_) {
        if (!mixed->voice.audible()) continue;
        mixed->voice.render(out, frames);
        any = true;
    }
    // Reporting happens even when nothing sounds, so a removed voice whose fade ended is still
    // told silent.
    report();
    // An all-zero buffer needs no clipping.
    if (!any) return;
    for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(frames) * kOutputChannels; ++i) {
        // Two voices adding up to 1.3 give 1.0.
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}

// --- VoiceControl ---

VoiceControl::VoiceControl(Mixer& mixer) : mixer_(mixer), voice_(mixer.addVoice()) {}

VoiceControl::~VoiceControl() {
    // The MixedVoice itself lives on in the lists that hold it, until collect drops it.
    mixer_.removeVoice(*voice_);
}

VoiceControl::View VoiceControl::view() const {
    const View reported = voice_->report.read();
    // The report is used only once the output has applied every change sent; with 5 sent and 4
    // applied, the prediction is used instead.
    return reported.applied == sent_ ? reported : expected_;
}

double VoiceControl::position() const {
    // Without a source the length is 0, so the position is 0.
    return std::min(view().position, static_cast<double>(length()));
}

void VoiceControl::send(Command command, const View& next) {
    command.voice = voice_.get();
    expected_ = next;
    ++sent_;
    // The prediction carries the count it stands for, the same one the report shows once caught
    // up.
    expected_.applied = sent_;
    mixer_.send(std::move(command));
}

// A chain for the voice to play `pcm` at `tempo`, when the one it has once the changes sent are applied does
// not fit; nullptr when it does (or without a source).
std::unique_ptr<Chain> VoiceControl::chainFor(const Pcm* pcm, double tempo) {
    if (!pcm) {
        // Without a source the key is forgotten, so the next source always gets a chain.
        chain_.reset();
        return nullptr;
    }
    // The chain is reused when rate, channels and tempo all match what the voice will have.
    if (chain_ && chain_->rate == pcm->sampleRate && chain_->channels == pcm->channels &&
        chain_->tempo == tempo)
        return nullptr;
    // The key is recorded as the voice's chain once this change is applied; the pool gives a chain
    // from the source's rate to the mixer's at this tempo.
    chain_ = ChainKey{pcm->sampleRate, pcm->channels, tempo};
    return mixer_.chains()->take(pcm->sampleRate, pcm->channels, mixer_.sampleRate(), tempo);
}

// Sends a change of the voice's source, with the chain it needs.
void VoiceControl::sendSource(Command::Op op, std::shared_ptr<const Pcm> pcm, const View& next) {
    Command command;
    command.op = op;
    // The chain is chosen before pcm_ changes, for the current tempo.
    command.chain = chainFor(pcm.get(), tempo_);
    command.pcm = pcm;
    pcm_ = std::move(pcm);
    send(std::move(command), next);
}

void VoiceControl::setSource(std::shared_ptr<const Pcm> pcm) {
    View next = view();
    next.state = Voice::State::Stopped;
    next.phase = Voice::Phase::Resting;
    next.position = 0;
    next.atEnd = false;
    sendSource(Command::Op::Source, std::move(pcm), next);
}

void VoiceControl::switchTo(std::shared_ptr<const Pcm> pcm) {
    if (!pcm) {
        setSource(nullptr);
        return;
    }
    View next = view();
    // The old rate is read while pcm_ is still the old source.
    const int rate = sourceRate();
    // The same second in the new rate: frame 22050 at 44100 Hz becomes 24000 at 48000 Hz.
    if (pcm->sampleRate != rate) next.position = next.position * pcm->sampleRate / rate;
    next.position = std::clamp(next.position, 0.0, static_cast<double>(pcm->frames()));
    // A playing voice waits for the new file before it sounds again.
    if (next.state == Voice::State::Playing) next.phase = Voice::Phase::WaitingForFile;
    sendSource(Command::Op::Switch, std::move(pcm), next);
}

void VoiceControl::play(std::uint64_t ticket) {
    View next = view();
    // Without a source the prediction stays as it is.
    if (pcm_) {
        // A play at or past the end is predicted to stop there, at the end, rather than to play.
        if (next.position >= static_cast<double>(length())) {
            next.state = Voice::State::Stopped;
            next.atEnd = true;
        } else {
            next.state = Voice::State::Playing;
            next.phase = Voice::Phase::WaitingForFile;
            next.atEnd = false;
        }
    }
    Command command;
    command.op = Command::Op::Play;
    command.ticket = ticket;
    send(std::move(command), next);
}

void VoiceControl::pause() {
    View next = view();
    // Pause changes only a playing voice; stopped stays stopped.
    if (next.state == Voice::State::Playing) next.state = Voice::State::Paused;
    Command command;
    command.op = Command::Op::Pause;
    send(std::move(command), next);
}

void VoiceControl::stop() {
    View next = view();
    next.state = Voice::State::Stopped;
    Command command;
    command.op = Command::Op::Stop;
    send(std::move(command), next);
}

void VoiceControl::seek(double value, int perSecond, std::uint64_t ticket) {
    View next = view();
    const double frame = perSecond == 0 ? value : std::round(value * sourceRate() / perSecond);
    next.position = std::clamp(frame, 0.0, static_cast<double>(length()));
    next.atEnd = false;
    if (next.state == Voice::State::Playing) next.phase = Voice::Phase::WaitingForFile;
    Command command;
    command.op = Command::Op::Seek;
    // The raw value is sent, and the output converts it again against the voice's own source rate.
    command.value = value;
    command.perSecond = perSecond;
    command.ticket = ticket;
    send(std::move(command), next);
}

void VoiceControl::setGain(float gain) {
    Command command;
    command.op = Command::Op::Gain;
    command.value = gain;
    send(std::move(command), view());
}

void VoiceControl::setTempo(double tempo) {
    // An unchanged tempo sends nothing and spends no chain.
    if (tempo == tempo_) return;
    tempo_ = tempo;
    Command command;
    command.op = Command::Op::Tempo;
    command.value = tempo;
    command.chain = pcm_ ? chainFor(pcm_.get(), tempo) : nullptr;
    send(std::move(command), view());
}

void VoiceControl::setEndMark(std::optional<double> seconds) {
    endMark_ = seconds;
    Command command;
    command.op = Command::Op::EndMark;
    command.has = seconds.has_value();
    // With no mark the value is 0, which the output ignores because has is false.
    command.value = seconds.value_or(0);
    send(std::move(command), view());
}

void VoiceControl::markLost(std::uint64_t ticket) {
    View next = view();
    // Lost is predicted only for a playing voice that is waiting for its file under the latest
    // ticket; the loss of an older ticket changes nothing.
    if (next.state == Voice::State::Playing && next.phase == Voice::Phase::WaitingForFile &&
        ticket == tickets_)
        next.phase = Voice::Phase::Lost;
    Command command;
    command.op = Command::Op::Lost;
    command.ticket = ticket;
    send(std::move(command), next);
}

} // namespace media::detail
