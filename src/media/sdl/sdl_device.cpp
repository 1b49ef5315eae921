/*
 * Connects the media layer to SDL audio. SdlOutput opens a float output device, falling back to
 * the dummy driver, and leaves it paused until start() hands it an AudioSource whose render fills
 * each callback block; stop() pauses and detaches that source. SdlCapture opens a mono 16-bit
 * capture device and passes each block to a Sink. Each successful open keeps one SDL audio
 * subsystem init, which is released when that device closes.
 */
#include "media/sdl/sdl_device.h"

#include "media/media.h"

namespace media {

namespace {

bool initAudio() {
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

SDL_AudioDeviceID openOutput(SDL_AudioSpec& want, SDL_AudioSpec& have) {
    if (!initAudio()) return 0;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    // A failed open undoes its own init, so init and quit calls stay paired.
    if (device == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return device;
}

} // namespace

std::unique_ptr<SdlOutput> SdlOutput::open(std::string* error) {
    auto output = std::unique_ptr<SdlOutput>(new SdlOutput());
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kOutputChannels;
    want.samples = kBlockFrames;
    want.callback = &SdlOutput::callback;
    // The callback finds its object through userdata; the pointer stays valid when the unique_ptr
    // is moved out, since the object itself does not move.
    want.userdata = output.get();
    SDL_AudioSpec have{};
    SDL_AudioDeviceID device = openOutput(want, have);
    if (device == 0) {
        // No sound card: the dummy driver keeps time without one.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        device = openOutput(want, have);
    }
    if (device == 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // The device stays paused, calling nothing, until start().
    const char* driver = SDL_GetCurrentAudioDriver();
    output->device_ = device;
    // The rate and block size are taken from what SDL reports in have.
    output->rate_ = have.freq;
    output->block_ = have.samples;
    output->driver_ = driver ? driver : "";
    return output;
}

SdlOutput::~SdlOutput() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlOutput::callback(void* user, Uint8* stream, int bytes) {
    auto* self = static_cast<SdlOutput*>(user);
    // Bytes become frames: at two channels of floats, 8192 bytes are 1024 frames.
    const int frames = bytes / static_cast<int>(sizeof(float) * kOutputChannels);
    auto* out = reinterpret_cast<float*>(stream);
    if (self && self->source_) {
        self->source_->render(out, frames);
    } else {
        // With no source attached the block is filled with silence.
        SDL_memset(stream, 0, static_cast<std::size_t>(bytes));
    }
}

bool SdlOutput::start(AudioSource& source) {
    // The source is set under the device lock, so a running callback never sees it change midway;
    // only after that is playback unpaused.
    SDL_LockAudioDevice(device_);
    source_ = &source;
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlOutput::stop() {
    // Pausing first means no new callback starts, so once the lock is held no callback uses the
    // source, and the caller may destroy it after this returns.
    SDL_PauseAudioDevice(device_, 1);
    SDL_LockAudioDevice(device_); // waits for a callback still running
    source_ = nullptr;
    SDL_UnlockAudioDevice(device_);
}

SdlCapture::SdlCapture() = default;

SdlCapture::~SdlCapture() {
    stop();
}

bool SdlCapture::start(Sink sink) {
    // Starting again first closes any earlier device and releases its init.
    stop();
    if (!initAudio()) return false;
    // The flag is set right after the init, so the stop() on the failure path below releases it.
    initialised_ = true;
    sink_ = std::move(sink);
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlCapture::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (device_ == 0) {
        // stop() here undoes the init taken above and drops the sink.
        stop();
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlCapture::stop() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_); // returns once the capture thread has finished
        device_ = 0;
    }
    sink_ = nullptr;
    if (initialised_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initialised_ = false;
    }
}

void SdlCapture::callback(void* user, Uint8* stream, int bytes) {
    auto* self = static_cast<SdlCapture*>(user);
    if (self->sink_) {
        // The count passed is in samples, which for one channel are frames: 2048 bytes give 1024.
        self->sink_(reinterpret_cast<const std::int16_t*>(stream),
                    bytes / static_cast<int>(sizeof(std::int16_t)));
    }
}

std::unique_ptr<Media> createSdlMedia(forms::Clock& clock, std::string* error) {
    auto output = SdlOutput::open(error);
    // When both opens failed, output is null and error holds SDL's message; the Media is built
    // with it all the same.
    return std::make_unique<Media>(clock, std::move(output), std::make_unique<SdlCapture>());
}

} // namespace media
