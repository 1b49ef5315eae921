/*
 * Turns each model control into something on screen and keeps the two in step. Windowless controls
 * (labels, images, lines, shapes) own no widget: the surface widget of their container paints them
 * in paint order and asks them to repaint the area they covered. Windowed controls own a Qt widget
 * placed on their container's surface. The model calls update(Aspect), which runs the shared steps
 * and then hands the aspect to the kind's reflect. User input goes back through backend_.deliver
 * into the model, and the view then re-reads the model's state; reflecting_ flags stop the
 * widget's own signals, raised while the view writes to it, from reaching the model. Positions
 * move between the model's twips and pixels through a PixelScale built from the backend's
 * twips-per-pixel.
 */
#include "forms/qt/views.h"

#include "forms/qt/look.h"
#include "forms/qt/qt_backend.h"
#include "forms/qt/widgets.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>

namespace forms::qt {

namespace {

// The client origin of a container in its surface, pixels (a window's client area starts at 0, 0).
QPoint originOf(const Control* container, const PixelScale& scale) {
    // A null container or a form gives 0, 0; any other container converts its client origin from
    // twips to pixels on each axis.
    if (!container || container->kind() == ControlKind::Form) return {0, 0};
    return {scale.x(container->clientOriginX()), scale.y(container->clientOriginY())};
}

// Yields 0 when the MousePointer read fails or its value has no numeric form; hover climbs to the
// next container while the result is 0.
int pointerOf(Control& c) {
    const Result<Value> r = c.get(u"MousePointer");
    return r.isOk() ? static_cast<int>(r.value.toNumber().value_or(0)) : 0;
}

// An empty string when the read fails, which makes toolTipAt move on to the container.
QString toolTipOf(Control& c) {
    const Result<Value> r = c.get(u"ToolTipText");
    return r.isOk() ? QString::fromStdU16String(r.value.toText()) : QString();
}

QString qs(const Text& t) {
    return QString::fromStdU16String(t);
}

// The box of a check box and the circle of an option button are no taller than the control: a design
// may make the control lower than the style's indicator (a check box 13 pixels high), which then shows
// its indicator whole rather than cut at the bottom.
class FittingIndicatorStyle final : public QProxyStyle {
public:
    // Only the four indicator metrics are clamped, and only for a widget with a positive height.
    // For example, a style size of 16 on a widget 10 high gives 10; with no widget, or a height of
    // 0, the style's 16 stands.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        const int size = QProxyStyle::pixelMetric(metric, option, widget);
        const bool indicator = metric == PM_IndicatorWidth || metric == PM_IndicatorHeight ||
                               metric == PM_ExclusiveIndicatorWidth || metric == PM_ExclusiveIndicatorHeight;
        return indicator && widget && widget->height() > 0 ? std::min(size, widget->height()) : size;
    }
};

// One such style for the application's lifetime.
QStyle* fittingIndicatorStyle() {
    // A QPointer resets to null if the application object deletes the style, so the next call
    // makes a fresh one instead of returning a dangling pointer.
    static QPointer<QStyle> style;
    if (!style) {
        style = new FittingIndicatorStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

// The classic three-dimensional edges: raised for a button at rest, sunken for a pressed one and for the
// border of a picture box. `outerOnly` draws the outer lines alone (a button too low for the inner ones).
void bevel(QPainter& p, const QRect& r, bool sunken, bool outerOnly = false) {
    // The four fixed greys for the edges; sunken swaps each pair so the light seems to fall on the
    // bottom-right instead of the top-left.
    const QColor light(255, 255, 255), face(227, 227, 227), shadow(160, 160, 160), dark(105, 105, 105);
    const QColor outerTL = sunken ? shadow : light, outerBR = sunken ? light : dark;
    const QColor innerTL = sunken ? dark : face, innerBR = sunken ? face : shadow;
    // Top and left lines use tl, then bottom and right use br; because br is drawn second, the
    // top-right and bottom-left corner pixels take the br colour.
    auto frame = [&](const QRect& q, const QColor& tl, const QColor& br) {
        p.setPen(tl);
        p.drawLine(q.topLeft(), q.topRight());
        p.drawLine(q.topLeft(), q.bottomLeft());
        p.setPen(br);
        p.drawLine(q.bottomLeft(), q.bottomRight());
        p.drawLine(q.topRight(), q.bottomRight());
    };
    // The outer lines are the rectangle's own edge pixels (QRect's right and bottom are its last column
    // and row), the inner ones the pixels just inside them.
    frame(r, outerTL, outerBR);
    if (!outerOnly) frame(r.adjusted(1, 1, -1, -1), innerTL, innerBR);
}

// Values 2 to 5 pick dash patterns and every other value, 0 and 1 included, gives a solid line;
// paintLine and paintShape draw no border at all for 0.
Qt::PenStyle penStyleOf(int borderStyle) {
    switch (borderStyle) {
    case 2:
        return Qt::DashLine;
    case 3:
        return Qt::DotLine;
    case 4:
        return Qt::DashDotLine;
    case 5:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

// Fill style 1 and any value outside the listed ones give no brush; paintShape skips the fill for
// 1 before ever asking.
Qt::BrushStyle brushStyleOf(int fillStyle) {
    switch (fillStyle) {
    case 0:
        return Qt::SolidPattern;
    case 2:
        return Qt::HorPattern;
    case 3:
        return Qt::VerPattern;
    case 4:
        return Qt::BDiagPattern; // upward diagonal
    case 5:
        return Qt::FDiagPattern; // downward diagonal
    case 6:
        return Qt::CrossPattern;
    case 7:
        return Qt::DiagCrossPattern;
    default:
        return Qt::NoBrush;
    }
}

// Rows of a list box as high as the model counts them (one line of its font), so that a click lands on
// the row the model computes.
class RowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Set by ListView::reflectItems from the model's font; it stays 16 only until the first
    // reflect. sizeHint keeps the style's width and replaces only the height.
    int rowHeight = 16;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), rowHeight};
    }
};

} // namespace

// ============================================================================ ControlView

ControlView::ControlView(QtBackend& backend, Control& control) : backend_(backend), control_(control) {}

ControlView::~ControlView() = default;

// Built on each call from the backend's twips-per-pixel for each axis.
PixelScale ControlView::scale() const {
    return {backend_.twipsPerPixelX(), backend_.twipsPerPixelY()};
}

// Null when the control has no container or the container has no view yet; widgets made then get
// no parent. The cast assumes every container's view is a ControlView.
SurfaceWidget* ControlView::containerSurface() const {
    Control* container = control_.Container();
    if (!container || !container->view()) return nullptr;
    return static_cast<ControlView*>(container->view())->surface();
}

