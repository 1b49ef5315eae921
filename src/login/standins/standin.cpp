#include "login/standins/standin.h"

#include "login/main_window.h"
#include "program/program.h"

namespace tavrimo {

void designStandIn(forms::Form& window) {
    window.setCaption(u"Tavrimo");
    window.setBorderStyle(0);
    window.setStartUpPosition(forms::vbStartUpScreen);
    window.setWidth(12000);
    window.setHeight(9000);
}

void wireStandIn(forms::Form& window, Program& program, std::function<void()> exitRoutine) {
    // `program` is captured by reference, so it must outlive the window.
    window.onLoad([&program] { program.form6().setVisible(false); });
    window.onQueryUnload([&window, exit = std::move(exitRoutine)](int& cancel, int unloadMode) {
        if (unloadMode != forms::vbFormControlMenu) return;
        cancel = 1;
        window.app().invoke(exit);
    });
}

} // namespace tavrimo
