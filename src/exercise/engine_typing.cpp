// The engine's typing: the input box's key and change handlers, the check of a typed word, and what a
// completed sentence gets: its score, the score's place in the history, the record written back and the
// lesson score.
#include "common/lesson_text.h"
#include "exercise/exercise_engine.h"
#include "exercise/scoring.h"
#include "exercise/word_check.h"
#include "media/media.h"
#include "program/study_session.h"
#include "runtime/convert.h"

#include <vector>

namespace tavrimo::exercise {

namespace {

constexpr char16_t kWrongWordSound[] = u"\\soundeffect\\wordwrong.wav";

} // namespace

// ---- Sounds of the typing

void ExerciseEngine::playTypingClick() {
    playTypingSound(clickPlayer_, "Form8.ClickPlayer", u"\\media\\type.wav", u"\\soundeffect\\type.wav");
}

void ExerciseEngine::playRightWord() {
    playTypingSound(rightWordPlayer_, "Form8.RightWordPlayer", u"\\media\\wright.wav",
                    u"\\soundeffect\\wordright.wav");
}

// The fill-in window plays `mediaFile` of the Windows folder on its own command-string player (made on first
// use and kept); the dictation window plays the program's sound effect `effectFile`.
void ExerciseEngine::playTypingSound(std::unique_ptr<media::Mmedia>& player, const char* name,
                                     const char16_t* mediaFile, const char16_t* effectFile) {
    if (!rules_.soundsThroughMmedia) {
        session_.media().playEffect(effectFile);
        return;
    }
    if (!player) {
        player = std::make_unique<media::Mmedia>(session_.media());
        player->setName(name);
    }
    player->mmOpen(session_.windowsFolder() + mediaFile, 0);
    player->mmPlay();
}

// ---- The input box

void ExerciseEngine::Text1_KeyPress(int& keyAscii) {
    if (rules_.choosesBlankByTyping) InputSource = 1;
    if (keyAscii == forms::vbKeyReturn) {
        keyAscii = 0; // the window's own key handling takes Enter as the next-sentence command
        return;
    }
    if (!blankIsCurrent()) {
        if (keyAscii == forms::vbKeySpace) {
            keyAscii = 0;
            if (nextSentence_) nextSentence_();
        }
        return;
    }
    playTypingClick();
    if (!isWordEndKey(keyAscii)) return;
    // A blank that holds a phrase takes the blank between its words.
    if (keyAscii == forms::vbKeySpace && spaceContinuesPhrase(r_.typing.Text(), currentWord())) return;
    keyAscii = 0;
    CheckWord();
}

void ExerciseEngine::Text1_Change() {
    const float s = ScreenScale;
    if (rules_.choosesBlankByTyping) {
        // The learner may type the blanks in any order: the text picks the blank it belongs to.
        std::vector<rt::Text> captions;
        std::vector<OpenLabel> labels;
        const int count = r_.words.Count();
        captions.reserve(static_cast<size_t>(count));
        labels.reserve(static_cast<size_t>(count));
        for (int i = 1; i < count; ++i) {
            const forms::Line* line = r_.underlines.at(i);
            captions.push_back(word(i) ? word(i)->Caption() : rt::Text());
            labels.push_back({{}, line && line->Visible()});
        }
        for (size_t i = 0; i < labels.size(); ++i)
            labels[i].caption = captions[i];
        CurrentBlank = chooseBlank(labels, r_.typing.Text(), CurrentBlank);
        PlaceBlankMarker();
        if (InputSource != 1) return;
    }
    if (!blankIsCurrent()) return;

    (void)r_.typedMeasure.setCaption(r_.typing.Text());
    (void)r_.errorMark.setVisible(false);
    const float afterText = r_.typing.Left() + r_.typedMeasure.Width();
    if (!judgeWord(r_.typing.Text(), currentWord()).right) {
        (void)r_.continueTip.setVisible(false);
        return;
    }
    (void)r_.continueTip.setLeft(afterText + rules_.continueTipGap * s);
    (void)r_.continueTip.setVisible(true);
    (void)r_.errorMark.setLeft(afterText + 90 * s);
    if (!rules_.choosesBlankByTyping) return;

    // The dictation shows what the dictionary says of a word as soon as it is typed right, at no cost.
    narrowEmptyHints(true);
    FindBlankWord();
    (void)r_.hints(4).setCaption(lookup.found() ? u" " + lookup.meaning() : rt::Text());
    // One phrase lookup serves both lines: the phrase's meaning and the phrase itself.
    FindPhrase();
    (void)r_.hints(11).setCaption(lookup.PhraseMeaning);
    (void)r_.hints(5).setCaption(lookup.found() ? u"  " + lookup.phonetic() : rt::Text());
    playWordAudio();
    (void)r_.hints(8).setCaption(u" " + currentWord());
    (void)r_.hints(12).setCaption(lookup.PhraseHeadword);
    (void)r_.hintPrompt.setVisible(false);
    LayoutHintRow();
}

// ---- CheckWord

void ExerciseEngine::CheckWord() {
    const float s = ScreenScale;
    (void)r_.typing.setText(withoutCheckPunctuation(r_.typing.Text()));
    if (!blankIsCurrent()) {
        (void)r_.continueTip.setVisible(false);
        return;
    }
    const rt::Text typed = r_.typing.Text();
    const WordVerdict verdict = judgeWord(typed, currentWord());

    if (verdict.right) {
        playRightWord();
        reveal(CurrentBlank);
        CurrentBlank = firstBlank();
        (void)r_.typing.setText(u"");
        ResetHintRow();
        PlaceBlankMarker();
        ShowStickyHints();
        if (!blankIsCurrent()) sentenceComplete();
        (void)r_.errorMark.setVisible(false);
    } else {
        session_.media().playEffect(kWrongWordSound);
        LettersShown = verdict.firstWrong - 1;
        (void)r_.errorMark.setLeft(r_.typing.Left() + r_.typedMeasure.Width() + 90 * s);
        (void)r_.errorMark.setVisible(true);
        (void)r_.typing.setSelStart(verdict.firstWrong - 1);
        (void)r_.typing.setSelLength(rt::Len(typed) - verdict.firstWrong + 1);
        WrongPenalty += WordValue / 2;
    }
    (void)r_.continueTip.setVisible(false);
}

void ExerciseEngine::sentenceComplete() {
    (void)r_.completionMessage.setVisible(true);
    (void)r_.hintPromptText->setCaption(u"(拼写完成)");
    if (rules_.soundsThroughMmedia)
        playRightWord();
    else
        session_.media().playEffect(u"\\soundeffect\\sendone.wav");
    (void)r_.typing.setLocked(true);
    // A disabled button sees no release, so a hold of the fill button that filled the last word ends here.
    (void)r_.fill.setEnabled(false);
    FillButtonUp();
    if (r_.testMode.Value() && BlankMode == 0) scoreSentence();
}

// ---- The score of a completed sentence

void ExerciseEngine::scoreSentence() {
    const double raw = rawScore({LengthPenalty, MeaningPenalty, PhoneticPenalty, SoundPenalty, LetterPenalty,
                                 WordPenalty, SentencePenalty, FillPenalty, WrongPenalty});
    (void)r_.sentenceScore.setCaption(rawScoreText(raw));
    const int score = sentenceScore(raw);
    if (score == 100) session_.media().playEffect(rules_.fullScoreSound);
    const rt::Text storedHistory = SenHistory;
    SenHistory = appendScore(SenHistory, score);
    DrawScoreCurve();
    if (!rules_.writesRecords) return;

    if (r_.curveAfterScore && r_.curveAfterScore->Value() == forms::vbChecked)
        (void)r_.curvePanel.setVisible(true);
    // A score that could not be written is not shown as stored: the curve goes back to the history
    // the record holds.
    if (!saveRecord()) {
        SenHistory = storedHistory;
        DrawScoreCurve();
    }
    ShowLessonAverage();
}

void ExerciseEngine::SaveSen() {
    (void)saveRecord();
}

// The record as the window shows it replaces exactly the range it was read from, once that range is
// found to still hold it; anything else could overwrite another sentence, so the record is not written
// and the learner is told.
bool ExerciseEngine::saveRecord() {
    if (!rules_.writesRecords) return false;
    rt::Text& kewen = session_.lessonText();
    common::SentenceRecord record;
    record.EnglishText = RecordEnglish;
    record.ChineseText = r_.chinese.Caption();
    record.ScoreHistory = SenHistory;
    record.setNote(r_.note.Text());
    record.UkStart = rt::CStr(RecordTimes[0]);
    record.UkEnd = rt::CStr(RecordTimes[1]);
    record.UsStart = rt::CStr(RecordTimes[2]);
    record.UsEnd = rt::CStr(RecordTimes[3]);

    const auto end = common::replaceRecordAt(kewen, RecordStart, RecordEnd, CurrentRecord, record.rebuilt());
    if (!end) {
        session_.log("sentence record not written: the lesson text no longer holds it in place");
        window_.MsgBox(u"本句成绩未能保存：课文已被改动，找不到这一句。", forms::vbExclamation, u"提示");
        return false;
    }
    RecordEnd = *end;
    CurrentRecord = rt::Mid(kewen, RecordStart + 1, RecordEnd - RecordStart - 1);
    return true;
}

void ExerciseEngine::ShowLessonAverage() {
    if (auto average = lessonAverage(session_.lessonText(), SenCount))
        (void)r_.lessonScore.setCaption(rt::CStr(*average));
}

} // namespace tavrimo::exercise
