// The program clock on the Qt event loop: time from QElapsedTimer, callbacks from one precise QTimer
// armed for the earliest due callback. Callbacks run on the GUI thread, from the event loop (also from a
// nested one, such as an open message box), in time order; callbacks due at the same time run in the
// order they were scheduled.
#pragma once

#include "forms/clock.h"

#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <map>
#include <unordered_map>

namespace forms::qt {

class QtClock final : public Clock {
public:
    // Runs one callback; the backend passes every callback through its guard (see QtBackend::deliver).
    using Runner = std::function<void(const std::function<void()>&)>;

    QtClock();
    ~QtClock() override;
    QtClock(const QtClock&) = delete;
    QtClock& operator=(const QtClock&) = delete;

    void setRunner(Runner runner) { runner_ = std::move(runner); }

    Micros now() const override;
    CallbackId schedule(Micros delay, std::function<void()> fn) override;
    void cancel(CallbackId id) override;

    // Callbacks waiting (for tests).
    size_t pending() const { return dueOf_.size(); }

private:
    void rearm();
    void fire();

    QElapsedTimer elapsed_;
    QTimer timer_;
    std::map<std::pair<Micros, CallbackId>, std::function<void()>> queue_;
    std::unordered_map<CallbackId, Micros> dueOf_;
    CallbackId next_ = 1;
    Runner runner_;
};

} // namespace forms::qt
