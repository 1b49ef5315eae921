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
#include <unistd.h>

namespace media::detail {

namespace {

std::atomic<FileHook*> gFileHook{nullptr};

bool allowed(const std::filesystem::path& path, FileCall call, std::int64_t bytes) {
    FileHook* hook = gFileHook.load(std::memory_order_acquire);
    return hook == nullptr || hook->beforeCall(path, call, bytes);
}

bool usableRate(long rate) {
    return rate >= 1000 && rate <= 384000;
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
        readFailed_.store(failed, std::memory_order_relaxed);
        return failed && done == 0 ? -1 : done;
    }

    std::int64_t bytesRead() const { return bytesRead_.load(std::memory_order_relaxed); }
    bool readFailed() const { return readFailed_.load(std::memory_order_relaxed); }

private:
    SoundFile(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}

    std::filesystem::path path_;
    int fd_;
    std::int64_t size_ = 0;
    std::atomic<std::int64_t> bytesRead_{0};
    std::atomic<bool> readFailed_{false};
};

// The file under an MP3 decoder: positioned reads through a buffer of its own (the decoder asks for a few
// bytes at a time). The decoder sees the file without its damaged stretches (holes), as if they had never
// been there. A set cancel flag ends reading as at an error.
class FileReader {
public:
    FileReader(std::unique_ptr<SoundFile> file, const std::atomic<bool>* cancel)
        : file_(std::move(file)), cancel_(cancel) {
        setHoles({});
    }
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    bool ok() const { return file_ != nullptr; }
    const SoundFile& file() const { return *file_; }

    // The stretches [first, second) of the file to leave out, in order; the reader's position stays.
    void setHoles(const std::vector<std::pair<off_t, off_t>>& holes) {
        const off_t size = file_ ? static_cast<off_t>(file_->size()) : 0;
        pieces_.clear();
        off_t file = 0, seen = 0;
        for (const auto& [from, to] : holes) {
            if (from > file) pieces_.push_back({seen, file, from - file});
            seen += std::max<off_t>(from - file, 0);
            file = to;
        }
        if (size > file) pieces_.push_back({seen, file, size - file});
        size_ = seen + std::max<off_t>(size - file, 0);
        filled_ = 0;
    }

    static mpg123_ssize_t read(void* self, void* out, size_t bytes) {
        return static_cast<FileReader*>(self)->readBytes(static_cast<char*>(out), bytes);
    }
    static off_t seek(void* self, off_t offset, int whence) {
        return static_cast<FileReader*>(self)->seekTo(offset, whence);
    }

private:
    static constexpr std::size_t kBuffer = 64 * 1024;

    // A run of the file as the decoder sees it: `length` bytes at `seen`, from the file's `file` on.
    struct Piece {
        off_t seen, file, length;
    };

    // Fills the buffer from pos_ on; false at an error.
    bool fill() {
        buffer_.resize(kBuffer);
        bufferStart_ = pos_;
        filled_ = 0;
        for (const Piece& piece : pieces_) {
            const off_t at = pos_ + static_cast<off_t>(filled_);
            if (filled_ == kBuffer) break;
            if (at >= piece.seen + piece.length || at < piece.seen) continue;
            const auto want = static_cast<size_t>(
                std::min<off_t>(piece.seen + piece.length - at, static_cast<off_t>(kBuffer - filled_)));
            const std::int64_t got = file_->readAt(buffer_.data() + filled_, static_cast<std::int64_t>(want),
                                                   piece.file + (at - piece.seen));
            if (got < 0) return false;
            filled_ += static_cast<size_t>(got);
            if (static_cast<size_t>(got) < want) break;
        }
        return true;
    }

    mpg123_ssize_t readBytes(char* out, size_t bytes) {
        if (cancel_ && cancel_->load(std::memory_order_relaxed)) return -1;
        size_t done = 0;
        while (done < bytes) {
            if (pos_ < bufferStart_ || pos_ >= bufferStart_ + static_cast<off_t>(filled_)) {
                if (!fill()) return done > 0 ? static_cast<mpg123_ssize_t>(done) : -1;
                if (filled_ == 0) break;
            }
            const auto at = static_cast<size_t>(pos_ - bufferStart_);
            const size_t n = std::min(bytes - done, filled_ - at);
            std::memcpy(out + done, buffer_.data() + at, n);
            done += n;
            pos_ += static_cast<off_t>(n);
        }
        return static_cast<mpg123_ssize_t>(done);
    }

