/*
 * Checks how ProgramFolder turns backslash-separated design paths into real paths under a root
 * folder. Each component is matched against existing entries regardless of case, and missing
 * components keep the spelling they were given. Paths that could escape the root are refused with
 * an error, as are writes through links that lead outside. User names resolve exactly through
 * userFolder, userPath and PathPart::exact. The Windows folders sit inside the root.
 */
#include "system/system.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace sys {
namespace {

namespace fs = std::filesystem;
using systest::TempFolder;

class ProgramFolderTest : public ::testing::Test {
protected:
    // The entries differ only in case (Tom and tom, Data and data) to exercise ambiguous matches.
    void SetUp() override {
        tmp.put("user/Tom/book/1/3.knt");
        tmp.put("user/tom/set.ini");
        tmp.put("Title/1.knt");
        tmp.put("bitmap/Checked.BMP");
        tmp.put("Windows/Media/type.wav");
        tmp.put("sound/第1册/I-01.mp3");
        fs::create_directories(tmp / "Data");
        fs::create_directories(tmp / "data");
    }

    // The resolved path relative to the program folder, or "refused".
    std::string resolved(rt::TextView designPath, Access access = Access::Read) {
        // resolve returns a result that is falsy on refusal; the path is shown relative to the
        // root with forward slashes.
        auto p = folder.resolve(designPath, access);
        return p ? p->lexically_relative(tmp.path()).generic_string() : "refused";
    }

