/*
 * Lays a lesson out as the translation window's page. layOutTranslationPage builds one
 * TranslationLayout on the setup and calls run, which picks by mode between the paragraph flow and
 * the sentence blocks. Both walks take the lesson's records in order: each record's English tokens
 * go into the label run, then its record label, and each label is placed from the label before it.
 * When the run refuses a label, the walk stops and the page is finished as cut. In the sentence
 * blocks, each record label pushes one Chinese line, one overlay and one natural size, so entry k
 * of each belongs to the k-th record label.
 */
#include "pagelayout/translation_page.h"

#include "common/tokens.h"
#include "runtime/convert.h"

#include <algorithm>

namespace pagelayout {

namespace {

class TranslationLayout : PageRun {
public:
    explicit TranslationLayout(const PageSetup& setup) : PageRun(setup) {}

    // Mode 1 sets its bottom strip and Chinese pointer here. Modes 2 to 5 set theirs in
    // sentenceLines. The page is handed back by moving page_ out.
    Page run() {
        switch (in_.mode) {
        case kModeOriginal:
            page_.bottomStripVisible = false;
            page_.chinesePointer = forms::vbArrow;
            paragraphs();
            break;
        case kModeContrast:
        case kModeRevealChinese:
        case kModeRevealEnglish:
        case kModeRevealAll:
            sentenceLines();
            break;
        default:
            break; // no layout: the page stays empty
        }
        return std::move(page_);
    }

private:
    WordLabel& label(int index) { return run_[index]; }
    // Slot 0 holds the template box, set before each walk, so the first label placed takes the
    // template as its previous.
    WordLabel& previous(int index) { return run_[index - 1]; }

    void underline(int index, float x1, float x2, float y) {
        // Resizing to the label count on every call keeps underlines indexed like labels, so label
        // i's line lands in slot i. Slots never written keep their default value. The line is
        // horizontal: both ends take y.
        page_.underlines.resize(page_.labels.size());
        page_.underlines[static_cast<size_t>(index)] = {x1, y, x2, y};
    }

    // The record label after a sentence's tokens; a record without "#" cannot be a sentence of the page.
    std::optional<int> record(const PageRecord& r) {
        // The record label is still added and the walk goes on; broken_ only marks the page.
        if (!r.sentence()) broken_ = true;
        return run_.addRecord(r.caption);
    }

    // ---- Paragraphs (mode 1)

    void paragraphs() {
        page_.numberVisible = false;
        page_.iconVisible = false;
        run_[0].box = page_.wordTemplate;
        // A token wraps once its right edge passes the page width less 435 (scaled by s_), but
        // only when isWordCaption accepts its caption. Other tokens stay on the line.
        const float limit = in_.pageWidth - 435 * s_;

        for (const PageRecord& r : records_) {
            for (const common::Token& t : common::splitTokens(r.english)) {
                const std::optional<int> i = run_.addToken(t.text);
                // The run takes no more labels: the page is closed as cut below the last label
                // placed.
                if (!i) return finishParagraphs(true);
                WordLabel& l = label(*i);
                const WordLabel& prev = previous(*i);
                l.autoSize = true;
                if (l.box.right() > limit && common::isWordCaption(l.caption)) {
                    l.box.left = run_.margin();
                    l.box.top = prev.box.bottom() + 2;
                }
                // Checked after the wrap, so a label holdsBar accepts is placed 60 left of the
                // margin and 307 below the previous bottom, even when it also wrapped.
                if (holdsBar(l.caption)) {
                    l.box.left = run_.margin() - 60 * s_;
                    l.box.top = prev.box.bottom() + 307 * s_;
                }
                l.visible = true;
                underline(*i, l.box.left, l.box.right(), l.box.bottom());
            }
            const std::optional<int> i = record(r);
            if (!i) return finishParagraphs(true);
            WordLabel& rec = label(*i);
            const WordLabel& prev = previous(*i);
            rec.box.left = prev.box.right();
            rec.box.top = prev.box.top;
            // Label 1, the run's first label, gives every record label the same height.
            rec.box.height = run_[1].box.height;
            underline(*i, rec.box.left, rec.box.right(), rec.box.bottom());
        }
        finishParagraphs(false);
    }

    void finishParagraphs(bool cut) {
        cut_ = cut;
        // For example, with s_ at 1 and the last label's top at 5000, the page closes at 5493.
        close(run_[run_.last()].box.top + 493 * s_);
    }

    // ---- Sentence lines (modes 2 to 5)

