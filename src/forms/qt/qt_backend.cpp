#include "forms/qt/qt_backend.h"

#include "forms/qt/keys.h"
#include "forms/qt/views.h"
#include "forms/qt/widgets.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QScreen>
#include <QToolTip>
#include <QTranslator>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace forms::qt {

// Every widget of a view reports the learner's input through this filter.
class InputFilter final : public QObject {
public:
    explicit InputFilter(QtBackend& backend) : backend_(backend) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        ControlView* view = backend_.viewOf(watched);
        if (!view || backend_.ended()) return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return mouse(*view, watched, static_cast<QMouseEvent*>(event));
        case QEvent::Wheel:
            return wheel(*view, watched, static_cast<QWheelEvent*>(event));
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // Keys go to one widget first; what it leaves Qt hands to its parents, which belong to the
            // same window and must not report the key a second time.
            if (!isKeyTarget(watched)) return true;
            return backend_.keyEvent(*view, watched, static_cast<QKeyEvent*>(event));
        case QEvent::InputMethod:
            if (!isKeyTarget(watched)) return true;
            return backend_.inputMethodEvent(*view, watched, static_cast<QInputMethodEvent*>(event));
        case QEvent::ToolTip: {
            if (!dynamic_cast<SurfaceView*>(view)) return false;
            auto* help = static_cast<QHelpEvent*>(event);
            const QString tip = view->toolTipAt(watched, help->pos());
            if (tip.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), tip, qobject_cast<QWidget*>(watched));
            return true;
        }
        default:
            return false;
        }
    }

private:
    // Whether `watched` is the one widget that reports a key: the nearest watched widget at or above the
    // widget Qt hands the key to first (the keyboard grabber, else the focus widget of the key's window,
    // else that window). That is so also while no widget holds Qt's focus (another window without a
    // focus widget is active): the key still goes to the remembered focus widget of its window and, left
    // alone there, on to each of its parents.
    bool isKeyTarget(QObject* watched) const {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return false;
        QWidget* window = widget->window();
        QWidget* first = QWidget::keyboardGrabber();
        if (!first || first->window() != window)
            first = window->focusWidget() ? window->focusWidget() : window;
        for (QWidget* w = first; w; w = w->isWindow() ? nullptr : w->parentWidget())
            if (backend_.viewOf(w)) return w == widget;
        return false;
    }

    bool mouse(ControlView& view, QObject* watched, QMouseEvent* e) {
        const QPoint pos = e->position().toPoint();
        if (e->type() == QEvent::MouseMove) view.hover(watched, pos);
        Control* target = nullptr;
        float x = 0, y = 0;
        if (!view.locate(watched, pos, target, x, y) || !target) return !view.qtSeesMouse();
        const int shift = shiftBitsOf(e->modifiers());
        QPointer<QObject> alive(watched);
        Input& in = target->app().input();
        switch (e->type()) {
        case QEvent::MouseButtonPress: {
            const int button = buttonOf(e->button());
            if (!button) return true;
            backend_.lastPressGlobal_ = e->globalPosition().toPoint();
            view.pressFeedback(button == vbLeftButton);
            backend_.deliver([&] { in.mouseDown(*target, button, shift, x, y); });
            break;
        }
        case QEvent::MouseButtonDblClick: {
            const int button = buttonOf(e->button());
            if (!button) return true;
            view.pressFeedback(button == vbLeftButton);
            backend_.deliver([&] { in.doubleClick(*target, button, shift, x, y); });
            break;
        }
        case QEvent::MouseButtonRelease: {
            const int button = buttonOf(e->button());
            if (!button) return true;
            view.pressFeedback(false);
            backend_.deliver([&] { in.mouseUp(*target, button, shift, x, y); });
            break;
        }
        default: {
            const int buttons = buttonsOf(e->buttons());
            backend_.deliver([&] { in.mouseMove(*target, buttons, shift, x, y); });
            break;
        }
        }
        // A handler may have closed the window: its widgets no longer see the event.
        if (!alive || !backend_.viewOf(watched)) return true;
        return !view.qtSeesMouse();
    }

    // A turn of the wheel reaches the model in whole notches (120 eighths of a degree each); the rest of
    // a fine turn (a touchpad's) waits for the next turn the same way. Boxes and lists that Qt scrolls
    // itself keep the wheel; what they leave comes back here from their container.
    bool wheel(ControlView& view, QObject* watched, QWheelEvent* e) {
        if (view.qtSeesMouse()) return false;
        Control* target = nullptr;
        float x = 0, y = 0;
        if (!view.locate(watched, e->position().toPoint(), target, x, y) || !target) return true;
        const int angle = e->angleDelta().y();
        if ((angle > 0 && wheelRest_ < 0) || (angle < 0 && wheelRest_ > 0)) wheelRest_ = 0;
        wheelRest_ += angle;
        const int notches = wheelRest_ / 120;
        wheelRest_ -= notches * 120;
        if (notches == 0) return true;
        const int shift = shiftBitsOf(e->modifiers());
        Input& in = target->app().input();
        backend_.deliver([&] { in.mouseWheel(*target, notches, shift); });
        return true;
    }

    QtBackend& backend_;
    int wheelRest_ = 0;
};

