#include "media/pcm.h"

#include <sndfile.h>
#include <system_error>

namespace media::detail {

namespace {

struct SndFileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};

} // namespace

std::shared_ptr<const Pcm> decodeFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;

    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndFileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file || info.channels < 1 || info.samplerate < 1000 || info.samplerate > 384000) return nullptr;

    auto pcm = std::make_shared<Pcm>();
    pcm->sampleRate = info.samplerate;
    pcm->channels = info.channels >= 2 ? 2 : 1;
    // The frame count of compressed files is an estimate: read until the decoder stops.
    if (info.frames > 0 && info.frames < (std::int64_t{1} << 31)) {
        pcm->samples.reserve(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(pcm->channels));
    }
    constexpr sf_count_t kBlock = 4096;
    std::vector<std::int16_t> block(static_cast<std::size_t>(kBlock) *
                                    static_cast<std::size_t>(info.channels));
    for (;;) {
        const sf_count_t got = sf_readf_short(file.get(), block.data(), kBlock);
        if (got <= 0) break;
        if (info.channels == pcm->channels) {
            pcm->samples.insert(pcm->samples.end(), block.begin(),
                                block.begin() + static_cast<std::ptrdiff_t>(got * info.channels));
        } else {
            for (sf_count_t f = 0; f < got; ++f) {
                const std::int16_t* frame = block.data() + f * info.channels;
                pcm->samples.push_back(frame[0]);
                pcm->samples.push_back(frame[1]);
            }
        }
    }
    pcm->samples.shrink_to_fit();
    return pcm;
}

std::shared_ptr<const Pcm> DecodeCache::load(const std::filesystem::path& path) {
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
