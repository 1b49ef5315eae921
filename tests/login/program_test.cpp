// The login window and the main window driven through the program on the headless backend.
#include "common/text_holder.h"
#include "forms/headless/headless.h"
#include "login/login_window.h"
#include "mainwindow/main_window.h"
#include "mainwindow/menu_host.h"
#include "media/media.h"
#include "mini/mini_player.h"
#include "program/program.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using forms::headless::HeadlessBackend;
using forms::headless::InputDriver;

// Each test gets a fresh temporary program folder and a recording shell opener that is installed
// for the fixture's whole lifetime. start() builds the program on the headless backend over that
// folder. Members are constructed in declaration order, so folder_ must stay above shell_, which
// is built from its path, and shell_ must stay above shellScope_, which takes it.
class ProgramTest : public ::testing::Test {
protected:
    ProgramTest() : shell_(folder_.path()), shellScope_(shell_) {}
    // stop() releases the input driver, program, media and backend, in that order, before the
    // scope and the folder are destroyed.
    ~ProgramTest() override { stop(); }

    // Calling stop() first lets one test start twice over the same folder. Files written by the
    // first run stay on disk, so a second start behaves like the program being opened again.
    void start(bool mediaPlayerAvailable = true) {
        stop();
        backend_ = std::make_unique<HeadlessBackend>();
        media_ = media::createVirtualMedia(backend_->clock());
        // The player's availability is set before the Program is constructed, so the program sees
        // it when it starts.
        media_->setAvailable(media::PlayerKind::MediaPlayer, mediaPlayerAvailable);
        program_ = std::make_unique<tavrimo::Program>(*backend_, *media_, sys::ProgramFolder(folder_.path()));
        input_ = std::make_unique<InputDriver>(program_->app());
        // start() runs last, after the input driver exists, so tests can drive the first window it
        // shows.
        program_->start();
    }
    // Each object is released before the one it was built on: the driver wraps the program's app,
    // the program uses the media, and the media uses the backend's clock.
    void stop() {
        input_.reset();
        program_.reset();
        media_.reset();
        backend_.reset();
    }

    tavrimo::Program& program() { return *program_; }
    tavrimo::Form4& form4() { return program_->form4(); }
    tavrimo::Form6& form6() { return program_->form6(); }
    // Looks a control up by its "Form.Control" path and names that path in the failure message.
    forms::Control& find(std::u16string_view path) {
        forms::Control* c = input_->find(path);
        EXPECT_NE(c, nullptr) << rt::toUtf8(path);
        return *c;
    }
    // A failed ASSERT inside a void helper returns from the helper only; the test itself goes on.
    void click(std::u16string_view path) { ASSERT_TRUE(input_->click(find(path))) << rt::toUtf8(path); }
    void type(std::u16string_view path, std::u16string_view text) {
        ASSERT_TRUE(input_->type(find(path), text)) << rt::toUtf8(path);
    }
    // Collects the prompt of every message box the backend has recorded, in order. Titles are
    // dropped here, so a test that checks a title reads it from the backend directly.
    std::vector<rt::Text> messages() {
        std::vector<rt::Text> out;
        for (const auto& box : backend_->messageBoxes())
            out.push_back(box.prompt);
        return out;
    }

    fs::path file(const std::string& rest) const { return folder_.path() / rest; }
    // A file that cannot be loaded reads as "<missing>", so a comparison with it fails visibly
    // instead of matching an empty text.
    rt::Text dataText(const std::string& rest) const {
        common::TextHolder holder;
        return holder.load(file(rest)) ? holder.text() : u"<missing>";
    }
    rt::Text ini(const std::string& rest, std::u16string_view section, std::u16string_view key) const {
        return sys::getProfileString(section, key, u"<none>", file(rest));
    }
    void setIni(const std::string& rest, std::u16string_view section, std::u16string_view key,
                std::u16string_view value) {
        ASSERT_TRUE(sys::writeProfileString(section, key, value, file(rest)).ok());
    }
    // Saves through the same holder dataText reads with, so the program loads the file as it would
    // load its own.
    void writeData(const std::string& rest, std::u16string_view text) {
        common::TextHolder holder;
        holder.setText(rt::Text(text));
        ASSERT_TRUE(holder.save(file(rest)).ok());
    }

