// The Qt backend under the offscreen platform: how the model appears as widgets, and how the learner's
// mouse, keys and answers come back to it.
#include "forms/forms.h"
#include "forms/qt/keys.h"
#include "forms/qt/look.h"
#include "forms/qt/qt_backend.h"
#include "support/qt_environment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QFile>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOption>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QTranslator>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest/QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// Failures show a QString as its text,
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
// and a QRect as x,y width x height.
inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}

namespace {

using forms::Text;

std::string utf8(const Text& t) {
    return rt::toUtf8(t);
}

// A borderless window of 600 × 400 pixels: word labels, a text box, a bordered picture box holding a
// text box, and a timer.
class TestWindow final : public forms::Form {
public:
    explicit TestWindow(forms::Application& app) : Form(app, u"TestWindow") {}

    forms::ControlArray<forms::Label> Word{this, u"Word"};
    forms::TextBox Text1{this, u"Text1"};
    forms::PictureBox Picture1{this, u"Picture1"};
    forms::TextBox Text2{this, u"Text2"};
    forms::Timer Timer1{this, u"Timer1"};
    forms::Menu Popup{this, u"Popup"};
    forms::Menu Checked{this, u"Checked"};
    forms::Menu Line{this, u"Line"};
    forms::Menu Disabled{this, u"Disabled"};
    forms::Menu Hidden{this, u"Hidden"};
    forms::Menu More{this, u"More"};
    forms::Menu Deep{this, u"Deep"};

private:
    void design() override {
        setBorderStyle(0);
        Move(0, 0, 9000, 6000);
        auto& word = Word.design(0);
        word.setVisible(false);
        word.setAutoSize(true);
        word.setBackStyle(0);
        word.setFont(forms::Font{u"Arial", 12.0f});
        Text1.Move(1500, 750, 3000, 300);
        Text1.setText(u"");
        Picture1.Move(4500, 3000, 3000, 2000);
        Text2.setContainer(Picture1);
        Text2.Move(150, 150, 1500, 300);
        Text2.setText(u"");
        Timer1.setEnabled(false);
        Popup.setCaption(u"Popup");
        for (forms::Menu* item : {&Checked, &Line, &Disabled, &Hidden, &More})
            item->setParentMenu(Popup);
        Checked.setCaption(u"&Checked");
        Checked.setChecked(true);
        Line.setCaption(u"-");
        Disabled.setCaption(u"Disabled");
        Disabled.setEnabled(false);
        Hidden.setCaption(u"Hidden");
        Hidden.setVisible(false);
        More.setCaption(u"More");
        Deep.setParentMenu(More);
        Deep.setCaption(u"Deep");
    }
};

class QtBackendTest : public ::testing::Test {
protected:
    QtBackendTest() {
        // Every event of the window and its controls, in order.
        auto mouse = [this](const char* what, const Text& who) {
            return [this, what, who](int button, int shift, float x, float y) {
                log.push_back(utf8(who) + " " + what + " " + std::to_string(button) + " " +
                              std::to_string(shift) + " " + std::to_string(static_cast<int>(x)) + " " +
                              std::to_string(static_cast<int>(y)));
            };
        };
        window.onMouseDown(mouse("MouseDown", u"Window"));
        window.onMouseUp(mouse("MouseUp", u"Window"));
        window.onClick([this] { log.push_back("Window Click"); });
        window.Word.onMouseDown([this](int i, int b, int s, float x, float y) {
            log.push_back("Word(" + std::to_string(i) + ") MouseDown " + std::to_string(b) + " " +
                          std::to_string(s) + " " + std::to_string(static_cast<int>(x)) + " " +
                          std::to_string(static_cast<int>(y)));
        });
        window.Word.onMouseUp([this](int i, int b, int s, float x, float y) {
            log.push_back("Word(" + std::to_string(i) + ") MouseUp " + std::to_string(b) + " " +
                          std::to_string(s) + " " + std::to_string(static_cast<int>(x)) + " " +
                          std::to_string(static_cast<int>(y)));
        });
        window.Word.onClick([this](int i) { log.push_back("Word(" + std::to_string(i) + ") Click"); });
        window.Word.onDblClick([this](int i) { log.push_back("Word(" + std::to_string(i) + ") DblClick"); });
    }

    // Shows the window and waits until the platform has exposed it.
    QWidget* show() {
        window.Show();
        QWidget* w = backend.widgetOf(window);
        EXPECT_TRUE(w && QTest::qWaitForWindowExposed(w));
        return w;
    }

    forms::Label& addWord(int index, const char16_t* caption, float left, float top) {
        window.Word.Load(index);
        forms::Label& l = window.Word(index);
        l.setCaption(caption);
        l.Move(left, top);
        l.setVisible(true);
        return l;
    }

    forms::qt::QtBackend backend;
    forms::Application app{backend};
    TestWindow window{app};
    std::vector<std::string> log;
};

// Answers the next modal widget (message box, dialog) by clicking the button with this text, once it
// is open.
// Polls every 10 ms until `act` has done its part (it returns true once what it waits for, a modal box or
// a popup menu, is up), for at most 10 s: on a loaded machine a box can take long to appear.
void whenReady(std::function<bool()> act) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act = std::move(act), start = QTime::currentTime()] {
        if (act() || start.msecsTo(QTime::currentTime()) > 10000) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start();
}

void answerNextModal(const QString& buttonText, int delayMs = 0) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, buttonText, delayMs, start = QTime::currentTime()] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || start.msecsTo(QTime::currentTime()) < delayMs) return;
        for (QAbstractButton* b : modal->findChildren<QAbstractButton*>()) {
            if (b->text() == buttonText) {
                poll->stop();
                poll->deleteLater();
                b->click();
                return;
            }
        }
    });
    poll->start();
}

// ---------------------------------------------------------------------------- model to widgets

TEST_F(QtBackendTest, WordLabelsArePaintedWithoutWidgetsOfTheirOwn) {
    QWidget* w = show();
    addWord(1, u"one", 0, 0);
    const auto before = w->findChildren<QWidget*>().size();
    for (int i = 2; i <= 400; ++i)
        addWord(i, u"word", static_cast<float>((i % 20) * 450), static_cast<float>((i / 20) * 285));
    EXPECT_EQ(w->findChildren<QWidget*>().size(), before);
    // They are painted all the same: the window is not one flat colour where they stand.
    const QImage image = w->grab().toImage();
    bool inked = false;
    const QRgb background = image.pixel(599, 399);
    for (int x = 0; x < 60 && !inked; ++x)
        for (int y = 0; y < 20 && !inked; ++y)
            inked = image.pixel(x, y) != background;
    EXPECT_TRUE(inked);
}

TEST_F(QtBackendTest, WindowedControlsStandAtTheirPixelPlaces) {
    show();
    QWidget* text1 = backend.widgetOf(window.Text1);
    ASSERT_NE(text1, nullptr);
    EXPECT_EQ(text1->geometry(), QRect(100, 50, 200, 20));
    EXPECT_EQ(text1->parentWidget(), backend.widgetOf(window));

    // A control inside a bordered picture box stands inside its 2-pixel border.
    QWidget* picture = backend.widgetOf(window.Picture1);
    QWidget* text2 = backend.widgetOf(window.Text2);
    EXPECT_EQ(picture->geometry(), QRect(300, 200, 200, 133));
    EXPECT_EQ(text2->parentWidget(), picture);
    EXPECT_EQ(text2->geometry(), QRect(12, 12, 100, 20));

    window.Text1.setLeft(3000);
    window.Text1.setVisible(false);
    EXPECT_EQ(text1->geometry(), QRect(200, 50, 200, 20));
    EXPECT_FALSE(text1->isVisible());
    // A borderless window's client area is the whole window.
    EXPECT_EQ(backend.widgetOf(window)->size(), QSize(600, 400));
}

// A frame holding a text box and, made after it, a picture box over it (a placeholder over an empty
// note): the one made later covers the one made before, as the design's stacking says.
class CoveredNoteWindow final : public forms::Form {
public:
    explicit CoveredNoteWindow(forms::Application& app) : Form(app, u"CoveredNoteWindow") {}
    forms::Frame Frame1{this, u"Frame1"};
    forms::TextBox Note{this, u"Note"};
    forms::PictureBox Cover{this, u"Cover"};

private:
    void design() override {
        setBorderStyle(0);
        Move(0, 0, 6000, 3000);
        Frame1.Move(300, 300, 4500, 1500);
        Frame1.setBorderStyle(0);
        Frame1.setCaption(u"");
        Note.setContainer(Frame1);
        Note.Move(150, 150, 3000, 900);
        Note.setMultiLine(true);
        Note.setBorderStyle(0);
        Note.setBackColor(rt::RGB(255, 255, 255));
        Cover.setContainer(Frame1);
        Cover.Move(150, 150, 3000, 600);
        Cover.setBorderStyle(0);
        Cover.setBackColor(rt::RGB(255, 0, 0));
    }
};

TEST(QtStacking, AWindowedControlMadeLaterCoversTheOnesMadeBeforeIt) {
    forms::qt::QtBackend backend;
    forms::Application app{backend};
    CoveredNoteWindow window{app};
    window.Show();
    QWidget* w = backend.widgetOf(window);
    ASSERT_TRUE(w && QTest::qWaitForWindowExposed(w));
    QWidget* note = backend.widgetOf(window.Note);
    QWidget* cover = backend.widgetOf(window.Cover);
    ASSERT_TRUE(note && cover);
    const QObjectList stack = backend.widgetOf(window.Frame1)->children();
    EXPECT_GT(stack.indexOf(cover), stack.indexOf(note));
    // Where both stand, the cover shows: (20 + 10 + 5, 20 + 10 + 5) pixels.
    EXPECT_EQ(w->grab().toImage().pixel(35, 35), qRgb(255, 0, 0));

    // ZOrder still decides afterwards: the note brought to the front covers the cover.
    window.Note.ZOrder(0);
    const QObjectList restacked = backend.widgetOf(window.Frame1)->children();
    EXPECT_GT(restacked.indexOf(note), restacked.indexOf(cover));
}

// A multi-line box one line of its font high: borderless and without scroll bars (the word card's
// meaning editor over a one-line meaning), and with a border and a vertical bar.
class EditBoxWindow final : public forms::Form {
public:
    EditBoxWindow(forms::Application& app, float lineHeight)
        : Form(app, u"EditBoxWindow"), line_(lineHeight) {}
    forms::TextBox Plain{this, u"Plain"};
    forms::TextBox Barred{this, u"Barred"};

private:
    void design() override {
        setBorderStyle(0);
        Move(0, 0, 6000, 3000);
        for (forms::TextBox* box : {&Plain, &Barred}) {
            box->setMultiLine(true);
            box->setFont(forms::Font{u"新宋体", 9.0f});
            box->setText(u"n.名字 v.命名");
        }
        Plain.setBorderStyle(0);
        Plain.Move(150, 150, 2400, line_);
        Barred.setScrollBars(2);
        Barred.Move(150, 1500, 2400, 900);
    }
    float line_;
};

