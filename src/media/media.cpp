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

// How often the window thread looks whether a file the feeder opens again is there.
constexpr forms::Micros kReopenPoll = 10'000;

std::optional<std::filesystem::path> defaultResolve(rt::TextView programPath) {
    if (programPath.empty()) return std::nullopt;
    std::string utf8 = rt::toUtf8(programPath);
    std::replace(utf8.begin(), utf8.end(), '\\', '/');
    return std::filesystem::path(utf8);
}

} // namespace

MediaCore::MediaCore(forms::Clock& c, std::unique_ptr<AudioDevice> out, std::unique_ptr<CaptureDevice> in)
    : clock(c), output(std::move(out)), capture(std::move(in)), realTime(output && output->realTime()),
      mixer(output ? output->sampleRate() : 44100, realTime), feeder(makeStreamFeeder()),
      resolver(defaultResolve) {
    effectVoice = mixer.addVoice();
    if (output) outputRunning = output->start(mixer);
}

MediaCore::~MediaCore() {
    if (reopenTimerArmed) clock.cancel(reopenTimer);
    // The device must stop pulling before the mixer goes.
    if (capture && captureOwner) capture->stop();
    if (output && outputRunning) output->stop();
}

void MediaCore::sync() {
    // A length still being found is waited for here, before the mixer's lock is taken, so that a device
    // that is not real time always renders the same. (`scanning` is empty with a real-time device.)
    for (const auto& weak : scanning)
        if (const auto pcm = weak.lock()) pcm->exactFrames();
    scanning.clear();
    mixer.dropFinished();
    if (output && outputRunning) output->catchUp();
    if (capture && captureOwner) capture->catchUp();
}

PlayState MediaCore::playStateOf(const Voice& voice) {
    sync();
    std::lock_guard lock(mixer.mutex());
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

std::shared_ptr<const Pcm> MediaCore::open(rt::TextView programPath) {
    const auto path = resolve(programPath);
    auto pcm = path ? openStream(*path, feeder) : nullptr;
    if (pcm && !realTime && !pcm->lengthKnown()) scanning.push_back(pcm);
    return pcm;
}

void MediaCore::setSource(Voice& voice, std::shared_ptr<const Pcm> pcm,
                          const std::function<void(Voice&)>& then) {
    auto chain = voice.prepare(pcm.get(), voice.tempo());
    sync();
    Voice::Released released;
    {
        std::lock_guard lock(mixer.mutex());
        released = voice.setPcm(std::move(pcm), std::move(chain));
        if (then) then(voice);
    }
    voice.release(std::move(released));
}

void MediaCore::setTempo(Voice& voice, double tempo) {
    auto chain = voice.prepare(voice.pcm().get(), tempo);
    sync();
    Voice::Released released;
    {
        std::lock_guard lock(mixer.mutex());
        released = voice.setTempo(tempo, std::move(chain));
    }
    voice.release(std::move(released));
}

void MediaCore::reopenIfChanged(PlayerControl& control, rt::TextView programPath) {
    Voice& voice = *control.voice_;
    std::shared_ptr<const Pcm> current;
    {
        std::lock_guard lock(mixer.mutex());
        current = voice.pcm();
    }
    if (!current) return; // nothing open: nothing to open again
    for (const auto& awaited : reopens)
        if (awaited.voice.get() == &voice) return; // on its way
    // A real-time device learns of a change from the feeder's thread, which looks at the file while it is
    // played; otherwise the file is looked at now, so that tests see the change at the very next play.
    if (!(realTime ? current->stale() : current->staleNow())) return;
    // The path is mapped on the feeder's thread too: the mapping looks at the folders on the way.
    auto job = reopenOnFeeder(
        [resolver = resolver, file = rt::Text(programPath)]() -> std::optional<std::filesystem::path> {
            return resolver ? resolver(file) : std::nullopt;
        },
        *feeder);
    if (realTime) current->holdForReopen();
    reopens.push_back(
        AwaitedReopen{&control, control.voice_, current, std::move(job), rt::Text(programPath)});
    if (!realTime) {
        reopens.back().job->wait();
        completeReopens();
        return;
    }
    armReopenTimer();
}

void MediaCore::completeReopens() {
    // Taken out of the list first: a control told of its file may start another play.
    std::vector<AwaitedReopen> ready;
    for (auto it = reopens.begin(); it != reopens.end();) {
        if (it->job->done()) {
            ready.push_back(std::move(*it));
            it = reopens.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& awaited : ready) {
        auto fresh = awaited.job->take(feeder);
        const OpenFailure failure = fresh ? OpenFailure::none : awaited.job->failure();
        // A file that cannot be opened leaves a stand-in of the old sound: the play keeps its place, silent,
        // and the next play tries the file again.
        if (!fresh) fresh = std::make_shared<LostPcm>(*awaited.old, failure);
        if (!realTime && !fresh->lengthKnown()) scanning.push_back(fresh);
        Voice& voice = *awaited.voice;
        auto chain = voice.prepare(fresh.get(), voice.tempo());
        sync();
        Voice::Released released;
        bool placed = false;
        {
            std::lock_guard lock(mixer.mutex());
            // The control may have opened another file meanwhile: then this one is not wanted any more.
            if (voice.pcm() == awaited.old) {
                released = voice.replacePcm(std::move(fresh), std::move(chain));
                placed = true;
            }
        }
        if (!placed) released.chain = std::move(chain);
        voice.release(std::move(released));
        if (!placed) continue;
        // Why the file cannot be played is said once, not at every play that finds it so again.
        const auto* wasLost = dynamic_cast<const LostPcm*>(awaited.old.get());
        if (failure == OpenFailure::none) {
            awaited.control->logCall("reopen " + rt::toUtf8(awaited.file));
        } else if (!wasLost || wasLost->failure() != failure) {
            awaited.control->logCall("reopen " + rt::toUtf8(awaited.file) + " (" + describe(failure) + ")");
        }
    }
    if (!reopens.empty()) armReopenTimer();
}

void MediaCore::armReopenTimer() {
    if (reopenTimerArmed) return;
    reopenTimerArmed = true;
    reopenTimer = clock.schedule(kReopenPoll, [this] {
        reopenTimerArmed = false;
        completeReopens();
    });
}

void MediaCore::forgetReopens(const PlayerControl& control) {
    std::erase_if(reopens, [&](const AwaitedReopen& awaited) { return awaited.control == &control; });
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

double msToFrames(double ms, int rate) {
    return std::round(ms * rate / 1000.0);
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
    auto pcm = core.load(path);
    const bool found = pcm != nullptr;
    core.setSource(*core.effectVoice, std::move(pcm), [](detail::Voice& voice) { voice.play(); });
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
    : media_(media), voice_(media.core().mixer.addVoice()), name_(std::move(name)) {
    media_.core().players.push_back(this);
}

PlayerControl::~PlayerControl() {
    media_.core().forgetReopens(*this);
    media_.core().sync(); // what played up to now is heard before the voice goes
    auto& players = media_.core().players;
    std::erase(players, this);
    media_.core().mixer.removeVoice(voice_.get());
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
    auto& core = media_.core();
    core.sync();
    std::lock_guard lock(core.mixer.mutex());
    voice_->setEndMark(seconds);
}

std::optional<double> PlayerControl::segmentEnd() const {
    std::lock_guard lock(media_.core().mixer.mutex());
    return voice_->endMark();
}

void PlayerControl::reopenIfChanged(rt::TextView file) {
    media_.core().reopenIfChanged(*this, file);
}

void PlayerControl::logCall(const std::string& text) const {
    media_.core().logCall(name_, text);
}

} // namespace media
