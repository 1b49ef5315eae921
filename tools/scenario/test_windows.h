// The forms toolkit's test window set on a program instance, for scenario files that exercise the toolkit
// itself (clicks, keys, timers, menus, message boxes) without the program's windows.
#pragma once

#include "program/program.h"

#include <memory>

namespace scenario {

// Makes the windows "Main" and "Menus" on the program's application and shows "Main". The returned
// object owns them; it must be destroyed before the program.
std::shared_ptr<void> addTestWindows(tavrimo::Program& program);

} // namespace scenario