// A position seen on a descendant widget is first mapped into this view's widget, then converted
// to twips from its top-left. For example, at 15 twips per pixel, (10, 4) gives x 150, y 60. The
// control is always this one and the result always true.
bool ControlView::locate(QObject* watched, QPoint pos, Control*& target, float& x, float& y) {
    QPoint p = pos;
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && widget() && w != widget() && widget()->isAncestorOf(w)) p = w->mapTo(widget(), pos);
    target = &control_;
    x = static_cast<float>(p.x() * backend_.twipsPerPixelX());
    y = static_cast<float>(p.y() * backend_.twipsPerPixelY());
    return true;
}

// ============================================================================ WindowlessView

namespace {
// The width of a bordered label's sunken edge, pixels.
constexpr int kLabelEdgePx = 2;
// How far a label's letters may reach past its sides: a label is as wide as its text's advance, and a
// letter such as "f" draws its hook beyond it. Repaints of the label cover that much on either side.
constexpr int kTextOverhangPx = 3;
} // namespace

// Repaints the control's area on the container's surface as soon as the view exists.
WindowlessView::WindowlessView(QtBackend& backend, Control& control) : ControlView(backend, control) {
    invalidate();
}

WindowlessView::~WindowlessView() {
    // Repaints the area last covered, so the control's pixels vanish from the surface it was on.
    if (lastSurface_) lastSurface_->invalidate(lastRect_);
}

// Contents drops the cached text, Font drops both font and text, and Picture drops the pixmap;
// every aspect then repaints, so geometry and colour changes show too.
void WindowlessView::update(Aspect aspect) {
    switch (aspect) {
    case Aspect::Contents:
        textValid_ = false;
        break;
    case Aspect::Font:
        fontValid_ = false;
        textValid_ = false;
        break;
    case Aspect::Picture:
        pictureValid_ = false;
        break;
    default:
        break;
    }
    invalidate();
}

// Works out the area now covered, which is empty when there is no surface or the control is dead
// or hidden. If the surface changed, the old surface repaints the old area. The current surface
// then repaints both old and new areas so the place left and the place reached are both redrawn.
void WindowlessView::invalidate() {
    SurfaceWidget* s = containerSurface();
    QRect now;
    if (s && control_.alive() && control_.rawVisible()) {
        const PixelScale sc = scale();
        now = paintedRect(originOf(control_.Container(), sc), sc);
        // Widened by the same overhang that paint tests against, so letters past the sides are
        // erased along with the rest of the label.
        if (control_.kind() == ControlKind::Label && !now.isEmpty())
            now.adjust(-kTextOverhangPx, 0, kTextOverhangPx, 0);
    }
    if (lastSurface_ && lastSurface_ != s) {
        lastSurface_->invalidate(lastRect_);
        lastRect_ = QRect();
    }
    // An empty side leaves the other alone; otherwise the union. For example, old (10,10 20x20)
    // and new (40,10 20x20) repaint (10,10 50x20).
    if (s) s->invalidate(lastRect_.isEmpty() ? now : (now.isEmpty() ? lastRect_ : lastRect_.united(now)));
    lastSurface_ = s;
    lastRect_ = now;
}

// For a line, the bounding box of its endpoints is normalized (the endpoints may run in any
// direction) and grown by the pen width on every side. For example, width 3 from (5,5) to (20,5)
// gives (2,2) to (23,8). Widths below 1 count as 1.
QRect WindowlessView::paintedRect(QPoint origin, const PixelScale& sc) const {
    if (control_.kind() == ControlKind::Line) {
        auto& line = static_cast<Line&>(control_);
        const int w = std::max(1, line.BorderWidth());
        return QRect(QPoint(sc.x(line.X1()), sc.y(line.Y1())), QPoint(sc.x(line.X2()), sc.y(line.Y2())))
            .normalized()
            .adjusted(-w, -w, w, w)
            .translated(origin);
    }
    // Every other kind uses its raw position and size in twips, scaled and moved by the
    // container's origin.
    return sc.rect(control_.rawLeft(), control_.rawTop(), control_.rawWidth(), control_.rawHeight())
        .translated(origin);
}

// origin is the container's client origin on the surface and clip the area being repainted; a
// control outside the clip draws nothing.
void WindowlessView::paint(QPainter& p, const QRect& clip, QPoint origin, const PixelScale& sc) {
    if (control_.kind() == ControlKind::Line) {
        if (paintedRect(origin, sc).intersects(clip)) paintLine(p, origin, sc);
        return;
    }
    const QRect r = paintedRect(origin, sc);
    const QRect reach =
        control_.kind() == ControlKind::Label ? r.adjusted(-kTextOverhangPx, 0, kTextOverhangPx, 0) : r;
    // An empty box draws nothing, even for a label whose overhang would reach the clip.
    if (r.isEmpty() || !reach.intersects(clip)) return;
    // Kinds not listed here paint nothing on the surface.
    switch (control_.kind()) {
    case ControlKind::Label:
        paintLabel(p, r);
        break;
    case ControlKind::Image:
        paintImage(p, r);
        break;
    case ControlKind::Shape:
        paintShape(p, r);
        break;
    default:
        break;
    }
}

