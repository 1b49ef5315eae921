// Sound for the program: the three player controls, the short-command sound class, sound effects and the
// voice recorder, all mixed onto one output device.
//
// This is the one header program code includes. A `Media` is made once per run by the application (SDL
// output and capture) or by a test (the virtual device, whose time is the forms clock) and installed as
// the current one; controls made without naming a Media use the current one.
//
// Threading: every call here is made on the program thread. Player events (RealAudioControl's position
// change) are delivered on the program thread through the clock, never from inside a call.
//
// Paths: files are named as the program writes them (program folder & "\sound\1\1.mp3"); the installed
// path resolver maps them onto the file system (on the feeder's thread too: it must be safe to call from
// any thread). A file that is missing or cannot be decoded when it is opened is silent: nothing plays, its
// position stays 0, and nothing is reported.
//
// A file that changes or goes after it was opened: every play of a player control's file (a play, or a
// seek while playing) has the file looked at before it may sound, on the feeder's thread (the window thread
// makes no call on the file). Found as it was opened, the play sounds from its place. Found changed
// (another recording put in its place, written over, emptied, removed, unreadable), it is opened again by
// its name: a file that is there is heard at that very play, from the same second of the new recording (its
// own rate and length count from then on); a file that cannot be opened leaves the control as it was (its
// position, length, state and end mark), its play resting silently at its place, counted as nothing played,
// until a later play finds the file. A read that fails while a play sounds does the same where the sound
// stopped. The log says "reopen <file>" when the file is opened again, and why it cannot be played once
// for as long as that stays so ("reopen <file> (missing)", "(empty)", "(unreadable)").
#pragma once

#include "forms/clock.h"
#include "runtime/text.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace media {

class AudioDevice;
class CaptureDevice;

namespace detail {
struct MediaCore;
class VoiceControl;
class MciStrings;
struct Opened;
enum class OpenFailure;
} // namespace detail

class PlayerControl;

// Maps a program path onto the file system; nullopt when it cannot be mapped (treated as missing).
// The default turns "\" into "/" and takes the text as UTF-8.
using PathResolver = std::function<std::optional<std::filesystem::path>(rt::TextView)>;

// The three kinds of player control; each can be made unavailable, and then creating one fails.
enum class PlayerKind { MediaPlayer, Mci, RealAudio };

// What a player is doing, as tests and the scenario runner read it.
enum class PlayState { Closed, Stopped, Playing, Paused, Recording };
// "closed", "stopped", "playing", "paused", "recording".
const char* stateName(PlayState state);

// One call made on a player, an effect or a command-string device, in the order made.
struct LogEntry {
    forms::Micros time = 0;
    std::string source; // the control's name ("Form14.WindowsMediaPlayer1"), "effects", "Mmedia1"
    std::string text; // "open <file>", "play", "pause", "stop", "seek 1.5", "rate 0.5", "effect <file>", ...
    std::string line() const { return source + " " + text; }
};

// A sound effect asked for, with whether its file could be played.
struct EffectRecord {
    rt::Text path;
    bool found = false;
};

// The sound system of one run: the mixer on one output device, the optional capture device, decoded files,
// the sound-effect channel, which controls may be created, and the call log.
class Media {
public:
    // Starts `output` (silent, positions frozen, when null or when it cannot start). `capture` may be null:
    // recording then fails silently. The clock paces player events and the virtual devices.
    Media(forms::Clock& clock, std::unique_ptr<AudioDevice> output,
          std::unique_ptr<CaptureDevice> capture = nullptr);
    ~Media();
    Media(const Media&) = delete;
    Media& operator=(const Media&) = delete;

    forms::Clock& clock() const;

    void setPathResolver(PathResolver resolver);

    // Makes a kind of control unavailable (creation returns null) or available again.
    void setAvailable(PlayerKind kind, bool available);
    bool isAvailable(PlayerKind kind) const;

    // The operating system's sound call (asynchronous, no default sound): stops the effect still playing,
    // then plays the file on the one effect channel; a missing file plays nothing. Returns at once.
    void playEffect(rt::TextView path);
    // Every effect asked for so far, oldest first.
    std::vector<EffectRecord> effects() const;

