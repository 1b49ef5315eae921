#include "pagelayout/page_layout.h"

#include "common/number_place.h"
#include "common/tokens.h"
#include "runtime/convert.h"

#include <algorithm>

namespace pagelayout {

namespace {

constexpr std::u16string_view kNewWordMark = u"☆";

// One layout's run over the page: the setup, the page being made and the label core.
class Layout : PageRun {
public:
    explicit Layout(const PageSetup& setup) : PageRun(setup) {
        page_.pictureTemplateLeft = setup.pictureTemplate.left;
    }

    Page run() {
        switch (in_.mode) {
        case kModeOriginal:
            original();
            break;
        case kModeContrast:
        case kModeRevealChinese:
        case kModeRevealEnglish:
            sentenceMode();
            break;
        default:
            break; // no layout: the page stays empty
        }
        return std::move(page_);
    }

private:
    // ---- Dispatch

    void original() {
        page_.bottomStripVisible = false;
        page_.toolsVisible = true;
        page_.chinesePointer = forms::vbArrow;
        page_.wordTemplate.top = page_.title.top + page_.title.height + 90 * s_;
        if (in_.book != 1) {
            page_.title.top -= 10 * s_;
            paragraphs();
            return;
        }

        // The dialogue: the top picture, the column as wide as the widest name, the first name.
        page_.title.top += 15 * s_;
        page_.wordTemplate.top += 15 * s_;
        flags_.emplace(in_.flags);
        if (takeFlag()) {
            const std::optional<Extent> size = in_.picture ? in_.picture(0) : std::nullopt;
            if (!size) return; // the top picture cannot be shown: no layout is made
            page_.wordTemplate.top += size->height + 230 * s_;
            page_.pictures.push_back({0, in_.pictureTemplate.left, 700 * s_, size});
        }
        speakers_.emplace(in_.speakers);
        const std::optional<std::vector<rt::Text>> entries = speakers_->entries();
        if (!entries) return; // a list without its closing "*": no layout is made
        for (const rt::Text& entry : *entries)
            page_.widestName = std::max(page_.widestName, in_.measure(in_.nameFont, entry).width);
        run_[0].box = page_.wordTemplate;
        speakerName(0);
        page_.column.width = in_.nameLeft + page_.widestName;
        page_.column.left += 380 * s_;
        page_.wordTemplate.left = page_.column.right();
        page_.pictureTemplateLeft = page_.column.right();
        if (!page_.pictures.empty()) page_.pictures.front().left = page_.column.right();
        dialogue();
    }

    void sentenceMode() {
        page_.bottomStripVisible = true;
        page_.titleVisible = false;
        page_.wordTemplate.top -= 340 * s_;
        switch (in_.mode) {
        case kModeContrast:
            page_.toolsVisible = true;
            page_.numberLeft = 280 * s_;
            page_.chinesePointer = forms::vbArrow;
            break;
        case kModeRevealChinese:
            page_.toolsVisible = false;
            page_.numberLeft = 270 * s_;
            page_.chinesePointer = forms::vbArrowQuestion;
            break;
        default:
            page_.toolsVisible = false;
            page_.numberLeft = 120 * s_;
            page_.numberFontDelta = -2;
            page_.chinesePointer = forms::vbArrow;
            break;
        }
        sentenceLines();
    }

    // ---- Shared steps

    // The token label core, and the first steps of the paragraph and sentence-line layouts: automatic
    // sizing off and 80 taller than the text.
    WordLabel* token(rt::TextView text, bool keepAutoSize) {
        const std::optional<int> i = run_.addToken(text);
        if (!i) return nullptr;
        WordLabel& label = run_[*i];
        label.autoSize = keepAutoSize;
        if (!keepAutoSize) label.box.height += 80 * s_;
        return &label;
    }

    const WordLabel& previous(const WordLabel& label) const { return *(&label - 1); }

