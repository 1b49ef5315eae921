// The review schedule's rules: the record of a lesson taken in, when it is due, and the rows it lists.
#include "lessonchoice/review_schedule.h"

#include <gtest/gtest.h>

namespace {

using tavrimo::lessonchoice::appendRecord;
using tavrimo::lessonchoice::dueRows;
using tavrimo::lessonchoice::isDue;
using tavrimo::lessonchoice::isScheduled;
using tavrimo::lessonchoice::parseReviewRow;
using tavrimo::lessonchoice::reviewRecord;

const rt::Text kTitle = u"Lesson 1 Good Morning, Anna 早上好，安娜";

// The record is 第<book>册, a blank, the title, then '#', then the dates 1, 4, 9, 29, 59 and 99 days
// later, unpadded, then '^'. From 2026/3/1, the 59-day date passes March's 31 days and lands on
// 2026/4/29.
TEST(ReviewRecord, HoldsBookTitleAndTheSixDueDatesEachFollowedByABlank) {
    EXPECT_EQ(reviewRecord(u"1", kTitle, sys::Date{2026, 3, 1}),
              u"第1册 " + kTitle + u"# 2026/3/2 2026/3/5 2026/3/10 2026/3/30 2026/4/29 2026/6/8 ^");
}

// 2028 is a leap year, so 2028/2/28 plus one day is 2/29. A record from 12/31 rolls every date
// into the next year.
TEST(ReviewRecord, DueDatesRollOverMonthAndYearEndsAndLeapDays) {
    const struct {
        sys::Date day;
        const char16_t* dates;
    } cases[] = {
        {{2026, 1, 31}, u"# 2026/2/1 2026/2/4 2026/2/9 2026/3/1 2026/3/31 2026/5/10 ^"},
        {{2028, 2, 28}, u"# 2028/2/29 2028/3/3 2028/3/8 2028/3/28 2028/4/27 2028/6/6 ^"},
        {{2026, 12, 31}, u"# 2027/1/1 2027/1/4 2027/1/9 2027/1/29 2027/2/28 2027/4/9 ^"},
    };
    for (const auto& c : cases) {
        const rt::Text record = reviewRecord(u"2", u"T", c.day);
        // Only the text from the first '#' onward is compared, so the book and title do not matter
        // here.
        EXPECT_EQ(record.substr(record.find(u'#')), c.dates) << rt::toUtf8(c.day.format());
    }
}

TEST(ReviewDue, ALessonIsDueOnTheSixReviewDaysAndOnNoOther) {
    const sys::Date taken{2026, 3, 1};
    const rt::Text record = reviewRecord(u"1", kTitle, taken);
    // Days -1 and 0 are included because the taking day itself is not a review day.
    for (int day = -1; day <= 130; ++day) {
        const bool reviewDay = day == 1 || day == 4 || day == 9 || day == 29 || day == 59 || day == 99;
        EXPECT_EQ(isDue(record, taken.addDays(day).format()), reviewDay) << "day " << day;
    }
}

TEST(ReviewDue, OnlyAWholeDateFieldMatches) {
    // Dates written in a shorter form: "1/1" lies inside "11/1" and must not match it.
    EXPECT_FALSE(isDue(u"第1册 T# 11/1 ", u"1/1"));
    EXPECT_TRUE(isDue(u"第1册 T# 11/1 1/1 ", u"1/1"));
    // A date inside the title is no date field.
    EXPECT_FALSE(isDue(u"第2册 Lesson 2 On 2026/3/2 we met# 2026/4/1 ", u"2026/3/2"));
    // A record without dates, and an empty date text.
    EXPECT_FALSE(isDue(u"第1册 T 2026/3/2 ", u"2026/3/2"));
    // The two blanks after '#' hold an empty field, yet an empty date text still matches nothing.
    EXPECT_FALSE(isDue(u"第1册 T#  ", u""));
}

TEST(ReviewRows, DueRowsAreListedInFileOrderAsTheTextBeforeTheFirstHash) {
    // The Lesson 5 record, taken 2026/2/2, is due 29 days later on 2026/3/3, since February 2026
    // has 28 days. The other two records, taken 3/1, are due on 3/2.
    const rt::Text schedule = u"^" + reviewRecord(u"2", u"Lesson 3 B 乙", {2026, 3, 1}) +
                              reviewRecord(u"1", u"Lesson 5 C 丙", {2026, 2, 2}) +
                              reviewRecord(u"1", u"Lesson 1 A 甲", {2026, 3, 1});
    EXPECT_EQ(dueRows(schedule, u"2026/3/2"),
              (std::vector<rt::Text>{u"第2册 Lesson 3 B 乙", u"第1册 Lesson 1 A 甲"}));
    EXPECT_EQ(dueRows(schedule, u"2026/3/3"), (std::vector<rt::Text>{u"第1册 Lesson 5 C 丙"}));
    // On 2026/3/1 two records are at day 0 and the February one is at day 27, so none is due.
    EXPECT_TRUE(dueRows(schedule, u"2026/3/1").empty());
    EXPECT_TRUE(dueRows(u"^", u"2026/3/2").empty());
    EXPECT_TRUE(dueRows(u"", u"2026/3/2").empty());
}

TEST(ReviewRows, AScheduleThatLacksItsLeadingSeparatorKeepsTheFirstRowWhole) {
    EXPECT_EQ(dueRows(u"第2册 Lesson 2 X# 2026/3/2 ^", u"2026/3/2"),
              (std::vector<rt::Text>{u"第2册 Lesson 2 X"}));
}

// The check is a plain substring search over the whole schedule, so a fragment of a title such as
// "and more" also counts.
TEST(ReviewTakingIn, ATitleAnywhereInTheScheduleCountsAsScheduled) {
    const rt::Text schedule = u"^第1册 Lesson 1 A 甲 and more# 2026/3/2 ^";
    EXPECT_TRUE(isScheduled(schedule, u"Lesson 1 A 甲"));
    EXPECT_TRUE(isScheduled(schedule, u"and more"));
    EXPECT_FALSE(isScheduled(schedule, u"Lesson 3 A 甲"));
    EXPECT_FALSE(isScheduled(u"^", u"Lesson 1 A 甲"));
    // An empty title is never taken in.
    EXPECT_TRUE(isScheduled(schedule, u""));
    EXPECT_TRUE(isScheduled(u"", u""));
}

// The schedule is made to begin and end with '^' before the record is appended, and the record
// brings its own closing '^'. An empty schedule becomes "^R^", and "^A" gains the missing
// separator.
TEST(ReviewTakingIn, AppendingKeepsTheScheduleAWellFormedList) {
    const struct {
        const char16_t* schedule;
        const char16_t* result;
    } cases[] = {
        {u"^", u"^R^"},
        {u"", u"^R^"},
        {u"^A^", u"^A^R^"},
        {u"^A", u"^A^R^"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(appendRecord(c.schedule, u"R^"), c.result) << rt::toUtf8(c.schedule);
}

// The title is everything after the book field, and the lesson number must exist in the named
// book.
TEST(ReviewRowParsing, ARowNamesBookLessonAndTitleLine) {
    const struct {
        const char16_t* row;
        int book, lesson;
        const char16_t* title; // nullptr: the row is refused
    } cases[] = {
        {u"第2册 Lesson 12 The Twelfth 第十二课", 2, 12, u"Lesson 12 The Twelfth 第十二课"},
        {u"第1册 Lesson 143 Last 最后", 1, 143, u"Lesson 143 Last 最后"},
        {u"第4册 Lesson 48 X Y", 4, 48, u"Lesson 48 X Y"},
        {u"第2册 Lesson 12", 0, 0, nullptr},       // no third blank
        {u"第5册 Lesson 1 X", 0, 0, nullptr},      // no such book
        {u"第1册 Lesson 4 X", 0, 0, nullptr},      // book 1 lists only odd lessons
        {u"第2册 Lesson 97 X", 0, 0, nullptr},     // book 2 ends at 96
        {u"第2册 Lesson twelve X", 0, 0, nullptr}, // no number
        {u"", 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        const auto parsed = parseReviewRow(c.row);
        if (!c.title) {
            EXPECT_FALSE(parsed.has_value()) << rt::toUtf8(c.row);
            continue;
        }
        // ASSERT ends this test before parsed is dereferenced when parsing fails.
        ASSERT_TRUE(parsed.has_value()) << rt::toUtf8(c.row);
        EXPECT_EQ(parsed->book, c.book);
        EXPECT_EQ(parsed->lesson, c.lesson);
        EXPECT_EQ(parsed->title, c.title);
    }
}

} // namespace
