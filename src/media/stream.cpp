// Streams: sound files decoded ahead of where they play by one thread, the feeder, into a ring of decoded
// frames that the voice reads without waiting.
//
// Four threads meet here, each with one job:
// - the program thread opens a stream and cues it (a play, a seek);
// - the feeder's thread owns every stream's decoder: it seeks, reads the file, decodes, and keeps each
//   cued stream decoded a couple of seconds ahead of its voice; it also looks at the file for changes;
// - the looker's thread looks at the file at the start of every play, beside the decoding: the voice reads
//   nothing of the play until it has;
// - the output thread (through the voice) takes decoded frames from the ring.
// The ring's bookkeeping is guarded by a mutex that is never held across decoding or a file call; the
// output thread only ever tries it, and goes on from what it learned last when it is busy.
#include "media/decoder.h"
#include "media/pcm.h"
#include "media/wakeup.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <pthread.h>
#include <sched.h>
#include <thread>

namespace media::detail {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

// Frames decoded at a time: about 0.1 s, one read of the file or less for most of them.
constexpr std::int64_t kChunkFrames = 4096;

// How far ahead of its voice a stream is kept decoded. Two seconds ride out what slow storage does to a
// read now and then (a USB stick waking up, a share's round trips, a seek of another stream or the scan
// on the same medium) with room to spare, for about 350 kB of memory per stream.
constexpr double kAheadSeconds = 2.0;
// Decoded frames kept behind the voice: a play that starts again a little before where the voice read
// last (a repeat of a short stretch, a pause and a play) finds them without decoding again.
constexpr double kHistorySeconds = 0.5;

// How often the file of a stream that is being played is looked at for changes.
constexpr auto kStatPeriod = std::chrono::seconds(1);

} // namespace

// One open file and its ring of decoded frames. Made on the program thread, then shared with the feeder,
// which destroys it (closing the file, ending its scan) once the program let go of it.
class Stream {
public:
    // `frames` is the length as far as it is known; `final` says no scan will change it.
    Stream(std::unique_ptr<Decoder> decoder, std::filesystem::path path, FileStamp stamp, std::int64_t frames,
           bool final, std::shared_ptr<Wakeup> wakeFeeder)
        : decoder_(std::move(decoder)), path_(std::move(path)), stamp_(stamp),
          wakeFeeder_(std::move(wakeFeeder)), frames_(frames), exact_(final) {
        rate_ = decoder_->sampleRate();
        channels_ = decoder_->channels();
        ahead_ = static_cast<std::int64_t>(kAheadSeconds * rate_);
        const auto history = static_cast<std::int64_t>(kHistorySeconds * rate_);
        capacity_ = ahead_ + history + 2 * kChunkFrames;
        // A short file fits whole (a word, a phoneme): nothing is dropped however it is played, and its
        // ring is no larger than the file.
        if (decoder_->knownFrames() >= 0)
            capacity_ = std::min(capacity_, decoder_->knownFrames() + 4 * kChunkFrames);
        // Left as it comes: only frames the feeder wrote are ever read, and a ring's pages cost memory only
        // once written (a stream that is opened but never played costs next to nothing).
        ring_ =
            std::make_unique_for_overwrite<std::int16_t[]>(static_cast<std::size_t>(capacity_ * channels_));
    }

    ~Stream() {
        scanCancel_ = true;
        if (scanner_.joinable()) scanner_.join();
    }

    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    int rate() const { return rate_; }
    int channels() const { return channels_; }

    // Starts the scan of an MP3 (its seek index, damaged stretches and exact length) on a thread of its own.
    // The scan holds nothing of the feeder but its wake-up call: the feeder, which ends the scan, can never
    // be ended by it.
    void startScan() {
        scanner_ = std::thread([this, wake = wakeFeeder_] {
            sched_param batch{}; // as the feeder: it waits its turn
            pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
            Mp3Scan result = scanMp3(path_, scanCancel_);
            if (result.frames < 0 && !scanCancel_) result.frames = countByDecoding();
            if (scanCancel_) return;
            {
                std::lock_guard lock(mutex_);
                scan_ = std::move(result);
                scanArrived_ = true;
            }
            wake->wake();
        });
    }

