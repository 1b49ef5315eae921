/*
 * Checks the file helpers of sys on a real temporary folder. writeFileAtomically must replace
 * content while keeping the file's mode and any link leading to it. It must report a failure with
 * the file name and leave the old content, and remove only stale temporary files of ended
 * processes. readFile, makeFolders and copyFile are tried on missing, existing and wrong-kind
 * paths.
 */
#include "system/system.h"
#include "temp_folder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace sys {
namespace {

namespace fs = std::filesystem;
using systest::TempFolder;

// The names in a folder, to show that no temporary file is left behind.
std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicWrite, ReplacesTheContentAndKeepsThePermissions) {
    TempFolder tmp;
    fs::path file = tmp.put("a.txt", "old");
    ::chmod(file.c_str(), 0640);
    // The content holds a NUL byte, so its length is given as 9.
    ASSERT_TRUE(writeFileAtomically(file, std::string("new\0bytes", 9)));
    EXPECT_EQ(readFile(file), std::string("new\0bytes", 9));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(tmp.path()), std::vector<std::string>{"a.txt"});
}

TEST(AtomicWrite, AFailedWriteIsReportedAndLeavesTheOldFile) {
    TempFolder tmp;
    fs::path file = tmp.put("set.ini", "old content");

    // A file-size limit makes the write itself fail part-way (root is not stopped by permissions).
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 1024;
    // Writing past the limit raises SIGXFSZ, which ends the process unless ignored. With it
    // ignored, the write returns an error instead.
    auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The write is 4096 bytes against a 1024-byte limit. Both the limit and the handler are put
    // back before any check.
    Result r = writeFileAtomically(file, std::string(4096, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error().find("set.ini"), std::string::npos) << r.error();
    EXPECT_EQ(readFile(file), "old content");
    EXPECT_EQ(entries(tmp.path()), std::vector<std::string>{"set.ini"});
}

TEST(AtomicWrite, ImpossibleTargetsAreReported) {
    TempFolder tmp;
    fs::path plain = tmp.put("plain", "keep");
    fs::create_directory(tmp / "folder");
    // Four targets that cannot be written: under a file, under a missing folder, a folder itself,
    // and a link to a missing place.
    EXPECT_FALSE(writeFileAtomically(plain / "child.txt", "x")); // the parent is a file
    EXPECT_FALSE(writeFileAtomically(tmp / "missing/child.txt", "x"));
    EXPECT_FALSE(writeFileAtomically(tmp / "folder", "x"));
    fs::create_symlink(tmp / "nowhere/x", tmp / "dangling");
    EXPECT_FALSE(writeFileAtomically(tmp / "dangling", "x"));
    EXPECT_EQ(readFile(plain), "keep");
    EXPECT_TRUE(fs::is_directory(tmp / "folder"));
}

TEST(AtomicWrite, ALinkKeepsPointingAtTheReplacedFile) {
    TempFolder tmp;
    fs::path real = tmp.put("real.txt", "old");
    // The link target is relative, so it resolves inside tmp.
    fs::create_symlink("real.txt", tmp / "link.txt");
    ASSERT_TRUE(writeFileAtomically(tmp / "link.txt", "new"));
    EXPECT_TRUE(fs::is_symlink(tmp / "link.txt"));
    EXPECT_EQ(readFile(real), "new");
}

TEST(AtomicWrite, AWriteRemovesTheTemporaryFilesOfEndedProcessesOnly) {
    TempFolder tmp;
    // A number above the largest process number of the machine names a process that cannot run.
    const std::string ended = std::to_string(std::numeric_limits<pid_t>::max());
    const std::string parent = std::to_string(::getppid());
    const std::string self = std::to_string(::getpid());
    for (const std::string& name : std::vector<std::string>{
             ".set.ini.tmp-" + ended + "-0", ".1.knt.tmp-" + ended + "-12", ".set.ini.tmp-" + parent + "-3",
             ".set.ini.tmp-" + self + "-99", "set.ini.tmp-" + ended + "-0", ".set.ini.tmp-" + ended + "-x",
             ".set.ini.tmp-" + ended, ".tmp-" + ended + "-0", std::string("notes.txt")})
        std::ofstream(tmp / name) << "left"; // not through the writer, which would tidy them away
    fs::create_directory(tmp / (".dir.tmp-" + ended + "-1"));
    fs::create_symlink("notes.txt", tmp / (".link.tmp-" + ended + "-2"));

    // A failed write removes nothing.
    EXPECT_FALSE(writeFileAtomically(tmp / "missing/set.ini", "x"));
    // Nine files, the folder and the link make eleven names.
    EXPECT_EQ(entries(tmp.path()).size(), 11u);

    // Of the eleven, only the two dot-files of the ended process with a numeric counter are
    // removed. Names without a leading dot, without a counter, with a text counter or without a
    // base name stay. So do those of running processes, the folder and the link.
    ASSERT_TRUE(writeFileAtomically(tmp / "set.ini", "new"));
    const std::vector<std::string> expected = {".dir.tmp-" + ended + "-1",
                                               ".link.tmp-" + ended + "-2",
                                               ".set.ini.tmp-" + ended + "-x",
                                               ".set.ini.tmp-" + ended,
                                               ".set.ini.tmp-" + parent + "-3",
                                               ".set.ini.tmp-" + self + "-99",
                                               ".tmp-" + ended + "-0",
                                               "notes.txt",
                                               "set.ini",
                                               "set.ini.tmp-" + ended + "-0"};
    auto sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(entries(tmp.path()), sorted);
}

// readFile gives nullopt for a missing path and for a folder, but "" for an empty file.
// makeFolders succeeds again on an existing folder and fails at or beneath a file. A copy from a
// missing source fails and keeps the target.
TEST(Files, ReadCopyAndMakeFolders) {
    TempFolder tmp;
    EXPECT_EQ(readFile(tmp / "missing"), std::nullopt);
    EXPECT_EQ(readFile(tmp.path()), std::nullopt);
    EXPECT_EQ(readFile(tmp.put("empty")), "");

    fs::path from = tmp.put("book/1/1.knt", "lesson");
    ASSERT_TRUE(makeFolders(tmp / "user/Tom/book/1"));
    EXPECT_TRUE(makeFolders(tmp / "user/Tom/book/1")); // already there
    ASSERT_TRUE(copyFile(from, tmp / "user/Tom/book/1/1.knt"));
    EXPECT_EQ(readFile(tmp / "user/Tom/book/1/1.knt"), "lesson");

    fs::path kept = tmp.put("user/Tom/book/1/3.knt", "mine");
    Result missing = copyFile(tmp / "book/1/3.knt", kept);
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(readFile(kept), "mine");
    EXPECT_FALSE(makeFolders(kept / "sub"));
    EXPECT_FALSE(makeFolders(kept));
}

} // namespace
} // namespace sys
