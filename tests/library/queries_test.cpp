/*
 * Exercises the library queries and LibraryModel against the real database that LibraryTest opens
 * in a temporary folder. The parametrised TreeLoad suite builds a small library from text lines,
 * writing rows through the Insert helpers or raw SQL. It then loads the first group's tree with
 * LoadGroupTree and compares it with a one-line Shape string and a counter summary. The other
 * tests insert records directly or through the model, passing a RecordingListener where
 * notifications matter. They check sorting, parameter binding, field mapping, folder chains, cycle
 * handling, duplication, name collisions and format counter upkeep.
 */
#include "library/codec.h"
#include "library/library_model.h"
#include "library/library_queries.h"
#include "library/sql_statement.h"

#include "library_fixture.h"

namespace {

using namespace xol::test;

// Writes "name[format]" per node, children in brackets, so a whole tree compares as one string.
std::string Shape(const xol::LibraryTreeNode& node) {
    // Image names get a dot followed by the format name. A format that FormatName cannot name
    // leaves a bare dot, which is why the format 12 case expects "odd.". Children are joined with
    // single spaces inside parentheses.
    std::string out = xol::ToUtf8(node.name());
    if (node.kind() == xol::NodeKind::Image) out += "." + std::string(xol::FormatName(std::get<xol::XolImage>(node.record).imageFormat));
    if (!node.children.empty()) {
        out += "(";
        for (std::size_t i = 0; i < node.children.size(); ++i) out += (i ? " " : "") + Shape(node.children[i]);
        out += ")";
    }
    return out;
}

// A small library described as lines "kind name parent format": kind g/f/i; parent is the name
// of a group (g:) or folder (f:) already listed.
struct TreeCase {
    const char* name;
    std::vector<std::string> lines;
    std::string shape;
    std::string counters; // "all=N fmt=N ..."
};

class TreeLoad : public LibraryTest, public ::testing::WithParamInterface<TreeCase> {};

TEST_P(TreeLoad, PlacesFoldersThenTemplatesAndCounts) {
    // Maps each listed name to the xolId it was given, so names must be unique within a case.
    // operator[] on an unlisted parent inserts and returns an empty id.
    std::map<std::string, std::string> ids; // name → xolId
    xol::XolGroup root;
    for (const auto& line : GetParam().lines) {
        std::istringstream in(line);
        // Each line has four tokens. Groups use - as their parent and 0 as their format.
        std::string kind, name, parent, format;
        in >> kind >> name >> parent >> format;
        // A parent such as g:G has its two-character prefix stripped, so G is looked up. The bare
        // - is only one character long, so it gives an empty id.
        const std::string parentId = parent.size() > 2 ? ids[parent.substr(2)] : "";
        // rfind with position 0 is a prefix test, so at most one of groupId and folderId receives
        // the parent id and the other stays empty.
        const std::string groupId = parent.rfind("g:", 0) == 0 ? parentId : "";
        const std::string folderId = parent.rfind("f:", 0) == 0 ? parentId : "";
        const auto wide = xol::FromUtf8(name);
        if (kind == "g") {
            auto g = MakeGroup(wide);
            ASSERT_TRUE(xol::InsertGroup(*db, g));
            ids[name] = g.xolId;
            // Only the first group listed becomes the loaded root. Later groups, like H in
            // OtherGroupsStayOut, are inserted but never loaded.
            if (root.xolId.empty()) root = g;
        } else if (kind == "f") {
            auto f = MakeFolder(wide, groupId, folderId);
            ASSERT_TRUE(xol::InsertFolder(*db, f));
            ids[name] = f.xolId;
        } else {
            auto i = MakeImage(wide, groupId, folderId, static_cast<xol::ImageFormat>(std::stoi(format)));
            // Three kinds of image skip InsertImage and are written with raw SQL: format none, any
            // format above 9 (10 and 12 in the cases), and an image whose parent is -.
            if (i.imageFormat == xol::ImageFormat::none || static_cast<int>(i.imageFormat) > 9 || parent == "-") {
                // Rows a valid record cannot describe are written directly.
                xol::Statement s(db->connection(),
                                 "INSERT INTO images (name, xolId, xolVersion, groupId, folderId, width, height, imageFormat) "
                                 "VALUES (?, ?, ?, ?, ?, 64, 64, ?);");
                // The raw row stores the line's UTF-8 name, and the format is bound as the plain
                // number from the line rather than through the enum.
                s.BindText(1, name);
                s.BindText(2, i.xolId);
                s.BindText(3, i.xolVersion);
                s.BindTextOrNull(4, groupId);
                s.BindTextOrNull(5, folderId);
                s.BindInt(6, std::stoi(format));
                // An INSERT that completes returns SQLITE_DONE from Step.
                ASSERT_EQ(s.Step(), SQLITE_DONE);
            } else {
                ASSERT_TRUE(xol::InsertImage(*db, i));
            }
        }
    }
    xol::FormatCounters counters;
    // LoadGroupTree fills counters through the pointer while it builds the tree.
    const auto tree = xol::LoadGroupTree(*db, root, &counters);
    EXPECT_EQ(Shape(tree), GetParam().shape);
    // The summary lists all first, then formats 1 through kImageFormatCount in enum order,
    // skipping zero counts. For ThreeLevels this gives all=4 jpg=1 png=1 webp=2. In
    // FormatTwelveCountsOnlyTowardAll, the format 12 image adds to all but to no named format.
    std::string text = "all=" + std::to_string(counters.all);
    for (int f = 1; f <= static_cast<int>(xol::kImageFormatCount); ++f)
        if (counters.perFormat[f]) text += " " + std::string(xol::FormatName(static_cast<xol::ImageFormat>(f))) + "=" + std::to_string(counters.perFormat[f]);
    EXPECT_EQ(text, GetParam().counters);
}

// The expected shapes show folders ahead of templates at each level, and folders in insertion
// order rather than name order (Z before Y). They also show which numbers the cases use for each
// format: 2 jpg, 3 png, 4 webp, 5 avif, 7 ico, 8 gif, 9 tga, 10 icns.
INSTANTIATE_TEST_SUITE_P(
    Libraries, TreeLoad,
    ::testing::Values(
        TreeCase{"TwoTemplatesInTheGroup", {"g G - 0", "i a g:G 3", "i b g:G 7"}, "G(a.png b.ico)", "all=2 png=1 ico=1"},
        TreeCase{"ThreeLevels",
                 {"g G - 0", "f A g:G 0", "i top g:G 2", "f B f:A 0", "i inA f:A 3", "f C f:B 0", "i inC f:C 4", "i inB f:B 4"},
                 "G(A(B(C(inC.webp) inB.webp) inA.png) top.jpg)", "all=4 jpg=1 png=1 webp=2"},
        TreeCase{"FoldersInRowOrder", {"g G - 0", "f Z g:G 0", "f Y g:G 0", "f X f:Z 0", "f W f:Z 0"}, "G(Z(X W) Y)", "all=0"},
        TreeCase{"FormatTwelveCountsOnlyTowardAll", {"g G - 0", "i odd g:G 12", "i ok g:G 9"}, "G(odd. ok.tga)", "all=2 tga=1"},
        TreeCase{"IcnsCountsUnderItsOwnName", {"g G - 0", "i mac g:G 10", "i web g:G 7"}, "G(mac.icns web.ico)",
                 "all=2 ico=1 icns=1"},
        TreeCase{"OtherGroupsStayOut", {"g G - 0", "g H - 0", "f A g:H 0", "i x f:A 1", "i y g:G 8"}, "G(y.gif)", "all=1 gif=1"},
        TreeCase{"NullParentsAreNotPlaced", {"g G - 0", "i lost - 3", "i here g:G 5"}, "G(here.avif)", "all=1 avif=1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The groups are inserted as beta, Alpha, alpha2 and read back as Alpha, alpha2, beta. Their
// options are empty because MakeGroup sets none.
TEST_F(LibraryTest, GroupsSortCaseInsensitively) {
    for (auto name : {u"beta", u"Alpha", u"alpha2"}) {
        auto g = MakeGroup(name);
        ASSERT_TRUE(xol::InsertGroup(*db, g));
    }
    const auto groups = xol::LoadGroups(*db);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].name, u"Alpha");
    EXPECT_EQ(groups[1].name, u"alpha2");
    EXPECT_EQ(groups[2].name, u"beta");
    EXPECT_TRUE(groups[0].options.empty());
}

// Each folder id contains quote, comment or OR text. Only the group's own top-level image comes
// back, so none of these ids matched a folder or pulled in foreign from the other group.
TEST_F(LibraryTest, QuotesInFolderIdsAreBoundNotPasted) {
    auto g = MakeGroup(u"g");
    ASSERT_TRUE(xol::InsertGroup(*db, g));
    auto mine = MakeImage(u"mine", g.xolId, "");
    ASSERT_TRUE(xol::InsertImage(*db, mine));
    auto other = MakeGroup(u"other");
    ASSERT_TRUE(xol::InsertGroup(*db, other));
    auto foreign = MakeImage(u"foreign", other.xolId, "");
    ASSERT_TRUE(xol::InsertImage(*db, foreign));
    const auto images = xol::LoadGroupImages(*db, g.xolId, {"x' OR '1'='1", "a\"b", "') OR 1=1 --"});
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].name, u"mine");
}