// The edit-box window shown on the Qt backend, with its boxes' editors.
class QtEditBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        window.Show();
        QWidget* w = backend.widgetOf(window);
        ASSERT_TRUE(w && QTest::qWaitForWindowExposed(w));
        plain = backend.widgetOf(window.Plain)->findChild<QPlainTextEdit*>();
        barred = backend.widgetOf(window.Barred)->findChild<QPlainTextEdit*>();
        ASSERT_TRUE(plain && barred);
    }

    forms::qt::QtBackend backend;
    forms::Application app{backend};
    const forms::Font font{u"新宋体", 9.0f};
    const float line = backend.measureText(font, u"名", 0).height;
    EditBoxWindow window{app, line};
    QPlainTextEdit* plain = nullptr;
    QPlainTextEdit* barred = nullptr;
};

// As a classic edit box: a borderless box shows its text from its top left corner, so one line fits a
// box one line high; a scroll bar shows only where the box's ScrollBars ask for one.
TEST_F(QtEditBoxes, ABorderlessBoxShowsItsLineWholeAndScrollBarsOnlyWhenAsked) {
    EXPECT_FALSE(plain->verticalScrollBar()->isVisible());
    EXPECT_FALSE(plain->horizontalScrollBar()->isVisible());
    const QRect caret = plain->cursorRect(QTextCursor(plain->document())); // at the first character
    EXPECT_LE(caret.left(), 1);
    EXPECT_EQ(caret.top(), 0);
    // The line's glyphs (its ascent and descent) stand inside the box, as the label's measure of the font
    // rounds them.
    const QTextLine first = plain->document()->begin().layout()->lineAt(0);
    EXPECT_LE(first.ascent() + first.descent(), plain->viewport()->height() + 0.5);
    EXPECT_TRUE(barred->verticalScrollBar()->isVisible());
}

// Holders of a long text: a hidden one, and one beside the window's client area (as the main window
// keeps the dictionary); and a shown box.
class HolderWindow final : public forms::Form {
public:
    explicit HolderWindow(forms::Application& app) : Form(app, u"HolderWindow") {}
    forms::RichTextBox Holder{this, u"Holder"};
    forms::RichTextBox Beside{this, u"Beside"};
    forms::TextBox Box{this, u"Box"};

private:
    void design() override {
        setBorderStyle(0);
        Move(0, 0, 6000, 4500);
        Holder.setMultiLine(true);
        Holder.setVisible(false);
        Holder.Move(150, 150, 5000, 1500);
        Beside.setMultiLine(true);
        Beside.Move(6300, 150, 1200, 300);
        Box.setMultiLine(true);
        Box.setScrollBars(2);
        Box.Move(150, 2000, 5000, 2000);
    }
};

// A dictionary-like line of records, `records` long.
Text recordsLine(int records) {
    Text t = u"$";
    for (int i = 0; i < records; ++i)
        t += u"word" + rt::fromUtf8(std::to_string(i)) + u"[w@:d]n.词；单词 v.说$";
    return t;
}

// The editor's text without its piece breaks, each line break of the model one "\n" (a long line is
// held in pieces that are no line breaks of the text).
QString withoutPieces(QPlainTextEdit* editor, const std::vector<int>& realBreakBlocks = {}) {
    QString out;
    int number = 0;
    for (QTextBlock b = editor->document()->begin(); b.isValid(); b = b.next(), ++number) {
        if (number > 0 && std::count(realBreakBlocks.begin(), realBreakBlocks.end(), number) != 0)
            out += QLatin1Char('\n');
        out += b.text();
    }
    return out;
}

int longestBlock(QPlainTextEdit* editor) {
    int longest = 0;
    for (QTextBlock b = editor->document()->begin(); b.isValid(); b = b.next())
        longest = std::max(longest, b.length());
    return longest;
}

// The window system gets the text of a box only when the box appears: a hidden holder of a dictionary
// costs no layout, however long its text, and shows it right once it is shown.
TEST(QtEditBoxText, AHiddenBoxGetsItsTextOnlyWhenItAppears) {
    forms::qt::QtBackend backend;
    forms::Application app{backend};
    HolderWindow window{app};
    window.Load();
    auto* holder = backend.widgetOf(window.Holder)->findChild<QPlainTextEdit*>();
    auto* box = backend.widgetOf(window.Box)->findChild<QPlainTextEdit*>();
    ASSERT_TRUE(holder && box);
    const Text dictionary = recordsLine(5000);

    // The window is not shown yet: neither box is given its text.
    ASSERT_TRUE(window.Holder.setText(dictionary));
    ASSERT_TRUE(window.Box.setText(u"first\r\nsecond"));
    EXPECT_TRUE(holder->document()->isEmpty());
    EXPECT_TRUE(box->document()->isEmpty());

    // Shown: the shown box holds its text, the hidden holder still nothing, whatever it is given.
    window.Show();
    QWidget* w = backend.widgetOf(window);
    ASSERT_TRUE(w && QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("first\nsecond"));
    EXPECT_TRUE(holder->document()->isEmpty());
    ASSERT_TRUE(window.Holder.setText(u""));
    ASSERT_TRUE(window.Holder.setText(dictionary + u"$"));
    ASSERT_TRUE(window.Holder.setSelStart(11));
    EXPECT_TRUE(holder->document()->isEmpty());
    EXPECT_EQ(window.Holder.Text(), dictionary + u"$");

    // The holder appears: it shows the model's text, in pieces of bounded length, caret where the model
    // has it.
    ASSERT_TRUE(window.Holder.setVisible(true));
    EXPECT_EQ(withoutPieces(holder).toStdU16String(), dictionary + u"$");
    EXPECT_GT(holder->document()->blockCount(), 1);
    EXPECT_LE(longestBlock(holder), 2 * 4096 + 1);
    EXPECT_EQ(holder->textCursor().position(), 11);

    // Hidden again and changed: shown right when it appears again.
    ASSERT_TRUE(window.Holder.setVisible(false));
    ASSERT_TRUE(window.Holder.setText(u"short\r\ntext"));
    ASSERT_TRUE(window.Holder.setVisible(true));
    EXPECT_EQ(holder->toPlainText(), QStringLiteral("short\ntext"));

    // A visible holder beside the client area is out of sight too, until it is moved into it.
    auto* beside = backend.widgetOf(window.Beside)->findChild<QPlainTextEdit*>();
    ASSERT_TRUE(beside);
    ASSERT_TRUE(window.Beside.setText(dictionary));
    ASSERT_TRUE(window.Beside.setText(u"kept\r\n"));
    EXPECT_TRUE(beside->document()->isEmpty());
    window.Beside.Move(4000, 150);
    EXPECT_EQ(beside->toPlainText(), QStringLiteral("kept\n"));
}

// A shown box with a line of a dictionary's length: the learner's typing, a Delete and a paste in the
// editor reach the model, and the model's edits reach the editor, one piece at a time.
TEST(QtEditBoxText, ALongLineInAShownBoxEditsBothWays) {
    forms::qt::QtBackend backend;
    forms::Application app{backend};
    HolderWindow window{app};
    window.Load();
    const Text line = recordsLine(3000);
    ASSERT_TRUE(window.Box.setText(line + u"\r\nlast"));
    window.Show();
    QWidget* w = backend.widgetOf(window);
    ASSERT_TRUE(w && QTest::qWaitForWindowExposed(w));
    auto* box = backend.widgetOf(window.Box)->findChild<QPlainTextEdit*>();
    ASSERT_TRUE(box);
    const int lastBlock = box->document()->blockCount() - 1;
    EXPECT_EQ(box->document()->lastBlock().text(), QStringLiteral("last"));
    EXPECT_LE(longestBlock(box), 2 * 4096 + 1);

    // Typed in the middle of the long line.
    const int at = static_cast<int>(line.size() / 2);
    ASSERT_TRUE(window.Box.SetFocus());
    ASSERT_TRUE(window.Box.setSelStart(at));
    backend.syncFocus();
    ASSERT_EQ(QApplication::focusWidget(), box);
    QTest::keyClicks(box, QStringLiteral("XY"));
    Text expected = line.substr(0, at) + u"XY" + line.substr(at) + u"\r\nlast";
    EXPECT_EQ(window.Box.Text(), expected);
    EXPECT_EQ(window.Box.SelStart(), at + 2);

    // Delete is the editor's: the model loses the character after the caret.
    QTest::keyClick(box, Qt::Key_Delete);
    expected.erase(static_cast<size_t>(at) + 2, 1);
    EXPECT_EQ(window.Box.Text(), expected);

    // A paste of two lines: the model's line breaks are CR LF.
    QApplication::clipboard()->setText(QStringLiteral("A\nB"));
    box->paste();
    expected.insert(static_cast<size_t>(at) + 2, u"A\r\nB");
    EXPECT_EQ(window.Box.Text(), expected);
    EXPECT_EQ(window.Box.SelStart(), at + 6);

    // The editor holds the model's text: the long line in pieces, the pasted break and "last" real lines.
    EXPECT_EQ(withoutPieces(box).remove(QLatin1Char('\n')).toStdU16String(),
              rt::Replace(rt::Replace(expected, u"\r\n", u""), u"\n", u""));
    EXPECT_EQ(box->document()->lastBlock().text(), QStringLiteral("last"));
    EXPECT_GE(box->document()->blockCount(), lastBlock + 2);
    EXPECT_LE(longestBlock(box), 2 * 4096 + 1);
}

// A box sized from labels (the meaning editor over a block of one-character labels, as many lines high
// as the block) shows every line it was sized for: its lines are exactly as high as a label's line, so
// the caret at the end of the last line needs no scrolling and the first line stays in view.
TEST_F(QtEditBoxes, ABoxAsHighAsNLabelLinesShowsItsNLinesWhole) {
    for (const int lines : {2, 3}) {
        std::u16string text = u"v.是（be 的第三";
        for (int k = 1; k < lines; ++k)
            text += u"\r\n人称单数现在式）";
        window.Plain.setHeight(lines * line);
        window.Plain.setText(text);
        window.Plain.SetFocus();
        window.Plain.setSelStart(0);
        window.Plain.setSelLength(static_cast<int>(text.size()));
        QApplication::processEvents();
        EXPECT_EQ(plain->verticalScrollBar()->value(), 0) << lines << " lines";
        EXPECT_LE(plain->cursorRect().bottom(), plain->viewport()->height()) << lines << " lines";
        EXPECT_EQ(backend.measureText(font, text, 0).height, lines * line);
    }
}

