// What every stand-in of a study window does, so that the main window's paths run before the window
// itself is built: its load hides the main window (as the real window's does), and a close by the window
// system runs the window's exit routine (which shows the main window again), so the learner is never
// left without a window.
#pragma once

#include "forms/forms.h"

#include <functional>

namespace tavrimo {

class Program;

// The design of a stand-in: a borderless window centred on the screen, captioned "Tavrimo".
void designStandIn(forms::Form& window);

// Wires the load and the window system's close of a stand-in. `exitRoutine` runs on such a close (the
// close itself is cancelled: the exit routine unloads the window).
void wireStandIn(forms::Form& window, Program& program, std::function<void()> exitRoutine);

} // namespace tavrimo
