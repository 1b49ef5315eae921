// Text boxes and rich-text boxes.
//
// The model holds the text with CR LF line breaks and counts positions in UTF-16 units of that text; a
// QPlainTextEdit holds one "\n" per break. Positions are mapped between the two forms.

#include "forms/qt/qt_backend.h"
#include "forms/qt/views.h"
#include "forms/qt/widgets.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

namespace forms::qt {

namespace {

bool isPair(const Text& t, size_t i) {
    return t[i] == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n';
}

// The model's text as a multi-line editor holds it: each CR LF, lone CR or lone LF one "\n".
QString toEditorText(const Text& t) {
    QString out;
    out.reserve(static_cast<qsizetype>(t.size()));
    for (size_t i = 0; i < t.size(); ++i) {
        if (isPair(t, i)) {
            out += QLatin1Char('\n');
            ++i;
        } else if (t[i] == u'\r') {
            out += QLatin1Char('\n');
        } else {
            out += QChar(t[i]);
        }
    }
    return out;
}

Text fromEditorText(const QString& s) {
    Text out;
    out.reserve(static_cast<size_t>(s.size()) + 8);
    for (QChar c : s) {
        if (c == QLatin1Char('\n') || c == QChar(QChar::ParagraphSeparator)) {
            out += u"\r\n";
        } else {
            out += static_cast<char16_t>(c.unicode());
        }
    }
    return out;
}

int toEditorPos(const Text& t, int pos) {
    int w = 0;
    size_t i = 0;
    while (static_cast<int>(i) < pos && i < t.size()) {
        i += isPair(t, i) ? 2 : 1;
        ++w;
    }
    return w;
}

int fromEditorPos(const Text& t, int pos) {
    int w = 0;
    size_t i = 0;
    while (w < pos && i < t.size()) {
        i += isPair(t, i) ? 2 : 1;
        ++w;
    }
    return static_cast<int>(i);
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
    if (multiLine) {
        auto* edit = new QPlainTextEdit(host);
        edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        edit->setTabChangesFocus(true);
        watch(edit);
        watch(edit->viewport());
        QObject::connect(edit, &QPlainTextEdit::textChanged, &guard_, [this] { syncFromWidget(); });
        QObject::connect(edit, &QPlainTextEdit::cursorPositionChanged, &guard_, [this] { syncFromWidget(); });
        QObject::connect(edit, &QPlainTextEdit::selectionChanged, &guard_, [this] { syncFromWidget(); });
        editor_ = edit;
    } else {
        auto* edit = new QLineEdit(host);
        watch(edit);
        QObject::connect(edit, &QLineEdit::textEdited, &guard_, [this] { syncFromWidget(); });
        QObject::connect(edit, &QLineEdit::cursorPositionChanged, &guard_, [this] { syncFromWidget(); });
        QObject::connect(edit, &QLineEdit::selectionChanged, &guard_, [this] { syncFromWidget(); });
        editor_ = edit;
    }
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

void EditView::reflectContents() {
    if (!editor_) return;
    reflecting_ = true;
    const Text text = model().Text();
    const int len = static_cast<int>(text.size());
    const int start = std::clamp(model().SelStart(), 0, len);
    const int length = std::clamp(model().SelLength(), 0, len - start);
    if (auto* line = qobject_cast<QLineEdit*>(editor_)) {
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
        const QString q = toEditorText(text);
        if (plain->toPlainText() != q) plain->setPlainText(q);
        plain->setReadOnly(model().Locked());
        const int a = toEditorPos(text, start);
        const int b = toEditorPos(text, start + length);
        QTextCursor cursor = plain->textCursor();
        if (cursor.selectionStart() != a || cursor.selectionEnd() != b) {
            cursor.setPosition(a);
            cursor.setPosition(b, QTextCursor::KeepAnchor);
            plain->setTextCursor(cursor);
        }
    }
    reflecting_ = false;
}

// What Qt changed (a caret move, Delete, a paste, an input method's preedit commit) goes into the model;
// the model's answer (its Change handler may rewrite the text) is shown afterwards.
void EditView::syncFromWidget() {
    if (reflecting_ || !editor_ || !control_.alive() || !control_.form().isLoaded()) return;
    Text text;
    int start = 0;
    int length = 0;
    if (auto* line = qobject_cast<QLineEdit*>(editor_)) {
        text = line->text().toStdU16String();
        start = line->hasSelectedText() ? static_cast<int>(line->selectionStart()) : line->cursorPosition();
        length = line->hasSelectedText() ? static_cast<int>(line->selectedText().size()) : 0;
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor_)) {
        text = fromEditorText(plain->toPlainText());
        const QTextCursor cursor = plain->textCursor();
        start = fromEditorPos(text, cursor.selectionStart());
        length = fromEditorPos(text, cursor.selectionEnd()) - start;
    } else {
        return;
    }
    if (model().Locked() && text != model().Text()) {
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
        if (box.Text() != text) box.setText(text);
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
