// Making a laid-out page on a window: each element of the Page becomes an indexed copy of the template
// (element 0) of the family the host window names. The full-text window names Label1, Line5, Frame1,
// Label2, Label4, Image8, Image3, Image2, Label7 and Label18, the translation window Label1, Line5,
// Label2, Label4, Image8, Image3, Label7 and wil; a page without some family passes none.
//
// The host changes its templates for the mode (fonts, pointers, places) before the copies are made, so
// that every copy takes them, and sizes its page and column afterwards.
#pragma once

#include "forms/forms.h"
#include "pagelayout/page_layout.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

namespace pagelayout {

struct PageControls {
    forms::ControlArray<forms::Label>& words;
    forms::ControlArray<forms::Line>& underlines;
    forms::ControlArray<forms::Frame>* masks = nullptr;
    forms::ControlArray<forms::Label>* chineseLines = nullptr;
    forms::ControlArray<forms::Label>* numbers = nullptr;
    forms::ControlArray<forms::Image>* numberIcons = nullptr;
    forms::ControlArray<forms::Image>* noteIcons = nullptr;
    forms::ControlArray<forms::Image>* pictures = nullptr;
    forms::ControlArray<forms::Label>* strips = nullptr;
    forms::ControlArray<forms::Label>* names = nullptr;
    // The colour marked word labels are drawn in.
    forms::Color markColor = 0;
    // Picture k of the lesson, as the layout measured it.
    std::function<std::optional<forms::Picture>(int k)> loadPicture = {};
    forms::ControlArray<forms::Label>* overlays = nullptr;
    // A page that does not show its marks keeps them as flags of its labels only.
    bool drawMarks = true;
};

// The text measure of a window's backend, as the layouts take it (the sizes auto-sized labels take).
Measure measureBy(forms::Application& app);

// A control's place and size, as the layouts take a template or a container.
template <class C> Box boxOf(const C& control) {
    return {control.Left(), control.Top(), control.Width(), control.Height()};
}

// The controls of a page window that every layout reads: the viewport, the page in it and the column at
// the page's top left, the templates (element 0) of the word labels, Chinese lines, sentence numbers and
// number icons, the heading, and the labels that measure "|" in the English font and a line in the
// Chinese font.
struct PageTemplates {
    forms::PictureBox& viewport;
    forms::PictureBox& page;
    forms::PictureBox& column;
    forms::Label& word;
    forms::Label& chinese;
    forms::Label& number;
    forms::Image& icon;
    forms::Label& title;
    forms::Label& englishMeasure;
    forms::Label& chineseMeasure;
};

// What every page's setup takes from its window: the text measure of the window's backend, the fonts
// and places of the templates, the page's width, the viewport's height and the two measures. The
// window adds the mode, the scale, the lesson and what its own layout needs.
PageSetup setupFrom(const PageTemplates& t, forms::Application& app);

// The templates and the column as the layout leaves them, before the copies are made (so that every copy
// takes them): the bottom strip's visibility, the pointers of the word and Chinese templates, the
// heading's top and visibility, the word template's place, the number's place, size and visibility, the
// icon's visibility and place, and the column's place and width.
void placeTemplates(const Page& page, const PageTemplates& t, forms::Frame& bottomStrip);

// After the copies: the page and the column as tall as the layout made them, the first sentence's number
// and icon at their place, and the scroll bar's parts shown only when the page is taller than its
// viewport. Nothing when no layout ran to its end.
void sizePage(const Page& page, const PageTemplates& t, std::initializer_list<forms::Control*> scrollParts);

// The new-word marks of a page's labels by index; index 0 stands for a mark before the first sentence.
class PageMarks {
public:
    // The marks the layout found in the lesson text.
    void take(const Page& page);
    // False for an index outside the page.
    bool isMarked(int index) const;
    // Grows to a label made after the layout; a negative index is ignored.
    void setMarked(int index, bool marked);

private:
    std::vector<char> marks_;
};

// Whether label `index` of the page is a record label (its caption ends a sentence); false for a label
// that does not exist.
bool isRecordLabel(const forms::ControlArray<forms::Label>& labels, int index);
// The first record label at or after `index`; one past the last label when none follows.
int recordAfter(const forms::ControlArray<forms::Label>& labels, int index);
// Hides the underline of every label of the page.
void hideUnderlines(const forms::ControlArray<forms::Label>& labels,
                    forms::ControlArray<forms::Line>& underlines);

// The page's labels back into the lesson text (rebuildLessonText): every label's caption in order, with
// its mark, between the text before and after the records.
rt::Text rebuildPage(const forms::ControlArray<forms::Label>& labels, const PageMarks& marks,
                     rt::TextView head, rt::TextView tail);
// Labels `first` to `record` (a sentence's tokens and its record label) back into their record
// (rebuildRecord); the mark of label first - 1 stood at the sentence's start.
rt::Text rebuildSentence(const forms::ControlArray<forms::Label>& labels, const PageMarks& marks, int first,
                         int record);

// Makes the copies of every family from the page (in index order: labels and underlines, masks, numbers
// and icons, note icons, Chinese lines, strips, overlays, names, pictures). A copy that cannot be made is
// skipped.
void makePageControls(const Page& page, PageControls& controls);

} // namespace pagelayout
