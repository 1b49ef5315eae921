// The forms toolkit: the one header program code includes.
//
// Windows are classes derived from forms::Form (form.h shows how one is written), their controls are
// members of the classes in controls.h, control arrays are forms::ControlArray<T> (control_array.h), and
// forms::Application (application.h) holds the windows, the focus, the modal services, the screen and the
// clock. Backends (headless/, qt/) are chosen by the application's entry and tests, never by program code.
#pragma once

#include "forms/application.h"
#include "forms/clock.h"
#include "forms/control.h"
#include "forms/control_array.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/types.h"
#include "forms/value.h"
