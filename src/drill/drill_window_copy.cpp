// The copy-typing box: the learner copies the word shown. While the text is the word (letter case
// ignored) a tip says so and Space goes on to the next word; a text ended by a blank or a punctuation
// mark, at least as long as the word, is checked: the mark is taken out, everything from the first
// wrong letter on is selected for overtyping and the wrong-word sound plays. The box grows with its text.
#include "drill/copy_check.h"
#include "drill/drill_window.h"
#include "program/program.h"

#include <algorithm>

namespace tavrimo {

namespace {

constexpr std::u16string_view kTypeSound = u"\\soundeffect\\type.wav";
constexpr std::u16string_view kRightSound = u"\\soundeffect\\wordright.wav";
constexpr std::u16string_view kWrongSound = u"\\soundeffect\\wordwrong.wav";

} // namespace

void Form12::PlayEffect(rt::TextView file) {
    program_.media().playEffect(file);
}

void Form12::Text3_KeyPress(int& keyAscii) {
    if (keyAscii == forms::vbKeySpace && Picture7(10).Visible()) {
        keyAscii = 0;
        Command1_Click();
        PlayEffect(kRightSound);
        return;
    }
    PlayEffect(kTypeSound);
}

void Form12::Text3_Change() {
    const rt::Text word = Label1.Caption();

    // The check at a terminator. Taking the terminator out runs this handler again, at once, on the
    // shortened text. A text that is the word gets no wrong-word sound: the tip below tells it is right.
    if (drill::endsAttempt(Text3.Text(), word)) {
        const rt::Text typed = Text3.Text();
        (void)Text3.setText(rt::Left(typed, rt::Len(typed) - 1));
        const rt::Text text = Text3.Text();
        (void)Text3.setSelStart(rt::Len(text));
        const int p = drill::firstDifference(text, word);
        (void)Text3.setSelStart(p - 1);
        (void)Text3.setSelLength(rt::Len(text) - p + 1);
        if (!drill::spelledRight(text, word)) PlayEffect(kWrongSound);
    }

    // The box grows with its text; the underline and the picture follow it.
    forms::PictureBox& tip = Picture7(10);
    (void)tip.setVisible(false);
    forms::Label& measure = Label10(18);
    (void)measure.setCaption(Text3.Text());
    (void)Text3.setWidth(std::max(1020 * s, measure.Width()));
    (void)Picture2.setWidth(Text3.Width() + 15 * s);
    (void)Image2.setLeft(Text3.Left() + Text3.Width() - 15 * s);

    if (drill::spelledRight(Text3.Text(), word)) {
        (void)tip.setLeft(Image2.Left() + 260 * s);
        (void)tip.setWidth(Label10(148).Width() + 145 * s);
        (void)tip.setVisible(true);
    }
}

// Half a second after the window opens the box takes the focus.
void Form12::Timer3_Timer() {
    (void)Timer3.setEnabled(false);
    (void)Text3.SetFocus();
}

} // namespace tavrimo
