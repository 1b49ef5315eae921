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
#include <optional>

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
    std::function<std::optional<forms::Picture>(int k)> loadPicture;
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

// Makes the copies of every family from the page (in index order: labels and underlines, masks, numbers
// and icons, note icons, Chinese lines, strips, overlays, names, pictures). A copy that cannot be made is
// skipped.
void makePageControls(const Page& page, PageControls& controls);

} // namespace pagelayout
