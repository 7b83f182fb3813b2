// What an import keeps out of the library, with files crafted here: options that inflate beyond
// their bound, folders made their own ancestors or given two parents, templates in two places,
// folders nested deeper than the limit, ids that are not UTF-8, ids listed twice. The library
// stays usable: its trees show what they count, and nothing refused is written.
#include "library/codec.h"
#include "library/editor_rules.h"
#include "library/exchange_job.h"
#include "library/export_file.h"
#include "library/library_import.h"
#include "library/library_model.h"
#include "library/library_queries.h"
#include "library/options_column.h"
#include "library/sql_statement.h"

#include "library_fixture.h"

#include <functional>
#include <sstream>

namespace xol::test {
namespace {

const std::string kFileDate = "2025-01-14 09:31:00";

class ImportChecks : public LibraryTest {
public:
    // Record builders for the case tables.
    using LibraryTest::MakeFolder;
    using LibraryTest::MakeImage;

protected:
    // The records as an export file written by the program's own writer, imported into the library.
    ImportReport Import(const std::vector<XolGroup>& groups, const std::vector<XolFolder>& folders,
                        const std::vector<XolImage>& images) {
        const auto path = folder / ("import-" + std::to_string(++files_) + ".xolDudi");
        {
            ExportFileWriter writer(path);
            for (const auto& g : groups) EXPECT_TRUE(writer.Append(g, kGroupTag));
            for (const auto& f : folders) EXPECT_TRUE(writer.Append(f, kFolderTag));
            for (const auto& i : images) EXPECT_TRUE(writer.Append(i, kImageTag));
            EXPECT_TRUE(writer.Finish(kFileDate));
        }
        return ImportExportFile(*db, FromUtf8(path.string()));
    }

    // Names of the templates in a group's tree, depth first.
    std::vector<std::u16string> TemplateNames(const XolGroup& group) {
        std::vector<std::u16string> names;
        const std::function<void(const LibraryTreeNode&)> walk = [&](const LibraryTreeNode& node) {
            if (node.kind() == NodeKind::Image) names.push_back(node.name());
            for (const auto& child : node.children) walk(child);
        };
        walk(LoadGroupTree(*db, group));
        return names;
    }

    std::uint32_t CountOf(const XolGroup& group) {
        for (const auto& g : LoadGroups(*db))
            if (g.xolId == group.xolId) return g.childrensCount;
        return 0;
    }

    static std::string Options(std::size_t bytes) {
        return compress("{\"comment\":\"" + std::string(bytes, 'a') + "\"}").bytes;
    }

    int files_ = 0;
};

// ---- options ---------------------------------------------------------------------------------

TEST_F(ImportChecks, OptionsBeyondTheirBoundAreRefused) {
    // 8 MiB of options in a few KiB: the inflation stops at the bound, whatever the blob claims.
    const std::string bomb = Options(8u * 1024u * 1024u);
    ASSERT_LT(bomb.size(), 64u * 1024u);
    EXPECT_EQ(ReadOptionsColumn(bomb).state, OptionsColumnState::TooLarge);

    auto bombed = MakeGroup(u"bombed");
    bombed.options = bomb;
    auto child = MakeImage(u"child", bombed.xolId, "");
    auto fine = MakeGroup(u"fine");
    fine.options = Options(60u * 1024u); // within the bound
    auto bombedTemplate = MakeImage(u"bombed", fine.xolId, "");
    bombedTemplate.options = bomb;
    auto foreign = MakeImage(u"foreign", fine.xolId, "");
    foreign.options = std::string(100u * 1024u, '\x01'); // another writer's bytes, too many of them
    auto kept = MakeImage(u"kept", fine.xolId, "");
    kept.options = compress(R"({"padding":10})").bytes;

    const auto report = Import({bombed, fine}, {}, {child, bombedTemplate, foreign, kept});
    ASSERT_EQ(report.result, ImportResult::Imported);
    EXPECT_EQ(report.reasons.at("group with options larger than 64 KiB"), 1u);
    EXPECT_EQ(report.reasons.at("template with options larger than 64 KiB"), 2u);
    EXPECT_EQ(report.reasons.at("template whose parent is missing"), 1u);
    EXPECT_EQ(report.Total(&ImportCounts::refused), 4u);
    const auto groups = LoadGroups(*db);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].options.size(), 60u * 1024u + 14u);
    EXPECT_EQ(TemplateNames(fine), std::vector<std::u16string>{u"kept"});
}

