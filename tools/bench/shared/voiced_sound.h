// Sound for the benchmarks of what a learner hears: a voiced, speech-like recording written as a WAV file,
// and the measure of how long output stays audible past a frame.
#pragma once

#include "support/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <vector>

namespace bench {

// A 16-bit mono WAV holding a voice-like sound that never falls silent: a harmonic tone gliding between
// 80 and 160 Hz, its loudness rising and falling four times a second between -24 and -12 dBFS. Whatever
// of it is played, something is heard; libsndfile reads it by its content, whatever the file's name.
inline void writeVoicedWav(const std::filesystem::path& path, double seconds, int rate) {
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::vector<std::int16_t> samples(frames);
    double phase = 0;
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double pitch = 120 + 40 * std::sin(2 * std::numbers::pi * 0.7 * t);
        phase += 2 * std::numbers::pi * pitch / rate;
        const double loudness = 0.0631 + 0.0625 * (0.5 + 0.5 * std::sin(2 * std::numbers::pi * 4 * t));
        double v = 0;
        for (int h = 1; h <= 8 && h * pitch < 0.45 * rate; ++h)
            v += std::sin(h * phase) / h;
        samples[i] = static_cast<std::int16_t>(std::lround(32767 * loudness * v / 2.7));
    }
    testsupport::writeMonoWav16(path, rate, samples);
}

// Below this level (-60 dBFS) output counts as silence.
constexpr float kAudible = 0.001f;

// How long interleaved stereo output at `rate`, whose first frame is `firstFrame`, is still audible from
// frame `mark` on, in ms: 0 when it is silent from the mark on.
inline double heardPastMs(const std::vector<float>& stereo, std::int64_t firstFrame, double mark, int rate) {
    const auto frames = static_cast<std::int64_t>(stereo.size() / 2);
    std::int64_t last = -1;
    for (std::int64_t f = frames - 1; f >= 0; --f) {
        const auto i = static_cast<std::size_t>(2 * f);
        if (std::fabs(stereo[i]) > kAudible || std::fabs(stereo[i + 1]) > kAudible) {
            last = firstFrame + f;
            break;
        }
    }
    if (last < 0) return 0;
    return std::max(0.0, (static_cast<double>(last + 1) - mark) * 1000.0 / rate);
}

} // namespace bench
