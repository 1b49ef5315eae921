// The feeder: the one thread that owns every streamed sound file (the lesson recordings and whatever a player
// control opens). It alone opens them, looks at them, reads and decodes them, opens them again and closes
// them; the window thread and the output thread only hand it requests and take its answers:
// - the window thread asks it to open a file (and waits for the answer, as a control's contract gives the
//   file's length and whether it can be played at once), to look at a file before a play of it may sound,
//   and takes back the files it opened again in place of ones that changed or went;
// - the output thread (through the one voice that plays a stream) says where it reads, without a lock, and
//   takes decoded frames from the stream's ring, which the feeder keeps a couple of seconds ahead.
// A stream let go of by its last owner, on whichever thread, is closed on the feeder's thread.
#pragma once

#include "media/pcm.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace media::detail {

class FeederState;

// Where a file is now on the file system (nullopt: nowhere), asked on the feeder's thread: mapping a
// program's path looks at the folders on the way.
using FileLocator = std::function<std::optional<std::filesystem::path>()>;

// A sound the feeder opened, or why there is none.
struct Opened {
    std::shared_ptr<const Pcm> pcm;
    OpenFailure failure = OpenFailure::none;
};

// A file opened again in place of a stream whose file changed or went (found by a look before a play, or by a
// read during one): the new sound, or why there is none.
struct Reopened {
    std::uint64_t serial = 0; // the stream it stands in for (Pcm::serial)
    std::uint64_t ticket = 0; // the play whose look (or read) found the change
    std::shared_ptr<const Pcm> pcm;
    OpenFailure failure = OpenFailure::none;
};

class StreamFeeder {
public:
    // `idlePeriod`: how long the thread sleeps when nobody wakes it (it is woken for every request, and by
    // the output thread when a ring runs low: the period only bounds what a lost wake-up could cost).
    explicit StreamFeeder(std::chrono::milliseconds idlePeriod = std::chrono::milliseconds(100));
    // Stops the thread. What it is doing is waited for for half a second at most: a call stuck on storage
    // that does not answer is abandoned (the thread goes on by itself until the call returns, then ends).
    ~StreamFeeder();
    StreamFeeder(const StreamFeeder&) = delete;
    StreamFeeder& operator=(const StreamFeeder&) = delete;

    // --- the window thread ---

    // Opens the file that `locate` maps on the feeder's thread and waits for the answer. Opening reads the
    // file's head only: an MP3's length comes from its encoder tag when it has one, its seek index and
    // damaged stretches from a scan that runs beside; formats without exact seeking are decoded whole.
    Opened open(FileLocator locate);
    // A play of `pcm` with this ticket is starting: the feeder looks at its file and, found as it was
    // opened, lets the play sound (Pcm::lookedFor); found changed or gone, it opens it again (by the
    // locator it was opened with) and hands the outcome to takeReopened(). Nothing for a sound not streamed.
    void look(const Pcm& pcm, std::uint64_t ticket);
    // The files opened again since the last call, oldest first.
    std::vector<Reopened> takeReopened();
    // True while a request made so far is not answered.
    bool busy() const;
    // Waits until every request made so far is answered: for a device that is not real time.
    void waitIdle() const;

    // Whoever streams through this feeder holds its state (a stream let go of is handed to it).
    const std::shared_ptr<FeederState>& state() const { return state_; }

private:
    std::shared_ptr<FeederState> state_;
    std::thread thread_;
};

// Opens `path` for streaming through `feeder` (a feeder of its own when none): the same samples on the
// same timeline as decodeFile gives. nullptr when it cannot be opened. For tests and tools.
std::shared_ptr<const Pcm> openStream(const std::filesystem::path& path,
                                      std::shared_ptr<StreamFeeder> feeder = nullptr);

} // namespace media::detail
