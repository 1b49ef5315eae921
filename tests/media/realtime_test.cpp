// Sound in real time: a play whose sound is not decoded yet starts late and silently, never with a gap, a
// jump or garbage; rendering never allocates; a file that changed on disk is opened again at the next play.
#include "gated_pcm.h"
#include "media/decoder.h"
#include "media/feeder.h"
#include "media/media_core.h"
#include "media/mixer.h"
#include "media/pcm.h"
#include "media/voice.h"
#include "realtime_fixture.h"
#include "sound_files.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <new>
#include <thread>

// The sanitizers' runtimes bring their own allocator: ThreadSanitizer's operator new cannot be replaced by a
// test, and the malloc family belongs to AddressSanitizer's and ThreadSanitizer's. What they own is not
// counted under them.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define TAVRIMO_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
#define TAVRIMO_SANITIZED 1
#endif
#endif
#ifndef TAVRIMO_SANITIZED
#define TAVRIMO_SANITIZED 0
#endif
#if defined(__SANITIZE_THREAD__)
#define TAVRIMO_COUNTS_NEW 0
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TAVRIMO_COUNTS_NEW 0
#endif
#endif
#ifndef TAVRIMO_COUNTS_NEW
#define TAVRIMO_COUNTS_NEW 1
#endif
#define TAVRIMO_COUNTS_MALLOC (!TAVRIMO_SANITIZED)

namespace {

// Allocations (and frees) made on this thread while `countAllocations` is set: C's and C++'s.
thread_local bool countAllocations = false;
thread_local int allocations = 0;

void countOne() {
    if (countAllocations) ++allocations;
}

} // namespace

