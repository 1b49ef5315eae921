// A page made on a window and handed back: the setup taken from the window's templates, the copies made,
// the marks kept by index, and the lesson text and its sentences rebuilt from the labels.
#include "forms/forms.h"
#include "forms/headless/headless.h"
#include "pagelayout/page_controls.h"
#include "pagelayout/page_layout.h"
#include "pagelayout/page_text.h"

#include <gtest/gtest.h>

namespace {

// The page's controls of a page window, designed as the full-text window designs them.
class PageWindow final : public forms::Form {
public:
    explicit PageWindow(forms::Application& app) : Form(app, u"PageWindow") {}
    forms::PictureBox Picture1{this, u"Picture1"};
    forms::PictureBox Picture6{this, u"Picture6"};
    forms::PictureBox Picture2{this, u"Picture2"};
    forms::ControlArray<forms::Label> Label1{this, u"Label1"};
    forms::ControlArray<forms::Line> Line5{this, u"Line5"};
    forms::ControlArray<forms::Label> Label2{this, u"Label2"};
    forms::ControlArray<forms::Label> Label4{this, u"Label4"};
    forms::ControlArray<forms::Image> Image8{this, u"Image8"};
    forms::Label Label8{this, u"Label8"};
    forms::ControlArray<forms::Label> Label12{this, u"Label12"};
    forms::Frame Frame3{this, u"Frame3"};

    // PageTemplates takes these positionally, so this order must match its members; Label12 gives
    // two templates, element 0 and element 1.
    pagelayout::PageTemplates templates() {
        return {Picture1,  Picture6,  Picture2, Label1(0),  Label2(0),
                Label4(0), Image8(0), Label8,   Label12(0), Label12(1)};
    }

    // Lays the lesson out in `mode` and makes the copies; the marks are taken from the page.
    pagelayout::Page show(int mode, const rt::Text& lesson) {
        const pagelayout::PageTemplates t = templates();
        pagelayout::PageSetup setup = pagelayout::setupFrom(t, app());
        setup.mode = mode;
        setup.book = 2;
        setup.lesson = lesson;
        pagelayout::Page page = pagelayout::layOutPage(setup);
        pagelayout::placeTemplates(page, t, Frame3);
        // Only words and underlines are set by name; the other arrays are attached through
        // pointers.
        pagelayout::PageControls controls{.words = Label1, .underlines = Line5};
        controls.chineseLines = &Label2;
        controls.numbers = &Label4;
        controls.numberIcons = &Image8;
        pagelayout::makePageControls(page, controls);
        pagelayout::sizePage(page, t, {});
        marks.take(page);
        return page;
    }

