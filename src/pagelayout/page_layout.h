// The lesson page: the whole lesson laid out as labels, one per token and one record label per sentence,
// with the numbers, Chinese lines, note icons, reveal strips, speaker names and pictures of each mode.
//
// The layout is plain arithmetic: layOutPage takes what the window's load has prepared (PageSetup: the
// places and fonts of the templates, the lesson text, the side texts, a text measure) and returns the
// page as values (Page). The window then makes its controls from it (page_controls.h). All places are
// twips in the coordinates of the page (the column shares them: it stands at the page's top left), and
// every layout constant is multiplied by the window's screen scale s.
//
// The page's labels follow the lesson text: for each record, one label per token of its English text
// (common::splitTokens), then its record label, whose caption is the record from its first "#" through
// its closing "*". Index 0 stands for the template the labels are copied from. A token that begins
// with "☆" loses its "☆" and marks the label before it; marks are flags of the labels, which the rebuild
// of the lesson text (page_text.h) turns back into "☆".
#pragma once

#include "forms/types.h"
#include "pagelayout/page_text.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace pagelayout {

// The study modes of the page.
inline constexpr int kModeOriginal = 1;      // paragraphs (books 2 to 4) or the dialogue (book 1)
inline constexpr int kModeContrast = 2;      // sentence lines with their Chinese
inline constexpr int kModeRevealChinese = 3; // the Chinese lines blank until clicked
inline constexpr int kModeRevealEnglish = 4; // the English hidden under reveal strips
inline constexpr int kModeRevealAll = 5;     // translation page: English and Chinese both greyed

// The most labels a page holds (indexes of copies are 16-bit).
inline constexpr int kMaxLabels = 32767;

struct Extent {
    float width = 0;
    float height = 0;
};

// The size of a text in a font, as the window's backend measures an auto-sized label.
using Measure = std::function<Extent(const forms::Font&, rt::TextView)>;

struct Box {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    float right() const { return left + width; }
    float bottom() const { return top + height; }
};

// What the window's load has prepared before the page is laid out.
struct PageSetup {
    int mode = 0; // PageMode; outside 1 to 4 nothing is laid out
    int book = 0; // CurrentBook: book 1 is laid out as a dialogue in mode 1
    float s = 1;  // ScreenScale
    rt::Text lesson;
    rt::Text speakers; // the lesson's speaker section (book 1)
    rt::Text flags;    // the lesson's picture flags (book 1)
    bool showNumbers = true;
    Measure measure;

    forms::Font englishFont; // the word labels
    forms::Font chineseFont; // the Chinese lines
    forms::Font nameFont;    // the speaker names
    forms::Font numberFont;  // the sentence numbers, as designed

    Box wordTemplate;         // the word label template, placed against the column
    Box title;                // the page heading
    Box column;               // the column of numbers, icons and names, at the page's top left
    Box chineseTemplate;      // the Chinese line template
    Box numberTemplate;       // the sentence number template
    Box iconTemplate;         // the number icon template
    Box pictureTemplate;      // the lesson picture template
    Box maskTemplate;         // the paragraph-bar mask template
    float pageWidth = 0;      // the page
    float viewportHeight = 0; // the viewport in which the page scrolls
    float barWidth = 0;       // "|" in the English font
    float chineseLineHeight = 0;
    float nameLeft = 0;    // the left edge of the name-measuring label
    float windowWidth = 0; // the window's own width (the translation page's last overlay reaches it)

    // Picture k of the lesson (0 the top picture): its size, nullopt when it cannot be loaded.
    std::function<std::optional<Extent>(int k)> picture;
};

// A label of the page: a token, or a sentence's record label.
struct WordLabel {
    rt::Text caption;
    Box box;
    bool record = false;   // hidden, 1 twip wide, in the highlight-text colour
    bool visible = false;  // shown (record labels never are)
    bool autoSize = false; // keeps its automatic sizing (the dialogue's tokens)
    bool marked = false;   // carries a new-word mark
};

