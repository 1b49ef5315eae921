// What the output callback waits for while the window thread is held still inside a control call, and how
// late the sound card is fed: on a loaded desktop the scheduler preempts the window thread anywhere, also
// inside a player call, and the card must not run dry meanwhile.
//
// A media player on SDL's output thread plays a 44.1 kHz lesson recording (an MP3; a 48 kHz output: a
// resampler) for 10 s. Every 200 ms the window thread makes a control call, a position poll and a volume
// change in turn, and is held still inside it for 50 ms (window_stall.h), as a preempted thread is. The
// program's event loop is this thread's: the clock follows the wall time and runs its timers in steps of
// a few milliseconds between the calls.
//
// The sound card's pace: SDL's disk driver writes to /dev/null without its own sleep, and the paced device
// (shared/paced_output.h) makes SDL's thread wait for each block's time as a sound card with a buffer of two
// blocks does: one block every period (5 ms), a block up to one period late caught up within the buffer, a
// later one heard as a gap after which the card starts again from it (the time over is lost, not caught up).
//
// Probes:
// - every render of the mixer, timed by the paced device: its time against its block's period, and how late
//   it starts against its block's time (more than one period late: a gap heard);
// - every lock the output thread takes inside a render: this program stands in for pthread's calls that
//   lock or wait (mutexes, read-write locks, spin locks, condition waits), and counts each made inside a
//   render with the wall time spent in it; waits made straight on a futex (std::atomic::wait) are not seen;
// - the output while the window thread is held: the blocks rendered meanwhile must be there and not all
//   silent (the play goes on).
// Targets: no lock waited for inside a render (none taken, or a longest wait of 0), no render over its
// period, no block more than one period late, the output sounding through every hold. All figures are wall
// time: the load average is printed with them.
//
// Run without arguments; about 15 s.
#include "media/media.h"
#include "media/sdl/sdl_device.h"
#include "media/virtual_clock.h"
#include "media/window_stall.h"
#include "runtime/text.h"
#include "shared/load_average.h"
#include "shared/long_mp3.h"
#include "shared/paced_output.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kPlay = 10s;
constexpr auto kCallGap = 200ms;
constexpr auto kHold = 50ms;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// ---------------------------------------------------------------------------------------------------
// The locks taken inside a render

// Set on the output thread for the length of each render of the mixer.
thread_local bool tInsideRender = false;

enum class LockCall { Lock, Try, Wait };

// The lock calls made inside the current render, on the thread making them.
struct LockCalls {
    long locks = 0, tries = 0, waits = 0;
    std::int64_t longestNs = 0; // the longest wall time spent in one
};
thread_local LockCalls tRenderLocks;

// The C library's definition of `name` (of `version`, where the library has an older one too).
void* nextDefinition(const char* name, const char* version = nullptr) {
    void* found = version ? dlvsym(RTLD_NEXT, name, version) : nullptr;
    return found ? found : dlsym(RTLD_NEXT, name);
}

// Runs the C library's call, found once into `real`; counted and timed when made inside a render.
template <typename... Args>
int forward(std::atomic<void*>& real, const char* name, const char* version, LockCall call, Args... args) {
    void* found = real.load(std::memory_order_relaxed);
    if (!found) {
        found = nextDefinition(name, version);
        real.store(found, std::memory_order_relaxed);
    }
    const auto fn = reinterpret_cast<int (*)(Args...)>(found);
    if (!tInsideRender) return fn(args...);
    const auto t0 = Clock::now();
    const int result = fn(args...);
    LockCalls& calls = tRenderLocks;
    ++(call == LockCall::Lock ? calls.locks : call == LockCall::Try ? calls.tries : calls.waits);
    calls.longestNs = std::max(
        calls.longestNs, std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t0).count());
    return result;
}

} // namespace