    void underline(int index, float y, float x1, float x2) {
        page_.underlines.resize(page_.labels.size());
        page_.underlines[static_cast<size_t>(index)] = {x1, y, x2, y};
    }

    bool takeFlag() {
        page_.flagPos += 1;
        page_.lastFlag = rt::Mid(in_.flags, page_.flagPos, 1);
        return flags_->next();
    }

    // The speaker-name step: the next entry as a name level with label `index`.
    void speakerName(int index) {
        const std::optional<rt::Text> entry = speakers_->next();
        page_.nameStart = page_.nameEnd;
        if (!entry) return; // no entry left: no name
        page_.nameEnd = page_.nameStart + rt::Len(*entry) + 1;
        const rt::Text caption = entry->empty() ? rt::Text() : *entry + u":";
        const float height = in_.measure(in_.nameFont, caption).height;
        const WordLabel& line = run_[index];
        page_.names.push_back({static_cast<int>(page_.names.size()) + 1, caption,
                               line.box.top + line.box.height / 2 - height / 2});
    }

    // The record label after a sentence's tokens. A record without "#" still gets one, but the page
    // that holds it is not whole.
    WordLabel* record(const PageRecord& r) {
        if (!r.sentence()) broken_ = true;
        const std::optional<int> i = run_.addRecord(r.caption);
        if (!i) return nullptr;
        return &run_[*i];
    }

    bool pastRightLimit(const WordLabel& label) const {
        return label.box.right() > in_.pageWidth - 435 * s_ && common::isWordCaption(label.caption);
    }

    // ---- Paragraphs (mode 1, books 2 to 4)

    void paragraphs() {
        page_.numberVisible = false;
        page_.iconVisible = false;
        page_.wordTemplate.left += 335 * s_;
        page_.column.width -= 80 * s_;
        run_[0].box = page_.wordTemplate;
        const float wrapEdge = page_.column.right();
        // Where the lesson's first token starts, and with it the text of every paragraph.
        const float paragraphEdge = run_[0].box.right();
        for (const PageRecord& r : records_)
            if (!paragraphRecord(r, wrapEdge, paragraphEdge)) {
                cut_ = true;
                break;
            }
        close(run_[run_.last()].box.bottom() + 150 * s_);
    }

    // One record's token labels and record label; false when the page is full.
    bool paragraphRecord(const PageRecord& r, float wrapEdge, float paragraphEdge) {
        for (const common::Token& t : common::splitTokens(r.english)) {
            WordLabel* label = token(t.text, false);
            if (!label) return false;
            const WordLabel& prev = previous(*label);
            if (pastRightLimit(*label)) {
                label->box.left = wrapEdge;
                label->box.top = prev.box.bottom();
            }
            label->visible = true;
            if (holdsBar(label->caption)) {
                // The bar stands left of the paragraph edge under its mask, so that the paragraph's text
                // starts at the edge, as a first paragraph without a bar does.
                label->box.left = paragraphEdge - in_.barWidth;
                label->box.top = prev.box.bottom();
                Box mask = in_.maskTemplate;
                mask.left = label->box.left - mask.width + in_.barWidth;
                mask.top = label->box.top;
                page_.masks.push_back(mask);
            }
            underline(run_.last(), label->box.bottom() - 65 * s_, label->box.left, label->box.right());
        }
        WordLabel* rec = record(r);
        if (!rec) return false;
        const WordLabel& prev = previous(*rec);
        rec->box.left = prev.box.right() - 15 * s_;
        rec->box.top = prev.box.top;
        rec->box.height = run_[1].box.height;
        underline(run_.last(), rec->box.bottom(), rec->box.left, rec->box.left + 1);
        return true;
    }

    // ---- Sentence lines (modes 2 to 4)

