// The job over a real encrypted library: the group's folder tree from the chain query, only
// ticked templates, hostile names stored in the library, and a template that has gone.
#include "test_support.h"

#include "core/random_id.h"
#include "core/text.h"
#include "generation/library_template_source.h"
#include "generation/generation_job.h"
#include "generation/tree_walk.h"
#include "library/library_database.h"
#include "library/library_queries.h"

#include <gtest/gtest.h>

#include <set>

namespace {

namespace fs = std::filesystem;

class LibrarySourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The database file sits inside the temp folder, so it shows up in whole-folder listings
        // such as the hostile-name test's listing, beside source.png.
        database = std::make_shared<xol::LibraryDatabase>(folder.wide() + u"/xolDudi.db", "test-key");
        // An ASSERT in SetUp stops the test before any helper writes to a library that has no
        // tables.
        ASSERT_TRUE(database->createSchema());
        gentest::WritePng(folder.path() / "source.png", 64, 64, 0x3366FFFF);
    }

    // Inserts a group with fresh random id and version values, so names may repeat while ids stay
    // distinct. EXPECT is used because ASSERT cannot appear in a function that returns a value, so
    // a failed insert still returns the record and the later checks fail instead.
    xol::XolGroup Group(std::u16string name) {
        xol::XolGroup group;
        group.name = std::move(name);
        group.xolId = random.NewNodeId();
        group.xolVersion = random.NewNodeId();
        EXPECT_TRUE(xol::InsertGroup(*database, group));
        return group;
    }
    // A folder hangs under a group (groupId set, folderId empty) or under a parent folder
    // (folderId set, groupId empty). The tests always fill exactly one of the two, which is how
    // the tree gets nested chains such as App/Windows/Large.
    xol::XolFolder Folder(std::u16string name, const std::string& groupId, const std::string& folderId) {
        xol::XolFolder f;
        f.name = std::move(name);
        f.xolId = random.NewNodeId();
        f.xolVersion = random.NewNodeId();
        f.groupId = groupId;
        f.folderId = folderId;
        EXPECT_TRUE(xol::InsertFolder(*database, f));
        return f;
    }
    // An image also sits directly under a group or under a folder. Side is used for both width and
    // height, so every template made here is square.
    xol::XolImage Image(std::u16string name, xol::ImageFormat format, std::uint16_t side, const std::string& groupId,
                   const std::string& folderId) {
        xol::XolImage image;
        image.name = std::move(name);
        image.xolId = random.NewNodeId();
        image.xolVersion = random.NewNodeId();
        image.groupId = groupId;
        image.folderId = folderId;
        image.imageFormat = format;
        image.size = {side, side};
        EXPECT_TRUE(xol::InsertImage(*database, image));
        return image;
    }

    // Does what the main view does. It loads the group's tree, collects the ticked images depth
    // first, and runs a GenerationJob whose template source reads that selection from the
    // database. It returns the summary once the job has finished.
    xol::GenerationSummary Generate(const xol::XolGroup& group, const std::set<std::string>& ticked) {
        // The main view's walk over its tree: depth first, only ticked image nodes.
        const auto tree = xol::LoadGroupTree(*database, group);
        const auto images = xol::CollectDepthFirst(
            tree, [](const xol::LibraryTreeNode& n) -> const auto& { return n.children; },
            [&](const xol::LibraryTreeNode& n) -> std::optional<xol::XolImage> {
                // Group and folder nodes hold other record types, so get_if gives null for them.
                // They are never collected themselves; only their children are walked.
                const auto* image = std::get_if<xol::XolImage>(&n.record);
                // ticked holds xolIds. An image whose id is not in the set is skipped, so an empty
                // set gives an empty list.
                if (image && ticked.count(image->xolId)) return *image;
                return std::nullopt;
            });
        xol::GenerationBindings bindings;
        // The selection lambda captures group and images by value, so the source sees the same
        // snapshot whenever the job calls it.
        bindings.templates = std::make_shared<xol::LibraryTemplateSource>(
            database, [group, images] { return xol::LibrarySelection{group, images}; });
        // Every template renders from the one PNG written in SetUp.
        bindings.sourcePath = [this] { return folder.wide() + u"/source.png"; };
        xol::GenerationJob job(jobs, bindings);
        // Output goes to out under the temp folder. Tests check whether that folder gets created
        // at all.
        return job.RunAndWait(folder.wide() + u"/out");
    }

    // Members are destroyed in reverse order: jobs before pool, and database before the temp
    // folder that holds its file.
    gentest::TempFolder folder;
    std::shared_ptr<xol::LibraryDatabase> database;
    xol::RandomGenerator random;
    xol::WorkerPool pool{2};
    // jobs is built from pool, so pool must be declared before it.
    xol::JobRunner jobs{pool, {}};
};

// Tree: App holds Windows, Windows holds Large, and Large holds icon (png, 32). logo (ico, 48)
// sits directly under App, and an unticked webp sits under Windows. Only the two ticked images
// count toward total, and each output path follows its folder chain under a folder named after the
// group.
TEST_F(LibrarySourceTest, GroupTreeWithOnlyTickedTemplates) {
    const auto app = Group(u"App");
    const auto windows = Folder(u"Windows", app.xolId, {});
    const auto large = Folder(u"Large", {}, windows.xolId);
    const auto icon = Image(u"icon", xol::ImageFormat::png, 32, {}, large.xolId);
    const auto logo = Image(u"logo", xol::ImageFormat::ico, 48, app.xolId, {});
    (void)Image(u"unticked", xol::ImageFormat::webp, 16, {}, windows.xolId);

    const auto summary = Generate(app, {icon.xolId, logo.xolId});
    EXPECT_EQ(summary.total, 2);
    EXPECT_EQ(summary.succeeded, 2);
    // The listed paths are relative to out and start with App, because the output base is the
    // output folder plus the group name.
    EXPECT_EQ(gentest::FilesBelow(folder.path() / "out"),
              (std::vector<std::string>{"App/Windows/Large/icon.png", "App/logo.ico"}));
    // The icon comes out at the template's 32 even though the source is 64×64.
    EXPECT_EQ(gentest::ImageSize(folder.path() / "out/App/Windows/Large/icon.png"), "32 32");
    EXPECT_EQ(summary.outcome, xol::GenerationOutcome::Finished);
    EXPECT_EQ(summary.failed, 0);
}

