// Sound files for the decoder tests, written in code: MP3 through libsndfile's encoder, ID3v2 tags with a
// cover picture, copies cut short; and a hook that counts (and can fail) every call made on a sound file.
#pragma once

#include "media/decoder.h"
#include "media_fixture.h"

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

namespace media_test {

// Writes an MP3 through libsndfile's encoder (constant bit rate, with the encoder's gapless tag where its
// first frame has room for it): a sweep with some noise, so that every frame holds something different. A
// loud one overshoots full scale when decoded. `level` is libsndfile's compression level (0: the highest bit
// rate, 1: the lowest; below 0 its default).
inline void writeMp3(const fs::path& file, double seconds, int rate, int channels, double amplitude = 0.3,
                     double level = -1) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    int mode = SF_BITRATE_MODE_CONSTANT;
    sf_command(f, SFC_SET_BITRATE_MODE, &mode, sizeof(mode));
    if (level >= 0) sf_command(f, SFC_SET_COMPRESSION_LEVEL, &level, sizeof(level));
    const auto frames = static_cast<std::int64_t>(seconds * rate);
    std::vector<short> data(static_cast<std::size_t>(frames * channels));
    std::mt19937 noise(5);
    std::uniform_real_distribution<double> hiss(-0.05, 0.05);
    for (std::int64_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double v = amplitude * std::sin(2 * std::numbers::pi * (200 + 150 * t) * t) + hiss(noise);
        for (int c = 0; c < channels; ++c)
            data[static_cast<std::size_t>(i * channels + c)] =
                static_cast<short>(std::clamp(v * (c == 0 ? 1.0 : 0.8), -1.0, 1.0) * 32767);
    }
    sf_writef_short(f, data.data(), frames);
    sf_close(f);
}

inline std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// An ID3v2.3 tag of `bytes` in all (at least 20), holding one picture frame of noise (as a cover is).
inline std::string id3Tag(std::size_t bytes) {
    const std::size_t body = bytes - 10;
    std::string tag = "ID3\x03";
    tag += std::string(2, '\0');
    for (const int shift : {21, 14, 7, 0})
        tag += static_cast<char>((body >> shift) & 0x7f);
    const std::size_t frame = body - 10;
    tag += "APIC";
    for (const int shift : {24, 16, 8, 0})
        tag += static_cast<char>((frame >> shift) & 0xff);
    tag += std::string(2, '\0');
    std::mt19937 random(3);
    for (std::size_t i = 0; i < frame; ++i)
        tag += static_cast<char>(random() & 0xff);
    return tag;
}

// The file with `garbage` bytes of noise put in at byte `at` (by default a third of the way through).
inline fs::path damagedCopy(const fs::path& from, const fs::path& to, std::size_t garbage,
                            std::size_t at = std::string::npos) {
    std::ifstream in(from, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::mt19937 random(11);
    std::string noise(garbage, '\0');
    for (auto& c : noise)
        c = static_cast<char>(random() & 0xff);
    bytes.insert(at == std::string::npos ? bytes.size() / 3 : std::min(at, bytes.size()), noise);
    std::ofstream(to, std::ios::binary) << bytes;
    return to;
}

// Every frame decoding the whole file gives, through a decoder of its own.
inline std::int64_t decodedFrames(const fs::path& file, bool skipDamage) {
    auto decoder = media::detail::openDecoder(file, skipDamage);
    if (!decoder) return -1;
    std::vector<std::int16_t> block(4096 * 2);
    std::int64_t frames = 0;
    for (std::int64_t got; (got = decoder->read(block.data(), 4096)) > 0;)
        frames += got;
    return frames;
}

// Counts the calls made on sound files while it is alive, and fails those it is told to fail.
class FileCalls final : public media::detail::FileHook {
public:
    using Call = media::detail::FileCall;

    FileCalls() { media::detail::setFileHook(this); }
    ~FileCalls() override { media::detail::setFileHook(nullptr); }

    bool beforeCall(const fs::path&, Call call, std::int64_t bytes) override {
        std::lock_guard lock(mutex_);
        ++calls_[call];
        bytes_ += bytes;
        return !(failing_.count(call) > 0);
    }

    // Calls of one kind, or of every kind, since the last clear().
    int count(Call call) const {
        std::lock_guard lock(mutex_);
        const auto it = calls_.find(call);
        return it == calls_.end() ? 0 : it->second;
    }
    int count() const {
        std::lock_guard lock(mutex_);
        int all = 0;
        for (const auto& [call, n] : calls_)
            all += n;
        return all;
    }
    // The bytes the reads asked for.
    std::int64_t bytesAsked() const {
        std::lock_guard lock(mutex_);
        return bytes_;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        calls_.clear();
        bytes_ = 0;
    }
    // Makes every call of that kind fail from now on (or succeed again).
    void fail(Call call, bool on = true) {
        std::lock_guard lock(mutex_);
        if (on) {
            failing_[call] = true;
        } else {
            failing_.erase(call);
        }
    }

private:
    mutable std::mutex mutex_;
    std::map<Call, int> calls_;
    std::map<Call, bool> failing_;
    std::int64_t bytes_ = 0;
};

} // namespace media_test