// A bomb stored by an older release (or another program) reads as no options, and an export does
// not carry it further.
TEST_F(ImportChecks, AStoredBombReadsAsNoOptionsAndIsNotExported) {
    auto group = MakeGroup(u"old");
    group.options = Options(8u * 1024u * 1024u);
    ASSERT_TRUE(InsertGroup(*db, group, OptionsForm::Stored));
    auto image = MakeImage(u"icon", group.xolId, "");
    image.options = group.options;
    ASSERT_TRUE(InsertImage(*db, image, OptionsForm::Stored));
    EXPECT_EQ(LoadGroups(*db).at(0).options, "");
    EXPECT_EQ(LoadGroupImages(*db, group.xolId, {}).at(0).options, "");

    ExchangeJob job(db);
    const auto file = folder / "out.xolDudi";
    ASSERT_EQ(job.ExportNow(FromUtf8(file.string()), {group.xolId}, false).result, ExportResult::Written);
    std::ifstream in(file, std::ios::binary);
    ExportFileReader reader(in, std::filesystem::file_size(file));
    FileExportFooter footer;
    ASSERT_EQ(reader.ReadFooter(footer), FooterState::Read);
    ASSERT_EQ(footer.fragments.items.size(), 2u);
    XolGroup exportedGroup;
    XolImage exportedImage;
    ASSERT_TRUE(DecodeBlob(*reader.ReadBlob(footer.fragments.items[0]), exportedGroup));
    ASSERT_TRUE(DecodeBlob(*reader.ReadBlob(footer.fragments.items[1]), exportedImage));
    EXPECT_EQ(exportedGroup.options, "");
    EXPECT_EQ(exportedImage.options, "");
}

// A group icon is a small picture: a larger one is refused at import, and a stored one is read
// no further than the bound.
TEST_F(ImportChecks, IconsBeyondTheirBoundAreRefused) {
    auto big = MakeGroup(u"big");
    big.hasDudi = true;
    big.icon = {std::string(kIconLimit + 1, '\0'), ImageFormat::png};
    auto small = MakeGroup(u"small");
    small.hasDudi = true;
    small.icon = {std::string("\x89PNG\r\n\x1a\n", 8), ImageFormat::png};
    const auto report = Import({big, small}, {}, {});
    EXPECT_EQ(report.reasons.at("group with an icon larger than 16 MiB"), 1u);
    ASSERT_TRUE(InsertGroup(*db, big)); // as an older release would have kept it
    for (const auto& group : LoadGroups(*db)) {
        if (group.name == u"small") {
            EXPECT_EQ(group.icon, small.icon);
        } else {
            EXPECT_TRUE(group.icon.data.empty());
        }
    }
}

// ---- folders that would leave their tree -----------------------------------------------------

// The library: G ─ F1 ─ F2 ─ F3 ─ T, and an empty group G2. Each case imports a file that would
// cut a subtree off (or place a record twice); the record is refused and the tree stays whole.
struct Base {
    XolGroup g, g2;
    XolFolder f1, f2, f3;
    XolImage t;
};

struct CycleCase {
    const char* name;
    std::function<void(ImportChecks& test, const Base& base, std::vector<XolFolder>& folders, std::vector<XolImage>& images)> file;
    const char* reason;
    std::uint32_t forThatReason;
    std::uint32_t refused; // in all
};

class ImportCycles : public ImportChecks, public testing::WithParamInterface<CycleCase> {
protected:
    Base MakeBase() {
        Base base;
        base.g = MakeGroup(u"G");
        base.g2 = MakeGroup(u"G2");
        base.f1 = MakeFolder(u"F1", base.g.xolId, "");
        base.f2 = MakeFolder(u"F2", "", base.f1.xolId);
        base.f3 = MakeFolder(u"F3", "", base.f2.xolId);
        base.t = MakeImage(u"T", "", base.f3.xolId);
        EXPECT_EQ(Import({base.g, base.g2}, {base.f1, base.f2, base.f3}, {base.t}).result, ImportResult::Imported);
        return base;
    }
};

