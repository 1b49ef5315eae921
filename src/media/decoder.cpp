#include "media/decoder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <mpg123.h>
#include <optional>
#include <sndfile.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace media::detail {

namespace {

std::atomic<FileHook*> gFileHook{nullptr};
// Calls under way through a hook: a hook is let go of only once the calls made through it are over.
std::atomic<int> gCallsInHook{0};

bool allowed(const std::filesystem::path& path, FileCall call, std::int64_t bytes) {
    gCallsInHook.fetch_add(1);
    FileHook* hook = gFileHook.load();
    const bool ok = hook == nullptr || hook->beforeCall(path, call, bytes);
    gCallsInHook.fetch_sub(1, std::memory_order_release);
    return ok;
}

bool usableRate(long rate) {
    return rate >= 1000 && rate <= 384000;
}

FileStamp stampOf(const struct stat& st) {
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    stamp.size = static_cast<std::int64_t>(st.st_size);
    stamp.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    return stamp;
}

// The one place a sound file is touched: open, fstat, positioned reads and close, each seen by the hook.
class SoundFile {
public:
    // The regular file at `path` opened for reading; nullptr when it cannot be (missing, unreadable, a
    // folder or a device: opened without blocking, so a pipe cannot hold the caller up).
    static std::unique_ptr<SoundFile> open(const std::filesystem::path& path) {
        if (!allowed(path, FileCall::open, 0)) return nullptr;
        int fd;
        do {
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) return nullptr;
        std::unique_ptr<SoundFile> file(new SoundFile(path, fd));
        struct stat info {};
        if (!allowed(path, FileCall::stat, 0) || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
            return nullptr;
        file->size_ = info.st_size;
        file->stamp_ = stampOf(info);
        return file;
    }

    ~SoundFile() {
        allowed(path_, FileCall::close, 0);
        ::close(fd_);
    }
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    // The file's size when it was opened; reads stop there.
    std::int64_t size() const { return size_; }
    // The file as it was when opened.
    const FileStamp& stamp() const { return stamp_; }

    // Reads up to `bytes` from `offset` on into `out`: the count read, short only at the end of the file or
    // at an error; -1 when an error came before anything was read.
    std::int64_t readAt(void* out, std::int64_t bytes, std::int64_t offset) {
        bytes = std::clamp<std::int64_t>(size_ - offset, 0, bytes);
        std::int64_t done = 0;
        bool failed = false;
        while (done < bytes) {
            if (!allowed(path_, FileCall::read, bytes - done)) {
                failed = true;
                break;
            }
            const ssize_t got = ::pread(fd_, static_cast<char*>(out) + done,
                                        static_cast<size_t>(bytes - done), static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                failed = true;
                break;
            }
            if (got == 0) break;
            done += got;
            bytesRead_.fetch_add(got, std::memory_order_relaxed);
        }
        // Watched, what was read counts only when the file is still the one opened: a file written over in
        // place would give another recording's bytes at this one's offsets.
        if (watching_ && !failed && !unchanged()) {
            failed = true;
            done = 0;
        }
        readFailed_.store(failed, std::memory_order_relaxed);
        return failed && done == 0 ? -1 : done;
    }

    // From now on every read is checked against the file as it was opened (an fstat after it): one that
    // finds it changed fails as a read error does.
    void watch() { watching_ = true; }

    std::int64_t bytesRead() const { return bytesRead_.load(std::memory_order_relaxed); }
    bool readFailed() const { return readFailed_.load(std::memory_order_relaxed); }

private:
    SoundFile(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}

    bool unchanged() const {
        struct stat info {};
        return allowed(path_, FileCall::stat, 0) && ::fstat(fd_, &info) == 0 && stampOf(info) == stamp_;
    }

    std::filesystem::path path_;
    int fd_;
    std::int64_t size_ = 0;
    FileStamp stamp_;
    bool watching_ = false;
    std::atomic<std::int64_t> bytesRead_{0};
    std::atomic<bool> readFailed_{false};
};

// A sound file read through blocks of 64 KB kept in memory: the two most recently used blocks for reading
// on, and blocks kept for as long as the file is open (an MP3's head, which every restart of its decoder
// reads again). A read outside them loads a block from where it starts: one call on the file.
class CachedFile {
public:
    static constexpr std::int64_t kBlock = 64 * 1024;

    explicit CachedFile(std::unique_ptr<SoundFile> file) : file_(std::move(file)) {}

    SoundFile& file() { return *file_; }
    std::int64_t size() const { return file_->size(); }

    // Copies up to `bytes` from `offset` on into `out`: fewer only at the end of the file or at a read error
    // (-1 when nothing could be copied because of one).
    std::int64_t read(void* out, std::int64_t bytes, std::int64_t offset) {
        std::int64_t done = 0;
        while (done < bytes && offset + done < size()) {
            const Block* block = find(offset + done);
            if (!block && !(block = load(offset + done, false)))
                return done > 0 || !file_->readFailed() ? done : -1;
            const std::int64_t at = offset + done - block->start;
            const std::int64_t n =
                std::min(bytes - done, static_cast<std::int64_t>(block->bytes.size()) - at);
            if (n <= 0) break; // the file ended before its size said (cut while open)
            std::memcpy(static_cast<char*>(out) + done, block->bytes.data() + at,
                        static_cast<std::size_t>(n));
            done += n;
        }
        return done;
    }

    // Keeps the bytes [offset, offset + bytes) (as far as the file goes) in memory for good: the block
    // holding them already, or one loaded from `offset`. False at a read error.
    bool keep(std::int64_t offset, std::int64_t bytes) {
        const std::int64_t end = std::min(offset + bytes, size());
        for (Block& block : blocks_) {
            if (block.start <= offset && block.start + static_cast<std::int64_t>(block.bytes.size()) >= end) {
                block.kept = true;
                return true;
            }
        }
        return load(offset, true) != nullptr;
    }

private:
    static constexpr int kReadingBlocks = 2;