void WindowlessView::paintLabel(QPainter& p, const QRect& box) {
    auto& label = static_cast<Label&>(control_);
    // Only BackStyle 1 fills; any other value lets the container's background show through.
    if (label.BackStyle() == 1) p.fillRect(box, toQColor(label.rawBackColor()));
    // A new font also forces the text to be measured again, since the display text, the advance
    // and the ascent all depend on it.
    if (!fontValid_) {
        font_ = backend_.fonts().font(label.rawFont());
        fontValid_ = true;
        textValid_ = false;
    }
    if (!textValid_) {
        text_ = FontBook::displayText(label.rawFont(), label.Caption());
        // An advance is measured only for text without CR or LF; multi-line text keeps 0 and
        // always takes the wrapping path.
        singleLine_ = !text_.contains(QLatin1Char('\r')) && !text_.contains(QLatin1Char('\n'));
        advance_ = singleLine_ ? FontBook::advance(font_, text_) : 0;
        ascent_ = QFontMetrics(font_).ascent();
        textValid_ = true;
    }
    // A bordered label writes inside its sunken edge, as the classic one does (its client area is
    // inset by the edge): its text never touches the border.
    const QRect r = label.BorderStyle() == 1
                        ? box.adjusted(kLabelEdgePx, kLabelEdgePx, -kLabelEdgePx, -kLabelEdgePx)
                        : box;
    if (!text_.isEmpty() && !r.isEmpty()) {
        const bool enabled = label.rawEnabled();
        const QColor fore = enabled ? toQColor(label.rawForeColor()) : toQColor(vbGrayText);
        // 1 aligns right, 2 centres, and any other value aligns left.
        const int alignment = label.Alignment();
        p.setFont(font_);
        auto drawLine = [&](const QString& s, double advance, int baseline) {
            double x = r.left();
            // With left 10, width 100 and an advance of 40, right alignment starts at 70 and
            // centring at 40.
            if (alignment == 1)
                x = r.left() + r.width() - advance;
            else if (alignment == 2)
                x = r.left() + (r.width() - advance) / 2;
            if (!enabled) {
                // The disabled look: grey text with a light shadow.
                p.setPen(Qt::white);
                // The white shadow is drawn first, one pixel down and right, so the grey text lies
                // on top of it.
                FontBook::drawText(p, font_, QPointF(x + 1, baseline + 1), s);
            }
            p.setPen(fore);
            FontBook::drawText(p, font_, QPointF(x, baseline), s);
        };
        const int lineHeight = FontBook::lineHeightPx(font_);
        // The single-line path needs text that fits the width, with half a pixel allowed for a
        // fractional advance (an advance of 80.4 fits a width of 80), and a line no taller than
        // the box.
        if (singleLine_ && advance_ <= r.width() + 0.5 && lineHeight <= box.height()) {
            drawLine(text_, advance_, r.top() + ascent_);
        } else {
            // Several lines, or a text wider than the label: wrapped at the label's width and clipped to it.
            FontBook::Layout lay = FontBook::layout(label.rawFont(), font_, label.Caption(), r.width());
            FontBook::fitSongLines(label.rawFont(), font_, r.height(), lay);
            p.save();
            // The clip is the outer box, border included, and save/restore keeps it from reaching
            // controls painted after this one.
            p.setClipRect(box, Qt::IntersectClip);
            int baseline = r.top() + lay.ascentPx;
            for (const QString& line : lay.lines) {
                // Stops at the first line whose top is past the inner bottom; a line that starts
                // inside but runs past it is still drawn and cut by the clip.
                if (baseline - lay.ascentPx > r.bottom()) break;
                drawLine(line, FontBook::advance(font_, line), baseline);
                baseline += lay.lineHeightPx;
            }
            p.restore();
        }
    }
    // The border is drawn last so the fill and text never cover it; shrinking by one keeps the
    // outline on the box's last column and row.
    if (label.BorderStyle() == 1) {
        p.setPen(QColor(100, 100, 100));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box.adjusted(0, 0, -1, -1));
    }
}

