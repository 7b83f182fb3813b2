// Sources that are not what their name or first bytes promise: render and generate print a
// warning line when the file-type icon stood in for a picture and end with 1 unless
// --allow-file-icon; files that are no pictures (a .txt, a .pdf) get their icon silently. Also the
// output format taken from -o NAME.EXT and each failed output named with its reason.
#include "cli_runner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace xol::clitest {
namespace {

// A PNG signature and an IHDR that claims 60000 x 60000 pixels, nothing after it.
std::string PngHeaderOnly() {
    // The explicit length 16 keeps the embedded zero bytes, where the C-string constructor would
    // stop. The tail below passes its length for the same reason.
    std::string bytes("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR", 16);
    // Width, then height, each appended as four bytes with the most significant byte first.
    for (const std::uint32_t v : {60000u, 60000u})
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xFF);
    bytes += std::string("\x08\x06\x00\x00\x00\x00\x00\x00\x00", 9);
    return bytes;
}

struct BadSourceCase {
    const char* name;
    const char* fileName;
    // The content comes from a function of the sandbox rather than a fixed string, so a row can
    // build its bytes by running the program itself, as the truncated one does.
    std::string (*content)(const CliSandbox&);
    bool looksLikePicture; // warning and exit 1 without --allow-file-icon
};

// gtest builds a new fixture for each test, so each test gets a fresh sandbox and SetUp writes the
// row's file into it first.
class BadSourceTest : public testing::TestWithParam<BadSourceCase> {
protected:
    void SetUp() override { WriteText(box.Path(GetParam().fileName), GetParam().content(box)); }
    // The same path string goes on the command line and is expected inside the warning, so both
    // must be spelled alike.
    [[nodiscard]] std::string Source() const { return box.Path(GetParam().fileName).string(); }
    CliSandbox box;
};

TEST_P(BadSourceTest, RenderWarnsAndFailsUnlessAllowed) {
    const BadSourceCase& c = GetParam();
    const RunResult run = box.Run({"render", Source(), "-o", box.Path("r.png").string(), "--size", "64x64", "--fit", "resize", "--json"});
    ASSERT_LT(run.exitCode, 128) << run.err; // never a crash
    const auto record = nlohmann::json::parse(run.out);
    // Every row ends up drawn from the file-type icon, whether or not it looks like a picture;
    // only the warning and the exit code differ.
    EXPECT_EQ(record.at("sourceKind"), "fileTypeIcon") << run.out;
    if (c.looksLikePicture) {
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find("xolDudi-cli: warning: '" + Source() + "' could not be read as a picture"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("--allow-file-icon"), std::string::npos) << run.err;
    } else {
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(run.err.empty()) << run.err;
    }
    const RunResult allowed =
        box.Run({"render", Source(), "-o", box.Path("a.png").string(), "--size", "64x64", "--fit", "resize", "--allow-file-icon"});
    EXPECT_EQ(allowed.exitCode, 0) << allowed.err;
    // With the flag, picture-like sources still print the warning and only the exit code changes.
    // Other sources stay silent either way.
    EXPECT_EQ(allowed.err.find("could not be read as a picture") != std::string::npos, c.looksLikePicture) << allowed.err;
    // --fit resize with --size 64x64 gives exactly 64 by 64, even from the icon.
    EXPECT_EQ(PngSize(ReadFile(box.Path("a.png"))), std::make_pair(64, 64));
}

TEST_P(BadSourceTest, GenerateWarnsAndFailsUnlessAllowed) {
    const BadSourceCase& c = GetParam();
    // The set has a single 32 by 32 PNG output, so the report's outputs array holds the one entry
    // read at index 0.
    WriteText(box.Path("set.json"), R"([{"name": "icon", "format": "png", "width": 32, "height": 32, "fit": "resize"}])");
    const RunResult run = box.Run({"generate", "--set", box.Path("set.json").string(), Source(), box.Path("out").string(), "--json"});
    const auto report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report.at("outputs").at(0).at("sourceKind"), "fileTypeIcon") << run.out;
    EXPECT_EQ(run.exitCode, c.looksLikePicture ? 1 : 0) << run.err;
    EXPECT_EQ(run.err.find("could not be read as a picture") != std::string::npos, c.looksLikePicture) << run.err;
    const RunResult allowed =
        box.Run({"generate", "--set", box.Path("set.json").string(), Source(), box.Path("out2").string(), "--allow-file-icon"});
    EXPECT_EQ(allowed.exitCode, 0) << allowed.err;
}

// The name function makes each row's name the test suffix, as in
// RenderWarnsAndFailsUnlessAllowed/ZeroBytePng.
INSTANTIATE_TEST_SUITE_P(
    Table, BadSourceTest,
    testing::Values(BadSourceCase{"ZeroBytePng", "empty.png", [](const CliSandbox&) { return std::string(); }, true},
                    BadSourceCase{"TextNamedPng", "words.png", [](const CliSandbox&) { return std::string("Just some words.\n"); }, true},
                    BadSourceCase{"TruncatedPng", "cut.png",
                                  [](const CliSandbox& box) {
                                      // A real PNG is made by rendering a 64 by 64 BMP to standard
                                      // output. Keeping its first third leaves a file that begins
                                      // like a PNG but stops early; for example, 300 bytes are cut
                                      // to 100.
                                      WriteBmp(box.Path("whole.bmp"), 64, 64);
                                      const RunResult png = box.Run({"render", box.Path("whole.bmp").string(), "--stdout"});
                                      return png.out.substr(0, png.out.size() / 3);
                                  },
                                  true},
                    BadSourceCase{"BombHeaderWithoutExtension", "bomb", [](const CliSandbox&) { return PngHeaderOnly(); }, true},
                    BadSourceCase{"PlainText", "notes.txt", [](const CliSandbox&) { return std::string("Nothing to see.\n"); }, false},
                    BadSourceCase{"PdfDocument", "paper.pdf",
                                  [](const CliSandbox&) { return std::string("%PDF-1.4\n1 0 obj <<>> endobj\ntrailer <<>>\n%%EOF\n"); },
                                  false}),
    [](const testing::TestParamInfo<BadSourceCase>& info) { return std::string(info.param.name); });