    struct Block {
        std::int64_t start = 0;
        std::vector<unsigned char> bytes;
        std::uint64_t used = 0;
        bool kept = false;
    };

    const Block* find(std::int64_t offset) {
        for (Block& block : blocks_) {
            if (offset >= block.start &&
                offset < block.start + static_cast<std::int64_t>(block.bytes.size())) {
                block.used = ++clock_;
                return &block;
            }
        }
        return nullptr;
    }

    // Loads the block from `offset` on, into the least recently used reading block (or a new kept one).
    const Block* load(std::int64_t offset, bool kept) {
        Block* target = nullptr;
        if (!kept) {
            int reading = 0;
            for (Block& block : blocks_) {
                if (block.kept) continue;
                ++reading;
                if (!target || block.used < target->used) target = &block;
            }
            if (reading < kReadingBlocks) target = nullptr;
        }
        if (!target) target = &blocks_.emplace_back();
        target->bytes.resize(static_cast<std::size_t>(kBlock));
        const std::int64_t got = file_->readAt(target->bytes.data(), kBlock, offset);
        target->start = offset;
        target->bytes.resize(static_cast<std::size_t>(std::max<std::int64_t>(got, 0)));
        if (kept) target->bytes.shrink_to_fit(); // a kept block of the file's end is a few bytes
        target->used = ++clock_;
        target->kept = kept;
        if (got <= 0) {
            target->bytes.clear();
            target->kept = false;
            return nullptr;
        }
        return target;
    }

    std::unique_ptr<SoundFile> file_;
    std::vector<Block> blocks_;
    std::uint64_t clock_ = 0;
};

// An MPEG audio frame header: what must stay alike from frame to frame of one stream, and the frame's
// length in bytes.
struct FrameHeader {
    int version = 0, layer = 0, rateIndex = 0;
    bool mono = false;
    long bitrate = 0, rate = 0;
    std::int64_t length = 0;

    bool sameStream(const FrameHeader& other) const {
        return version == other.version && layer == other.layer && rateIndex == other.rateIndex &&
               mono == other.mono;
    }
    // Output frames per MPEG frame.
    int samples() const { return layer == 3 ? 384 : (layer == 1 && version != 3) ? 576 : 1152; }
};

// The header at `b` (4 bytes), or nothing when they are no header of a frame of known length (free-format
// frames are not judged).
std::optional<FrameHeader> parseHeader(const unsigned char* b) {
    if (b[0] != 0xff || (b[1] & 0xe0) != 0xe0) return std::nullopt;
    const int version = (b[1] >> 3) & 3; // 0: MPEG 2.5, 2: MPEG 2, 3: MPEG 1
    const int layer = (b[1] >> 1) & 3;   // 1: III, 2: II, 3: I
    const int bitrateIndex = b[2] >> 4;
    const int rateIndex = (b[2] >> 2) & 3;
    if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3 ||
        (b[3] & 3) == 2)
        return std::nullopt;
    static constexpr int kBitrates[5][14] = {
        {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448}, // MPEG 1, layer I
        {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},    // MPEG 1, layer II
        {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},     // MPEG 1, layer III
        {32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},    // MPEG 2 and 2.5, layer I
        {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},         // MPEG 2 and 2.5, layers II, III
    };
    static constexpr int kRates[3] = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    const int table = mpeg1 ? 3 - layer : (layer == 3 ? 3 : 4);
    FrameHeader h;
    h.version = version;
    h.layer = layer;
    h.rateIndex = rateIndex;
    h.mono = (b[3] >> 6) == 3;
    h.bitrate = kBitrates[table][bitrateIndex - 1] * 1000L;
    h.rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    const int padding = (b[2] >> 1) & 1;
    if (layer == 3) {
        h.length = (12 * h.bitrate / h.rate + padding) * 4;
    } else {
        h.length = (layer == 1 && !mpeg1 ? 72 : 144) * h.bitrate / h.rate + padding;
    }
    return h;
}

// The size of the ID3v2 tag whose header is at `b` (10 bytes), header and footer included; 0 when there is
// none.
std::int64_t id3v2Size(const unsigned char* b) {
    if (std::memcmp(b, "ID3", 3) != 0 || b[3] == 0xff || b[4] == 0xff) return 0;
    if ((b[6] | b[7] | b[8] | b[9]) & 0x80) return 0;
    const std::int64_t size = 10 + (std::int64_t{b[6]} << 21 | std::int64_t{b[7]} << 14 |
                                    std::int64_t{b[8]} << 7 | std::int64_t{b[9]});
    return (b[5] & 0x10) ? size + 10 : size;
}

// What the first frame of an MP3 says of the stream when it is an encoder's Xing/Info frame (a layer III
// frame that holds no sound).
struct InfoFrame {
    bool present = false;
    std::int64_t frames = -1;     // audio frames of the stream (the Info frame is none); -1: not said
    std::int64_t bytes = -1;      // bytes of the stream, the Info frame's included; -1: not said
    int delay = -1, padding = -1; // the encoder's delay and padding (LAME extension); -1: not said
};

std::int64_t bigEndian32(const unsigned char* b) {
    return std::int64_t{b[0]} << 24 | std::int64_t{b[1]} << 16 | std::int64_t{b[2]} << 8 | std::int64_t{b[3]};
}

// Reads the Info frame `h` at `b` (`available` bytes of it at hand).
InfoFrame parseInfoFrame(const unsigned char* b, std::int64_t available, const FrameHeader& h) {
    InfoFrame info;
    if (h.layer != 1) return info;
    const std::int64_t length = std::min(available, h.length);
    // The tag follows the side information, which is all zero in such a frame (as the decoder judges it:
    // from its third byte on, a checksum or not).
    const int sideInfo = h.version == 3 ? (h.mono ? 17 : 32) : (h.mono ? 9 : 17);
    std::int64_t at = 4 + sideInfo;
    if (at + 8 > length) return info;
    if (std::any_of(b + 6, b + at, [](unsigned char c) { return c != 0; })) return info;
    if (std::memcmp(b + at, "Xing", 4) != 0 && std::memcmp(b + at, "Info", 4) != 0) return info;
    info.present = true;
    const std::int64_t flags = bigEndian32(b + at + 4);
    at += 8;
    if (flags & 1) {
        if (at + 4 > length) return info;
        info.frames = bigEndian32(b + at);
        at += 4;
    }
    if (flags & 2) {
        if (at + 4 > length) return info;
        info.bytes = bigEndian32(b + at);
        at += 4;
    }
    if (flags & 4) at += 100;
    if (flags & 8) at += 4;
    // The LAME extension: a 9-byte encoder name (its first byte set), ..., then 12 bits of delay and 12 of
    // padding at byte 21.
    if (at + 24 > length || b[at] == 0) return info;
    info.delay = b[at + 21] << 4 | b[at + 22] >> 4;
    info.padding = (b[at + 22] & 0x0f) << 8 | b[at + 23];
    return info;
}

// Whether an Info frame's delay and padding can be cut gaplessly: they leave some of the samples of the
// frames it counts. A damaged tag that cuts everything away is not used so (the decoder would give a few
// stray samples); the counted frames are then decoded whole.
bool gaplessUsable(const InfoFrame& info, int samples) {
    return info.present && info.frames > 0 &&
           std::int64_t{std::max(info.delay, 0)} + std::max(info.padding, 0) < info.frames * samples;
}

// How many output frames decoding gives for `frames` MPEG audio frames of `samples` each, gapless: with an
// Info frame that counts the stream's frames, decoding stops at that count, and the encoder's delay with the
// decoder's own (529) is cut from the start and the padding from the tagged end.
std::int64_t gaplessLength(std::int64_t frames, int samples, const InfoFrame& info) {
    if (!info.present || info.frames <= 0) return frames * samples;
    if (!gaplessUsable(info, samples)) return std::min(frames, info.frames) * samples;
    constexpr std::int64_t kDecoderDelay = 529;
    const std::int64_t begin = std::max(info.delay, 0) + kDecoderDelay;
    const std::int64_t end = info.frames * samples - std::max(info.padding, 0) + kDecoderDelay;
    return std::max<std::int64_t>(0, std::min(std::min(frames, info.frames) * samples, end) - begin);
}

using Ranges = std::vector<std::pair<std::int64_t, std::int64_t>>;

// Reads a file front to back through one window, each byte once: the window moves on keeping the last
// 32 KB, since a search for frames looks back no more than a few frames.
class ForwardReader {
public:
    explicit ForwardReader(SoundFile& file, const std::atomic<bool>& cancel) : file_(file), cancel_(cancel) {}

