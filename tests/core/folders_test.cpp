// Making a folder with its parents: which ones a call made, and what stops it.
#include "core/folders.h"
#include "core/text.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(CreateFolders, NamesTheFoldersItMadeParentsFirstAndNoneThatWereThere) {
    xol::test::TempFolder folder;
    std::filesystem::create_directories(folder / "kept");
    const std::u16string root = xol::FromUtf8(folder.path().string());

    const auto deep = xol::CreateFolders(root + u"/kept/a/b");
    EXPECT_FALSE(deep.error);
    EXPECT_EQ(deep.created, (std::vector<std::u16string>{root + u"/kept/a", root + u"/kept/a/b"}));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "kept/a/b"));

    const auto again = xol::CreateFolders(root + u"/kept/a/b");
    EXPECT_FALSE(again.error);
    EXPECT_TRUE(again.created.empty()); // everything was there
}

TEST(CreateFolders, AFileInTheWayIsAnErrorAndNothingIsNamed) {
    xol::test::TempFolder folder;
    std::ofstream(folder / "plain-file") << "x";
    const std::u16string root = xol::FromUtf8(folder.path().string());
    const auto blocked = xol::CreateFolders(root + u"/plain-file/sub");
    EXPECT_TRUE(blocked.error);
    EXPECT_TRUE(blocked.created.empty());
}

} // namespace