#if TAVRIMO_COUNTS_MALLOC
// The C allocator, counted: libraries written in C (libsoxr) allocate through it. glibc's own functions
// under these names do the work.
extern "C" {
void* __libc_malloc(std::size_t bytes);
void* __libc_calloc(std::size_t count, std::size_t bytes);
void* __libc_realloc(void* p, std::size_t bytes);
void* __libc_memalign(std::size_t alignment, std::size_t bytes);
void __libc_free(void* p);

void* malloc(std::size_t bytes) {
    countOne();
    return __libc_malloc(bytes);
}
void* calloc(std::size_t count, std::size_t bytes) {
    countOne();
    return __libc_calloc(count, bytes);
}
void* realloc(void* p, std::size_t bytes) {
    countOne();
    return __libc_realloc(p, bytes);
}
void free(void* p) {
    if (p) countOne();
    __libc_free(p);
}
void* memalign(std::size_t alignment, std::size_t bytes) {
    countOne();
    return __libc_memalign(alignment, bytes);
}
void* aligned_alloc(std::size_t alignment, std::size_t bytes) {
    countOne();
    return __libc_memalign(alignment, bytes);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t bytes) {
    countOne();
    void* p = __libc_memalign(alignment, bytes);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}
#endif

#if TAVRIMO_COUNTS_NEW
// The replacement pair: what the one allocates, the other frees (through the counted C allocator when
// that is counted, else counted here).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t bytes) {
    if (!TAVRIMO_COUNTS_MALLOC) countOne();
    if (void* p = std::malloc(bytes ? bytes : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    if (!TAVRIMO_COUNTS_MALLOC && p) countOne();
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    if (!TAVRIMO_COUNTS_MALLOC && p) countOne();
    std::free(p);
}
// The array forms go through the pair above: a sanitizer's runtime would otherwise take them uncounted
// (SoundTouch's buffers are arrays).
void* operator new[](std::size_t bytes) {
    return ::operator new(bytes);
}
void operator delete[](void* p) noexcept {
    ::operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    ::operator delete(p);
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

constexpr int kBlock = 240;

// A play from the middle of a sound whose start is not decoded: silent with its position at the mark until
// it is; then the very samples a play without waiting gives, from the same first one. When decoding falls
// behind in the middle (storage slower than the sound), the play fades out over what it holds ahead and
// rests there, silent, then fades in with the next sample once the sound is there: what is heard, gaps
// taken out, is the uninterrupted play but for the two fades, and no step is larger than the tone's own
// with a fade's.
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
    EXPECT_EQ(garbage, 0);
    // Left channel: the frames the fades touched are fewer than two fades', each of them the play's own
    // sample at a lower gain; every other frame is the play's own.
    int faded = 0;
    float step = 0;
    for (std::size_t i = 0; i < expected.size(); i += 2) {
        if (heard[i] != expected[i]) {
            ++faded;
            EXPECT_LE(std::fabs(heard[i]), std::fabs(expected[i]) + 1e-6f) << "frame " << i / 2;
        }
        if (i >= 2) step = std::max(step, std::fabs(heard[i] - heard[i - 2]));
    }
    EXPECT_GT(faded, 0) << "the stall should fade out and in";
    EXPECT_LE(faded, 2 * 48);
    // The tone's steepest step (0.028) and a fade's (0.49 / 48).
    EXPECT_LT(step, 0.028f + 0.0103f);
}

// Allocates and frees once in C and once in C++, through pointers the compiler cannot see through, so that
// neither pair is elided; gives what the counter saw of each pair. Made whatever the build counts: a build
// that does not count one of them fails the proof.
struct OnPurpose {
    int c, cpp;
};
void* (*volatile allocateC)(std::size_t) = [](std::size_t bytes) { return std::malloc(bytes); };
void (*volatile freeC)(void*) = [](void* p) { std::free(p); };
void* (*volatile allocateCpp)(std::size_t) = [](std::size_t bytes) { return ::operator new(bytes); };
void (*volatile freeCpp)(void*) = [](void* p) { ::operator delete(p); };
OnPurpose allocateOnPurpose() {
    int before = allocations;
    freeC(allocateC(64));
    const int c = allocations - before;
    before = allocations;
    freeCpp(allocateCpp(64));
    return {c, allocations - before};
}

// The output thread's work never allocates or frees, in C or C++: applying the window thread's changes and
// mixing streams and whole sounds, at another rate than the output's, slowed down, across plays, seeks,
// pauses, end marks, the fades of halted plays and the swaps of the chains a tempo change makes, from the
// very first play on. A lesson may come at any rate from 11.025 to 96 kHz, at the tempos the program sets;
// the stretcher's and the resampler's buffers scale with the source rate and the tempo, so the walk through
// every tempo a player may set (0.25 to 4) is made at the rates either side of the output's.
TEST(RealTimeMixer, RenderingNeverAllocates) {
    // Under a sanitizer its runtime owns the allocator, and not all of it can be counted: the test is then
    // reported as not run, never as passed.
    if (!TAVRIMO_COUNTS_NEW || !TAVRIMO_COUNTS_MALLOC)
        GTEST_SKIP() << "NOT RUN: allocations cannot be counted under this sanitizer's allocator";
    struct Case {
        int rate;
        std::vector<double> tempos; // set in turn after a first play at tempo 1
    };
    std::vector<Case> cases;
    for (const int rate : {11025, 22050, 44100, 48000, 88200, 96000})
        for (const double tempo : {0.5, 1.0})
            cases.push_back({rate, {tempo}});
    for (const int rate : {44100, 96000})
        cases.push_back({rate, {1.0, 0.5, 0.25, 4.0, 1.0, 0.5}});

    TempDir dir;
    const auto effectSound = toneSamples(1, 11025, 300); // the steepest rate pair
    std::vector<float> out(2 * kBlock);
    bool proven = false; // the counter was seen to count
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "a lesson at " << c.rate << " Hz");
        const fs::path file = dir.path() / ("lesson" + std::to_string(c.rate) + ".wav");
        if (!fs::exists(file)) writeTone(file, 4, c.rate, 2);
        Mixer mixer(48000, true);
        media::detail::VoiceControl lesson(mixer), effect(mixer);
        const auto stream = media::detail::openStream(file);
        ASSERT_NE(stream, nullptr);
        int blocks = 0, blocksThatAllocated = 0, made = 0;
        auto renderFor = [&](int ms) {
            for (int at = 0; at < ms * 48; at += kBlock) {
                const int before = allocations;
                countAllocations = true;
                mixer.render(out.data(), kBlock);
                const int rendered = allocations;
                // Once per run the counter is shown to count, in the very region it counts; what it saw of
                // that is then taken out.
                OnPurpose onPurpose{};
                if (!proven) onPurpose = allocateOnPurpose();
                countAllocations = false;
                if (!proven) {
                    EXPECT_EQ(onPurpose.c, 2) << "a malloc and a free made on purpose were not counted";
                    EXPECT_EQ(onPurpose.cpp, 2)
                        << "an operator new and delete made on purpose were not counted";
                    allocations = rendered;
                    proven = true;
                }
                ++blocks;
                if (allocations != before) ++blocksThatAllocated;
                made += allocations - before;
                // What the output let go of is released on this side, as the window thread does.
                mixer.collect();
                // Time for the feeder to decode ahead, as the output's pace gives it.
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        };
        // What rendering allocated since the last check, named by the tempo it played at.
        auto check = [&](double tempo) {
            EXPECT_EQ(made, 0) << "at tempo " << tempo << ": " << blocksThatAllocated << " of " << blocks
                               << " blocks allocated";
            blocks = blocksThatAllocated = made = 0;
        };
        // Changes are made as the window thread makes them, between blocks; the output applies them at the
        // start of the next one.
        lesson.setSource(stream);
        effect.setSource(effectSound);
        lesson.seek(c.rate, 0);
        lesson.play();
        effect.play();
        renderFor(300);
        check(1.0);
        for (const double tempo : c.tempos) {
            lesson.setTempo(tempo);
            lesson.setEndMark(3.0);
            lesson.seek(2.5 * c.rate, 0);
            lesson.play();
            effect.seek(0, 0);
            effect.play();
            renderFor(200);
            lesson.pause();
            effect.stop();
            renderFor(20);
            lesson.seek(c.rate / 3.0, 0);
            lesson.play();
            renderFor(100);
            check(tempo);
        }
    }
}

class ChangedFileTest : public MediaTest {};

// Changing the lesson file while it is open: replaced by another recording, rewritten shorter in place,
// removed, emptied, put back. The next play opens it again by its name and plays what is there now; while
// it cannot be opened a play rests silently at its place, and the log says why once.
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

    // Removed, then emptied: each play rests silently at its place, the control as it was; each reason is
    // logged once.
    media->clearLog();
    fs::remove(file("lesson.wav"));
    for (const double at : {0.1, 0.2, 0.3}) {
        if (at == 0.3) std::ofstream(file("lesson.wav"), std::ios::trunc).flush();
        p->controls.pause();
        p->controls.setCurrentPosition(at);
        from = frameAt(clock.now());
        p->controls.play();
        clock.advanceMs(100);
        EXPECT_EQ(p->playState(), media::PlayState::Playing);
        EXPECT_DOUBLE_EQ(p->controls.currentPosition(), at);
        EXPECT_EQ(peak(rendered(), from + 48, frameAt(clock.now())), 0.0f);
    }
    const std::string reopen = "reopen " + rt::toUtf8(lesson);
    // Each reopening is told after the play that found the file changed.
    EXPECT_EQ(logOf(p->name()), (std::vector<std::string>{"pause", "seek 0.1", "play", reopen + " (missing)",
                                                          "pause", "seek 0.2", "play", "pause", "seek 0.3",
                                                          "play", reopen + " (empty)"}));

    // Put back, another recording: the next play is heard from its mark (a mark within the length known
    // while the file was away, the half second of the last recording).
    writeTone(file("new.wav"), 2, 48000, 1, 660);
    fs::rename(file("new.wav"), file("lesson.wav"));
    p->controls.pause();
    p->controls.setCurrentPosition(0.2);
    from = frameAt(clock.now());
    p->controls.play();
    clock.advanceMs(200);
    EXPECT_NEAR(frequency(rendered(), from + 480, frameAt(clock.now()), 48000), 660, 5);
    EXPECT_DOUBLE_EQ(p->controls.currentPosition(), 0.4);
    EXPECT_EQ(logOf(p->name()).back(), reopen);
    EXPECT_EQ(logOf(p->name()).end()[-2], "play");
}

