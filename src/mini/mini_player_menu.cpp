// The strip menu's look and speed items: colours, fonts, the default look, translucency, the Chinese
// line and the speed; and the re-layout of the sentence on show after a font change.
#include "mainwindow/dialog_host.h"
#include "mainwindow/main_window.h"
#include "mainwindow/menu_host.h"
#include "mini/mini_player.h"
#include "mini/play_settings_dialog.h"
#include "program/program.h"
#include "runtime/convert.h"

namespace tavrimo {

namespace {

constexpr int kTranslucentAlpha = 182;
constexpr int kOpaqueAlpha = 255;
// The font dialog offers the screen fonts (and a help button).
constexpr int kScreenFontsFlags = 5;

// The slots of the mini player's block that the font items write.
constexpr int kEnglishSizeSlot = 7;
constexpr int kChineseSizeSlot = 8;
constexpr int kEnglishNameSlot = 9;
constexpr int kChineseNameSlot = 10;

// A label takes the size and the name stored in two slots. False at the first refusal.
bool takeStoredFont(forms::Label& label, const forms::Label& sizeSlot, const forms::Label& nameSlot) {
    if (!label.setFontSize(static_cast<float>(rt::Val(sizeSlot.Caption())))) return false;
    return label.setFontName(nameSlot.Caption()).isOk();
}

} // namespace

void Form3::wireMenu() {
    AR13.onClick([this] { AR13_Click(); });
    AR12.onClick([this] { AR12_Click(); });
    EnglishFont.onClick([this] { EnglishFont_Click(); });
    ChineseFont.onClick([this] { ChineseFont_Click(); });
    ResetFont.onClick([this] { ResetFont_Click(); });
    AR16.onClick([this] { AR16_Click(); });
    AR8.onClick([this] { AR8_Click(); });
    NormalPlay.onClick([this] { NormalPlay_Click(); });
    SlowPlay.onClick([this] { SlowPlay_Click(); });
    AR4.onClick([this] { AR4_Click(); });
}

// ---- Colours: a cancelled dialog changes nothing.

void Form3::AR13_Click() {
    forms::CommonDialog& dialog = program_.form17().CommonDialog1;
    if (!dialog.ShowColor()) return;
    (void)setBackColor(dialog.Color());
}

void Form3::AR12_Click() {
    forms::CommonDialog& dialog = program_.form17().CommonDialog1;
    if (!dialog.ShowColor()) return;
    forms::Label& templ = Label1(0);
    if (!templ.setForeColor(dialog.Color())) return;
    if (!Label4.setForeColor(templ.ForeColor())) return;
    for (int i : Label1.indexes())
        if (i != 0 && !Label1(i).setForeColor(templ.ForeColor())) return;
}

// ---- Fonts: the choice goes into the settings at once, and the sentence is laid out again.

void Form3::EnglishFont_Click() {
    forms::CommonDialog& dialog = program_.form17().CommonDialog1;
    forms::Label& templ = Label1(0);
    if (!dialog.setFontSize(templ.FontSize()) || !dialog.setFontName(templ.FontName()) ||
        !dialog.setFlags(kScreenFontsFlags) || !dialog.ShowFont())
        return;
    Form6& main = program_.form6();
    if (!main.Label11(kEnglishSizeSlot).setCaption(rt::CStrSingle(dialog.FontSize()))) return;
    if (!main.Label11(kEnglishNameSlot).setCaption(dialog.FontName())) return;
    if (!takeStoredFont(templ, main.Label11(kEnglishSizeSlot), main.Label11(kEnglishNameSlot))) return;
    RelayoutMiniSen();
}

void Form3::ChineseFont_Click() {
    forms::CommonDialog& dialog = program_.form17().CommonDialog1;
    if (!dialog.setFontSize(Label4.FontSize()) || !dialog.setFontName(Label4.FontName()) ||
        !dialog.setFlags(kScreenFontsFlags) || !dialog.ShowFont())
        return;
    Form6& main = program_.form6();
    if (!main.Label11(kChineseSizeSlot).setCaption(rt::CStrSingle(dialog.FontSize()))) return;
    if (!main.Label11(kChineseNameSlot).setCaption(dialog.FontName())) return;
    if (!takeStoredFont(Label4, main.Label11(kChineseSizeSlot), main.Label11(kChineseNameSlot))) return;
    RelayoutMiniSen();
}

// "恢复默认": white text on the default background, the default fonts (written to the settings);
// translucency and the Chinese line stay as they are.
void Form3::ResetFont_Click() {
    Form6& main = program_.form6();
    forms::Label& templ = Label1(0);
    (void)templ.setForeColor(mini::kDefaultTextColor);
    (void)Label4.setForeColor(mini::kDefaultTextColor);
    (void)setBackColor(mini::kDefaultBackColor);
    (void)main.Label11(kEnglishSizeSlot).setCaption(u"14.25");
    (void)main.Label11(kEnglishNameSlot).setCaption(u"Times New Roman");
    (void)takeStoredFont(templ, main.Label11(kEnglishSizeSlot), main.Label11(kEnglishNameSlot));
    (void)main.Label11(kChineseSizeSlot).setCaption(u"10.5");
    (void)main.Label11(kChineseNameSlot).setCaption(u"新宋体");
    (void)takeStoredFont(Label4, main.Label11(kChineseSizeSlot), main.Label11(kChineseNameSlot));
    RelayoutMiniSen();
}

// The labels on show laid out again in the fonts and colour of the template, as ShowMiniSen places them;
// the captions, the Chinese line's box and the playback stay as they are.
void Form3::RelayoutMiniSen() {
    const mini::StripScreen strip = stripScreen();
    forms::Label& templ = Label1(0);

    // 1. The gauges take the fonts.
    (void)Label8.setFontSize(templ.FontSize());
    (void)Label8.setFontName(templ.FontName());
    (void)Label9.setFontSize(Label4.FontSize());
    (void)Label9.setFontName(Label4.FontName());

    const mini::Box templBox = templateBox();
    std::vector<mini::TokenLabel> labels = shownLabels();
    if (labels.empty()) {
        // No words on show: only the width follows the template (never narrower than a strip can be).
        (void)setWidth(std::max(mini::rowEndWidth(templBox, strip.scale), mini::narrowestStrip(strip.scale)));
        return;
    }

    // 2. Each label in the template's font and colour, placed anew.
    const std::vector<int> indexes = Label1.indexes();
    for (int i : indexes) {
        if (i == 0) continue;
        forms::Label& label = Label1(i);
        (void)label.setFontSize(templ.FontSize());
        (void)label.setFontName(templ.FontName());
        (void)label.setForeColor(templ.ForeColor());
    }
    mini::layOutAgain(labels, templBox, englishMeasure(), strip);
    size_t k = 0;
    for (int i : indexes) {
        if (i == 0) continue;
        const mini::Box& box = labels[k++].box;
        (void)Label1(i).Move(box.left, box.top, box.width, box.height);
    }

    // 3 to 8. The strip around them.
    const mini::StripSize size = mini::sizeStrip(labels.front().box, labels.back().box, Label4.Width(),
                                                 Label4.Height(), Check1.Value() == forms::vbChecked, strip);
    (void)setWidth(size.width);
    (void)Label4.setTop(size.chineseTop);
    (void)setHeight(size.height);
}

// ---- Translucency and the Chinese line

void Form3::AR16_Click() {
    (void)AR16.setChecked(!AR16.Checked());
    ApplyTranslucency();
}

// The strip is a layered window in both states.
void Form3::ApplyTranslucency() {
    (void)setLayered(true, AR16.Checked() ? kTranslucentAlpha : kOpaqueAlpha);
}

// The caption names what the item does next; the box's click sets the strip's height.
void Form3::AR8_Click() {
    if (Check1.Value() == forms::vbUnchecked) {
        (void)Check1.setValue(forms::vbChecked);
        (void)AR8.setCaption(u"隐藏中文(&C)");
    } else {
        (void)Check1.setValue(forms::vbUnchecked);
        (void)AR8.setCaption(u"显示中文(&C)");
    }
}

// Shown: the strip ends under the Chinese line; hidden: its edge cuts the line off below the line's top.
void Form3::Check1_Click() {
    (void)setHeight(
        mini::stripHeight(Label4.Top(), Label4.Height(), Check1.Value() == forms::vbChecked, ScreenScale));
}

// ---- Speed: the main window's options hold it, for every window.

void Form3::NormalPlay_Click() {
    Form18& menus = program_.form18();
    (void)NormalPlay.setChecked(true);
    (void)SlowPlay.setChecked(false);
    (void)menus.NormalPlay.setChecked(true);
    (void)menus.SlowPlay.setChecked(false);
    Form6& main = program_.form6();
    (void)main.Option6.setValue(true);
    (void)main.Option7.setValue(false);
    if (program_.playback().setMediaPlayerRate) program_.playback().setMediaPlayerRate(1.0);
}

// Slow speed exists with the media player engine only; otherwise the learner is told and nothing changes.
void Form3::SlowPlay_Click() {
    Form6& main = program_.form6();
    if (!main.Option1.Value()) {
        MsgBox(u"该功能仅在使用默认发音引擎时有效。", forms::vbInformation, u"提示");
        return;
    }
    Form18& menus = program_.form18();
    (void)NormalPlay.setChecked(false);
    (void)SlowPlay.setChecked(true);
    (void)menus.NormalPlay.setChecked(false);
    (void)menus.SlowPlay.setChecked(true);
    (void)main.Option6.setValue(false);
    (void)main.Option7.setValue(true);
    if (program_.playback().setMediaPlayerRate) program_.playback().setMediaPlayerRate(0.5);
}

// "播放设置": the dialog opens beside the playing strip; open already, it only comes forward.
void Form3::AR4_Click() {
    (void)program_.form9().Show();
}

} // namespace tavrimo
