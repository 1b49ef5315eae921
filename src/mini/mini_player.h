// Form3: the mini player, a borderless strip that stays above all other windows and shows the current
// sentence of the lesson (its English words over its Chinese line). It plays each sentence `mcr` times
// with a pause of `mco` seconds between plays, then steps on by itself; after the last sentence it starts
// again at the first or, with "自动跳转下一课" ticked in the main window, goes on to the next lesson. It
// shows no buttons: the learner drags it with the left button and works it through its popup menu AR1,
// which any other button opens.
//
// Sources: mini_player.cpp (design, load, stepping, play loop, exit, mouse) and mini_player_menu.cpp
// (the menu's look and speed items and the re-layout after a font change).
#pragma once

#include "forms/forms.h"
#include "mini/strip_layout.h"

#include <optional>
#include <utility>

namespace tavrimo {

class Program;

class Form3 : public forms::Form {
public:
    explicit Form3(Program& program);

    // ---- What the learner sees
    forms::ControlArray<forms::Label> Label1{this, u"Label1"}; // 0: the template of the word labels
    forms::Label Label4{this, u"Label4"};                      // the Chinese line

    // ---- State holders outside the visible strip
    forms::CommandButton Command1{this, u"Command1"}; // forward step
    forms::CommandButton Command2{this, u"Command2"}; // step back
    forms::CommandButton Command3{this, u"Command3"}; // exit
    forms::CommandButton Command4{this, u"Command4"}; // plays the current segment
    forms::CheckBox Check1{this, u"Check1"};          // 显示中文
    forms::Label Label2{this, u"Label2"};             // the current sentence, from 1
    forms::Label Label3{this, u"Label3"};             // the number of sentences
    forms::Label Label5{this, u"Label5"};             // the tooltip's words
    forms::Label Label6{this, u"Label6"};
    forms::Label Label7{this, u"Label7"};
    forms::Label Label8{this, u"Label8"}; // "|" in the English font: the shift of a paragraph mark
    forms::Label Label9{this, u"Label9"}; // "单词" in the Chinese font: one Chinese line's height
    forms::Timer Timer1{this, u"Timer1"}; // one-shot repeat timer, started by the segment-end watchers

    // ---- The popup menu
    forms::Menu AR1{this, u"AR1"};
    forms::Menu AR2{this, u"AR2"}; // 上一句
    forms::Menu AR3{this, u"AR3"}; // 下一句 / 下一课 / 首句
    forms::Menu AR10{this, u"AR10"};
    forms::Menu AR6{this, u"AR6"}; // 朗读
    forms::Menu PlayRate{this, u"PlayRate"};
    forms::Menu NormalPlay{this, u"NormalPlay"};
    forms::Menu SlowPlay{this, u"SlowPlay"};
    forms::Menu AR9{this, u"AR9"};
    forms::Menu AR8{this, u"AR8"}; // 隐藏中文 / 显示中文
    forms::Menu AR4{this, u"AR4"}; // 播放设置
    forms::Menu AR11{this, u"AR11"};
    forms::Menu AR13{this, u"AR13"}; // 背景颜色
    forms::Menu AR12{this, u"AR12"}; // 字体颜色
    forms::Menu AR14{this, u"AR14"};
    forms::Menu ytm{this, u"ytm"};
    forms::Menu FontBig{this, u"FontBig"};
    forms::Menu FontSmall{this, u"FontSmall"};
    forms::Menu SetFont{this, u"SetFont"};
    forms::Menu EnglishFont{this, u"EnglishFont"};
    forms::Menu ChineseFont{this, u"ChineseFont"};
    forms::Menu ResetFont{this, u"ResetFont"};
    forms::Menu AR15{this, u"AR15"};
    forms::Menu AR16{this, u"AR16"}; // 界面半透明
    forms::Menu AR7{this, u"AR7"};
    forms::Menu AR5{this, u"AR5"}; // 退出

    // ---- Public variables (they outlive the strip)
    rt::Text mcr; // plays per sentence
    rt::Text mco; // pause between plays, seconds
    forms::Value LastLeft;
    forms::Value LastTop;
    float LastFontSize = 0;
    float LastChineseSize = 0;
    rt::Text LastFontName;
    rt::Text LastChineseName;

    // The exit routine: writes the strip's settings into the main window's store, halts the lesson audio,
    // keeps the strip's place and fonts and unloads it. It does not show the main window.
    void Command3_Click();

private:
    void design() override;
    void designMenu();

    // mini_player.cpp
    void Form_Load();
    void Form_Unload();
    void Command1_Click();
    void Command2_Click();
    void Command4_Click();
    void Timer1_Timer();
    void AR6_Click();
    void AR5_Click();
    void StripMouseDown(int button);
    void ShowMiniSen();
    void ShowEmptySentence();
    bool ShowRecord(int n);
    void SetForwardCaption();
    bool StartNextLesson();
    void LayOutRow(rt::TextView english);
    mini::StripScreen stripScreen() const;
    mini::MeasureCaption englishMeasure() const;
    mini::Box templateBox() const;
    std::vector<mini::TokenLabel> shownLabels() const;

    // mini_player_menu.cpp
    void wireMenu();
    void AR13_Click();
    void AR12_Click();
    void EnglishFont_Click();
    void ChineseFont_Click();
    void ResetFont_Click();
    void AR16_Click();
    void AR8_Click();
    void Check1_Click();
    void NormalPlay_Click();
    void SlowPlay_Click();
    void AR4_Click();
    void RelayoutMiniSen();
    void ApplyTranslucency();

    // ---- Module state
    int SenStartPos = 0;   // the "*" that opens the record on show
    int SenEndPos = 0;     // the "*" that closes it
    rt::Text CurRecord;    // the record on show, without its stars
    float ScreenScale = 1; // from the load on
    // The load is running: a next-lesson step it would start waits until it has returned.
    bool loading_ = false;
    // The lesson (book, lesson) where a run of next-lesson steps over lessons without sentences began;
    // the run ends when it comes round to it again.
    std::optional<std::pair<int, int>> emptyRunStart_;

    Program& program_;
};

} // namespace tavrimo
