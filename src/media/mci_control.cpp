/*
 * Runs a player control from text commands: setCommand trims and lowercases the command, clears
 * From, Wait and the error, and dispatches to open, close, play, stop or record. Opening goes
 * through the media core, and most steps call core.sync() before touching the voice. Recording
 * claims the core's capture device, whose sink appends mono samples to a shared Take under its
 * mutex. Finishing the take moves those samples into an in-memory sound on the control's voice.
 * Position, Length and Mode read the take while one runs and the voice otherwise.
 */
#include "media/media_core.h"
#include "runtime/convert.h"

#include <algorithm>
#include <cmath>

namespace media {

namespace {

// A take keeps at most ten minutes: a recording left running (the learner moved on) cannot fill memory.
constexpr std::int64_t kTakeSeconds = 600;

bool sameText(rt::TextView a, const char16_t* b) {
    return rt::StrComp(a, b, rt::Compare::Text) == 0;
}

} // namespace

// What the capture device has recorded into memory; the device's thread appends, the program reads.
struct MciControl::Take {
    std::mutex mutex;
    int sampleRate = 44100;
    // Cap in samples, set to sampleRate × kTakeSeconds; at 44100 Hz that is 26,460,000 samples,
    // and since the take is mono that is also its frames.
    std::size_t limit = 0;
    std::vector<std::int16_t> samples;
};

std::unique_ptr<MciControl> MciControl::create(Media& media) {
    if (!media.isAvailable(PlayerKind::Mci)) return nullptr;
    return std::unique_ptr<MciControl>(new MciControl(media));
}

MciControl::MciControl(Media& media) : PlayerControl(media, media.core().nextName("Mci")) {}

// A take still running means this control holds the capture device: it is stopped and released
// here so another control can claim it, and the recorded samples go with the Take.
MciControl::~MciControl() {
    if (take_) {
        auto& core = media_.core();
        core.capture->stop();
        core.releaseCapture(this);
    }
}

void MciControl::setFrom(std::int32_t ms) {
    from_ = ms;
    fromSet_ = true;
}

void MciControl::setCommand(rt::TextView command) {
    command_ = rt::Text(command);
    const rt::Text verb = rt::LCase(rt::Trim(command));
    // From is read before it is cleared, so only the first command after setFrom sees it.
    const std::optional<std::int32_t> from = fromSet_ ? std::optional(from_) : std::nullopt;
    // From and Wait apply to one command only.
    fromSet_ = false;
    wait_ = false;
    error_ = kErrorNone;
    if (verb == u"open") {
        open();
    } else if (verb == u"close") {
        close();
    } else if (verb == u"play") {
        play(from);
    } else if (verb == u"stop") {
        stop();
    } else if (verb == u"record") {
        startRecording();
    } else {
        error_ = kErrorUnknownCommand;
        logCall("command " + rt::toUtf8(command) + " (unknown)");
    }
}

void MciControl::open() {
    // Opening again closes first, which also finishes a running take into the voice.
    if (open_ || take_) close();
    auto& core = media_.core();
    core.sync();
    detail::Opened opened = core.open(fileName_);
    if (!opened.pcm) {
        if (opened.failure == detail::OpenFailure::missing) {
            error_ = kErrorFileNotFound;
        } else if (sameText(deviceType_, u"WaveAudio")) {
            // The recorder's file only serves to open the device: one that holds no readable sound still
            // opens an empty wave-audio device to record into.
            opened.pcm = std::make_shared<detail::WholePcm>();
        } else {
            error_ = kErrorCannotOpen;
        }
    }
    // A WaveAudio device whose file held no sound still counts as open, with an empty source.
    open_ = opened.pcm != nullptr;
    openedFile(opened);
    logCall("open " + rt::toUtf8(fileName_) + (open_ ? "" : " (failed)"));
}

void MciControl::close() {
    if (take_) finishRecording();
    media_.core().sync();
    voice_->setSource(nullptr);
    open_ = false;
    logCall("close");
}

void MciControl::play(std::optional<std::int32_t> from) {
    if (!open_) {
        error_ = kErrorNotOpen;
        logCall("play (not open)");
        return;
    }
    if (take_) finishRecording();
    media_.core().sync();
    const std::uint64_t ticket = lookAtFile();
    if (from) voice_->seek(*from, 1000, ticket);
    voice_->play(ticket);
    logCall(from ? "play from " + std::to_string(*from) : std::string("play"));
}

void MciControl::stop() {
    if (!open_) {
        error_ = kErrorNotOpen;
        logCall("stop (not open)");
        return;
    }
    if (take_) {
        finishRecording();
    } else {
        media_.core().sync();
        voice_->stop();
    }
    logCall("stop");
}

void MciControl::startRecording() {
    auto& core = media_.core();
    // A control that is open but neither WaveAudio nor a .wav name gets kErrorCannotOpen; an
    // unopened one gets kErrorNotOpen. Both are logged as not open.
    const bool wave = sameText(deviceType_, u"WaveAudio") || sameText(rt::Right(fileName_, 4), u".wav");
    if (!open_ || !wave) {
        error_ = open_ ? kErrorCannotOpen : kErrorNotOpen;
        logCall("record (not open)");
        return;
    }
    // A second record during a take changes nothing and leaves the error at none.
    if (take_) return; // already recording
    if (!core.claimCapture(this)) {
        error_ = kErrorNoCapture;
        logCall("record (no capture device)");
        return;
    }
    auto take = std::make_shared<Take>();
    take->sampleRate = core.capture->sampleRate();
    take->limit = static_cast<std::size_t>(take->sampleRate * kTakeSeconds);
    std::weak_ptr<Take> weak = take;
    // The sink holds only a weak pointer, so once take_ is reset, any later call finds nothing and
    // returns. room never underflows: with limit 26,460,000, 26,459,000 samples held and 4096
    // frames offered, room is 1000, and only 1000 samples are kept.
    const bool started = core.capture->start([weak](const std::int16_t* samples, int frames) {
        auto t = weak.lock();
        if (!t) return;
        std::lock_guard lock(t->mutex);
        const auto room = t->limit - std::min(t->limit, t->samples.size());
        const auto n = std::min(room, static_cast<std::size_t>(std::max(frames, 0)));
        t->samples.insert(t->samples.end(), samples, samples + n);
    });
    if (!started) {
        core.releaseCapture(this);
        error_ = kErrorNoCapture;
        logCall("record (no capture device)");
        return;
    }
    // The voice is stopped only after the device has started, so a failed record leaves playback
    // as it was.
    core.sync();
    voice_->stop();
    take_ = std::move(take);
    logCall("record");
}

void MciControl::finishRecording() {
    auto& core = media_.core();
    core.sync();
    // The device is stopped before the take is locked and emptied, so the sink cannot append once
    // the samples have been moved.
    core.capture->stop();
    core.releaseCapture(this);
    auto pcm = std::make_shared<detail::WholePcm>();
    {
        std::lock_guard lock(take_->mutex);
        pcm->sampleRate = take_->sampleRate;
        pcm->channels = 1;
        pcm->samples = std::move(take_->samples);
    }
    take_.reset();
    voice_->setSource(std::move(pcm));
    voice_->seek(static_cast<double>(voice_->length()), 0); // a finished take rests at its end
}

std::int32_t MciControl::Position() const {
    auto& core = media_.core();
    core.sync();
    if (take_) {
        std::lock_guard lock(take_->mutex);
        // While recording, the position is what has been recorded so far; at 44100 Hz, 22050
        // samples stand for 22050 frames.
        return detail::framesToMs(static_cast<double>(take_->samples.size()), take_->sampleRate);
    }
    if (!open_) return 0;
    return detail::framesToMs(voice_->position(), voice_->sourceRate());
}

std::int32_t MciControl::Length() const {
    // While recording, the length equals the position, which is how much has been recorded so far.
    if (take_) return Position();
    if (!open_) return 0;
    media_.core().sync();
    return detail::framesToMs(static_cast<double>(voice_->length()), voice_->sourceRate());
}

int MciControl::Mode() const {
    switch (playState()) {
    case PlayState::Closed:
        return kModeNotOpen;
    case PlayState::Recording:
        return kModeRecord;
    case PlayState::Playing:
        return kModePlay;
    case PlayState::Paused:
        return kModePause;
    case PlayState::Stopped:
        break;
    }
    // Reached for Stopped and for any value the switch does not return on.
    return kModeStop;
}

PlayState MciControl::playState() const {
    if (!open_) return PlayState::Closed;
    if (take_) return PlayState::Recording;
    return media_.core().playStateOf(*voice_);
}

} // namespace media