    // --- length ---

    std::int64_t frames() const { return frames_.load(std::memory_order_acquire); }
    bool lengthKnown() const { return exact_.load(std::memory_order_acquire); }
    std::int64_t exactFrames() const {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return exact_.load(); });
        return frames_.load();
    }

    // --- the voice's side (under the mixer's lock) ---

    // `look`: a play starts here; the file is looked at before the voice may read (see available).
    void cue(std::int64_t frame, bool look) {
        {
            std::lock_guard lock(mutex_);
            frame = std::max<std::int64_t>(frame, 0);
            if (resetPending_ || frame < start_ || frame > end_) reset(frame);
            if (look) {
                ++looksAsked_;
                looked_ = false;
            }
            floor_ = frame;
            cued_ = true;
            remember();
        }
    }

    std::int64_t available(std::int64_t first, std::int64_t count, bool wait) {
        if (held_.load(std::memory_order_acquire)) return wait ? count : 0;
        if (wait) {
            std::unique_lock lock(mutex_);
            settle(first);
            changed_.wait(lock, [&] {
                settle(first);
                return (!looking() && (first + count <= end_ || end_ >= never_)) || cancelled_;
            });
            remember();
        } else if (std::unique_lock lock(mutex_, std::try_to_lock); lock.owns_lock()) {
            settle(first);
            remember();
            // The feeder hears at once of a ring running low (a ring started afresh holds nothing): it may
            // be sleeping.
            if (end_ < never_ && end_ - first < ahead_ / 4) wakeFeeder_->wake();
        }
        // Nothing of a play is read before its look at the file: what is decoded may be of a file gone
        // since, and the look stops all of it at once.
        if (!looked_) return 0;
        // What was learned last holds even when the lock was busy: the feeder never drops frames at or
        // after the floor, and only the voice moves the floor.
        if (first >= known_.never || (known_.end >= known_.never && first >= known_.start)) return count;
        if (first < known_.start || first >= known_.end) return 0;
        return std::min(count, known_.end - first);
    }

    void readAvailable(std::int64_t first, std::int64_t count, std::int16_t* out) const {
        const auto width = static_cast<std::size_t>(channels_);
        while (count > 0) {
            if (first >= known_.end || first < known_.start) { // past what the file holds
                std::fill(out, out + static_cast<std::size_t>(count) * width, std::int16_t{0});
                return;
            }
            const std::int64_t slot = first % capacity_;
            const std::int64_t n = std::min({count, capacity_ - slot, known_.end - first});
            std::memcpy(out, ring_.get() + static_cast<std::size_t>(slot) * width,
                        static_cast<std::size_t>(n) * width * sizeof(std::int16_t));
            out += static_cast<std::size_t>(n) * width;
            first += n;
            count -= n;
        }
    }

    // Where the sound reads as zeros because decoding stopped early (the file changed, a read failed): as
    // far as the voice knows (under the mixer's lock).
    std::int64_t soundEnd() const {
        const std::int64_t frames = this->frames();
        // Held, the stream is as not decoded yet: a play waits for the sound that takes its place.
        if (!stale() || held_.load(std::memory_order_acquire)) return frames;
        return std::min(known_.never, frames);
    }

    bool stale() const { return stale_.load(std::memory_order_acquire); }
    bool staleNow() {
        if (!stale() && stampFile(path_) != stamp_) markStale();
        return stale();
    }
    // Nothing is available from now on: the file is being opened again in the stream's place.
    void hold() { held_.store(true, std::memory_order_release); }

    void cancel() {
        {
            std::lock_guard lock(mutex_);
            cancelled_ = true;
        }
        changed_.notify_all();
        scanCancel_ = true;
    }
    bool cancelled() const {
        std::lock_guard lock(mutex_);
        return cancelled_;
    }

    // --- the feeder's side ---

    // What the stream asks of the feeder now.
    struct Need {
        bool scan = false;           // a scan arrived, to be taken in
        bool check = false;          // the file is to be looked at
        bool decode = false;         // frames to decode
        std::int64_t ahead = kNever; // how much is decoded ahead of the voice (the least goes first)
    };
    Need need(Clock::time_point now) const {
        std::lock_guard lock(mutex_);
        Need need;
        if (cancelled_) return need;
        need.scan = scanArrived_;
        need.check = cued_ && floor_ != floorAtCheck_ && now - lastCheck_ >= kStatPeriod;
        if (cued_ && !resetPending_ && end_ < never_ && end_ < decodeLimit()) {
            need.decode = true;
            need.ahead = end_ - floor_;
        }
        return need;
    }

    // True when what is decoded ahead is so little that a play waits for it or is about to.
    bool urgent(std::int64_t ahead) const { return ahead < ahead_ / 4; }

    // Takes in a scan that arrived.
    void takeScan() {
        std::optional<Mp3Scan> scan;
        {
            std::lock_guard lock(mutex_);
            if (!scanArrived_) return;
            scan = std::move(scan_);
            scanArrived_ = false;
        }
        takeScan(*scan);
    }

    // Looks at the file: a change makes the stream stale. The plays asked before the look began may read
    // after it; when the file changed, nothing of them is heard, not even what was decoded before.
    void check(Clock::time_point now) {
        std::uint64_t asked = 0;
        {
            std::lock_guard lock(mutex_);
            floorAtCheck_ = floor_;
            lastCheck_ = now;
            asked = looksAsked_;
        }
        if (stampFile(path_) != stamp_) markStale(asked != looksDone_.load(std::memory_order_acquire));
        {
            std::lock_guard lock(mutex_);
            looksDone_.store(std::max(looksDone_.load(std::memory_order_relaxed), asked),
                             std::memory_order_release);
        }
        changed_.notify_all();
    }

    // A play waits for a look at the file (for the looker's thread: without the lock, it may miss a play
    // asked just now, which wakes it again).
    bool wantsLook() const {
        return looksAsked_.load(std::memory_order_acquire) != looksDone_.load(std::memory_order_acquire);
    }

    // Decodes the next chunk ahead of the voice into the ring. `buffer` is the feeder's own.
    void decodeAhead(std::vector<std::int16_t>& buffer) {
        std::int64_t at = 0, count = 0;
        std::uint64_t generation = 0;
        {
            std::lock_guard lock(mutex_);
            const std::int64_t until = decodeLimit();
            if (cancelled_ || resetPending_ || stale() || end_ >= never_ || end_ >= until) return;
            at = end_;
            count = std::min(kChunkFrames, until - end_);
            generation = generation_;
        }
        bool failed = false;
        std::int64_t got = 0;
        if (decoderAt_ != at) {
            decoderAt_ = decoder_->seek(at) ? at : -1;
            failed = decoderAt_ < 0;
        }
        if (!failed) {
            buffer.resize(static_cast<std::size_t>(count * channels_));
            got = std::max<std::int64_t>(decoder_->read(buffer.data(), count), 0);
            decoderAt_ += got;
        }
        if (decoder_->readFailed()) markStale();
        {
            std::lock_guard lock(mutex_);
            if (generation != generation_) return; // the voice moved elsewhere meanwhile
            // The frames written over are those `capacity_` before: never at or after the floor.
            const std::int64_t newStart = std::max(start_, at + got - capacity_);
            if (newStart > floor_) return;
            const auto width = static_cast<std::size_t>(channels_);
            for (std::int64_t done = 0; done < got;) {
                const std::int64_t slot = (at + done) % capacity_;
                const std::int64_t n = std::min(got - done, capacity_ - slot);
                std::memcpy(ring_.get() + static_cast<std::size_t>(slot) * width,
                            buffer.data() + static_cast<std::size_t>(done) * width,
                            static_cast<std::size_t>(n) * width * sizeof(std::int16_t));
                done += n;
            }
            start_ = newStart;
            end_ = at + got;
            // Whatever cannot be decoded reads as silence: the end of the file, a seek the file refuses, a
            // read that failed. The voice then plays on silently, as past the end. (A look at the file may
            // have cut the sound earlier meanwhile: that stands.)
            if (got < count) never_ = std::min(never_, end_);
        }
        changed_.notify_all();
    }