    void sentenceLines() {
        const int mode = in_.mode;
        page_.bottomStripVisible = true;
        page_.titleVisible = false;
        // Shifted before slot 0 copies the template below, so every sentence starts 340 higher
        // than the window placed it.
        page_.wordTemplate.top -= 340 * s_;
        // Sets the number column per mode. The default covers modes 4 and 5, whose numbers also
        // use a font 2 smaller.
        switch (mode) {
        case kModeContrast:
            page_.numberLeft = 298 * s_;
            page_.chinesePointer = forms::vbArrow;
            break;
        case kModeRevealChinese:
            page_.numberLeft = 280 * s_;
            page_.wordPointer = forms::vbArrow;
            page_.chinesePointer = forms::vbCustom;
            break;
        default:
            page_.numberLeft = 120 * s_;
            page_.numberFontDelta = -2;
            page_.wordPointer = forms::vbCustom;
            page_.chinesePointer = forms::vbArrow;
            break;
        }
        // Icons mark the sentences in every mode: they play their sentence.
        page_.numberVisible = false;
        page_.iconVisible = true;
        run_[0].box = page_.wordTemplate;
        // Where every sentence's text starts: the column's edge, where the lesson's first token stands
        // before anything of it hangs left.
        const float margin = run_[0].box.right();
        const Box& icon = in_.iconTemplate;
        // The first sentence gets no SentenceNumber; its icon is placed here, centred on the
        // template's line and raised 25.
        page_.firstIconTop =
            page_.wordTemplate.top + page_.wordTemplate.height / 2 - icon.height / 2 - 25 * s_;

        const bool revealEnglish = mode == kModeRevealEnglish;
        // A note icon stands where the sentence's English ends: where the English is hidden it would
        // tell how long the hidden sentence is, so it is not shown there.
        const bool hiddenEnglish = revealEnglish || mode == kModeRevealAll;
        const float limit = in_.pageWidth - 435 * s_;
        // Chinese lines wider than cap wrap to it, and every Chinese line except the last ends up
        // exactly this wide.
        const float cap = in_.pageWidth - 735 * s_;
        const float numberLeft = *page_.numberLeft;
        // The first sentence counts as 1, so the numbers pushed below start at "2.".
        int n = 1;

        for (const PageRecord& r : records_) {
            // Records with no English token skip the widening at the end of the sentence, which
            // would otherwise hit the previous sentence's last token and strip.
            bool tokens = false;
            for (const common::Token& t : common::splitTokens(r.english)) {
                const std::optional<int> i = run_.addToken(t.text);
                if (!i) return finishSentenceLines(true);
                tokens = true;
                WordLabel& l = label(*i);
                WordLabel& prev = previous(*i);
                // Mode 3 takes these 80 back once the page is closed. The underline below sits 65
                // above the enlarged bottom.
                l.box.height += 80 * s_;
                // The previous label is a record label, so this token starts a new sentence. That
                // record label has already pushed its Chinese line, which is the last one.
                if (prev.record) {
                    // A new sentence: 100 below the Chinese line before, at the margin, with its number.
                    const size_t b = page_.chinese.size() - 1;
                    ChineseLine& before = page_.chinese[b];
                    l.box.left = margin;
                    l.box.top = before.top + chineseSize(b).height + 100 * s_;
                    // The line before only becomes cap wide once another sentence follows, so the
                    // lesson's last Chinese line keeps its own width. Its height, natural or
                    // wrapped, is kept.
                    before.wrapped = Extent{cap, chineseSize(b).height};
                    page_.overlays.back().box.width = cap;
                    n += 1;
                    SentenceNumber number;
                    number.index = *i;
                    number.caption = rt::CStr(n) + u".";
                    // From "10." on, the number moves 135 further left.
                    number.left = n > 9 ? numberLeft - 135 * s_ : numberLeft;
                    number.top = l.box.top;
                    number.iconTop = number.top + l.box.height / 2 - icon.height / 2 - 40 * s_;
                    page_.numbers.push_back(std::move(number));
                }
                // The token before the wrap is widened to 11010 and takes the rest of its line.
                if (common::isWordCaption(l.caption) && l.box.right() > limit) {
                    l.box.left = margin;
                    l.box.top = prev.box.bottom();
                    prev.box.width = 11010 * s_;
                }
                l.visible = true;
                // Gets true for the lesson's first token and for each sentence's first token.
                hangLeft(l, *i == 1 || prev.record);
                underline(*i, l.box.left, l.box.right(), l.box.bottom() - 65 * s_);
                if (revealEnglish)
                    page_.strips.push_back(
                        {*i, {l.box.left, l.box.top - 150 * s_, l.box.width, l.box.height + 220 * s_}});
            }

            if (revealEnglish && tokens) {
                // Widens the sentence's last token and the strip just pushed with it.
                run_[run_.last()].box.width = 11010 * s_;
                page_.strips.back().box.width = 11010 * s_;
            }
            const std::optional<int> i = record(r);
            if (!i) return finishSentenceLines(true);
            WordLabel& rec = label(*i);
            const WordLabel& last = previous(*i);
            rec.box.left = margin;
            rec.box.top = last.box.bottom();
            rec.box.height = run_[1].box.height;

            const RecordFields fields = readRecordLabel(rec.caption);
            // The note icon sits right after the last label, with a 60 gap unless that caption
            // already ends in a blank. It is shown only where the English is visible and the
            // stored note is not " ".
            const bool endsInBlank = !last.caption.empty() && last.caption.back() == u' ';
            page_.notes.push_back({*i, last.box.right() + (endsInBlank ? 0 : 60 * s_), last.box.top + 27 * s_,
                                   !hiddenEnglish && fields.note != u" "});

            ChineseLine line;
            line.index = *i;
            line.caption = fields.chinese;
            line.top = rec.box.top + 15 * s_;
            line.blank = mode == kModeRevealChinese;
            const Extent size = in_.measure(in_.chineseFont, fields.chinese);
            // Pushed in step with the Chinese lines, so chineseSize can use the same index.
            naturalSizes_.push_back(size);
            if (size.width > cap) {
                const int lines = rt::IntDiv(size.width, cap).value_or(0) + 1;
                line.wrapped = Extent{cap, in_.chineseLineHeight * static_cast<float>(lines)};
            }
            const float height = line.wrapped ? line.wrapped->height : size.height;
            // The overlay runs 130 above the line, 9840 wide and 299 taller than its height. It is
            // shown only in mode 3.
            page_.overlays.push_back(
                {*i,
                 {in_.chineseTemplate.left, line.top - 130 * s_, 9840 * s_, height + 299 * s_},
                 mode == kModeRevealChinese});
            page_.chinese.push_back(std::move(line));
            underline(*i, rec.box.left, rec.box.right(), rec.box.bottom());
        }
        finishSentenceLines(false);
    }