TEST_P(ImportCycles, AreRefusedAndTheTreeStaysWhole) {
    const Base base = MakeBase();
    std::vector<XolFolder> folders;
    std::vector<XolImage> images;
    GetParam().file(*this, base, folders, images);
    const auto report = Import({}, folders, images);
    EXPECT_EQ(report.reasons.at(GetParam().reason), GetParam().forThatReason);
    EXPECT_EQ(report.Total(&ImportCounts::refused), GetParam().refused);
    EXPECT_EQ(TemplateNames(base.g), std::vector<std::u16string>{u"T"});
    EXPECT_EQ(CountOf(base.g), 1u);
    EXPECT_EQ(TemplateNames(base.g2), std::vector<std::u16string>{});
    EXPECT_EQ(FolderDepth(*db, base.f3.xolId), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ImportCycles,
    testing::Values(
        CycleCase{"OwnParent",
                  [](ImportChecks&, const Base& b, auto& folders, auto&) {
                      auto f1 = b.f1;
                      f1.xolVersion = std::string(23, 'v');
                      f1.groupId.clear();
                      f1.folderId = f1.xolId;
                      folders.push_back(f1);
                  },
                  "folder in a cycle of folders (its own ancestor)", 1, 1},
        CycleCase{"ChildOfItsOwnChild",
                  [](ImportChecks&, const Base& b, auto& folders, auto&) {
                      auto f1 = b.f1;
                      f1.xolVersion = std::string(23, 'v');
                      f1.groupId.clear();
                      f1.folderId = b.f3.xolId;
                      folders.push_back(f1);
                  },
                  "folder in a cycle of folders (its own ancestor)", 1, 1},
        CycleCase{"GroupAndParentAtOnce",
                  [](ImportChecks&, const Base& b, auto& folders, auto&) {
                      auto f2 = b.f2;
                      f2.xolVersion = std::string(23, 'v');
                      f2.groupId = b.g2.xolId;
                      folders.push_back(f2);
                  },
                  "folder with two parents (a group and a folder)", 1, 1},
        CycleCase{"TemplateInTwoPlaces",
                  [](ImportChecks&, const Base& b, auto&, auto& images) {
                      auto t = b.t;
                      t.xolVersion = std::string(23, 'v');
                      t.groupId = b.g2.xolId;
                      images.push_back(t);
                  },
                  "template with two parents (a group and a folder)", 1, 1},
        CycleCase{"ARingOfNewFolders",
                  [](ImportChecks& test, const Base&, auto& folders, auto& images) {
                      auto x = test.MakeFolder(u"X", "", std::string(23, 'y'));
                      auto y = test.MakeFolder(u"Y", "", x.xolId);
                      y.xolId = std::string(23, 'y');
                      folders = {x, y};
                      images.push_back(test.MakeImage(u"lost", "", x.xolId));
                  },
                  "folder in a cycle of folders (its own ancestor)", 2, 3},
        CycleCase{"AMoveThatWouldStrandTheFoldersInIt",
                  [](ImportChecks& test, const Base& b, auto& folders, auto&) {
                      // 30 new folders in G2, then F1 moved to the bottom: F3 would sit at 33.
                      std::string parent;
                      for (int i = 0; i < 30; ++i) {
                          folders.push_back(test.MakeFolder(u"D", parent.empty() ? b.g2.xolId : "", parent));
                          parent = folders.back().xolId;
                      }
                      auto f1 = b.f1;
                      f1.xolVersion = std::string(23, 'v');
                      f1.groupId.clear();
                      f1.folderId = parent;
                      folders.push_back(f1);
                  },
                  "folder that would put the folders in it deeper than 32 levels", 1, 1}),
    [](const testing::TestParamInfo<CycleCase>& info) { return std::string(info.param.name); });

TEST_F(ImportChecks, RefusedRecordsLeaveTheRestImported) {
    // 40 folders in a row: the first 32 are taken, the rest refused with the template at the bottom.
    auto g = MakeGroup(u"deep");
    std::vector<XolFolder> chain;
    std::vector<XolImage> images;
    std::string parent;
    for (std::size_t depth = 1; depth <= 40; ++depth) {
        chain.push_back(MakeFolder(u"d", parent.empty() ? g.xolId : "", parent));
        parent = chain.back().xolId;
        if (depth == kMaxFolderDepth || depth == 40) images.push_back(MakeImage(depth == 40 ? u"lost" : u"deepest", "", parent));
    }
    std::reverse(chain.begin(), chain.end()); // any order in the file
    const auto report = Import({g}, chain, images);
    ASSERT_EQ(report.result, ImportResult::Imported);
    const auto& folders = report.counts[static_cast<std::size_t>(RecordKind::Folder)];
    EXPECT_EQ(folders.inserted, kMaxFolderDepth);
    EXPECT_EQ(folders.refused, 40u - kMaxFolderDepth);
    EXPECT_EQ(report.reasons.at("folder deeper than 32 levels"), 40u - kMaxFolderDepth);
    EXPECT_EQ(report.reasons.at("template whose parent is missing"), 1u);
    EXPECT_EQ(TemplateNames(g), std::vector<std::u16string>{u"deepest"});
    EXPECT_EQ(CountOf(g), 1u);
}

TEST_F(ImportChecks, IdsThatAreNotUtf8AreRefused) {
    auto bad = MakeGroup(u"bad");
    bad.xolId = std::string("gU\xff\xfe") + std::string(19, 'x');
    auto good = MakeGroup(u"good");
    auto badParent = MakeImage(u"t", "", std::string("\xc3(") + std::string(21, 'x'));
    auto badVersion = MakeImage(u"v", good.xolId, "");
    badVersion.xolVersion = std::string(22, 'v') + "\x80";
    const auto report = Import({bad, good}, {}, {badParent, badVersion});
    EXPECT_EQ(report.reasons.at("group with an id that is not valid UTF-8"), 1u);
    EXPECT_EQ(report.reasons.at("template with an id that is not valid UTF-8"), 2u);
    const auto groups = LoadGroups(*db);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].name, u"good");
}

