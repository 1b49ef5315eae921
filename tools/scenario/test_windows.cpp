/*
 * Builds the toolkit's test windows on a program's application and hands them back type-erased, so
 * the caller only holds their lifetime.
 */
#include "test_windows.h"

#include "forms/headless/testwindows/test_windows.h"

namespace scenario {
namespace {

struct TestWindows {
    explicit TestWindows(forms::Application& app)
        : main(std::make_unique<forms::testwindows::MainWindow>(app)),
          menus(std::make_unique<forms::testwindows::MenuWindow>(app, *main)) {
        main->setMenus(*menus);
    }
    std::unique_ptr<forms::testwindows::MainWindow> main;
    std::unique_ptr<forms::testwindows::MenuWindow> menus;
};

} // namespace

std::shared_ptr<void> addTestWindows(tavrimo::Program& program) {
    auto windows = std::make_shared<TestWindows>(program.app());
    // Main is shown through the application's invoke rather than called directly.
    program.app().invoke([&] { windows->main->Show(); });
    return windows;
}

} // namespace scenario
