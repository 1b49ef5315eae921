#include "media/pcm.h"

#include "media/decoder.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <system_error>
#include <thread>

namespace media::detail {

namespace {

// Frames decoded at a time.
constexpr std::int64_t kChunkFrames = 4096;

// Decoded frames a stream keeps behind the newest: a voice that starts again a little before where it
// read last (a pause and a play, a slower tempo set) finds them without a seek.
constexpr std::int64_t kWindowFrames = 4 * kChunkFrames;

// MP3 files up to this size are scanned for their length as they are opened (about 2 ms); larger ones on
// a thread of their own.
constexpr std::uintmax_t kScanAtOnceBytes = 1024 * 1024;

std::shared_ptr<WholePcm> decodeAll(Decoder& decoder) {
    auto pcm = std::make_shared<WholePcm>();
    pcm->sampleRate = decoder.sampleRate();
    pcm->channels = decoder.channels();
    const auto channels = static_cast<std::size_t>(pcm->channels);
    const std::int64_t known = decoder.knownFrames();
    if (known > 0 && known < (std::int64_t{1} << 31))
        pcm->samples.reserve(static_cast<std::size_t>(known) * channels);
    for (;;) {
        const std::size_t at = pcm->samples.size();
        pcm->samples.resize(at + static_cast<std::size_t>(kChunkFrames) * channels);
        const std::int64_t got = decoder.read(pcm->samples.data() + at, kChunkFrames);
        pcm->samples.resize(at + static_cast<std::size_t>(got) * channels);
        if (got <= 0) break;
    }
    pcm->samples.shrink_to_fit();
    return pcm;
}

// A file decoded on demand. Reads are served from a window of recently decoded frames; a read past its end
// decodes on (reading the frames between when they are near), a read elsewhere seeks the decoder.
class StreamedPcm final : public Pcm {
public:
    StreamedPcm(std::unique_ptr<Decoder> decoder, const std::filesystem::path& path)
        : decoder_(std::move(decoder)) {
        sampleRate = decoder_->sampleRate();
        channels = decoder_->channels();
        if (!isMp3(*decoder_)) {
            frames_ = decoder_->knownFrames();
            return;
        }
        std::error_code ec;
        const auto size = std::filesystem::file_size(path, ec);
        if (!ec && size <= kScanAtOnceBytes) {
            scan(path);
        } else {
            scanner_ = std::thread([this, path] { scan(path); });
        }
    }

    ~StreamedPcm() override {
        cancel_ = true;
        if (scanner_.joinable()) scanner_.join();
    }

    std::int64_t frames() const override {
        std::unique_lock lock(lengthMutex_);
        lengthKnown_.wait(lock, [this] { return frames_ >= 0; });
        return frames_;
    }

    bool lengthKnown() const override {
        std::lock_guard lock(lengthMutex_);
        return frames_ >= 0;
    }

    void read(std::int64_t first, std::int64_t count, std::int16_t* out) const override {
        frames(); // the decoder passes over damage once the scan has found it
        const auto frameSize = static_cast<std::size_t>(channels);
        std::lock_guard lock(decodeMutex_);
        while (count > 0) {
            const std::int64_t windowEnd =
                windowStart_ + static_cast<std::int64_t>(window_.size() / frameSize);
            if (first >= windowStart_ && first < windowEnd) {
                const std::int64_t n = std::min(count, windowEnd - first);
                std::memcpy(out, window_.data() + static_cast<std::size_t>(first - windowStart_) * frameSize,
                            static_cast<std::size_t>(n) * frameSize * sizeof(std::int16_t));
                first += n;
                count -= n;
                out += static_cast<std::size_t>(n) * frameSize;
                continue;
            }
            if (!decodeTowards(first, windowEnd)) break;
        }
        if (count > 0) std::fill(out, out + static_cast<std::size_t>(count) * frameSize, std::int16_t{0});
    }

private:
    // Decodes the next chunk on the way to `frame`, which lies outside the window; false when there is
    // nothing more to decode there (the end of the file, or a seek the file refuses).
    bool decodeTowards(std::int64_t frame, std::int64_t windowEnd) const {
        const auto frameSize = static_cast<std::size_t>(channels);
        const bool readOn = decoderAt_ == windowEnd && frame >= windowEnd && frame - windowEnd <= sampleRate;
        if (!readOn) {
            window_.clear();
            windowStart_ = frame;
            decoderAt_ = -1;
            if (!decoder_->seek(frame)) return false;
            decoderAt_ = frame;
        }
        const std::size_t at = window_.size();
        window_.resize(at + static_cast<std::size_t>(kChunkFrames) * frameSize);
        const std::int64_t got = decoder_->read(window_.data() + at, kChunkFrames);
        window_.resize(at + static_cast<std::size_t>(std::max<std::int64_t>(got, 0)) * frameSize);
        decoderAt_ += std::max<std::int64_t>(got, 0);
        const auto keep = static_cast<std::size_t>(kWindowFrames) * frameSize;
        if (window_.size() > keep) {
            const std::size_t drop = window_.size() - keep;
            window_.erase(window_.begin(), window_.begin() + static_cast<std::ptrdiff_t>(drop));
            windowStart_ += static_cast<std::int64_t>(drop / frameSize);
        }
        return got > 0;
    }

