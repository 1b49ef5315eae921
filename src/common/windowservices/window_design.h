// Design helpers shared by the windows: their common font and their picture buttons.
#pragma once

#include "forms/forms.h"

#include <span>

namespace common {

// The windows' labels, boxes and buttons use 新宋体 9 pt unless the design names another font.
template <class C> void useFont(C& control, const char16_t* name = u"新宋体", float size = 9) {
    control.setFontName(name);
    control.setFontSize(size);
}

// A caption of a window's design: at (left, top), sized to its text, on a transparent background, in
// 新宋体 9 pt and `colour` (black unless the design says).
inline forms::Label& designCaption(forms::Label& label, float left, float top, const char16_t* caption,
                                   rt::Color colour = rt::RGB(0, 0, 0)) {
    label.Move(left, top);
    label.setAutoSize(true);
    label.setBackStyle(0);
    useFont(label);
    label.setForeColor(colour);
    label.setCaption(caption);
    return label;
}

// The shell every borderless, skinned window shares: no border, centred on the screen when
// first shown, its size in twips, 新宋体 9 pt, and its background picture "\skin\<window name>.png".
inline void designSkinnedWindow(forms::Form& window, float width, float height) {
    window.setBorderStyle(0);
    window.setStartUpPosition(forms::vbStartUpScreen);
    window.setWidth(width);
    window.setHeight(height);
    useFont(window);
    if (auto picture = window.LoadPicture(u"\\skin\\" + window.Name() + u".png"))
        window.setPicture(picture.value);
}

// A push button of a window's design: place, size, caption and (optionally) a picture file.
struct ButtonDesign {
    forms::CommandButton* button;
    float left, top, width, height;
    const char16_t* caption;
    const char16_t* picture = nullptr;
};

// Places each button in the window's font; a picture that cannot be loaded leaves the button without one.
inline void designButtons(forms::Form& window, std::span<const ButtonDesign> buttons) {
    for (const ButtonDesign& b : buttons) {
        b.button->Move(b.left, b.top, b.width, b.height);
        useFont(*b.button);
        b.button->setCaption(b.caption);
        if (b.picture)
            if (auto picture = window.LoadPicture(b.picture)) b.button->setPicture(picture.value);
    }
}

} // namespace common
