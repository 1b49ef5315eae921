// Decoded sound for the voices: short sounds decoded whole (and cached by path and modification time),
// lesson recordings streamed, decoded on demand from the place they are read at.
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

// A decoded sound: interleaved 16-bit frames of one or two channels (further channels of a file are
// dropped at decoding), read by position. What it holds never changes once shared; thread-safe.
class Pcm {
public:
    virtual ~Pcm() = default;

    int sampleRate = 44100;
    int channels = 1;

    // How many frames the sound has: exactly what decoding the whole file gives. A stream whose length is
    // still being found (an MP3's scan, running since it was opened) waits here for it.
    virtual std::int64_t frames() const = 0;
    // True when frames() answers without waiting.
    virtual bool lengthKnown() const { return true; }

    // Copies `count` frames from frame `first` on into `out` (count x channels samples); frames past the
    // end read as zeros.
    virtual void read(std::int64_t first, std::int64_t count, std::int16_t* out) const = 0;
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

// Decodes a whole file (WAV, MP3, and whatever else libsndfile reads: FLAC, Ogg...). nullptr when the file
// is missing, unreadable or has no usable sample rate.
std::shared_ptr<const WholePcm> decodeFile(const std::filesystem::path& path);

// Opens a file for streaming: the same samples on the same timeline as decodeFile gives, decoded on demand
// a block at a time from wherever the sound is read, so memory stays small whatever the file's length.
// Opening costs no decoding: an MP3's length (and its seek index) is found by a scan of its frame headers
// on a thread of its own (at once for a small file), and frames() waits for that scan. Formats without
// exact seeking are decoded whole. nullptr as decodeFile.
std::shared_ptr<const Pcm> openStream(const std::filesystem::path& path);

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