// While the medium does not answer, every player call returns at once: a play far into the file, its
// position, its state, the length, a seek, a pause. The play waits silently at its mark and starts once
// its sound is read. (A call that waited for the disk would hang this test; a watchdog lets the medium
// answer after 10 s and the test fails.)
TEST_F(RealTimeMediaTest, NoPlayerCallWaitsForTheDisk) {
    for (const std::string name : {"lesson.wav", "lesson.mp3"}) {
        SCOPED_TRACE(name);
        if (name == "lesson.wav") {
            writeTone(file(name), 6, 44100, 2);
        } else {
            writeMp3(file(name), 6, 44100, 2, 0.5);
        }
        auto p = media::RealAudioControl::create(*media);
        p->setSource(programPath(name)); // opening reads the file's head
        const std::int32_t length = p->GetLength();
        EXPECT_NEAR(length, 6000, 30);

        storage.hold();
        std::promise<void> finished;
        std::atomic<bool> waited{false};
        auto watchdog = std::async(std::launch::async, [&, done = finished.get_future()] {
            if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return;
            waited = true;
            storage.open();
        });
        pump(1); // the fade of the last iteration's play
        const std::size_t start = renderedSamples();
        const int readsBefore = storage.reads();
        p->SetPosition(4000);
        p->DoPlay();
        pump(1); // the output takes the play, and says where it reads
        EXPECT_TRUE(storage.waitForRead(readsBefore)) << "the play should read ahead on the feeder's thread";
        pump(40);
        EXPECT_EQ(p->GetPosition(), 4000);
        EXPECT_EQ(p->playState(), media::PlayState::Playing);
        EXPECT_EQ(p->GetLength(), length);
        EXPECT_EQ(peakSince(start), 0.0f);
        p->SetPosition(4500);
        p->DoStop();
        p->SetPosition(4500);
        p->DoPlay();
        pump(10);
        EXPECT_EQ(p->GetPosition(), 4500);
        EXPECT_FALSE(waited) << "a call waited for the disk";

        const std::size_t before = renderedSamples();
        storage.open();
        EXPECT_TRUE(pumpUntil([&] { return p->GetPosition() > 4600; }));
        EXPECT_GT(peakSince(before), 0.2f);
        p.reset();
        finished.set_value();
        watchdog.wait();
    }
}

