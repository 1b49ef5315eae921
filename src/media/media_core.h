// The insides of a Media, shared by the controls of this folder. Not for program code.
#pragma once

#include "media/device.h"
#include "media/media.h"
#include "media/mixer.h"
#include "media/pcm.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace media::detail {

struct MediaCore {
    MediaCore(forms::Clock& clock, std::unique_ptr<AudioDevice> output,
              std::unique_ptr<CaptureDevice> capture);
    ~MediaCore();

    // Brings the devices up to the present: the virtual devices render and record what the clock says is
    // due, after waiting for the lengths of the files opened since the last call (a real-time device
    // waits for nothing: its files' lengths are what is known so far). Call before taking the mixer's
    // lock for any read or change of a voice.
    void sync();
    // What a player's voice is doing (Playing, Paused or Stopped), read after a sync under the mixer's
    // lock. The caller answers Closed (and Recording) itself.
    PlayState playStateOf(const Voice& voice);

    // The file system path of a program path; nullopt when it cannot be mapped.
    std::optional<std::filesystem::path> resolve(rt::TextView programPath) const;
    // True when the program path names an existing file.
    bool fileExists(rt::TextView programPath) const;
    // A short sound decoded whole (effects, the short-command sound class), or nullptr when it is missing
    // or cannot be decoded. Never call with the mixer's lock held: decoding a long file takes a while.
    std::shared_ptr<const Pcm> load(rt::TextView programPath);
    // A file a player control opens, streamed (lesson recordings of any length open at once), or nullptr
    // as load.
    std::shared_ptr<const Pcm> open(rt::TextView programPath);
    // Puts `pcm` (nullptr: nothing) in the voice's place, resting stopped at 0; `then` runs under the same
    // hold of the mixer's lock (a gain, a play). What the voice needs to play the sound is made before the
    // lock is taken and what it lets go of is released after: the lock is held for bookkeeping only.
    void setSource(Voice& voice, std::shared_ptr<const Pcm> pcm,
                   const std::function<void(Voice&)>& then = {});
    // Changes the voice's tempo the same way; a play goes on at the new tempo.
    void setTempo(Voice& voice, double tempo);

    // Before a play of the control's file: when it changed on disk, a read of it failed or it could not be
    // opened at the last try, it is opened again by its path in the voice's place (the position, the state
    // and the end mark stay). The feeder's thread maps the path and opens the file; meanwhile a play waits
    // silently at its start. A device that is not real time waits for it here.
    void reopenIfChanged(PlayerControl& control, rt::TextView programPath);
    // Puts in place the files the feeder has opened again (a timer of the clock calls it while any is
    // awaited), or where one could not be, a LostPcm of the old sound; logs the reopening, and why a file
    // cannot be played once for as long as that stays so.
    void completeReopens();
    // The control goes: nothing awaited is put in its voice any more.
    void forgetReopens(const PlayerControl& control);
    void armReopenTimer();

    void logCall(const std::string& source, std::string text);
    std::string nextName(const std::string& prefix);

    // The one capture device serves one recorder at a time; owner is that recorder.
    bool claimCapture(const void* owner);
    void releaseCapture(const void* owner);

    forms::Clock& clock;
    std::unique_ptr<AudioDevice> output;
    std::unique_ptr<CaptureDevice> capture;
    bool realTime;
    Mixer mixer;
    std::shared_ptr<StreamFeeder> feeder;
    DecodeCache cache;
    PathResolver resolver;
    bool outputRunning = false;
    bool available[3] = {true, true, true};
    const void* captureOwner = nullptr;
    std::shared_ptr<Voice> effectVoice;
    std::vector<std::weak_ptr<const Pcm>> scanning; // opened files whose length was not yet final

    // Files the feeder is opening again, each for a control's voice that held `old`.
    struct AwaitedReopen {
        PlayerControl* control = nullptr;
        std::shared_ptr<Voice> voice;
        std::shared_ptr<const Pcm> old;
        std::shared_ptr<Reopening> job;
        rt::Text file;
    };
    std::vector<AwaitedReopen> reopens;
    bool reopenTimerArmed = false;
    forms::Clock::CallbackId reopenTimer = 0;

    mutable std::mutex logMutex;
    std::deque<LogEntry> logEntries;
    std::vector<EffectRecord> effects;
    std::vector<std::pair<std::string, int>> nameCounters;
    std::vector<PlayerControl*> players; // live controls, oldest first
};

// Milliseconds <-> frames of a source at `rate` frames per second.
std::int32_t framesToMs(double frames, int rate);
double msToFrames(double ms, int rate);

} // namespace media::detail
