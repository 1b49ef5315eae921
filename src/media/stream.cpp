// Streams and the feeder: sound files decoded ahead of where they play into a ring of decoded frames, by the
// one thread that owns every file (see feeder.h).
//
// The ring between the feeder (which writes it) and the one voice that reads it (the output thread) is
// lock-free:
// - the voice says where it reads with a cue: the frame and a number it counts up at every new reading (a
//   play, a seek, a restart), in one atomic word, and keeps a floor, the frame it reads from, in another;
// - the feeder serves the newest cue: it keeps what the ring holds when the cue falls inside it, starts the
//   ring afresh at the cue otherwise, and publishes the range it holds for that cue number; the voice reads
//   only a range published for its own cue;
// - while a cue stands the feeder only writes slots of frames below the voice's floor, which the voice
//   never reads again, and publishes the end of what it wrote after writing it.
// So neither waits for the other, and no slot is ever written while it may be read.
#include "media/decoder.h"
#include "media/feeder.h"
#include "media/wakeup.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <sched.h>

namespace media::detail {

namespace {

constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

// Frames decoded at a time: about 0.1 s, one read of the file or less for most of them.
constexpr std::int64_t kChunkFrames = 4096;

// How far ahead of its voice a stream is kept decoded. Two seconds ride out what slow storage does to a
// read now and then (a USB stick waking up, a share's round trips, a look at another file on the same
// medium) with room to spare, for about 350 kB of memory per stream.
constexpr double kAheadSeconds = 2.0;
// Decoded frames kept behind the voice: a play that starts again a little before where the voice read
// last (a repeat of a short stretch, a pause and a play) finds them without decoding again.
constexpr double kHistorySeconds = 0.5;

// The longest the feeder is waited for when it is stopped.
constexpr auto kStopWait = std::chrono::milliseconds(500);

// A cue or a floor in one word: the frame above, the cue's number in the low bits.
constexpr int kNumberBits = 24;
constexpr std::uint64_t kNumberMask = (std::uint64_t{1} << kNumberBits) - 1;
constexpr std::int64_t kLastFrame = (std::int64_t{1} << (64 - kNumberBits)) - 1;
// A cue number no cue has (numbers are counted from 1 and kept below it).
constexpr std::uint32_t kNoCue = static_cast<std::uint32_t>(kNumberMask);

std::uint64_t pack(std::int64_t frame, std::uint32_t number) {
    return (static_cast<std::uint64_t>(std::clamp<std::int64_t>(frame, 0, kLastFrame)) << kNumberBits) |
           number;
}
std::int64_t frameOf(std::uint64_t packed) {
    return static_cast<std::int64_t>(packed >> kNumberBits);
}
std::uint32_t numberOf(std::uint64_t packed) {
    return static_cast<std::uint32_t>(packed & kNumberMask);
}

// Bulk work (the scan, and the feeder, which keeps two seconds decoded ahead): a batch thread never preempts
// the thread that wakes it (the window thread), and waits its turn.
void waitYourTurn() {
    sched_param batch{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
}

// The scan of an MP3 (its seek index, damaged stretches and exact length), on a thread of its own with a
// handle of its own on the file. The thread holds nothing but this job: the stream that started it may go
// at any time (setting `cancel`), and nobody ever waits for the thread.
struct ScanJob {
    std::filesystem::path path;
    std::shared_ptr<Wakeup> wakeFeeder;
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    Mp3Scan result; // written before `done`
};

void startScan(const std::shared_ptr<ScanJob>& job) {
    std::thread([job] {
        waitYourTurn();
        Mp3Scan result = scanMp3(job->path, job->cancel);
        if (result.frames < 0 && !job->cancel) {
            // Should the scan fail, decoding the file whole on the side tells the length all the same.
            std::int64_t frames = 0;
            if (auto counter = openDecoder(job->path, true)) {
                std::vector<std::int16_t> block(static_cast<std::size_t>(kChunkFrames) * 2);
                for (std::int64_t got; !job->cancel && (got = counter->read(block.data(), kChunkFrames)) > 0;)
                    frames += got;
            }
            result.frames = frames;
        }
        if (job->cancel) return;
        job->result = std::move(result);
        job->done.store(true, std::memory_order_release);
        job->wakeFeeder->wake();
    }).detach();
}

} // namespace

// One open file and its ring of decoded frames. Made and destroyed on the feeder's thread; read by one voice.
class Stream {
public:
    Stream(std::unique_ptr<Decoder> decoder, FileLocator locate, std::filesystem::path path,
           std::int64_t frames, bool exact, std::shared_ptr<Wakeup> wakeFeeder, std::uint64_t serial,
           std::uint64_t looked)
        : decoder_(std::move(decoder)), locate_(std::move(locate)), path_(std::move(path)),
          stamp_(decoder_->stamp()), wakeFeeder_(std::move(wakeFeeder)), serial_(serial), frames_(frames),
          exact_(exact), looked_(looked), answered_(looked) {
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
        if (scan_) scan_->cancel = true;
    }

    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    int rate() const { return rate_; }
    int channels() const { return channels_; }
    std::uint64_t serial() const { return serial_; }