    // The `n` bytes at `at`, or nullptr past the end of the file, at a read error or once cancelled.
    const unsigned char* bytesAt(std::int64_t at, std::int64_t n) {
        if (at < 0 || at + n > file_.size() || failed_) return nullptr;
        const std::int64_t end = start_ + static_cast<std::int64_t>(filled_);
        if (at >= start_ && at + n <= end) return window_.data() + (at - start_);
        if (cancel_.load(std::memory_order_relaxed)) {
            failed_ = true;
            return nullptr;
        }
        window_.resize(kWindow);
        if (at < start_ || at > end) { // a jump: nothing to keep
            start_ = at;
            filled_ = 0;
        } else {
            const std::int64_t from = std::max(start_, at - kKeep);
            std::memmove(window_.data(), window_.data() + (from - start_),
                         static_cast<std::size_t>(end - from));
            filled_ = static_cast<std::size_t>(end - from);
            start_ = from;
        }
        const std::int64_t from = start_ + static_cast<std::int64_t>(filled_);
        const std::int64_t got =
            file_.readAt(window_.data() + filled_, static_cast<std::int64_t>(kWindow - filled_), from);
        if (got < 0) {
            failed_ = true;
            return nullptr;
        }
        filled_ += static_cast<std::size_t>(got);
        if (at + n > start_ + static_cast<std::int64_t>(filled_)) {
            failed_ = file_.readFailed();
            return nullptr;
        }
        return window_.data() + (at - start_);
    }

    // True once a read failed or the walk was cancelled.
    bool failed() const { return failed_; }

private:
    static constexpr std::size_t kWindow = 256 * 1024;
    static constexpr std::int64_t kKeep = 32 * 1024;

