#include "media/media_core.h"

#include <algorithm>

namespace media {

std::unique_ptr<RealAudioControl> RealAudioControl::create(Media& media) {
    if (!media.isAvailable(PlayerKind::RealAudio)) return nullptr;
    return std::unique_ptr<RealAudioControl>(new RealAudioControl(media));
}

RealAudioControl::RealAudioControl(Media& media) : PlayerControl(media, media.core().nextName("RealAudio")) {}

RealAudioControl::~RealAudioControl() {
    disarmEvents();
}

void RealAudioControl::setSource(rt::TextView file) {
    auto& core = media_.core();
    source_ = rt::Text(file);
    auto pcm = file.empty() ? nullptr : core.open(file);
    opened_ = pcm != nullptr;
    disarmEvents();
    core.setSource(*voice_, std::move(pcm),
                   [this](detail::Voice& voice) { voice.setGain(static_cast<float>(volume_) / 100.0f); });
    logCall("open " + rt::toUtf8(file) + (opened_ ? "" : " (missing)"));
}

void RealAudioControl::SetVolume(std::int16_t volume) {
    volume_ = std::clamp<std::int16_t>(volume, 0, 100);
    auto& core = media_.core();
    core.sync();
    {
        std::lock_guard lock(core.mixer.mutex());
        voice_->setGain(static_cast<float>(volume_) / 100.0f);
    }
    logCall("volume " + std::to_string(volume_));
}

void RealAudioControl::DoPlay() {
    auto& core = media_.core();
    if (opened_) reopenIfChanged(source_);
    core.sync();
    bool playing = false;
    {
        std::lock_guard lock(core.mixer.mutex());
        voice_->play();
        playing = voice_->state() == detail::Voice::State::Playing;
        endsSeen_ = voice_->endCount();
    }
    if (playing) armEvents();
    logCall("play");
}

void RealAudioControl::DoStop() {
    auto& core = media_.core();
    core.sync();
    {
        std::lock_guard lock(core.mixer.mutex());
        voice_->stop();
        voice_->seek(0);
        endsSeen_ = voice_->endCount();
    }
    disarmEvents();
    logCall("stop");
}

std::int32_t RealAudioControl::GetPosition() const {
    auto& core = media_.core();
    core.sync();
    std::lock_guard lock(core.mixer.mutex());
    return detail::framesToMs(voice_->position(), voice_->sourceRate());
}

void RealAudioControl::SetPosition(std::int32_t ms) {
    auto& core = media_.core();
    core.sync();
    {
        std::lock_guard lock(core.mixer.mutex());
        voice_->seek(detail::msToFrames(ms, voice_->sourceRate()));
    }
    logCall("seek " + std::to_string(ms));
}

std::int32_t RealAudioControl::GetLength() const {
    auto& core = media_.core();
    std::lock_guard lock(core.mixer.mutex());
    return detail::framesToMs(static_cast<double>(voice_->length()), voice_->sourceRate());
}

PlayState RealAudioControl::playState() const {
    if (!opened_) return PlayState::Closed;
    return media_.core().playStateOf(*voice_);
}

void RealAudioControl::armEvents() {
    if (ticking_) return;
    ticking_ = true;
    tick_ = media_.core().clock.schedule(kPositionEventPeriod, [this] { tick(); });
}

void RealAudioControl::disarmEvents() {
    if (!ticking_) return;
    ticking_ = false;
    media_.core().clock.cancel(tick_);
}

// One period of clock time has passed: while the clip moves (or has just reached its end) the handler
// hears of it. The next tick is armed before the handler runs, so a handler that stops the player
// cancels it.
void RealAudioControl::tick() {
    ticking_ = false;
    auto& core = media_.core();
    core.sync();
    bool playing = false;
    bool ended = false;
    {
        std::lock_guard lock(core.mixer.mutex());
        playing = voice_->state() == detail::Voice::State::Playing;
        ended = voice_->endCount() != endsSeen_;
        endsSeen_ = voice_->endCount();
    }
    if (!playing && !ended) return;
    if (playing) armEvents();
    if (OnPositionChange) OnPositionChange(GetPosition(), GetLength());
}

} // namespace media