    // --- anywhere ---

    std::int64_t frames() const { return frames_.load(std::memory_order_acquire); }
    bool lengthKnown() const { return exact_.load(std::memory_order_acquire); }
    std::int64_t exactFrames() const {
        exact_.wait(false, std::memory_order_acquire);
        return frames();
    }
    bool lookedFor(std::uint64_t ticket) const {
        return ticket == 0 || looked_.load(std::memory_order_acquire) >= ticket;
    }
    void waitLook(std::uint64_t ticket, const std::atomic<bool>& stopped) const {
        for (;;) {
            const std::uint32_t seen = published_.load(std::memory_order_acquire);
            if (answered_.load(std::memory_order_acquire) >= ticket ||
                stopped.load(std::memory_order_acquire))
                return;
            published_.wait(seen, std::memory_order_acquire);
        }
    }
    std::int64_t cutAt() const { return cut_.load(std::memory_order_acquire); }

    // Let go of by its last reader: looks and reopenings of it are no longer wanted.
    void retire() { retired_.store(true, std::memory_order_release); }
    bool retired() const { return retired_.load(std::memory_order_acquire); }

    // --- the reader (one voice, or a test's read) ---

    void cue(std::int64_t frame) const {
        frame = std::max<std::int64_t>(frame, 0);
        // A new reading inside what the ring holds for the reading served (a sentence played again, a
        // step ahead) takes no round trip to the feeder: the floor moves there first, and what the ring
        // holds from there on is kept from then (see decodeAhead).
        if (cueNumber_ != 0 && served_.load(std::memory_order_acquire) == cueNumber_ &&
            moves_.load(std::memory_order_acquire) == movesSeen_) {
            floor_.store(pack(frame, cueNumber_), std::memory_order_seq_cst);
            if (frame >= start_.load(std::memory_order_seq_cst) &&
                frame <= end_.load(std::memory_order_acquire)) {
                wakeFeeder_->wake(); // it may decode further ahead of the floor now
                return;
            }
        }
        cueNumber_ = cueNumber_ % (kNoCue - 1) + 1;
        const std::uint64_t packed = pack(frame, cueNumber_);
        floor_.store(packed, std::memory_order_release);
        cue_.store(packed, std::memory_order_release);
        wakeFeeder_->wake();
    }

    std::int64_t available(std::int64_t first, std::int64_t count) const {
        // The frames moved under the ring (a scan found damage): read them afresh from here.
        if (const std::uint32_t moved = moves_.load(std::memory_order_acquire); moved != movesSeen_) {
            movesSeen_ = moved;
            cue(first);
            return 0;
        }
        floor_.store(pack(first, cueNumber_), std::memory_order_release);
        if (served_.load(std::memory_order_acquire) != cueNumber_) return 0;
        const std::int64_t cut = cut_.load(std::memory_order_acquire);
        if (first >= cut) return 0;
        const std::int64_t end = end_.load(std::memory_order_acquire);
        const std::int64_t never = never_.load(std::memory_order_acquire);
        count = std::min(count, cut - first);
        // The feeder hears at once of a ring running low (a ring started afresh holds nothing): it may be
        // sleeping.
        if (end < never && end - first < ahead_ / 4) wakeFeeder_->wake();
        if (first >= never || end >= never) return count; // decoded up to where the sound ends
        return std::clamp<std::int64_t>(end - first, 0, count);
    }

