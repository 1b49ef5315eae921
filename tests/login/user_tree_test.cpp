/*
 * Tests the building of a user's folder tree from the course templates in a temporary program
 * folder, which holds the sample course's set.ini, review.sim and book files. createUserTree
 * reports the folders made, the files copied, the templates missing and any failures, and never
 * replaces an existing file. userFolderState tells whether a name is free, taken or refused as a
 * folder name. restoreMissingLesson copies one course lesson back into a user's tree when the
 * user's copy is gone.
 */
#include "login/user_tree.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using namespace tavrimo::login;

// Counts the direct entries of a folder, without descending into subfolders.
int entries(const fs::path& folder) {
    int n = 0;
    for (auto it = fs::directory_iterator(folder); it != fs::directory_iterator(); ++it)
        ++n;
    return n;
}

TEST(UserTreeTest, ANewUserGetsTheTemplatesThatExist) {
    testsupport::TempFolder folder;
    const sys::ProgramFolder program(folder.path());
    ASSERT_EQ(userFolderState(program, u"Tom"), UserFolderState::Free);

    const UserTreeReport report = createUserTree(program, u"Tom");
    EXPECT_TRUE(report.failures.empty());
    EXPECT_EQ(report.foldersMade, 6);
    // The sample course ships book 1 lessons 1, 3, 5, 7 and books 2 to 4 lessons 1 to 3.
    EXPECT_EQ(report.filesCopied, 4 + 3 * 3 + 2);
    // The per-book counts 72, 96, 60 and 48 sum to 276. Taking away the 13 lesson files that exist
    // leaves 263 templates reported missing.
    EXPECT_EQ(report.templatesMissing, 72 + 96 + 60 + 48 - 13);

    const fs::path tom = folder.path() / "user" / "Tom";
    EXPECT_EQ(sys::readFile(tom / "set.ini"), sys::readFile(folder.path() / "set.ini"));
    EXPECT_EQ(sys::readFile(tom / "review.sim"), sys::readFile(folder.path() / "review.sim"));
    EXPECT_EQ(sys::readFile(tom / "book" / "1" / "7.knt"),
              sys::readFile(folder.path() / "book" / "1" / "7.knt"));
    EXPECT_EQ(entries(tom / "book" / "1"), 4);
    EXPECT_EQ(entries(tom / "book" / "4"), 3);
    EXPECT_EQ(entries(folder.path() / "user"), 5); // the three user files, 默认用户 and Tom
    // Once the tree exists, the same name reads as taken.
    EXPECT_EQ(userFolderState(program, u"Tom"), UserFolderState::Taken);
}

TEST(UserTreeTest, NamesDifferingInLetterCaseAreTwoFolders) {
    testsupport::TempFolder folder;
    const sys::ProgramFolder program(folder.path());
    (void)createUserTree(program, u"Tom");
    // Only the exact folder name counts as taken, so "tom" is still free after "Tom".
    EXPECT_EQ(userFolderState(program, u"tom"), UserFolderState::Free);
    (void)createUserTree(program, u"tom");
    EXPECT_TRUE(fs::is_directory(folder.path() / "user" / "tom" / "book" / "2"));
    EXPECT_TRUE(fs::is_directory(folder.path() / "user" / "Tom" / "book" / "2"));
}

TEST(UserTreeTest, NamesThatWouldLeaveTheUserFolderAreRefused) {
    testsupport::TempFolder folder;
    const sys::ProgramFolder program(folder.path());
    // Every one of these names is refused before any folder is touched.
    for (const rt::Text name : {u"..", u".", u"a/b", u"a\\b", u"c:x", u""})
        EXPECT_EQ(userFolderState(program, name), UserFolderState::Refused) << rt::toUtf8(name);
}

TEST(UserTreeTest, ANameIsAFolderNameUpTo255BytesOfUtf8) {
    testsupport::TempFolder folder;
    const sys::ProgramFolder program(folder.path());
    // The limit counts UTF-8 bytes: 255 'a' are 255 bytes, and 85 of these three-byte characters
    // are also 255. 256 'a' or 86 characters go over.
    EXPECT_EQ(userFolderState(program, rt::Text(255, u'a')), UserFolderState::Free);
    EXPECT_EQ(userFolderState(program, rt::Text(256, u'a')), UserFolderState::Refused);
    EXPECT_EQ(userFolderState(program, rt::Text(85, u'学')), UserFolderState::Free); // 255 bytes
    EXPECT_EQ(userFolderState(program, rt::Text(86, u'学')), UserFolderState::Refused);
    const UserTreeReport made = createUserTree(program, rt::Text(85, u'学'));
    EXPECT_TRUE(made.failures.empty());
}

// A file already in the tree is left untouched and shows up as exactly one failure.
TEST(UserTreeTest, AnExistingFileIsNeverOverwritten) {
    testsupport::TempFolder folder;
    const sys::ProgramFolder program(folder.path());
    const fs::path kept = folder.path() / "user" / "Ann" / "book" / "1" / "1.knt";
    fs::create_directories(kept.parent_path());
    ASSERT_TRUE(sys::writeFileAtomically(kept, "my notes").ok());
    const UserTreeReport report = createUserTree(program, u"Ann");
    EXPECT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(sys::readFile(kept), "my notes");
}

// A missing lesson is copied back, with its book folder recreated. A present lesson is kept, a
// lesson outside the course succeeds without writing anything, and a lesson with no course copy
// fails.
TEST(UserTreeTest, AMissingLessonFileIsCopiedAgainAndAPresentOneIsKept) {
    testsupport::TempFolder folder;
    const sys::ProgramFolder program(folder.path());
    const fs::path lessons = folder.path() / "user" / "默认用户" / "book";
    const fs::path pristine = folder.path() / "book" / "2" / "3.knt";

    fs::remove_all(lessons / "2"); // the whole book folder went with the power
    ASSERT_TRUE(restoreMissingLesson(program, u"默认用户", 2, 3).ok());
    EXPECT_EQ(sys::readFile(lessons / "2" / "3.knt"), sys::readFile(pristine));

    ASSERT_TRUE(sys::writeFileAtomically(lessons / "2" / "3.knt", "the learner's own").ok());
    ASSERT_TRUE(restoreMissingLesson(program, u"默认用户", 2, 3).ok());
    EXPECT_EQ(*sys::readFile(lessons / "2" / "3.knt"), "the learner's own");

    // Book 1 lesson 2 returns ok and creates no file.
    EXPECT_TRUE(restoreMissingLesson(program, u"默认用户", 1, 2).ok()); // no lesson of the course
    EXPECT_FALSE(fs::exists(lessons / "1" / "2.knt"));
    // Book 4 lesson 40 returns an error and creates no file.
    EXPECT_FALSE(restoreMissingLesson(program, u"默认用户", 4, 40).ok()); // the course has no copy
    EXPECT_FALSE(fs::exists(lessons / "4" / "40.knt"));
}

} // namespace