    SoundFile& file_;
    const std::atomic<bool>& cancel_;
    std::vector<unsigned char> window_;
    std::int64_t start_ = 0;
    std::size_t filled_ = 0;
    bool failed_ = false;
};

// The frames of an MP3 file, found by reading every frame header: a stream is where three frames of one
// kind follow each other (searched within 64 KB past the ID3v2 tags); after a frame, a place where no
// frame of the stream follows begins a damaged stretch, which ends where three frames of it follow each other
// again.
struct FrameWalk {
    bool found = false;
    Ranges holes; // bytes left out: before the first frame, damage, after the last whole frame
    std::vector<std::int64_t> frames; // offsets of the audio frames (the Info frame is none)
    int samples = 1152;
    InfoFrame info;
};

FrameWalk walkFrames(SoundFile& file, const std::atomic<bool>& cancel) {
    FrameWalk walk;
    ForwardReader in(file, cancel);
    const std::int64_t size = file.size();
    std::int64_t start = 0;
    while (const unsigned char* b = in.bytesAt(start, 10)) {
        const std::int64_t tag = id3v2Size(b);
        if (tag == 0) break;
        start += tag;
    }
    auto header = [&](std::int64_t at) -> std::optional<FrameHeader> {
        const unsigned char* b = in.bytesAt(at, 4);
        return b ? parseHeader(b) : std::nullopt;
    };
    // True when `count` frames of the stream follow each other from `at` on (or run to the end).
    auto chainAt = [&](std::int64_t at, const FrameHeader& like, int count) {
        for (int k = 0; k < count; ++k) {
            const auto h = header(at);
            if (!h || !h->sameStream(like)) return false;
            at += h->length;
            if (at + 4 > size) return true;
        }
        return true;
    };
    std::optional<FrameHeader> like;
    std::int64_t p = start;
    for (; p < start + 65536 && p + 4 <= size && !in.failed(); ++p) {
        if ((like = header(p)) && chainAt(p, *like, 3)) break;
        like.reset();
    }
    if (!like || in.failed()) return walk;
    if (p > start) walk.holes.emplace_back(start, p);
    walk.samples = like->samples();
    if (const unsigned char* b = in.bytesAt(p, std::min(like->length, size - p)))
        walk.info = parseInfoFrame(b, std::min(like->length, size - p), *like);
    // The stream ends before an ID3v1 tag, as the decoder sees it: a frame running into the tag is cut short.
    // Looked for only near the end, so that the file is still read front to back.
    std::int64_t end = -1;
    auto streamEnd = [&] {
        if (end < 0) {
            const unsigned char* tag = size - 128 >= start ? in.bytesAt(size - 128, 3) : nullptr;
            end = tag && std::memcmp(tag, "TAG", 3) == 0 ? size - 128 : size;
        }
        return end;
    };
    bool first = true;
    std::int64_t trailing = size; // where the bytes after the last whole frame begin
    for (;;) {
        const auto frame = header(p);
        if (!frame) break; // a read error
        const std::int64_t next = p + frame->length;
        const std::int64_t last = next + 4 > size - 128 ? streamEnd() : size;
        if (next > last) { // cut short
            trailing = p;
            break;
        }
        if (!(first && walk.info.present)) walk.frames.push_back(p);
        first = false;
        if (next + 4 > last) {
            trailing = next;
            break;
        }
        if (const auto h = header(next); h && h->sameStream(*like)) {
            p = next;
            continue;
        }
        std::int64_t q = next + 1;
        while (q + 4 <= size && !in.failed() && !chainAt(q, *like, 3))
            ++q;
        if (q + 4 > size || in.failed() || (q + 4 > size - 128 && q + 4 > streamEnd())) {
            trailing = next;
            break;
        }
        walk.holes.emplace_back(next, q);
        p = q;
    }
    if (in.failed()) return {};
    if (trailing < size) walk.holes.emplace_back(trailing, size);
    walk.found = true;
    return walk;
}

// The file as the MP3 decoder sees it: without the stretches hidden from it (tags, and the damage a scan
// found), as if they had never been there.
class Mp3Source {
public:
    explicit Mp3Source(CachedFile& file) : file_(file) { hide({}); }

    // Hides `ranges` of the file (in any order, overlapping or not); the position stays. True when that
    // changes what is seen.
    bool hide(Ranges ranges) {
        std::sort(ranges.begin(), ranges.end());
        const std::vector<Piece> before = std::move(pieces_);
        pieces_.clear();
        std::int64_t file = 0, seen = 0;
        for (auto [from, to] : ranges) {
            from = std::clamp<std::int64_t>(from, 0, file_.size());
            to = std::clamp<std::int64_t>(to, 0, file_.size());
            if (from > file) {
                pieces_.push_back({seen, file, from - file});
                seen += from - file;
            }
            file = std::max(file, to);
        }
        if (file_.size() > file) pieces_.push_back({seen, file, file_.size() - file});
        size_ = pieces_.empty() ? 0 : pieces_.back().seen + pieces_.back().length;
        return pieces_ != before;
    }

    std::int64_t size() const { return size_; }
    // Where the file's byte `offset` is seen (the next byte seen when it is hidden).
    std::int64_t seenAt(std::int64_t offset) const {
        for (const Piece& piece : pieces_) {
            if (offset < piece.file + piece.length)
                return piece.seen + std::max<std::int64_t>(offset - piece.file, 0);
        }
        return size_;
    }
    // The file offset of the byte seen at `seen`.
    std::int64_t fileAt(std::int64_t seen) const {
        for (const Piece& piece : pieces_) {
            if (seen < piece.seen + piece.length)
                return piece.file + std::max<std::int64_t>(seen - piece.seen, 0);
        }
        return file_.size();
    }

    static mpg123_ssize_t read(void* self, void* out, size_t bytes) {
        return static_cast<Mp3Source*>(self)->readBytes(static_cast<char*>(out),
                                                        static_cast<std::int64_t>(bytes));
    }
    static off_t seek(void* self, off_t offset, int whence) {
        auto* source = static_cast<Mp3Source*>(self);
        const std::int64_t base = whence == SEEK_CUR ? source->pos_ : whence == SEEK_END ? source->size_ : 0;
        if (base + offset < 0) return -1;
        source->pos_ = base + offset;
        return static_cast<off_t>(source->pos_);
    }

private:
    // A run of the file as the decoder sees it: `length` bytes at `seen`, from the file's `file` on.
    struct Piece {
        std::int64_t seen, file, length;
        bool operator==(const Piece&) const = default;
    };

    mpg123_ssize_t readBytes(char* out, std::int64_t bytes) {
        std::int64_t done = 0;
        for (const Piece& piece : pieces_) {
            if (done == bytes) break;
            const std::int64_t at = pos_ + done;
            if (at < piece.seen || at >= piece.seen + piece.length) continue;
            const std::int64_t want = std::min(piece.seen + piece.length - at, bytes - done);
            const std::int64_t got = file_.read(out + done, want, piece.file + (at - piece.seen));
            if (got < 0) {
                if (done == 0) return -1;
                break;
            }
            done += got;
            if (got < want) break;
        }
        pos_ += done;
        return static_cast<mpg123_ssize_t>(done);
    }