    void readAvailable(std::int64_t first, std::int64_t count, std::int16_t* out) const {
        const auto width = static_cast<std::size_t>(channels_);
        const std::int64_t never = never_.load(std::memory_order_acquire);
        while (count > 0) {
            if (first >= never) { // past where the sound ends
                std::fill(out, out + static_cast<std::size_t>(count) * width, std::int16_t{0});
                return;
            }
            const std::int64_t slot = first % capacity_;
            const std::int64_t n = std::min({count, capacity_ - slot, never - first});
            std::memcpy(out, ring_.get() + static_cast<std::size_t>(slot) * width,
                        static_cast<std::size_t>(n) * width * sizeof(std::int16_t));
            out += static_cast<std::size_t>(n) * width;
            first += n;
            count -= n;
        }
    }

    // Waits until the frames are decoded, or all that comes before the cut, or the feeder has stopped.
    void waitAvailable(std::int64_t first, std::int64_t count, const std::atomic<bool>& stopped) const {
        for (;;) {
            const std::uint32_t seen = published_.load(std::memory_order_acquire);
            const std::int64_t got = available(first, count);
            if (got >= count || first + got >= cutAt() || stopped.load(std::memory_order_acquire)) return;
            wakeFeeder_->wake();
            published_.wait(seen, std::memory_order_acquire);
        }
    }

    // Where the sound reads as zeros although the length goes on, as far as the reader's cue knows.
    std::int64_t soundEnd() const {
        const std::int64_t frames = this->frames();
        if (served_.load(std::memory_order_acquire) != cueNumber_) return frames;
        return std::min(frames, never_.load(std::memory_order_acquire));
    }

    // --- the feeder ---

    // Serves the newest cue: keeps what the ring holds when the cue falls inside it, starts the ring afresh
    // there otherwise, and publishes the range for the cue's number. False when there is no new cue.
    bool serve() {
        const std::uint64_t cue = cue_.load(std::memory_order_acquire);
        if (numberOf(cue) == 0 || numberOf(cue) == served_.load(std::memory_order_relaxed)) return false;
        const std::int64_t frame = frameOf(cue);
        if (staleRange_ || frame < start_.load(std::memory_order_relaxed) ||
            frame > end_.load(std::memory_order_relaxed)) {
            start_.store(frame, std::memory_order_relaxed);
            end_.store(frame, std::memory_order_relaxed);
            never_.store(kNever, std::memory_order_relaxed);
            staleRange_ = false;
            // Nothing more comes of a file that changed: what the ring held was all there was.
            if (stale_) cut_.store(std::min(cutAt(), frame), std::memory_order_release);
        }
        servedFrame_ = frame;
        served_.store(numberOf(cue), std::memory_order_release);
        publish();
        return true;
    }

    // True when there is a cue to decode ahead of, and room ahead of the reader (the least decoded
    // ahead goes first: `ahead`).
    bool wantsDecoding(std::int64_t& ahead) const {
        if (!decoder_ || stale_ || staleRange_ || served_.load(std::memory_order_relaxed) == kNoCue)
            return false;
        const std::int64_t end = end_.load(std::memory_order_relaxed);
        if (end >= never_.load(std::memory_order_relaxed) || end >= decodeLimit()) return false;
        ahead = end - readerFloor();
        return true;
    }

