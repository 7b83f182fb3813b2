// Files written whole or not at all: a failing writer (a full disk) and a writer killed half-way
// leave the old file as it was; the leftovers of a killed writer go with the next write into
// the folder; a link at the target's name is replaced, never followed.
#include "core/atomic_file.h"
#include "core/file_error.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <iterator>

namespace {

using xol::test::TempFolder;

// Reads the file's bytes into a string. For a missing file the stream fails, and the result is
// empty.
std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A plain, non-atomic write, used only to set up old contents and link targets for the tests.
void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The names in a folder, sorted.
std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A writer that takes `room` bytes and then reports a full disk.
xol::WriteCall DiskFullAfter(std::size_t room) {
    // The remaining room lives in a shared_ptr, so every copy of the returned writer counts down
    // one shared budget. With room 4096, writes succeed, shortened where needed, until 4096 bytes
    // in all have gone through. After that, every call fails with ENOSPC.
    auto left = std::make_shared<std::size_t>(room);
    return [left](int fd, const char* data, std::size_t size) -> ssize_t {
        if (*left == 0) {
            errno = ENOSPC;
            return -1;
        }
        const std::size_t take = std::min(size, *left);
        *left -= take;
        return ::write(fd, data, take);
    };
}

TEST(AtomicFile, WritesTheWholeFileUnderItsName) {
    TempFolder folder;
    const auto target = folder / "set.json";
    Write(target, "old");
    // The target already holds "old", so this checks a replacement, not just a first write.
    const auto result = xol::WriteFileAtomically(target, "new content");
    ASSERT_TRUE(result.ok()) << result.message;
    EXPECT_EQ(Read(target), "new content");
    // Only the target is left in the folder; no temporary file remains beside it.
    EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"set.json"});
}

TEST(AtomicFile, AFullDiskLeavesTheOldFileAndSaysSo) {
    TempFolder folder;
    const auto target = folder / "head.html";
    Write(target, "the good file of the last run");
    // 100000 bytes against 4096 bytes of room forces the failure part-way, after some bytes have
    // already reached the temporary file.
    const auto result = xol::WriteFileAtomically(target, std::string(100000, 'x'), DiskFullAfter(4096));
    EXPECT_EQ(result.error, ENOSPC);
    // The message names the target, not the temporary file, and gives the errno as plain words.
    EXPECT_EQ(result.message, "cannot write '" + target.string() + "': the disk is full");
    EXPECT_EQ(Read(target), "the good file of the last run");
    EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"head.html"}); // no temporary file left
}

// A writer killed in the middle (SIGKILL, nothing of ours runs): the target keeps its old content,
// the temporary file stays until the next write into that folder removes it.
TEST(AtomicFile, AKilledWritersLeftoverGoesWithTheNextWrite) {
    TempFolder folder;
    const auto target = folder / "export.xolDudi";
    Write(target, "complete old export");
    // The kill happens in a forked child so the test process survives. SIGKILL ends the child
    // before any destructor or cleanup code of AtomicFile can run.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int calls = 0;
        xol::AtomicFile file(target, [&calls](int fd, const char* data, std::size_t size) -> ssize_t {
            // The second call to the writer kills the process before it writes, so only the first
            // call's bytes reach the temporary file.
            if (++calls == 2) ::raise(SIGKILL);
            return ::write(fd, data, size);
        });
        (void)file.Write("first half ");
        (void)file.Write("second half");
        (void)file.Commit();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(Read(target), "complete old export");
    auto names = Names(folder.path());
    ASSERT_EQ(names.size(), 2u);
    // The folder holds the target and one leftover. The test picks whichever name is not the
    // target, without relying on sort order to tell them apart.
    const std::string leftover = names[0] == "export.xolDudi" ? names[1] : names[0];
    EXPECT_TRUE(xol::IsTemporaryFileName(leftover)) << leftover;
    EXPECT_EQ(Read(folder / leftover), "first half ");

    // A write to a different file in the same folder removes the dead writer's leftover, leaving
    // only the two real files.
    ASSERT_TRUE(xol::WriteFileAtomically(folder / "other.xolDudi", "x").ok());
    EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"export.xolDudi", "other.xolDudi"}));
}

