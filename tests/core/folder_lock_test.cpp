// The lock of a run on its output folder: a second holder finds it busy until the first lets it
// go (also when the first is a process that was killed), two names of one folder share it, and
// no file is made for it.
#include "core/folder_lock.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using State = xol::FolderLock::State;

TEST(FolderLock, ASecondRunFindsTheFolderBusyUntilTheFirstEnds) {
    xol::test::TempFolder folder;
    {
        xol::FolderLock first(folder.path());
        ASSERT_EQ(first.TryTake(), State::Held);
        xol::FolderLock second(folder.path());
        EXPECT_EQ(second.TryTake(), State::Busy);
        first.Release();
        EXPECT_EQ(second.TryTake(), State::Held);
    }
    xol::FolderLock after(folder.path());
    EXPECT_EQ(after.TryTake(), State::Held); // released with its holder
    EXPECT_TRUE(fs::is_empty(folder.path())); // no lock file
}

TEST(FolderLock, TwoNamesOfOneFolderShareItsLock) {
    xol::test::TempFolder folder;
    fs::create_directory(folder / "out");
    fs::create_symlink(folder / "out", folder / "linked");
    xol::FolderLock first(folder / "out");
    ASSERT_EQ(first.TryTake(), State::Held);
    xol::FolderLock second(folder / "linked");
    EXPECT_EQ(second.TryTake(), State::Busy);
}

TEST(FolderLock, AKilledHolderLeavesNothingHeld) {
    xol::test::TempFolder folder;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        xol::FolderLock held(folder.path());
        const char taken = held.TryTake() == State::Held ? 'y' : 'n';
        (void)::write(ready[1], &taken, 1);
        ::pause(); // until killed
        ::_exit(0);
    }
    char taken = 0;
    ASSERT_EQ(::read(ready[0], &taken, 1), 1);
    ASSERT_EQ(taken, 'y');
    xol::FolderLock mine(folder.path());
    EXPECT_EQ(mine.TryTake(), State::Busy);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(mine.Take(), State::Held);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(FolderLock, AMissingFolderIsUnavailable) {
    xol::test::TempFolder folder;
    xol::FolderLock lock(folder / "missing");
    EXPECT_EQ(lock.TryTake(), State::Unavailable);
    EXPECT_EQ(lock.Error(), ENOENT);
}

} // namespace