// Loads the pixmap once until a Picture update. Stretch scales it to the whole box; a pixmap that
// fits is drawn at the top-left; a larger one is clipped to the box so it does not spill over
// neighbours.
void WindowlessView::paintImage(QPainter& p, const QRect& r) {
    auto& image = static_cast<Image&>(control_);
    if (!pictureValid_) {
        pixmap_ = pixmapOf(image.Picture());
        pictureValid_ = true;
    }
    if (!pixmap_.isNull()) {
        if (image.Stretch()) {
            p.drawPixmap(r, pixmap_);
        } else if (pixmap_.width() <= r.width() && pixmap_.height() <= r.height()) {
            p.drawPixmap(r.topLeft(), pixmap_);
        } else {
            p.save();
            p.setClipRect(r, Qt::IntersectClip);
            p.drawPixmap(r.topLeft(), pixmap_);
            p.restore();
        }
    }
    if (image.BorderStyle() == 1) {
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void WindowlessView::paintLine(QPainter& p, QPoint origin, const PixelScale& sc) {
    auto& line = static_cast<Line&>(control_);
    // Style 0 hides the line. paintedRect grows by the same width, so a thick pen stays inside the
    // area that gets repainted.
    if (line.BorderStyle() == 0) return;
    QPen pen(toQColor(line.BorderColor()));
    pen.setWidth(std::max(1, line.BorderWidth()));
    pen.setStyle(penStyleOf(line.BorderStyle()));
    p.setPen(pen);
    p.drawLine(QPoint(sc.x(line.X1()), sc.y(line.Y1())) + origin,
               QPoint(sc.x(line.X2()), sc.y(line.Y2())) + origin);
}

// Kinds 2 and 3 are ellipses, 4 and 5 rounded rectangles with a radius of a sixth of the shorter
// side, and every other value a rectangle.
void WindowlessView::paintShape(QPainter& p, const QRect& r) {
    auto& shape = static_cast<Shape&>(control_);
    const int kind = shape.ShapeKind();
    QRect box = r;
    // Kinds 1, 3 and 5 use a square of the shorter side, centred: a 100x60 box at (0,0) gives a
    // 60x60 square at (20,0).
    if (kind == 1 || kind == 3 || kind == 5) {
        const int side = std::min(r.width(), r.height());
        box = QRect(r.left() + (r.width() - side) / 2, r.top() + (r.height() - side) / 2, side, side);
    }
    auto draw = [&](const QRect& b) {
        switch (kind) {
        case 2:
        case 3:
            p.drawEllipse(b);
            break;
        case 4:
        case 5: {
            const qreal radius = std::min(b.width(), b.height()) / 6.0;
            p.drawRoundedRect(b, radius, radius);
            break;
        }
        default:
            p.drawRect(b);
        }
    };
    p.save();
    // Only curved kinds are antialiased, so rectangles and squares keep sharp pixel edges.
    p.setRenderHint(QPainter::Antialiasing, kind >= 2);
    p.setPen(Qt::NoPen);
    // Back colour first, then the fill pattern over it; fill style 1 skips the pattern, so the
    // back colour (or the container) shows between its lines.
    if (shape.BackStyle() == 1) {
        p.setBrush(toQColor(shape.BackColor()));
        draw(box);
    }
    if (shape.FillStyle() != 1) {
        p.setBrush(QBrush(toQColor(shape.FillColor()), brushStyleOf(shape.FillStyle())));
        draw(box);
    }
    if (shape.BorderStyle() != 0) {
        const int w = std::max(1, shape.BorderWidth());
        QPen pen(toQColor(shape.BorderColor()));
        pen.setWidth(w);
        pen.setStyle(penStyleOf(shape.BorderStyle()));
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the outline is inset by half its width to keep the
        // whole stroke inside the box. Width 3 gives an inset of 1 and a box shrunk by
        // (1,1,-2,-2); width 4 gives (2,2,-2,-2).
        const int in = w / 2;
        draw(box.adjusted(in, in, -in - 1 + (w % 2 == 0 ? 1 : 0), -in - 1 + (w % 2 == 0 ? 1 : 0)));
    }
    p.restore();
}

// ============================================================================ WidgetView

WidgetView::WidgetView(QtBackend& backend, Control& control) : ControlView(backend, control) {}

WidgetView::~WidgetView() {
    // Entries that test false are skipped.
    for (auto& w : watched_)
        if (w) backend_.unwatchWidget(w);
    if (!widget_) return;
    backend_.unwatchWidget(widget_);
    // Widgets of other controls that the model has already moved out of this one (an array element that
    // held controls is unloaded) go to their new container before this widget is deleted with its children.
    const auto children = widget_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        auto* other = dynamic_cast<WidgetView*>(backend_.viewOf(child));
        if (other && other != this && other->control().alive()) other->reparent();
    }
    // Hidden at once so it leaves the screen now, while deleteLater defers the deletion to the
    // event loop, which keeps a widget whose own event is still on the stack from being deleted
    // inside it.
    widget_->hide();
    widget_->deleteLater();
}

// Each derived constructor calls this last, after configuring its widget, so the derived
// reflectAll and reflect are the ones that run. Mouse tracking lets moves without a pressed button
// reach the backend.
void WidgetView::adopt(QWidget* w) {
    widget_ = w;
    backend_.watchWidget(w, this);
    w->setMouseTracking(true);
    reflectAll();
}

// For extra widgets that receive this control's input, such as a list's viewport or a combo's line
// edit.
void WidgetView::watch(QWidget* w) {
    watched_.emplace_back(w);
    backend_.watchWidget(w, this);
    w->setMouseTracking(true);
}

// Geometry and font come before the aspects so they measure against the right size and font. A
// widget is shown only when it has a parent, since a parentless widget would appear as a top-level
// window.
void WidgetView::reflectAll() {
    placeGeometry();
    widget_->setFont(backend_.fonts().font(control_.rawFont()));
    for (Aspect a :
         {Aspect::Colors, Aspect::Contents, Aspect::Style, Aspect::Items, Aspect::Value, Aspect::Picture})
        reflect(a);
    reflectTip();
    reflectCursor();
    widget_->setEnabled(control_.rawEnabled());
    widget_->setVisible(control_.rawVisible() && widget_->parentWidget());
    restackSiblings();
}

// A null widget_ ignores every update. Otherwise the shared step runs first, and every aspect then
// also goes to reflect for the kind's own part.
void WidgetView::update(Aspect aspect) {
    if (!widget_) return;
    switch (aspect) {
    case Aspect::Geometry:
        placeGeometry();
        break;
    case Aspect::Visible:
        widget_->setVisible(control_.rawVisible() && widget_->parentWidget());
        break;
    case Aspect::Enabled:
        widget_->setEnabled(control_.rawEnabled());
        break;
    case Aspect::Font:
        widget_->setFont(backend_.fonts().font(control_.rawFont()));
        break;
    case Aspect::Contents:
        reflectTip();
        break;
    case Aspect::Picture:
        reflectCursor();
        break;
    case Aspect::ZOrder:
        restackSiblings();
        break;
    case Aspect::Parent:
        reparent();
        break;
    default:
        break;
    }
    reflect(aspect);
}

void WidgetView::placeGeometry() {
    const PixelScale sc = scale();
    const QRect r = sc.rect(control_.rawLeft(), control_.rawTop(), control_.rawWidth(), control_.rawHeight());
    widget_->setGeometry(r.translated(originOf(control_.Container(), sc)));
}

// Base and Button take the back colour, Text and ButtonText the fore colour; windowColors also
// sets Window and WindowText, for widgets that paint their background from them.
void WidgetView::applyColors(QWidget* w, bool windowColors) {
    QPalette pal = w->palette();
    const QColor back = toQColor(control_.rawBackColor());
    const QColor fore = toQColor(control_.rawForeColor());
    for (auto role : {QPalette::Base, QPalette::Button})
        pal.setColor(role, back);
    for (auto role : {QPalette::Text, QPalette::ButtonText})
        pal.setColor(role, fore);
    if (windowColors) {
        pal.setColor(QPalette::Window, back);
        pal.setColor(QPalette::WindowText, fore);
    }
    w->setPalette(pal);
}

// Raising each windowed sibling in paint order leaves the last one on top, matching the model's
// order. Windowless siblings are skipped because the surface paints them.
void WidgetView::restackSiblings() {
    Control* container = control_.Container();
    if (!container) return;
    for (Control* c : container->childrenInPaintOrder()) {
        if (!c->isWindowed()) continue;
        // While this view is being made, the control does not hold it yet: its own widget is raised
        // in its place, or a later-made control would end under the siblings made before it.
        QWidget* w = c == &control_ ? widget_.data()
                     : c->view()    ? static_cast<ControlView*>(c->view())->widget()
                                    : nullptr;
        if (w) w->raise();
    }
}

// Nothing changes when there is no surface or the parent is already right. Qt hides a widget when
// it gets a new parent, so visibility is set again, and the widget is restacked among its new
// siblings.
void WidgetView::reparent() {
    SurfaceWidget* s = containerSurface();
    if (!s || widget_->parentWidget() == s) return;
    widget_->setParent(s);
    placeGeometry();
    widget_->setVisible(control_.rawVisible());
    restackSiblings();
}

void WidgetView::reflectTip() {
    widget_->setToolTip(toolTipOf(control_));
}

void WidgetView::reflectCursor() {
    // A pointer with no cursor from cursorOf falls back to the parent's cursor.
    if (const auto cursor = cursorOf(pointerOf(control_)))
        widget_->setCursor(*cursor);
    else
        widget_->unsetCursor();
}

// ============================================================================ SurfaceView

SurfaceView::~SurfaceView() {
    if (SurfaceWidget* s = surface()) s->detach();
}

SurfaceWidget* SurfaceView::surface() const {
    // The cast holds because ContainerView adopts a SurfaceWidget.
    return static_cast<SurfaceWidget*>(widget_.data());
}

QPoint SurfaceView::clientOriginPx() const {
    return originOf(&control_, scale());
}

void SurfaceView::paint(SurfaceWidget* w, const QRect& clip) {
    QPainter p(w);
    // A dead control or an unloaded form only fills the widget with its palette's window colour,
    // without reading the model.
    if (!control_.alive() || !control_.form().isLoaded()) {
        p.fillRect(w->rect(), w->palette().window());
        return;
    }
    paintBackground(p, w->rect());
    const PixelScale sc = scale();
    const QPoint origin = clientOriginPx();
    for (Control* c : control_.childrenInPaintOrder()) {
        // The break relies on childrenInPaintOrder listing every windowless control before the
        // windowed ones.
        if (c->isWindowed()) break; // windowed controls are widgets above the painted ones
        if (!c->rawVisible() || !c->view()) continue;
        // The cast assumes that every windowless child's view is a WindowlessView.
        static_cast<WindowlessView*>(c->view())->paint(p, clip, origin, sc);
    }
}

// Converts the pixel position to twips in the window by adding this surface's position in it. For
// example, at 15 twips per pixel, pos.x 10 and wx 300 give 450. The form's hit test then finds the
// control and its local coordinates.
Control* SurfaceView::controlAt(QPoint pos, float& x, float& y) {
    const double tx = backend_.twipsPerPixelX(), ty = backend_.twipsPerPixelY();
    float wx = 0, wy = 0;
    control_.positionInWindow(wx, wy);
    const Form::Hit hit =
        control_.form().hitTest(static_cast<float>(wx + pos.x() * tx), static_cast<float>(wy + pos.y() * ty));
    if (hit.control) {
        x = hit.x;
        y = hit.y;
        return hit.control;
    }
    // Outside the window's client area (a release after the pointer left): the surface's own control.
    const bool isForm = control_.kind() == ControlKind::Form;
    // Coordinates are then relative to the client area, which for a form starts at the surface's
    // own origin.
    x = static_cast<float>(pos.x() * tx - (isForm ? 0 : control_.clientOriginX()));
    y = static_cast<float>(pos.y() * ty - (isForm ? 0 : control_.clientOriginY()));
    return &control_;
}

bool SurfaceView::locate(QObject*, QPoint pos, Control*& target, float& x, float& y) {
    // A dead control, an unloaded form or a disabled form gives false, so no mouse input reaches
    // the model.
    if (!control_.alive() || !control_.form().isLoaded() || !control_.form().rawEnabled()) return false;
    target = controlAt(pos, x, y);
    return target != nullptr;
}

void SurfaceView::hover(QObject*, QPoint pos) {
    if (!control_.alive() || !control_.form().isLoaded()) return;
    float x = 0, y = 0;
    int pointer = 0;
    // The nearest control up the container chain with a nonzero pointer decides; 0 all the way up
    // resets the cursor.
    for (Control* c = controlAt(pos, x, y); c && !pointer; c = c->Container())
        pointer = pointerOf(*c);
    if (const auto cursor = cursorOf(pointer))
        widget_->setCursor(*cursor);
    else
        widget_->unsetCursor();
}

QString SurfaceView::toolTipAt(QObject*, QPoint pos) {
    if (!control_.alive() || !control_.form().isLoaded()) return {};
    float x = 0, y = 0;
    // The nearest non-empty tip up the container chain wins; an empty result means no tip.
    for (Control* c = controlAt(pos, x, y); c; c = c->Container()) {
        const QString tip = toolTipOf(*c);
        if (!tip.isEmpty()) return tip;
    }
    return {};
}

// A Picture change drops the cached picture and then repaints like the others; the remaining
// aspects need no repaint.
void SurfaceView::reflect(Aspect aspect) {
    switch (aspect) {
    case Aspect::Picture:
        pictureValid_ = false;
        [[fallthrough]];
    case Aspect::Colors:
    case Aspect::Style:
    case Aspect::Font:
    case Aspect::Contents:
        if (widget_) widget_->update();
        break;
    default:
        break;
    }
}

// ============================================================================ ContainerView

ContainerView::ContainerView(QtBackend& backend, Control& control) : SurfaceView(backend, control) {
    // The surface's parent is the container's surface, which is null when there is none.
    adopt(new SurfaceWidget(this, containerSurface()));
}

// Every kind here other than a picture box is treated as a frame.
void ContainerView::paintBackground(QPainter& p, const QRect& r) {
    p.fillRect(r, toQColor(control_.rawBackColor()));
    if (control_.kind() == ControlKind::PictureBox) {
        auto& box = static_cast<PictureBox&>(control_);
        if (!pictureValid_) {
            picture_ = pixmapOf(box.Picture());
            pictureValid_ = true;
        }
        // The picture sits at the client origin, and a BorderStyle of 1 adds a sunken bevel on the
        // outer pixels.
        if (!picture_.isNull()) p.drawPixmap(clientOriginPx(), picture_);
        if (box.BorderStyle() == 1) bevel(p, r, true);
        return;
    }
    auto& frame = static_cast<Frame&>(control_);
    const QFont& font = backend_.fonts().font(frame.rawFont());
    const QFontMetrics fm(font);
    const QString caption = qs(frame.Caption());
    if (frame.BorderStyle() == 1) {
        // With a caption, the border starts half a text line down so the caption sits across its
        // top line: a font 16 pixels high drops it by 8.
        const int top = caption.isEmpty() ? 0 : fm.height() / 2;
        const QRect box = QRect(r.left(), r.top() + top, r.width(), r.height() - top);
        p.setBrush(Qt::NoBrush);
        p.setPen(QColor(160, 160, 160));
        // A grey rectangle with a white one a pixel inside gives an etched groove.
        p.drawRect(box.adjusted(0, 0, -2, -2));
        p.setPen(Qt::white);
        p.drawRect(box.adjusted(1, 1, -1, -1));
    }
    if (!caption.isEmpty()) {
        p.setFont(font);
        // The caption's background is cleared across the border line, with 2 pixels of padding on
        // each side, starting 8 pixels in.
        const QRect text = fm.boundingRect(caption).translated(8, fm.ascent()).adjusted(-2, 0, 2, 0);
        p.fillRect(text, toQColor(frame.rawBackColor()));
        p.setPen(frame.rawEnabled() ? toQColor(frame.rawForeColor()) : toQColor(vbGrayText));
        p.drawText(QPoint(8, fm.ascent()), caption);
    }
}

// ============================================================================ ButtonView

ButtonView::ButtonView(QtBackend& backend, CommandButton& button) : WidgetView(backend, button) {
    adopt(new ButtonWidget(this, containerSurface()));
}

ButtonView::~ButtonView() {
    if (auto* w = static_cast<ButtonWidget*>(widget_.data())) w->detach();
}

void ButtonView::pressFeedback(bool down) {
    // A disabled button never shows as pressed.
    if (auto* w = static_cast<ButtonWidget*>(widget_.data())) w->setPressed(down && control_.rawEnabled());
}

void ButtonView::reflect(Aspect aspect) {
    // Every aspect repaints the button; only Picture also drops the cached picture.
    if (aspect == Aspect::Picture) pictureValid_ = false;
    if (widget_) widget_->update();
}

void ButtonView::paint(ButtonWidget* w, QPainter& p) {
    // Nothing is drawn while the control is dead or the form is unloaded.
    if (!control_.alive() || !control_.form().isLoaded()) return;
    CommandButton& b = button();
    const QRect r = w->rect();
    const bool pressed = w->pressed();
    const bool enabled = b.rawEnabled();
    p.fillRect(r, toQColor(b.rawBackColor()));
    if (!pictureValid_) {
        picture_ = pixmapOf(b.Picture());
        pictureValid_ = true;
    }
    // A picture that covers the button is its whole face (a skinned button); otherwise the button is
    // raised, with the picture in its middle.
    const bool skinned =
        !picture_.isNull() && picture_.width() >= r.width() - 2 && picture_.height() >= r.height() - 2;
    const QString caption = qs(b.Caption());
    const QFont& font = backend_.fonts().font(b.rawFont());
    // A button lower than a line of its caption and the bevel's two lines above and below it (the
    // full-text window's "设置": 14 pixels for a 12-pixel caption) keeps the bevel's outer lines only and
    // centres its caption's ink between them: the inner lines and a focus frame would cross the letters.
    const bool low = !skinned && !caption.isEmpty() && FontBook::lineHeightPx(font) > r.height() - 4;
    if (!skinned) bevel(p, r, pressed, low);
    // Pressed moves the picture and caption one pixel down and right, as if pushed in.
    const int shift = pressed ? 1 : 0;
    if (!picture_.isNull()) {
        QPixmap pm = picture_;
        if (!enabled) {
            QStyleOption option;
            option.initFrom(w);
            // A disabled button uses the style's disabled form of the picture.
            pm = w->style()->generatedIconPixmap(QIcon::Disabled, picture_, &option);
        }
        p.drawPixmap(r.left() + (r.width() - pm.width()) / 2 + shift,
                     r.top() + (r.height() - pm.height()) / 2 + shift, pm);
    }
    if (!caption.isEmpty()) {
        p.setFont(font);
        // Centred inside the bevel; on a button lower than its caption the letters run over the margin
        // (the button's own edge still clips them) rather than being cut at it.
        QRect text = r.adjusted(3 + shift, 3 + shift, -3 + shift, -3 + shift);
        int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic | Qt::TextDontClip;
        if (low) {
            // The ink's rows (not the line's) centred in the rows between the outer lines, on one line.
            const QFontMetrics fm(font);
            QString shown = caption;
            shown.remove(QLatin1Char('&'));
            const QRect ink = fm.tightBoundingRect(shown);
            // The ink is centred in the rows between the top and bottom outer lines. For example,
            // top 0, height 14 and ink 9 rows tall give inkTop 1 + (12 - 9) / 2 = 2; the baseline
            // is then inkTop minus the ink's top, which lies above the baseline.
            const int inkTop = r.top() + 1 + std::max(0, (r.height() - 2 - ink.height()) / 2);
            const int baseline = inkTop - ink.top();
            // With AlignTop the line's top is baseline minus ascent, so the baseline lands on the
            // row just computed.
            text = QRect(r.left() + shift, baseline - fm.ascent(), r.width(), fm.height());
            flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextDontClip;
        }
        if (!enabled) {
            // The system's grey is embossed as the classic desktop draws it; a design colour stands alone.
            const Color grey = b.DisabledForeColor();
            // Only a disabled colour equal to the system grey gets the white shadow under it.
            if (grey == vbGrayText) {
                p.setPen(Qt::white);
                p.drawText(text.translated(1, 1), flags, caption);
            }
            p.setPen(toQColor(grey));
        } else {
            p.setPen(toQColor(b.rawForeColor()));
        }
        p.drawText(text, flags, caption);
    }
    // No focus frame on a skinned or low button, nor while disabled.
    if (w->hasFocus() && enabled && !skinned && !low) {
        QPen dots(QColor(0, 0, 0));
        dots.setStyle(Qt::DotLine);
        p.setPen(dots);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(3, 3, -4, -4));
    }
}

