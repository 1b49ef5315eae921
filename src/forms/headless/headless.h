// The headless backend for tests and the scenario runner: include this (not the parts) to drive the
// forms toolkit without a screen.
#pragma once

#include "forms/forms.h"
#include "forms/headless/headless_backend.h"
#include "forms/headless/input_driver.h"
#include "forms/headless/text_metrics.h"
#include "forms/headless/virtual_clock.h"
