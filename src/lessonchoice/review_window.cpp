#include "lessonchoice/review_window.h"

#include "common/windowservices/drag_window.h"
#include "common/windowservices/holder_files.h"
#include "common/windowservices/scale_to_dpi.h"
#include "common/windowservices/window_design.h"
#include "lessonchoice/lesson_switch.h"
#include "lessonchoice/review_schedule.h"
#include "mainwindow/main_window.h"
#include "program/program.h"
#include "runtime/convert.h"
#include "tips/tips_window.h"

namespace tavrimo {

namespace {

constexpr std::u16string_view kNothingDue = u"没有要复习的课程";

using common::useFont;

} // namespace

Form11::Form11(Program& program) : Form(program.app(), u"Form11"), program_(program) {
    onLoad([this] { Form_Load(); });
    onQueryUnload([this](int& cancel, int unloadMode) { Form_QueryUnload(cancel, unloadMode); });
    onMouseDown([this](int, int, float, float) { common::DragWindow(*this); });

    Command2.onClick([this] { Command2_Click(); });
    Command1.onClick([this] { Cancel(); });
    Command12.onClick([this] { program_.form10().Show(); });
    Command7.onClick([this](int index) {
        if (index == 0)
            Cancel();
        else if (index == 1)
            (void)setWindowState(forms::vbMinimized);
    });
    List1.onDblClick([this] { List1_DblClick(); });

    variable(u"s", s);
}

void Form11::design() {
    setCaption(u"Tavrimo");
    common::designSkinnedWindow(*this, 12000, 9000);

    const struct {
        forms::Label* label;
        float left, top;
        const char16_t* caption;
    } labels[] = {
        {&Label1.design(0), 1320, 1985, u"今天需要复习的课程"},
        {&Label1.design(1), 1320, 1620, u"课程复习"},
        {&Label2, 9100, 480, u"版本：3.8"},
    };
    for (const auto& l : labels) {
        l.label->Move(l.left, l.top);
        l.label->setAutoSize(true);
        l.label->setBackStyle(0);
        useFont(*l.label);
        l.label->setCaption(l.caption);
    }
    Label1(1).setFontBold(true);

    List1.Move(1245, 2235, 9480, 5088);
    List1.setBackColor(rt::RGB(0xFF, 0xFF, 0xFF));
    List1.setForeColor(rt::RGB(0, 0, 0));
    useFont(List1);

    const common::ButtonDesign buttons[] = {
        {&Command2, 7470, 7560, 1365, 435, u"确定"},
        {&Command1, 9210, 7560, 1365, 435, u"取消"},
        {&Command12, 10410, 1575, 240, 240, u"", u"\\skin\\buttons\\help.png"},
        {&Command7.design(0), 11580, 80, 285, 285, u"", u"\\skin\\buttons\\close.png"},
        {&Command7.design(1), 11130, 80, 285, 285, u"", u"\\skin\\buttons\\minimize.png"},
    };
    common::designButtons(*this, buttons);
    Command2.setDisabledForeColor(0x6A6A6A);

    RichTextBox6.setVisible(false);
    RichTextBox6.setText(u"");
}

// ---- Start-up

void Form11::Form_Load() {
    // 1. Scaling shows the window on a screen that is not at 96 dots per inch.
    s = common::ScaleToDpi(*this);

    // 2 to 5. The schedule takes in the current lesson.
    TakeInCurrentLesson();

    // 6, 7. The lessons due today, in the order they were first taken in.
    List1.Clear();
    for (const rt::Text& row : lessonchoice::dueRows(RichTextBox6.Text(), sys::todayShortDate()))
        (void)List1.AddItem(row);
    if (List1.ListCount() == 0) {
        (void)List1.AddItem(rt::Text(kNothingDue));
        (void)Command2.setEnabled(false);
    }

    // 8. The main window stays hidden while the list is open.
    (void)program_.form6().Hide();
}

// The current lesson (the committed book and the main window's title line) goes onto the schedule the
// first time its title line is seen, and the schedule is saved. A schedule file that is missing starts
// empty, as a new user's copy does; one that exists but cannot be read is left alone (it is never
// overwritten with a schedule that lacks its records), and the failure is kept in scheduleSaved.
void Form11::TakeInCurrentLesson() {
    scheduleSaved = sys::Result::success();
    (void)RichTextBox6.setText(u"");
    Form6& main = program_.form6();
    forms::Application& app = program_.app();

    auto file = program_.folder().userPath(main.userName(), u"review.sim", sys::Access::Write);
    if (!file) {
        scheduleSaved = sys::Result::failure(file.error());
        app.log("review schedule not reached: " + file.error());
        return;
    }
    std::error_code ec;
    const bool present = std::filesystem::exists(*file, ec);
    if (ec) {
        scheduleSaved =
            sys::Result::failure("cannot tell whether " + file->string() + " exists: " + ec.message());
        app.log("review schedule not read: " + scheduleSaved.error());
        return;
    }
    if (present) {
        if (auto loaded = common::loadHolder(RichTextBox6, file); !loaded) {
            scheduleSaved = sys::Result::failure(loaded.error());
            app.log("review schedule not read: " + loaded.error());
            return;
        }
    }

    const rt::Text title = main.Label1.Caption();
    if (!lessonchoice::isScheduled(RichTextBox6.Text(), title)) {
        const rt::Text record = lessonchoice::reviewRecord(main.Label5.Caption(), title, sys::today());
        (void)RichTextBox6.setText(lessonchoice::appendRecord(RichTextBox6.Text(), record));
    }

    scheduleSaved = common::saveHolder(RichTextBox6, file);
    if (!scheduleSaved) app.log("review schedule not written: " + scheduleSaved.error());
}

// ---- Opening a lesson from the list

void Form11::Command2_Click() {
    // 1. A row must be chosen.
    if (List1.ListIndex() < 0) {
        MsgBox(u"请选择需要复习的课程！", forms::vbInformation, u"提示");
        return;
    }

    // The chosen lesson opens only when its row names a lesson and its file can be read; otherwise the
    // learner is told and stays on the current lesson, with the window open.
    const auto chosen = lessonchoice::parseReviewRow(List1.Text());
    if (!chosen) {
        MsgBox(u"无法识别所选的课程，请选择其他课程。", forms::vbInformation, u"提示");
        return;
    }
    auto text = lessonchoice::readUserLesson(program_, chosen->book, chosen->lesson);
    if (!text) {
        program_.app().log("review lesson not opened: " + text.error());
        MsgBox(u"第" + rt::CStr(chosen->book) + u"册第" + rt::CStr(chosen->lesson) +
                   u"课的课文文件不存在或无法读取，无法打开这一课。",
               forms::vbInformation, u"提示");
        return;
    }

    // The lesson being left is saved before its text is replaced, so that nothing done in it is lost.
    Form6& main = program_.form6();
    if (auto saved = main.saveLessonFile(); !saved) {
        main.tellLessonNotSaved(saved.error());
        return;
    }

    // 2. The lesson, book and title line that the row names.
    main.CurrentLesson = forms::Value(chosen->lesson);
    main.CurrentBook = forms::Value(chosen->book);
    (void)main.Label1.setCaption(chosen->title);
    (void)main.Label5.setCaption(rt::CStr(chosen->book));

    // 3. Its text.
    (void)main.RichTextBox1.setText(*text);
    main.kewen = main.RichTextBox1.Text();
    main.DeCode();

    // 4. A missing recording is told, per voice; the lesson opens all the same.
    if (!lessonchoice::lessonAudioInstalled(program_))
        MsgBox(main.Option3.Value() ? u"本课的英音录音没有安装，暂时不能播放本课的声音。"
                                    : u"本课的美音录音没有安装，暂时不能播放本课的声音。",
               forms::vbInformation, u"提示");

    // 5 to 8. First items, the main window, the audio; then this window closes.
    lessonchoice::resetResumePositions(program_);
    (void)main.Show();
    lessonchoice::reopenLessonAudio(program_);
    (void)Unload();
}

void Form11::List1_DblClick() {
    if (List1.Text() == kNothingDue) return;
    Command2_Click();
}

// ---- Leaving

void Form11::Cancel() {
    (void)program_.form6().Show();
    (void)Unload();
}

// A close by the window system acts as a cancel, so the main window never stays hidden.
void Form11::Form_QueryUnload(int&, int unloadMode) {
    if (unloadMode == forms::vbFormControlMenu) (void)program_.form6().Show();
}

} // namespace tavrimo
