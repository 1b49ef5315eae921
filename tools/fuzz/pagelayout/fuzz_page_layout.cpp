// Feeds arbitrary lesson texts, speaker sections and picture flags to the lesson page and checks what
// must hold for any input:
// - the record walk, the side-file readers and every layout end (the sanitizers and the timeout watch);
// - a page laid out whole gives the lesson text back when rebuilt, but for the "☆" it normalises;
// - only record labels end with "*", and every label has its underline;
// - a note written into a record label never adds or removes a "#" or a "*";
// - on either page, whole or not, every sentence rebuilt from its labels goes back into its own record
//   of the lesson text, which is then the lesson text again but for the "☆".
// Bytes are taken as characters, so that "*", "#", "|", "[" and "]" turn up often; the byte 0x01 stands
// for "☆" and 0x02 separates the lesson, the speaker section and the flags.
#include "pagelayout/page_layout.h"
#include "pagelayout/page_text.h"
#include "pagelayout/translation_page.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

rt::Text withoutMarks(rt::TextView text) {
    rt::Text out;
    for (char16_t c : text)
        if (c != u'☆') out += c;
    return out;
}

size_t countOf(rt::TextView text, char16_t c) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), c));
}

void checkPage(const pagelayout::PageSetup& setup, const pagelayout::Page& page) {
    check(page.labels.size() <= static_cast<size_t>(pagelayout::kMaxLabels) + 1);
    if (!page.whole) return;
    check(page.underlines.size() == page.labels.size());
    std::vector<pagelayout::RebuildLabel> labels;
    for (size_t i = 1; i < page.labels.size(); ++i) {
        const pagelayout::WordLabel& label = page.labels[i];
        check(pagelayout::endsSentence(label.caption) == label.record);
        labels.push_back({label.caption, label.marked});
    }
    const rt::Text rebuilt = pagelayout::rebuildLessonText(page.head, page.leadingMark, labels, page.tail);
    check(withoutMarks(rebuilt) == withoutMarks(setup.lesson));
}

// Each sentence of a page written back into its own record, one after the other (the translation window
// saves its sentences so, and the full-text window a page that is not whole).
void checkSentenceSaves(const pagelayout::PageSetup& setup, const pagelayout::Page& page) {
    const pagelayout::LessonPieces pieces = pagelayout::walkRecords(setup.lesson);
    rt::Text lesson = setup.lesson;
    size_t start = 1;
    int n = 0;
    for (size_t i = 1; i < page.labels.size(); ++i) {
        if (!page.labels[i].record) continue;
        std::vector<pagelayout::RebuildLabel> labels;
        for (size_t k = start; k <= i; ++k)
            labels.push_back({page.labels[k].caption, page.labels[k].marked});
        const bool leading = start == 1 ? page.leadingMark : page.labels[start - 1].marked;
        const pagelayout::PageRecord& r = pieces.records[static_cast<size_t>(n)];
        const rt::Text stored = r.english + r.caption.substr(0, r.caption.size() - 1);
        check(pagelayout::replaceWalkedRecord(lesson, n, stored, pagelayout::rebuildRecord(leading, labels)));
        ++n;
        start = i + 1;
    }
    check(withoutMarks(lesson) == withoutMarks(setup.lesson));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rt::Text parts[3];
    int part = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0x02 && part < 2) {
            ++part;
            continue;
        }
        parts[part] += data[i] == 0x01 ? u'☆' : static_cast<char16_t>(data[i]);
    }

    pagelayout::PageSetup setup;
    setup.lesson = parts[0];
    setup.speakers = parts[1];
    setup.flags = parts[2];
    setup.measure = [](const forms::Font& font, rt::TextView text) {
        return pagelayout::Extent{static_cast<float>(text.size()) * font.size * 10, font.size * 20};
    };
    setup.wordTemplate = {495, 570, 120, 240};
    setup.column = {0, 0, 615, 5955};
    setup.pageWidth = 10575;
    setup.viewportHeight = 6120;
    setup.barWidth = 120;
    setup.chineseLineHeight = 210;
    setup.picture = [](int k) {
        return k % 2 == 0 ? std::optional<pagelayout::Extent>(pagelayout::Extent{3630, 2280}) : std::nullopt;
    };
    for (auto [mode, book] :
         {std::pair{1, 1}, std::pair{1, 2}, std::pair{2, 2}, std::pair{3, 2}, std::pair{4, 1}}) {
        setup.mode = mode;
        setup.book = book;
        const pagelayout::Page page = pagelayout::layOutPage(setup);
        checkPage(setup, page);
        checkSentenceSaves(setup, page);
    }
    setup.iconTemplate = {90, 225, 570, 300};
    setup.chineseTemplate = {630, 0, 0, 210};
    setup.windowWidth = 12000;
    for (int mode = 1; mode <= 5; ++mode) {
        setup.mode = mode;
        const pagelayout::Page page = pagelayout::layOutTranslationPage(setup);
        checkPage(setup, page);
        checkSentenceSaves(setup, page);
    }

    const pagelayout::LessonPieces pieces = pagelayout::walkRecords(parts[0]);
    for (const pagelayout::PageRecord& record : pieces.records) {
        (void)pagelayout::readRecordLabel(record.caption);
        (void)pagelayout::maskOf(record.caption);
        if (const auto place = pagelayout::notePlace(record.caption)) {
            const rt::Text written = pagelayout::withNote(record.caption, *place, parts[1]);
            check(countOf(written, u'#') == countOf(record.caption, u'#'));
            check(countOf(written, u'*') == countOf(record.caption, u'*'));
        }
    }
    (void)pagelayout::sectionBody(parts[0], parts[2]);
    pagelayout::SpeakerList names(parts[1]);
    (void)names.entries();
    for (std::size_t k = 0; k <= parts[1].size() + 1; ++k)
        if (!names.next()) break;
    return 0;
}
