// Measures of what a listener hears, for the tests of the sound layer: the pitch and periodicity of a
// voiced signal, and the level of a signal in a frequency band.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <vector>

namespace media_test {

// One channel of interleaved stereo output, from a frame on.
inline std::vector<float> channelOf(const std::vector<float>& stereo, int channel, std::int64_t fromFrame = 0,
                                    std::int64_t toFrame = -1) {
    const auto frames = static_cast<std::int64_t>(stereo.size() / 2);
    if (toFrame < 0 || toFrame > frames) toFrame = frames;
    std::vector<float> out;
    for (std::int64_t i = std::max<std::int64_t>(fromFrame, 0); i < toFrame; ++i)
        out.push_back(stereo[static_cast<std::size_t>(i * 2 + channel)]);
    return out;
}

// How periodic the voiced stretches of a signal are, frame by frame (40 ms frames, 10 ms apart; a frame is
// voiced when its level is above a quarter of the loudest frame's).
struct Periodicity {
    // Normalised autocorrelation at the best pitch period (1: perfectly periodic), median over voiced
    // frames and the lowest tenth.
    double median = 0;
    double lowTenth = 0;
    // The fundamental from that period, median over voiced frames, in Hz.
    double fundamental = 0;
    int voicedFrames = 0;
};

// The signal is looked at 12,000 times a second (groups of samples averaged), which keeps every harmonic
// a voice's periodicity rests on and makes the search quick.
inline Periodicity periodicity(const std::vector<float>& signal, int signalRate, double minHz = 60,
                               double maxHz = 400) {
    const int factor = std::max(1, signalRate / 12000);
    const int rate = signalRate / factor;
    std::vector<float> x(signal.size() / static_cast<std::size_t>(factor));
    for (std::size_t i = 0; i < x.size(); ++i) {
        float sum = 0;
        for (int k = 0; k < factor; ++k)
            sum += signal[i * static_cast<std::size_t>(factor) + static_cast<std::size_t>(k)];
        x[i] = sum / static_cast<float>(factor);
    }
    const int frame = rate * 40 / 1000;
    const int hop = rate / 100;
    const int minLag = static_cast<int>(rate / maxHz);
    const int maxLag = static_cast<int>(rate / minHz) + 1;
    std::vector<double> levels;
    for (std::size_t start = 0; start + frame + maxLag + 1 < x.size(); start += hop) {
        double e = 0;
        for (int n = 0; n < frame; ++n)
            e += double(x[start + n]) * x[start + n];
        levels.push_back(std::sqrt(e / frame));
    }
    const double loudest = levels.empty() ? 0 : *std::max_element(levels.begin(), levels.end());
    std::vector<double> scores, pitches;
    for (std::size_t k = 0; k < levels.size(); ++k) {
        if (loudest <= 0 || levels[k] < loudest / 4) continue;
        const float* a = x.data() + k * hop;
        auto correlation = [&](int lag) {
            double ab = 0, aa = 0, bb = 0;
            for (int n = 0; n < frame; ++n) {
                ab += double(a[n]) * a[n + lag];
                aa += double(a[n]) * a[n];
                bb += double(a[n + lag]) * a[n + lag];
            }
            return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
        };
        std::vector<double> r(static_cast<std::size_t>(maxLag + 2), 0.0);
        for (int lag = minLag - 1; lag <= maxLag + 1; ++lag)
            r[static_cast<std::size_t>(lag)] = correlation(lag);
        int best = minLag;
        for (int lag = minLag; lag <= maxLag; ++lag)
            if (r[static_cast<std::size_t>(lag)] > r[static_cast<std::size_t>(best)]) best = lag;
        // The shortest lag that comes close to the best is the period (a multiple correlates as well).
        for (int lag = minLag; lag < best; ++lag) {
            const double v = r[static_cast<std::size_t>(lag)];
            if (v >= 0.9 * r[static_cast<std::size_t>(best)] && v >= r[static_cast<std::size_t>(lag - 1)] &&
                v >= r[static_cast<std::size_t>(lag + 1)]) {
                best = lag;
                break;
            }
        }
        const double y0 = r[static_cast<std::size_t>(best - 1)], y1 = r[static_cast<std::size_t>(best)],
                     y2 = r[static_cast<std::size_t>(best + 1)];
        const double denom = y0 - 2 * y1 + y2;
        const double shift = denom != 0 ? std::clamp(0.5 * (y0 - y2) / denom, -0.5, 0.5) : 0.0;
        scores.push_back(y1);
        pitches.push_back(rate / (best + shift));
    }
    Periodicity p;
    p.voicedFrames = static_cast<int>(scores.size());
    if (scores.empty()) return p;
    std::sort(scores.begin(), scores.end());
    std::sort(pitches.begin(), pitches.end());
    p.median = scores[scores.size() / 2];
    p.lowTenth = scores[scores.size() / 10];
    p.fundamental = pitches[pitches.size() / 2];
    return p;
}

// The power spectrum of a stretch of signal (its length a power of two), Blackman-Harris windowed so that a
// tone leaks less than -90 dB into bins a few steps away: power of bin k at k * rate / size Hz.
inline std::vector<double> powerSpectrum(const std::vector<float>& x) {
    const std::size_t n = x.size();
    std::vector<std::complex<double>> a(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n);
        const double w =
            0.35875 - 0.48829 * std::cos(t) + 0.14128 * std::cos(2 * t) - 0.01168 * std::cos(3 * t);
        a[i] = w * x[i];
    }
    for (std::size_t i = 1, j = 0; i < n; ++i) { // bit reversal
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (std::size_t k = 0; k < len / 2; ++k, w *= step) {
                const auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
    std::vector<double> power(n / 2 + 1);
    for (std::size_t k = 0; k <= n / 2; ++k)
        power[k] = std::norm(a[k]);
    return power;
}

// The power above `edgeHz` relative to the whole power of a stretch, in dB.
inline double levelAboveDb(const std::vector<float>& x, int rate, double edgeHz) {
    const auto power = powerSpectrum(x);
    double above = 0, all = 0;
    for (std::size_t k = 0; k < power.size(); ++k) {
        all += power[k];
        if (static_cast<double>(k) * rate / static_cast<double>(x.size()) > edgeHz) above += power[k];
    }
    return all > 0 ? 10 * std::log10(std::max(above / all, 1e-30)) : -300;
}

// The root mean square of a stretch.
inline double rms(const std::vector<float>& x) {
    double e = 0;
    for (float v : x)
        e += double(v) * v;
    return x.empty() ? 0 : std::sqrt(e / static_cast<double>(x.size()));
}

} // namespace media_test