    // Decodes the next chunk ahead of the reader into the ring. False when the file was found changed or
    // unreadable (nothing more is decoded from it then). `buffer` is the feeder's own.
    bool decodeAhead(std::vector<std::int16_t>& buffer) {
        const std::int64_t at = end_.load(std::memory_order_relaxed);
        const std::int64_t count = std::min(kChunkFrames, decodeLimit() - at);
        if (count <= 0) return true;
        bool refused = false;
        std::int64_t got = 0;
        if (decoderAt_ != at) {
            decoderAt_ = decoder_->seek(at) ? at : -1;
            refused = decoderAt_ < 0;
        }
        if (!refused) {
            buffer.resize(static_cast<std::size_t>(count * channels_));
            got = std::max<std::int64_t>(decoder_->read(buffer.data(), count), 0);
            decoderAt_ += got;
        }
        // A read that failed (the storage went, or the file was written over in place): what was decoded
        // before plays; after it nothing more comes of this opening of the file.
        if (decoder_->readFailed()) {
            markStale(at);
            return false;
        }
        // The frames written over are those `capacity_` before: never at or after the reader's floor. The
        // reader may move its floor down into them meanwhile (a reading from there, see cue): the new start
        // is published first, then the floor read again, and a floor below it lets the chunk go unwritten
        // (the reader saw the old start and reads those frames, or sees the new one and cues afresh).
        const std::int64_t wasStart = start_.load(std::memory_order_relaxed);
        const std::int64_t start = std::max(wasStart, at + got - capacity_);
        if (start != wasStart) {
            start_.store(start, std::memory_order_seq_cst);
            if (readerFloor() < start) {
                start_.store(wasStart, std::memory_order_seq_cst);
                decoderAt_ = -1;
                return true;
            }
        }
        const auto width = static_cast<std::size_t>(channels_);
        for (std::int64_t done = 0; done < got;) {
            const std::int64_t slot = (at + done) % capacity_;
            const std::int64_t n = std::min(got - done, capacity_ - slot);
            std::memcpy(ring_.get() + static_cast<std::size_t>(slot) * width,
                        buffer.data() + static_cast<std::size_t>(done) * width,
                        static_cast<std::size_t>(n) * width * sizeof(std::int16_t));
            done += n;
        }
        // Whatever cannot be decoded reads as silence: the end of the file, a seek the file refuses.
        if (got < count) never_.store(at + got, std::memory_order_release);
        end_.store(at + got, std::memory_order_release);
        publish();
        return true;
    }

    // Looks at the file for the play `ticket`: found as it was opened, the play may sound; otherwise
    // nothing more comes of this opening, and false.
    bool look(std::uint64_t ticket) {
        if (!stale_ && stampFile(path_) == stamp_) {
            std::uint64_t was = looked_.load(std::memory_order_relaxed);
            while (was < ticket && !looked_.compare_exchange_weak(was, ticket, std::memory_order_release))
                ;
            publish();
            return true;
        }
        markStale(end_.load(std::memory_order_relaxed));
        return false;
    }

    // The look for the play `ticket` is answered, whatever it found (and the file opened again if it
    // changed).
    void answer(std::uint64_t ticket) {
        std::uint64_t was = answered_.load(std::memory_order_relaxed);
        while (was < ticket && !answered_.compare_exchange_weak(was, ticket, std::memory_order_release))
            ;
        publish();
    }

    // The latest play that was let sound (0: none yet).
    std::uint64_t lookedTicket() const { return looked_.load(std::memory_order_acquire); }

    // Where the file is now, by the locator it was opened with (on the feeder's thread).
    std::optional<std::filesystem::path> locate() const {
        return locate_ ? locate_() : std::optional<std::filesystem::path>(path_);
    }
    const FileLocator& locator() const { return locate_; }

    // The file could not be opened again: its handle goes now, the sound's format and length stay.
    void closeFile() { decoder_.reset(); }

    // Starts the scan of an MP3.
    void startScanning() {
        scan_ = std::make_shared<ScanJob>();
        scan_->path = path_;
        scan_->wakeFeeder = wakeFeeder_;
        startScan(scan_);
    }

    // Takes in a scan that arrived: the exact length, and the seek index and damaged stretches for the
    // decoder. Frames after damage move, so what the ring holds is read afresh (the reader is told to cue
    // again; the ring is not written until it has).
    bool takeScan() {
        if (!scan_ || !scan_->done.load(std::memory_order_acquire)) return false;
        const Mp3Scan scan = std::move(scan_->result);
        scan_.reset();
        bool moved = false;
        if (scan.frames >= 0 && !stale_ && decoder_) { // a changed file's scan may be of the new one
            moved = useScan(*decoder_, scan);
            frames_.store(scan.frames, std::memory_order_release);
        }
        if (moved) {
            decoderAt_ = -1;
            staleRange_ = true;
            moves_.fetch_add(1, std::memory_order_release);
        }
        exact_.store(true, std::memory_order_release);
        exact_.notify_all();
        publish();
        return true;
    }

    // Wakes a reader that waits (a device that is not real time).
    void publish() {
        published_.fetch_add(1, std::memory_order_release);
        published_.notify_all();
    }

private:
    // The file changed or could not be read: nothing more is decoded from it (what it gives now may be
    // another recording at this one's offsets); the sound stops at `frame` at the latest.
    void markStale(std::int64_t frame) {
        stale_ = true;
        cut_.store(std::min(cutAt(), frame), std::memory_order_release);
        publish();
    }