    CachedFile& file_;
    std::vector<Piece> pieces_;
    std::int64_t size_ = 0;
    std::int64_t pos_ = 0;
};

struct Mpg123Deleter {
    void operator()(mpg123_handle* handle) const {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};
using Mpg123Handle = std::unique_ptr<mpg123_handle, Mpg123Deleter>;

// MP3 frames decoded before the one a seek lands in, so that the bit reservoir and the filter banks hold
// what they hold in a read from the start (low bit rates reach back over several frames).
constexpr long kSeekPreFrames = 8;

// An MP3 decoder set up to give the samples the program has always played: gapless (the encoder's delay
// and padding cut as the file's encoder tag says), no further stream appended after the tagged end,
// floating-point output rounded to 16 bits. Unlike a decoder's defaults it resynchronises past damage of
// any length, so a damaged stretch does not end the file. It keeps an index of every frame it passes.
Mpg123Handle newMpg123() {
    int error = MPG123_OK;
    Mpg123Handle handle(mpg123_new(nullptr, &error));
    if (!handle) return nullptr;
    mpg123_handle* h = handle.get();
    mpg123_param(h, MPG123_ADD_FLAGS,
                 MPG123_GAPLESS | MPG123_FORCE_FLOAT | MPG123_NO_FRANKENSTEIN | MPG123_QUIET, 0);
    mpg123_param(h, MPG123_REMOVE_FLAGS, MPG123_AUTO_RESAMPLE, 0);
    mpg123_param(h, MPG123_RESYNC_LIMIT, -1, 0);
    mpg123_param(h, MPG123_PREFRAMES, kSeekPreFrames, 0);
    mpg123_param(h, MPG123_INDEX_SIZE, -256, 0);
    if (mpg123_replace_reader_handle(h, &Mp3Source::read, &Mp3Source::seek, nullptr) != MPG123_OK)
        return nullptr;
    return handle;
}

// An MP3 decoder's output is rounded in ways that depend on everything it decoded before, so a seek never
// gives quite the samples of a read from the start (one step of 16 bits here and there). To make every
// stretch of a file decode the same however it is reached, the decoder starts afresh at fixed frames: at
// every kRestartFrames-th MPEG frame the handle is opened again and seeks there (with its preroll), in a
// read straight through as after a seek. A streamed play and a whole-file decode then agree exactly.
constexpr std::int64_t kRestartFrames = 32;

// MPEG frames from one entry of the frame index to the next: a restart's preroll starts at one (it begins
// kSeekPreFrames before a multiple of kRestartFrames), and the index stays small (3,000 entries for ten
// minutes of 44.1 kHz).
constexpr std::int64_t kIndexStep = 8;
static_assert(kRestartFrames % kIndexStep == 0 && kSeekPreFrames % kIndexStep == 0);

// Bytes from an MP3's first frame on kept in memory for good: what the decoder reads at each restart (the
// first frames and the encoder tag), and the frames it reads to find where restarts fall.
constexpr std::int64_t kKeptHead = 48 * 1024;

class Mp3Decoder final : public Decoder {
public:
    // An MP3 decoder on `file`, whose audio begins at `audioStart` and ends at `audioEnd` (the tags
    // hidden); with `scan`, its holes are passed over from the start.
    static std::unique_ptr<Mp3Decoder> open(std::unique_ptr<CachedFile> file, std::int64_t audioStart,
                                            std::int64_t audioEnd, const Mp3Scan* scan) {
        auto decoder = std::unique_ptr<Mp3Decoder>(new Mp3Decoder(std::move(file)));
        decoder->tags_ = {{0, audioStart}, {audioEnd, decoder->file_->size()}};
        decoder->source_.hide(decoder->tags_);
        decoder->handle_ = newMpg123();
        if (!decoder->handle_) return nullptr;
        decoder->keepEnds();
        decoder->readInfoFrame(audioStart, audioEnd);
        if (scan) decoder->useScan(*scan, false);
        if (!decoder->reopen()) return nullptr;
        long rate = 0;
        int channels = 0, encoding = 0;
        if (mpg123_getformat(decoder->handle_.get(), &rate, &channels, &encoding) != MPG123_OK)
            return nullptr;
        if (!usableRate(rate) || channels < 1 || channels > 2) return nullptr;
        decoder->rate_ = static_cast<int>(rate);
        decoder->channels_ = channels;
        decoder->checkInfoFrame();
        if (!decoder->findRestarts()) return nullptr;
        return decoder;
    }

    std::int64_t read(std::int16_t* out, std::int64_t frames) override {
        if (ended_ || frames <= 0) return 0;
        const auto wanted = static_cast<std::size_t>(frames * channels_);
        std::size_t samples = 0;
        int idleReads = 0;
        while (samples < wanted) {
            if (nextRestart_ >= 0 && position_ >= nextRestart_) {
                if (!restart(chunk_ + 1)) {
                    ended_ = true;
                    break;
                }
                continue;
            }
            if (carryRead_ == carry_.size()) {
                carry_.resize(8192);
                carryRead_ = 0;
                size_t bytes = 0;
                const int result =
                    mpg123_read(handle_.get(), carry_.data(), carry_.size() * sizeof(float), &bytes);
                carry_.resize(bytes / sizeof(float));
                if (carry_.empty()) {
                    // A new format announces itself with no samples; the end, or an error the decoder cannot
                    // get past, ends the file.
                    if ((result == MPG123_OK || result == MPG123_NEW_FORMAT) && ++idleReads < 16) continue;
                    ended_ = true;
                    break;
                }
            }
            std::size_t n = std::min(wanted - samples, carry_.size() - carryRead_);
            if (nextRestart_ >= 0)
                n = std::min(n, static_cast<std::size_t>(nextRestart_ - position_) *
                                    static_cast<std::size_t>(channels_));
            for (std::size_t i = 0; i < n; ++i) {
                const long value = std::lrintf(carry_[carryRead_ + i] * 32767.0f);
                out[samples + i] = static_cast<std::int16_t>(std::clamp(value, -32768L, 32767L));
            }
            carryRead_ += n;
            samples += n;
            position_ += static_cast<std::int64_t>(n) / channels_;
        }
        return static_cast<std::int64_t>(samples) / channels_;
    }

