#include "exercisewin/exercise_window.h"

#include "common/lesson_text.h"
#include "common/number_place.h"
#include "common/stored_values.h"
#include "common/windowservices/drag_window.h"
#include "common/windowservices/scale_to_dpi.h"
#include "common/windowservices/stepping_keys.h"
#include "mainwindow/main_window.h"
#include "mainwindow/menu_host.h"
#include "program/program.h"
#include "runtime/convert.h"

#include <algorithm>
#include <optional>

namespace tavrimo::exercisewin {

namespace {

// A key's hint number: F3 (114) gives 3, F10 (121) gives 10.
constexpr int kHintKeyOffset = 111;

// The plays spinner: the value read as a number (0 when it is none) changed by `delta`; a result below 1
// is written as "0". There is no upper limit.
void stepPlays(forms::Label& plays, int delta) {
    const double value = rt::Val(plays.Caption()) + delta;
    (void)plays.setCaption(value < 1 ? rt::Text(u"0") : rt::CStr(value));
}

// The pause spinner: changed by `delta` and kept within 0 to 60 seconds; the repeat timer then waits the
// new pause (× 1000 + 10 ms).
void stepPause(forms::Label& pause, forms::Timer& repeat, int delta) {
    const double value = std::clamp(common::pauseSeconds(pause.Caption()) + delta, 0.0,
                                    static_cast<double>(common::kLongestPause));
    (void)pause.setCaption(rt::CStr(value));
    (void)repeat.setInterval(common::repeatIntervalFor(value));
}

// The next button's caption for the sentence on show: "下一句" before the last sentence; at the last,
// "下一课" when the lesson goes on to the next lesson, else "首句".
const char16_t* nextButtonCaption(rt::TextView sentenceNumber, rt::TextView sentenceCount,
                                  bool autoNextLesson) {
    if (rt::Val(sentenceNumber) != rt::Val(sentenceCount)) return u"下一句";
    return autoNextLesson ? u"下一课" : u"首句";
}

} // namespace

std::optional<int> storedCheckState(rt::TextView slot) {
    if (!rt::IsNumeric(slot)) return std::nullopt;
    const auto value = rt::CInt(rt::Val(slot));
    if (!value || *value < 0 || *value > 2) return std::nullopt;
    return *value;
}

ExerciseWindow::ExerciseWindow(Program& program, rt::TextView name)
    : Form(program.app(), name), program_(program) {}

ExerciseWindow::~ExerciseWindow() = default;

void ExerciseWindow::startEngine(const exercise::TwinRules& rules, const TwinRoles& own) {
    engine_ = std::make_unique<exercise::ExerciseEngine>(
        program_.session(), *this, rules,
        exercise::ExerciseRoles{
            .words = Label1,
            .underlines = Line1,
            .chinese = Label4,
            .chineseMask = own.chineseMask,
            .chineseLineHeight = {Label10, 3},
            .paragraphMark = own.paragraphMark,
            .showChinese = Check3,
            .note = RichTextBox4,
            .sentenceNumber = Label7,
            .afterSentenceNumber = {Label10, 18},
            .plays = Label12,
            .pause = Label13,
            .typing = Text1,
            .typedMeasure = Label19,
            .continueTip = Picture10,
            .errorMark = Picture11,
            .completionMessage = own.completionMessage,
            .hintRow = own.hintRow,
            .hintPrompt = Frame4,
            .hintPromptText = {Label11, 10},
            .hints = Label3,
            .sentenceHintBox = own.sentenceHintBox,
            .blankMarker = Picture5,
            .stickyFlags = own.stickyFlags,
            .testMode = Option4,
            .previous = Command2,
            .read = Command4,
            .fill = Command15,
            .repeatTimer = Timer1,
            .firstPlayTimer = own.firstPlayTimer,
            .holdTimer = Timer2,
            .fillRepeatTimer = Timer3,
            .stickyPronunciationTimer = own.stickyPronunciationTimer,
            .curvePanel = Picture3,
            .plot = Picture1,
            .points = Shape1,
            .segments = Line2,
            .values = Label8,
            .sentenceScore = Label9,
            .lessonScore = Label18,
            .curveAfterScore = own.curveAfterScore,
        });
    engine_->setNextSentence([this] { Command1_Click(); });
    wire();
    registerNames();
}

void ExerciseWindow::wire() {
    exercise::ExerciseEngine& e = engine();
    // The desktop's close acts as the close button, so the main window comes back.
    onQueryUnload([this](int& cancel, int unloadMode) {
        if (unloadMode != forms::vbFormControlMenu) return;
        cancel = 1;
        app().post([this] { Command7_Click(0); });
    });
    onKeyDown([this](int& keyCode, int) { Form_KeyDown(keyCode); });
    onMouseDown([this](int, int, float, float) { common::DragWindow(*this); });
    onMouseMove([this](int, int, float, float) { (void)SenTipPicture.setVisible(false); });
    Command7.onClick([this](int index) { Command7_Click(index); });

    // Stepping and reading aloud; the tip of the last sentence; the speed menu on the read button.
    Command1.onClick([this] { Command1_Click(); });
    Command1.onMouseMove([this](int, int, float, float) {
        if (Command1.Caption() == u"下一课") (void)SenTipPicture.setVisible(true);
    });
    Command2.onClick([this] { Command2_Click(); });
    Command4.onClick([&e] { e.ReadAloud(); });
    Command4.onMouseDown([this](int button, int, float, float) {
        if (button == forms::vbRightButton) (void)PopupMenu(program_.form18().RightMenu);
    });

    // Redo, the fill button and its hold, the hint labels, the input box.
    Command5.onClick([&e] { e.BuildCloze(); });
    Command15.onClick([&e] { e.Fill(); });
    Command15.onMouseDown([&e](int, int, float, float) { e.FillButtonDown(); });
    Command15.onMouseUp([&e](int, int, float, float) { e.FillButtonUp(); });
    Timer2.onTimer([&e] { e.HoldTick(); });
    Timer3.onTimer([&e] { e.FillRepeatTick(); });
    // A double click makes two requests: its click and its double click.
    auto hintLabel = [&e](int index) {
        e.HintNumber = static_cast<int16_t>(index);
        e.ShowHint();
    };
    Label14.onClick(hintLabel);
    Label14.onDblClick(hintLabel);
    Text1.onKeyPress([&e](int& keyAscii) { e.Text1_KeyPress(keyAscii); });
    Text1.onChange([&e] { e.Text1_Change(); });

    // The spinners and the repeat.
    Command6.onClick([this] { stepPlays(Label12, 1); });
    Command8.onClick([this] { stepPlays(Label12, -1); });
    Command10.onClick([this] { stepPause(Label13, Timer1, 1); });
    Command9.onClick([this] { stepPause(Label13, Timer1, -1); });
    Timer1.onTimer([&e] { e.RepeatTick(); });
}

// The engine's state under the names the windows' scenarios read.
void ExerciseWindow::registerNames() {
    exercise::ExerciseEngine& e = engine();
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
    variable(u"PhraseHeadword", e.lookup.PhraseHeadword);
    variable(u"PhraseMeaning", e.lookup.PhraseMeaning);

    procedure(u"Command2_Click", [this] { Command2_Click(); });
    procedure(u"BuildCloze", [this] { engine().BuildCloze(); });
}

// ---- Load and unload

void ExerciseWindow::loadFontsAndScale(forms::Label& paragraphMark) {
    Form6& main = program_.form6();
    forms::Label& words = Label1(0);
    const rt::Text& size = main.Label8(9).Caption();
    if (rt::IsNumeric(size) && rt::Val(size) > 0) (void)words.setFontSize(static_cast<float>(rt::Val(size)));
    if (!main.Label8(10).Caption().empty()) (void)words.setFontName(main.Label8(10).Caption());
    (void)paragraphMark.setFontSize(words.FontSize());
    (void)paragraphMark.setFontName(words.FontName());
    (void)Label10(3).setFontSize(Label4.FontSize());
    (void)Label10(3).setFontName(Label4.FontName());
    // Set before the scaling, so the stored sizes are scaled like every design font.
    engine().ScreenScale = common::ScaleToDpi(*this);
    (void)Label19.setFontName(u"Arial");
}

void ExerciseWindow::loadPlaysPauseAndChinese(forms::ControlArray<forms::Label>& block, forms::Label& mask) {
    (void)Label12.setCaption(block(0).Caption());
    (void)Label13.setCaption(common::storedPause(block(1).Caption()));
    if (auto state = storedCheckState(block(2).Caption())) (void)Check3.setValue(*state);
    const bool showChinese = Check3.Value() == forms::vbChecked;
    (void)Label4.setVisible(showChinese);
    (void)mask.setVisible(!showChinese);
}

void ExerciseWindow::loadPosition(rt::TextView resumeSlot) {
    exercise::ExerciseEngine& e = engine();
    const rt::Text& kewen = program_.form6().kewen;
    const float s = e.ScreenScale;
    const int resume = common::storedPosition(resumeSlot);
    e.RecordEnd = positionBeforeSentence(kewen, resume);
    (void)Label7.setCaption(rt::CStr(resume - 1));
    e.SenCount = common::sentenceCount(kewen);
    (void)Label6.setCaption(rt::CStr(e.SenCount));
    // Two digits stand a little further left, three end at the "句" behind them.
    if (Label6.Width() > 110 * s)
        (void)Label6.setLeft(common::numberLeft(9200 * s, Label6.Width(), Label10(20).Left()));
    (void)Label1(0).setLeft(Picture4.Left() + Picture4.Width() - Label1(0).Width());
}

void ExerciseWindow::landOnResume() {
    loading_ = true;
    Command1_Click();
    loading_ = false;
    if (Label7.Caption() == u"1") (void)Command2.setEnabled(false);
}

void ExerciseWindow::writePlaysPauseAndChinese(forms::ControlArray<forms::Label>& block) {
    (void)block(0).setCaption(Label12.Caption());
    (void)block(1).setCaption(Label13.Caption());
    (void)block(2).setCaption(Check3.Value() == forms::vbChecked ? u"1" : u"0");
}

// ---- Stepping through every sentence

void ExerciseWindow::showRecord() {
    exercise::ExerciseEngine& e = engine();
    Form6& main = program_.form6();
    e.CurrentRecord = recordBetween(main.kewen, {e.RecordStart, e.RecordEnd});
    (void)Label7.setCaption(rt::CStr(sentenceNumberAt(main.kewen, e.RecordStart)));
    e.BuildCloze();
    const char16_t* caption =
        nextButtonCaption(Label7.Caption(), Label6.Caption(), main.Check2.Value() == forms::vbChecked);
    (void)Command1.setCaption(caption);
    if (rt::Text(caption) == u"首句") (void)SenTipPicture.setVisible(false);
}

void ExerciseWindow::Command1_Click() {
    const rt::Text& kewen = program_.form6().kewen;
    stepOn(recordAfter(kewen, engine().RecordEnd), firstRecord(kewen));
}

void ExerciseWindow::stepOn(std::optional<RecordSpan> next, RecordSpan wrap) {
    exercise::ExerciseEngine& e = engine();
    (void)Command2.setEnabled(true);
    if (!next) {
        if (program_.form6().Check2.Value() == forms::vbChecked && e.SenCount > 0) {
            nextLesson();
            return;
        }
        (void)Command2.setEnabled(false);
    }
    const RecordSpan span = next.value_or(wrap);
    e.RecordStart = span.start;
    e.RecordEnd = span.end;
    showRecord();
}

void ExerciseWindow::Command2_Click() {
    exercise::ExerciseEngine& e = engine();
    const rt::Text& kewen = program_.form6().kewen;
    (void)Command1.setCaption(u"下一句");
    (void)SenTipPicture.setVisible(false);
    const auto previous = recordBefore(kewen, e.RecordStart);
    if (!previous) {
        (void)Command2.setEnabled(false);
        return;
    }
    e.RecordStart = previous->start;
    e.RecordEnd = previous->end;
    e.CurrentRecord = recordBetween(kewen, *previous);
    if (e.RecordStart == rt::InStr(kewen, u"*")) (void)Command2.setEnabled(false);
    (void)Label7.setCaption(rt::CStr(rt::Val(Label7.Caption()) - 1));
    e.BuildCloze();
}

void ExerciseWindow::goToFirst(RecordSpan first) {
    exercise::ExerciseEngine& e = engine();
    e.RecordStart = first.start;
    e.RecordEnd = first.end;
    (void)Command2.setEnabled(false);
    showRecord();
    (void)SenTipPicture.setVisible(false);
}

// The routine closes this window and opens it again on the next lesson; a loading window is never
// unloaded, so a step that the load itself makes runs once the load has finished.
void ExerciseWindow::nextLesson() {
    if (loading_) {
        app().post([this] { runNextLessonRoutine(); });
        return;
    }
    runNextLessonRoutine();
}

// ---- Keys

// The window sees every key before the input box: Esc, then the key's own action, then the hint of F3
// to F10.
void ExerciseWindow::Form_KeyDown(int keyCode) {
    exercise::ExerciseEngine& e = engine();
    if (!common::handleSteppingKey(
            *this, keyCode, Command2, [this] { Command1_Click(); }, [this] { Command2_Click(); })) {
        switch (keyCode) {
        case forms::vbKeyMenu:
            toggleSpeed();
            break;
        case forms::vbKeyF1:
            e.BuildCloze();
            break;
        case forms::vbKeyF1 + 1:
            e.Fill();
            break;
        case forms::vbKeyF1 + 9:
            e.ShowChineseOfSentence();
            break;
        case forms::vbKeyF1 + 10:
            F11_Key();
            break;
        case forms::vbKeyF12:
            e.ReadAloud();
            break;
        default:
            break;
        }
    }
    e.HintNumber = static_cast<int16_t>(keyCode - kHintKeyOffset);
    if (e.HintNumber > 2 && e.HintNumber < 11) e.ShowHint();
}

// Alt: normal and slow speed swap, with the media player engine only. Selecting a speed option runs its
// own handler, which sets the rate, the speed menu's marks and the stored speed.
void ExerciseWindow::toggleSpeed() {
    Form6& main = program_.form6();
    if (!main.Option1.Value()) {
        MsgBox(u"该功能仅在使用默认发音引擎时有效。", forms::vbInformation, u"提示");
        return;
    }
    if (main.Option6.Value())
        (void)main.Option7.setValue(true);
    else
        (void)main.Option6.setValue(true);
}

// ---- Title buttons and closing

void ExerciseWindow::returnToMain() {
    Form6& main = program_.form6();
    (void)main.setEnabled(true);
    (void)main.Show();
    main.StopLessonAudio();
}

// 0 closes without keeping the window's place, 1 minimises, 2 and 3 close the curve panel.
void ExerciseWindow::Command7_Click(int index) {
    switch (index) {
    case 0:
        returnToMain();
        (void)Unload();
        break;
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

} // namespace tavrimo::exercisewin
