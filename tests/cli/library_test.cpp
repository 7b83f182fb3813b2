// The library-backed commands driven as a user would: create → generate → export → import into
// a second data folder → generate again, every exit code, and the one-line refusals.
#include "cli_runner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace xol::clitest {
namespace {

using nlohmann::json;

// App: logo.ico (256) at the top, Windows/banner.jpg (40x20, crop), Windows/Large/icon.png (32).
void BuildApp(const CliSandbox& box) {
    // The steps run in order, so each parent exists before a child names it. Every successful add
    // prints only the new record's 23-character xolId and a newline, which makes 24 bytes.
    const std::vector<std::vector<std::string>> steps{
        {"group", "add", "App", "--description", "test group"},
        {"template", "add", "App", "logo", "--format", "ico", "--size", "256x256"},
        {"folder", "add", "App", "Windows"},
        {"template", "add", "App/Windows", "banner", "--format", "jpg", "--size", "40x20", "--crop"},
        {"folder", "add", "App/Windows", "Large"},
        {"template", "add", "App/Windows/Large", "icon", "--format", "png", "--size", "32x32"}};
    for (const auto& step : steps) {
        const RunResult run = box.Run(step);
        ASSERT_EQ(run.exitCode, 0) << step[0] << " " << step[1] << ": " << run.err;
        ASSERT_EQ(run.out.size(), 24u) << run.out; // the new record's xolId and a newline
    }
}

// Counts newline characters: "a\nb\n" gives 2, "" gives 0, and text without a final newline counts
// one line fewer.
std::size_t Lines(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

TEST(LibraryCycle, CreateGenerateExportImportIntoSecondFolderGenerateAgain) {
    CliSandbox box;
    WriteSvg(box.Path("logo.svg"), 64, 48);
    BuildApp(box);

    const RunResult tree = box.Run({"tree", "App", "--json"});
    ASSERT_EQ(tree.exitCode, 0) << tree.err;
    // Kept as a whole, so the tree of the imported copy can be compared to it below.
    const json original = json::parse(tree.out);
    EXPECT_EQ(original.at("templates"), 3);
    // In the tree the folder Windows comes before the template logo.
    EXPECT_EQ(original.at("children").at(0).at("name"), "Windows");
    EXPECT_EQ(original.at("children").at(1).at("format"), "ico");

    // The output paths mirror the group and folder tree under out1/App.
    const RunResult first = box.Run({"generate", "App", box.Path("logo.svg").string(), box.Path("out1").string()});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.out.find("3 of 3"), std::string::npos) << first.out;
    EXPECT_EQ(PngSize(ReadFile(box.Path("out1/App/Windows/Large/icon.png"))), std::make_pair(32, 32));
    EXPECT_EQ(ReadFile(box.Path("out1/App/logo.ico")).substr(0, 4), std::string("\0\0\1\0", 4));
    EXPECT_EQ(ReadFile(box.Path("out1/App/Windows/banner.jpg")).substr(0, 3), "\xFF\xD8\xFF");

    const auto file = box.Path("app.xolDudi");
    const RunResult exported = box.Run({"export", "App", "-o", file.string()});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    // The exact text confirms the counts 1, 2 and 3 and that the given name keeps its extension.
    EXPECT_EQ(exported.out, "Success: Saved as app.xolDudi\nexported 1 group, 2 folders and 3 templates to '" + file.string() + "'\n");
    ASSERT_TRUE(std::filesystem::exists(file));

    const std::string second = box.Path("second").string();
    // --data-dir before the command name points this run at a second library, taking the place of
    // the data folder Run sets in the environment.
    const RunResult imported = box.Run({"--data-dir", second, "import", file.string()});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(imported.out, "Success\n"
                            "groups: 1 inserted, 0 updated, 0 unchanged, 0 refused, 0 renamed\n"
                            "folders: 2 inserted, 0 updated, 0 unchanged, 0 refused, 0 renamed\n"
                            "templates: 3 inserted, 0 updated, 0 unchanged, 0 refused, 0 renamed\n");
    const RunResult copy = box.Run({"--data-dir", second, "tree", "App", "--json"});
    ASSERT_EQ(copy.exitCode, 0) << copy.err;
    // An identical tree shows that the import recreated the same names, formats, sizes and order.
    EXPECT_EQ(json::parse(copy.out), original);

    const RunResult again = box.Run({"--data-dir", second, "generate", "App", box.Path("logo.svg").string(), box.Path("out2").string()});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    // Byte-equal outputs from the two libraries show that the imported templates carry every
    // setting that affects generation.
    for (const char* relative : {"App/Windows/Large/icon.png", "App/logo.ico", "App/Windows/banner.jpg"}) {
        EXPECT_EQ(ReadFile(box.Path(std::string("out2/") + relative)), ReadFile(box.Path(std::string("out1/") + relative)))
            << relative;
    }

    // Importing the same file again still exits 0, with a warning on standard error.
    const RunResult twice = box.Run({"--data-dir", second, "import", file.string()});
    EXPECT_EQ(twice.exitCode, 0) << twice.err;
    EXPECT_NE(twice.err.find("identical"), std::string::npos) << twice.err;
}

// Refusals of the library-backed commands: exit 2, one clear line, nothing changed. One table
// over one library (none of the cases changes it), so the library is built once.
using Case = std::pair<std::vector<std::string>, std::string>;
// Each case gives a command and a part of the expected message. {src}, {out} and paths starting
// with {dir}/ are replaced inside the sandbox by the test. The limits in the messages are 256 for
// ico, 1024 for icns, 14000 for webp, 24576 for png, and a smallest side of 4.
const std::vector<Case> kRefusals{
    {{"tree", "Nope"}, "unknown group 'Nope'"},
    {{"generate", "Nope", "{src}", "{out}"}, "unknown group 'Nope'"},
    {{"export", "Nope", "-o", "{dir}/x.xolDudi"}, "unknown group 'Nope'"},
    {{"group", "rm", "Nope"}, "unknown group"},
    {{"group", "add", ":: ::"}, "empty once cleaned"},
    {{"group", "rename", "App", "  "}, "empty once cleaned"},
    {{"template", "add", "App/Nope", "x", "--format", "png", "--size", "8x8"}, "no folder or template 'Nope' in 'App'"},
    {{"template", "add", "App", "x", "--format", "ico", "--size", "300x300"}, "largest side 256 for ico"},
    {{"template", "add", "App", "x", "--format", "webp", "--size", "15000x10"}, "largest side 14000 for webp"},
    {{"template", "add", "App", "x", "--format", "png", "--size", "3x8"}, "smallest side 4"},
    {{"template", "add", "App", "x", "--format", "png", "--size", "70000x8"}, "width 70000 is above the largest side 24576 for png"},
    {{"template", "add", "App", "x", "--format", "icns", "--size", "2048x2048"}, "largest side 1024 for icns"},
    {{"template", "edit", "App/Windows/Large/icon", "--format", "ico", "--size", "512x512"}, "largest side 256 for ico"},
    {{"template", "edit", "App/logo", "--format", "png", "--size", "8x99999"}, "height 99999 is above the largest side 24576 for png"},
    {{"template", "add", "App", "x", "--format", "png", "--size", "8by8"}, "size '8by8'"},
    {{"template", "add", "App", "..", "--format", "png", "--size", "8x8"}, "cannot be used as a file name"},
    {{"template", "add", "App", "logo", "--format", "ico", "--size", "16x16"}, "already holds a template 'logo.ico'"},
    {{"template", "add", "App/logo", "x", "--format", "png", "--size", "8x8"}, "is a template"},
    {{"folder", "add", "App", "Windows"}, "already holds a folder 'Windows'"},
    {{"folder", "rm", "App/logo"}, "is not a folder"},
    {{"template", "rm", "App/Windows"}, "is not a template"},
    {{"template", "dup", "App/Windows/nothing"}, "no folder or template 'nothing'"},
    {{"generate", "App", "{dir}/missing.svg", "{out}"}, "cannot read source"},
    {{"generate", "App", "{src}", "{out}", "--only", "App/Nope"}, "--only"},
    {{"generate", "App", "{src}", "{out}", "--only", "Other/x"}, "not inside group 'App'"},
    {{"import", "{dir}/junk.xolDudi"}, "import of"},
    {{"import", "{dir}/short.xolDudi"}, "too short"},
    {{"export", "App", "-o", "{dir}/missing/x.xolDudi"}, "no folder"},
    {{"--lang", "xx-XX", "groups"}, "unknown language 'xx-XX'"},
};

TEST(LibraryRefusals, ExitTwoWithOneClearLineAndChangeNothing) {
    CliSandbox box;
    WriteSvg(box.Path("logo.svg"), 64, 48);
    // This file is 3000 repeated bytes, unlike the 3-byte one below, and is expected to get past
    // the "too short" refusal and fail as an import instead.
    WriteText(box.Path("junk.xolDudi"), std::string(3000, '\x5A'));
    WriteText(box.Path("short.xolDudi"), "abc");
    BuildApp(box);
    // A snapshot of the library, compared once every case has run.
    const std::string before = box.Run({"tree", "App", "--json"}).out;
    for (const auto& [command, says] : kRefusals) {
        std::vector<std::string> args = command;
        std::string label;
        for (auto& arg : args) {
            // The label is built from each argument before substitution, so the trace shows the
            // placeholders and not the sandbox's changing paths.
            label += arg + " ";
            if (arg == "{src}") arg = box.Path("logo.svg").string();
            if (arg == "{out}") arg = box.Path("out").string();
            // rfind with position 0 tests for the prefix, and substr(6) drops "{dir}/".
            if (arg.rfind("{dir}/", 0) == 0) arg = box.Path(arg.substr(6)).string();
        }
        SCOPED_TRACE(label);
        const RunResult run = box.Run(args);
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_EQ(Lines(run.err), 1u) << run.err;
        // The single error line must start with the program's name prefix.
        EXPECT_EQ(run.err.rfind("xolDudi-cli: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(says), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
        // This is checked after every case, so the trace names the first command that left output.
        EXPECT_FALSE(std::filesystem::exists(box.Path("out/App")));
    }
    EXPECT_EQ(box.Run({"tree", "App", "--json"}).out, before);
    // Still one group: "group add ':: ::'" was refused and no group Nope appeared.
    EXPECT_EQ(json::parse(box.Run({"groups", "--json"}).out).size(), 1u);
}

TEST(LibraryExitCodes, SomeOutputsNotWrittenIsOne) {
    CliSandbox box;
    WriteSvg(box.Path("logo.svg"), 64, 48);
    BuildApp(box);
    // A folder at logo.ico's path makes only that output fail while the other two succeed, which
    // gives exit 1 rather than 2.
    std::filesystem::create_directories(box.Path("out/App/logo.ico")); // a folder where the file goes
    const RunResult run = box.Run({"generate", "App", box.Path("logo.svg").string(), box.Path("out").string(), "--json"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // One line per file not written, with its reason, then the count.
    EXPECT_EQ(Lines(run.err), 2u) << run.err;
    EXPECT_NE(run.err.find("logo.ico' was not written: Error : "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("1 of 3 outputs were not written"), std::string::npos) << run.err;
    const json report = json::parse(run.out);
    EXPECT_EQ(report.at("total"), 3);
    EXPECT_EQ(report.at("succeeded"), 2);
    const auto& outputs = report.at("outputs");
    EXPECT_EQ(std::count_if(outputs.begin(), outputs.end(), [](const json& o) { return o.at("success") == false; }), 1);
}

// A generation that stops early, or writes nothing into a folder, takes the folders it made
// and left empty away again; folders that were there or hold something stay.
TEST(LibraryGenerate, NoEmptyFoldersAreLeftBehind) {
    CliSandbox box;
    WriteSvg(box.Path("logo.svg"), 64, 48);
    const std::string src = box.Path("logo.svg").string();
    // Empty has no templates. App has outputs at two depths. Big holds a 512x512 template set to
    // refuse upscaling.
    for (const auto& step : std::vector<std::vector<std::string>>{
             {"group", "add", "Empty"},
             {"group", "add", "App"},
             {"folder", "add", "App", "A"},
             {"template", "add", "App/A", "a", "--format", "png", "--size", "16x16"},
             {"folder", "add", "App", "B"},
             {"folder", "add", "App/B", "C"},
             {"template", "add", "App/B/C", "c", "--format", "png", "--size", "16x16"},
             {"group", "add", "Big"},
             {"folder", "add", "Big", "F"},
             {"template", "add", "Big/F", "huge", "--format", "png", "--size", "512x512", "--upscale", "refuse"}})
        ASSERT_EQ(box.Run(step).exitCode, 0) << step[0] << " " << step[1];

    // Nothing to generate: the output folder named on the command line is not left either.
    const RunResult empty = box.Run({"generate", "Empty", src, box.Path("new/out").string()});
    EXPECT_EQ(empty.exitCode, 2) << empty.err;
    // Not even "new", the parent of the named output folder, is left behind.
    EXPECT_FALSE(std::filesystem::exists(box.Path("new")));

    // App/A is made, then App/B/C cannot be (a file is in the way): A goes again.
    std::filesystem::create_directories(box.Path("out/App"));
    // A file named B blocks the folder App/B. The file itself must come through unchanged.
    WriteText(box.Path("out/App/B"), "in the way");
    const RunResult blocked = box.Run({"generate", "App", src, box.Path("out").string()});
    EXPECT_EQ(blocked.exitCode, 2) << blocked.err;
    EXPECT_FALSE(std::filesystem::exists(box.Path("out/App/A")));
    EXPECT_EQ(ReadFile(box.Path("out/App/B")), "in the way");

    // Every output refused (the raster source is smaller than asked): no folder of the run stays.
    WriteBmp(box.Path("small.bmp"), 40, 20);
    const RunResult refused = box.Run({"generate", "Big", box.Path("small.bmp").string(), box.Path("big").string()});
    EXPECT_EQ(refused.exitCode, 1) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(box.Path("big")));
}

TEST(LibraryExitCodes, DamagedRecordStopsTheImportWithOne) {
    CliSandbox box;
    BuildApp(box);
    const auto file = box.Path("app.xolDudi");
    ASSERT_EQ(box.Run({"export", "--all", "-o", file.string()}).exitCode, 0);
    {
        // The first record blob (the group) starts the file: break its zlib stream.
        std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
        // Writing from offset 2 leaves the 2-byte zlib header in place and breaks the stream data
        // that follows it.
        stream.seekp(2);
        stream.write("\xFF\xFF\xFF\xFF\xFF\xFF", 6);
    }
    const RunResult run = box.Run({"--data-dir", box.Path("second").string(), "import", file.string()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(Lines(run.err), 1u) << run.err;
    EXPECT_NE(run.err.find("stopped"), std::string::npos) << run.err;
}

// --only takes a path with the group in front or one inside the group, folders tick what they hold.
struct OnlyCase {
    // Each entry becomes its own --only argument.
    std::vector<std::string> only;
    // Sorted relative paths. Byte order puts upper case first, so "Windows/..." sorts before
    // "logo.ico".
    std::vector<std::string> written; // below out/App
};
class OnlyPaths : public testing::TestWithParam<OnlyCase> {};

TEST_P(OnlyPaths, GenerateWritesTheNamedTemplatesOnly) {
    CliSandbox box;
    WriteSvg(box.Path("logo.svg"), 64, 48);
    BuildApp(box);
    std::vector<std::string> args{"generate", "App", box.Path("logo.svg").string(), box.Path("out").string()};
    for (const auto& path : GetParam().only) {
        args.push_back("--only");
        args.push_back(path);
    }
    const RunResult run = box.Run(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(box.Path("out/App")))
        if (entry.is_regular_file()) written.push_back(std::filesystem::relative(entry.path(), box.Path("out/App")).string());
    // Directory iteration order is unspecified, so the list is sorted before the comparison.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, OnlyPaths,
    testing::Values(OnlyCase{{"App/Windows/Large/icon"}, {"Windows/Large/icon.png"}},
                    OnlyCase{{"Windows/Large/icon"}, {"Windows/Large/icon.png"}},
                    OnlyCase{{"Windows/Large/icon.png"}, {"Windows/Large/icon.png"}},
                    OnlyCase{{"logo.ico", "Windows/banner"}, {"Windows/banner.jpg", "logo.ico"}},
                    OnlyCase{{"Windows"}, {"Windows/Large/icon.png", "Windows/banner.jpg"}},
                    OnlyCase{{"App"}, {"Windows/Large/icon.png", "Windows/banner.jpg", "logo.ico"}}));

// --json: one object on standard output and nothing else there; a second import counts every
// record as unchanged; an edited template comes back as one update.
TEST(LibraryExchange, ExportAndImportReportTheRecordsByKindAsJson) {
    CliSandbox box;
    BuildApp(box);
    const auto file = box.Path("app.xolDudi");
    const RunResult exported = box.Run({"export", "App", "-o", file.string(), "--json"});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    // Exactly one line shows that the JSON object is the only thing on standard output.
    EXPECT_EQ(Lines(exported.out), 1u) << exported.out;
    EXPECT_EQ(json::parse(exported.out),
              (json{{"file", file.string()}, {"groups", 1}, {"folders", 2}, {"templates", 3}}));

    const std::string second = box.Path("second").string();
    // refused and renamed are 0 in every import of this test.
    const auto counts = [](int inserted, int updated, int unchanged) {
        return json{{"inserted", inserted}, {"updated", updated}, {"unchanged", unchanged}, {"refused", 0}, {"renamed", 0}};
    };
    const RunResult first = box.Run({"--data-dir", second, "import", file.string(), "--json"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(json::parse(first.out), (json{{"file", file.string()},
                                            {"result", "imported"},
                                            {"groups", counts(1, 0, 0)},
                                            {"folders", counts(2, 0, 0)},
                                            {"templates", counts(3, 0, 0)},
                                            {"reasons", json::object()}}));

    const RunResult again = box.Run({"--data-dir", second, "import", file.string(), "--json"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const json same = json::parse(again.out);
    EXPECT_EQ(same.at("result"), "identical");
    EXPECT_EQ(same.at("templates"), counts(0, 0, 3));
    EXPECT_NE(again.err.find("identical"), std::string::npos) << again.err; // the warning stays on standard error

    // Only logo's size changes, so re-importing counts one template updated and two unchanged.
    ASSERT_EQ(box.Run({"template", "edit", "App/logo", "--size", "128x128"}).exitCode, 0);
    ASSERT_EQ(box.Run({"export", "App", "-o", file.string()}).exitCode, 0);
    const RunResult changed = box.Run({"--data-dir", second, "import", file.string()});
    ASSERT_EQ(changed.exitCode, 0) << changed.err;
    EXPECT_NE(changed.out.find("templates: 0 inserted, 1 updated, 2 unchanged, 0 refused, 0 renamed\n"), std::string::npos)
        << changed.out;
}

// The export is written under a hidden name in the target's folder and renamed only when whole:
// a refused export leaves the folder as it was, an earlier file included, and a written one
// leaves nothing beside the file.
TEST(LibraryExchange, ExportsLeaveNoPartialFileBehind) {
    CliSandbox box;
    BuildApp(box);
    ASSERT_EQ(box.Run({"group", "add", "Empty"}).exitCode, 0);
    std::filesystem::create_directories(box.Path("exports"));
    const auto file = box.Path("exports/app.xolDudi");
    WriteText(file, "an earlier export");
    // Lists every name in the folder, hidden ones included, so a leftover temporary file would
    // show up.
    const auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(box.Path("exports")))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    EXPECT_EQ(box.Run({"export", "Nope", "-o", file.string()}).exitCode, 2);
    // A group without templates still exports with exit 0, unlike an empty library below.
    EXPECT_EQ(box.Run({"export", "Empty", "-o", box.Path("exports/empty.xolDudi").string()}).exitCode, 0);
    EXPECT_EQ(listing(), (std::vector<std::string>{"app.xolDudi", "empty.xolDudi"}));
    EXPECT_EQ(ReadFile(file), "an earlier export");
    const RunResult written = box.Run({"export", "App", "-o", file.string()});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(listing(), (std::vector<std::string>{"app.xolDudi", "empty.xolDudi"}));
    EXPECT_NE(ReadFile(file), "an earlier export");
}

TEST(LibraryExitCodes, ExportOfAnEmptyLibraryIsOneAndWritesNothing) {
    CliSandbox box;
    // With no group in the library, --all has nothing to export, which gives exit 1.
    const RunResult run = box.Run({"export", "--all", "-o", box.Path("x.xolDudi").string()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(Lines(run.err), 1u) << run.err;
    EXPECT_FALSE(std::filesystem::exists(box.Path("x.xolDudi")));
}

// A name with terminal escapes is stored without them and nothing stored reaches the terminal raw.
TEST(LibraryNames, ControlCharactersNeverReachTheTerminal) {
    CliSandbox box;
    // The name holds an ESC ] 0 ; ... BEL terminal title sequence. Finding "a]0;TITLEb" shows that
    // only the two control bytes were removed.
    const RunResult added = box.Run({"group", "add", "a\x1b]0;TITLE\x07" "b"});
    ASSERT_EQ(added.exitCode, 0) << added.err;
    const RunResult groups = box.Run({"groups"});
    ASSERT_EQ(groups.exitCode, 0) << groups.err;
    EXPECT_EQ(groups.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(groups.out.find('\x07'), std::string::npos);
    EXPECT_NE(groups.out.find("a]0;TITLEb"), std::string::npos) << groups.out;
}

// A cleaned name says what happened to it: cut to the length of its kind, characters taken out.
struct NameCase {
    // says must appear on standard error and never must not, so one kind of warning is not
    // mistaken for the other.
    std::vector<std::string> command;
    std::string says, never;
};
class NameWarnings : public testing::TestWithParam<NameCase> {};

TEST_P(NameWarnings, TheWarningNamesTheChange) {
    CliSandbox box;
    ASSERT_EQ(box.Run({"group", "add", "G"}).exitCode, 0);
    const RunResult run = box.Run(GetParam().command);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Lines(run.err), 1u) << run.err;
    EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(GetParam().never), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NameWarnings,
    testing::Values(
        NameCase{{"group", "add", std::string(30, 'g')},
                 "Cut to 25 characters, the longest a group name may have. '" + std::string(30, 'g') + "' -> '" +
                     std::string(25, 'g') + "'",
                 "not allowed"},
        NameCase{{"folder", "add", "G", std::string(26, 'f')}, "Cut to 25 characters, the longest a folder name may have.",
                 "not allowed"},
        NameCase{{"template", "add", "G", std::string(51, 't'), "--format", "png", "--size", "8x8"},
                 "Cut to 50 characters, the longest a template name may have.", "not allowed"},
        NameCase{{"group", "add", "a:b"}, "Characters not allowed in file names have been removed. 'a:b' -> 'ab'", "Cut"},
        NameCase{{"group", "add", "  padded  "}, "Spaces or control characters removed.", "Cut"}));

TEST(LibraryNames, IconSetNamesSayTheyWereCut) {
    CliSandbox box;
    WriteSvg(box.Path("logo.svg"), 64, 48);
    // The name is 55 characters and the folder 30, so they are cut to 50 and 25, as the expected
    // path below shows.
    WriteText(box.Path("set.json"), R"([{"name": ")" + std::string(55, 'n') +
                                        R"(", "format": "png", "width": 8, "height": 8, "folder": ")" +
                                        std::string(30, 'f') + R"("}])");
    const RunResult run = box.Run({"generate", "--set", box.Path("set.json").string(), box.Path("logo.svg").string(),
                                   box.Path("out").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("' (cut to 50 characters)"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("' (cut to 25 characters)"), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::exists(box.Path("out/" + std::string(25, 'f') + "/" + std::string(50, 'n') + ".png")));
}

TEST(LibraryNames, TreeShowsTheFileNameAndExportAddsItsExtension) {
    CliSandbox box;
    ASSERT_EQ(box.Run({"group", "add", "Web"}).exitCode, 0);
    // The extension given in the name matches the format, so the stored name does not get it
    // twice.
    ASSERT_EQ(box.Run({"template", "add", "Web", "favicon.ico", "--format", "ico", "--size", "48x48"}).exitCode, 0);
    const RunResult tree = box.Run({"tree", "Web"});
    ASSERT_EQ(tree.exitCode, 0) << tree.err;
    EXPECT_NE(tree.out.find("favicon.ico "), std::string::npos) << tree.out;
    EXPECT_EQ(tree.out.find("favicon.ico.ico"), std::string::npos) << tree.out;
    // -o without an extension gets ".xolDudi" appended, and nothing is written at the bare path.
    const RunResult exported = box.Run({"export", "Web", "-o", box.Path("backup").string()});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_TRUE(std::filesystem::exists(box.Path("backup.xolDudi")));
    EXPECT_FALSE(std::filesystem::exists(box.Path("backup")));
}

TEST(LibraryEdits, RenameDuplicateAndRemove) {
    CliSandbox box;
    BuildApp(box);
    ASSERT_EQ(box.Run({"group", "rename", "App", "Site"}).exitCode, 0);
    // The duplicate takes the name "icon 2", printed after a tab on its output line.
    const RunResult dup = box.Run({"template", "dup", "Site/Windows/Large/icon.png"});
    ASSERT_EQ(dup.exitCode, 0) << dup.err;
    EXPECT_NE(dup.out.find("\ticon 2\n"), std::string::npos) << dup.out;
    ASSERT_EQ(box.Run({"template", "rm", "Site/logo"}).exitCode, 0);

    const RunResult groups = box.Run({"groups", "--json"});
    ASSERT_EQ(groups.exitCode, 0) << groups.err;
    const json list = json::parse(groups.out);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].at("name"), "Site");
    // The duplicate adds one template and removing logo takes one away, which leaves 3.
    EXPECT_EQ(list[0].at("templates"), 3); // banner, icon, icon 2

    ASSERT_EQ(box.Run({"folder", "rm", "Site/Windows"}).exitCode, 0); // with everything inside
    const json tree = json::parse(box.Run({"tree", "Site", "--json"}).out);
    EXPECT_EQ(tree.at("templates"), 0);
    EXPECT_TRUE(tree.at("children").empty());
    ASSERT_EQ(box.Run({"group", "rm", "Site"}).exitCode, 0);
    EXPECT_EQ(json::parse(box.Run({"groups", "--json"}).out), json::array());
}

TEST(LibraryEdits, SameNamedGroupsAreNamedByXolId) {
    CliSandbox box;
    const RunResult first = box.Run({"group", "add", "Same"});
    ASSERT_EQ(first.exitCode, 0);
    const RunResult second = box.Run({"group", "add", "Same"});
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_NE(second.err.find("warning"), std::string::npos) << second.err;
    const RunResult ambiguous = box.Run({"tree", "Same"});
    EXPECT_EQ(ambiguous.exitCode, 2);
    EXPECT_NE(ambiguous.err.find("2 groups are named 'Same'"), std::string::npos) << ambiguous.err;
    // The first 23 characters of add's output are the group's xolId, which names it even when two
    // groups share the name.
    const std::string id = first.out.substr(0, 23);
    EXPECT_EQ(box.Run({"template", "add", id, "a", "--format", "png", "--size", "8x8"}).exitCode, 0);
    EXPECT_EQ(box.Run({"tree", id}).exitCode, 0);
}

TEST(LibraryMessages, LanguageOptionTranslatesTheSummary) {
    CliSandbox box;
    WriteSvg(box.Path("logo.svg"), 64, 48);
    ASSERT_EQ(box.Run({"group", "add", "G"}).exitCode, 0);
    ASSERT_EQ(box.Run({"template", "add", "G", "a", "--format", "png", "--size", "8x8"}).exitCode, 0);
    // --lang selects French for this run only. The next run prints the English summary again.
    const RunResult french = box.Run({"--lang", "fr-FR", "generate", "G", box.Path("logo.svg").string(), box.Path("out").string()});
    ASSERT_EQ(french.exitCode, 0) << french.err;
    EXPECT_NE(french.out.find("1 images g\xC3\xA9n\xC3\xA9r\xC3\xA9" "es sur 1"), std::string::npos) << french.out;
    const RunResult english = box.Run({"generate", "G", box.Path("logo.svg").string(), box.Path("out").string()});
    EXPECT_EQ(english.out, "1 of 1 images generated.\n"); // --lang held for one run only
}

// Four processes add templates to one library at the same time. All must exit 0 and all four
// templates must be stored, so concurrent writers wait for each other instead of failing or losing
// a write.
TEST(LibraryConcurrency, WritersFromSeveralProcessesWaitInsteadOfFailing) {
    CliSandbox box;
    ASSERT_EQ(box.Run({"group", "add", "G"}).exitCode, 0);
    std::vector<std::vector<std::string>> commands;
    for (int i = 0; i < 4; ++i)
        commands.push_back({"template", "add", "G", "t" + std::to_string(i), "--format", "png", "--size", "8x8"});
    for (const RunResult& run : box.RunTogether(commands)) EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(json::parse(box.Run({"tree", "G", "--json"}).out).at("templates"), 4);
}

} // namespace
} // namespace xol::clitest
