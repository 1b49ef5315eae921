// Benchmarks of the sound-file decoders on a warm local disk, for a 10-minute 44.1 kHz stereo MP3 of
// 128 kbit/s with an encoder tag (as lesson recordings are), the same file behind a 3 MB cover picture, and a
// 16-bit WAV of one minute:
// - opening a file (what a lesson switch costs before the first sound);
// - reading a file straight through from its start, as a play from the start does;
// - a seek to a random place followed by half a second of reading (a sentence step), with the scan's index;
// - the scan of the MP3 that finds its damage, exact length and frame index;
// and on slow storage, every call on the file taking 20 ms (the file hook): opening each file (the lesson MP3
// with its encoder tag, behind a 3 MB cover, and without the tag), with the calls and bytes it takes, and the
// bytes a read straight through takes against the audio's (behind a 5 MB cover too).
#include "media/decoder.h"
#include "shared/long_mp3.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <sndfile.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using media::detail::Decoder;
using media::detail::openDecoder;

constexpr int kRate = 44100;

// An ID3v2.3 tag of `bytes` in all, holding one picture frame of noise.
std::string id3Tag(std::size_t bytes) {
    const std::size_t body = bytes - 10;
    std::string tag = "ID3";
    tag += '\x03';
    tag += '\0';
    tag += '\0';
    for (int shift : {21, 14, 7, 0})
        tag += static_cast<char>((body >> shift) & 0x7f);
    const std::size_t frame = body - 10;
    tag += "APIC";
    for (int shift : {24, 16, 8, 0})
        tag += static_cast<char>((frame >> shift) & 0xff);
    tag += std::string(2, '\0');
    std::mt19937 random(3);
    for (std::size_t i = 0; i < frame; ++i)
        tag += static_cast<char>(random() & 0x7f);
    return tag;
}

// The file without its first frame (the encoder's tag, in a file of constant MPEG-1 layer III frames).
std::string withoutFirstFrame(const std::string& mp3) {
    static constexpr int kBitrates[14] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static constexpr int kRates[3] = {44100, 48000, 32000};
    const auto b = [&](int i) { return static_cast<unsigned char>(mp3[static_cast<std::size_t>(i)]); };
    const int bitrate = kBitrates[(b(2) >> 4) - 1] * 1000;
    const int length = 144 * bitrate / kRates[(b(2) >> 2) & 3] + ((b(2) >> 1) & 1);
    return mp3.substr(static_cast<std::size_t>(length));
}