// A multi-line box shows the line that holds the caret whole, however small the box: a box one line
// high (the meaning editor over a one-line meaning) scrolls line by line as the learner types past its
// width, goes back with the caret, and a box lower than a line shows the caret's line from its top.
TEST_F(QtEditBoxes, AMultiLineBoxShowsTheCaretsLineWholeHoweverSmall) {
    // The caret's line (its glyphs) lies whole inside the viewport, and the viewport shows text.
    const auto caretLineWhole = [&](const std::string& when, bool fits = true) {
        QApplication::processEvents();
        const QRect caret = plain->cursorRect();
        const QTextCursor cursor = plain->textCursor();
        const QTextLine line = cursor.block().layout()->lineForTextPosition(cursor.positionInBlock());
        EXPECT_GE(caret.top(), 0) << when;
        if (fits)
            EXPECT_LE(caret.top() + line.ascent() + line.descent(), plain->viewport()->height() + 0.5)
                << when;
        else // at the top (Qt steps a line down by its glyphs, without the leading under them)
            EXPECT_LE(caret.top(), line.height() - line.ascent() - line.descent() + 0.5) << when;
        const QImage seen = plain->viewport()->grab().toImage();
        int ink = 0;
        for (int y = 0; y < seen.height(); ++y)
            for (int x = 0; x < seen.width(); ++x)
                ink += qGray(seen.pixel(x, y)) < 128;
        EXPECT_GT(ink, 20) << when << ": the box shows no text";
    };
    window.Plain.setText(u"");
    window.Plain.SetFocus();
    backend.syncFocus();
    QTest::keyClicks(plain, QStringLiteral("the first line of a meaning that goes on"));
    ASSERT_GT(plain->document()->begin().layout()->lineCount(), 1);
    caretLineWhole("typed past the width");
    QTest::keyClick(plain, Qt::Key_Home, Qt::ControlModifier);
    caretLineWhole("back at the start");
    EXPECT_EQ(plain->cursorRect().top(), 0);
    QTest::keyClick(plain, Qt::Key_End, Qt::ControlModifier);
    caretLineWhole("at the end");

    // Lower than a line: the caret's line from its top.
    window.Plain.setHeight(line / 2);
    caretLineWhole("half a line high", false);
    QTest::keyClick(plain, Qt::Key_Home, Qt::ControlModifier);
    caretLineWhole("half a line high, at the start", false);
}

TEST_F(QtBackendTest, WindowStylesBecomeWindowFlags) {
    struct Case {
        const char* name;
        std::function<void(TestWindow&)> set;
        std::function<bool(QWidget*)> holds;
    };
    const std::vector<Case> cases = {
        {"borderless", [](TestWindow& f) { f.setBorderStyle(0); },
         [](QWidget* w) { return bool(w->windowFlags() & Qt::FramelessWindowHint); }},
        {"framed", [](TestWindow& f) { f.setBorderStyle(1); },
         [](QWidget* w) { return !(w->windowFlags() & Qt::FramelessWindowHint); }},
        {"off the taskbar", [](TestWindow& f) { f.setShowInTaskbar(false); },
         [](QWidget* w) { return w->windowType() == Qt::Tool; }},
        {"on the taskbar", [](TestWindow& f) { f.setShowInTaskbar(true); },
         [](QWidget* w) { return w->windowType() == Qt::Window; }},
        {"topmost", [](TestWindow& f) { f.setTopmost(true); },
         [](QWidget* w) { return bool(w->windowFlags() & Qt::WindowStaysOnTopHint); }},
        // The offscreen platform cannot show a window's opacity (see below).
        {"layered", [](TestWindow& f) { f.setLayered(true, 128); },
         [](QWidget* w) { return w->windowOpacity() == 1.0; }},
    };
    QWidget* w = show();
    for (const Case& c : cases) {
        c.set(window);
        EXPECT_TRUE(c.holds(w)) << c.name;
        EXPECT_TRUE(w->isVisible()) << c.name << ": a change of flags keeps the window shown";
    }
}

TEST_F(QtBackendTest, AWindowNeverOnScreenIsNeverMappedWhateverCodeDoesWithIt) {
    window.Load();
    window.setNeverOnScreen(true);
    window.setTop(-800);
    window.Show();
    QWidget* w = backend.widgetOf(window);
    ASSERT_TRUE(w);
    EXPECT_TRUE(window.Visible()) << "code reads the Visible it set";
    EXPECT_FALSE(w->isVisible());
    // Nothing code does to a shown window puts it on the screen: a new place, a new style, a new state,
    // showing it again.
    window.setTop(0);
    window.setBorderStyle(2);
    window.setTopmost(true);
    window.setWindowState(forms::vbNormal);
    window.Show();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->windowHandle() && w->windowHandle()->isExposed());
    // An ordinary window again shows.
    window.setNeverOnScreen(false);
    EXPECT_TRUE(w->isVisible());
}

TEST(QtLook, OnlyWindowSystemsThatShowAWindowsOpacityAreAskedForIt) {
    const struct {
        const char16_t* platform;
        bool shows;
    } cases[] = {{u"xcb", true},        {u"windows", true},  {u"cocoa", true}, {u"wayland", false},
                 {u"offscreen", false}, {u"minimal", false}, {u"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(forms::qt::showsWindowOpacity(QStringView(c.platform)), c.shows) << utf8(c.platform);
}

// Messages Qt writes while a test runs.
std::vector<std::string> qtMessages;
void keepQtMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    qtMessages.push_back(message.toStdString());
}

TEST_F(QtBackendTest, ALayeredWindowStaysOpaqueWithoutAWordWhereItsOpacityCannotBeShown) {
    QWidget* w = show();
    qtMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepQtMessage);
    window.setLayered(true, 182);
    window.setLayered(true, 255);
    window.setLayered(true, 182);
    qInstallMessageHandler(previous);
    EXPECT_EQ(w->windowOpacity(), 1.0);
    for (const std::string& message : qtMessages)
        EXPECT_EQ(message.find("opacity"), std::string::npos) << message;
}

// ---------------------------------------------------------------------------- mouse

TEST_F(QtBackendTest, AClickOnAPaintedLabelReachesTheLabelInTwips) {
    QWidget* w = show();
    addWord(5, u"hello", 1500, 1500); // pixel 100, 100
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, QPoint(105, 103));
    QTest::mouseClick(w->windowHandle(), Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier,
                      QPoint(101, 101));
    const std::vector<std::string> expected = {
        "Word(5) MouseDown 1 0 75 45", "Word(5) MouseUp 1 0 75 45", "Word(5) Click",
        "Word(5) MouseDown 2 3 15 15", "Word(5) MouseUp 2 3 15 15", "Word(5) Click",
    };
    EXPECT_EQ(log, expected);
}

TEST_F(QtBackendTest, ADisabledControlRaisesNoMouseEvents) {
    window.Picture1.onMouseDown([this](int, int, float, float) { log.push_back("Picture1 MouseDown"); });
    window.Picture1.onMouseUp([this](int, int, float, float) { log.push_back("Picture1 MouseUp"); });
    window.Picture1.onClick([this] { log.push_back("Picture1 Click"); });
    QWidget* w = show();
    addWord(5, u"hello", 1500, 1500); // pixel 100, 100
    QWidget* picture = backend.widgetOf(window.Picture1);
    ASSERT_NE(picture, nullptr);

    // Disabled while pressed: the release raises nothing.
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(50, 50));
    window.Picture1.setEnabled(false);
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mousePress(w->windowHandle(), Qt::LeftButton, {}, QPoint(105, 103));
    window.Word(5).setEnabled(false);
    QTest::mouseRelease(w->windowHandle(), Qt::LeftButton, {}, QPoint(105, 103));
    // Disabled before the press: the picture box takes none of it; the window under it does, as its hit
    // test passes over disabled controls.
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(50, 50));
    const std::vector<std::string> expected = {"Picture1 MouseDown", "Word(5) MouseDown 1 0 75 45",
                                               "Window MouseDown 1 0 5250 3750",
                                               "Window MouseUp 1 0 5250 3750", "Window Click"};
    EXPECT_EQ(log, expected);
}

TEST_F(QtBackendTest, AHiddenLabelLetsTheClickThroughToTheWindow) {
    QWidget* w = show();
    addWord(5, u"hello", 1500, 1500).setVisible(false);
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, QPoint(105, 103));
    const std::vector<std::string> expected = {"Window MouseDown 1 0 1575 1545",
                                               "Window MouseUp 1 0 1575 1545", "Window Click"};
    EXPECT_EQ(log, expected);
}

TEST_F(QtBackendTest, ADoubleClickRaisesTheDesignsOrder) {
    QWidget* w = show();
    addWord(2, u"again", 0, 0);
    QTest::mouseDClick(w->windowHandle(), Qt::LeftButton, {}, QPoint(3, 3));
    const std::vector<std::string> expected = {"Word(2) MouseDown 1 0 45 45", "Word(2) MouseUp 1 0 45 45",
                                               "Word(2) Click", "Word(2) DblClick",
                                               "Word(2) MouseUp 1 0 45 45"};
    EXPECT_EQ(log, expected);
}

// A press that unloads the word under the pointer and loads another in its place, as a page laid out
// anew does: the new word was never pressed and gets no release, after a click as after the second press
// of a double click.
TEST_F(QtBackendTest, AWordLaidOutAnewByItsPressGetsNoRelease) {
    QWidget* w = show();
    addWord(1, u"word", 0, 0);
    int next = 2;
    const auto layOut = [&](int i) {
        window.Word.Unload(i);
        addWord(next++, u"word", 0, 0);
    };
    const auto note = [this](int i, const char* what) {
        log.push_back("Word(" + std::to_string(i) + ") " + what);
    };
    window.Word.onMouseDown([&](int i, int, int, float, float) {
        note(i, "MouseDown");
        layOut(i);
    });
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, QPoint(3, 3));
    window.Word.onMouseDown([&](int i, int, int, float, float) { note(i, "MouseDown"); });
    window.Word.onDblClick([&](int i) {
        note(i, "DblClick");
        layOut(i);
    });
    QTest::mouseDClick(w->windowHandle(), Qt::LeftButton, {}, QPoint(3, 3));
    const std::vector<std::string> expected = {"Word(1) MouseDown", "Word(2) MouseDown",
                                               "Word(2) MouseUp 1 0 45 45", "Word(2) Click",
                                               "Word(2) DblClick"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(app.handlerErrors(), 0);
}