TEST(AtomicFile, AWriterAtWorkKeepsItsTemporaryFile) {
    TempFolder folder;
    xol::AtomicFile working(folder / "a.json");
    ASSERT_TRUE(working.ok());
    ASSERT_TRUE(working.Write("half"));
    // A temporary file that a live AtomicFile still owns is not a leftover, so RemoveLeftovers
    // returns zero here.
    EXPECT_EQ(xol::RemoveLeftovers(folder.path()), 0u);
    ASSERT_TRUE(xol::WriteFileAtomically(folder / "b.json", "b").ok()); // sweeps the folder too
    EXPECT_TRUE(std::filesystem::exists(working.TemporaryPath()));
    // Write and Commit still succeed after two sweeps of the folder, so the open temporary file
    // was kept intact.
    ASSERT_TRUE(working.Write(" and done") && working.Commit());
    EXPECT_EQ(Read(folder / "a.json"), "half and done");
    EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"a.json", "b.json"}));
}

// A link at the target's name is replaced by the file; what it pointed to is never written.
TEST(AtomicFile, ALinkAtTheTargetIsReplacedNotFollowed) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "out");
    Write(folder / "elsewhere", "not ours");
    std::filesystem::create_symlink(folder / "elsewhere", folder / "out" / "favicon.ico");
    // One link points at an existing file and one at nothing. Writing through either link would
    // change or create a file outside out.
    std::filesystem::create_symlink(folder / "missing", folder / "out" / "icon-192.png");
    ASSERT_TRUE(xol::WriteFileAtomically(folder / "out" / "favicon.ico", "icon").ok());
    ASSERT_TRUE(xol::WriteFileAtomically(folder / "out" / "icon-192.png", "png").ok());
    EXPECT_EQ(Read(folder / "elsewhere"), "not ours");
    // The dangling link's target must not come into being, so the write did not follow the link to
    // create it.
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "out" / "favicon.ico"));
    EXPECT_EQ(Read(folder / "out" / "favicon.ico"), "icon");
}

TEST(AtomicFile, AReplacedFileKeepsItsPermissions) {
    TempFolder folder;
    const auto target = folder / "XOL.settings";
    Write(target, "old");
    // The old file is readable and writable by its owner only; the replacement must carry exactly
    // these bits, not default ones.
    std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(xol::WriteFileAtomically(target, "new").ok());
    EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(AtomicFile, FailuresNameTheFileAndTheReason) {
    TempFolder folder;
    const auto missing = folder / "no" / "such" / "set.json";
    const auto result = xol::WriteFileAtomically(missing, "x");
    // A missing parent folder is reported through its ENOENT reason, with the full target path in
    // the message.
    EXPECT_EQ(result.message, "cannot write '" + missing.string() + "': no such file or folder");
    std::filesystem::create_directory(folder / "taken");
    const auto intoFolder = xol::WriteFileAtomically(folder / "taken", "x");
    EXPECT_FALSE(intoFolder.ok());
    EXPECT_NE(intoFolder.message.find(": it is a folder"), std::string::npos) << intoFolder.message;
    // EDQUOT is checked through FileErrorReason alone, without a write that fails on a quota.
    EXPECT_EQ(xol::FileErrorReason(EDQUOT), "the disk quota is used up");
    // A device is never replaced by a file (/dev/full stays a device, whoever runs this).
    const auto device = xol::WriteFileAtomically("/dev/full", "x");
    // An existing device at the target's name is reported as EEXIST, and the device is still a
    // character device afterwards.
    EXPECT_EQ(device.error, EEXIST);
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

struct TemporaryNameCase {
    const char* name;
    bool temporary;
};

class TemporaryNames : public ::testing::TestWithParam<TemporaryNameCase> {};

// The cases show the accepted form: a leading dot, a non-empty name, a dot, only digits, then
// ".part". Names lacking the dot, the number, the name or the exact suffix are rejected.
TEST_P(TemporaryNames, AreRecognised) { EXPECT_EQ(xol::IsTemporaryFileName(GetParam().name), GetParam().temporary); }

INSTANTIATE_TEST_SUITE_P(Cases, TemporaryNames,
                         ::testing::Values(TemporaryNameCase{".a.xolDudi.3724271759.part", true},
                                           TemporaryNameCase{".head.html.12.part", true},
                                           TemporaryNameCase{".x.1.part", true}, TemporaryNameCase{"a.xolDudi.12.part", false},
                                           TemporaryNameCase{".a.xolDudi.part", false}, TemporaryNameCase{"..1.part", false},
                                           TemporaryNameCase{".a.12x.part", false}, TemporaryNameCase{".a.12.partial", false},
                                           TemporaryNameCase{"download.part", false}));

} // namespace
