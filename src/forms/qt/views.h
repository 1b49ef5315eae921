// The views of the Qt backend: how each control of the model appears on the screen.
//
// - Windowless controls (Label, Image, Line, Shape) get a WindowlessView: no widget, only caches for
//   painting; their container's surface paints them in Control::childrenInPaintOrder().
// - Windows, picture boxes and frames get a surface widget; the other windowed controls a widget of
//   their kind, placed in their container's surface above every windowless control.
// Every update reflects the model; input on the widgets goes back to the model through the backend's
// input filter (QtBackend), so the model stays the one source of truth.
#pragma once

#include "forms/application.h"
#include "forms/qt/editor_text.h"
#include "forms/qt/fonts.h"

#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class QMouseEvent;
class QPainter;
class QListWidget;
class QComboBox;
class QScrollBar;
class QAbstractButton;
class QPlainTextEdit;

namespace forms::qt {

class QtBackend;
class SurfaceWidget;
class FormWidget;
class ButtonWidget;

// Twips to pixels of the screen the backend reports.
struct PixelScale {
    double tppX = 15;
    double tppY = 15;
    int x(double twips) const { return qRound(twips / tppX); }
    int y(double twips) const { return qRound(twips / tppY); }
    // A rectangle at (left, top) of width × height twips, edges rounded so that neighbours meet.
    QRect rect(double left, double top, double width, double height) const {
        const int x0 = x(left), y0 = y(top);
        return {x0, y0, x(left + width) - x0, y(top + height) - y0};
    }
};

class ControlView : public View {
public:
    ControlView(QtBackend& backend, Control& control);
    ~ControlView() override;
    ControlView(const ControlView&) = delete;
    ControlView& operator=(const ControlView&) = delete;

    Control& control() const { return control_; }
    QtBackend& backend() const { return backend_; }

    // The widget placed for the control (windowed controls and windows); nullptr for windowless ones.
    virtual QWidget* widget() const { return nullptr; }
    // The widget that should hold the keyboard focus when the model gives the control the focus.
    virtual QWidget* focusWidget() const { return widget(); }
    // The surface in which the control's children stand (windows, picture boxes, frames).
    virtual SurfaceWidget* surface() const { return nullptr; }

    // Where a mouse event at `pos` of the watched widget lands in the model: the control and the point
    // in its own twips. False when it lands nowhere.
    virtual bool locate(QObject* watched, QPoint pos, Control*& target, float& x, float& y);
    // Whether Qt also sees mouse events (editors place the caret, lists scroll, combos drop down).
    virtual bool qtSeesMouse() const { return false; }
    // Whether typed characters are edits the model makes (text boxes, editable combo boxes).
    virtual bool editsText() const { return false; }
    // Whether Qt also sees keys that the model does not edit with (caret moves, Delete, clipboard).
    virtual bool qtSeesKeys() const { return false; }
    // Updates the pointer shape and tooltip while the mouse hovers over `pos` of the watched widget.
    virtual void hover(QObject*, QPoint) {}
    virtual QString toolTipAt(QObject*, QPoint) { return {}; }
    // Feedback of a press and its release that Qt does not draw itself (the owner-drawn button).
    virtual void pressFeedback(bool) {}

protected:
    // The surface of the control's container (where its widget or its painting goes).
    SurfaceWidget* containerSurface() const;
    PixelScale scale() const;

    QtBackend& backend_;
    Control& control_;
};

// ---------------------------------------------------------------------------- windowless controls

class WindowlessView final : public ControlView {
public:
    WindowlessView(QtBackend& backend, Control& control);
    ~WindowlessView() override;

    void update(Aspect aspect) override;
    // Paints the control in its container's surface; origin is the container's client origin (pixels).
    void paint(QPainter& painter, const QRect& clip, QPoint origin, const PixelScale& scale);
    // The area the control paints, in its container's surface.
    QRect paintedRect(QPoint origin, const PixelScale& scale) const;

private:
    void invalidate();
    void paintLabel(QPainter& p, const QRect& r);
    void paintImage(QPainter& p, const QRect& r);
    void paintLine(QPainter& p, QPoint origin, const PixelScale& scale);
    void paintShape(QPainter& p, const QRect& r);

