// Shared set-up of the media tests: a virtual clock, a Media on the virtual output (rendered audio kept),
// a temporary folder and sound files written in code.
#pragma once

#include "media/media.h"
#include "media/media_core.h"
#include "media/virtual/virtual_device.h"
#include "runtime/text.h"
#include "virtual_clock.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <random>
#include <sndfile.h>
#include <string>
#include <vector>

namespace media_test {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = fs::temp_directory_path() / ("tavrimo-media-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Writes a 16-bit WAV holding a sine tone (all channels alike).
inline void writeTone(const fs::path& file, double seconds, int rate = 48000, int channels = 1,
                      double freq = 440, double amplitude = 0.5) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    const auto frames = static_cast<std::int64_t>(std::llround(seconds * rate));
    std::vector<short> data(static_cast<std::size_t>(frames * channels));
    for (std::int64_t i = 0; i < frames; ++i) {
        const double v = amplitude * std::sin(2 * std::numbers::pi * freq * static_cast<double>(i) / rate);
        for (int c = 0; c < channels; ++c)
            data[static_cast<std::size_t>(i * channels + c)] = static_cast<short>(v * 32767);
    }
    sf_writef_short(f, data.data(), frames);
    sf_close(f);
}

// Peak of the absolute sample values of interleaved stereo output between two frames.
inline float peak(const std::vector<float>& out, std::int64_t fromFrame, std::int64_t toFrame) {
    float p = 0;
    for (std::int64_t i = fromFrame * 2; i < toFrame * 2 && i < static_cast<std::int64_t>(out.size()); ++i) {
        p = std::max(p, std::fabs(out[static_cast<std::size_t>(i)]));
    }
    return p;
}

// The frequency of the left channel between two frames, from its rising zero crossings.
inline double frequency(const std::vector<float>& out, std::int64_t fromFrame, std::int64_t toFrame,
                        int rate) {
    int crossings = 0;
    std::int64_t first = -1, last = -1;
    for (std::int64_t i = fromFrame + 1; i < toFrame; ++i) {
        const float a = out[static_cast<std::size_t>((i - 1) * 2)];
        const float b = out[static_cast<std::size_t>(i * 2)];
        if (a < 0 && b >= 0) {
            if (first < 0) first = i;
            last = i;
            ++crossings;
        }
    }
    if (crossings < 2) return 0;
    return (crossings - 1) * static_cast<double>(rate) / static_cast<double>(last - first);
}

class MediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto output = std::make_unique<media::VirtualOutput>(clock);
        output_ = output.get();
        output_->keepRendered(true);
        media = std::make_unique<media::Media>(clock, std::move(output), makeCapture());
        media::install(media.get());
    }
    void TearDown() override { media::install(nullptr); }

    // Tests of the recorder give a capture device here.
    virtual std::unique_ptr<media::CaptureDevice> makeCapture() { return nullptr; }

    // The program's name of a file of the temporary folder, written with "\" as the program writes it.
    rt::Text programPath(const std::string& name) const {
        std::string p = (dir.path() / name).string();
        for (auto& c : p) {
            if (c == '/') c = '\\';
        }
        return rt::fromUtf8(p);
    }
    fs::path file(const std::string& name) const { return dir.path() / name; }

    // Writes a tone file and gives its program path.
    rt::Text tone(const std::string& name, double seconds, int rate = 48000, double freq = 440,
                  double amplitude = 0.5) {
        writeTone(file(name), seconds, rate, 1, freq, amplitude);
        return programPath(name);
    }

    // Everything rendered so far (the virtual output renders lazily: bring the media up to the clock first,
    // as any player call does).
    const std::vector<float>& rendered() {
        media->core().sync();
        return output_->rendered();
    }
    // Long tests stop keeping the output (eleven minutes of it would take 250 MB).
    void keepRendered(bool on) { output_->keepRendered(on); }
    std::int64_t frameAt(forms::Micros t) const { return t * 48000 / 1'000'000; }

    // Log lines of one source, in order.
    std::vector<std::string> logOf(const std::string& source) const {
        std::vector<std::string> lines;
        for (const auto& e : media->log()) {
            if (e.source == source) lines.push_back(e.text);
        }
        return lines;
    }

    TempDir dir;
    VirtualClock clock;
    std::unique_ptr<media::Media> media;

private:
    media::VirtualOutput* output_ = nullptr;
};

} // namespace media_test
