// Small value types and constants of the forms toolkit: fonts, pictures, colours, event arguments and
// the constants the windows' code uses (mouse buttons, shift bits, key codes, message box styles).
#pragma once

#include "forms/value.h"
#include "runtime/convert.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

namespace forms {

using rt::Color;

// ---- Colours. System colours stay symbolic: the backend resolves them when it paints.
inline constexpr Color vbScrollBars = rt::systemColor(0x00);
inline constexpr Color vbDesktop = rt::systemColor(0x01);
inline constexpr Color vbWindowBackground = rt::systemColor(0x05);
inline constexpr Color vbWindowFrame = rt::systemColor(0x06);
inline constexpr Color vbWindowText = rt::systemColor(0x08);
inline constexpr Color vbHighlight = rt::systemColor(0x0D);
inline constexpr Color vbHighlightText = rt::systemColor(0x0E);
inline constexpr Color vbButtonFace = rt::systemColor(0x0F);
inline constexpr Color vbGrayText = rt::systemColor(0x11);
inline constexpr Color vbButtonText = rt::systemColor(0x12);
inline constexpr Color vbInfoText = rt::systemColor(0x17);
inline constexpr Color vbInfoBackground = rt::systemColor(0x18);

// A colour a property accepts: an RGB value up to &HFFFFFF or a system colour index up to &H18.
constexpr bool isValidColor(Color c) {
    return rt::isSystemColor(c) ? (c & 0x7FFFFFFFu) <= 0x18u : c <= 0xFFFFFFu;
}

// ---- Mouse: buttons and shift bits as the mouse and key events pass them.
inline constexpr int vbLeftButton = 1;
inline constexpr int vbRightButton = 2;
inline constexpr int vbMiddleButton = 4;
inline constexpr int vbShiftMask = 1;
inline constexpr int vbCtrlMask = 2;
inline constexpr int vbAltMask = 4;

// ---- Mouse pointers (the MousePointer property); 99 shows the control's MouseIcon.
inline constexpr int vbDefault = 0;
inline constexpr int vbArrow = 1;
inline constexpr int vbCrosshair = 2;
inline constexpr int vbIbeam = 3;
inline constexpr int vbHourglass = 11;
inline constexpr int vbNoDrop = 12;
inline constexpr int vbArrowQuestion = 14;
inline constexpr int vbSizeAll = 15;
inline constexpr int vbCustom = 99;

// ---- Virtual-key codes used by the windows.
inline constexpr int vbKeyBack = 8;
inline constexpr int vbKeyTab = 9;
inline constexpr int vbKeyReturn = 13;
inline constexpr int vbKeyShift = 16;
inline constexpr int vbKeyControl = 17;
inline constexpr int vbKeyMenu = 18;
inline constexpr int vbKeyEscape = 27;
inline constexpr int vbKeySpace = 32;
inline constexpr int vbKeyPageUp = 33;
inline constexpr int vbKeyPageDown = 34;
inline constexpr int vbKeyEnd = 35;
inline constexpr int vbKeyHome = 36;
inline constexpr int vbKeyLeft = 37;
inline constexpr int vbKeyUp = 38;
inline constexpr int vbKeyRight = 39;
inline constexpr int vbKeyDown = 40;
inline constexpr int vbKeyInsert = 45;
inline constexpr int vbKeyDelete = 46;
inline constexpr int vbKeyF1 = 112; // F2 ... F12 follow: vbKeyF1 + n - 1
inline constexpr int vbKeyF12 = 123;
// The key code an input method reports for a character it composes (every non-ASCII character typed).
inline constexpr int vbKeyProcessKey = 229;

// ---- Message boxes: buttons, icons, default button, and the answers.
inline constexpr int vbOKOnly = 0;
inline constexpr int vbOKCancel = 1;
inline constexpr int vbAbortRetryIgnore = 2;
inline constexpr int vbYesNoCancel = 3;
inline constexpr int vbYesNo = 4;
inline constexpr int vbRetryCancel = 5;
inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;
inline constexpr int vbDefaultButton1 = 0;
inline constexpr int vbDefaultButton2 = 256;
inline constexpr int vbDefaultButton3 = 512;

inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbAbort = 3;
inline constexpr int vbRetry = 4;
inline constexpr int vbIgnore = 5;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

// ---- Window constants.
inline constexpr int vbNormal = 0;
inline constexpr int vbMinimized = 1;
inline constexpr int vbMaximized = 2;
inline constexpr int vbStartUpManual = 0;
inline constexpr int vbStartUpScreen = 2;
inline constexpr int vbStartUpWindowsDefault = 3;
// How Show opens a window. The program opens every window modeless; a modal Show is refused.
inline constexpr int vbModeless = 0;
inline constexpr int vbModal = 1;
// Why a window unloads (QueryUnload's UnloadMode).
inline constexpr int vbFormControlMenu = 0; // the window system's close (the user or the desktop)
inline constexpr int vbFormCode = 1;        // an Unload by code
inline constexpr int vbFormOwner = 5;       // the window's owner is unloading

// ---- Check box values.
inline constexpr int vbUnchecked = 0;
inline constexpr int vbChecked = 1;
inline constexpr int vbGrayed = 2;

// A font as controls carry it. Sizes are points (single precision); the backend rounds when it draws.
struct Font {
    Text name = u"宋体";
    float size = 9.0f;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;

