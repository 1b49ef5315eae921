// The design the two windows that show a lesson page (the full-text window Form2 and the translation
// window Form15) share: the same controls, under the same names, at the same places but for a few
// numbers. designPageWindow lays them out for either window: the window's shell; the page in its
// viewport with the column and the templates of the word labels, underlines, Chinese lines, numbers,
// number icons, note icons and strips; the heading; the scroll bar; the frame pieces, the title buttons,
// the window's name and the bottom strip with the lesson's title; and, outside the visible window, the
// tools frame with the Chinese switch, the A-B button and the two font measures, the lesson text's holder
// and the timers. Each window then designs what is its own.
#pragma once

#include "common/windowservices/drag_window.h"
#include "common/windowservices/page_scroller.h"
#include "common/windowservices/study_chrome.h"
#include "common/windowservices/window_design.h"
#include "forms/forms.h"

#include <functional>
#include <utility>
#include <vector>

namespace common {

// What the two windows place apart (twips at 96 dpi).
struct PageWindowPlaces {
    // The frame: the left of the top edge's piece, the tops of the left and the right edges' pieces.
    float topEdgeLeft, leftEdgeTop, rightEdgeTop;
    float titleButtonsTop; // close and minimise
    // The window's name over the page (Label12(1)).
    const char16_t* name;
    float nameTop;
    // The strip below the viewport that carries the lesson's title (Label12(6)).
    float bottomStripTop, bottomStripWidth;
    // The elements of Label12 that measure "|" in the English font and a line in the Chinese font, and
    // the line's caption.
    int barMeasure, lineMeasure;
    const char16_t* lineMeasureCaption;
    // The tools frame (Frame2) and the lesson text's holder (RichTextBox1), outside the visible window.
    float toolsLeft, toolsWidth, toolsHeight;
    float lessonHolderLeft;
};

// The controls the two windows name apart.
struct PageWindowParts {
    forms::PictureBox& page;       // the page inside the viewport
    forms::Image& trackBackground; // behind the scroll bar's track
    forms::PictureBox& typingBox;  // the free-spelling box
    forms::TextBox& typingText;    // its text
};

// Lays out what both windows have, under the same names, at the window's places.
template <class Window>
void designPageWindow(Window& w, const PageWindowPlaces& p, const PageWindowParts& c) {
    constexpr rt::Color kWhite = rt::RGB(255, 255, 255);
    constexpr rt::Color kBlack = rt::RGB(0, 0, 0);
    constexpr const char16_t* kEnglish = u"Times New Roman";
    const auto whiteBox = [](forms::PictureBox& box) {
        box.setBackColor(kWhite);
        box.setBorderStyle(0);
    };

    designSkinnedWindow(w, 12000, 9000);
    w.setStartUpPosition(forms::vbStartUpManual);
    w.setBackColor(rt::RGB(0x80, 0x80, 0x80));
    w.setCaption(u"Tavrimo");
    w.setKeyPreview(true);

    // ---- The viewport, the page inside it and the column at the page's left.
    forms::PictureBox& page = c.page;
    w.Picture1.Move(480, 1860, 10995, 6120);
    whiteBox(w.Picture1);
    page.setContainer(w.Picture1);
    page.Move(30, 60, 10575, 6045);
    whiteBox(page);
    w.Picture2.setContainer(page);
    w.Picture2.Move(0, 0, 615, 5955);
    whiteBox(w.Picture2);

    // ---- The templates of the page's families (element 0 of each).
    forms::Label& word = w.Label1.design(0);
    word.setContainer(page);
    word.Move(0, 570);
    word.setVisible(false);
    word.setAutoSize(true);
    word.setBackStyle(0);
    word.setForeColor(kBlack);
    word.setBackColor(kWhite);
    useFont(word, kEnglish, 14.25f);
    word.setCaption(u"n");
    word.setMousePointer(forms::vbCustom);

    forms::Line& underline = w.Line5.design(0);
    underline.setContainer(page);
    underline.setVisible(false);
    underline.setBorderColor(rt::RGB(120, 120, 120));

    forms::Label& chinese = w.Label2.design(0);
    chinese.setContainer(page);
    chinese.setAutoSize(true);
    chinese.setBackStyle(0);
    chinese.setBackColor(kWhite);
    chinese.setForeColor(kBlack);
    useFont(chinese, u"新宋体", 10.5f);
    chinese.setCaption(u"");

    w.Label8.setContainer(page);
    w.Label8.Move(2640, 150);
    w.Label8.setAutoSize(true);
    w.Label8.setBackStyle(0);
    w.Label8.setForeColor(kBlack);
    useFont(w.Label8, kEnglish, 15.75f);
    w.Label8.setFontBold(true);
    w.Label8.setCaption(u"Lesson");

    forms::Label& number = w.Label4.design(0);
    number.setContainer(w.Picture2);
    number.Move(300, 225);
    number.setAutoSize(true);
    number.setBackStyle(0);
    number.setForeColor(kBlack);
    useFont(number, kEnglish, 14.25f);
    number.setCaption(u"1.");

    forms::Image& icon = w.Image8.design(0);
    icon.setContainer(w.Picture2);
    icon.Move(90, 225, 570, 300);
    icon.setMousePointer(forms::vbCustom);
    if (auto picture = w.LoadPicture(u"\\skin\\buttons\\number.png")) icon.setPicture(picture.value);

    forms::Image& note = w.Image3.design(0);
    note.setContainer(page);
    note.Move(0, 0, 420, 315);
    note.setVisible(false);
    if (auto picture = w.LoadPicture(u"\\skin\\buttons\\note.png")) note.setPicture(picture.value);

    forms::Label& strip = w.Label7.design(0);
    strip.setContainer(page);
    strip.Move(0, 0, 405, 285);
    strip.setVisible(false);
    strip.setBackStyle(0);
    strip.setCaption(u"");
    strip.setMousePointer(forms::vbCustom);

    // ---- The scroll bar along the viewport's right edge.
    forms::Image& background = c.trackBackground;
    for (forms::Image* part : {&background, &w.Image32, &w.Image14, &w.Image33})
        part->setContainer(w.Picture1);
    background.Move(10755, 0, 255, 21000);
    w.Image32.Move(10755, 0, 270, 7305);
    w.Image14.Move(10755, 5340, 255, 765);
    w.Image33.Move(10770, 255, 240, 555);
    w.Command32.setContainer(w.Picture1);
    w.Command32.Move(10770, 0, 240, 255);
    w.Command33.setContainer(w.Picture1);
    w.Command33.Move(10772, 5850, 240, 255);
    w.Command32.setCaption(u"▲");
    w.Command33.setCaption(u"▼");
    useFont(w.Command32, u"宋体", 6);
    useFont(w.Command33, u"宋体", 6);
    background.setStretch(true);
    w.Image32.setStretch(true);
    for (forms::Image* part : {&background, &w.Image32})
        if (auto track = w.LoadPicture(u"\\skin\\buttons\\track.png")) part->setPicture(track.value);
    w.Image33.setStretch(true);
    if (auto thumb = w.LoadPicture(u"\\skin\\buttons\\thumb.png")) w.Image33.setPicture(thumb.value);

    // ---- The frame pieces (element 0 of each edge, and the corners) and the title buttons.
    const struct {
        forms::Image* piece;
        float left, top, width, height;
    } frame[] = {
        {&w.Image6.design(0), p.topEdgeLeft, 0, 615, 1950},
        {&w.Image7.design(0), 0, p.leftEdgeTop, 630, 1665},
        {&w.Image9.design(0), 1230, 7935, 2100, 1050},
        {&w.Image10.design(0), 11265, p.rightEdgeTop, 720, 2625},
        {&w.Image11, 0, 7410, 1320, 1575},
        {&w.Image12, 10710, 7695, 1275, 1290},
        {&w.Image13, 10980, 0, 1005, 2295},
    };
    // Each piece shows "\skin\<window name>.<piece name>.png" at the picture's own size.
    for (const auto& f : frame) {
        f.piece->Move(f.left, f.top, f.width, f.height);
        if (auto picture = w.LoadPicture(u"\\skin\\" + w.Name() + u"." + f.piece->Name() + u".png"))
            f.piece->setPicture(picture.value);
    }
    const ButtonDesign buttons[] = {
        {&w.Command7.design(0), 11580, p.titleButtonsTop, 285, 285, u"", u"\\skin\\buttons\\close.png"},
        {&w.Command7.design(1), 11130, p.titleButtonsTop, 285, 285, u"", u"\\skin\\buttons\\minimize.png"},
    };
    designButtons(w, buttons);

    designCaption(w.Label12.design(1), 540, p.nameTop, p.name);
    w.Label12(1).setFontBold(true);

    w.Frame3.Move(450, p.bottomStripTop, p.bottomStripWidth, 285);
    w.Frame3.setBackColor(rt::RGB(0x97, 0xAC, 0xD7));
    w.Frame3.setBorderStyle(0);
    w.Frame3.setCaption(u"");
    forms::Label& title = w.Label12.design(6);
    title.setContainer(w.Frame3);
    designCaption(title, 60, 60, u"");

    // ---- Outside the visible window: the tools frame, never seen.
    w.Frame2.Move(p.toolsLeft, -2007, p.toolsWidth, p.toolsHeight);
    w.Frame2.setCaption(u"");
    w.Frame2.setBorderStyle(0);
    w.Check2.setContainer(w.Frame2);
    w.Check2.Move(0, 0, 200, 200);
    w.Check2.setCaption(u"中文:");
    w.Check2.setValue(forms::vbChecked);
    w.Command6.setContainer(w.Frame2);
    w.Command6.Move(0, 0, 200, 200);
    w.Command6.setCaption(u"A-B");
    w.Command6.setEnabled(false);
    forms::Label& bar = w.Label12.design(p.barMeasure);
    bar.setContainer(w.Frame2);
    designCaption(bar, 0, 0, u"|");
    useFont(bar, kEnglish, 14.25f);
    forms::Label& line = w.Label12.design(p.lineMeasure);
    line.setContainer(w.Frame2);
    designCaption(line, 0, 0, p.lineMeasureCaption);
    useFont(line, u"新宋体", 10.5f);

    w.RichTextBox1.Move(p.lessonHolderLeft, -1000, 200, 200);
    w.RichTextBox1.setText(u"");

    w.Timer1.setEnabled(false);
    w.Timer2.setInterval(500);
    w.Timer2.setEnabled(true);
    w.Timer6.setEnabled(false);
}

// The window's own events that both windows handle alike: a released key, and leaving the window (a Ctrl
// released while another window is active is never seen here), let go of Ctrl; a press on the background
// drags the window; a double click on it or on the top edge toggles the maximised placement; the focus
// timer, once, gives the key sink the focus.
template <class Window> void wirePageWindow(Window& w, const std::function<void()>& toggleMaximised) {
    w.onKeyUp([&w](int&, int) { w.CtrlDown = false; });
    w.onDeactivate([&w] { w.CtrlDown = false; });
    w.onMouseDown([&w](int, int, float, float) { DragWindow(w); });
    w.onDblClick(toggleMaximised);
    w.Image6.onDblClick([toggleMaximised](int) { toggleMaximised(); });
    w.Timer2.onTimer([&w] {
        (void)w.Timer2.setEnabled(false);
        (void)w.Combo1.SetFocus();
    });
}

// The lesson text into its holder and the page's heading: the title line before its last blank (a line
// without a blank leaves the heading as it is). Then the templates stand against the column: the word
// template's right edge on the column's, the column at the page's top, the Chinese template 15 twips
// (scaled) right of the column.
template <class Window> void startPage(Window& w, const rt::Text& lesson, const rt::Text& titleLine) {
    (void)w.RichTextBox1.setText(lesson);
    if (const int blank = rt::InStrRev(titleLine, u" "); blank > 0)
        (void)w.Label8.setCaption(rt::Left(titleLine, blank - 1));
    forms::Label& word = w.Label1(0);
    forms::PictureBox& column = w.Picture2;
    (void)word.setLeft(column.Left() + column.Width() - word.Width());
    (void)column.setTop(0);
    (void)w.Label2(0).setLeft(column.Left() + column.Width() + 15 * w.ScreenScale);
}

// The window's chrome as StudyChrome takes it: the controls of the same names and the window's parts.
template <class Window> StudyChrome studyChromeOf(Window& w, const PageWindowParts& c) {
    return StudyChrome{w,         w.Picture1, c.page,      w.Image32,    c.trackBackground,
                       w.Image14, w.Image33,  w.Command32, w.Command33,  w.Image6,
                       w.Image7,  w.Image9,   w.Image10,   w.Image11,    w.Image12,
                       w.Image13, w.Frame3,   c.typingBox, c.typingText, {}};
}

// The page's scroller: the viewport, the page, the two buttons and the thumb.
template <class Window> PageScroller pageScrollerOf(Window& w, const PageWindowParts& c) {
    return PageScroller{w.Picture1, c.page, w.Command32, w.Command33, w.Image33, w.ScreenScale};
}

} // namespace common