    // Finds the length (and hands the seek index to the decoder). Should the scan fail, decoding the file
    // whole on the side tells the length all the same.
    void scan(const std::filesystem::path& path) {
        const Mp3Scan result = scanMp3(path, cancel_);
        std::int64_t frames = result.frames;
        if (frames >= 0) {
            std::lock_guard lock(decodeMutex_);
            useScan(*decoder_, result);
            if (!result.holes.empty()) { // what was decoded before saw the file with its damage
                window_.clear();
                decoderAt_ = -1;
            }
        } else if (!cancel_) {
            frames = 0;
            if (auto counter = openDecoder(path, true)) {
                std::vector<std::int16_t> block(static_cast<std::size_t>(kChunkFrames) * 2);
                for (std::int64_t got; !cancel_ && (got = counter->read(block.data(), kChunkFrames)) > 0;)
                    frames += got;
            }
        }
        std::lock_guard lock(lengthMutex_);
        frames_ = std::max<std::int64_t>(frames, 0);
        lengthKnown_.notify_all();
    }

    mutable std::mutex decodeMutex_; // guards the decoder and the window
    std::unique_ptr<Decoder> decoder_;
    mutable std::vector<std::int16_t>
        window_; // decoded frames from windowStart_ on; the decoder goes on after them
    mutable std::int64_t windowStart_ = 0;
    mutable std::int64_t decoderAt_ = 0; // the frame the decoder gives next (the window's end); -1: unknown

    mutable std::mutex lengthMutex_;
    mutable std::condition_variable lengthKnown_;
    std::int64_t frames_ = -1; // -1 until known

    std::atomic<bool> cancel_{false};
    std::thread scanner_;
};

} // namespace

void WholePcm::read(std::int64_t first, std::int64_t count, std::int16_t* out) const {
    const auto frameSize = static_cast<std::int64_t>(channels);
    const std::int64_t total = frames();
    for (std::int64_t k = 0; k < count; ++k) {
        const std::int64_t frame = first + k;
        for (std::int64_t c = 0; c < frameSize; ++c)
            out[k * frameSize + c] =
                frame >= 0 && frame < total ? samples[static_cast<std::size_t>(frame * frameSize + c)] : 0;
    }
}

std::shared_ptr<const WholePcm> decodeFile(const std::filesystem::path& path) {
    auto decoder = openDecoder(path, true);
    return decoder ? decodeAll(*decoder) : nullptr;
}

std::shared_ptr<const Pcm> openStream(const std::filesystem::path& path) {
    auto decoder = openDecoder(path, false);
    if (!decoder) return nullptr;
    if (!decoder->seeksExactly()) return decodeAll(*decoder);
    return std::make_shared<StreamedPcm>(std::move(decoder), path);
}

std::shared_ptr<const WholePcm> DecodeCache::load(const std::filesystem::path& path) {
    std::error_code ec;
    const auto mtime = std::filesystem::last_write_time(path, ec);
    if (ec) return nullptr;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return nullptr;
    const std::string key = path.string();
    {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(key);
        if (it != entries_.end()) {
            if (it->second.mtime == mtime && it->second.size == size) {
                order_.splice(order_.begin(), order_, it->second.lru);
                ++hits_;
                return it->second.pcm;
            }
            held_ -= it->second.pcm->bytes();
            order_.erase(it->second.lru);
            entries_.erase(it);
        }
    }
    // Decoding runs outside the lock: a long file does not hold up other loads.
    auto pcm = decodeFile(path);
    if (!pcm) return nullptr;
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it != entries_.end()) { // loaded twice at once: the fresh decode replaces the other
        held_ -= it->second.pcm->bytes();
        order_.erase(it->second.lru);
        entries_.erase(it);
    }
    order_.push_front(key);
    entries_.emplace(key, Entry{mtime, size, pcm, order_.begin()});
    held_ += pcm->bytes();
    trim();
    return pcm;
}

std::size_t DecodeCache::hits() const {
    std::lock_guard lock(mutex_);
    return hits_;
}

void DecodeCache::trim() {
    while (held_ > budget_ && order_.size() > 1) {
        auto it = entries_.find(order_.back());
        held_ -= it->second.pcm->bytes();
        entries_.erase(it);
        order_.pop_back();
    }
}

} // namespace media::detail
