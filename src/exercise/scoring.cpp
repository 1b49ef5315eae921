/*
 * Turns hint use into points and points into a stored score: hintPenalty prices each hint request,
 * rawScore takes those prices off 100, and sentenceScore turns the result into an integer.
 * appendScore pads that integer into the three-digit groups of a ScoreHistory. curveValues and
 * lessonAverage read those groups back out for the curve and the lesson score.
 */
#include "exercise/scoring.h"

#include "common/lesson_text.h"
#include "runtime/convert.h"

#include <algorithm>

namespace tavrimo::exercise {

double hintPenalty(int hintNumber, double wordValue, int wordLength) {
    switch (hintNumber) {
    case LengthHint:
        return wordValue / 10;
    case MeaningHint:
    case PhoneticHint:
    case SoundHint:
        return wordValue / 5;
    case LetterHint:
        // The length check keeps an empty word from dividing by zero; for a 4-letter word worth
        // 20, each letter costs 5.
        return wordLength > 0 ? wordValue / wordLength : 0;
    case WordHint:
        return wordValue / 2;
    case SentenceHint:
        return 3 * wordValue;
    default:
        return 0;
    }
}

rt::Text lettersHint(rt::TextView word, int lettersShown) {
    // A negative count is treated as zero, so the hint is just the two blanks.
    return rt::Left(word, std::max(lettersShown, 0)) + u"  ";
}

double rawScore(std::initializer_list<double> penalties) {
    double raw = 100;
    for (double penalty : penalties)
        raw -= penalty;
    return raw;
}

rt::Text rawScoreText(double raw) {
    return rt::CStr(raw);
}

int sentenceScore(double raw) {
    // The round trip through 15-digit text absorbs float error before the whole part is taken:
    // 49.99999999999999 becomes "50", so 50.
    const double whole = rt::Int(rt::Val(rawScoreText(raw)));
    // A raw score of 7.5 gives 7, which is raised to 10; a whole part above 100 is held at 100.
    return whole < 10 ? 10 : static_cast<int>(std::min(whole, 100.0));
}

rt::Text appendScore(rt::TextView history, int score) {
    const rt::Text digits = rt::CStr(score);
    // Only two-digit scores are padded: 85 becomes "085", while 100 is appended as "100".
    return rt::Text(history) + (digits.size() == 2 ? u"0" + digits : digits);
}

std::vector<rt::Text> curveValues(rt::TextView history) {
    std::vector<rt::Text> values;
    for (int score : common::scorePoints(history))
        values.push_back(rt::CStr(score));
    return values;
}

std::optional<int> lessonAverage(rt::TextView lessonText, int sentenceCount) {
    if (sentenceCount <= 0) return std::nullopt;
    // A hand-edited history can read as any number ("7E9", "999"): each score is held to 0..100.
    double total = 0;
    for (const common::ListItem& record : common::listItems(lessonText, common::kRecordSeparator)) {
        const rt::Text history = common::SentenceRecord::parse(record.text).ScoreHistory;
        total += common::heldScore(rt::Val(rt::Right(history, 3)));
    }
    // Fix drops the fraction; for example, a total of 170 over 3 sentences is 56.67, giving 56.
    return static_cast<int>(rt::Fix(total / sentenceCount));
}

} // namespace tavrimo::exercise