TEST_F(QtBackendTest, AWindowDraggedWithoutAWindowManagerFollowsThePointer) {
    // The offscreen platform refuses a system move: the backend moves the window itself until the release.
    window.onMouseDown([this](int, int, float, float) { app.moveWithMouse(window); });
    window.onMouseUp([this](int, int, float, float) { log.push_back("Window MouseUp"); });
    QWidget* w = show();
    QWindow* handle = w->windowHandle();
    QTimer::singleShot(50, [handle] {
        QTest::mouseMove(handle, QPoint(60, 40));
        // The window has followed the pointer: the release is where the press was in the window.
        QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(10, 10));
    });
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(window.Left(), 50 * 15.0f);
    EXPECT_EQ(window.Top(), 30 * 15.0f);
    EXPECT_TRUE(log.empty()) << "the release belongs to the move";
}

TEST_F(QtBackendTest, APressOnTheBackgroundMovesNothingUntilThePointerHasTravelledTheDragDistance) {
    window.onMouseDown([this](int, int, float, float) { app.moveWithMouse(window); });
    window.Picture1.onMouseDown([this](int, int, float, float) { app.moveWithMouse(window.Picture1); });
    window.onMouseUp([this](int, int, float, float) { log.push_back("Window MouseUp"); });
    window.onClick([this] { log.push_back("Window Click"); });
    QWidget* w = show();
    QWindow* handle = w->windowHandle();
    const int distance = QGuiApplication::styleHints()->startDragDistance();
    ASSERT_GT(distance, 1);
    const struct {
        const char* name;
        bool panel;
        std::vector<QPoint> travel; // the pointer's places after the press, from the press
        QPoint moved;               // pixels
    } cases[] = {
        {"a click", false, {}, {0, 0}},
        {"a tremble short of the drag distance",
         false,
         {{1, 1}, {distance / 2, distance - 1 - distance / 2}},
         {0, 0}},
        {"a drag of the drag distance", false, {{distance, 0}}, {distance, 0}},
        {"a drag that starts slowly", false, {{1, 0}, {2, 1}, {50, 30}}, {50, 30}},
        {"a tremble on a panel", true, {{distance - 1, 0}}, {0, 0}},
        {"a drag of a panel", true, {{3, 2}, {30, 20}}, {30, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.Move(0, 0);
        window.Picture1.Move(4500, 3000);
        QApplication::processEvents();
        const QPoint press =
            c.panel ? backend.widgetOf(window.Picture1)->mapTo(w, QPoint(150, 100)) : QPoint(10, 10);
        // The window stands at 0, 0 until the move starts (the last place of each case): until then the
        // pointer's places in the window are its places on the screen.
        QTimer::singleShot(20, [handle, press, travel = c.travel] {
            for (const QPoint& t : travel)
                QTest::mouseMove(handle, press + t);
            const QPoint last = press + (travel.empty() ? QPoint() : travel.back());
            QTest::mouseRelease(handle, Qt::LeftButton, {}, last - handle->position());
        });
        QTest::mousePress(handle, Qt::LeftButton, {}, press);
        if (c.panel) {
            EXPECT_EQ(window.Picture1.Left(), 4500 + c.moved.x() * 15.0f);
            EXPECT_EQ(window.Picture1.Top(), 3000 + c.moved.y() * 15.0f);
            EXPECT_EQ(window.Left(), 0);
        } else {
            EXPECT_EQ(window.Left(), c.moved.x() * 15.0f);
            EXPECT_EQ(window.Top(), c.moved.y() * 15.0f);
        }
    }
    EXPECT_TRUE(log.empty()) << "every release belongs to its move, also one that moved nothing";
}

TEST_F(QtBackendTest, TheWheelReachesTheModelInWholeNotchesOverTheControlThatTakesIt) {
    auto wheel = [this](const char* who) {
        return [this, who](int notches, int shift) {
            log.push_back(std::string(who) + " Wheel " + std::to_string(notches) + " " +
                          std::to_string(shift));
        };
    };
    window.onMouseWheel(wheel("Window"));
    window.Picture1.onMouseWheel(wheel("Picture1"));
    QWidget* w = show();
    addWord(5, u"hello", 1500, 1500); // pixel 100, 100
    auto turn = [](QWidget* target, QPoint pos, int angle, Qt::KeyboardModifiers modifiers = {}) {
        QWheelEvent e(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, angle), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &e);
    };
    // Over a painted word the window, which holds it, takes the turn: a notch towards the learner, then
    // two away with Shift.
    turn(w, {105, 103}, -120);
    turn(w, {105, 103}, 240, Qt::ShiftModifier);
    // A touchpad's fine turns count once they make a notch; a turn back starts afresh.
    for (int i = 0; i < 3; ++i)
        turn(w, {105, 103}, 40);
    turn(w, {105, 103}, 60);
    turn(w, {105, 103}, -120);
    // Over the picture box its own handler.
    turn(backend.widgetOf(window.Picture1), {150, 100}, 120);
    const std::vector<std::string> expected = {"Window Wheel -1 0", "Window Wheel 2 1", "Window Wheel 1 0",
                                               "Window Wheel -1 0", "Picture1 Wheel 1 0"};
    EXPECT_EQ(log, expected);
}

TEST_F(QtBackendTest, AWindowGoesWhenItsOwnHandlerUnloadsItOrTheDesktopClosesIt) {
    int unloads = 0;
    int mode = -1;
    int keep = 0;
    window.onQueryUnload([&](int& cancel, int unloadMode) {
        mode = unloadMode;
        cancel = keep;
    });
    window.onUnload([&](int&) { ++unloads; });
    window.Word.onClick([this](int) { window.Unload(); });
    QWidget* w = show();
    addWord(1, u"bye", 0, 0);
    QPointer<QWidget> first(w);
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(window.isLoaded());
    EXPECT_EQ(mode, forms::vbFormCode);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());

    // The desktop's close asks the model, which may keep the window.
    QWidget* again = show();
    keep = 1;
    again->close();
    EXPECT_TRUE(window.isLoaded());
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(mode, forms::vbFormControlMenu);
    keep = 0;
    again->close();
    EXPECT_FALSE(window.isLoaded());
    EXPECT_EQ(unloads, 2);
}

// A small borderless window kept out of the taskbar, as the program's tips window is.
class SmallWindow final : public forms::Form {
public:
    explicit SmallWindow(forms::Application& app) : Form(app, u"Small") {
        onQueryUnload([this](int& cancel, int) { cancel = keep; });
    }
    int keep = 0;

private:
    void design() override {
        setBorderStyle(0);
        setShowInTaskbar(false);
        Move(1500, 1500, 3000, 2000);
    }
};

QWindow* transientParentOf(QWidget* w) {
    return w && w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
}

TEST_F(QtBackendTest, AnOwnedWindowIsATransientOfItsOwnersWindow) {
    QWidget* owner = show();
    SmallWindow small(app);
    ASSERT_TRUE(small.Show(forms::vbModeless, &window));
    QWidget* w = backend.widgetOf(small);
    ASSERT_TRUE(w && QTest::qWaitForWindowExposed(w));
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->parentWidget(), owner);
    EXPECT_EQ(transientParentOf(w), owner->windowHandle());

    // Minimised, the owner takes it off the screen; restored, it brings it back.
    window.setWindowState(forms::vbMinimized);
    EXPECT_FALSE(w->isVisible());
    window.setWindowState(forms::vbNormal);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(transientParentOf(w), owner->windowHandle());

    // The owner unloads: the owned window goes first, and neither widget outlives its window.
    QPointer<QWidget> ownerWidget(owner);
    QPointer<QWidget> smallWidget(w);
    ASSERT_TRUE(window.Unload());
    EXPECT_FALSE(small.isLoaded());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ownerWidget.isNull());
    EXPECT_TRUE(smallWidget.isNull());
}

TEST_F(QtBackendTest, AWindowShownBeforeItGetsAnOwnerBecomesItsTransientAndOutlivesItWhenItStays) {
    SmallWindow small(app);
    small.Show();
    QWidget* w = backend.widgetOf(small);
    ASSERT_TRUE(w && QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->parentWidget(), nullptr);
    EXPECT_EQ(transientParentOf(w), nullptr);

    QWidget* owner = show();
    ASSERT_TRUE(small.Show(forms::vbModeless, &window));
    EXPECT_EQ(w->parentWidget(), owner);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(transientParentOf(w), owner->windowHandle());

    // It refuses to go with its owner: it stays on the screen, a top-level window again, while the
    // owner's widget is deleted.
    small.keep = 1;
    QPointer<QWidget> smallWidget(w);
    ASSERT_TRUE(window.Unload());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(smallWidget.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->parentWidget(), nullptr);
    EXPECT_EQ(transientParentOf(w), nullptr);
}

// Remembers where a widget stood each time it was shown.
class ShowWatch final : public QObject {
public:
    std::vector<QRect> shownAt;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) shownAt.push_back(static_cast<QWidget*>(watched)->geometry());
        return false;
    }
};

// A strip that its own load makes visible and that its opener places afterwards.
class LoadShownWindow final : public forms::Form {
public:
    LoadShownWindow(forms::Application& app, forms::qt::QtBackend& backend) : Form(app, u"Strip") {
        onLoad([this, &backend] {
            backend.widgetOf(*this)->installEventFilter(&watch);
            setVisible(true);
        });
    }
    ShowWatch watch;

private:
    void design() override {
        setBorderStyle(0);
        setShowInTaskbar(false);
        Move(0, 0, 11235, 735);
    }
};

TEST_F(QtBackendTest, AWindowIsPlacedBeforeItIsShown) {
    LoadShownWindow strip(app, backend);
    // Opened by a handler that places it after its load showed it, the strip appears at its place only.
    app.invoke([&] {
        strip.Show();
        strip.Move(4500, 3150, 2535, 765);
    });
    QWidget* w = backend.widgetOf(strip);
    ASSERT_TRUE(w && QTest::qWaitFor([w] { return w->isVisible(); }, 2000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const std::vector<QRect> placed = {QRect(300, 210, 169, 51)};
    EXPECT_EQ(strip.watch.shownAt, placed);
    EXPECT_EQ(w->geometry(), placed.front());

    // Hidden, and shown again elsewhere by one handler: it appears at the new place.
    strip.Hide();
    app.invoke([&] {
        strip.Show();
        strip.Move(0, 1500);
    });
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->isVisible(); }, 2000));
    ASSERT_EQ(strip.watch.shownAt.size(), 2u);
    EXPECT_EQ(strip.watch.shownAt.back(), QRect(0, 100, 169, 51));

    // A handler that shows it and then waits for a message box has it on the screen behind the box.
    strip.Hide();
    bool shownWithTheBox = false;
    whenReady([&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) return false;
        shownWithTheBox = w->isVisible();
        QTest::keyClick(box, Qt::Key_Escape);
        return true;
    });
    app.invoke([&] {
        strip.Show();
        app.MsgBox(u"Shown?");
    });
    EXPECT_TRUE(shownWithTheBox);
}

