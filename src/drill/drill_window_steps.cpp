// Form12 from its opening to its closing: the load with the resume walk, the next and previous steps,
// the last-word tip, the keys, the two ways of closing and the hand-over to the next lesson.
#include "common/number_place.h"
#include "common/stored_values.h"
#include "common/windowservices/scale_to_dpi.h"
#include "common/windowservices/stepping_keys.h"
#include "drill/drill_settings.h"
#include "drill/drill_window.h"
#include "drill/marked_words.h"
#include "mainwindow/main_window.h"
#include "mainwindow/menu_host.h"
#include "program/program.h"
#include "runtime/convert.h"

namespace tavrimo {

namespace {

constexpr std::u16string_view kAutomaticOn = u"手动"; // the caption while automatic stepping is on
constexpr std::u16string_view kManualOn = u"自动";

// A number of the count line "本课共有生词 N 个，当前是第 M 个" at `left`, between the caption before it and
// the caption after it (whose place is `nextLeft`): three digits end where the caption after them
// begins, and that caption moves right where the room between the two is too narrow for them.
void placeCountNumber(forms::Label& number, float left, const forms::Label& before, forms::Label& after,
                      float nextLeft) {
    const common::NumberPlace place =
        common::placeNumber(left, number.Width(), before.Left() + before.Width(), nextLeft);
    (void)number.setLeft(place.left);
    (void)after.setLeft(place.nextLeft);
}

int wholeNumber(rt::TextView text) {
    return static_cast<int>(rt::RoundHalfEven(rt::Val(text)));
}

} // namespace

// ---- Opening

void Form12::Form_Load() {
    // While the load runs a hand-over waits; the flag goes down however the load ends.
    struct Loading {
        bool& flag;
        explicit Loading(bool& f) : flag(f) { flag = true; }
        ~Loading() { flag = false; }
        Loading(const Loading&) = delete;
        Loading& operator=(const Loading&) = delete;
    } loading(loading_);
    Form6& main = program_.form6();
    forms::ControlArray<forms::Label>& slots = main.Label18;

    // 1. Fitted to the screen.
    s = common::ScaleToDpi(*this);

    // 2. The stepping mode.
    main.thd = forms::Value(rt::Val(slots(6).Caption()));
    (void)Command11.setCaption(rt::Text(main.thd.toNumber().value_or(0) == 1 ? kAutomaticOn : kManualOn));

    // 3. The delayed meaning, and the menu item that names what a click on it does.
    main.thm = forms::Value(rt::Val(slots(5).Caption()));
    const bool delayed = rt::RoundHalfEven(main.thm.toNumber().value_or(0)) == 1;
    (void)Check1.setValue(delayed ? forms::vbChecked : forms::vbUnchecked);
    (void)program_.form18().WordChineseLate.setCaption(delayed ? u"关闭词义缓出" : u"启用词义缓出");

    // 4. The copy box's measure and the headword's size.
    (void)Label10(18).setFontName(u"Arial");
    (void)Label1.setFontSize(30 * s);

    // 5. The four play settings, each a whole number within its spinner's bounds (pauses 0 to 60 s).
    const struct {
        forms::Label* label;
        drill::Spinner spinner;
    } settings[] = {
        {&Label6, drill::Spinner::WordPlays},
        {&Label7, drill::Spinner::WordPause},
        {&Label8, drill::Spinner::SentencePlays},
        {&Label9, drill::Spinner::SentencePause},
    };
    for (int slot = 0; slot < 4; ++slot)
        (void)settings[slot].label->setCaption(
            rt::CStr(drill::storedSpinnerValue(settings[slot].spinner, slots(slot).Caption())));

    // 6. The count of marks.
    const rt::Text& kewen = main.kewen;
    const int count = drill::countMarks(kewen);
    (void)Label11.setCaption(rt::CStr(count));
    placeCountNumber(Label11, Label11.Width() > 110 * s ? 2525 * s : 2565 * s, Label10(8), Label10(11),
                     2715 * s);

    // 7, 8. The resume walk: the stored position P stands for the P-th mark, and the next step below
    // shows it. A position past the last mark leaves no current mark, so that step acts as after the
    // last word.
    const int stored = common::storedPosition(slots(4).Caption());
    if (count == 0) {
        KeyStarPos = 0;
        setMark(0);
    } else if (const int p = drill::markNumber(kewen, stored); p > 0) {
        KeyStarPos = p - 1;
        setMark(stored - 1);
    } else {
        KeyStarPos = rt::Len(kewen);
        setMark(count);
    }

    // 9, 10. The word at the resume position; at the first word there is no previous one.
    Command1_Click();
    if (wholeNumber(mark()) == 1) (void)Command2.setEnabled(false);

    // 11. The main window stays hidden while the drill is open.
    (void)main.Hide();
}

// ---- Stepping

rt::Text Form12::mark() const {
    return Label12.Caption();
}

void Form12::setMark(int m) {
    (void)Label12.setCaption(rt::CStr(m));
}

void Form12::PlaceCounter() {
    placeCountNumber(Label12, Label12.Width() > 110 * s ? 3815 * s : 3855 * s, Label10(11), Label10(12),
                     4005 * s);
}

// The next-word step. A lesson text without a mark (the drill is never opened on one, but the text
// may change under it) has no word to step to.
void Form12::Command1_Click() {
    const rt::Text& kewen = program_.form6().kewen;
    if (drill::countMarks(kewen) == 0) return;
    (void)Command2.setEnabled(true);
    if (const int next = drill::nextMark(kewen, KeyStarPos); next > 0) {
        KeyStarPos = next;
        setMark(wholeNumber(mark()) + 1);
        iot();
        return;
    }
    // The current word was the last one.
    if (program_.form6().Check2.Value() == forms::vbUnchecked) {
        KeyStarPos = drill::nextMark(kewen, 0);
        setMark(1);
        (void)Command2.setEnabled(false);
        iot();
        return;
    }
    HandOver();
}

// The previous-word step shows the mark before the current one on its own (a phrase is not taken).
void Form12::Command2_Click() {
    const rt::Text& kewen = program_.form6().kewen;
    const int before = drill::markBefore(kewen, KeyStarPos);
    if (before == 0) {
        (void)Command2.setEnabled(false);
        return;
    }
    (void)Command1.setCaption(u"下一词");
    (void)SenTipPicture.setVisible(false);
    setMark(wholeNumber(mark()) - 1);
    PlaceCounter();
    KeyStarPos = before;
    ShowKeyWord();
    if (drill::markBefore(kewen, KeyStarPos) == 0) (void)Command2.setEnabled(false);
}

// Back to the first word, from the link of the last-word tip.
void Form12::ThisLabel_Click() {
    KeyStarPos = drill::nextMark(program_.form6().kewen, 0);
    setMark(1);
    (void)Command2.setEnabled(false);
    iot();
    (void)SenTipPicture.setVisible(false);
}

// ---- The hand-over to the next lesson
//
// The main window's routine closes the drill, saves the lesson, selects the next lesson and opens the
// drill again at its first mark; the word shown there is then shown once more. Inside the load the
// drill cannot be closed yet: the hand-over runs as soon as the load has finished.
void Form12::HandOver() {
    if (loading_) {
        program_.app().post([this] {
            if (isLoaded()) HandOver();
        });
        return;
    }
    program_.form6().KeyNextLesson();
    if (isLoaded() && Visible()) iot();
}

// ---- The last-word tip

void Form12::Command1_MouseMove() {
    if (Command1.Caption() == u"下一课") (void)SenTipPicture.setVisible(true);
}

void Form12::Form_MouseMove() {
    (void)Picture1.setVisible(false);
    (void)SenTipPicture.setVisible(false);
}

// ---- Keys: the key code decides, whatever Shift, Ctrl and Alt are doing

void Form12::Form_KeyDown(int keyCode) {
    if (common::handleSteppingKey(
            *this, keyCode, Command2, [this] { Command1_Click(); }, [this] { Command2_Click(); }))
        return;
    switch (keyCode) {
    case forms::vbKeyMenu:
        SwitchSpeed();
        break;
    case 19: // Pause
        Command11_Click();
        break;
    case forms::vbKeyF1 + 5: // F6
        Command5_Click();
        break;
    case forms::vbKeyF12:
        Command4_Click();
        break;
    default:
        break;
    }
}

// Alt: normal and slow speed, with the media player engine only (the speed options record the speed).
void Form12::SwitchSpeed() {
    Form6& main = program_.form6();
    if (!main.Option1.Value()) {
        MsgBox(u"该功能仅在使用默认发音引擎时有效。", forms::vbInformation, u"提示");
        return;
    }
    Form18& menus = program_.form18();
    const bool toSlow = main.Option6.Value();
    (void)main.Option6.setValue(!toSlow);
    (void)main.Option7.setValue(toSlow);
    (void)menus.NormalPlay.setChecked(!toSlow);
    (void)menus.SlowPlay.setChecked(toSlow);
    if (program_.playback().setMediaPlayerRate) program_.playback().setMediaPlayerRate(toSlow ? 0.5 : 1.0);
}

// ---- Closing

void Form12::Command7_Click(int index) {
    if (index == 0 || index == 2)
        CloseDrill(false);
    else if (index == 1)
        (void)setWindowState(forms::vbMinimized);
}

void Form12::ExitKey() {
    CloseDrill(true);
}

// A drill that is not open has nothing to write back (touching it would open it unseen).
void Form12::CloseDrill(bool keepPlace) {
    if (!isLoaded()) return;
    WriteBack(keepPlace);
    (void)Unload();
}

// The main window comes back and the settings block takes the drill's settings: the four play
// settings, the word position, then (after the lesson audio has stopped) the stepping mode and the
// delayed meaning.
void Form12::WriteBack(bool keepPlace) {
    Form6& main = program_.form6();
    forms::ControlArray<forms::Label>& slots = main.Label18;
    (void)main.Show();
    const forms::Label* settings[] = {&Label6, &Label7, &Label8, &Label9, &Label12};
    for (int slot = 0; slot < 5; ++slot)
        (void)slots(slot).setCaption(settings[slot]->Caption());
    main.StopLessonAudio();
    if (keepPlace) {
        KeyLastLeft = forms::Value(Left());
        KeyLastTop = forms::Value(Top());
    }
    main.thd = forms::Value(Command11.Caption() == kAutomaticOn ? 1 : 0);
    (void)slots(6).setCaption(main.thd.toText());
    main.thm = forms::Value(Check1.Value());
    (void)slots(5).setCaption(main.thm.toText());
}

// The window system's close (the desktop's close action) closes the drill as its close button does.
void Form12::Form_QueryUnload(int&, int unloadMode) {
    if (unloadMode == forms::vbFormControlMenu) WriteBack(false);
}

} // namespace tavrimo
