#include "exercisewin/fillin_window.h"

#include "common/windowservices/window_design.h"
#include "exercisewin/exercise_design.h"
#include "mainwindow/main_window.h"
#include "program/program.h"
#include "runtime/convert.h"
#include "tips/tips_window.h"

namespace tavrimo {

namespace {

using common::designCaption;
using common::useFont;

using exercisewin::kOutside;

} // namespace

Form8::Form8(Program& program) : ExerciseWindow(program, u"Form8") {
    startEngine(exercise::kFillInRules, {
                                            .chineseMask = {Label11, 2},
                                            .paragraphMark = {Label11, 14},
                                            .completionMessage = Frame5,
                                            .hintRow = Picture6,
                                            .sentenceHintBox = Picture2,
                                            .stickyFlags = &Option5,
                                            .firstPlayTimer = &Timer7,
                                            .stickyPronunciationTimer = &Timer6,
                                            .curveAfterScore = nullptr,
                                        });
    wire();
}

Form8::~Form8() = default;

// What this window wires besides what it has alike with the dictation window.
void Form8::wire() {
    exercise::ExerciseEngine& e = engine();
    onLoad([this] { Form_Load(); });
    onUnload([this](int& cancel) { Form_Unload(cancel); });

    // The usage tips stay in front of this window.
    Command13.onClick([this] { (void)program_.form10().Show(forms::vbModeless, this); });
    ThisLabel.onClick([this] { ThisLabel_Click(); });
    // The mask shows the Chinese of this sentence; the next sentence follows the switch again.
    Label11.onClick([&e](int index) {
        if (index == 2) e.ShowChineseOfSentence();
    });
    // The box's state after the learner's click decides (a mouse release comes before the toggle).
    Check3.onClick([this] { Check3_Click(); });

    // Sticky hints, the blank mode, the word clicks.
    Image2.onMouseUp([this](int index, int, int, float, float) { Image2_MouseUp(index); });
    Option1.onMouseUp([this](int, int, float, float) { SwitchBlankMode(1); });
    Option2.onMouseUp([this](int, int, float, float) { SwitchBlankMode(0); });
    // A left press on a word shows a blank (charged as a fill) or makes a shown word a blank again.
    Label1.onMouseDown([&e](int index, int button, int, float, float) {
        if (button == forms::vbLeftButton) e.ToggleWord(index);
    });

    // The settings panel.
    Command14.onClick([this] { (void)Picture7.setVisible(true); });
    Command3.onClick([this] {
        (void)Picture7.setVisible(false);
        (void)Text1.SetFocus();
    });

    Timer7.onTimer([&e] { e.FirstPlayTick(); });
    Timer6.onTimer([&e] { e.StickyPronunciationTick(); });
    Timer9.onTimer([this] {
        (void)Timer9.setEnabled(false);
        (void)Text1.SetFocus();
    });

    variable(u"WordLastLeft", WordLastLeft);
    variable(u"WordLastTop", WordLastTop);
    variable(u"StarPos", StarPos);
    variable(u"WordLookedUp", e.lookup.WordLookedUp);
    procedure(u"ExitWord", [this] { ExitWord(); });
    procedure(u"hbs", [this] { hbs(); });
}

// ---- Design

namespace {

const exercisewin::TwinPlaces kPlaces{
    .heading = u"句子填空",
    .headingAt = {1100, 1500},
    .tipsButton = {10530, 1455},
    .marginLeft = 1370,
    .marginWidth = 255,
    .marker = {9675, 2475},
    .sentenceBox = {1620, 3810},
    .sentenceBoxWidth = 8414,
    .sentenceBoxHeight = 645,
    .sentenceHintHeight = 495,
    .hintLabelsTop = 4898,
    .hintLabelLefts = {1755, 3075, 4380, 5685, 7005, 8310, 9615},
    .hintLabelsSizeThemselves = false,
    .chineseTop = 5455,
    .hintRow = {1368, 5835},
    .hintLefts = {197, 765, 1275, 1485},
    .promptLeft = 30,
    .counterTop = 5580,
    .counterLefts = {8175, 8445, 8625, 8955, 9225, 9420},
    .playsTop = 6060,
    .pauseTop = 6720,
    .typing = {1320, 6875},
    .typingWidth = 4245,
    .continueTip = {1830, 6945},
    .errorMark = {2205, 6975},
    .fillButtonLeft = 2940,
    .shield = {8955, 7560},
    .shieldWidth = 2910,
    .shieldHeight = 885,
};

// The sticky-hint boxes, F3 to F9.
constexpr float kStickyBoxLeft[] = {1335, 2655, 3975, 5280, 6585, 7905, 9210};

} // namespace

void Form8::design() {
    exercisewin::designTwin(*this, kPlaces,
                            {.mask = Label11.design(2),
                             .chineseLabel = Label11.design(16),
                             .paragraphMark = Label11.design(14),
                             .shield = Label11.design(17),
                             .hintRow = Picture6,
                             .sentenceBox = Picture2,
                             .completion = Frame5});
    Command14.setToolTipText(u"播放设置");
    Label11(4).setFontName(u"宋体"); // the heading; the dictation window's is in 新宋体
    designCaption(Label11.design(12), 1305, 1920, u"");
    Label11(12).setAutoSize(false);
    Label11(12).Move(1305, 1920, 8070, 180);
    // The finished-sentence tip lies on the input box and ends at its right edge: its white would stand
    // out past the box on the panel (the dictation window's lies inside its longer box).
    Frame5.Move(2415, 6930, kPlaces.typing.left + kPlaces.typingWidth - 2415, 315);
    Frame5.setBorderStyle(0);
    Frame5.setCaption(u"");
    Frame5.setBackColor(exercisewin::kWhite);
    for (int i = 0; i < 7; ++i) {
        forms::Image& box = Image2.design(i + 3);
        box.Move(kStickyBoxLeft[i], 4830, 300, 300);
        box.setMousePointer(forms::vbCustom);
    }
    designPanel();
    designOutside();

    Timer6.setEnabled(false);
    Timer6.setInterval(350);
    Timer7.setEnabled(false);
    Timer7.setInterval(1200);
    Timer9.setInterval(500);
    Timer9.setEnabled(true);
}

// The settings panel "填空设置".
void Form8::designPanel() {
    Picture7.Move(7575, 1950, 2055, 1890);
    Picture7.setBackColor(exercisewin::kWhite);
    Picture7.setVisible(false);
    forms::Label& title = Label11.design(15);
    title.setContainer(Picture7);
    designCaption(title, 120, 60, u"填空设置").setFontBold(true);
    Command3.setContainer(Picture7);
    Command3.Move(1650, 45, 285, 285);
    Command3.setCaption(u"");
    if (auto picture = LoadPicture(u"\\skin\\buttons\\close_small.png")) Command3.setPicture(picture.value);
    Frame6.setContainer(Picture7);
    Frame6.Move(120, 420, 1755, 975);
    useFont(Frame6);
    Frame6.setCaption(u"填空模式");
    const struct {
        forms::OptionButton* option;
        float top;
        const char16_t* caption;
    } modes[] = {{&Option1, 270, u"写生词"}, {&Option2, 600, u"写整句"}};
    for (const auto& m : modes) {
        m.option->setContainer(Frame6);
        m.option->Move(150, m.top, 1455, 255);
        useFont(*m.option);
        m.option->setCaption(m.caption);
    }
    Check3.setContainer(Picture7);
    Check3.Move(120, 1530, 1755, 225);
    useFont(Check3);
    Check3.setCaption(u"显示中文句子");
    Check3.setValue(forms::vbChecked);
}

// State holders right of the visible window: nothing moves them into view.
void Form8::designOutside() {
    Option3.Move(kOutside, 120, 1200, 255);
    Option3.setCaption(u"练习模式");
    Option4.Move(kOutside, 420, 1200, 255);
    Option4.setCaption(u"测试模式");
    Frame2.Move(kOutside, 2400, 1200, 300);
    Frame2.setCaption(u"");
    for (int i = 3; i <= 9; ++i) {
        forms::Frame& frame = Frame7.design(i);
        frame.Move(kOutside + 1500, 300 * static_cast<float>(i), 600, 300);
        frame.setCaption(u"");
        forms::OptionButton& flag = Option5.design(i);
        flag.setContainer(frame);
        flag.Move(30, 30, 300, 255);
        flag.setCaption(u"");
        flag.setValue(false);
    }
    Frame1.Move(kOutside, 3000, 2000, 900);
    Frame1.setCaption(u"本课得分");
    Label9.setContainer(Frame1);
    Label9.Move(120, 240);
    Label9.setAutoSize(true);
    Label9.setCaption(u"0");
    Label18.setContainer(Frame1);
    Label18.Move(120, 540);
    Label18.setAutoSize(true);
    Label18.setCaption(u"0");

    Picture3.Move(kOutside, 4000, 6090, 4055);
    Picture3.setVisible(false);
    Picture1.setContainer(Picture3);
    Picture1.Move(150, 555, 5760, 2730);
    exercisewin::designCurveTemplates(Picture1, Shape1, Line2, Label8);
}

// ---- Load

void Form8::Form_Load() {
    Form6& main = program_.form6();
    exercise::ExerciseEngine& e = engine();

    // 1 to 4. The fonts of the words and of their measures, the scale, the lesson title.
    loadFontsAndScale(Label11(14));
    (void)Label11(12).setCaption(main.Label1.Caption());

    // 5, 6. Plays, pause, the Chinese line.
    loadPlaysPauseAndChinese(main.Label9, Label11(2));

    // 7. The blank mode: only the marked words when the slot says 1, else every word.
    e.BlankMode = rt::Val(main.Label9(10).Caption()) == 1 ? 1 : 0;
    if (e.BlankMode == 0)
        (void)Option2.setValue(true);
    else
        (void)Option1.setValue(true);

    // 8. Practice mode (slot 1, or a slot that is no number) with its sticky hints; else test mode.
    const rt::Text& mode = main.Label9(11).Caption();
    if (!rt::IsNumeric(mode) || rt::Val(mode) == 1) {
        (void)Option3.setValue(true);
        (void)Frame1.setVisible(false);
        (void)Frame2.setVisible(true);
        for (int i = 3; i <= 9; ++i)
            (void)Option5(i).setValue(rt::CBool(main.Label9(i).Caption()).value_or(false));
    } else {
        (void)Option4.setValue(true);
        (void)Frame1.setVisible(true);
        e.BlankMode = 0;
        (void)Frame2.setVisible(false);
        for (int i = 3; i <= 9; ++i)
            (void)Option5(i).setValue(false);
    }

    // 9 to 14. The sentence to resume at, the number of sentences, the first step.
    loadPosition(main.Label9(12).Caption());
    landOnResume();

    // 15. The main window hides.
    (void)main.setVisible(false);

    // 16. The sticky-hint boxes show their flags.
    for (int i = 3; i <= 9; ++i)
        if (auto picture =
                LoadPicture(Option5(i).Value() ? u"\\Bitmap\\checked.bmp" : u"\\Bitmap\\unchecked.bmp"))
            (void)Image2(i).setPicture(picture.value);
}

// The block goes back into the settings store; set.ini itself is written when the main window closes.
void Form8::Form_Unload(int&) {
    Form6& main = program_.form6();
    writePlaysPauseAndChinese(main.Label9);
    (void)main.Label9(11).setCaption(Option3.Value() ? u"1" : u"2");
    (void)main.Label9(12).setCaption(Label7.Caption());
}

void Form8::ExitWord() {
    returnToMain();
    WordLastLeft = forms::Value(Left());
    WordLastTop = forms::Value(Top());
    (void)Unload();
}

} // namespace tavrimo
