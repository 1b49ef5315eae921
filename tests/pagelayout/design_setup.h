// What the page-layout tests share: a page setup on the page windows' design (s = 1) measured with the
// headless text metrics (English words 14.25 pt: 142.5 twips a letter, 285 high; Chinese lines 10.5 pt:
// 210 a character and high; the page 10575 wide), and a sentence record of a lesson text.
#pragma once

#include "forms/headless/text_metrics.h"
#include "pagelayout/page_layout.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace pagelayouttest {

inline pagelayout::PageSetup designSetup(int mode, rt::Text lesson) {
    pagelayout::PageSetup in;
    in.mode = mode;
    in.lesson = std::move(lesson);
    in.measure = [](const forms::Font& font, rt::TextView text) {
        const forms::TextExtent e = forms::headless::measureText(font, text, 0);
        return pagelayout::Extent{e.width, e.height};
    };
    in.englishFont = {u"Times New Roman", 14.25f};
    in.chineseFont = {u"新宋体", 10.5f};
    in.numberFont = {u"Times New Roman", 14.25f};
    in.wordTemplate = {615 - 142.5f, 570, 142.5f, 285};
    in.title = {2640, 150, 3000, 315};
    in.column = {0, 0, 615, 5955};
    in.chineseTemplate = {630, 0, 0, 210};
    in.numberTemplate = {300, 225, 285, 285};
    in.iconTemplate = {90, 225, 570, 300};
    in.pageWidth = 10575;
    in.viewportHeight = 6120;
    in.barWidth = 142.5f;
    in.chineseLineHeight = 210;
    return in;
}

// A sentence record with its closing "*": English, Chinese, no scores, the note, both voices' times.
inline rt::Text record(rt::TextView english, rt::TextView chinese = u"中文", rt::TextView note = u" ") {
    return rt::Text(english) + u"#" + rt::Text(chinese) + u"#000#" + rt::Text(note) + u"#0#1#0#1*";
}

// The left edge of the first label whose caption is `caption`.
inline float leftOf(const pagelayout::Page& page, rt::TextView caption) {
    for (size_t i = 1; i < page.labels.size(); ++i)
        if (page.labels[i].caption == caption) return page.labels[i].box.left;
    ADD_FAILURE() << "no label " << rt::toUtf8(rt::Text(caption));
    return -1;
}

// Lessons whose sentences open in every way a sentence can: with its first word, with blanks (it goes on
// a paragraph), with a bar (it opens one), with blanks before a bracket; the lesson's first sentence
// opening with each, and one that wraps. With each, the left edges some of its labels take on a page of
// sentence lines: every sentence's first letter and every wrapped line start at the margin (615), what
// opens a sentence stands left of it (a blank is 142.5 wide).
struct SentenceOpening {
    rt::Text lesson; // the records, after the lesson's first "*"
    std::vector<std::pair<rt::Text, float>> lefts;
};

inline std::vector<SentenceOpening> sentenceOpenings() {
    rt::Text wrapping = u" ";
    for (int k = 0; k < 13; ++k)
        wrapping += u"word ";
    wrapping += u"Last.";
    return {
        {record(u"One two.") + record(u" Three.") + record(u"  Four.") + record(u"|Five.") +
             record(u" (Six)."),
         {{u"One", 615}, {u"Three", 615}, {u"Four", 615}, {u"Five", 615}, {u" (", 615 - 142.5f}}},
        {record(u" One.") + record(u"|Two.") + record(u"Three."),
         {{u"One", 615}, {u"Two", 615}, {u"Three", 615}}},
        {record(u"|One.") + record(u" Two.") + record(u"Three."),
         {{u"One", 615}, {u"Two", 615}, {u"Three", 615}}},
        // "Last" wraps: the second line starts where the first line's first word does.
        {record(wrapping) + record(u" Next."), {{u"word", 615}, {u"Last", 615}, {u"Next", 615}}},
    };
}

// Every label of a page laid out from an opening's lesson in a mode stands where the opening says, and
// every record label at the margin.
inline void expectSentencesAtTheMargin(const pagelayout::Page& page, const SentenceOpening& opening,
                                       int mode) {
    for (const auto& [caption, left] : opening.lefts)
        EXPECT_FLOAT_EQ(leftOf(page, caption), left) << rt::toUtf8(caption) << " in mode " << mode;
    for (const pagelayout::WordLabel& label : page.labels)
        if (label.record) {
            EXPECT_FLOAT_EQ(label.box.left, 615) << "mode " << mode;
        }
}

} // namespace pagelayouttest
