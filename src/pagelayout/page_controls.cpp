/*
 * Turns a computed Page into controls on a host window, and the controls back into lesson text.
 * setupFrom gathers what the layout reads from the templates. placeTemplates then changes the
 * templates before makePageControls copies them into indexed families, and sizePage sets the
 * page's height after that. PageMarks holds the new-word marks by label index. rebuildPage and
 * rebuildSentence read those marks with the labels' captions to write the text again, and
 * recordAfter and isRecordLabel find sentence ends among the labels.
 */
#include "pagelayout/page_controls.h"

#include "pagelayout/page_text.h"

#include <algorithm>

namespace pagelayout {

namespace {

// Returns the existing element or loads a new one; null when loading fails, which every caller
// treats as a copy to skip.
template <class T> T* copyOf(forms::ControlArray<T>& family, int index) {
    if (!family.exists(index) && !family.Load(index).ok()) return nullptr;
    return family.at(index);
}

void makeLabels(const Page& page, PageControls& c) {
    const size_t count = page.labels.size();
    // Starts at 1: element 0 is the template that each copy is loaded from.
    for (size_t i = 1; i < count; ++i) {
        const WordLabel& w = page.labels[i];
        forms::Label* label = copyOf(c.words, static_cast<int>(i));
        if (!label) continue;
        // Sized by the layout: the text is measured once, there.
        (void)label->setAutoSize(false);
        (void)label->setCaption(w.caption);
        (void)label->Move(w.box.left, w.box.top, w.box.width, w.box.height);
        // Turning automatic sizing back on after the move can resize the label to its caption, so
        // the check below restores the layout's width.
        if (w.autoSize) (void)label->setAutoSize(true);
        // A record label's colour wins over a mark; a marked word keeps the template's colour when
        // the page does not draw its marks.
        if (w.record)
            (void)label->setForeColor(forms::vbHighlightText);
        else if (w.marked && c.drawMarks)
            (void)label->setForeColor(c.markColor);
        if (w.autoSize && w.box.width != label->Width()) (void)label->setWidth(w.box.width);
        (void)label->setVisible(w.visible);

        // A label whose index lies past the underline list gets no line.
        if (i < page.underlines.size()) {
            const Underline& u = page.underlines[i];
            if (forms::Line* line = copyOf(c.underlines, static_cast<int>(i))) {
                (void)line->setX1(u.x1);
                (void)line->setY1(u.y1);
                (void)line->setX2(u.x2);
                (void)line->setY2(u.y2);
            }
        }
    }
}

} // namespace

Measure measureBy(forms::Application& app) {
    // Captures `app` by reference, so the returned measure must not outlive the application.
    return [&app](const forms::Font& font, rt::TextView text) {
        const forms::TextExtent e = app.measureText(font, text, 0);
        return Extent{e.width, e.height};
    };
}

PageSetup setupFrom(const PageTemplates& t, forms::Application& app) {
    PageSetup setup;
    setup.measure = measureBy(app);
    setup.englishFont = t.word.font();
    setup.chineseFont = t.chinese.font();
    setup.numberFont = t.number.font();
    setup.wordTemplate = boxOf(t.word);
    setup.title = boxOf(t.title);
    setup.column = boxOf(t.column);
    setup.chineseTemplate = boxOf(t.chinese);
    setup.numberTemplate = boxOf(t.number);
    setup.iconTemplate = boxOf(t.icon);
    setup.pageWidth = t.page.Width();
    setup.viewportHeight = t.viewport.Height();
    setup.barWidth = t.englishMeasure.Width();
    setup.chineseLineHeight = t.chineseMeasure.Height();
    return setup;
}

void placeTemplates(const Page& page, const PageTemplates& t, forms::Frame& bottomStrip) {
    // Each optional setting is applied only when the layout set it; otherwise the template keeps
    // what it had.
    if (page.bottomStripVisible) (void)bottomStrip.setVisible(*page.bottomStripVisible);
    if (page.chinesePointer) (void)t.chinese.setMousePointer(*page.chinesePointer);
    (void)t.title.setTop(page.title.top);
    // The heading is only ever hidden here, never shown again.
    if (!page.titleVisible) (void)t.title.setVisible(false);
    (void)t.word.Move(page.wordTemplate.left, page.wordTemplate.top);
    if (page.wordPointer) (void)t.word.setMousePointer(*page.wordPointer);
    if (page.numberLeft) (void)t.number.setLeft(*page.numberLeft);
    // Relative to the template's current size: the delta is added to whatever size it has when
    // this runs.
    if (page.numberFontDelta != 0) (void)t.number.setFontSize(t.number.FontSize() + page.numberFontDelta);
    if (page.numberVisible) (void)t.number.setVisible(*page.numberVisible);
    if (page.iconVisible) (void)t.icon.setVisible(*page.iconVisible);
    if (page.firstIconTop) (void)t.icon.setTop(*page.firstIconTop);
    (void)t.column.Move(page.column.left, page.column.top, page.column.width);
}

void sizePage(const Page& page, const PageTemplates& t, std::initializer_list<forms::Control*> scrollParts) {
    // An unset height means no layout ran to its end; the templates and scroll parts are then left
    // as they are.
    if (!page.height) return;
    (void)t.page.setHeight(*page.height);
    (void)t.column.setHeight(*page.height);
    if (page.firstNumberTop) {
        (void)t.number.setTop(*page.firstNumberTop);
        (void)t.icon.setTop(*page.firstNumberTop);
    }
    for (forms::Control* part : scrollParts)
        (void)part->setVisible(page.scrollParts);
}

void PageMarks::take(const Page& page) {
    // At least one slot, so index 0 exists even for a page with no labels. E.g. four labels give
    // four slots: the leading mark and the marks of labels 1 to 3.
    marks_.assign(std::max<size_t>(page.labels.size(), 1), 0);
    marks_[0] = page.leadingMark;
    for (size_t i = 1; i < page.labels.size(); ++i)
        marks_[i] = page.labels[i].marked;
}

bool PageMarks::isMarked(int index) const {
    return index >= 0 && static_cast<size_t>(index) < marks_.size() && marks_[static_cast<size_t>(index)];
}

void PageMarks::setMarked(int index, bool marked) {
    if (index < 0) return;
    // New slots between the old end and `index` start unmarked.
    if (static_cast<size_t>(index) >= marks_.size()) marks_.resize(static_cast<size_t>(index) + 1, 0);
    marks_[static_cast<size_t>(index)] = marked;
}

bool isRecordLabel(const forms::ControlArray<forms::Label>& labels, int index) {
    const forms::Label* label = labels.at(index);
    return label && endsSentence(label->Caption());
}

int recordAfter(const forms::ControlArray<forms::Label>& labels, int index) {
    const int last = labels.UBound();
    // A negative start begins at 0. E.g. with labels 0 to 5 and the only record at 3,
    // recordAfter(1) is 3 and recordAfter(4) is 6.
    int i = std::max(index, 0);
    while (i <= last && !isRecordLabel(labels, i))
        ++i;
    return i;
}

void hideUnderlines(const forms::ControlArray<forms::Label>& labels,
                    forms::ControlArray<forms::Line>& underlines) {
    const int last = labels.UBound();
    // Starts at 1, which leaves the template's line alone, and skips any index that has no line.
    for (int i = 1; i <= last; ++i)
        if (forms::Line* underline = underlines.at(i)) (void)underline->setVisible(false);
}

rt::Text rebuildPage(const forms::ControlArray<forms::Label>& labels, const PageMarks& marks,
                     rt::TextView head, rt::TextView tail) {
    std::vector<RebuildLabel> captions;
    const int last = labels.UBound();
    captions.reserve(static_cast<size_t>(std::max(last, 0)));
    // Only labels 1 to UBound are read, so the template's caption never enters the text; the
    // leading mark comes from index 0 instead.
    for (int i = 1; i <= last; ++i)
        captions.push_back({labels(i).Caption(), marks.isMarked(i)});
    return rebuildLessonText(head, marks.isMarked(0), captions, tail);
}

rt::Text rebuildSentence(const forms::ControlArray<forms::Label>& labels, const PageMarks& marks, int first,
                         int record) {
    std::vector<RebuildLabel> captions;
    for (int i = first; i <= record; ++i)
        captions.push_back({labels(i).Caption(), marks.isMarked(i)});
    // A token's star is kept as the mark of the label before it, so the sentence's first token
    // takes its mark from label first - 1.
    return rebuildRecord(marks.isMarked(first - 1), captions);
}

void makePageControls(const Page& page, PageControls& c) {
    makeLabels(page, c);

    if (c.masks) {
        // Masks are numbered 1, 2, … in the page's order; copy 0 stays the template.
        int m = 0;
        for (const Box& box : page.masks) {
            ++m;
            if (forms::Frame* mask = copyOf(*c.masks, m)) {
                (void)mask->Move(box.left, box.top);
                (void)mask->setVisible(true);
            }
        }
    }

    for (const SentenceNumber& n : page.numbers) {
        // Either the number or its icon is shown, never both; with no setting, the numbers are
        // shown.
        const bool numbers = page.numberVisible.value_or(true);
        if (c.numbers)
            if (forms::Label* label = copyOf(*c.numbers, n.index)) {
                (void)label->setCaption(n.caption);
                (void)label->Move(n.left, n.top);
                (void)label->setVisible(numbers);
            }
        if (c.numberIcons)
            if (forms::Image* icon = copyOf(*c.numberIcons, n.index)) {
                (void)icon->setTop(n.iconTop.value_or(n.top));
                (void)icon->setVisible(!numbers);
            }
    }

    if (c.noteIcons)
        for (const NoteIcon& n : page.notes)
            if (forms::Image* icon = copyOf(*c.noteIcons, n.index)) {
                (void)icon->Move(n.left, n.top);
                (void)icon->setVisible(n.visible);
            }

    if (c.chineseLines) {
        // Blank lines (l.blank) take the template's back colour as their text colour, or 0 when
        // there is no template.
        const forms::Color blank = c.chineseLines->exists(0) ? (*c.chineseLines)(0).BackColor() : 0;
        for (const ChineseLine& l : page.chinese)
            if (forms::Label* line = copyOf(*c.chineseLines, l.index)) {
                (void)line->setCaption(l.caption);
                (void)line->setTop(l.top);
                if (l.left) (void)line->setLeft(*l.left);
                // A wrapped line has automatic sizing turned off before its size is set, so the
                // given width and height stand.
                if (l.wrapped) {
                    (void)line->setAutoSize(false);
                    (void)line->setHeight(l.wrapped->height);
                    (void)line->setWidth(l.wrapped->width);
                }
                if (l.blank) (void)line->setForeColor(blank);
                (void)line->setVisible(true);
            }
    }

    if (c.strips)
        for (const Strip& s : page.strips)
            if (forms::Label* strip = copyOf(*c.strips, s.index)) {
                (void)strip->Move(s.box.left, s.box.top, s.box.width, s.box.height);
                (void)strip->setVisible(true);
            }

    if (c.overlays)
        for (const Overlay& o : page.overlays)
            if (forms::Label* overlay = copyOf(*c.overlays, o.index)) {
                (void)overlay->Move(o.box.left, o.box.top, o.box.width, o.box.height);
                (void)overlay->setVisible(o.visible);
            }

    if (c.names)
        for (const SpeakerName& n : page.names)
            if (forms::Label* name = copyOf(*c.names, n.index)) {
                (void)name->setCaption(n.caption);
                (void)name->setTop(n.top);
                (void)name->setVisible(true);
            }

    if (c.pictures)
        for (const PicturePlace& p : page.pictures) {
            forms::Image* holder = copyOf(*c.pictures, p.index);
            if (!holder) continue;
            std::optional<forms::Picture> picture;
            // A picture is loaded only when the layout measured a size and the host gives a
            // loader. The holder is moved either way but shown only when a picture came back.
            if (p.size && c.loadPicture) picture = c.loadPicture(p.index);
            if (picture) (void)holder->setPicture(*picture);
            (void)holder->Move(p.left, p.top);
            (void)holder->setVisible(picture.has_value());
        }
}

} // namespace pagelayout
