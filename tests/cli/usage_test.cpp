// Help on every command, and every usage or input error: exit 2, one line on standard error,
// nothing on standard output, nothing done.
#include "cli_runner.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace xol::clitest {
namespace {

// Swaps the placeholders {src}, {out} and {dir} for paths inside the given sandbox, so the case
// table can name files before any sandbox exists. The arguments are taken by value and changed in
// that copy. For example, "{out}/a.png" becomes the sandbox's out path followed by "/a.png".
std::vector<std::string> Fill(std::vector<std::string> args, const CliSandbox& box) {
    for (auto& arg : args) {
        const auto replace = [&](const std::string& token, const std::string& value) {
            // Only the first occurrence of a token in an argument is replaced; when find returns
            // npos, the argument stays as it was.
            if (auto at = arg.find(token); at != std::string::npos) arg.replace(at, token.size(), value);
        };
        // {src} always means source.svg in the sandbox, which UsageErrorTest writes before each
        // run.
        replace("{src}", box.Path("source.svg").string());
        replace("{out}", box.Path("out").string());
        replace("{dir}", box.Root().string());
    }
    return args;
}

// A command path such as {"group", "add"}; the empty path stands for the program's own top-level
// help.
struct HelpCase {
    std::vector<std::string> command;
};

class HelpTest : public testing::TestWithParam<HelpCase> {};

// Appends --help to the command words and expects exit 0, nothing on standard error, and the usage
// line for exactly those words on standard output. For {"group", "rm"} the output must contain
// "Usage: xolDudi-cli group rm".
TEST_P(HelpTest, PrintsUsageOfThatCommandAndSucceeds) {
    CliSandbox box;
    std::vector<std::string> args = GetParam().command;
    args.push_back("--help");
    const RunResult run = box.Run(args);
    std::string usage = "Usage: xolDudi-cli";
    for (const auto& word : GetParam().command) usage += " " + word;
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find(usage), std::string::npos) << run.out;
    EXPECT_TRUE(run.err.empty()) << run.err;
    // No database file may appear under the sandbox's data folder, so asking for help must not
    // create the data store.
    EXPECT_FALSE(std::filesystem::exists(box.DataDir() / "xolDudi.db"));
}

// One help run per command and subcommand. No name generator is passed, so each instance is named
// by its index in this list.
INSTANTIATE_TEST_SUITE_P(EveryCommand, HelpTest,
                         testing::Values(HelpCase{{}}, HelpCase{{"render"}}, HelpCase{{"groups"}}, HelpCase{{"tree"}},
                                         HelpCase{{"group"}}, HelpCase{{"group", "add"}}, HelpCase{{"group", "rm"}},
                                         HelpCase{{"group", "rename"}}, HelpCase{{"folder"}}, HelpCase{{"folder", "add"}},
                                         HelpCase{{"folder", "rm"}}, HelpCase{{"template"}},
                                         HelpCase{{"template", "add"}}, HelpCase{{"template", "rm"}},
                                         HelpCase{{"template", "dup"}}, HelpCase{{"generate"}}, HelpCase{{"export"}},
                                         HelpCase{{"import"}}, HelpCase{{"testset"}}));

// label names the generated test, args may hold Fill placeholders, and says is a substring that
// the single error line must contain.
struct UsageCase {
    std::string label;
    std::vector<std::string> args;
    std::string says; // a part of the one error line
};

class UsageErrorTest : public testing::TestWithParam<UsageCase> {};

// Every case gets a real source SVG and an existing, empty output folder. That way a case fails
// only for the reason it names, not for a missing source or folder.
TEST_P(UsageErrorTest, ExitsTwoWithOneLineOnStandardError) {
    CliSandbox box;
    WriteSvg(box.Path("source.svg"), 64, 48);
    std::filesystem::create_directories(box.Path("out"));
    const RunResult run = box.Run(Fill(GetParam().args, box));
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    ASSERT_FALSE(run.err.empty());
    // Exactly one newline in all of standard error means one message line. The rfind at position 0
    // checks that this line starts with the program name and a colon.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.rfind("xolDudi-cli: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
    // The output folder must still be empty afterwards: a rejected command writes no file, not
    // even a partial one.
    EXPECT_TRUE(std::filesystem::is_empty(box.Path("out")));
}

