// The dictionary and the word lookup: the one header of src/dictionary/ for the windows that look words
// up (the word card, the new-word drill, the fill-in and dictation windows' blank lookup).
//
// The dictionary (`ciku`, the plain text of dkl.ocb) is a "$"-separated list of records
//     $Headword[Phonetic]Meaning$Headword[Phonetic]Meaning$...$
// Two neighbouring records share the "$" between them. A headword holds no "$" and no "["; a phonetic
// holds no "]"; a meaning holds no "$" (a "[" or "]" in it is ordinary text). A phrase is a record whose
// headword holds two or three words with the separators between them (as a rule one blank). Every
// search answers as a scan from the text's first character would (the store searches through an index
// of its keys), so of two records with one headword the first in the text is the one found.
//
// The key of a headword h is "$" + h + "[": it matches only a whole headword at the start of a record.
//
// Positions are 1-based characters of the dictionary text; 0 means none.
#pragma once

#include "runtime/text.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavrimo::dictionary {

class KeyIndex;
class DictionaryStore;

// What a search reads: the dictionary store, whose index of keys answers at once, or a plain text, which
// is scanned (a test's or a tool's text).
class DictionaryView {
public:
    DictionaryView(const DictionaryStore& store);
    DictionaryView(rt::TextView text) : text_(text) {}
    DictionaryView(const rt::Text& text) : text_(text) {}
    DictionaryView(const char16_t* text) : text_(text) {}

    rt::TextView text() const { return text_; }
    // Position of the "$" of the first occurrence of key (see FindEntry).
    int find(rt::TextView key, rt::Compare comparison) const;

private:
    rt::TextView text_;
    const DictionaryStore* store_ = nullptr;
};

// ---------------------------------------------------------------------------------------------------
// The store

// "$" + headword + "[".
rt::Text entryKey(rt::TextView headword);

// Position of the "$" of the first occurrence of key, searched exactly (Binary) or ignoring letter
// case (Text); 0 when the key does not occur (always for an empty dictionary).
int FindEntry(DictionaryView ciku, rt::TextView key, rt::Compare comparison);

// The record whose opening "$" stands at position: the text after that "$" up to the next "$", without
// either. A last record that lacks its closing "$" runs to the end of the text. "" for a position
// outside the text.
rt::Text ReadEntry(rt::TextView ciku, int position);

// A record cut into its parts.
struct EntryParts {
    int OpenBracketPos = 0;  // first "[" of the record; 0 when it has none
    int CloseBracketPos = 0; // first "]" of the record; 0 when it has none
    rt::Text Headword;       // the text before the first "[" ("" when there is none)
    rt::Text Phonetic;       // between the first "[" and the first "]" ("" unless "]" follows "[")
    rt::Text Meaning;        // after the first "]"; the whole record when it has no "]"
};
EntryParts SplitEntry(rt::TextView entry);

// The dictionary with every "$" + oldRecord + "$" replaced by "$" + newRecord + "$", exactly, left to
// right and without overlap (of two identical records side by side only the first is replaced).
struct Replacement {
    rt::Text text;
    int count = 0;          // occurrences replaced
    std::vector<size_t> at; // 0-based positions of their opening "$" in the text before, rising
};
Replacement ReplaceEntry(rt::TextView ciku, rt::TextView oldRecord, rt::TextView newRecord);

// The dictionary as the program holds it while it runs (the main window's ciku): the text of dkl.ocb,
// whether that file was read at start-up (a dictionary that was not read is never written back: its
// empty text would overwrite the learner's file), and whether it holds an edit not yet written.
class DictionaryStore {
public:
    DictionaryStore();
    ~DictionaryStore();
    DictionaryStore(const DictionaryStore&) = delete;
    DictionaryStore& operator=(const DictionaryStore&) = delete;

    const rt::Text& text() const { return text_; }
    // The text read from dkl.ocb: the store is loaded, with nothing left to write.
    void load(rt::Text text);
    // The store as before any reading: empty, not loaded, nothing to write.
    void clear();
    // Replaces the whole text (a tool or a test that sets the dictionary); what it was read from stays.
    void assign(rt::Text text);
    bool loaded() const { return loaded_; }
    // Forgets that dkl.ocb was read, so that nothing writes it back (a test of that refusal).
    void forgetLoaded() { loaded_ = false; }

    // The meaning editor's change: every "$" + oldRecord + "$" becomes "$" + newRecord + "$"
    // (ReplaceEntry). True when the text changed; the change then waits to be written (unsaved()).
    bool changeEntry(rt::TextView oldRecord, rt::TextView newRecord);
    // Whether the text holds an edit that has not been written to dkl.ocb.
    bool unsaved() const { return unsaved_; }
    // The text as it stands is in dkl.ocb.
    void markSaved() { unsaved_ = false; }

    // Position of the "$" of the first occurrence of key (see FindEntry), through an index of the text's
    // keys: made at the first search after a load and kept up to date by a meaning edit.
    int find(rt::TextView key, rt::Compare comparison) const;

private:
    rt::Text text_;
    mutable std::unique_ptr<KeyIndex> index_;
    bool loaded_ = false;
    bool unsaved_ = false;
};