    // The running state of the sentence-line layout.
    struct Lines {
        bool revealEnglish = false;
        forms::Font numberFont;
        float numberHeight = 0;
        float numberLeft = 0;
        float chineseLimit = 0;
        int n = 1; // the sentences that have a token, so far
        // Where every sentence's text starts: the column's edge, where the lesson's first token stands.
        float margin = 0;
        // The Chinese line of the sentence before (the template's place before the first sentence).
        Box lastChinese;
    };

    void sentenceLines() {
        run_[0].box = page_.wordTemplate;
        page_.numberVisible = in_.showNumbers;
        page_.iconVisible = !in_.showNumbers;
        Lines lines;
        lines.numberFont = in_.numberFont;
        lines.numberFont.size += page_.numberFontDelta;
        lines.revealEnglish = in_.mode == kModeRevealEnglish;
        lines.numberHeight = in_.measure(lines.numberFont, u"1.").height;
        lines.numberLeft = page_.numberLeft.value_or(in_.numberTemplate.left);
        lines.chineseLimit = in_.pageWidth - 735 * s_;
        lines.lastChinese = in_.chineseTemplate;
        lines.margin = run_[0].box.right();
        for (const PageRecord& r : records_)
            if (!sentenceBlock(r, lines)) {
                cut_ = true;
                break;
            }
        // A page cut short in a sentence ends below that sentence's last line.
        float bottom = lines.lastChinese.bottom();
        if (cut_) bottom = std::max(bottom, run_[run_.last()].box.bottom());
        close(bottom + 90 * s_);
        if (run_.last() >= 1) {
            const WordLabel& first = run_[1];
            page_.firstNumberTop = first.box.top + first.box.height / 2 - lines.numberHeight / 2 - 40 * s_;
        }
    }

    // One sentence's block: its token labels and number, its record label, note icon and Chinese line;
    // false when the page is full.
    bool sentenceBlock(const PageRecord& r, Lines& lines) {
        for (const common::Token& t : common::splitTokens(r.english)) {
            WordLabel* label = token(t.text, false);
            if (!label) return false;
            const int i = run_.last();
            const bool opensSentence = i == 1 || previous(*label).record;
            if (previous(*label).record) {
                label->box.left = lines.margin;
                label->box.top = lines.lastChinese.bottom() + 100 * s_;
                lines.n += 1;
                SentenceNumber number;
                number.index = i;
                number.top = label->box.top + label->box.height / 2 - lines.numberHeight / 2 - 40 * s_;
                number.caption = rt::CStr(lines.n) + u".";
                // From 10 on a little further left; from 100 on ending at the column's right edge,
                // where the sentence's first word begins (the column cuts off what lies past it).
                const float width = in_.measure(lines.numberFont, number.caption).width;
                number.left =
                    lines.n > 9 ? common::numberLeft(lines.numberLeft - 135 * s_, width, page_.column.right())
                                : lines.numberLeft;
                page_.numbers.push_back(std::move(number));
            }
            if (pastRightLimit(*label)) {
                label->box.left = lines.margin;
                label->box.top = previous(*label).box.bottom();
            }
            label->visible = !lines.revealEnglish;
            hangLeft(*label, opensSentence);
            underline(i, label->box.bottom() - 65 * s_, label->box.left, label->box.right());
            if (lines.revealEnglish) page_.strips.push_back({i, label->box});
        }

        WordLabel* rec = record(r);
        if (!rec) return false;
        const int index = run_.last();
        const WordLabel& last = previous(*rec);
        rec->box.left = lines.margin;
        rec->box.top = last.box.bottom();
        rec->box.height = run_[1].box.height;

        const RecordFields fields = readRecordLabel(rec->caption);
        const bool endsInBlank = !last.caption.empty() && last.caption.back() == u' ';
        page_.notes.push_back({index, last.box.right() + (endsInBlank ? 0 : 60 * s_), last.box.top + 27 * s_,
                               fields.note != u" "});

        ChineseLine line;
        line.index = index;
        line.caption = fields.chinese;
        line.top = rec->box.top + 15 * s_;
        line.blank = in_.mode == kModeRevealChinese;
        const Extent size = in_.measure(in_.chineseFont, fields.chinese);
        lines.lastChinese = {in_.chineseTemplate.left, line.top, size.width, size.height};
        if (size.width > lines.chineseLimit) {
            const int count = rt::IntDiv(size.width, lines.chineseLimit).value_or(0) + 1;
            line.wrapped = Extent{lines.chineseLimit, in_.chineseLineHeight * static_cast<float>(count)};
            lines.lastChinese.width = line.wrapped->width;
            lines.lastChinese.height = line.wrapped->height;
        }
        page_.chinese.push_back(std::move(line));
        underline(index, rec->box.bottom(), rec->box.left, rec->box.right());
        return true;
    }

