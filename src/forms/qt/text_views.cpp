// Text boxes and rich-text boxes.
//
// The model holds the text with CR LF line breaks and counts positions in UTF-16 units of that text; a
// QPlainTextEdit holds one "\n" per break, and a line of more than a few thousand characters in pieces
// (EditorText maps the two forms). A QLineEdit holds the model's text as it is.

#include "forms/qt/qt_backend.h"
#include "forms/qt/views.h"
#include "forms/qt/widgets.h"

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>
#include <functional>
#include <optional>
#include <string_view>

namespace forms::qt {

namespace {

// Watches an editor while its view has contents to give it: when it (or the window holding it) is
// shown, and when it is about to be painted (its window grew over it), `inSight` runs; before the
// widget handles a show, after a paint (from the event loop: a widget's text is not changed while it
// paints).
class SightWatcher final : public QObject {
public:
    SightWatcher(QObject* parent, const bool& waiting, std::function<void()> inSight)
        : QObject(parent), waiting_(waiting), inSight_(std::move(inSight)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (!waiting_) return false;
        if (event->type() == QEvent::Show)
            inSight_();
        else if (event->type() == QEvent::Paint)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (waiting_) inSight_();
                },
                Qt::QueuedConnection);
        return false;
    }

private:
    const bool& waiting_;
    std::function<void()> inSight_;
};

QString toQString(const std::u16string& s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

EditView::EditView(QtBackend& backend, EditControl& control) : WidgetView(backend, control) {
    auto* host = new QWidget(containerSurface());
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    widget_ = host;
    makeEditor(modelMultiLine());
    adopt(host);
}

// The watcher reads the view's state: it goes with the view, before the widgets that outlive it.
EditView::~EditView() {
    delete sightWatcher_;
}

QWidget* EditView::focusWidget() const {
    return editor_;
}

// ---- The model's edit state

bool EditView::modelMultiLine() const {
    if (control_.kind() == ControlKind::TextBox) return static_cast<TextBox&>(control_).MultiLine();
    return static_cast<RichTextBox&>(control_).MultiLine();
}

// ---- The editor widget

void EditView::makeEditor(bool multiLine) {
    QWidget* host = widget_.data();
    if (editor_) {
        backend_.unwatchWidget(editor_);
        if (auto* plain = qobject_cast<QPlainTextEdit*>(editor_)) backend_.unwatchWidget(plain->viewport());
        editor_->hide();
        editor_->deleteLater();
        editor_ = nullptr;
    }
    multiLine_ = multiLine;
    shown_ = EditorText();
    editorHolds_ = false;
    contentsPending_ = true;
    if (multiLine) {
        auto* edit = new QPlainTextEdit(host);
        edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        edit->setTabChangesFocus(true);
        watch(edit);
        watch(edit->viewport());
        QObject::connect(edit->document(), &QTextDocument::contentsChange, &guard_,
                         [this, edit](int from, int removed, int added) {
                             if (edit == editor_) editedByQt(from, removed, added);
                         });
        QObject::connect(edit, &QPlainTextEdit::textChanged, &guard_, [this] { syncFromWidget(); });
        QObject::connect(edit, &QPlainTextEdit::cursorPositionChanged, &guard_, [this] { syncFromWidget(); });
        QObject::connect(edit, &QPlainTextEdit::selectionChanged, &guard_, [this] { syncFromWidget(); });
        QObject::connect(edit, &QPlainTextEdit::cursorPositionChanged, &guard_,
                         [this, edit] { askCaretLineInSight(edit); });
        QObject::connect(edit, &QPlainTextEdit::textChanged, &guard_,
                         [this, edit] { askCaretLineInSight(edit); });
        QObject::connect(edit->verticalScrollBar(), &QScrollBar::rangeChanged, &guard_,
                         [this, edit] { askCaretLineInSight(edit); });
        editor_ = edit;
    } else {
        auto* edit = new QLineEdit(host);
        watch(edit);
        QObject::connect(edit, &QLineEdit::textEdited, &guard_, [this] { syncFromWidget(); });
        QObject::connect(edit, &QLineEdit::cursorPositionChanged, &guard_, [this] { syncFromWidget(); });
        QObject::connect(edit, &QLineEdit::selectionChanged, &guard_, [this] { syncFromWidget(); });
        editor_ = edit;
    }
    delete sightWatcher_;
    sightWatcher_ = new SightWatcher(&guard_, contentsPending_, [this] { reflectContents(); });
    editor_->installEventFilter(sightWatcher_);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(editor_))
        plain->viewport()->installEventFilter(sightWatcher_);
    host->layout()->addWidget(editor_);
    editor_->setFont(host->font());
    editor_->show();
}