    // Outlives each call to show, so the tests can change marks after the page is made and
    // rebuilding then reads those changes.
    pagelayout::PageMarks marks;

private:
    // Picture6 sits inside Picture1, and Picture2 inside Picture6. Picture6's width of 10575 is
    // the page width, and Picture2's 615 is the column, the margin where sentence words begin.
    // Label1(0) is the hidden template that the word copies come from.
    void design() override {
        Picture1.Move(480, 1860, 10995, 6120);
        Picture6.setContainer(Picture1);
        Picture6.Move(30, 60, 10575, 6045);
        Picture2.setContainer(Picture6);
        Picture2.Move(0, 0, 615, 5955);
        // Font name and size are set through the generic property setter, each wrapped in a Value.
        auto onPage = [this](forms::Control& c, forms::Control& container, const char16_t* font, float size) {
            c.setContainer(container);
            c.set(u"FontName", forms::Value(rt::Text(font)));
            c.set(u"FontSize", forms::Value(size));
        };
        forms::Label& word = Label1.design(0);
        onPage(word, Picture6, u"Times New Roman", 14.25f);
        word.setAutoSize(true);
        word.setCaption(u"n");
        word.setVisible(false);
        Line5.design(0).setContainer(Picture6);
        onPage(Label2.design(0), Picture6, u"新宋体", 10.5f);
        Label2(0).setAutoSize(true);
        onPage(Label4.design(0), Picture2, u"Times New Roman", 14.25f);
        Label4(0).setAutoSize(true);
        Label4(0).setCaption(u"1.");
        Image8.design(0).setContainer(Picture2);
        Image8(0).Move(90, 225, 570, 300);
        onPage(Label8, Picture6, u"Times New Roman", 15.75f);
        Label8.setAutoSize(true);
        Label8.setCaption(u"Lesson");
        onPage(Label12.design(0), Picture6, u"Times New Roman", 14.25f);
        Label12(0).setAutoSize(true);
        Label12(0).setCaption(u"|");
        onPage(Label12.design(1), Picture6, u"新宋体", 10.5f);
        Label12(1).setAutoSize(true);
        Label12(1).setCaption(u"全文模式");
    }
};

// The members are built in order: the app is made on the backend, and the window on the app.
class PageControlsTest : public ::testing::Test {
protected:
    forms::headless::HeadlessBackend backend;
    forms::Application app{backend};
    PageWindow window{app};
};

// A title line, then three records each closed by "*", then CRLF. The ☆ that opens the second
// record marks the first record's label.
constexpr const char16_t* kLesson = u"Title\r\n*Good☆ morning.#早上好。#000# a note#0#1#0#1*"
                                    u"☆How are☆ you?#你好吗？#000# #1#2#1#2*Fine.#好。#000# #2#3#2#3*\r\n";

// In each mode the page must be whole. Rebuilding from the labels, the marks, head and tail must
// give back kLesson unchanged.
TEST_F(PageControlsTest, ThePageRebuildsTheLessonTextAndEachSentenceItsRecord) {
    for (int mode : {pagelayout::kModeOriginal, pagelayout::kModeContrast, pagelayout::kModeRevealEnglish}) {
        SCOPED_TRACE(mode);
        const pagelayout::Page page = window.show(mode, kLesson);
        ASSERT_TRUE(page.whole);
        EXPECT_EQ(pagelayout::rebuildPage(window.Label1, window.marks, page.head, page.tail), kLesson);

        const std::vector<rt::Text> records = pagelayout::walkedRecords(kLesson);
        ASSERT_EQ(records.size(), 3u);
        // first is the label after the previous record label. Each record label closes a sentence
        // that must equal the next record from walkedRecords, and ASSERT_LT stops the loop before
        // it indexes past three.
        int first = 1;
        size_t n = 0;
        for (int i = 1; i <= window.Label1.UBound(); ++i) {
            if (!pagelayout::isRecordLabel(window.Label1, i)) continue;
            ASSERT_LT(n, records.size());
            EXPECT_EQ(pagelayout::rebuildSentence(window.Label1, window.marks, first, i), records[n]) << n;
            first = i + 1;
            ++n;
        }
        EXPECT_EQ(n, records.size());
    }
}

// Moving the mark from label 1 to label 3 turns "Good☆ morning" into "Good morning☆", and clearing
// the first record label's mark removes the ☆ that opened the second sentence.
TEST_F(PageControlsTest, AMarkMadeOnThePageComesBackBehindItsWord) {
    window.show(pagelayout::kModeContrast, kLesson);
    // Label 3 is "morning"; label 1 "Good" loses its mark; a mark on the record label of the first
    // sentence stands at the start of the second.
    window.marks.setMarked(3, true);
    window.marks.setMarked(1, false);
    const int firstRecord = pagelayout::recordAfter(window.Label1, 1);
    window.marks.setMarked(firstRecord, false);
    EXPECT_EQ(window.Label1(3).Caption(), u"morning");
    EXPECT_EQ(pagelayout::rebuildSentence(window.Label1, window.marks, 1, firstRecord),
              u"Good morning☆.#早上好。#000# a note#0#1#0#1");
    const int second = pagelayout::recordAfter(window.Label1, firstRecord + 1);
    EXPECT_EQ(pagelayout::rebuildSentence(window.Label1, window.marks, firstRecord + 1, second),
              u"How are☆ you?#你好吗？#000# #1#2#1#2");
}

// From an index below the first label it finds the first record label. On a record label it
// returns that same index, and past the last label it returns its input unchanged. isRecordLabel
// is false for 0 and for out-of-range indexes.
TEST_F(PageControlsTest, RecordLabelsAreFoundFromAnyLabelAndNoneAfterTheLast) {
    window.show(pagelayout::kModeContrast, kLesson);
    const int last = window.Label1.UBound();
    ASSERT_TRUE(pagelayout::isRecordLabel(window.Label1, last));
    EXPECT_FALSE(pagelayout::isRecordLabel(window.Label1, 0));
    EXPECT_FALSE(pagelayout::isRecordLabel(window.Label1, last + 1));
    const int first = pagelayout::recordAfter(window.Label1, -5);
    EXPECT_EQ(first, pagelayout::recordAfter(window.Label1, 1));
    EXPECT_EQ(pagelayout::recordAfter(window.Label1, first), first);
    EXPECT_EQ(pagelayout::recordAfter(window.Label1, last), last);
    EXPECT_EQ(pagelayout::recordAfter(window.Label1, last + 1), last + 1);
}

// An empty PageMarks marks nothing and ignores a negative index. Setting index 40 marks only 40,
// not the indexes next to it.
TEST(PageMarks, OutsideThePageNothingIsMarkedAndALaterLabelCanBe) {
    pagelayout::PageMarks marks;
    EXPECT_FALSE(marks.isMarked(0));
    marks.setMarked(-1, true);
    EXPECT_FALSE(marks.isMarked(-1));
    marks.setMarked(40, true);
    EXPECT_TRUE(marks.isMarked(40));
    EXPECT_FALSE(marks.isMarked(39));
    EXPECT_FALSE(marks.isMarked(41));
}

} // namespace
