// The three threads that touch sound, each with its own job: the output thread never waits for the window
// thread, the feeder alone makes calls on the streamed files (closing them too, whoever lets go of them
// last), and leaving never waits on storage that does not answer.
#include "media/feeder.h"
#include "media/mixer.h"
#include "media/spsc_queue.h"
#include "realtime_fixture.h"
#include "sound_files.h"

#include <condition_variable>
#include <future>
#include <memory>
#include <set>
#include <thread>

namespace media_test {
namespace {

using namespace std::chrono_literals;
using media::MediaPlayerControl;
using media::detail::FileCall;

// --- The queue between two threads ---

// Items pushed by one thread while another pops them arrive whole and in order, however the two meet (a
// full queue, an empty one). Under ThreadSanitizer this is also the check that the queue's indices carry
// what the items hold from one thread to the other.
TEST(SpscQueue, ItemsPushedOnOneThreadArriveWholeAndInOrderOnAnother) {
    media::detail::SpscQueue<std::unique_ptr<std::uint64_t>, 8> queue;
    constexpr std::uint64_t kItems = 100'000;
    std::thread producer([&] {
        for (std::uint64_t i = 0; i < kItems;) {
            auto item = std::make_unique<std::uint64_t>(i);
            if (queue.push(std::move(item))) {
                ++i;
            } else {
                EXPECT_NE(item, nullptr) << "an item the queue had no room for was taken";
                std::this_thread::yield();
            }
        }
    });
    std::uint64_t next = 0;
    bool inOrder = true;
    for (std::unique_ptr<std::uint64_t> item; next < kItems; item.reset()) {
        if (!queue.pop(item)) {
            std::this_thread::yield();
            continue;
        }
        inOrder = inOrder && item && *item == next;
        ++next;
    }
    producer.join();
    EXPECT_TRUE(inOrder);
    std::unique_ptr<std::uint64_t> none;
    EXPECT_FALSE(queue.pop(none));
}

// --- The output thread never waits for the window thread ---

// An output device with a thread of its own that renders when asked, as a sound card's thread does, and
// keeps what it rendered.
class ThreadedOutput final : public media::AudioDevice {
public:
    ~ThreadedOutput() override { stop(); }

    int sampleRate() const override { return 48000; }
    int blockFrames() const override { return kRealTimeBlock; }
    bool realTime() const override { return true; }
    bool start(media::AudioSource& source) override {
        source_ = &source;
        thread_ = std::thread([this] { run(); });
        return true;
    }
    void stop() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    void catchUp() override {}

    // Renders `blocks` blocks on the device's thread; false when they were not all rendered within
    // `limit`. The blocks' peaks are kept.
    bool render(int blocks, std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        asked_ += blocks;
        changed_.notify_all();
        return changed_.wait_for(lock, limit, [&] { return done_ >= asked_; });
    }
    std::vector<float> peaks() {
        std::lock_guard lock(mutex_);
        return peaks_;
    }

private:
    void run() {
        std::vector<float> block(2 * kRealTimeBlock);
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return stopping_ || done_ < asked_; });
            if (stopping_) return;
            lock.unlock();
            source_->render(block.data(), kRealTimeBlock);
            float peak = 0;
            for (const float x : block)
                peak = std::max(peak, std::fabs(x));
            lock.lock();
            peaks_.push_back(peak);
            ++done_;
            changed_.notify_all();
        }
    }

    media::AudioSource* source_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    int asked_ = 0, done_ = 0;
    std::vector<float> peaks_;
};

// Holds the window thread still inside the next control call (a preempted window thread) while the output
// renders ten blocks on its own thread.
class HeldWindowThread final : public media::detail::ControlProbe {
public:
    explicit HeldWindowThread(ThreadedOutput& output) : output_(output) {
        media::detail::setControlProbe(this);
    }
    ~HeldWindowThread() override { media::detail::setControlProbe(nullptr); }

    void inside() override {
        if (!armed) return;
        armed = false;
        rendered = output_.render(10, 5s);
    }

    bool armed = false;
    bool rendered = false;

private:
    ThreadedOutput& output_;
};

