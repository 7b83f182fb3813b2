// Making folders: which ones a call made, what stops it, and below a run's output folder never a
// folder reached through a link that leads out of it (links the test makes).
#include "core/folders.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using xol::test::TempFolder;

// CreateFolders lists only the folders it made, parents before children. From existing kept to
// kept/a/b it lists kept/a then kept/a/b, and a repeated call lists none.
TEST(CreateFolders, NamesTheFoldersItMadeParentsFirstAndNoneThatWereThere) {
    TempFolder folder;
    fs::create_directories(folder / "kept");

    const auto deep = xol::CreateFolders(folder / "kept/a/b");
    EXPECT_FALSE(deep.error);
    EXPECT_EQ(deep.created, (std::vector<fs::path>{folder / "kept/a", folder / "kept/a/b"}));
    EXPECT_TRUE(fs::is_directory(folder / "kept/a/b"));

    const auto again = xol::CreateFolders(folder / "kept/a/b");
    EXPECT_FALSE(again.error);
    EXPECT_TRUE(again.created.empty()); // everything was there
}

TEST(CreateFolders, AFileInTheWayIsAnErrorAndNothingIsNamed) {
    TempFolder folder;
    std::ofstream(folder / "plain-file") << "x";
    // A plain file where a folder is needed blocks the path. The result carries an error and names
    // no folder, since none was made.
    const auto blocked = xol::CreateFolders(folder / "plain-file/sub");
    EXPECT_TRUE(blocked.error);
    EXPECT_TRUE(blocked.created.empty());
}

// OUTDIR/… with every kind of link a cloned repository may hold: the folders below the root are
// made or entered only when they stay inside it.
class FolderLinks : public ::testing::Test {
protected:
    // loop-inside lies within res and points back to res. Following it any number of times stays
    // inside out, unlike the three links that lead away.
    void SetUp() override {
        fs::create_directories(folder / "elsewhere");
        fs::create_directories(folder / "out/res/real");
        fs::create_symlink(folder / "elsewhere", folder / "out/AppIcon.appiconset");       // out of the root
        fs::create_symlink("../elsewhere", folder / "out/relative-out");                  // relative, out
        fs::create_symlink(folder / "missing", folder / "out/dangling");                  // to nothing
        fs::create_symlink("res/real", folder / "out/inside");                            // inside the root
        fs::create_symlink(folder / "out/res", folder / "out/res/loop-inside");           // inside, absolute
        std::ofstream(folder / "out/a-file") << "x";
    }
    TempFolder folder;
};

TEST_F(FolderLinks, ALinkOutOfTheRootIsRefusedAndNothingIsMadeThere) {
    for (const char* link : {"AppIcon.appiconset", "relative-out", "dangling"}) {
        // For each link that leads away, the result sets linkOutside and the error ELOOP, names
        // the link itself in at, and lists no made folder.
        const auto made = xol::CreateFoldersBelow(folder / "out", folder / "out" / link / "sub");
        EXPECT_TRUE(made.linkOutside) << link;
        EXPECT_EQ(made.error.value(), ELOOP) << link;
        EXPECT_EQ(made.at, folder / "out" / link);
        EXPECT_TRUE(made.created.empty());
    }
    // leadsTo holds the canonical place a link points to; for a dangling link it stays empty.
    EXPECT_EQ(xol::CreateFoldersBelow(folder / "out", folder / "out/AppIcon.appiconset").leadsTo,
              fs::canonical(folder / "elsewhere"));
    EXPECT_TRUE(xol::CreateFoldersBelow(folder / "out", folder / "out/dangling").leadsTo.empty());
    // Nothing was made behind any outward link: elsewhere stays empty and missing is never
    // created.
    EXPECT_TRUE(fs::is_empty(folder / "elsewhere"));
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

TEST_F(FolderLinks, ALinkThatStaysInsideIsEntered) {
    // The inside link is followed. created names the path as asked, through the link, while the
    // new folder really appears under res/real.
    const auto made = xol::CreateFoldersBelow(folder / "out", folder / "out/inside/new");
    ASSERT_TRUE(made.ok()) << made.error.message();
    EXPECT_EQ(made.created, (std::vector<fs::path>{folder / "out/inside/new"}));
    EXPECT_TRUE(fs::is_directory(folder / "out/res/real/new"));
    // loop-inside/real resolves to res/real, which already exists inside out, so this call
    // succeeds.
    EXPECT_TRUE(xol::CreateFoldersBelow(folder / "out", folder / "out/res/loop-inside/real").ok());
}

TEST_F(FolderLinks, TheRootItselfMayBeALink) {
    fs::create_symlink(folder / "out", folder / "linked-out");
    // A root given through a link does not count as leading outside. Links inside still work
    // through it, and AppIcon.appiconset is still flagged.
    const auto made = xol::CreateFoldersBelow(folder / "linked-out", folder / "linked-out/inside/x");
    ASSERT_TRUE(made.ok()) << made.error.message();
    EXPECT_TRUE(fs::is_directory(folder / "out/res/real/x"));
    EXPECT_TRUE(xol::CreateFoldersBelow(folder / "linked-out", folder / "linked-out/AppIcon.appiconset").linkOutside);
}

TEST_F(FolderLinks, AFileInTheWayAndAFolderOutsideTheRootAreErrors) {
    // A file on the path gives ENOTDIR. A target outside the root, named directly or reached
    // through "..", gives EINVAL. The root itself is no error.
    EXPECT_EQ(xol::CreateFoldersBelow(folder / "out", folder / "out/a-file/sub").error.value(), ENOTDIR);
    EXPECT_EQ(xol::CreateFoldersBelow(folder / "out", folder / "elsewhere/sub").error.value(), EINVAL);
    EXPECT_EQ(xol::CreateFoldersBelow(folder / "out", folder / "out/../elsewhere").error.value(), EINVAL);
    EXPECT_FALSE(xol::CreateFoldersBelow(folder / "out", folder / "out").error); // the root itself
}

struct WithinCase {
    const char* path;
    const char* folder;
    bool within;
};
class IsWithinTest : public ::testing::TestWithParam<WithinCase> {};
// IsWithin compares whole path components. So /outside is not within /out though it shares a
// prefix, a trailing slash on the folder changes nothing, and a folder counts as within itself.
TEST_P(IsWithinTest, ComparesWholeComponents) {
    EXPECT_EQ(xol::IsWithin(GetParam().path, GetParam().folder), GetParam().within);
}
INSTANTIATE_TEST_SUITE_P(Table, IsWithinTest,
                         ::testing::Values(WithinCase{"/out", "/out", true}, WithinCase{"/out/a/b", "/out", true},
                                           WithinCase{"/out/a", "/out/", true}, WithinCase{"/outside", "/out", false},
                                           WithinCase{"/", "/out", false}, WithinCase{"/elsewhere/out", "/out", false}));

} // namespace