// The medium pulled out while a lesson plays and put back: a play from elsewhere cannot have its file looked
// at, nor opened again; it rests silently at its mark (its position held, nothing counted as played). The
// next play once the medium is back opens the file again by its name and is heard.
TEST_F(RealTimeMediaTest, AFileWhoseStorageWentRestsAtItsMarkAndIsHeardOnceBack) {
    writeTone(file("lesson.wav"), 6, 44100, 2);
    auto p = media::MediaPlayerControl::create(*media);
    p->settings.setAutoStart(false);
    p->setURL(programPath("lesson.wav"));
    p->controls.play();
    ASSERT_TRUE(pumpUntil([&] { return p->controls.currentPosition() > 0.1; }));
    EXPECT_GT(peakSince(0), 0.2f);

    storage.pull();
    p->controls.setCurrentPosition(4.0);
    ASSERT_TRUE(storage.waitForFailure());
    pump(1); // the halted play's fade
    std::size_t from = renderedSamples();
    pump(100);
    EXPECT_EQ(peakSince(from), 0.0f);
    EXPECT_DOUBLE_EQ(p->controls.currentPosition(), 4.0);
    EXPECT_EQ(p->playState(), media::PlayState::Playing);

    storage.putBack();
    p->controls.pause();
    p->controls.setCurrentPosition(1.0);
    p->controls.play();
    pump(1);
    from = renderedSamples();
    ASSERT_TRUE(pumpUntil([&] { return p->controls.currentPosition() > 1.1; }));
    EXPECT_GT(peakSince(from), 0.2f);
    EXPECT_EQ(p->playState(), media::PlayState::Playing);
}

