// Decoded sound for the voices: short sounds decoded whole (and cached by path and modification time);
// lesson recordings are streamed by the feeder (feeder.h).
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace media::detail {

// A decoded sound: interleaved 16-bit frames of one or two channels (further channels of a file are
// dropped at decoding), read by position.
//
// Two ways to read it:
// - read(), which waits for whatever decoding it takes: tests, and nothing that runs in real time;
// - the voice's way, by the one voice that plays the sound (on the output thread, or on the window thread
//   for a device that is not real time): cue() says where it reads from now on, available() tells how much
//   is decoded there and readAvailable() copies it. None of the three waits, takes a lock, reads the file
//   or allocates; waitAvailable() waits, for a device that is not real time.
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

    // The voice reads from `frame` on from now (a play, a seek, a restart): a stream decodes ahead there.
    virtual void cue(std::int64_t /*frame*/) const {}
    // How many of the `count` frames from `first` on can be read now, counted from `first` (frames past
    // where the sound ends count: they read as zeros). Fewer than asked means "not decoded yet", or
    // "not to come" from cutAt() on.
    virtual std::int64_t available(std::int64_t /*first*/, std::int64_t count) const { return count; }
    // Copies frames that available() promised.
    virtual void readAvailable(std::int64_t first, std::int64_t count, std::int16_t* out) const {
        read(first, count, out);
    }
    // Waits until available() gives `count`, or all that comes before cutAt(): for a device that is not
    // real time.
    virtual void waitAvailable(std::int64_t /*first*/, std::int64_t /*count*/) const {}
    // The frame from which on the sound reads as zeros although the length goes on: the file ended early
    // (decoding gave less than its header said). frames() otherwise.
    virtual std::int64_t soundEnd() const { return frames(); }
    // The frame from which on nothing more of this sound comes: its file changed on disk or a read of it
    // failed, and what comes next is the file opened again. A play rests there. kNoCut when none.
    static constexpr std::int64_t kNoCut = std::numeric_limits<std::int64_t>::max();
    virtual std::int64_t cutAt() const { return kNoCut; }

    // True once the file has been looked at for the play `ticket` (see StreamFeeder::look) and found as it
    // was opened; a play of a streamed file sounds only then. Ticket 0 asks for no look.
    virtual bool lookedFor(std::uint64_t /*ticket*/) const { return true; }
    // Waits until the look for the play `ticket` has been answered, whatever it found: for a device that
    // is not real time.
    virtual void waitLook(std::uint64_t /*ticket*/) const {}
    // Tells the file this sound was opened from from any other opened since (0: a sound not streamed from
    // a file, which is never looked at or opened again).
    virtual std::uint64_t serial() const { return 0; }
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