// ============================================================================ QtBackend

QtBackend::QtBackend() : filter_(new InputFilter(*this)) {
    QApplication::setQuitOnLastWindowClosed(false);
    qtTexts_ = translateQtTexts(QLocale::system());
    clock_.setRunner([this](const std::function<void()>& fn) { deliver(fn); });
    refreshScreen();
    if (QScreen* s = QGuiApplication::primaryScreen())
        QObject::connect(s, &QScreen::logicalDotsPerInchChanged, filter_, [this] { refreshScreen(); });
}

QtBackend::~QtBackend() {
    delete filter_;
}

void QtBackend::prepareApplication() {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
}

void QtBackend::refreshScreen() {
    const ScreenInfo info = screen();
    tppX_ = info.dpiX > 0 ? 1440.0 / info.dpiX : 15.0;
    tppY_ = info.dpiY > 0 ? 1440.0 / info.dpiY : 15.0;
    fonts_.setDpi(info.dpiY);
}

ScreenInfo QtBackend::screen() const {
    ScreenInfo info;
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return info;
    info.dpiX = qRound(s->logicalDotsPerInchX());
    info.dpiY = qRound(s->logicalDotsPerInchY());
    const QRect g = s->geometry();
    info.widthPx = g.width();
    info.heightPx = g.height();
    const QRect a = s->availableGeometry();
    info.workLeftPx = a.left();
    info.workTopPx = a.top();
    info.workRightPx = a.left() + a.width();
    info.workBottomPx = a.top() + a.height();
    return info;
}

void QtBackend::cursorPosition(int& xPx, int& yPx) const {
    const QPoint p = QCursor::pos();
    xPx = p.x();
    yPx = p.y();
}

std::unique_ptr<View> QtBackend::createView(Control& control) {
    if (!app_) app_ = &control.app();
    switch (control.kind()) {
    case ControlKind::Form:
        return std::make_unique<FormView>(*this, static_cast<Form&>(control));
    case ControlKind::Label:
    case ControlKind::Image:
    case ControlKind::Line:
    case ControlKind::Shape:
        return std::make_unique<WindowlessView>(*this, control);
    case ControlKind::PictureBox:
    case ControlKind::Frame:
        return std::make_unique<ContainerView>(*this, control);
    case ControlKind::CommandButton:
        return std::make_unique<ButtonView>(*this, static_cast<CommandButton&>(control));
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
        return std::make_unique<CheckView>(*this, control);
    case ControlKind::ListBox:
        return std::make_unique<ListView>(*this, static_cast<ListBox&>(control));
    case ControlKind::ComboBox:
        return std::make_unique<ComboView>(*this, static_cast<ComboBox&>(control));
    case ControlKind::HScrollBar:
    case ControlKind::VScrollBar:
        return std::make_unique<ScrollView>(*this, static_cast<ScrollBar&>(control));
    case ControlKind::TextBox:
    case ControlKind::RichTextBox:
        return std::make_unique<EditView>(*this, static_cast<EditControl&>(control));
    case ControlKind::Timer:
    case ControlKind::Menu:
    case ControlKind::CommonDialog:
        return nullptr;
    }
    return nullptr;
}