struct Files {
    fs::path dir, mp3, covered, covered5, untagged, wav;
    Files() {
        dir = fs::temp_directory_path() / ("tavrimo-decoder-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        mp3 = dir / "lesson.mp3";
        covered = dir / "covered.mp3";
        covered5 = dir / "covered5.mp3";
        untagged = dir / "untagged.mp3";
        wav = dir / "lesson.wav";
        bench::writeLongMp3(mp3);
        bench::writeSpeech(wav, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 60);
        std::ifstream in(mp3, std::ios::binary);
        const std::string audio((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(covered, std::ios::binary) << id3Tag(3 * 1024 * 1024) << audio;
        std::ofstream(covered5, std::ios::binary) << id3Tag(5 * 1024 * 1024) << audio;
        std::ofstream(untagged, std::ios::binary) << withoutFirstFrame(audio);
    }
    ~Files() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

const Files& files() {
    static const Files f;
    return f;
}

void BM_Open(benchmark::State& state, const fs::path& (*which)()) {
    const fs::path& path = which();
    for (auto _ : state) {
        auto decoder = openDecoder(path, false);
        if (!decoder) state.SkipWithError("cannot open");
        benchmark::DoNotOptimize(decoder.get());
    }
}
const fs::path& lessonMp3() {
    return files().mp3;
}
const fs::path& coveredMp3() {
    return files().covered;
}
const fs::path& lessonWav() {
    return files().wav;
}
const fs::path& untaggedMp3() {
    return files().untagged;
}
const fs::path& covered5Mp3() {
    return files().covered5;
}
BENCHMARK_CAPTURE(BM_Open, mp3, lessonMp3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Open, mp3_with_cover, coveredMp3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Open, wav, lessonWav)->Unit(benchmark::kMillisecond);

// The whole file read from its start in blocks of 4096 frames.
void BM_ReadThrough(benchmark::State& state, const fs::path& (*which)()) {
    const fs::path& path = which();
    std::vector<std::int16_t> block(4096 * 2);
    for (auto _ : state) {
        auto decoder = openDecoder(path, false);
        if (!decoder) state.SkipWithError("cannot open");
        std::int64_t frames = 0;
        for (std::int64_t got; (got = decoder->read(block.data(), 4096)) > 0;)
            frames += got;
        benchmark::DoNotOptimize(frames);
    }
}
BENCHMARK_CAPTURE(BM_ReadThrough, mp3, lessonMp3)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_ReadThrough, mp3_with_cover, coveredMp3)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_ReadThrough, wav, lessonWav)->Unit(benchmark::kMillisecond)->Iterations(5);

// A seek to a random place of the lesson and half a second read from there, the scan's index in hand.
void BM_SeekAndRead(benchmark::State& state) {
    auto decoder = openDecoder(files().mp3, false);
    const std::atomic<bool> never{false};
    const auto scan = media::detail::scanMp3(files().mp3, never);
    media::detail::useScan(*decoder, scan);
    std::vector<std::int16_t> block(kRate / 2 * 2);
    std::mt19937 random(9);
    for (auto _ : state) {
        const std::int64_t at = random() % static_cast<std::uint32_t>(scan.frames - kRate);
        if (!decoder->seek(at)) state.SkipWithError("cannot seek");
        benchmark::DoNotOptimize(decoder->read(block.data(), kRate / 2));
    }
}
BENCHMARK(BM_SeekAndRead)->Unit(benchmark::kMillisecond);

void BM_Scan(benchmark::State& state) {
    const std::atomic<bool> never{false};
    for (auto _ : state) {
        const auto scan = media::detail::scanMp3(files().mp3, never);
        if (scan.frames != std::int64_t{600} * kRate) state.SkipWithError("wrong length");
        benchmark::DoNotOptimize(scan.frames);
    }
}
BENCHMARK(BM_Scan)->Unit(benchmark::kMillisecond);

// Storage where every call on a sound file takes `delay` (and is counted).
class SlowStorage final : public media::detail::FileHook {
public:
    explicit SlowStorage(std::chrono::milliseconds delay) : delay_(delay) {
        media::detail::setFileHook(this);
    }
    ~SlowStorage() override { media::detail::setFileHook(nullptr); }
    bool beforeCall(const fs::path&, media::detail::FileCall, std::int64_t asked) override {
        ++calls;
        bytes += asked;
        if (delay_.count() > 0) std::this_thread::sleep_for(delay_);
        return true;
    }
    std::atomic<int> calls{0};
    std::atomic<std::int64_t> bytes{0};

private:
    std::chrono::milliseconds delay_;
};

// Opening (and closing) a file at 20 ms per call: the wall time, the calls and the bytes asked.
void BM_OpenSlow(benchmark::State& state, const fs::path& (*which)()) {
    const fs::path& path = which();
    SlowStorage storage(std::chrono::milliseconds(20));
    for (auto _ : state) {
        auto decoder = openDecoder(path, false);
        if (!decoder) state.SkipWithError("cannot open");
        decoder.reset();
    }
    state.counters["calls"] = static_cast<double>(storage.calls) / static_cast<double>(state.iterations());
    state.counters["kB"] =
        static_cast<double>(storage.bytes) / 1024.0 / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_OpenSlow, mp3, lessonMp3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_OpenSlow, mp3_with_cover, coveredMp3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_OpenSlow, mp3_untagged, untaggedMp3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_OpenSlow, wav, lessonWav)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The bytes a read straight through from the start takes, over the bytes of the audio (the lesson MP3), the
// scan's index given to the decoder first or not.
void BM_ReadThroughBytes(benchmark::State& state, const fs::path& (*which)(), bool scanned) {
    const fs::path& path = which();
    const std::atomic<bool> never{false};
    const auto scan = media::detail::scanMp3(path, never);
    SlowStorage storage(std::chrono::milliseconds(0));
    std::vector<std::int16_t> block(4096 * 2);
    for (auto _ : state) {
        auto decoder = openDecoder(path, false);
        if (!decoder) state.SkipWithError("cannot open");
        if (scanned) media::detail::useScan(*decoder, scan);
        for (std::int64_t got; (got = decoder->read(block.data(), 4096)) > 0;)
            benchmark::DoNotOptimize(got);
    }
    const auto audio = static_cast<double>(fs::file_size(files().mp3));
    state.counters["read_per_audio_byte"] =
        static_cast<double>(storage.bytes) / audio / static_cast<double>(state.iterations());
    state.counters["calls"] = static_cast<double>(storage.calls) / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_ReadThroughBytes, mp3, lessonMp3, false)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ReadThroughBytes, mp3_with_5MB_cover, covered5Mp3, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ReadThroughBytes, mp3_scanned, lessonMp3, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ReadThroughBytes, mp3_with_5MB_cover_scanned, covered5Mp3, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
