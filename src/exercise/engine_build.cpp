// The engine's cloze build: a sentence record laid out as word labels with their blanks, the Chinese line
// or its mask, the note, the segment and its first play; and the curve of the sentence's scores.
#include "common/lesson_text.h"
#include "common/number_place.h"
#include "common/stored_values.h"
#include "common/tokens.h"
#include "exercise/exercise_engine.h"
#include "exercise/scoring.h"
#include "media/media.h"
#include "program/study_session.h"
#include "runtime/convert.h"

#include <algorithm>
#include <vector>

namespace tavrimo::exercise {

const TwinRules kFillInRules{
    .phraseWords = PhraseWords::Two,
    .liftThreshold = 4344,
    .prompt = u"(按相应键可提示)",
    .firstPlayDelayed = true,
    .haltsAudioOnBuild = true,
    .guardsPreviousInMarkMode = true,
    .looksUpOncePerBlank = true,
    .scalesEmptyHintWidth = true,
    .drawsCurve = false,
    .scalesCurve = false,
    .writesRecords = false,
    .choosesBlankByTyping = false,
    .soundsThroughMmedia = true,
    .continueTipGap = 90,
    .fullScoreSound = u"\\soundeffect\\sen100.wav",
};

const TwinRules kDictationRules{
    .phraseWords = PhraseWords::One,
    .liftThreshold = 4364,
    .prompt = u"(请按相应键提示)",
    .firstPlayDelayed = false,
    .haltsAudioOnBuild = false,
    .guardsPreviousInMarkMode = false,
    .looksUpOncePerBlank = false,
    .scalesEmptyHintWidth = false,
    .drawsCurve = true,
    .scalesCurve = true,
    .writesRecords = true,
    .choosesBlankByTyping = true,
    .soundsThroughMmedia = false,
    .continueTipGap = 60,
    .fullScoreSound = u"\\soundeffect\\Sen100.wav",
};

namespace {

constexpr char16_t kNewWordMark[] = u"☆";
// The right end of a line of words, the gap between two lines and the lift of a low sentence.
constexpr float kLineEnd = 9980;
constexpr float kLineGap = 60;
constexpr float kLift = 180;
constexpr float kChineseWidth = 5300;

} // namespace

ExerciseEngine::ExerciseEngine(StudySession& session, forms::Form& window, const TwinRules& rules,
                               ExerciseRoles roles)
    : session_(session), window_(window), rules_(rules), r_(roles) {}

ExerciseEngine::~ExerciseEngine() = default;

forms::Label* ExerciseEngine::word(int index) const {
    return index >= 1 ? r_.words.at(index) : nullptr;
}

bool ExerciseEngine::isBlank(int index) const {
    const forms::Label* label = word(index);
    return label && label->ForeColor() == r_.words(0).BackColor();
}

int ExerciseEngine::firstBlank() const {
    const int count = r_.words.Count();
    for (int i = 1; i < count; ++i)
        if (isBlank(i)) return i;
    return count;
}

bool ExerciseEngine::blankIsCurrent() const {
    return CurrentBlank >= 1 && CurrentBlank < r_.words.Count();
}

rt::Text ExerciseEngine::currentWord() const {
    const forms::Label* label = blankIsCurrent() ? word(CurrentBlank) : nullptr;
    return label ? label->Caption() : rt::Text();
}

void ExerciseEngine::reveal(int index) {
    if (forms::Label* label = word(index)) (void)label->setForeColor(r_.words(0).ForeColor());
    if (forms::Line* line = r_.underlines.at(index)) (void)line->setVisible(false);
}

void ExerciseEngine::makeBlank(int index) {
    if (forms::Label* label = word(index)) (void)label->setForeColor(r_.words(0).BackColor());
    if (forms::Line* line = r_.underlines.at(index)) (void)line->setVisible(true);
}

// ---- BuildCloze

void ExerciseEngine::BuildCloze() {
    const float s = ScreenScale;

    // Record, Chinese line, note and segment. A record that lacks fields reads them as empty.
    (void)r_.chinese.setWordWrap(false);
    (void)r_.chinese.setAutoSize(true);
    const common::SentenceRecord record = common::SentenceRecord::parse(CurrentRecord);
    SenEnglish = record.EnglishText;

    const bool showChinese = r_.showChinese.Value() == forms::vbChecked;
    (void)r_.chinese.setVisible(showChinese);
    (void)r_.chineseMask->setVisible(!showChinese);
    if (chineseSwitchApplied_) chineseSwitchApplied_(showChinese);

    (void)r_.chinese.setCaption(record.ChineseText);
    (void)r_.chinese.setToolTipText(record.ChineseText);

    // A Chinese line wider than its box wraps: as many lines as whole box widths it holds, plus one.
    if (r_.chinese.Width() > kChineseWidth * s) {
        (void)r_.chinese.setAutoSize(false);
        if (auto wraps = rt::IntDiv(r_.chinese.Width(), kChineseWidth * s))
            (void)r_.chinese.setHeight(static_cast<float>(*wraps + 1) * r_.chineseLineHeight->Height());
        (void)r_.chinese.setWidth(kChineseWidth * s);
        (void)r_.chinese.setWordWrap(true);
    }

    SenHistory = record.ScoreHistory;
    (void)r_.note.setText(common::noteShown(record.NoteText));
    (void)r_.hintRow.setTop(r_.chinese.Top() + r_.chinese.Height() + 120 * s);

    RecordEnglish = SenEnglish;
    session_.resetPlayCounts();

    (void)r_.repeatTimer.setInterval(common::repeatInterval(r_.pause.Caption()));
    (void)r_.repeatTimer.setEnabled(false);

    RecordTimes = {common::readTime(record.UkStart), common::readTime(record.UkEnd),
                   common::readTime(record.UsStart), common::readTime(record.UsEnd)};
    const bool british = session_.britishVoice();
    const double start = british ? RecordTimes[0] : RecordTimes[2];
    const double end = british ? RecordTimes[1] : RecordTimes[3];
    session_.setSegment(start, end);

    // The sentence number a little further left from two digits on, and ending at the "句，" from three.
    forms::Label& number = r_.sentenceNumber;
    (void)number.setLeft(number.Width() > 110 * s
                             ? common::numberLeft(8420 * s, number.Width(), r_.afterSentenceNumber->Left())
                             : 8460 * s);

    // Word labels.
    const ClozePlan plan = planCloze(SenEnglish, BlankMode == 1, session_.phraseList(), rules_.phraseWords);
    layOutWords(plan);

    DrawScoreCurve();

    // Phrases of the phrase list become one label; the two labels behind it take no room, and the
    // phrase's second word is no blank of its own. The labels after them stay where they are.
    for (const PhraseMerge& merge : plan.merges) {
        forms::Label* first = word(merge.first);
        if (!first) continue;
        (void)first->setCaption(merge.caption);
        for (int k = 1; k <= 2; ++k)
            if (forms::Label* collapsed = word(merge.first + k)) (void)collapsed->setWidth(1);
        reveal(merge.first + 2);
        if (forms::Line* line = r_.underlines.at(merge.first))
            (void)line->setX2(first->Left() + first->Width());
    }
    WordCount = plan.wordCount;

    if (WordCount != 0) WordValue = 100.0 / WordCount;
    CurrentBlank = firstBlank();
    PlaceBlankMarker();

    LengthPenalty = MeaningPenalty = PhoneticPenalty = SoundPenalty = LetterPenalty = 0;
    WordPenalty = SentencePenalty = FillPenalty = WrongPenalty = 0;

    (void)r_.typing.setLocked(false);
    (void)r_.typing.SetFocus();
    (void)r_.typing.setText(u"");

    (void)r_.completionMessage.setVisible(false);
    (void)r_.hintPromptText->setCaption(rules_.prompt);
    (void)r_.curvePanel.setVisible(false);
    ResetHintRow();
    ShowStickyHints();

    (void)r_.errorMark.setVisible(false);
    (void)r_.read.setEnabled(true);

    // First play: by the first-play timer a little later, or at once.
    if (rt::Val(r_.plays.Caption()) > 0) {
        if (rules_.firstPlayDelayed && r_.firstPlayTimer)
            (void)r_.firstPlayTimer->setEnabled(true);
        else if (!rules_.firstPlayDelayed)
            ReadAloud();
    }

    // With only the marked words as blanks, "上一句" has nowhere to go before the first marked sentence.
    if (rules_.guardsPreviousInMarkMode && BlankMode == 1) {
        const int firstMark = rt::InStr(session_.lessonText(), kNewWordMark);
        if (firstMark == 0 || firstMark > RecordStart) (void)r_.previous.setEnabled(false);
    }

    forms::Label& mask = *r_.chineseMask;
    (void)mask.setCaption(u"");
    (void)mask.setWidth(r_.chinese.Width());
    (void)mask.setHeight(r_.chinese.Height());
    (void)mask.setCaption(common::chineseMask(r_.chinese.Caption()));

    (void)r_.continueTip.setVisible(false);

    if (rules_.haltsAudioOnBuild) {
        (void)r_.repeatTimer.setEnabled(false);
        session_.stopLessonAudio();
    }
}

// Unloads the previous sentence's labels and lays the new ones out as a paragraph from the template's
// right edge; a word that would pass the line's end starts a new line, a separator never does.
void ExerciseEngine::layOutWords(const ClozePlan& plan) {
    const float s = ScreenScale;
    for (int i : r_.words.indexes())
        if (i >= 1) (void)r_.words.Unload(i);
    for (int i : r_.underlines.indexes())
        if (i >= 1) (void)r_.underlines.Unload(i);

    forms::Label& templ = r_.words(0);
    const float margin = templ.Left() + templ.Width();
    const int count =
        static_cast<int>(std::min<size_t>(plan.labels.size(), forms::ControlArrayBase::kMaxIndex));
    for (int i = 1; i <= count; ++i) {
        const ClozeLabel& planned = plan.labels[static_cast<size_t>(i - 1)];
        if (r_.words.Load(i).failed() || r_.underlines.Load(i).failed()) break;
        forms::Label& label = r_.words(i);
        forms::Label& previous = r_.words(i - 1);
        (void)label.setCaption(planned.caption);
        (void)label.setLeft(previous.Left() + previous.Width());
        (void)label.setTop(previous.Top());
        if (planned.word && label.Left() + label.Width() > kLineEnd * s) {
            (void)label.setLeft(margin);
            (void)label.setTop(label.Top() + previous.Height() + kLineGap * s);
        }
        (void)label.setVisible(true);
        // A paragraph mark hangs into the left margin, so the word after it starts near the margin.
        if (planned.caption.find(u'|') != rt::Text::npos)
            (void)label.setLeft(r_.words(1).Left() - r_.paragraphMark->Width());
        // Blanks before the sentence's first word end at the margin, where its other lines start.
        if (i == 1 && common::isOpeningBlanks(planned.caption)) (void)label.setLeft(margin - label.Width());
        if (planned.blank) makeBlank(i);
        forms::Line& line = r_.underlines(i);
        (void)line.setX1(label.Left());
        (void)line.setX2(label.Left() + label.Width());
        (void)line.setY1(label.Top() + label.Height());
        (void)line.setY2(label.Top() + label.Height());
    }

    // A sentence whose last line starts low moves up as a whole.
    const int last = r_.words.UBound();
    if (last >= 1 && r_.words(last).Top() >= rules_.liftThreshold * s) {
        for (int i = 1; i <= last; ++i) {
            forms::Label& label = r_.words(i);
            (void)label.setTop(label.Top() - kLift * s);
            if (forms::Line* line = r_.underlines.at(i)) {
                (void)line->setY1(label.Top() + label.Height());
                (void)line->setY2(label.Top() + label.Height());
            }
        }
    }
}

void ExerciseEngine::ShowChineseOfSentence() {
    (void)r_.chineseMask->setVisible(false);
    (void)r_.chinese.setVisible(true);
}

// ---- The curve of the sentence's scores

void ExerciseEngine::DrawScoreCurve() {
    if (!rules_.drawsCurve) {
        // No curve in this window: the sentence-score label alone takes the latest score.
        const std::vector<rt::Text> values = curveValues(SenHistory);
        (void)r_.sentenceScore.setCaption(values.empty() ? rt::Text(u"0") : values.back());
        return;
    }
    const float c = rules_.scalesCurve ? ScreenScale : 1.0f;
    for (int i : r_.points.indexes())
        if (i >= 1) {
            (void)r_.points.Unload(i);
            (void)r_.segments.Unload(i);
            (void)r_.values.Unload(i);
        }

    const float height = r_.plot.Height();
    int k = 0;
    rt::Text last = u"0";
    for (const rt::Text& value : curveValues(SenHistory)) {
        if (k + 1 > forms::ControlArrayBase::kMaxIndex) break;
        ++k;
        if (r_.points.Load(k).failed() || r_.segments.Load(k).failed()) break;
        forms::Shape& point = r_.points(k);
        forms::Shape& before = r_.points(k - 1);
        (void)point.setLeft(before.Left() + before.Width() + 544 * c);
        (void)point.setVisible(true);
        forms::Line& segment = r_.segments(k);
        (void)segment.setVisible(k >= 2);
        (void)point.setTop((height - 305 * c) -
                           static_cast<float>(rt::Val(value)) * (height - 805 * c) / 100);
        (void)segment.setX1(before.Left() + 37 * c);
        (void)segment.setY1(before.Top() + 37 * c);
        (void)segment.setX2(point.Left() + 37 * c);
        (void)segment.setY2(point.Top() + 37 * c);
        if (r_.values.Load(k).ok()) {
            forms::Label& label = r_.values(k);
            (void)label.setTop(point.Top() - 217 * c);
            (void)label.setLeft(point.Left() - 30 * c);
            (void)label.setCaption(value);
            (void)label.setVisible(true);
        }
        last = value;
    }
    (void)r_.sentenceScore.setCaption(last);
}

} // namespace tavrimo::exercise
