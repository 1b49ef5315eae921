// The exercise engine: the cloze of the current sentence, the typed-word check, the hints and their
// penalties, the sentence score and its history, and the sentence's plays. One engine serves each of
// the twin exercise windows, the fill-in window Form8 and the dictation window Form13.
//
// The twins name some controls alike for different roles (Picture2 is the fill-in window's sentence
// hint box and the dictation window's completion message). The engine therefore knows every control
// by its role (ExerciseRoles), and each window hands it its own map of roles to its controls; where
// the twins behave differently the engine follows the window's TwinRules.
//
// The engine's state carries the names the windows' scenarios read (CurrentBlank, WordValue,
// FillPenalty ...); each window registers them as its public variables.
#pragma once

#include "exercise/blank_lookup.h"
#include "exercise/cloze.h"
#include "forms/forms.h"

#include <array>
#include <functional>
#include <memory>

namespace media {
class Mmedia;
}

namespace tavrimo {
class StudySession;
}

namespace tavrimo::exercise {

// A control a role names: a control of the window, or an element of one of its control arrays (found
// again at every use, since the elements are made anew at every load of the window).
template <class T> class ControlRef {
public:
    ControlRef(T& control) : single_(&control) {}
    ControlRef(forms::ControlArray<T>& array, int index) : array_(&array), index_(index) {}
    T& operator*() const { return single_ ? *single_ : (*array_)(index_); }
    T* operator->() const { return &**this; }

private:
    T* single_ = nullptr;
    forms::ControlArray<T>* array_ = nullptr;
    int index_ = 0;
};

// The controls of a window by their role in the exercise.
struct ExerciseRoles {
    // The sentence: word labels (element 0 the hidden template), their underlines, the Chinese line, its
    // mask, the one-line height of the Chinese font, the width of a paragraph mark in the word font, the
    // show-Chinese switch, the note holder, the sentence number and the caption after it ("句，"), the
    // plays and pause values.
    forms::ControlArray<forms::Label>& words;
    forms::ControlArray<forms::Line>& underlines;
    forms::Label& chinese;
    ControlRef<forms::Label> chineseMask;
    ControlRef<forms::Label> chineseLineHeight;
    ControlRef<forms::Label> paragraphMark;
    forms::CheckBox& showChinese;
    forms::RichTextBox& note;
    forms::Label& sentenceNumber;
    ControlRef<forms::Label> afterSentenceNumber;
    forms::Label& plays;
    forms::Label& pause;

    // Typing: the input box, the measure of the typed text, "按空格继续", the error mark, the message
    // shown when the sentence is complete.
    forms::TextBox& typing;
    forms::Label& typedMeasure;
    forms::PictureBox& continueTip;
    forms::PictureBox& errorMark;
    forms::Control& completionMessage;

    // Hints: the hint row, the prompt's frame and text, the hint labels (3 to 12), the box of the
    // sentence hint, the marker over the current blank; the sticky-hint flags (none in the dictation).
    forms::PictureBox& hintRow;
    forms::Frame& hintPrompt;
    ControlRef<forms::Label> hintPromptText;
    forms::ControlArray<forms::Label>& hints;
    forms::PictureBox& sentenceHintBox;
    forms::PictureBox& blankMarker;
    forms::ControlArray<forms::OptionButton>* stickyFlags;
    forms::OptionButton& testMode;

    // Buttons and timers: previous, read, fill; the repeat timer, the first-play timer (none in the
    // dictation), the hold and fill-repeat timers of the fill button, the sticky pronunciation's timer
    // (none in the dictation).
    forms::CommandButton& previous;
    forms::CommandButton& read;
    forms::CommandButton& fill;
    forms::Timer& repeatTimer;
    forms::Timer* firstPlayTimer;
    forms::Timer& holdTimer;
    forms::Timer& fillRepeatTimer;
    forms::Timer* stickyPronunciationTimer;

    // Scores: the curve panel, its plot box with the points, segments and value labels (element 0 the
    // templates), the sentence score, the lesson score, and the switch that opens the curve after a
    // scored sentence (none in the fill-in window).
    forms::PictureBox& curvePanel;
    forms::PictureBox& plot;
    forms::ControlArray<forms::Shape>& points;
    forms::ControlArray<forms::Line>& segments;
    forms::ControlArray<forms::Label>& values;
    forms::Label& sentenceScore;
    forms::Label& lessonScore;
    forms::CheckBox* curveAfterScore;
};

// What the twins do differently.
struct TwinRules {
    PhraseWords phraseWords;       // a merged phrase counts as two words (fill-in) or one (dictation)
    float liftThreshold;           // twips: the sentence moves up when its last line starts this low
    const char16_t* prompt;        // the hint row's prompt while a blank is open
    bool firstPlayDelayed;         // the first play by the first-play timer (else at once)
    bool haltsAudioOnBuild;        // a build halts the lesson audio
    bool guardsPreviousInMarkMode; // a build with only marked words disables "上一句" before the first mark
    bool looksUpOncePerBlank;      // the blank lookup serves every hint of one blank
    bool scalesEmptyHintWidth;     // an empty hint label gets 15 twips times the scale (else 15)
    bool drawsCurve;               // the sentence's scores are drawn as a curve (else only the score label)
    bool scalesCurve;              // the curve's lengths are multiplied by the scale
    bool writesRecords;            // a scored sentence is written back into the lesson text
    bool choosesBlankByTyping;     // typing picks the blank it belongs to; the right word is shown at once
    bool soundsThroughMmedia;      // typing click and right word through Mmedia on the Windows folder
    float continueTipGap;          // twips between the typed text and "按空格继续"
    const char16_t* fullScoreSound;
};

// The fill-in window's rules and the dictation window's.
extern const TwinRules kFillInRules;
extern const TwinRules kDictationRules;

class ExerciseEngine {
public:
    ExerciseEngine(StudySession& session, forms::Form& window, const TwinRules& rules, ExerciseRoles roles);
    ~ExerciseEngine();
    ExerciseEngine(const ExerciseEngine&) = delete;
    ExerciseEngine& operator=(const ExerciseEngine&) = delete;

