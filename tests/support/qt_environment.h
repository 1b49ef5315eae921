// One QApplication for a whole GoogleTest suite, on the offscreen platform whatever the shell has.
#pragma once

#include <QApplication>
#include <gtest/gtest.h>

namespace testsupport {

class QtEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "tavrimo_qt_tests";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
    }
    void TearDown() override { delete app_; }

private:
    QApplication* app_ = nullptr;
};

// Registers the environment once per suite: a source includes this and names it in one definition.
inline const auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace testsupport