// A lesson file written over in place while it plays (a copy over it): what was decoded before plays out,
// and where the sound stops (the next read finds the file changed) the play rests rather than decode the new
// recording at the old one's offsets. The feeder opens the file again at once, and the play goes on in the
// new recording from the same second, faded in: nothing of the recording is skipped while it waits, and no
// step is larger than the tone's own and a fade's. The window thread makes no call on the file.
TEST_F(RealTimeMediaTest, AFileWrittenOverWhileItPlaysGoesOnInTheNewRecording) {
    writeTone(file("lesson.wav"), 8, 44100, 2, 440);
    auto p = media::MediaPlayerControl::create(*media);
    p->settings.setAutoStart(false);
    p->setURL(programPath("lesson.wav"));
    p->controls.play();
    ASSERT_TRUE(pumpUntil([&] { return p->controls.currentPosition() > 0.5; }));

    const int callsBefore = storage.callsFromThisThread();
    const double changedAt = p->controls.currentPosition();
    const std::size_t from = renderedSamples();
    writeTone(file("lesson.wav"), 8, 44100, 2, 880); // libsndfile truncates and writes the same file
    ASSERT_TRUE(pumpUntil([&] { return p->controls.currentPosition() > changedAt + 3.5; }));
    const auto left = leftSince(from);
    // The old recording first, then the new one; the frames heard account for every second played, and no
    // step is larger than the 880 Hz tone's own (0.058) and a fade's (0.5 / 48).
    ASSERT_GT(left.size(), 48000u);
    EXPECT_NEAR(zeroCrossingHz(left, 0, 4800), 440, 5);
    EXPECT_NEAR(zeroCrossingHz(left, left.size() - 9600, left.size()), 880, 5);
    std::size_t sounding = 0;
    for (const float x : left)
        if (x != 0.0f) ++sounding;
    const double played = p->controls.currentPosition() - changedAt;
    EXPECT_NEAR(static_cast<double>(sounding) / 48000, played, 0.02)
        << "a stretch of the recording was skipped";
    EXPECT_LT(largestStepOf(left), 0.058f + 0.0105f);
    EXPECT_EQ(storage.callsFromThisThread(), callsBefore) << "the window thread made a call on the file";
    const auto log = media->log();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const media::LogEntry& e) {
        return e.text.rfind("reopen ", 0) == 0 && e.text.find('(') == std::string::npos;
    }));

    // The next play is of the new recording.
    p->controls.pause();
    p->controls.setCurrentPosition(2.0);
    p->controls.play();
    const std::size_t again = renderedSamples();
    ASSERT_TRUE(pumpUntil([&] { return p->controls.currentPosition() > 2.3; }));
    const auto heard = leftSince(again);
    EXPECT_NEAR(zeroCrossingHz(heard, heard.size() - 9600, heard.size()), 880, 5);
    EXPECT_EQ(p->playState(), media::PlayState::Playing);
}

// --- A lesson file lost while it is open, and back ---

enum class Loss { Removed, Emptied, ReadErrors };

struct LostFileCase {
    const char* name;
    media::PlayerKind engine;
    double tempo;
    Loss loss;
    const char* why; // what the log says of the lost file
};

void PrintTo(const LostFileCase& c, std::ostream* os) {
    *os << c.name;
}