    // Must stay the first member: shell_ and every path helper depend on it.
    testsupport::TempFolder folder_;
    // Keeps every path the program asks to open, in order; the key test reads them back from it.
    sys::RecordingShellOpener shell_;
    sys::ScopedShellOpener shellScope_;
    std::unique_ptr<HeadlessBackend> backend_;
    std::unique_ptr<media::Media> media_;
    std::unique_ptr<tavrimo::Program> program_;
    std::unique_ptr<InputDriver> input_;
};

// The default user's folder, relative to the program folder.
const std::string kDefaultUser = "user/默认用户";

// The login window opens with the default user chosen and the main window not yet loaded. One
// click logs in and loads book 1, lesson 1 from the user's own copy, together with the stored
// settings.
TEST_F(ProgramTest, TheDefaultUserLogsInAndTheMainWindowShowsTheLesson) {
    start();
    ASSERT_TRUE(form4().Visible());
    EXPECT_EQ(form4().Combo1.Text(), u"默认用户");
    EXPECT_FALSE(form6().isLoaded());

    // Text is typed into the password box, and the login still succeeds with no message box.
    type(u"Form4.Text1", u"typed");
    click(u"Form4.Command1");
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(form6().Visible());
    EXPECT_FALSE(form4().Visible());
    // The login window is hidden after the login but stays loaded.
    EXPECT_TRUE(form4().isLoaded());
    EXPECT_EQ(form4().Text1.Text(), u""); // the default user's password box is emptied
    EXPECT_EQ(form6().Label4.Caption(), u"默认用户");
    EXPECT_EQ(form6().Label1.Caption(), u"Lesson 1 Good Morning, Anna 早上好，安娜");
    EXPECT_EQ(form6().Label5.Caption(), u"1");
    // The lesson text is the default user's copy, not the course's copy.
    EXPECT_EQ(form6().kewen, dataText(kDefaultUser + "/book/1/1.knt"));
    EXPECT_EQ(form6().kewen.rfind(u"*Good morning, Anna!#", 0), 0u);
    // The dictionary holds dkl.ocb and wws holds ab.scc, both read whole from the program folder.
    EXPECT_EQ(form6().ciku.text(), dataText("dkl.ocb"));
    EXPECT_EQ(form6().wws, dataText("ab.scc"));
    EXPECT_EQ(form6().RichTextBox1.Text(), u"");
    EXPECT_EQ(form6().pim.toText(), u"3");
    EXPECT_TRUE(form6().Option1.Value()); // the stored engine 1
    EXPECT_EQ(form6().WmpEnable.toText(), u"1");
    EXPECT_TRUE(form6().Option3.Value());
    EXPECT_TRUE(form6().Option6.Value());
    EXPECT_EQ(form6().Check2.Value(), forms::vbChecked);
    EXPECT_EQ(form6().Check1.Value(), forms::vbUnchecked); // the sample's flag is "0"
    EXPECT_FALSE(program().form18().WinMax.Checked());     // the sample stores 窗口最大化=False
    // The mini player's kept fonts come from its slots ("英文字体" holds a size there).
    EXPECT_EQ(program().form3().LastFontSize, 12.0f);
    EXPECT_EQ(program().form3().LastChineseSize, 10.5f);
    EXPECT_EQ(program().form3().LastFontName, u"Arial");
    EXPECT_EQ(program().form3().LastChineseName, u"新宋体");
    // The index file holds the row of the logged-in user in the user table; the default user is
    // row 0.
    EXPECT_EQ(dataText("user/UserIndex.sim"), u"0");
}

