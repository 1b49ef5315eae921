/*
 * Places a study window's chrome either over the main window or maximised above the taskbar.
 * Maximised, the viewport, scroll bar, strips and typing box are sized from the window, and edge
 * pieces are loaded as extra array elements and tiled from element 0. The other helpers take
 * stored fonts into the page templates and name and toggle the spelling box's menu item.
 */
#include "common/windowservices/study_chrome.h"

#include "runtime/convert.h"

#include <cmath>
#include <utility>

namespace common {

namespace {

// Copies of element 0 along a horizontal edge: each 60 twips (scaled) over the one before, until one
// stands beyond the window's right edge (that one stays too).
void tileAcross(forms::ControlArray<forms::Image>& edge, float windowWidth, float s) {
    forms::Image& first = edge(0);
    // Neighbouring pieces overlap by 60 scaled twips; with s = 1 and a 615-twip piece, copies
    // stand 555 twips apart. A piece no wider than the overlap would never advance, so tiling
    // stops before the loop.
    const float step = first.Width() - 60 * s;
    if (step <= 0) return;
    for (int k = 1; k <= forms::ControlArrayBase::kMaxIndex; ++k) {
        // A failed Load ends the tiling with the pieces loaded so far.
        if (!edge.Load(k).ok()) return;
        forms::Image& piece = edge(k);
        (void)piece.setLeft(edge(k - 1).Left() + step);
        (void)piece.setVisible(true);
        // The first piece past the right edge is kept, so the edge ends without a gap.
        if (piece.Left() > windowWidth) return;
    }
}

// Copies of element 0 down a vertical edge, until one reaches below the window's height less 800 twips;
// that last one then ends 400 twips above the window's bottom.
void tileDown(forms::ControlArray<forms::Image>& edge, float windowHeight, float s) {
    forms::Image& first = edge(0);
    const float step = first.Height() - 60 * s;
    if (step <= 0) return;
    for (int k = 1; k <= forms::ControlArrayBase::kMaxIndex; ++k) {
        if (!edge.Load(k).ok()) return;
        forms::Image& piece = edge(k);
        (void)piece.setTop(edge(k - 1).Top() + step);
        (void)piece.setVisible(true);
        // With s = 1 and a window 9000 twips high, tiling ends once a piece reaches below 8200,
        // and that piece is moved up to end at 8600.
        if (piece.Top() + piece.Height() > windowHeight - 800 * s) {
            (void)piece.setTop(windowHeight - 400 * s - piece.Height());
            return;
        }
    }
}

} // namespace

int taskbarHeight(forms::Screen& screen) {
    const forms::ScreenInfo info = screen.info();
    // Height in twips divided by twips per pixel gives pixels; for a 1080-pixel screen whose work
    // area ends at 1040, the taskbar is 40.
    const double height = screen.Height() / screen.TwipsPerPixelX() - info.workBottomPx;
    // Ties round to even, so 40.5 gives 40.
    return static_cast<int>(rt::RoundHalfEven(height));
}

void placeOverWindow(StudyChrome& c, forms::Form& mainWindow) {
    (void)c.window.Move(mainWindow.Left(), mainWindow.Top(), mainWindow.Width(), mainWindow.Height());
    for (forms::Image* piece :
         {&c.bottomLeft, &c.bottomRight, &c.topRight, &c.bottomEdge(0), &c.rightEdge(0)})
        (void)piece->setVisible(false);
}

void placeMaximised(StudyChrome& c, float s) {
    forms::Form& w = c.window;
    forms::Screen& screen = w.screen();
    (void)w.Move(0, 0, screen.Width(), screen.Height() - static_cast<float>(taskbarHeight(screen)) * 15 * s);
    const float width = w.Width();
    const float height = w.Height();

    (void)c.viewport.setWidth(width - c.viewport.Left() - 495 * s);
    (void)c.viewport.setHeight(height - c.viewport.Top() - 1000 * s);
    (void)c.page.setWidth(c.viewport.Width() - 420 * s);
    (void)c.track.setLeft(c.viewport.Width() - c.track.Width() + 15 * s);
    (void)c.thumb.setLeft(c.track.Left() + 15 * s);
    (void)c.trackBackground.setLeft(c.track.Left());
    (void)c.stepUp.setLeft(c.track.Left() + 15 * s);
    (void)c.stepDown.setLeft(c.stepUp.Left());
    (void)c.stepDown.setTop(c.viewport.Height() - c.stepDown.Height());
    // Each anchored control's Left is the window width less its scaled distance; width 12000,
    // distance 420 and s = 1 put it at 11580.
    for (auto& [control, fromRight] : c.rightAnchored)
        (void)control->set(u"Left", forms::Value(static_cast<double>(width - fromRight * s)));
    (void)c.bottomStrip.setTop(c.viewport.Top() + c.viewport.Height() + 90 * s);
    (void)c.trackEnd.setTop(c.viewport.Height() - c.trackEnd.Height());
    (void)c.trackEnd.setLeft(c.track.Left());

    // tileAcross sets only each copy's Left, so the bottom row's element 0 gets its Top before
    // that row is tiled, and the right column's gets its Left before tileDown.
    tileAcross(c.topEdge, width, s);
    tileDown(c.leftEdge, height, s);
    (void)c.bottomEdge(0).setTop(height - c.bottomEdge(0).Height());
    tileAcross(c.bottomEdge, width, s);
    (void)c.rightEdge(0).setLeft(width - c.rightEdge(0).Width());
    tileDown(c.rightEdge, height, s);

    (void)c.bottomLeft.setTop(height - c.bottomLeft.Height());
    (void)c.bottomRight.setTop(height - c.bottomRight.Height());
    (void)c.bottomRight.setLeft(width - c.bottomRight.Width());
    (void)c.topRight.setLeft(width - c.topRight.Width());

    (void)c.typingBox.setWidth(c.viewport.Width() - c.typingBox.Left() - 260 * s);
    (void)c.typingBox.setTop(height - c.typingBox.Height() - 1260 * s);
    (void)c.typingText.setWidth(c.typingBox.Width() - 60 * s);
    (void)c.typingText.setHeight(c.typingBox.Height() - 60 * s);
}

void takeStoredFont(forms::Label& label, rt::TextView size, rt::TextView name) {
    // A size that cannot be taken leaves the label's design size, and an empty name leaves its
    // design font.
    if (const std::optional<float> points = storedFontSize(size)) (void)label.setFontSize(*points);
    if (!name.empty()) (void)label.setFontName(rt::Text(name));
}

void nameTypingBoxItem(forms::Menu& item, forms::PictureBox& box) {
    (void)item.setCaption(box.Visible() ? u"关闭拼写框" : u"打开拼写框");
}

void toggleTypingBox(forms::Menu& item, forms::PictureBox& box, forms::TextBox& text) {
    // The decision follows the box's real visibility, so a caption that no longer matches cannot
    // invert the toggle.
    if (box.Visible()) {
        (void)item.setCaption(u"打开拼写框");
        (void)box.setVisible(false);
        return;
    }
    (void)item.setCaption(u"关闭拼写框");
    (void)box.setVisible(true);
    (void)text.SetFocus();
}

void takePageFonts(const forms::ControlArray<forms::Label>& block, forms::Label& english,
                   forms::Label& chinese, forms::Label& englishMeasure, forms::Label& chineseMeasure) {
    takeStoredFont(english, block(8).Caption(), block(9).Caption());
    takeStoredFont(chinese, block(10).Caption(), block(11).Caption());
    // The measures copy the templates' fonts after the stored fonts are taken, so they measure in
    // the fonts the page uses.
    for (auto [measure, font] :
         {std::pair{&englishMeasure, &english}, std::pair{&chineseMeasure, &chinese}}) {
        (void)measure->setFontSize(font->FontSize());
        (void)measure->setFontName(font->FontName());
    }
}

void minimiseOnEscape(forms::Form& window) {
    (void)window.setCaption(u"");
    (void)window.setWindowState(forms::vbMinimized);
}

} // namespace common
