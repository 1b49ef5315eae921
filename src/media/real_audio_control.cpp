/*
 * Plays one file through a voice of the media core and reports its progress to OnPositionChange.
 * Each call first syncs the core, then acts on voice_ and logs what it did. While the voice plays,
 * a clock tick stays scheduled and each tick schedules the next. Ticking stops once a tick finds
 * the voice neither playing nor newly ended. endsSeen_ holds the voice's end count at the last
 * play, stop or tick, so a finished clip is reported once.
 */
#include "media/media_core.h"

#include <algorithm>

namespace media {

std::unique_ptr<RealAudioControl> RealAudioControl::create(Media& media) {
    // No control is made when the RealAudio player kind is not available.
    if (!media.isAvailable(PlayerKind::RealAudio)) return nullptr;
    return std::unique_ptr<RealAudioControl>(new RealAudioControl(media));
}

RealAudioControl::RealAudioControl(Media& media) : PlayerControl(media, media.core().nextName("RealAudio")) {}

RealAudioControl::~RealAudioControl() {
    disarmEvents();
}

void RealAudioControl::setSource(rt::TextView file) {
    auto& core = media_.core();
    core.sync();
    source_ = rt::Text(file);
    // An empty name opens nothing: opened_ becomes false and playState reports Closed.
    const detail::Opened opened = file.empty() ? detail::Opened{} : core.open(file);
    opened_ = opened.pcm != nullptr;
    disarmEvents();
    openedFile(opened);
    // The volume is applied again to the voice set up for the new file: volume_ 75 gives a gain of
    // 0.75.
    voice_->setGain(static_cast<float>(volume_) / 100.0f);
    logCall("open " + rt::toUtf8(file) + (opened_ ? "" : " (missing)"));
}

void RealAudioControl::SetVolume(std::int16_t volume) {
    // Out-of-range values are pinned: 150 becomes 100 and -5 becomes 0.
    volume_ = std::clamp<std::int16_t>(volume, 0, 100);
    media_.core().sync();
    voice_->setGain(static_cast<float>(volume_) / 100.0f);
    logCall("volume " + std::to_string(volume_));
}

void RealAudioControl::DoPlay() {
    media_.core().sync();
    voice_->play(lookAtFile());
    const bool playing = voice_->state() == detail::Voice::State::Playing;
    // The end count is taken now, so an end reached before this play is not reported by the next
    // tick.
    endsSeen_ = voice_->endCount();
    if (playing) armEvents();
    logCall("play");
}

void RealAudioControl::DoStop() {
    media_.core().sync();
    voice_->stop();
    voice_->seek(0, 0);
    endsSeen_ = voice_->endCount();
    disarmEvents();
    logCall("stop");
}

std::int32_t RealAudioControl::GetPosition() const {
    media_.core().sync();
    return detail::framesToMs(voice_->position(), voice_->sourceRate());
}

void RealAudioControl::SetPosition(std::int32_t ms) {
    media_.core().sync();
    seekTo(ms, 1000);
    logCall("seek " + std::to_string(ms));
}

std::int32_t RealAudioControl::GetLength() const {
    media_.core().sync();
    return detail::framesToMs(static_cast<double>(voice_->length()), voice_->sourceRate());
}

PlayState RealAudioControl::playState() const {
    if (!opened_) return PlayState::Closed;
    return media_.core().playStateOf(*voice_);
}

void RealAudioControl::armEvents() {
    // The flag keeps a second tick from being scheduled while one is pending.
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
    // The pending tick has fired, so the flag is cleared and armEvents may schedule again.
    ticking_ = false;
    media_.core().sync();
    const bool playing = voice_->state() == detail::Voice::State::Playing;
    const std::uint64_t ends = voice_->endCount();
    const bool ended = ends != endsSeen_;
    endsSeen_ = ends;
    if (!playing && !ended) return;
    if (playing) armEvents();
    if (OnPositionChange) OnPositionChange(GetPosition(), GetLength());
}

} // namespace media