// ============================================================================ CheckView

CheckView::CheckView(QtBackend& backend, Control& control) : WidgetView(backend, control) {
    QAbstractButton* b = nullptr;
    if (control.kind() == ControlKind::CheckBox) {
        b = new QCheckBox(containerSurface());
    } else {
        auto* radio = new QRadioButton(containerSurface());
        // With auto-exclusivity off, checking one option does not uncheck the others in Qt; the
        // model keeps the group.
        radio->setAutoExclusive(false); // the model keeps the group
        b = radio;
    }
    // The background is filled from the palette's Window colour, which applyColors sets when
    // windowColors is true.
    b->setAutoFillBackground(true);
    b->setStyle(fittingIndicatorStyle());
    adopt(b);
}

QAbstractButton* CheckView::button() const {
    return static_cast<QAbstractButton*>(widget_.data());
}

void CheckView::reflectAll() {
    WidgetView::reflectAll();
}

void CheckView::reflect(Aspect aspect) {
    QAbstractButton* b = button();
    if (!b) return;
    const bool isCheck = control_.kind() == ControlKind::CheckBox;
    switch (aspect) {
    case Aspect::Contents:
        b->setText(qs(isCheck ? static_cast<CheckBox&>(control_).Caption()
                              : static_cast<OptionButton&>(control_).Caption()));
        break;
    case Aspect::Value:
        if (isCheck) {
            const int v = static_cast<CheckBox&>(control_).Value();
            auto* box = static_cast<QCheckBox*>(b);
            // Tristate is on only while the model is grayed; model values other than checked and
            // grayed show as unchecked.
            box->setTristate(v == vbGrayed);
            box->setCheckState(v == vbChecked  ? Qt::Checked
                               : v == vbGrayed ? Qt::PartiallyChecked
                                               : Qt::Unchecked);
        } else {
            b->setChecked(static_cast<OptionButton&>(control_).Value());
        }
        break;
    case Aspect::Style: {
        const int alignment = isCheck ? static_cast<CheckBox&>(control_).Alignment()
                                      : static_cast<OptionButton&>(control_).Alignment();
        // Alignment 1 puts the indicator on the right by laying the button out right-to-left.
        b->setLayoutDirection(alignment == 1 ? Qt::RightToLeft : Qt::LeftToRight);
        break;
    }
    case Aspect::Colors:
        applyColors(b, true);
        break;
    default:
        break;
    }
}

