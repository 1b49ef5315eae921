// The engine's hints: the seven hints and what each costs, the fill button and its hold repeat, the hint
// row and the marker over the current blank, the fill-in window's sticky hints, the blank lookup and the
// fill-in window's word clicks.
#include "common/lesson_text.h"
#include "common/tokens.h"
#include "exercise/exercise_engine.h"
#include "exercise/scoring.h"
#include "program/study_session.h"
#include "runtime/convert.h"

#include <limits>
#include <vector>

namespace tavrimo::exercise {

namespace {

// The hint labels of the first line of the row, which an empty hint must not widen.
constexpr int kFirstLineHints[] = {3, 4, 5, 7, 8};
constexpr float kEmptyHintWidth = 15;

} // namespace

// ---- The blank lookup

void ExerciseEngine::FindBlankWord() {
    lookup.findWord(session_.dictionary(), currentWord());
}

void ExerciseEngine::FindPhrase() {
    std::vector<rt::Text> following;
    for (int k = 1; k <= 4; ++k) {
        const forms::Label* label = word(CurrentBlank + k);
        if (!label) break;
        following.push_back(label->Caption());
    }
    if (lookup.findPhrase(session_.dictionary(), currentWord(), following))
        (void)r_.hints(10).setCaption(u"[词组]");
}

void ExerciseEngine::lookUpBlank() {
    if (!rules_.looksUpOncePerBlank || !lookup.WordLookedUp) FindBlankWord();
}

void ExerciseEngine::playWordAudio() {
    if (auto path = lookup.audioPath()) session_.playShortSound(*path);
}

// ---- Hints

// `scaled`: 15 twips times the screen scale, else 15 as they stand.
void ExerciseEngine::narrowEmptyHints(bool scaled) {
    const float width = scaled ? kEmptyHintWidth * ScreenScale : kEmptyHintWidth;
    for (int n : kFirstLineHints)
        if (forms::Label* label = r_.hints.at(n); label && label->Caption().empty())
            (void)label->setWidth(width);
}

void ExerciseEngine::ShowHint() {
    if (blankIsCurrent()) {
        narrowEmptyHints(rules_.scalesEmptyHintWidth);
        showHintNumber(HintNumber, false);
        (void)r_.hintPrompt.setVisible(false);
    }
    LayoutHintRow();
}

// One hint for the current blank, charged; `sticky` gives the sticky hints' own pronunciation (played a
// little later) and letters (the first letter, not one more).
void ExerciseEngine::showHintNumber(int number, bool sticky) {
    const rt::Text w = currentWord();
    const int length = rt::Len(w);
    const double penalty = hintPenalty(number, WordValue, length);
    switch (number) {
    case LengthHint:
        (void)r_.hints(3).setCaption(rt::CStr(length) + u" ");
        LengthPenalty += penalty;
        break;
    case MeaningHint:
        lookUpBlank();
        (void)r_.hints(4).setCaption(lookup.found() ? lookup.meaning() + u" " : rt::Text());
        FindPhrase();
        (void)r_.hints(11).setCaption(lookup.PhraseMeaning);
        MeaningPenalty += penalty;
        break;
    case PhoneticHint:
        lookUpBlank();
        (void)r_.hints(5).setCaption(lookup.found() ? lookup.phonetic() + u"  " : rt::Text());
        PhoneticPenalty += penalty;
        break;
    case SoundHint:
        lookUpBlank();
        if (sticky && r_.stickyPronunciationTimer)
            (void)r_.stickyPronunciationTimer->setEnabled(true);
        else
            playWordAudio();
        SoundPenalty += penalty;
        break;
    case LetterHint:
        LettersShown = sticky ? 1 : LettersShown + 1;
        (void)r_.hints(7).setCaption(lettersHint(w, LettersShown));
        if (!sticky && LettersShown == length) LettersShown = 0;
        LetterPenalty += penalty;
        break;
    case WordHint:
        lookUpBlank();
        (void)r_.hints(8).setCaption(w + u" ");
        FindPhrase();
        (void)r_.hints(12).setCaption(lookup.PhraseHeadword);
        WordPenalty += penalty;
        break;
    case SentenceHint: {
        SenEnglish = common::withoutMarks(SenEnglish);
        forms::Label& sentence = r_.hints(9);
        (void)sentence.setCaption(SenEnglish);
        (void)sentence.setToolTipText(SenEnglish);
        (void)r_.sentenceHintBox.setVisible(true);
        SentencePenalty += penalty;
        break;
    }
    default:
        break;
    }
}

void ExerciseEngine::ResetHintRow() {
    for (int n = 3; n <= 12; ++n)
        if (forms::Label* label = r_.hints.at(n)) (void)label->setCaption(u"");
    LettersShown = 0;
    if (r_.stickyPronunciationTimer) (void)r_.stickyPronunciationTimer->setEnabled(false);
    lookup.WordLookedUp = false;
    (void)r_.hintPrompt.setVisible(true);
    (void)r_.sentenceHintBox.setVisible(false);
    (void)r_.fill.setEnabled(true);
}

// Each label of the first line follows the text of the one before it; the phrase follows its meaning.
void ExerciseEngine::LayoutHintRow() {
    const float s = ScreenScale;
    auto follow = [&](int n, int after, float overlap) {
        forms::Label* label = r_.hints.at(n);
        const forms::Label* before = r_.hints.at(after);
        if (label && before) (void)label->setLeft(before->Left() + before->Width() + overlap);
    };
    follow(4, 3, -15 * s);
    follow(5, 4, 0);
    follow(7, 5, -15 * s);
    follow(8, 7, -15 * s);
    follow(12, 11, 129 * s);
}

void ExerciseEngine::PlaceBlankMarker() {
    const float s = ScreenScale;
    if (!blankIsCurrent()) {
        (void)r_.blankMarker.setLeft(-700 * s);
        return;
    }
    const forms::Label& blank = *word(CurrentBlank);
    (void)r_.blankMarker.setLeft(blank.Left() + blank.Width() / 2 - 35 * s);
    (void)r_.blankMarker.setTop(blank.Top() + blank.Height() - 247 * s);
}

// The hints the learner ticked show by themselves, charged, whenever a blank becomes current.
void ExerciseEngine::ShowStickyHints() {
    if (r_.stickyFlags && blankIsCurrent()) {
        narrowEmptyHints(true);
        for (int n = LengthHint; n <= SentenceHint; ++n) {
            const forms::OptionButton* flag = r_.stickyFlags->at(n);
            if (!flag || !flag->Value()) continue;
            showHintNumber(n, true);
            (void)r_.hintPrompt.setVisible(false);
        }
    }
    LayoutHintRow();
}

void ExerciseEngine::StickyPronunciationTick() {
    if (r_.stickyPronunciationTimer) (void)r_.stickyPronunciationTimer->setEnabled(false);
    playWordAudio();
}

void ExerciseEngine::ClearStickyHint(int number) {
    if (number == SentenceHint) (void)r_.sentenceHintBox.setVisible(false);
    if (forms::Label* label = r_.hints.at(number)) (void)label->setCaption(u"");
    LettersShown = 0;
    narrowEmptyHints(true);
    LayoutHintRow();
}

// ---- The fill

void ExerciseEngine::Fill() {
    if (rules_.choosesBlankByTyping) InputSource = 2;
    (void)r_.typing.SetFocus();
    FillPenalty += WordValue;
    ResetHintRow();
    if (!blankIsCurrent()) return;
    (void)r_.typing.setText(rt::LCase(currentWord()));
    CheckWord();
}

void ExerciseEngine::FillButtonDown() {
    (void)r_.holdTimer.setEnabled(true);
}

void ExerciseEngine::FillButtonUp() {
    (void)r_.holdTimer.setEnabled(false);
    (void)r_.fillRepeatTimer.setEnabled(false);
    HoldTicks = 0;
}

// From the second tick of the hold on, the fill repeats; the count stops at its largest value however
// long the button is held, and a repeat that runs already keeps its pace.
void ExerciseEngine::HoldTick() {
    if (HoldTicks < std::numeric_limits<int16_t>::max()) ++HoldTicks;
    if (HoldTicks > 1 && !r_.fillRepeatTimer.Enabled()) (void)r_.fillRepeatTimer.setEnabled(true);
}

void ExerciseEngine::FillRepeatTick() {
    Fill();
}

// ---- Word clicks of the fill-in window

void ExerciseEngine::ToggleWord(int index) {
    (void)r_.completionMessage.setVisible(false);
    (void)r_.hintPromptText->setCaption(rules_.prompt);
    const forms::Label* label = word(index);
    if (label && common::isWordCaption(label->Caption())) {
        if (isBlank(index)) {
            reveal(index);
            FillPenalty += WordValue;
        } else {
            makeBlank(index);
        }
    }
    CurrentBlank = firstBlank();
    LettersShown = 0;
    lookup.WordLookedUp = false;
    PlaceBlankMarker();
    if (CurrentBlank >= index) ShowStickyHints();
    (void)r_.typing.setLocked(false);
}

} // namespace tavrimo::exercise
