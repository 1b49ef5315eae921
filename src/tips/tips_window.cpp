#include "tips/tips_window.h"

#include "common/windowservices/drag_window.h"
#include "common/windowservices/holder_files.h"
#include "common/windowservices/scale_to_dpi.h"
#include "common/windowservices/window_design.h"
#include "mainwindow/main_window.h"
#include "program/program.h"
#include "runtime/convert.h"
#include "tips/usage_tips.h"

namespace tavrimo {

namespace {

constexpr int kTipWindows = 7;

// The window whose tips HelpIndex 1 to 7 names, and which owns the tips window; the mini player's strip
// (6) owns none.
constexpr const char16_t* kOwners[kTipWindows] = {u"Form2",  u"Form1", u"Form8", u"Form11",
                                                  u"Form13", u"",      u"Form15"};

using common::useFont;

// The check box's value for a stored tip flag: 0, 1 or 2 as the flag reads as a whole number; unticked
// for anything else.
int checkValueOfFlag(rt::TextView flag) {
    if (!rt::IsNumeric(flag)) return forms::vbUnchecked;
    const auto value = rt::CInt(rt::Val(flag));
    if (!value || *value < 0 || *value > 2) return forms::vbUnchecked;
    return *value;
}

} // namespace

Form10::Form10(Program& program) : Form(program.app(), u"Form10"), program_(program) {
    onLoad([this] { Form_Load(); });
    onMouseDown([this](int, int, float, float) { common::DragWindow(*this); });
    Command1.onClick([this] { Command1_Click(); });
    Command2.onClick([this] { Command2_Click(); });
    Command5.onClick([this] { Command5_Click(); });

    variable(u"TipStart", TipStart);
    variable(u"TipEnd", TipEnd);
    variable(u"OwnerName", OwnerName);
    variable(u"s", s);
}

void Form10::design() {
    setShowInTaskbar(false);
    common::designSkinnedWindow(*this, 5010, 3330);

    Label1.Move(150, 120);
    Label1.setAutoSize(true);
    Label1.setBackStyle(0);
    useFont(Label1);
    Label1.setFontBold(true);
    Label1.setForeColor(rt::RGB(0, 0, 0));
    Label1.setCaption(u"使用要点");

    Command5.Move(4590, 45, 285, 285);
    useFont(Command5, u"宋体");
    Command5.setCaption(u"");
    if (auto picture = LoadPicture(u"\\skin\\buttons\\close.png")) Command5.setPicture(picture.value);

    const struct {
        forms::Label* label;
        float left, top, width, height;
        const char16_t* caption;
    } counter[] = {
        {&Label3.design(0), 255, 480, 225, 285, u"共"},
        {&Label5, 480, 480, 165, 165, u""},
        {&Label3.design(1), 615, 480, 1095, 285, u"条，当前是第"},
        {&Label6, 1740, 480, 135, 165, u""},
        {&Label3.design(2), 1875, 480, 495, 285, u"条"},
    };
    for (const auto& c : counter) {
        c.label->Move(c.left, c.top, c.width, c.height);
        c.label->setBackStyle(0);
        useFont(*c.label);
        c.label->setForeColor(rt::RGB(0, 0, 0));
        c.label->setCaption(c.caption);
    }

    Label2.Move(150, 735, 4680, 1875);
    Label2.setBackColor(rt::RGB(0xFF, 0xFF, 0xFF));
    Label2.setBorderStyle(1);
    Label2.setCaption(u"");

    // A tip's line breaks start new lines; a long line wraps at the label's width.
    Label4.Move(390, 1020, 4260, 1485);
    Label4.setBackStyle(0);
    useFont(Label4);
    Label4.setForeColor(rt::RGB(0, 0, 0));
    Label4.setCaption(u"");

    Check1.Move(150, 2715, 1275, 255);
    Check1.setBackColor(rt::RGB(0xE0, 0xE0, 0xE0));
    Check1.setForeColor(rt::RGB(0, 0, 0));
    useFont(Check1);
    Check1.setCaption(u"启动时显示");
    Check1.setValue(forms::vbUnchecked);

    const struct {
        forms::CommandButton* button;
        float left;
        const char16_t* caption;
    } paging[] = {{&Command2, 2010, u"上一条"}, {&Command1, 3540, u"下一条"}};
    for (const auto& p : paging) {
        p.button->Move(p.left, 2805, 1260, 360);
        useFont(*p.button);
        p.button->setCaption(p.caption);
    }
    // "上一条" keeps a black caption while it is disabled.
    Command2.setDisabledForeColor(rt::RGB(0, 0, 0));

    RichTextBox1.Move(780, 3720);
    RichTextBox1.setText(u"");
}

// ---- Start-up

void Form10::Form_Load() {
    // 1. Scaled to the screen (which shows the window when it is not at 96 dots per inch).
    s = common::ScaleToDpi(*this);
    Form6& main = program_.form6();
    const int index = main.HelpIndex;

    // 2. The tip flag, and the window is shown owned by the window whose tips it shows, so that it stays
    // above it. That window must be open: one that is closed is not loaded just to own the tips, which
    // then come up on their own.
    OwnerName.clear();
    if (index >= 1 && index <= kTipWindows) {
        (void)Check1.setValue(checkValueOfFlag(main.Label12(index - 1).Caption()));
        forms::Form* owner = program_.app().window(kOwners[index - 1]);
        if (owner && owner->isLoaded()) (void)Show(forms::vbModeless, owner);
        if (owner && this->owner() == owner) OwnerName = owner->Name();
    }

    // 3. The tips file; one that is missing or damaged gives fewer tips or none, never a hang.
    (void)RichTextBox1.setText(u"");
    if (auto loaded = common::loadHolder(RichTextBox1,
                                         program_.folder().resolve(u"\\help\\" + rt::CStr(index) + u".knt"));
        !loaded)
        program_.app().log("usage tips not read: " + loaded.error());
    (void)RichTextBox1.setText(tips::pageableTips(RichTextBox1.Text()));

    // 4. The number of tips.
    (void)Label5.setCaption(rt::CStr(tips::tipCount(RichTextBox1.Text())));

    // 5 to 7. The first tip.
    (void)Label6.setCaption(u"0");
    TipEnd = 1;
    Command1_Click();
    (void)Command2.setEnabled(false);
}

// ---- Paging

rt::Text Form10::TipBetweenSeparators() const {
    return rt::Mid(RichTextBox1.Text(), TipStart + 1, TipEnd - TipStart - 1);
}

// "下一条": the tip behind the one on show; after the last tip the first one again.
void Form10::Command1_Click() {
    const rt::Text& tips = RichTextBox1.Text();
    if (tips::tipCount(tips) == 0) {
        // Nothing to page through: an empty page.
        TipStart = 1;
        TipEnd = 1;
        (void)Label4.setCaption(u"");
        (void)Label6.setCaption(u"0");
        (void)Command2.setEnabled(false);
        return;
    }
    (void)Command2.setEnabled(true);
    TipStart = TipEnd;
    TipEnd = rt::InStr(TipStart + 1, tips, u"$");
    if (TipStart < rt::Len(tips)) {
        (void)Label4.setCaption(TipBetweenSeparators());
        (void)Label6.setCaption(rt::CStr(rt::Val(Label6.Caption()) + 1));
        return;
    }
    TipEnd = 1;
    (void)Label6.setCaption(u"0");
    Command1_Click();
    (void)Command2.setEnabled(false);
}

// "上一条": the tip in front of the one on show; off on the first tip.
void Form10::Command2_Click() {
    if (TipStart <= 1) return;
    TipEnd = TipStart;
    TipStart = rt::InStrRev(RichTextBox1.Text(), u"$", TipEnd - 1);
    (void)Label4.setCaption(TipBetweenSeparators());
    if (TipStart == 1) (void)Command2.setEnabled(false);
    (void)Label6.setCaption(rt::CStr(rt::Val(Label6.Caption()) - 1));
}

// ---- Close: the box becomes the tip flag of the window whose tips were shown.

void Form10::Command5_Click() {
    const int index = program_.form6().HelpIndex;
    if (index >= 1 && index <= kTipWindows)
        (void)program_.form6().Label12(index - 1).setCaption(rt::CStr(Check1.Value()));
    (void)Unload();
}

} // namespace tavrimo