// A player control of one engine, played as the program plays a sentence: from a mark.
class LessonPlayer {
public:
    LessonPlayer(media::Media& m, media::PlayerKind engine, double tempo) {
        switch (engine) {
        case media::PlayerKind::MediaPlayer:
            wmp_ = MediaPlayerControl::create(m);
            wmp_->settings.setAutoStart(false);
            wmp_->settings.setRate(tempo);
            break;
        case media::PlayerKind::Mci:
            mci_ = media::MciControl::create(m);
            break;
        case media::PlayerKind::RealAudio:
            real_ = RealAudioControl::create(m);
            break;
        }
    }
    void open(const rt::Text& file) {
        if (wmp_) wmp_->setURL(file);
        if (mci_) {
            mci_->setFileName(file);
            mci_->setCommand(u"open");
        }
        if (real_) real_->setSource(file);
    }
    void playFrom(double seconds) {
        const auto ms = static_cast<std::int32_t>(std::lround(seconds * 1000));
        if (wmp_) {
            wmp_->controls.pause();
            wmp_->controls.setCurrentPosition(seconds);
            wmp_->controls.play();
        }
        if (mci_) {
            mci_->setCommand(u"stop");
            mci_->setFrom(ms);
            mci_->setCommand(u"play");
        }
        if (real_) {
            real_->DoPlay();
            real_->SetPosition(ms);
        }
    }
    double seconds() const { return control().positionInUnit() / (wmp_ ? 1.0 : 1000.0); }
    media::PlayState state() const { return control().playState(); }
    const std::string& name() const { return control().name(); }

private:
    const media::PlayerControl& control() const {
        if (wmp_) return *wmp_;
        if (mci_) return *mci_;
        return *real_;
    }
    std::unique_ptr<MediaPlayerControl> wmp_;
    std::unique_ptr<media::MciControl> mci_;
    std::unique_ptr<RealAudioControl> real_;
};

class LostFileTest : public RealTimeMediaTest, public ::testing::WithParamInterface<LostFileCase> {
protected:
    void SetUp() override {
        RealTimeMediaTest::SetUp();
        // The program's mapping of a path looks at the folders on the way: the threads it runs on are seen.
        media->setPathResolver([this](rt::TextView path) -> std::optional<fs::path> {
            std::lock_guard lock(mapped_);
            ++mappedBy_[std::this_thread::get_id()];
            return fs::path(rt::toUtf8(path));
        });
    }
    int mappedFromThisThread() {
        std::lock_guard lock(mapped_);
        return mappedBy_[std::this_thread::get_id()];
    }
    // The log lines of one control that tell of a reopening.
    std::vector<std::string> reopenings(const std::string& control) const {
        std::vector<std::string> lines;
        for (const auto& e : media->log())
            if (e.source == control && e.text.rfind("reopen ", 0) == 0) lines.push_back(e.text);
        return lines;
    }
    // Pumps until the feeder has answered every request, and the window thread's timer has taken the
    // answers.
    bool reopeningDone() {
        if (!pumpUntil([&] { return !media->core().feeder->busy(); })) return false;
        for (int i = 0; i < 3; ++i)
            pumpUntil([] { return false; }, 1);
        return true;
    }

private:
    std::mutex mapped_;
    std::map<std::thread::id, int> mappedBy_;
};