// Names from a file follow the rules of typed names.
TEST_F(ImportChecks, NamesAreCleanedAsTypedNamesAre) {
    std::vector<XolGroup> groups;
    for (const std::u16string name : {u".hidden", u"ab\u202E" u"cd", u"x\uFFFF", u"aaaaaaaaaaaaaaaaaaaaaaaa\U0001F600", u"ok"})
        groups.push_back(MakeGroup(name));
    const auto report = Import(groups, {}, {});
    EXPECT_EQ(report.counts[0].renamed, 4u);
    std::vector<std::u16string> names;
    for (const auto& g : LoadGroups(*db)) names.push_back(g.name);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"aaaaaaaaaaaaaaaaaaaaaaaa", u"abcd", u"hidden", u"ok", u"x"}));
}

// A write the database refuses half-way (a trigger made here refuses one name) undoes the whole
// import: the library is what it was.
TEST_F(ImportChecks, AWriteThatFailsHalfWayUndoesTheImport) {
    auto g = MakeGroup(u"kept");
    ASSERT_EQ(Import({g}, {}, {MakeImage(u"one", g.xolId, "")}).result, ImportResult::Imported);
    Statement trigger(db->connection(), "CREATE TRIGGER refuse BEFORE INSERT ON images WHEN NEW.name = 'two' "
                                        "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    ASSERT_EQ(trigger.Step(), SQLITE_DONE);
    auto other = MakeGroup(u"new");
    const auto report = Import({other}, {}, {MakeImage(u"first", other.xolId, ""), MakeImage(u"two", other.xolId, "")});
    EXPECT_EQ(report.result, ImportResult::Failed);
    const auto groups = LoadGroups(*db);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].name, u"kept");
}

// ---- the depth limit where folders are made ---------------------------------------------------

TEST_F(ImportChecks, NoFolderIsMadeDeeperThanTheLimit) {
    LibraryModel model(db);
    auto g = MakeGroup(u"G");
    ASSERT_TRUE(model.AddXolGroup(g));
    std::string parent;
    for (std::size_t depth = 1; depth <= kMaxFolderDepth; ++depth) {
        auto f = MakeFolder(u"d", parent.empty() ? g.xolId : "", parent);
        ASSERT_TRUE(model.AddXolFolder(f)) << depth;
        parent = f.xolId;
        EXPECT_EQ(FolderDepth(*db, parent), depth);
    }
    auto tooDeep = MakeFolder(u"d", "", parent);
    EXPECT_FALSE(model.AddXolFolder(tooDeep));
    EXPECT_EQ(CheckFolderDepth(kMaxFolderDepth), "folders nest at most 32 deep");
    EXPECT_EQ(CheckFolderDepth(kMaxFolderDepth - 1), "");
}

// A tree made too deep before imports refused it: the group counts what its tree shows.
TEST_F(ImportChecks, AGroupCountsWhatItsTreeShows) {
    auto g = MakeGroup(u"G");
    ASSERT_TRUE(InsertGroup(*db, g));
    std::string parent;
    for (int depth = 1; depth <= 300; ++depth) {
        auto f = MakeFolder(u"d", parent.empty() ? g.xolId : "", parent);
        ASSERT_TRUE(InsertFolder(*db, f));
        parent = f.xolId;
    }
    auto shown = MakeImage(u"shown", g.xolId, "");
    auto hidden = MakeImage(u"hidden", "", parent);
    ASSERT_TRUE(InsertImage(*db, shown));
    ASSERT_TRUE(InsertImage(*db, hidden));
    ASSERT_TRUE(RefreshGroupCount(*db, g.xolId));
    EXPECT_EQ(TemplateNames(g), std::vector<std::u16string>{u"shown"});
    EXPECT_EQ(CountOf(g), 1u);
    EXPECT_EQ(FolderDepth(*db, parent), std::nullopt);
}

} // namespace
} // namespace xol::test
