// Form15's controls as designed, and the wiring of its handlers.
#include "translation/translation_window.h"

#include "common/windowservices/page_window_design.h"
#include "mainwindow/menu_host.h"
#include "program/program.h"

namespace tavrimo {

namespace {

using common::designCaption;
using common::useFont;

// Colours and the English font of the box Text1.
constexpr rt::Color kWhite = rt::RGB(255, 255, 255);
constexpr rt::Color kBlack = rt::RGB(0, 0, 0);
constexpr const char16_t* kEnglish = u"Times New Roman";

} // namespace

// Handlers are wired before the members are published. Each variable call exposes a member under
// its own name, and WordCard adds its own members and procedures through the two callbacks, so
// they are reached like this window's own.
Form15::Form15(Program& program)
    : Form(program.app(), u"Form15"),
      WordCard(this, program.session(), dictionary::kTranslationCard, ScreenScale), program_(program) {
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
    // Each event is bound to a member handler. The handlers shared with the full-text window come
    // from wirePageWindow, whose maximise action here is ToggleMaximised.
    onLoad([this] { Form_Load(); });
    onQueryUnload([this](int& cancel, int unloadMode) { Form_QueryUnload(cancel, unloadMode); });
    onUnload([this](int& cancel) { Form_Unload(cancel); });
    onKeyDown([this](int& keyCode, int shift) { Form_KeyDown(keyCode, shift); });
    common::wirePageWindow(*this, [this] { ToggleMaximised(); });
    // Command7 is a control array, so its click passes the index of the button pressed.
    Command7.onClick([this](int index) { Command7_Click(index); });
    Label19.onClick([this] { Label19_Click(); });

    // The words of the page.
    Label1.onMouseDown([this](int index, int, int, float, float) { Label1_MouseDown(index); });
    Label1.onMouseUp([this](int index, int button, int, float, float) { Label1_MouseUp(index, button); });
    Label1.onDblClick([this](int index) { Label1_DblClick(index); });
    Label1.onMouseMove([this](int index, int, int, float, float) { Label1_MouseMove(index); });
    // Image8 works like Label1: the index and the button are passed on, and the rest is dropped.
    Image8.onMouseDown([this](int index, int button, int, float, float) { Image8_MouseDown(index, button); });
    Image8.onMouseUp([this](int index, int button, int, float, float) { Image8_MouseUp(index, button); });
    // A click on any of the three picture boxes goes to the same PageClick.
    for (forms::PictureBox* area : {&Picture1, &Picture2, &Picture7})
        area->onClick([this] { PageClick(); });
    // Picture7 gets a mouse-down handler besides its click, and that handler takes only the
    // button.
    Picture7.onMouseDown([this](int button, int, float, float) { Picture7_MouseDown(button); });

    // The menu items of "互译设置" act only while the window is open: an item never opens it.
    Form18& menus = program_.form18();
    // The handler hangs on Form18's item, so it fires whether or not this window is open; the
    // isLoaded test is what holds it back.
    menus.OpenLyWrite.onClick([this] {
        if (isLoaded()) OpenLyWrite_Click();
    });
    menus.ClickMax.onClick([this] {
        if (isLoaded()) ToggleMaximised();
    });
    // The menu is fetched from Form18 each time the button is clicked, not kept from wiring time.
    Command13.onClick([this] { (void)PopupMenu(program_.form18().LySetMenu); });

    wireTools();
}

// ---- Design

namespace {

// Where the translation window places what it shares with the full-text window.
constexpr common::PageWindowPlaces kPlaces{.topEdgeLeft = 10260,
                                           .leftEdgeTop = 5685,
                                           .rightEdgeTop = 1200,
                                           .titleButtonsTop = 70,
                                           .name = u"英汉互译",
                                           .nameTop = 1260,
                                           .bottomStripTop = 8100,
                                           // to the viewport's right edge (480 + 10995)
                                           .bottomStripWidth = 11025,
                                           .barMeasure = 9,
                                           .lineMeasure = 10,
                                           .lineMeasureCaption = u"本句注释",
                                           .toolsLeft = 12195,
                                           .toolsWidth = 270,
                                           .toolsHeight = 345,
                                           .lessonHolderLeft = 12990};

} // namespace

// These are the four controls handed to the shared page-window design, in the order
// PageWindowParts takes them.
common::PageWindowParts Form15::parts() {
    return {Picture7, Image4, Picture3, Text1};
}

void Form15::design() {
    // The shared layout runs first, then this window's own parts, and the word card last.
    common::designPageWindow(*this, kPlaces, parts());
    designPage();
    designChrome();
    designBox();
    designHolders();
    WordCard.design();
}

// The Chinese lines start hidden; the overlays of the Chinese lines are this window's own family.
void Form15::designPage() {
    Label2(0).setVisible(false);
    forms::Label& overlay = wil.design(0);
    overlay.setContainer(Picture7);
    overlay.setVisible(false);
    // BackStyle 0 makes the overlay transparent, so only its caption would show over Picture7.
    overlay.setBackStyle(0);
    overlay.setCaption(u"");
    overlay.setMousePointer(forms::vbCustom);
}

void Form15::designChrome() {
    const common::ButtonDesign buttons[] = {
        {&Command13, 11190, 1215, 255, 255, u"", u"\\skin\\buttons\\settings.png"}};
    common::designButtons(*this, buttons);

    // Label10 elements 2 to 4 carry the captions that modeCaptions gives for mode 3 (bracketed
    // 点出中文, the others padded), so the labels start as if mode 3 were in force.
    designCaption(Label10.design(2), 780, 1605, u"[点出中文]");
    designCaption(Label10.design(3), 1830, 1605, u" 点出英文 ");
    designCaption(Label10.design(4), 2875, 1605, u" 点出全部 ");
    for (int i : {2, 3, 4})
        Label10(i).setMousePointer(forms::vbCustom);
    // 重置 gets a dark blue caption and, like the mode labels, the custom pointer.
    designCaption(Label19, 10890, 1605, u"重置", rt::RGB(0x1C, 0x41, 0x85));
    Label19.setMousePointer(forms::vbCustom);
}

// The box that serves as the free-spelling box and as the sentence note box.
void Form15::designBox() {
    Picture3.Move(1110, 6585, 9900, 1260);
    Picture3.setVisible(false);
    Picture3.setBorderStyle(0);
    Picture3.setBackColor(forms::vbWindowBackground);
    Picture3.setMousePointer(forms::vbSizeAll);
    Text1.setContainer(Picture3);
    // Text1 leaves a margin of Picture3 uncovered: 15 on the left and top, and 45 on the right and
    // bottom (9900 − 15 − 9840, and 1260 − 15 − 1200). Picture3's size-all pointer shows over that
    // margin.
    Text1.Move(15, 15, 9840, 1200);
    Text1.setMultiLine(true);
    Text1.setForeColor(kBlack);
    Text1.setBackColor(kWhite);
    useFont(Text1, kEnglish, 14.25f);
    Text1.setText(u"");
    // The container is set before designButtons places the button, so its left of 6345 and top of
    // 360 are measured inside Picture3, not the window.
    Command5.setContainer(Picture3);
    const common::ButtonDesign close[] = {
        {&Command5, 6345, 360, 285, 285, u"", u"\\skin\\buttons\\close_small.png"}};
    common::designButtons(*this, close);
}

// Outside the visible window: never seen or clicked. The key sink stands on the window itself.
void Form15::designHolders() {
    // A top of −1998 puts Combo1 above the window's top edge, and its left of 12990 matches
    // kPlaces.lessonHolderLeft.
    Combo1.Move(12990, -1998, 200, 300);
    Combo1.setText(u"");

    for (forms::Label* holder : {&Label9, &Label13, &Label17, &Label16}) {
        // Every holder sits at 0,0 of Frame2, stacked on the others, which does not matter as none
        // of them is seen.
        holder->setContainer(Frame2);
        designCaption(*holder, 0, 0, u"");
    }
    const struct {
        forms::CheckBox* box;
        const char16_t* caption;
    } boxes[] = {{&Check1, u"自动进入下一句"}, {&Check3, u"显示生词"}};
    for (const auto& b : boxes) {
        b.box->setContainer(Frame2);
        b.box->Move(0, 0, 200, 200);
        b.box->setCaption(b.caption);
        // Both boxes start unticked here, whatever they showed in an earlier opening.
        b.box->setValue(forms::vbUnchecked);
    }
    Picture6.setContainer(Frame2);
    Picture6.Move(0, 0, 195, 195);
    Picture6.setBorderStyle(0);
    Picture6.setBackColor(rt::RGB(255, 0, 0));
    Command4.setContainer(Frame2);
    Command4.Move(0, 0, 200, 200);
    Command4.setCaption(u"更多设置");
    // Label10 elements 0 and 1, the two base modes, are kept in Frame2 out of sight, while
    // elements 2 to 4 stay on the window as the visible mode labels.
    designCaption(Label10.design(0), 0, 0, u"   原文模式");
    designCaption(Label10.design(1), 0, 0, u"   对照模式");
    for (int i : {0, 1})
        Label10(i).setContainer(Frame2);
    for (int i = 0; i <= 3; ++i) {
        // Image1 elements 0 to 3 are designed here and stacked at 0,0 inside Frame2.
        forms::Image& radio = Image1.design(i);
        radio.setContainer(Frame2);
        radio.Move(0, 0, 195, 195);
    }
}

} // namespace tavrimo
