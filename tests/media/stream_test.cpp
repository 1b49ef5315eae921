// Streamed sound: the same samples on the same timeline as a whole decode, wherever a read starts; MP3
// decoding that gets past damage; and the player playing on after a damaged stretch.
#include "media/feeder.h"
#include "media/pcm.h"
#include "sound_files.h"

#include <algorithm>
#include <cstdlib>

namespace media_test {
namespace {

using media::detail::decodeFile;
using media::detail::openStream;
using media::detail::Pcm;
using media::detail::WholePcm;

const fs::path kToneMp3 = fs::path(TAVRIMO_MEDIA_FIXTURES) / "tone440.mp3";

// What libsndfile decodes from a file, start to end.
std::vector<short> libsndfileDecode(const fs::path& file) {
    SF_INFO info{};
    SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
    if (!f) return {};
    std::vector<short> all, block(4096 * static_cast<std::size_t>(info.channels));
    for (sf_count_t got; (got = sf_readf_short(f, block.data(), 4096)) > 0;)
        all.insert(all.end(), block.begin(), block.begin() + got * info.channels);
    sf_close(f);
    return all;
}

std::vector<std::int16_t> readFrames(const Pcm& pcm, std::int64_t first, std::int64_t count) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(count * pcm.channels));
    pcm.read(first, count, out.data());
    return out;
}

std::vector<std::int16_t> slice(const WholePcm& pcm, std::int64_t first, std::int64_t count) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(count * pcm.channels), 0);
    const auto begin = static_cast<std::size_t>(first * pcm.channels);
    const auto end = std::min(pcm.samples.size(), begin + out.size());
    if (begin < end)
        std::copy(pcm.samples.begin() + static_cast<std::ptrdiff_t>(begin),
                  pcm.samples.begin() + static_cast<std::ptrdiff_t>(end), out.begin());
    return out;
}

// The largest difference between two runs of samples of the same length.
int largestDifference(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
    return largest;
}

TEST(Mp3Decode, GivesLibsndfilesSamplesOnItsTimeline) {
    TempDir dir;
    writeMp3(dir.path() / "stereo.mp3", 4, 44100, 2);
    for (const fs::path& file : {kToneMp3, dir.path() / "stereo.mp3"}) {
        SCOPED_TRACE(file.filename().string());
        const auto pcm = decodeFile(file);
        ASSERT_NE(pcm, nullptr);
        const auto reference = libsndfileDecode(file);
        ASSERT_FALSE(reference.empty());
        ASSERT_EQ(pcm->samples.size(), reference.size());
        // Equal but where libsndfile's conversion wrapped an overshoot past full scale to the other sign.
        for (std::size_t i = 0; i < reference.size(); ++i) {
            if (pcm->samples[i] == reference[i]) continue;
            EXPECT_TRUE(pcm->samples[i] == 32767 || pcm->samples[i] == -32768) << "sample " << i;
            ASSERT_NE(pcm->samples[i] > 0, reference[i] > 0) << "sample " << i;
        }
    }
    // The encoder's delay and padding are cut as the gapless tag says: four seconds are four seconds.
    EXPECT_EQ(decodeFile(dir.path() / "stereo.mp3")->frames(), 4 * 44100);
}

// Where the decoded wave overshoots full scale it is held at full scale; it never wraps to the other sign
// (which would click).
TEST(Mp3Decode, AnOvershootIsClippedNotWrapped) {
    TempDir dir;
    writeMp3(dir.path() / "loud.mp3", 2, 44100, 1, 1.0);
    const auto pcm = decodeFile(dir.path() / "loud.mp3");
    ASSERT_NE(pcm, nullptr);
    const auto reference = libsndfileDecode(dir.path() / "loud.mp3");
    ASSERT_EQ(pcm->samples.size(), reference.size());
    int overshoots = 0;
    for (std::size_t i = 0; i < reference.size(); ++i) {
        if (pcm->samples[i] == reference[i]) continue;
        ++overshoots;
        EXPECT_TRUE(pcm->samples[i] == 32767 || pcm->samples[i] == -32768) << i;
        EXPECT_NE(pcm->samples[i] > 0, reference[i] > 0) << i;
    }
    EXPECT_GT(overshoots, 0) << "the fixture should overshoot";
}