    off_t seekTo(off_t offset, int whence) {
        const off_t base = whence == SEEK_CUR ? pos_ : whence == SEEK_END ? size_ : 0;
        if (base + offset < 0) return -1;
        pos_ = base + offset;
        return pos_;
    }

    std::unique_ptr<SoundFile> file_;
    const std::atomic<bool>* cancel_;
    std::vector<Piece> pieces_;
    off_t size_ = 0;
    std::vector<char> buffer_;
    off_t bufferStart_ = 0;
    size_t filled_ = 0;
    off_t pos_ = 0;
};

// An MPEG audio frame header: what must stay alike from frame to frame of one stream, and the frame's
// length in bytes.
struct FrameHeader {
    int version = 0, layer = 0, rateIndex = 0;
    bool mono = false;
    off_t length = 0;

    bool sameStream(const FrameHeader& other) const {
        return version == other.version && layer == other.layer && rateIndex == other.rateIndex &&
               mono == other.mono;
    }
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
    const long bitrate = kBitrates[table][bitrateIndex - 1] * 1000L;
    const long rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    const int padding = (b[2] >> 1) & 1;
    FrameHeader h;
    h.version = version;
    h.layer = layer;
    h.rateIndex = rateIndex;
    h.mono = (b[3] >> 6) == 3;
    if (layer == 3) {
        h.length = (12 * bitrate / rate + padding) * 4;
    } else {
        h.length = (layer == 1 && !mpeg1 ? 72 : 144) * bitrate / rate + padding;
    }
    return h;
}

// The damaged stretches of an MP3 file: where the frame after a frame is no frame of the same stream,
// from there to the next place where three frames of the stream follow each other. Damage at the end
// (and the tags found there) is left to the decoder. Reads the whole file; empty when cancelled.
std::vector<std::pair<off_t, off_t>> findDamage(const std::filesystem::path& path,
                                                const std::atomic<bool>& cancel) {
    std::vector<std::pair<off_t, off_t>> holes;
    const auto file = SoundFile::open(path);
    if (!file) return holes;
    const auto size = static_cast<off_t>(file->size());
    std::vector<unsigned char> buffer(256 * 1024);
    off_t bufferStart = 0, filled = 0;
    auto header = [&](off_t at) -> std::optional<FrameHeader> {
        if (at < 0 || at + 4 > size) return std::nullopt;
        if (at < bufferStart || at + 4 > bufferStart + filled) {
            const std::int64_t got =
                file->readAt(buffer.data(), static_cast<std::int64_t>(buffer.size()), at);
            bufferStart = at;
            filled = static_cast<off_t>(std::max<std::int64_t>(got, 0));
            if (filled < 4) return std::nullopt;
        }
        return parseHeader(buffer.data() + (at - bufferStart));
    };
    // True when `count` frames of the stream follow each other from `at` on (or run to the end).
    auto chainAt = [&](off_t at, const FrameHeader* like, int count) {
        for (int k = 0; k < count; ++k) {
            const auto h = header(at);
            if (!h || (like && !h->sameStream(*like))) return false;
            at += h->length;
            if (at + 4 > size) return true;
        }
        return true;
    };
    // The first frame: past a leading ID3v2 tag, within the first 64 kB after it.
    unsigned char head[10] = {};
    off_t start = 0;
    if (file->readAt(head, 10, 0) == 10 && std::memcmp(head, "ID3", 3) == 0) {
        start =
            10 + ((head[6] & 0x7f) << 21 | (head[7] & 0x7f) << 14 | (head[8] & 0x7f) << 7 | (head[9] & 0x7f));
        if (head[5] & 0x10) start += 10;
    }
    std::optional<FrameHeader> like;
    off_t p = start;
    for (; p < start + 65536 && p + 4 <= size; ++p) {
        if ((like = header(p)) && chainAt(p, &*like, 3)) break;
        like.reset();
    }
    while (like && !cancel.load(std::memory_order_relaxed)) {
        const off_t next = p + header(p)->length;
        if (next + 4 > size) break;
        if (const auto h = header(next); h && h->sameStream(*like)) {
            p = next;
            continue;
        }
        off_t q = next + 1;
        while (q + 4 <= size && !chainAt(q, &*like, 3))
            ++q;
        if (q + 4 > size) break;
        holes.emplace_back(next, q);
        p = q;
    }
    if (cancel.load()) holes.clear();
    return holes;
}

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
// any length, so a damaged stretch does not end the file.
Mpg123Handle openMpg123(FileReader& reader) {
    int error = MPG123_OK;
    Mpg123Handle handle(mpg123_new(nullptr, &error));
    if (!handle) return nullptr;
    mpg123_handle* h = handle.get();
    mpg123_param(h, MPG123_ADD_FLAGS,
                 MPG123_GAPLESS | MPG123_FORCE_FLOAT | MPG123_NO_FRANKENSTEIN | MPG123_QUIET, 0);
    mpg123_param(h, MPG123_REMOVE_FLAGS, MPG123_AUTO_RESAMPLE, 0);
    mpg123_param(h, MPG123_RESYNC_LIMIT, -1, 0);
    mpg123_param(h, MPG123_PREFRAMES, kSeekPreFrames, 0);
    if (mpg123_replace_reader_handle(h, &FileReader::read, &FileReader::seek, nullptr) != MPG123_OK)
        return nullptr;
    if (mpg123_open_handle(h, &reader) != MPG123_OK) {
        handle.release();
        mpg123_delete(h);
        return nullptr;
    }
    return handle;
}

// An MP3 decoder's output is rounded in ways that depend on everything it decoded before, so a seek never
// gives quite the samples of a read from the start (one step of 16 bits here and there). To make every
// stretch of a file decode the same however it is reached, the decoder starts afresh at fixed frames: at
// every kRestartFrames-th MPEG frame the handle is opened again and seeks there (with its preroll), in a
// read straight through as after a seek. A streamed play and a whole-file decode then agree exactly.
constexpr std::int64_t kRestartFrames = 32;

class Mp3Decoder final : public Decoder {
public:
    static std::unique_ptr<Mp3Decoder> open(const std::filesystem::path& path, bool skipDamage) {
        auto decoder = std::unique_ptr<Mp3Decoder>(new Mp3Decoder(SoundFile::open(path)));
        if (!decoder->reader_.ok()) return nullptr;
        if (skipDamage) {
            const std::atomic<bool> never{false};
            decoder->reader_.setHoles(findDamage(path, never));
        }
        decoder->handle_ = openMpg123(decoder->reader_);
        if (!decoder->handle_) return nullptr;
        long rate = 0;
        int channels = 0, encoding = 0;
        if (mpg123_getformat(decoder->handle_.get(), &rate, &channels, &encoding) != MPG123_OK)
            return nullptr;
        if (!usableRate(rate) || channels < 1 || channels > 2) return nullptr;
        decoder->rate_ = static_cast<int>(rate);
        decoder->channels_ = channels;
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

    std::int64_t knownFrames() const override { return -1; }
    std::int64_t estimatedFrames() const override { return -1; }
    bool seeksExactly() const override { return true; }
    std::int64_t bytesRead() const override { return reader_.file().bytesRead(); }
    bool readFailed() const override { return reader_.file().readFailed(); }

    void useScan(const Mp3Scan& scan) {
        reader_.setHoles(scan.holes);
        index_.assign(scan.index.begin(), scan.index.end());
        indexStep_ = static_cast<off_t>(scan.indexStep);
        // With the damage left out, frames have moved: the decoder starts again from the file's start.
        if (!scan.holes.empty()) findRestarts();
    }

private:
    explicit Mp3Decoder(std::unique_ptr<SoundFile> file) : reader_(std::move(file), nullptr) {}

    // Opens the handle afresh: everything it decoded before is forgotten.
    bool reopen() {
        mpg123_handle* h = handle_.get();
        mpg123_close(h);
        carry_.clear();
        carryRead_ = 0;
        ended_ = false;
        if (mpg123_open_handle(h, &reader_) != MPG123_OK) return false;
        long rate = 0;
        int channels = 0, encoding = 0;
        if (mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK) return false;
        // The output keeps the first frame's format even should a later frame differ.
        mpg123_format_none(h);
        if (mpg123_format(h, rate_, channels_, MPG123_ENC_FLOAT_32) != MPG123_OK) return false;
        if (!index_.empty() && indexStep_ > 0) mpg123_set_index(h, index_.data(), indexStep_, index_.size());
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

    FileReader reader_;
    Mpg123Handle handle_;
    std::vector<off_t> index_; // the scan's frame index, given to the handle at every opening
    off_t indexStep_ = 0;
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

// libsndfile reading a file through our reader.
struct VirtualFile {
    SoundFile* file = nullptr;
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
        const sf_count_t got = std::max<sf_count_t>(v->file->readAt(out, bytes, v->position), 0);
        v->position += got;
        return got;
    }
    static sf_count_t write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t tell(void* self) { return static_cast<VirtualFile*>(self)->position; }
};

class SndDecoder final : public Decoder {
public:
    // A libsndfile decoder on `file`; nullptr when libsndfile knows no such file or it has no usable rate.
    static std::unique_ptr<SndDecoder> open(std::unique_ptr<SoundFile> file) {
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

    std::int64_t read(std::int16_t* out, std::int64_t frames) override {
        if (frames <= 0) return 0;
        const auto samples = static_cast<std::size_t>(frames * info_.channels);
        if (floats_) {
            // Floating-point samples are full scale at 1.0: scaled and rounded as decoded MP3 is, and held
            // at full scale.
            floatBlock_.resize(samples);
            const sf_count_t got =
                std::max<sf_count_t>(0, sf_readf_float(file_.get(), floatBlock_.data(), frames));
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
        const sf_count_t got = std::max<sf_count_t>(0, sf_readf_short(file_.get(), block_.data(), frames));
        for (sf_count_t f = 0; f < got; ++f) {
            out[2 * f] = block_[static_cast<std::size_t>(f * info_.channels)];
            out[2 * f + 1] = block_[static_cast<std::size_t>(f * info_.channels + 1)];
        }
        return got;
    }

    bool seek(std::int64_t frame) override { return sf_seek(file_.get(), frame, SEEK_SET) == frame; }
    std::int64_t knownFrames() const override { return exact_ ? info_.frames : -1; }
    std::int64_t estimatedFrames() const override { return knownFrames(); }
    bool seeksExactly() const override { return exact_; }
    std::int64_t bytesRead() const override { return sound_->bytesRead(); }
    bool readFailed() const override { return sound_->readFailed(); }

private:
    explicit SndDecoder(std::unique_ptr<SoundFile> file) : sound_(std::move(file)) {
        virtual_.file = sound_.get();
    }

    std::unique_ptr<SoundFile> sound_;
    VirtualFile virtual_;
    SF_INFO info_{};
    std::unique_ptr<SNDFILE, SndFileCloser> file_; // closed before the file under it
    bool exact_ = false;
    bool floats_ = false; // 32- or 64-bit floating-point samples
    std::vector<std::int16_t> block_;
    std::vector<float> floatBlock_;
};

} // namespace

void setFileHook(FileHook* hook) {
    gFileHook.store(hook, std::memory_order_release);
}

std::unique_ptr<Decoder> openDecoder(const std::filesystem::path& path, bool skipDamage) {
    auto file = SoundFile::open(path);
    if (!file) return nullptr;
    auto decoder = SndDecoder::open(std::move(file));
    // libsndfile tells which files are sound files at all; MP3 is decoded apart, to get past damage.
    if (decoder && decoder->mpeg()) {
        decoder.reset();
        return Mp3Decoder::open(path, skipDamage);
    }
    return decoder;
}

bool isMp3(const Decoder& decoder) {
    return dynamic_cast<const Mp3Decoder*>(&decoder) != nullptr;
}

Mp3Scan scanMp3(const std::filesystem::path& path, const std::atomic<bool>& cancel) {
    Mp3Scan scan;
    FileReader reader(SoundFile::open(path), &cancel);
    if (!reader.ok()) return scan;
    scan.holes = findDamage(path, cancel);
    reader.setHoles(scan.holes);
    Mpg123Handle handle = openMpg123(reader);
    if (!handle) return scan;
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(handle.get(), &rate, &channels, &encoding) != MPG123_OK) return scan;
    if (mpg123_scan(handle.get()) != MPG123_OK || cancel.load()) return scan;
    const off_t length = mpg123_length(handle.get());
    if (length < 0) return scan;
    off_t* offsets = nullptr;
    off_t step = 0;
    size_t fill = 0;
    if (mpg123_index(handle.get(), &offsets, &step, &fill) == MPG123_OK && offsets) {
        scan.index.assign(offsets, offsets + fill);
        scan.indexStep = step;
    }
    scan.frames = length;
    return scan;
}

void useScan(Decoder& decoder, const Mp3Scan& scan) {
    if (auto* mp3 = dynamic_cast<Mp3Decoder*>(&decoder)) mp3->useScan(scan);
}

} // namespace media::detail
