// Decoded sound for the voices: short sounds decoded whole (and cached by path and modification time),
// lesson recordings streamed: decoded ahead of where they play by a thread of their own.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace media::detail {

// A decoded sound: interleaved 16-bit frames of one or two channels (further channels of a file are
// dropped at decoding), read by position.
//
// Two ways to read it:
// - read(), which waits for whatever decoding it takes: tests, and nothing that runs in real time;
// - the voice's way: cue() says where the one voice that plays the sound will read from, available() tells
//   how much is decoded there and readAvailable() copies it. These three never wait for decoding or for
//   the file, never read the file and never allocate, so the output thread may call them. They are called
//   by that one voice only, always under the mixer's lock (from the program thread or the output thread).
class Pcm {
public:
    virtual ~Pcm() = default;

    int sampleRate = 44100;
    int channels = 1;

    // How many frames the sound has, as far as is known now; never waits. Exactly what decoding the whole
    // file gives once lengthKnown(); before that (an MP3 without an encoder tag, whose scan is still
    // running) a guess from the file's size and bit rate.
    virtual std::int64_t frames() const = 0;
    virtual bool lengthKnown() const { return true; }
    // Waits until the length is known and gives it. Not for the real-time path.
    virtual std::int64_t exactFrames() const { return frames(); }

    // Copies `count` frames from frame `first` on into `out` (count x channels samples), waiting for
    // decoding; frames past the end read as zeros. Not while a voice plays the sound.
    virtual void read(std::int64_t first, std::int64_t count, std::int16_t* out) const = 0;

    // The voice will read from `frame` on: a stream decodes ahead from there.
    virtual void cue(std::int64_t /*frame*/) const {}
    // The same for the start of a play: a stream looks at its file first, and nothing is available until
    // it has, so that a file gone since it was opened is not heard in part and then cut off.
    virtual void cueForPlay(std::int64_t frame) const { cue(frame); }
    // How many of the `count` frames from `first` on can be read now, counted from `first` (frames past
    // what the file holds count: they read as zeros). Fewer than asked means "not decoded yet".
    virtual std::int64_t available(std::int64_t /*first*/, std::int64_t count) const { return count; }
    // Copies frames that available() promised.
    virtual void readAvailable(std::int64_t first, std::int64_t count, std::int16_t* out) const {
        read(first, count, out);
    }
    // Waits until `count` frames from `first` on are available: for a device that is not real time.
    virtual void waitAvailable(std::int64_t /*first*/, std::int64_t /*count*/) const {}
    // The frame from which on the sound reads as zeros although the file goes on: decoding stopped there
    // because the file changed or a read of it failed. frames() otherwise. As available(), never waits.
    virtual std::int64_t soundEnd() const { return frames(); }

    // True once the file was seen changed on disk (size, modification time or identity) or a read of it
    // failed since it was opened: whoever opened it should open it again by its path. Never waits.
    virtual bool stale() const { return false; }
    // The same, looking at the file now (a call on the file system): for a device that is not real time,
    // so that tests see a change at once.
    virtual bool staleNow() const { return stale(); }
    // The file is being opened again in the sound's place: nothing is available from now on, so that a play
    // waits silently at its start until the new sound takes over.
    virtual void holdForReopen() const {}
    // True for a stand-in of a file that could not be opened again (LostPcm): nothing of it can be read, on
    // any device, and a play of it rests silently at its place.
    virtual bool lost() const { return false; }
};

// Why a file could not be opened.
enum class OpenFailure {
    none,
    missing,   // no file at the path (or the path cannot be mapped, or the storage does not answer)
    empty,     // a file of no bytes
    unreadable // there, but it cannot be read or decoded
};
// "missing", "empty", "unreadable" ("" for none).
const char* describe(OpenFailure failure);

// Stands in for a file that could not be opened again, in the place of the sound it was: the same format and
// length, so that a play's place, the length and the marks hold, and nothing to read. It is always stale, so
// that every play tries the file again.
class LostPcm final : public Pcm {
public:
    LostPcm(const Pcm& was, OpenFailure failure) : frames_(was.frames()), failure_(failure) {
        sampleRate = was.sampleRate;
        channels = was.channels;
    }

    OpenFailure failure() const { return failure_; }