    TempFolder tmp;
    ProgramFolder folder{tmp.path()};
};

TEST_F(ProgramFolderTest, DesignPathsFindTheEntriesThatExistWhateverTheirCase) {
    struct Case {
        rt::Text designPath;
        std::string expected;
    };
    // "DATA" matches both Data and data, and neither exactly, so the first in byte order wins. 'D'
    // (0x44) sorts before 'd' (0x64), giving "Data". "\Title\2.knt" finds Title but keeps "2.knt"
    // as given.
    const Case cases[] = {
        {u"\\title\\1.knt", "Title/1.knt"},
        {u"bitmap\\checked.bmp", "bitmap/Checked.BMP"},
        {u"\\USER\\Tom\\BOOK\\1\\3.KNT", "user/Tom/book/1/3.knt"},
        {u"\\windows\\media\\TYPE.WAV", "Windows/Media/type.wav"},
        {u"\\Sound\\第1册\\i-01.MP3", "sound/第1册/I-01.mp3"},
        // Missing components keep the given spelling, from the first missing one on.
        {u"\\Title\\2.knt", "Title/2.knt"},
        {u"\\NEW\\Sub\\x.txt", "NEW/Sub/x.txt"},
        // Several matches: the exact-case one, else the first in byte order.
        {u"data", "data"},
        {u"Data", "Data"},
        {u"DATA", "Data"},
        // Empty components are skipped; "\" alone is the program folder.
        {u"\\user\\\\Tom\\", "user/Tom"},
        {u"\\", "."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolved(c.designPath), c.expected) << rt::toUtf8(c.designPath);
}

TEST_F(ProgramFolderTest, PathsThatCouldLeaveTheProgramFolderAreRefused) {
    // Refused: ".." and "." components, a drive letter, a colon stream suffix, forward slashes, a
    // UNC form and control characters including NUL and DEL.
    const rt::Text refused[] = {
        u"..",
        u"\\..\\x",
        u"Title\\..\\..\\x",
        u".\\Title",
        u"C:\\x",
        u"\\Title\\1.knt:stream",
        u"/etc/passwd",
        u"Title/1.knt",
        u"\\\\server\\share\\x",
        u"\\Title\\a\x01"
        u"b",
        rt::Text(u"\\Title\\a\0b", 10),
        u"\\Title\\a\x7F",
    };
    for (const rt::Text& p : refused) {
        auto r = folder.resolve(p);
        EXPECT_FALSE(r.ok()) << rt::toUtf8(p) << " gave " << (r ? r->string() : "");
        EXPECT_FALSE(r.error().empty());
    }
}

TEST_F(ProgramFolderTest, AUserNameIsMatchedExactly) {
    // Unlike design paths, a user name is matched exactly, so "TOM" names a new folder even though
    // "Tom" exists.
    auto path = [&](rt::TextView name) {
        auto p = folder.userFolder(name);
        return p ? p->lexically_relative(tmp.path()).generic_string() : "refused";
    };
    EXPECT_EQ(path(u"Tom"), "user/Tom");
    EXPECT_EQ(path(u"tom"), "user/tom");
    EXPECT_EQ(path(u"TOM"), "user/TOM"); // a new user, not Tom's folder
    EXPECT_EQ(path(u"默认用户"), "user/默认用户");
    for (rt::TextView name :
         {rt::TextView(u"a/b"), rt::TextView(u"a\\b"), rt::TextView(u".."), rt::TextView(u"."),
          rt::TextView(u""), rt::TextView(u"C:"), rt::TextView(u"a\nb")})
        EXPECT_EQ(path(name), "refused") << rt::toUtf8(name);

    auto lesson = folder.userPath(u"Tom", u"\\BOOK\\1\\3.KNT");
    ASSERT_TRUE(lesson.ok()) << lesson.error();
    EXPECT_EQ(*lesson, tmp / "user/Tom/book/1/3.knt");
    // A user path cannot climb out of that user's folder, even into another user's.
    EXPECT_FALSE(folder.userPath(u"Tom", u"\\..\\tom\\set.ini").ok());

    // The joined form: an exact piece between case-insensitive ones; two plain pieces join too.
    auto settings = folder.resolve({u"\\USER\\", PathPart::exact(u"tom"), u"\\SET.INI"}, Access::Write);
    ASSERT_TRUE(settings.ok()) << settings.error();
    EXPECT_EQ(*settings, tmp / "user/tom/set.ini");
    // Two pieces join with no separator written between them and still resolve to Title/1.knt.
    auto title = folder.resolve({u"\\title", u"1.KNT"});
    ASSERT_TRUE(title.ok());
    EXPECT_EQ(*title, tmp / "Title/1.knt");
}

TEST_F(ProgramFolderTest, WritingThroughALinkThatLeadsOutsideIsRefused) {
    TempFolder outside;
    outside.put("secret.txt", "x");
    fs::create_directory_symlink(outside.path(), tmp / "escape");
    fs::create_symlink(outside / "missing.txt", tmp / "dangling.txt");
    fs::create_directory_symlink(tmp / "Title", tmp / "alias");
    // Relative to user/Tom, "../../.." reaches the parent of the root, so the link leads outside.
    // "../.." below reaches the root itself, so "home\title" stays inside.
    fs::create_directory_symlink("../../..", tmp / "user/Tom/up");
    fs::create_directory_symlink("../..", tmp / "user/Tom/home");

    EXPECT_EQ(resolved(u"escape\\secret.txt", Access::Write), "refused");
    EXPECT_EQ(resolved(u"escape\\new.txt", Access::Write), "refused");
    // A dangling link is refused for writing because its target lies outside, even though the
    // target does not exist.
    EXPECT_EQ(resolved(u"dangling.txt", Access::Write), "refused");
    EXPECT_EQ(resolved(u"\\user\\Tom\\up\\x", Access::Write), "refused");
    // Reading may follow the owner's links; a link that stays inside may be written through.
    EXPECT_EQ(resolved(u"escape\\SECRET.TXT", Access::Read), "escape/secret.txt");
    EXPECT_EQ(resolved(u"alias\\1.knt", Access::Write), "alias/1.knt");
    EXPECT_EQ(resolved(u"\\user\\Tom\\home\\title", Access::Write), "user/Tom/home/Title");
}

TEST_F(ProgramFolderTest, TheWindowsFolderLivesInTheProgramFolder) {
    EXPECT_EQ(folder.windowsFolder(), tmp / "Windows");
    EXPECT_EQ(folder.systemFolder(), tmp / "Windows/system32");
    TempFolder bare;
    // Without an existing Windows folder, the lower-case name is used.
    EXPECT_EQ(ProgramFolder(bare.path()).windowsFolder(), bare / "windows");
}

TEST(ProgramFolder, OfExecutableIsTheFolderOfTheTestBinary) {
    ProgramFolder folder = ProgramFolder::ofExecutable();
    // The test binary is named system_tests, so it must sit in the root found from the running
    // executable.
    EXPECT_TRUE(fs::exists(folder.root() / "system_tests"));
}

} // namespace
} // namespace sys
