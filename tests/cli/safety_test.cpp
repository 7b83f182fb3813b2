// Hostile inputs through the command line, each fixture made here: crafted export files (an
// options bomb, a cycle of folders, ids listed twice, folders too deep, ids that are not UTF-8),
// hostile set files, names that would hide or garble files, values of megabytes, and what a
// killed run leaves behind. Every refusal names its file and its reason in a bounded line.
#include "cli_runner.h"
#include "export_builder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <algorithm>

namespace xol::clitest {
namespace {

using nlohmann::json;
using Kind = CraftedRecord::Kind;

// Builds a group record whose id comes from CraftedId of the stem and whose version id comes from
// CraftedId("v1"). The name is what the command line looks the group up by: Group("gA", "A") is
// later reached as `tree A`.
CraftedRecord Group(const std::string& stem, const std::string& name) {
    return {Kind::Group, name, CraftedId(stem), CraftedId("v1"), "", "", "", 3, 16, 16};
}
// An empty group or parent stays empty instead of going through CraftedId, so Folder("f1", "gA",
// "") sits at the top of group A and Folder("f2", "", "f1") hangs below f1.
CraftedRecord Folder(const std::string& stem, const std::string& group, const std::string& parent) {
    return {Kind::Folder, stem, CraftedId(stem), CraftedId("v1"), group.empty() ? "" : CraftedId(group),
            parent.empty() ? "" : CraftedId(parent), "", 3, 16, 16};
}
// Same shape as Folder but of Kind::Template. The base places i1 by its parent folder and i0
// straight under group gB.
CraftedRecord Template(const std::string& stem, const std::string& group, const std::string& parent) {
    return {Kind::Template, stem, CraftedId(stem), CraftedId("v1"), group.empty() ? "" : CraftedId(group),
            parent.empty() ? "" : CraftedId(parent), "", 3, 16, 16};
}
// Returns a copy with version id CraftedId("v2"), so the import sees a new version of an id the
// library already holds, not a fresh record.
CraftedRecord NewVersion(CraftedRecord record) {
    record.xolVersion = CraftedId("v2");
    return record;
}

// Owns one CliSandbox per test, so every test starts from an empty library.
class Safety : public testing::Test {
protected:
    // Writes the crafted export under `name` inside the sandbox and imports it. That file name is
    // what the refusal messages are expected to quote.
    RunResult ImportFile(const std::string& name, const std::vector<CraftedRecord>& records) {
        const auto path = box.Path(name);
        WriteText(path, CraftExport(records));
        return box.Run({"import", path.string()});
    }

    // The library: A ─ f1 ─ f2 ─ i1, and B ─ i0.
    void ImportBase() {
        // Records are listed parents first (groups, then f1, f2, i1), so each record's group or
        // folder appears earlier in the file.
        const RunResult run = ImportFile("base.xolDudi", {Group("gA", "A"), Group("gB", "B"), Folder("f1", "gA", ""),
                                                          Folder("f2", "", "f1"), Template("i1", "", "f2"),
                                                          Template("i0", "gB", "")});
        // The base must import with 0, or the later tree checks would measure a library that never
        // existed.
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }

    // Parses stdout even when the exit code check fails, so a broken run shows up as a parse error
    // or a failed expectation.
    json Tree(const std::string& group) {
        const RunResult run = box.Run({"tree", group, "--json"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return json::parse(run.out);
    }

    CliSandbox box;
};

// ---- imports ---------------------------------------------------------------------------------

struct RefusalCase {
    const char* name;
    // A function pointer, not a vector, so large payloads such as the 64 MiB option text are built
    // only while their own case runs.
    std::vector<CraftedRecord> (*file)(); // made when the case runs
    const char* reason;
};

class ImportRefusals : public Safety, public testing::WithParamInterface<RefusalCase> {};

// The records that cannot be kept are refused and named by reason; the import ends with 1 and
// says so; the trees stay whole (A shows i1 and counts 1, B shows i0).
TEST_P(ImportRefusals, EndWithOneAndLeaveTheTreesWhole) {
    // The base library is in place first, so every refusal is measured against existing data that
    // must survive it.
    ImportBase();
    const RunResult run = ImportFile("crafted.xolDudi", GetParam().file());
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find(GetParam().reason), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("refused"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("crafted.xolDudi"), std::string::npos) << run.err;
    // Three levels of children (f1, f2, then i1) lead to i1, so any crafted move that took effect
    // would break this path.
    const json a = Tree("A");
    EXPECT_EQ(a.at("templates"), 1);
    EXPECT_EQ(a.at("children").at(0).at("children").at(0).at("children").at(0).at("name"), "i1");
    EXPECT_EQ(Tree("B").at("children").at(0).at("name"), "i0");
    // The library must still list its groups after a refused import.
    EXPECT_EQ(box.Run({"groups", "--json"}).exitCode, 0);
}

std::vector<CraftedRecord> OptionBomb() {
    auto group = Group("gO", "O");
    // The inline note gives the stored form at about 64 KiB, while the options it holds come to 64
    // MiB, far past the 64 KiB limit the reason names.
    group.options = StoredOptions("{\"comment\":\"" + std::string(64u * 1024u * 1024u, 'a') + "\"}"); // 64 MiB in ~64 KiB
    return {group, Template("io", "gO", "")};
}

// Nests `depth` folders fd1…fdN under group D and puts template "deep" in the innermost. For
// example, depth 3 gives D/fd1/fd2/fd3/deep.
std::vector<CraftedRecord> DeepChain(int depth) {
    std::vector<CraftedRecord> records{Group("gD", "D")};
    std::string parent;
    for (int d = 1; d <= depth; ++d) {
        const std::string stem = "fd" + std::to_string(d);
        // Only fd1 names the group. Every later folder names just its parent, the same way f2 does
        // in the base.
        records.push_back(Folder(stem, parent.empty() ? "gD" : "", parent));
        parent = stem;
    }
    records.push_back(Template("deep", "", parent));
    return records;
}

// A new version of an existing folder with its group and parent replaced. An empty string means
// none.
CraftedRecord Moved(const CraftedRecord& folder, const std::string& group, const std::string& parent) {
    auto moved = NewVersion(folder);
    moved.groupId = group.empty() ? "" : CraftedId(group);
    moved.folderId = parent.empty() ? "" : CraftedId(parent);
    return moved;
}

// f1 named as its own parent is the smallest cycle.
std::vector<CraftedRecord> OwnParent() { return {Moved(Folder("f1", "gA", ""), "", "f1")}; }
// f2 already lies under f1 in the base, so moving f1 under f2 closes a two-folder cycle.
std::vector<CraftedRecord> ChildOfItsChild() { return {Moved(Folder("f1", "gA", ""), "", "f2")}; }
// f2 keeps parent f1 and also gets group gB. The refusal reason counts that as two parents.
std::vector<CraftedRecord> GroupAndParent() { return {Moved(Folder("f2", "", "f1"), "gB", "f1")}; }
// i0 keeps group gB and also gets folder f2, so the template has two parents.
std::vector<CraftedRecord> TemplateInTwoGroups() {
    auto t = NewVersion(Template("i0", "gB", ""));
    t.folderId = CraftedId("f2");
    return {t};
}
// 40 levels is past the 32-level limit. DeepChain(32) imports with 0 in
// FolderAddStopsAtTheDepthLimit.
std::vector<CraftedRecord> FoldersTooDeep() { return DeepChain(40); }
std::vector<CraftedRecord> IdNotUtf8() {
    auto g = Group("gU", "U");
    // Two high bytes are appended to the stem before CraftedId. The expected reason is an id that
    // is not valid UTF-8.
    g.xolId = CraftedId(std::string("gU\xff\xfe"));
    return {g};
}
std::vector<CraftedRecord> UnknownFormat() {
    auto t = Template("i9", "gB", "");
    // 250 is a format value the import must treat as unknown.
    t.format = 250;
    return {t};
}

// The last lambda turns each case's name into the test name. Every reason must appear verbatim on
// stderr, next to "refused" and the file name.
INSTANTIATE_TEST_SUITE_P(Table, ImportRefusals,
                         testing::Values(RefusalCase{"OptionBomb", OptionBomb, "group with options larger than 64 KiB"},
                                         RefusalCase{"OwnParent", OwnParent, "folder in a cycle of folders"},
                                         RefusalCase{"ChildOfItsChild", ChildOfItsChild, "folder in a cycle of folders"},
                                         RefusalCase{"GroupAndParent", GroupAndParent, "folder with two parents"},
                                         RefusalCase{"TemplateInTwoGroups", TemplateInTwoGroups, "template with two parents"},
                                         RefusalCase{"FoldersTooDeep", FoldersTooDeep, "folder deeper than 32 levels"},
                                         RefusalCase{"IdNotUtf8", IdNotUtf8, "group with an id that is not valid UTF-8"},
                                         RefusalCase{"UnknownFormat", UnknownFormat, "template with an unknown format"}),
                         [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// A listed-twice id rejects the whole file. Group E is valid on its own, yet it is not written
// either.
TEST_F(Safety, IdsListedTwiceAreNamedAndNothingIsImported) {
    ImportBase();
    const RunResult run =
        ImportFile("twice.xolDudi", {Group("gE", "E"), Template("idup", "gE", ""), Template("idup", "gE", "")});
    EXPECT_EQ(run.exitCode, 1);
    // The message quotes the id as CraftedId made it, not the stem "idup".
    EXPECT_NE(run.err.find("'" + CraftedId("idup") + "'"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("twice"), std::string::npos) << run.err;
    EXPECT_EQ(box.Run({"tree", "E"}).exitCode, 2); // nothing was written
}

// A file of the right shape imports with 0; a folder made with `folder add` respects the depth
// the import does.
TEST_F(Safety, FolderAddStopsAtTheDepthLimit) {
    // 32 levels import with 0. The loop then builds the path of the 31st folder, D/fd1/…/fd31.
    ASSERT_EQ(ImportFile("deep.xolDudi", DeepChain(32)).exitCode, 0);
    const json tree = Tree("D");
    EXPECT_EQ(tree.at("templates"), 1);
    std::string path = "D";
    for (int d = 1; d <= 31; ++d) path += "/fd" + std::to_string(d);
    // Adding "ok" below fd31 makes a folder at level 32, the deepest allowed.
    EXPECT_EQ(box.Run({"folder", "add", path, "ok"}).exitCode, 0);
    // "tooDeep" below fd32 would be level 33, so `folder add` ends with 2 and names the same limit
    // the import uses.
    const RunResult refused = box.Run({"folder", "add", path + "/fd32", "tooDeep"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("folders nest at most 32 deep"), std::string::npos) << refused.err;
}

// ---- writes ----------------------------------------------------------------------------------

// What a killed export or set-file write leaves (a hidden ".NAME.DIGITS.part") goes with the next
// write into that folder; the old set file is replaced whole.
TEST_F(Safety, AKilledRunsHiddenFilesGoWithTheNextWrite) {
    ImportBase();
    std::filesystem::create_directory(box.Path("out"));
    // Leftovers named .NAME.DIGITS.part for both kinds of write, next to an old set file that must
    // be replaced whole.
    WriteText(box.Path("out/.all.xolDudi.3724271759.part"), "half an export");
    WriteText(box.Path("out/.set.json.12.part"), "half a set file");
    WriteText(box.Path("out/set.json"), "the old set file");
    ASSERT_EQ(box.Run({"export", "--all", "-o", box.Path("out/all.xolDudi").string()}).exitCode, 0);
    // The export removed its own leftover in the same folder.
    EXPECT_FALSE(std::filesystem::exists(box.Path("out/.all.xolDudi.3724271759.part")));
    const RunResult set = box.Run({"group", "export-set", "A", "-o", box.Path("out/set.json").string()});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    // The set file now holds the new content rather than the old text.
    EXPECT_NE(ReadFile(box.Path("out/set.json")).find("\"templates\""), std::string::npos);
    std::vector<std::string> names;
    // The sorted listing must hold exactly the two outputs. This shows the set file's leftover
    // went too.
    for (const auto& entry : std::filesystem::directory_iterator(box.Path("out"))) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"all.xolDudi", "set.json"}));
}

// ---- set files -------------------------------------------------------------------------------

struct HostileSetCase {
    const char* name;
    const char* file;     // "{dir}/…" written by the test, or a path as it is
    std::string (*text)(); // made when the case runs
    // Text that must appear in the single error line.
    const char* says;
};

class HostileSets : public Safety, public testing::WithParamInterface<HostileSetCase> {};

TEST_P(HostileSets, AreRefusedWithTwoAndOneBoundedLine) {
    // A real source is given, so only the set file can cause the refusal.
    WriteSvg(box.Path("logo.svg"), 32, 32);
    std::string file = GetParam().file;
    // Only names starting "{dir}/" are written, and substr(6) drops that six-character prefix.
    // Others, such as /dev/zero, are passed as given, and text() is never called for them.
    if (file.rfind("{dir}/", 0) == 0) {
        file = box.Path(file.substr(6)).string();
        WriteText(file, GetParam().text());
    }
    // Both commands that read set files must refuse in the same way.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"generate", "--set", file, box.Path("logo.svg").string(), box.Path("out").string()},
          std::vector<std::string>{"group", "add", "G", "--from-set", file}}) {
        const RunResult run = box.Run(command);
        EXPECT_EQ(run.exitCode, 2) << command[0] << ": " << run.err;
        EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(file), std::string::npos) << run.err;
        // The error stays under 800 bytes and on one line, even for inputs of 10 MiB or 120000
        // bytes.
        EXPECT_LT(run.err.size(), 800u);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
    }
    // Neither command created the output folder.
    EXPECT_FALSE(std::filesystem::exists(box.Path("out")));
}

// The opening of a valid entry, left open so each case appends a background key and the closing.
const char* const kEntry = R"([{"name": "a", "format": "png", "width": 16, "height": 16, )";

std::string NestedBrackets() {
    // 100000 '[' followed by 100000 ']' as the background value is balanced, yet nests far past 32
    // levels.
    return kEntry + std::string("\"background\": ") + std::string(100000, '[') + std::string(100000, ']') + "}]";
}
// 10 << 20 is 10 MiB of 'a' in a string that never closes. The refusal names the 4 MiB size limit.
std::string TenMegabytesUnclosed() { return "[{\"name\": \"" + std::string(10 << 20, 'a'); }
// The /dev/zero case writes nothing, so its text is empty.
std::string Nothing() { return {}; }
// Well-formed JSON whose background is 120000 bytes. The message gives that length rather than the
// value.
std::string HugeValue() { return kEntry + std::string("\"background\": \"") + std::string(120000, 'x') + "\"}]"; }

INSTANTIATE_TEST_SUITE_P(
    Table, HostileSets,
    testing::Values(HostileSetCase{"NestedBrackets", "{dir}/nested.json", NestedBrackets, "nest deeper than 32 levels"},
                    HostileSetCase{"TenMegabytesUnclosed", "{dir}/unclosed.json", TenMegabytesUnclosed, "larger than 4 MiB"},
                    HostileSetCase{"EndlessDevice", "/dev/zero", Nothing, "not a regular file"},
                    HostileSetCase{"HugeValue", "{dir}/value.json", HugeValue, "(120000 bytes) is not accepted"}),
    [](const testing::TestParamInfo<HostileSetCase>& info) { return std::string(info.param.name); });

// ---- names -----------------------------------------------------------------------------------

struct NameCase {
    const char* label;
    std::string typed;
    std::string stored;
};

class TypedNames : public Safety, public testing::WithParamInterface<NameCase> {};

TEST_P(TypedNames, AreStoredClean) {
    // Each case runs in a fresh sandbox, so the one group added is the only one listed.
    const RunResult run = box.Run({"group", "add", GetParam().typed});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json groups = json::parse(box.Run({"groups", "--json"}).out);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].at("name"), GetParam().stored);
}