TextExtent QtBackend::measureText(const Font& font, TextView text, float wrapWidth) {
    const QFont& q = fonts_.font(font);
    const double wrapPx = wrapWidth > 0 ? wrapWidth / tppX_ : 0;
    const FontBook::Layout lay = FontBook::layout(font, q, text, wrapPx);
    const double lines = static_cast<double>(std::max<size_t>(1, lay.lines.size()));
    // Whole pixels, as the classic font system measures.
    return {static_cast<float>(std::ceil(lay.widthPx - 1e-6) * tppX_),
            static_cast<float>(lines * lay.lineHeightPx * tppY_)};
}

QWidget* QtBackend::widgetOf(const Control& control) const {
    if (!control.view()) return nullptr;
    return static_cast<ControlView*>(control.view())->widget();
}

int QtBackend::paintCount(const Form& form) const {
    auto* s = qobject_cast<QWidget*>(widgetOf(form));
    return s ? static_cast<SurfaceWidget*>(s)->paints() : 0;
}

// ---- Widgets and their views

void QtBackend::watchWidget(QWidget* widget, ControlView* view) {
    views_.insert(widget, view);
    widget->installEventFilter(filter_);
}

void QtBackend::unwatchWidget(QObject* widget) {
    if (!widget) return;
    views_.remove(widget);
    widget->removeEventFilter(filter_);
}

ControlView* QtBackend::viewOf(QObject* widget) const {
    return views_.value(widget, nullptr);
}

// ---- Calls into the model

void QtBackend::deliver(const std::function<void()>& fn) {
    try {
        fn();
    } catch (...) {
        // Only the end of the program unwinds out of the model's event boundaries, and only while a
        // handler opened a nested loop: the loop ends (quit() left every loop) and afterNestedLoop()
        // carries the unwinding on from the frame that opened it.
        if (!pending_) pending_ = std::current_exception();
        QCoreApplication::exit(0);
        return;
    }
    syncFocus();
}

void QtBackend::afterNestedLoop() {
    if (pending_) {
        std::exception_ptr e = pending_;
        pending_ = nullptr;
        std::rethrow_exception(e);
    }
}

void QtBackend::syncFocus() {
    if (!app_ || ended_) return;
    QWidget* target = nullptr;
    if (Control* f = app_->focus(); f && f->alive() && f->view())
        target = static_cast<ControlView*>(f->view())->focusWidget();
    // Qt gives the focus to the end of a widget's proxy chain (an editable combo box holds it for its
    // line edit). Taking the focus away and back would make the editor drop the learner's selection.
    while (target && target->focusProxy())
        target = target->focusProxy();
    QWidget* current = QApplication::focusWidget();
    if (current == target) return;
    // Qt's own focus (a window that just became active focuses its first widget) never overrides the
    // model's.
    if (current && viewOf(current) && current != target) {
        if (!target || current->window() == target->window()) current->clearFocus();
    }
    if (target && target->isVisible() && target->window()->isActiveWindow())
        target->setFocus(Qt::OtherFocusReason);
}

bool QtBackend::tabFocus(Form& form, bool backwards) {
    std::vector<std::pair<int, Control*>> order;
    for (Control* c : form.controls()) {
        if (!c->canTakeFocus() || !c->visibleOnScreen() || !c->enabledInWindow()) continue;
        const auto stop = c->get(u"TabStop");
        if (stop.isOk() && !stop.value.toBool().value_or(true)) continue;
        const auto index = c->get(u"TabIndex");
        order.emplace_back(index.isOk() ? static_cast<int>(index.value.toNumber().value_or(0)) : 0, c);
    }
    if (order.size() < 2) return false;
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Control* focus = form.app().focus();
    size_t at = order.size();
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i].second == focus) at = i;
    size_t next = 0;
    if (at == order.size())
        next = backwards ? order.size() - 1 : 0;
    else
        next = backwards ? (at + order.size() - 1) % order.size() : (at + 1) % order.size();
    Control* c = order[next].second;
    deliver([&] { c->SetFocus(); });
    return true;
}