// Only the header file is used, rendered without --allow-file-icon and without --json, so the exit
// code is 1 and the decoder's reason follows the warning in parentheses.
TEST(BadSource, WarningCarriesTheReason) {
    CliSandbox box;
    WriteText(box.Path("huge.png"), PngHeaderOnly());
    const RunResult run = box.Run({"render", box.Path("huge.png").string(), "-o", box.Path("r.png").string()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // The header alone (its checksum left wrong) is refused by the decoder, which says why.
    EXPECT_NE(run.err.find("could not be read as a picture ("), std::string::npos) << run.err;
}

// ---- render -o NAME.EXT ----

struct OutputNameCase {
    const char* name;
    const char* outFile;
    const char* format; // "" for none
    int exitCode;
    const char* says;   // on standard error (exit 2) or the leading bytes written (exit 0)
};

class OutputNameTest : public testing::TestWithParam<OutputNameCase> {};

TEST_P(OutputNameTest, FormatComesFromTheNameOrMustAgreeWithIt) {
    const OutputNameCase& c = GetParam();
    // There is no fixture state here: each row makes its own sandbox with a 40 by 20 BMP source.
    CliSandbox box;
    WriteBmp(box.Path("photo.bmp"), 40, 20);
    std::vector<std::string> args{"render", box.Path("photo.bmp").string(), "-o", box.Path(c.outFile).string()};
    // An empty format string leaves the option out entirely.
    if (*c.format) {
        args.emplace_back("--format");
        args.emplace_back(c.format);
    }
    const RunResult run = box.Run(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    // A usage error must name its cause and leave no file behind. A success is checked only by the
    // file's leading bytes.
    if (c.exitCode == 2) {
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(box.Path(c.outFile)));
    } else {
        // rfind from position 0 can match only at the start, so it answers 0 exactly when the file
        // begins with the expected bytes.
        EXPECT_EQ(ReadFile(box.Path(c.outFile)).rfind(c.says, 0), 0u) << c.name;
    }
}

// With no format given, the name's extension decides, in any letter case. With --format both must
// agree, and jpeg and jpg do. A neutral name like x.data takes the given format. x.heic gets no
// format either way: alone it cannot tell, and with png it conflicts.
INSTANTIATE_TEST_SUITE_P(
    Table, OutputNameTest,
    testing::Values(OutputNameCase{"JpgFromTheName", "x.jpg", "", 0, "\xFF\xD8\xFF"},
                    OutputNameCase{"WebpFromTheName", "x.WEBP", "", 0, "RIFF"},
                    OutputNameCase{"AgreeingFormat", "x.jpeg", "jpg", 0, "\xFF\xD8\xFF"},
                    OutputNameCase{"NeutralNameWithFormat", "x.data", "png", 0, "\x89PNG"},
                    OutputNameCase{"HeicNameWithPng", "x.heic", "png", 2, "conflicts with the name"},
                    OutputNameCase{"PngNameWithJpg", "x.png", "jpg", 2, "conflicts with the name"},
                    OutputNameCase{"HeicNameAlone", "x.heic", "", 2, "cannot tell the output format"},
                    OutputNameCase{"NoExtensionAlone", "picture", "", 2, "cannot tell the output format"}),
    [](const testing::TestParamInfo<OutputNameCase>& info) { return std::string(info.param.name); });

// ---- each failed output with its reason ----

TEST(FailedOutputs, EachIsNamedWithItsReasonAndInJson) {
    CliSandbox box;
    WriteBmp(box.Path("tiny.bmp"), 4, 4);
    // An icon needs at least an 8-pixel frame; the picture stays 4 x 4 without fitting.
    WriteText(box.Path("set.json"), R"([{"name": "small", "format": "ico", "width": 4, "height": 4, "fit": "none"},
                                        {"name": "ok", "format": "png", "width": 4, "height": 4, "fit": "none"}])");
    // The ico output fails and the png one succeeds, so the run exits 1 with a summary counting
    // one of two.
    const RunResult run = box.Run({"generate", "--set", box.Path("set.json").string(), box.Path("tiny.bmp").string(),
                                   box.Path("out").string(), "--json"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("small.ico' was not written: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("1 of 2 outputs were not written"), std::string::npos) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    // Outputs that succeeded are skipped; each failed one must carry a non-empty message in the
    // JSON report.
    for (const auto& output : report.at("outputs")) {
        if (output.at("success") == true) continue;
        EXPECT_FALSE(output.at("message").get<std::string>().empty()) << output;
    }
}

} // namespace
} // namespace xol::clitest