// EmojiAtTheCut keeps only the 24 'a', so the trailing four-byte sequence is dropped whole, not
// split. The other cases keep just the visible letters, and leading dots are stripped however many
// there are.
INSTANTIATE_TEST_SUITE_P(
    Table, TypedNames,
    testing::Values(NameCase{"EmojiAtTheCut", std::string(24, 'a') + "\xF0\x9F\x98\x80", std::string(24, 'a')},
                    NameCase{"NonCharacters", "ab\xEF\xBF\xBE" "cd\xEF\xBF\xBF\xEF\xB7\x90", "abcd"},
                    NameCase{"BidiOverride", "\xE2\x80\xAE" "evil", "evil"},
                    NameCase{"ZeroWidthAndByteOrderMark", "\xEF\xBB\xBFzero\xE2\x80\x8Bwidth", "zerowidth"},
                    NameCase{"LeadingDot", ".hidden", "hidden"}, NameCase{"LeadingDots", "..x", "x"}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

// ---- messages --------------------------------------------------------------------------------

TEST_F(Safety, AHugeBadValueIsQuotedShort) {
    // A group for the template to go into.
    ASSERT_EQ(box.Run({"group", "add", "G"}).exitCode, 0);
    const RunResult run =
        box.Run({"template", "add", "G", "t", "--format", "png", "--size", "16x16", "--background", std::string(120000, 'x')});
    EXPECT_EQ(run.exitCode, 2);
    // The error stays under 600 bytes and gives the value's length instead of the value.
    EXPECT_LT(run.err.size(), 600u);
    EXPECT_NE(run.err.find("(120000 bytes)"), std::string::npos) << run.err;
}

} // namespace
} // namespace xol::clitest