    bool seek(std::int64_t frame) override {
        if (frame < 0) return false;
        std::int64_t chunk = 0;
        if (firstRestart_ >= 0 && frame >= firstRestart_)
            chunk = 1 + (frame - firstRestart_) / (kRestartFrames * spf_);
        if (!restart(chunk)) return false;
        // Decoded up to the frame and dropped: never past the next restart, since the frame lies before it.
        std::vector<std::int16_t> dropped(static_cast<std::size_t>(4096 * channels_));
        while (position_ < frame) {
            if (read(dropped.data(), std::min<std::int64_t>(4096, frame - position_)) <= 0) return false;
        }
        return position_ == frame;
    }

    std::int64_t knownFrames() const override { return known_; }
    std::int64_t estimatedFrames() const override { return known_ >= 0 ? known_ : estimated_; }
    bool seeksExactly() const override { return true; }
    std::int64_t bytesRead() const override { return file_->file().bytesRead(); }
    FileStamp stamp() const override { return file_->file().stamp(); }
    bool readFailed() const override { return file_->file().readFailed(); }
    void watchForChanges() override { file_->file().watch(); }

    // Takes the scan's holes, index and length; `opened`: the handle is open and must start again when
    // what it sees changes.
    // True when what the decoder sees changed.
    bool useScan(const Mp3Scan& scan, bool opened) {
        if (scan.frames < 0) return false;
        Ranges hidden = tags_;
        hidden.insert(hidden.end(), scan.holes.begin(), scan.holes.end());
        const bool changed = source_.hide(std::move(hidden));
        if (changed) keepEnds();
        index_.clear();
        index_.reserve(scan.index.size() / kIndexStep + 1);
        for (std::size_t k = 0; k < scan.index.size(); k += kIndexStep)
            index_.push_back(static_cast<off_t>(source_.seenAt(scan.index[k])));
        known_ = scan.frames;
        scanned_ = true;
        // The handle's own index (of what it saw before) gives way to the scan's.
        if (opened_) mpg123_set_index(handle_.get(), index_.data(), kIndexStep, index_.size());
        // With the damage left out, frames have moved: the decoder starts again from the file's start.
        if (opened && changed) findRestarts();
        return changed;
    }

private:
    explicit Mp3Decoder(std::unique_ptr<CachedFile> file) : file_(std::move(file)), source_(*file_) {}

    // Keeps in memory what every opening of the handle reads: the first frames seen, and the last 128 bytes
    // seen (where it looks for an ID3v1 tag).
    void keepEnds() {
        file_->keep(source_.fileAt(0), kKeptHead);
        file_->keep(source_.fileAt(std::max<std::int64_t>(source_.size() - 128, 0)), 128);
    }

    // Reads the encoder tag of the first frame, kept in memory with the frames after it: the length it
    // tells (trusted when the file holds all the bytes the tag counts) or a guess.
    void readInfoFrame(std::int64_t audioStart, std::int64_t audioEnd) {
        std::vector<unsigned char> head(static_cast<std::size_t>(std::min(kKeptHead, audioEnd - audioStart)));
        if (file_->read(head.data(), static_cast<std::int64_t>(head.size()), audioStart) !=
            static_cast<std::int64_t>(head.size()))
            return;
        const auto size = static_cast<std::int64_t>(head.size());
        // The first frame of the stream: where a frame of the same kind follows.
        for (std::int64_t p = 0; p + 4 <= size; ++p) {
            const auto h = parseHeader(head.data() + p);
            if (!h || p + h->length + 4 > size) continue;
            const auto next = parseHeader(head.data() + p + h->length);
            if (!next || !next->sameStream(*h)) continue;
            info_ = parseInfoFrame(head.data() + p, size - p, *h);
            gapless_ = !(info_.present && info_.frames > 0) || gaplessUsable(info_, h->samples());
            const std::int64_t audioBytes = audioEnd - (audioStart + p);
            const FrameHeader& audio = info_.present ? *next : *h;
            if (info_.present && info_.frames > 0) {
                std::int64_t frames = info_.frames;
                if (info_.bytes > 0 && audioBytes < info_.bytes) frames = frames * audioBytes / info_.bytes;
                estimated_ = gaplessLength(frames, h->samples(), info_);
                if (info_.delay >= 0 && info_.padding >= 0 && info_.bytes > 0 && audioBytes >= info_.bytes)
                    known_ = estimated_;
            } else {
                estimated_ = static_cast<std::int64_t>(static_cast<double>(audioBytes) * 8 * audio.rate /
                                                       static_cast<double>(audio.bitrate));
            }
            return;
        }
    }

    // A tag the decoder reads otherwise than this file's parser does is not trusted.
    void checkInfoFrame() {
        if (scanned_ || known_ < 0 || !info_.present) return;
        long delay = -1, padding = -1;
        double unused = 0;
        mpg123_getstate(handle_.get(), MPG123_ENC_DELAY, &delay, &unused);
        mpg123_getstate(handle_.get(), MPG123_ENC_PADDING, &padding, &unused);
        if (delay != info_.delay || padding != info_.padding ||
            mpg123_framelength(handle_.get()) != info_.frames)
            known_ = -1;
    }