// While a sentence plays its file goes (removed, emptied in place, or its reads fail). Every play from then
// on is silent and rests at its mark with the control as it was (nothing counted as played), and the log
// says why once. Once the file is back (another recording, or the same readable again) the next play is
// heard from its mark. The window thread makes no call on the file system for any of it: the feeder maps
// the path and opens the file.
TEST_P(LostFileTest, TheNextPlayAfterTheFileIsBackIsHeardFromItsMark) {
    const LostFileCase& c = GetParam();
    writeTone(file("lesson.wav"), 6, 44100, 2, 440);
    const rt::Text path = programPath("lesson.wav");
    LessonPlayer p(*media, c.engine, c.tempo);
    p.open(path);
    p.playFrom(1.0);
    ASSERT_TRUE(pumpUntil([&] { return p.seconds() > 1.2; }));
    EXPECT_GT(peakSince(0), 0.2f);

    const int callsBefore = storage.callsFromThisThread();
    const int mappedBefore = mappedFromThisThread();
    switch (c.loss) {
    case Loss::Removed:
        fs::remove(file("lesson.wav"));
        break;
    case Loss::Emptied:
        fs::resize_file(file("lesson.wav"), 0);
        break;
    case Loss::ReadErrors:
        storage.failReads(true);
        break;
    }
    // The next play, of a stretch decoded ahead already: the feeder looks at the file before the play may
    // sound and finds it gone, so nothing of the play is heard, and it rests at its mark: nothing is
    // counted as played. (Reads that fail show only when a read is made: that play is of a stretch not
    // decoded yet, and rests where its first read failed.)
    const double firstMark = c.loss == Loss::ReadErrors ? 5.0 : 2.0;
    p.playFrom(firstMark);
    ASSERT_TRUE(reopeningDone());
    pump(1); // the fade of the play halted
    const std::size_t next = renderedSamples();
    pump(40);
    EXPECT_EQ(peakSince(next), 0.0f) << "a play of a file gone was heard";
    EXPECT_NEAR(p.seconds(), firstMark, 1e-9);
    EXPECT_EQ(p.state(), media::PlayState::Playing);

    // Two plays while the file is gone: each rests silently at its mark; why is said once.
    for (const double mark : {2.0, 2.5}) {
        p.playFrom(mark);
        ASSERT_TRUE(reopeningDone());
        pump(1); // the fade of the play halted
        const std::size_t from = renderedSamples();
        pump(40);
        EXPECT_EQ(peakSince(from), 0.0f);
        EXPECT_NEAR(p.seconds(), mark, 1e-9);
        EXPECT_EQ(p.state(), media::PlayState::Playing);
    }
    EXPECT_EQ(reopenings(p.name()),
              std::vector<std::string>{"reopen " + rt::toUtf8(path) + " (" + c.why + ")"});

    // Back: another recording renamed over the place, or the same file readable again.
    double tone = 880;
    if (c.loss == Loss::ReadErrors) {
        storage.failReads(false);
        tone = 440;
    } else {
        writeTone(file("new.wav"), 6, 44100, 2, tone);
        fs::rename(file("new.wav"), file("lesson.wav"));
    }
    p.playFrom(3.0);
    pump(1); // the fade of the play halted
    const std::size_t back = renderedSamples();
    // The play rests at its mark until its sound is there, then sounds from the mark on: what is heard
    // accounts for every second played since the mark.
    ASSERT_TRUE(pumpUntil([&] { return p.seconds() > 3.2; }));
    std::size_t sounding = 0;
    for (const float x : leftSince(back))
        if (x != 0.0f) ++sounding;
    EXPECT_NEAR(static_cast<double>(sounding) / 48000, (p.seconds() - 3.0) / c.tempo, 0.01);
    const auto heard = leftSince(renderedSamples() - 9600);
    EXPECT_NEAR(zeroCrossingHz(heard, 0, heard.size()), tone, 5);
    EXPECT_GT(peakOf(heard, 0, heard.size()), 0.2f);
    EXPECT_EQ(p.state(), media::PlayState::Playing);
    EXPECT_EQ(reopenings(p.name()).back(), "reopen " + rt::toUtf8(path));

    EXPECT_EQ(storage.callsFromThisThread(), callsBefore) << "the window thread made a call on the file";
    EXPECT_EQ(mappedFromThisThread(), mappedBefore) << "the window thread mapped the path";
}