private:
    // Frames [start, end) are in the ring; frames from `never` on will not come.
    struct Range {
        std::int64_t start = 0, end = 0, never = kNever;
    };

    // Starts the ring afresh at `frame`. Under the lock.
    void reset(std::int64_t frame) {
        start_ = end_ = frame;
        never_ = stale() ? frame : kNever;
        resetPending_ = false;
        ++generation_;
    }

    // The file changed or a read of it failed: nothing more is decoded from it (what it gives now may be
    // another recording at this one's offsets). What was decoded plays (`fromFloor`: only what the voice
    // has read already); after it the sound reads as zeros.
    void markStale(bool fromFloor = false) {
        {
            std::lock_guard lock(mutex_);
            stale_.store(true, std::memory_order_release);
            never_ = std::min(never_, fromFloor ? floor_ : end_);
        }
        changed_.notify_all();
    }

    // How far the feeder decodes: `ahead_` past the floor, and never so far that frames at or after the
    // floor would be written over. Under the lock.
    std::int64_t decodeLimit() const { return floor_ + std::min(ahead_, capacity_); }

    // The voice reads from `first` on. Under the lock.
    void settle(std::int64_t first) {
        if (resetPending_ || first < start_ || first > end_) reset(first);
        floor_ = first;
    }

    // What the voice knows of the ring, for when the lock is busy. Under the lock.
    void remember() {
        known_ = Range{start_, end_, never_};
        if (!looking()) looked_ = true;
    }

    // A play waits for a look at the file. Under the lock.
    bool looking() const { return looksAsked_ != looksDone_; }

    // Should the scan fail, decoding the file whole on the side tells the length all the same.
    std::int64_t countByDecoding() {
        std::int64_t frames = 0;
        if (auto counter = openDecoder(path_, true)) {
            std::vector<std::int16_t> block(static_cast<std::size_t>(kChunkFrames) * 2);
            for (std::int64_t got; !scanCancel_ && (got = counter->read(block.data(), kChunkFrames)) > 0;)
                frames += got;
        }
        return frames;
    }

    // A scan's result: the exact length, and the seek index and damaged stretches for the decoder. Frames
    // after damage move, so what was decoded is decoded again.
    void takeScan(const Mp3Scan& scan) {
        bool moved = false;
        if (scan.frames >= 0 && !stale()) { // a changed file's scan may be of the new one
            moved = useScan(*decoder_, scan);
            if (moved) decoderAt_ = -1;
        }
        {
            std::lock_guard lock(mutex_);
            if (scan.frames >= 0 && !stale()) frames_.store(scan.frames, std::memory_order_release);
            if (moved) resetPending_ = true;
            exact_.store(true, std::memory_order_release);
        }
        changed_.notify_all();
    }

    // Fixed at opening.
    std::unique_ptr<Decoder> decoder_; // the feeder's thread only, once shared
    std::filesystem::path path_;
    FileStamp stamp_;
    int rate_ = 44100, channels_ = 1;
    std::int64_t ahead_ = 0, capacity_ = 0;
    std::unique_ptr<std::int16_t[]> ring_;
    std::int64_t decoderAt_ = 0; // the feeder's: the frame the decoder gives next; -1: unknown
    std::shared_ptr<Wakeup> wakeFeeder_;

    std::atomic<std::int64_t> frames_;
    std::atomic<bool> exact_;
    std::atomic<bool> stale_{false}; // set under mutex_, read anywhere
    std::atomic<bool> held_{false};

    mutable std::mutex mutex_; // guards what follows; never held across decoding or a file call
    mutable std::condition_variable changed_;
    std::int64_t start_ = 0, end_ = 0, never_ = kNever;
    std::int64_t floor_ = 0; // the voice reads from here on: frames from here on are never dropped
    std::uint64_t generation_ = 0;
    bool resetPending_ = false;
    bool cued_ = false;
    bool cancelled_ = false;
    // Plays that asked for a look at the file, and those the looks made answer (written under the lock).
    std::atomic<std::uint64_t> looksAsked_{0}, looksDone_{0};
    std::int64_t floorAtCheck_ = -1;
    Clock::time_point lastCheck_{};
    bool scanArrived_ = false;
    Mp3Scan scan_;

    Range known_;        // the voice's (under the mixer's lock)
    bool looked_ = true; // the voice's: known_ was learned after the look its play waits for

    std::atomic<bool> scanCancel_{false};
    std::thread scanner_;
};

