// Form2's controls as designed, and the wiring of its handlers.
#include "fulltext/fulltext_window.h"

#include "common/windowservices/page_window_design.h"
#include "program/program.h"

namespace tavrimo {

namespace {

using common::useFont;

constexpr rt::Color kWhite = rt::RGB(255, 255, 255);
constexpr rt::Color kBlack = rt::RGB(0, 0, 0);
// Shared by the settings panel, its check boxes and the note box, so the check boxes blend into
// the panel behind them.
constexpr rt::Color kPanelGrey = rt::RGB(0xE0, 0xE0, 0xE0);
// Used for the Latin-script text: Label16, Labelcol and the spelling box Text4.
constexpr const char16_t* kEnglish = u"Times New Roman";

} // namespace

// Handlers are wired first. WordCard then registers its own members through the same variable and
// procedure calls, so they can be reached by name just like the form's own.
Form2::Form2(Program& program)
    : Form(program.app(), u"Form2"),
      WordCard(this, program.session(), dictionary::kFullTextCard, ScreenScale), program_(program) {
    wire();
    WordCard.publish([this](auto name, auto& member) { variable(name, member); },
                     [this](auto name, auto fn) { procedure(name, fn); });

    // Each call registers the member under its name, so scenario files and generic code can read
    // and set it as a Value.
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

    // Only these three of the form's procedures can be called by name.
    procedure(u"ExitAll", [this] { ExitAll(); });
    procedure(u"PlayNextSentence", [this] { PlayNextSentence(); });
    procedure(u"Command12_Click", [this] { Command12_Click(); });
}

void Form2::wire() {
    onLoad([this] { Form_Load(); });
    onQueryUnload([this](int& cancel, int unloadMode) { Form_QueryUnload(cancel, unloadMode); });
    onUnload([this](int& cancel) { Form_Unload(cancel); });
    onKeyDown([this](int& keyCode, int shift) { Form_KeyDown(keyCode, shift); });
    // The page-window handlers shared with the translation window are wired here; this window's
    // maximise toggle is passed in as a callback.
    common::wirePageWindow(*this, [this] { ToggleMaximised(); });
    Command7.onClick([this](int index) { Command7_Click(index); });

    // The sentence cycle and the page.
    Timer6.onTimer([this] { Timer6_Timer(); });
    Timer1.onTimer([this] { Timer1_Timer(); });
    Command6.onClick([this] { Command6_Click(); });
    // Only the element index and the button are passed on; shift and position are dropped.
    Image8.onMouseDown([this](int index, int button, int, float, float) { Image8_MouseDown(index, button); });
    Image8.onMouseUp([this](int index, int button, int, float, float) { Image8_MouseUp(index, button); });
    // All three page areas share one click handler.
    for (forms::PictureBox* area : {&Picture1, &Picture2, &Picture6})
        area->onClick([this] { PageClick(); });
    Label1.onMouseDown([this](int index, int, int, float, float) { Label1_MouseDown(index); });
    Label1.onMouseUp([this](int index, int button, int, float, float) { Label1_MouseUp(index, button); });
    Label1.onDblClick([this](int index) { Label1_DblClick(index); });

    // The settings panel and the hidden tool controls are wired separately, after the page's
    // handlers.
    wireSettings();
    wireTools();
}

// ---- Design

namespace {

// Where the full-text window places what it shares with the translation window.
constexpr common::PageWindowPlaces kPlaces{.topEdgeLeft = 10680,
                                           .leftEdgeTop = 6090,
                                           .rightEdgeTop = 1185,
                                           .titleButtonsTop = 69,
                                           .name = u"全文模式",
                                           .nameTop = 1254,
                                           .bottomStripTop = 8070,
                                           .bottomStripWidth = 10965,
                                           .barMeasure = 12,
                                           .lineMeasure = 13,
                                           .lineMeasureCaption = u"全文模式",
                                           .toolsLeft = 15375,
                                           .toolsWidth = 240,
                                           .toolsHeight = 210,
                                           .lessonHolderLeft = 15375};

} // namespace

// The shared design step and any other caller get the same four controls, in the order
// PageWindowParts takes them.
common::PageWindowParts Form2::parts() {
    return {Picture6, Image5, Picture7, Text4};
}

void Form2::design() {
    // The shared layout is placed first, then this window's own families and panels. WordCard
    // designs itself last.
    common::designPageWindow(*this, kPlaces, parts());
    designPage();
    designChrome();
    designPanels();
    designTools();
    WordCard.design();
}

// The page's families only this window has: the masks over paragraph bars, the lesson pictures (whose
// template stands right of the page's visible width) and the speaker names; the note icons take clicks.
void Form2::designPage() {
    // Element 0 of Frame1 is a hidden, borderless, white 90-by-345-twip frame in Picture6 at left
    // 7200.
    forms::Frame& mask = Frame1.design(0);
    mask.setContainer(Picture6);
    mask.Move(7200, 90, 90, 345);
    mask.setVisible(false);
    mask.setBackColor(kWhite);
    mask.setBorderStyle(0);
    mask.setCaption(u"");

    Image3(0).setMousePointer(forms::vbCustom);
    forms::Image& picture = Image2.design(0);
    picture.setContainer(Picture6);
    picture.Move(10800, 0, 240, 240);
    picture.setVisible(false);

    // Element 0 of Label18 sits in Picture2 with a transparent back style and auto size, so its
    // width follows its caption.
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
}

void Form2::designChrome() {
    // The help button shows only a picture; the settings button shows only a caption.
    const common::ButtonDesign buttons[] = {
        {&Command13, 11190, 1225, 240, 240, u"", u"\\skin\\buttons\\help.png"},
        {&Command4, 10740, 1590, 675, 210, u"设置"},
    };
    common::designButtons(*this, buttons);

    // The two mode captions share one array, with index 0 bracketed; both use the custom pointer.
    common::designCaption(Label10.design(0), 810, 1605, u"[原文模式]");
    common::designCaption(Label10.design(1), 1860, 1605, u" 对照模式 ");
    for (int i : {0, 1})
        Label10(i).setMousePointer(forms::vbCustom);
    common::designCaption(Label16, 9990, 1590, u"");
    useFont(Label16, kEnglish, 9);

    // The Chinese line of the current sentence, under the page.
    Image4.Move(480, 8085, 210, 210);
    common::designCaption(tla, 510, 8115, u"   中文：");
    common::designCaption(Label17, 1350, 8115, u"");
    // Label12(9) starts 30 twips left of Label17, at the same top. It is a fixed 2025-by-255 block
    // drawn over the Chinese line.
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
    // LoadPicture returns a Result. If the load fails, setPicture is skipped and the panel keeps
    // its grey back colour.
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
    // Each label is put into Picture5 before it is placed, so its coordinates are relative to the
    // panel.
    for (const auto& t : texts) {
        t.label->setContainer(Picture5);
        common::designCaption(*t.label, t.left, t.top, t.caption);
    }
    Label12(8).setFontBold(true);
    // Command3's container is set before designButtons, so its position 1905,45 is inside the
    // panel.
    Command3.setContainer(Picture5);
    const common::ButtonDesign close[] = {
        {&Command3, 1905, 45, 285, 285, u"", u"\\skin\\buttons\\close_small.png"}};
    common::designButtons(*this, close);
    // These two bordered labels sit beside the captions at tops 525 and 885, with the captions at
    // 1545 to their right.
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
    // Picture8 is a hidden tip strip in the panel's info colour; it holds Label12(14).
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
    // Command5 uses the same close picture as the settings panel's Command3.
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

// Outside the visible window: never seen, the key sink still able to take the focus.
void Form2::designTools() {
    // Every tool control is put into Frame2 at its origin.
    Combo1.setContainer(Frame2);
    Combo1.Move(0, 0, 200, 300);
    Combo1.setText(u"");
    for (forms::CommandButton* button : {&Command9, &Command12}) {
        button->setContainer(Frame2);
        button->Move(0, 0, 200, 200);
        button->setCaption(u"");
    }
    // Only Command12 is hidden. Its click stays reachable through the Command12_Click procedure
    // registered in the constructor.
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
    Text3.setContainer(Frame2);
    Text3.Move(0, 0, 200, 200);
    Text3.setText(u"");

    // Timer1 gets a 50 ms interval here; Timer6's interval is not set in this file.
    Timer1.setInterval(50);
}

} // namespace tavrimo