    QPointer<SurfaceWidget> lastSurface_;
    QRect lastRect_;
    // Caches, rebuilt after a change of the caption, font or picture.
    bool textValid_ = false;
    bool fontValid_ = false;
    bool pictureValid_ = false;
    QString text_;
    QFont font_;
    int ascent_ = 0;
    double advance_ = 0;
    bool singleLine_ = true;
    QPixmap pixmap_;
};

// ---------------------------------------------------------------------------- windowed controls

class WidgetView : public ControlView {
public:
    WidgetView(QtBackend& backend, Control& control);
    ~WidgetView() override;

    QWidget* widget() const override { return widget_.data(); }
    void update(Aspect aspect) override;

protected:
    // Takes `w` as the control's widget (parented in the container's surface) and reflects everything.
    void adopt(QWidget* w);
    // Widgets inside the control's widget that receive input too (an editor's viewport, a combo's edit).
    void watch(QWidget* w);
    // Kind-specific reflection of one aspect (the common ones are done by update()).
    virtual void reflect(Aspect) {}
    virtual void reflectAll();
    virtual void placeGeometry();
    void applyColors(QWidget* w, bool windowColors);
    void restackSiblings();

    void reparent();
    void reflectTip();
    void reflectCursor();

    QPointer<QWidget> widget_;
    std::vector<QPointer<QWidget>> watched_;
    // Context of the view's signal connections: they end with the view, even though its widget is
    // deleted later.
    QObject guard_;
};

// Windows, picture boxes and frames: their surface paints the background and the windowless children.
class SurfaceView : public WidgetView {
public:
    using WidgetView::WidgetView;
    SurfaceWidget* surface() const override;
    void paint(SurfaceWidget* widget, const QRect& clip);
    bool locate(QObject* watched, QPoint pos, Control*& target, float& x, float& y) override;
    void hover(QObject* watched, QPoint pos) override;
    QString toolTipAt(QObject* watched, QPoint pos) override;

    ~SurfaceView() override;

protected:
    virtual void paintBackground(QPainter& p, const QRect& r) = 0;
    // The client origin in the surface, pixels.
    QPoint clientOriginPx() const;
    Control* controlAt(QPoint pos, float& x, float& y);
    void reflect(Aspect aspect) override;
    QPixmap picture_;
    bool pictureValid_ = false;
};

class FormView final : public SurfaceView {
public:
    FormView(QtBackend& backend, Form& form);
    ~FormView() override;
    Form& form() const { return static_cast<Form&>(control_); }
    FormWidget* formWidget() const;
    void update(Aspect aspect) override;

    // From the window system (FormWidget).
    void closeRequested();
    void moved();
    void resized();
    void stateChanged();
    void activated();

private:
    void reflectAll() override;
    void placeGeometry() override;
    void applyStyle();
    // Shows or hides the window as the model has it; `queued`: the show that waited for the code to end.
    void applyVisible(bool queued = false);
    // The owner's widget (nullptr without an owner): this window's widget is a child window of it.
    QWidget* ownerWidget() const;
    void applyOwner();
    void paintBackground(QPainter& p, const QRect& r) override;
    FrameMetrics frame() const;