// A stream gives the samples of a whole decode, exactly: read through from the start, and from 20 random
// places (MPEG 1, 2 and 2.5 files, whose decoders round differently, and WAV).
TEST(Stream, GivesTheSamplesOfAWholeDecodeFromRandomSeekPoints) {
    TempDir dir;
    writeMp3(dir.path() / "lesson.mp3", 20, 44100, 2);
    writeMp3(dir.path() / "narrow.mp3", 30, 11025, 1);
    writeTone(dir.path() / "lesson.wav", 20, 22050, 2);
    writeTone(dir.path() / "four.wav", 3, 44100, 4);
    for (const fs::path& file : {dir.path() / "lesson.mp3", dir.path() / "narrow.mp3", kToneMp3,
                                 dir.path() / "lesson.wav", dir.path() / "four.wav"}) {
        SCOPED_TRACE(file.filename().string());
        const auto whole = decodeFile(file);
        const auto stream = openStream(file);
        ASSERT_NE(whole, nullptr);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->sampleRate, whole->sampleRate);
        EXPECT_EQ(stream->channels, whole->channels);
        ASSERT_EQ(stream->exactFrames(), whole->frames());

        // Through from the start in blocks of an odd size, as a voice reads: identical.
        std::vector<std::int16_t> through;
        for (std::int64_t at = 0; at < whole->frames(); at += 1000) {
            const auto block = readFrames(*stream, at, 1000);
            through.insert(through.end(), block.begin(), block.end());
        }
        EXPECT_EQ(through, slice(*whole, 0, static_cast<std::int64_t>(through.size()) / whole->channels));

        std::mt19937 random(20);
        for (int i = 0; i < 20; ++i) {
            const std::int64_t at =
                static_cast<std::int64_t>(random() % static_cast<unsigned>(whole->frames()));
            SCOPED_TRACE(at);
            const auto got = readFrames(*stream, at, 3000);
            const auto want = slice(*whole, at, 3000);
            EXPECT_EQ(got, want);
            // The timeline is exact: the stream is no frame early or late.
            for (const int shift : {-1, 1}) {
                if (at + shift < 0) continue;
                EXPECT_GT(largestDifference(got, slice(*whole, at + shift, 3000)), 1)
                    << "shifted by " << shift;
            }
        }
        // Past the end: zeros.
        const auto past = readFrames(*stream, whole->frames() - 10, 20);
        EXPECT_EQ(std::count(past.begin() + 10 * whole->channels, past.end(), 0), 10 * whole->channels);
    }
}

// Noise of any length put into an MP3 is skipped: the rest of the file decodes as before, on its own
// timeline, and the length is what it was give or take the frame the noise cut into.
TEST(Mp3Decode, PlaysOnPastADamagedStretch) {
    TempDir dir;
    const auto clean = decodeFile(kToneMp3);
    ASSERT_NE(clean, nullptr);
    for (const std::size_t garbage : {std::size_t{5 * 1024}, std::size_t{100 * 1024}}) {
        SCOPED_TRACE(garbage);
        const auto file =
            damagedCopy(kToneMp3, dir.path() / ("damaged" + std::to_string(garbage) + ".mp3"), garbage);
        const auto whole = decodeFile(file);
        ASSERT_NE(whole, nullptr);
        EXPECT_NEAR(whole->frames(), clean->frames(), 576);
        // The last half second is the clean file's.
        const std::int64_t tail = whole->sampleRate / 2;
        EXPECT_EQ(slice(*whole, whole->frames() - tail, tail), slice(*clean, clean->frames() - tail, tail));
        const auto stream = openStream(file);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->exactFrames(), whole->frames());
        EXPECT_EQ(readFrames(*stream, whole->frames() - tail, tail),
                  slice(*whole, whole->frames() - tail, tail));
    }
}

using media::MediaPlayerControl;

class DamagedLessonTest : public MediaTest {};

// A sentence after the damaged stretch of the lesson's recording is heard.
TEST_F(DamagedLessonTest, ASentenceAfterTheDamageIsHeard) {
    damagedCopy(kToneMp3, file("lesson.mp3"), 5 * 1024);
    auto p = MediaPlayerControl::create(*media);
    p->settings.setAutoStart(false);
    p->setURL(programPath("lesson.mp3"));
    p->controls.setCurrentPosition(0.7);
    EXPECT_DOUBLE_EQ(p->controls.currentPosition(), 0.7);
    const auto from = frameAt(clock.now());
    p->controls.play();
    clock.advanceMs(100);
    EXPECT_DOUBLE_EQ(p->controls.currentPosition(), 0.8);
    EXPECT_GT(peak(rendered(), from, frameAt(clock.now())), 0.3f);
}

} // namespace
} // namespace media_test