    friend bool operator==(const Font&, const Font&) = default;
};

// A picture loaded from a file. The model knows the file and its size in pixels (read from the file's
// header); the backend decodes the pixels when it paints. Copies share the data.
class Picture {
public:
    Picture() = default;

    bool empty() const { return !data_; }
    int widthPx() const { return data_ ? data_->widthPx : 0; }
    int heightPx() const { return data_ ? data_->heightPx : 0; }
    // The text the program gave LoadPicture (its own path form), and the file it was resolved to.
    const Text& source() const;
    const std::filesystem::path& file() const;

    // Reads the header of a BMP, GIF or PNG file for its pixel size.
    static Result<Picture> fromFile(const std::filesystem::path& file, Text source);

    friend bool operator==(const Picture& a, const Picture& b) { return a.data_ == b.data_; }

private:
    struct Data {
        Text source;
        std::filesystem::path file;
        int widthPx = 0;
        int heightPx = 0;
    };
    std::shared_ptr<const Data> data_;
};

// Pixel size of a BMP, GIF or PNG image held in `header` (its first bytes, at least 26); nullopt for
// anything else. Exposed for tests.
struct PixelSize {
    int width = 0;
    int height = 0;
};
std::optional<PixelSize> readImageHeader(const unsigned char* header, size_t size);

// The kinds of control the toolkit provides.
enum class ControlKind : uint8_t {
    Form,
    Label,
    TextBox,
    PictureBox,
    Frame,
    Image,
    CommandButton,
    CheckBox,
    OptionButton,
    ListBox,
    ComboBox,
    Line,
    Shape,
    HScrollBar,
    VScrollBar,
    Timer,
    Menu,
    RichTextBox,
    CommonDialog,
};

// Windowed controls are native views of their own and cover every windowless control (Label, Image,
// Line, Shape) of the same container.
constexpr bool isWindowedKind(ControlKind k) {
    switch (k) {
    case ControlKind::Form:
    case ControlKind::TextBox:
    case ControlKind::PictureBox:
    case ControlKind::Frame:
    case ControlKind::CommandButton:
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
    case ControlKind::ListBox:
    case ControlKind::ComboBox:
    case ControlKind::HScrollBar:
    case ControlKind::VScrollBar:
    case ControlKind::RichTextBox:
        return true;
    default:
        return false;
    }
}

// Controls that are seen on a window (the others are timers, menus and the dialog host).
constexpr bool isVisualKind(ControlKind k) {
    return k != ControlKind::Timer && k != ControlKind::Menu && k != ControlKind::CommonDialog;
}

// The events of the toolkit.
enum class Event : uint8_t {
    Click,
    DblClick,
    MouseDown,
    MouseUp,
    MouseMove,
    KeyDown,
    KeyUp,
    KeyPress,
    Change,
    GotFocus,
    LostFocus,
    Scroll,
    Resize,
    Timer,
    Load,
    QueryUnload,
    Unload,
    Activate,
    Deactivate,
    MouseWheel,
    Count
};

// Arguments of every event; each handler signature takes the fields that belong to its event. Fields
// passed by reference to handlers (keyCode, keyAscii, cancel) are read back after the handler.
struct EventArgs {
    int index = -1; // array index of the control (-1 outside an array)
    int button = 0; // mouse events: 1 left, 2 right, 4 middle
    int shift = 0;  // mouse and key events: 1 shift, 2 ctrl, 4 alt
    float x = 0;    // mouse events: position in the control's twips
    float y = 0;
    int notches = 0;    // MouseWheel: whole notches turned, positive away from the learner
    int keyCode = 0;    // KeyDown / KeyUp; 0 after the handler swallows the key
    int keyAscii = 0;   // KeyPress; 0 after the handler swallows the key
    int cancel = 0;     // QueryUnload / Unload: non-zero keeps the window
    int unloadMode = 0; // QueryUnload
};

using Handler = std::function<void(EventArgs&)>;

struct HandlerTable {
    std::array<Handler, static_cast<size_t>(Event::Count)> slots;
    Handler& operator[](Event e) { return slots[static_cast<size_t>(e)]; }
    const Handler& operator[](Event e) const { return slots[static_cast<size_t>(e)]; }
};

// What changed on a control, so that a backend view redraws only that.
enum class Aspect : uint8_t {
    Geometry,    // Left, Top, Width, Height, line end points
    Visible,     // Visible (for a window: shown or hidden)
    Enabled,     // Enabled
    Contents,    // Caption, Text, SelStart/SelLength, ToolTipText
    Colors,      // ForeColor, BackColor, BorderColor, FillColor, BackStyle
    Font,        // any font property
    Picture,     // Picture, Stretch, MouseIcon, MousePointer
    Style,       // border, alignment, multi-line, password char, shape, window style, topmost, alpha
    Items,       // list contents
    Value,       // check/option/scroll value, list selection, checked menu item
    ZOrder,      // stacking among siblings
    Parent,      // container changed
    WindowState, // minimised / maximised / normal
    Owner        // the window that owns this one (Form::owner) changed
};

// A backend's reflection of one control or window. The model calls update() after every change of the
// control's properties; it never calls it from inside a backend call.
class View {
public:
    virtual ~View() = default;
    virtual void update(Aspect aspect) = 0;
};

} // namespace forms
