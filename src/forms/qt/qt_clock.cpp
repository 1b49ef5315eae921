#include "forms/qt/qt_clock.h"

#include <algorithm>
#include <vector>

namespace forms::qt {

QtClock::QtClock() {
    elapsed_.start();
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { fire(); });
}

QtClock::~QtClock() {
    timer_.stop();
}

Micros QtClock::now() const {
    return elapsed_.nsecsElapsed() / 1000;
}

Clock::CallbackId QtClock::schedule(Micros delay, std::function<void()> fn) {
    const CallbackId id = next_++;
    const Micros due = now() + std::max<Micros>(0, delay);
    queue_.emplace(std::make_pair(due, id), std::move(fn));
    dueOf_.emplace(id, due);
    rearm();
    return id;
}

void QtClock::cancel(CallbackId id) {
    const auto it = dueOf_.find(id);
    if (it == dueOf_.end()) return;
    queue_.erase({it->second, id});
    dueOf_.erase(it);
    rearm();
}

void QtClock::rearm() {
    if (queue_.empty()) {
        timer_.stop();
        return;
    }
    const Micros wait = queue_.begin()->first.first - now();
    // Whole milliseconds, rounded up so that a callback never runs before it is due.
    const auto ms = static_cast<int>(std::clamp<Micros>((wait + 999) / 1000, 0, 24 * 3600 * 1000));
    timer_.start(ms);
}

void QtClock::fire() {
    // The callbacks due now, in order; those scheduled while they run wait for the next turn of the event
    // loop, so that a callback that schedules another at once cannot starve the loop.
    const Micros t = now();
    std::vector<CallbackId> due;
    for (const auto& [key, fn] : queue_) {
        if (key.first > t) break;
        due.push_back(key.second);
    }
    for (CallbackId id : due) {
        const auto it = dueOf_.find(id);
        if (it == dueOf_.end()) continue; // cancelled by an earlier callback
        const auto node = queue_.find({it->second, id});
        std::function<void()> fn = std::move(node->second);
        queue_.erase(node);
        dueOf_.erase(it);
        if (runner_)
            runner_(fn);
        else
            fn();
    }
    rearm();
}

} // namespace forms::qt