// HugeSize and SizeBeyondPng run the same command and check two parts of its one error line: the
// echoed size text and the per-format side limit. The lambda at the end names each generated test
// after its label.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsageErrorTest,
    testing::Values(
        UsageCase{"NoCommand", {}, "no command"},
        UsageCase{"UnknownCommand", {"bogus"}, "unknown command 'bogus'"},
        UsageCase{"UnknownOption", {"render", "{src}", "-o", "{out}/a.png", "--frobnicate"}, "--frobnicate"},
        UsageCase{"MissingSource", {"render"}, "SOURCE is required"},
        UsageCase{"ZeroSize", {"render", "{src}", "-o", "{out}/a.png", "--size", "0x5"}, "size '0x5'"},
        UsageCase{"WordSize", {"render", "{src}", "-o", "{out}/a.png", "--size", "big"}, "size 'big'"},
        UsageCase{"HugeSize", {"render", "{src}", "-o", "{out}/a.png", "--size", "70000x5"}, "size '70000x5'"},
        UsageCase{"SizeBeyondPng", {"render", "{src}", "-o", "{out}/a.png", "--size", "70000x5"},
                  "width 70000 is above the largest side 32768 for png"},
        UsageCase{"SizeBeyondWebp", {"render", "{src}", "-o", "{out}/a.webp", "--size", "64x20000"},
                  "height 20000 is above the largest side 16383 for webp"},
        UsageCase{"SizeBeyondIco", {"render", "{src}", "-o", "{out}/a", "--format", "ico", "--size", "512x512"},
                  "largest side 256 for ico"},
        UsageCase{"HalfSize", {"render", "{src}", "-o", "{out}/a.png", "--size", "64x"}, "size '64x'"},
        UsageCase{"UnknownFormat", {"render", "{src}", "-o", "{out}/a.png", "--format", "xyz"}, "unknown format 'xyz'"},
        UsageCase{"UnknownFit", {"render", "{src}", "-o", "{out}/a.png", "--fit", "stretch"}, "unknown fit 'stretch'"},
        UsageCase{"BadColour", {"render", "{src}", "-o", "{out}/a.png", "--background", "red"}, "#AARRGGBB"},
        UsageCase{"NoDestination", {"render", "{src}"}, "exactly one of -o FILE and --stdout"},
        UsageCase{"TwoDestinations", {"render", "{src}", "-o", "{out}/a.png", "--stdout"}, "exactly one of"},
        UsageCase{"Base64ToFile", {"render", "{src}", "-o", "{out}/a.png", "--base64"}, "--base64"},
        UsageCase{"JsonWithStdout", {"render", "{src}", "--stdout", "--json"}, "--json"},
        UsageCase{"MissingSourceFile", {"render", "{dir}/nothing.png", "-o", "{out}/a.png"}, "cannot read source"},
        UsageCase{"SourceIsFolder", {"render", "{dir}", "-o", "{out}/a.png"}, "it is a folder"},
        UsageCase{"NoOutputFolder", {"render", "{src}", "-o", "{out}/missing/a.png"}, "no folder"},
        UsageCase{"TemplateWithoutSize", {"template", "add", "G", "n", "--format", "png"}, "--size"},
        UsageCase{"TemplateWithoutFormat", {"template", "add", "G", "n", "--size", "16x16"}, "--format"},
        UsageCase{"GroupWithoutCommand", {"group"}, "group --help"},
        UsageCase{"GenerateTooFew", {"generate", "G", "{src}"}, "GROUP, SOURCE and OUTDIR"},
        UsageCase{"GenerateSetTooFew", {"generate", "--set", "{dir}/set.json", "{out}"}, "--set needs SOURCE and OUTDIR"},
        // with --set every argument before OUTDIR is a source: a group's name is a missing file
        UsageCase{"GenerateSetGroupAsSource", {"generate", "--set", "{dir}/set.json", "G", "{src}", "{out}"}, "cannot read source 'G'"},
        UsageCase{"GenerateMissingSet", {"generate", "--set", "{dir}/none.json", "{src}", "{out}"}, "cannot read icon set"},
        UsageCase{"GenerateMissingSource", {"generate", "G", "{dir}/none.png", "{out}"}, "cannot read source"},
        UsageCase{"GenerateOnlyWithSet", {"generate", "--set", "{dir}/none.json", "{src}", "{out}", "--only", "G/a"}, "--only"},
        UsageCase{"ExportNothing", {"export", "-o", "{out}/x.xolDudi"}, "--all or GROUP"},
        UsageCase{"ExportBoth", {"export", "--all", "G", "-o", "{out}/x.xolDudi"}, "--all or GROUP"},
        UsageCase{"ExportWithoutFile", {"export", "--all"}, "--output"},
        UsageCase{"ImportMissing", {"import", "{dir}/none.xolDudi"}, "cannot read export file"},
        UsageCase{"TestSetMissingSource", {"testset", "{dir}/none.png", "{out}"}, "cannot read source"}),
    [](const testing::TestParamInfo<UsageCase>& info) { return info.param.label; });

// --version must succeed and its output must start with the program name and a space; the version
// text after that is not checked.
TEST(Version, PrintsProgramAndVersion) {
    CliSandbox box;
    const RunResult run = box.Run({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.rfind("xolDudi-cli ", 0), 0u) << run.out;
}

} // namespace
} // namespace xol::clitest