// Every thread's lock and wait calls come here first: this program's definitions stand before the C
// library's for its own code and for the libraries it loads.
extern "C" {

int pthread_mutex_lock(pthread_mutex_t* mutex) noexcept {
    static std::atomic<void*> real{nullptr};
    return forward(real, "pthread_mutex_lock", nullptr, LockCall::Lock, mutex);
}

int pthread_mutex_trylock(pthread_mutex_t* mutex) noexcept {
    static std::atomic<void*> real{nullptr};
    return forward(real, "pthread_mutex_trylock", nullptr, LockCall::Try, mutex);
}

int pthread_mutex_timedlock(pthread_mutex_t* mutex, const timespec* until) noexcept {
    static std::atomic<void*> real{nullptr};
    return forward(real, "pthread_mutex_timedlock", nullptr, LockCall::Lock, mutex, until);
}

int pthread_mutex_clocklock(pthread_mutex_t* mutex, clockid_t clock, const timespec* until) noexcept {
    static std::atomic<void*> real{nullptr};
    return forward(real, "pthread_mutex_clocklock", nullptr, LockCall::Lock, mutex, clock, until);
}

int pthread_rwlock_rdlock(pthread_rwlock_t* lock) noexcept {
    static std::atomic<void*> real{nullptr};
    return forward(real, "pthread_rwlock_rdlock", nullptr, LockCall::Lock, lock);
}

int pthread_rwlock_wrlock(pthread_rwlock_t* lock) noexcept {
    static std::atomic<void*> real{nullptr};
    return forward(real, "pthread_rwlock_wrlock", nullptr, LockCall::Lock, lock);
}

int pthread_rwlock_tryrdlock(pthread_rwlock_t* lock) noexcept {
    static std::atomic<void*> real{nullptr};
    return forward(real, "pthread_rwlock_tryrdlock", nullptr, LockCall::Try, lock);
}

int pthread_rwlock_trywrlock(pthread_rwlock_t* lock) noexcept {
    static std::atomic<void*> real{nullptr};
    return forward(real, "pthread_rwlock_trywrlock", nullptr, LockCall::Try, lock);
}

int pthread_rwlock_timedrdlock(pthread_rwlock_t* lock, const timespec* until) noexcept {
    static std::atomic<void*> real{nullptr};
    return forward(real, "pthread_rwlock_timedrdlock", nullptr, LockCall::Lock, lock, until);
}

int pthread_rwlock_timedwrlock(pthread_rwlock_t* lock, const timespec* until) noexcept {
    static std::atomic<void*> real{nullptr};
    return forward(real, "pthread_rwlock_timedwrlock", nullptr, LockCall::Lock, lock, until);
}

int pthread_rwlock_clockrdlock(pthread_rwlock_t* lock, clockid_t clock, const timespec* until) noexcept {
    static std::atomic<void*> real{nullptr};
    return forward(real, "pthread_rwlock_clockrdlock", nullptr, LockCall::Lock, lock, clock, until);
}

int pthread_rwlock_clockwrlock(pthread_rwlock_t* lock, clockid_t clock, const timespec* until) noexcept {
    static std::atomic<void*> real{nullptr};
    return forward(real, "pthread_rwlock_clockwrlock", nullptr, LockCall::Lock, lock, clock, until);
}

int pthread_spin_lock(pthread_spinlock_t* lock) noexcept {
    static std::atomic<void*> real{nullptr};
    return forward(real, "pthread_spin_lock", nullptr, LockCall::Lock, lock);
}

// The condition calls have an older version beside the current one in the C library of some machines.
int pthread_cond_wait(pthread_cond_t* cond, pthread_mutex_t* mutex) {
    static std::atomic<void*> real{nullptr};
    return forward(real, "pthread_cond_wait", "GLIBC_2.3.2", LockCall::Wait, cond, mutex);
}

int pthread_cond_timedwait(pthread_cond_t* cond, pthread_mutex_t* mutex, const timespec* until) {
    static std::atomic<void*> real{nullptr};
    return forward(real, "pthread_cond_timedwait", "GLIBC_2.3.2", LockCall::Wait, cond, mutex, until);
}

int pthread_cond_clockwait(pthread_cond_t* cond, pthread_mutex_t* mutex, clockid_t clock,
                           const timespec* until) {
    static std::atomic<void*> real{nullptr};
    return forward(real, "pthread_cond_clockwait", nullptr, LockCall::Wait, cond, mutex, clock, until);
}

} // extern "C"