// A meaning as the learner typed it, made safe to store: "$" would split the record and becomes "＄";
// "[" and "]" become "［" and "］".
rt::Text storableMeaning(rt::TextView typed);

// ---------------------------------------------------------------------------------------------------
// The word lookup
//
// A word that begins with a-z is searched exactly, one that begins with A-Z ignoring letter case (so
// "The" finds the record of "the", while "the" never finds a record stored only as "The"); a word that
// begins with anything else, or is empty, is not searched. The word itself is tried first; when it has
// no record, the base forms of its ending (tested exactly, lower-case endings only, on the end of the
// whole word) are tried one by one, each only while the one before is not found:
//
//   ending  candidates in order                                         examples
//   s       w-1; then, if that ends in e: it-1; then, if that ends in i:  cats, boxes, studies
//           it-1 + "y"
//   ed      w-1; w-2; w-3 + "y"; w-3                                     used, walked, studied, stopped
//   er      w-2; that + "e"; w-3 + "y"                                   taller, larger, happier
//   est     w-3; that + "e"; w-4 + "y"                                   tallest, largest, happiest
//   ly      w-2                                                          quickly
//   ing     w-3; that + "e"; w-4                                         reading, making, running
//
// (w-n: the word without its last n characters.) A candidate that needs more characters than the word
// has is never formed; the chain ends there. An empty candidate ("ed" less two) is formed but never
// searched. A capitalised word keeps its capital in every candidate and is searched ignoring case all
// the way. A word with blanks (a phrase) is one word to these rules.

// The comparison of every search of a lookup of word; nullopt when the word is not searched.
std::optional<rt::Compare> lookupComparison(rt::TextView word);

// The base forms of word that the lookup tries after the word itself, in order (none when no ending
// fits).
std::vector<rt::Text> baseFormCandidates(rt::TextView word);

// Position of the record that the lookup of word finds (its own, or a base form's); 0 when none.
int findWordPosition(DictionaryView ciku, rt::TextView word);

// The lookup state a window keeps between lookups. EntryText and the bracket positions are written
// only when a record is found: after a miss they still hold the last found record (read them only
// while EntryPos > 0).
struct LookupState {
    int EntryPos = 0;
    rt::Text EntryText;
    int OpenBracketPos = 0;
    int CloseBracketPos = 0;

    bool found() const { return EntryPos > 0; }
    // The parts of EntryText as the windows show them (meaningful while found()).
    rt::Text headword() const;
    rt::Text phonetic() const; // without the brackets
    rt::Text meaning() const;
};

// Looks word up and writes the result into state (see LookupState). A word that is not searched (empty,
// or not beginning with a letter) is not found: EntryPos 0, no stale result of the lookup before.
void FindWord(DictionaryView ciku, rt::TextView word, LookupState& state);

// ---------------------------------------------------------------------------------------------------
// Phrases that begin at a word

// True for a text that, compared by character code as a whole, is neither below "A" nor above "Z": it
// begins with a capital A to Y, or it is the single letter Z. Such a word makes a phrase search ignore
// letter case.
bool isCapitalised(rt::TextView text);

// The phrase record found for a word.
struct PhraseMatch {
    int EntryPos = 0;
    rt::Text entry;    // the record without its "$"
    rt::Text headword; // the record before its first "["
    rt::Text meaning;  // the record after its first "]"

    bool found() const { return EntryPos > 0; }
};

// The phrase that begins at a word, given the captions of the labels that follow it (separator, word,
// separator, word; at most four are read):
// - two words: "$" + twoWordStart + following[0] + following[1] + "[", ignoring case when twoWordStart
//   or following[1] is capitalised; searched only when two labels follow;
// - three words: "$" + threeWordStart + following[0..3] + "[", ignoring case when threeWordStart,
//   following[1] or following[3] is capitalised; searched only when four labels follow. A three-word
//   phrase found takes the place of a two-word one.
// twoWordStart is the headword that the word's lookup found (the word itself when none), threeWordStart
// the word as it stands in the text. The separators are part of the keys, so a phrase is found only
// where the text separates its words exactly as the headword does.
PhraseMatch FindPhrase(DictionaryView ciku, rt::TextView twoWordStart, rt::TextView threeWordStart,
                       std::span<const rt::Text> following);

// ---------------------------------------------------------------------------------------------------
// Word audio and the online dictionary

// The word-audio file of a headword, as a path in the program folder: "\words\" + its first letter +
// "\" + headword + ".wav". Only headwords that begin with a letter A-Z/a-z and hold nothing but those
// letters, blanks, apostrophes and hyphens have one (nullopt otherwise), so the path stays in the
// words folder whatever the dictionary holds.
std::optional<rt::Text> wordAudioPath(rt::TextView headword);

// The address of the online dictionary's pages: a page is this address followed by the word.
inline constexpr std::u16string_view DictionaryPageAddress = u"https://en.wiktionary.org/wiki/";

// The page of a word or phrase: DictionaryPageAddress followed by the word in UTF-8, percent-encoded as
// one path segment (every byte but A-Z a-z 0-9 - _ ~ is %XX, so "thank you" is "thank%20you" and no
// "/", "?", "#" or "." of the word changes the address). "" for an empty word.
std::string dictionaryPageUrl(rt::TextView word);

} // namespace tavrimo::dictionary
