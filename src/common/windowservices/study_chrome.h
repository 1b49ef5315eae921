// The chrome of the study windows that show a lesson page (full text, translation): their placement
// over the main window or maximised above a bottom taskbar with the frame pieces repeated along the
// edges, the taskbar height and Esc. Each window names its own controls; the rules are the same. (The
// drag by the background is DragWindow's, the page's scroll bar PageScroller's.)
#pragma once

#include "common/stored_values.h"
#include "forms/forms.h"

#include <optional>
#include <utility>
#include <vector>

namespace common {

struct StudyChrome {
    forms::Form& window;
    forms::PictureBox& viewport;
    forms::PictureBox& page;
    // The scroll bar: track, its background, its lower end, the thumb and the two buttons.
    forms::Image& track;
    forms::Image& trackBackground;
    forms::Image& trackEnd;
    forms::Image& thumb;
    forms::CommandButton& stepUp;
    forms::CommandButton& stepDown;
    // The frame: pieces of the top, left, bottom and right edges (element 0 of the design), and the
    // bottom-left, bottom-right and top-right corners.
    forms::ControlArray<forms::Image>& topEdge;
    forms::ControlArray<forms::Image>& leftEdge;
    forms::ControlArray<forms::Image>& bottomEdge;
    forms::ControlArray<forms::Image>& rightEdge;
    forms::Image& bottomLeft;
    forms::Image& bottomRight;
    forms::Image& topRight;
    // The strip below the viewport and the typing box near the window's bottom.
    forms::Frame& bottomStrip;
    forms::PictureBox& typingBox;
    forms::TextBox& typingText;
    // Controls that keep their distance (twips at 96 dpi) from the window's right edge when maximised.
    std::vector<std::pair<forms::Control*, float>> rightAnchored;
};

// The height in pixels of a taskbar at the bottom of the screen: the screen's height less the bottom
// of its work area, rounded; 0 for a taskbar at another edge or hidden.
int taskbarHeight(forms::Screen& screen);

// Not maximised: the window lies exactly over the main window; the corners and the bottom and right
// edge pieces are hidden.
void placeOverWindow(StudyChrome& chrome, forms::Form& mainWindow);

// Maximised: the whole screen above a bottom taskbar; the viewport, the page, the scroll bar, the
// buttons, the bottom strip and the typing box follow the window's size, and the frame pieces are
// repeated along its edges. `s` is the window's screen scale.
void placeMaximised(StudyChrome& chrome, float s);

// The colour marked words carry while new words are hidden: RGB(0, 0, 1), which looks black but differs
// from the black of unmarked words.
inline constexpr forms::Color kMarksHidden = 0x10000;

// A font of the full-text settings block: the stored size when it is a number above 0 (at most 2048
// points) and the stored name when it is not empty; what cannot be taken keeps the label's design.
void takeStoredFont(forms::Label& label, rt::TextView size, rt::TextView name);

// The spelling box's menu item names what choosing it does: "关闭拼写框" while the box shows, else
// "打开拼写框".
void nameTypingBoxItem(forms::Menu& item, forms::PictureBox& box);

// The spelling box's menu item: by the box's real state (not the caption), the box hides, or shows and
// its text takes the focus; the item is named anew.
void toggleTypingBox(forms::Menu& item, forms::PictureBox& box, forms::TextBox& text);

// The fonts of the full-text settings block (slots 8 and 9 the English size and name, 10 and 11 the
// Chinese ones) into a page's English and Chinese templates, as takeStoredFont takes them; the measures
// of "|" in the English font and of a line in the Chinese font follow the templates.
void takePageFonts(const forms::ControlArray<forms::Label>& block, forms::Label& english,
                   forms::Label& chinese, forms::Label& englishMeasure, forms::Label& chineseMeasure);

// Esc: the window's caption is emptied (its taskbar entry shows no name until the next opening) and the
// window is minimised.
void minimiseOnEscape(forms::Form& window);

} // namespace common