// An unknown name creates the user with a password. After a restart, the wrong letter case is
// refused and the right password logs in.
TEST_F(ProgramTest, ANewUserIsCreatedWithAPasswordAndLogsInNextTime) {
    start();
    type(u"Form4.Combo1", u"Tom");
    type(u"Form4.Text1", u"pw");
    click(u"Form4.Command1");
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(form6().Visible());
    EXPECT_EQ(form6().Label4.Caption(), u"Tom");
    // The new user's tree holds copies of the course lessons, so lesson 1 equals the course's
    // book/1/1.knt.
    EXPECT_TRUE(fs::is_regular_file(file("user/Tom/book/4/3.knt")));
    EXPECT_EQ(form6().kewen, dataText("book/1/1.knt"));
    const rt::Text table = dataText("user/UserInfo.sim");
    // The record is appended after the default user's record, and its second field holds an
    // "a2id:" digest. The password itself is nowhere in the table.
    EXPECT_EQ(table.rfind(u"$默认用户@$Tom@a2id:", 0), 0u);
    EXPECT_EQ(table.find(u"pw"), rt::Text::npos);
    // Tom is the second record, so his row is 1.
    EXPECT_EQ(dataText("user/UserIndex.sim"), u"1");

    // Restarting over the same folder shows that the last user, taken from the index, is chosen
    // again.
    start();
    EXPECT_EQ(form4().Combo1.Text(), u"Tom");
    type(u"Form4.Text1", u"PW");
    click(u"Form4.Command1");
    // "PW" differs from "pw" only in letter case and is refused. The typed text stays in the box,
    // and the index is left at 1.
    EXPECT_EQ(messages(), std::vector<rt::Text>{u"密码错误，请输入正确的密码！"});
    EXPECT_EQ(backend_->messageBoxes()[0].title, u"错误提示");
    EXPECT_FALSE(form6().isLoaded());
    EXPECT_EQ(form4().Text1.Text(), u"PW");
    EXPECT_EQ(dataText("user/UserIndex.sim"), u"1");

    // The password is set directly and the same window is tried again, without a restart.
    ASSERT_TRUE(form4().Text1.setText(u"pw").isOk());
    click(u"Form4.Command1");
    EXPECT_TRUE(form6().Visible());
}

// Each refused name gives exactly one message, and no name changes the user table or the folders.
TEST_F(ProgramTest, RefusedNamesCreateNothing) {
    // A folder made ahead of time, so the name "Ghost" is taken on disk though it is absent from
    // the table.
    fs::create_directories(file("user/Ghost/book"));
    start();
    const rt::Text tableBefore = dataText("user/UserInfo.sim");
    // 300 Latin letters are 300 bytes of UTF-8, and 100 of these Chinese characters are 3 bytes
    // each, also 300. Both are over the 255-byte limit.
    const rt::Text longLatin(300, u'a');
    const rt::Text longChinese(100, u'学');
    const struct {
        const char16_t* name;
        const char16_t* message;
    } cases[] = {
        {u"", u"请输入用户名。"},
        {u"a$b", u"用户名不能包含“$”或“@”。"},
        {u"..", u"用户名不能是“.”或“..”。"},
        {u"..\\..\\evil", u"用户名不能包含“\\”或“/”。"},
        {u"x/y", u"用户名不能包含“\\”或“/”。"},
        {u"Ghost", u"用户文件夹“Ghost”已经存在，不能用这个名字创建新用户，请换一个用户名。"},
        {u"c:d", u"这个用户名不能用作文件夹名称，请换一个用户名。"},
        // Longer than a folder name can be (255 bytes of UTF-8).
        {longLatin.c_str(), u"这个用户名不能用作文件夹名称，请换一个用户名。"},
        {longChinese.c_str(), u"这个用户名不能用作文件夹名称，请换一个用户名。"},
    };
    for (const auto& c : cases) {
        // Clearing the recorded boxes before each case lets the check below see only that case's
        // message.
        backend_->messageBoxes().clear();
        ASSERT_TRUE(form4().Combo1.setText(c.name).isOk());
        // The click handler is called through the app's invoke rather than by a click on the
        // button.
        program().app().invoke([&] { form4().Command1_Click(); });
        EXPECT_EQ(messages(), std::vector<rt::Text>{c.message}) << rt::toUtf8(c.name);
    }
    EXPECT_FALSE(form6().isLoaded());
    // The table is compared with its text before the loop, so even a partial append would show.
    EXPECT_EQ(dataText("user/UserInfo.sim"), tableBefore);
    EXPECT_FALSE(fs::exists(file("evil")));
    // The five entries are the three user files, the default user's folder and Ghost; no refused
    // name added a folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(file("user")), fs::directory_iterator()), 5);
    // Ghost still holds only the book folder the test made.
    EXPECT_EQ(std::distance(fs::directory_iterator(file("user/Ghost")), fs::directory_iterator()), 1);
}

