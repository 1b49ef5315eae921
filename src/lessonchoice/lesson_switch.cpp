/*
 * Acts through the main window Form6 and the program folder. Reading a lesson checks the course,
 * restores the lesson file, then resolves the user's path and reads it. The audio test and the
 * audio reopen branch on the main window's voice and engine options.
 */
#include "lessonchoice/lesson_switch.h"

#include "common/course.h"
#include "common/windowservices/holder_files.h"
#include "mainwindow/main_window.h"
#include "program/program.h"
#include "runtime/convert.h"

namespace tavrimo::lessonchoice {

sys::Expected<rt::Text> readUserLesson(Program& program, int book, int lesson) {
    // A lesson outside the course fails before any file is restored or read.
    if (!common::isLessonOfBook(book, lesson))
        return sys::Expected<rt::Text>::failure("book " + std::to_string(book) + " has no lesson " +
                                                std::to_string(lesson));
    Form6& main = program.form6();
    main.restoreLessonFile(book, lesson);
    auto file = program.folder().userPath(main.userName(),
                                          u"book\\" + rt::CStr(book) + u"\\" + rt::CStr(lesson) + u".knt");
    if (!file) return sys::Expected<rt::Text>::failure(file.error());
    auto text = common::readDataFile(file);
    if (!text) return sys::Expected<rt::Text>::failure("cannot read " + file->string());
    return *text;
}

bool lessonAudioInstalled(Program& program) {
    Form6& main = program.form6();
    // With Option3 off, bwt runs before the path is read.
    if (!main.Option3.Value()) main.bwt();
    const rt::Text path = main.LessonAudioPath();
    // An empty path counts as not installed.
    if (path.empty()) return false;
    auto file = program.folder().resolve(path);
    std::error_code ec;
    // A failed resolve and a filesystem error both give false; the error code keeps
    // is_regular_file from throwing.
    return file && std::filesystem::is_regular_file(*file, ec);
}

void resetResumePositions(Program& program) {
    Form6& main = program.form6();
    (void)main.Label8(7).setCaption(u"1");
    (void)main.Label9(12).setCaption(u"1");
    (void)main.Label11(2).setCaption(u"1");
    (void)main.Label14(3).setCaption(u"1");
    (void)main.Label18(4).setCaption(u"1");
}

void reopenLessonAudio(Program& program) {
    Form6& main = program.form6();
    if (main.Option2.Value()) {
        // The RealPlayer host opens the lesson audio as it loads, so it is loaded anew.
        if (forms::Form* host = program.app().window(u"Form16")) (void)host->Unload();
        // The RealPlayer host is shown again only when a show callback is set.
        if (program.playback().showRealPlayerHost) program.playback().showRealPlayerHost();
    } else if (main.Option5.Value()) {
        main.openmmc();
    } else {
        main.opensound();
    }
}

} // namespace tavrimo::lessonchoice
