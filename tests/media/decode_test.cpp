// Decoding whole files with libsndfile, and the cache by path and modification time.
#include "media/pcm.h"
#include "media_fixture.h"

namespace media_test {
namespace {

using media::detail::DecodeCache;
using media::detail::decodeFile;

TEST(Decode, ReadsWaveFilesWithTheirRateAndUpToTwoChannels) {
    TempDir dir;
    struct Case {
        int rate, channels, expectedChannels;
    };
    // Each case writes half a second of tone, so frames() is rate / 2 (44100 gives 22050). The
    // four-channel file comes out with two channels.
    for (const Case c : {Case{48000, 1, 1}, Case{22050, 2, 2}, Case{44100, 4, 2}}) {
        SCOPED_TRACE(c.channels);
        // The channel counts 1, 2 and 4 differ, so each case gets its own file name.
        const auto path = dir.path() / ("t" + std::to_string(c.channels) + ".wav");
        writeTone(path, 0.5, c.rate, c.channels);
        const auto pcm = decodeFile(path);
        ASSERT_NE(pcm, nullptr);
        EXPECT_EQ(pcm->sampleRate, c.rate);
        EXPECT_EQ(pcm->channels, c.expectedChannels);
        EXPECT_EQ(pcm->frames(), c.rate / 2);
    }
}

// Floating-point samples are full scale at 1.0: they come out scaled to 16 bits, rounded, and held at full
// scale where they go past it.
TEST(Decode, ScalesFloatingPointWaveFiles) {
    TempDir dir;
    constexpr int kFrames = 12000;
    std::vector<float> signal(kFrames * 2);
    for (int i = 0; i < kFrames; ++i) {
        // An amplitude of 1.2 goes past full scale on the left channel, so its peaks must be held
        // at full scale. The right channel, at -0.3 times that, peaks near 0.36 and is only
        // scaled.
        const double v = 1.2 * std::sin(2 * std::numbers::pi * 440 * i / 48000.0);
        signal[static_cast<std::size_t>(2 * i)] = static_cast<float>(v);
        signal[static_cast<std::size_t>(2 * i + 1)] = static_cast<float>(-0.3 * v);
    }
    struct Case {
        const char* name;
        int format;
    };
    for (const Case c : {Case{"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT},
                         Case{"double.wav", SF_FORMAT_WAV | SF_FORMAT_DOUBLE},
                         Case{"float-extensible.wav", SF_FORMAT_WAVEX | SF_FORMAT_FLOAT},
                         Case{"double-extensible.wav", SF_FORMAT_WAVEX | SF_FORMAT_DOUBLE}}) {
        SCOPED_TRACE(c.name);
        const auto path = dir.path() / c.name;
        SF_INFO info{};
        info.samplerate = 48000;
        info.channels = 2;
        info.format = c.format;
        SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
        ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
        // The same float frames go into every case, whether the file stores float or double
        // samples.
        sf_writef_float(f, signal.data(), kFrames);
        sf_close(f);
        const auto pcm = decodeFile(path);
        ASSERT_NE(pcm, nullptr);
        ASSERT_EQ(pcm->samples.size(), signal.size());
        int largest = 0;
        for (std::size_t i = 0; i < signal.size(); ++i) {
            // Expected value: the sample times 32767, held to the 16-bit range. For example, 1.2
            // gives 39320.4, which is held at 32767, and 0.5 gives 16383.5. Rounding that value
            // either way stays within the tolerance of 1.
            const double want = std::clamp(static_cast<double>(signal[i]) * 32767, -32768.0, 32767.0);
            largest = std::max(largest, static_cast<int>(std::ceil(std::abs(pcm->samples[i] - want))));
        }
        EXPECT_LE(largest, 1);
    }
}

TEST(Decode, ReadsMp3) {
    const auto pcm = decodeFile(fs::path(TAVRIMO_MEDIA_FIXTURES) / "tone440.mp3");
    ASSERT_NE(pcm, nullptr);
    // The fixture is expected to be mono at 22050 Hz.
    EXPECT_EQ(pcm->sampleRate, 22050);
    EXPECT_EQ(pcm->channels, 1);
    // One second of tone, with the encoder's padding around it.
    EXPECT_GE(pcm->frames(), 22050);
    EXPECT_LT(pcm->frames(), 22050 + 4000);
    int maxAbs = 0;
    for (auto s : pcm->samples)
        maxAbs = std::max(maxAbs, std::abs(static_cast<int>(s)));
    // The peak must be above 12000 of 32767, which shows a tone was decoded rather than silence.
    EXPECT_GT(maxAbs, 12000);
}

TEST(Decode, MissingOrDamagedFilesGiveNothing) {
    TempDir dir;
    EXPECT_EQ(decodeFile(dir.path() / "none.wav"), nullptr);
    // A directory is passed, not a file.
    EXPECT_EQ(decodeFile(dir.path()), nullptr);
    // These are 5000 copies of a single byte, so no decoder can find audio in them.
    std::ofstream(dir.path() / "junk.mp3") << std::string(5000, '\x55');
    EXPECT_EQ(decodeFile(dir.path() / "junk.mp3"), nullptr);
    // A wave header cut short.
    writeTone(dir.path() / "cut.wav", 0.5);
    fs::resize_file(dir.path() / "cut.wav", 20);
    EXPECT_EQ(decodeFile(dir.path() / "cut.wav"), nullptr);
}

TEST(Decode, TheCacheReusesAFileUntilItChanges) {
    TempDir dir;
    const auto path = dir.path() / "a.wav";
    writeTone(path, 0.5);
    DecodeCache cache;
    const auto first = cache.load(path);
    ASSERT_NE(first, nullptr);
    // The second load hands back the same shared pointer and counts as one hit.
    EXPECT_EQ(cache.load(path), first);
    EXPECT_EQ(cache.hits(), 1u);
    writeTone(path, 0.25);
    // The modification time is moved two seconds on, so it differs from the cached one even if the
    // rewrite fell within the same timestamp tick.
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(2));
    const auto second = cache.load(path);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // A quarter second at the default rate gives 12000 frames.
    EXPECT_EQ(second->frames(), 12000);
    fs::remove(path);
    // Once the file is gone, load returns null even though a decoded copy was cached.
    EXPECT_EQ(cache.load(path), nullptr);
}

TEST(Decode, TheCacheKeepsToItsBudget) {
    TempDir dir;
    // One second decodes to 48000 frames of 2 bytes, which is 96000 bytes. Two files need 192000
    // bytes, which is over the budget, so loading b drops a.
    DecodeCache cache(150'000); // room for one file of 96000 bytes
    writeTone(dir.path() / "a.wav", 1);
    writeTone(dir.path() / "b.wav", 1);
    const auto a = cache.load(dir.path() / "a.wav");
    cache.load(dir.path() / "b.wav");
    EXPECT_NE(cache.load(dir.path() / "b.wav"), nullptr);
    // Only the repeated load of b counts as a hit.
    EXPECT_EQ(cache.hits(), 1u);
    // a was dropped and decodes anew; the copy a voice holds stays valid.
    EXPECT_NE(cache.load(dir.path() / "a.wav"), a);
    // The pointer held in `a` keeps its samples alive after the cache drops its entry.
    EXPECT_EQ(a->frames(), 48000);
}

} // namespace
} // namespace media_test
