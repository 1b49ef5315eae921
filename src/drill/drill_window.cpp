// Form12's controls, their design and the wiring of its handlers.
#include "drill/drill_window.h"

#include "common/windowservices/drag_window.h"
#include "common/windowservices/window_design.h"
#include "mainwindow/menu_host.h"
#include "program/program.h"

namespace tavrimo {

namespace {

using common::designCaption;
using common::useFont;

constexpr rt::Color kWhite = rt::RGB(255, 255, 255);
constexpr rt::Color kBlack = rt::RGB(0, 0, 0);

} // namespace

// The constructor only connects handlers and registers the window's public variables and
// procedures by name. Layout is done in design(). Every lambda captures this, and the controls are
// members of the same window.
Form12::Form12(Program& program) : Form(program.app(), u"Form12"), program_(program) {
    onLoad([this] { Form_Load(); });
    onQueryUnload([this](int& cancel, int unloadMode) { Form_QueryUnload(cancel, unloadMode); });
    // Only the key code reaches Form_KeyDown; the shift state is dropped, so modifiers never
    // change which action a key takes.
    onKeyDown([this](int& keyCode, int) { Form_KeyDown(keyCode); });
    // A press of any mouse button on the window's own surface starts a drag of the whole window;
    // the button and position are ignored.
    onMouseDown([this](int, int, float, float) { common::DragWindow(*this); });
    onMouseMove([this](int, int, float, float) { Form_MouseMove(); });

    Command1.onClick([this] { Command1_Click(); });
    Command1.onMouseMove([this](int, int, float, float) { Command1_MouseMove(); });
    Command2.onClick([this] { Command2_Click(); });
    Command11.onClick([this] { Command11_Click(); });
    Command4.onClick([this] { Command4_Click(); });
    Command4.onMouseDown([this](int button, int, float, float) { Command4_MouseDown(button); });
    Command5.onClick([this] { Command5_Click(); });
    Command13.onClick([this] { Command13_Click(); });
    Command3.onClick([this] { Command3_Click(); });
    // The index picks the action in Command7_Click: 0 and 2 close the drill, 1 minimises it.
    Command7.onClick([this](int index) { Command7_Click(index); });
    ThisLabel.onClick([this] { ThisLabel_Click(); });

    // The four spinners share handlers. Each lambda keeps its own label pointer, so
    // Spinner_MouseDown can tell the spinners apart by address.
    for (forms::Label* spinner : {&Label6, &Label7, &Label8, &Label9}) {
        spinner->onMouseDown(
            [this, spinner](int button, int, float, float) { Spinner_MouseDown(*spinner, button); });
        spinner->onMouseMove([this, spinner](int, int, float, float) { Spinner_MouseMove(*spinner); });
    }
    Label1.onClick([this] { Label1_Click(); });
    Label4.onClick([this] { Label4_Click(); });
    Label5.onClick([this] { Label5_Click(); });

    Text3.onKeyPress([this](int& keyAscii) { Text3_KeyPress(keyAscii); });
    Text3.onChange([this] { Text3_Change(); });

    Timer1.onTimer([this] { Timer1_Timer(); });
    Timer2.onTimer([this] { Timer2_Timer(); });
    Timer3.onTimer([this] { Timer3_Timer(); });
    Timer4.onTimer([this] { Timer4_Timer(); });

    // The settings menu lives on the menu host; its items act on this window.
    Form18& menus = program.form18();
    menus.WordChineseLate.onClick([this] { WordChineseLate_Click(); });
    // The colour item acts only while this window is loaded. WordChineseLate_Click makes the same
    // check itself.
    menus.SetColor.onClick([this] {
        if (isLoaded()) Command3_Click();
    });

    // Each field is registered under the name given. The four lookup fields are registered one by
    // one under their own names rather than as one object.
    variable(u"KeyLastLeft", KeyLastLeft);
    variable(u"KeyLastTop", KeyLastTop);
    variable(u"nys", nys);
    variable(u"wPlayNum", wPlayNum);
    variable(u"KeyStarPos", KeyStarPos);
    variable(u"NextStarPos", NextStarPos);
    variable(u"LookupKey", LookupKey);
    variable(u"EntryPos", lookup.EntryPos);
    variable(u"EntryText", lookup.EntryText);
    variable(u"OpenBracketPos", lookup.OpenBracketPos);
    variable(u"CloseBracketPos", lookup.CloseBracketPos);
    variable(u"s", s);
    // These are the three procedures the header declares public, exposed by name like the
    // variables above.
    procedure(u"ExitKey", [this] { ExitKey(); });
    procedure(u"iot", [this] { iot(); });
    procedure(u"Command3_Click", [this] { Command3_Click(); });
}

void Form12::design() {
    setCaption(u"Tavrimo");
    // Sizes and positions in design are twips on a 12000 by 9000 window. Handlers scale offsets by
    // s at run time.
    common::designSkinnedWindow(*this, 12000, 9000);
    setBackColor(rt::RGB(0x80, 0x80, 0x80));
    // With key preview on, the window sees keys before the focused control, so PageDown or F6
    // still step and read while the copy box has the focus.
    setKeyPreview(true);

    const common::ButtonDesign buttons[] = {
        {&Command1, 9060, 7620, 1365, 435, u"下一词"},
        {&Command2, 7350, 7620, 1365, 435, u"上一词"},
        {&Command11, 5640, 7620, 1365, 435, u"手动"},
        {&Command4, 2940, 7620, 1365, 435, u"读句子"},
        {&Command5, 1260, 7620, 1365, 435, u"读词"},
        {&Command7.design(0), 11580, 80, 285, 285, u"", u"\\skin\\buttons\\close.png"},
        {&Command7.design(1), 11130, 80, 285, 285, u"", u"\\skin\\buttons\\minimize.png"},
        {&Command7.design(2), 10515, 1425, 285, 285, u"", u"\\skin\\buttons\\close_small.png"},
        {&Command13, 10080, 1440, 255, 255, u"", u"\\skin\\buttons\\settings.png"},
        {&Command3, 10080, 1800, 255, 255, u""},
    };
    common::designButtons(*this, buttons);
    Command1.setToolTipText(u"下一词(PageDown或回车)");
    Command2.setToolTipText(u"上一词(PageUp)");
    // There is no previous word at first. Command1_Click enables the button again, and the load
    // disables it once more when it resumes at mark 1.
    Command2.setEnabled(false);
    Command11.setToolTipText(u"手动/自动模式切换");
    Command4.setToolTipText(u"朗读(F12)");
    Command5.setToolTipText(u"读词(F6)");
    Command13.setToolTipText(u"自由拼写");
    // Command3 stays hidden. Its click is reached through the SetColor menu item and the
    // registered procedure.
    Command3.setVisible(false);

    designCaption(Label10.design(7), 1140, 1500, u"生词浏览");
    Label10(7).setFontBold(true);
    designCaption(Label10.design(8), 1395, 4605, u"本课共有生词");
    // Both numbers start as 0 placeholders; the load sets them and moves them, scaled by s, with
    // placeCountNumber.
    designCaption(Label11, 2565, 4605, u"0");
    designCaption(Label10.design(11), 2715, 4605, u"个，当前是第");
    designCaption(Label12, 3855, 4605, u"0");
    designCaption(Label10.design(12), 4005, 4605, u"个");

    designWordArea();
    designCopyStrip();
    designSpinners();
    designTips();

    Check1.setVisible(false);
    Check1.setValue(forms::vbUnchecked);
    for (forms::TextBox* holder : {&Text2, &Text4}) {
        // Text2 is placed at top 0 and Text4 at top 400, both at left 12300, right of the
        // 12000-wide window, and both are hidden.
        holder->Move(12300, holder == &Text2 ? 0 : 400, 1200, 300);
        holder->setVisible(false);
        holder->setText(u"");
    }

    // These three timers start stopped with no interval. Command11_Click and the pause spinners
    // give Timer1 and Timer2 their intervals.
    for (forms::Timer* timer : {&Timer1, &Timer2, &Timer4}) {
        timer->setInterval(0);
        timer->setEnabled(false);
    }
    // Timer3 fires once, 500 ms after design, gives the copy box the focus and then disables
    // itself.
    Timer3.setInterval(500);
    Timer3.setEnabled(true);
}

// The headword, phonetic and meaning, the hidden token template and the Chinese line.
void Form12::designWordArea() {
    Label1.Move(1515, 2265);
    Label1.setAutoSize(true);
    Label1.setBackStyle(0);
    // The size 30 set here is set again as 30 times s during the load.
    useFont(Label1, u"Arial", 30);
    Label1.setForeColor(kWhite);
    Label1.setMousePointer(forms::vbCustom);
    Label1.setCaption(u"");

    Label4.Move(1530, 3105);
    Label4.setAutoSize(true);
    Label4.setBackStyle(0);
    useFont(Label4, u"pron", 9.75f);
    Label4.setFontBold(true);
    Label4.setForeColor(kWhite);
    Label4.setMousePointer(forms::vbCustom);
    Label4.setCaption(u"");

    // The fixed 8565-twip width makes a long meaning wrap inside the panel instead of growing
    // sideways.
    Label5.Move(1545, 3500, 8565, 570);
    Label5.setWordWrap(true);
    Label5.setBackStyle(0);
    useFont(Label5, u"新宋体", 10.5f);
    Label5.setForeColor(kWhite);
    Label5.setCaption(u"");

    // Every token copies the template; its width is the left margin of each line of tokens.
    forms::Label& token = Label3.design(0);
    token.Move(1380, 5160);
    token.setAutoSize(true);
    useFont(token, u"Arial", 14.25f);
    token.setForeColor(kBlack);
    token.setBackColor(kWhite);
    // The tokens are opaque, with black text on white. Command3_Click recolours those whose fore
    // colour equals the stored highlight colour.
    token.setBackStyle(1);
    token.setCaption(u" ");
    token.setVisible(false);

    Label2.Move(1575, 5670);
    Label2.setAutoSize(true);
    Label2.setBackStyle(0);
    useFont(Label2, u"新宋体", 10.5f);
    Label2.setForeColor(kBlack);
    Label2.setCaption(u"");
}

// The strip with "抄写单词：", the box, its underline, the picture beside it and the right-word tip.
void Form12::designCopyStrip() {
    // The frame runs from 1560 to 7530 (1560 + 5970), the right edge the spinner headings start
    // from.
    Frame1.Move(1560, 6495, 5970, 315);
    Frame1.setBorderStyle(0);
    Frame1.setBackColor(kWhite);
    Frame1.setCaption(u"");

    // The strip's parts use Frame1 as their container, so their positions below are relative to
    // the frame, not the window.
    Label13.setContainer(Frame1);
    designCaption(Label13, 0, 60, u"抄写单词：");

    Text3.setContainer(Frame1);
    // The width 1020 is the minimum that Text3_Change keeps as the box grows (1020 times s).
    Text3.Move(900, -30, 1020, 330);
    Text3.setBorderStyle(0);
    Text3.setBackColor(kWhite);
    Text3.setForeColor(kBlack);
    useFont(Text3, u"Arial", 14.25f);
    Text3.setText(u"");

    Picture2.setContainer(Frame1);
    // The underline is 15 twips high, just below the box. Its width 1035 is the box's 1020 plus
    // 15, the same sum Text3_Change uses.
    Picture2.Move(888, 300, 1035, 15);
    Picture2.setBorderStyle(0);
    Picture2.setBackColor(kBlack);

    Image2.setContainer(Frame1);
    Image2.setStretch(true);
    // 1905 = 900 + 1020 - 15, the box's left plus its width minus 15, which Text3_Change
    // recomputes as the box grows.
    Image2.Move(1905, 45, 225, 225);

    forms::PictureBox& tip = Picture7.design(10);
    tip.setContainer(Frame1);
    // 2165 = 1905 + 260, the image's left plus the offset Text3_Change applies. That handler also
    // resets the width from the tip text plus 145.
    tip.Move(2165, 15, 2665, 285);
    tip.setBorderStyle(0);
    tip.setBackColor(kWhite);
    tip.setVisible(false);
    forms::Label& tipText = Label10.design(148);
    tipText.setContainer(tip);
    designCaption(tipText, 60, 45, u"拼写正确，请按空格进入下一词", rt::RGB(0x80, 0x80, 0x80));

    // The copy box measures what was typed with this label (its font name is set as the window loads).
    forms::Label& measure = Label10.design(18);
    measure.Move(1620, 150);
    // Autosize makes Width follow the caption; Text3_Change reads only that width to size the box.
    measure.setAutoSize(true);
    useFont(measure, u"Arial", 14.25f);
    measure.setCaption(u"");
    measure.setVisible(false);
}

// Two rows: "单词：朗读 [n] 次 间隔 [n] 秒" and "句子：朗读 [n] 次 间隔 [n] 秒", and the spinners' tip.
void Form12::designSpinners() {
    const struct {
        forms::Label* plays;
        forms::Label* pause;
        float top;
        const char16_t* heading;
        // firstLabel is the first of five consecutive Label10 indexes: 20 to 24 for the word row,
        // 25 to 29 for the sentence row.
        int firstLabel;
    } rows[] = {
        {&Label6, &Label7, 5730, u"单词：", 20},
        {&Label8, &Label9, 6660, u"句子：", 25},
    };
    // A long sentence brings the copy strip (right edge 7530) down beside these rows: the headings start
    // right of it. Every caption stands 45 twips (3 pixels) clear of the spinner beside it; "朗读" so
    // reaches into the empty right half of the heading's full-width colon.
    for (const auto& row : rows) {
        const float textTop = row.top + 45;
        designCaption(Label10.design(row.firstLabel), 7530, textTop, row.heading);
        // Worked for the word row: the plays spinner spans 8430 to 8745, so 次 starts at 8790; the
        // pause spinner spans 9585 to 9900, so 秒 starts at 9945.
        designCaption(Label10.design(row.firstLabel + 1), 8025, textTop, u"朗读");
        designCaption(Label10.design(row.firstLabel + 2), 8790, textTop, u"次");
        designCaption(Label10.design(row.firstLabel + 3), 9180, textTop, u"间隔");
        designCaption(Label10.design(row.firstLabel + 4), 9945, textTop, u"秒");
        for (forms::Label* spinner : {row.plays, row.pause}) {
            spinner->Move(spinner == row.plays ? 8430 : 9585, row.top, 315, 270);
            spinner->setBackStyle(1);
            spinner->setBackColor(kWhite);
            spinner->setForeColor(kBlack);
            spinner->setBorderStyle(1);
            spinner->setAlignment(2);
            useFont(*spinner);
            spinner->setMousePointer(forms::vbCustom);
            // The captions start empty; the load fills them from the stored settings, clamped by
            // storedSpinnerValue.
            spinner->setCaption(u"");
        }
    }

    // Spinner_MouseMove moves this tip to 350 times s below and 400 times s left of the spinner
    // under the mouse; Form_MouseMove hides it.
    Picture1.Move(8030, 6080, 1365, 270);
    Picture1.setBorderStyle(0);
    Picture1.setBackColor(forms::vbInfoBackground);
    Picture1.setVisible(false);
    Label14.setContainer(Picture1);
    designCaption(Label14, 60, 30, u"鼠标左右键调节");
    Label14.setForeColor(forms::vbInfoText);
}

// The last-word tip below the next button, and the transparent label that covers the way to it.
void Form12::designTips() {
    // The tip sits below the next button, whose bottom is 8055 (7620 + 435). Command1_MouseMove
    // shows it while the button reads 下一课.
    SenTipPicture.Move(9075, 8115, 2835, 270);
    SenTipPicture.setBorderStyle(0);
    SenTipPicture.setBackColor(kWhite);
    SenTipPicture.setVisible(false);
    SenTipLabel.setContainer(SenTipPicture);
    // The blank gap in the caption is where ThisLabel's 这里 sits, at 1680 inside the same picture.
    designCaption(SenTipLabel, 60, 30, u"当前为最后一词，点    返回首词");
    ThisLabel.setContainer(SenTipPicture);
    designCaption(ThisLabel, 1680, 30, u"这里", rt::RGB(0, 0, 0xC0));
    ThisLabel.setMousePointer(forms::vbCustom);

    forms::Label& cover = Label10.design(17);
    // The cover spans 9030 to 11850 across and 7605 to 8430 down, which encloses the next button
    // and the tip (bottom 8385). No handlers are connected to it.
    cover.Move(9030, 7605, 2820, 825);
    cover.setBackStyle(0);
    cover.setCaption(u"");
}

} // namespace tavrimo
