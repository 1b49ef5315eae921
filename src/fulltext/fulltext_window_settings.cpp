// Form2: the settings panel (plays, pause, automatic next sentence, new words and their colour), the
// settings menu "全文设置" with its font, number, spelling-box and maximise items, help, and the switch
// between "原文模式" and "对照模式".
#include "common/windowservices/drag_window.h"
#include "common/windowservices/study_chrome.h"
#include "fulltext/fulltext_window.h"
#include "mainwindow/dialog_host.h"
#include "mainwindow/main_window.h"
#include "mainwindow/menu_host.h"
#include "pagelayout/page_layout.h"
#include "program/program.h"
#include "runtime/convert.h"
#include "tips/tips_window.h"

#include <algorithm>

namespace tavrimo {

namespace {

constexpr float kDesignEnglishSize = 14.25f;
constexpr float kDesignChineseSize = 10.5f;

} // namespace

void Form2::wireSettings() {
    Form18& menus = program_.form18();
    // Menu items act only while the window is open: an item never opens the window by touching it.
    auto whileOpen = [this](void (Form2::*handler)()) {
        return [this, handler] {
            if (isLoaded()) (this->*handler)();
        };
    };
    menus.AllPlaySet.onClick([this] {
        if (isLoaded()) (void)Picture5.setVisible(true);
    });
    menus.EnglishFont.onClick([this] {
        if (isLoaded()) ChooseFont(true);
    });
    menus.ChineseFont.onClick([this] {
        if (isLoaded()) ChooseFont(false);
    });
    menus.ResetFont.onClick(whileOpen(&Form2::ResetFont));
    menus.OpenWrite.onClick(whileOpen(&Form2::OpenWrite_Click));
    menus.ShowNum.onClick(whileOpen(&Form2::Command12_Click));
    menus.WinMax.onClick(whileOpen(&Form2::ToggleMaximised));

    Image4.onClick([this] { (void)Picture5.setVisible(true); });
    Command3.onClick([this] {
        (void)Picture5.setVisible(false);
        (void)Picture8.setVisible(false);
        FocusKeySink();
    });
    Picture5.onMouseDown([this](int, int, float, float) { common::DragWindow(Picture5); });
    Picture5.onMouseMove([this](int, int, float, float) {
        (void)Picture8.setVisible(false);
        (void)Picture8.setTop(1100 * ScreenScale);
    });
    Label9.onMouseMove([this](int, int, float, float) {
        (void)Picture8.setTop(270 * ScreenScale);
        (void)Picture8.setVisible(true);
    });
    Label13.onMouseMove([this](int, int, float, float) { (void)Picture8.setVisible(true); });
    Label9.onMouseDown([this](int button, int, float, float) { Label9_MouseDown(button); });
    Label13.onMouseDown([this](int button, int, float, float) { Label13_MouseDown(button); });
    Check1.onClick([this] { AutoNext = Check1.Value() == forms::vbChecked; });
    // The box has its new state once the release has clicked it.
    Check3.onMouseUp([this](int, int, float, float) {
        program_.app().post([this] {
            if (isLoaded()) Check3_MouseUp();
        });
    });
    Labelcol.onClick([this] { Labelcol_Click(); });
    Command4.onClick([this] { Command4_Click(); });
    Command13.onClick([this] { (void)program_.form10().Show(); });
    Command12.onClick([this] { Command12_Click(); });
    Label10.onMouseUp([this](int index, int, int, float, float) { Label10_MouseUp(index); });
}

// ---- Plays and pause

// Left adds one play, right takes one away down to 0.
void Form2::Label9_MouseDown(int button) {
    double plays = rt::Val(Label9.Caption());
    if (button == forms::vbLeftButton)
        plays += 1;
    else if (button == forms::vbRightButton)
        plays = std::max(plays - 1, 0.0);
    else
        return;
    (void)Label9.setCaption(rt::CStr(plays));
}

// Left adds a second up to 60, right takes one away down to 0; the repeat timer takes the new pause.
void Form2::Label13_MouseDown(int button) {
    double pause = std::clamp(rt::Val(Label13.Caption()), 0.0, 60.0);
    if (button == forms::vbLeftButton)
        pause = std::min(pause + 1, 60.0);
    else if (button == forms::vbRightButton)
        pause = std::max(pause - 1, 0.0);
    (void)Label13.setCaption(rt::CStr(pause));
    RestoreRepeatInterval();
}

// ---- New words

forms::Color Form2::newWordColor() {
    return Labelcol.ForeColor();
}

// The marked word labels take `color`.
void Form2::paintMarks(forms::Color color) {
    const int last = lastLabel();
    for (int i = 1; i <= last; ++i)
        if (marks_.isMarked(i) && !isRecordLabel(i)) (void)Label1(i).setForeColor(color);
}

// "显示生词" acts on the box's state at the release: the marks take the stored colour, or the colour
// that looks black while new words are hidden.
void Form2::Check3_MouseUp() {
    if (Check3.Value() == forms::vbChecked) {
        (void)Labelcol.setForeColor(storedNewWordColor());
        (void)Labelcol.setVisible(true);
        paintMarks(Labelcol.ForeColor());
    } else {
        paintMarks(common::kMarksHidden);
        (void)Labelcol.setForeColor(common::kMarksHidden);
        (void)Labelcol.setVisible(false);
    }
}

// The colour dialog: the marks, the swatch and slot 6 take the colour chosen; a cancelled dialog
// changes nothing.
void Form2::Labelcol_Click() {
    forms::CommonDialog& dialog = program_.form17().CommonDialog1;
    if (!dialog.ShowColor()) return;
    const forms::Color color = dialog.Color();
    paintMarks(color);
    (void)Labelcol.setForeColor(color);
    (void)program_.form6().Label10(6).setCaption(rt::colorToText(color));
}

// ---- The settings menu

void Form2::Command4_Click() {
    (void)PopupMenu(program_.form18().AllSetMenu);
}

// The font items: the dialog starts from the stored size (as the learner chose it, before any screen
// scaling) and the template's font; the choice is stored and the window opens again in it.
void Form2::ChooseFont(bool english) {
    Form6& main = program_.form6();
    const int sizeSlot = english ? 8 : 10;
    const float size = common::storedFontSize(main.Label10(sizeSlot).Caption())
                           .value_or(english ? kDesignEnglishSize : kDesignChineseSize);
    forms::CommonDialog& dialog = program_.form17().CommonDialog1;
    (void)dialog.setFontSize(size);
    (void)dialog.setFontName(english ? Label1(0).FontName() : Label2(0).FontName());
    (void)dialog.setFlags(5);
    if (!dialog.ShowFont()) return;
    (void)main.Label10(sizeSlot).setCaption(rt::CStrSingle(dialog.FontSize()));
    (void)main.Label10(sizeSlot + 1).setCaption(dialog.FontName());
    ReopenForSettings();
}

void Form2::ResetFont() {
    Form6& main = program_.form6();
    (void)main.Label10(8).setCaption(rt::CStrSingle(kDesignEnglishSize));
    (void)main.Label10(9).setCaption(u"Times New Roman");
    (void)main.Label10(10).setCaption(rt::CStrSingle(kDesignChineseSize));
    (void)main.Label10(11).setCaption(u"新宋体");
    ReopenForSettings();
}

void Form2::ReopenForSettings() {
    ExitAll();
    (void)Show();
    Form6& main = program_.form6();
    main.HelpIndex = 1;
    main.SoundIndex = forms::Value(3);
}

// Sentence numbers against number icons, on every sentence of the page, stored in slot 12.
void Form2::Command12_Click() {
    Form18& menus = program_.form18();
    const bool numbers = !menus.ShowNum.Checked();
    (void)menus.ShowNum.setChecked(numbers);
    const int last = lastLabel();
    for (int i = 0; i <= last; ++i) {
        if (forms::Image* icon = Image8.at(i)) (void)icon->setVisible(!numbers);
        if (forms::Label* number = Label4.at(i)) (void)number->setVisible(numbers);
    }
    (void)program_.form6().Label10(12).setCaption(rt::BoolText(numbers));
}

// ---- Modes

// "原文模式" (0) and "对照模式" (1): the brackets mark the choice; another mode than the one in force
// stores the panel's settings, stops the sound and opens the window again in that mode.
void Form2::Label10_MouseUp(int index) {
    const bool original = index == 0;
    (void)Label10(0).setCaption(original ? u"[原文模式]" : u" 原文模式 ");
    (void)Label10(1).setCaption(original ? u" 对照模式 " : u"[对照模式]");
    const int16_t mode = static_cast<int16_t>(index + 1);
    if (StudyMode == mode) return;
    const int16_t kept = StudyMode;
    StudyMode = mode;
    StoreSettings();
    StudyMode = kept;
    StopLessonAudio();
    program_.form6().hh();
}

} // namespace tavrimo
