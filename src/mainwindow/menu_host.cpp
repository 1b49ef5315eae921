/*
 * Builds the hidden form that owns the study windows' popup menus. design() makes each top menu a
 * hidden popup with a caption and puts its items under it in menu order. It then hangs the two
 * font submenus' items under their 字体设置 items and sets the check marks the menus start with.
 */
#include "mainwindow/menu_host.h"

#include "program/program.h"

#include <initializer_list>
#include <utility>

namespace tavrimo {

namespace {

// A popup menu (hidden from any menu bar) with its items in menu order.
void designMenu(forms::Menu& menu, forms::Text caption,
                std::initializer_list<std::pair<forms::Menu*, const char16_t*>> items) {
    menu.setCaption(std::move(caption));
    menu.setVisible(false);
    for (const auto& [item, itemCaption] : items) {
        item->setParentMenu(menu);
        item->setCaption(itemCaption);
    }
}

} // namespace

Form18::Form18(Program& program) : Form(program.app(), u"Form18") {}

void Form18::design() {
    setVisible(false);

    designMenu(RightMenu, u"右键菜单", {{&NormalPlay, u"常速"}, {&SlowPlay, u"慢速"}});
    // The speed menu starts on normal speed.
    NormalPlay.setChecked(true);

    designMenu(SenSetMenu, u"句子设置",
               {{&SenRunMode, u"切换至回忆模式"},
                {&ChangeSen, u"修改句子"},
                {&SenFontSet, u"字体设置"},
                {&RecordPlay, u"录音对比"},
                {&OpenSenWrite, u"打开拼写框"}});
    // These submenu items are put under SenFontSet by hand rather than through designMenu, which
    // would give SenFontSet a new caption and hide it inside its own menu.
    for (auto [item, caption] :
         {std::pair{&SenEnglishFont, u"英文字体"}, std::pair{&SenChineseFont, u"中文字体"},
          std::pair{&SenFontLine, u"-"}, std::pair{&SenResetFont, u"恢复默认"}}) {
        item->setParentMenu(SenFontSet);
        item->setCaption(caption);
    }

    designMenu(AllSetMenu, u"全文设置",
               {{&AllPlaySet, u"播放设置"},
                {&SetFont, u"字体设置"},
                {&OpenWrite, u"打开拼写框"},
                {&ShowNum, u"显示句子序号"},
                {&WinMax, u"窗口最大化"}});
    for (auto [item, caption] : {std::pair{&EnglishFont, u"英文字体"}, std::pair{&ChineseFont, u"中文字体"},
                                 std::pair{&FontLine, u"-"}, std::pair{&ResetFont, u"恢复默认"}}) {
        item->setParentMenu(SetFont);
        item->setCaption(caption);
    }
    // Both 窗口最大化 marks start checked and stay so unless the main window's start-up finds a
    // true/false value in the full-text 窗口最大化 setting (Label10(7)).
    WinMax.setChecked(true);

    designMenu(LySetMenu, u"互译设置", {{&OpenLyWrite, u"打开拼写框"}, {&ClickMax, u"窗口最大化"}});
    ClickMax.setChecked(true);

    designMenu(WordSetMenu, u"单词浏览设置",
               {{&WordChineseLate, u"启用词义缓出"}, {&SetColor, u"设置单词标注色"}});

    designMenu(WriteSetMenu, u"听写设置",
               {{&WriteShowChinexe, u"显示中文"},
                {&ShowPicture, u"查看本句进步曲线"},
                {&LookWrite, u"查看本课听写成绩"},
                {&ClearResults, u"清除本课成绩"}});
}

} // namespace tavrimo
