// The stepping of the exercise windows through a lesson text, every record or only the marked ones.
#include "common/lesson_text.h"
#include "exercisewin/sentence_steps.h"

#include <gtest/gtest.h>

namespace {

using namespace tavrimo::exercisewin;

// Records 1 to 4 open at the "*" at 1, 9, 18, 27; the lesson's last "*" is at 36. Records 2 and 4 hold
// a mark.
constexpr std::u16string_view kLesson = u"*one#1#0*two☆#2#0*three#3#*four☆#4#*";

bool same(std::optional<RecordSpan> span, int start, int end) {
    return span && span->start == start && span->end == end;
}

TEST(SentenceSteps, EveryRecordInTurnAndNothingAfterTheLast) {
    EXPECT_EQ(kLesson.size(), 36u);
    EXPECT_TRUE(same(recordAfter(kLesson, 1), 1, 9));
    EXPECT_TRUE(same(recordAfter(kLesson, 9), 9, 18));
    EXPECT_TRUE(same(recordAfter(kLesson, 27), 27, 36));
    EXPECT_FALSE(recordAfter(kLesson, 36));
    EXPECT_EQ(recordBetween(kLesson, {9, 18}), u"two☆#2#0");
    EXPECT_EQ(sentenceNumberAt(kLesson, 27), 4);
    EXPECT_EQ(common::sentenceCount(kLesson), 4);

    EXPECT_TRUE(same(recordBefore(kLesson, 18), 9, 18));
    EXPECT_TRUE(same(recordBefore(kLesson, 9), 1, 9));
    EXPECT_FALSE(recordBefore(kLesson, 1));
}

TEST(SentenceSteps, OnlyTheMarkedRecords) {
    EXPECT_TRUE(same(markedRecordAfter(kLesson, 1), 9, 18));
    EXPECT_TRUE(same(markedRecordAfter(kLesson, 18), 27, 36));
    EXPECT_FALSE(markedRecordAfter(kLesson, 36));
    EXPECT_TRUE(same(markedRecordBefore(kLesson, 27), 9, 18));
    EXPECT_FALSE(markedRecordBefore(kLesson, 9));
}

TEST(SentenceSteps, ATextWithoutItsClosingStarEndsItsLastRecordAtItsEnd) {
    const std::u16string_view cut = u"*one#1*two#2";
    EXPECT_TRUE(same(recordAfter(cut, 7), 7, 13));
    EXPECT_EQ(recordBetween(cut, {7, 13}), u"two#2");
    EXPECT_FALSE(recordAfter(cut, 13));
    EXPECT_EQ(recordBetween(u"", firstRecord(u"")), u"");
    EXPECT_EQ(common::sentenceCount(u""), 0);
}

TEST(SentenceSteps, TheSteppingStandsBeforeTheResumeSentence) {
    // Before sentence n the stepping stands on its opening "*"; past the last, at the end of the text.
    EXPECT_EQ(positionBeforeSentence(kLesson, 3), 18);
    EXPECT_EQ(positionBeforeSentence(kLesson, 5), 36);
    EXPECT_EQ(positionBeforeSentence(kLesson, 9), 36);
}

} // namespace