// The name includes a character outside the Basic Multilingual Plane, and the icon bytes include
// NULs. The explicit length 12 keeps the bytes that follow the NULs.
TEST_F(LibraryTest, RowMappingKeepsEveryField) {
    auto g = MakeGroup(u"Grüße \U0001F600");
    g.description = u"desc";
    g.hasDudi = true;
    g.icon = {std::string("\x89PNG\r\n\0\0data", 12), xol::ImageFormat::png};
    g.options = "carried by the group list";
    ASSERT_TRUE(xol::InsertGroup(*db, g));
    // The group list carries the options (an editor saves the listed record back).
    const auto groups = xol::LoadGroups(*db);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0], g);
    const auto row = xol::ReadGroupRow(*db, g.id);
    ASSERT_TRUE(row);
    // The stored options column is compressed. Decompressing the raw row must give back the text
    // that was set on the group.
    const auto options = xol::decompress(row->options);
    ASSERT_TRUE(options.ok());
    EXPECT_EQ(options.bytes, "carried by the group list");

    auto image = MakeImage(u"i", g.xolId, "", xol::ImageFormat::tiff, 100, 200);
    image.fullPath = u"/x/y";
    image.isFullPath = true;
    image.resizeMode = false;
    ASSERT_TRUE(xol::InsertImage(*db, image));
    const auto imageRow = xol::ReadImageRow(*db, image.id);
    ASSERT_TRUE(imageRow);
    // Options are copied over from the original before comparing, so this checks that every other
    // image field survives the row mapping.
    xol::XolImage mapped = *imageRow;
    mapped.options = image.options;
    EXPECT_EQ(mapped, image);
}

