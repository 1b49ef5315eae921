// LessonText and SentenceRecord: the text of one lesson and its sentence records.
//
// A LessonText is a SeparatorList with the separator "*": "*" R1 "*" R2 "*" ... "*" Rn "*". Record k is
// item k of that list (see separator_list.h, which also says how a text that lacks a "*" at either end is
// walked). A SentenceRecord is eight fields joined by "#": EnglishText, ChineseText, ScoreHistory,
// NoteText, UkStart, UkEnd, UsStart, UsEnd; no field holds "#" or "*".
#pragma once

#include "common/separator_list.h"
#include "runtime/text.h"

#include <optional>
#include <vector>

namespace common {

inline constexpr char16_t kRecordSeparator = u'*';
inline constexpr char16_t kFieldDelimiter = u'#';

// ---------------------------------------------------------------------------------------------------
// Records of a lesson text

// Number of records ("" and "*" hold none).
int recordCount(rt::TextView lesson);

// The number of sentences a study window steps through: the "*" of the text less one (0 for a text with
// fewer than two), whatever the text ends with.
int sentenceCount(rt::TextView lesson);

// Record n (from 1): its text and 1-based position; nullopt when the lesson has fewer records.
std::optional<ListItem> findRecord(rt::TextView lesson, int n);

// The text of record n; "" when there is no record n.
rt::Text recordText(rt::TextView lesson, int n);

// Replaces record n, and only it, with record: the text between the "*" that enclose record n is
// replaced by position, so an identical record elsewhere keeps its text. A "*" inside record would split
// it and is written as the full-width "＊". False (lesson unchanged) when there is no record n.
bool replaceRecord(rt::Text& lesson, int n, rt::TextView record);

// Replaces the record that a window read from between the "*" at position `start` and the "*" at
// position `end` (1-based), when that range still holds `expected` exactly: only those characters change
// (a "*" inside record is written as "＊"). Returns the position of the "*" that now follows the record;
// nullopt, and the lesson unchanged, when the range no longer holds the record (the text changed under
// the window, and writing by position would overwrite another sentence).
std::optional<int> replaceRecordAt(rt::Text& lesson, int start, int end, rt::TextView expected,
                                   rt::TextView record);

// The reset of a lesson's scores: field 3 (ScoreHistory) of every record becomes "000", each record by
// its own position. A damaged record with fewer than three "#" is left as it is: what follows its
// second "#" may be anything but a score history.
void resetScores(rt::Text& lesson);

// ---------------------------------------------------------------------------------------------------
// Fields of a sentence record

// A field's text as it may stand in a record: "#" and "*" would break the record apart and are written
// full-width ("＃", "＊").
rt::Text safeField(rt::TextView field);

// Seconds of a time field: its leading number, blanks skipped; a field without a number reads 0.
double readTime(rt::TextView field);
// A time as written back: the shortest plain decimal form (12.5, 7, 0.5).
rt::Text timeText(double seconds);

// The note as shown: the stored note without its blanks around; "" is no note.
rt::Text noteShown(rt::TextView stored);
// The note as stored: one leading blank, then the note; " " is no note.
rt::Text noteStored(rt::TextView note);

// The mask that covers a Chinese line: "。", "，", "！" and "？" stay, every other character is "■".
rt::Text chineseMask(rt::TextView chinese);

// An English text as the learner types it: without the new-word marks "☆" and the paragraph mark "|".
rt::Text withoutMarks(rt::TextView english);

// A score read from a ScoreHistory, held to 0..100 (a damaged group can read as any number).
int heldScore(double read);

// The scores of a ScoreHistory, oldest first: the field is read in groups of three characters from its
// first one, each held to 0..100, and a group that reads no score above 0 ("000", the empty slot, or
// damage) is skipped.
std::vector<int> scorePoints(rt::TextView scoreHistory);

// A sentence record split into its fields, each as stored.
struct SentenceRecord {
    rt::Text EnglishText;
    rt::Text ChineseText;
    rt::Text ScoreHistory;
    rt::Text NoteText;
    rt::Text UkStart;
    rt::Text UkEnd;
    rt::Text UsStart;
    rt::Text UsEnd;

    // Splits at the first seven "#": field 8 is everything behind the seventh. Fields that a record with
    // fewer "#" lacks are empty (so a damaged record reads as times 0 and no note).
    static SentenceRecord parse(rt::TextView record);

    // The fields joined by "#", exactly as held.
    rt::Text joined() const;

    // The record as the dictation window writes it back: English, Chinese and scores as
    // held, the note as noteStored(noteShown(NoteText)), each time as timeText(readTime(field)). A "#"
    // or "*" in a field would break the record apart and is written full-width ("＃", "＊").
    rt::Text rebuilt() const;

    struct Span {
        double start = 0;
        double end = 0;
    };
    // The sentence in the British recording (UkStart, UkEnd) and in the American one (UsStart, UsEnd).
    Span britishSpan() const { return {readTime(UkStart), readTime(UkEnd)}; }
    Span americanSpan() const { return {readTime(UsStart), readTime(UsEnd)}; }

    rt::Text note() const { return noteShown(NoteText); }
    void setNote(rt::TextView note) { NoteText = noteStored(note); }
};

// ---------------------------------------------------------------------------------------------------
// Lesson files (design paths, below the program folder)

// The user's lesson file: "\user\<user>\book\<book>\<lesson>.knt" (\user\learner\book\1\35.knt).
rt::Text lessonFilePath(rt::TextView user, int book, int lesson);
// The pristine copy: "\book\<book>\<lesson>.knt".
rt::Text pristineLessonPath(int book, int lesson);

} // namespace common
