// Form18, the host of the popup menus, never shown itself. The main window sets the check marks of the
// two "窗口最大化" items and of the speed menu at start-up; the windows that pop the menus add the rest.
#pragma once

#include "forms/forms.h"

namespace tavrimo {

class Program;

class Form18 : public forms::Form {
public:
    explicit Form18(Program& program);

    forms::Menu RightMenu{this, u"RightMenu"}; // the speed menu "右键菜单"
    forms::Menu NormalPlay{this, u"NormalPlay"};
    forms::Menu SlowPlay{this, u"SlowPlay"};
    forms::Menu AllSetMenu{this, u"AllSetMenu"}; // the full-text window's settings menu
    forms::Menu WinMax{this, u"WinMax"};
    forms::Menu LySetMenu{this, u"LySetMenu"}; // the translation window's settings menu
    forms::Menu ClickMax{this, u"ClickMax"};

private:
    void design() override;
};

} // namespace tavrimo
