/*
 * Exercises the lesson text. A lesson is a set of records separated by "*", and each record is
 * split at "#" into eight fields: English, Chinese, a score history of three-digit groups, a note
 * stored behind one blank, then British and American start and end times. findRecord and
 * recordText locate a record by its 1-based place. SentenceRecord::parse reads the fields, rebuilt
 * writes them back in normal form, and joined reproduces them as read. replaceRecord,
 * replaceRecordAt and resetScores edit a lesson in place, and the tests check that damaged texts
 * still read and that edits touch only the record meant.
 */
#include "common/lesson_text.h"

#include <gtest/gtest.h>

namespace common {
namespace {

using rt::T;

TEST(LessonTextRecords, EmptyTextAndLoneSeparatorHoldNoRecords) {
    EXPECT_EQ(recordCount(u""), 0);
    EXPECT_EQ(recordCount(u"*"), 0);
    // A lone separator holds no record, so asking for record 1 gives nothing and recordText falls
    // back to empty text.
    EXPECT_FALSE(findRecord(u"*", 1));
    EXPECT_EQ(recordText(u"", 1), u"");
}

TEST(LessonTextRecords, TheOneRecordExampleReadsFieldByField) {
    const rt::Text lesson = u"*a#b#000# #1#2#3#4*";
    ASSERT_EQ(recordCount(lesson), 1);
    // The fields here are "a", "b", scores "000", note " ", then times 1, 2, 3 and 4. The all-zero
    // score group gives no points, and the lone blank is shown as an empty note.
    const SentenceRecord r = SentenceRecord::parse(recordText(lesson, 1));
    EXPECT_EQ(r.EnglishText, u"a");
    EXPECT_EQ(r.ChineseText, u"b");
    EXPECT_TRUE(scorePoints(r.ScoreHistory).empty());
    EXPECT_EQ(r.note(), u"");
    // britishSpan reads the fifth and sixth fields, americanSpan the seventh and eighth.
    EXPECT_EQ(r.britishSpan().start, 1);
    EXPECT_EQ(r.britishSpan().end, 2);
    EXPECT_EQ(r.americanSpan().start, 3);
    EXPECT_EQ(r.americanSpan().end, 4);
    // joined gives back the record exactly as it was read, unlike rebuilt.
    EXPECT_EQ(r.joined(), recordText(lesson, 1));
}

TEST(LessonTextRecords, FindsEachRecordByItsPosition) {
    const rt::Text lesson = u"*one*two**four*";
    ASSERT_EQ(recordCount(lesson), 4);
    const auto second = findRecord(lesson, 2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->text, u"two");
    // Positions are 1-based. In "*one*two**four*" the "*" before "two" is at 5, so "two" starts at
    // 6 and end() is 9, the closing "*".
    EXPECT_EQ(second->position, 6);
    EXPECT_EQ(lesson[static_cast<size_t>(second->end() - 1)], u'*') << "end() is the closing separator";
    // Two separators in a row enclose an empty record that still counts.
    EXPECT_EQ(recordText(lesson, 3), u"");
    EXPECT_EQ(recordText(lesson, 4), u"four");
    EXPECT_FALSE(findRecord(lesson, 5));
}

// Damaged texts: a missing closing "*" and records with too few or too many "#" stay readable.
TEST(LessonTextRecords, DamagedTextsStayReadable) {
    struct Case {
        rt::Text lesson;
        int count;
        rt::Text lastRecord;
    };
    // Text before the first "*" or after the last one is a record of its own, so a trailing line
    // break becomes the last record.
    const std::vector<Case> cases = {
        {u"*a#b*c#d", 2, u"c#d"},
        {u"a#b*c#d*", 2, u"c#d"},
        {u"*a#b*\r\n", 2, u"\r\n"},
        {u"no separators", 1, u"no separators"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rt::toUtf8(c.lesson));
        EXPECT_EQ(recordCount(c.lesson), c.count);
        EXPECT_EQ(recordText(c.lesson, c.count), c.lastRecord);
    }

    struct Split {
        rt::Text record;
        std::vector<rt::Text> fields; // all eight
    };
    // Missing fields read as empty. A ninth "#" and what follows stay in the eighth field, as
    // "4#5" shows.
    const std::vector<Split> splits = {
        {u"", {u"", u"", u"", u"", u"", u"", u"", u""}},
        {u"only english", {u"only english", u"", u"", u"", u"", u"", u"", u""}},
        {u"a#b", {u"a", u"b", u"", u"", u"", u"", u"", u""}},
        {u"a#b#085# n#1.5", {u"a", u"b", u"085", u" n", u"1.5", u"", u"", u""}},
        {u"a#b#c#d#1#2#3#4#5", {u"a", u"b", u"c", u"d", u"1", u"2", u"3", u"4#5"}},
        {u"#######", {u"", u"", u"", u"", u"", u"", u"", u""}},
    };
    for (const Split& s : splits) {
        SCOPED_TRACE(rt::toUtf8(s.record));
        const SentenceRecord r = SentenceRecord::parse(s.record);
        const std::vector<rt::Text> fields = {r.EnglishText, r.ChineseText, r.ScoreHistory, r.NoteText,
                                              r.UkStart,     r.UkEnd,       r.UsStart,      r.UsEnd};
        EXPECT_EQ(fields, s.fields);
    }
    // A record cut short rebuilds into a whole one: missing times become 0, the note " ".
    EXPECT_EQ(SentenceRecord::parse(u"a#b").rebuilt(), u"a#b## #0#0#0#0");
}

TEST(SentenceRecordNote, StoredWithOneLeadingBlankShownTrimmed) {
    EXPECT_EQ(noteShown(u" remember this"), u"remember this");
    EXPECT_EQ(noteShown(u" "), u"");
    EXPECT_EQ(noteShown(u""), u"");
    EXPECT_EQ(noteStored(u"remember this"), u" remember this");
    // An empty note is stored as one blank rather than as an empty field.
    EXPECT_EQ(noteStored(u""), u" ");

    SentenceRecord r = SentenceRecord::parse(u"a#b#000# remember this#1#2#3#4");
    EXPECT_EQ(r.note(), u"remember this");
    EXPECT_EQ(r.rebuilt(), u"a#b#000# remember this#1#2#3#4");
    r.setNote(u"");
    EXPECT_EQ(r.rebuilt(), u"a#b#000# #1#2#3#4") << "no note is written back as one blank";
}

TEST(SentenceRecordTimes, ReadAsLeadingNumberWrittenInShortestForm) {
    struct Case {
        rt::Text stored;
        double seconds;
        rt::Text written;
    };
    // readTime takes the leading number only: " 12.5" skips the blank, "12,5" stops at the comma
    // and gives 12, and text with no number gives 0. timeText drops trailing zeros, so "7.0"
    // becomes "7".
    const std::vector<Case> cases = {
        {u"12.50", 12.5, u"12.5"}, {u" 12.5", 12.5, u"12.5"}, {u"", 0, u"0"},  {u"7.0", 7, u"7"},
        {u".5", 0.5, u"0.5"},      {u"12,5", 12, u"12"},      {u"x", 0, u"0"}, {u"3", 3, u"3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rt::toUtf8(c.stored));
        EXPECT_EQ(readTime(c.stored), c.seconds);
        EXPECT_EQ(timeText(readTime(c.stored)), c.written);
    }
    const SentenceRecord r = SentenceRecord::parse(u"a#b#000# #12.50# 3##.5");
    // rebuilt rewrites every time field in that form: "12.50" to "12.5", " 3" to "3", empty to "0"
    // and ".5" to "0.5".
    EXPECT_EQ(r.rebuilt(), u"a#b#000# #12.5#3#0#0.5");
}

TEST(SentenceRecordScores, GroupsOfThreeOldestFirstEmptySlotsSkipped) {
    EXPECT_TRUE(scorePoints(u"000").empty());
    EXPECT_TRUE(scorePoints(u"").empty());
    // Groups are read three digits at a time, oldest first. "100000010" is 100, 000 and 010, and
    // the all-zero group is skipped, leaving 100 and 10.
    EXPECT_EQ(scorePoints(u"000085100"), (std::vector<int>{85, 100}));
    EXPECT_EQ(scorePoints(u"100000010"), (std::vector<int>{100, 10}));
}

TEST(SentenceRecordRebuild, FieldDelimitersTypedByTheLearnerCannotSplitTheRecord) {
    SentenceRecord r = SentenceRecord::parse(u"a#b#000# #1#2#3#4");
    r.setNote(u"see #2 * here");
    r.ChineseText = u"中#文";
    const rt::Text rebuilt = r.rebuilt();
    // Each "#" or "*" inside a field is written in its fullwidth form, so the rebuilt record still
    // has eight fields and UsEnd is still "4".
    EXPECT_EQ(rebuilt, T("a#中＃文#000# see ＃2 ＊ here#1#2#3#4"));
    EXPECT_EQ(SentenceRecord::parse(rebuilt).UsEnd, u"4");
}

TEST(LessonTextReplace, ReplacesOnlyTheRecordAtItsPosition) {
    // Record 1 equals record 2: only record 2 changes.
    rt::Text lesson = u"*x#1*x#1*z*";
    // The record is chosen by its place, not by searching for its text.
    EXPECT_TRUE(replaceRecord(lesson, 2, u"longer#2"));
    EXPECT_EQ(lesson, u"*x#1*longer#2*z*");

    // A record that contains the replaced one's text is left alone, too.
    lesson = u"*ab*b*";
    EXPECT_TRUE(replaceRecord(lesson, 2, u"c"));
    EXPECT_EQ(lesson, u"*ab*c*");

    // The first record, to a shorter text, and the closing "*" found again behind it.
    lesson = u"*long record*b*";
    EXPECT_TRUE(replaceRecord(lesson, 1, u"s"));
    EXPECT_EQ(lesson, u"*s*b*");
    // After record 1 is shortened to "s", its closing "*" sits at 3 in "*s*b*".
    EXPECT_EQ(findRecord(lesson, 1)->end(), 3);

    // Places past the last record or below 1 are refused, and the lesson stays unchanged.
    EXPECT_FALSE(replaceRecord(lesson, 3, u"none"));
    EXPECT_FALSE(replaceRecord(lesson, 0, u"none"));
    EXPECT_EQ(lesson, u"*s*b*");

    EXPECT_TRUE(replaceRecord(lesson, 2, u"a*b"));
    EXPECT_EQ(lesson, T("*s*a＊b*")) << "a \"*\" in the record would add a record";
}

TEST(LessonTextReplace, AtAReadRangeOnlyWhileTheRangeStillHoldsTheRecord) {
    // Two identical records: the one read at positions 5..10 is replaced, the other is left alone.
    const rt::Text lesson = u"*a#b*c#d*c#d*";
    rt::Text changed = lesson;
    // Start 5 and end 9 are the 1-based places of the "*" before and after the first "c#d", and
    // the call succeeds only if the text between them is still the expected record. The returned
    // 12 is the new closing "*": "cc#d＊x" is six units long, and 5 + 6 + 1 = 12.
    auto end = common::replaceRecordAt(changed, 5, 9, u"c#d", u"cc#d*x");
    ASSERT_TRUE(end);
    EXPECT_EQ(changed, u"*a#b*cc#d＊x*c#d*");
    EXPECT_EQ(*end, 12);
    EXPECT_EQ(changed[static_cast<size_t>(*end - 1)], u'*');

    struct Case {
        int start, end;
        const char16_t* expected;
    } refused[] = {
        {5, 9, u"c#e"},  // the range holds another text
        {4, 9, u"c#d"},  // the start is no "*"
        {5, 10, u"c#d"}, // the end is no "*" / the length differs
        {9, 5, u""},     // reversed
        {0, 5, u"a#b"},  // before the text
        {9, 99, u"c#d"}, // past the text
    };
    // Each refused call must leave the lesson unit for unit as it was.
    for (const Case& c : refused) {
        rt::Text same = lesson;
        EXPECT_FALSE(common::replaceRecordAt(same, c.start, c.end, c.expected, u"new"))
            << c.start << " " << c.end;
        EXPECT_EQ(same, lesson);
    }
}

TEST(LessonTextReplace, RecordOfADamagedTextWithoutClosingSeparator) {
    rt::Text lesson = u"*a*b";
    // With no closing "*", the last record runs to the end of the text and is still replaced.
    EXPECT_TRUE(replaceRecord(lesson, 2, u"c"));
    EXPECT_EQ(lesson, u"*a*c");
}

TEST(LessonTextResetScores, SetsFieldThreeOfEachRecordByPosition) {
    rt::Text lesson = u"*a#085#085100# #1#2#3#4*a#085#085100# #1#2#3#4*e#c#000# #5#6#7#8*";
    // resetScores sets the third field to "000" by its place in each record, so the Chinese field
    // "085" keeps its text even though it equals a score group.
    resetScores(lesson);
    // The Chinese text "085" equals the scores' first group: it keeps its text.
    EXPECT_EQ(lesson, u"*a#085#000# #1#2#3#4*a#085#000# #1#2#3#4*e#c#000# #5#6#7#8*");

    // Damaged records that lack the "#" after field 3 keep their text; the one after them is reset.
    rt::Text damaged = u"*a#b#c*no fields*a#b*x*d#e#f#g*";
    // Records with no "#" after the third field are left whole, and only "d#e#f#g" has its third
    // field set.
    resetScores(damaged);
    EXPECT_EQ(damaged, u"*a#b#c*no fields*a#b*x*d#e#000#g*");

    rt::Text empty;
    resetScores(empty);
    EXPECT_EQ(empty, u"");
}

TEST(LessonFile, DesignPathsOfTheUsersCopyAndThePristineOne) {
    EXPECT_EQ(lessonFilePath(u"learner", 1, 35), u"\\user\\learner\\book\\1\\35.knt");
    EXPECT_EQ(pristineLessonPath(4, 7), u"\\book\\4\\7.knt");
}

} // namespace
} // namespace common