void EditView::reflectAll() {
    if (!editor_) return;
    WidgetView::reflectAll();
    editor_->setFont(widget_->font());
}

void EditView::reflect(Aspect aspect) {
    if (!editor_) return;
    switch (aspect) {
    case Aspect::Style:
        if (modelMultiLine() != multiLine_) {
            makeEditor(!multiLine_);
            reflectAll();
            return;
        }
        reflectStyle();
        break;
    case Aspect::Contents:
        if (!pushing_) reflectContents();
        break;
    case Aspect::Colors:
        applyColors(editor_, false);
        break;
    case Aspect::Font:
        editor_->setFont(backend_.fonts().font(control_.rawFont()));
        break;
    default:
        break;
    }
}

void EditView::reflectStyle() {
    if (auto* line = qobject_cast<QLineEdit*>(editor_)) {
        if (control_.kind() == ControlKind::TextBox) {
            auto& box = static_cast<TextBox&>(control_);
            line->setEchoMode(box.PasswordChar().empty() ? QLineEdit::Normal : QLineEdit::Password);
            const int a = box.Alignment();
            line->setAlignment(a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
            line->setFrame(box.BorderStyle() == 1);
        }
        return;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(editor_)) {
        int bars = 0;
        if (control_.kind() == ControlKind::TextBox) {
            auto& box = static_cast<TextBox&>(control_);
            bars = box.ScrollBars();
            plain->setFrameShape(box.BorderStyle() == 1 ? QFrame::StyledPanel : QFrame::NoFrame);
            // A classic borderless edit box writes from its top left corner: a box one line high shows
            // its line whole.
            plain->document()->setDocumentMargin(box.BorderStyle() == 1 ? 4 : 0);
        } else {
            bars = static_cast<RichTextBox&>(control_).ScrollBars();
        }
        // A classic edit box shows the scroll bars its ScrollBars ask for, and no other.
        plain->setHorizontalScrollBarPolicy((bars & 1) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        plain->setVerticalScrollBarPolicy((bars & 2) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        // A box with a horizontal bar does not wrap its lines.
        plain->setLineWrapMode((bars & 1) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    }
}

void EditView::askCaretLineInSight(QPlainTextEdit* plain) {
    if (caretLineAsked_ || plain != editor_) return;
    caretLineAsked_ = true;
    QMetaObject::invokeMethod(
        &guard_,
        [this, plain] {
            caretLineAsked_ = false;
            if (plain == editor_) keepCaretLineInSight(plain);
        },
        Qt::QueuedConnection);
}

// Qt's own scrolling cannot show a line in a viewport lower than the line: it lets the view pass the
// last line (its scroll range counts the lines that do not fit whole as none) and scrolls the caret's
// line away, so that a one-line box shows nothing once its text wraps. A classic edit box scrolls
// line by line and always shows the caret's line.
void EditView::keepCaretLineInSight(QPlainTextEdit* plain) {
    QScrollBar* bar = plain->verticalScrollBar();
    const int lines = plain->document()->lineCount();
    if (bar->maximum() > lines - 1) bar->setMaximum(std::max(0, lines - 1));
    // The line's glyphs (its ascent and descent; the leading under them may be cut).
    const QTextCursor cursor = plain->textCursor();
    const QTextLine line = cursor.block().layout()->lineForTextPosition(cursor.positionInBlock());
    if (!line.isValid()) return;
    const double glyphs = line.ascent() + line.descent();
    const double height = plain->viewport()->height();
    for (int step = 0; step < lines; ++step) {
        const QRect caret = plain->cursorRect();
        if (caret.top() < 0 && bar->value() > bar->minimum())
            bar->setValue(bar->value() - 1);
        else if (caret.top() + glyphs > height + 0.5 && caret.top() > 0 && bar->value() < bar->maximum())
            bar->setValue(bar->value() + 1);
        else
            break;
    }
}

// Whether any of the editor can be seen: it is shown and not wholly outside its window (the main window
// keeps its holders of data files beside its client area). A box out of sight takes no typing of the
// learner's, and what Qt does with its keys (caret moves, Delete) is not read back.
bool EditView::inSight() const {
    if (!editor_->isVisible()) return false;
    QRect seen = editor_->rect();
    for (const QWidget* w = editor_; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        seen = seen.translated(w->pos()) & w->parentWidget()->rect();
        if (seen.isEmpty()) return false;
    }
    return true;
}

void EditView::placeGeometry() {
    WidgetView::placeGeometry();
    if (contentsPending_ && editor_ && inSight()) reflectContents();
}

void EditView::reflectContents() {
    if (!editor_) return;
    // Out of sight: nothing is laid out or measured until the editor comes into sight (SightWatcher).
    if (!inSight()) {
        contentsPending_ = true;
        return;
    }
    contentsPending_ = false;
    reflecting_ = true;
    if (auto* line = qobject_cast<QLineEdit*>(editor_)) {
        const Text& text = model().Text();
        const int len = static_cast<int>(text.size());
        const int start = std::clamp(model().SelStart(), 0, len);
        const int length = std::clamp(model().SelLength(), 0, len - start);
        const QString q = QString::fromStdU16String(text);
        if (line->text() != q) line->setText(q);
        line->setReadOnly(model().Locked());
        if (control_.kind() == ControlKind::TextBox) {
            const int maxLength = static_cast<TextBox&>(control_).MaxLength();
            const int qtMax = maxLength > 0 ? std::max(maxLength, len) : 32767 * 2;
            // Setting it sets the text again, which drops the selection and the caret.
            if (line->maxLength() != qtMax) line->setMaxLength(qtMax);
        }
        if (length > 0) {
            if (line->selectionStart() != start || line->selectedText().size() != length)
                line->setSelection(start, length);
        } else if (line->cursorPosition() != start || line->hasSelectedText()) {
            line->setCursorPosition(start);
        }
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor_)) {
        reflectPlainContents(plain);
    }
    reflecting_ = false;
}

void EditView::reflectPlainContents(QPlainTextEdit* plain) {
    const Text& text = model().Text();
    if (!editorHolds_) {
        plain->setPlainText(toQString(shown_.assign(text)));
        editorHolds_ = true;
    } else if (std::optional<EditorText::Edit> edit = shown_.change(text)) {
        applyEdit(plain, *edit);
    }
    plain->setReadOnly(model().Locked());
    const int len = static_cast<int>(text.size());
    const int start = std::clamp(model().SelStart(), 0, len);
    const int length = std::clamp(model().SelLength(), 0, len - start);
    const int a = shown_.toEditor(start);
    const int b = shown_.toEditor(start + length);
    QTextCursor cursor = plain->textCursor();
    if (cursor.selectionStart() != a || cursor.selectionEnd() != b) {
        cursor.setPosition(a);
        cursor.setPosition(b, QTextCursor::KeepAnchor);
        plain->setTextCursor(cursor);
    }
}

// Replaces a part of the editor's text. As a text set anew would, it leaves the editor without a history
// of edits to undo (the model's own edits are not the learner's to undo in the editor).
void EditView::applyEdit(QPlainTextEdit* plain, const EditorText::Edit& edit) {
    QTextDocument* document = plain->document();
    if (edit.from == 0 && edit.to >= document->characterCount() - 1) {
        plain->setPlainText(toQString(edit.text));
        return;
    }
    QTextCursor cursor(document);
    cursor.setPosition(edit.from);
    cursor.setPosition(edit.to, QTextCursor::KeepAnchor);
    cursor.insertText(toQString(edit.text));
    document->setUndoRedoEnabled(false);
    document->setUndoRedoEnabled(true);
}

void EditView::editedByQt(int from, int removed, int added) {
    if (reflecting_ || !editorHolds_) return;
    auto* plain = qobject_cast<QPlainTextEdit*>(editor_);
    if (!plain) return;
    QTextDocument* document = plain->document();
    // Qt may count the document's closing paragraph mark in a change; it is no character of the text.
    const int length = document->characterCount() - 1;
    const int addedEnd = std::min(from + added, length);
    QString text;
    if (addedEnd > from) {
        QTextCursor cursor(document);
        cursor.setPosition(from);
        cursor.setPosition(addedEnd, QTextCursor::KeepAnchor);
        text = cursor.selectedText();
    }
    shown_.edited(from, removed,
                  std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                      static_cast<size_t>(text.size())));
    editedByQt_ = true;
    if (shown_.editorLength() != length) {
        // The editor and its form of the model's text no longer agree (Qt reported more or less than it
        // changed): the editor shows the model's text afresh.
        editorHolds_ = false;
    }
}

// What Qt changed (a caret move, Delete, a paste, an input method's preedit commit) goes into the model;
// the model's answer (its Change handler may rewrite the text) is shown afterwards.
void EditView::syncFromWidget() {
    if (reflecting_ || contentsPending_ || !editor_ || !control_.alive() || !control_.form().isLoaded())
        return;
    Text lineText;
    const Text* text = &lineText;
    bool textChanged = true;
    int start = 0;
    int length = 0;
    if (auto* line = qobject_cast<QLineEdit*>(editor_)) {
        lineText = line->text().toStdU16String();
        start = line->hasSelectedText() ? static_cast<int>(line->selectionStart()) : line->cursorPosition();
        length = line->hasSelectedText() ? static_cast<int>(line->selectedText().size()) : 0;
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor_)) {
        if (!editorHolds_) {
            reflectContents();
            return;
        }
        QTextCursor cursor = plain->textCursor();
        start = shown_.toModel(cursor.selectionStart());
        length = shown_.toModel(cursor.selectionEnd()) - start;
        // A piece that the learner's edit made too long is cut again; the caret stays where it was.
        if (std::optional<EditorText::Edit> tidy = shown_.tidy()) {
            reflecting_ = true;
            applyEdit(plain, *tidy);
            cursor.setPosition(shown_.toEditor(start));
            cursor.setPosition(shown_.toEditor(start + length), QTextCursor::KeepAnchor);
            plain->setTextCursor(cursor);
            reflecting_ = false;
        }
        // Without an edit of Qt's the editor holds the model's text (a caret move).
        textChanged = editedByQt_;
        editedByQt_ = false;
        text = &shown_.model();
    } else {
        return;
    }
    if (textChanged && model().Locked() && *text != model().Text()) {
        reflectContents();
        return;
    }
    // The model passes through states Qt never had (setting SelStart empties the selection); shown,
    // they would turn the learner's selection around, so only the model's final state is shown, and
    // left alone where it is what Qt holds.
    // A Change handler may unload the window, and this view with it.
    const QPointer<QObject> viewAlive(&guard_);
    pushing_ = true;
    backend_.deliver([&] {
        EditControl& box = model();
        if (textChanged && box.Text() != *text) box.setText(*text);
        if (!control_.alive()) return;
        box.setSelStart(start);
        box.setSelLength(length);
    });
    if (!viewAlive) return;
    pushing_ = false;
    if (widget_ && control_.alive()) reflectContents();
}

bool EditView::locate(QObject* watched, QPoint pos, Control*& target, float& x, float& y) {
    return ControlView::locate(watched, pos, target, x, y);
}

} // namespace forms::qt
