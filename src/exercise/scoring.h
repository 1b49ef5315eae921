// Scores as plain rules: the penalty a hint costs, the sentence score worked out from the penalties, the
// score history of a sentence (ScoreHistory, field 3 of its record) and the lesson score.
//
// A ScoreHistory is a run of three-digit groups, oldest first, without separators and without limit:
// "010" to "099" and "100" are scores, "000" is an empty slot (a cleared history is "000").
#pragma once

#include "runtime/text.h"

#include <initializer_list>
#include <optional>
#include <vector>

namespace tavrimo::exercise {

// The hints by their number (the key F3 to F9 less 111).
enum HintNumberOf : int {
    LengthHint = 3,
    MeaningHint = 4,
    PhoneticHint = 5,
    SoundHint = 6,
    LetterHint = 7,
    WordHint = 8,
    SentenceHint = 9,
};

// What one request of a hint costs, in points: a share of the sentence's word value (length 1/10,
// meaning, phonetic and sound 1/5, one letter 1/the word's length, the word 1/2, the sentence 3 times
// the word value). 0 for a number that is no hint, and for the letter hint of an empty word.
double hintPenalty(int hintNumber, double wordValue, int wordLength);

// The letter hint's text for `lettersShown` leading letters of the word (the whole word when it is
// shorter), followed by two blanks.
rt::Text lettersHint(rt::TextView word, int lettersShown);

// 100 less every penalty, subtracted one after another in the order given.
double rawScore(std::initializer_list<double> penalties);
// The score of a raw score as the sentence-score label shows it first: the raw score as decimal text
// with at most 15 significant digits.
rt::Text rawScoreText(double raw);
// The sentence score: the whole part of the raw score taken at 15 significant digits (so that
// 49.99999999999999 is 50), at least 10.
int sentenceScore(double raw);

// The history with one more score appended: a two-digit score with a leading "0" (*085*), 100 as it is.
rt::Text appendScore(rt::TextView history, int score);

// The scores of a history that the curve draws, oldest first, as the value labels show them ("85",
// "100"); the empty slots are left out.
std::vector<rt::Text> curveValues(rt::TextView history);

// The lesson score: the newest score of every record (the last three characters of its ScoreHistory,
// held to 0..100; 0 when it holds none), summed and divided by `sentenceCount` with the fraction dropped.
// nullopt when there is no sentence to divide by.
std::optional<int> lessonAverage(rt::TextView lessonText, int sentenceCount);

} // namespace tavrimo::exercise
