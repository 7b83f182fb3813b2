// Several sources and the rules of a set through the command line: optional sources by slot, a
// dry run that writes nothing, several sources each into its own folder, the platform rules of the
// presets with --strict, and `verify` on a folder as written and on one with a wrong file.
#include "cli_runner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <sstream>

namespace xol::clitest {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Counts regular files under root, recursively. A missing root counts 0 instead of throwing.
std::size_t FilesBelow(const fs::path& root) {
    std::size_t count = 0;
    if (fs::exists(root))
        for (const auto& entry : fs::recursive_directory_iterator(root)) count += entry.is_regular_file() ? 1 : 0;
    return count;
}

class SourcesTest : public testing::Test {
protected:
    // Every test starts with a 64x64 logo.svg in the sandbox.
    void SetUp() override { WriteSvg(box.Path("logo.svg"), 64, 64); }
    // A PNG of side x side made by the program itself (from `svg`, logo.svg when empty).
    fs::path Png(const std::string& name, int side, const std::string& svg = "logo.svg") {
        const fs::path file = box.Path(name);
        const RunResult run = box.Run({"render", box.Path(svg).string(), "-o", file.string(), "--size",
                                       std::to_string(side) + "x" + std::to_string(side), "--fit", "resize"});
        // EXPECT rather than ASSERT, so a failed render still returns the path.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return file;
    }
    // args is taken by value, so prepending the subcommand leaves the caller's list unchanged.
    RunResult Generate(std::vector<std::string> args) {
        args.insert(args.begin(), "generate");
        return box.Run(args);
    }
    CliSandbox box;
};

// ---- verify ----------------------------------------------------------------------------------

TEST_F(SourcesTest, VerifyPassesAFolderAsWrittenAndNamesAFileOfTheWrongSize) {
    const fs::path out = box.Path("out");
    ASSERT_EQ(Generate({"--preset", "web", box.Path("logo.svg").string(), out.string()}).exitCode, 0);
    const RunResult good = box.Run({"verify", "--preset", "web", out.string()});
    EXPECT_EQ(good.exitCode, 0) << good.err;
    // The web preset plans 9 outputs, and 12 files exist after generating. Verify must leave that
    // count as it is.
    EXPECT_TRUE(Contains(good.out, "9 of 9")) << good.out;
    EXPECT_EQ(FilesBelow(out), 12u) << "verify writes nothing";

    // Overwrites the 180x180 apple-touch icon with the 16x16 favicon. That gives one wrong size,
    // while the favicon itself stays correct.
    fs::copy_file(out / "favicon-16x16.png", out / "apple-touch-icon.png", fs::copy_options::overwrite_existing);
    const RunResult wrong = box.Run({"verify", "--preset", "web", out.string()});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_TRUE(Contains(wrong.err, "apple-touch-icon.png")) << wrong.err;
    // The message gives the size found first and the size expected second.
    EXPECT_TRUE(Contains(wrong.err, "16\xC3\x97" "16, expected 180\xC3\x97" "180")) << wrong.err;
    EXPECT_FALSE(Contains(wrong.err, "favicon-16x16.png")) << wrong.err;

    // Planned 9, good 8, and the one finding is wrongSize.
    const Json report = Json::parse(box.Run({"verify", "--preset", "web", out.string(), "--json"}).out);
    EXPECT_EQ(report.at("planned"), 9);
    EXPECT_EQ(report.at("good"), 8);
    ASSERT_EQ(report.at("findings").size(), 1u);
    EXPECT_EQ(report.at("findings")[0].at("kind"), "wrongSize");
}

TEST_F(SourcesTest, VerifyNamesMissingFilesWrongFormatsAndFilesNobodyWrote) {
    const fs::path out = box.Path("out");
    ASSERT_EQ(box.Run({"group", "add", "Site", "--preset", "ios"}).exitCode, 0);
    ASSERT_EQ(Generate({"Site", box.Path("logo.svg").string(), out.string()}).exitCode, 0);
    // A group's outputs go under out/<group>, and the ios preset puts them in AppIcon.appiconset.
    const fs::path folder = out / "Site" / "AppIcon.appiconset";
    EXPECT_EQ(box.Run({"verify", "Site", out.string()}).exitCode, 0);

    // A file nobody planned only warns, unless --strict.
    fs::copy_file(folder / "AppIcon-20@2x.png", folder / "old.png");
    // old.png is a copy of a planned icon, so only its being unplanned is at issue.
    const RunResult extra = box.Run({"verify", "Site", out.string()});
    EXPECT_EQ(extra.exitCode, 0) << extra.err;
    EXPECT_TRUE(Contains(extra.err, "old.png")) << extra.err;
    EXPECT_EQ(box.Run({"verify", "Site", out.string(), "--strict"}).exitCode, 1);

    // Each case spoils one planned file and checks that verify names the file and its reason. It
    // then restores the file, so the next case starts from a good folder.
    struct Case {
        const char* file;
        std::function<void(const fs::path&)> spoil;
        const char* said;
    };
    const std::vector<Case> cases{
        {"AppIcon-1024.png", [](const fs::path& f) { fs::remove(f); }, "missing"},
        {"AppIcon-60@3x.png", [](const fs::path& f) { WriteText(f, "GIF89a not a png"); }, "expected PNG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The kept bytes are written back after the case. For the removed file, this recreates it.
        const std::string kept = ReadFile(folder / c.file);
        c.spoil(folder / c.file);
        const RunResult run = box.Run({"verify", "Site", out.string()});
        EXPECT_EQ(run.exitCode, 1);
        // The file name is followed by a quote and colon in the message.
        EXPECT_TRUE(Contains(run.err, std::string(c.file) + "': ")) << run.err;
        EXPECT_TRUE(Contains(run.err, c.said)) << run.err;
        WriteText(folder / c.file, kept);
    }
    // After both restores verify passes again, with old.png still there giving only a warning.
    EXPECT_EQ(box.Run({"verify", "Site", out.string()}).exitCode, 0);
}

// No folder argument, a folder that doesn't exist and an unknown preset each end with 2.
TEST_F(SourcesTest, VerifyUsageErrors) {
    EXPECT_EQ(box.Run({"verify", "--preset", "web"}).exitCode, 2);
    EXPECT_EQ(box.Run({"verify", "--preset", "web", box.Path("nowhere").string()}).exitCode, 2);
    EXPECT_EQ(box.Run({"verify", "--preset", "amiga", box.Root().string()}).exitCode, 2);
}

// ---- generate with several sources ---------------------------------------------------------------

TEST_F(SourcesTest, DryRunPrintsThePlanAndWritesNothing) {
    const fs::path out = box.Path("out");
    // --source small= assigns the small slot, and --dry-run lists the plan, including that slot,
    // without creating out.
    const RunResult run = Generate({"--preset", "web", box.Path("logo.svg").string(), out.string(), "--source",
                                    "small=" + Png("small.png", 32).string(), "--dry-run"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(fs::exists(out));
    EXPECT_TRUE(Contains(run.out, "favicon-16x16.png")) << run.out;
    EXPECT_TRUE(Contains(run.out, "small")) << run.out;
    EXPECT_TRUE(Contains(run.out, "icon-512.png")) << run.out;
}

// Two sources with one output folder put each set in a subfolder named after the source's stem.
// With 9 outputs each, the total is 18.
TEST_F(SourcesTest, SeveralSourcesEachGoIntoTheirOwnFolder) {
    WriteSvg(box.Path("one.svg"), 48, 48);
    WriteSvg(box.Path("two.svg"), 48, 48);
    const fs::path out = box.Path("out");
    const RunResult run = Generate({"--preset", "web", box.Path("one.svg").string(), box.Path("two.svg").string(), out.string(), "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const auto* name : {"one", "two"}) {
        EXPECT_TRUE(fs::exists(out / name / "favicon.ico")) << name;
        EXPECT_TRUE(fs::exists(out / name / "site.webmanifest")) << name;
        EXPECT_EQ(box.Run({"verify", "--preset", "web", (out / name).string()}).exitCode, 0) << name;
    }
    const Json report = Json::parse(run.out);
    EXPECT_EQ(report.at("total"), 18);
    EXPECT_EQ(report.at("succeeded"), 18);

    fs::create_directories(box.Path("many"));
    for (const auto* name : {"a", "b", "c"}) WriteSvg(box.Path("many") / (std::string(name) + ".svg"), 40, 40);
    // --each takes every source in a folder, so a, b and c each get a folder under out2.
    const RunResult each = Generate({"--preset", "linux", "--each", box.Path("many").string(), box.Path("out2").string()});
    ASSERT_EQ(each.exitCode, 0) << each.err;
    for (const auto* name : {"a", "b", "c"}) EXPECT_TRUE(fs::exists(box.Path("out2") / name)) << name;
}

TEST_F(SourcesTest, JsonNamesTheSourceOfEveryOutput) {
    const fs::path small = Png("small.png", 32);
    const RunResult run = Generate({"--preset", "web", box.Path("logo.svg").string(), box.Path("out").string(), "--source",
                                    "small=" + small.string(), "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Json report = Json::parse(run.out);
    ASSERT_EQ(report.at("outputs").size(), 9u);
    for (const auto& output : report.at("outputs")) {
        const std::string path = output.at("path").get<std::string>();
        SCOPED_TRACE(path);
        // Only the 16 and 32 favicons take slot small and small.png. The other seven of the nine
        // take main and logo.svg.
        const bool small = Contains(path, "favicon-16x16") || Contains(path, "favicon-32x32");
        EXPECT_EQ(output.at("slot"), small ? "small" : "main");
        EXPECT_EQ(fs::path(output.at("sourceFile").get<std::string>()).filename(), small ? "small.png" : "logo.svg");
    }
}

TEST_F(SourcesTest, AnUnknownSlotIsAUsageError) {
    // sepia is not a slot of the web preset. The usage error comes before any output folder is
    // made.
    const RunResult run = Generate({"--preset", "web", box.Path("logo.svg").string(), box.Path("out").string(), "--source",
                                    "sepia=" + box.Path("logo.svg").string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_FALSE(fs::exists(box.Path("out")));
}


// ---- presets use the slots and set the platforms' rules -------------------------------------------

TEST_F(SourcesTest, ATinySourceForTheAppStoreIconWarnsAndFailsWithStrict) {
    const fs::path tiny = Png("tiny64.png", 64);
    const RunResult run = Generate({"--preset", "ios", tiny.string(), box.Path("out").string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    bool named = false;
    std::istringstream lines(run.err);
    for (std::string line; std::getline(lines, line);)
        named = named || (Contains(line, "AppIcon-1024.png") && Contains(line, "upscale") && Contains(line, "64\xC3\x97" "64"));
    EXPECT_TRUE(named) << run.err;
    // 60@3x is 180 px, also upscaled from 64, yet it must not warn.
    EXPECT_FALSE(Contains(run.err, "AppIcon-60@3x.png")) << "only the App Store icons warn:\n" << run.err;
    EXPECT_TRUE(Contains(run.err, "no tinted source")) << run.err;

    // --strict turns the warning into exit 1, but the files are still written.
    const RunResult strict = Generate({"--preset", "ios", tiny.string(), box.Path("strict").string(), "--strict"});
    EXPECT_EQ(strict.exitCode, 1) << strict.err;
    EXPECT_TRUE(fs::exists(box.Path("strict") / "AppIcon.appiconset" / "AppIcon-1024.png")) << "the files are still written";
    // From a large enough source nothing warns.
    const RunResult large = Generate({"--preset", "ios", Png("large.png", 1024).string(), box.Path("large").string(), "--strict"});
    EXPECT_EQ(large.exitCode, 0) << large.err;
}

TEST_F(SourcesTest, ADarkSourceAddsADarkFaviconPairToTheWebSet) {
    const fs::path out = box.Path("out");
    ASSERT_EQ(Generate({"--preset", "web", box.Path("logo.svg").string(), out.string()}).exitCode, 0);
    // Without a dark source there are no dark favicons and no colour-scheme media query.
    EXPECT_FALSE(fs::exists(out / "favicon-dark-16x16.png"));
    EXPECT_FALSE(Contains(ReadFile(out / "head.html"), "prefers-color-scheme"));

    WriteSvg(box.Path("dark.svg"), 64, 64);
    const fs::path dark = box.Path("dark");
    const RunResult run = Generate({"--preset", "web", box.Path("logo.svg").string(), dark.string(), "--source",
                                    "dark=" + box.Path("dark.svg").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string head = ReadFile(dark / "head.html");
    for (const auto* side : {"16", "32"}) {
        const std::string name = std::string("favicon-dark-") + side + "x" + side + ".png";
        // The dark favicons have sides 16 and 32, matching their names.
        EXPECT_EQ(PngSize(ReadFile(dark / name)), std::make_pair(std::stoi(side), std::stoi(side)));
        EXPECT_TRUE(Contains(head, "href=\"/" + name + "\" type=\"image/png\" sizes=\"" + side + "x" + side +
                                       "\" media=\"(prefers-color-scheme: dark)\"/>"))
            << head;
    }
    // The dark pair comes after the light favicons: of two icons that fit, a browser takes the last.
    EXPECT_LT(head.find("favicon-32x32.png"), head.find("favicon-dark-16x16.png")) << head;
    // `verify --preset web` passes both folders, with and without the dark pair.
    EXPECT_EQ(box.Run({"verify", "--preset", "web", dark.string()}).exitCode, 0);
    EXPECT_EQ(box.Run({"verify", "--preset", "web", out.string()}).exitCode, 0);
}

TEST_F(SourcesTest, AndroidTakesTheMonochromeSourceForTheThemedIcon) {
    WriteSvg(box.Path("mono.svg"), 64, 64);
    const RunResult given = Generate({"--preset", "android", box.Path("logo.svg").string(), box.Path("given").string(), "--json",
                                      "--source", "monochrome=" + box.Path("mono.svg").string()});
    ASSERT_EQ(given.exitCode, 0) << given.err;
    const RunResult made = Generate({"--preset", "android", box.Path("logo.svg").string(), box.Path("made").string(), "--json"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // Without a monochrome source, stderr counts 5 outputs that lack one. With it, exactly five
    // monochrome layers take slot monochrome and mono.svg.
    EXPECT_TRUE(Contains(made.err, "no monochrome source: 5 outputs")) << made.err;
    EXPECT_FALSE(Contains(given.err, "no monochrome source")) << given.err;
    std::size_t layers = 0;
    const Json madeReport = Json::parse(made.out), givenReport = Json::parse(given.out);
    for (const auto& output : givenReport.at("outputs")) {
        if (!Contains(output.at("path").get<std::string>(), "ic_launcher_monochrome")) continue;
        ++layers;
        EXPECT_EQ(output.at("slot"), "monochrome");
        EXPECT_EQ(fs::path(output.at("sourceFile").get<std::string>()).filename(), "mono.svg");
    }
    EXPECT_EQ(layers, 5u);
    // Made without that source, the monochrome layers report tone monochrome.
    for (const auto& output : madeReport.at("outputs")) {
        if (Contains(output.at("path").get<std::string>(), "ic_launcher_monochrome")) {
            EXPECT_EQ(output.at("tone"), "monochrome") << output;
        }
    }
}

// Each rule, from a set file: what it says on a 64 px source, and the exit status with and without --strict.
TEST_F(SourcesTest, EachRuleWarnsOrFailsAndStrictFailsOnWarnings) {
    struct Case {
        const char* options; // the template's rule
        const char* said;    // in the rule's line
        int exitCode, strictExitCode;
    };
    // upscale allow never names big.png, and warn fails only with --strict. Refuse, forbidden
    // alpha and maxBytes 64 fail either way. Forbidden alpha on an opaque white background passes.
    const std::vector<Case> cases{
        {R"("upscale": "allow")", "", 0, 0},
        {R"("upscale": "warn")", "upscale (warn)", 0, 1},
        {R"("upscale": "refuse")", "upscale", 1, 1},
        {R"("alpha": "forbid")", "alpha", 1, 1},
        {R"("alpha": "forbid", "background": "#FFFFFF", "opaque": true)", "", 0, 0},
        {R"("maxBytes": 64)", "maxBytes", 1, 1},
    };
    // A disc on a transparent ground: its pictures keep their alpha channel.
    WriteText(box.Path("disc.svg"), R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><circle cx="32" cy="32" r="24" fill="#00f"/></svg>)");
    const fs::path source = Png("source.png", 64, "disc.svg");
    // run numbers both the set files and the out folders. It advances once per out folder, so the
    // sets are set0, set2, set4 and so on, and the outs are out0 through out11.
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const fs::path set = box.Path("set" + std::to_string(run) + ".json");
        // A single 128x128 template from a 64 px source, so every case needs a 2x upscale.
        WriteText(set, std::string(R"([{"name": "big", "format": "png", "width": 128, "height": 128, )") + c.options + "}]");
        for (const bool strict : {false, true}) {
            const fs::path out = box.Path("out" + std::to_string(run++));
            std::vector<std::string> args{"--set", set.string(), source.string(), out.string()};
            if (strict) args.push_back("--strict");
            const RunResult result = Generate(args);
            EXPECT_EQ(result.exitCode, strict ? c.strictExitCode : c.exitCode) << result.err;
            // An empty `said` means the run must not mention big.png at all.
            if (*c.said) {
                EXPECT_TRUE(Contains(result.err, "big.png") && Contains(result.err, c.said)) << result.err;
            } else {
                EXPECT_FALSE(Contains(result.err, "big.png")) << result.err;
            }
        }
    }
}

} // namespace
} // namespace xol::clitest
