// A real-time path for the media tests: an output device the test pumps (it renders as a sound card's
// thread does, never waiting for decoding), storage that can be held, pulled or made to fail, and a fixture
// with a Media on that device.
#pragma once

#include "media/decoder.h"
#include "media/device.h"
#include "media/media.h"
#include "media/media_core.h"
#include "media_fixture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace media_test {

constexpr int kRealTimeBlock = 240;

// A device that renders in real time (rendering never waits for decoding) when the test pumps it: the test's
// thread is then the output thread and the window thread in turn, and a call that waited for the disk would
// hang it.
class PumpedOutput final : public media::AudioDevice {
public:
    int sampleRate() const override { return 48000; }
    int blockFrames() const override { return kRealTimeBlock; }
    bool realTime() const override { return true; }
    bool start(media::AudioSource& source) override {
        source_ = &source;
        return true;
    }
    void stop() override { source_ = nullptr; }
    void catchUp() override {}

    // Renders `blocks` blocks, keeping what they hold.
    void pump(int blocks) {
        std::vector<float> block(2 * kRealTimeBlock);
        for (int i = 0; i < blocks && source_; ++i) {
            source_->render(block.data(), kRealTimeBlock);
            rendered.insert(rendered.end(), block.begin(), block.end());
        }
    }

    std::vector<float> rendered;

private:
    media::AudioSource* source_ = nullptr;
};

// The storage under the files of one folder: its reads can be held (a medium that does not answer), and
// every call on it can fail (the medium pulled out). Put back, the files opened before it was pulled stay
// unreadable, as a handle on a medium that went away does; a file opened anew reads again.
class Storage final : public media::detail::FileHook {
public:
    using Call = media::detail::FileCall;

    explicit Storage(fs::path folder) : folder_(std::move(folder)) { media::detail::setFileHook(this); }
    ~Storage() override {
        open();
        media::detail::setFileHook(nullptr);
    }

    bool beforeCall(const fs::path& path, Call call, std::int64_t) override {
        if (path.parent_path() != folder_) return true;
        std::unique_lock lock(mutex_);
        ++callsByThread_[std::this_thread::get_id()];
        calls_.push_back({path.filename().string(), call, std::this_thread::get_id()});
        changed_.notify_all();
        if (call == Call::read) ++reads_;
        if (call == Call::stat) {
            ++stats_;
            if (statDelay_.count() > 0) {
                lock.unlock();
                std::this_thread::sleep_for(statDelay_);
                lock.lock();
            }
        }
        if (held_ && call == heldCall_ && (heldFile_.empty() || path.filename() == heldFile_)) {
            ++holding_[call];
            changed_.notify_all();
            changed_.wait(lock, [&] {
                return !held_ || call != heldCall_ || !(heldFile_.empty() || path.filename() == heldFile_);
            });
            --holding_[call];
        }
        if (call == Call::open && !pulled_) stale_ = false;
        if ((pulled_ && call != Call::close) || (stale_ && call == Call::read) ||
            (readErrors_ && call == Call::read)) {
            ++failed_;
            changed_.notify_all();
            return false;
        }
        return true;
    }

    // Holds the calls of a kind (reads: a medium that does not answer; stats: a look at a file under way),
    // on every file or on one, until open() or until other calls are held instead.
    void hold(Call call = Call::read, const std::string& file = {}) {
        {
            std::lock_guard lock(mutex_);
            heldCall_ = call;
            heldFile_ = file;
        }
        set(held_, true);
    }
    // Waits (at most 10 s) until a call of the held kind is being held.
    bool waitUntilHolding() {
        return waitFor([&] { return held_ && holding_[heldCall_] > 0; });
    }
    // True while a call of the held kind is being held.
    bool holding() {
        std::lock_guard lock(mutex_);
        return held_ && holding_[heldCall_] > 0;
    }
    // The threads that made calls of a kind on a file; waits (at most 10 s) for one when `wait`.
    std::set<std::thread::id> threadsOf(const std::string& file, Call call, bool wait = false) {
        const auto threads = [&] {
            std::set<std::thread::id> found;
            for (const Seen& c : calls_)
                if (c.file == file && c.call == call) found.insert(c.thread);
            return found;
        };
        if (wait) waitFor([&] { return !threads().empty(); });
        std::lock_guard lock(mutex_);
        return threads();
    }
    void open() { set(held_, false); }
    void pull() {
        set(stale_, true);
        set(pulled_, true);
    }
    void putBack() { set(pulled_, false); }
    // Every look at a file (a stat call) takes this long from now on: very slow storage.
    void delayStats(std::chrono::milliseconds delay) {
        std::lock_guard lock(mutex_);
        statDelay_ = delay;
    }
    // Reads fail while set (the medium answers, but not with the data: EIO).
    void failReads(bool on) { set(readErrors_, on); }

