/*
 * Checks which targets may be opened through the shell: http and https addresses, and existing
 * absolute paths inside the program folder. RecordingShellOpener applies the rules and records
 * accepted targets without starting anything. XdgShellOpener must refuse the same targets.
 * shellOpen goes through a process-wide opener that ScopedShellOpener installs and removes. A fake
 * xdg-open placed on PATH shows that an accepted target is passed as a single argument with no
 * shell in between.
 */
#include "system/system.h"
#include "temp_folder.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace sys {
namespace {

namespace fs = std::filesystem;
using systest::TempFolder;

class ShellOpenTest : public ::testing::Test {
protected:
    void SetUp() override {
        tmp.put("word.htm", "<html></html>");
        tmp.put("sound/3/1.mp3");
    }
    std::string at(const std::string& relative) { return (tmp / relative).string(); }

    TempFolder tmp;
};

TEST_F(ShellOpenTest, OnlyWebPagesAndThingsInTheProgramFolderAreOpened) {
    TempFolder outside;
    outside.put("page.htm");
    fs::create_directory_symlink(outside.path(), tmp / "linked");
    struct Case {
        std::string target;
        bool opened;
    };
    // A link inside the folder may be opened even though it leads outside. Relative paths, paths
    // that leave through "..", and missing files are refused. So are other schemes, option-like
    // text, line breaks and an empty target.
    const Case cases[] = {
        {"https://dict.example.org/search?q=excuse", true},
        {"HTTP://dict.example.org/", true},
        {at("word.htm"), true},
        {at("sound/3"), true},
        {tmp.path().string(), true},   // the Home key's program folder
        {at("linked/page.htm"), true}, // the owner's link inside the folder
        {at("missing.htm"), false},
        {at("sound/../../etc/passwd"), false},
        {"/etc/passwd", false},
        {(outside / "page.htm").string(), false},
        {"word.htm", false},
        {"http://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/", false},
        {"-v", false},
        {"https://example.org/\nx", false},
        {"", false},
    };
    RecordingShellOpener recorder(tmp.path());
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        Result r = recorder.open(c.target);
        EXPECT_EQ(r.ok(), c.opened) << c.target << ": " << r.error();
        if (c.opened) expected.push_back(c.target);
        // The real opener refuses the same targets before starting anything.
        if (!c.opened) {
            // The real opener is tried only on refused targets, so the test never starts a program
            // for them.
            EXPECT_FALSE(XdgShellOpener(tmp.path()).open(c.target).ok()) << c.target;
        }
    }
    EXPECT_EQ(recorder.requests(), expected);
}

TEST_F(ShellOpenTest, TheWindowsOpenThroughTheInstalledOpener) {
    // With no opener installed, shellOpen refuses.
    EXPECT_FALSE(shellOpen(std::string_view("https://example.org/")).ok()); // none installed
    RecordingShellOpener recorder(tmp.path());
    {
        ScopedShellOpener installed(recorder);
        EXPECT_TRUE(shellOpen(u"https://dict.example.org/词").ok());
        EXPECT_TRUE(shellOpen((tmp / "word.htm").native()).ok());
        // The installed opener applies the same rules, so a mailto target is refused and not
        // recorded.
        EXPECT_FALSE(shellOpen(u"mailto:x@example.org").ok());
    }
    // Leaving the scope uninstalls the opener.
    EXPECT_EQ(currentShellOpener(), nullptr);
    EXPECT_EQ(recorder.requests(),
              (std::vector<std::string>{"https://dict.example.org/词", (tmp / "word.htm").string()}));
}

// The target reaches xdg-open as one argument, untouched by any shell.
TEST_F(ShellOpenTest, XdgOpenGetsTheTargetAsOneArgument) {
    TempFolder bin;
    fs::path log = bin / "args.log";
    // The fake writes the argument count and first argument to a .part file, then renames it, so
    // the log appears only once it is complete.
    bin.put("xdg-open", "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" > '" + log.string() + ".part'\nmv '" +
                            log.string() + ".part' '" + log.string() + "'\n");
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    // The quote, the $(...) and the ';' would split the name or run a command if any shell parsed
    // it.
    const std::string target = at("it's $(touch pwned) a;b.htm");
    tmp.put("it's $(touch pwned) a;b.htm");

    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    ::setenv("PATH", (bin.path().string() + ":" + savedPath).c_str(), 1);
    Result r = XdgShellOpener(tmp.path()).open(target);
    ::setenv("PATH", savedPath.c_str(), 1);
    ASSERT_TRUE(r.ok()) << r.error();

    // The open need not wait for xdg-open, so the log is polled for up to 500 × 10 ms = 5 s.
    for (int i = 0; i < 500 && !fs::exists(log); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(readFile(log), "1|" + target + "\n");
    // No pwned file means the command substitution never ran.
    EXPECT_FALSE(fs::exists(tmp / "pwned"));
}

} // namespace
} // namespace sys
