// The close buttons, ExitMain and the unload of the main window.
//
// Nothing the learner changed is lost because a step failed: every step of the shutdown is tried, the
// lesson is saved even when the settings could not be written (and the reverse), a dictionary edit whose
// save failed earlier is written again, and when anything could not be saved the learner is told what
// and asked whether to quit anyway: No keeps the program running with everything still in memory, Yes
// ends it without those items (the window has no frame, so the learner must always be able to quit).
#include "common/windowservices/holder_files.h"
#include "lessonchoice/review_window.h"
#include "login/login_window.h"
#include "mainwindow/main_window.h"
#include "mainwindow/settings_store.h"
#include "program/program.h"

namespace tavrimo {

namespace {
constexpr std::u16string_view kLessonItem = u"课文";
constexpr std::u16string_view kDictionaryItem = u"词典（dkl.ocb）";
} // namespace

void Form6::Command7_Click(int index) {
    switch (index) {
    case 0:
    case 2:
        ExitMain();
        break;
    case 1:
        (void)setWindowState(forms::vbMinimized);
        break;
    default:
        break;
    }
}

void Form6::ExitMain() {
    std::vector<rt::Text> unsaved;
    forms::Application& app = program_.app();

    // 1. The auto-login flag.
    if (auto saved =
            common::saveHolder(program_.form4().RichTextBox6,
                               program_.folder().resolve(u"\\user\\userauto.sim", sys::Access::Write));
        !saved) {
        app.log("auto-login flag not written: " + saved.error());
        unsaved.push_back(u"自动登录设置（userauto.sim）");
    }

    // 2. The course slots from the current lesson.
    (void)Label7(0).setCaption(CurrentBook.toText());
    (void)Label7(1).setCaption(CurrentLesson.toText());
    (void)Label7(2).setCaption(Label1.Caption());

    // 3. All 78 keys.
    mainwindow::SettingsValues values;
    for (int i = 0; i < mainwindow::kSettingsKeyCount; ++i)
        values[static_cast<size_t>(i)] = slot(i).Caption();
    sys::Result written = settingsFile_ ? mainwindow::writeSettings(*settingsFile_, values)
                                        : sys::Result::failure(settingsFile_.error());
    if (!written) {
        app.log("settings not written: " + written.error());
        unsaved.push_back(u"学习设置（set.ini）");
    }

    // 4. The review window takes the current lesson into the review schedule as it loads.
    Form11& review = program_.form11();
    review.Load();
    if (!review.scheduleSaved) {
        app.log("review schedule not written: " + review.scheduleSaved.error());
        unsaved.push_back(u"复习计划（review.sim）");
    }
    review.Unload();

    // 5. The unload saves the lesson (and an unwritten dictionary edit) and ends the program.
    if (unsaved.empty()) {
        Unload();
        return;
    }
    saveLessonAndDictionary(unsaved);
    if (quitWithoutSaving(unsaved)) End();
}

void Form6::Form_Unload(int& cancel) {
    std::vector<rt::Text> unsaved;
    saveLessonAndDictionary(unsaved);
    if (!unsaved.empty() && !quitWithoutSaving(unsaved)) {
        cancel = 1;
        return;
    }
    End();
}

void Form6::saveLessonAndDictionary(std::vector<rt::Text>& unsaved) {
    if (auto saved = saveLessonFile(); !saved) {
        program_.app().log("lesson file not written: " + saved.error());
        unsaved.emplace_back(kLessonItem);
    }
    if (!ciku.unsaved()) return;
    if (auto saved = saveDictionaryFile(); !saved) {
        program_.app().log("dictionary not written: " + saved.error());
        unsaved.emplace_back(kDictionaryItem);
    }
}

bool Form6::quitWithoutSaving(const std::vector<rt::Text>& what) {
    // The question is asked over the main window (the review window's load hid it); with No the program
    // goes on there.
    (void)Show();
    rt::Text message = u"以下内容没有保存成功：";
    for (const rt::Text& item : what) {
        message += u"\r\n    ";
        message += item;
    }
    message += u"\r\n请检查磁盘空间和文件权限。仍然退出程序吗？\r\n"
               u"选择“是”退出，以上修改将丢失；选择“否”继续运行，您的修改仍保留在程序中。";
    return MsgBox(message, forms::vbYesNo + forms::vbExclamation + forms::vbDefaultButton2, u"提示") ==
           forms::vbYes;
}

} // namespace tavrimo
