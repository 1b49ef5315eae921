// The machine's load, printed beside wall-time figures: on a busy machine they show its load too.
#pragma once

#include <fstream>
#include <string>

namespace bench {

// The load average over the last minute, as the system gives it (empty where it gives none).
inline std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string load;
    in >> load;
    return load;
}

} // namespace bench
