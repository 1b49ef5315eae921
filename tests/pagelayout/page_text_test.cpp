// The texts of the lesson page: the record walk, record labels, notes, the rebuild and the side files.
#include "pagelayout/page_text.h"

#include <gtest/gtest.h>

namespace {

using pagelayout::LessonPieces;
using pagelayout::RebuildLabel;

// Every token and record caption of a walked lesson, unmarked, rebuilt into a text.
rt::Text roundTrip(rt::TextView lesson) {
    // The walk splits the lesson into the text before the first record (head), the records, and
    // whatever follows the last closed record (tail); each record gives back two unmarked labels,
    // its English and then its caption, so the rebuild must reproduce the input exactly.
    const LessonPieces pieces = pagelayout::walkRecords(lesson);
    std::vector<RebuildLabel> labels;
    for (const auto& r : pieces.records) {
        labels.push_back({r.english});
        labels.push_back({r.caption});
    }
    return pagelayout::rebuildLessonText(pieces.head, false, labels, pieces.tail);
}

// The English runs from a record's opening "*" to its first "#", and the caption from that "#"
// through the closing "*", which also opens the next record.
TEST(RecordWalk, TakesEveryClosedRecordAndKeepsWhatStandsAround) {
    const LessonPieces sound = pagelayout::walkRecords(u"*One.#一#000# #0#1#0#1*Two.#二#000#x#1#2#1#2*");
    ASSERT_EQ(sound.records.size(), 2u);
    EXPECT_EQ(sound.records[1].english, u"Two.");
    EXPECT_EQ(sound.records[1].caption, u"#二#000#x#1#2#1#2*");
    EXPECT_TRUE(sound.head.empty());
    EXPECT_TRUE(sound.tail.empty());

    // Damaged texts still end, and keep every character for the rebuild.
    const LessonPieces open = pagelayout::walkRecords(u"junk*A.#a#0# #0#1#0#1*unfinished#b");
    ASSERT_EQ(open.records.size(), 1u);
    EXPECT_EQ(open.head, u"junk");
    EXPECT_EQ(open.tail, u"unfinished#b");

    // A record without any "#" takes its whole text as English and keeps only "*" as its caption.
    const LessonPieces noHash = pagelayout::walkRecords(u"*No fields here*");
    ASSERT_EQ(noHash.records.size(), 1u);
    EXPECT_EQ(noHash.records[0].english, u"No fields here");
    EXPECT_EQ(noHash.records[0].caption, u"*");

    // An empty text and a lone "*" give no closed record.
    EXPECT_TRUE(pagelayout::walkRecords(u"").records.empty());
    EXPECT_TRUE(pagelayout::walkRecords(u"*").records.empty());
}

// The cases cover two full records, a lone star, a line break kept in the tail, and a head, a
// field-less record and a tail together.
TEST(RecordWalk, RebuildingAnUnchangedPageGivesTheTextBack) {
    for (rt::TextView lesson : {
             rt::TextView(
                 u"*Good morning.#早上好。#000# #0.5#2.28#0.55#2.42*How are you?#你好吗？#000# #3#4#3#4*"),
             rt::TextView(u"*"),
             rt::TextView(u"*A.#a#000# #0#1#0#1*\r\n"),
             rt::TextView(u"head*No hash*B.#b#0# #1#2#1#2*tail"),
         })
        EXPECT_EQ(roundTrip(lesson), lesson) << rt::toUtf8(lesson);
}

// With an empty head, the output starts with "*". A label marked true gets "☆" right after its
// text, and the first flag puts "☆" directly after the opening "*".
TEST(Rebuild, WritesOneMarkBehindEachMarkedLabel) {
    const std::vector<RebuildLabel> labels = {
        {u"Good", true},         {u" "}, {u"morning", true}, {u"."}, {u"#早上好。#000# #0#1#0#1*"}, {u"Hi"},
        {u"#嗨#000# #1#2#1#2*"},
    };
    EXPECT_EQ(pagelayout::rebuildLessonText(u"", false, labels, u""),
              u"*Good☆ morning☆.#早上好。#000# #0#1#0#1*Hi#嗨#000# #1#2#1#2*");
    EXPECT_EQ(pagelayout::rebuildLessonText(u"", true, {{u"x"}, {u"#*"}}, u""), u"*☆x#*");
}

// Unlike the lesson rebuild, rebuildRecord drops the caption's closing "*" and never writes the
// last label's mark.
TEST(Rebuild, OneSentenceComesBackWithItsMarksAndTheMarkBeforeIt) {
    const std::vector<RebuildLabel> sentence = {
        {u"Go", true}, {u" "}, {u"home", true}, {u"."}, {u"#回家。#000# note#0#1#0#1*", true}};
    // The record label's own mark belongs to the next sentence.
    EXPECT_EQ(pagelayout::rebuildRecord(false, sentence), u"Go☆ home☆.#回家。#000# note#0#1#0#1");
    EXPECT_EQ(pagelayout::rebuildRecord(true, sentence), u"☆Go☆ home☆.#回家。#000# note#0#1#0#1");
    // A record without its fields is its tokens (its label is "*" alone).
    EXPECT_EQ(pagelayout::rebuildRecord(false, {{u"No"}, {u"*"}}), u"No");
}

// n counts records from 0. Text changes only when record n, without its closing "*", equals
// expected; otherwise the call returns false and the text is left as it was.
TEST(Rebuild, ARecordIsReplacedOnlyWhereItStillStandsAsExpected) {
    const rt::Text lesson = u"head*A.#a#000# #0#1#0#1*A.#a#000# #0#1#0#1*B.#b#000# #1#2#1#2*tail";
    struct Case {
        int n;
        rt::TextView expected;
        bool replaced;
        rt::TextView result;
    } cases[] = {
        // The second of two identical records: the first keeps its text.
        {1, u"A.#a#000# #0#1#0#1", true, u"head*A.#a#000# #0#1#0#1*X#x*B.#b#000# #1#2#1#2*tail"},
        {2, u"B.#b#000# #1#2#1#2", true, u"head*A.#a#000# #0#1#0#1*A.#a#000# #0#1#0#1*X#x*tail"},
        {2, u"A.#a#000# #0#1#0#1", false, lesson}, // the record holds another text
        {3, u"tail", false, lesson},               // the tail is no record
        {-1, u"", false, lesson},
    };
    for (const Case& c : cases) {
        rt::Text text = lesson;
        EXPECT_EQ(pagelayout::replaceWalkedRecord(text, c.n, c.expected, u"X#x"), c.replaced) << c.n;
        EXPECT_EQ(text, c.result) << c.n;
    }
}

// The Chinese stands between the first and second "#", the note between the third and fourth, then
// start(true), end(true), start(false), end(false) in that order.
TEST(RecordLabel, ReadsTheChineseTheNoteAndTheTimesOfBothVoices) {
    const auto f = pagelayout::readRecordLabel(u"#早上好。#000# a note #0.55#2.28#0.6#12.5*");
    EXPECT_EQ(f.chinese, u"早上好。");
    EXPECT_EQ(f.note, u" a note ");
    EXPECT_DOUBLE_EQ(f.start(true), 0.55);
    EXPECT_DOUBLE_EQ(f.end(true), 2.28);
    EXPECT_DOUBLE_EQ(f.start(false), 0.6);
    EXPECT_DOUBLE_EQ(f.end(false), 12.5); // the closing "*" ends the number

    // A missing field, or one that is not a number, reads as 0.
    const auto damaged = pagelayout::readRecordLabel(u"#中文*");
    EXPECT_EQ(damaged.chinese, u"中文");
    EXPECT_DOUBLE_EQ(damaged.end(false), 0);
    const auto words = pagelayout::readRecordLabel(u"#x#000# #abc#1#two#2*");
    EXPECT_DOUBLE_EQ(words.start(true), 0);
    EXPECT_DOUBLE_EQ(words.start(false), 0);
}

// Only the full-width comma, exclamation mark and full stop are kept; ASCII letters, digits and
// punctuation each become "■".
TEST(ChineseMask, KeepsTheFullWidthStopsAndMasksEverythingElse) {
    EXPECT_EQ(pagelayout::maskOf(u"你好，早安！"), u"■■，■■！");
    EXPECT_EQ(pagelayout::maskOf(u"A, 1?。"), u"■■■■■。");
    EXPECT_EQ(pagelayout::maskOf(u""), u"");
}

// The place is the span between the third and fourth "#". "#" and "*" become their full-width
// forms, and "\r\n" or "\n" becomes one space, so "a#b*c\r\nd\ne" is written as "a＃b＊c d e".
// Without a fourth "#", there is no place.
TEST(Note, IsWrittenBetweenTheThirdAndFourthHashAndCannotBreakTheRecord) {
    const rt::Text caption = u"#中文#000# old #0#1#0#1*";
    const auto place = pagelayout::notePlace(caption);
    ASSERT_TRUE(place);
    EXPECT_EQ(pagelayout::withNote(caption, *place, u"abc"), u"#中文#000# abc#0#1#0#1*");
    EXPECT_EQ(pagelayout::withNote(caption, *place, u""), u"#中文#000# #0#1#0#1*");
    EXPECT_EQ(pagelayout::withNote(caption, *place, u"a#b*c\r\nd\ne"), u"#中文#000# a＃b＊c d e#0#1#0#1*");
    EXPECT_FALSE(pagelayout::notePlace(u"#中文#000*"));
    EXPECT_FALSE(pagelayout::notePlace(u"*"));
}

// The header must match exactly, so "[1]" does not take the "[11]" section. A body ends at the
// next "[", and with none after it there is no body.
TEST(SideFiles, ASectionRunsFromItsHeaderToTheNextBracket) {
    const rt::Text file = u"[1]*Tom*Anna*[11]*Ben*[3]0110[";
    EXPECT_EQ(pagelayout::sectionBody(file, u"1"), u"*Tom*Anna*");
    EXPECT_EQ(pagelayout::sectionBody(file, u"11"), u"*Ben*");
    EXPECT_EQ(pagelayout::sectionBody(file, u"3"), u"0110");
    EXPECT_FALSE(pagelayout::sectionBody(file, u"5"));
    EXPECT_FALSE(pagelayout::sectionBody(u"[1]*Tom*", u"1")); // no "[" after the last section
}

// The first character is skipped whatever it is, and empty entries between "**" are kept.
TEST(SpeakerList, MeasuresEveryEntryOnlyWhenTheListEndsWithAStar) {
    EXPECT_EQ(pagelayout::SpeakerList(u"*Tom**Anna*").entries(),
              (std::vector<rt::Text>{u"Tom", u"", u"Anna"}));
    EXPECT_EQ(pagelayout::SpeakerList(u"xTom*").entries(), (std::vector<rt::Text>{u"Tom"})); // first skipped
    EXPECT_FALSE(pagelayout::SpeakerList(u"*Tom*Anna").entries());
    EXPECT_FALSE(pagelayout::SpeakerList(u"*").entries());
    EXPECT_FALSE(pagelayout::SpeakerList(u"").entries());
}

// next() hands out entries in order and gives nothing on every call after the last.
TEST(SpeakerList, AShortListGivesNoNameAndNeverStartsOver) {
    pagelayout::SpeakerList names(u"*Tom*Anna*");
    EXPECT_EQ(names.next(), u"Tom");
    EXPECT_EQ(names.next(), u"Anna");
    EXPECT_FALSE(names.next());
    EXPECT_FALSE(names.next());
}

// Each call reads one character, and only "1" gives true.
TEST(PictureFlags, OnlyAOnePlacesAPicture) {
    pagelayout::PictureFlags flags(u"10x2\r");
    EXPECT_TRUE(flags.next());
    EXPECT_FALSE(flags.next());
    EXPECT_FALSE(flags.next()); // not a number
    EXPECT_FALSE(flags.next()); // another digit
    EXPECT_FALSE(flags.next()); // a line break
    EXPECT_FALSE(flags.next()); // past the end
}

} // namespace
