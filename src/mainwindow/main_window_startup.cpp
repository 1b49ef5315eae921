// The main window's load: every step runs in order, and a step that fails is skipped.
#include "common/course.h"
#include "common/separator_list.h"
#include "common/windowservices/holder_files.h"
#include "common/windowservices/scale_to_dpi.h"
#include "login/login_window.h"
#include "mainwindow/main_window.h"
#include "mainwindow/menu_host.h"
#include "mainwindow/settings_store.h"
#include "mainwindow/startup_choices.h"
#include "mini/mini_player.h"
#include "program/program.h"
#include "runtime/convert.h"

namespace tavrimo {

namespace {

rt::Text pathText(const std::filesystem::path& path) {
    return rt::fromUtf8(path.string());
}

} // namespace

void Form6::Form_Load() {
    s = common::ScaleToDpi(*this);
    Form4& login = program_.form4();

    // 1. The auto-login box mirrors the flag; ticking it runs its click, which makes any flag but "0" a "1".
    (void)Check1.setValue(login.RichTextBox6.Text() == u"0" ? forms::vbUnchecked : forms::vbChecked);

    // 2, 3. The system folder and the Windows folder.
    SystemFolder = pathText(program_.folder().systemFolder());
    windir = pathText(program_.folder().windowsFolder());

    // 4. The login window stays loaded, hidden; its user box names the current user.
    login.Hide();

    // 5, 6, 7, 8. The settings.
    LoadSettings();
    pim = forms::Value(pu.Caption());
    Label4.setCaption(userName());

    // 9. The current lesson, checked before it builds any path.
    ChooseLesson();

    // 10, 11, 12. The lesson text, the dictionary and the phrase list.
    LoadStudyTexts();

    // 13. The header.
    Label5.setCaption(CurrentBook.toText());
    Label1.setCaption(Label7(2).Caption());

    // 14. The maximised-layout switch of the full-text and translation windows; a slot that is no
    // true/false value leaves both marks in their design state.
    if (auto maximised = rt::CBool(Label10(7).Caption())) {
        Form18& menus = program_.form18();
        (void)menus.WinMax.setChecked(*maximised);
        (void)menus.ClickMax.setChecked(*maximised);
    }

    // 15. The mini player's kept fonts.
    Form3& mini = program_.form3();
    mini.LastFontSize = static_cast<float>(rt::Val(Label11(7).Caption()));
    mini.LastChineseSize = static_cast<float>(rt::Val(Label11(8).Caption()));
    mini.LastFontName = Label11(9).Caption();
    mini.LastChineseName = Label11(10).Caption();

    // 16 to 20. Engine, voice, lesson audio, speed, automatic next lesson.
    SelectPlayback();
}

void Form6::LoadSettings() {
    const rt::Text user = userName();
    settingsFile_ = program_.folder().userPath(user, u"set.ini", sys::Access::Write);
    SettingsPath = settingsFile_ ? pathText(*settingsFile_) : rt::Text();

    mainwindow::SettingsValues values;
    if (settingsFile_) values = mainwindow::readSettings(*settingsFile_);
    for (int i = 0; i < mainwindow::kSettingsKeyCount; ++i)
        (void)slot(i).setCaption(values[static_cast<size_t>(i)]);
}

// The stored book and lesson name the lesson when the book is 1 to 4 and the lesson one of that book that
// the user's tree holds (or the book's title list lists); anything else falls back to book 1, lesson 1,
// whose title then comes from the title list.
void Form6::ChooseLesson() {
    const sys::ProgramFolder& folder = program_.folder();
    const rt::Text user = userName();
    auto present = [&](int book, int lesson) {
        restoreLessonFile(book, lesson);
        auto file = folder.userPath(user, u"book\\" + rt::CStr(book) + u"\\" + rt::CStr(lesson) + u".knt");
        std::error_code ec;
        if (file && std::filesystem::is_regular_file(*file, ec)) return true;
        auto titles = common::readDataFile(folder.resolve(u"\\Title\\" + rt::CStr(book) + u".knt"));
        return titles &&
               common::listItem(*titles, u'^', common::titleRowOfLesson(book, lesson) + 1).has_value();
    };
    const mainwindow::LessonChoice choice =
        mainwindow::chooseLesson(Label7(0).Caption(), Label7(1).Caption(), present);
    CurrentBook = forms::Value(choice.book);
    CurrentLesson = forms::Value(choice.lesson);
    if (choice.fellBack) {
        (void)Label7(0).setCaption(rt::CStr(choice.book));
        (void)Label7(1).setCaption(rt::CStr(choice.lesson));
        if (auto titles = common::readDataFile(folder.resolve(u"\\Title\\1.knt")))
            if (auto first = common::listItem(*titles, u'^', 1))
                (void)Label7(2).setCaption(rt::Text(first->text));
    }
}

void Form6::LoadStudyTexts() {
    const sys::ProgramFolder& folder = program_.folder();

    // The lesson text: empty when the file cannot be read, never the holder's leftover text.
    kewen.clear();
    (void)RichTextBox1.setText(u"");
    if (auto book = currentBookNumber(), lesson = currentLessonNumber(); book && lesson)
        restoreLessonFile(*book, *lesson);
    if (common::loadHolder(RichTextBox1, lessonFile())) kewen = RichTextBox1.Text();
    (void)RichTextBox1.setText(u"");
    DeCode();

    // The dictionary and the phrase list hold no entries when their files cannot be read.
    ciku.clear();
    if (auto text = common::readDataFile(folder.resolve(u"\\dkl.ocb"))) ciku.load(std::move(*text));

    wws.clear();
    if (common::loadHolder(RichTextBox3, folder.resolve(u"\\ab.scc"))) wws = RichTextBox3.Text();
}

void Form6::SelectPlayback() {
    // 16. Engine.
    SelectStoredEngine();

    // 17. Voice.
    if (mainwindow::storedIsOne(ppr.Caption()))
        (void)Option3.setValue(true);
    else
        (void)Option4.setValue(true);

    // 18. Lesson audio on the selected engine; without the media player control, MCI takes over and
    // becomes the stored engine.
    PlaybackHooks& playback = program_.playback();
    if (Option2.Value()) {
        if (playback.showRealPlayerHost) playback.showRealPlayerHost();
    } else if (Option5.Value()) {
        openmmc();
    } else {
        WmpEnable = forms::Value(0);
        opensound();
        if (WmpEnable.toNumber().value_or(0) != 1) {
            (void)Option5.setValue(true);
            openmmc();
            (void)soption.setCaption(u"3");
        }
    }

    // 19. Speed: slow runs the slow option's click, which keeps it only with the media player engine.
    if (mainwindow::storedIsOne(wpl.Caption())) {
        (void)Option6.setValue(true);
        if (Option1.Value() && playback.setMediaPlayerRate) playback.setMediaPlayerRate(1.0);
    } else {
        (void)Option7.setValue(true);
    }
    ShowSpeedMarks();

    // 20. Automatic next lesson; unticking runs the box's click, which stores "0".
    (void)Check2.setValue(mainwindow::storedIsOne(ctl.Caption()) ? forms::vbChecked : forms::vbUnchecked);
}

} // namespace tavrimo
