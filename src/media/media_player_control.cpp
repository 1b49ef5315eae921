/*
 * Drives the MediaPlayer control: each call first brings the core up to the present with sync,
 * then turns the request into changes of the control's voice and logs it. setURL opens the file
 * through the core and hands the result to the voice, then sets the gain from the volume setting
 * and starts a play when autoStart is set. The settings keep volume within 0 to 100 and rate
 * within 0.25 to 4. Positions are given in seconds and derived from the voice's frames and its
 * source rate.
 */
#include "media/media_core.h"
#include "runtime/convert.h"

#include <algorithm>
#include <cmath>

namespace media {

namespace {

// Formats a number through rt::CStr for the log text of rate and seek calls.
std::string decimal(double value) {
    return rt::toUtf8(rt::CStr(value));
}

} // namespace

std::unique_ptr<MediaPlayerControl> MediaPlayerControl::create(Media& media) {
    if (!media.isAvailable(PlayerKind::MediaPlayer)) return nullptr;
    return std::unique_ptr<MediaPlayerControl>(new MediaPlayerControl(media));
}

MediaPlayerControl::MediaPlayerControl(Media& media)
    : PlayerControl(media, media.core().nextName("MediaPlayer")) {}

MediaPlayerControl::~MediaPlayerControl() = default;

void MediaPlayerControl::setURL(rt::TextView url) {
    auto& core = media_.core();
    core.sync();
    url_ = rt::Text(url);
    // An empty URL closes: the empty Opened has no pcm, so opened_ turns false and playState
    // answers Closed.
    const detail::Opened opened = url.empty() ? detail::Opened{} : core.open(url);
    opened_ = opened.pcm != nullptr;
    const bool start = opened_ && settings.autoStart();
    // The voice's tempo is the settings' rate already (setRate sets both).
    openedFile(opened);
    // Volume 0 to 100 becomes gain 0.0 to 1.0; for example 50 gives 0.5.
    voice_->setGain(static_cast<float>(settings.volume()) / 100.0f);
    if (start) voice_->play(lookAtFile());
    logCall(url.empty() ? std::string("close") : "open " + rt::toUtf8(url) + (opened_ ? "" : " (missing)"));
    if (start) logCall("play");
}

PlayState MediaPlayerControl::playState() const {
    if (!opened_) return PlayState::Closed;
    return media_.core().playStateOf(*voice_);
}

void MediaPlayerControl::Settings::setVolume(int volume) {
    volume_ = std::clamp(volume, 0, 100);
    player_.media_.core().sync();
    player_.voice_->setGain(static_cast<float>(volume_) / 100.0f);
    player_.logCall("volume " + std::to_string(volume_));
}

void MediaPlayerControl::Settings::setRate(double rate) {
    // A rate that is not finite falls back to 1.0; 8 becomes 4.0 and 0.1 becomes 0.25.
    rate_ = std::isfinite(rate) ? std::clamp(rate, 0.25, 4.0) : 1.0;
    player_.media_.core().sync();
    player_.voice_->setTempo(rate_);
    player_.logCall("rate " + decimal(rate_));
}

void MediaPlayerControl::Controls::play() {
    player_.media_.core().sync();
    player_.voice_->play(player_.lookAtFile());
    player_.logCall("play");
}

void MediaPlayerControl::Controls::pause() {
    player_.media_.core().sync();
    player_.voice_->pause();
    player_.logCall("pause");
}

void MediaPlayerControl::Controls::stop() {
    player_.media_.core().sync();
    player_.voice_->stop();
    // With perSecond 0 the value is a frame, so stop also rewinds to frame 0.
    player_.voice_->seek(0, 0);
    player_.logCall("stop");
}

double MediaPlayerControl::Controls::currentPosition() const {
    player_.media_.core().sync();
    // Frames over frames per second: frame 44100 of a 22050 Hz source is 2 seconds.
    return player_.voice_->position() / player_.voice_->sourceRate();
}

void MediaPlayerControl::Controls::setCurrentPosition(double seconds) {
    // NaN or infinity seeks to 0 rather than reaching the voice.
    if (!std::isfinite(seconds)) seconds = 0;
    player_.media_.core().sync();
    player_.seekTo(seconds, 1);
    player_.logCall("seek " + decimal(seconds));
}

} // namespace media