struct Underline {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// A sentence number and its icon, at the index of the sentence's first token. The first sentence uses
// the templates themselves (Page::firstNumberTop).
struct SentenceNumber {
    int index = 0;
    rt::Text caption; // "2.", "10.", ...
    float left = 0;   // the number's left edge (the icon keeps its template's)
    float top = 0;    // of both, unless the icon has its own
    std::optional<float> iconTop;
};

// A note icon at the index of its sentence's record label.
struct NoteIcon {
    int index = 0;
    float left = 0;
    float top = 0;
    bool visible = false; // the sentence has a note
};

// A Chinese line at the index of its sentence's record label. A line wider than the page allows is
// wrapped: its automatic sizing is off and it takes the wrapped size.
struct ChineseLine {
    int index = 0;
    rt::Text caption;
    float top = 0;
    std::optional<float> left; // the template's unless set
    std::optional<Extent> wrapped;
    bool blank = false; // drawn in the page colour until clicked (ModeRevealChinese)
};

// A click target laid over a Chinese line, at the index of its sentence's record label (translation
// page).
struct Overlay {
    int index = 0;
    Box box;
    bool visible = false;
};

struct Strip {
    int index = 0;
    Box box;
};

struct SpeakerName {
    int index = 0;
    rt::Text caption; // the entry and ":", or "" for an empty entry
    float top = 0;
};

// A lesson picture: `index` 0 is the top picture, 1, 2, ... the ones between and after the sentences;
// it shows picture file `index` of the lesson. A picture that cannot be loaded is not shown and takes no
// room: the sentence after it follows as after no picture.
struct PicturePlace {
    int index = 0;
    float left = 0;
    float top = 0;
    std::optional<Extent> size; // nullopt: the file could not be loaded
};

struct Page {
    // A layout ran through every record, each a sentence: the page holds the whole lesson text, and
    // rebuilding it gives the text back. False for a page on which no layout ran, that a layout left cut
    // short (full before the lesson's end: it still gets its height and scroll parts), that holds a record
    // without "#", or made from a text without any "*" (no lesson text at all).
    bool whole = false;
    // The lesson text around the records, and a mark at the very start of the first sentence.
    rt::Text head;
    rt::Text tail;
    bool leadingMark = false;

    std::vector<WordLabel> labels;     // labels[i] is label i; labels[0] the template
    std::vector<Underline> underlines; // underlines[i] belongs to labels[i]
    std::vector<Box> masks;            // masks[m - 1] is mask m
    std::vector<SentenceNumber> numbers;
    std::vector<NoteIcon> notes;
    std::vector<ChineseLine> chinese;
    std::vector<Strip> strips;
    std::vector<Overlay> overlays;
    std::vector<SpeakerName> names;
    std::vector<PicturePlace> pictures;

    // The templates and containers as the layout leaves them.
    Box wordTemplate;
    Box title;
    Box column;
    bool titleVisible = true;
    std::optional<bool> bottomStripVisible; // unchanged when nullopt
    std::optional<bool> toolsVisible;
    std::optional<int> chinesePointer;
    std::optional<int> wordPointer;
    std::optional<float> numberLeft;
    float numberFontDelta = 0; // points
    std::optional<bool> numberVisible;
    std::optional<bool> iconVisible;
    std::optional<float> firstNumberTop; // the first sentence's number and icon
    std::optional<float> firstIconTop;   // the first sentence's icon, when it has its own place
    float pictureTemplateLeft = 0;
    std::optional<float> height; // of the page and the column
    bool scrollParts = false;    // the page is taller than its viewport

    // The running values of the layout, as the window keeps them.
    int flagPos = 0;
    rt::Text lastFlag;
    float widestName = 0;
    int nameStart = 0;
    int nameEnd = 1;
};

// Lays the lesson out for its mode and book; the last step of every layout (the page's height, the
// scroll parts) included. Playback is the window's.
Page layOutPage(const PageSetup& setup);

// Whether a caption holds the paragraph bar "|".
bool holdsBar(rt::TextView caption);

// The token-label core that every layout of a page shares: each token becomes the next label, its
// caption without "☆", measured in the word font and placed directly after the label before it; a token
// that begins with "☆" marks the label before it.
class LabelRun {
public:
    LabelRun(Page& page, const Measure& measure, const forms::Font& font);

    // The next token label; nullopt when the page holds kMaxLabels labels already.
    std::optional<int> addToken(rt::TextView token);
    // The next record label, at the template's place, measured from its caption; nullopt when full.
    std::optional<int> addRecord(rt::TextView caption);

    WordLabel& operator[](int index) { return page_.labels[static_cast<size_t>(index)]; }
    int last() const { return static_cast<int>(page_.labels.size()) - 1; }
    // The left edge of the lesson's first label (of the template while the first label is made).
    float margin() const;

private:
    std::optional<int> add(rt::Text caption);

    Page& page_;
    const Measure& measure_;
    const forms::Font& font_;
};

// What every layout's run over a page shares: the setup, the page being made with the lesson text
// walked into its records (what stands before the first "*" and after the last kept aside on the page),
// room for one label per token and per record, the templates and containers as the window placed them,
// and the label core. A layout derives from it and ends with close().
class PageRun {
protected:
    explicit PageRun(const PageSetup& setup);

    // The last step of every layout: the page and the column as tall as `height`, the scroll parts shown
    // when that is taller than the viewport, and whether the page holds the whole lesson.
    void close(float height);

    // A token label of the sentence lines hung left of where the flow put it: a bar by the bar's width,
    // and the blanks that open a sentence (one that goes on a paragraph) by their own width. Every
    // sentence's first letter then starts at the margin, as its wrapped lines do; what hangs stands
    // under the column.
    void hangLeft(WordLabel& label, bool opensSentence) const;

    const PageSetup& in_;
    float s_;
    Page page_;
    LabelRun run_;
    std::vector<PageRecord> records_;
    bool opened_ = false; // the lesson text holds a "*": it is a lesson text at all
    bool broken_ = false; // a record without "#"
    bool cut_ = false;    // the page ran out of labels before the lesson's end
};

} // namespace pagelayout
