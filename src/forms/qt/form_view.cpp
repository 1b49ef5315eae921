// Windows: a top-level widget whose flags, place, size, state and opacity follow the model, and whose
// moves, resizes, state changes and close requests by the window system go back to it. An owned window's
// widget is a child window of its owner's widget, so that the window system keeps it above its owner
// (a transient window).

#include "forms/qt/look.h"
#include "forms/qt/qt_backend.h"
#include "forms/qt/views.h"
#include "forms/qt/widgets.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTimer>

namespace forms::qt {

FormView::FormView(QtBackend& backend, Form& form) : SurfaceView(backend, form) {
    adopt(new FormWidget(this));
}

FormView::~FormView() {
    FormWidget* w = formWidget();
    if (!w) return;
    w->detachForm();
    // The model lets go of its owned windows before it drops this view; should one still hang on this
    // widget, it becomes a top-level window again rather than being deleted with this one.
    const auto children = w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* widget : children) {
        auto* child = dynamic_cast<FormWidget*>(widget); // FormWidget has no meta-object of its own
        if (!child) continue;
        const bool visible = child->isVisible();
        child->applying = true;
        child->setParent(nullptr, child->windowFlags());
        if (visible) child->show();
        child->applying = false;
    }
}

FormWidget* FormView::formWidget() const {
    return static_cast<FormWidget*>(widget_.data());
}

FrameMetrics FormView::frame() const {
    return backend_.frameMetrics(form().BorderStyle());
}

void FormView::reflectAll() {
    FormWidget* w = formWidget();
    applyStyle();
    placeGeometry();
    w->setWindowTitle(QString::fromStdU16String(form().Caption()));
    w->setEnabled(form().rawEnabled());
    pictureValid_ = false;
    applyOwner();
    applyVisible();
}

void FormView::update(Aspect aspect) {
    FormWidget* w = formWidget();
    if (!w) return;
    switch (aspect) {
    case Aspect::Geometry:
        placeGeometry();
        break;
    case Aspect::Visible:
    case Aspect::WindowState:
        applyVisible();
        break;
    case Aspect::Style:
        applyStyle();
        placeGeometry();
        break;
    case Aspect::Contents:
        w->setWindowTitle(QString::fromStdU16String(form().Caption()));
        break;
    case Aspect::Owner:
        applyOwner();
        break;
    case Aspect::Enabled:
        w->setEnabled(form().rawEnabled());
        break;
    case Aspect::ZOrder:
        if (w->isVisible()) w->raise();
        break;
    case Aspect::Picture:
        pictureValid_ = false;
        w->update();
        break;
    case Aspect::Colors:
    case Aspect::Font:
        w->update();
        break;
    default:
        break;
    }
}

void FormView::applyStyle() {
    FormWidget* w = formWidget();
    Form& f = form();
    const int border = f.BorderStyle();
    Qt::WindowFlags flags = f.ShowInTaskbar() ? Qt::Window : Qt::Tool;
    if (border == 0) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (f.ControlBox()) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (f.MinButton()) flags |= Qt::WindowMinimizeButtonHint;
            if (f.MaxButton() && (border == 2 || border == 5)) flags |= Qt::WindowMaximizeButtonHint;
        }
    }
    if (f.Topmost()) flags |= Qt::WindowStaysOnTopHint;
    if (w->windowFlags() != flags) {
        const bool visible = w->isVisible();
        w->applying = true;
        w->setWindowFlags(flags); // hides the window
        if (visible) w->show();
        w->applying = false;
    }
    // A layered window's opacity, where the window system can show it; elsewhere it stays opaque.
    if (showsWindowOpacity(QGuiApplication::platformName()))
        w->setWindowOpacity(f.Layered() ? f.Alpha() / 255.0 : 1.0);
}

void FormView::placeGeometry() {
    FormWidget* w = formWidget();
    if (w->isMaximized() || w->isMinimized()) return; // the window system places those
    Form& f = form();
    const PixelScale sc = scale();
    const FrameMetrics m = frame();
    const int clientWidth = std::max(1, sc.x(f.rawWidth()) - m.left - m.right);
    const int clientHeight = std::max(1, sc.y(f.rawHeight()) - m.top - m.bottom);
    const int border = f.BorderStyle();
    w->applying = true;
    w->move(sc.x(f.rawLeft()), sc.y(f.rawTop()));
    if (border == 1 || border == 3 || border == 4) {
        w->setFixedSize(clientWidth, clientHeight); // the learner cannot resize a fixed border
    } else {
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        w->resize(clientWidth, clientHeight);
    }
    w->applying = false;
}

