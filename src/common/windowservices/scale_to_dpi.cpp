/*
 * Scales a window laid out at 96 dpi to the screen's actual dpi. It reads and writes each property
 * through the controls' generic get/set by name. The window itself is scaled first, then each live
 * control in the window's collection, with extra steps chosen by the control's name prefix.
 */
#include "common/windowservices/scale_to_dpi.h"

#include "runtime/convert.h"

namespace common {
namespace {

bool startsWith(rt::TextView name, rt::TextView prefix) {
    // A name shorter than the prefix yields a shorter substring, which compares unequal, so no
    // length check is needed.
    return name.substr(0, prefix.size()) == prefix;
}

// property = property × s, skipped when the control lacks the property or refuses the product.
void multiply(forms::Control& control, rt::TextView property, float s) {
    const auto current = control.get(property);
    if (!current) return;
    // A value that is not a number, such as an empty text, is left untouched.
    const auto n = current.value.toNumber();
    if (!n) return;
    const float product = static_cast<float>(*n) * s;
    control.set(property, forms::Value(product));
}

} // namespace

float ScaleToDpi(forms::Form& window, ShowAfterScaling show) {
    const int dpi = window.screen().dpi();
    if (dpi == 0) return 1.0f;
    // s is twips per pixel divided by 15, so at 96 dpi it is 1440/96/15 = 1, at 120 dpi 12/15 =
    // 0.8, and at 144 dpi 10/15 ≈ 0.667.
    const float s = rt::CSng(1440.0 / dpi / 15.0);
    if (dpi == 96 || s == 1.0f) return s;

    multiply(window, u"Left", s);
    multiply(window, u"Width", s);
    multiply(window, u"Top", s);
    multiply(window, u"Height", s);
    multiply(window, u"FontSize", s);

    for (forms::Control* control : window.controls()) {
        // The collection can still list controls that are no longer alive; reading or writing
        // their properties is avoided.
        if (!control->alive()) continue;
        forms::Control& c = *control;
        multiply(c, u"Left", s);
        multiply(c, u"Width", s);
        multiply(c, u"Top", s);
        multiply(c, u"Height", s);
        const rt::Text& name = c.Name();
        if (startsWith(name, u"Command") || startsWith(name, u"RichTextBox")) {
            multiply(c, u"FontSize", s);
            if (const auto caption = c.get(u"Caption")) c.set(u"Caption", caption.value);
            if (const auto enabled = c.get(u"Enabled"); enabled && enabled.value.toBool() == false) {
                c.set(u"Enabled", forms::Value(true));
                c.set(u"Enabled", forms::Value(false));
            }
        } else {
            multiply(c, u"FontSize", s);
        }
        // This test is independent of the font branch above, so a Line control gets both its font
        // size and its end points multiplied.
        if (startsWith(name, u"Line")) {
            multiply(c, u"X1", s);
            multiply(c, u"X2", s);
            multiply(c, u"Y1", s);
            multiply(c, u"Y2", s);
        }
        if (startsWith(name, u"Image")) {
            c.set(u"Stretch", forms::Value(true));
            c.set(u"Stretch", forms::Value(false));
        }
    }

    if (show == ShowAfterScaling::Yes) window.setVisible(true);
    return s;
}

} // namespace common
