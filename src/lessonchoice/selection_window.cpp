#include "lessonchoice/selection_window.h"

#include "common/course.h"
#include "common/separator_list.h"
#include "common/windowservices/drag_window.h"
#include "common/windowservices/holder_files.h"
#include "common/windowservices/scale_to_dpi.h"
#include "common/windowservices/window_design.h"
#include "lessonchoice/lesson_lists.h"
#include "lessonchoice/lesson_switch.h"
#include "lessonchoice/review_window.h"
#include "mainwindow/main_window.h"
#include "program/program.h"
#include "runtime/convert.h"

namespace tavrimo {

namespace {

constexpr rt::Color kNavy = rt::RGB(0, 0, 0x80);
constexpr int kBooks = 4;

using common::useFont;

// A book or lesson number as the main window's variables hold it: the number when the text is a whole
// number, the text as it is otherwise.
forms::Value numberOrText(const rt::Text& text) {
    if (auto number = common::storedWholeNumber(text)) return forms::Value(*number);
    return forms::Value(text);
}

} // namespace

Form7::Form7(Program& program) : Form(program.app(), u"Form7"), program_(program) {
    onLoad([this] { Form_Load(); });
    onQueryUnload([this](int& cancel, int unloadMode) { Form_QueryUnload(cancel, unloadMode); });
    onResize([this] { (void)List1.SetFocus(); });
    onMouseDown([this](int, int, float, float) { common::DragWindow(*this); });

    Command1.onClick([this] { SelectLesson(); });
    Command2.onClick([this] { Cancel(); });
    Command3.onClick([this] { Cancel(); });
    Command7.onClick([this](int index) {
        if (index == 0)
            Cancel();
        else if (index == 1)
            (void)setWindowState(forms::vbMinimized);
    });
    Image1.onClick([this](int index) { Tab_Click(index); });
    Label1.onClick([this](int index) { Tab_Click(index); });

    variable(u"s", s);
    procedure(u"SelectLesson", [this] { SelectLesson(); });
}

void Form7::design() {
    setCaption(u"Tavrimo");
    common::designSkinnedWindow(*this, 12000, 9000);

    const struct {
        forms::Label* label;
        float left, top;
        const char16_t* caption;
    } labels[] = {{&Label2, 1320, 1470, u"选择课程"}, {&Label3, 9105, 480, u"版本：3.8"}};
    for (const auto& l : labels) {
        l.label->Move(l.left, l.top);
        l.label->setAutoSize(true);
        l.label->setBackStyle(0);
        useFont(*l.label);
        l.label->setCaption(l.caption);
    }
    Label2.setFontBold(true);

    // The note lies above the window's top edge, where it is never seen.
    Label5.Move(1500, -450, 3075, 225);
    Label5.setBackStyle(0);
    useFont(Label5);
    Label5.setCaption(u"注：第一册偶数课是练习");
    Label5.setVisible(false);

    const float tabs[kBooks][3] = {
        {1320, 1890, 1080}, {2400, 1890, 1095}, {3480, 1890, 1095}, {4560, 1890, 1095}};
    const float captions[kBooks][2] = {{1560, 2010}, {2700, 2010}, {3780, 2010}, {4830, 2010}};
    const char16_t* names[kBooks] = {u"第一册", u"第二册", u"第三册", u"第四册"};
    for (int i = 0; i < kBooks; ++i) {
        forms::Image& tab = Image1.design(i);
        tab.Move(tabs[i][0], tabs[i][1], tabs[i][2], 405);
        if (auto picture = LoadPicture(i == 0 ? u"\\Bitmap\\t.bmp" : u"\\Bitmap\\o.bmp"))
            tab.setPicture(picture.value);
        forms::Label& caption = Label1.design(i);
        caption.Move(captions[i][0], captions[i][1]);
        caption.setAutoSize(true);
        caption.setBackStyle(0);
        useFont(caption);
        caption.setForeColor(kNavy);
        caption.setCaption(names[i]);
    }

    Line1.setX1(1320);
    Line1.setY1(2220);
    Line1.setX2(1320);
    Line1.setY2(2340);
    Line1.setBorderColor(kNavy);

    List1.Move(1410, 2369, 9105, 5088);
    List1.setBackColor(rt::RGB(0xFF, 0xFF, 0xFF));
    List1.setForeColor(rt::RGB(0, 0, 0));
    useFont(List1);

    const common::ButtonDesign buttons[] = {
        {&Command1, 7170, 7620, 1365, 435, u"确定"},
        {&Command2, 8940, 7620, 1365, 435, u"取消"},
        {&Command3, 10360, 1395, 285, 285, u"", u"\\skin\\buttons\\close.png"},
        {&Command7.design(0), 11580, 78, 285, 285, u"", u"\\skin\\buttons\\close.png"},
        {&Command7.design(1), 11130, 78, 285, 285, u"", u"\\skin\\buttons\\minimize.png"},
    };
    common::designButtons(*this, buttons);

    for (forms::RichTextBox* holder : {&RichTextBox1, &RichTextBox2}) {
        holder->setVisible(false);
        holder->setText(u"");
    }
}

// ---- Start-up

void Form7::Form_Load() {
    // 1. Scaled, but left unseen: the next-lesson steps load this window without showing it.
    s = common::ScaleToDpi(*this, common::ShowAfterScaling::No);
    Form6& main = program_.form6();

    // 2. The review schedule takes in the lesson being left, before this window touches its title.
    Form11& review = program_.form11();
    review.Load();
    (void)review.Hide();
    (void)review.Unload();

    // 3, 4. The tab and the title list of the current book.
    const auto book = main.currentBookNumber();
    ShowTab(book ? *book - 1 : -1);
    LoadTitleList();

    // 5. The current lesson's row; a lesson without a row leaves row 0.
    if (auto lesson = main.CurrentLesson.toNumber(); lesson && book)
        if (auto row = lessonchoice::titleRowOfCurrentLesson(*book, *lesson)) (void)List1.setListIndex(*row);

    // 6. The main window's title line from the list (an empty list leaves it as it is).
    if (List1.ListIndex() >= 0) (void)main.Label1.setCaption(List1.Text());

    // 7. The main window stays hidden while the list is open.
    (void)main.Hide();
}

// Tab `index` selected (-1: none), the others unselected; the note on book 1 with the first tab.
void Form7::ShowTab(int index) {
    for (int i = 0; i < kBooks; ++i)
        if (auto picture = LoadPicture(u"\\Bitmap\\o.bmp")) (void)Image1(i).setPicture(picture.value);
    if (index >= 0 && index < kBooks)
        if (auto picture = LoadPicture(u"\\Bitmap\\t.bmp")) (void)Image1(index).setPicture(picture.value);
    (void)Label5.setVisible(index == 0);
}

// The title lines of CurrentBook, row 0 selected. A title list that cannot be read leaves the list
// empty, so that no book's tab ever shows another book's titles.
void Form7::LoadTitleList() {
    (void)RichTextBox1.setText(u"");
    List1.Clear();
    if (auto book = program_.form6().currentBookNumber()) {
        auto loaded = common::loadHolder(RichTextBox1,
                                         program_.folder().resolve(u"\\Title\\" + rt::CStr(*book) + u".knt"));
        if (!loaded) program_.app().log("title list not read: " + loaded.error());
    }
    const rt::Text titles = RichTextBox1.Text();
    for (const common::ListItem& item : common::listItems(titles, u'^'))
        (void)List1.AddItem(rt::Text(item.text));
    (void)List1.setListIndex(0);
}

void Form7::Tab_Click(int index) {
    if (index < 0 || index >= kBooks) return;
    ShowTab(index);
    program_.form6().CurrentBook = forms::Value(index + 1);
    LoadTitleList();
}

// ---- Selection

bool Form7::SelectLesson() {
    // 1. Nothing to select without a row.
    const int row = List1.ListIndex();
    if (row < 0) return false;
    Form6& main = program_.form6();
    const auto book = main.currentBookNumber();
    const int lesson = book ? lessonchoice::lessonOfTitleRow(*book, row) : 0;

    // The lesson file is read before anything changes: a lesson that cannot be read is not selected, so
    // the current lesson, its text and everything the learner did in it stay as they are.
    auto text = book ? lessonchoice::readUserLesson(program_, *book, lesson)
                     : sys::Expected<rt::Text>::failure("no book is selected");
    if (!text) {
        program_.app().log("lesson not selected: " + text.error());
        MsgBox(u"第" + main.CurrentBook.toText() + u"册第" + rt::CStr(lesson) +
                   u"课的课文文件不存在或无法读取，无法打开这一课。\r\n当前课程保持不变。",
               forms::vbOKOnly);
        Cancel();
        return false;
    }

    // 2, 3. The lesson, its title line and the committed book.
    main.CurrentLesson = forms::Value(lesson);
    (void)main.Label1.setCaption(List1.Text());
    (void)main.Label5.setCaption(rt::CStr(*book));

    // 4. A missing recording is told; the lesson is selected all the same.
    if (!lessonchoice::lessonAudioInstalled(program_))
        MsgBox(u"本课的录音没有安装，暂时不能播放本课的声音。", forms::vbInformation, u"提示");

    // 5. The study windows start the new lesson at its first item.
    lessonchoice::resetResumePositions(program_);

    // 6, 8. The lesson text.
    (void)RichTextBox2.setText(*text);
    main.kewen = RichTextBox2.Text();
    main.DeCode();

    // 9, 10. Its audio, then the main window again.
    lessonchoice::reopenLessonAudio(program_);
    (void)main.Show();
    (void)Unload();
    return true;
}

// ---- Leaving without a selection

void Form7::Cancel() {
    ReturnToMainWindow();
    (void)Unload();
}

// The tab browsing is undone (the committed book is the current book again) and the main window comes
// back; the current lesson, its text and its audio stay as they were.
void Form7::ReturnToMainWindow() {
    Form6& main = program_.form6();
    main.CurrentBook = numberOrText(main.Label5.Caption());
    main.DeCode();
    (void)main.Show();
}

// A close by the window system acts as a cancel, so the main window never stays hidden.
void Form7::Form_QueryUnload(int&, int unloadMode) {
    if (unloadMode == forms::vbFormControlMenu) ReturnToMainWindow();
}

} // namespace tavrimo