// The file's part of opening a stream (every call on it): its decoder, or for a format without exact
// seeking the whole sound decoded. Neither when the file cannot be decoded.
struct OpenedFile {
    std::unique_ptr<Decoder> decoder;
    std::shared_ptr<const Pcm> whole;
};

std::shared_ptr<const Pcm> startStream(OpenedFile opened, const std::filesystem::path& path,
                                       std::shared_ptr<StreamFeeder> feeder);

OpenedFile openFile(const std::filesystem::path& path) {
    auto decoder = openDecoder(path, false);
    if (!decoder) return {};
    if (!decoder->seeksExactly()) return {nullptr, decodeAll(*decoder)};
    return {std::move(decoder), nullptr};
}

namespace {

// Why a file that could not be opened is not there to be played (one stat call).
OpenFailure whyUnopened(const std::filesystem::path& path) {
    const FileStamp stamp = stampFile(path);
    if (!stamp.exists) return OpenFailure::missing;
    return stamp.size == 0 ? OpenFailure::empty : OpenFailure::unreadable;
}

// A file opened again by the feeder in place of a stream whose file changed or could not be read. The feeder
// does the file's part, the mapping of its path included; the program thread makes the stream of it.
class FeederReopening final : public Reopening {
public:
    explicit FeederReopening(FileLocator locate) : locate_(std::move(locate)) {}