// ============================================================================ ListView

ListView::ListView(QtBackend& backend, ListBox& listBox) : WidgetView(backend, listBox) {
    auto* w = new QListWidget(containerSurface());
    w->setUniformItemSizes(true);
    w->setSelectionMode(QAbstractItemView::SingleSelection);
    // Scrolling by item makes the vertical scroll bar's value the index of the top row, which
    // pushTopIndex and reflectItems rely on.
    w->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    w->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w->setItemDelegate(new RowDelegate(w));
    // The viewport receives the list's mouse events, so it is watched alongside the list.
    watch(w->viewport());
    // Changes the view makes itself are ignored while reflecting_ is set. A user's choice goes to
    // the model, and the selection is then read back so the model's index wins.
    QObject::connect(w, &QListWidget::currentRowChanged, &guard_, [this](int row) {
        if (reflecting_ || !control_.alive()) return;
        backend_.deliver([&] { control_.app().input().chooseListItem(control_, row); });
        if (widget_) reflectSelection();
    });
    QObject::connect(w->verticalScrollBar(), &QScrollBar::valueChanged, &guard_, [this](int) {
        // Read back from the event loop: the model is never called from inside its own update.
        QTimer::singleShot(0, &guard_, [this] { pushTopIndex(); });
    });
    adopt(w);
}