    // Opens the handle afresh: everything it decoded before is forgotten, but the frame index it built
    // is kept and handed back.
    bool reopen() {
        mpg123_handle* h = handle_.get();
        off_t* offsets = nullptr;
        off_t step = 0;
        size_t fill = 0;
        if (mpg123_index(h, &offsets, &step, &fill) == MPG123_OK && step > 0 && kIndexStep % step == 0) {
            // Until it is given one, the handle indexes every frame.
            const auto every = static_cast<std::size_t>(kIndexStep / step);
            for (std::size_t k = index_.size() * every; k < fill; k += every)
                index_.push_back(offsets[k]);
        }
        mpg123_close(h);
        carry_.clear();
        carryRead_ = 0;
        ended_ = false;
        if (!gapless_) mpg123_param(h, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
        if (mpg123_open_handle(h, &source_) != MPG123_OK) return false;
        if (opened_) {
            long rate = 0;
            int channels = 0, encoding = 0;
            if (mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK) return false;
            // The output keeps the first frame's format even should a later frame differ.
            mpg123_format_none(h);
            if (mpg123_format(h, rate_, channels_, MPG123_ENC_FLOAT_32) != MPG123_OK) return false;
        }
        opened_ = true;
        if (!index_.empty()) mpg123_set_index(h, index_.data(), kIndexStep, index_.size());
        return true;
    }

    // The output frame at which the first restart falls (later ones follow every kRestartFrames MPEG
    // frames): where a seek to that MPEG frame lands. None in a file too short to have one.
    bool findRestarts() {
        if (!reopen()) return false;
        spf_ = std::max(1, mpg123_spf(handle_.get()));
        firstRestart_ = -1;
        if (mpg123_seek_frame(handle_.get(), static_cast<off_t>(kRestartFrames), SEEK_SET) ==
            static_cast<off_t>(kRestartFrames)) {
            const off_t at = mpg123_tell(handle_.get());
            if (at > 0) firstRestart_ = at;
        }
        return restart(0);
    }

    // Starts the decoder afresh at the beginning of a chunk: chunk 0 is the file's start, chunk k >= 1
    // the MPEG frame k x kRestartFrames.
    bool restart(std::int64_t chunk) {
        chunk_ = chunk;
        nextRestart_ = -1;
        if (!reopen()) return false;
        position_ = 0;
        if (chunk > 0) {
            const auto target = static_cast<off_t>(chunk * kRestartFrames);
            if (mpg123_seek_frame(handle_.get(), target, SEEK_SET) != target) return false;
            position_ = mpg123_tell(handle_.get());
            if (position_ < 0) return false;
        }
        if (firstRestart_ >= 0) nextRestart_ = firstRestart_ + chunk * kRestartFrames * spf_;
        return true;
    }

    std::unique_ptr<CachedFile> file_;
    Mp3Source source_;
    Ranges tags_; // the ID3v2 tags before the audio and the ID3v1 tag after it
    Mpg123Handle handle_;
    bool opened_ = false;
    bool scanned_ = false;
    std::vector<off_t>
        index_; // the offset (as the handle sees the file) of every kIndexStep-th MPEG frame known
    InfoFrame info_;
    bool gapless_ = true; // the tag's delay and padding are cut
    std::int64_t known_ = -1, estimated_ = -1;
    int spf_ = 1;                    // output frames per MPEG frame
    std::int64_t firstRestart_ = -1; // -1: no restart in the file
    std::int64_t chunk_ = 0;
    std::int64_t nextRestart_ = -1; // the output frame at which the decoder starts afresh next; -1: none
    std::int64_t position_ = 0;     // the output frame read() gives next
    std::vector<float> carry_;      // decoded and not yet handed out, from carryRead_ on
    std::size_t carryRead_ = 0;
    bool ended_ = false;
};

struct SndFileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};

bool uncompressed(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
        return true;
    default:
        return false;
    }
}

// libsndfile reading a file through the cached reader.
struct VirtualFile {
    CachedFile* file = nullptr;
    sf_count_t position = 0;

    static sf_count_t length(void* self) { return static_cast<VirtualFile*>(self)->file->size(); }
    static sf_count_t seek(sf_count_t offset, int whence, void* self) {
        auto* v = static_cast<VirtualFile*>(self);
        const sf_count_t base = whence == SEEK_CUR ? v->position : whence == SEEK_END ? v->file->size() : 0;
        if (base + offset < 0) return -1;
        v->position = base + offset;
        return v->position;
    }
    static sf_count_t read(void* out, sf_count_t bytes, void* self) {
        auto* v = static_cast<VirtualFile*>(self);
        const sf_count_t got = std::max<sf_count_t>(v->file->read(out, bytes, v->position), 0);
        v->position += got;
        return got;
    }
    static sf_count_t write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t tell(void* self) { return static_cast<VirtualFile*>(self)->position; }
};

class SndDecoder final : public Decoder {
public:
    // A libsndfile decoder on `file`; nullptr when libsndfile knows no such file or it has no usable rate.
    static std::unique_ptr<SndDecoder> open(std::unique_ptr<CachedFile> file) {
        auto decoder = std::unique_ptr<SndDecoder>(new SndDecoder(std::move(file)));
        static SF_VIRTUAL_IO io = {&VirtualFile::length, &VirtualFile::seek, &VirtualFile::read,
                                   &VirtualFile::write, &VirtualFile::tell};
        SF_INFO& info = decoder->info_;
        decoder->file_.reset(sf_open_virtual(&io, SFM_READ, &info, &decoder->virtual_));
        if (!decoder->file_ || info.channels < 1 || !usableRate(info.samplerate)) return nullptr;
        decoder->rate_ = info.samplerate;
        decoder->channels_ = info.channels >= 2 ? 2 : 1;
        decoder->exact_ = info.seekable && uncompressed(info.format) && info.frames >= 0;
        const int sub = info.format & SF_FORMAT_SUBMASK;
        decoder->floats_ = sub == SF_FORMAT_FLOAT || sub == SF_FORMAT_DOUBLE;
        return decoder;
    }

