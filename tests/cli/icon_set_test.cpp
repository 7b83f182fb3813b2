// generate --set: the generation job over an icon-set file, outside the library.
#include "cli_runner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace xol::clitest {
namespace {

// The four entries cover ico, png, jpg and an unchanged copy. "touch" has no extension and sits in
// a nested folder, so the test expects web/icons/touch.png. "favicon.ico" already ends in its
// extension and must not get a second one. "crop" fits the 64x48 source into 40x20. "none" keeps
// the source size, so the test expects 64x48.
constexpr const char* kSmallSet = R"([
  {"name": "favicon.ico", "format": "ico", "width": 32, "height": 32, "fit": "resize", "mode": "pad"},
  {"name": "touch", "format": "png", "width": 16, "height": 16, "fit": "resize", "mode": "pad", "folder": "web/icons"},
  {"name": "social.jpg", "format": "jpg", "width": 40, "height": 20, "fit": "resize", "mode": "crop"},
  {"name": "as-is.png", "format": "png", "width": 8, "height": 8, "fit": "none"}
])";

// Each test gets a fresh sandbox holding a 64x48 SVG and the set file. The sandbox is a member, so
// its folder goes away with the fixture.
class IconSetTest : public testing::Test {
protected:
    void SetUp() override {
        WriteSvg(box.Path("source.svg"), 64, 48);
        WriteText(box.Path("set.json"), kSmallSet);
    }
    CliSandbox box;
};