// ---------------------------------------------------------------------------- keys

TEST(QtKeys, QtKeysMapToVirtualKeyCodes) {
    using forms::qt::virtualKeyOf;
    const std::vector<std::pair<int, int>> cases = {
        {Qt::Key_A, 65},        {Qt::Key_Z, 90},      {Qt::Key_0, 48},      {Qt::Key_9, 57},
        {Qt::Key_F1, 112},      {Qt::Key_F12, 123},   {Qt::Key_Left, 37},   {Qt::Key_Up, 38},
        {Qt::Key_Right, 39},    {Qt::Key_Down, 40},   {Qt::Key_Home, 36},   {Qt::Key_End, 35},
        {Qt::Key_Insert, 45},   {Qt::Key_Delete, 46}, {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34},
        {Qt::Key_Return, 13},   {Qt::Key_Enter, 13},  {Qt::Key_Escape, 27}, {Qt::Key_Space, 32},
        {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},     {Qt::Key_Shift, 16},  {Qt::Key_Control, 17},
        {Qt::Key_Alt, 18},      {Qt::Key_Exclam, 49}, {Qt::Key_Comma, 188}, {Qt::Key_ydiaeresis, 0},
    };
    for (const auto& [key, code] : cases)
        EXPECT_EQ(virtualKeyOf(key), code) << "Qt key " << key;
    EXPECT_EQ(virtualKeyOf(Qt::Key_5, Qt::KeypadModifier), 101);
    EXPECT_EQ(forms::qt::shiftBitsOf(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), 7);
    EXPECT_EQ(forms::qt::shiftBitsOf(Qt::ControlModifier), 2);
    EXPECT_EQ(forms::qt::buttonsOf(Qt::LeftButton | Qt::MiddleButton), 5);
}

TEST_F(QtBackendTest, KeysReachTheWindowFirstWithKeyPreview) {
    window.setKeyPreview(true);
    window.onKeyDown([this](int& code, int shift) {
        log.push_back("KeyDown " + std::to_string(code) + " " + std::to_string(shift));
    });
    window.onKeyPress([this](int& ascii) { log.push_back("KeyPress " + std::to_string(ascii)); });
    window.onKeyUp([this](int& code, int shift) {
        log.push_back("KeyUp " + std::to_string(code) + " " + std::to_string(shift));
    });
    window.Text1.onKeyDown(
        [this](int& code, int) { log.push_back("Text1 KeyDown " + std::to_string(code)); });
    QWidget* w = show();
    ASSERT_TRUE(window.Text1.SetFocus());
    app.invoke([] {});
    backend.syncFocus();
    QTest::keyClick(w->windowHandle(), 'A', Qt::ShiftModifier);
    QTest::keyClick(w->windowHandle(), Qt::Key_F5);
    const std::vector<std::string> expected = {
        "KeyDown 16 1", "Text1 KeyDown 16", "KeyDown 65 1",  "Text1 KeyDown 65",  "KeyPress 65",
        "KeyUp 65 1",   "KeyUp 16 0",       "KeyDown 116 0", "Text1 KeyDown 116", "KeyUp 116 0"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(utf8(window.Text1.Text()), "A");
}

TEST_F(QtBackendTest, OneKeyIsOneEventWhenNoWidgetHoldsQtsFocus) {
    // The text box in the picture box keeps its window's focus while another window, one without any
    // widget that takes the focus, is active: Qt hands the key to that box and, since a line edit leaves
    // PageDown alone, on to the picture box and the window, all of them watched.
    window.setKeyPreview(true);
    int pageDowns = 0;
    window.onKeyDown([&](int& code, int) {
        if (code == forms::vbKeyPageDown) ++pageDowns;
    });
    QWidget* w = show();
    ASSERT_TRUE(window.Text2.SetFocus());
    backend.syncFocus();
    QWidget* box = QApplication::focusWidget();
    ASSERT_NE(box, nullptr);
    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    ASSERT_EQ(w->focusWidget(), box);

    QTest::keyClick(w->windowHandle(), Qt::Key_PageDown);
    EXPECT_EQ(pageDowns, 1);

    // With Qt's focus in the window the key is one event too.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    backend.syncFocus();
    QTest::keyClick(w->windowHandle(), Qt::Key_PageDown);
    EXPECT_EQ(pageDowns, 2);
}

TEST_F(QtBackendTest, TypingIntoATextBoxIsTheModelsEdit) {
    int changes = 0;
    window.Text1.onChange([&] { ++changes; });
    window.Text1.onKeyPress([](int& ascii) {
        if (ascii == 'x') ascii = 0; // swallowed
        if (ascii == 'u') ascii = 'U';
    });
    show();
    ASSERT_TRUE(window.Text1.SetFocus());
    backend.syncFocus();
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("axbu"));
    EXPECT_EQ(utf8(window.Text1.Text()), "abU");
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(edit->text(), QStringLiteral("abU"));

    // Caret moves are Qt's, and the model learns where the caret stands: Backspace then deletes there.
    QTest::keyClick(edit, Qt::Key_Left);
    EXPECT_EQ(window.Text1.SelStart(), 2);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(utf8(window.Text1.Text()), "aU");

    // Text an input method composes arrives as the key ascii of each character.
    std::vector<int> pressed;
    window.Text1.onKeyPress([&](int& ascii) { pressed.push_back(ascii); });
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("你好"));
    QCoreApplication::sendEvent(edit, &commit);
    EXPECT_EQ(utf8(window.Text1.Text()), "a你好U");
    EXPECT_EQ(pressed, (std::vector<int>{0x4F60, 0x597D}));

    // Code that sets the text shows in the box.
    window.Text1.setText(u"from code");
    EXPECT_EQ(edit->text(), QStringLiteral("from code"));
}

// ---------------------------------------------------------------------------- the learner's selection

// One box of each kind the learner types into, each holding "one two".
class EditWindow final : public forms::Form {
public:
    explicit EditWindow(forms::Application& app) : Form(app, u"EditWindow") {}

    forms::TextBox Line{this, u"Line"};
    forms::TextBox Lines{this, u"Lines"};
    forms::RichTextBox Rich{this, u"Rich"};
    forms::ComboBox Combo{this, u"Combo"};

private:
    void design() override {
        Move(0, 0, 9000, 6000);
        Line.Move(300, 300, 4000, 300);
        Lines.setMultiLine(true);
        Lines.Move(300, 900, 4000, 900);
        Rich.setMultiLine(true);
        Rich.Move(300, 2100, 4000, 900);
        Combo.setStyle(0);
        Combo.Move(300, 3300, 4000, 300);
        const forms::Font font{u"Arial", 12.0f};
        Line.setFont(font);
        Lines.setFont(font);
        Rich.setFont(font);
        Combo.setFont(font);
        for (forms::EditControl* box : boxes())
            box->setText(u"one two");
    }

public:
    std::vector<forms::EditControl*> boxes() { return {&Line, &Lines, &Rich, &Combo}; }
};

enum class BoxKind { Line, Lines, Rich, Combo };

std::string boxName(const ::testing::TestParamInfo<BoxKind>& info) {
    switch (info.param) {
    case BoxKind::Line:
        return "SingleLineTextBox";
    case BoxKind::Lines:
        return "MultiLineTextBox";
    case BoxKind::Rich:
        return "RichTextBox";
    case BoxKind::Combo:
        return "ComboBox";
    }
    return "";
}

// What the learner selects in a box, with keys or the mouse, is what the model's next edit acts on; what
// code selects is what the learner sees selected.
class QtSelectionTest : public ::testing::TestWithParam<BoxKind> {
protected:
    QtSelectionTest() {
        window.Show();
        QWidget* w = backend.widgetOf(window);
        EXPECT_TRUE(w && QTest::qWaitForWindowExposed(w));
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        EXPECT_TRUE(box().SetFocus());
        backend.syncFocus();
        keys = QApplication::focusWidget();
        EXPECT_NE(keys, nullptr);
        QWidget* host = backend.widgetOf(box());
        line = host->findChild<QLineEdit*>();
        plain = host->findChild<QPlainTextEdit*>();
        EXPECT_TRUE(line || plain);
        // The caret after the text, as a click there leaves it.
        box().setSelStart(7);
    }

    forms::EditControl& box() { return *window.boxes()[static_cast<size_t>(GetParam())]; }

    std::string modelText() { return utf8(box().Text()); }
    QString qtText() const { return line ? line->text() : plain->toPlainText(); }
    QString qtSelected() const { return line ? line->selectedText() : plain->textCursor().selectedText(); }
    std::string modelSelected() { return utf8(box().SelText()); }

    // The widget that takes the mouse over the text, and the point of the caret place `pos`.
    QWidget* mouseWidget() const { return line ? static_cast<QWidget*>(line) : plain->viewport(); }
    QPoint pointAt(int pos) const {
        if (plain) {
            QTextCursor c(plain->document());
            c.setPosition(pos);
            const QRect r = plain->cursorRect(c);
            return {r.left(), r.center().y()};
        }
        for (int x = 0; x < line->width(); ++x)
            if (line->cursorPositionAt(QPoint(x, line->height() / 2)) == pos) return {x, line->height() / 2};
        ADD_FAILURE() << "no point for caret place " << pos;
        return {};
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(keys, key, modifiers);
    }

    forms::qt::QtBackend backend;
    forms::Application app{backend};
    EditWindow window{app};
    QWidget* keys = nullptr;
    QLineEdit* line = nullptr;
    QPlainTextEdit* plain = nullptr;
};

