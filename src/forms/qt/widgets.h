// The Qt widgets of the backend's own: surfaces (a window's client area, a picture box, a frame), which
// paint their windowless controls, and the owner-drawn push button. Each knows the view that feeds it;
// a view going away detaches it before the widget is deleted later, so a widget never reaches a control
// that is gone.
#pragma once

#include <QWidget>

namespace forms::qt {

class SurfaceView;
class FormView;
class ButtonView;

// A widget whose client area shows its control's background and paints the windowless controls inside
// it, bottom to top.
class SurfaceWidget : public QWidget {
public:
    SurfaceWidget(SurfaceView* view, QWidget* parent);
    void detach() { view_ = nullptr; }
    SurfaceView* view() const { return view_; }

    // Asks for a repaint of one area; many small areas before the next paint become one full repaint
    // (a page of word labels laid out at once).
    void invalidate(const QRect& area);
    // Number of paints so far (benchmarks, tests).
    int paints() const { return paints_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    SurfaceView* view_;

private:
    int partials_ = 0;
    bool fullPending_ = false;
    int paints_ = 0;
};

// A window: a surface that is a top-level widget and reports what the window system does to it.
class FormWidget final : public SurfaceWidget {
public:
    FormWidget(FormView* view);
    void detachForm() {
        form_ = nullptr;
        detach();
    }
    // Set while the view itself moves, sizes or shows the window: the window system's echo of a change
    // the model made is not reported back.
    bool applying = false;

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    FormView* form_;
};

// The owner-drawn push button: a caption or a picture, raised, sunken while pressed, and a disabled look.
class ButtonWidget final : public QWidget {
public:
    ButtonWidget(ButtonView* view, QWidget* parent);
    void detach() { view_ = nullptr; }
    void setPressed(bool pressed);
    bool pressed() const { return pressed_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ButtonView* view_;
    bool pressed_ = false;
};

} // namespace forms::qt
