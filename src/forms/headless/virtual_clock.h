// The virtual clock of the headless backend: time moves only when a test advances it.
#pragma once

#include "forms/clock.h"

#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

namespace forms::headless {

class VirtualClock final : public Clock {
public:
    Micros now() const override { return now_; }
    CallbackId schedule(Micros delay, std::function<void()> fn) override;
    void cancel(CallbackId id) override;

    // Lets `micros` of time pass: every callback due by then runs in time order (equal times in the order
    // they were scheduled), with now() at its due time; callbacks scheduled meanwhile run too when they
    // fall due within the span. now() ends at the old time + micros. May be called from inside a
    // callback (time then passes inside it; the outer advance goes on with what is left).
    void advance(Micros micros);
    // Runs what is due now (zero-delay callbacks) without moving time.
    void runDue() { advance(0); }
    // Number of callbacks waiting, and when the next one is due.
    size_t pending() const { return queue_.size(); }
    std::optional<Micros> nextDue() const;

private:
    using Key = std::pair<Micros, CallbackId>;
    Micros now_ = 0;
    CallbackId nextId_ = 1;
    std::map<Key, std::function<void()>> queue_;
    std::unordered_map<CallbackId, Micros> dueOf_;
};

} // namespace forms::headless
