/*
 * Turns stored setting texts into values held to fixed ranges: each reader clamps an out-of-range
 * number or falls back to a fixed value.
 */
#include "common/stored_values.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace common {

double pauseSeconds(rt::TextView pause) {
    return std::clamp(rt::Val(pause), 0.0, static_cast<double>(kLongestPause));
}

int repeatIntervalFor(double seconds) {
    const double held = std::clamp(seconds, 0.0, static_cast<double>(kLongestPause));
    // Clamped first, then 1000 ms per second plus 10: 2.5 s gives 2510 ms, and 75 s is held to 60
    // s and gives 60,010 ms.
    return static_cast<int>(rt::RoundHalfEven(held * 1000 + 10));
}

int repeatInterval(rt::TextView pause) {
    return repeatIntervalFor(pauseSeconds(pause));
}

rt::Text storedPause(rt::TextView stored) {
    if (!rt::IsNumeric(stored)) return rt::Text(stored);
    const double pause = rt::Val(stored);
    // A number already in range is returned as stored, keeping its spelling; only an out-of-range
    // one is rewritten: "-3" gives "0", "90" gives "60".
    if (pause >= 0 && pause <= kLongestPause) return rt::Text(stored);
    return rt::CStr(std::clamp(pause, 0.0, static_cast<double>(kLongestPause)));
}

std::optional<float> storedFontSize(rt::TextView size) {
    if (!rt::IsNumeric(size)) return std::nullopt;
    const double points = rt::Val(size);
    // Written as !(points > 0) so that a NaN is refused too.
    if (!(points > 0) || points > 2048) return std::nullopt;
    return static_cast<float>(points);
}

rt::Color storedNewWordColor(rt::TextView stored) {
    const double value = rt::RoundHalfEven(rt::Val(stored));
    if (value < 0 || value > 0xFFFFFF) return 0;
    return static_cast<rt::Color>(value);
}

int storedPosition(rt::TextView stored) {
    if (!rt::IsNumeric(stored)) return 1;
    const double value = rt::Val(stored);
    // The negated test also refuses NaN; "2.5" fails the floor test and gives 1.
    if (!(value >= 1) || value != std::floor(value)) return 1;
    // Checked before the cast, since casting a double beyond int's range is undefined.
    if (value >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

} // namespace common