    // The size Chinese line k has now: its own text's, or the size it was given.
    Extent chineseSize(size_t k) const {
        const ChineseLine& line = page_.chinese[k];
        return line.wrapped ? *line.wrapped : naturalSizes_[k];
    }

    void finishSentenceLines(bool cut) {
        cut_ = cut;
        float bottom = run_[run_.last()].box.bottom();
        if (!page_.chinese.empty()) {
            // A page cut short in a sentence ends below that sentence's last line, not at the Chinese
            // line of the sentence before it.
            const size_t k = page_.chinese.size() - 1;
            const float chineseBottom = page_.chinese[k].top + chineseSize(k).height;
            // A page finished whole ends at its last Chinese line, whatever the labels' bottoms.
            bottom = cut ? std::max(bottom, chineseBottom) : chineseBottom;
        }
        close(bottom + 90 * s_);
        const int last = run_.last();
        // The 80 is taken back only after close has measured the taller boxes, so positions and
        // the page bottom stay as laid out.
        if (in_.mode == kModeRevealChinese)
            for (int i = 1; i <= last; ++i)
                run_[i].box.height -= 80 * s_;
        if (in_.mode == kModeRevealAll) greyPass();
    }

    // The geometry of the reveal-all page: grey blocks from the margin to the page's right edge.
    void greyPass() {
        const int last = run_.last();
        size_t line = 0;
        // Record labels pair in order with Chinese lines and overlays through line. Once the lines
        // run out, the pass stops.
        for (int i = 1; i <= last; ++i) {
            if (!run_[i].record) continue;
            if (line >= page_.chinese.size()) break;
            const Extent size = chineseSize(line);
            ChineseLine& chinese = page_.chinese[line];
            Overlay& overlay = page_.overlays[line];
            ++line;
            const float left = in_.chineseTemplate.left - 15 * s_;
            const float width = size.width + 120 * s_;
            const float height = size.height;
            chinese.left = left;
            chinese.wrapped = Extent{width, height};
            overlay.visible = true;
            overlay.box = {left, chinese.top - 30 * s_, width, height + 118 * s_};
            // Also requires i - 1 to be at least 1, so the template in slot 0 is never widened.
            if (!run_[i - 1].record && i > 1) run_[i - 1].box.width = in_.pageWidth - 435 * s_;
        }
        // Starts at 1: slot 0 is the template's slot.
        for (size_t i = 1; i < page_.underlines.size(); ++i) {
            page_.underlines[i].y1 += 30 * s_;
            page_.underlines[i].y2 += 30 * s_;
        }
        if (!page_.overlays.empty()) page_.overlays.back().box.width = in_.windowWidth;
    }

    std::vector<Extent> naturalSizes_; // of the Chinese lines, as their text measures
};

} // namespace

Page layOutTranslationPage(const PageSetup& setup) {
    // The layout object lives only for this call.
    return TranslationLayout(setup).run();
}

} // namespace pagelayout
