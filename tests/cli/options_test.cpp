// Template options from the command line: flags on template add/edit and render, tree --json,
// set-file keys (unknown keys refused), refusals naming the accepted forms, and options that
// survive duplicate, export and import.
#include "cli_runner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace xol::clitest {
namespace {

using json = nlohmann::json;

int IcoFrameCount(const std::string& bytes) {
    if (bytes.size() < 6 || bytes.compare(0, 4, std::string("\0\0\1\0", 4)) != 0) return -1;
    return static_cast<unsigned char>(bytes[4]) | (static_cast<unsigned char>(bytes[5]) << 8);
}

json TemplateJson(const CliSandbox& box, const std::string& name, const std::string& dataDir = "") {
    std::vector<std::string> args;
    if (!dataDir.empty()) args = {"--data-dir", dataDir};
    for (const char* a : {"tree", "Web", "--json"}) args.emplace_back(a);
    const RunResult tree = box.Run(args);
    EXPECT_EQ(tree.exitCode, 0) << tree.err;
    const json document = json::parse(tree.out);
    for (const auto& child : document.at("children"))
        if (child.at("name") == name) return child;
    ADD_FAILURE() << "no template '" << name << "' in " << tree.out;
    return json::object({{"options", json::object()}});
}

TEST(CliOptions, AddEditShowGenerateDuplicateExportImport) {
    CliSandbox box;
    WriteSvg(box.Path("logo.svg"), 64, 64);
    ASSERT_EQ(box.Run({"group", "add", "Web"}).exitCode, 0);
    RunResult run = box.Run({"template", "add", "Web", "favicon", "--format", "ico", "--size", "256x256", "--ico-sizes",
                             "48,16,32", "--interlace", "false"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    run = box.Run({"template", "add", "Web", "social", "--format", "jpg", "--size", "64x32"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    run = box.Run({"template", "edit", "Web/social.jpg", "--background", "#ffffff", "--padding", "10", "--resample",
                   "nearest", "--opaque", "true", "--upscale", "warn"});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const json favicon = TemplateJson(box, "favicon");
    EXPECT_EQ(favicon.at("options").at("icoSizes"), json({16, 32, 48}));
    EXPECT_EQ(favicon.at("options").at("interlace"), false);
    EXPECT_TRUE(favicon.at("options").at("background").is_null());
    const json social = TemplateJson(box, "social");
    EXPECT_EQ(social.at("options").at("background"), "#FFFFFF");
    EXPECT_EQ(social.at("options").at("padding"), 10.0);
    EXPECT_EQ(social.at("options").at("resample"), "nearest");
    EXPECT_EQ(social.at("options").at("opaque"), true);
    EXPECT_EQ(social.at("options").at("upscale"), "warn");
    EXPECT_EQ(social.at("width"), 64); // edit changed only what was given

    run = box.Run({"generate", "Web", box.Path("logo.svg").string(), box.Path("out").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(IcoFrameCount(ReadFile(box.Path("out/Web/favicon.ico"))), 3);

    run = box.Run({"template", "dup", "Web/favicon.ico"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(TemplateJson(box, "favicon 2").at("options"), favicon.at("options"));

    const auto file = box.Path("web.xolDudi");
    ASSERT_EQ(box.Run({"export", "Web", "-o", file.string()}).exitCode, 0);
    const std::string second = box.Path("second").string();
    run = box.Run({"--data-dir", second, "import", file.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(TemplateJson(box, "favicon", second).at("options"), favicon.at("options"));
    EXPECT_EQ(TemplateJson(box, "social", second).at("options"), social.at("options"));
}

// Refusals: exit 2 and the accepted forms in the message.
using Refusal = std::pair<std::vector<std::string>, std::string>;
class CliOptionRefusals : public testing::TestWithParam<Refusal> {};

TEST_P(CliOptionRefusals, NameTheAcceptedForms) {
    CliSandbox box;
    WriteSvg(box.Path("logo.svg"), 16, 16);
    ASSERT_EQ(box.Run({"group", "add", "Web"}).exitCode, 0);
    ASSERT_EQ(box.Run({"template", "add", "Web", "t", "--format", "png", "--size", "16x16"}).exitCode, 0);
    std::vector<std::string> args;
    for (const auto& arg : GetParam().first) args.push_back(arg == "{src}" ? box.Path("logo.svg").string() : arg == "{out}" ? box.Path("o.png").string() : arg);
    const RunResult run = box.Run(args);
    EXPECT_EQ(run.exitCode, 2) << run.out;
    EXPECT_NE(run.err.find(GetParam().second), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CliOptionRefusals,
    testing::Values(Refusal{{"template", "add", "Web", "x", "--format", "png", "--size", "8x8", "--background", "#fff"}, "#RRGGBB or #AARRGGBB"},
                    Refusal{{"template", "edit", "Web/t", "--background", "white"}, "#RRGGBB or #AARRGGBB"},
                    Refusal{{"template", "edit", "Web/t", "--padding", "41"}, "0 to 40"},
                    Refusal{{"template", "edit", "Web/t", "--ico-sizes", "16,17"}, "8, 10, 14, 16"},
                    Refusal{{"template", "edit", "Web/t", "--resample", "cubic"}, "lanczos, mitchell or nearest"},
                    Refusal{{"template", "edit", "Web/t", "--upscale", "no"}, "allow, warn or refuse"},
                    Refusal{{"template", "edit", "Web/t", "--opaque", "maybe"}, "true or false"},
                    Refusal{{"render", "{src}", "-o", "{out}", "--padding", "-3"}, "--padding"}));

TEST(CliOptions, RenderTakesTheOptionsAndRefusesAnUpscale) {
    CliSandbox box;
    WriteSvg(box.Path("logo.svg"), 16, 16);
    RunResult run = box.Run({"render", box.Path("logo.svg").string(), "-o", box.Path("f.ico").string(), "--fit", "resize",
                             "--size", "256x256", "--ico-sizes", "16,32,48"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(IcoFrameCount(ReadFile(box.Path("f.ico"))), 3);
    WriteBmp(box.Path("small.bmp"), 8, 8);
    run = box.Run({"render", box.Path("small.bmp").string(), "-o", box.Path("big.png").string(), "--fit", "resize",
                   "--size", "64x64", "--upscale", "refuse", "--json"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(json::parse(run.out).at("message"), "sourceTooSmall");
    EXPECT_FALSE(std::filesystem::exists(box.Path("big.png")));
}

TEST(CliOptions, SetFileEntriesTakeOptionsAndRefuseUnknownKeys) {
    CliSandbox box;
    WriteSvg(box.Path("logo.svg"), 64, 64);
    WriteText(box.Path("set.json"), R"([{"name": "favicon.ico", "format": "ico", "width": 256, "height": 256,
                                        "icoSizes": [16, 32, 48], "icoPngFrom": 32},
                                       {"name": "mask", "format": "png", "width": 64, "height": 64, "padding": 10,
                                        "interlace": false, "background": "#336699"}])");
    RunResult run = box.Run({"generate", "--set", box.Path("set.json").string(), box.Path("logo.svg").string(), box.Path("out").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(IcoFrameCount(ReadFile(box.Path("out/favicon.ico"))), 3);
    EXPECT_EQ(PngSize(ReadFile(box.Path("out/mask.png"))), std::make_pair(64, 64));

    WriteText(box.Path("bad.json"), R"([{"name": "a", "format": "png", "width": 8, "height": 8, "sharpen": true}])");
    run = box.Run({"generate", "--set", box.Path("bad.json").string(), box.Path("logo.svg").string(), box.Path("out2").string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("unknown key \"sharpen\""), std::string::npos) << run.err;

    WriteText(box.Path("colour.json"), R"([{"name": "a", "format": "png", "width": 8, "height": 8, "background": "#abc"}])");
    run = box.Run({"generate", "--set", box.Path("colour.json").string(), box.Path("logo.svg").string(), box.Path("out3").string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("#RRGGBB or #AARRGGBB"), std::string::npos) << run.err;
}

} // namespace
} // namespace xol::clitest
