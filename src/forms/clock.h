// The program's one clock. Timers, player positions and player events all run on it, on the program
// thread: the headless backend's clock is virtual (it moves only when a test advances it, and runs due
// callbacks in time order), the Qt backend's follows the event loop.
#pragma once

#include <cstdint>
#include <functional>

namespace forms {

using Micros = std::int64_t;

class Clock {
public:
    using CallbackId = std::uint64_t;

    virtual ~Clock() = default;

    // Time since the clock started, in microseconds; never goes back.
    virtual Micros now() const = 0;

    // Runs fn once on the program thread when now() has reached now() + delay (delay >= 0). Callbacks due
    // at the same time run in the order they were scheduled. Never runs fn from inside this call.
    virtual CallbackId schedule(Micros delay, std::function<void()> fn) = 0;

    // Forgets a scheduled callback; an id that already ran or was cancelled is ignored.
    virtual void cancel(CallbackId id) = 0;
};

} // namespace forms
