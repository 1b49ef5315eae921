/*
 * Decodes whole sounds into memory and caches them. decodeAll pulls fixed chunks from a Decoder
 * into one interleaved vector, and WholePcm::read copies frames out of it, padding with zeros
 * outside the sound. DecodeCache::load compares a file's modification time and size with its
 * entry. A match is served and moved to the front of the recency list. Otherwise the stale entry
 * goes, the file is decoded without the mutex held, and the result is inserted; trim then drops
 * least recently used entries until the budget is met.
 */
#include "media/pcm.h"

#include "media/decoder.h"

#include <algorithm>
#include <system_error>

namespace media::detail {

namespace {

// Frames decoded at a time.
constexpr std::int64_t kChunkFrames = 4096;

} // namespace

const char* describe(OpenFailure failure) {
    switch (failure) {
    case OpenFailure::none:
        return "";
    case OpenFailure::missing:
        return "missing";
    case OpenFailure::empty:
        return "empty";
    case OpenFailure::unreadable:
        return "unreadable";
    }
    // Reached only for a value outside the listed enumerators.
    return "";
}

std::shared_ptr<WholePcm> decodeAll(Decoder& decoder) {
    auto pcm = std::make_shared<WholePcm>();
    pcm->sampleRate = decoder.sampleRate();
    pcm->channels = decoder.channels();
    const auto channels = static_cast<std::size_t>(pcm->channels);
    const std::int64_t known = decoder.knownFrames();
    // The known frame count is only a hint, used to reserve when it is positive and below 2^31:
    // 44100 frames of two channels reserve 88200 samples.
    if (known > 0 && known < (std::int64_t{1} << 31))
        pcm->samples.reserve(static_cast<std::size_t>(known) * channels);
    for (;;) {
        const std::size_t at = pcm->samples.size();
        // Room for a full chunk is made first, then cut back to the frames the decoder gave; a
        // read of no frames ends the loop and leaves the size as it was.
        pcm->samples.resize(at + static_cast<std::size_t>(kChunkFrames) * channels);
        const std::int64_t got = decoder.read(pcm->samples.data() + at, kChunkFrames);
        pcm->samples.resize(at + static_cast<std::size_t>(got) * channels);
        if (got <= 0) break;
    }
    pcm->samples.shrink_to_fit();
    return pcm;
}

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

std::shared_ptr<const WholePcm> DecodeCache::load(const std::filesystem::path& path) {
    std::error_code ec;
    const auto mtime = std::filesystem::last_write_time(path, ec);
    // A file whose time or size cannot be read gives nullptr without decoding or touching the
    // cache.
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
            // A changed file's entry is removed before decoding, so a decode that fails leaves no
            // stale copy behind.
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
    // At least one entry is kept, so a single sound larger than the budget still stays cached;
    // eviction takes the back of order_, the least recently used.
    while (held_ > budget_ && order_.size() > 1) {
        auto it = entries_.find(order_.back());
        held_ -= it->second.pcm->bytes();
        entries_.erase(it);
        order_.pop_back();
    }
}

} // namespace media::detail