TEST_F(IconSetTest, WritesEveryEntryWithoutDoublingExtensions) {
    const auto out = box.Path("out");
    // Run points the data-folder variable at DataDir(), so the missing database checked below
    // shows that an icon-set generation never opens a library.
    const RunResult run = box.Run({"generate", "--set", box.Path("set.json").string(), box.Path("source.svg").string(), out.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // An ICO file starts with the 16-bit values 0 and 1, and a JPEG file with FF D8 FF.
    EXPECT_EQ(ReadFile(out / "favicon.ico").substr(0, 4), std::string("\0\0\1\0", 4));
    EXPECT_EQ(PngSize(ReadFile(out / "web" / "icons" / "touch.png")), std::make_pair(16, 16));
    EXPECT_EQ(ReadFile(out / "social.jpg").substr(0, 3), "\xFF\xD8\xFF");
    EXPECT_EQ(PngSize(ReadFile(out / "as-is.png")), std::make_pair(64, 48));
    EXPECT_FALSE(std::filesystem::exists(out / "favicon.ico.ico"));
    // The check only needs a '4' somewhere in standard output.
    EXPECT_NE(run.out.find("4"), std::string::npos) << run.out; // the "generatedImages" summary
    // The library is not touched.
    EXPECT_FALSE(std::filesystem::exists(box.DataDir() / "xolDudi.db"));
}

// Commands that need no library create no data folder: neither the one named by
// XOLDUDI_DATA_DIR or --data-dir nor the default one in the documents folder.
TEST_F(IconSetTest, RenderAndIconSetsCreateNoDataFolder) {
    const std::string set = box.Path("set.json").string(), source = box.Path("source.svg").string();
    // This is the default data folder the program would use under the sandbox's Documents folder
    // when neither the variable nor --data-dir names one.
    const auto defaultFolder = box.Path("Documents/XOL\xE2\x80\xA2" "DUDI");
    // Both library-free commands are run with and without --data-dir. Each is also run in two
    // environments, which makes eight runs in all.
    const std::vector<std::vector<std::string>> commands{
        {"generate", "--set", set, source, box.Path("out1").string()},
        {"render", source, "-o", box.Path("one.png").string(), "--size", "16x16", "--fit", "resize"},
        {"--data-dir", box.Path("named").string(), "generate", "--set", set, source, box.Path("out2").string()},
        {"--data-dir", box.Path("named").string(), "--lang", "fr-FR", "render", source, "-o", box.Path("two.png").string()}};
    for (const auto& args : commands) {
        const RunResult viaEnvironment = box.Run(args);
        EXPECT_EQ(viaEnvironment.exitCode, 0) << viaEnvironment.err;
        // The empty value removes the variable, so without --data-dir the program falls back to
        // its default folder under HOME, which is the sandbox.
        const RunResult viaDocuments = box.RunWithEnv(args, {{"XOLDUDI_DATA_DIR", ""}});
        EXPECT_EQ(viaDocuments.exitCode, 0) << viaDocuments.err;
    }
    // These checks come after the loop, so a folder left by any of the eight runs fails them.
    EXPECT_FALSE(std::filesystem::exists(box.DataDir()));
    EXPECT_FALSE(std::filesystem::exists(box.Path("named")));
    EXPECT_FALSE(std::filesystem::exists(defaultFolder));
    // A command of the library makes the default folder where the checks above looked for it.
    ASSERT_EQ(box.RunWithEnv({"groups"}, {{"XOLDUDI_DATA_DIR", ""}}).exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(defaultFolder / "xolDudi.db"));
}

TEST_F(IconSetTest, JsonListsCountsAndEveryOutput) {
    const auto out = box.Path("out");
    const RunResult run = box.Run({"generate", "--set", box.Path("set.json").string(), box.Path("source.svg").string(),
                                   out.string(), "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // parse throws when standard output holds anything besides the JSON report, and that fails the
    // test.
    const auto report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report.at("total"), 4);
    EXPECT_EQ(report.at("succeeded"), 4);
    ASSERT_EQ(report.at("outputs").size(), 4u);
    for (const auto& output : report.at("outputs")) {
        EXPECT_EQ(output.at("success"), true);
        EXPECT_TRUE(std::filesystem::exists(output.at("path").get<std::string>())) << output;
    }
}

// A set of pictures that show nothing is written (the user may mean it) but said, output by output.
TEST_F(IconSetTest, OutputsThatShowNothingAreNamed) {
    // The SVG has a size but no content, so every output is fully transparent.
    WriteText(box.Path("empty.svg"), "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'/>");
    const RunResult run = box.Run({"generate", "--set", box.Path("set.json").string(), box.Path("empty.svg").string(),
                                   box.Path("out").string(), "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const auto& output : nlohmann::json::parse(run.out).at("outputs")) {
        EXPECT_EQ(output.at("warnings"), nlohmann::json::array({"outputTransparent"})) << output;
        // Expects one standard-error line per output, naming its path followed by a closing quote
        // and the message.
        EXPECT_NE(run.err.find(output.at("path").get<std::string>() + "': The picture is fully transparent"), std::string::npos)
            << run.err;
    }
}

// The same run is made twice into the same folder. On a terminal the bar and the summary share one
// stream. When piped, standard output holds only the summary line and standard error stays empty.
TEST_F(IconSetTest, ProgressBarOnlyOnATerminal) {
    const std::vector<std::string> args{"generate", "--set", box.Path("set.json").string(), box.Path("source.svg").string(),
                                        box.Path("out").string()};
    const RunResult onTerminal = box.RunOnTerminal(args);
    ASSERT_EQ(onTerminal.exitCode, 0) << onTerminal.out;
    EXPECT_NE(onTerminal.out.find("generating ["), std::string::npos) << onTerminal.out;
    EXPECT_NE(onTerminal.out.find("4/4"), std::string::npos) << onTerminal.out;
    EXPECT_NE(onTerminal.out.find("4 of 4 images generated."), std::string::npos) << onTerminal.out;

    const RunResult piped = box.Run(args);
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(piped.out, "4 of 4 images generated.\n");
    EXPECT_TRUE(piped.err.empty()) << piped.err; // no bar, no carriage returns
}

// label names the test instance, json is the set file's content, and says is a part of the
// expected error message.
struct BadSet {
    std::string label;
    std::string json;
    std::string says;
};

class BadIconSetTest : public testing::TestWithParam<BadSet> {};

// Exit 2 and a missing output folder show that the whole set is checked before anything is
// written. In SameFileTwice, for example, the first entry alone would be valid.
TEST_P(BadIconSetTest, IsRefusedBeforeAnythingIsWritten) {
    CliSandbox box;
    WriteSvg(box.Path("source.svg"), 64, 48);
    WriteText(box.Path("set.json"), GetParam().json);
    const RunResult run = box.Run({"generate", "--set", box.Path("set.json").string(), box.Path("source.svg").string(),
                                   box.Path("out").string()});
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(box.Path("out")));
}

// The name generator uses each label, so labels must be unique and contain only letters, digits or
// underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadIconSetTest,
    testing::Values(
        BadSet{"NotJson", "[{", "not valid JSON"},
        BadSet{"NotAList", R"({"name": "a"})", "JSON list"},
        BadSet{"Empty", "[]", "no template"},
        BadSet{"NoName", R"([{"format": "png", "width": 8, "height": 8}])", "has no \"name\""},
        BadSet{"UnknownFormat", R"([{"name": "a", "format": "psd", "width": 8, "height": 8}])", "unknown format 'psd'"},
        BadSet{"IcoTooLarge", R"([{"name": "a", "format": "ico", "width": 512, "height": 512}])", "largest side 256"},
        BadSet{"TooSmall", R"([{"name": "a", "format": "png", "width": 3, "height": 8}])", "smallest side 4"},
        BadSet{"NegativeSize", R"([{"name": "a", "format": "png", "width": -8, "height": 8}])", "\"width\""},
        BadSet{"BadFit", R"([{"name": "a", "format": "png", "width": 8, "height": 8, "fit": "cover"}])", "\"fit\""},
        BadSet{"BadMode", R"([{"name": "a", "format": "png", "width": 8, "height": 8, "mode": "fill"}])", "\"mode\""},
        BadSet{"EmptyName", R"([{"name": " / ", "format": "png", "width": 8, "height": 8}])", "empty once cleaned"},
        BadSet{"DotDotFolder", R"([{"name": "a", "format": "png", "width": 8, "height": 8, "folder": "x/../.."}])", "cannot be used"},
        BadSet{"SameFileTwice", R"([{"name": "a.png", "format": "png", "width": 8, "height": 8},
                                    {"name": "a", "format": "png", "width": 16, "height": 16}])", "both write 'a.png'"}),
    [](const testing::TestParamInfo<BadSet>& info) { return info.param.label; });

} // namespace
} // namespace xol::clitest