// The chain lists folder names from the top folder down and ends with the image's own name.
TEST_F(LibraryTest, FolderChainRunsFromTheTopFolderToTheTemplate) {
    auto g = MakeGroup(u"App");
    ASSERT_TRUE(xol::InsertGroup(*db, g));
    auto windows = MakeFolder(u"Windows", g.xolId, "");
    ASSERT_TRUE(xol::InsertFolder(*db, windows));
    auto large = MakeFolder(u"Large", "", windows.xolId);
    ASSERT_TRUE(xol::InsertFolder(*db, large));
    auto icon = MakeImage(u"dudi", "", large.xolId);
    ASSERT_TRUE(xol::InsertImage(*db, icon));
    auto logo = MakeImage(u"logo", g.xolId, "", xol::ImageFormat::ico);
    ASSERT_TRUE(xol::InsertImage(*db, logo));
    EXPECT_EQ(xol::FolderChain(*db, icon.xolId), (std::vector<std::u16string>{u"Windows", u"Large", u"dudi"}));
    // An image directly under the group has no folders, so its chain is just its own name.
    EXPECT_EQ(xol::FolderChain(*db, logo.xolId), (std::vector<std::u16string>{u"logo"}));
    // Comparing the optional result with a vector passes only when the optional holds a value. So
    // an unknown id yields an engaged empty list, not nullopt.
    EXPECT_EQ(xol::FolderChain(*db, "nosuchid"), (std::vector<std::u16string>{}));
}

// After the update, a and b are each other's parent and neither reaches the group. The checks only
// require that the tree load, the chain walk and the recount all return.
TEST_F(LibraryTest, FolderCyclesEndInsteadOfLooping) {
    auto g = MakeGroup(u"g");
    ASSERT_TRUE(xol::InsertGroup(*db, g));
    auto a = MakeFolder(u"a", g.xolId, "");
    ASSERT_TRUE(xol::InsertFolder(*db, a));
    auto b = MakeFolder(u"b", "", a.xolId);
    ASSERT_TRUE(xol::InsertFolder(*db, b));
    auto image = MakeImage(u"i", "", b.xolId);
    ASSERT_TRUE(xol::InsertImage(*db, image));
    a.folderId = b.xolId; // a crafted file can link a folder below its own child
    ASSERT_TRUE(xol::UpdateFolder(*db, a));
    const auto tree = xol::LoadGroupTree(*db, g);
    EXPECT_TRUE(tree.children.empty() || tree.children.size() == 1);
    EXPECT_TRUE(xol::FolderChain(*db, image.xolId).has_value());
    EXPECT_TRUE(xol::RefreshGroupCount(*db, g.xolId));
}

