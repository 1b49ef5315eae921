// Runs parsed scenarios: each in a fresh program instance with a fresh temporary copy of its program
// folder, on a virtual clock that starts at 0.
#pragma once

#include "script.h"
#include "session.h"

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace scenario {

struct RunnerOptions {
    std::filesystem::path sampleFolder; // `folder sample` (the default)
    std::filesystem::path scriptFolder; // relative `folder PATH` is taken from here
    // Windows added to each program instance besides the program's own (the toolkit's test window set).
    WindowSetFactory windowSet;
};

struct ScenarioResult {
    std::string name;
    bool passed = false;
    std::string failure; // "line N: expected …, got …"
};

// Runs one scenario; never throws.
ScenarioResult runScenario(const Scenario& scenario, const RunnerOptions& options);

} // namespace scenario