    // The reader's floor for the cue being served.
    std::int64_t readerFloor() const {
        const std::uint64_t floor = floor_.load(std::memory_order_seq_cst);
        if (numberOf(floor) != served_.load(std::memory_order_relaxed)) return servedFrame_;
        return frameOf(floor);
    }

    // How far the feeder decodes: `ahead_` past the reader's floor, and never so far that frames at or
    // after the floor would be written over.
    std::int64_t decodeLimit() const { return readerFloor() + std::min(ahead_, capacity_); }

    // Fixed at opening.
    std::unique_ptr<Decoder> decoder_; // the feeder's
    FileLocator locate_;
    std::filesystem::path path_;
    FileStamp stamp_;
    std::shared_ptr<Wakeup> wakeFeeder_;
    std::uint64_t serial_;
    int rate_ = 44100, channels_ = 1;
    std::int64_t ahead_ = 0, capacity_ = 0;
    std::unique_ptr<std::int16_t[]> ring_;

    // The feeder's own.
    std::int64_t decoderAt_ = 0; // the frame the decoder gives next; -1: unknown
    std::int64_t servedFrame_ = 0;
    bool stale_ = false;      // the file changed or a read failed
    bool staleRange_ = false; // the frames moved: the next cue starts the ring afresh
    std::shared_ptr<ScanJob> scan_;

    // Written by the feeder, read by the reader.
    std::atomic<std::int64_t> frames_;
    std::atomic<bool> exact_;
    std::atomic<std::uint64_t> looked_;
    std::atomic<std::uint64_t> answered_;
    std::atomic<std::uint32_t> served_{kNoCue}; // the cue whose range start_, end_, never_ give
    std::atomic<std::int64_t> start_{0}, end_{0}, never_{kNever};
    std::atomic<std::int64_t> cut_{Pcm::kNoCut};
    std::atomic<std::uint32_t> moves_{0};
    mutable std::atomic<std::uint32_t> published_{0};
    std::atomic<bool> retired_{false};

    // Written by the reader, read by the feeder.
    mutable std::atomic<std::uint64_t> cue_{0};
    mutable std::atomic<std::uint64_t> floor_{0};

    // The reader's own.
    mutable std::uint32_t cueNumber_ = 0;
    mutable std::uint32_t movesSeen_ = 0;
};

namespace {

// The file's part of opening a sound (every call on it): its decoder, or for a format without exact seeking
// the whole sound decoded; neither, and why, when it cannot be decoded.
struct OpenedFile {
    std::unique_ptr<Decoder> decoder;
    std::shared_ptr<const WholePcm> whole;
    OpenFailure failure = OpenFailure::none;
};

OpenedFile openFile(const std::optional<std::filesystem::path>& path) {
    if (!path) return {nullptr, nullptr, OpenFailure::missing};
    auto decoder = openDecoder(*path, false);
    if (!decoder) {
        // Why it is not there to be played (one stat call).
        const FileStamp stamp = stampFile(*path);
        const OpenFailure why = !stamp.exists     ? OpenFailure::missing
                                : stamp.size == 0 ? OpenFailure::empty
                                                  : OpenFailure::unreadable;
        return {nullptr, nullptr, why};
    }
    if (!decoder->seeksExactly()) return {nullptr, decodeAll(*decoder), OpenFailure::none};
    return {std::move(decoder), nullptr, OpenFailure::none};
}

} // namespace

// What the feeder's thread shares with everyone who streams through it.
class FeederState {
public:
    explicit FeederState(std::chrono::milliseconds idlePeriod) : idlePeriod_(idlePeriod) {}

    struct OpenJob {
        FileLocator locate;
        std::atomic<bool> done{false};
        std::shared_ptr<Stream> stream;
        std::shared_ptr<const WholePcm> whole;
        OpenFailure failure = OpenFailure::none;
    };
    struct LookJob {
        std::shared_ptr<Stream> stream;
        std::uint64_t ticket = 0;
    };
    struct ReopenedFile {
        std::uint64_t serial = 0, ticket = 0;
        std::shared_ptr<Stream> stream;
        std::shared_ptr<const WholePcm> whole;
        OpenFailure failure = OpenFailure::none;
    };

