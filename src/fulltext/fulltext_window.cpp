// Form2's controls as designed, and the wiring of its handlers.
#include "fulltext/fulltext_window.h"

#include "common/windowservices/drag_window.h"
#include "common/windowservices/window_design.h"
#include "program/program.h"

namespace tavrimo {

namespace {

using common::useFont;

constexpr rt::Color kWhite = rt::RGB(255, 255, 255);
constexpr rt::Color kBlack = rt::RGB(0, 0, 0);
constexpr rt::Color kPanelGrey = rt::RGB(0xE0, 0xE0, 0xE0);
constexpr const char16_t* kEnglish = u"Times New Roman";

void whiteBox(forms::PictureBox& box) {
    box.setBackColor(kWhite);
    box.setBorderStyle(0);
}

} // namespace

Form2::Form2(Program& program)
    : Form(program.app(), u"Form2"), WordCard(this, program, dictionary::kFullTextCard, ScreenScale),
      program_(program) {
    wire();
    WordCard.publish([this](auto name, auto& member) { variable(name, member); },
                     [this](auto name, auto fn) { procedure(name, fn); });

    variable(u"AllLastLeft", AllLastLeft);
    variable(u"AllLastTop", AllLastTop);
    variable(u"StudyMode", StudyMode);
    variable(u"AutoNext", AutoNext);
    variable(u"CtrlDown", CtrlDown);
    variable(u"ScreenScale", ScreenScale);
    variable(u"CurrentSen", CurrentSen);
    variable(u"SenStart", SenStart);
    variable(u"SenEnd", SenEnd);
    variable(u"AbState", AbState);
    variable(u"AbPointA", AbPointA);
    variable(u"AbPointB", AbPointB);
    variable(u"LabelIndex", LabelIndex);
    variable(u"MaskCount", MaskCount);
    variable(u"FlagPos", FlagPos);
    variable(u"WidestName", WidestName);
    variable(u"NameStart", NameStart);
    variable(u"NameEnd", NameEnd);
    variable(u"NameLabelCount", NameLabelCount);
    variable(u"PictureCount", PictureCount);
    variable(u"PageWhole", PageWhole);

    procedure(u"ExitAll", [this] { ExitAll(); });
    procedure(u"PlayNextSentence", [this] { PlayNextSentence(); });
    procedure(u"Command12_Click", [this] { Command12_Click(); });
}

void Form2::wire() {
    onLoad([this] { Form_Load(); });
    onQueryUnload([this](int& cancel, int unloadMode) { Form_QueryUnload(cancel, unloadMode); });
    onUnload([this](int& cancel) { Form_Unload(cancel); });
    onKeyDown([this](int& keyCode, int shift) { Form_KeyDown(keyCode, shift); });
    onKeyUp([this](int&, int) { CtrlDown = false; });
    // A Ctrl released while another window is active is never seen here: leaving the window lets go of it.
    onDeactivate([this] { CtrlDown = false; });
    onMouseDown([this](int, int, float, float) { common::DragWindow(*this); });
    onDblClick([this] { ToggleMaximised(); });
    Image6.onDblClick([this](int) { ToggleMaximised(); });
    Command7.onClick([this](int index) { Command7_Click(index); });
    Timer2.onTimer([this] { Timer2_Timer(); });

    // The sentence cycle and the page.
    Timer6.onTimer([this] { Timer6_Timer(); });
    Timer1.onTimer([this] { Timer1_Timer(); });
    Command6.onClick([this] { Command6_Click(); });
    Image8.onMouseDown([this](int index, int button, int, float, float) { Image8_MouseDown(index, button); });
    Image8.onMouseUp([this](int index, int button, int, float, float) { Image8_MouseUp(index, button); });
    for (forms::PictureBox* area : {&Picture1, &Picture2, &Picture6})
        area->onClick([this] { PageClick(); });
    Label1.onMouseDown([this](int index, int, int, float, float) { Label1_MouseDown(index); });
    Label1.onMouseUp([this](int index, int button, int, float, float) { Label1_MouseUp(index, button); });
    Label1.onDblClick([this](int index) { Label1_DblClick(index); });

    wireSettings();
    wireTools();
}

// ---- Design

void Form2::design() {
    common::designSkinnedWindow(*this, 12000, 9000);
    setStartUpPosition(forms::vbStartUpManual);
    setBackColor(rt::RGB(0x80, 0x80, 0x80));
    setCaption(u"Tavrimo");
    setKeyPreview(true);
    designPage();
    designChrome();
    designPanels();
    designTools();
    WordCard.design();
}

void Form2::designPage() {
    Picture1.Move(480, 1860, 10995, 6120);
    whiteBox(Picture1);
    Picture6.setContainer(Picture1);
    Picture6.Move(30, 60, 10575, 6045);
    whiteBox(Picture6);
    Picture2.setContainer(Picture6);
    Picture2.Move(0, 0, 615, 5955);
    whiteBox(Picture2);

    forms::Label& word = Label1.design(0);
    word.setContainer(Picture6);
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
    underline.setContainer(Picture6);
    underline.setVisible(false);
    underline.setBorderColor(rt::RGB(120, 120, 120));

    forms::Frame& mask = Frame1.design(0);
    mask.setContainer(Picture6);
    mask.Move(7200, 90, 90, 345);
    mask.setVisible(false);
    mask.setBackColor(kWhite);
    mask.setBorderStyle(0);
    mask.setCaption(u"");

    forms::Label& chinese = Label2.design(0);
    chinese.setContainer(Picture6);
    chinese.setAutoSize(true);
    chinese.setBackStyle(0);
    chinese.setBackColor(kWhite);
    chinese.setForeColor(kBlack);
    useFont(chinese, u"新宋体", 10.5f);
    chinese.setCaption(u"");

    Label8.setContainer(Picture6);
    Label8.Move(2640, 150);
    Label8.setAutoSize(true);
    Label8.setBackStyle(0);
    Label8.setForeColor(kBlack);
    useFont(Label8, kEnglish, 15.75f);
    Label8.setFontBold(true);
    Label8.setCaption(u"Lesson");

    forms::Label& number = Label4.design(0);
    number.setContainer(Picture2);
    number.Move(300, 225);
    number.setAutoSize(true);
    number.setBackStyle(0);
    number.setForeColor(kBlack);
    useFont(number, kEnglish, 14.25f);
    number.setCaption(u"1.");

    // The number icons, the note icons and the lesson pictures (whose template stands right of the
    // page's visible width).
    const struct {
        forms::Image& image;
        forms::PictureBox& container;
        float left, top, width, height;
        bool visible;
        const char16_t* picture; // also gives the hand pointer
    } images[] = {
        {Image8.design(0), Picture2, 90, 225, 570, 300, true, u"\\skin\\buttons\\number.png"},
        {Image3.design(0), Picture6, 0, 0, 420, 315, false, u"\\skin\\buttons\\note.png"},
        {Image2.design(0), Picture6, 10800, 0, 240, 240, false, nullptr},
    };
    for (const auto& i : images) {
        i.image.setContainer(i.container);
        i.image.Move(i.left, i.top, i.width, i.height);
        i.image.setVisible(i.visible);
        if (!i.picture) continue;
        i.image.setMousePointer(forms::vbCustom);
        if (auto picture = LoadPicture(i.picture)) i.image.setPicture(picture.value);
    }

    forms::Label& strip = Label7.design(0);
    strip.setContainer(Picture6);
    strip.Move(0, 0, 405, 285);
    strip.setVisible(false);
    strip.setBackStyle(0);
    strip.setCaption(u"");
    strip.setMousePointer(forms::vbCustom);

    forms::Label& name = Label18.design(0);
    name.setContainer(Picture2);
    name.Move(60, 0);
    name.setVisible(false);
    name.setAutoSize(true);
    name.setBackStyle(0);
    name.setForeColor(kBlack);
    useFont(name, u"Arial", 10.5f);
    name.setFontBold(true);
    name.setCaption(u"I");

    // The scroll bar along the viewport's right edge.
    for (forms::Image* part : {&Image5, &Image32, &Image14, &Image33})
        part->setContainer(Picture1);
    Image5.Move(10755, 0, 255, 21000);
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
    Image5.setStretch(true);
    Image32.setStretch(true);
    for (forms::Image* part : {&Image5, &Image32})
        if (auto track = LoadPicture(u"\\skin\\buttons\\track.png")) part->setPicture(track.value);
    Image33.setStretch(true);
    if (auto thumb = LoadPicture(u"\\skin\\buttons\\thumb.png")) Image33.setPicture(thumb.value);
}

void Form2::designChrome() {
    const struct {
        forms::Image* piece;
        float left, top, width, height;
    } frame[] = {
        {&Image6.design(0), 10680, 0, 615, 1950},
        {&Image7.design(0), 0, 6090, 630, 1665},
        {&Image9.design(0), 1230, 7935, 2100, 1050},
        {&Image10.design(0), 11265, 1185, 720, 2625},
        {&Image11, 0, 7410, 1320, 1575},
        {&Image12, 10710, 7695, 1275, 1290},
        {&Image13, 10980, 0, 1005, 2295},
    };
    for (const auto& f : frame)
        f.piece->Move(f.left, f.top, f.width, f.height);

    const common::ButtonDesign buttons[] = {
        {&Command7.design(0), 11580, 69, 285, 285, u"", u"\\skin\\buttons\\close.png"},
        {&Command7.design(1), 11130, 69, 285, 285, u"", u"\\skin\\buttons\\minimize.png"},
        {&Command13, 11190, 1225, 240, 240, u"", u"\\skin\\buttons\\help.png"},
        {&Command4, 10740, 1590, 675, 210, u"设置"},
    };
    common::designButtons(*this, buttons);

    common::designCaption(Label10.design(0), 810, 1605, u"[原文模式]");
    common::designCaption(Label10.design(1), 1860, 1605, u" 对照模式 ");
    for (int i : {0, 1})
        Label10(i).setMousePointer(forms::vbCustom);
    common::designCaption(Label16, 9990, 1590, u"");
    useFont(Label16, kEnglish, 9);
    common::designCaption(Label12.design(1), 540, 1254, u"全文模式");
    Label12(1).setFontBold(true);

    Frame3.Move(450, 8070, 10965, 285);
    Frame3.setBackColor(rt::RGB(0x97, 0xAC, 0xD7));
    Frame3.setBorderStyle(0);
    Frame3.setCaption(u"");
    forms::Label& title = Label12.design(6);
    title.setContainer(Frame3);
    common::designCaption(title, 60, 60, u"");

    // The Chinese line of the current sentence, under the page.
    Image4.Move(480, 8085, 210, 210);
    common::designCaption(tla, 510, 8115, u"   中文：");
    common::designCaption(Label17, 1350, 8115, u"");
    forms::Label& mask = Label12.design(9);
    common::designCaption(mask, 1320, 8115, u"■■■■■■■");
    mask.setAutoSize(false);
    mask.Move(1320, 8115, 2025, 255);
    mask.setForeColor(rt::RGB(0x88, 0x9B, 0xC6));
    mask.setMousePointer(forms::vbCustom);
}

void Form2::designPanels() {
    // The settings panel.
    Picture5.Move(8670, 2070, 2325, 2010);
    Picture5.setVisible(false);
    Picture5.setBorderStyle(0);
    Picture5.setBackColor(kPanelGrey);
    if (auto picture = LoadPicture(u"\\skin\\Form2.Picture5.png")) Picture5.setPicture(picture.value);
    const struct {
        forms::Label* label;
        float left, top;
        const char16_t* caption;
    } texts[] = {
        {&Label12.design(8), 135, 120, u"设置"}, {&Label12.design(3), 255, 525, u"每句朗读"},
        {&Label12.design(10), 1545, 540, u"次"}, {&Label12.design(5), 255, 885, u"间隔时间"},
        {&Label12.design(11), 1545, 900, u"秒"},
    };
    for (const auto& t : texts) {
        t.label->setContainer(Picture5);
        common::designCaption(*t.label, t.left, t.top, t.caption);
    }
    Label12(8).setFontBold(true);
    Command3.setContainer(Picture5);
    const common::ButtonDesign close[] = {
        {&Command3, 1905, 45, 285, 285, u"", u"\\skin\\buttons\\close_small.png"}};
    common::designButtons(*this, close);
    for (auto [box, top] : {std::pair{&Label9, 495.0f}, std::pair{&Label13, 855.0f}}) {
        box->setContainer(Picture5);
        box->Move(1110, top, 315, 255);
        box->setBorderStyle(1);
        box->setBackColor(rt::RGB(0xF9, 0xF9, 0xF9));
        box->setForeColor(kBlack);
        box->setAlignment(2);
        useFont(*box);
        box->setCaption(u"");
    }
    Check3.setContainer(Picture5);
    Check3.Move(240, 1260, 1075, 195);
    Check3.setCaption(u"显示生词");
    Check1.setContainer(Picture5);
    Check1.Move(240, 1590, 1770, 225);
    Check1.setCaption(u"自动进入下一句");
    for (forms::CheckBox* box : {&Check3, &Check1}) {
        box->setBackColor(kPanelGrey);
        box->setForeColor(kBlack);
        useFont(*box);
    }
    Labelcol.setContainer(Picture5);
    Labelcol.Move(1305, 1230, 195, 225);
    Labelcol.setBackStyle(0);
    useFont(Labelcol, kEnglish, 9);
    Labelcol.setFontBold(true);
    Labelcol.setCaption(u"A");
    Labelcol.setToolTipText(u"设置生词颜色");
    Labelcol.setMousePointer(forms::vbCustom);
    Picture8.setContainer(Picture5);
    Picture8.Move(645, 1005, 1335, 255);
    Picture8.setVisible(false);
    Picture8.setBorderStyle(0);
    Picture8.setBackColor(forms::vbInfoBackground);
    forms::Label& hint = Label12.design(14);
    hint.setContainer(Picture8);
    common::designCaption(hint, 30, 30, u"鼠标左右键调节");

    // The sentence note box.
    Picture3.Move(5040, 2280, 5345, 3331);
    Picture3.setVisible(false);
    Picture3.setBorderStyle(1);
    Picture3.setBackColor(kPanelGrey);
    forms::Label& noteTitle = Label12.design(0);
    noteTitle.setContainer(Picture3);
    common::designCaption(noteTitle, 120, 120, u"本句注释");
    noteTitle.setFontBold(true);
    Text1.setContainer(Picture3);
    Text1.Move(60, 405, 5175, 2790);
    Text1.setMultiLine(true);
    Text1.setScrollBars(2);
    useFont(Text1);
    Text1.setText(u"");
    Command5.setContainer(Picture3);
    const common::ButtonDesign save[] = {
        {&Command5, 4940, 45, 285, 285, u"", u"\\skin\\buttons\\close_small.png"}};
    common::designButtons(*this, save);

    // The free-spelling box.
    Picture7.Move(780, 6615, 10240, 1260);
    Picture7.setVisible(false);
    Picture7.setBorderStyle(0);
    Picture7.setBackColor(rt::RGB(0xE6, 0xE6, 0xE6));
    Picture7.setMousePointer(forms::vbSizeAll);
    Text4.setContainer(Picture7);
    Text4.Move(15, 15, 10180, 1200);
    Text4.setMultiLine(true);
    useFont(Text4, kEnglish, 14.25f);
    Text4.setText(u"");
}

void Form2::designTools() {
    // Outside the visible window: never seen, the key sink still able to take the focus.
    Frame2.Move(15375, -2007, 240, 210);
    Frame2.setCaption(u"");
    Frame2.setBorderStyle(0);
    Check2.setContainer(Frame2);
    Check2.Move(0, 0, 200, 200);
    Check2.setCaption(u"中文:");
    Check2.setValue(forms::vbChecked);
    Combo1.setContainer(Frame2);
    Combo1.Move(0, 0, 200, 300);
    Combo1.setText(u"");
    for (auto [button, caption] :
         {std::pair{&Command6, u"A-B"}, std::pair{&Command9, u""}, std::pair{&Command12, u""}}) {
        button->setContainer(Frame2);
        button->Move(0, 0, 200, 200);
        button->setCaption(caption);
    }
    Command6.setEnabled(false);
    Command12.setVisible(false);
    for (forms::RichTextBox* holder : {&RichTextBox3, &RichTextBox4}) {
        holder->setContainer(Frame2);
        holder->Move(0, 0, 200, 200);
        holder->setText(u"");
    }
    pn.setContainer(Frame2);
    common::designCaption(pn, 120, 0, u"");
    useFont(pn, u"Arial", 10.5f);
    pn.setFontBold(true);
    pn.setVisible(false);
    forms::Label& bar = Label12.design(12);
    bar.setContainer(Frame2);
    common::designCaption(bar, 0, 0, u"|");
    useFont(bar, kEnglish, 14.25f);
    forms::Label& line = Label12.design(13);
    line.setContainer(Frame2);
    common::designCaption(line, 0, 0, u"全文模式");
    useFont(line, u"新宋体", 10.5f);
    Text3.setContainer(Frame2);
    Text3.Move(0, 0, 200, 200);
    Text3.setText(u"");

    RichTextBox1.Move(15375, -1000, 200, 200);
    RichTextBox1.setText(u"");

    Timer1.setInterval(50);
    Timer1.setEnabled(false);
    Timer2.setInterval(500);
    Timer2.setEnabled(true);
    Timer6.setEnabled(false);
}

} // namespace tavrimo
