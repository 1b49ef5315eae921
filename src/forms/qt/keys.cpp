/*
 * Translates Qt key codes, modifiers and mouse buttons into the numbers the forms model takes, by
 * pure lookups with no state. virtualKeyOf tries the number-pad table first when the keypad
 * modifier is set, then the letter, digit and function-key ranges, then a fixed switch.
 * shiftBitsOf and buttonsOf or together one bit per held modifier or button, and buttonOf maps a
 * single button.
 */
#include "forms/qt/keys.h"

#include "forms/types.h"

namespace forms::qt {

namespace {

// Number-pad code of a key pressed on the keypad: digits run from 96, so Key_7 gives 96 + 7 = 103.
// Any other key gives 0, and the caller falls back to the general mapping, so a keypad Enter still
// becomes vbKeyReturn.
int keypadKey(int k) {
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return 96 + (k - Qt::Key_0);
    switch (k) {
    case Qt::Key_Asterisk:
        return 106;
    case Qt::Key_Plus:
        return 107;
    case Qt::Key_Minus:
        return 109;
    case Qt::Key_Period:
        return 110;
    case Qt::Key_Slash:
        return 111;
    default:
        return 0;
    }
}

} // namespace

int virtualKeyOf(int k, Qt::KeyboardModifiers modifiers) {
    // The keypad check must come first because one Qt key stands for two keys: Key_Asterisk gives
    // 106 from the keypad but '8' from the main keyboard, and Key_Plus gives 107 against 187.
    if (modifiers & Qt::KeypadModifier) {
        if (int code = keypadKey(k)) return code;
    }
    // These ranges rely on Qt's letter, digit and F-key codes being consecutive: Key_C gives 'A' +
    // 2 = 'C', and Key_F3 gives vbKeyF1 + 2.
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return vbKeyF1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace:
        return vbKeyBack;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab, so both give the Tab code.
    case Qt::Key_Backtab:
        return vbKeyTab;
    case Qt::Key_Clear:
        return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vbKeyReturn;
    case Qt::Key_Shift:
        return vbKeyShift;
    case Qt::Key_Control:
        return vbKeyControl;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        return vbKeyMenu;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return vbKeyEscape;
    case Qt::Key_Space:
        return vbKeySpace;
    case Qt::Key_PageUp:
        return vbKeyPageUp;
    case Qt::Key_PageDown:
        return vbKeyPageDown;
    case Qt::Key_End:
        return vbKeyEnd;
    case Qt::Key_Home:
        return vbKeyHome;
    case Qt::Key_Left:
        return vbKeyLeft;
    case Qt::Key_Up:
        return vbKeyUp;
    case Qt::Key_Right:
        return vbKeyRight;
    case Qt::Key_Down:
        return vbKeyDown;
    case Qt::Key_Print:
        return 44;
    case Qt::Key_Insert:
        return vbKeyInsert;
    case Qt::Key_Delete:
        return vbKeyDelete;
    case Qt::Key_Meta:
        return 91;
    case Qt::Key_Menu:
        return 93;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    // Shifted digits of the US layout keep the digit key's code.
    case Qt::Key_ParenRight:
        return '0';
    case Qt::Key_Exclam:
        return '1';
    case Qt::Key_At:
        return '2';
    case Qt::Key_NumberSign:
        return '3';
    case Qt::Key_Dollar:
        return '4';
    case Qt::Key_Percent:
        return '5';
    case Qt::Key_AsciiCircum:
        return '6';
    case Qt::Key_Ampersand:
        return '7';
    case Qt::Key_Asterisk:
        return '8';
    case Qt::Key_ParenLeft:
        return '9';
    // Punctuation keys (the OEM codes of the US layout), plain and shifted.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return 186;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return 222;
    // Any other key, such as a non-US letter or a media key, gives 0.
    default:
        return 0;
    }
}

// Meta and the keypad flag add no bit, so Shift+Alt gives 1 | 4 = 5.
int shiftBitsOf(Qt::KeyboardModifiers m) {
    int bits = 0;
    if (m & Qt::ShiftModifier) bits |= vbShiftMask;
    if (m & Qt::ControlModifier) bits |= vbCtrlMask;
    if (m & Qt::AltModifier) bits |= vbAltMask;
    return bits;
}

// Only the three classic buttons have a number; back, forward and other extra buttons give 0.
int buttonOf(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return vbLeftButton;
    case Qt::RightButton:
        return vbRightButton;
    case Qt::MiddleButton:
        return vbMiddleButton;
    default:
        return 0;
    }
}

// Held buttons combine bit by bit, so left plus middle gives 1 | 4 = 5; extra buttons are dropped.
int buttonsOf(Qt::MouseButtons b) {
    int bits = 0;
    if (b & Qt::LeftButton) bits |= vbLeftButton;
    if (b & Qt::RightButton) bits |= vbRightButton;
    if (b & Qt::MiddleButton) bits |= vbMiddleButton;
    return bits;
}

} // namespace forms::qt