// AddXolGroup writes the new row id back into g and sends the group list. SelectGroup then loads a
// tree whose root carries the group's xolId.
TEST_F(LibraryTest, ModelKeepsListTreeAndCountersThroughTheListener) {
    RecordingListener listener;
    xol::LibraryModel model(db, &listener);
    auto g = MakeGroup(u"Group");
    ASSERT_TRUE(model.AddXolGroup(g));
    EXPECT_NE(g.id, 0u);
    ASSERT_EQ(listener.lastGroups.size(), 1u);
    ASSERT_TRUE(model.SelectGroup(g.xolId));
    EXPECT_EQ(listener.tree.xolId(), g.xolId);

    auto f = MakeFolder(u"F", g.xolId, "");
    ASSERT_TRUE(model.AddXolFolder(f));
    auto sub = MakeFolder(u"S", "", f.xolId);
    ASSERT_TRUE(model.AddXolFolder(sub));
    auto i1 = MakeImage(u"one", "", sub.xolId);
    ASSERT_TRUE(model.AddXolImage(i1));
    auto i2 = MakeImage(u"two", g.xolId, "");
    ASSERT_TRUE(model.AddXolImage(i2));
    // Two folders and two images give four NodeAdded calls. The last count pair is the group's row
    // id with 2, and that 2 includes the image nested under S.
    EXPECT_EQ(listener.added.size(), 4u);
    ASSERT_FALSE(listener.counts.empty());
    EXPECT_EQ(listener.counts.back(), std::make_pair(g.id, 2u));
    EXPECT_EQ(model.Groups()[0].childrensCount, 2u);

    // Deleting the folder removes the sub-folder's template; the count arrives through the trigger.
    ASSERT_TRUE(model.DeleteXolFolder(f.xolId));
    // Only two remains after the delete, and the model's own group row matches what the listener
    // heard.
    EXPECT_EQ(listener.counts.back(), std::make_pair(g.id, 1u));
    EXPECT_EQ(model.Groups()[0].childrensCount, 1u);

    // Failed preconditions: error toast, nothing stored.
    auto thin = MakeImage(u"thin", g.xolId, "", xol::ImageFormat::png, 3, 64);
    EXPECT_FALSE(model.AddXolImage(thin));
    xol::XolGroup unsaved = MakeGroup(u"x");
    EXPECT_FALSE(model.UpdateXolGroup(unsaved));
    ASSERT_EQ(listener.failures.size(), 2u);
    EXPECT_EQ(listener.failures[0].titleKey, "anErrorOccurred");
    EXPECT_EQ(xol::LoadGroupTree(*db, g).children.size(), 1u);

    // AddXolGroup tests nothing: an empty name is stored.
    xol::XolGroup nameless = MakeGroup(u"");
    EXPECT_TRUE(model.AddXolGroup(nameless));
    // An empty name sorts ahead of Group, so the nameless group comes first in the list.
    EXPECT_EQ(model.Groups()[0].name, u"");
}

TEST_F(LibraryTest, DuplicateGetsNewIdentifiersAndKeepsTheRest) {
    xol::LibraryModel model(db);
    auto g = MakeGroup(u"g");
    ASSERT_TRUE(model.AddXolGroup(g));
    auto image = MakeImage(u"n\U0001F600", g.xolId, "", xol::ImageFormat::webp, 300, 200);
    // The explicit length 4 keeps the leading NUL in the options.
    image.options = std::string("\0opt", 4);
    image.outSideMode = false;
    ASSERT_TRUE(model.AddXolImage(image));
    // The copy gets a fresh xolId, xolVersion and row id. Restoring those three below and
    // comparing shows that every other field, including options and outSideMode, is carried over.
    const auto copy = model.DuplicateXolImage(image, random);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->xolId, image.xolId);
    EXPECT_NE(copy->xolVersion, image.xolVersion);
    EXPECT_NE(copy->id, image.id);
    xol::XolImage same = *copy;
    same.id = image.id;
    same.xolId = image.xolId;
    same.xolVersion = image.xolVersion;
    EXPECT_EQ(same, image);
}

