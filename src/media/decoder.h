// Decoders of sound files, reading forward from any frame: MP3 through libmpg123, every other format
// through libsndfile. Private to the media folder; voices reach decoded sound through pcm.h.
//
// Every call made on a sound file — by the decoders, by libsndfile and libmpg123 under them, and by the MP3
// scan — goes through one reader of ours: open, fstat, positioned reads, close (no library opens or reads a
// file by itself). A process-wide hook sees every such call before it is made.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

namespace media::detail {

// The calls made on a sound file.
enum class FileCall { open, stat, read, close };

// A seam under every call made on a sound file, for tests: slow storage, counting, storage pulled.
struct FileHook {
    virtual ~FileHook() = default;
    // Called on the calling thread just before `call` is made on `path`; `bytes` is what a read asks for (0
    // for the other calls). May wait or count; false makes the call fail as at an I/O error (a failed open
    // makes the file undecodable, a failed read ends decoding there and sets readFailed()).
    virtual bool beforeCall(const std::filesystem::path& path, FileCall call, std::int64_t bytes) = 0;
};

// Puts `hook` under every call on a sound file from now on, on every thread (nullptr: none). The hook must
// outlive every call made while it is set.
void setFileHook(FileHook* hook);

// One open sound file. Not thread-safe: its owner serialises every call (bytesRead() and readFailed() may be
// asked from any thread).
class Decoder {
public:
    virtual ~Decoder() = default;

    int sampleRate() const { return rate_; }
    // Channels of what read() gives: one or two (further channels of a file are dropped).
    int channels() const { return channels_; }

    // Decodes up to `frames` frames from the current frame on into `out` (frames x channels() samples) and
    // moves on; fewer at the end of the file or at a read error (see readFailed()), 0 past it.
    virtual std::int64_t read(std::int16_t* out, std::int64_t frames) = 0;
    // Moves to `frame`, so that read() goes on from exactly there. False when the file cannot seek there.
    virtual bool seek(std::int64_t frame) = 0;
    // The exact number of frames when the header gives it at once (uncompressed files); -1 when only
    // decoding or scanning the whole file finds it (MP3).
    virtual std::int64_t knownFrames() const = 0;
    // knownFrames() when known, else a best guess; -1 when there is none.
    virtual std::int64_t estimatedFrames() const = 0;
    // True when seek() gives the very samples a read from the start would (uncompressed files, and MP3,
    // whose decoder starts afresh at fixed frames in every read).
    virtual bool seeksExactly() const = 0;

    // Bytes read from the file since it was opened.
    virtual std::int64_t bytesRead() const = 0;
    // True when the last read of the file failed with an I/O error (not at its end): the file or its
    // storage went away, and opening it again may be worth a try.
    virtual bool readFailed() const = 0;

protected:
    int rate_ = 44100;
    int channels_ = 1;
};

// The MP3 decoder's way of telling the length and a frame index, found by reading every frame header of
// the file (no decoding). Costs about 2 ms per 1 MB of file.
struct Mp3Scan {
    std::int64_t frames = -1; // -1: the scan failed or was cancelled
    // Damaged stretches of the file (byte ranges [first, second)), which the decoder passes over as if
    // they were not there: noise inside a file would otherwise pass for frames (heard as noise, and moving
    // the rest of the file later) or for the start of another stream (ending the file there).
    std::vector<std::pair<std::int64_t, std::int64_t>> holes;
    std::vector<std::int64_t> index; // byte offsets of every `indexStep`-th MPEG frame
    std::int64_t indexStep = 0;
};

// Opens a sound file: nullptr when it is missing, cannot be opened, is no sound file libsndfile knows or has
// no usable sample rate (the test of whether a file "can be decoded" at all).
// With `skipDamage` an MP3 decoder passes over damaged stretches from the start (finding them reads the
// whole file); without, only once it is given a scan.
std::unique_ptr<Decoder> openDecoder(const std::filesystem::path& path, bool skipDamage);

// True for decoders of MP3 files, which need a scan for their length.
bool isMp3(const Decoder& decoder);

// Scans an MP3 file for its damaged stretches, then for its exact length (what decoding it whole gives)
// and a frame index; stops early when `cancel` is set.
Mp3Scan scanMp3(const std::filesystem::path& path, const std::atomic<bool>& cancel);

// Hands a scan to an MP3 decoder: from now on it passes over the damaged stretches, and its seeks jump by
// the index instead of reading their way.
void useScan(Decoder& decoder, const Mp3Scan& scan);

} // namespace media::detail
