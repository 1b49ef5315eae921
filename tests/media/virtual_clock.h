// A minimal virtual clock for the media tests: time moves only in advance(), which runs due callbacks in
// time order (callbacks due at the same time in the order they were scheduled).
#pragma once

#include "forms/clock.h"

#include <map>
#include <utility>

namespace media_test {

class VirtualClock final : public forms::Clock {
public:
    forms::Micros now() const override { return now_; }

    CallbackId schedule(forms::Micros delay, std::function<void()> fn) override {
        const CallbackId id = ++lastId_;
        queue_.emplace(std::make_pair(now_ + (delay < 0 ? 0 : delay), id), std::move(fn));
        return id;
    }

    void cancel(CallbackId id) override {
        for (auto it = queue_.begin(); it != queue_.end(); ++it) {
            if (it->first.second == id) {
                queue_.erase(it);
                return;
            }
        }
    }

    // Lets `micros` pass, running every callback that falls due on the way at its own time.
    void advance(forms::Micros micros) {
        const forms::Micros until = now_ + micros;
        while (!queue_.empty() && queue_.begin()->first.first <= until) {
            auto it = queue_.begin();
            now_ = it->first.first;
            auto fn = std::move(it->second);
            queue_.erase(it);
            fn();
        }
        now_ = until;
    }

    void advanceMs(int ms) { advance(forms::Micros{ms} * 1000); }

private:
    forms::Micros now_ = 0;
    CallbackId lastId_ = 0;
    std::map<std::pair<forms::Micros, CallbackId>, std::function<void()>> queue_;
};

} // namespace media_test
