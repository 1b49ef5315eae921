// A bounded queue between exactly two threads, one that pushes and one that pops, neither of which ever
// waits for the other: no lock, no system call, no allocation after construction. The window thread hands
// the output thread its changes through one, and the output thread hands back what it let go of through
// another.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <new>
#include <utility>

namespace media::detail {

template <typename T, std::size_t Capacity> class SpscQueue {
    static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "a power of two");

public:
    SpscQueue() = default;
    SpscQueue(const SpscQueue&) = delete;
    SpscQueue& operator=(const SpscQueue&) = delete;

    static constexpr std::size_t capacity() { return Capacity; }

    // The pushing thread only. Moves `item` into the queue; false, with `item` untouched, when it is full.
    bool push(T&& item) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - head_.load(std::memory_order_acquire) == Capacity) return false;
        slots_[tail & (Capacity - 1)] = std::move(item);
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

    // The popping thread only. Moves the oldest item into `out`, whose old value is destroyed (give an
    // empty one where destroying may free); false when the queue is empty.
    bool pop(T& out) {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) return false;
        out = std::move(slots_[head & (Capacity - 1)]);
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

    // The popping thread only: the oldest item, left in place (nullptr when empty); pop() takes it.
    T* front() {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) return nullptr;
        return &slots_[head & (Capacity - 1)];
    }

    // The pushing thread: room for at least this many pushes (more may be free by the time it pushes).
    std::size_t room() const {
        return Capacity - (tail_.load(std::memory_order_relaxed) - head_.load(std::memory_order_acquire));
    }

private:
    // Each index on a cache line of its own: the threads do not slow each other down by writing beside
    // what the other reads.
    alignas(64) std::atomic<std::size_t> head_{0}; // the popping thread's
    alignas(64) std::atomic<std::size_t> tail_{0}; // the pushing thread's
    alignas(64) std::array<T, Capacity> slots_{};
};

} // namespace media::detail
