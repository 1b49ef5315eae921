// Decoded sound files: whole files in memory, cached by path and modification time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace media::detail {

// A whole decoded sound: interleaved 16-bit samples, one or two channels (further channels of a file are
// dropped at decoding). Immutable once shared.
struct Pcm {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples;

    std::int64_t frames() const {
        return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0;
    }
    std::size_t bytes() const { return samples.size() * sizeof(std::int16_t); }
};

// Decodes a whole file (any format libsndfile reads: WAV, MP3, FLAC, Ogg...). nullptr when the file is
// missing, unreadable or has no usable sample rate.
std::shared_ptr<const Pcm> decodeFile(const std::filesystem::path& path);

// Decoded files by path; an entry is reused while the file's modification time and size are unchanged.
// Least recently used entries are dropped once the cache holds more than its byte budget (a voice still
// playing a dropped entry keeps it alive). Thread-safe.
class DecodeCache {
public:
    explicit DecodeCache(std::size_t byteBudget = 512u * 1024u * 1024u) : budget_(byteBudget) {}

    // The decoded file, or nullptr when it cannot be decoded (a missing file is never cached).
    std::shared_ptr<const Pcm> load(const std::filesystem::path& path);

    // How many loads were served without decoding (for tests).
    std::size_t hits() const;

private:
    struct Entry {
        std::filesystem::file_time_type mtime;
        std::uintmax_t size = 0;
        std::shared_ptr<const Pcm> pcm;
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