// While the window thread is held still in the middle of a control call (a position poll, a volume change,
// a seek while playing), the output thread renders on, every block of it the play's sound: nothing it does
// waits for the window thread.
TEST(OutputThread, RendersOnWhileTheWindowThreadIsHeldInAControlCall) {
    TempDir dir;
    writeTone(dir.path() / "lesson.wav", 4, 44100, 2, 440);
    VirtualClock clock;
    auto device = std::make_unique<ThreadedOutput>();
    ThreadedOutput& output = *device;
    media::Media media(clock, std::move(device));
    auto p = MediaPlayerControl::create(media);
    p->settings.setAutoStart(false);
    p->setURL(rt::fromUtf8((dir.path() / "lesson.wav").string()));
    p->controls.play();
    // Until the play sounds (the feeder looks at the file and decodes its start meanwhile).
    for (int i = 0; i < 2000 && (output.peaks().empty() || output.peaks().back() < 0.2f); ++i) {
        ASSERT_TRUE(output.render(1, 5s));
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_GT(output.peaks().back(), 0.2f) << "the play never sounded";

    HeldWindowThread held(output);
    const std::vector<std::function<void()>> calls = {
        [&] { (void)p->controls.currentPosition(); },
        [&] { p->settings.setVolume(90); },
        [&] { p->controls.setCurrentPosition(1.0); },
    };
    for (std::size_t call = 0; call < calls.size(); ++call) {
        SCOPED_TRACE(call);
        const std::size_t from = output.peaks().size();
        held.armed = true;
        calls[call]();
        EXPECT_FALSE(held.armed) << "the call did not reach the probe";
        ASSERT_TRUE(held.rendered) << "the output waited for the window thread";
        const std::vector<float> peaks = output.peaks();
        for (std::size_t b = from; b < peaks.size(); ++b)
            EXPECT_GT(peaks[b], 0.2f) << "block " << b - from << " rendered while held was silent";
        // A seek while playing is a new play: it sounds again once its look and its start are done.
        for (int i = 0; i < 2000 && output.peaks().back() < 0.2f; ++i) {
            ASSERT_TRUE(output.render(1, 5s));
            std::this_thread::sleep_for(1ms);
        }
    }
}

// A stream let go of by its last owner on the window thread while the feeder is busy (held in a read of
// another file) is closed on the feeder's thread once it is free, never on the window thread.
TEST(Feeder, ClosesAStreamOnItsOwnThreadWhoeverLetsGoOfItLast) {
    TempDir dir;
    writeTone(dir.path() / "first.wav", 3, 44100, 2);
    writeTone(dir.path() / "second.wav", 3, 44100, 2);
    Storage storage(dir.path());
    auto feeder = std::make_shared<media::detail::StreamFeeder>();
    auto first = media::detail::openStream(dir.path() / "first.wav", feeder);
    auto second = media::detail::openStream(dir.path() / "second.wav", feeder);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    storage.hold(FileCall::read);
    second->cue(0); // the feeder decodes ahead of a reader there, and is held in the read
    ASSERT_TRUE(storage.waitUntilHolding());
    first.reset();
    std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(storage.threadsOf("first.wav", FileCall::close).empty())
        << "closed while the feeder was held";
    storage.open();
    const auto closers = storage.threadsOf("first.wav", FileCall::close, true);
    ASSERT_EQ(closers.size(), 1u);
    EXPECT_EQ(closers.count(std::this_thread::get_id()), 0u) << "closed on the window thread";
    EXPECT_EQ(*closers.begin(), *storage.threadsOf("second.wav", FileCall::read).begin())
        << "closed on another thread than the feeder's";
}

// The ring between the feeder and its reader, held at its racy point: the feeder has read a chunk that
// will take the slots of the oldest frames it holds, and the reader has moved back into those very frames (a
// sentence played again) before the chunk is written. The chunk is let go, and the reader reads what the
// file holds there, not the chunk.
TEST(Feeder, NeverWritesOverFramesTheReaderMovedBackInto) {
    TempDir dir;
    // A recording whose every frame differs from the next, of four channels of 32-bit samples: a chunk the
    // feeder decodes (4096 frames) is a block it reads (64 KB), so that each chunk makes a read.
    {
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = 4;
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE* f = sf_open((dir.path() / "lesson.wav").c_str(), SFM_WRITE, &info);
        ASSERT_NE(f, nullptr);
        std::vector<float> data(static_cast<std::size_t>(20 * 44100 * 4));
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<float>((i * 7919) % 65536) / 65536.0f - 0.5f;
        sf_writef_float(f, data.data(), 20 * 44100);
        sf_close(f);
    }
    const auto whole = media::detail::decodeFile(dir.path() / "lesson.wav");
    ASSERT_NE(whole, nullptr);
    Storage storage(dir.path());
    const auto stream = media::detail::openStream(dir.path() / "lesson.wav");
    ASSERT_NE(stream, nullptr);

    // The ring: two seconds ahead of the reader, half a second behind, and two chunks of 4096 frames.
    constexpr std::int64_t kAhead = 2 * 44100, kCapacity = kAhead + 44100 / 2 + 2 * 4096;
    const std::int64_t floor = 3 * 44100;
    // Read from the start on to the floor, as a voice reads: the ring is written over behind the reader.
    stream->cue(0);
    for (std::int64_t at = 0; at < floor; at += 4096)
        stream->waitAvailable(at, 4096);
    stream->waitAvailable(floor, kAhead); // decoded up to two seconds past the floor, no further
    ASSERT_EQ(stream->available(floor, kAhead), kAhead);

    // The reader moves on two chunks: the feeder reads the next chunk, and is held there.
    storage.hold(FileCall::read);
    ASSERT_EQ(stream->available(floor + 2 * 4096, 1), 1);
    ASSERT_TRUE(storage.waitUntilHolding());
    // Back into the oldest frames the ring holds (those the held chunk would take).
    const std::int64_t back = floor + kAhead - kCapacity + 100;
    stream->cue(back);
    storage.open();
    std::this_thread::sleep_for(200ms); // the feeder's turn: it lets the chunk go
    ASSERT_EQ(stream->available(back, 2000), 2000) << "the frames moved back into are no longer there";
    std::vector<std::int16_t> got(2 * 2000), want(2 * 2000);
    stream->readAvailable(back, 2000, got.data());
    whole->read(back, 2000, want.data());
    EXPECT_EQ(got, want) << "frames the reader moved back into were written over";
}

// Leaving never waits on storage that does not answer: with the feeder stuck in a look at a lesson file (a
// stat that never returns), the Media goes at once, and the feeder's thread ends by itself once the call
// returns.
TEST(Feeder, LeavingDoesNotWaitForStorageThatDoesNotAnswer) {
    TempDir dir;
    writeTone(dir.path() / "lesson.wav", 3, 44100, 2);
    Storage storage(dir.path());
    VirtualClock clock;
    auto media = std::make_unique<media::Media>(clock, std::make_unique<PumpedOutput>());
    {
        auto p = MediaPlayerControl::create(*media);
        p->settings.setAutoStart(false);
        p->setURL(rt::fromUtf8((dir.path() / "lesson.wav").string()));
        storage.hold(FileCall::stat);
        p->controls.play(); // the feeder looks at the file: stuck
        ASSERT_TRUE(storage.waitUntilHolding());
    }
    std::promise<void> gone;
    std::thread leaving([&] {
        media.reset();
        gone.set_value();
    });
    const bool left = gone.get_future().wait_for(5s) == std::future_status::ready;
    EXPECT_TRUE(left) << "leaving waited for the storage";
    EXPECT_TRUE(storage.holding()) << "the call was let go before the Media went";
    storage.open();
    leaving.join();
}

// --- Plays meet the feeder at its busiest ---

class FeederRaceTest : public RealTimeMediaTest {};

// A play of a stretch decoded already, the file having been replaced since, held at the racy point: the
// feeder has served the play's reading (what the ring holds there is the reader's) and its look at the file
// is under way (held) while the output renders on. Nothing of the old recording is heard meanwhile, though it
// lies decoded there; once the look is answered the play is heard from its mark in the new recording.
TEST_F(FeederRaceTest, APlayWhoseLookIsUnderWayHearsNothingOfTheReplacedRecording) {
    writeTone(file("lesson.wav"), 8, 44100, 2, 440);
    writeTone(file("other.wav"), 8, 44100, 2, 300);
    auto p = MediaPlayerControl::create(*media);
    p->settings.setAutoStart(false);
    p->setURL(programPath("lesson.wav"));
    p->controls.play();
    ASSERT_TRUE(pumpUntil([&] { return p->controls.currentPosition() > 1.0; })); // decoded to 3 s
    p->controls.pause();
    pump(1);

    // The feeder held in a read of another file, so that the play's look and its reading meet it at once.
    auto other = MediaPlayerControl::create(*media);
    other->settings.setAutoStart(false);
    other->setURL(programPath("other.wav"));
    other->settings.setVolume(0);
    storage.hold(media::detail::FileCall::read);
    other->controls.setCurrentPosition(4.0);
    other->controls.play();
    pump(1);
    ASSERT_TRUE(storage.waitUntilHolding());

    writeTone(file("new.wav"), 8, 44100, 2, 880);
    fs::rename(file("new.wav"), file("lesson.wav"));
    p->controls.setCurrentPosition(1.5);
    p->controls.play();
    pump(1); // the output takes the play, and says where it reads; the halted play's fade
    storage.hold(media::detail::FileCall::stat, "lesson.wav");
    ASSERT_TRUE(storage.waitUntilHolding()); // the reading served, the look held
    const std::size_t from = renderedSamples();
    pumpUntil([] { return false; }, 60); // 300 ms, at the output's pace
    EXPECT_EQ(peakSince(from), 0.0f) << "the old recording was heard while the play's look was under way";
    EXPECT_DOUBLE_EQ(p->controls.currentPosition(), 1.5);
    storage.open();
    ASSERT_TRUE(pumpUntil([&] { return p->controls.currentPosition() > 1.8; }));
    const auto heard = leftSince(from);
    // Every 10 ms that sounds is of the new recording.
    int windows = 0;
    for (std::size_t at = 0; at + 480 <= heard.size(); at += 480) {
        if (peakOf(heard, at, at + 480) < 0.2f) continue;
        ++windows;
        EXPECT_NEAR(zeroCrossingHz(heard, at, at + 480), 880, 120) << "at " << at;
    }
    EXPECT_GT(windows, 20);
}

// On very slow storage (every look at the file takes a second, longer than what is decoded ahead when a
// play starts), a play once it sounds goes on without a gap: nothing looks at the file while it plays, and
// the feeder keeps decoding ahead meanwhile. So too the first play once a lost file is back, which starts
// with little decoded ahead of it.
TEST_F(FeederRaceTest, APlayOnVerySlowStorageHasNoGap) {
    writeMp3(file("lesson.mp3"), 8, 11025, 1, 0.5);
    storage.delayStats(std::chrono::seconds(1));
    auto p = MediaPlayerControl::create(*media);
    p->settings.setAutoStart(false);
    p->setURL(programPath("lesson.mp3"));
    // A play from `seconds`, for two seconds of it: how long it was heard in all, and its longest silent
    // stretch once first heard.
    struct Heard {
        double seconds, longestGap;
    };
    auto playFrom = [&](double seconds) {
        p->controls.pause();
        p->controls.setCurrentPosition(seconds);
        p->controls.play();
        pump(1);
        const std::size_t from = renderedSamples();
        EXPECT_TRUE(pumpUntil([&] { return p->controls.currentPosition() > seconds + 2.0; }));
        const auto heard = leftSince(from);
        std::size_t first = 0;
        while (first < heard.size() && heard[first] == 0.0f)
            ++first;
        std::size_t gap = 0, run = 0;
        for (std::size_t i = first; i < heard.size(); ++i) {
            run = heard[i] == 0.0f ? run + 1 : 0;
            gap = std::max(gap, run);
        }
        return Heard{static_cast<double>(heard.size() - first) / 48000, static_cast<double>(gap) / 48000};
    };
    const Heard first = playFrom(1.0);
    EXPECT_GT(first.seconds, 1.9);
    EXPECT_LT(first.longestGap, 0.005);
    fs::remove(file("lesson.mp3"));
    p->controls.pause();
    p->controls.setCurrentPosition(3.0);
    p->controls.play();
    pumpUntil([] { return false; }, 400); // two seconds: the look finds the file gone
    writeMp3(file("new.mp3"), 8, 11025, 1, 0.5);
    fs::rename(file("new.mp3"), file("lesson.mp3"));
    const Heard back = playFrom(3.0);
    EXPECT_GT(back.seconds, 1.9) << "the play once the file is back was not heard whole";
    EXPECT_LT(back.longestGap, 0.005);
}

// A play whose start is decoded already (a sentence played again) sounds at the output's next blocks: the
// feeder, which here never wakes by itself, is woken by the play's look and by the output's cue. (A play
// that waited for the feeder's own wake-up would never sound here.)
TEST_F(FeederRaceTest, APlayWhoseStartIsDecodedSoundsWithoutTheFeederWakingByItself) {
    media->core().feeder = std::make_unique<media::detail::StreamFeeder>(std::chrono::hours(1));
    writeTone(file("lesson.wav"), 8, 44100, 2, 440);
    auto p = MediaPlayerControl::create(*media);
    p->settings.setAutoStart(false);
    p->setURL(programPath("lesson.wav"));
    for (int again = 0; again < 3; ++again) {
        SCOPED_TRACE(again);
        p->controls.pause();
        p->controls.setCurrentPosition(1.0);
        p->controls.play();
        pump(1); // the fade of the play halted
        ASSERT_TRUE(pumpUntil([&] { return p->controls.currentPosition() > 1.3; }));
    }
    // Once more, with the start decoded: the blocks it takes to sound, one every 5 ms. A generous bound:
    // the feeder's work is microseconds; what it measures is that nothing waits for a period.
    p->controls.pause();
    pump(2);
    p->controls.setCurrentPosition(1.0);
    p->controls.play();
    int blocks = 0;
    while (blocks < 2000 && peakSince(renderedSamples() - 2 * kRealTimeBlock) < 0.2f) {
        std::this_thread::sleep_for(5ms);
        pump(1);
        ++blocks;
    }
    EXPECT_LE(blocks, 20) << "a decoded start took " << blocks << " blocks to sound";
}

} // namespace
} // namespace media_test
