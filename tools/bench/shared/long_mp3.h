// A long lesson recording for the benchmarks: ten minutes of something like speech, encoded as a 44.1 kHz
// stereo MP3 of 128 kbit/s by libsndfile's encoder (which writes the encoder's tag in the first frame).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <random>
#include <sndfile.h>
#include <vector>

namespace bench {

// Something like speech, for the encoder: a voiced sweep in syllable-long bursts, with hiss (never silent);
// `frames` stereo frames of 44.1 kHz from frame `at` on, into `block`.
inline void fillSpeech(std::vector<short>& block, std::int64_t at, int frames, std::mt19937& noise) {
    constexpr int kRate = 44100;
    std::uniform_real_distribution<double> hiss(-0.03, 0.03);
    for (int k = 0; k < frames; ++k) {
        const double t = static_cast<double>(at + k) / kRate;
        const double burst = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * 3 * t);
        const double v = burst * (0.3 * std::sin(2 * std::numbers::pi * (160 + 60 * std::sin(t)) * t) +
                                  0.1 * std::sin(2 * std::numbers::pi * 1100 * t)) +
                         hiss(noise);
        block[static_cast<std::size_t>(2 * k)] = static_cast<short>(v * 24000);
        block[static_cast<std::size_t>(2 * k + 1)] = static_cast<short>(v * 22000);
    }
}

// `seconds` of that speech at 44.1 kHz stereo in libsndfile's `format`; an MP3 at a constant 128 kbit/s.
// False when the file cannot be written.
inline bool writeSpeech(const std::filesystem::path& file, int format, double seconds) {
    constexpr int kRate = 44100;
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = format;
    SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG) {
        int mode = SF_BITRATE_MODE_CONSTANT;
        sf_command(f, SFC_SET_BITRATE_MODE, &mode, sizeof(mode));
        double level = 2.0 / 3.0; // 320 - level x 288 kbit/s: 128
        sf_command(f, SFC_SET_COMPRESSION_LEVEL, &level, sizeof(level));
    }
    std::mt19937 noise(1);
    std::vector<short> block(4096 * 2);
    const auto frames = static_cast<std::int64_t>(seconds * kRate);
    for (std::int64_t at = 0; at < frames; at += 4096) {
        const auto n = static_cast<int>(std::min<std::int64_t>(4096, frames - at));
        fillSpeech(block, at, n, noise);
        sf_writef_short(f, block.data(), n);
    }
    sf_close(f);
    return true;
}

// Ten minutes of that speech as an MP3 (about 9.6 MB). False when the file cannot be written.
inline bool writeLongMp3(const std::filesystem::path& file) {
    return writeSpeech(file, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 600);
}

} // namespace bench