    // The calls made so far (the most recent 100000), oldest first.
    std::vector<LogEntry> log() const;
    // Forgets the calls and the effects listed so far.
    void clearLog();

    // The live player control with this name ("Form14.WindowsMediaPlayer1"), for tests and the scenario
    // runner; nullptr when none.
    PlayerControl* findPlayer(std::string_view name) const;

    detail::MediaCore& core() const { return *core_; }

private:
    std::unique_ptr<detail::MediaCore> core_;
};

// The Media installed for this run. When none is installed, a silent one (no device, a clock that never
// moves) stands in so that program code never fails for want of sound.
Media& current();
// Installs `media` as the current one (nullptr: back to the silent stand-in). The caller keeps ownership
// and must keep it alive, and every control made on it, until it is uninstalled.
void install(Media* media);

// Backends, each linked from its own library.
// tavrimo_media_sdl: SDL2 output (the dummy driver when no sound card can be opened) and capture.
std::unique_ptr<Media> createSdlMedia(forms::Clock& clock, std::string* error = nullptr);
// tavrimo_media_virtual: the clock-driven output device and no capture device.
std::unique_ptr<Media> createVirtualMedia(forms::Clock& clock);

// What every player control shows to tests and the scenario runner.
class PlayerControl {
public:
    virtual ~PlayerControl();
    PlayerControl(const PlayerControl&) = delete;
    PlayerControl& operator=(const PlayerControl&) = delete;

    // The name the log shows for this control; set it to the control's design name.
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // The file as the program named it ("" when none).
    virtual rt::Text openFile() const = 0;
    virtual PlayState playState() const = 0;
    // The position in the control's own unit (seconds or milliseconds).
    virtual double positionInUnit() const = 0;
    // The playing speed (1.0 unless the control offers another).
    virtual double playbackRate() const { return 1.0; }

    // The end of the segment the program plays next, in seconds from the start of the file (nullopt:
    // none); kept, across files too, until it is set again. A play that starts before it falls silent
    // exactly there (a fade of a millisecond ends at the mark), so nothing past the sentence is heard while
    // the program's end watcher takes its time; the position and the state go on as without it, so the
    // watcher still sees the position pass and halts the player as before. A play that starts at or past
    // the mark is heard as usual.
    void setSegmentEnd(std::optional<double> seconds);
    std::optional<double> segmentEnd() const;

protected:
    PlayerControl(Media& media, std::string name);
    void logCall(const std::string& text) const;
    // The file the control opened goes in the voice's place.
    void openedFile(const detail::Opened& opened);
    // A play of the control's file starts (a play, or a seek while playing): the ticket the voice's play
    // takes, once the feeder has been asked to look at the file for it (0 for a sound not streamed).
    std::uint64_t lookAtFile();
    // Moves the voice to `value` / `perSecond` seconds; while it plays, a new play from there, which looks
    // at the file as every play does.
    void seekTo(double value, int perSecond);
    friend struct detail::MediaCore;

    Media& media_;
    std::unique_ptr<detail::VoiceControl> voice_;

private:
    std::string name_;
    // Why the file could not be opened again at the last try (none: it could, or it was not tried).
    detail::OpenFailure unplayable_{};
};

// The media-player-style control. Opening a file with auto-start off plays nothing; with auto-start on
// (the default) it plays at once. Playing runs to the end of the file and stops there; the position never
// passes the end.
class MediaPlayerControl final : public PlayerControl {
public:
    static std::unique_ptr<MediaPlayerControl> create(Media& media = current());
    ~MediaPlayerControl() override;

    // Opens the file (an empty text closes); plays it at once when auto-start is on.
    void setURL(rt::TextView url);
    rt::Text URL() const { return url_; }

    class Settings {
    public:
        void setAutoStart(bool on) { autoStart_ = on; }
        bool autoStart() const { return autoStart_; }
        // 0 (silent) to 100 (full); values outside are clamped.
        void setVolume(int volume);
        int volume() const { return volume_; }
        // 1.0 normal, 0.5 half speed with the pitch kept; clamped to [0.25, 4].
        void setRate(double rate);
        double rate() const { return rate_; }