    // On the feeder's thread.
    void run() {
        const std::optional<std::filesystem::path> path = locate_ ? locate_() : std::nullopt;
        OpenedFile opened;
        OpenFailure failure = OpenFailure::missing;
        if (path) {
            opened = openFile(*path);
            failure = opened.decoder || opened.whole ? OpenFailure::none : whyUnopened(*path);
        }
        {
            std::lock_guard lock(mutex_);
            if (path) path_ = *path;
            opened_ = std::move(opened);
            failure_ = failure;
            done_ = true;
        }
        finished_.notify_all();
    }

    // Ends a wait without opening anything: the feeder is going.
    void abandon() {
        {
            std::lock_guard lock(mutex_);
            failure_ = OpenFailure::unreadable;
            done_ = true;
        }
        finished_.notify_all();
    }

    bool done() const override {
        std::lock_guard lock(mutex_);
        return done_;
    }
    void wait() const override {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [this] { return done_; });
    }
    std::shared_ptr<const Pcm> take(const std::shared_ptr<StreamFeeder>& feeder) override {
        OpenedFile opened;
        std::filesystem::path path;
        {
            std::lock_guard lock(mutex_);
            if (!done_) return nullptr;
            opened = std::move(opened_);
            path = path_;
        }
        return startStream(std::move(opened), path, feeder);
    }
    OpenFailure failure() const override {
        std::lock_guard lock(mutex_);
        return failure_;
    }

private:
    FileLocator locate_; // the feeder's
    mutable std::mutex mutex_;
    mutable std::condition_variable finished_;
    bool done_ = false;
    std::filesystem::path path_;
    OpenedFile opened_;
    OpenFailure failure_ = OpenFailure::none;
};

} // namespace

class StreamFeeder {
public:
    explicit StreamFeeder(std::chrono::milliseconds idlePeriod)
        : idlePeriod_(idlePeriod), thread_([this] { run(); }), looker_([this] { lookAtFiles(); }) {}

    ~StreamFeeder() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        lookWakeup_.wake();
        looker_.join();
        wakeup_->wake();
        thread_.join();
    }

    StreamFeeder(const StreamFeeder&) = delete;
    StreamFeeder& operator=(const StreamFeeder&) = delete;

    // What wakes the feeder: streams and their scans hold it, never the feeder itself.
    const std::shared_ptr<Wakeup>& wakeup() const { return wakeup_; }

    void add(std::shared_ptr<Stream> stream) {
        {
            std::lock_guard lock(mutex_);
            streams_.push_back(std::move(stream));
        }
        wakeup_->wake();
    }

    void wake() { wakeup_->wake(); }

    // A cancelled stream whose last owner lets go of it: the feeder's thread destroys it, closing its file,
    // whoever held it last.
    void retire(std::shared_ptr<Stream> stream) {
        {
            std::lock_guard lock(mutex_);
            retired_.push_back(std::move(stream));
        }
        wakeup_->wake();
    }
    // A play waits for a look at its file.
    void wakeLooker() { lookWakeup_.wake(); }

    std::shared_ptr<Reopening> reopen(FileLocator locate) {
        auto job = std::make_shared<FeederReopening>(std::move(locate));
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(job);
        }
        wakeup_->wake();
        return job;
    }