INSTANTIATE_TEST_SUITE_P(
    EveryEngineAndLoss, LostFileTest,
    ::testing::Values(
        LostFileCase{"MediaPlayerRemoved", media::PlayerKind::MediaPlayer, 1.0, Loss::Removed, "missing"},
        LostFileCase{"MediaPlayerSlowRemoved", media::PlayerKind::MediaPlayer, 0.5, Loss::Removed, "missing"},
        LostFileCase{"MciRemoved", media::PlayerKind::Mci, 1.0, Loss::Removed, "missing"},
        LostFileCase{"RealAudioRemoved", media::PlayerKind::RealAudio, 1.0, Loss::Removed, "missing"},
        LostFileCase{"MediaPlayerEmptied", media::PlayerKind::MediaPlayer, 1.0, Loss::Emptied, "empty"},
        LostFileCase{"MediaPlayerSlowEmptied", media::PlayerKind::MediaPlayer, 0.5, Loss::Emptied, "empty"},
        LostFileCase{"MciEmptied", media::PlayerKind::Mci, 1.0, Loss::Emptied, "empty"},
        LostFileCase{"RealAudioEmptied", media::PlayerKind::RealAudio, 1.0, Loss::Emptied, "empty"},
        LostFileCase{"MediaPlayerReadErrors", media::PlayerKind::MediaPlayer, 1.0, Loss::ReadErrors,
                     "unreadable"},
        LostFileCase{"MediaPlayerSlowReadErrors", media::PlayerKind::MediaPlayer, 0.5, Loss::ReadErrors,
                     "unreadable"},
        LostFileCase{"MciReadErrors", media::PlayerKind::Mci, 1.0, Loss::ReadErrors, "unreadable"},
        LostFileCase{"RealAudioReadErrors", media::PlayerKind::RealAudio, 1.0, Loss::ReadErrors,
                     "unreadable"}),
    [](const ::testing::TestParamInfo<LostFileCase>& c) { return std::string(c.param.name); });

// The MP3 scan's reads (256 KB a call; the decoder asks 64 KB at most) are held until let go.
class HeldScan final : public media::detail::FileHook {
public:
    HeldScan() { media::detail::setFileHook(this); }
    ~HeldScan() override {
        letGo();
        media::detail::setFileHook(nullptr);
    }
    bool beforeCall(const fs::path&, media::detail::FileCall call, std::int64_t bytes) override {
        if (call != media::detail::FileCall::read || bytes <= 64 * 1024) return true;
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return free_; });
        return true;
    }
    void letGo() {
        {
            std::lock_guard lock(mutex_);
            free_ = true;
        }
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool free_ = false;
};

// A scan that finds damage arriving mid-play starts the ring afresh where the voice reads; the output
// thread finds it empty and wakes the feeder, which decodes at once. (The feeder here never wakes by
// itself: without the output thread's call the play would wait for good.)
TEST(RealTimeStream, TheOutputThreadWakesTheFeederForARingStartedAfresh) {
    TempDir dir;
    writeMp3(dir.path() / "clean.mp3", 30, 44100, 2, 0.5);
    damagedCopy(dir.path() / "clean.mp3", dir.path() / "lesson.mp3", 5 * 1024, 16 * 1024);
    HeldScan scan;
    const auto feeder = std::make_shared<media::detail::StreamFeeder>(std::chrono::hours(1));
    const auto stream = media::detail::openStream(dir.path() / "lesson.mp3", feeder);
    ASSERT_NE(stream, nullptr);
    Voice voice(48000, nullptr, true);
    voice.setPcm(stream);
    voice.play();
    std::vector<float> block(2 * kBlock);
    auto renderUntil = [&](double seconds) {
        for (int i = 0; i < 10000 && voice.position() < seconds * 44100; ++i) {
            voice.render(block.data(), kBlock);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return voice.position() >= seconds * 44100;
    };
    ASSERT_TRUE(renderUntil(1.5));
    scan.letGo();
    EXPECT_TRUE(stream->exactFrames() > 0);
    EXPECT_TRUE(renderUntil(4.0)) << "the play waits for a feeder that was not woken";
}

} // namespace
} // namespace media_test