    // Waits (at most 10 s) until a read has been asked for since `since` reads; false when none came.
    bool waitForRead(int since) {
        return waitFor([&] { return reads_ > since; });
    }
    // The same for the looks at the files (stat calls).
    bool waitForStat(int since) {
        return waitFor([&] { return stats_ > since; });
    }
    int stats() {
        std::lock_guard lock(mutex_);
        return stats_;
    }
    bool waitForFailure() {
        return waitFor([&] { return failed_ > 0; });
    }
    int reads() {
        std::lock_guard lock(mutex_);
        return reads_;
    }
    // Calls made on the files from the calling thread so far.
    int callsFromThisThread() {
        std::lock_guard lock(mutex_);
        return callsByThread_[std::this_thread::get_id()];
    }

private:
    void set(bool& flag, bool on) {
        {
            std::lock_guard lock(mutex_);
            flag = on;
        }
        changed_.notify_all();
    }
    template <typename Done> bool waitFor(Done done) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), done);
    }

    fs::path folder_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false, pulled_ = false, readErrors_ = false;
    bool stale_ = false; // reads fail until the next open
    Call heldCall_ = Call::read;
    std::chrono::milliseconds statDelay_{0};
    std::string heldFile_;
    std::map<Call, int> holding_;
    int reads_ = 0, stats_ = 0, failed_ = 0;
    std::map<std::thread::id, int> callsByThread_;
    struct Seen {
        std::string file;
        Call call;
        std::thread::id thread;
    };
    std::vector<Seen> calls_;
};

class RealTimeMediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto output = std::make_unique<PumpedOutput>();
        output_ = output.get();
        media = std::make_unique<media::Media>(clock, std::move(output));
    }
    rt::Text programPath(const std::string& name) const { return rt::fromUtf8((dir.path() / name).string()); }
    fs::path file(const std::string& name) const { return dir.path() / name; }

    // Pumps until `done` holds (at most 10 s of waiting for the feeder's thread); false when it never did.
    // The window thread's clock moves with the output, as the program's event loop runs meanwhile.
    template <typename Done> bool pumpUntil(Done done, int most = 2000) {
        for (int i = 0; i < most; ++i) {
            if (done()) return true;
            output_->pump(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            clock.advanceMs(5);
        }
        return done();
    }
    float peakSince(std::size_t sample) const {
        float p = 0;
        for (std::size_t i = sample; i < output_->rendered.size(); ++i)
            p = std::max(p, std::fabs(output_->rendered[i]));
        return p;
    }
    std::size_t renderedSamples() const { return output_->rendered.size(); }
    // The left channel of what was rendered from sample `from` on.
    std::vector<float> leftSince(std::size_t from) const {
        std::vector<float> left;
        for (std::size_t i = from; i < output_->rendered.size(); i += 2)
            left.push_back(output_->rendered[i]);
        return left;
    }
    static float peakOf(const std::vector<float>& x, std::size_t from, std::size_t to) {
        float p = 0;
        for (std::size_t i = from; i < to && i < x.size(); ++i)
            p = std::max(p, std::fabs(x[i]));
        return p;
    }
    static std::size_t lastSounding(const std::vector<float>& x) {
        for (std::size_t i = x.size(); i > 0; --i)
            if (x[i - 1] != 0.0f) return i;
        return 0;
    }
    static float largestStepOf(const std::vector<float>& x) {
        float step = 0;
        for (std::size_t i = 1; i < x.size(); ++i)
            step = std::max(step, std::fabs(x[i] - x[i - 1]));
        return step;
    }
    static double zeroCrossingHz(const std::vector<float>& x, std::size_t from, std::size_t to) {
        int crossings = 0;
        std::size_t first = 0, last = 0;
        for (std::size_t i = std::max<std::size_t>(from, 1); i < to && i < x.size(); ++i) {
            if (x[i - 1] < 0 && x[i] >= 0) {
                if (crossings == 0) first = i;
                last = i;
                ++crossings;
            }
        }
        return crossings < 2 ? 0 : (crossings - 1) * 48000.0 / static_cast<double>(last - first);
    }
    void pump(int blocks) { output_->pump(blocks); }

    TempDir dir;
    Storage storage{dir.path()}; // outlives the media and every thread of it
    VirtualClock clock;
    std::unique_ptr<media::Media> media;

private:
    PumpedOutput* output_ = nullptr;
};

} // namespace media_test
