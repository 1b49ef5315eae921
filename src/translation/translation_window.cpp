// Form15's controls as designed, and the wiring of its handlers.
#include "translation/translation_window.h"

#include "common/windowservices/drag_window.h"
#include "common/windowservices/window_design.h"
#include "login/menu_host.h"
#include "program/program.h"

namespace tavrimo {

namespace {

using common::designCaption;
using common::useFont;

constexpr rt::Color kWhite = rt::RGB(255, 255, 255);
constexpr rt::Color kBlack = rt::RGB(0, 0, 0);
constexpr const char16_t* kEnglish = u"Times New Roman";

void whiteBox(forms::PictureBox& box) {
    box.setBackColor(kWhite);
    box.setBorderStyle(0);
}

} // namespace

Form15::Form15(Program& program)
    : Form(program.app(), u"Form15"), WordCard(this, program, dictionary::kTranslationCard, ScreenScale),
      program_(program) {
    wire();

    variable(u"CurrentMode", CurrentMode);
    variable(u"AutoNext", AutoNext);
    variable(u"CtrlDown", CtrlDown);
    variable(u"ScreenScale", ScreenScale);
    variable(u"CurrentSentenceIndex", CurrentSentenceIndex);
    variable(u"SenStart", SenStart);
    variable(u"SenEnd", SenEnd);
    variable(u"PreferredMode", PreferredMode);
    variable(u"PageWhole", PageWhole);
    WordCard.publish([this](auto name, auto& member) { variable(name, member); },
                     [this](auto name, auto fn) { procedure(name, fn); });
}

void Form15::wire() {
    onLoad([this] { Form_Load(); });
    onQueryUnload([this](int& cancel, int unloadMode) { Form_QueryUnload(cancel, unloadMode); });
    onUnload([this](int& cancel) { Form_Unload(cancel); });
    onKeyDown([this](int& keyCode, int shift) { Form_KeyDown(keyCode, shift); });
    onKeyUp([this](int&, int) { CtrlDown = false; });
    // A Ctrl held while the learner switched to another window no longer counts.
    onDeactivate([this] { CtrlDown = false; });
    onMouseDown([this](int, int, float, float) { common::DragWindow(*this); });
    onDblClick([this] { ToggleMaximised(); });
    Image6.onDblClick([this](int) { ToggleMaximised(); });
    Command7.onClick([this](int index) { Command7_Click(index); });
    Label19.onClick([this] { Label19_Click(); });

    // The words of the page.
    Label1.onMouseDown([this](int index, int, int, float, float) { Label1_MouseDown(index); });
    Label1.onMouseUp([this](int index, int button, int, float, float) { Label1_MouseUp(index, button); });
    Label1.onDblClick([this](int index) { Label1_DblClick(index); });
    Label1.onMouseMove([this](int index, int, int, float, float) { Label1_MouseMove(index); });
    Image8.onMouseDown([this](int index, int button, int, float, float) { Image8_MouseDown(index, button); });
    Image8.onMouseUp([this](int index, int button, int, float, float) { Image8_MouseUp(index, button); });
    for (forms::PictureBox* area : {&Picture1, &Picture2, &Picture7})
        area->onClick([this] { PageClick(); });
    Picture7.onMouseDown([this](int button, int, float, float) { Picture7_MouseDown(button); });

    // The menu items of "互译设置" act only while the window is open: an item never opens it.
    Form18& menus = program_.form18();
    menus.OpenLyWrite.onClick([this] {
        if (isLoaded()) OpenLyWrite_Click();
    });
    menus.ClickMax.onClick([this] {
        if (isLoaded()) ToggleMaximised();
    });
    Command13.onClick([this] { (void)PopupMenu(program_.form18().LySetMenu); });

    wireTools();
}

// ---- Design

void Form15::design() {
    common::designSkinnedWindow(*this, 12000, 9000);
    setStartUpPosition(forms::vbStartUpManual);
    setBackColor(rt::RGB(0x80, 0x80, 0x80));
    setCaption(u"Tavrimo");
    setKeyPreview(true);
    designPage();
    designChrome();
    designBox();
    designHolders();
    WordCard.design();
}

void Form15::designPage() {
    Picture1.Move(480, 1860, 10995, 6120);
    whiteBox(Picture1);
    Picture7.setContainer(Picture1);
    Picture7.Move(30, 60, 10575, 6045);
    whiteBox(Picture7);
    Picture2.setContainer(Picture7);
    Picture2.Move(0, 0, 615, 5955);
    whiteBox(Picture2);

    forms::Label& word = Label1.design(0);
    word.setContainer(Picture7);
    word.Move(0, 570);
    word.setVisible(false);
    word.setAutoSize(true);
    word.setBackStyle(0);
    word.setForeColor(kBlack);
    word.setBackColor(kWhite);
    useFont(word, kEnglish, 14.25f);
    word.setCaption(u"n");
    word.setMousePointer(forms::vbCustom);

    forms::Line& underline = Line5.design(0);
    underline.setContainer(Picture7);
    underline.setVisible(false);
    underline.setBorderColor(rt::RGB(120, 120, 120));

    forms::Label& chinese = Label2.design(0);
    chinese.setContainer(Picture7);
    chinese.setVisible(false);
    chinese.setAutoSize(true);
    chinese.setBackStyle(0);
    chinese.setBackColor(kWhite);
    chinese.setForeColor(kBlack);
    useFont(chinese, u"新宋体", 10.5f);
    chinese.setCaption(u"");

    forms::Label& overlay = wil.design(0);
    overlay.setContainer(Picture7);
    overlay.setVisible(false);
    overlay.setBackStyle(0);
    overlay.setCaption(u"");
    overlay.setMousePointer(forms::vbCustom);

    forms::Image& note = Image3.design(0);
    note.setContainer(Picture7);
    note.Move(0, 0, 420, 315);
    note.setVisible(false);
    if (auto picture = LoadPicture(u"\\skin\\buttons\\note.png")) note.setPicture(picture.value);

    forms::Label& number = Label4.design(0);
    number.setContainer(Picture2);
    number.Move(300, 225);
    number.setAutoSize(true);
    number.setBackStyle(0);
    number.setForeColor(kBlack);
    useFont(number, kEnglish, 14.25f);
    number.setCaption(u"1.");

    forms::Image& icon = Image8.design(0);
    icon.setContainer(Picture2);
    icon.Move(90, 225, 570, 300);
    icon.setMousePointer(forms::vbCustom);
    if (auto picture = LoadPicture(u"\\skin\\buttons\\number.png")) icon.setPicture(picture.value);

    forms::Label& strip = Label7.design(0);
    strip.setContainer(Picture7);
    strip.Move(0, 0, 405, 285);
    strip.setVisible(false);
    strip.setBackStyle(0);
    strip.setCaption(u"");
    strip.setMousePointer(forms::vbCustom);

    Label8.setContainer(Picture7);
    Label8.Move(2640, 150);
    Label8.setAutoSize(true);
    Label8.setBackStyle(0);
    Label8.setForeColor(kBlack);
    useFont(Label8, kEnglish, 15.75f);
    Label8.setFontBold(true);
    Label8.setCaption(u"Lesson");

    // The scroll bar along the viewport's right edge.
    for (forms::Image* part : {&Image4, &Image32, &Image14, &Image33})
        part->setContainer(Picture1);
    Image4.Move(10755, 0, 255, 21000);
    Image32.Move(10755, 0, 270, 7305);
    Image14.Move(10755, 5340, 255, 765);
    Image33.Move(10770, 255, 240, 555);
    Command32.setContainer(Picture1);
    Command32.Move(10770, 0, 240, 255);
    Command33.setContainer(Picture1);
    Command33.Move(10772, 5850, 240, 255);
    Command32.setCaption(u"▲");
    Command33.setCaption(u"▼");
    useFont(Command32, u"宋体", 6);
    useFont(Command33, u"宋体", 6);
    Image4.setStretch(true);
    Image32.setStretch(true);
    for (forms::Image* part : {&Image4, &Image32})
        if (auto track = LoadPicture(u"\\skin\\buttons\\track.png")) part->setPicture(track.value);
    Image33.setStretch(true);
    if (auto thumb = LoadPicture(u"\\skin\\buttons\\thumb.png")) Image33.setPicture(thumb.value);
}

void Form15::designChrome() {
    const struct {
        forms::Image* piece;
        float left, top, width, height;
    } frame[] = {
        {&Image6.design(0), 10260, 0, 615, 1950},
        {&Image7.design(0), 0, 5685, 630, 1665},
        {&Image9.design(0), 1230, 7935, 2100, 1050},
        {&Image10.design(0), 11265, 1200, 720, 2625},
        {&Image11, 0, 7410, 1320, 1575},
        {&Image12, 10710, 7695, 1275, 1290},
        {&Image13, 10980, 0, 1005, 2295},
    };
    for (const auto& f : frame)
        f.piece->Move(f.left, f.top, f.width, f.height);

    const common::ButtonDesign buttons[] = {
        {&Command7.design(0), 11580, 70, 285, 285, u"", u"\\skin\\buttons\\close.png"},
        {&Command7.design(1), 11130, 70, 285, 285, u"", u"\\skin\\buttons\\minimize.png"},
        {&Command13, 11190, 1215, 255, 255, u"▼"},
    };
    common::designButtons(*this, buttons);
    useFont(Command13, u"宋体", 6);

    designCaption(Label12.design(1), 540, 1260, u"英汉互译");
    Label12(1).setFontBold(true);
    designCaption(Label10.design(2), 780, 1605, u"[点出中文]");
    designCaption(Label10.design(3), 1830, 1605, u" 点出英文 ");
    designCaption(Label10.design(4), 2875, 1605, u" 点出全部 ");
    for (int i : {2, 3, 4})
        Label10(i).setMousePointer(forms::vbCustom);
    designCaption(Label19, 10890, 1605, u"重置", rt::RGB(0x1C, 0x41, 0x85));
    Label19.setMousePointer(forms::vbCustom);

    Frame3.Move(450, 8100, 8445, 285);
    Frame3.setBackColor(rt::RGB(0x97, 0xAC, 0xD7));
    Frame3.setBorderStyle(0);
    Frame3.setCaption(u"");
    forms::Label& title = Label12.design(6);
    title.setContainer(Frame3);
    designCaption(title, 60, 60, u"");
}

// The box that serves as the free-spelling box and as the sentence note box.
void Form15::designBox() {
    Picture3.Move(1110, 6585, 9900, 1260);
    Picture3.setVisible(false);
    Picture3.setBorderStyle(0);
    Picture3.setBackColor(forms::vbWindowBackground);
    Picture3.setMousePointer(forms::vbSizeAll);
    Text1.setContainer(Picture3);
    Text1.Move(15, 15, 9840, 1200);
    Text1.setMultiLine(true);
    Text1.setForeColor(kBlack);
    Text1.setBackColor(kWhite);
    useFont(Text1, kEnglish, 14.25f);
    Text1.setText(u"");
    Command5.setContainer(Picture3);
    const common::ButtonDesign close[] = {
        {&Command5, 6345, 360, 285, 285, u"", u"\\skin\\buttons\\close_small.png"}};
    common::designButtons(*this, close);
}

// Outside the visible window: never seen or clicked. The key sink stands on the window itself.
void Form15::designHolders() {
    Combo1.Move(12990, -1998, 200, 300);
    Combo1.setText(u"");
    Timer2.setInterval(500);
    Timer2.setEnabled(true);

    Frame2.Move(12195, -2007, 270, 345);
    Frame2.setCaption(u"");
    Frame2.setBorderStyle(0);
    for (forms::Label* holder : {&Label9, &Label13, &Label17, &Label16}) {
        holder->setContainer(Frame2);
        designCaption(*holder, 0, 0, u"");
    }
    const struct {
        forms::CheckBox* box;
        const char16_t* caption;
        int value;
    } boxes[] = {{&Check1, u"自动进入下一句", forms::vbUnchecked},
                 {&Check2, u"中文:", forms::vbChecked},
                 {&Check3, u"显示生词", forms::vbUnchecked}};
    for (const auto& b : boxes) {
        b.box->setContainer(Frame2);
        b.box->Move(0, 0, 200, 200);
        b.box->setCaption(b.caption);
        b.box->setValue(b.value);
    }
    Picture6.setContainer(Frame2);
    Picture6.Move(0, 0, 195, 195);
    Picture6.setBorderStyle(0);
    Picture6.setBackColor(rt::RGB(255, 0, 0));
    for (forms::CommandButton* button : {&Command6, &Command4}) {
        button->setContainer(Frame2);
        button->Move(0, 0, 200, 200);
    }
    Command6.setCaption(u"A-B");
    Command6.setEnabled(false);
    Command4.setCaption(u"更多设置");
    designCaption(Label10.design(0), 0, 0, u"   原文模式");
    designCaption(Label10.design(1), 0, 0, u"   对照模式");
    for (int i : {0, 1})
        Label10(i).setContainer(Frame2);
    for (int i = 0; i <= 3; ++i) {
        forms::Image& radio = Image1.design(i);
        radio.setContainer(Frame2);
        radio.Move(0, 0, 195, 195);
    }
    forms::Label& bar = Label12.design(9);
    bar.setContainer(Frame2);
    designCaption(bar, 0, 0, u"|");
    useFont(bar, kEnglish, 14.25f);
    forms::Label& line = Label12.design(10);
    line.setContainer(Frame2);
    designCaption(line, 0, 0, u"本句注释");
    useFont(line, u"新宋体", 10.5f);

    Timer6.setEnabled(false);
    Timer1.setEnabled(false);
    RichTextBox1.Move(12990, -1000, 200, 200);
    RichTextBox1.setText(u"");
}

} // namespace tavrimo
