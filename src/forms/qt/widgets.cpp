/*
 * Qt widgets that pass painting and window-system events on to their view objects. SurfaceWidget
 * gathers repaint requests and hands each exposed rectangle to its SurfaceView. FormWidget, its
 * top-level subclass, does not close on its own: it ignores the close and reports close, move,
 * resize, window-state and activation to its FormView. ButtonWidget keeps a pressed flag and
 * paints through its ButtonView. Each widget checks its view pointer before every call, so once
 * detach() has cleared it the widget stays inert.
 */
#include "forms/qt/widgets.h"

#include "forms/qt/views.h"

#include <QCloseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace forms::qt {

// ---------------------------------------------------------------------------- SurfaceWidget

SurfaceWidget::SurfaceWidget(SurfaceView* view, QWidget* parent) : QWidget(parent), view_(view) {
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    // Qt does not clear the area before paintEvent, so the view's paint must cover every pixel of
    // the rectangle it is given.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SurfaceWidget::invalidate(const QRect& area) {
    if (fullPending_ || area.isEmpty()) return;
    // The 33rd partial area since the last paint becomes one whole-widget update. Every later call
    // then returns at once, until paintEvent clears fullPending_.
    if (++partials_ > 32) {
        fullPending_ = true;
        update();
        return;
    }
    update(area);
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
    // Both counters are reset here, so the next batch of invalidations starts counting from zero.
    partials_ = 0;
    fullPending_ = false;
    ++paints_;
    if (view_) view_->paint(this, event->rect());
}

// ---------------------------------------------------------------------------- FormWidget

FormWidget::FormWidget(FormView* view) : SurfaceWidget(view, nullptr), form_(view) {
    // Closing never deletes this widget and never counts toward quitting the application; the
    // model owns both decisions.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, false);
}

void FormWidget::closeEvent(QCloseEvent* event) {
    // The model decides whether the window goes (QueryUnload may cancel); it hides or destroys the
    // widget itself.
    event->ignore();
    if (form_) form_->closeRequested();
}

void FormWidget::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // A move caused by the view itself, while applying is set, is not reported back.
    if (form_ && !applying) form_->moved();
}

void FormWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (form_ && !applying) form_->resized();
}

void FormWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && form_ && !applying) form_->stateChanged();
}

bool FormWidget::event(QEvent* event) {
    // The base class handles the event first and its result is returned unchanged. Activation is
    // reported even while applying is set.
    const bool done = SurfaceWidget::event(event);
    if (event->type() == QEvent::WindowActivate && form_) form_->activated();
    return done;
}

// ---------------------------------------------------------------------------- ButtonWidget

ButtonWidget::ButtonWidget(ButtonView* view, QWidget* parent) : QWidget(parent), view_(view) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void ButtonWidget::setPressed(bool pressed) {
    // Setting the same state twice causes no repaint.
    if (pressed_ == pressed) return;
    pressed_ = pressed;
    update();
}

void ButtonWidget::paintEvent(QPaintEvent*) {
    if (!view_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    view_->paint(this, p);
}

} // namespace forms::qt
