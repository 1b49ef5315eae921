// The drill's searches on the lesson text: the marks in text order, the stored word position, the
// marked word, the phrase tail and the record around a mark.
#include "drill/marked_words.h"

#include <gtest/gtest.h>

namespace {

using namespace tavrimo::drill;

// Marks at 5, 10 and 23.
const std::u16string kLesson = u"*Big☆ cat☆ sat.#猫#*Dog☆ ran.#狗#*";

TEST(MarkedWords, MarksAreFoundForwardAndBackwardFromAPosition) {
    struct Case {
        int from;
        int next;
        int before;
    } cases[] = {
        {0, 5, 0},                // from 0 the search starts at the first character
        {-1, 5, 0},               // so it does from before the text
        {4, 5, 0},                // at or after from + 1
        {5, 10, 0},               // a mark is never its own neighbour
        {10, 23, 5}, {23, 0, 10}, // past the last mark: none
        {99, 0, 23},              // beyond the text
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nextMark(kLesson, c.from), c.next) << c.from;
        EXPECT_EQ(markBefore(kLesson, c.from), c.before) << c.from;
    }
    EXPECT_EQ(countMarks(kLesson), 3);
    EXPECT_EQ(countMarks(u"*No marks.#无#*"), 0);
}

TEST(MarkedWords, TheResumeWalkStopsAtTheNthMarkAndNeverStartsAgain) {
    EXPECT_EQ(markNumber(kLesson, 1), 5);
    EXPECT_EQ(markNumber(kLesson, 3), 23);
    EXPECT_EQ(markNumber(kLesson, 4), 0); // past the end, not the first mark again
    EXPECT_EQ(markNumber(kLesson, 7), 0);
    EXPECT_EQ(markNumber(kLesson, 0), 0);
}

TEST(MarkedWords, TheMarkedWordIsTheRunOfLettersBeforeTheMark) {
    EXPECT_EQ(wordBeforeMark(kLesson, 5), u"Big");
    EXPECT_EQ(wordBeforeMark(u"well-known☆", 11), u"known");
    EXPECT_EQ(wordBeforeMark(u"don't☆", 6), u"t");
    EXPECT_EQ(wordBeforeMark(u"word☆", 5), u"word"); // the run reaches the first character
    EXPECT_EQ(wordBeforeMark(u"a note ☆", 8), u"");  // a mark after a blank marks no word
    EXPECT_EQ(wordBeforeMark(u"☆", 1), u"");
}

TEST(MarkedWords, ThePhraseTailIsOneCharacterBeforeTheNextMarkedWordAndTheWord) {
    EXPECT_EQ(phraseTail(u"look☆ after☆", 12), u" after");
    EXPECT_EQ(phraseTail(u"look☆, after☆", 13), u" after");
    EXPECT_EQ(phraseTail(u"well☆-known☆", 12), u"-known");
    EXPECT_EQ(phraseTail(u"end☆.#x#*Next☆", 14), u"*Next"); // the next mark in a later record
}

TEST(MarkedWords, TheRecordAroundAMarkIsSplitIntoItsFields) {
    const std::u16string lesson =
        u"*First.#一#000# #1#2#3#4*Is this☆ |your bag?#包#000# #12.24#13.63#12.83#14.31*";
    const int mark = nextMark(lesson, 0);
    const common::SentenceRecord record = recordAroundMark(lesson, mark);
    EXPECT_EQ(record.EnglishText, u"Is this☆ |your bag?");
    EXPECT_EQ(record.ChineseText, u"包");
    EXPECT_EQ(record.britishSpan().start, 12.24);
    EXPECT_EQ(record.americanSpan().end, 14.31);
    EXPECT_EQ(sentenceForRow(record.EnglishText), u"Is this your bag?");

    // A mark in a note belongs to its record: the row shows the record's English, not the note.
    const std::u16string inNote = u"*One.#一#000# a note with this☆#0#1#0#1*";
    EXPECT_EQ(recordAroundMark(inNote, nextMark(inNote, 0)).EnglishText, u"One.");
    // A text without record separators is one record.
    EXPECT_EQ(recordAroundMark(u"Bare☆ text#x", 5).ChineseText, u"x");
}

} // namespace
