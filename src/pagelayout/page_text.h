// The texts a lesson page is made from: the lesson text cut into its records, the record label that
// carries a sentence's data on the page, the Chinese mask, the note written into a record label, the
// rebuild of the lesson text from the page, and the two side files of the book-1 dialogues.
#pragma once

#include "runtime/text.h"

#include <optional>
#include <utility>
#include <vector>

namespace pagelayout {

// ---------------------------------------------------------------------------------------------------
// The record walk

// One sentence record as the page lays it out.
struct PageRecord {
    // The record before its first "#" (the whole record, closing "*" excepted, when it holds no "#").
    rt::Text english;
    // The record label's caption: the record from its first "#" through its closing "*" ("*" alone for
    // a record without "#"). Joined after `english`, it gives the record back.
    rt::Text caption;

    // False for a record without "#": it holds none of a sentence's fields, and a page holding it is not
    // a page the lesson text may be rebuilt from.
    bool sentence() const { return caption != u"*"; }
};

// A lesson text as the page takes it. The walk starts at the first "*" and takes every record that a
// "*" closes, so it always ends. What stands before the first "*" and after the last one (nothing, in
// a sound lesson text) is kept aside, so that rebuilding the page gives every character back.
struct LessonPieces {
    rt::Text head;
    std::vector<PageRecord> records;
    rt::Text tail;
};

LessonPieces walkRecords(rt::TextView lesson);

// ---------------------------------------------------------------------------------------------------
// Record labels

// A label closes a sentence exactly when its caption ends with "*": record labels do, tokens never.
bool endsSentence(rt::TextView caption);

// A record label read as the page's handlers read it: p1 .. p7 are its "#" one after the other. Missing
// fields read as empty text and times of 0.
struct RecordFields {
    rt::Text chinese; // between p1 and p2
    rt::Text note;    // between p3 and p4, as stored (" " is no note)
    double ukStart = 0, ukEnd = 0, usStart = 0, usEnd = 0;

    double start(bool british) const { return british ? ukStart : usStart; }
    double end(bool british) const { return british ? ukEnd : usEnd; }
};
RecordFields readRecordLabel(rt::TextView caption);

// The mask shown in place of a Chinese line: "。", "，", "！" and "？" stay, every other character
// becomes "■".
rt::Text maskOf(rt::TextView chinese);

// Where a record label holds its note: the positions of its third and fourth "#". nullopt for a caption
// that lacks one of them (it has no note to show or to write).
struct NotePlace {
    int third = 0;
    int fourth = 0;
};
std::optional<NotePlace> notePlace(rt::TextView caption);

// The caption with its note replaced: its first `third` characters, a blank, the note, then the caption
// from `fourth` on. A "#" or "*" typed into the note would break the record apart and is written
// full-width ("＃", "＊"); a line break becomes a blank, so the record stays on its line.
rt::Text withNote(rt::TextView caption, NotePlace place, rt::TextView note);

// ---------------------------------------------------------------------------------------------------
// The rebuild

// One label of the page in index order: its caption and whether it carries a new-word mark.
struct RebuildLabel {
    rt::TextView caption;
    bool marked = false;
};

// The lesson text rebuilt from the page: the head, "*", every caption with one "☆" behind each marked
// one, and the tail. `leadingMark` is a mark that stood at the very start of the first sentence (it
// marks no label of the page and comes back directly after the "*").
rt::Text rebuildLessonText(rt::TextView head, bool leadingMark, const std::vector<RebuildLabel>& labels,
                           rt::TextView tail);

// One sentence rebuilt from its labels (its tokens, then its record label): the record as it stands
// between its two "*", without the closing one. `leadingMark` is the mark carried by the label before
// the sentence (the previous record label, or the page's leading mark): it stood at the very start of
// this sentence. The record label's own mark belongs to the next sentence and is not written here.
rt::Text rebuildRecord(bool leadingMark, const std::vector<RebuildLabel>& labels);

// The records of a lesson text as walkRecords takes them, each as it stands between its two "*": the
// texts replaceWalkedRecord expects.
std::vector<rt::Text> walkedRecords(rt::TextView lesson);

// Replaces record n (0 for the first) of a lesson text, as walkRecords counts them, when it still reads
// `expected`: only that record's characters change. False, and the lesson unchanged, when there is no
// record n or it holds another text.
bool replaceWalkedRecord(rt::Text& lesson, int n, rt::TextView expected, rt::TextView replacement);

// ---------------------------------------------------------------------------------------------------
// Side files of the book-1 dialogues

// The body of a lesson's section of a side file: the text between the "]" of the first header
// "[<lesson>]" and the next "[". nullopt when the header is missing or no "[" follows it; the holder
// then keeps the whole file.
std::optional<rt::Text> sectionBody(rt::TextView file, rt::TextView lesson);

// The speaker names of a lesson: "*", then each entry followed by "*".
class SpeakerList {
public:
    explicit SpeakerList(rt::Text body) : body_(std::move(body)) {}

    // Every entry, as the column is measured: the walk skips the first character and takes each text
    // up to the next "*" until that "*" is the body's last character. nullopt when the body does not end
    // so (empty, or without its closing "*"): no layout can be made from it.
    std::optional<std::vector<rt::Text>> entries() const;

    // The entry after the one taken last (the first entry on the first call). nullopt once no "*"
    // follows: the sentence gets no name, and the list never starts over at its first entry.
    std::optional<rt::Text> next();

private:
    rt::Text body_;
    int nameEnd_ = 1;
};

// The picture flags of a lesson: one character per place, "1" for a picture.
class PictureFlags {
public:
    explicit PictureFlags(rt::Text body) : body_(std::move(body)) {}
    // Takes the next flag: true when it is "1". Any other character, and a flag past the body's end,
    // places no picture.
    bool next();

private:
    rt::Text body_;
    int position_ = 0;
};

} // namespace pagelayout
