// Form18, the host of the popup menus, never shown itself. It holds every settings menu of the study
// windows and the speed menu they share, with the items' design captions and check marks. The main
// window sets the check marks of the two "窗口最大化" items and of the speed menu at start-up; each
// window that pops a menu wires the Click of that menu's items to its own handlers when it is made.
#pragma once

#include "forms/forms.h"

namespace tavrimo {

class Program;

class Form18 : public forms::Form {
public:
    explicit Form18(Program& program);

    // The speed menu "右键菜单", popped by the read buttons and the pages of several windows.
    forms::Menu RightMenu{this, u"RightMenu"};
    forms::Menu NormalPlay{this, u"NormalPlay"}; // 常速
    forms::Menu SlowPlay{this, u"SlowPlay"};     // 慢速

    // The sentence window's settings menu "句子设置".
    forms::Menu SenSetMenu{this, u"SenSetMenu"};
    forms::Menu SenRunMode{this, u"SenRunMode"}; // 切换至回忆模式 / 切换至浏览模式
    forms::Menu ChangeSen{this, u"ChangeSen"};   // 修改句子
    forms::Menu SenFontSet{this, u"SenFontSet"}; // 字体设置 (submenu)
    forms::Menu SenEnglishFont{this, u"SenEnglishFont"};
    forms::Menu SenFontLine{this, u"SenFontLine"}; // separator
    forms::Menu SenChineseFont{this, u"SenChineseFont"};
    forms::Menu SenResetFont{this, u"SenResetFont"};
    forms::Menu RecordPlay{this, u"RecordPlay"};     // 录音对比
    forms::Menu OpenSenWrite{this, u"OpenSenWrite"}; // 打开拼写框 / 关闭拼写框

    // The full-text window's settings menu "全文设置".
    forms::Menu AllSetMenu{this, u"AllSetMenu"};
    forms::Menu AllPlaySet{this, u"AllPlaySet"}; // 播放设置
    forms::Menu SetFont{this, u"SetFont"};       // 字体设置 (submenu)
    forms::Menu EnglishFont{this, u"EnglishFont"};
    forms::Menu ChineseFont{this, u"ChineseFont"};
    forms::Menu FontLine{this, u"FontLine"}; // separator
    forms::Menu ResetFont{this, u"ResetFont"};
    forms::Menu OpenWrite{this, u"OpenWrite"}; // 打开拼写框 / 关闭拼写框
    forms::Menu ShowNum{this, u"ShowNum"};     // 显示句子序号
    forms::Menu WinMax{this, u"WinMax"};       // 窗口最大化

    // The translation window's settings menu "互译设置".
    forms::Menu LySetMenu{this, u"LySetMenu"};
    forms::Menu OpenLyWrite{this, u"OpenLyWrite"}; // 打开拼写框 / 关闭拼写框
    forms::Menu ClickMax{this, u"ClickMax"};       // 窗口最大化

    // The new-word drill's settings menu "单词浏览设置".
    forms::Menu WordSetMenu{this, u"WordSetMenu"};
    forms::Menu WordChineseLate{this, u"WordChineseLate"}; // 启用词义缓出 / 关闭词义缓出
    forms::Menu SetColor{this, u"SetColor"};               // 设置单词标注色

    // The dictation window's menu "听写设置".
    forms::Menu WriteSetMenu{this, u"WriteSetMenu"};
    forms::Menu WriteShowChinexe{this, u"WriteShowChinexe"}; // 显示中文 / 隐藏中文
    forms::Menu ShowPicture{this, u"ShowPicture"};           // 查看本句进步曲线
    forms::Menu LookWrite{this, u"LookWrite"};               // 查看本课听写成绩
    forms::Menu ClearResults{this, u"ClearResults"};         // 清除本课成绩

private:
    void design() override;
};

} // namespace tavrimo
