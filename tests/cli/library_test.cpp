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

std::size_t Lines(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

TEST(LibraryCycle, CreateGenerateExportImportIntoSecondFolderGenerateAgain) {
    CliSandbox box;
    WriteSvg(box.Path("logo.svg"), 64, 48);
    BuildApp(box);

    const RunResult tree = box.Run({"tree", "App", "--json"});
    ASSERT_EQ(tree.exitCode, 0) << tree.err;
    const json original = json::parse(tree.out);
    EXPECT_EQ(original.at("templates"), 3);
    EXPECT_EQ(original.at("children").at(0).at("name"), "Windows");
    EXPECT_EQ(original.at("children").at(1).at("format"), "ico");

    const RunResult first = box.Run({"generate", "App", box.Path("logo.svg").string(), box.Path("out1").string()});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.out.find("3 of 3"), std::string::npos) << first.out;
    EXPECT_EQ(PngSize(ReadFile(box.Path("out1/App/Windows/Large/icon.png"))), std::make_pair(32, 32));
    EXPECT_EQ(ReadFile(box.Path("out1/App/logo.ico")).substr(0, 4), std::string("\0\0\1\0", 4));
    EXPECT_EQ(ReadFile(box.Path("out1/App/Windows/banner.jpg")).substr(0, 3), "\xFF\xD8\xFF");

    const auto file = box.Path("app.xolDudi");
    const RunResult exported = box.Run({"export", "App", "-o", file.string()});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(exported.out, "Success: Saved as app.xolDudi\n"); // names the file written
    ASSERT_TRUE(std::filesystem::exists(file));

    const std::string second = box.Path("second").string();
    const RunResult imported = box.Run({"--data-dir", second, "import", file.string()});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(imported.out, "Success\n");
    const RunResult copy = box.Run({"--data-dir", second, "tree", "App", "--json"});
    ASSERT_EQ(copy.exitCode, 0) << copy.err;
    EXPECT_EQ(json::parse(copy.out), original);

    const RunResult again = box.Run({"--data-dir", second, "generate", "App", box.Path("logo.svg").string(), box.Path("out2").string()});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    for (const char* relative : {"App/Windows/Large/icon.png", "App/logo.ico", "App/Windows/banner.jpg"}) {
        EXPECT_EQ(ReadFile(box.Path(std::string("out2/") + relative)), ReadFile(box.Path(std::string("out1/") + relative)))
            << relative;
    }

    const RunResult twice = box.Run({"--data-dir", second, "import", file.string()});
    EXPECT_EQ(twice.exitCode, 0) << twice.err;
    EXPECT_NE(twice.err.find("identical"), std::string::npos) << twice.err;
}

