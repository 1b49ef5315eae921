// What the page-layout tests share: a page setup on the page windows' design (s = 1) measured with the
// headless text metrics (English words 14.25 pt: 142.5 twips a letter, 285 high; Chinese lines 10.5 pt:
// 210 a character and high; the page 10575 wide), and a sentence record of a lesson text.
#pragma once

#include "forms/headless/text_metrics.h"
#include "pagelayout/page_layout.h"

#include <utility>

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

} // namespace pagelayouttest
