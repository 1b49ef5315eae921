// Form2: the release of a mouse button over a label of the page. Left plays the label's sentence (in
// mode 4 it hides the sentence again), Ctrl+left marks or unmarks a word as new, right shows the word
// card at the pointer.
#include "common/tokens.h"
#include "dictionary/card_layout.h"
#include "fulltext/fulltext_window.h"
#include "mainwindow/main_window.h"
#include "pagelayout/page_layout.h"
#include "program/program.h"
#include "runtime/convert.h"

namespace tavrimo {

void Form2::Label1_MouseUp(int index, int button) {
    if (button == forms::vbRightButton) {
        ShowWordCard(index);
        return;
    }
    if (button != forms::vbLeftButton) return;
    if (CtrlDown) {
        MarkWord(index);
        return;
    }

    EndAbRepeat();
    HideUnderlines();
    // The sentence underlined; in mode 4 its words hidden again, so that their strips take clicks.
    const bool hide = StudyMode == pagelayout::kModeRevealEnglish;
    CurrentSen = WalkSentence(index, [&](int k) {
        (void)Line5(k).setVisible(true);
        if (hide) (void)Label1(k).setVisible(false);
    });
    ReadSentence(CurrentSen);

    if (rt::Val(Label9.Caption()) != 0 && StudyMode < pagelayout::kModeRevealEnglish) {
        (void)Command6.setEnabled(true);
        (void)Label16.setCaption(u"");
        PlaySegment();
    }
    program_.form6().ResetPlayCounts();
}

// Any end of the A-B repeat gives the repeat timer its interval back, so that repeats and the
// automatic advance go on, and the players' end mark back to the segment's end.
void Form2::EndAbRepeat() {
    (void)Label16.setCaption(u"");
    AbState = 0;
    (void)Timer1.setEnabled(false);
    (void)Command6.setEnabled(false);
    RestoreRepeatInterval();
    program_.form6().RestoreSegmentEnd();
}

// Ctrl+left on a word: the mark goes on or off, and the new-word drill starts again at its first word.
void Form2::MarkWord(int index) {
    forms::Label& label = Label1(index);
    if (!common::isWordCaption(label.Caption())) return;
    const bool marked = !marks_.isMarked(index);
    marks_.setMarked(index, marked);
    (void)label.setForeColor(marked ? newWordColor() : Label1(0).ForeColor());
    (void)program_.form6().Label18(4).setCaption(u"1");
}

// The word card at the pointer: 230 twips (scaled) right of and below it, opening to the left or
// upwards where the window's edge would cut it.
void Form2::ShowWordCard(int index) {
    forms::Label& label = Label1(index);
    if (!common::isWordCaption(label.Caption())) return;
    WordCard.FillWordCard(label.Caption(), index, Label1);
    WordCard.moveToPointer(false);
}

} // namespace tavrimo
