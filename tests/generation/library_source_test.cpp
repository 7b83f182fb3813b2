// The job over a real encrypted library: the group's folder tree from the chain query, only
// ticked templates, hostile names stored in the library, and a template that has gone.
#include "test_support.h"

#include "core/random_id.h"
#include "core/text.h"
#include "generation/library_template_source.h"
#include "generation/process.h"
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
        database = std::make_shared<LibraryDatabase>(folder.Wide() + u"/xolDudi.db", "test-key");
        ASSERT_TRUE(database->createSchema());
        gentest::WritePng(folder.Path() / "source.png", 64, 64, 0x3366FFFF);
    }

    XolGroup Group(std::u16string name) {
        XolGroup group;
        group.name = std::move(name);
        group.xolId = random.NewNodeId();
        group.xolVersion = random.NewNodeId();
        EXPECT_TRUE(xol::InsertGroup(*database, group));
        return group;
    }
    XolFolder Folder(std::u16string name, const std::string& groupId, const std::string& folderId) {
        XolFolder f;
        f.name = std::move(name);
        f.xolId = random.NewNodeId();
        f.xolVersion = random.NewNodeId();
        f.groupId = groupId;
        f.folderId = folderId;
        EXPECT_TRUE(xol::InsertFolder(*database, f));
        return f;
    }
    XolImage Image(std::u16string name, imageFormat format, std::uint16_t side, const std::string& groupId,
                   const std::string& folderId) {
        XolImage image;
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

    xol::GenerationSummary Generate(const XolGroup& group, const std::set<std::string>& ticked) {
        // The main view's walk over its tree: depth first, only ticked image nodes.
        const auto tree = xol::LoadGroupTree(*database, group);
        const auto images = xol::CollectDepthFirst(
            tree, [](const xol::LibraryTreeNode& n) -> const auto& { return n.children; },
            [&](const xol::LibraryTreeNode& n) -> std::optional<XolImage> {
                const auto* image = std::get_if<XolImage>(&n.record);
                if (image && ticked.count(image->xolId)) return *image;
                return std::nullopt;
            });
        xol::GenerationBindings bindings;
        bindings.templates = std::make_shared<xol::LibraryTemplateSource>(
            database, [group, images] { return xol::LibrarySelection{group, images}; });
        bindings.sourcePath = [this] { return folder.Wide() + u"/source.png"; };
        bindings.toasts = toasts;
        bindings.pool = &pool;
        process_ job(bindings);
        return job.RunAndWait(folder.Wide() + u"/out");
    }

    gentest::TempFolder folder;
    std::shared_ptr<LibraryDatabase> database;
    xol::RandomGenerator random;
    xol::WorkerPool pool{2};
    std::shared_ptr<gentest::ToastRecorder> toasts = std::make_shared<gentest::ToastRecorder>();
};

TEST_F(LibrarySourceTest, GroupTreeWithOnlyTickedTemplates) {
    const auto app = Group(u"App");
    const auto windows = Folder(u"Windows", app.xolId, {});
    const auto large = Folder(u"Large", {}, windows.xolId);
    const auto icon = Image(u"icon", imageFormat::png, 32, {}, large.xolId);
    const auto logo = Image(u"logo", imageFormat::ico, 48, app.xolId, {});
    (void)Image(u"unticked", imageFormat::webp, 16, {}, windows.xolId);

    const auto summary = Generate(app, {icon.xolId, logo.xolId});
    EXPECT_EQ(summary.total, 2);
    EXPECT_EQ(summary.succeeded, 2);
    EXPECT_EQ(gentest::FilesBelow(folder.Path() / "out"),
              (std::vector<std::string>{"App/Windows/Large/icon.png", "App/logo.ico"}));
    EXPECT_EQ(gentest::ImageSize(folder.Path() / "out/App/Windows/Large/icon.png"), "32 32");
    ASSERT_EQ(toasts->Toasts().size(), 1u);
    EXPECT_EQ(toasts->Toasts()[0].level, xol::ToastLevel::Success);
}

