// render: one engine call driven from the flags; the file, standard output and the JSON record.
#include "cli_runner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace xol::clitest {
namespace {

// Each test gets a fresh sandbox holding a 64x48 SVG and a 40x20 BMP.
class RenderTest : public testing::Test {
protected:
    void SetUp() override {
        WriteSvg(box.Path("wide.svg"), 64, 48);
        WriteBmp(box.Path("photo.bmp"), 40, 20);
    }
    CliSandbox box;
};

TEST_F(RenderTest, ResizesIntoTheFileAndNamesIt) {
    const auto out = box.Path("icon.png");
    // Resize stretches 64x48 to 32x32 and ignores the aspect ratio.
    const RunResult run = box.Run({"render", box.Path("wide.svg").string(), "-o", out.string(), "--size", "32x32", "--fit", "resize"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(PngSize(ReadFile(out)), std::make_pair(32, 32));
    EXPECT_NE(run.out.find("32x32"), std::string::npos) << run.out;
    // An empty stderr means no warning was printed.
    EXPECT_TRUE(run.err.empty()) << run.err;
}

// With no --size given, the output keeps the source size, 40x20.
TEST_F(RenderTest, FitNoneKeepsTheSourceSize) {
    const auto out = box.Path("same.png");
    const RunResult run = box.Run({"render", box.Path("photo.bmp").string(), "-o", out.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(PngSize(ReadFile(out)), std::make_pair(40, 20));
}

// A size on the command line asks for that size: it resizes unless --fit says aspect, and
// --fit none beside it is a contradiction, refused.
TEST_F(RenderTest, ASizeResizesUnlessTheFitSaysOtherwise) {
    struct Case {
        std::vector<std::string> flags;
        int exitCode;
        std::pair<int, int> size;
    };
    // Under aspect, 16x16 on the 40x20 picture gives 40x40: only the requested shape shows in the
    // result. The last case is refused with code 2.
    for (const Case& c : {Case{{"--size", "16x16"}, 0, {16, 16}}, Case{{"--size", "16x16", "--fit", "resize"}, 0, {16, 16}},
                          Case{{"--size", "16x16", "--fit", "aspect"}, 0, {40, 40}}, Case{{}, 0, {40, 20}},
                          Case{{"--size", "16x16", "--fit", "none"}, 2, {0, 0}}}) {
        std::vector<std::string> args{"render", box.Path("photo.bmp").string(), "-o", box.Path("sized.png").string()};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        // Removing the file first keeps a previous case's output from passing this case's size
        // check.
        std::filesystem::remove(box.Path("sized.png"));
        const RunResult run = box.Run(args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        // On refusal, stderr must name the fits that a size allows.
        if (c.exitCode == 0) EXPECT_EQ(PngSize(ReadFile(box.Path("sized.png"))), c.size);
        else EXPECT_NE(run.err.find("--fit resize or aspect"), std::string::npos) << run.err;
    }
}

TEST_F(RenderTest, APictureThatShowsNothingIsSaidTo) {
    WriteText(box.Path("empty.svg"), "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'/>");
    const RunResult run = box.Run({"render", box.Path("empty.svg").string(), "-o", box.Path("e.png").string(), "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The warning reaches both channels: its code in the JSON record and a human message on
    // stderr.
    EXPECT_EQ(nlohmann::json::parse(run.out).at("warnings"), nlohmann::json::array({"outputTransparent"}));
    EXPECT_NE(run.err.find("fully transparent"), std::string::npos) << run.err;
}

TEST_F(RenderTest, JsonPrintsTheWholeResultRecord) {
    const RunResult run = box.Run({"render", box.Path("photo.bmp").string(), "-o", box.Path("r.png").string(), "--size",
                                   "16x16", "--fit", "resize", "--crop", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto record = nlohmann::json::parse(run.out);
    // Exactly ten keys; a new field changes this count.
    EXPECT_EQ(record.size(), 10u) << run.out;
    EXPECT_EQ(record.at("warnings"), nlohmann::json::array());
    EXPECT_EQ(record.at("sourceKind"), "raster");
    EXPECT_EQ(record.at("returned"), true);
    EXPECT_EQ(record.at("status"), 0);
    EXPECT_TRUE(record.at("message").is_string());
    EXPECT_EQ(record.at("sourceWidth"), 40);
    EXPECT_EQ(record.at("sourceHeight"), 20);
    EXPECT_EQ(record.at("outputWidth"), 16);
    EXPECT_EQ(record.at("outputHeight"), 16);
    // Nothing is returned in memory when the picture goes to a file.
    EXPECT_EQ(record.at("outDataSize"), 0);
}

TEST_F(RenderTest, StdoutCarriesThePictureBytes) {
    const RunResult run = box.Run({"render", box.Path("wide.svg").string(), "--stdout", "--size", "24x24", "--fit", "resize"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // With --stdout, run.out holds the raw picture bytes.
    EXPECT_EQ(PngSize(run.out), std::make_pair(24, 24));
}

TEST_F(RenderTest, Base64IsTextOfThePng) {
    const RunResult run = box.Run({"render", box.Path("wide.svg").string(), "--stdout", "--base64", "--size", "8x8", "--fit", "resize"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The output must start with that fixed base64 text, and only the base64 alphabet and newlines
    // may follow.
    EXPECT_EQ(run.out.rfind("iVBORw0KGgo", 0), 0u) << run.out.substr(0, 40);
    EXPECT_EQ(run.out.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=\n"), std::string::npos);
}

TEST_F(RenderTest, FormatFollowsTheFileExtension) {
    const auto out = box.Path("app.ico");
    const RunResult run = box.Run({"render", box.Path("wide.svg").string(), "-o", out.string(), "--size", "32x32", "--fit", "resize"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The .ico extension alone chooses the format; the header bytes are checked.
    EXPECT_EQ(ReadFile(out).substr(0, 4), std::string("\0\0\1\0", 4));
}

TEST_F(RenderTest, ExplicitFormatWinsOverTheExtension) {
    const auto out = box.Path("picture.data");
    const RunResult run = box.Run({"render", box.Path("wide.svg").string(), "-o", out.string(), "--format", "jpg", "--size",
                                   "8x8", "--fit", "resize", "--background", "#FFFFFFFF"});
    // The background is given because JPEG has no alpha channel; the check reads the leading
    // bytes, not the .data extension.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFile(out).substr(0, 3), "\xFF\xD8\xFF");
}

TEST_F(RenderTest, UnwritableOutputRanButFailed) {
    // A folder where the file should go: the source decodes, nothing can be written.
    std::filesystem::create_directories(box.Path("taken.png"));
    // Creating a folder where the file should go makes the write fail after decoding has
    // succeeded.
    const RunResult run = box.Run({"render", box.Path("wide.svg").string(), "-o", box.Path("taken.png").string()});
    // Exit code 1 marks a run that failed, as distinct from 2 for usage, and the message starts
    // with the program's prefix.
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.err.rfind("xolDudi-cli: ", 0), 0u) << run.err;
}

} // namespace
} // namespace xol::clitest