private:
    void run() {
        // A batch thread never preempts the thread that wakes it (the program thread, in a player call
        // under the mixer's lock, which the output thread may be waiting for); two seconds ahead, it can
        // wait its turn.
        sched_param batch{};
        pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
        std::vector<std::shared_ptr<Stream>> streams, done;
        std::vector<std::shared_ptr<FeederReopening>> jobs;
        std::vector<std::int16_t> buffer;
        std::unique_lock lock(mutex_);
        while (!stop_) {
            for (auto& stream : streams_)
                if (stream->cancelled()) done.push_back(std::move(stream));
            std::erase(streams_, nullptr);
            std::move(retired_.begin(), retired_.end(), std::back_inserter(done));
            retired_.clear();
            streams = streams_;
            jobs.swap(jobs_);
            lock.unlock();
            done.clear(); // closes their files and ends their scans, here rather than on the program thread

            // Files opened again first (a learner waits for the play), then scans (they may move what is
            // decoded), then the stream with the least decoded ahead; the files are looked at when no play
            // is waiting for its sound.
            bool worked = !jobs.empty();
            for (const auto& job : jobs)
                job->run();
            jobs.clear();
            const auto now = Clock::now();
            Stream* neediest = nullptr;
            std::int64_t least = kNever;
            bool checks = false;
            for (const auto& stream : streams) {
                const Stream::Need need = stream->need(now);
                if (need.scan) {
                    stream->takeScan();
                    worked = true;
                }
                checks = checks || need.check;
                if (need.decode && (!neediest || need.ahead < least)) {
                    neediest = stream.get();
                    least = need.ahead;
                }
            }
            if (checks && !(neediest && neediest->urgent(least))) {
                for (const auto& stream : streams)
                    if (stream->need(now).check) stream->check(now);
                worked = true;
            }
            if (neediest) {
                neediest->decodeAhead(buffer);
                worked = true;
            }
            streams.clear();

            if (!worked) wakeup_->wait(idlePeriod_);
            lock.lock();
        }
        done = std::move(streams_);
        std::move(retired_.begin(), retired_.end(), std::back_inserter(done));
        retired_.clear();
        jobs = std::move(jobs_);
        lock.unlock();
        done.clear();
        for (const auto& job : jobs)
            job->abandon();
    }

    // The looker's thread: looks at the files that plays wait for, beside the decoding, so that a play's
    // start waits for the slower of the two calls on a slow medium rather than for both.
    void lookAtFiles() {
        sched_param batch{};
        pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
        std::vector<std::shared_ptr<Stream>> streams;
        std::unique_lock lock(mutex_);
        while (!stop_) {
            streams = streams_;
            lock.unlock();
            for (const auto& stream : streams)
                if (stream && stream->wantsLook()) stream->check(Clock::now());
            streams.clear();
            lookWakeup_.wait(idlePeriod_);
            lock.lock();
        }
    }

    const std::chrono::milliseconds idlePeriod_;
    std::shared_ptr<Wakeup> wakeup_ = std::make_shared<Wakeup>();
    Wakeup lookWakeup_;
    std::mutex mutex_;
    bool stop_ = false;
    std::vector<std::shared_ptr<Stream>> streams_;
    std::vector<std::shared_ptr<Stream>> retired_; // let go of by their last owner elsewhere
    std::vector<std::shared_ptr<FeederReopening>> jobs_;
    std::thread thread_, looker_; // last: they start once everything above is made
};

namespace {

// What the voices hold: the stream shared with the feeder. Letting go of it lets go of the file, on the
// feeder's thread.
class StreamedPcm final : public Pcm {
public:
    StreamedPcm(std::shared_ptr<Stream> stream, std::shared_ptr<StreamFeeder> feeder)
        : stream_(std::move(stream)), feeder_(std::move(feeder)) {
        sampleRate = stream_->rate();
        channels = stream_->channels();
    }
    ~StreamedPcm() override {
        stream_->cancel();
        feeder_->retire(std::move(stream_));
    }