    // ---- Dialogue (mode 1, book 1)

    void dialogue() {
        page_.numberVisible = false;
        page_.iconVisible = false;
        run_[0].box = page_.wordTemplate;
        const float columnEdge = page_.wordTemplate.left;
        for (const PageRecord& r : records_)
            if (!dialogueRecord(r, columnEdge)) {
                cut_ = true;
                break;
            }

        const WordLabel& last = run_[run_.last()];
        float height = last.box.bottom();
        if (takeFlag()) {
            PicturePlace place;
            place.index = nextPictureIndex();
            place.left = columnEdge;
            place.top = run_[std::max(run_.last() - 1, 0)].box.bottom() + 90 * s_;
            place.size = in_.picture ? in_.picture(place.index) : std::nullopt;
            if (place.size) height = last.box.top + place.size->height + last.box.height;
            page_.pictures.push_back(place);
        }
        close(height);
    }

    // One line of the dialogue: its picture and speaker's name when it is not the first, its token labels
    // and its record label; false when the page is full.
    bool dialogueRecord(const PageRecord& r, float columnEdge) {
        for (const common::Token& t : common::splitTokens(r.english)) {
            WordLabel* label = token(t.text, true);
            if (!label) return false;
            const int i = run_.last();
            const WordLabel& prev = previous(*label);
            if (prev.record) {
                const float previousEnd = prev.box.top;
                label->box.left = run_.margin();
                label->box.top = previousEnd + 115 * s_;
                if (takeFlag()) {
                    PicturePlace place;
                    place.index = nextPictureIndex();
                    place.left = columnEdge;
                    place.top = previousEnd + 80 * s_;
                    place.size = in_.picture ? in_.picture(place.index) : std::nullopt;
                    if (place.size) label->box.top = place.top + place.size->height + 80 * s_;
                    page_.pictures.push_back(place);
                }
                speakerName(i);
            }
            if (pastRightLimit(*label)) {
                label->box.left = run_.margin();
                label->box.top = prev.box.bottom() + 115 * s_;
            }
            if (holdsBar(label->caption)) label->box.left -= 60 * s_;
            label->visible = true;
            underline(i, label->box.bottom() + 15 * s_, label->box.left, label->box.right());
        }
        WordLabel* rec = record(r);
        if (!rec) return false;
        rec->box.left = run_.margin();
        rec->box.top = previous(*rec).box.bottom();
        rec->box.height = run_[1].box.height;
        underline(run_.last(), rec->box.bottom(), rec->box.left, rec->box.right());
        return true;
    }

    // Pictures between and after the sentences count from 1, whether or not a top picture stands.
    int nextPictureIndex() const {
        int count = 0;
        for (const PicturePlace& p : page_.pictures)
            if (p.index > 0) ++count;
        return count + 1;
    }

