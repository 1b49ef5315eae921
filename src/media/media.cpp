#include "media/media_core.h"
#include "runtime/text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>

namespace media {

namespace detail {

namespace {

constexpr std::size_t kLogLimit = 100000;

// How often the window thread takes the feeder's answers while it has requests to answer.
constexpr forms::Micros kFeederPoll = 10'000;

std::optional<std::filesystem::path> defaultResolve(rt::TextView programPath) {
    if (programPath.empty()) return std::nullopt;
    std::string utf8 = rt::toUtf8(programPath);
    std::replace(utf8.begin(), utf8.end(), '\\', '/');
    return std::filesystem::path(utf8);
}

} // namespace

MediaCore::MediaCore(forms::Clock& c, std::unique_ptr<AudioDevice> out, std::unique_ptr<CaptureDevice> in)
    : clock(c), output(std::move(out)), capture(std::move(in)), realTime(output && output->realTime()),
      feeder(std::make_unique<StreamFeeder>()), mixer(output ? output->sampleRate() : 44100, realTime),
      resolver(defaultResolve) {
    if (output) outputRunning = output->start(mixer);
    // A device that does not render: changes are applied as they are sent, and nothing waits for rendering.
    if (!outputRunning) {
        realTime = false;
        mixer.renderNowhere();
    }
    effectVoice = std::make_unique<VoiceControl>(mixer);
}

MediaCore::~MediaCore() {
    if (feederTimerArmed_) clock.cancel(feederTimer_);
    // The device must stop pulling before the mixer goes.
    if (capture && captureOwner) capture->stop();
    if (output && outputRunning) output->stop();
    effectVoice.reset();
    mixer.collect();
}

void MediaCore::sync() {
    probeControlCall();
    mixer.collect();
    if (!realTime) {
        // What a device that is not real time renders never depends on the feeder's timing: every request
        // is answered, and every length being found is known, before it renders.
        feeder->waitIdle();
        for (const auto& weak : scanning)
            if (const auto pcm = weak.lock()) pcm->exactFrames();
        scanning.clear();
    }
    takeReopened();
    if (output && outputRunning) output->catchUp();
    if (capture && captureOwner) capture->catchUp();
}

PlayState MediaCore::playStateOf(const VoiceControl& voice) {
    sync();
    switch (voice.state()) {
    case Voice::State::Playing:
        return PlayState::Playing;
    case Voice::State::Paused:
        return PlayState::Paused;
    case Voice::State::Stopped:
        break;
    }
    return PlayState::Stopped;
}

std::optional<std::filesystem::path> MediaCore::resolve(rt::TextView programPath) const {
    return resolver ? resolver(programPath) : std::nullopt;
}

bool MediaCore::fileExists(rt::TextView programPath) const {
    const auto path = resolve(programPath);
    std::error_code ec;
    return path && std::filesystem::exists(*path, ec) && !std::filesystem::is_directory(*path, ec);
}

std::shared_ptr<const Pcm> MediaCore::load(rt::TextView programPath) {
    const auto path = resolve(programPath);
    return path ? cache.load(*path) : nullptr;
}

Opened MediaCore::open(rt::TextView programPath) {
    // The path is mapped on the feeder's thread, and mapped again there whenever the file is opened again.
    Opened opened = feeder->open(
        [resolver = resolver, file = rt::Text(programPath)]() -> std::optional<std::filesystem::path> {
            return resolver ? resolver(file) : std::nullopt;
        });
    if (opened.pcm && !realTime && !opened.pcm->lengthKnown()) scanning.push_back(opened.pcm);
    return opened;
}

std::uint64_t MediaCore::lookFor(PlayerControl& control) {
    VoiceControl& voice = *control.voice_;
    if (!voice.pcm() || voice.pcm()->serial() == 0) return 0;
    const std::uint64_t ticket = voice.nextTicket();
    feeder->look(*voice.pcm(), ticket);
    armFeederTimer();
    return ticket;
}

void MediaCore::takeReopened() {
    for (Reopened& reopened : feeder->takeReopened()) {
        const auto holder = std::find_if(players.begin(), players.end(), [&](const PlayerControl* p) {
            return p->voice_->pcm() && p->voice_->pcm()->serial() == reopened.serial;
        });
        if (holder == players.end()) continue; // the control opened another file meanwhile, or went
        PlayerControl& control = **holder;
        VoiceControl& voice = *control.voice_;
        const std::string file = "reopen " + rt::toUtf8(control.openFile());
        if (reopened.pcm) {
            if (!realTime && !reopened.pcm->lengthKnown()) scanning.push_back(reopened.pcm);
            voice.switchTo(std::move(reopened.pcm));
            // A later play waits for a look at the file: now at the one opened again.
            if (voice.lastTicket() > reopened.ticket) {
                feeder->look(*voice.pcm(), voice.lastTicket());
                armFeederTimer();
            }
            control.unplayable_ = OpenFailure::none;
            control.logCall(file);
        } else {
            voice.markLost(reopened.ticket);
            // Why the file cannot be played is said once, not at every play that finds it so again.
            if (control.unplayable_ != reopened.failure)
                control.logCall(file + " (" + describe(reopened.failure) + ")");
            control.unplayable_ = reopened.failure;
        }
    }
}

void MediaCore::armFeederTimer() {
    if (feederTimerArmed_ || !realTime) return;
    feederTimerArmed_ = true;
    feederTimer_ = clock.schedule(kFeederPoll, [this] {
        feederTimerArmed_ = false;
        // While a play goes on, the feeder may open its file again by itself (a read failed): its answer
        // is taken too.
        const bool waited = feeder->busy() || std::any_of(players.begin(), players.end(), [](const auto* p) {
                                return p->voice_->state() == Voice::State::Playing;
                            });
        takeReopened();
        if (waited) armFeederTimer();
    });
}

void MediaCore::logCall(const std::string& source, std::string text) {
    std::lock_guard lock(logMutex);
    if (logEntries.size() >= kLogLimit) logEntries.pop_front();
    logEntries.push_back(LogEntry{clock.now(), source, std::move(text)});
}

std::string MediaCore::nextName(const std::string& prefix) {
    for (auto& [p, n] : nameCounters) {
        if (p == prefix) return prefix + std::to_string(++n);
    }
    nameCounters.emplace_back(prefix, 1);
    return prefix + "1";
}

bool MediaCore::claimCapture(const void* owner) {
    if (!capture || (captureOwner && captureOwner != owner)) return false;
    captureOwner = owner;
    return true;
}

void MediaCore::releaseCapture(const void* owner) {
    if (captureOwner == owner) captureOwner = nullptr;
}

std::int32_t framesToMs(double frames, int rate) {
    const double ms = std::floor(frames * 1000.0 / rate + 1e-9);
    return static_cast<std::int32_t>(
        std::clamp(ms, 0.0, static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

} // namespace detail

const char* stateName(PlayState state) {
    switch (state) {
    case PlayState::Closed:
        return "closed";
    case PlayState::Stopped:
        return "stopped";
    case PlayState::Playing:
        return "playing";
    case PlayState::Paused:
        return "paused";
    case PlayState::Recording:
        return "recording";
    }
    return "closed";
}

Media::Media(forms::Clock& clock, std::unique_ptr<AudioDevice> output, std::unique_ptr<CaptureDevice> capture)
    : core_(std::make_unique<detail::MediaCore>(clock, std::move(output), std::move(capture))) {
    if (core_->output && !core_->outputRunning) core_->logCall("device", "output failed to start");
}

Media::~Media() = default;

forms::Clock& Media::clock() const {
    return core_->clock;
}

void Media::setPathResolver(PathResolver resolver) {
    core_->resolver = std::move(resolver);
}

void Media::setAvailable(PlayerKind kind, bool available) {
    core_->available[static_cast<int>(kind)] = available;
}

bool Media::isAvailable(PlayerKind kind) const {
    return core_->available[static_cast<int>(kind)];
}

void Media::playEffect(rt::TextView path) {
    auto& core = *core_;
    core.sync();
    auto pcm = core.load(path);
    const bool found = pcm != nullptr;
    core.effectVoice->setSource(std::move(pcm));
    core.effectVoice->play();
    core.logCall("effects", "effect " + rt::toUtf8(path) + (found ? "" : " (missing)"));
    std::lock_guard lock(core.logMutex);
    core.effects.push_back(EffectRecord{rt::Text(path), found});
}

std::vector<EffectRecord> Media::effects() const {
    std::lock_guard lock(core_->logMutex);
    return core_->effects;
}

std::vector<LogEntry> Media::log() const {
    std::lock_guard lock(core_->logMutex);
    return {core_->logEntries.begin(), core_->logEntries.end()};
}

void Media::clearLog() {
    std::lock_guard lock(core_->logMutex);
    core_->logEntries.clear();
    core_->effects.clear();
}

namespace {

// The stand-in clock of the silent Media: time never moves and nothing scheduled ever runs.
class FrozenClock final : public forms::Clock {
public:
    forms::Micros now() const override { return 0; }
    CallbackId schedule(forms::Micros, std::function<void()>) override { return ++last_; }
    void cancel(CallbackId) override {}

private:
    CallbackId last_ = 0;
};

Media* installed = nullptr;

} // namespace

Media& current() {
    if (installed) return *installed;
    static FrozenClock frozen;
    static Media silent(frozen, nullptr);
    return silent;
}

void install(Media* media) {
    installed = media;
}

PlayerControl::PlayerControl(Media& media, std::string name)
    : media_(media), voice_(std::make_unique<detail::VoiceControl>(media.core().mixer)),
      name_(std::move(name)) {
    media_.core().players.push_back(this);
}

PlayerControl::~PlayerControl() {
    media_.core().sync(); // what played up to now is heard before the voice goes
    auto& players = media_.core().players;
    std::erase(players, this);
    voice_.reset(); // a play it was sounding fades out
}

PlayerControl* Media::findPlayer(std::string_view name) const {
    // The newest control of a name wins: a window that made its player again replaces the old one.
    const auto& players = core_->players;
    for (auto it = players.rbegin(); it != players.rend(); ++it)
        if ((*it)->name() == name) return *it;
    return nullptr;
}

void PlayerControl::setSegmentEnd(std::optional<double> seconds) {
    if (seconds && !std::isfinite(*seconds)) seconds.reset();
    media_.core().sync();
    voice_->setEndMark(seconds);
}

std::optional<double> PlayerControl::segmentEnd() const {
    return voice_->endMark();
}

void PlayerControl::openedFile(const detail::Opened& opened) {
    voice_->setSource(opened.pcm);
    unplayable_ = detail::OpenFailure::none;
}

std::uint64_t PlayerControl::lookAtFile() {
    return media_.core().lookFor(*this);
}

void PlayerControl::seekTo(double value, int perSecond) {
    const bool playing = voice_->state() == detail::Voice::State::Playing;
    voice_->seek(value, perSecond, playing ? lookAtFile() : 0);
}

void PlayerControl::logCall(const std::string& text) const {
    media_.core().logCall(name_, text);
}

} // namespace media
