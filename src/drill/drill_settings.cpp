/*
 * Reads, steps and clamps the drill's play spinners within each spinner's bounds, and picks how
 * long a word's reading lasts from its audio size.
 */
#include "drill/drill_settings.h"

#include "runtime/convert.h"

#include <algorithm>
#include <cmath>

namespace tavrimo::drill {

namespace {

// The buttons as the mouse events pass them.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;

} // namespace

int spinnerLeast(Spinner spinner) {
    return spinner == Spinner::WordPlays ? 1 : 0;
}

int spinnerMost(Spinner spinner) {
    return spinner == Spinner::WordPause || spinner == Spinner::SentencePause ? kLongestPause : kMostPlays;
}

int storedSpinnerValue(Spinner spinner, rt::TextView stored) {
    // Halves round to even before clamping: "2.5" reads 2, "3.5" reads 4, and a stored pause of 99
    // becomes kLongestPause.
    const double value = rt::RoundHalfEven(rt::Val(stored));
    return static_cast<int>(std::clamp(value, static_cast<double>(spinnerLeast(spinner)),
                                       static_cast<double>(spinnerMost(spinner))));
}

int spinnerStep(Spinner spinner, int value, int button) {
    int stepped = value;
    if (button == kLeftButton)
        stepped = value + 1;
    else if (button == kRightButton)
        stepped = value - 1;
    return std::clamp(stepped, spinnerLeast(spinner), spinnerMost(spinner));
}

int wordReadingInterval(std::optional<std::uintmax_t> audioBytes) {
    // A 6000-byte file gives 1300 ms; an unknown size falls in with the large files at 1600 ms.
    if (!audioBytes || *audioBytes >= 7000) return 1600;
    return *audioBytes >= 5000 ? 1300 : 1000;
}

} // namespace tavrimo::drill
