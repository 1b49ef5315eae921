/*
 * Tests how stored text turns into start-up choices. storedEngine maps a stored player value to an
 * engine, and storedIsOne reads a stored switch. chooseLesson parses the stored book and lesson,
 * checks their range, asks a callback whether the lesson exists, and falls back to book 1 lesson 1
 * with fellBack set whenever a check fails.
 */
#include "mainwindow/startup_choices.h"

#include <gtest/gtest.h>

namespace {

using namespace tavrimo::mainwindow;

// Values are trimmed: " 3 " reads as 3. Empty text and "abc" give the media player, and whole
// numbers other than 1 and 3 give RealPlayer.
TEST(StartupChoicesTest, StoredEngine) {
    const struct {
        const char16_t* stored;
        Engine engine;
    } cases[] = {
        {u"1", Engine::MediaPlayer}, {u"3", Engine::Mci},           {u"2", Engine::RealPlayer},
        {u"0", Engine::RealPlayer},  {u"", Engine::MediaPlayer},    {u"abc", Engine::MediaPlayer},
        {u" 3 ", Engine::Mci},       {u"1.0", Engine::MediaPlayer}, {u"7", Engine::RealPlayer},
    };
    for (const auto& c : cases)
        EXPECT_EQ(storedEngine(c.stored), c.engine) << rt::toUtf8(c.stored);
}

// Only a number other than 1 counts as off, so empty or non-numeric text is on.
TEST(StartupChoicesTest, AStoredSwitchThatIsNoNumberCountsAsOne) {
    EXPECT_TRUE(storedIsOne(u"1"));
    EXPECT_TRUE(storedIsOne(u""));
    EXPECT_TRUE(storedIsOne(u"yes"));
    EXPECT_FALSE(storedIsOne(u"2"));
    EXPECT_FALSE(storedIsOne(u"0"));
}

TEST(StartupChoicesTest, TheStoredLessonIsCheckedBeforeItBuildsAPath) {
    // The callback accepts every lesson, so each fallback here comes from parsing or from the
    // range checks alone.
    auto everyLesson = [](int, int) { return true; };
    const struct {
        const char16_t* book;
        const char16_t* lesson;
        int wantBook, wantLesson;
    } cases[] = {
        {u"2", u"3", 2, 3},           {u"02", u" 3", 2, 3},       {u"1", u"143", 1, 143}, // good values
        {u"5", u"1", 1, 1},           {u"0", u"1", 1, 1},         {u"-1", u"1", 1, 1},    // no such book
        {u"1", u"2", 1, 1},           {u"1", u"145", 1, 1},       {u"4", u"49", 1, 1},    // no such lesson
        {u"1.5", u"1", 1, 1},         {u"2", u"3abc", 1, 1},      {u"", u"", 1, 1},       // not whole numbers
        {u"..", u"1", 1, 1},          {u"2", u"..\\..\\x", 1, 1},                         // paths
        {u"99999999999", u"1", 1, 1},
    };
    for (const auto& c : cases) {
        const LessonChoice choice = chooseLesson(c.book, c.lesson, everyLesson);
        EXPECT_EQ(choice.book, c.wantBook) << rt::toUtf8(c.book) << " " << rt::toUtf8(c.lesson);
        EXPECT_EQ(choice.lesson, c.wantLesson) << rt::toUtf8(c.book) << " " << rt::toUtf8(c.lesson);
        // No good case in this table is book 1 lesson 1, so fellBack must be true exactly when the
        // result is 1/1.
        EXPECT_EQ(choice.fellBack, c.wantBook == 1 && c.wantLesson == 1);
    }
}

TEST(StartupChoicesTest, ALessonThatIsNotThereFallsBack) {
    // The callback decides whether a lesson is there; book 2 lesson 4 passes the range checks but
    // fails the callback.
    auto onlyBook2Lesson3 = [](int book, int lesson) { return book == 2 && lesson == 3; };
    EXPECT_EQ(chooseLesson(u"2", u"3", onlyBook2Lesson3).lesson, 3);
    const LessonChoice missing = chooseLesson(u"2", u"4", onlyBook2Lesson3);
    EXPECT_TRUE(missing.fellBack);
    EXPECT_EQ(missing.book, 1);
    EXPECT_EQ(missing.lesson, 1);
}

} // namespace