namespace {

// True when a lock taken inside a library this program loads (SDL's mutex) comes through the stand-ins.
bool libraryLocksSeen() {
    SDL_mutex* mutex = SDL_CreateMutex();
    if (!mutex) return false;
    tRenderLocks = {};
    tInsideRender = true;
    SDL_LockMutex(mutex);
    SDL_UnlockMutex(mutex);
    tInsideRender = false;
    SDL_DestroyMutex(mutex);
    return tRenderLocks.locks > 0;
}

// ---------------------------------------------------------------------------------------------------
// The sound card

// One render of the mixer as the paced device saw it.
struct Block {
    Clock::time_point due;   // when the card took the block
    Clock::time_point start; // when its render began
    Clock::time_point done;
    bool silent = true;
    LockCalls locks; // taken inside the render
};

// The window thread's event loop, as far as the sound needs it: the clock follows the wall time, its timers
// running as they fall due, in steps of a couple of milliseconds.
class EventLoop {
public:
    explicit EventLoop(media_test::VirtualClock& clock) : clock_(clock), origin_(Clock::now()) {}

    void runUntil(Clock::time_point until) {
        for (;;) {
            const auto now = Clock::now();
            const auto wall = std::chrono::duration_cast<std::chrono::microseconds>(now - origin_).count();
            if (wall > clock_.now()) clock_.advance(wall - clock_.now());
            if (now >= until) return;
            std::this_thread::sleep_for(std::min<Clock::duration>(2ms, until - now));
        }
    }
    void runFor(Clock::duration span) { runUntil(Clock::now() + span); }

private:
    media_test::VirtualClock& clock_;
    Clock::time_point origin_;
};

struct Hold {
    Clock::time_point begin, end;
};

} // namespace