TEST_P(QtSelectionTest, KeysThatSelectChooseWhatTheNextKeyEdits) {
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    struct Case {
        const char* what;
        std::vector<Step> select;
        const char* selected;
        Qt::Key edit;
        const char* after;
    };
    const Case cases[] = {
        {"Shift+Home, Backspace", {{Qt::Key_Home, Qt::ShiftModifier}}, "one two", Qt::Key_Backspace, ""},
        {"Ctrl+A, a letter", {{Qt::Key_A, Qt::ControlModifier}}, "one two", Qt::Key_X, "x"},
        {"Shift+Left three times, a letter",
         {{Qt::Key_Left, Qt::ShiftModifier},
          {Qt::Key_Left, Qt::ShiftModifier},
          {Qt::Key_Left, Qt::ShiftModifier}},
         "two",
         Qt::Key_X,
         "one x"},
        {"Home, Shift+Right twice, Delete",
         {{Qt::Key_Home, {}}, {Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Right, Qt::ShiftModifier}},
         "on",
         Qt::Key_Delete,
         "e two"},
        {"Ctrl+Shift+Left, Backspace",
         {{Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier}},
         "two",
         Qt::Key_Backspace,
         "one "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box().setText(u"one two");
        box().setSelStart(7);
        for (const Step& s : c.select)
            press(s.key, s.modifiers);
        EXPECT_EQ(qtSelected(), QString::fromUtf8(c.selected));
        EXPECT_EQ(modelSelected(), c.selected);
        press(c.edit);
        EXPECT_EQ(modelText(), c.after);
        EXPECT_EQ(qtText(), QString::fromUtf8(c.after));
    }
}

TEST_P(QtSelectionTest, TheClipboardCutsAndPastesWhatIsSelected) {
    press(Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
    press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(modelText(), "one ");
    press(Qt::Key_Home);
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(modelText(), "twoone ");
    EXPECT_EQ(box().SelStart(), 3);
    EXPECT_EQ(qtText(), QStringLiteral("twoone "));
}

TEST_P(QtSelectionTest, TheMouseSelectsWhatTheNextKeyEdits) {
    QWidget* mouse = mouseWidget();
    // A drag from the end back to the start of "two".
    QTest::mousePress(mouse, Qt::LeftButton, {}, pointAt(7));
    QTest::mouseMove(mouse, pointAt(5));
    QTest::mouseMove(mouse, pointAt(4));
    QTest::mouseRelease(mouse, Qt::LeftButton, {}, pointAt(4));
    EXPECT_EQ(qtSelected(), QStringLiteral("two"));
    EXPECT_EQ(modelSelected(), "two");
    press(Qt::Key_Z);
    EXPECT_EQ(modelText(), "one z");

    // A double click on a word selects the word.
    QTest::mouseDClick(mouse, Qt::LeftButton, {}, pointAt(1));
    EXPECT_EQ(qtSelected(), QStringLiteral("one"));
    EXPECT_EQ(modelSelected(), "one");
    press(Qt::Key_Backspace);
    EXPECT_EQ(modelText(), " z");
    EXPECT_EQ(qtText(), QStringLiteral(" z"));
}

TEST_P(QtSelectionTest, WhatCodeSelectsIsShownSelectedAndTypedOver) {
    box().setSelStart(4);
    box().setSelLength(3);
    EXPECT_EQ(qtSelected(), QStringLiteral("two"));
    press(Qt::Key_2);
    EXPECT_EQ(modelText(), "one 2");
    EXPECT_EQ(qtText(), QStringLiteral("one 2"));
    // The caret stands after the typed character in both.
    EXPECT_EQ(box().SelStart(), 5);
    EXPECT_EQ(line ? line->cursorPosition() : plain->textCursor().position(), 5);
}

INSTANTIATE_TEST_SUITE_P(EveryEditBox, QtSelectionTest,
                         ::testing::Values(BoxKind::Line, BoxKind::Lines, BoxKind::Rich, BoxKind::Combo),
                         boxName);

// ---------------------------------------------------------------------------- modals and the clock

TEST_F(QtBackendTest, AMessageBoxReturnsTheButtonChosen) {
    show();
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    whenReady([&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return false;
        title = box->windowTitle();
        icon = box->icon();
        return true;
    });
    answerNextModal(QStringLiteral("否(&N)"), 60);
    EXPECT_EQ(window.MsgBox(u"继续吗？", forms::vbYesNo + forms::vbQuestion, u"提示"), forms::vbNo);
    EXPECT_EQ(title, QStringLiteral("提示"));
    EXPECT_EQ(icon, QMessageBox::Question);

    answerNextModal(QStringLiteral("重试(&R)"));
    EXPECT_EQ(window.MsgBox(u"再试？", forms::vbAbortRetryIgnore + forms::vbCritical), forms::vbRetry);

    // Escape closes a box without a choice: its Cancel button.
    whenReady([] {
        QWidget* box = QApplication::activeModalWidget();
        if (box) QTest::keyClick(box, Qt::Key_Escape);
        return box != nullptr;
    });
    EXPECT_EQ(window.MsgBox(u"取消？", forms::vbOKCancel), forms::vbCancel);
}

TEST_F(QtBackendTest, ATimerFiresOnTheQtClockAndWaitsWhileAMessageBoxIsOpen) {
    int ticks = 0;
    window.Timer1.onTimer([&] { ++ticks; });
    show();
    window.Timer1.setInterval(20);
    window.Timer1.setEnabled(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 2000));

    int ticksWhileOpen = -1;
    answerNextModal(QStringLiteral("确定"), 200);
    window.Timer1.onTimer([&] { ++ticks; });
    const int before = ticks;
    window.MsgBox(u"稍等");
    ticksWhileOpen = ticks - before;
    EXPECT_EQ(ticksWhileOpen, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > before; }, 2000)) << "the held tick fires after the box";
}

TEST(QtClockTest, CallbacksRunInTimeOrderAndCancelledOnesNever) {
    forms::qt::QtClock clock;
    std::vector<int> order;
    clock.schedule(30'000, [&] { order.push_back(3); });
    clock.schedule(0, [&] { order.push_back(1); });
    const auto cancelled = clock.schedule(10'000, [&] { order.push_back(99); });
    clock.schedule(0, [&] { order.push_back(2); });
    clock.cancel(cancelled);
    const forms::Micros start = clock.now();
    EXPECT_TRUE(QTest::qWaitFor([&] { return order.size() == 3; }, 2000));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_GE(clock.now() - start, 30'000 - 1000);
    EXPECT_EQ(clock.pending(), 0u);
}

TEST_F(QtBackendTest, APopupMenuShowsTheVisibleItemsAndRunsTheChosenOne) {
    show();
    int checkedClicks = 0;
    window.Checked.onClick([&] { ++checkedClicks; });
    QStringList shown;
    QStringList submenu;
    bool disabledGreyed = false;
    bool checkedMarked = false;
    whenReady([&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return false;
        for (QAction* a : menu->actions()) {
            shown << (a->isSeparator() ? QStringLiteral("-") : a->text());
            if (a->text() == QStringLiteral("Disabled")) disabledGreyed = !a->isEnabled();
            if (a->text() == QStringLiteral("&Checked")) checkedMarked = a->isChecked();
            if (a->menu())
                for (QAction* sub : a->menu()->actions())
                    submenu << sub->text();
        }
        QTest::keyClick(menu, Qt::Key_C); // the access key of "&Checked"
        return true;
    });
    EXPECT_TRUE(window.PopupMenu(window.Popup));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("&Checked"), QStringLiteral("-"), QStringLiteral("Disabled"),
                                  QStringLiteral("More")}));
    EXPECT_EQ(submenu, QStringList{QStringLiteral("Deep")});
    EXPECT_TRUE(disabledGreyed);
    EXPECT_TRUE(checkedMarked);
    EXPECT_EQ(checkedClicks, 1);

    // Closed without a choice: nothing runs.
    whenReady([] {
        QWidget* menu = QApplication::activePopupWidget();
        if (menu) QTest::keyClick(menu, Qt::Key_Escape);
        return menu != nullptr;
    });
    EXPECT_FALSE(window.PopupMenu(window.Popup));
    EXPECT_EQ(checkedClicks, 1);
}

// The colour and font dialogs are Qt's own: under a Chinese locale their captions and buttons come from
// Qt's Chinese translations, as the rest of the program speaks Chinese.
TEST(QtTranslations, TheStandardDialogsSpeakTheLanguageOfTheLocale) {
    using forms::qt::QtBackend;
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                       QStringLiteral("/qtbase_zh_CN.qm")))
        GTEST_SKIP() << "Qt's translations are not installed (scripts/install-deps installs them)";
    const auto textsOf = [](QWidget& dialog) {
        QStringList texts;
        for (QLabel* label : dialog.findChildren<QLabel*>())
            texts << label->text();
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
            texts << button->text();
        return texts;
    };
    {
        const std::unique_ptr<QTranslator> chinese =
            QtBackend::translateQtTexts(QLocale(QLocale::Chinese, QLocale::China));
        ASSERT_TRUE(chinese);
        QColorDialog color;
        const QStringList colorTexts = textsOf(color);
        EXPECT_TRUE(colorTexts.contains(QStringLiteral("基本颜色(&B)")))
            << colorTexts.join('|').toStdString();
        EXPECT_TRUE(colorTexts.contains(QStringLiteral("确定"))) << colorTexts.join('|').toStdString();
        EXPECT_TRUE(colorTexts.contains(QStringLiteral("取消"))) << colorTexts.join('|').toStdString();
        QFontDialog font;
        const QStringList fontTexts = textsOf(font);
        EXPECT_TRUE(fontTexts.contains(QStringLiteral("确定"))) << fontTexts.join('|').toStdString();
        EXPECT_FALSE(fontTexts.contains(QStringLiteral("Font st&yle"))) << fontTexts.join('|').toStdString();
    }
    // Where Qt has no translation the dialogs keep its own English texts.
    EXPECT_FALSE(QtBackend::translateQtTexts(QLocale::c()));
    QColorDialog english;
    EXPECT_TRUE(textsOf(english).contains(QStringLiteral("&Basic colors")));
}

// ---------------------------------------------------------------------------- text and fonts

// The font dialog opens on the face that draws the stored font and on that face's own style, so that
// OK without a change gives the font back as it was (a regular font does not come back oblique).
TEST_F(QtBackendTest, TheFontDialogOpensOnTheStoredFontsOwnStyle) {
    show();
    const struct {
        forms::FontChoice stored;
    } cases[] = {
        {{u"Arial", 12.0f}},
        {{u"Times New Roman", 14.25f}},
        {{u"Times New Roman", 10.5f, true}},
        {{u"Arial", 9.0f, false, true}},
        {{u"Arial", 9.0f, true, true}},
        {{u"新宋体", 9.0f}},
    };
    for (const auto& c : cases) {
        QFont shown;
        whenReady([&] {
            auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            if (!dialog) return false;
            shown = dialog->currentFont();
            dialog->reject();
            return true;
        });
        EXPECT_FALSE(backend.fontDialog(c.stored)) << "cancelled";
        const forms::Font stored{c.stored.name, c.stored.size, c.stored.bold, c.stored.italic};
        const QFontInfo drawn(backend.fonts().font(stored));
        EXPECT_EQ(shown.family().toStdString(), drawn.family().toStdString()) << utf8(c.stored.name);
        EXPECT_EQ(shown.styleName().toStdString(), drawn.styleName().toStdString()) << utf8(c.stored.name);
        EXPECT_EQ(shown.italic(), c.stored.italic) << utf8(c.stored.name);
        EXPECT_EQ(shown.pointSize(), std::lround(c.stored.size)) << utf8(c.stored.name);
    }
}

