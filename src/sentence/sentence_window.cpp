/*
 * Builds the sentence window Form1 and prepares its controls. The constructor registers the
 * window's variables and procedures by name, then wire and wireMenus connect control and menu
 * events to handlers kept in the window's other sources. design lays out each area through its
 * design* helper, then sets the timers and the stacking of the overlay panels, and designs the
 * word card last. Label10 is one control array shared by every area, holding captions, measuring
 * labels, the mask and tips. Each of its indexes is designed in only one place here.
 */
#include "sentence/sentence_window.h"

#include "common/windowservices/drag_window.h"
#include "common/windowservices/window_design.h"
#include "mainwindow/main_window.h"
#include "mainwindow/menu_host.h"
#include "program/program.h"
#include "sentence/sentence_rules.h"
#include "tips/tips_window.h"

#include <tuple>

namespace tavrimo {

namespace {

using sentence::kBlack;
using sentence::kWhite;

using common::designCaption;
using common::useFont;

// The grey of the note text and of its "[点击此处添加注释]" placeholder.
constexpr rt::Color kGrey = rt::RGB(128, 128, 128);

// A panel without border: a white one unless it has a picture.
void designPanel(forms::PictureBox& panel, float left, float top, float width, float height) {
    // Callers that want a picture load it after this call, so the white back is set first and the
    // picture then covers it.
    panel.Move(left, top, width, height);
    panel.setBorderStyle(0);
    panel.setBackColor(kWhite);
}

} // namespace

// program_ is stored here and used later by the handlers and by wireMenus, which reaches menu
// items on Form18.
Form1::Form1(Program& program)
    : Form(program.app(), u"Form1"), WordCard(this, program.session(), dictionary::kSentenceCard, s),
      program_(program) {
    // Events are wired before the variables and procedures are registered.
    wire();
    wireMenus();
    wireWordClick();

    // Each variable is registered under its own member name, so the name strings must follow any
    // renaming.
    variable(u"SenLastLeft", SenLastLeft);
    variable(u"SenLastTop", SenLastTop);
    variable(u"CurrentReadSen", CurrentReadSen);
    variable(u"SenShow", SenShow);
    variable(u"CtrlDown", CtrlDown);
    variable(u"SenStartPos", SenStartPos);
    variable(u"SenEndPos", SenEndPos);
    variable(u"SenRecord", SenRecord);
    variable(u"AutoPlay", AutoPlay);
    variable(u"SenEnglish", SenEnglish);
    variable(u"SenScoreHistory", SenScoreHistory);
    variable(u"SenSpanStart", SenSpanStart);
    variable(u"SenSpanEnd", SenSpanEnd);
    variable(u"AbPressCount", AbPressCount);
    variable(u"s", s);

    procedure(u"ExitSen", [this] { ExitSen(); });
    procedure(u"mkd", [this] { mkd(); });
    // Run by name, SaveSen's success flag is dropped.
    procedure(u"SaveSen", [this] { (void)SaveSen(); });
    procedure(u"Command4_Click", [this] { Command4_Click(); });
}

void Form1::wire() {
    onLoad([this] { Form_Load(); });
    // cancel is passed by reference so Form_QueryUnload can stop the unload.
    onQueryUnload([this](int& cancel, int unloadMode) { Form_QueryUnload(cancel, unloadMode); });
    onUnload([this](int&) { Form_Unload(); });
    onMouseDown([this](int, int, float, float) { Form_MouseDown(); });
    onMouseMove([this](int, int, float, float) { Form_MouseMove(); });
    onKeyDown([this](int& keyCode, int shift) { Form_KeyDown(keyCode, shift); });
    onKeyUp([this](int&, int) { Form_KeyUp(); });
    // A Ctrl released while another window is active is never seen here: leaving the window lets go of it.
    onDeactivate([this] { CtrlDown = false; });

    Command7.onClick([this](int index) { Command7_Click(index); });
    Command13.onClick([this] { Command13_Click(); });
    // Shows the program's Form10; the result of Show is not used.
    Command12.onClick([this] { (void)program_.form10().Show(); });

    // Stepping, reading, repeats, spinners, the last-sentence tip.
    Command1.onClick([this] { Command1_Click(); });
    Command1.onMouseMove([this](int, int, float, float) { Command1_MouseMove(); });
    Command2.onClick([this] { Command2_Click(); });
    Command4.onClick([this] { Command4_Click(); });
    Command4.onMouseDown([this](int button, int, float, float) { Command4_MouseDown(button); });
    ThisLabel.onClick([this] { ThisLabel_Click(); });
    Timer1.onTimer([this] { Timer1_Timer(); });
    Command5.onClick([this] { Command5_Click(); });
    Command8.onClick([this] { Command8_Click(); });
    Command10.onClick([this] { Command10_Click(); });
    Command9.onClick([this] { Command9_Click(); });

    // Switches, colour, recall mode, the Chinese reveal.
    Image1.onMouseUp([this](int, int, float, float) { Image1_MouseUp(); });
    Image2.onMouseUp([this](int, int, float, float) { Image2_MouseUp(); });
    Image3.onMouseUp([this](int, int, float, float) { Image3_MouseUp(); });
    Image4.onMouseUp([this](int, int, float, float) { Image4_MouseUp(); });
    Label3.onClick([this] { Label3_Click(); });
    Label1.onDblClick([this](int) { Label1_DblClick(); });
    Timer3.onTimer([this] { Timer3_Timer(); });
    Label10.onClick([this](int index) { Label10_Click(index); });
    Label4.onClick([this] { Label4_Click(); });

    // The edit panel and the note.
    Command14.onClick([this] { Command14_Click(); });
    Command15.onClick([this] { closeEditPanel(); });
    ChangeCommand.onClick([this] { closeEditPanel(); });
    Picture3.onClick([this] { openNote(); });
    Label18.onClick([this] { openNote(); });
    Text2.onLostFocus([this] { Text2_LostFocus(); });

    // A-B repeat, the recorder, the spelling box.
    Command17.onMouseMove([this](int, int, float, float) { Command17_MouseMove(); });
    Command17.onMouseDown([this](int, int, float, float) { Command17_MouseDown(); });
    Command18.onClick([this](int index) { Command18_Click(index); });
    // Closing the voice-compare panel only hides it, so its controls keep their state.
    Command11.onClick([this] { (void)Picture5.setVisible(false); });
    // A press anywhere on the panel's background starts dragging it.
    Picture5.onMouseDown([this](int, int, float, float) { common::DragWindow(Picture5); });
    Timer2.onTimer([this] { Timer2_Timer(); });
    Text1.onKeyPress([this](int& keyAscii) { Text1_KeyPress(keyAscii); });
    Picture2.onMouseDown([this](int, int, float, float) { Picture2_MouseDown(); });
}

void Form1::wireMenus() {
    // The sentence items live on Form18's menus, but their handlers are this window's.
    Form18& menus = program_.form18();
    menus.SenRunMode.onClick([this] { SenRunMode_Click(); });
    menus.ChangeSen.onClick([this] { ChangeSen_Click(); });
    menus.SenEnglishFont.onClick([this] { SenEnglishFont_Click(); });
    menus.SenChineseFont.onClick([this] { SenChineseFont_Click(); });
    menus.SenResetFont.onClick([this] { SenResetFont_Click(); });
    menus.RecordPlay.onClick([this] { RecordPlay_Click(); });
    menus.OpenSenWrite.onClick([this] { OpenSenWrite_Click(); });
}

forms::Label& Form1::slot(int index) {
    // Element index of Form6's Label8 control array.
    return program_.form6().Label8(index);
}

// ---- The design

void Form1::design() {
    setCaption(u"Tavrimo");
    // The window is 12000 × 9000. Controls placed at left 12300 therefore lie outside its visible
    // area.
    common::designSkinnedWindow(*this, 12000, 9000);
    // Lets the window's key handlers see keys before the focused control does, as the F12, PageUp
    // and PageDown tooltips need.
    setKeyPreview(true);

    // Command7 element 0 is close and element 1 is minimise. Each entry gives left, top, width,
    // height, caption and picture.
    const common::ButtonDesign buttons[] = {
        {&Command7.design(0), 11580, 80, 285, 285, u"", u"\\skin\\buttons\\close.png"},
        {&Command7.design(1), 11130, 80, 285, 285, u"", u"\\skin\\buttons\\minimize.png"},
        {&Command13, 10075, 1440, 255, 255, u"", u"\\skin\\buttons\\settings.png"},
        {&Command12, 10560, 1455, 240, 240, u"", u"\\skin\\buttons\\help.png"},
    };
    common::designButtons(*this, buttons);
    Command13.setToolTipText(u"自由拼写");

    // Transparent title line above the sentence area, cleared until a sentence is laid out.
    Label2.Move(1350, 1905, 9015, 255);
    Label2.setBackStyle(0);
    useFont(Label2);
    Label2.setFontBold(true);
    Label2.setForeColor(kBlack);
    Label2.setCaption(u"");

    // Each helper designs one area; all of them run before the timers and stacking steps below.
    designSentenceArea();
    designCounters();
    designButtons();
    designComparePanel();
    designEditPanel();
    designSpellingBox();

    // The measuring labels: "|" in the English font, a Chinese text in the Chinese font.
    for (int i : {24, 25}) {
        forms::Label& measure = Label10.design(i);
        // Tops 600 and 1200, both left of 12300 and outside the visible window. AutoSize makes
        // each label's width follow its caption, which is what makes it usable for measuring.
        measure.Move(12300, 600 + (i - 24) * 600);
        measure.setAutoSize(true);
        measure.setVisible(false);
    }
    Label10(24).setCaption(u"|");
    Label10(25).setCaption(u"中文");

    // Like the measuring labels, this hidden label sits outside the visible window.
    SenEnglishTextLabel.Move(12300, 1800);
    SenEnglishTextLabel.setVisible(false);
    SenEnglishTextLabel.setCaption(u"");

    // All three timers start disabled; their intervals are in milliseconds (1010, 1000 and 300).
    Timer1.setEnabled(false);
    Timer1.setInterval(1010);
    Timer2.setEnabled(false);
    Timer2.setInterval(1000);
    Timer3.setEnabled(false);
    Timer3.setInterval(300);

    // Panels that lie over others.
    for (forms::PictureBox* top :
         {&Picture7, &Picture2, &Picture10, &Picture9, &SenTipPicture, &Picture5, &Picture8})
        top->ZOrder(0);

    // The word card, over everything.
    WordCard.design();
}

void Form1::designSentenceArea() {
    // The margin panel starts at 1440, 2430, the same point as the word template.
    designPanel(Picture4, 1440, 2430, 225, 1845);

    // The word template: never shown; every word and separator label is a copy of it.
    forms::Label& templ = Label1.design(0);
    // The template's place and size are where the first token is measured from. AutoSize makes its
    // size follow its caption.
    templ.Move(1440, 2430);
    templ.setAutoSize(true);
    templ.setBackStyle(1);
    templ.setBackColor(kWhite);
    templ.setForeColor(kBlack);
    templ.setFontName(u"Arial");
    templ.setFontSize(18);
    templ.setCaption(u"");
    templ.setVisible(false);

    // White, borderless frame that holds the Chinese line, the note and the note placeholder; its
    // controls use coordinates inside it.
    Frame2.Move(1350, 5320, 6225, 1995);
    Frame2.setBorderStyle(0);
    Frame2.setBackColor(kWhite);
    Frame2.setCaption(u"");

    Label4.setContainer(Frame2);
    Label4.Move(150, 150);
    Label4.setAutoSize(true);
    Label4.setBackStyle(0);
    Label4.setForeColor(kBlack);
    Label4.setFontName(u"新宋体");
    Label4.setFontSize(10.5f);
    Label4.setCaption(u"");

    Text2.setContainer(Frame2);
    // The note box and the placeholder panel Picture3 share the top-left point 150, 450. A click
    // on the placeholder or its label opens the note, as wire sets up.
    Text2.Move(150, 450, 5880, 1245);
    Text2.setMultiLine(true);
    Text2.setBorderStyle(0);
    Text2.setBackColor(kWhite);
    Text2.setForeColor(kGrey);
    useFont(Text2);
    Text2.setText(u"");

    Picture3.setContainer(Frame2);
    designPanel(Picture3, 150, 450, 5925, 750);
    Label18.setContainer(Picture3);
    designCaption(Label18, 0, 0, u"[点击此处添加注释]");
    Label18.setBackStyle(1);
    Label18.setBackColor(kWhite);
    Label18.setForeColor(kGrey);
    Label18.setMousePointer(forms::vbIbeam);

    // The cover's picture is tinted, so that the light-grey mask on it reads.
    designPanel(Picture7, 1500, 5400, 5940, 1815);
    // The cover lies over most of Frame2 (1500, 5400 against 1350, 5320). Without the picture file
    // it stays plain white.
    if (auto picture = LoadPicture(u"\\skin\\Form1.Picture7.png")) Picture7.setPicture(picture.value);
    forms::Label& mask = Label10.design(26);
    mask.setContainer(Picture7);
    // The mask sits inside the cover, its "中文" drawn in light grey at the same font and size as
    // the Chinese line Label4.
    mask.Move(0, 70);
    mask.setBackStyle(0);
    mask.setForeColor(rt::RGB(230, 230, 230));
    mask.setFontName(u"新宋体");
    mask.setFontSize(10.5f);
    mask.setMousePointer(forms::vbCustom);
    mask.setCaption(u"中文");

    // The four switches: each option button alone in a hidden frame, so none clears another.
    forms::OptionButton* options[] = {&Option1, &Option2, &Option3, &Option4};
    forms::Image* images[] = {&Image1, &Image2, &Image3, &Image4};
    const char16_t* captions[] = {u"显示英文", u"显示中文", u"显示生词", u"自动播放"};
    for (int i = 0; i < 4; ++i) {
        // SwitchFrame elements 1 to 4 hold Option1 to Option4. Their switch pictures stand 1350
        // apart, at lefts 1440, 2790, 4140 and 5490.
        forms::Frame& frame = SwitchFrame.design(i + 1);
        frame.Move(12300, 3000 + i * 400, 300, 300);
        frame.setVisible(false);
        frame.setCaption(u"");
        options[i]->setContainer(frame);
        options[i]->Move(0, 0, 200, 200);
        options[i]->setCaption(u"");
        options[i]->setValue(false);
        const float left = 1440 + i * 1350;
        images[i]->Move(left, 4815, 300, 300);
        // Captions use Label10 elements 2 to 5, each 360 right of its picture.
        designCaption(Label10.design(i + 2), left + 360, 4860, captions[i]);
    }

    // The blue "A" opens the new-word colour setting, per its tooltip.
    Label3.Move(3821, 7580, 255, 195);
    Label3.setBackStyle(0);
    useFont(Label3);
    Label3.setFontBold(true);
    Label3.setForeColor(rt::RGB(0, 0, 153));
    Label3.setToolTipText(u"设置生词颜色");
    Label3.setCaption(u"A");
    // Line1 runs from 12300 to 12800, outside the visible window, in the same blue as the "A".
    Line1.setX1(12300);
    Line1.setY1(7700);
    Line1.setX2(12800);
    Line1.setY2(7700);
    Line1.setBorderColor(rt::RGB(0, 0, 153));

    designCaption(Label10.design(6), 1500, 7605, u"Ctrl+鼠标点击可以添加生词");
}

void Form1::designCounters() {
    // One row at top 5550 reads "第 n 句，共 m 句". Label7 and Label6 hold the numbers and start empty.
    designCaption(Label10.design(0), 8220, 5550, u"第");
    designCaption(Label7, 8490, 5550, u"");
    designCaption(Label10.design(18), 8670, 5550, u"句，");
    designCaption(Label10.design(19), 9000, 5550, u"共");
    designCaption(Label6, 9270, 5550, u"");
    designCaption(Label10.design(20), 9450, 5550, u"句");

    // Label17 element 5 is the only Label17 element this design creates.
    designCaption(Label10.design(1), 8220, 6090, u"每句朗读");
    designCaption(Label10.design(16), 9450, 6090, u"次");
    designCaption(Label17.design(5), 8220, 6750, u"间隔时间");
    designCaption(Label10.design(17), 9450, 6750, u"秒");
    // The plays and pause boxes are bordered, centred (alignment 2) and empty until set.
    for (auto [box, top] : {std::pair{&Label12, 6030.0f}, std::pair{&Label13, 6690.0f}}) {
        box->Move(9000, top, 345, 285);
        box->setBorderStyle(1);
        box->setAlignment(2);
        box->setBackColor(kWhite);
        box->setForeColor(kBlack);
        useFont(*box);
        box->setCaption(u"");
    }

    // Each spinner pair is stacked 270 apart beside its box: 5910/6180 for plays and 6600/6870 for
    // pause.
    const common::ButtonDesign spinners[] = {
        {&Command5, 9690, 5910, 270, 270, u"▲"},
        {&Command8, 9690, 6180, 270, 270, u"▼"},
        {&Command10, 9690, 6600, 270, 270, u"▲"},
        {&Command9, 9690, 6870, 270, 270, u"▼"},
    };
    common::designButtons(*this, spinners);

    // A-B repeat and its tip.
    Command17.Move(9750, 4760, 450, 450);
    Command17.setMousePointer(forms::vbCustom);
    Command17.setCaption(u"");
    if (auto picture = LoadPicture(u"\\skin\\buttons\\ab.png")) Command17.setPicture(picture.value);
    designCaption(Label10.design(8), 9360, 4875, u"A-B");
    // The tip below it starts hidden, asking for the start point.
    designPanel(Picture9, 9780, 5235, 1500, 300);
    Picture9.setVisible(false);
    forms::Label& abTip = Label10.design(29);
    abTip.setContainer(Picture9);
    designCaption(abTip, 45, 45, u"请点击选择开始点");
}

void Form1::designButtons() {
    const common::ButtonDesign buttons[] = {
        {&Command4, 5655, 7605, 1365, 435, u"朗读"},
        {&Command2, 7365, 7605, 1365, 435, u"上一句"},
        {&Command1, 9090, 7605, 1365, 435, u"下一句"},
    };
    common::designButtons(*this, buttons);
    // The tooltips name the keys that do the same as the buttons.
    Command4.setToolTipText(u"朗读(F12)");
    Command2.setToolTipText(u"上一句(PageUp)");
    Command1.setToolTipText(u"下一句(PageDown)");

    // Lies under the next button and the tip, so the pointer crosses from one to the other without
    // passing over the window's background.
    forms::Label& bridge = Label10.design(33);
    // The bridge spans from above the next button (top 7605) to below the tip (8115 + 270 = 8385).
    bridge.Move(9045, 7560, 2850, 885);
    bridge.setBackStyle(0);
    bridge.setCaption(u"");

    designPanel(SenTipPicture, 9075, 8115, 2835, 270);
    SenTipPicture.setVisible(false);
    SenTipLabel.setContainer(SenTipPicture);
    // The blanks in the caption leave room for ThisLabel at 1680, which reads as the link inside
    // the sentence.
    designCaption(SenTipLabel, 60, 45, u"当前为最后一句，点    返回首句");
    ThisLabel.setContainer(SenTipPicture);
    designCaption(ThisLabel, 1680, 45, u"这里");
    ThisLabel.setForeColor(rt::RGB(0, 0, 0xC0));
    ThisLabel.setMousePointer(forms::vbCustom);
}

void Form1::designComparePanel() {
    // Hidden voice-compare panel with a white, bordered box behind the sentence and a row of four
    // buttons under a grey rule.
    designPanel(Picture5, 3375, 3045, 5335, 3335);
    if (auto picture = LoadPicture(u"\\skin\\Form1.Picture5.png")) Picture5.setPicture(picture.value);
    Picture5.setVisible(false);

    forms::Label& title = Label10.design(21);
    title.setContainer(Picture5);
    designCaption(title, 150, 120, u"录音对比");
    title.setFontBold(true);

    forms::Label& box = Label10.design(23);
    box.setContainer(Picture5);
    box.Move(90, 480, 5130, 2190);
    box.setBorderStyle(1);
    box.setBackColor(kWhite);
    box.setCaption(u"");

    forms::Label& sentence = Label10.design(22);
    sentence.setContainer(Picture5);
    sentence.Move(315, 660, 4695, 1860);
    sentence.setBackStyle(0);
    sentence.setForeColor(kBlack);
    sentence.setFontName(u"Times New Roman");
    sentence.setFontSize(14.25f);
    sentence.setCaption(u"");

    Line2.setContainer(Picture5);
    Line2.setX1(90);
    Line2.setY1(2730);
    Line2.setX2(5205);
    Line2.setY2(2730);
    Line2.setBorderColor(0xA0A0A0);

    const char16_t* captions[] = {u"录音", u"结束", u"播放", u"原音"};
    // One colour per button, used while it is disabled, in the same order as the captions.
    const rt::Color disabledColors[] = {0x6A6A6A, 0x808080, 0x808080, forms::vbGrayText};
    for (int i = 0; i < 4; ++i) {
        forms::CommandButton& button = Command18.design(i);
        button.setContainer(Picture5);
        // The buttons stand 1290 apart (lefts 90, 1380, 2670, 3960) and are each 1215 wide.
        button.Move(90 + i * 1290, 2835, 1215, 360);
        useFont(button);
        button.setCaption(captions[i]);
        button.setDisabledForeColor(disabledColors[i]);
    }

    Command11.setContainer(Picture5);
    Command11.Move(4950, 45, 285, 285);
    Command11.setCaption(u"");
    if (auto picture = LoadPicture(u"\\skin\\buttons\\close.png")) Command11.setPicture(picture.value);
}

void Form1::designEditPanel() {
    // Hidden edit panel; the three text boxes are filled when it opens.
    designPanel(Picture8, 2085, 1950, 7815, 5250);
    if (auto picture = LoadPicture(u"\\skin\\Form1.Picture8.png")) Picture8.setPicture(picture.value);
    Picture8.setVisible(false);

    forms::Label& title = Label10.design(28);
    title.setContainer(Picture8);
    designCaption(title, 150, 105, u"句子修改");
    title.setFontBold(true);

    const struct {
        int caption;
        float captionTop;
        const char16_t* text;
        forms::TextBox* box;
        float boxTop, boxHeight;
    } fields[] = {
        {11, 495, u"英文", &Text3, 780, 1005},
        {12, 1920, u"中文", &Text4, 2250, 645},
        {13, 3075, u"注释", &Text5, 3420, 975},
    };
    for (const auto& f : fields) {
        forms::Label& caption = Label10.design(f.caption);
        caption.setContainer(Picture8);
        designCaption(caption, 240, f.captionTop, f.text);
        f.box->setContainer(Picture8);
        f.box->Move(225, f.boxTop, 7125, f.boxHeight);
        f.box->setMultiLine(true);
        f.box->setBackColor(kWhite);
        f.box->setForeColor(kBlack);
        // Every box starts in 新宋体 9. The next line must come after this loop, or Text3 would lose
        // its Arial 10.5.
        useFont(*f.box, u"新宋体", 9);
        f.box->setText(u"");
    }
    useFont(Text3, u"Arial", 10.5f);
    // 2 selects vertical scroll bars for the note, which may be longer than its box.
    Text5.setScrollBars(2);

    forms::Label& rule = Label10.design(14);
    rule.setContainer(Picture8);
    designCaption(rule, 240, 4575, u"注：带“☆”号的单词为生词");

    for (auto [button, left, caption] :
         {std::tuple{&Command14, 4635.0f, u"确定"}, std::tuple{&Command15, 6120.0f, u"取消"}}) {
        button->setContainer(Picture8);
        button->Move(left, 4695, 1260, 360);
        useFont(*button);
        button->setCaption(caption);
    }
    // The close picture does the same as 取消: both call closeEditPanel.
    ChangeCommand.setContainer(Picture8);
    ChangeCommand.Move(7380, 45, 285, 285);
    ChangeCommand.setCaption(u"");
    if (auto picture = LoadPicture(u"\\skin\\buttons\\close.png")) ChangeCommand.setPicture(picture.value);
}

void Form1::designSpellingBox() {
    // Hidden spelling box placed over the Chinese line area (1335, 5880).
    designPanel(Picture2, 1335, 5880, 6210, 1215);
    Picture2.setVisible(false);

    Text1.setContainer(Picture2);
    Text1.Move(225, 45, 5930, 1140);
    Text1.setMultiLine(true);
    Text1.setBorderStyle(0);
    Text1.setBackColor(kWhite);
    Text1.setForeColor(kBlack);
    Text1.setFontName(u"Times New Roman");
    Text1.setFontSize(14.25f);
    Text1.setText(u"");

    Picture11.setContainer(Picture2);
    // The hint panel lies over the top of Text1, and ZOrder(0) keeps it above the box inside
    // Picture2.
    designPanel(Picture11, 270, 118, 4410, 270);
    forms::Label& hint = Label10.design(32);
    hint.setContainer(Picture11);
    designCaption(hint, 0, 0, u"输入后回车检查");
    hint.setForeColor(0xC0C0C0);
    Picture11.ZOrder(0);

    forms::Label& strip = Label10.design(30);
    strip.setContainer(Picture2);
    // A white strip 30 high across the top of the box.
    strip.Move(180, 0, 5900, 30);
    strip.setBackColor(kWhite);
    strip.setCaption(u"");

    // Hidden result panel below the box; its caption starts empty.
    designPanel(Picture10, 1500, 6975, 3000, 300);
    Picture10.setVisible(false);
    forms::Label& result = Label10.design(31);
    result.setContainer(Picture10);
    designCaption(result, 45, 45, u"");
}

} // namespace tavrimo
