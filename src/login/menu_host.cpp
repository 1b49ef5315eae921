/*
 * Holds the popup menus that other windows show: a speed menu with normal and slow items (normal
 * checked), and two settings menus, each with one checked "窗口最大化" item. The host window itself
 * stays hidden and never appears.
 */
#include "login/menu_host.h"

#include "program/program.h"

namespace tavrimo {

Form18::Form18(Program& program) : Form(program.app(), u"Form18") {}

void Form18::design() {
    setVisible(false);
    RightMenu.setCaption(u"右键菜单");
    RightMenu.setVisible(false);
    NormalPlay.setParentMenu(RightMenu);
    NormalPlay.setCaption(u"常速");
    NormalPlay.setChecked(true);
    SlowPlay.setParentMenu(RightMenu);
    SlowPlay.setCaption(u"慢速");

    AllSetMenu.setCaption(u"设置");
    AllSetMenu.setVisible(false);
    WinMax.setParentMenu(AllSetMenu);
    WinMax.setCaption(u"窗口最大化");
    WinMax.setChecked(true);

    LySetMenu.setCaption(u"设置");
    LySetMenu.setVisible(false);
    ClickMax.setParentMenu(LySetMenu);
    ClickMax.setCaption(u"窗口最大化");
    ClickMax.setChecked(true);
}

} // namespace tavrimo