// With nothing ticked the job reports NoTemplates and does not create the output folder, not even
// an empty one.
TEST_F(LibrarySourceTest, NothingTickedWarns) {
    const auto app = Group(u"App");
    (void)Image(u"a", xol::ImageFormat::png, 16, app.xolId, {});
    const auto summary = Generate(app, {});
    EXPECT_EQ(summary.outcome, xol::GenerationOutcome::NoTemplates);
    EXPECT_FALSE(fs::exists(folder.path() / "out"));
}

// Names that would climb out of the output folder or split into extra folders: group "G/..",
// folder "..", folder "a/b", image ".." and image "c/d". Separators are dropped and names that are
// only dots are refused. So "x" under ".." and the ".." image both fail, and only c/d is written,
// as G../ab/cd.png.
TEST_F(LibrarySourceTest, HostileNamesFromALibraryStayInside) {
    const auto group = Group(u"G/..");
    const auto up = Folder(u"..", group.xolId, {});
    const auto slash = Folder(u"a/b", group.xolId, {});
    const auto inUp = Image(u"x", xol::ImageFormat::png, 8, {}, up.xolId);
    const auto dots = Image(u"..", xol::ImageFormat::png, 8, {}, slash.xolId);
    const auto fine = Image(u"c/d", xol::ImageFormat::png, 8, {}, slash.xolId);
    const auto summary = Generate(group, {inUp.xolId, dots.xolId, fine.xolId});
    EXPECT_EQ(summary.total, 3);
    EXPECT_EQ(summary.succeeded, 1);
    // The listing covers the whole temp folder, which shows nothing was written outside out.
    EXPECT_EQ(gentest::FilesBelow(folder.path()), (std::vector<std::string>{"out/G../ab/cd.png", "source.png", "xolDudi.db"}));
}

// A template deleted after the tree was loaded is still in the selection, so total is 2. Only that
// item fails; the other one is still written.
TEST_F(LibrarySourceTest, ATemplateThatHasGoneFailsAlone) {
    const auto app = Group(u"App");
    const auto kept = Image(u"kept", xol::ImageFormat::png, 16, app.xolId, {});
    xol::XolImage gone = Image(u"gone", xol::ImageFormat::png, 16, app.xolId, {});
    const auto tree = xol::LoadGroupTree(*database, app);
    // TemplatesOf takes the images from the tree with no tick filter, so both are found, as the
    // ASSERT checks.
    auto images = xol::TemplatesOf(tree);
    ASSERT_EQ(images.size(), 2u);
    ASSERT_TRUE(xol::DeleteImage(*database, gone.xolId)); // deleted after the tree was loaded
    xol::GenerationBindings bindings;
    // The bindings are built by hand rather than through Generate so the delete can happen between
    // loading the tree and running the job.
    bindings.templates = std::make_shared<xol::LibraryTemplateSource>(
        database, [app, images] { return xol::LibrarySelection{app, images}; });
    bindings.sourcePath = [this] { return folder.wide() + u"/source.png"; };
    xol::GenerationJob job(jobs, bindings);
    const auto summary = job.RunAndWait(folder.wide() + u"/out");
    EXPECT_EQ(summary.total, 2);
    EXPECT_EQ(summary.succeeded, 1);
    EXPECT_EQ(gentest::FilesBelow(folder.path() / "out"), (std::vector<std::string>{"App/kept.png"}));
}

TEST_F(LibrarySourceTest, NoGroupSelectedIsAnError) {
    xol::GenerationBindings bindings;
    // An empty LibrarySelection has no group, and the job ends with NoSelection.
    bindings.templates = std::make_shared<xol::LibraryTemplateSource>(database, [] { return xol::LibrarySelection{}; });
    xol::GenerationJob job(jobs, bindings);
    EXPECT_EQ(job.RunAndWait(folder.wide() + u"/out").outcome, xol::GenerationOutcome::NoSelection);
}

// ItemFromTemplate splits the name chain. Every entry except the last becomes a folder and the
// last becomes the file name; an empty chain gives an empty name. Format, size and both mode flags
// are copied from the record.
TEST(ItemFromTemplate, SplitsTheChainAndCopiesTheSettings) {
    xol::XolImage image;
    image.imageFormat = xol::ImageFormat::webp;
    image.size = {300, 200};
    image.resizeMode = false;
    image.outSideMode = false;
    const auto item = xol::ItemFromTemplate(image, {u"Top", u"Sub", u"name"});
    EXPECT_EQ(item.folders, (std::vector<std::u16string>{u"Top", u"Sub"}));
    EXPECT_EQ(item.name, u"name");
    // 4 is webp in the library numbering that the extension table test checks.
    EXPECT_EQ(item.imageFormat, 4);
    EXPECT_EQ(item.width, 300);
    EXPECT_EQ(item.height, 200);
    EXPECT_FALSE(item.resizeMode);
    EXPECT_FALSE(item.outSideMode);
    EXPECT_TRUE(xol::ItemFromTemplate(image, {}).name.empty());
}

} // namespace
