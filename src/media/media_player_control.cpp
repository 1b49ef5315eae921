#include "media/media_core.h"
#include "runtime/convert.h"

#include <algorithm>
#include <cmath>

namespace media {

namespace {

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
    url_ = rt::Text(url);
    auto pcm = url.empty() ? nullptr : core.open(url);
    opened_ = pcm != nullptr;
    const bool start = opened_ && settings.autoStart();
    // The voice's tempo is the settings' rate already (setRate sets both).
    core.setSource(*voice_, std::move(pcm), [&](detail::Voice& voice) {
        voice.setGain(static_cast<float>(settings.volume()) / 100.0f);
        if (start) voice.play();
    });
    logCall(url.empty() ? std::string("close") : "open " + rt::toUtf8(url) + (opened_ ? "" : " (missing)"));
    if (start) logCall("play");
}

PlayState MediaPlayerControl::playState() const {
    if (!opened_) return PlayState::Closed;
    return media_.core().playStateOf(*voice_);
}

void MediaPlayerControl::Settings::setVolume(int volume) {
    volume_ = std::clamp(volume, 0, 100);
    auto& core = player_.media_.core();
    core.sync();
    {
        std::lock_guard lock(core.mixer.mutex());
        player_.voice_->setGain(static_cast<float>(volume_) / 100.0f);
    }
    player_.logCall("volume " + std::to_string(volume_));
}

void MediaPlayerControl::Settings::setRate(double rate) {
    rate_ = std::isfinite(rate) ? std::clamp(rate, 0.25, 4.0) : 1.0;
    player_.media_.core().setTempo(*player_.voice_, rate_);
    player_.logCall("rate " + decimal(rate_));
}

void MediaPlayerControl::Controls::play() {
    auto& core = player_.media_.core();
    if (player_.opened_) player_.reopenIfChanged(player_.url_);
    core.sync();
    {
        std::lock_guard lock(core.mixer.mutex());
        player_.voice_->play();
    }
    player_.logCall("play");
}

void MediaPlayerControl::Controls::pause() {
    auto& core = player_.media_.core();
    core.sync();
    {
        std::lock_guard lock(core.mixer.mutex());
        player_.voice_->pause();
    }
    player_.logCall("pause");
}

void MediaPlayerControl::Controls::stop() {
    auto& core = player_.media_.core();
    core.sync();
    {
        std::lock_guard lock(core.mixer.mutex());
        player_.voice_->stop();
        player_.voice_->seek(0);
    }
    player_.logCall("stop");
}

double MediaPlayerControl::Controls::currentPosition() const {
    auto& core = player_.media_.core();
    core.sync();
    std::lock_guard lock(core.mixer.mutex());
    return player_.voice_->position() / player_.voice_->sourceRate();
}

void MediaPlayerControl::Controls::setCurrentPosition(double seconds) {
    if (!std::isfinite(seconds)) seconds = 0;
    auto& core = player_.media_.core();
    core.sync();
    {
        std::lock_guard lock(core.mixer.mutex());
        player_.voice_->seek(std::round(seconds * player_.voice_->sourceRate()));
    }
    player_.logCall("seek " + decimal(seconds));
}

} // namespace media