TEST_F(ProgramTest, TheAutoLoginFlagLogsTheLastUserInAtStart) {
    // With the flag at "1", start logs the last user in without any click.
    writeData("user/userauto.sim", u"1");
    start();
    EXPECT_TRUE(form6().Visible());
    EXPECT_FALSE(form4().Visible());
    EXPECT_EQ(form6().Check1.Value(), forms::vbChecked);
}

// The close button writes the settings, the auto-login flag and the lesson.
TEST_F(ProgramTest, TheCloseButtonWritesSettingsFlagAndLesson) {
    writeData("user/userauto.sim", u"");
    start();
    click(u"Form4.Command1");
    // A missing or empty flag ticks the box, which makes the flag "1".
    EXPECT_EQ(form6().Check1.Value(), forms::vbChecked);
    EXPECT_EQ(form4().RichTextBox6.Text(), u"1");
    // Label8(0) is the slot of the key 课文浏览/朗读次数, as the check further down shows.
    ASSERT_TRUE(form6().Label8(0).setCaption(u"5").isOk());
    form6().kewen += u"added#x#000# #1#2#3#4*";
    click(u"Form6.sounds");
    // A click on Check2 turns the ctl slot to "0", and the slot is written to 发音方式/自动跳转下一课.
    click(u"Form6.Check2");
    EXPECT_EQ(form6().ctl.Caption(), u"0");
    click(u"Form6.Command7(0)");
    EXPECT_TRUE(program().app().ended());
    EXPECT_TRUE(messages().empty());
    // The written file holds the values from the controls at the time of closing, not the values
    // read at start.
    EXPECT_EQ(ini(kDefaultUser + "/set.ini", u"课文浏览", u"朗读次数"), u"5");
    EXPECT_EQ(ini(kDefaultUser + "/set.ini", u"发音方式", u"自动跳转下一课"), u"0");
    EXPECT_EQ(dataText("user/userauto.sim"), u"1");
    // The lesson file keeps its first record and also holds the record added during the session.
    EXPECT_EQ(dataText(kDefaultUser + "/book/1/1.knt").substr(0, 3), u"*Go");
    EXPECT_NE(dataText(kDefaultUser + "/book/1/1.knt").find(u"*added#x#"), rt::Text::npos);
}

// Closing the window itself writes the lesson but not the settings.
TEST_F(ProgramTest, ClosingTheWindowOtherwiseSavesOnlyTheLesson) {
    start();
    click(u"Form4.Command1");
    // The settings are compared as raw bytes, so any rewrite at all would show.
    const std::string settingsBefore = sys::readFile(file(kDefaultUser + "/set.ini")).value();
    ASSERT_TRUE(form6().Label8(0).setCaption(u"9").isOk());
    form6().kewen += u"more#x#000# #1#2#3#4*";
    ASSERT_TRUE(input_->close(form6()));
    EXPECT_TRUE(program().app().ended());
    // The changed Label8(0) caption was not written.
    EXPECT_EQ(sys::readFile(file(kDefaultUser + "/set.ini")).value(), settingsBefore);
    EXPECT_NE(dataText(kDefaultUser + "/book/1/1.knt").find(u"*more#x#"), rt::Text::npos);
}