    // True for files libsndfile takes for MPEG (which the MP3 decoder reads instead).
    bool mpeg() const { return (info_.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG; }
    // Hands the file back, closing libsndfile's handle on it.
    std::unique_ptr<CachedFile> release() {
        file_.reset();
        return std::move(cached_);
    }

    std::int64_t read(std::int16_t* out, std::int64_t frames) override {
        if (frames <= 0) return 0;
        const auto samples = static_cast<std::size_t>(frames * info_.channels);
        sf_count_t got = 0;
        if (floats_) {
            // Floating-point samples are full scale at 1.0: scaled and rounded as decoded MP3 is, held at
            // full scale.
            floatBlock_.resize(samples);
            got = std::max<sf_count_t>(0, sf_readf_float(file_.get(), floatBlock_.data(), frames));
            for (sf_count_t f = 0; f < got; ++f) {
                for (int c = 0; c < channels_; ++c) {
                    const long value =
                        std::lrintf(floatBlock_[static_cast<std::size_t>(f * info_.channels + c)] * 32767.0f);
                    out[f * channels_ + c] = static_cast<std::int16_t>(std::clamp(value, -32768L, 32767L));
                }
            }
            return got;
        }
        if (info_.channels == channels_)
            return std::max<sf_count_t>(0, sf_readf_short(file_.get(), out, frames));
        block_.resize(samples);
        got = std::max<sf_count_t>(0, sf_readf_short(file_.get(), block_.data(), frames));
        for (sf_count_t f = 0; f < got; ++f) {
            out[2 * f] = block_[static_cast<std::size_t>(f * info_.channels)];
            out[2 * f + 1] = block_[static_cast<std::size_t>(f * info_.channels + 1)];
        }
        return got;
    }

    bool seek(std::int64_t frame) override { return sf_seek(file_.get(), frame, SEEK_SET) == frame; }
    std::int64_t knownFrames() const override { return exact_ ? info_.frames : -1; }
    std::int64_t estimatedFrames() const override { return info_.frames >= 0 ? info_.frames : -1; }
    bool seeksExactly() const override { return exact_; }
    std::int64_t bytesRead() const override { return cached_->file().bytesRead(); }
    FileStamp stamp() const override { return cached_->file().stamp(); }
    bool readFailed() const override { return cached_->file().readFailed(); }
    void watchForChanges() override { cached_->file().watch(); }

private:
    explicit SndDecoder(std::unique_ptr<CachedFile> file) : cached_(std::move(file)) {
        virtual_.file = cached_.get();
    }

    std::unique_ptr<CachedFile> cached_;
    VirtualFile virtual_;
    SF_INFO info_{};
    std::unique_ptr<SNDFILE, SndFileCloser> file_; // closed before the reader under it
    bool exact_ = false;
    bool floats_ = false;
    std::vector<std::int16_t> block_;
    std::vector<float> floatBlock_;
};

// Where the audio of an MP3 begins and ends: past its ID3v2 tags (skipped by their headers' sizes) and before
// an ID3v1 tag. Nothing when the file is no MP3: neither an ID3v2 tag (before anything but another format's
// header) nor a frame header at its start.
struct Mp3Extent {
    std::int64_t start = 0, end = 0;
};

std::optional<Mp3Extent> findMp3(CachedFile& file) {
    unsigned char b[10] = {};
    Mp3Extent extent{0, file.size()};
    bool tagged = false;
    while (file.read(b, 10, extent.start) == 10) {
        const std::int64_t tag = id3v2Size(b);
        if (tag == 0) break;
        extent.start += tag;
        tagged = true;
    }
    if (extent.start + 4 > file.size() || file.read(b, 4, extent.start) != 4) return std::nullopt;
    if (!tagged && !parseHeader(b)) return std::nullopt;
    for (const char* other : {"RIFF", "RIFX", "FORM", "fLaC", "OggS", "wvpk"}) {
        if (std::memcmp(b, other, 4) == 0) return std::nullopt;
    }
    // The last 256 bytes are kept: the ID3v1 tag, and the bytes before it that the decoder peeks at.
    file.keep(std::max(extent.start, file.size() - 256), 256);
    if (file.size() - 128 >= extent.start && file.read(b, 3, file.size() - 128) == 3 &&
        std::memcmp(b, "TAG", 3) == 0)
        extent.end = file.size() - 128;
    return extent;
}

} // namespace

void setFileHook(FileHook* hook) {
    gFileHook.store(hook);
    // A thread may have taken the old hook just before: it is waited for, so that the caller may destroy
    // the old hook on return (one left holding a call must have let it go first).
    while (gCallsInHook.load(std::memory_order_acquire) != 0)
        std::this_thread::yield();
}

FileStamp stampFile(const std::filesystem::path& path) {
    struct stat st {};
    if (!allowed(path, FileCall::stat, 0) || ::stat(path.c_str(), &st) != 0) return {};
    return stampOf(st);
}

std::unique_ptr<Decoder> openDecoder(const std::filesystem::path& path, bool skipDamage) {
    auto opened = SoundFile::open(path);
    if (!opened) return nullptr;
    auto file = std::make_unique<CachedFile>(std::move(opened));
    std::optional<Mp3Extent> mp3 = findMp3(*file);
    if (!mp3) {
        auto snd = SndDecoder::open(std::move(file));
        if (!snd || !snd->mpeg()) return snd;
        // libsndfile found MPEG where the sniffing did not: the MP3 decoder reads it all the same.
        file = snd->release();
        mp3 = Mp3Extent{0, file->size()};
    }
    std::optional<Mp3Scan> scan;
    if (skipDamage) {
        const std::atomic<bool> never{false};
        scan = scanMp3(path, never);
    }
    return Mp3Decoder::open(std::move(file), mp3->start, mp3->end, scan ? &*scan : nullptr);
}

bool isMp3(const Decoder& decoder) {
    return dynamic_cast<const Mp3Decoder*>(&decoder) != nullptr;
}

Mp3Scan scanMp3(const std::filesystem::path& path, const std::atomic<bool>& cancel) {
    Mp3Scan scan;
    auto file = SoundFile::open(path);
    if (!file) return scan;
    FrameWalk walk = walkFrames(*file, cancel);
    if (!walk.found || cancel.load()) return scan;
    scan.frames = gaplessLength(static_cast<std::int64_t>(walk.frames.size()), walk.samples, walk.info);
    scan.holes = std::move(walk.holes);
    scan.index = std::move(walk.frames);
    return scan;
}

bool useScan(Decoder& decoder, const Mp3Scan& scan) {
    auto* mp3 = dynamic_cast<Mp3Decoder*>(&decoder);
    return mp3 && mp3->useScan(scan, true);
}

} // namespace media::detail
