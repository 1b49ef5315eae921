// A wake-up call for one waiting thread that any thread may make without a lock or a wait: the output
// thread wakes the feeder through it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace media::detail {

class Wakeup {
public:
    // Never blocks: one atomic exchange, and a system call only when it is the first call since the last
    // wait. A call with nobody waiting is kept for the next wait.
    void wake() {
        if (pending_.exchange(1, std::memory_order_release) == 0)
            syscall(SYS_futex, word(), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
    }

    // Returns once woken (at once for a call kept from before) or when `timeout` has passed. One thread
    // waits at a time.
    void wait(std::chrono::nanoseconds timeout) {
        if (pending_.exchange(0, std::memory_order_acquire) != 0) return;
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
        const timespec span{static_cast<time_t>(seconds.count()),
                            static_cast<long>((timeout - seconds).count())};
        // Returns at once when a call came in since the exchange (the word is no longer 0).
        syscall(SYS_futex, word(), FUTEX_WAIT_PRIVATE, 0, &span, nullptr, 0);
        pending_.exchange(0, std::memory_order_acquire);
    }

private:
    std::uint32_t* word() { return reinterpret_cast<std::uint32_t*>(&pending_); }

    static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));
    std::atomic<std::uint32_t> pending_{0};
};

} // namespace media::detail
