// The display switches, the new-word colour and the fonts; recall mode's whole-sentence toggle and the
// reveal of the Chinese line.
#include "common/stored_values.h"
#include "mainwindow/dialog_host.h"
#include "mainwindow/main_window.h"
#include "mainwindow/menu_host.h"
#include "program/program.h"
#include "runtime/convert.h"
#include "sentence/sentence_rules.h"
#include "sentence/sentence_window.h"

namespace tavrimo {

namespace {

using sentence::kBlack;
using sentence::kHiddenWord;
using sentence::kNearBlack;
using sentence::kWhite;

// The font dialog shows screen fonts and a Help button.
constexpr int kFontDialogFlags = 5;

} // namespace

// A switch's picture; a picture that cannot be loaded leaves the one shown.
void Form1::showSwitch(forms::Image& image, bool on) {
    if (auto picture = LoadPicture(on ? u"\\Bitmap\\checked.bmp" : u"\\Bitmap\\unchecked.bmp"))
        (void)image.setPicture(picture.value);
}

void Form1::showChineseLine(bool shown) {
    (void)Label4.setVisible(shown);
    (void)Text2.setVisible(shown);
    (void)Label18.setVisible(shown);
    (void)Picture7.setVisible(!shown);
}

// ---- The four switches (a release of any button on the picture)

// "显示英文": browse or recall mode; the mode item names the other mode, and the sentence is laid out anew.
void Form1::Image1_MouseUp() {
    commitTypedNote();
    const bool browse = !Option1.Value();
    showSwitch(Image1, browse);
    (void)Option1.setValue(browse);
    (void)program_.form18().SenRunMode.setCaption(browse ? u"切换至回忆模式" : u"切换至浏览模式");
    mkd();
}

// The mode item does exactly what the "显示英文" switch does.
void Form1::SenRunMode_Click() {
    Image1_MouseUp();
}

// "显示中文": the Chinese line and the note, or the mask; the sentence is not laid out again.
void Form1::Image2_MouseUp() {
    const bool shown = !Option2.Value();
    showSwitch(Image2, shown);
    (void)Option2.setValue(shown);
    showChineseLine(shown);
}

// "显示生词": new words in the stored colour, or drawn like every other word.
void Form1::Image3_MouseUp() {
    commitTypedNote();
    const bool coloured = !Option3.Value();
    showSwitch(Image3, coloured);
    (void)Option3.setValue(coloured);
    if (coloured) {
        if (auto color = sentence::storedColor(slot(6).Caption())) (void)Label3.setForeColor(*color);
    } else {
        (void)Label3.setForeColor(kNearBlack);
    }
    (void)Label3.setVisible(coloured);
    (void)Line1.setVisible(coloured);
    (void)Line1.setBorderColor(Label3.ForeColor());
    mkd();
}

// "自动播放": read by the repeat timer.
void Form1::Image4_MouseUp() {
    const bool on = !Option4.Value();
    showSwitch(Image4, on);
    (void)Option4.setValue(on);
    AutoPlay = on;
}

// ---- The new-word colour: a cancelled dialog changes nothing.

void Form1::Label3_Click() {
    forms::CommonDialog& dialog = program_.form17().CommonDialog1;
    if (!dialog.ShowColor()) return;
    commitTypedNote();
    const rt::Color color = dialog.Color();
    (void)Label3.setForeColor(color);
    (void)slot(6).setCaption(rt::colorToText(color));
    (void)Line1.setBorderColor(color);
    mkd();
}

// ---- Fonts: the dialog is preset with the stored size (the size the learner chose, not the one scaled
// to the screen) and stores the size chosen; the window then opens again with it. A cancelled dialog
// changes nothing.

namespace {

bool chooseFont(forms::CommonDialog& dialog, const forms::Label& label, rt::TextView storedSize,
                float scale) {
    const float size = common::storedFontSize(storedSize).value_or(label.FontSize() / scale);
    (void)dialog.setFontName(label.FontName());
    (void)dialog.setFontSize(size);
    (void)dialog.setFlags(kFontDialogFlags);
    return dialog.ShowFont();
}

} // namespace

void Form1::SenEnglishFont_Click() {
    forms::CommonDialog& dialog = program_.form17().CommonDialog1;
    if (!chooseFont(dialog, Label1(0), slot(9).Caption(), s)) return;
    (void)slot(9).setCaption(rt::CStrSingle(dialog.FontSize()));
    (void)slot(10).setCaption(dialog.FontName());
    reopen();
}

void Form1::SenChineseFont_Click() {
    forms::CommonDialog& dialog = program_.form17().CommonDialog1;
    if (!chooseFont(dialog, Label4, slot(11).Caption(), s)) return;
    (void)slot(11).setCaption(rt::CStrSingle(dialog.FontSize()));
    (void)slot(12).setCaption(dialog.FontName());
    reopen();
}

void Form1::SenResetFont_Click() {
    forms::Label& templ = Label1(0);
    (void)templ.setFontSize(18);
    (void)templ.setFontName(u"Arial");
    (void)Label4.setFontSize(10.5f);
    (void)Label4.setFontName(u"新宋体");
    (void)slot(9).setCaption(rt::CStrSingle(templ.FontSize()));
    (void)slot(10).setCaption(templ.FontName());
    (void)slot(11).setCaption(rt::CStrSingle(Label4.FontSize()));
    (void)slot(12).setCaption(Label4.FontName());
    reopen();
}

// Closed and opened again at its start-up position, so that the new fonts apply. While Ctrl is held the
// close does nothing and the window stays as it is.
void Form1::reopen() {
    ExitSen();
    (void)Show();
    Form6& main = program_.form6();
    main.HelpIndex = 2;
    main.SoundIndex = forms::Value(1);
}

// ---- Recall mode: the whole sentence by a double-click

// The toggle waits until the double-click's own clicks on the word are over.
void Form1::Label1_DblClick() {
    if (!Option1.Value()) (void)Timer3.setEnabled(true);
}

void Form1::Timer3_Timer() {
    (void)Timer3.setEnabled(false);
    showOrHideWholeSentence();
}

// Recall mode: whether no label of the sentence is hidden.
bool Form1::noWordHidden() const {
    for (int index : Label1.indexes())
        if (index != 0 && Label1(index).BackColor() == kHiddenWord) return false;
    return true;
}

// SenShow set: every word is hidden again (the separators stay as they are); otherwise every label is
// shown, black on white.
void Form1::showOrHideWholeSentence() {
    for (int index : Label1.indexes()) {
        if (index == 0) continue;
        forms::Label& label = Label1(index);
        if (SenShow) {
            if (label.MousePointer() != forms::vbCustom) continue;
            (void)label.setBackColor(kHiddenWord);
            (void)label.setForeColor(kHiddenWord);
        } else {
            (void)label.setBackColor(kWhite);
            (void)label.setForeColor(kBlack);
        }
    }
}

// ---- The Chinese line revealed by a click on its mask, covered again by a click on it

void Form1::Label10_Click(int index) {
    if (index == 26) {
        showChineseLine(true);
        (void)Picture3.setVisible(Text2.Text().empty());
    } else if (index == 32) {
        (void)Picture11.setVisible(false);
        (void)Text1.SetFocus();
    }
}

void Form1::Label4_Click() {
    if (!Option2.Value()) showChineseLine(false);
}

} // namespace tavrimo