// The dictionary is saved whole after an edit. A failed save keeps the edit pending, and a
// dictionary that was never loaded is never written.
TEST_F(ProgramTest, TheDictionaryIsWrittenWholeAndOnlyWhenItWasRead) {
    start();
    click(u"Form4.Command1");
    const rt::Text& ciku = form6().ciku.text();
    const size_t at = ciku.find(u"$look[");
    ASSERT_NE(at, rt::Text::npos);
    // Takes the record from just after its leading "$" up to the next "$". For "$look[…]$", at
    // points to the first "$", and the length is the next "$" minus at minus 1.
    const rt::Text record = ciku.substr(at + 1, ciku.find(u'$', at + 1) - at - 1);
    ASSERT_TRUE(form6().ciku.changeEntry(record, record + u"；瞧"));
    EXPECT_TRUE(form6().ciku.unsaved());
    // saveDictionaryFile runs through the app's invoke.
    program().app().invoke([&] { EXPECT_TRUE(form6().saveDictionaryFile().ok()); });
    EXPECT_EQ(dataText("dkl.ocb"), form6().ciku.text());
    EXPECT_FALSE(form6().ciku.unsaved());
    EXPECT_EQ(form6().RichTextBox2.Text(), u""); // the holder keeps the text only for the save

    // A file that cannot be replaced keeps the edit waiting to be written.
    fs::remove(file("dkl.ocb"));
    // With a folder where the file was, the replacement cannot happen, and unsaved() stays true.
    fs::create_directories(file("dkl.ocb/in the way"));
    ASSERT_TRUE(form6().ciku.changeEntry(record + u"；瞧", record));
    program().app().invoke([&] { EXPECT_FALSE(form6().saveDictionaryFile().ok()); });
    EXPECT_TRUE(form6().ciku.unsaved());

    // A dictionary that was not read at start-up is never written over the learner's file.
    fs::remove_all(file("dkl.ocb"));
    // After forgetLoaded the save returns an error and creates no file.
    form6().ciku.forgetLoaded();
    program().app().invoke([&] { EXPECT_FALSE(form6().saveDictionaryFile().ok()); });
    EXPECT_FALSE(fs::exists(file("dkl.ocb")));
}

// When set.ini cannot be written, the app stays open with one message that names set.ini. The
// lesson is still saved.
TEST_F(ProgramTest, AFailedSettingsWriteIsReportedAndTheLessonStillSaved) {
    start();
    click(u"Form4.Command1");
    // set.ini can no longer be replaced: a folder stands in its place.
    fs::remove(file(kDefaultUser + "/set.ini"));
    fs::create_directories(file(kDefaultUser + "/set.ini/x"));
    form6().kewen += u"kept#x#000# #1#2#3#4*";
    click(u"Form6.Command7(2)");
    // The failed write keeps the app from ending, so the learner can try again.
    EXPECT_FALSE(program().app().ended());
    ASSERT_EQ(messages().size(), 1u);
    // The message names set.ini and does not mention the lesson.
    EXPECT_NE(messages()[0].find(u"set.ini"), rt::Text::npos);
    EXPECT_EQ(messages()[0].find(u"课文"), rt::Text::npos);
    EXPECT_TRUE(form6().Visible());
    EXPECT_NE(dataText(kDefaultUser + "/book/1/1.knt").find(u"*kept#x#"), rt::Text::npos);
}

// The opposite case: a lesson that cannot be written is reported, and set.ini still gets the new
// value.
TEST_F(ProgramTest, AFailedLessonSaveIsReportedAndTheSettingsStillWritten) {
    start();
    click(u"Form4.Command1");
    fs::remove(file(kDefaultUser + "/book/1/1.knt"));
    fs::create_directories(file(kDefaultUser + "/book/1/1.knt/x"));
    ASSERT_TRUE(form6().Label8(0).setCaption(u"4").isOk());
    click(u"Form6.Command7(0)");
    EXPECT_FALSE(program().app().ended());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find(u"课文"), rt::Text::npos);
    // The settings were written even though the lesson save failed.
    EXPECT_EQ(ini(kDefaultUser + "/set.ini", u"课文浏览", u"朗读次数"), u"4");
    EXPECT_TRUE(form6().Visible());
}

TEST_F(ProgramTest, ABadStoredLessonFallsBackToTheFirstLesson) {
    const struct {
        const char16_t* book;
        const char16_t* lesson;
    } cases[] = {{u"9", u"1"}, {u"1", u"..\\..\\..\\set"}, {u"2", u"50"}, {u"", u""}};
    // Each case writes the stored book, lesson and name into the default user's set.ini and then
    // starts again. Every case must open book 1, lesson 1.
    for (const auto& c : cases) {
        setIni(kDefaultUser + "/set.ini", u"课程", u"书本", c.book);
        setIni(kDefaultUser + "/set.ini", u"课程", u"课文", c.lesson);
        // The stored lesson name is set to nonsense; the caption checked below comes from lesson 1
        // and not from this value.
        setIni(kDefaultUser + "/set.ini", u"课程", u"名称", u"whatever");
        start();
        click(u"Form4.Command1");
        EXPECT_EQ(form6().CurrentBook.toText(), u"1");
        EXPECT_EQ(form6().CurrentLesson.toText(), u"1");
        EXPECT_EQ(form6().Label1.Caption(), u"Lesson 1 Good Morning, Anna 早上好，安娜");
        EXPECT_EQ(form6().kewen, dataText(kDefaultUser + "/book/1/1.knt"));
    }
}