QListWidget* ListView::list() const {
    return static_cast<QListWidget*>(widget_.data());
}

void ListView::reflectAll() {
    WidgetView::reflectAll();
}

void ListView::pushTopIndex() {
    QListWidget* w = list();
    if (!w || !control_.alive() || !control_.form().isLoaded()) return;
    const int top = w->verticalScrollBar()->value();
    // Writes only when the value differs, so a scroll caused by reflectItems setting TopIndex does
    // not write it back.
    if (top != model().TopIndex()) backend_.deliver([&] { model().setTopIndex(top); });
}

void ListView::reflect(Aspect aspect) {
    switch (aspect) {
    case Aspect::Items:
        reflectItems();
        break;
    case Aspect::Value:
        reflectSelection();
        break;
    case Aspect::Colors:
        // The list keeps the palette's window colours (false).
        applyColors(widget_, false);
        break;
    case Aspect::Font:
        reflectItems();
        break;
    default:
        break;
    }
}

void ListView::reflectItems() {
    QListWidget* w = list();
    if (!w) return;
    reflecting_ = true;
    ListBox& m = model();
    auto* delegate = static_cast<RowDelegate*>(w->itemDelegate());
    const double line = backend_.measureText(m.rawFont(), u"", 0).height;
    // The row height is one line of the model's font measured in twips and converted to pixels, at
    // least 1: 195 twips at 15 per pixel gives 13.
    const int rowPx = std::max(1, qRound(line / backend_.twipsPerPixelY()));
    // The list is rebuilt only when the row height, the count or any item's text differs, so an
    // update with nothing changed keeps the widget's rows and selection.
    bool same = delegate->rowHeight == rowPx && w->count() == m.ListCount();
    for (int i = 0; same && i < w->count(); ++i)
        same = w->item(i)->text() == qs(m.List(i));
    if (!same) {
        delegate->rowHeight = rowPx;
        w->clear();
        for (int i = 0; i < m.ListCount(); ++i)
            w->addItem(qs(m.List(i)));
    }
    // Scrolls to the model's top row; its valueChanged queues pushTopIndex, which finds nothing to
    // write.
    w->verticalScrollBar()->setValue(m.TopIndex());
    reflecting_ = false;
    reflectSelection();
}

void ListView::reflectSelection() {
    QListWidget* w = list();
    if (!w) return;
    reflecting_ = true;
    const int index = model().ListIndex();
    if (w->currentRow() != index) w->setCurrentRow(index);
    // An index below 0 also clears the selection.
    if (index < 0) w->clearSelection();
    reflecting_ = false;
}

bool ListView::locate(QObject* watched, QPoint pos, Control*& target, float& x, float& y) {
    // Rows are counted from the top of the list's viewport, as the model's rowAt counts them.
    QListWidget* w = list();
    QPoint p = pos;
    // Rows count from the viewport's top, so positions seen on any other widget are mapped into
    // it.
    if (w && watched != w->viewport()) {
        if (auto* from = qobject_cast<QWidget*>(watched)) p = w->viewport()->mapFrom(from, pos);
    }
    target = &control_;
    x = static_cast<float>(p.x() * backend_.twipsPerPixelX());
    y = static_cast<float>(p.y() * backend_.twipsPerPixelY());
    return true;
}

// ============================================================================ ComboView

ComboView::ComboView(QtBackend& backend, ComboBox& comboBox) : WidgetView(backend, comboBox) {
    auto* w = new QComboBox(containerSurface());
    // NoInsert keeps Enter in the edit from adding an item; only the model fills the list.
    w->setInsertPolicy(QComboBox::NoInsert);
    QObject::connect(w, &QComboBox::activated, &guard_, [this](int index) {
        if (reflecting_ || !control_.alive()) return;
        // The choice's Click may unload the window, and this view with it.
        const QPointer<QObject> viewAlive(&guard_);
        backend_.deliver([&] { control_.app().input().chooseListItem(control_, index); });
        // Re-reads the whole model after the choice, unless the Click handler destroyed this view
        // or the control.
        if (viewAlive && widget_ && control_.alive()) reflectAll();
    });
    adopt(w);
}

QComboBox* ComboView::combo() const {
    return static_cast<QComboBox*>(widget_.data());
}

bool ComboView::editsText() const {
    // Style 2 is the one without an editable text.
    return model().Style() != 2;
}

QWidget* ComboView::focusWidget() const {
    QComboBox* w = combo();
    // When editable, the line edit takes the focus.
    if (w && w->lineEdit()) return w->lineEdit();
    return w;
}

void ComboView::reflectAll() {
    WidgetView::reflectAll();
    reflectText();
}

void ComboView::reflect(Aspect aspect) {
    QComboBox* w = combo();
    if (!w) return;
    switch (aspect) {
    case Aspect::Style: {
        const int style = model().Style();
        // Acts only when the style really changed, which also keeps the same line edit from being
        // connected twice. setEditable runs with reflecting_ set; a newly made line edit is
        // watched and connected so typing and selection reach syncFromWidget.
        if (style == style_) break;
        style_ = style;
        reflecting_ = true;
        w->setEditable(style != 2);
        if (QLineEdit* edit = w->lineEdit()) {
            watch(edit);
            QObject::connect(edit, &QLineEdit::textEdited, &guard_, [this] { syncFromWidget(); });
            QObject::connect(edit, &QLineEdit::selectionChanged, &guard_, [this] { syncFromWidget(); });
            QObject::connect(edit, &QLineEdit::cursorPositionChanged, &guard_, [this] { syncFromWidget(); });
        }
        reflecting_ = false;
        reflectItems();
        reflectText();
        break;
    }
    case Aspect::Items:
        reflectItems();
        break;
    case Aspect::Value:
    case Aspect::Contents:
        // Skipped while syncFromWidget is delivering, so a notification raised by that change does
        // not rewrite the edit the user is typing in; the push ends with its own reflectText.
        if (!pushing_) reflectText();
        break;
    case Aspect::Colors:
        applyColors(w, false);
        break;
    default:
        break;
    }
}

