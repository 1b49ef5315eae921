// The window side of the sound held still from inside a control call, for the benchmarks of what the output
// callback waits for: every control call reports itself through the media layer's control probe, on the
// window thread, while the call is under way.
#pragma once

#include "media/mixer.h"

#include <functional>
#include <utility>

namespace bench {

namespace stall_detail {

class StallProbe final : public media::detail::ControlProbe {
public:
    void inside() override {
        if (call) call();
    }
    std::function<void()> call;
};

inline StallProbe& probe() {
    static StallProbe instance;
    return instance;
}

} // namespace stall_detail

// Calls `inside` on the window thread while that thread is inside a player control call (once per call),
// until uninstalled; nullptr uninstalls. Holding still in `inside` holds the window side of the sound still,
// as a preempted window thread does. Set and cleared on the window thread.
inline void setWindowStall(std::function<void()> inside) {
    media::detail::setControlProbe(nullptr);
    stall_detail::probe().call = std::move(inside);
    if (stall_detail::probe().call) media::detail::setControlProbe(&stall_detail::probe());
}

} // namespace bench
