// The program-folder lock: one holder at a time, released at any end of the holder.
#include "system/system.h"
#include "temp_folder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using systest::TempFolder;
using State = sys::ProgramFolderLock::State;

// While one lock lives, acquiring the same folder gives InUse, and another folder locks
// independently. Moving a lock keeps the folder held. Leaving the block destroys every lock made
// in it.
TEST(ProgramFolderLock, ASecondLockOnTheFolderIsRefusedUntilTheHolderLetsGo) {
    TempFolder folder;
    {
        const sys::ProgramFolderLock first = sys::ProgramFolderLock::acquire(folder.path());
        ASSERT_EQ(first.state(), State::Held) << first.error();
        EXPECT_EQ(sys::ProgramFolderLock::acquire(folder.path()).state(), State::InUse);
        // Another folder is another lock.
        TempFolder other;
        // This temporary lock is released when the statement ends, which is why `moved` can take
        // the same folder next.
        EXPECT_EQ(sys::ProgramFolderLock::acquire(other.path()).state(), State::Held);
        // A moved lock is still held, by its new owner only.
        sys::ProgramFolderLock moved = sys::ProgramFolderLock::acquire(other.path());
        EXPECT_EQ(moved.state(), State::Held);
        // The move must not release the lock, or the acquire below would see Held instead of
        // InUse.
        sys::ProgramFolderLock taken = std::move(moved);
        EXPECT_EQ(taken.state(), State::Held);
        EXPECT_EQ(sys::ProgramFolderLock::acquire(other.path()).state(), State::InUse);
    }
    // All locks from the block are gone, so a fresh acquire must succeed.
    EXPECT_EQ(sys::ProgramFolderLock::acquire(folder.path()).state(), State::Held);
    // The lock file stays, empty, and is the only thing made in the folder.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    // With a single expected entry, the unspecified order of directory_iterator does not matter.
    EXPECT_EQ(names, std::vector<std::string>{sys::ProgramFolderLock::kFileName});
    EXPECT_EQ(std::filesystem::file_size(folder / sys::ProgramFolderLock::kFileName), 0u);
}

TEST(ProgramFolderLock, AFolderThatCannotBeLockedSaysWhy) {
    TempFolder folder;
    // The subfolder was never created, so no lock file can be made there. The error is expected to
    // name it.
    const sys::ProgramFolderLock lock = sys::ProgramFolderLock::acquire(folder / "missing");
    EXPECT_EQ(lock.state(), State::Unavailable);
    EXPECT_FALSE(lock.held());
    EXPECT_NE(lock.error().find("missing"), std::string::npos) << lock.error();
}

// A holder in a process of its own: the parent learns through a pipe that it holds the folder.
pid_t startHolder(const std::filesystem::path& folder) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        const sys::ProgramFolderLock lock = sys::ProgramFolderLock::acquire(folder);
        const char held = lock.held() ? '1' : '0';
        (void)!::write(ready[1], &held, 1);
        // The child never ends on its own. Only the test's signal ends it, with no destructor run.
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    // Starting at '0' makes a read that gets no byte, such as when the child dies first, count as
    // not held.
    char held = '0';
    (void)!::read(ready[0], &held, 1);
    ::close(ready[0]);
    // A positive pid means the child holds the folder, and a negated pid means it started but
    // could not lock.
    return held == '1' ? child : -child;
}

TEST(ProgramFolderLock, AKilledHolderReleasesTheFolder) {
    TempFolder folder;
    const pid_t holder = startHolder(folder.path());
    ASSERT_GT(holder, 0) << "the other process could not lock the folder";
    EXPECT_EQ(sys::ProgramFolderLock::acquire(folder.path()).state(), State::InUse);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_EQ(sys::ProgramFolderLock::acquire(folder.path()).state(), State::Held);
}

TEST(ProgramFolderLock, AProgramTheHolderStartsDoesNotKeepTheFolderLocked) {
    TempFolder folder;
    pid_t started = -1;
    {
        const sys::ProgramFolderLock lock = sys::ProgramFolderLock::acquire(folder.path());
        ASSERT_TRUE(lock.held());
        char sleep[] = "sleep";
        char seconds[] = "30";
        char* argv[] = {sleep, seconds, nullptr};
        // The sleep program starts while the lock is held. If it kept the lock's open file, the
        // acquire after the block would see InUse.
        ASSERT_EQ(::posix_spawnp(&started, "sleep", nullptr, nullptr, argv, environ), 0);
    }
    // sleep is still running here, so Held shows the started program does not keep the folder
    // locked.
    EXPECT_EQ(sys::ProgramFolderLock::acquire(folder.path()).state(), State::Held);
    ::kill(started, SIGKILL);
    ::waitpid(started, nullptr, 0);
}

} // namespace