void ComboView::reflectItems() {
    QComboBox* w = combo();
    if (!w) return;
    ComboBox& m = model();
    bool same = w->count() == m.ListCount();
    for (int i = 0; same && i < w->count(); ++i)
        same = w->itemText(i) == qs(m.List(i));
    // An unchanged list is left alone, which keeps the current index and the edit's text.
    if (same) return;
    reflecting_ = true;
    w->clear();
    for (int i = 0; i < m.ListCount(); ++i)
        w->addItem(qs(m.List(i)));
    reflecting_ = false;
    reflectText();
}

void ComboView::reflectText() {
    QComboBox* w = combo();
    if (!w) return;
    reflecting_ = true;
    ComboBox& m = model();
    if (w->currentIndex() != m.ListIndex()) w->setCurrentIndex(m.ListIndex());
    if (QLineEdit* edit = w->lineEdit()) {
        const QString text = qs(m.Text());
        if (edit->text() != text) edit->setText(text);
        // The model's selection is clamped to the text: text "abcd" with SelStart 6 gives start 4
        // and length 0, which places the cursor at the end.
        const int start = std::clamp(m.SelStart(), 0, static_cast<int>(text.size()));
        const int length = std::clamp(m.SelLength(), 0, static_cast<int>(text.size()) - start);
        if (length > 0) {
            // The edit is changed only when it differs, so the cursor and selection signals it
            // emits stay rare; reflecting_ blocks them in any case.
            if (edit->selectionStart() != start || edit->selectedText().size() != length)
                edit->setSelection(start, length);
        } else if (edit->cursorPosition() != start || edit->hasSelectedText()) {
            edit->setCursorPosition(start);
        }
    }
    reflecting_ = false;
}

void ComboView::syncFromWidget() {
    QComboBox* w = combo();
    if (reflecting_ || !w || !w->lineEdit() || !control_.alive() || !control_.form().isLoaded()) return;
    QLineEdit* edit = w->lineEdit();
    const Text text = edit->text().toStdU16String();
    // Without a selection, the start is the cursor position and the length is 0.
    const int start =
        edit->hasSelectedText() ? static_cast<int>(edit->selectionStart()) : edit->cursorPosition();
    const int length = edit->hasSelectedText() ? static_cast<int>(edit->selectedText().size()) : 0;
    // On a Locked combo, a text change is undone by rewriting the model's text; a change of cursor
    // or selection alone still passes on.
    if (model().Locked() && text != model().Text()) {
        reflectText();
        return;
    }
    // Only the model's final state is shown (see EditView::syncFromWidget).
    // A Change handler may unload the window, and this view with it.
    const QPointer<QObject> viewAlive(&guard_);
    pushing_ = true;
    backend_.deliver([&] {
        ComboBox& m = model();
        if (m.Text() != text) m.setText(text);
        // setText may run a Change handler that unloads the control, in which case the selection
        // is not written.
        if (!control_.alive()) return;
        m.setSelStart(start);
        m.setSelLength(length);
    });
    // A destroyed view is left untouched; pushing_ belongs to it.
    if (!viewAlive) return;
    pushing_ = false;
    if (widget_ && control_.alive()) reflectText();
}

// ============================================================================ ScrollView

ScrollView::ScrollView(QtBackend& backend, ScrollBar& scrollBar) : WidgetView(backend, scrollBar) {
    auto* w = new QScrollBar(scrollBar.kind() == ControlKind::HScrollBar ? Qt::Horizontal : Qt::Vertical,
                             containerSurface());
    // actionTriggered fires for user actions on the bar; the model decides their result.
    QObject::connect(w, &QScrollBar::actionTriggered, &guard_, [this](int a) { action(a); });
    adopt(w);
}

QScrollBar* ScrollView::bar() const {
    return static_cast<QScrollBar*>(widget_.data());
}

void ScrollView::reflectAll() {
    WidgetView::reflectAll();
}

void ScrollView::reflect(Aspect aspect) {
    if (aspect == Aspect::Value || aspect == Aspect::Style) reflectValue();
}

// The model's Min may exceed its Max; Qt's range always rises from the left or top, where Min stands.
int ScrollView::toQt(int v) const {
    const ScrollBar& m = model();
    // For Min 10 and Max 0, a model value of 3 appears at Qt position 7; fromQt applies the same
    // mapping back.
    return m.Min() <= m.Max() ? v : m.Min() + m.Max() - v;
}

int ScrollView::fromQt(int q) const {
    const ScrollBar& m = model();
    return m.Min() <= m.Max() ? q : m.Min() + m.Max() - q;
}

void ScrollView::reflectValue() {
    QScrollBar* w = bar();
    if (!w) return;
    reflecting_ = true;
    const ScrollBar& m = model();
    // Qt's range always rises, so it runs from the smaller bound to the larger.
    w->setRange(std::min(m.Min(), m.Max()), std::max(m.Min(), m.Max()));
    w->setSingleStep(m.SmallChange());
    w->setPageStep(m.LargeChange());
    // Both the slider position and the value are set so the thumb and the value agree.
    w->setSliderPosition(toQt(m.Value()));
    w->setValue(toQt(m.Value()));
    reflecting_ = false;
}

void ScrollView::action(int a) {
    QScrollBar* w = bar();
    if (reflecting_ || !w || !control_.alive() || !control_.form().isLoaded()) return;
    // Qt emits actionTriggered with the slider position already moved for the action but before
    // the value changes, so this is where the user means the thumb to go.
    const int position = w->sliderPosition();
    backend_.deliver([&] {
        ScrollBar& m = model();
        switch (a) {
        // Step and page actions ask the model to step by its own SmallChange or LargeChange
        // instead of taking Qt's position.
        case QAbstractSlider::SliderSingleStepAdd:
            m.stepBy(1, false);
            break;
        case QAbstractSlider::SliderSingleStepSub:
            m.stepBy(-1, false);
            break;
        case QAbstractSlider::SliderPageStepAdd:
            m.stepBy(1, true);
            break;
        case QAbstractSlider::SliderPageStepSub:
            m.stepBy(-1, true);
            break;
        case QAbstractSlider::SliderToMinimum:
        case QAbstractSlider::SliderToMaximum:
        case QAbstractSlider::SliderMove:
            // Dragging and the jumps to either end send the target position, turned back into
            // model terms.
            m.dragThumbTo(fromQt(position));
            break;
        default:
            break;
        }
    });
    // The model has the last word on where the thumb stands.
    if (widget_ && control_.alive()) {
        reflecting_ = true;
        // After delivery, unless the control is gone, the thumb moves to whatever value the model
        // kept, which may differ from Qt's.
        w->setSliderPosition(toQt(model().Value()));
        reflecting_ = false;
    }
}

} // namespace forms::qt