int main() {
    bench::useUnpacedDiskDriver();
    if (!libraryLocksSeen()) {
        std::fprintf(stderr, "the locks SDL takes do not come through this program's definitions: link it "
                             "with its symbols exported (ENABLE_EXPORTS)\n");
        return 1;
    }
    const fs::path folder =
        fs::temp_directory_path() / ("tavrimo-bench-callback-stall-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path lesson = folder / "lesson.mp3";
    if (!bench::writeSpeech(lesson, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 20)) {
        std::fprintf(stderr, "cannot write the lesson in %s\n", folder.c_str());
        return 1;
    }

    bench::BlockLog<Block> log(16384);
    std::vector<Hold> holds;
    std::string driver;
    int rate = 0, blockFrames = 0, calls = 0;
    Clock::time_point begin, end;
    {
        media_test::VirtualClock clock;
        EventLoop loop(clock);
        std::string error;
        auto sdl = media::SdlOutput::open(&error);
        if (!sdl) {
            std::fprintf(stderr, "no output: %s\n", error.c_str());
            return 1;
        }
        driver = sdl->driver();
        rate = sdl->sampleRate();
        blockFrames = sdl->blockFrames();
        // The paced device times every render and logs it with the locks taken inside.
        const auto starting = [] {
            tRenderLocks = {};
            tInsideRender = true;
        };
        const auto rendered = [&log](const bench::PacedBlock& b) {
            tInsideRender = false;
            log.append({b.due, b.start, b.end, b.silent(), tRenderLocks});
        };
        media::Media media(clock, std::make_unique<bench::PacedOutput>(
                                      std::move(sdl), bench::RunsDry::LateStart, rendered, starting));
        auto player = media::MediaPlayerControl::create(media);
        player->settings.setAutoStart(false);
        player->setURL(rt::fromUtf8(lesson.string()));
        player->controls.play();
        loop.runFor(500ms); // heard by now

        bool armed = false; // only the call made for the measure is held
        bench::setWindowStall([&] {
            if (!armed) return;
            armed = false;
            Hold hold;
            hold.begin = Clock::now();
            std::this_thread::sleep_for(kHold);
            hold.end = Clock::now();
            holds.push_back(hold);
        });
        begin = Clock::now();
        end = begin + kPlay;
        for (auto at = begin; at < end; at += kCallGap, ++calls) {
            loop.runUntil(at);
            armed = true;
            if (calls % 2 == 0) {
                (void)player->controls.currentPosition();
            } else {
                player->settings.setVolume(calls % 4 == 1 ? 90 : 100);
            }
            armed = false;
        }
        loop.runUntil(end);
        bench::setWindowStall(nullptr);
        player->controls.stop();
    } // the output stops with the Media

    if (holds.empty()) {
        std::fprintf(stderr, "the window thread was never held: the control calls do not reach the stall\n");
        return 1;
    }
    const auto period = std::chrono::nanoseconds(std::int64_t{blockFrames} * 1'000'000'000 / rate);
    const std::size_t count = log.size();
    long renders = 0, overPeriod = 0, late = 0;
    Clock::duration worstRender{}, worstLate{};
    LockCalls locks;
    for (std::size_t i = 0; i < count; ++i) {
        const Block& b = log[i];
        if (b.start < begin || b.start >= end) continue;
        ++renders;
        worstRender = std::max(worstRender, b.done - b.start);
        worstLate = std::max(worstLate, b.start - b.due);
        if (b.done - b.start > period) ++overPeriod;
        if (b.start - b.due > period) ++late;
        locks.locks += b.locks.locks;
        locks.tries += b.locks.tries;
        locks.waits += b.locks.waits;
        locks.longestNs = std::max(locks.longestNs, b.locks.longestNs);
    }
    // A hold is sounded through when the blocks rendered meanwhile are what the card takes in that time (less
    // what its buffer covers) and none of them is silent.
    long heldBlocks = 0, cardBlocks = 0, soundedThrough = 0;
    for (const Hold& hold : holds) {
        long blocks = 0;
        bool silence = false;
        for (std::size_t i = 0; i < count; ++i) {
            const Block& b = log[i];
            if (b.done < hold.begin || b.done >= hold.end) continue;
            ++blocks;
            silence = silence || b.silent;
        }
        const long card = static_cast<long>((hold.end - hold.begin) / period);
        heldBlocks += blocks;
        cardBlocks += card;
        if (!silence && blocks >= card - bench::kCardBufferBlocks) ++soundedThrough;
    }

    std::printf("load average %s on %u cores; SDL driver %s, %d Hz in blocks of %d frames (%.1f ms)\n",
                bench::loadAverage().c_str(), std::thread::hardware_concurrency(), driver.c_str(), rate,
                blockFrames, ms(period));
    std::printf("The output callback over %.0f s of a 44.1 kHz lesson playing, the window thread held still "
                "for %.0f ms inside a control call every %.0f ms (%zu holds in %d calls)\n\n",
                ms(kPlay) / 1000, ms(kHold), ms(kCallGap), holds.size(), calls);
    std::printf("| measure | figure | target |\n|---|---|---|\n");
    std::printf("| renders, of what a card takes | %ld of %ld | all |\n", renders,
                static_cast<long>((end - begin) / period));
    std::printf("| renders over their period | %ld | 0 |\n", overPeriod);
    std::printf("| worst render (ms) | %.3f | under %.1f |\n", ms(worstRender), ms(period));
    std::printf("| renders late by more than a block | %ld | 0 |\n", late);
    std::printf("| worst lateness (ms) | %.3f | under %.1f |\n", ms(worstLate), ms(period));
    std::printf("| lock calls inside render: locks / tries / condition waits | %ld / %ld / %ld | none waited "
                "for |\n",
                locks.locks, locks.tries, locks.waits);
    std::printf("| longest wait in one (ms) | %.3f | 0 |\n", static_cast<double>(locks.longestNs) / 1e6);
    std::printf("| blocks rendered while held, of what a card takes | %ld of %ld | all |\n", heldBlocks,
                cardBlocks);
    std::printf("| holds the output sounded through (no block missing or silent) | %ld of %zu | all |\n",
                soundedThrough, holds.size());
    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
}
