#include "mini/play_settings_dialog.h"

#include "common/windowservices/drag_window.h"
#include "common/windowservices/scale_to_dpi.h"
#include "common/windowservices/window_design.h"
#include "mini/mini_player.h"
#include "program/program.h"
#include "runtime/convert.h"

namespace tavrimo {

namespace {

using common::useFont;

// A bar takes a stored value when it is a number that rounds into the bar's range; anything else leaves
// the bar where it is while its label shows the stored text.
void takeStoredValue(forms::HScrollBar& bar, rt::TextView stored) {
    if (!rt::IsNumeric(stored)) return;
    if (auto value = rt::CInt(rt::Val(stored))) (void)bar.setValue(*value);
}

} // namespace

Form9::Form9(Program& program) : Form(program.app(), u"Form9"), program_(program) {
    onLoad([this] { Form_Load(); });
    onMouseDown([this](int, int, float, float) { common::DragWindow(*this); });
    HScroll1.onChange([this] { HScroll1_Change(); });
    HScroll2.onChange([this] { HScroll2_Change(); });
    Command2.onClick([this] { Command2_Click(); });
    Command1.onClick([this](int index) { Command1_Click(index); });
    variable(u"ScreenScale", ScreenScale);
}

void Form9::design() {
    setShowInTaskbar(false);
    common::designSkinnedWindow(*this, 5340, 3330);
    // Its load places it under the strip.
    setStartUpPosition(forms::vbStartUpManual);
    setCaption(u"设置");

    // "间隔" is one line high (195), and each value is centred in a box that holds "100" and ends where its
    // unit begins, so that no value runs into "次" or "秒" (a single digit stands about where the design
    // puts it).
    const struct {
        forms::Label* label;
        float left, top, width, height;
        const char16_t* caption;
    } labels[] = {
        {&Label5, 120, 120, 780, 180, u"播放设置"}, {&Label1, 360, 1140, 435, 285, u"朗读"},
        {&Label3, 4500, 1140, 300, 195, u"1"},      {&Label6, 4800, 1140, 225, 255, u"次"},
        {&Label2, 360, 2010, 465, 195, u"间隔"},    {&Label4, 4500, 1980, 300, 225, u"0"},
        {&Label7, 4800, 1980, 255, 195, u"秒"},
    };
    for (const auto& l : labels) {
        l.label->Move(l.left, l.top, l.width, l.height);
        l.label->setBackStyle(0);
        useFont(*l.label);
        l.label->setForeColor(rt::RGB(0, 0, 0));
        l.label->setCaption(l.caption);
    }
    Label5.setFontBold(true);
    Label5.setAutoSize(true);
    Label3.setAlignment(2);
    Label4.setAlignment(2);

    const struct {
        forms::HScrollBar* bar;
        float top;
        int max, largeChange;
    } bars[] = {{&HScroll1, 1095, 100, 5}, {&HScroll2, 1935, 60, 3}};
    for (const auto& b : bars) {
        b.bar->Move(855, b.top, 3540, 285);
        b.bar->setMin(0);
        b.bar->setMax(b.max);
        b.bar->setSmallChange(1);
        b.bar->setLargeChange(b.largeChange);
    }

    forms::CommandButton& cancel = Command1.design(0);
    forms::CommandButton& close = Command1.design(1);
    const common::ButtonDesign buttons[] = {
        {&Command2, 1110, 2670, 1260, 360, u"确定"},
        {&cancel, 2850, 2670, 1260, 360, u"取消"},
        {&close, 4920, 50, 285, 285, u"", u"\\skin\\buttons\\close.png"},
    };
    common::designButtons(*this, buttons);
    useFont(close, u"宋体");
}

// Opening: under the strip's left edge, 900 twips below its top, with the strip's plays and pause.
void Form9::Form_Load() {
    // 1.
    ScreenScale = common::ScaleToDpi(*this);
    // 2.
    Form3& strip = program_.form3();
    (void)setTop(strip.Top() + 900 * ScreenScale);
    (void)setLeft(strip.Left());
    // 3.
    (void)Label3.setCaption(strip.mcr);
    (void)Label4.setCaption(strip.mco);
    // 4. A bar whose value changes shows it in its label.
    takeStoredValue(HScroll1, Label3.Caption());
    takeStoredValue(HScroll2, Label4.Caption());
}

void Form9::HScroll1_Change() {
    (void)Label3.setCaption(rt::CStr(HScroll1.Value()));
}

void Form9::HScroll2_Change() {
    (void)Label4.setCaption(rt::CStr(HScroll2.Value()));
}

// "确定": the strip takes the two values; the sentence on show keeps the pause it started with.
void Form9::Command2_Click() {
    Form3& strip = program_.form3();
    strip.mcr = Label3.Caption();
    strip.mco = Label4.Caption();
    (void)Unload();
}

// "取消" and the close button: nothing is written.
void Form9::Command1_Click(int) {
    (void)Unload();
}

} // namespace tavrimo