    const std::atomic<bool>& stopped() const { return stopped_; }

    // --- the window thread ---

    void post(std::shared_ptr<OpenJob> job) {
        {
            std::lock_guard lock(mutex_);
            opens_.push_back(std::move(job));
            ++posted_;
        }
        wakeup_->wake();
    }
    void post(LookJob job) {
        {
            std::lock_guard lock(mutex_);
            looks_.push_back(std::move(job));
            ++posted_;
        }
        wakeup_->wake();
    }
    std::vector<ReopenedFile> takeReopened() {
        std::lock_guard lock(mutex_);
        return std::exchange(reopened_, {});
    }
    bool busy() const {
        std::lock_guard lock(mutex_);
        return answered_.load(std::memory_order_acquire) < posted_;
    }
    void waitIdle() const {
        std::uint64_t posted = 0;
        {
            std::lock_guard lock(mutex_);
            posted = posted_;
        }
        for (std::uint64_t answered; (answered = answered_.load(std::memory_order_acquire)) < posted;) {
            if (stopped_.load(std::memory_order_acquire)) return;
            answered_.wait(answered, std::memory_order_acquire);
        }
    }

    // --- any thread ---

    // A stream whose last reader let go of it: closed on the feeder's thread (on the caller's once the
    // feeder has stopped: nobody else will).
    void retire(std::shared_ptr<Stream> stream) {
        stream->retire();
        {
            std::lock_guard lock(mutex_);
            if (!stopped_) {
                retired_.push_back(std::move(stream));
                stream = nullptr;
            }
        }
        wakeup_->wake();
    }

    std::uint64_t nextSerial() { return serials_.fetch_add(1, std::memory_order_relaxed) + 1; }

    // --- the feeder's thread ---

    void run();
    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wakeup_->wake();
    }
    // Waits at most `limit` for the thread to end; true when it did.
    bool waitFinished(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        return finishedChanged_.wait_for(lock, limit, [this] { return finished_; });
    }

private:
    void open(OpenJob& job);
    void look(const LookJob& job);
    void reopen(Stream& stream, std::uint64_t ticket);
    std::shared_ptr<Stream> startStream(OpenedFile& opened, const std::filesystem::path& path,
                                        FileLocator locate, std::uint64_t looked);
    void answered() {
        answered_.fetch_add(1, std::memory_order_release);
        answered_.notify_all();
    }

    const std::chrono::milliseconds idlePeriod_;
    std::shared_ptr<Wakeup> wakeup_ = std::make_shared<Wakeup>();
    std::atomic<std::uint64_t> serials_{0};

    mutable std::mutex mutex_; // guards what follows; never held across a file call
    std::vector<std::shared_ptr<OpenJob>> opens_;
    std::vector<LookJob> looks_;
    std::vector<std::shared_ptr<Stream>> retired_;
    std::vector<ReopenedFile> reopened_;
    std::uint64_t posted_ = 0;
    bool stopping_ = false;
    bool finished_ = false;
    std::condition_variable finishedChanged_;
    std::atomic<bool> stopped_{false};
    std::atomic<std::uint64_t> answered_;

