// The lesson file of the current book and lesson (its path and the save of the lesson text), and the
// save of the dictionary file.
#include "common/course.h"
#include "common/windowservices/holder_files.h"
#include "login/user_tree.h"
#include "mainwindow/main_window.h"
#include "program/program.h"
#include "runtime/convert.h"

namespace tavrimo {

namespace {

// A whole number held by a variant (a number or its text), when it is one.
std::optional<int> wholeNumber(const forms::Value& value) {
    auto number = value.toNumber();
    if (!number || *number != rt::Int(*number) || *number < 0 || *number > 100000) return std::nullopt;
    return static_cast<int>(*number);
}

} // namespace

std::optional<int> Form6::currentBookNumber() const {
    auto book = wholeNumber(CurrentBook);
    if (!book || *book < 1 || *book > 4) return std::nullopt;
    return book;
}

std::optional<int> Form6::currentLessonNumber() const {
    auto book = currentBookNumber();
    auto lesson = wholeNumber(CurrentLesson);
    if (!book || !lesson || !common::isLessonOfBook(*book, *lesson)) return std::nullopt;
    return lesson;
}

sys::Expected<std::filesystem::path> Form6::lessonFile() const {
    auto book = currentBookNumber();
    auto lesson = currentLessonNumber();
    if (!book || !lesson)
        return sys::Expected<std::filesystem::path>::failure("the current book and lesson name no lesson (" +
                                                             rt::toUtf8(CurrentBook.toText()) + ", " +
                                                             rt::toUtf8(CurrentLesson.toText()) + ")");
    return program_.folder().userPath(
        userName(), u"book\\" + rt::CStr(*book) + u"\\" + rt::CStr(*lesson) + u".knt", sys::Access::Write);
}

void Form6::restoreLessonFile(int book, int lesson) {
    if (auto restored = login::restoreMissingLesson(program_.folder(), userName(), book, lesson); !restored)
        program_.app().log("lesson file not restored: " + restored.error());
}

// The lesson text is stored unchanged.
void Form6::EnCode() {}
void Form6::DeCode() {}

// An empty lesson text is never written: no window empties a lesson, so an empty text means the lesson
// could not be read, and writing it would destroy the file.
sys::Result Form6::saveLessonFile() {
    EnCode();
    (void)RichTextBox1.setText(kewen);
    if (kewen.empty()) return sys::Result::success();
    return common::saveHolder(RichTextBox1, lessonFile());
}

sys::Result Form6::saveDictionaryFile() {
    if (!ciku.loaded())
        return sys::Result::failure("dkl.ocb was not read at start-up, so it is not overwritten");
    sys::Result saved =
        common::saveDataFile(ciku.text(), program_.folder().resolve(u"\\dkl.ocb", sys::Access::Write));
    if (saved) ciku.markSaved();
    return saved;
}

void Form6::SaveLesson() {
    if (auto saved = saveLessonFile(); !saved) tellLessonNotSaved(saved.error());
}

void Form6::tellLessonNotSaved(const std::string& error) {
    program_.app().log("lesson file not written: " + error);
    MsgBox(u"课文文件保存失败，本课的修改仍保留在程序中。请检查磁盘空间和文件权限。", forms::vbExclamation,
           u"提示");
}

} // namespace tavrimo
