#include "exercisewin/dictation_window.h"

#include "common/windowservices/drag_window.h"
#include "exercisewin/exercise_design.h"
#include "mainwindow/main_window.h"
#include "mainwindow/menu_host.h"
#include "program/program.h"
#include "runtime/convert.h"
#include "tips/tips_window.h"

namespace tavrimo {

namespace {

using common::designCaption;
using common::useFont;
using exercisewin::kOutside;

const exercisewin::TwinPlaces kPlaces{
    .heading = u"听写测试",
    .headingAt = {1110, 1500},
    .tipsButton = {10525, 1452},
    .marginLeft = 1363,
    .marginWidth = 236,
    .marker = {9780, 2790},
    .sentenceBox = {1622, 3810},
    .sentenceBoxWidth = 8428,
    .sentenceBoxHeight = 649,
    .sentenceHintHeight = 525,
    .hintLabelsTop = 4885,
    .hintLabelLefts = {1785, 3045, 4320, 5580, 6840, 8115, 9375},
    .hintLabelsSizeThemselves = true,
    .chineseTop = 5460,
    .hintRow = {1369, 5790},
    .hintLefts = {225, 795, 1305, 1515},
    .promptLeft = 60,
    .counterTop = 5550,
    .counterLefts = {8190, 8460, 8640, 8970, 9240, 9420},
    .playsTop = 6030,
    .pauseTop = 6690,
    .typing = {1350, 6870},
    .typingWidth = 5115,
    .continueTip = {2310, 6945},
    .errorMark = {2685, 6990},
    .fillButtonLeft = 2943,
    .shield = {9015, 7605},
    .shieldWidth = 2580,
    .shieldHeight = 795,
};

// The hint icons, one left of each hint label.
constexpr float kIconLeft[] = {1410, 2670, 3945, 5205, 6465, 7740, 9000};

} // namespace

Form13::Form13(Program& program) : ExerciseWindow(program, u"Form13") {
    startEngine(exercise::kDictationRules, {
                                               .chineseMask = {Label11, 12},
                                               .paragraphMark = {Label11, 16},
                                               .completionMessage = Picture2,
                                               .hintRow = Picture7,
                                               .sentenceHintBox = Picture8,
                                               .stickyFlags = nullptr,
                                               .firstPlayTimer = nullptr,
                                               .stickyPronunciationTimer = nullptr,
                                               .curveAfterScore = &Check1,
                                           });
    engine().setChineseSwitchApplied([this](bool shown) { nameChineseMenuItem(shown); });
    wire();
    wireMenu();
}

Form13::~Form13() = default;

// What this window wires besides what it has alike with the fill-in window; a word label takes no click
// here.
void Form13::wire() {
    exercise::ExerciseEngine& e = engine();
    onLoad([this] { Form_Load(); });
    onUnload([this](int& cancel) { Form_Unload(cancel); });
    Picture3.onMouseDown([this](int, int, float, float) { common::DragWindow(Picture3); });

    Command13.onClick([this] { (void)program_.form10().Show(); });
    ThisLabel.onClick([this] { ThisLabel_Click(); });
    Label11.onClick([this](int index) { Label11_Click(index); });
    Image2.onClick(
        [this](int) { MsgBox(u"听写测试模式下请按相应按键进行提示", forms::vbInformation, u"提示"); });
    RichTextBox4.onLostFocus([&e] { e.SaveSen(); });

    // The menu and the score box.
    Command14.onClick([this] { Command14_Click(); });
    Command11.onClick([this] { ShowScoreBox(); });

    // Once after the load: the tip hidden, the focus in the input box.
    Timer6.onTimer([this] {
        (void)Timer6.setEnabled(false);
        (void)SenTipPicture.setVisible(false);
        (void)Text1.SetFocus();
    });

    variable(u"WriteLastLeft", WriteLastLeft);
    variable(u"WriteLastTop", WriteLastTop);
    variable(u"InputSource", e.InputSource);
    procedure(u"ExitWrite", [this] { ExitWrite(); });
    procedure(u"ClearAll", [this] { ClearAll(); });
}

// The dictation menu of the menu host acts on this window, which pops it.
void Form13::wireMenu() {
    Form18& menus = program_.form18();
    menus.WriteShowChinexe.onClick([this] {
        if (isLoaded()) WriteShowChinexe_Click();
    });
    menus.ShowPicture.onClick([this] {
        if (isLoaded()) (void)Picture3.setVisible(true);
    });
    menus.LookWrite.onClick([this] {
        if (isLoaded()) ShowScoreBox();
    });
    menus.ClearResults.onClick([this] { program_.form6().rl(); });
}

// ---- Design

void Form13::design() {
    exercisewin::designTwin(*this, kPlaces,
                            {.mask = Label11.design(12),
                             .chineseLabel = Label11.design(17),
                             .paragraphMark = Label11.design(16),
                             .shield = Label11.design(18),
                             .hintRow = Picture7,
                             .sentenceBox = Picture8,
                             .completion = Picture2});
    Command14.setToolTipText(u"分数统计");
    Label10(3).setCaption(u"句");
    Label11(12).setToolTipText(u"显示中文(F10)");
    Picture2.Move(2550, 6930, 3810, 315);
    Picture2.setBorderStyle(0);
    Picture2.setBackColor(exercisewin::kWhite);

    // The title line: the lesson's English title, "本句得分" and the score (placed by the load).
    designCaption(Label11.design(2), 1350, 1920, u"");
    forms::Label& scoreWord = designCaption(Label11.design(0), 4290, 1920, u"本句得分");
    scoreWord.setAutoSize(false);
    scoreWord.Move(4290, 1920, 1140, 180);
    scoreWord.setMousePointer(forms::vbCustom);
    designCaption(Label9, 5110, 1920, u"0");

    const auto iconPicture = LoadPicture(u"\\skin\\buttons\\help.png");
    for (int i = 0; i < 7; ++i) {
        forms::Image& icon = Image2.design(i);
        icon.setStretch(true);
        if (iconPicture) icon.setPicture(iconPicture.value);
        icon.Move(kIconLeft[i], 4830, 255, 255);
    }
    designCurvePanel();
    designOutside();

    Timer6.setInterval(1000);
    Timer6.setEnabled(true);
}

// The progress-curve panel lies over the middle of the window.
void Form13::designCurvePanel() {
    Picture3.Move(2790, 2475, 6090, 4055);
    Picture3.setBorderStyle(0);
    if (auto picture = LoadPicture(u"\\skin\\Form13.Picture3.png")) Picture3.setPicture(picture.value);
    Picture3.setVisible(false);
    // Over the middle of the window: above the hint row and the box of the sentence hint.
    Picture3.ZOrder(0);
    forms::Label& title = Label11.design(3);
    title.setContainer(Picture3);
    designCaption(title, 120, 120, u"本句成绩进步曲线").setFontBold(true);
    forms::CommandButton& closeBox = Command7.design(2);
    closeBox.setContainer(Picture3);
    closeBox.Move(5685, 45, 285, 285);
    closeBox.setCaption(u"");
    if (auto picture = LoadPicture(u"\\skin\\buttons\\close_small.png")) closeBox.setPicture(picture.value);
    Picture1.setContainer(Picture3);
    Picture1.Move(150, 555, 5760, 2730);
    Picture1.setBorderStyle(0);
    exercisewin::designCurveTemplates(Picture1, Shape1, Line2, Label8);
    if (auto picture = LoadPicture(u"\\skin\\Form13.Picture1.png")) Picture1.setPicture(picture.value);
    Check1.setContainer(Picture3);
    Check1.Move(150, 3435, 2400, 255);
    useFont(Check1);
    Check1.setCaption(u"拼写完成后自动显示");
    Check1.setValue(forms::vbUnchecked);
    const common::ButtonDesign buttons[] = {
        {&Command11, 3015, 3495, 1290, 360, u"本课成绩"},
        {&Command7.design(3), 4590, 3495, 1290, 360, u"关闭"},
    };
    for (const auto& b : buttons)
        b.button->setContainer(Picture3);
    common::designButtons(*this, buttons);
}

// State holders outside the window: nothing moves them into view.
void Form13::designOutside() {
    Picture9.Move(kOutside, -2888, 2500, 2000);
    Picture9.setVisible(false);
    Check3.setContainer(Picture9);
    Check3.Move(120, 300, 1755, 225);
    Check3.setCaption(u"显示中文句子");
    Check3.setValue(forms::vbUnchecked);
    Label18.setContainer(Picture9);
    designCaption(Label18, 1800, 900, u"0");
    Option3.Move(kOutside, 120, 1200, 255);
    Option3.setCaption(u"练习模式");
    Option4.Move(kOutside, 420, 1200, 255);
    Option4.setCaption(u"测试模式");
    Frame1.Move(kOutside, 3000, 2000, 900);
    Frame1.setCaption(u"");
    Frame2.Move(kOutside, 4000, 2000, 900);
    Frame2.setCaption(u"");
}

// ---- Load

void Form13::Form_Load() {
    Form6& main = program_.form6();
    exercise::ExerciseEngine& e = engine();

    // 1 to 3. The fonts of the words and of their measures, the scale.
    loadFontsAndScale(Label11(16));
    const float s = e.ScreenScale;

    // 4. The title line: the English title (the lesson's title line up to its last blank; a line without
    // a blank whole), then "本句得分" and the score.
    const rt::Text& titleLine = main.Label1.Caption();
    const int lastBlank = rt::InStrRev(titleLine, u" ");
    (void)Label11(2).setCaption(lastBlank > 0 ? rt::Left(titleLine, lastBlank - 1) : titleLine);
    (void)Label11(0).setLeft(Label11(2).Left() + Label11(2).Width() + 145 * s);
    (void)Label9.setLeft(Label11(0).Left() + 820 * s);

    // 5, 6. Plays, pause, the Chinese line and the menu item that names what it would do.
    loadPlaysPauseAndChinese(main.Label14, Label11(12));
    nameChineseMenuItem(Check3.Value() == forms::vbChecked);

    // 7. Always the test mode, every word a blank.
    (void)Option4.setValue(true);
    (void)Frame1.setVisible(true);
    (void)Frame2.setVisible(false);
    e.BlankMode = 0;

    // 8, 9. The sentence to resume at, the number of sentences, the line's margin.
    loadPosition(main.Label14(3).Caption());

    // 10. The curve's first point stands 544 right of the template.
    (void)Shape1(0).setLeft(-98 * s);

    // 11, 12. The sentence to resume at; it is read at once.
    landOnResume();

    // 13, 14. The lesson score; whether the curve opens after a scored sentence.
    e.ShowLessonAverage();
    if (auto state = exercisewin::storedCheckState(main.Label14(4).Caption())) (void)Check1.setValue(*state);

    // 15. The main window hides.
    (void)main.setVisible(false);
}

void Form13::Form_Unload(int&) {
    Form6& main = program_.form6();
    writePlaysPauseAndChinese(main.Label14);
    (void)main.Label14(3).setCaption(Label7.Caption());
    (void)main.Label14(4).setCaption(Check1.Value() == forms::vbChecked ? u"1" : u"0");
}

void Form13::ExitWrite() {
    returnToMain();
    WriteLastLeft = forms::Value(Left());
    WriteLastTop = forms::Value(Top());
    (void)Unload();
}

} // namespace tavrimo
