// ICNS output: the element table of the written file checked byte by byte (header, every type
// with its length, the whole length, each PNG at its side), and the file read back by another
// reader, icns2png of Debian's icnsutils. That reader decodes the 256, 512 and 1024 types and
// lists the newer ones with their lengths only, so both checks are needed.
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <regex>
#include <sstream>

namespace {

using namespace xol::test;

// Types joins the element types with single spaces in file order. The result has the same form as
// SizeCase::types, so a whole element list compares in one expectation.
std::string Types(const std::vector<IcnsElementRead>& elements) {
    std::string text;
    for (const auto& element : elements) text += (text.empty() ? "" : " ") + element.type;
    return text;
}

// SideOf gives the pixel side each ICNS type must hold. The sides 32, 256 and 512 each have two
// types. An unknown type yields 0, which no decoded picture matches, so its check fails.
std::size_t SideOf(const std::string& type) {
    static const std::map<std::string, std::size_t> sides{{"icp4", 16},  {"icp5", 32},  {"ic11", 32}, {"ic12", 64},
                                                          {"ic07", 128}, {"ic08", 256}, {"ic13", 256}, {"ic09", 512},
                                                          {"ic14", 512}, {"ic10", 1024}};
    const auto it = sides.find(type);
    return it == sides.end() ? 0 : it->second;
}

// Output runs a shell command and returns everything it wrote to standard output, or an empty
// string when popen fails. The unique_ptr calls pclose on every return path.
std::string Output(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return {};
    std::string out;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
    return out;
}

// The shell's command -v exits with 0 only when the program is found on the search path.
bool HaveIcns2png() { return std::system("command -v icns2png >/dev/null 2>&1") == 0; }

// SizeCase holds the source size, fit mode and target, with the expected element list and the side
// reported as both output dimensions.
struct SizeCase {
    const char* name;
    std::size_t sourceWidth, sourceHeight;
    std::uint8_t fitMode;
    std::uint16_t targetWidth, targetHeight;
    const char* types;     // element types in file order
    std::uint16_t largest; // outputWidth = outputHeight
};

class IcnsSizes : public testing::TestWithParam<SizeCase> {};

// The source is a spot picture. Each element must decode as a PNG of its type's side and start
// with the PNG signature, and the larger ones keep the spot's alpha.
TEST_P(IcnsSizes, HoldsEveryElementUpToTheTargetSide) {
    const SizeCase& c = GetParam();
    TempFolder folder;
    Save(Spot(c.sourceWidth, c.sourceHeight), folder / "in.png");
    Call call;
    call.source.path = Wide(folder / "in.png");
    call.output.outPath = Wide(folder / "out.icns");
    call.output.format = static_cast<std::uint8_t>(EngineFormat::ICNS);
    call.output.fitMode = c.fitMode;
    call.output.targetWidth = c.targetWidth;
    call.output.targetHeight = c.targetHeight;
    ASSERT_TRUE(call.Run());
    // The UTF-16 message is narrowed unit by unit, which reads correctly for ASCII text.
    ASSERT_EQ(call.output.status, 0) << std::string(call.output.message.begin(), call.output.message.end());
    EXPECT_EQ(call.output.outputWidth, c.largest);
    EXPECT_EQ(call.output.outputHeight, c.largest);

    const auto elements = ReadIcns(ReadBytes(folder / "out.icns"));
    EXPECT_EQ(Types(elements), c.types);
    for (const auto& element : elements) {
        const Magick::Image picture = ReadBackBytes(element.data, "PNG");
        EXPECT_EQ(picture.columns(), SideOf(element.type)) << element.type;
        EXPECT_EQ(picture.rows(), SideOf(element.type)) << element.type;
        // Bytes 1 to 3 of the PNG signature spell PNG, after the leading 0x89 byte.
        EXPECT_EQ(element.data.substr(1, 3), "PNG") << element.type;
        if (picture.columns() >= 32) { // the spot's transparent corner and opaque middle survive
            EXPECT_LT(PixelAt(picture, 1, 1).a, 8) << element.type;
            EXPECT_GT(PixelAt(picture, picture.columns() / 2, picture.rows() / 2).a, 247) << element.type;
        }
    }
}

// The largest side is the biggest table side not above the target's longer side. A 300 × 200
// target allows 256 and ends at ic13. A 4096 target stops at 1024, and a 20 target allows only 16.
// Without fitting, the shorter source side 100 allows 64.
INSTANTIATE_TEST_SUITE_P(
    Table, IcnsSizes,
    testing::Values(SizeCase{"Full", 96, 96, 2, 1024, 1024, "icp4 icp5 ic11 ic12 ic07 ic08 ic13 ic09 ic14 ic10", 1024},
                    SizeCase{"LargerSideNamesTheSquare", 90, 60, 2, 300, 200, "icp4 icp5 ic11 ic12 ic07 ic08 ic13", 256},
                    SizeCase{"BeyondTheTableIsClamped", 60, 60, 2, 4096, 16, "icp4 icp5 ic11 ic12 ic07 ic08 ic13 ic09 ic14 ic10",
                             1024},
                    SizeCase{"SmallestOnly", 60, 60, 2, 20, 20, "icp4", 16},
                    SizeCase{"NoFitStopsAtTheShorterSourceSide", 300, 100, 0, 1024, 1024, "icp4 icp5 ic11 ic12", 64}),
    [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

// The engine encodes each side once, so types that share a side must hold identical bytes.
TEST(Icns, EachSideIsEncodedOnceForItsTypes) {
    TempFolder folder;
    Save(Spot(64, 64), folder / "in.png");
    Call call;
    call.source.path = Wide(folder / "in.png");
    call.output.toMemory = true;
    call.output.format = static_cast<std::uint8_t>(EngineFormat::ICNS);
    call.output.fitMode = 2;
    call.output.targetWidth = call.output.targetHeight = 512;
    ASSERT_TRUE(call.Run());
    ASSERT_EQ(call.output.status, 0);
    // The requested target is left as given after the call.
    EXPECT_EQ(call.output.targetWidth, 512);
    const auto elements = ReadIcns(call.output.outData);
    ASSERT_EQ(Types(elements), "icp4 icp5 ic11 ic12 ic07 ic08 ic13 ic09 ic14");
    // Indexes 1 and 2 are icp5 and ic11 at 32 pixels. Indexes 5 and 6 are ic08 and ic13 at 256,
    // and 7 and 8 are ic09 and ic14 at 512.
    EXPECT_EQ(elements[1].data, elements[2].data); // 32 pt and 16 pt @2x
    EXPECT_EQ(elements[5].data, elements[6].data); // 256 pt and 128 pt @2x
    EXPECT_EQ(elements[7].data, elements[8].data); // 512 pt and 256 pt @2x
}

// Without fitting, the 100-pixel shorter side of the 200 × 100 stripes allows elements up to 64.
// The background is read as #AARRGGBB, so the band above the centred picture must be RGB 10 20 30.
TEST(Icns, AnOpaquePictureThatIsNotSquareIsCentredOnItsBackground) {
    TempFolder folder;
    Save(Stripes(200, 100), folder / "in.png");
    Call call;
    call.source.path = Wide(folder / "in.png");
    call.output.toMemory = true;
    call.output.format = static_cast<std::uint8_t>(EngineFormat::ICNS);
    call.output.fitMode = 0;
    call.output.opaque = true;
    call.output.background = "#FF102030";
    ASSERT_TRUE(call.Run());
    ASSERT_EQ(call.output.status, 0);
    const auto elements = ReadIcns(call.output.outData);
    ASSERT_EQ(Types(elements), "icp4 icp5 ic11 ic12");
    const Magick::Image picture = ReadBackBytes(elements.back().data, "PNG");
    ASSERT_EQ(picture.columns(), 64u);
    ASSERT_EQ(picture.rows(), 64u);
    // Row 2 falls in the band above a 2:1 picture centred in the 64 square, while the centre lies
    // on the picture.
    const Rgba above = PixelAt(picture, 32, 2), middle = PixelAt(picture, 32, 32);
    EXPECT_EQ(above.r, 0x10);
    EXPECT_EQ(above.g, 0x20);
    EXPECT_EQ(above.b, 0x30);
    EXPECT_EQ(middle.g, 255); // the green middle stripe
    EXPECT_EQ(middle.a, 255);
}

// Without fitting, a 12 × 12 source is below the 16-pixel smallest element, so nothing can be
// written. The call must report status 2 with a message, leave the output size at 0 and create no
// file.
TEST(Icns, PictureSmallerThanTheSmallestElementFails) {
    TempFolder folder;
    Save(Spot(12, 12), folder / "in.png");
    Call call;
    call.source.path = Wide(folder / "in.png");
    call.output.outPath = Wide(folder / "out.icns");
    call.output.format = static_cast<std::uint8_t>(EngineFormat::ICNS);
    call.output.fitMode = 0;
    call.Run();
    EXPECT_EQ(call.output.status, 2);
    EXPECT_FALSE(call.output.message.empty());
    EXPECT_EQ(call.output.outputWidth, 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "out.icns"));
}

TEST(Icns, AnotherReaderListsEveryElementAndDecodesTheOnesItKnows) {
    // The test is skipped rather than failed on systems without icns2png.
    if (!HaveIcns2png()) GTEST_SKIP() << "icns2png (icnsutils) is not installed";
    TempFolder folder;
    Save(Spot(96, 96), folder / "in.png");
    Call call;
    call.source.path = Wide(folder / "in.png");
    call.output.outPath = Wide(folder / "logo.icns");
    call.output.format = static_cast<std::uint8_t>(EngineFormat::ICNS);
    call.output.fitMode = 2;
    call.output.targetWidth = call.output.targetHeight = 1024;
    ASSERT_TRUE(call.Run());
    ASSERT_EQ(call.output.status, 0);
    const std::string file = (folder / "logo.icns").string();
    const auto elements = ReadIcns(ReadBytes(folder / "logo.icns"));
    ASSERT_EQ(elements.size(), 10u);

    // "  'ic08' 256x256 32-bit icon (262144 bytes compressed to 1037)", "  'ic11' 0x0 0-bit (1522 bytes)"
    const std::string listing = Output("icns2png -l '" + file + "' 2>/dev/null");
    // Group 1 is the type, and groups 2 and 3 are the decoded width and height. Group 4 is the
    // last number before the closing parenthesis, which is the byte count in both listing forms.
    // The lazy gap lets the digits of 1037 match whole.
    const std::regex line(R"(^\s*'(.{4})' (\d+)x(\d+) .*?(\d+)(?: bytes)?\)\s*$)");
    std::istringstream lines(listing);
    std::vector<std::pair<std::string, std::size_t>> listed;
    for (std::string text; std::getline(lines, text);) {
        std::smatch match;
        if (!std::regex_match(text, match, line)) continue;
        // The byte count the reader lists must equal the length of the element's data as the
        // engine wrote it.
        listed.emplace_back(match[1].str(), std::stoul(match[4].str()));
        const std::size_t width = std::stoul(match[2].str());
        if (width != 0) { // a type the reader decodes: it names the side it found
            EXPECT_EQ(width, SideOf(match[1].str())) << text;
            EXPECT_EQ(std::stoul(match[3].str()), SideOf(match[1].str())) << text;
        }
    }
    // The listing must name the same number of elements, in the same order as the file, each with
    // its length.
    ASSERT_EQ(listed.size(), elements.size()) << listing;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(listed[i].first, elements[i].type);
        EXPECT_EQ(listed[i].second, elements[i].data.size()) << elements[i].type;
    }
    // The reader's closing summary must count all ten elements.
    EXPECT_NE(listing.find("10 elements total"), std::string::npos) << listing;

    const auto extracted = folder / "extracted";
    std::filesystem::create_directories(extracted);
    // With -x the reader writes every element it can decode into the folder, as
    // logo_<side>x<side>x32.png.
    ASSERT_EQ(std::system(("icns2png -x -o '" + extracted.string() + "' '" + file + "' >/dev/null 2>&1").c_str()), 0);
    // Only these three sides are checked because the reader decodes only the 256, 512 and 1024
    // types.
    for (const std::size_t side : {256u, 512u, 1024u}) {
        const auto png = extracted / ("logo_" + std::to_string(side) + "x" + std::to_string(side) + "x32.png");
        ASSERT_TRUE(std::filesystem::exists(png)) << png;
        const Magick::Image picture = ReadBack(png);
        EXPECT_EQ(picture.columns(), side);
        EXPECT_EQ(picture.rows(), side);
        EXPECT_LT(PixelAt(picture, 1, 1).a, 8);
        EXPECT_GT(PixelAt(picture, side / 2, side / 2).a, 247);
    }
}

} // namespace