    private:
        friend class MediaPlayerControl;
        explicit Settings(MediaPlayerControl& player) : player_(player) {}
        MediaPlayerControl& player_;
        bool autoStart_ = true;
        int volume_ = 100;
        double rate_ = 1.0;
    };

    class Controls {
    public:
        // Starts or resumes at the current position; at the end of the file nothing plays.
        void play();
        // Halts keeping the position.
        void pause();
        // Halts and goes back to the start.
        void stop();
        // Seconds from the start of the file.
        double currentPosition() const;
        // Seeks (clamped to the file); while playing, playing goes on from there.
        void setCurrentPosition(double seconds);

    private:
        friend class MediaPlayerControl;
        explicit Controls(MediaPlayerControl& player) : player_(player) {}
        MediaPlayerControl& player_;
    };

    Settings settings{*this};
    Controls controls{*this};

    rt::Text openFile() const override { return url_; }
    PlayState playState() const override;
    double positionInUnit() const override { return controls.currentPosition(); }
    double playbackRate() const override { return settings.rate(); }

private:
    explicit MediaPlayerControl(Media& media);
    rt::Text url_;
    bool opened_ = false; // the file of url_ could be decoded
};

// The MCI-style control: a command property that runs "open", "close", "play", "stop" and "record",
// with positions in milliseconds. As a wave-audio recorder it records from the capture device into memory
// and plays the take back; nothing is ever written to a file. A failing command leaves its code in Error
// and changes nothing else; nothing is shown.
class MciControl final : public PlayerControl {
public:
    // Mode values, as the control reports them.
    static constexpr int kModeNotOpen = 524;
    static constexpr int kModeStop = 525;
    static constexpr int kModePlay = 526;
    static constexpr int kModeRecord = 527;
    static constexpr int kModePause = 529;

    // Error values (0: the last command succeeded).
    static constexpr int kErrorNone = 0;
    static constexpr int kErrorUnknownCommand = 261;
    static constexpr int kErrorFileNotFound = 275;
    static constexpr int kErrorCannotOpen = 266;
    static constexpr int kErrorNotOpen = 263;
    static constexpr int kErrorNoCapture = 278;

    static std::unique_ptr<MciControl> create(Media& media = current());
    ~MciControl() override;

    // Runs a command: "open" (FileName, closing what was open), "close", "play" (from From when it was
    // set since the last command, otherwise from the current position, to the end of the file), "stop"
    // (halts keeping the position; ends a recording), "record" (a fresh take from the capture device).
    // Letter case does not matter. Never blocks: Wait is accepted and reset after each command.
    void setCommand(rt::TextView command);
    rt::Text Command() const { return command_; }

    void setFileName(rt::TextView file) { fileName_ = rt::Text(file); }
    rt::Text FileName() const { return fileName_; }
    void setNotify(bool on) { notify_ = on; }
    bool Notify() const { return notify_; }
    void setShareable(bool on) { shareable_ = on; }
    bool Shareable() const { return shareable_; }
    void setWait(bool on) { wait_ = on; }
    bool Wait() const { return wait_; }
    void setDeviceType(rt::TextView type) { deviceType_ = rt::Text(type); }
    rt::Text DeviceType() const { return deviceType_; }
    // 0: milliseconds, the only format positions are given in (other values are kept but read as 0).
    void setTimeFormat(int format) { timeFormat_ = format; }
    int TimeFormat() const { return timeFormat_; }
    // Where the next "play" starts, in milliseconds; used by the next command only.
    void setFrom(std::int32_t ms);
    std::int32_t From() const { return from_; }

    // Milliseconds from the start (while recording: the length recorded so far).
    std::int32_t Position() const;
    // Milliseconds of the open file or take; 0 when closed.
    std::int32_t Length() const;
    int Mode() const;
    int Error() const { return error_; }