    std::int64_t frames() const override { return stream_->frames(); }
    bool lengthKnown() const override { return stream_->lengthKnown(); }
    std::int64_t exactFrames() const override { return stream_->exactFrames(); }

    void read(std::int64_t first, std::int64_t count, std::int16_t* out) const override {
        exactFrames(); // an MP3's damaged stretches are passed over once its scan has found them
        const auto width = static_cast<std::size_t>(channels);
        if (first < 0) {
            const std::int64_t before = std::min(count, -first);
            std::fill(out, out + static_cast<std::size_t>(before) * width, std::int16_t{0});
            out += static_cast<std::size_t>(before) * width;
            first += before;
            count -= before;
        }
        cue(first);
        while (count > 0) {
            // A piece at a time: the ring holds a couple of seconds.
            const std::int64_t n = std::min<std::int64_t>(count, kChunkFrames);
            waitAvailable(first, n);
            readAvailable(first, n, out);
            out += static_cast<std::size_t>(n) * width;
            first += n;
            count -= n;
        }
    }

    void cue(std::int64_t frame) const override {
        stream_->cue(frame, false);
        feeder_->wake();
    }
    void cueForPlay(std::int64_t frame) const override {
        stream_->cue(frame, true);
        feeder_->wakeLooker();
        feeder_->wake();
    }
    std::int64_t available(std::int64_t first, std::int64_t count) const override {
        return stream_->available(first, count, false);
    }
    void readAvailable(std::int64_t first, std::int64_t count, std::int16_t* out) const override {
        stream_->readAvailable(first, count, out);
    }
    void waitAvailable(std::int64_t first, std::int64_t count) const override {
        if (stream_->available(first, count, false) >= count) return;
        feeder_->wake();
        stream_->available(first, count, true);
    }
    std::int64_t soundEnd() const override { return stream_->soundEnd(); }

    bool stale() const override { return stream_->stale(); }
    bool staleNow() const override { return stream_->staleNow(); }
    void holdForReopen() const override { stream_->hold(); }

private:
    std::shared_ptr<Stream> stream_;
    std::shared_ptr<StreamFeeder> feeder_;
};

} // namespace

std::shared_ptr<StreamFeeder> makeStreamFeeder(std::chrono::milliseconds idlePeriod) {
    return std::make_shared<StreamFeeder>(idlePeriod);
}

std::shared_ptr<const Pcm> startStream(OpenedFile opened, const std::filesystem::path& path,
                                       std::shared_ptr<StreamFeeder> feeder) {
    if (opened.whole) return opened.whole;
    if (!opened.decoder) return nullptr;
    std::unique_ptr<Decoder> decoder = std::move(opened.decoder);
    const bool mp3 = isMp3(*decoder);
    std::int64_t frames = decoder->knownFrames();
    const bool exact = frames >= 0;
    if (!exact) frames = std::max<std::int64_t>(decoder->estimatedFrames(), 0);
    if (!feeder) feeder = makeStreamFeeder();
    const FileStamp stamp = decoder->stamp();
    decoder->watchForChanges();
    // An MP3's length is final once its scan is in, even when its tag gave it at once: damage changes it.
    auto stream =
        std::make_shared<Stream>(std::move(decoder), path, stamp, frames, exact && !mp3, feeder->wakeup());
    // The scan runs even when the tag gave the length: it finds the seek index and any damage (and with
    // damage, the length decoding really gives).
    if (mp3) stream->startScan();
    feeder->add(stream);
    return std::make_shared<StreamedPcm>(std::move(stream), std::move(feeder));
}

std::shared_ptr<const Pcm> openStream(const std::filesystem::path& path,
                                      std::shared_ptr<StreamFeeder> feeder) {
    return startStream(openFile(path), path, std::move(feeder));
}

std::shared_ptr<Reopening> reopenOnFeeder(FileLocator locate, StreamFeeder& feeder) {
    return feeder.reopen(std::move(locate));
}

} // namespace media::detail
