#include "exercisewin/fillin_window.h"

#include "common/windowservices/drag_window.h"
#include "common/windowservices/scale_to_dpi.h"
#include "common/windowservices/window_design.h"
#include "exercisewin/exercise_design.h"
#include "exercisewin/exercise_window.h"
#include "exercisewin/sentence_steps.h"
#include "login/main_window.h"
#include "program/program.h"
#include "runtime/convert.h"

namespace tavrimo {

namespace {

using common::useFont;

using exercisewin::designLabel;
using exercisewin::kOutside;

} // namespace

Form8::Form8(Program& program)
    : Form(program.app(), u"Form8"), program_(program), engine_(program, *this, exercise::kFillInRules,
                                                                exercise::ExerciseRoles{
                                                                    .words = Label1,
                                                                    .underlines = Line1,
                                                                    .chinese = Label4,
                                                                    .chineseMask = {Label11, 2},
                                                                    .chineseLineHeight = {Label10, 3},
                                                                    .paragraphMark = {Label11, 14},
                                                                    .showChinese = Check3,
                                                                    .note = RichTextBox4,
                                                                    .sentenceNumber = Label7,
                                                                    .plays = Label12,
                                                                    .pause = Label13,
                                                                    .typing = Text1,
                                                                    .typedMeasure = Label19,
                                                                    .continueTip = Picture10,
                                                                    .errorMark = Picture11,
                                                                    .completionMessage = Frame5,
                                                                    .hintRow = Picture6,
                                                                    .hintPrompt = Frame4,
                                                                    .hintPromptText = {Label11, 10},
                                                                    .hints = Label3,
                                                                    .sentenceHintBox = Picture2,
                                                                    .blankMarker = Picture5,
                                                                    .stickyFlags = &Option5,
                                                                    .testMode = Option4,
                                                                    .next = Command1,
                                                                    .previous = Command2,
                                                                    .read = Command4,
                                                                    .fill = Command15,
                                                                    .repeatTimer = Timer1,
                                                                    .firstPlayTimer = &Timer7,
                                                                    .holdTimer = Timer2,
                                                                    .fillRepeatTimer = Timer3,
                                                                    .stickyPronunciationTimer = &Timer6,
                                                                    .curvePanel = Picture3,
                                                                    .plot = Picture1,
                                                                    .points = Shape1,
                                                                    .segments = Line2,
                                                                    .values = Label8,
                                                                    .sentenceScore = Label9,
                                                                    .lessonScore = Label18,
                                                                    .curveAfterScore = nullptr,
                                                                }) {
    engine_.setNextSentence([this] { Command1_Click(); });
    wire();
    wireVariables();
}

Form8::~Form8() = default;

void Form8::wire() {
    onLoad([this] { Form_Load(); });
    onUnload([this](int& cancel) { Form_Unload(cancel); });
    // The desktop's close acts as the close button, so the main window comes back.
    onQueryUnload([this](int& cancel, int unloadMode) {
        if (unloadMode != forms::vbFormControlMenu) return;
        cancel = 1;
        app().post([this] { Command7_Click(0); });
    });
    onKeyDown([this](int& keyCode, int shift) { Form_KeyDown(keyCode, shift); });
    onMouseDown([this](int, int, float, float) { common::DragWindow(*this); });
    onMouseMove([this](int, int, float, float) { (void)SenTipPicture.setVisible(false); });
    Command7.onClick([this](int index) { Command7_Click(index); });

    // Stepping, reading aloud, the Chinese line and the tips.
    Command1.onClick([this] { Command1_Click(); });
    Command1.onMouseMove([this](int, int, float, float) { Command1_MouseMove(); });
    Command2.onClick([this] { Command2_Click(); });
    Command4.onClick([this] { Command4_Click(); });
    Command4.onMouseDown([this](int button, int, float, float) { Command4_MouseDown(button); });
    Command13.onClick([this] { Command13_Click(); });
    ThisLabel.onClick([this] { ThisLabel_Click(); });
    Label11.onClick([this](int index) { Label11_Click(index); });
    // The box's state after the learner's click decides (a mouse release comes before the toggle).
    Check3.onClick([this] { Check3_Click(); });

    // Keys, the fill button, hints, sticky hints, the blank mode, the word clicks.
    Command5.onClick([this] { engine_.BuildCloze(); });
    Command15.onClick([this] { engine_.Fill(); });
    Command15.onMouseDown([this](int, int, float, float) { engine_.FillButtonDown(); });
    Command15.onMouseUp([this](int, int, float, float) { engine_.FillButtonUp(); });
    Timer2.onTimer([this] { engine_.HoldTick(); });
    Timer3.onTimer([this] { engine_.FillRepeatTick(); });
    auto hintLabel = [this](int index) {
        engine_.HintNumber = static_cast<int16_t>(index);
        engine_.ShowHint();
    };
    Label14.onClick(hintLabel);
    Label14.onDblClick(hintLabel);
    Image2.onMouseUp([this](int index, int, int, float, float) { Image2_MouseUp(index); });
    Option1.onMouseUp([this](int, int, float, float) { SwitchBlankMode(1); });
    Option2.onMouseUp([this](int, int, float, float) { SwitchBlankMode(0); });
    Label1.onMouseDown([this](int index, int button, int, float, float) { Label1_MouseDown(index, button); });
    Text1.onKeyPress([this](int& keyAscii) { engine_.Text1_KeyPress(keyAscii); });
    Text1.onChange([this] { engine_.Text1_Change(); });

    // The settings panel and the spinners.
    Command14.onClick([this] { (void)Picture7.setVisible(true); });
    Command3.onClick([this] {
        (void)Picture7.setVisible(false);
        (void)Text1.SetFocus();
    });
    Command6.onClick([this] { exercisewin::stepPlays(Label12, 1); });
    Command8.onClick([this] { exercisewin::stepPlays(Label12, -1); });
    Command10.onClick([this] { exercisewin::stepPause(Label13, Timer1, 1); });
    Command9.onClick([this] { exercisewin::stepPause(Label13, Timer1, -1); });

    // Timers.
    Timer1.onTimer([this] { engine_.RepeatTick(); });
    Timer7.onTimer([this] { engine_.FirstPlayTick(); });
    Timer6.onTimer([this] { engine_.StickyPronunciationTick(); });
    Timer9.onTimer([this] {
        (void)Timer9.setEnabled(false);
        (void)Text1.SetFocus();
    });
}

void Form8::wireVariables() {
    exercise::ExerciseEngine& e = engine_;
    variable(u"WordLastLeft", WordLastLeft);
    variable(u"WordLastTop", WordLastTop);
    variable(u"StarPos", StarPos);
    variable(u"CurrentRecord", e.CurrentRecord);
    variable(u"RecordStart", e.RecordStart);
    variable(u"RecordEnd", e.RecordEnd);
    variable(u"BlankMode", e.BlankMode);
    variable(u"SenEnglish", e.SenEnglish);
    variable(u"SenHistory", e.SenHistory);
    variable(u"WordCount", e.WordCount);
    variable(u"WordValue", e.WordValue);
    variable(u"CurrentBlank", e.CurrentBlank);
    variable(u"LengthPenalty", e.LengthPenalty);
    variable(u"MeaningPenalty", e.MeaningPenalty);
    variable(u"PhoneticPenalty", e.PhoneticPenalty);
    variable(u"SoundPenalty", e.SoundPenalty);
    variable(u"LetterPenalty", e.LetterPenalty);
    variable(u"WordPenalty", e.WordPenalty);
    variable(u"SentencePenalty", e.SentencePenalty);
    variable(u"FillPenalty", e.FillPenalty);
    variable(u"WrongPenalty", e.WrongPenalty);
    variable(u"LettersShown", e.LettersShown);
    variable(u"HintNumber", e.HintNumber);
    variable(u"HoldTicks", e.HoldTicks);
    variable(u"SenCount", e.SenCount);
    variable(u"ScreenScale", e.ScreenScale);
    variable(u"BlankWord", e.lookup.BlankWord);
    variable(u"EntryPos", e.lookup.EntryPos);
    variable(u"BlankHeadword", e.lookup.BlankHeadword);
    variable(u"WordLookedUp", e.lookup.WordLookedUp);
    variable(u"PhraseHeadword", e.lookup.PhraseHeadword);
    variable(u"PhraseMeaning", e.lookup.PhraseMeaning);

    procedure(u"ExitWord", [this] { ExitWord(); });
    procedure(u"hbs", [this] { hbs(); });
    procedure(u"Command2_Click", [this] { Command2_Click(); });
    procedure(u"BuildCloze", [this] { engine_.BuildCloze(); });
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
    designLabel(Label11.design(12), 1305, 1920, u"");
    Label11(12).setAutoSize(false);
    Label11(12).Move(1305, 1920, 8070, 180);
    Frame5.Move(2415, 6930, 3690, 315);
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
    designLabel(title, 120, 60, u"填空设置").setFontBold(true);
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
    exercise::ExerciseEngine& e = engine_;

    // 1. The words take the sentence window's English font; the measures follow.
    if (rt::IsNumeric(main.Label8(9).Caption()) && rt::Val(main.Label8(9).Caption()) > 0)
        (void)Label1(0).setFontSize(static_cast<float>(rt::Val(main.Label8(9).Caption())));
    if (!main.Label8(10).Caption().empty()) (void)Label1(0).setFontName(main.Label8(10).Caption());
    (void)Label11(14).setFontSize(Label1(0).FontSize());
    (void)Label11(14).setFontName(Label1(0).FontName());
    (void)Label10(3).setFontSize(Label4.FontSize());
    (void)Label10(3).setFontName(Label4.FontName());

    // 2. Scaled to the screen.
    e.ScreenScale = common::ScaleToDpi(*this);
    const float s = e.ScreenScale;

    // 3, 4. The lesson title; the measure of the typed text in the input box's font.
    (void)Label11(12).setCaption(main.Label1.Caption());
    (void)Label19.setFontName(u"Arial");

    // 5, 6. Plays, pause, the Chinese line.
    (void)Label12.setCaption(main.Label9(0).Caption());
    (void)Label13.setCaption(exercisewin::loadedPause(main.Label9(1).Caption()));
    if (auto state = exercisewin::storedCheckState(main.Label9(2).Caption())) (void)Check3.setValue(*state);
    const bool showChinese = Check3.Value() == forms::vbChecked;
    (void)Label4.setVisible(showChinese);
    (void)Label11(2).setVisible(!showChinese);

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

    // 9. The stepping stands before the sentence to resume at.
    const int resume = exercisewin::resumeSentence(main.Label9(12).Caption());
    e.RecordEnd = exercisewin::positionBeforeSentence(main.kewen, resume);
    (void)Label7.setCaption(rt::CStr(resume - 1));

    // 10, 11. The number of sentences; two digits keep clear of the "句" behind them.
    e.SenCount = exercisewin::sentenceCount(main.kewen);
    (void)Label6.setCaption(rt::CStr(e.SenCount));
    if (Label6.Width() > 110 * s) (void)Label6.setLeft(9200 * s);

    // 12. Every line of words starts at the margin's right edge.
    (void)Label1(0).setLeft(Picture4.Left() + Picture4.Width() - Label1(0).Width());

    // 13, 14. The sentence to resume at.
    loading_ = true;
    Command1_Click();
    loading_ = false;
    if (Label7.Caption() == u"1") (void)Command2.setEnabled(false);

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
    (void)main.Label9(0).setCaption(Label12.Caption());
    (void)main.Label9(1).setCaption(Label13.Caption());
    (void)main.Label9(2).setCaption(Check3.Value() == forms::vbChecked ? u"1" : u"0");
    (void)main.Label9(11).setCaption(Option3.Value() ? u"1" : u"2");
    (void)main.Label9(12).setCaption(Label7.Caption());
}

void Form8::ExitWord() {
    Form6& main = program_.form6();
    (void)main.setEnabled(true);
    (void)main.Show();
    main.StopLessonAudio();
    WordLastLeft = forms::Value(Left());
    WordLastTop = forms::Value(Top());
    (void)Unload();
}

// ---- Title buttons and dragging

void Form8::Command7_Click(int index) {
    switch (index) {
    case 0: {
        Form6& main = program_.form6();
        (void)main.setEnabled(true);
        (void)main.Show();
        main.StopLessonAudio();
        (void)Unload();
        break;
    }
    case 1:
        (void)setWindowState(forms::vbMinimized);
        break;
    case 2:
    case 3:
        (void)Picture3.setVisible(false);
        (void)Text1.SetFocus();
        break;
    default:
        break;
    }
}

} // namespace tavrimo