QWidget* FormView::ownerWidget() const {
    const Form* owner = form().owner();
    if (!owner || !owner->view()) return nullptr;
    return static_cast<ControlView*>(owner->view())->widget();
}

void FormView::applyOwner() {
    FormWidget* w = formWidget();
    QWidget* owner = ownerWidget();
    if (w->parentWidget() != owner) {
        // A window with a parent widget: Qt makes its native window a transient of the parent's (and
        // makes the parent's native window for that when needed). Reparenting hides the widget; the
        // model's visibility is reflected again below.
        w->applying = true;
        w->setParent(owner, w->windowFlags());
        w->applying = false;
        placeGeometry();
        applyVisible();
    }
}

void FormView::applyVisible(bool queued) {
    FormWidget* w = formWidget();
    Form& f = form();
    if (!f.rawVisible() || f.NeverOnScreen()) {
        if (w->isVisible()) w->hide();
        return;
    }
    // A window made visible while the program's code runs comes on the screen once that code has
    // returned to the event loop, at the place and size the code has given it by then: a window is
    // placed before it is shown (its opener places it after its load has made it visible).
    if (!queued && !w->isVisible() && f.app().inHandler()) {
        if (!showQueued_) {
            showQueued_ = true;
            QtBackend& backend = backend_;
            QTimer::singleShot(0, w, [&backend, w] {
                if (backend.ended()) return;
                if (auto* view = dynamic_cast<FormView*>(backend.viewOf(w))) {
                    view->showQueued_ = false;
                    view->applyVisible(true);
                }
            });
        }
        return;
    }
    w->applying = true;
    switch (f.WindowState()) {
    case vbMinimized:
        if (!w->isMinimized()) w->showMinimized();
        break;
    case vbMaximized:
        if (!w->isMaximized()) w->showMaximized();
        break;
    default:
        if (w->isMinimized() || w->isMaximized())
            w->showNormal();
        else if (!w->isVisible())
            w->show();
        break;
    }
    w->applying = false;
    if (f.WindowState() != vbMinimized) {
        w->raise();
        w->activateWindow();
    }
}

void FormView::paintBackground(QPainter& p, const QRect& r) {
    Form& f = form();
    p.fillRect(r, toQColor(f.rawBackColor()));
    if (!pictureValid_) {
        picture_ = pixmapOf(f.Picture());
        pictureValid_ = true;
    }
    if (!picture_.isNull()) p.drawPixmap(0, 0, picture_);
}

// ---- From the window system

void FormView::closeRequested() {
    Form& f = form();
    if (!f.isLoaded()) return;
    backend_.deliver([&] { f.app().input().closeRequested(f); });
}

void FormView::moved() {
    FormWidget* w = formWidget();
    Form& f = form();
    if (!w || !f.isLoaded() || !w->isVisible() || w->isMinimized()) return;
    const PixelScale sc = scale();
    const QPoint p = w->pos();
    if (p.x() == sc.x(f.rawLeft()) && p.y() == sc.y(f.rawTop())) return; // the echo of the model's own place
    backend_.deliver([&] {
        f.app().input().windowMoved(f, static_cast<float>(p.x() * sc.tppX),
                                    static_cast<float>(p.y() * sc.tppY));
    });
}

void FormView::resized() {
    FormWidget* w = formWidget();
    Form& f = form();
    if (!w || !f.isLoaded() || !w->isVisible() || w->isMinimized()) return;
    const PixelScale sc = scale();
    const FrameMetrics m = frame();
    const int width = w->width() + m.left + m.right;
    const int height = w->height() + m.top + m.bottom;
    if (width == sc.x(f.rawWidth()) && height == sc.y(f.rawHeight())) return;
    backend_.deliver([&] {
        f.app().input().windowResized(f, static_cast<float>(width * sc.tppX),
                                      static_cast<float>(height * sc.tppY));
    });
}

void FormView::stateChanged() {
    FormWidget* w = formWidget();
    Form& f = form();
    if (!w || !f.isLoaded() || !f.rawVisible()) return;
    const int state = w->isMinimized() ? vbMinimized : w->isMaximized() ? vbMaximized : vbNormal;
    if (state == f.WindowState()) return;
    backend_.deliver([&] { f.app().input().windowStateChanged(f, state); });
}

// The window system activated the window: the program's active window and focus follow it. While a
// handler runs (a message box's own loop gives the activation back to its owner) the handler's focus holds.
void FormView::activated() {
    Application& app = form().app();
    if (form().alive() && form().isLoaded() && !app.inHandler()) app.input().windowActivated(form());
    backend_.syncFocus();
}

} // namespace forms::qt