    rt::Text openFile() const override { return open_ ? fileName_ : rt::Text(); }
    PlayState playState() const override;
    double positionInUnit() const override { return Position(); }

private:
    explicit MciControl(Media& media);
    void open();
    void close();
    void play(std::optional<std::int32_t> from);
    void stop();
    void startRecording();
    void finishRecording();

    struct Take;
    rt::Text command_, fileName_, deviceType_;
    bool notify_ = false, shareable_ = false, wait_ = false;
    int timeFormat_ = 0;
    std::int32_t from_ = 0;
    bool fromSet_ = false;
    int error_ = 0;
    bool open_ = false;
    std::shared_ptr<Take> take_; // non-null while recording
};

// The streaming-player-style control. Positions are milliseconds. While playing it raises
// OnPositionChange on the program thread every kPositionEventPeriod of clock time, and once more when
// playing reaches the end of the file; a stopped player raises none.
class RealAudioControl final : public PlayerControl {
public:
    static constexpr forms::Micros kPositionEventPeriod = 10'000;

    static std::unique_ptr<RealAudioControl> create(Media& media = current());
    ~RealAudioControl() override;

    void setSource(rt::TextView file);
    rt::Text Source() const { return source_; }
    // 0 to 100.
    void SetVolume(std::int16_t volume);
    std::int16_t GetVolume() const { return volume_; }
    // Starts or resumes at the current position.
    void DoPlay();
    // Halts and goes back to the start.
    void DoStop();
    std::int32_t GetPosition() const;
    // Seeks (clamped to the clip); while playing, playing goes on from there.
    void SetPosition(std::int32_t ms);
    std::int32_t GetLength() const;

    // The position-change event: the position and the clip's length, in milliseconds.
    std::function<void(std::int32_t position, std::int32_t length)> OnPositionChange;

    rt::Text openFile() const override { return source_; }
    PlayState playState() const override;
    double positionInUnit() const override { return GetPosition(); }

private:
    explicit RealAudioControl(Media& media);
    void armEvents();
    void disarmEvents();
    void tick();

    rt::Text source_;
    bool opened_ = false;
    std::int16_t volume_ = 100;
    forms::Clock::CallbackId tick_ = 0;
    bool ticking_ = false;
    std::uint64_t endsSeen_ = 0;
};

// The short-command sound class: plays one wave file through MCI-style command strings. The file's path
// is the device's alias, as in the commands' texts; paths are always written quoted, so a path is data
// and never a part of a command. Each instance has its own command device: two instances never disturb
// each other's aliases.
//
// With Wait set, a play does not block the program thread: it starts the sound and returns at once,
// and Status reports "playing" until the sound has run to its end.
class Mmedia {
public:
    explicit Mmedia(Media& media = current());
    ~Mmedia(); // runs mmClose
    Mmedia(const Mmedia&) = delete;
    Mmedia& operator=(const Mmedia&) = delete;

    // Opens a wave ("WAV"), video ("AVI") or MIDI ("MID") file by its last three characters; a missing
    // file leaves "文件" & file & " 不存在！" in filename. hWnd > 0 is a parent window for video.
    void mmOpen(rt::TextView sTheFile, std::int32_t hWnd = 0);
    void mmClose();
    // A second pause resumes.
    void mmPause();
    // From the start again when the file has played to its end.
    void mmPlay();
    void mmStop();
    void mmSeek(float nPosition);
    void mmRestart();

    rt::Text filename() const { return MmediaFileText; }
    void setFilename(rt::TextView sTheFile) { mmOpen(sTheFile, 0); }
    bool Wait() const { return MmediaWait; }
    void setWait(bool bWaitValue) { MmediaWait = bWaitValue; }
    float Length() const;
    float Position() const;
    void setPosition(float nPosition) { mmSeek(nPosition); }
    rt::Text Status() const;

    // The name the log shows for this instance.
    void setName(std::string name);

private:
    rt::Text send(const rt::Text& command) const;
    rt::Text statusQuery(const char* what) const;

    rt::Text MmediaAlias;
    rt::Text MmediaFileText;
    bool MmediaWait = false;
    std::unique_ptr<detail::MciStrings> device_;
};

} // namespace media