    std::vector<std::shared_ptr<Stream>> streams_; // the feeder's: every stream open
};

std::shared_ptr<Stream> FeederState::startStream(OpenedFile& opened, const std::filesystem::path& path,
                                                 FileLocator locate, std::uint64_t looked) {
    std::unique_ptr<Decoder> decoder = std::move(opened.decoder);
    const bool mp3 = isMp3(*decoder);
    std::int64_t frames = decoder->knownFrames();
    const bool exact = frames >= 0;
    if (!exact) frames = std::max<std::int64_t>(decoder->estimatedFrames(), 0);
    decoder->watchForChanges();
    // An MP3's length is final once its scan is in, even when its tag gave it at once: damage changes it.
    auto stream = std::make_shared<Stream>(std::move(decoder), std::move(locate), path, frames, exact && !mp3,
                                           wakeup_, nextSerial(), looked);
    // The scan runs even when the tag gave the length: it finds the seek index and any damage (and with
    // damage, the length decoding really gives).
    if (mp3) stream->startScanning();
    streams_.push_back(stream);
    return stream;
}

void FeederState::open(OpenJob& job) {
    const std::optional<std::filesystem::path> path = job.locate ? job.locate() : std::nullopt;
    OpenedFile opened = openFile(path);
    job.failure = opened.failure;
    job.whole = std::move(opened.whole);
    if (opened.decoder) job.stream = startStream(opened, *path, std::move(job.locate), 0);
    job.locate = nullptr; // what it captured goes here, on the feeder's thread
}

void FeederState::look(const LookJob& job) {
    Stream& stream = *job.stream;
    if (!stream.retired() && !stream.look(job.ticket)) reopen(stream, job.ticket);
    stream.answer(job.ticket);
}

// Opens the file of `stream` again by its locator for the play `ticket`, and hands the outcome to the
// window thread. A file that cannot be opened lets go of the old handle.
void FeederState::reopen(Stream& stream, std::uint64_t ticket) {
    const std::optional<std::filesystem::path> path = stream.locate();
    OpenedFile opened = openFile(path);
    ReopenedFile reopened{stream.serial(), ticket, nullptr, std::move(opened.whole), opened.failure};
    if (opened.decoder) {
        reopened.stream = startStream(opened, *path, stream.locator(), ticket);
    } else if (!reopened.whole) {
        stream.closeFile();
    }
    std::lock_guard lock(mutex_);
    reopened_.push_back(std::move(reopened));
}

void FeederState::run() {
    waitYourTurn();
    std::vector<std::shared_ptr<OpenJob>> opens;
    std::vector<LookJob> looks;
    std::vector<std::shared_ptr<Stream>> done;
    std::vector<std::int16_t> buffer;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            opens.swap(opens_);
            looks.swap(looks_);
            done.swap(retired_);
        }
        // Files to open first (the window thread waits for them), then the cues (no call on a file), the
        // looks a play waits for, the files let go of, the scans that came in, and the stream with the
        // least decoded ahead.
        bool worked = !opens.empty() || !looks.empty() || !done.empty();
        for (const auto& job : opens) {
            open(*job);
            job->done.store(true, std::memory_order_release);
            job->done.notify_all();
            answered();
        }
        opens.clear();
        for (const auto& stream : streams_)
            worked = stream->serve() || worked;
        for (const LookJob& job : looks) {
            look(job);
            answered();
        }
        looks.clear();
        if (!done.empty()) {
            std::erase_if(streams_, [&](const std::shared_ptr<Stream>& s) {
                return std::find(done.begin(), done.end(), s) != done.end();
            });
            done.clear(); // closes their files, here
        }
        Stream* neediest = nullptr;
        std::int64_t least = kNever;
        for (const auto& stream : streams_) {
            worked = stream->takeScan() || worked;
            std::int64_t ahead = 0;
            if (stream->wantsDecoding(ahead) && ahead < least) {
                neediest = stream.get();
                least = ahead;
            }
        }
        if (neediest) {
            // A read that fails while a play goes on: the file is opened again at once, so that the play,
            // resting where the sound stopped, goes on in it (or is told it is gone).
            if (!neediest->decodeAhead(buffer) && neediest->lookedTicket() > 0 && !neediest->retired())
                reopen(*neediest, neediest->lookedTicket());
            worked = true;
        }
        if (!worked) wakeup_->wait(idlePeriod_);
    }
    // Stopping: every file is closed here, and whoever waits for an open is answered.
    {
        std::lock_guard lock(mutex_);
        opens.swap(opens_);
        looks.swap(looks_);
        done.swap(retired_);
        stopped_.store(true, std::memory_order_release);
    }
    looks.clear();
    streams_.clear();
    done.clear();
    for (const auto& job : opens) {
        job->failure = OpenFailure::missing;
        job->done.store(true, std::memory_order_release);
        job->done.notify_all();
    }
    answered_.fetch_add(1, std::memory_order_release); // wakes a waitIdle(), which sees stopped_
    answered_.notify_all();
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    finishedChanged_.notify_all();
}

namespace {

// What the voices hold: a stream shared with the feeder. Letting go of it lets go of the file, on the
// feeder's thread.
class StreamedPcm final : public Pcm {
public:
    StreamedPcm(std::shared_ptr<Stream> stream, std::shared_ptr<FeederState> feeder,
                std::shared_ptr<StreamFeeder> own = nullptr)
        : stream_(std::move(stream)), feeder_(std::move(feeder)), own_(std::move(own)) {
        sampleRate = stream_->rate();
        channels = stream_->channels();
    }
    ~StreamedPcm() override { feeder_->retire(std::move(stream_)); }

