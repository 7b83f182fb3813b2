// The engine's picture files are written whole: a writer that fails (a full disk, a used-up
// quota, a failing disk) or is killed half-way leaves the last good picture under its name and
// no hidden file, a failure says why in words, and what a killed writer left goes with the next
// picture written into that folder. The writer stands in for ::write.
#include "engine/output_file.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

using xol::test::TempFolder;

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct FailingWriterCase {
    const char* name;
    int error;         // what the writer reports once its room is taken
    std::size_t room;  // bytes it takes first
    const char* says;  // the failure text
};

class FailingWriter : public testing::TestWithParam<FailingWriterCase> {};

TEST_P(FailingWriter, LeavesTheLastGoodPictureAndSaysWhyInWords) {
    const FailingWriterCase& c = GetParam();
    TempFolder folder;
    const auto target = folder / "icon-192.png";
    std::ofstream(target, std::ios::binary) << "the last run's picture";
    auto room = std::make_shared<std::size_t>(c.room);
    const int error = c.error;
    const auto failure = xol::engine::WriteOutputFile(target.string(), std::string(200000, 'p'),
                                                      [room, error](int fd, const char* data, std::size_t size) -> ssize_t {
                                                          if (*room == 0) {
                                                              errno = error;
                                                              return -1;
                                                          }
                                                          const std::size_t take = std::min(size, *room);
                                                          *room -= take;
                                                          return ::write(fd, data, take);
                                                      });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(*failure, c.says);
    EXPECT_EQ(Read(target), "the last run's picture");
    EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"icon-192.png"});
}

INSTANTIATE_TEST_SUITE_P(Table, FailingWriter,
                         testing::Values(FailingWriterCase{"DiskFullAtOnce", ENOSPC, 0, "the disk is full"},
                                         FailingWriterCase{"DiskFullHalfWay", ENOSPC, 65536, "the disk is full"},
                                         FailingWriterCase{"QuotaUsedUp", EDQUOT, 4096, "the disk quota is used up"},
                                         FailingWriterCase{"FailingDisk", EIO, 100,
                                                           "input/output error (the disk may be failing or gone)"}),
                         [](const testing::TestParamInfo<FailingWriterCase>& info) { return std::string(info.param.name); });

// A writer killed during a slow write (SIGKILL: nothing of ours runs after it): the last good
// picture stays under its name; the hidden file it left goes with the next picture written there.
TEST(KilledWriter, LeavesTheLastGoodPictureAndItsLeftoverGoesWithTheNextPicture) {
    TempFolder folder;
    const auto target = folder / "favicon.ico";
    std::ofstream(target, std::ios::binary) << "the last run's icon";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int calls = 0;
        (void)xol::engine::WriteOutputFile(target.string(), std::string(100000, 'i'),
                                           [&calls](int fd, const char* data, std::size_t size) -> ssize_t {
                                               if (++calls == 2) ::raise(SIGKILL);
                                               return ::write(fd, data, std::min<std::size_t>(size, 4096));
                                           });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(Read(target), "the last run's icon");
    ASSERT_EQ(Names(folder.path()).size(), 2u); // the picture and the killed writer's hidden file

    ASSERT_FALSE(xol::engine::WriteOutputFile((folder / "icon-192.png").string(), "png").has_value());
    EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"favicon.ico", "icon-192.png"}));
    EXPECT_EQ(Read(target), "the last run's icon");
}

} // namespace
