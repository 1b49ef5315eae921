// Sound in real time: a play whose sound is not decoded yet starts late and silently, never with a gap, a
// jump or garbage; rendering never allocates; a file that changed on disk is opened again at the next play.
#include "media/mixer.h"
#include "media/pcm.h"
#include "media/voice.h"
#include "media_fixture.h"

#include <chrono>
#include <cstdlib>
#include <new>
#include <thread>

// ThreadSanitizer's runtime brings its own operator new, which a test cannot replace: under it the
// allocation count is left out.
#if defined(__SANITIZE_THREAD__)
#define TAVRIMO_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TAVRIMO_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef TAVRIMO_COUNTS_ALLOCATIONS
#define TAVRIMO_COUNTS_ALLOCATIONS 1
#endif

namespace {

// Allocations made on this thread while `countAllocations` is set.
thread_local bool countAllocations = false;
thread_local int allocations = 0;

} // namespace

#if TAVRIMO_COUNTS_ALLOCATIONS
// The replacement pair: what the one allocates, the other frees.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t bytes) {
    if (countAllocations) ++allocations;
    if (void* p = std::malloc(bytes ? bytes : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace media_test {
namespace {

using media::MediaPlayerControl;
using media::RealAudioControl;
using media::detail::Mixer;
using media::detail::Pcm;
using media::detail::Voice;
using media::detail::WholePcm;

// A sound whose frames are "decoded" up to a mark the test moves, as a stream on slow storage is.
class GatedPcm final : public Pcm {
public:
    explicit GatedPcm(std::shared_ptr<const WholePcm> whole) : whole_(std::move(whole)) {
        sampleRate = whole_->sampleRate;
        channels = whole_->channels;
    }
    std::int64_t frames() const override { return whole_->frames(); }
    void read(std::int64_t first, std::int64_t count, std::int16_t* out) const override {
        whole_->read(first, count, out);
    }
    std::int64_t available(std::int64_t first, std::int64_t count) const override {
        if (first >= frames()) return count;
        return std::clamp<std::int64_t>(decodedUntil - first, 0, count);
    }

    std::int64_t decodedUntil = 0;

private:
    std::shared_ptr<const WholePcm> whole_;
};

std::shared_ptr<WholePcm> toneSamples(double seconds, int rate, double freq) {
    auto pcm = std::make_shared<WholePcm>();
    pcm->sampleRate = rate;
    pcm->channels = 1;
    const auto frames = static_cast<std::size_t>(seconds * rate);
    for (std::size_t i = 0; i < frames; ++i)
        pcm->samples.push_back(static_cast<std::int16_t>(
            16000 * std::sin(2 * std::numbers::pi * freq * static_cast<double>(i) / rate)));
    return pcm;
}

constexpr int kBlock = 240;

// A play from the middle of a sound whose start is not decoded: silent with its position at the mark until
// it is; then the very samples a play without waiting gives, from the same first one. When decoding falls
// behind in the middle (storage slower than the sound), the play holds where it is, silent, and goes on
// with the next sample once the sound is there: what is heard, gaps taken out, is the uninterrupted play.
TEST(RealTimeVoice, AStartNotDecodedYetIsLateNeverAGap) {
    const auto whole = toneSamples(4, 48000, 440);
    Voice reference(48000, nullptr, false);
    reference.setPcm(whole);
    reference.seek(24000.5);
    reference.play();
    std::vector<float> expected(static_cast<std::size_t>(2 * 48000), 0.0f);
    for (int at = 0; at < 48000; at += kBlock)
        reference.render(expected.data() + 2 * at, kBlock);

    auto gated = std::make_shared<GatedPcm>(whole);
    Voice voice(48000, nullptr, true);
    voice.setPcm(gated);
    voice.seek(24000.5);
    voice.play();
    std::vector<float> heard;
    std::vector<float> block(2 * kBlock);
    int garbage = 0;
    auto renderBlock = [&] {
        std::fill(block.begin(), block.end(), 0.0f);
        const double before = voice.position();
        voice.render(block.data(), kBlock);
        const auto frames = static_cast<std::size_t>(std::llround(voice.position() - before));
        heard.insert(heard.end(), block.begin(), block.begin() + 2 * static_cast<std::ptrdiff_t>(frames));
        // Whatever the play did not advance over is silence, never garbage.
        for (std::size_t i = 2 * frames; i < block.size(); ++i)
            if (block[i] != 0.0f) ++garbage;
        return frames;
    };
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(renderBlock(), 0u);
        EXPECT_EQ(voice.position(), 24000.5);
        EXPECT_EQ(voice.state(), Voice::State::Playing);
    }
    gated->decodedUntil = 24000 + 14400; // 0.3 s
    int stalled = 0;
    for (int i = 0; i < 100; ++i)
        if (renderBlock() < kBlock) ++stalled;
    EXPECT_GT(stalled, 10) << "the play should have caught up with the decoding";
    EXPECT_LT(voice.position(), 24000 + 14400);
    gated->decodedUntil = whole->frames();
    while (heard.size() < expected.size())
        renderBlock();
    heard.resize(expected.size());
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(garbage, 0);
}

// The output thread's work never allocates: mixing streams and whole sounds, at another rate than the
// output's, slowed down, across plays, seeks, pauses, end marks and the fades of halted plays.
TEST(RealTimeMixer, RenderingNeverAllocates) {
    if (!TAVRIMO_COUNTS_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under ThreadSanitizer";
    TempDir dir;
    writeTone(dir.path() / "lesson.wav", 6, 44100, 2);
    Mixer mixer(48000, true);
    auto lesson = mixer.addVoice();
    auto effect = mixer.addVoice();
    const auto stream = media::detail::openStream(dir.path() / "lesson.wav");
    ASSERT_NE(stream, nullptr);
    std::vector<float> out(2 * kBlock);
    auto renderFor = [&](int ms) {
        for (int at = 0; at < ms * 48; at += kBlock) {
            countAllocations = true;
            mixer.render(out.data(), kBlock);
            countAllocations = false;
            // Time for the feeder to decode ahead, as the output's pace gives it.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    };
    {
        std::lock_guard lock(mixer.mutex());
        lesson->setPcm(stream);
        effect->setPcm(toneSamples(1, 22050, 300));
        lesson->seek(44100);
        lesson->play();
        effect->play();
    }
    renderFor(300);
    const int warmUp = allocations;
    allocations = 0;
    for (const double tempo : {1.0, 0.5, 0.25, 4.0, 1.0}) {
        {
            std::lock_guard lock(mixer.mutex());
            lesson->setTempo(tempo);
            lesson->setEndMark(3.0);
            lesson->seek(2.5 * 44100);
            lesson->play();
            effect->seek(0);
            effect->play();
        }
        renderFor(200);
        {
            std::lock_guard lock(mixer.mutex());
            lesson->pause();
            effect->stop();
        }
        renderFor(20);
        {
            std::lock_guard lock(mixer.mutex());
            lesson->seek(44100 / 3.0);
            lesson->play();
        }
        renderFor(100);
    }
    EXPECT_EQ(allocations, 0) << "warm-up allocated " << warmUp;
}

class ChangedFileTest : public MediaTest {};

// Changing the lesson file while it is open: replaced by another recording, rewritten shorter in place, or
// removed. The next play opens it again by its name and plays what is there now; a file that cannot be
// opened any more behaves as one that cannot be decoded.
TEST_F(ChangedFileTest, TheNextPlayOpensItAgain) {
    const rt::Text lesson = tone("lesson.wav", 2, 48000, 440);
    auto p = MediaPlayerControl::create(*media);
    p->settings.setAutoStart(false);
    p->setURL(lesson);
    p->controls.play();
    clock.advanceMs(100);
    p->controls.pause();

    // Replaced (written beside it and renamed over it, as a copy does) by a tone of 880 Hz.
    writeTone(file("new.wav"), 2, 48000, 1, 880);
    fs::rename(file("new.wav"), file("lesson.wav"));
    std::int64_t from = frameAt(clock.now());
    p->controls.play();
    clock.advanceMs(200);
    EXPECT_NEAR(frequency(rendered(), from + 2400, frameAt(clock.now()), 48000), 880, 5);
    EXPECT_DOUBLE_EQ(p->controls.currentPosition(), 0.3);
    p->controls.pause();
    const auto log = logOf(p->name());
    EXPECT_NE(std::find(log.begin(), log.end(), "reopen " + rt::toUtf8(lesson)), log.end());

    // Rewritten in place, half a second long: the length is the new file's.
    writeTone(file("lesson.wav"), 0.5, 48000, 1, 660);
    p->controls.setCurrentPosition(0.1);
    p->controls.play();
    clock.advanceMs(1000);
    EXPECT_EQ(p->playState(), media::PlayState::Stopped);
    EXPECT_DOUBLE_EQ(p->controls.currentPosition(), 0.5);

    // Removed: nothing plays any more, as with a file that cannot be decoded.
    fs::remove(file("lesson.wav"));
    p->controls.setCurrentPosition(0.1);
    p->controls.play();
    clock.advanceMs(100);
    EXPECT_EQ(p->playState(), media::PlayState::Closed);
    EXPECT_DOUBLE_EQ(p->controls.currentPosition(), 0.0);
}

} // namespace
} // namespace media_test
