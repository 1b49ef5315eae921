// The learner's keys and mouse buttons as the forms model takes them: Windows virtual-key codes, the
// shift bits (1 shift, 2 ctrl, 4 alt) and the buttons (1 left, 2 right, 4 middle).
#pragma once

#include <Qt>

namespace forms::qt {

// The virtual-key code of a Qt key (US layout for punctuation; a shifted digit keeps its digit's code);
// keypad reports the number-pad codes. 0 for a key that has none.
int virtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// 1 shift, 2 ctrl, 4 alt.
int shiftBitsOf(Qt::KeyboardModifiers modifiers);

// 1 left, 2 right, 4 middle; 0 for any other button.
int buttonOf(Qt::MouseButton button);
// The same for the buttons held down, or-ed.
int buttonsOf(Qt::MouseButtons buttons);

} // namespace forms::qt
