/*
 * Keeps pending callbacks in a map ordered by (due time, id), plus a map from id to due time so
 * cancel can rebuild the key. advance takes entries off the front in key order and sets now to
 * each one's due time before calling it.
 */
#include "forms/headless/virtual_clock.h"

#include <algorithm>

namespace forms::headless {

Clock::CallbackId VirtualClock::schedule(Micros delay, std::function<void()> fn) {
    // Ids only increase, so callbacks with equal due times run in the order they were scheduled.
    const CallbackId id = nextId_++;
    // A negative delay counts as zero, so the callback is due at the current time.
    const Micros due = now_ + std::max<Micros>(delay, 0);
    queue_.emplace(Key{due, id}, std::move(fn));
    dueOf_.emplace(id, due);
    return id;
}

void VirtualClock::cancel(CallbackId id) {
    const auto it = dueOf_.find(id);
    // An unknown id, or one that has already run or been cancelled, is ignored.
    if (it == dueOf_.end()) return;
    queue_.erase(Key{it->second, id});
    dueOf_.erase(it);
}

void VirtualClock::advance(Micros micros) {
    const Micros target = now_ + std::max<Micros>(micros, 0);
    while (!queue_.empty()) {
        auto first = queue_.begin();
        if (first->first.first > target) break;
        const Micros due = first->first.first;
        // The callback is moved out and its entries erased before it runs, so it may schedule,
        // cancel or advance again without invalidating the iterator; cancelling its own id then
        // does nothing.
        std::function<void()> fn = std::move(first->second);
        dueOf_.erase(first->first.second);
        queue_.erase(first);
        // The max keeps time from going back when a nested advance has already moved now_ beyond
        // this due time.
        now_ = std::max(now_, due);
        fn();
    }
    now_ = std::max(now_, target);
}

std::optional<Micros> VirtualClock::nextDue() const {
    if (queue_.empty()) return std::nullopt;
    return queue_.begin()->first.first;
}

} // namespace forms::headless