    // The window's next-sentence handler (its "下一句" click), which Space runs after the last blank.
    void setNextSentence(std::function<void()> next) { nextSentence_ = std::move(next); }
    // Told at every build whether the Chinese line is shown (the dictation window names what its menu
    // item would do).
    void setChineseSwitchApplied(std::function<void(bool shown)> applied) {
        chineseSwitchApplied_ = std::move(applied);
    }

    // ---- The sentence
    // Lays CurrentRecord out as the exercise (the window has set CurrentRecord, RecordStart, RecordEnd,
    // BlankMode and the sentence number): blanks, Chinese line or mask, note, segment and first play,
    // score state and hint row all start afresh.
    void BuildCloze();
    // Shows the Chinese line of this sentence (the mask click and F10); the next build applies the
    // switch again.
    void ShowChineseOfSentence();

    // ---- Typing (the input box's handlers)
    void Text1_KeyPress(int& keyAscii);
    void Text1_Change();
    // Judges the input box against the current blank: reveals it and moves on, or marks the error.
    void CheckWord();

    // ---- Hints and the fill
    // Gives hint HintNumber for the current blank and charges it.
    void ShowHint();
    // The fill button "填写" (also F2 and every fill-repeat tick).
    void Fill();
    void FillButtonDown();
    void FillButtonUp();
    void HoldTick();
    void FillRepeatTick();
    void ResetHintRow();
    void LayoutHintRow();
    void PlaceBlankMarker();
    void ShowStickyHints();
    void StickyPronunciationTick();
    // A sticky-hint box cleared: its hint leaves the row (hint 9 takes its box along) and the row closes
    // up; the letter hint starts again from nothing.
    void ClearStickyHint(int number);
    // A word label clicked in the fill-in window: the completion message goes and the prompt comes back;
    // a blank is shown (charged as a fill) or a shown word becomes a blank again; the first blank left
    // becomes current and the input box opens.
    void ToggleWord(int index);

    // ---- Plays
    // The read button "朗读": the segment from its start on the chosen engine.
    void ReadAloud();
    void RepeatTick();
    void FirstPlayTick();

    // ---- Scores
    void DrawScoreCurve();
    // Writes the current record back into the lesson text (the dictation window); a record that is no
    // longer where the window found it is not written, and the learner is told.
    void SaveSen();
    void ShowLessonAverage();

    // ---- The blank lookup
    void FindBlankWord();
    void FindPhrase();

    // ---- Questions the windows ask
    bool isBlank(int index) const;
    // The first blank from Label1(1) on; the number of labels when none is left.
    int firstBlank() const;
    bool blankIsCurrent() const;

    // ---- Exercise state
    rt::Text CurrentRecord;
    int RecordStart = 0;
    int RecordEnd = 0;
    int16_t BlankMode = 0;
    rt::Text SenEnglish;
    rt::Text RecordEnglish;
    rt::Text SenHistory;
    std::array<double, 4> RecordTimes{};
    int WordCount = 0;
    double WordValue = 0;
    int CurrentBlank = 0;
    double LengthPenalty = 0;
    double MeaningPenalty = 0;
    double PhoneticPenalty = 0;
    double SoundPenalty = 0;
    double LetterPenalty = 0;
    double WordPenalty = 0;
    double SentencePenalty = 0;
    double FillPenalty = 0;
    double WrongPenalty = 0;
    int LettersShown = 0;
    int16_t InputSource = 0;
    int16_t HintNumber = 0;
    int16_t HoldTicks = 0;
    int SenCount = 0;
    float ScreenScale = 1.0f;
    // The blank lookup's results.
    BlankLookup lookup;

private:
    forms::Label* word(int index) const;
    rt::Text currentWord() const;
    void reveal(int index);
    void makeBlank(int index);
    void narrowEmptyHints(bool scaled);
    void showHintNumber(int number, bool sticky);
    void lookUpBlank();
    void playWordAudio();
    void scoreSentence();
    bool saveRecord();
    void sentenceComplete();
    void playTypingClick();
    void playRightWord();
    void playTypingSound(std::unique_ptr<media::Mmedia>& player, const char* name, const char16_t* mediaFile,
                         const char16_t* effectFile);
    void layOutWords(const ClozePlan& plan);

    StudySession& session_;
    forms::Form& window_;
    const TwinRules& rules_;
    ExerciseRoles r_;
    std::function<void()> nextSentence_;
    std::function<void(bool shown)> chineseSwitchApplied_;
    std::unique_ptr<media::Mmedia> clickPlayer_;
    std::unique_ptr<media::Mmedia> rightWordPlayer_;
};

} // namespace tavrimo::exercise
