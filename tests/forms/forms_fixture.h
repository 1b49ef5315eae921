// Shared set-up of the toolkit's tests: a headless backend, an application and an input driver.
#pragma once

#include "forms/headless/headless.h"
#include "runtime/text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace formstest {

using namespace forms;

struct HeadlessTest : ::testing::Test {
    headless::HeadlessBackend backend;
    Application app{backend};
    headless::InputDriver input{app};
    std::vector<std::string> logged;

    HeadlessTest() {
        app.setLogger([this](std::string_view m) { logged.emplace_back(m); });
    }
    void advanceMs(long long ms) { backend.virtualClock().advance(ms * 1000); }
};

// A journal that handlers append to, read as one "a;b;c;" string.
struct Journal {
    std::string text;
    void add(const std::string& entry) { text += entry + ";"; }
    std::string take() { return std::exchange(text, {}); }
};

inline std::string u8(const rt::Text& t) {
    return rt::toUtf8(t);
}

} // namespace formstest
