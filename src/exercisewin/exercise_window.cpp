#include "exercisewin/exercise_window.h"

#include "login/main_window.h"
#include "program/program.h"
#include "runtime/convert.h"

#include <algorithm>

namespace tavrimo::exercisewin {

void stepPlays(forms::Label& plays, int delta) {
    const double value = rt::Val(plays.Caption()) + delta;
    (void)plays.setCaption(value < 1 ? rt::Text(u"0") : rt::CStr(value));
}

void stepPause(forms::Label& pause, forms::Timer& repeat, int delta) {
    const double value = std::clamp(rt::Val(pause.Caption()) + delta, 0.0, 60.0);
    (void)pause.setCaption(rt::CStr(value));
    (void)repeat.setInterval(static_cast<int>(rt::RoundHalfEven(value * 1000 + 10)));
}

rt::Text loadedPause(rt::TextView slot) {
    if (!rt::IsNumeric(slot)) return rt::Text(slot);
    const double value = rt::Val(slot);
    if (value < 0) return u"0";
    if (value > 60) return u"60";
    return rt::Text(slot);
}

std::optional<int> storedCheckState(rt::TextView slot) {
    if (!rt::IsNumeric(slot)) return std::nullopt;
    const auto value = rt::CInt(rt::Val(slot));
    if (!value || *value < 0 || *value > 2) return std::nullopt;
    return *value;
}

const char16_t* nextButtonCaption(rt::TextView sentenceNumber, rt::TextView sentenceCount,
                                  bool autoNextLesson) {
    if (rt::Val(sentenceNumber) != rt::Val(sentenceCount)) return u"下一句";
    return autoNextLesson ? u"下一课" : u"首句";
}

// Selecting a speed option runs its own handler, which sets the rate, the speed menu's marks and the
// stored speed.
void toggleSpeed(Program& program, forms::Form& window) {
    Form6& main = program.form6();
    if (!main.Option1.Value()) {
        window.MsgBox(u"该功能仅在使用默认发音引擎时有效。", forms::vbInformation, u"提示");
        return;
    }
    if (main.Option6.Value())
        (void)main.Option7.setValue(true);
    else
        (void)main.Option6.setValue(true);
}

} // namespace tavrimo::exercisewin