    std::int64_t frames() const override { return frames_; }
    void read(std::int64_t, std::int64_t count, std::int16_t* out) const override {
        std::fill(out, out + count * channels, std::int16_t{0});
    }
    std::int64_t available(std::int64_t, std::int64_t) const override { return 0; }
    std::int64_t soundEnd() const override { return 0; }
    bool stale() const override { return true; }
    bool lost() const override { return true; }

private:
    std::int64_t frames_;
    OpenFailure failure_;
};

// A sound held whole in memory.
class WholePcm final : public Pcm {
public:
    std::vector<std::int16_t> samples;

    std::int64_t frames() const override {
        return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0;
    }
    void read(std::int64_t first, std::int64_t count, std::int16_t* out) const override;
    std::size_t bytes() const { return samples.size() * sizeof(std::int16_t); }
};

class Decoder;

// Decodes what is left of an open file, whole.
std::shared_ptr<WholePcm> decodeAll(Decoder& decoder);

// Decodes a whole file (WAV, MP3, and whatever else libsndfile reads: FLAC, Ogg...). nullptr when the file
// is missing, unreadable or has no usable sample rate.
std::shared_ptr<const WholePcm> decodeFile(const std::filesystem::path& path);

// The thread that decodes streams ahead of where they play; shared by every stream opened with it. It
// ends once the last stream and the last owner let go of it. It decodes whenever a stream asks for it (a
// play, a seek, a ring running low) and, when none does, looks at the files being played every
// `idlePeriod` (and tops their rings up then).
class StreamFeeder;
std::shared_ptr<StreamFeeder>
makeStreamFeeder(std::chrono::milliseconds idlePeriod = std::chrono::milliseconds(100));

// Opens a file for streaming: the same samples on the same timeline as decodeFile gives, decoded by the
// feeder's thread ahead of where the voice reads (a couple of seconds), so memory stays small whatever the
// file's length and the output thread never waits for the file. Opening reads the file's head only: an
// MP3's length comes from its encoder tag when it has one, its seek index and damaged stretches from a
// scan that runs on a thread of its own. Formats without exact seeking are decoded whole. nullptr as
// decodeFile. Without a feeder the stream gets one of its own.
std::shared_ptr<const Pcm> openStream(const std::filesystem::path& path,
                                      std::shared_ptr<StreamFeeder> feeder = nullptr);

// A file opened again by the feeder's thread in place of a stream whose file changed on disk or could not be
// read, so that the program thread makes no call on the file: it asks, goes on, and takes the new sound once
// it is there.
class Reopening {
public:
    virtual ~Reopening() = default;
    // True once the feeder has opened the file (or found it cannot be).
    virtual bool done() const = 0;
    // Waits until done(): for a device that is not real time.
    virtual void wait() const = 0;
    // The sound opened, streamed by `feeder`, or nullptr when the file cannot be decoded any more (or it is
    // not done yet). Makes no call on the file; once.
    virtual std::shared_ptr<const Pcm> take(const std::shared_ptr<StreamFeeder>& feeder) = 0;
    // Why take() gives nothing; none before done().
    virtual OpenFailure failure() const = 0;
};
// Where the file is now on the file system (nullopt: nowhere), asked on the feeder's thread: finding it
// makes calls on the file system too.
using FileLocator = std::function<std::optional<std::filesystem::path>()>;
std::shared_ptr<Reopening> reopenOnFeeder(FileLocator locate, StreamFeeder& feeder);

// Short sounds decoded whole, by path; an entry is reused while the file's modification time and size are
// unchanged. Least recently used entries are dropped once the cache holds more than its byte budget (a
// voice still playing a dropped entry keeps it alive). Thread-safe.
class DecodeCache {
public:
    explicit DecodeCache(std::size_t byteBudget = 32u * 1024u * 1024u) : budget_(byteBudget) {}

    // The decoded file, or nullptr when it cannot be decoded (a missing file is never cached).
    std::shared_ptr<const WholePcm> load(const std::filesystem::path& path);

    // How many loads were served without decoding (for tests).
    std::size_t hits() const;

private:
    struct Entry {
        std::filesystem::file_time_type mtime;
        std::uintmax_t size = 0;
        std::shared_ptr<const WholePcm> pcm;
        std::list<std::string>::iterator lru;
    };
    void trim();

    mutable std::mutex mutex_;
    std::size_t budget_;
    std::size_t held_ = 0;
    std::size_t hits_ = 0;
    std::list<std::string> order_; // most recently used first
    std::unordered_map<std::string, Entry> entries_;
};

} // namespace media::detail