TEST_F(QtBackendTest, AnAutoSizedLabelTakesItsSizeFromTheRealFont) {
    show();
    forms::Label& word = addWord(1, u"Tavrimo", 0, 0);
    const forms::TextExtent e = backend.measureText(word.font(), u"Tavrimo", 0);
    EXPECT_EQ(word.Width(), e.width);
    EXPECT_EQ(word.Height(), e.height);
    EXPECT_GT(e.width, 0);
    EXPECT_EQ(std::fmod(e.width, 15.0f), 0.0f) << "whole pixels";

    // Wrapping at a width gives more lines; CR LF breaks a line.
    const forms::TextExtent one = backend.measureText(word.font(), u"a b c d e f", 0);
    const forms::TextExtent wrapped = backend.measureText(word.font(), u"a b c d e f", one.width / 2);
    EXPECT_GT(wrapped.height, one.height);
    EXPECT_EQ(backend.measureText(word.font(), u"one\r\ntwo", 0).height, 2 * one.height);
    EXPECT_EQ(backend.measureText(word.font(), u"", 0).width, 0);
    EXPECT_EQ(backend.measureText(word.font(), u"", 0).height, one.height);
}

// Words are spaced by their advances: a label ending in "f" is as wide as its text's advance (not its
// ink, whose hook passes the advance), and the hook is drawn whole past the label's right edge.
TEST_F(QtBackendTest, ALabelIsAsWideAsItsAdvanceAndAnFsHookIsDrawnPastIt) {
    QWidget* w = show();
    const forms::Font times{u"Times New Roman", 14.25f};
    forms::Label& word = addWord(1, u"of", 1500, 1500); // at 100, 100 pixels
    word.setFont(times);
    word.setForeColor(rt::RGB(0, 0, 0));
    const QFont& q = backend.fonts().font(times);
    const double advance = QFontMetricsF(q).horizontalAdvance(QStringLiteral("of"));
    const double ink = QFontMetricsF(q).boundingRect(QStringLiteral("of")).right();
    ASSERT_GT(ink, advance) << "the stand-in face's f does not overhang";
    EXPECT_FLOAT_EQ(word.Width(), static_cast<float>(std::ceil(advance - 1e-6) * 15));
    const int right = 100 + static_cast<int>(word.Width() / 15); // the first column past the label
    const QImage image = w->grab().toImage();
    int hook = 0;
    for (int y = 100; y < 100 + static_cast<int>(word.Height() / 15); ++y)
        for (int x = right; x < right + 3; ++x)
            hook += qGray(image.pixel(x, y)) < 230 ? 1 : 0;
    EXPECT_GT(hook, 0) << "the f's hook is cut at the label's edge";
}

// A sentence is laid out as one label per word and separator, and a label that later takes two words
// (a phrase) must end where the separate labels ended, or the page shows through between it and the
// label after it. So a text is exactly as wide, in whole pixels, as its pieces side by side.
TEST(QtFonts, ATextIsAsWideAsItsPiecesSideBySide) {
    using forms::qt::FontBook;
    const struct {
        forms::Font font;
        std::vector<const char16_t*> pieces;
    } cases[] = {
        {forms::Font{u"Arial", 18.0f}, {u"Good", u" ", u"morning", u", ", u"Anna", u"!"}},
        {forms::Font{u"Times New Roman", 18.0f}, {u"Good", u" ", u"morning", u", ", u"Anna", u"!"}},
        {forms::Font{u"Times New Roman", 14.25f}, {u"AV", u" ", u"take", u" ", u"care", u" ", u"of", u"."}},
        {forms::Font{u"Arial", 9.75f}, {u"I", u"'", u"m", u" ", u"fine", u", ", u"thank", u" ", u"you"}},
        {forms::Font{u"新宋体", 9.0f}, {u"名字", u"；", u"n.", u" ", u"book", u"姓名"}},
    };
    for (const int dpi : {96, 120}) {
        FontBook book(dpi);
        for (const auto& c : cases) {
            const QFont& q = book.font(c.font);
            const auto pixels = [&](const std::u16string& text) {
                return std::ceil(FontBook::layout(c.font, q, text, 0).widthPx - 1e-6);
            };
            std::u16string whole;
            double sum = 0;
            for (const char16_t* piece : c.pieces) {
                whole += piece;
                sum += pixels(piece);
                EXPECT_EQ(pixels(whole), sum)
                    << utf8(c.font.name) << " at " << dpi << " dpi: " << utf8(whole);
            }
        }
    }
}

TEST(QtFonts, DesignFontsHaveLinuxStandIns) {
    using forms::qt::FontBook;
    EXPECT_EQ(FontBook::familiesFor(QStringLiteral("宋体")).front(), QStringLiteral("WenQuanYi Micro Hei"));
    EXPECT_EQ(FontBook::familiesFor(QStringLiteral("新宋体")).front(), QStringLiteral("WenQuanYi Micro Hei"));
    const QString sans = FontBook::familiesFor(QStringLiteral("Arial")).front();
    EXPECT_TRUE(sans == QStringLiteral("Liberation Sans") || sans == QStringLiteral("DejaVu Sans"))
        << sans.toStdString();
    const QString serif = FontBook::familiesFor(QStringLiteral("Times New Roman")).front();
    EXPECT_TRUE(serif == QStringLiteral("Liberation Serif") || serif == QStringLiteral("DejaVu Serif"))
        << serif.toStdString();
    EXPECT_EQ(FontBook::familiesFor(QStringLiteral("Arial")).back(), QStringLiteral("WenQuanYi Micro Hei"));
    // The phonetic font shows its notation as IPA symbols.
    const forms::Font pron{u"pron", 10.0f};
    EXPECT_EQ(FontBook::displayText(pron, u"T&Nk"), QStringLiteral("θæŋk"));
    EXPECT_EQ(FontBook::displayText(forms::Font{u"Arial", 10.0f}, u"T&Nk"), QStringLiteral("T&Nk"));
}

// A last-item tip lays its link "这里" over the four blanks of its text ("点    返回首词"): in the Song
// faces a blank is half as wide as a Chinese character, so the link covers the blanks and no more. A
// blank still breaks a wrapped line and never starts one.
TEST(QtFonts, ASongFaceBlankIsHalfAsWideAsAChineseCharacter) {
    using forms::qt::FontBook;
    FontBook book;
    for (const char16_t* song : {u"新宋体", u"宋体", u"NSimSun"}) {
        const forms::Font font{song, 9.0f};
        const QFont& q = book.font(font);
        const auto width = [&](const char16_t* text) { return FontBook::layout(font, q, text, 0).widthPx; };
        EXPECT_DOUBLE_EQ(width(u"    "), width(u"这里")) << utf8(song);
        EXPECT_DOUBLE_EQ(width(u"点    返回"), width(u"点这里返回")) << utf8(song);
        const FontBook::Layout wrapped = FontBook::layout(font, q, u"ab cd", width(u"ab c"));
        ASSERT_EQ(wrapped.lines.size(), 2u) << utf8(song);
        EXPECT_EQ(wrapped.lines[0], QStringLiteral("ab"));
        EXPECT_EQ(wrapped.lines[1], QStringLiteral("cd"));
    }
    // Other faces keep their own blank.
    const forms::Font arial{u"Arial", 9.0f};
    EXPECT_EQ(FontBook::displayText(arial, u"a b"), QStringLiteral("a b"));
}

// A hidden Chinese line is masked by one "■" per character, punctuation kept: in the Song faces the square
// takes a Chinese character's cell, so the mask is as wide as the line it hides, and fills most of the
// cell, so that it reads even in the light grey the masks are drawn in.
// A bordered label (the plays and pause boxes of the study windows) writes inside its sunken edge: its
// digits stand clear of the top border, as they do clear of the sides.
TEST_F(QtBackendTest, ABorderedLabelsTextStandsClearOfItsBorder) {
    QWidget* w = show();
    forms::Label& box = addWord(1, u"0", 1500, 1500); // 100, 100 pixels
    box.setAutoSize(false);
    box.Move(1500, 1500, 345, 285);
    box.setBorderStyle(1);
    box.setBackStyle(1);
    box.setBackColor(rt::RGB(255, 255, 255));
    box.setForeColor(rt::RGB(0, 0, 0));
    box.setAlignment(2);
    box.setFont(forms::Font{u"新宋体", 9.0f});
    const QImage image = w->grab().toImage();
    // Rows inside the border's columns, from the border's top row down: the first one with ink.
    int firstInk = -1;
    for (int y = 101; y < 118 && firstInk < 0; ++y)
        for (int x = 102; x < 121; ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                firstInk = y - 100;
                break;
            }
    ASSERT_GT(firstInk, 0) << "the digit is not drawn";
    EXPECT_GE(firstInk, 4) << "the digit touches the box's top border";
}

// The Song faces take one em a line, their stand-in more: two lines of Chinese in a label two ems high
// (the new-word drill's text) show whole, as much ink as the same lines show in a label with room around
// them; a label with room keeps the stand-in's own steps.
TEST_F(QtBackendTest, SongFaceLinesFitALabelTwoEmsHigh) {
    QWidget* w = show();
    const Text lines = u"人们写日记已有几百年的历史，\r\n然而这样做的理由却出人意料地多种多样。";
    for (const char16_t* song : {u"宋体", u"新宋体", u"SimSun", u"NSimSun"}) {
        for (const float size : {9.0f, 10.5f, 12.0f}) {
            const forms::Font font{song, size};
            const int em = backend.fonts().font(font).pixelSize();
            const std::string name = utf8(song) + " " + std::to_string(size);
            // The ink of a label's text in rows [top, top + heightPx) of the window, pixels 100 to 500
            // across.
            forms::Label& label = addWord(1, u"", 1500, 1500);
            label.setAutoSize(false);
            label.setFont(font);
            label.setBackStyle(1);
            label.setBackColor(rt::RGB(255, 255, 255));
            label.setForeColor(rt::RGB(0, 0, 0));
            const auto ink = [&](const Text& caption, int top, int heightPx) {
                label.setCaption(caption);
                label.Move(1500, static_cast<float>(top * 15), 6000, static_cast<float>(heightPx * 15));
                const QImage image = w->grab().toImage();
                int dark = 0;
                for (int y = top; y < top + heightPx; ++y)
                    for (int x = 100; x < 500; ++x)
                        dark += qGray(image.pixel(x, y)) < 160;
                return dark;
            };
            const int inBox = ink(lines, 100, 2 * em);
            const int withRoom = ink(u"\r\n" + lines + u"\r\n", 100 - em, 4 * em);
            EXPECT_GT(inBox, 0) << name;
            EXPECT_EQ(inBox, withRoom) << name << ": a line is cut";
        }
    }
}