    bool showQueued_ = false; // the window comes on the screen when the program's code has returned
};

class ContainerView final : public SurfaceView {
public:
    ContainerView(QtBackend& backend, Control& control);

private:
    void paintBackground(QPainter& p, const QRect& r) override;
};

class ButtonView final : public WidgetView {
public:
    ButtonView(QtBackend& backend, CommandButton& button);
    ~ButtonView() override;
    CommandButton& button() const { return static_cast<CommandButton&>(control_); }
    void paint(ButtonWidget* w, QPainter& p);
    void pressFeedback(bool down) override;

private:
    void reflect(Aspect aspect) override;
    QPixmap picture_;
    bool pictureValid_ = false;
};

// Check boxes and option buttons: Qt draws them, the model decides their value.
class CheckView final : public WidgetView {
public:
    CheckView(QtBackend& backend, Control& control);

private:
    void reflect(Aspect aspect) override;
    void reflectAll() override;
    QAbstractButton* button() const;
};

class ListView final : public WidgetView {
public:
    ListView(QtBackend& backend, ListBox& list);
    bool locate(QObject* watched, QPoint pos, Control*& target, float& x, float& y) override;
    bool qtSeesKeys() const override { return true; }

private:
    void reflect(Aspect aspect) override;
    void reflectAll() override;
    void reflectItems();
    void reflectSelection();
    void pushTopIndex();
    QListWidget* list() const;
    ListBox& model() const { return static_cast<ListBox&>(control_); }
    bool reflecting_ = false;
};

class ComboView final : public WidgetView {
public:
    ComboView(QtBackend& backend, ComboBox& combo);
    bool qtSeesMouse() const override { return true; }
    bool qtSeesKeys() const override { return true; }
    bool editsText() const override;
    QWidget* focusWidget() const override;

private:
    void reflect(Aspect aspect) override;
    void reflectAll() override;
    void reflectItems();
    void reflectText();
    void syncFromWidget();
    QComboBox* combo() const;
    ComboBox& model() const { return static_cast<ComboBox&>(control_); }
    bool reflecting_ = false;
    // Set while the learner's edit goes into the model: its changes are shown once it is all in.
    bool pushing_ = false;
    int style_ = -1;
};

class ScrollView final : public WidgetView {
public:
    ScrollView(QtBackend& backend, ScrollBar& bar);
    bool qtSeesMouse() const override { return true; }
    bool qtSeesKeys() const override { return true; }

private:
    void reflect(Aspect aspect) override;
    void reflectAll() override;
    void reflectValue();
    void action(int action);
    int toQt(int v) const;
    int fromQt(int q) const;
    QScrollBar* bar() const;
    ScrollBar& model() const { return static_cast<ScrollBar&>(control_); }
    bool reflecting_ = false;
};

// Text boxes and rich-text boxes: a QLineEdit (one line) or a QPlainTextEdit (several lines) in a host
// widget. Typed characters are edits the model makes; caret moves, Delete, the clipboard and input
// methods are Qt's, and what they change goes back into the model. A box out of sight (hidden, in a
// window not shown, or outside its window) gets its text when it comes into sight: the window system
// lays out nothing that is never seen (the main window's holder of a dictionary of megabytes). A
// multi-line editor is changed by the smallest edit of its text (see EditorText), so a long text
// scrolls and edits without a pause.
class EditView final : public WidgetView {
public:
    EditView(QtBackend& backend, EditControl& control);
    ~EditView() override;
    QWidget* focusWidget() const override;
    bool qtSeesMouse() const override { return true; }
    bool qtSeesKeys() const override { return true; }
    bool editsText() const override { return true; }
    bool locate(QObject* watched, QPoint pos, Control*& target, float& x, float& y) override;

private:
    void reflect(Aspect aspect) override;
    void reflectAll() override;
    void reflectStyle();
    void placeGeometry() override;
    bool inSight() const;
    void reflectContents();
    void reflectPlainContents(QPlainTextEdit* plain);
    void applyEdit(QPlainTextEdit* plain, const EditorText::Edit& edit);
    // Qt changed the multi-line editor's text: the editor's form of the model's text follows.
    void editedByQt(int from, int removed, int added);
    void syncFromWidget();
    void makeEditor(bool multiLine);
    // Scrolls the multi-line editor line by line until the line that holds the caret is whole in its
    // viewport (from its top, in a viewport lower than a line); asked for after each caret move, edit and
    // relayout, and done once Qt has scrolled the editor its own way.
    void askCaretLineInSight(QPlainTextEdit* plain);
    void keepCaretLineInSight(QPlainTextEdit* plain);

    EditControl& model() const { return static_cast<EditControl&>(control_); }
    // Whether the text box or rich-text box is multi-line (each class makes it public).
    bool modelMultiLine() const;

    QWidget* editor_ = nullptr;
    bool multiLine_ = false;
    bool reflecting_ = false;
    // The model's contents changed while the editor was not on the screen: they are shown when it is.
    bool contentsPending_ = true;
    // What the multi-line editor holds; valid once it holds the model's text (editorHolds_).
    EditorText shown_;
    bool editorHolds_ = false;
    // The learner changed the multi-line editor's text since the model last heard from it.
    bool editedByQt_ = false;
    // Watches the editor come into sight (owned by guard_).
    QObject* sightWatcher_ = nullptr;
    // Set while the learner's edit goes into the model: its changes are shown once it is all in.
    bool pushing_ = false;
    bool caretLineAsked_ = false;
};

} // namespace forms::qt