TEST_F(LibrarySourceTest, NothingTickedWarns) {
    const auto app = Group(u"App");
    (void)Image(u"a", imageFormat::png, 16, app.xolId, {});
    const auto summary = Generate(app, {});
    EXPECT_EQ(summary.outcome, xol::GenerationOutcome::NoTemplates);
    EXPECT_EQ(toasts->Toasts().at(0).text, "noImageTemplateFound");
    EXPECT_FALSE(fs::exists(folder.Path() / "out"));
}

TEST_F(LibrarySourceTest, HostileNamesFromALibraryStayInside) {
    const auto group = Group(u"G/..");
    const auto up = Folder(u"..", group.xolId, {});
    const auto slash = Folder(u"a/b", group.xolId, {});
    const auto inUp = Image(u"x", imageFormat::png, 8, {}, up.xolId);
    const auto dots = Image(u"..", imageFormat::png, 8, {}, slash.xolId);
    const auto fine = Image(u"c/d", imageFormat::png, 8, {}, slash.xolId);
    const auto summary = Generate(group, {inUp.xolId, dots.xolId, fine.xolId});
    EXPECT_EQ(summary.total, 3);
    EXPECT_EQ(summary.succeeded, 1);
    EXPECT_EQ(gentest::FilesBelow(folder.Path()), (std::vector<std::string>{"out/G../ab/cd.png", "source.png", "xolDudi.db"}));
}

TEST_F(LibrarySourceTest, ATemplateThatHasGoneFailsAlone) {
    const auto app = Group(u"App");
    const auto kept = Image(u"kept", imageFormat::png, 16, app.xolId, {});
    XolImage gone = Image(u"gone", imageFormat::png, 16, app.xolId, {});
    const auto tree = xol::LoadGroupTree(*database, app);
    auto images = xol::TemplatesOf(tree);
    ASSERT_EQ(images.size(), 2u);
    ASSERT_TRUE(xol::DeleteImage(*database, gone.xolId)); // deleted after the tree was loaded
    xol::GenerationBindings bindings;
    bindings.templates = std::make_shared<xol::LibraryTemplateSource>(
        database, [app, images] { return xol::LibrarySelection{app, images}; });
    bindings.sourcePath = [this] { return folder.Wide() + u"/source.png"; };
    bindings.toasts = toasts;
    bindings.pool = &pool;
    process_ job(bindings);
    const auto summary = job.RunAndWait(folder.Wide() + u"/out");
    EXPECT_EQ(summary.total, 2);
    EXPECT_EQ(summary.succeeded, 1);
    EXPECT_EQ(gentest::FilesBelow(folder.Path() / "out"), (std::vector<std::string>{"App/kept.png"}));
}

TEST_F(LibrarySourceTest, NoGroupSelectedIsAnError) {
    xol::GenerationBindings bindings;
    bindings.templates = std::make_shared<xol::LibraryTemplateSource>(database, [] { return xol::LibrarySelection{}; });
    bindings.toasts = toasts;
    bindings.pool = &pool;
    process_ job(bindings);
    EXPECT_EQ(job.RunAndWait(folder.Wide() + u"/out").outcome, xol::GenerationOutcome::NoSelection);
    EXPECT_EQ(toasts->Toasts().at(0).title, "anErrorOccurred");
}

TEST(ItemFromTemplate, SplitsTheChainAndCopiesTheSettings) {
    XolImage image;
    image.imageFormat = imageFormat::webp;
    image.size = {300, 200};
    image.resizeMode = false;
    image.outSideMode = false;
    const auto item = xol::ItemFromTemplate(image, {u"Top", u"Sub", u"name"});
    EXPECT_EQ(item.folders, (std::vector<std::u16string>{u"Top", u"Sub"}));
    EXPECT_EQ(item.name, u"name");
    EXPECT_EQ(item.imageFormat, 4);
    EXPECT_EQ(item.width, 300);
    EXPECT_EQ(item.height, 200);
    EXPECT_FALSE(item.resizeMode);
    EXPECT_FALSE(item.outSideMode);
    EXPECT_TRUE(xol::ItemFromTemplate(image, {}).name.empty());
}

} // namespace