TEST_F(QtBackendTest, ASongFaceMaskSquareFillsAChineseCharactersCell) {
    QWidget* w = show();
    for (const char16_t* song : {u"新宋体", u"宋体"}) {
        for (const float size : {9.0f, 10.5f}) {
            const forms::Font font{song, size};
            EXPECT_EQ(backend.measureText(font, u"■■■，■■！", 0).width,
                      backend.measureText(font, u"早上好，安娜！", 0).width)
                << utf8(song) << " " << size;
        }
    }
    // Other faces keep their own square.
    const forms::Font arial{u"Arial", 9.0f};
    EXPECT_EQ(forms::qt::FontBook::displayText(arial, u"■"), QStringLiteral("■"));

    forms::Label& square = addWord(1, u"■", 0, 0);
    square.setFont(forms::Font{u"新宋体", 9.0f});
    square.setForeColor(rt::RGB(0, 0, 0));
    const QImage image = w->grab().toImage();
    const int cell = 12; // 9 points at 96 dpi
    int ink = 0;
    for (int x = 0; x < cell; ++x)
        for (int y = 0; y < 2 * cell; ++y)
            ink += qGray(image.pixel(x, y)) < 64 ? 1 : 0;
    EXPECT_GE(ink, cell * cell / 2);
}

} // namespace

namespace {

// Three boxes on one place, made in the order First, Second, Last; the design brings First to the front.
class StackWindow final : public forms::Form {
public:
    explicit StackWindow(forms::Application& app) : Form(app, u"StackWindow") {}
    forms::PictureBox First{this, u"First"};
    forms::PictureBox Second{this, u"Second"};
    forms::PictureBox Last{this, u"Last"};

private:
    void design() override {
        setBorderStyle(0);
        Move(0, 0, 6000, 6000);
        for (forms::PictureBox* box : {&First, &Second, &Last})
            box->Move(0, 0, 3000, 3000);
        First.ZOrder(0);
    }
};

} // namespace

TEST(QtStacking, WindowedControlsStackAsTheModelOrdersThem) {
    forms::qt::QtBackend backend;
    forms::Application app{backend};
    StackWindow window{app};
    window.Show();
    QWidget* w = backend.widgetOf(window);
    ASSERT_TRUE(w && QTest::qWaitForWindowExposed(w));
    // The box whose widget the pointer finds at the boxes' place.
    auto front = [w] {
        QWidget* c = w->childAt(50, 50);
        while (c && c->parentWidget() != w)
            c = c->parentWidget();
        return c;
    };
    EXPECT_EQ(front(), backend.widgetOf(window.First));
    window.First.setVisible(false);
    // The box made last stands above the one made before it.
    EXPECT_EQ(front(), backend.widgetOf(window.Last));
    window.Second.ZOrder(0);
    EXPECT_EQ(front(), backend.widgetOf(window.Second));
}

namespace {

// A push button as low as the full-text window's "设置": 675 x 210 twips (45 x 14 pixels), 9 points.
class LowButtonWindow final : public forms::Form {
public:
    explicit LowButtonWindow(forms::Application& app) : Form(app, u"LowButtonWindow") {}
    forms::CommandButton Command1{this, u"Command1"};
    // Takes the focus from the button.
    forms::TextBox Text1{this, u"Text1"};

private:
    void design() override {
        setBorderStyle(0);
        Move(0, 0, 3000, 1500);
        Command1.Move(300, 300, 675, 210);
        Command1.setFont(forms::Font{u"Arial", 9.0f});
        Command1.setCaption(u"Hg");
        Text1.Move(1500, 300, 1200, 300);
        Text1.setText(u"");
    }
};

} // namespace

TEST(QtButtons, ACaptionTallerThanTheButtonsInsetIsDrawnWhole) {
    forms::qt::QtBackend backend;
    forms::Application app{backend};
    LowButtonWindow window{app};
    window.Show();
    QWidget* w = backend.widgetOf(window);
    ASSERT_TRUE(w && QTest::qWaitForWindowExposed(w));
    QWidget* button = backend.widgetOf(window.Command1);
    ASSERT_TRUE(button);
    const QImage face = button->grab().toImage();
    ASSERT_EQ(face.height(), 14);
    // The rows inside the bevel that hold ink of the caption (darker than the bevel's darkest line).
    int first = -1;
    int last = -1;
    for (int y = 2; y < face.height() - 2; ++y)
        for (int x = 2; x < face.width() - 2; ++x)
            if (qRed(face.pixel(x, y)) < 90) {
                if (first < 0) first = y;
                last = y;
            }
    ASSERT_GE(first, 0);
    // The caption's letters are taller than the 8 rows left inside a 3-pixel margin: none is cut there.
    EXPECT_GT(last - first + 1, face.height() - 6);
}

// The raised bevel runs along the button's own edges (its outer dark line is the button's last row and
// column), so the 14 rows of the full-text window's "设置" keep the 12 rows between the bevel's outer
// lines for the caption, whose Chinese characters stand there whole.
TEST(QtButtons, TheBevelRunsAlongTheButtonsEdgesAndTheCaptionStandsInsideIt) {
    forms::qt::QtBackend backend;
    forms::Application app{backend};
    LowButtonWindow window{app};
    window.Show();
    QWidget* w = backend.widgetOf(window);
    ASSERT_TRUE(w && QTest::qWaitForWindowExposed(w));
    window.Command1.setFont(forms::Font{u"新宋体", 9.0f});
    window.Command1.setCaption(u"设置");
    QWidget* button = backend.widgetOf(window.Command1);
    ASSERT_TRUE(button);
    const QImage face = button->grab().toImage();
    ASSERT_EQ(face.height(), 14);
    const int bottom = face.height() - 1;
    const int right = face.width() - 1;
    const auto rgb = [&](int x, int y) { return face.pixel(x, y) & 0xFFFFFFu; };
    EXPECT_EQ(rgb(right / 2, bottom), 0x696969u) << "the bottom edge";
    EXPECT_EQ(rgb(right, bottom / 2), 0x696969u) << "the right edge";
    EXPECT_EQ(rgb(right / 2, 0), 0xFFFFFFu) << "the top edge";
    // The caption's ink (darker than every bevel line) and where it is.
    int first = -1;
    int last = -1;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            if (qRed(face.pixel(x, y)) < 90) {
                if (first < 0) first = y;
                last = y;
            }
    ASSERT_GE(first, 0);
    EXPECT_GE(first, 1) << "the caption runs into the bevel's top line";
    EXPECT_LE(last, bottom - 1) << "the caption runs into the bevel's bottom line";
}

// The caption of a button as low as the full-text window's "设置" (14 pixels for a 12-pixel caption)
// covers none of the bevel's lines, and a focus frame never crosses it. The caption's pixels are those
// that differ from the button with a blank caption; the bevel's, those of that button that are not its
// face; the focus frame's, those that the focus changes.
TEST(QtButtons, ALowButtonsCaptionCoversNoBevelLineAndNoFocusFrameCrossesIt) {
    forms::qt::QtBackend backend;
    forms::Application app{backend};
    LowButtonWindow window{app};
    window.Show();
    QWidget* w = backend.widgetOf(window);
    ASSERT_TRUE(w && QTest::qWaitForWindowExposed(w));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QWidget* button = backend.widgetOf(window.Command1);
    ASSERT_TRUE(button);
    const struct {
        const char16_t* font;
        const char16_t* caption;
    } cases[] = {{u"新宋体", u"设置"}, {u"Arial", u"Hg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(utf8(c.caption));
        window.Command1.setFont(forms::Font{c.font, 9.0f});
        window.Command1.setCaption(u" ");
        const QImage bare = button->grab().toImage();
        window.Command1.setCaption(c.caption);
        const QImage plain = button->grab().toImage();
        ASSERT_TRUE(window.Command1.SetFocus());
        backend.syncFocus();
        ASSERT_TRUE(button->hasFocus());
        const QImage focused = button->grab().toImage();
        ASSERT_TRUE(window.Text1.SetFocus());
        backend.syncFocus();
        ASSERT_EQ(bare.size(), plain.size());
        ASSERT_EQ(plain.size(), focused.size());
        const QRgb face = bare.pixel(bare.width() / 2, bare.height() / 2);
        int caption = 0;
        int onBevel = 0;
        int crossed = 0;
        for (int y = 0; y < bare.height(); ++y)
            for (int x = 0; x < bare.width(); ++x) {
                const bool letter = plain.pixel(x, y) != bare.pixel(x, y);
                caption += letter;
                onBevel += letter && bare.pixel(x, y) != face;
                crossed += letter && focused.pixel(x, y) != plain.pixel(x, y);
            }
        EXPECT_GT(caption, 20);
        EXPECT_EQ(onBevel, 0) << "pixels of the caption on the bevel's lines";
        EXPECT_EQ(crossed, 0) << "pixels of the caption under the focus frame";
    }
}

namespace {

// Switches as low as the main window's "当前用户自动登录": 195 twips (13 pixels), and a roomy one.
class LowSwitchWindow final : public forms::Form {
public:
    explicit LowSwitchWindow(forms::Application& app) : Form(app, u"LowSwitchWindow") {}
    forms::CheckBox Check1{this, u"Check1"};
    forms::OptionButton Option1{this, u"Option1"};
    forms::CheckBox Check2{this, u"Check2"};

private:
    void design() override {
        setBorderStyle(0);
        Move(0, 0, 4500, 1500);
        Check1.Move(120, 120, 2895, 195);
        Check1.setCaption(u"当前用户自动登录");
        Check1.setValue(forms::vbChecked);
        Option1.Move(120, 450, 1500, 180);
        Option1.setCaption(u"英音");
        Check2.Move(120, 900, 2895, 405);
        Check2.setCaption(u"自动跳转下一课");
    }
};

} // namespace

TEST(QtSwitches, AControlLowerThanTheStylesIndicatorShowsItsIndicatorWhole) {
    forms::qt::QtBackend backend;
    forms::Application app{backend};
    LowSwitchWindow window{app};
    window.Show();
    QWidget* w = backend.widgetOf(window);
    ASSERT_TRUE(w && QTest::qWaitForWindowExposed(w));
    for (const forms::Control* control : {static_cast<const forms::Control*>(&window.Check1),
                                          static_cast<const forms::Control*>(&window.Option1),
                                          static_cast<const forms::Control*>(&window.Check2)}) {
        auto* box = qobject_cast<QAbstractButton*>(backend.widgetOf(*control));
        ASSERT_TRUE(box);
        QStyleOptionButton option;
        option.initFrom(box);
        const bool check = qobject_cast<QCheckBox*>(box) != nullptr;
        const QRect indicator = box->style()->subElementRect(
            check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option, box);
        EXPECT_TRUE(box->rect().contains(indicator))
            << utf8(control->Name()) << ": indicator " << indicator.height() << " high in " << box->height();
        EXPECT_GE(indicator.height(), std::min(box->height(), 11)) << utf8(control->Name());
    }
}
