// The app's identity of a generation: its name and identifier from the options, the group's name
// or the source's file name; identifiers made of names; the placeholder put in place in template
// names and the SVG copy, through the job as far as the files on disk.
#include "fake_engine.h"
#include "test_support.h"

#include "generation/app_identity.h"
#include "generation/generation_job.h"

#include <gtest/gtest.h>

namespace {

// Each row gives the options' name and identifier, the group name (which may be absent) and the
// source path, followed by the name and identifier expected from ResolveAppIdentity.
struct IdentityCase {
    const char* appName;
    const char* appId;
    std::optional<std::u16string> group;
    const char* source;
    const char* name; // expected
    const char* id;   // expected
};

class Identity : public testing::TestWithParam<IdentityCase> {};

TEST_P(Identity, ComesFromTheOptionsElseTheGroupElseTheSource) {
    const IdentityCase& c = GetParam();
    xol::GroupOptions options;
    options.appName = c.appName;
    options.appId = c.appId;
    const auto identity = xol::ResolveAppIdentity(options, c.group, xol::FromUtf8(c.source));
    EXPECT_EQ(identity.name, c.name);
    EXPECT_EQ(identity.id, c.id);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Identity,
    testing::Values(IdentityCase{"Demo App", "org.example.Demo", u"Site", "/x/logo.svg", "Demo App", "org.example.Demo"},
                    IdentityCase{"", "", u"My Site", "/x/logo.svg", "My Site", "My-Site"},
                    IdentityCase{"", "", std::nullopt, "/x/brand.mark.svg", "brand.mark", "brand.mark"},
                    IdentityCase{"Demo App", "", std::nullopt, "/x/logo.png", "Demo App", "logo"},
                    IdentityCase{"", "", std::nullopt, "", "app", "app"}));

TEST(Identity, IdentifiersKeepWhatFileNamesAndDesktopsTake) {
    // Going by these cases, spaces become single hyphens and other characters outside ASCII
    // letters, digits, dots and hyphens are dropped. Runs of separators collapse and are trimmed
    // from the ends, and an empty result becomes app.
    EXPECT_EQ(xol::IdentifierFromName("Demo App"), "Demo-App");
    EXPECT_EQ(xol::IdentifierFromName("  Café  Crème!  "), "Caf-Crme");
    EXPECT_EQ(xol::IdentifierFromName("..org..example.."), "org.example");
    EXPECT_EQ(xol::IdentifierFromName("/../"), "app");
    EXPECT_EQ(xol::IdentifierFromName("日本"), "app");
}

TEST(Identity, ThePlaceholderTakesTheIdentifierInNamesAndTheSvgCopy) {
    xol::TemplateList list;
    xol::GenerationItem item;
    item.name = u"{appId}";
    list.items = {item, item};
    list.items[1].name = u"icon-{appId}-{appId}";
    list.groupOptions.svgCopy = "hicolor/scalable/apps/{appId}.svg";
    // Every occurrence of {appId} is replaced, including repeats within one name and in the
    // svgCopy path.
    xol::PutAppId(list, "org.example.App");
    EXPECT_EQ(list.items[0].name, u"org.example.App");
    EXPECT_EQ(list.items[1].name, u"icon-org.example.App-org.example.App");
    EXPECT_EQ(list.groupOptions.svgCopy, "hicolor/scalable/apps/org.example.App.svg");
}

TEST(Identity, AJobNamesItsFilesAfterTheApp) {
    gentest::FakeEngine::Reset();
    gentest::TempFolder folder;
    gentest::WritePng(folder.path() / "source.png", 8, 8, 0x00FF00FF);
    xol::WorkerPool pool{2};
    xol::JobRunner jobs{pool, {}};
    // The first pass leaves appId empty, so the identifier comes from the group name Linux Icons.
    // The second pass uses the given identifier as it stands.
    for (const auto& [appId, file] : {std::pair{"", "Linux-Icons.png"}, std::pair{"org.example.App", "org.example.App.png"}}) {
        xol::GenerationItem item;
        item.folders = {u"hicolor", u"48x48", u"apps"};
        item.name = u"{appId}";
        item.imageFormat = 3;
        item.width = item.height = 48;
        xol::GroupOptions options;
        options.appId = appId;
        xol::GenerationBindings bindings;
        // The group name Linux Icons also becomes the first folder under the output root, with its
        // space kept.
        bindings.templates = std::make_shared<xol::ItemListSource>(std::vector{item}, u"Linux Icons", options);
        bindings.sourcePath = [&folder] { return folder.wide() + u"/source.png"; };
        bindings.engine = &gentest::FakeEngine::Call;
        xol::GenerationJob job(jobs, std::move(bindings));
        const auto summary = job.RunAndWait(folder.wide() + u"/out");
        ASSERT_EQ(summary.succeeded, 1);
        // The path is the output root, the group name, the item's folders, and finally the file
        // named by the resolved identifier.
        EXPECT_EQ(summary.outputs[0].path, folder.wide() + u"/out/Linux Icons/hicolor/48x48/apps/" + xol::FromUtf8(file));
    }
}

} // namespace
