// Decoders of sound files, reading forward from any frame: MP3 through libmpg123, every other format
// through libsndfile. Private to the media folder; voices reach decoded sound through pcm.h.
//
// Every call made on a sound file — by the decoders, by libsndfile and libmpg123 under them, and by the MP3
// scan — goes through one reader of ours: open, fstat, positioned reads, close (no library opens or reads a
// file by itself). Reads go through blocks of 64 KB kept in memory, so a call on the file is made per block,
// not per frame. A process-wide hook sees every such call before it is made.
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
    // or stat makes the file undecodable, a failed read ends decoding there and sets readFailed(); a close
    // is made all the same).
    virtual bool beforeCall(const std::filesystem::path& path, FileCall call, std::int64_t bytes) = 0;
};

// What tells a file from another, or from itself after a change.
struct FileStamp {
    bool exists = false; // false: the path could not be looked up
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = 0;
    std::int64_t mtimeNs = 0;

    bool operator==(const FileStamp&) const = default;
};

// Looks the file up by its path (a stat call, seen by the hook).
FileStamp stampFile(const std::filesystem::path& path);

// Puts `hook` under every call on a sound file from now on, on every thread (nullptr: none). Returns once
// every call made through the hook it replaces is over, so that the caller may then destroy that one (a
// hook that holds calls must let them go before it is replaced).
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
    // moves on; fewer at the end of the file or at a read error (see readFailed()), 0 past it. Reads the
    // file forward a block at a time, each byte about once when read straight through from the start (an
    // MP3's restarts every 32 MPEG frames read nothing: its head is kept from opening and the frames
    // before the restart are still in the blocks).
    virtual std::int64_t read(std::int16_t* out, std::int64_t frames) = 0;
    // Moves to `frame`, so that read() goes on from exactly there. False when the file cannot seek there.
    // An MP3 jumps to the MPEG frame by its frame index (the scan's, or the frames decoded so far) and reads
    // from a block there; beyond the frames it knows it reads its way forward. Other files read nothing
    // until read().
    virtual bool seek(std::int64_t frame) = 0;
    // The exact number of frames read() gives from the start, known without decoding: from the header of an
    // uncompressed file; from an MP3's encoder tag (Xing/Info with the LAME delay and padding) when the file
    // holds all the bytes the tag counts, or from its scan once given. -1 otherwise.
    virtual std::int64_t knownFrames() const = 0;
    // knownFrames() when known, else a best guess (an MP3's audio bytes at its first frame's bit rate, or
    // what its Xing frame count makes of the bytes there are); -1 when there is none.
    virtual std::int64_t estimatedFrames() const = 0;
    // True when seek() gives the very samples a read from the start would (uncompressed files, and MP3,
    // whose decoder starts afresh at fixed frames in every read).
    virtual bool seeksExactly() const = 0;

    // Bytes read from the file since it was opened.
    virtual std::int64_t bytesRead() const = 0;
    // The file as it was when it was opened (what stampFile would have said then).
    virtual FileStamp stamp() const = 0;
    // True when the last read of the file failed with an I/O error (not at its end): the file or its
    // storage went away, and opening it again may be worth a try.
    virtual bool readFailed() const = 0;
    // From now on each read of the file checks that it is still the file opened (one more call, an fstat,
    // per block): a file written over in place fails its reads as a read error does, rather than give
    // another recording's bytes at this one's offsets.
    virtual void watchForChanges() = 0;

protected:
    int rate_ = 44100;
    int channels_ = 1;
};

// What a walk over every frame header of an MP3 file finds (no decoding). Reads the file once front to back
// (its ID3v2 tag skipped) in blocks of 256 KB; costs about 0.3 ms per 1 MB of file on a warm disk.
struct Mp3Scan {
    // Exactly what decoding the file gives (with the holes left out); -1 when the scan failed (no MPEG
    // stream found, a read error) or was cancelled.
    std::int64_t frames = -1;
    // Stretches of the file (byte ranges [first, second)) the decoder passes over as if they were not
    // there: damage inside the stream (noise would otherwise pass for frames, heard as noise and moving
    // the rest of the file later, or for the start of another stream, ending the file there), bytes before
    // the first frame and after the last whole one (a frame cut short, trailing tags).
    std::vector<std::pair<std::int64_t, std::int64_t>> holes;
    // The byte offset in the file of every MPEG audio frame, in order.
    std::vector<std::int64_t> index;
};

// Opens a sound file: nullptr when it is missing, cannot be opened, is no sound file the decoders know or
// has no usable sample rate (the test of whether a file "can be decoded" at all).
// Without `skipDamage`, opening makes a few calls on the file whatever its size and its tags' size: open,
// fstat, a read of its first 64 KB, one of 64 KB at its first MPEG frame when an ID3v2 tag leaves too little
// of that first block (the tag is skipped by its header's size, never read), one of its last 256 bytes (for
// an ID3v1 tag), and the close when the decoder goes. MP3 is told by its ID3v2 header or frame sync before
// libsndfile sees the file; libsndfile reads other formats' headers from the first block. With `skipDamage`
// an MP3 decoder also scans the file first (scanMp3, a handle of its own) and passes over its damage from the
// start.
std::unique_ptr<Decoder> openDecoder(const std::filesystem::path& path, bool skipDamage);

// True for decoders of MP3 files, which need a scan for their exact length unless their tag tells it.
bool isMp3(const Decoder& decoder);

// Scans an MP3 file with a file handle of its own (see Mp3Scan); stops early when `cancel` is set.
Mp3Scan scanMp3(const std::filesystem::path& path, const std::atomic<bool>& cancel);

// Hands a scan to an MP3 decoder: from now on it passes over the holes, its seeks jump by the index and
// knownFrames() is the scan's length. When the holes change what the decoder sees, it starts again from the
// file's start and the result is true: frames decoded before may stand elsewhere on the timeline now.
bool useScan(Decoder& decoder, const Mp3Scan& scan);

} // namespace media::detail