// Refusals of the library-backed commands: exit 2, one clear line, nothing changed. One table
// over one library (none of the cases changes it), so the library is built once.
using Case = std::pair<std::vector<std::string>, std::string>;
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
    WriteText(box.Path("junk.xolDudi"), std::string(3000, '\x5A'));
    WriteText(box.Path("short.xolDudi"), "abc");
    BuildApp(box);
    const std::string before = box.Run({"tree", "App", "--json"}).out;
    for (const auto& [command, says] : kRefusals) {
        std::vector<std::string> args = command;
        std::string label;
        for (auto& arg : args) {
            label += arg + " ";
            if (arg == "{src}") arg = box.Path("logo.svg").string();
            if (arg == "{out}") arg = box.Path("out").string();
            if (arg.rfind("{dir}/", 0) == 0) arg = box.Path(arg.substr(6)).string();
        }
        SCOPED_TRACE(label);
        const RunResult run = box.Run(args);
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_EQ(Lines(run.err), 1u) << run.err;
        EXPECT_EQ(run.err.rfind("xolDudi-cli: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(says), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_FALSE(std::filesystem::exists(box.Path("out/App")));
    }
    EXPECT_EQ(box.Run({"tree", "App", "--json"}).out, before);
    EXPECT_EQ(json::parse(box.Run({"groups", "--json"}).out).size(), 1u);
}

TEST(LibraryExitCodes, SomeOutputsNotWrittenIsOne) {
    CliSandbox box;
    WriteSvg(box.Path("logo.svg"), 64, 48);
    BuildApp(box);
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

TEST(LibraryExitCodes, DamagedRecordStopsTheImportWithOne) {
    CliSandbox box;
    BuildApp(box);
    const auto file = box.Path("app.xolDudi");
    ASSERT_EQ(box.Run({"export", "--all", "-o", file.string()}).exitCode, 0);
    {
        // The first record blob (the group) starts the file: break its zlib stream.
        std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
        stream.seekp(2);
        stream.write("\xFF\xFF\xFF\xFF\xFF\xFF", 6);
    }
    const RunResult run = box.Run({"--data-dir", box.Path("second").string(), "import", file.string()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(Lines(run.err), 1u) << run.err;
    EXPECT_NE(run.err.find("stopped"), std::string::npos) << run.err;
}

TEST(LibraryExitCodes, ExportOfAnEmptyLibraryIsOneAndWritesNothing) {
    CliSandbox box;
    const RunResult run = box.Run({"export", "--all", "-o", box.Path("x.xolDudi").string()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(Lines(run.err), 1u) << run.err;
    EXPECT_FALSE(std::filesystem::exists(box.Path("x.xolDudi")));
}

// A name with terminal escapes is stored without them and nothing stored reaches the terminal raw.
TEST(LibraryNames, ControlCharactersNeverReachTheTerminal) {
    CliSandbox box;
    const RunResult added = box.Run({"group", "add", "a\x1b]0;TITLE\x07" "b"});
    ASSERT_EQ(added.exitCode, 0) << added.err;
    const RunResult groups = box.Run({"groups"});
    ASSERT_EQ(groups.exitCode, 0) << groups.err;
    EXPECT_EQ(groups.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(groups.out.find('\x07'), std::string::npos);
    EXPECT_NE(groups.out.find("a]0;TITLEb"), std::string::npos) << groups.out;
}

TEST(LibraryNames, TreeShowsTheFileNameAndExportAddsItsExtension) {
    CliSandbox box;
    ASSERT_EQ(box.Run({"group", "add", "Web"}).exitCode, 0);
    ASSERT_EQ(box.Run({"template", "add", "Web", "favicon.ico", "--format", "ico", "--size", "48x48"}).exitCode, 0);
    const RunResult tree = box.Run({"tree", "Web"});
    ASSERT_EQ(tree.exitCode, 0) << tree.err;
    EXPECT_NE(tree.out.find("favicon.ico "), std::string::npos) << tree.out;
    EXPECT_EQ(tree.out.find("favicon.ico.ico"), std::string::npos) << tree.out;
    const RunResult exported = box.Run({"export", "Web", "-o", box.Path("backup").string()});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_TRUE(std::filesystem::exists(box.Path("backup.xolDudi")));
    EXPECT_FALSE(std::filesystem::exists(box.Path("backup")));
}

TEST(LibraryEdits, RenameDuplicateAndRemove) {
    CliSandbox box;
    BuildApp(box);
    ASSERT_EQ(box.Run({"group", "rename", "App", "Site"}).exitCode, 0);
    const RunResult dup = box.Run({"template", "dup", "Site/Windows/Large/icon.png"});
    ASSERT_EQ(dup.exitCode, 0) << dup.err;
    EXPECT_NE(dup.out.find("\ticon 2\n"), std::string::npos) << dup.out;
    ASSERT_EQ(box.Run({"template", "rm", "Site/logo"}).exitCode, 0);

    const RunResult groups = box.Run({"groups", "--json"});
    ASSERT_EQ(groups.exitCode, 0) << groups.err;
    const json list = json::parse(groups.out);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].at("name"), "Site");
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
    const std::string id = first.out.substr(0, 23);
    EXPECT_EQ(box.Run({"template", "add", id, "a", "--format", "png", "--size", "8x8"}).exitCode, 0);
    EXPECT_EQ(box.Run({"tree", id}).exitCode, 0);
}

TEST(LibraryMessages, LanguageOptionTranslatesTheSummary) {
    CliSandbox box;
    WriteSvg(box.Path("logo.svg"), 64, 48);
    ASSERT_EQ(box.Run({"group", "add", "G"}).exitCode, 0);
    ASSERT_EQ(box.Run({"template", "add", "G", "a", "--format", "png", "--size", "8x8"}).exitCode, 0);
    const RunResult french = box.Run({"--lang", "fr-FR", "generate", "G", box.Path("logo.svg").string(), box.Path("out").string()});
    ASSERT_EQ(french.exitCode, 0) << french.err;
    EXPECT_NE(french.out.find("1 images g\xC3\xA9n\xC3\xA9r\xC3\xA9" "es sur 1"), std::string::npos) << french.out;
    const RunResult english = box.Run({"generate", "G", box.Path("logo.svg").string(), box.Path("out").string()});
    EXPECT_EQ(english.out, "1 of 1 images generated.\n"); // --lang held for one run only
}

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