    std::optional<PictureFlags> flags_;
    std::optional<SpeakerList> speakers_;
};

} // namespace

Page layOutPage(const PageSetup& setup) {
    return Layout(setup).run();
}

PageRun::PageRun(const PageSetup& setup)
    : in_(setup), s_(setup.s), run_(page_, setup.measure, setup.englishFont) {
    LessonPieces pieces = walkRecords(setup.lesson);
    page_.head = std::move(pieces.head);
    page_.tail = std::move(pieces.tail);
    // The page's size is known before it is made: one label per token and per record.
    size_t labels = 1;
    for (const PageRecord& r : pieces.records)
        labels += common::splitTokens(r.english).size() + 1;
    labels = std::min(labels, static_cast<size_t>(kMaxLabels) + 1);
    page_.labels.reserve(labels);
    page_.underlines.reserve(labels);
    if (setup.mode == kModeRevealEnglish) page_.strips.reserve(labels);
    page_.wordTemplate = setup.wordTemplate;
    page_.title = setup.title;
    page_.column = setup.column;
    records_ = std::move(pieces.records);
    opened_ = setup.lesson.find(u'*') != rt::Text::npos;
}

void PageRun::close(float height) {
    page_.underlines.resize(page_.labels.size());
    page_.height = height;
    page_.column.height = height;
    page_.scrollParts = height > in_.viewportHeight;
    page_.whole = opened_ && !broken_ && !cut_;
}

void PageRun::hangLeft(WordLabel& label, bool opensSentence) const {
    if (holdsBar(label.caption)) label.box.left -= in_.barWidth;
    if (!opensSentence) return;
    const size_t blanks = std::min(label.caption.find_first_not_of(u' '), label.caption.size());
    if (blanks > 0)
        label.box.left -= in_.measure(in_.englishFont, rt::TextView(label.caption).substr(0, blanks)).width;
}

bool holdsBar(rt::TextView caption) {
    return caption.find(u'|') != rt::TextView::npos;
}

// ---- LabelRun

LabelRun::LabelRun(Page& page, const Measure& measure, const forms::Font& font)
    : page_(page), measure_(measure), font_(font) {
    if (page_.labels.empty()) {
        WordLabel tpl;
        tpl.box = page_.wordTemplate;
        page_.labels.push_back(std::move(tpl));
    }
}

float LabelRun::margin() const {
    return page_.labels.size() > 1 ? page_.labels[1].box.left : page_.labels[0].box.left;
}

std::optional<int> LabelRun::add(rt::Text caption) {
    if (static_cast<int>(page_.labels.size()) > kMaxLabels) return std::nullopt;
    WordLabel label;
    label.box = page_.labels[0].box;
    // A label is as wide as its caption's advance, whatever its last letter: words are spaced by their
    // advances (the hook of an "f" that passes its advance is drawn whole, a label does not clip it).
    const Extent size = measure_(font_, caption);
    label.box.width = size.width;
    label.box.height = size.height;
    label.caption = std::move(caption);
    page_.labels.push_back(std::move(label));
    return last();
}

std::optional<int> LabelRun::addToken(rt::TextView token) {
    rt::Text caption(token);
    const bool marks = token.starts_with(kNewWordMark);
    if (marks) caption = rt::Replace(caption, kNewWordMark, u"");
    const std::optional<int> i = add(std::move(caption));
    if (!i) return std::nullopt;
    if (marks) {
        if (*i == 1)
            page_.leadingMark = true;
        else
            page_.labels[static_cast<size_t>(*i - 1)].marked = true;
    }
    WordLabel& label = page_.labels[static_cast<size_t>(*i)];
    const WordLabel& prev = page_.labels[static_cast<size_t>(*i - 1)];
    label.box.left = prev.box.right();
    label.box.top = prev.box.top;
    return i;
}

std::optional<int> LabelRun::addRecord(rt::TextView caption) {
    const std::optional<int> i = add(rt::Text(caption));
    if (!i) return std::nullopt;
    WordLabel& label = page_.labels[static_cast<size_t>(*i)];
    label.record = true;
    label.box.width = 1;
    return i;
}

} // namespace pagelayout