// A valid stored book and lesson open the user's copy of that lesson.
TEST_F(ProgramTest, AStoredLessonOfAnotherBookOpensThatLesson) {
    setIni(kDefaultUser + "/set.ini", u"课程", u"书本", u"3");
    setIni(kDefaultUser + "/set.ini", u"课程", u"课文", u"2");
    start();
    click(u"Form4.Command1");
    EXPECT_EQ(form6().Label5.Caption(), u"3");
    EXPECT_EQ(form6().kewen, dataText(kDefaultUser + "/book/3/2.knt"));
}

// With the media player unavailable, the engine switches to MCI (option 5, soption "3"), and
// closing stores "3" as the player.
TEST_F(ProgramTest, WithoutTheMediaPlayerTheEngineBecomesMci) {
    start(false);
    click(u"Form4.Command1");
    EXPECT_TRUE(form6().Option5.Value());
    EXPECT_EQ(form6().soption.Caption(), u"3");
    click(u"Form6.Command7(0)");
    // 播放器=3 is the value that storedEngine reads back as Mci.
    EXPECT_EQ(ini(kDefaultUser + "/set.ini", u"发音方式", u"播放器"), u"3");
}

// A stored speed of 2 turns on slow play only with the default engine. With the stored player at
// 3, the speed falls back to 1 and a message is shown.
TEST_F(ProgramTest, SlowSpeedNeedsTheMediaPlayerEngine) {
    setIni(kDefaultUser + "/set.ini", u"发音方式", u"速度", u"2");
    start();
    click(u"Form4.Command1");
    EXPECT_TRUE(form6().Option7.Value());
    EXPECT_TRUE(program().form18().SlowPlay.Checked());
    EXPECT_FALSE(program().form18().NormalPlay.Checked());
    EXPECT_EQ(form6().wpl.Caption(), u"2");

    // The speed still reads 2 from the first write; only the player changes for this second start.
    setIni(kDefaultUser + "/set.ini", u"发音方式", u"播放器", u"3");
    start();
    click(u"Form4.Command1");
    EXPECT_EQ(messages(), std::vector<rt::Text>{u"该功能仅在使用默认发音引擎时有效。"});
    EXPECT_TRUE(form6().Option6.Value());
    EXPECT_TRUE(program().form18().NormalPlay.Checked());
    EXPECT_FALSE(program().form18().SlowPlay.Checked());
    EXPECT_EQ(form6().wpl.Caption(), u"1");
}

// Insert opens the sound folder of the current book, Home opens the program folder, and Space
// shows the program folder path in Text1.
TEST_F(ProgramTest, KeysOpenTheSoundFolderAndTheProgramFolder) {
    setIni(kDefaultUser + "/set.ini", u"课程", u"书本", u"3");
    start();
    click(u"Form4.Command1");
    ASSERT_TRUE(input_->keyDown(form6(), forms::vbKeyInsert));
    ASSERT_TRUE(input_->keyDown(form6(), forms::vbKeyHome));
    ASSERT_EQ(shell_.requests().size(), 2u);
    // Book 3 is stored, so the sound folder opened is sound/3.
    EXPECT_EQ(fs::path(shell_.requests()[0]), file("sound/3"));
    EXPECT_EQ(fs::path(shell_.requests()[1]), folder_.path());
    ASSERT_TRUE(input_->keyDown(form6(), forms::vbKeySpace));
    EXPECT_TRUE(form6().Text1.Visible());
    EXPECT_EQ(form6().Text1.Text(), rt::fromUtf8(folder_.path().string()));
    EXPECT_EQ(form6().Text1.Top(), 7600);
}

} // namespace
