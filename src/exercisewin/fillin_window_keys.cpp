// The fill-in window's keys, its sticky-hint boxes, the switch between blanking every word and only the
// marked ones, and the clicks on the sentence's words.
#include "exercisewin/exercise_window.h"
#include "exercisewin/fillin_window.h"
#include "login/main_window.h"
#include "program/program.h"
#include "runtime/convert.h"

namespace tavrimo {

namespace {

// A key's hint number: F3 (114) gives 3, F10 (121) gives 10.
constexpr int kHintKeyOffset = 111;

} // namespace

// The window sees every key before the input box: Esc, then the key's own action, then the hint of F3
// to F10.
void Form8::Form_KeyDown(int& keyCode, int) {
    exercise::ExerciseEngine& e = engine_;
    switch (keyCode) {
    case forms::vbKeyEscape:
        (void)setCaption(u"");
        (void)setWindowState(forms::vbMinimized);
        break;
    case forms::vbKeyReturn:
    case forms::vbKeyPageDown:
        Command1_Click();
        break;
    case forms::vbKeyPageUp:
        if (Command2.Enabled()) Command2_Click();
        break;
    case forms::vbKeyMenu:
        exercisewin::toggleSpeed(program_, *this);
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
        SwitchBlankMode(e.BlankMode == 1 ? 0 : 1);
        break;
    case forms::vbKeyF12:
        e.ReadAloud();
        break;
    default:
        break;
    }
    e.HintNumber = static_cast<int16_t>(keyCode - kHintKeyOffset);
    if (e.HintNumber > 2 && e.HintNumber < 11) e.ShowHint();
}

// Every word a blank (0) or only the marked ones (1): stored at once, the sentence built again, and
// the next sentence taken when this one has no blank in the new mode.
void Form8::SwitchBlankMode(int16_t mode) {
    exercise::ExerciseEngine& e = engine_;
    e.BlankMode = mode;
    if (mode == 0) {
        (void)Option2.setValue(true);
        if (rt::Val(Label7.Caption()) > 1) (void)Command2.setEnabled(true);
    } else {
        (void)Option1.setValue(true);
    }
    (void)program_.form6().Label9(10).setCaption(rt::CStr(static_cast<int>(mode)));
    e.BuildCloze();
    if (e.CurrentBlank == Label1.Count()) Command1_Click();
}

// A sticky box flips its hint (practice mode only; in the test mode it stays clear): ticked, the hint
// shows at once; cleared, it goes from the row.
void Form8::Image2_MouseUp(int index) {
    exercise::ExerciseEngine& e = engine_;
    forms::OptionButton& flag = Option5(index);
    const bool practice = !Option4.Value();
    const bool ticked = practice && !flag.Value();
    (void)flag.setValue(ticked);
    if (auto picture = LoadPicture(ticked ? u"\\Bitmap\\checked.bmp" : u"\\Bitmap\\unchecked.bmp"))
        (void)Image2(index).setPicture(picture.value);
    if (practice) (void)program_.form6().Label9(index).setCaption(rt::BoolText(ticked));

    e.HintNumber = static_cast<int16_t>(index);
    if (ticked) {
        e.LettersShown = 0;
        e.ShowHint();
    } else {
        if (index == 9) (void)Picture2.setVisible(false);
        (void)Label3(index).setCaption(u"");
        e.LettersShown = 0;
        for (int n : {3, 4, 5, 7, 8})
            if (Label3(n).Caption().empty()) (void)Label3(n).setWidth(15 * e.ScreenScale);
        e.LayoutHintRow();
    }
    (void)Text1.SetFocus();
}

// A left press on a word shows a blank (charged as a fill) or makes a shown word a blank again; the
// exercise then points at the first blank left. No check, no score, no sound.
void Form8::Label1_MouseDown(int index, int button) {
    if (button != forms::vbLeftButton) return;
    (void)Frame5.setVisible(false);
    (void)Label11(10).setCaption(u"(按相应键可提示)");
    engine_.ToggleWord(index);
}

} // namespace tavrimo
