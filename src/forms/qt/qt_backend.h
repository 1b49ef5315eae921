// The Qt 6 Widgets backend: the forms model shown in real windows.
//
// - Each window is a top-level widget (borderless for BorderStyle 0, a tool window when it stays off the
//   taskbar, on top of others when topmost, translucent when layered); its client area is a surface that
//   paints the window's background, its picture and its windowless controls. Windowed controls are real
//   widgets above them. The model is the truth: every widget only reflects it.
// - Input: presses, releases, moves and double clicks become Application::input() calls on the control
//   under the pointer (Form::hitTest inside surfaces), in twips; keys become virtual-key codes and key
//   ascii; text typed into boxes is edited by the model; input-method text arrives as key ascii of the
//   composed characters.
// - The clock is QtClock; modals are Qt dialogs run in a nested event loop, speaking the language of the
//   locale the program runs in where Qt has translations for it; text is measured with the real fonts
//   (FontBook), with Linux faces standing in for the design's fonts.
// A QApplication must exist before the backend is made and outlive it.
#pragma once

#include "forms/backend.h"
#include "forms/qt/fonts.h"
#include "forms/qt/qt_clock.h"

#include <QHash>
#include <QObject>
#include <QPoint>
#include <exception>
#include <functional>
#include <memory>

class QKeyEvent;
class QLocale;
class QTranslator;
class QInputMethodEvent;
class QWidget;

namespace forms::qt {

class ControlView;
class InputFilter;

class QtBackend final : public Backend {
public:
    QtBackend();
    ~QtBackend() override;
    QtBackend(const QtBackend&) = delete;
    QtBackend& operator=(const QtBackend&) = delete;

    Clock& clock() override { return clock_; }
    ScreenInfo screen() const override;
    void cursorPosition(int& xPx, int& yPx) const override;
    std::unique_ptr<View> createView(Control& control) override;
    TextExtent measureText(const Font& font, TextView text, float wrapWidth) override;
    int messageBox(const MessageBoxRequest& request) override;
    Menu* popupMenu(const PopupMenuRequest& request) override;
    std::optional<Color> colorDialog(Color initial) override;
    std::optional<FontChoice> fontDialog(const FontChoice& initial) override;
    void releaseCapture() override;
    void moveWithMouse(Control& target) override;
    int run(Application& app) override;
    void quit() override;

    // What the Qt application must be told before it is made (called ahead of QApplication's
    // constructor): a desktop that scales by a fraction (120 dpi: 1.25) is scaled by Qt to the nearest
    // whole factor only, and the rest of its dots per inch reach the program as the screen's, which
    // scales its windows itself and rounds every edge to a whole pixel. Scaled by a fraction, Qt would
    // put the edges of neighbouring widgets between pixels, where a frame loses a side to its neighbour.
    static void prepareApplication();

    // Qt's own texts (the captions and buttons of the colour and font dialogs) in the language of
    // `locale`, from the translations installed with Qt: installed on the application while the
    // translator lives. Null when Qt has none for that language; its texts then stay English.
    static std::unique_ptr<QTranslator> translateQtTexts(const QLocale& locale);

    // ---- For the views, the application and tests
    QtClock& qtClock() { return clock_; }
    FontBook& fonts() { return fonts_; }
    double twipsPerPixelX() const { return tppX_; }
    double twipsPerPixelY() const { return tppY_; }
    bool ended() const { return ended_; }

    // The widget that shows a window or a windowed control; nullptr for windowless controls and controls
    // without a view.
    QWidget* widgetOf(const Control& control) const;
    // How many times a window's client area has been painted.
    int paintCount(const Form& form) const;

    // Runs a call into the model from the event loop: the focus follows afterwards, and the end of the
    // program inside a nested loop (a modal opened by a handler) unwinds that loop first and then the
    // handler that opened it.
    void deliver(const std::function<void()>& fn);
    // Gives Qt's keyboard focus to the widget of the control that has the model's focus.
    void syncFocus();

    // Views register every widget that receives input for them.
    void watchWidget(QWidget* widget, ControlView* view);
    void unwatchWidget(QObject* widget);
    ControlView* viewOf(QObject* widget) const;

    // The learner's keys and input-method text on a widget of `view`; true when Qt must not see them.
    bool keyEvent(ControlView& view, QObject* watched, QKeyEvent* event);
    bool inputMethodEvent(ControlView& view, QObject* watched, QInputMethodEvent* event);

private:
    friend class InputFilter;
    bool tabFocus(Form& form, bool backwards);
    // Runs a nested event loop for a modal or a move; rethrows the end of the program caught inside it.
    void afterNestedLoop();
    void refreshScreen();
    QWidget* dialogParent(Form* owner) const;

    QtClock clock_;
    FontBook fonts_;
    Application* app_ = nullptr;
    InputFilter* filter_ = nullptr;
    QHash<QObject*, ControlView*> views_;
    double tppX_ = 15;
    double tppY_ = 15;
    bool ended_ = false;
    std::exception_ptr pending_;
    QPoint lastPressGlobal_; // where the press that a move follows began
    std::unique_ptr<QTranslator> qtTexts_;
};

} // namespace forms::qt
