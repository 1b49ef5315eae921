// What the two exercise windows share besides the engine: the spinners of plays and pause, the speed
// toggle of the Alt key, the caption of the next button, and the reading of their settings slots.
#pragma once

#include "forms/forms.h"

#include <optional>

namespace tavrimo {
class Program;
}

namespace tavrimo::exercisewin {

// The plays spinner: the value read as a number (0 when it is none) changed by `delta`; a result below 1
// is written as "0". There is no upper limit.
void stepPlays(forms::Label& plays, int delta);
// The pause spinner: changed by `delta` and kept within 0 to 60 seconds; the repeat timer then waits
// the new pause (× 1000 + 10 ms).
void stepPause(forms::Label& pause, forms::Timer& repeat, int delta);
// A stored pause as the window shows it: a number beyond 0 to 60 seconds is brought inside; any other
// text stays as it is (and counts as 0).
rt::Text loadedPause(rt::TextView slot);

// A stored check state ("0", "1" or "2", as a number); nullopt for anything else (the box keeps its
// design state).
std::optional<int> storedCheckState(rt::TextView slot);

// The next button's caption for the sentence on show: "下一句" before the last sentence; at the last,
// "下一课" when the lesson goes on to the next lesson, else "首句".
const char16_t* nextButtonCaption(rt::TextView sentenceNumber, rt::TextView sentenceCount,
                                  bool autoNextLesson);

// The Alt key of an exercise window: normal and slow speed swap, with the media player engine only.
void toggleSpeed(Program& program, forms::Form& window);

} // namespace tavrimo::exercisewin