// A delete and a duplicate count the shown group's templates again.
TEST_F(LibraryTest, DeleteAndDuplicateRecountTheShownGroup) {
    RecordingListener listener;
    xol::LibraryModel model(db, &listener);
    auto g = MakeGroup(u"g");
    ASSERT_TRUE(model.AddXolGroup(g));
    auto a = MakeImage(u"a", g.xolId, "", xol::ImageFormat::png);
    auto b = MakeImage(u"b", g.xolId, "", xol::ImageFormat::gif);
    ASSERT_TRUE(model.AddXolImage(a));
    ASSERT_TRUE(model.AddXolImage(b));
    ASSERT_TRUE(model.SelectGroup(g.xolId));
    // Counters follow the selected group: 2 after selection, 3 once the png copy exists, then 2
    // after b is deleted.
    EXPECT_EQ(model.Counters().all, 2);
    ASSERT_TRUE(model.DuplicateXolImage(a, random));
    EXPECT_EQ(model.Counters().of(xol::ImageFormat::png), 2);
    EXPECT_EQ(model.Counters().all, 3);
    // Cleared so that said sees only what the delete reported.
    listener.formats.clear();
    ASSERT_TRUE(model.DeleteXolImage(b.xolId));
    EXPECT_EQ(model.Counters().of(xol::ImageFormat::gif), 0);
    EXPECT_EQ(model.Counters().all, 2);
    // Returns the last count reported under a name, or nullopt if that name never appeared.
    const auto said = [&listener](const std::string& name) {
        std::optional<std::uint16_t> last;
        for (const auto& [n, count] : listener.formats)
            if (n == name) last = count;
        return last;
    };
    EXPECT_EQ(said("gif"), std::optional<std::uint16_t>{0});
    EXPECT_EQ(said("all"), std::optional<std::uint16_t>{2});
}

// Two templates of one name and format in one place would write the same file.
TEST_F(LibraryTest, ImageNameTakenInTheSamePlaceOnly) {
    auto g = MakeGroup(u"g");
    ASSERT_TRUE(xol::InsertGroup(*db, g));
    auto f = MakeFolder(u"f", g.xolId, "");
    ASSERT_TRUE(xol::InsertFolder(*db, f));
    auto top = MakeImage(u"icon", g.xolId, "", xol::ImageFormat::png);
    auto inFolder = MakeImage(u"icon", "", f.xolId, xol::ImageFormat::ico);
    ASSERT_TRUE(xol::InsertImage(*db, top));
    ASSERT_TRUE(xol::InsertImage(*db, inFolder));
    struct Case {
        std::u16string name;
        std::string groupId, folderId;
        xol::ImageFormat format;
        std::string xolId; // empty: a new template
        bool taken;
    };
    // A name is taken only by another template in the same group or folder with the same name and
    // the same format. An edited template's own xolId does not count, the name comparison is
    // case-sensitive (Icon is free), and an unknown folder id finds nothing.
    const Case cases[] = {
        {u"icon", g.xolId, "", xol::ImageFormat::png, "", true},
        {u"icon", g.xolId, "", xol::ImageFormat::png, top.xolId, false}, // itself, edited
        {u"icon", g.xolId, "", xol::ImageFormat::ico, "", false},        // another extension
        {u"Icon", g.xolId, "", xol::ImageFormat::png, "", false},        // another file name
        {u"icon", "", f.xolId, xol::ImageFormat::ico, "", true},
        {u"icon", "", f.xolId, xol::ImageFormat::png, "", false},
        {u"icon", "", "other", xol::ImageFormat::ico, "", false},
    };
    for (const Case& c : cases) {
        xol::XolImage candidate = MakeImage(c.name, c.groupId, c.folderId, c.format);
        // Overwriting xolId with the case's value makes an empty id stand for a new template, and
        // top.xolId stand for the record being edited.
        candidate.xolId = c.xolId;
        // The result is compared as an engaged optional, so a failed query also fails the case.
        EXPECT_EQ(xol::ImageNameTaken(*db, candidate), std::optional<bool>{c.taken}) << xol::ToUtf8(c.name);
    }
}

TEST_F(LibraryTest, FormatCounterUpkeep) {
    RecordingListener listener;
    xol::LibraryModel model(db, &listener);
    auto g = MakeGroup(u"g");
    ASSERT_TRUE(model.AddXolGroup(g));
    ASSERT_TRUE(model.SelectGroup(g.xolId));
    listener.formats.clear();
    // Each call moves one template from its old format to its new one. none to png reports png 1
    // and all 1. png to ico reports png 0 and ico 1 but no all, since the total is unchanged. gif
    // to none leaves gif at 0 rather than going below zero, and reports no all.
    model.UpdateImageFormatCountUi(xol::ImageFormat::none, xol::ImageFormat::png);
    model.UpdateImageFormatCountUi(xol::ImageFormat::png, xol::ImageFormat::ico);
    model.UpdateImageFormatCountUi(xol::ImageFormat::gif, xol::ImageFormat::none); // already 0: stays 0
    const std::vector<std::pair<std::string, std::uint16_t>> expected{
        {"png", 1}, {"all", 1}, {"png", 0}, {"ico", 1}, {"gif", 0}};
    EXPECT_EQ(listener.formats, expected);
}

} // namespace