    const std::shared_ptr<Stream>& stream() const { return stream_; }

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
            const std::int64_t got = std::min(n, available(first, n));
            readAvailable(first, got, out);
            std::fill(out + static_cast<std::size_t>(got) * width, out + static_cast<std::size_t>(n) * width,
                      std::int16_t{0});
            out += static_cast<std::size_t>(n) * width;
            first += n;
            count -= n;
        }
    }

    void cue(std::int64_t frame) const override { stream_->cue(frame); }
    std::int64_t available(std::int64_t first, std::int64_t count) const override {
        return stream_->available(first, count);
    }
    void readAvailable(std::int64_t first, std::int64_t count, std::int16_t* out) const override {
        stream_->readAvailable(first, count, out);
    }
    void waitAvailable(std::int64_t first, std::int64_t count) const override {
        stream_->waitAvailable(first, count, feeder_->stopped());
    }
    std::int64_t soundEnd() const override { return stream_->soundEnd(); }
    std::int64_t cutAt() const override { return stream_->cutAt(); }
    bool lookedFor(std::uint64_t ticket) const override { return stream_->lookedFor(ticket); }
    void waitLook(std::uint64_t ticket) const override { stream_->waitLook(ticket, feeder_->stopped()); }
    std::uint64_t serial() const override { return stream_->serial(); }

private:
    std::shared_ptr<Stream> stream_;
    std::shared_ptr<FeederState> feeder_;
    std::shared_ptr<StreamFeeder> own_; // a feeder of its own, stopped once this goes
};

std::shared_ptr<const Pcm> soundOf(std::shared_ptr<Stream> stream, std::shared_ptr<const WholePcm> whole,
                                   const std::shared_ptr<FeederState>& feeder,
                                   std::shared_ptr<StreamFeeder> own = nullptr) {
    if (stream) return std::make_shared<StreamedPcm>(std::move(stream), feeder, std::move(own));
    return whole;
}

} // namespace

StreamFeeder::StreamFeeder(std::chrono::milliseconds idlePeriod)
    : state_(std::make_shared<FeederState>(idlePeriod)), thread_([state = state_] { state->run(); }) {}

StreamFeeder::~StreamFeeder() {
    state_->stop();
    if (state_->waitFinished(kStopWait)) {
        thread_.join();
    } else {
        thread_.detach(); // it holds its state; it ends once the call it is stuck in returns
    }
}

Opened StreamFeeder::open(FileLocator locate) {
    auto job = std::make_shared<FeederState::OpenJob>();
    job->locate = std::move(locate);
    state_->post(job);
    job->done.wait(false, std::memory_order_acquire);
    return {soundOf(std::move(job->stream), std::move(job->whole), state_), job->failure};
}

void StreamFeeder::look(const Pcm& pcm, std::uint64_t ticket) {
    const auto* streamed = dynamic_cast<const StreamedPcm*>(&pcm);
    if (!streamed || ticket == 0) return;
    state_->post(FeederState::LookJob{streamed->stream(), ticket});
}

std::vector<Reopened> StreamFeeder::takeReopened() {
    std::vector<Reopened> taken;
    for (auto& file : state_->takeReopened())
        taken.push_back(Reopened{file.serial, file.ticket,
                                 soundOf(std::move(file.stream), std::move(file.whole), state_),
                                 file.failure});
    return taken;
}

bool StreamFeeder::busy() const {
    return state_->busy();
}

void StreamFeeder::waitIdle() const {
    state_->waitIdle();
}

std::shared_ptr<const Pcm> openStream(const std::filesystem::path& path,
                                      std::shared_ptr<StreamFeeder> feeder) {
    const bool own = feeder == nullptr;
    if (own) feeder = std::make_shared<StreamFeeder>();
    auto job = std::make_shared<FeederState::OpenJob>();
    job->locate = [path]() -> std::optional<std::filesystem::path> { return path; };
    feeder->state()->post(job);
    job->done.wait(false, std::memory_order_acquire);
    return soundOf(std::move(job->stream), std::move(job->whole), feeder->state(), own ? feeder : nullptr);
}

} // namespace media::detail