bool QtBackend::keyEvent(ControlView& view, QObject* watched, QKeyEvent* e) {
    Control& control = view.control();
    if (!control.alive() || !control.form().isLoaded()) return true;
    Form& form = control.form();
    Input& in = form.app().input();
    const int vk = virtualKeyOf(e->key(), e->modifiers());
    const int shift = shiftBitsOf(e->modifiers());
    QPointer<QObject> alive(watched);

    if (e->type() == QEvent::KeyRelease) {
        // Auto-repeat sends only further key downs, as the design's window system does.
        if (e->isAutoRepeat()) return !view.qtSeesKeys();
        if (vk) deliver([&] { in.keyUp(form, vk, shift); });
        return !alive || !viewOf(watched) || !view.qtSeesKeys();
    }

    const bool plainTab = (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) &&
                          !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (plainTab && tabFocus(form, e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier)))
        return true;

    if (vk) deliver([&] { in.keyDown(form, vk, shift); });
    if (!alive || !viewOf(watched) || !form.isLoaded()) return true;

    const QString text = e->text();
    bool typedByModel = false;
    if (!text.isEmpty()) {
        const char16_t first = text[0].unicode();
        const bool command = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        typedByModel =
            view.editsText() && !command && ((first >= 32 && first != 127) || first == 8 || first == 13);
        for (QChar c : text) {
            int ascii = c.unicode();
            // Ctrl with a letter types that letter's control character, as on the design's window
            // system (Ctrl+A is 1), whatever text the platform reports: a box never takes the letter.
            if ((e->modifiers() & Qt::ControlModifier) && !(e->modifiers() & Qt::AltModifier) &&
                ((ascii >= 'a' && ascii <= 'z') || (ascii >= 'A' && ascii <= 'Z')))
                ascii &= 0x1F;
            if (ascii == 127) continue; // Delete has no character
            deliver([&] { in.keyPress(form, ascii); });
            if (!alive || !viewOf(watched) || !form.isLoaded()) return true;
        }
    }
    if (typedByModel) return true;
    return !view.qtSeesKeys();
}

bool QtBackend::inputMethodEvent(ControlView& view, QObject* watched, QInputMethodEvent* e) {
    const QString commit = e->commitString();
    if (commit.isEmpty()) return false; // composing: the box shows the preedit text itself
    Control& control = view.control();
    if (!control.alive() || !control.form().isLoaded()) return true;
    Form& form = control.form();
    Input& in = form.app().input();
    QPointer<QObject> alive(watched);
    // Each composed character reaches the model as the key ascii of one key press, between the key code
    // an input method reports.
    deliver([&] { in.keyDown(form, vbKeyProcessKey, 0); });
    for (QChar c : commit) {
        if (!alive || !form.isLoaded()) return true;
        const int ascii = c.unicode();
        deliver([&] { in.keyPress(form, ascii); });
    }
    if (alive && form.isLoaded()) deliver([&] { in.keyUp(form, vbKeyProcessKey, 0); });
    if (!alive || !viewOf(watched)) return true;
    // What the input method still composes stays on screen.
    if (!e->preeditString().isEmpty()) {
        QInputMethodEvent rest(e->preeditString(), e->attributes());
        QCoreApplication::sendEvent(watched, &rest);
    }
    return true;
}

// ---- The event loop

int QtBackend::run(Application& app) {
    app_ = &app;
    if (ended_ || app.ended()) return 0;
    syncFocus();
    return QApplication::exec();
}

void QtBackend::quit() {
    if (ended_) return;
    ended_ = true;
    clock_.setRunner([](const std::function<void()>&) {});
    for (auto it = views_.cbegin(); it != views_.cend(); ++it) {
        if (auto* w = qobject_cast<QWidget*>(it.key()); w && w->isWindow()) w->hide();
    }
    QCoreApplication::exit(0);
}

void QtBackend::releaseCapture() {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
}

} // namespace forms::qt
