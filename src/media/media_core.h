// The insides of a Media, shared by the controls of this folder. Not for program code.
//
// Who does what:
// - the window thread (every function here) controls the voices by sending changes to the mixer, asks the
//   feeder to open and look at files, and takes the feeder's answers;
// - the feeder's thread (feeder.h) alone makes calls on the streamed files;
// - the output thread (mixer.h) mixes what is decoded and applies the changes at the start of each block.
// A play of a streamed file travels so: the control gives it a ticket, asks the feeder to look at the file
// for that ticket and sends the play to the voice, which waits, silent at its place, until the feeder lets
// it sound. A file found changed or gone is opened again by the feeder; the window thread takes the new
// sound (or the news that there is none) here and hands it to the voice, which goes on in it from the same
// second (or is lost, resting at its place).
#pragma once

#include "media/device.h"
#include "media/feeder.h"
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

    // Brings everything up to the present; every control call starts with it. It releases what the output
    // let go of and takes the feeder's answers; a device that is not real time then waits for every
    // request to the feeder to be answered (and for the lengths of the files opened since the last call),
    // and the virtual devices render and record what the clock says is due. A real-time device waits for
    // nothing.
    void sync();
    // What a voice is doing (Playing, Paused or Stopped), after a sync. The caller answers Closed (and
    // Recording) itself.
    PlayState playStateOf(const VoiceControl& voice);

    // The file system path of a program path; nullopt when it cannot be mapped.
    std::optional<std::filesystem::path> resolve(rt::TextView programPath) const;
    // True when the program path names an existing file.
    bool fileExists(rt::TextView programPath) const;
    // A short sound decoded whole (effects, the short-command sound class), or nullptr when it is missing
    // or cannot be decoded.
    std::shared_ptr<const Pcm> load(rt::TextView programPath);
    // A file a player control opens, streamed (lesson recordings of any length open at once), or why it
    // cannot be: opened on the feeder's thread, which maps the path too; the window thread waits for it.
    Opened open(rt::TextView programPath);

    // A play of the control's file starts (a play, or a seek while playing): the ticket its voice takes,
    // after asking the feeder to look at the file for it. 0 for a sound that is not streamed.
    std::uint64_t lookFor(PlayerControl& control);
    // Takes the files the feeder opened again: each goes in place of the sound of the control that still
    // holds the one it stands in for, or where one could not be opened, that control's waiting play is
    // lost. Logs the reopening, and why a file cannot be played once for as long as that stays so.
    void takeReopened();

    void logCall(const std::string& source, std::string text);
    std::string nextName(const std::string& prefix);

    // The one capture device serves one recorder at a time; owner is that recorder.
    bool claimCapture(const void* owner);
    void releaseCapture(const void* owner);

    forms::Clock& clock;
    std::unique_ptr<AudioDevice> output;
    std::unique_ptr<CaptureDevice> capture;
    bool realTime;
    // The feeder outlives the mixer: the streams the voices let go of as the mixer goes are closed on its
    // thread.
    std::unique_ptr<StreamFeeder> feeder;
    Mixer mixer;
    DecodeCache cache;
    PathResolver resolver;
    bool outputRunning = false;
    bool available[3] = {true, true, true};
    const void* captureOwner = nullptr;
    std::unique_ptr<VoiceControl> effectVoice;
    std::vector<std::weak_ptr<const Pcm>> scanning; // opened files whose length was not yet final

    mutable std::mutex logMutex;
    std::deque<LogEntry> logEntries;
    std::vector<EffectRecord> effects;
    std::vector<std::pair<std::string, int>> nameCounters;
    std::vector<PlayerControl*> players; // live controls, oldest first

private:
    // While the feeder has requests to answer, a timer of the clock takes its answers (the program's event
    // loop runs it).
    void armFeederTimer();
    bool feederTimerArmed_ = false;
    forms::Clock::CallbackId feederTimer_ = 0;
};

// Milliseconds <-> frames of a source at `rate` frames per second.
std::int32_t framesToMs(double frames, int rate);

} // namespace media::detail
