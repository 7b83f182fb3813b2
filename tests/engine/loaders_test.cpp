// Source loaders: SVG render sizes and transparency, FLAC cover choice, icon frame choice, in
// memory and from files.
#include "engine_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace xol::test;

// SvgDocument builds a document of the given size whose red rectangle covers the middle quarter,
// from 25% to 75%. The centre pixel is therefore opaque red and the corners stay transparent at
// any rendered size.
std::string SvgDocument(int width, int height) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(width) + "' height='" + std::to_string(height) +
           "'><rect x='25%' y='25%' width='50%' height='50%' fill='#ff0000'/></svg>";
}

// SvgCase holds the document size, fit mode and target, with the size the loader must render.
struct SvgCase {
    const char* name;
    int documentWidth, documentHeight;
    std::uint8_t fitMode;
    std::uint16_t targetWidth, targetHeight;
    std::uint16_t sourceWidth, sourceHeight; // the size rendered
};

class SvgTest : public testing::TestWithParam<SvgCase> {};

// The document is loaded from a file and written to memory. The rendered size and the transparent
// background are then checked on the decoded output.
TEST_P(SvgTest, RendersAtTheExpectedSize) {
    const SvgCase& c = GetParam();
    TempFolder folder;
    WriteBytes(folder / "in.svg", SvgDocument(c.documentWidth, c.documentHeight));
    Call call;
    call.source.path = Wide(folder / "in.svg");
    call.output.toMemory = true;
    call.output.fitMode = c.fitMode;
    call.output.targetWidth = c.targetWidth;
    call.output.targetHeight = c.targetHeight;
    ASSERT_TRUE(call.Run());
    EXPECT_EQ(call.output.status, 0);
    EXPECT_EQ(call.output.sourceWidth, c.sourceWidth);
    EXPECT_EQ(call.output.sourceHeight, c.sourceHeight);
    const auto written = ReadBackBytes(call.output.outData);
    EXPECT_EQ(PixelAt(written, 0, 0).a, 0); // transparent background
    const Rgba middle = PixelAt(written, written.columns() / 2, written.rows() / 2);
    EXPECT_EQ(middle.r, 255);
    EXPECT_EQ(middle.a, 255);
}

// Fit mode 2 scales into the target like SvgFittedSize, so 200 × 100 in 512 × 512 renders at 512 ×
// 256. Modes 0 and 1 render at the document's own size, and mode 1 does so even for a 64 × 32
// target.
INSTANTIATE_TEST_SUITE_P(Table, SvgTest,
                         testing::Values(SvgCase{"WideDocumentFitted", 200, 100, 2, 512, 512, 512, 256},
                                         SvgCase{"SquareDocumentFittedIntoWideTarget", 100, 100, 2, 512, 256, 256, 256},
                                         SvgCase{"OwnSizeWithoutFitting", 200, 100, 0, 512, 512, 200, 100},
                                         SvgCase{"OwnSizeForAspectOnly", 48, 48, 1, 64, 32, 48, 48}),
                         [](const testing::TestParamInfo<SvgCase>& info) { return std::string(info.param.name); });

// In both rounds dataSize is the raw document's length, even when data holds the longer base64
// text. The loader still reads the full 40 × 20 document.
TEST(SvgLoader, InMemoryRawAndBase64) {
    const std::string svg = SvgDocument(40, 20);
    for (const bool base64 : {false, true}) {
        Call call;
        call.source.data = base64 ? Magick::Blob(svg.data(), svg.size()).base64() : svg;
        call.source.isBase64 = base64;
        call.source.dataSize = static_cast<std::uint32_t>(svg.size());
        call.output.toMemory = true;
        ASSERT_TRUE(call.Run()) << base64;
        EXPECT_EQ(call.output.sourceWidth, 40);
        EXPECT_EQ(call.output.sourceHeight, 20);
    }
}

// A document with only a viewBox renders at the viewBox's width and height, here 30 × 60.
TEST(SvgLoader, ViewBoxOnlyDocumentUsesTheViewBox) {
    TempFolder folder;
    WriteBytes(folder / "vb.svg", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 30 60'><circle cx='15' cy='30' r='10'/></svg>");
    Call call;
    call.source.path = Wide(folder / "vb.svg");
    call.output.toMemory = true;
    ASSERT_TRUE(call.Run());
    EXPECT_EQ(call.output.sourceWidth, 30);
    EXPECT_EQ(call.output.sourceHeight, 60);
}

// ---- FLAC covers ----

std::string CoverPng(std::size_t width, std::size_t height) { return EncodePng(Stripes(width, height)); }

struct FlacCase {
    const char* name;
    std::vector<std::pair<int, int>> declared; // declared sizes; the pixels are declared / 10
    std::size_t chosen;                        // index of the expected cover
};

class FlacTest : public testing::TestWithParam<FlacCase> {};

// Cover i is really 10 + i by 20 + i pixels whatever it declares, so the source size shows which
// cover was decoded.
TEST_P(FlacTest, ChoosesTheCover) {
    const FlacCase& c = GetParam();
    TempFolder folder;
    std::vector<Cover> covers;
    std::vector<std::pair<std::size_t, std::size_t>> pixels;
    for (std::size_t i = 0; i < c.declared.size(); ++i) {
        // Distinct pixel sizes show which cover was used, whatever was declared.
        const std::size_t w = 10 + i, h = 20 + i;
        pixels.emplace_back(w, h);
        covers.push_back({c.declared[i].first, c.declared[i].second, CoverPng(w, h)});
    }
    // The extension is in capitals, and the cover is still found, so the FLAC name check ignores
    // letter case.
    WriteFlac(folder / "song.FLAC", covers);
    Call call;
    call.source.path = Wide(folder / "song.FLAC");
    call.output.toMemory = true;
    ASSERT_TRUE(call.Run());
    EXPECT_EQ(call.output.sourceWidth, pixels[c.chosen].first);
    EXPECT_EQ(call.output.sourceHeight, pixels[c.chosen].second);
}

// A later cover wins only when it is declared larger in both sides. 600 × 300 against 500 × 400
// loses, and equal or 0 × 0 declarations keep the first.
INSTANTIATE_TEST_SUITE_P(
    Table, FlacTest,
    testing::Values(FlacCase{"LargerInBothSidesWins", {{300, 300}, {500, 400}}, 1},
                    FlacCase{"LargerInOneSideOnlyLoses", {{500, 400}, {600, 300}}, 0},
                    FlacCase{"EqualSizeKeepsTheFirst", {{300, 300}, {300, 300}}, 0},
                    FlacCase{"NoDeclaredSizesUsesTheFirst", {{0, 0}, {0, 0}}, 0}),
    [](const testing::TestParamInfo<FlacCase>& info) { return std::string(info.param.name); });

// Without any cover, the source falls back to the system icon for its file type, with a width from
// 1 to 256.
TEST(FlacLoader, FlacWithoutCoversGivesItsFileTypeIcon) {
    TempFolder folder;
    WriteFlac(folder / "bare.flac", {});
    Call call;
    call.source.path = Wide(folder / "bare.flac");
    call.output.toMemory = true;
    EXPECT_TRUE(call.Run()); // the general raster loader does not decode it; the system icon does
    EXPECT_EQ(call.output.status, 0);
    EXPECT_GT(call.output.sourceWidth, 0);
    EXPECT_LE(call.output.sourceWidth, 256);
}

// The first cover declares 900 × 900 but cannot be decoded, so it is passed over for the decodable
// 12 × 34 one.
TEST(FlacLoader, UndecodableCoverIsSkipped) {
    TempFolder folder;
    WriteFlac(folder / "mixed.flac", {{900, 900, "not a picture"}, {100, 100, CoverPng(12, 34)}});
    Call call;
    call.source.path = Wide(folder / "mixed.flac");
    call.output.toMemory = true;
    ASSERT_TRUE(call.Run());
    EXPECT_EQ(call.output.sourceWidth, 12);
    EXPECT_EQ(call.output.sourceHeight, 34);
}

TEST(FlacLoader, ShortNameIsNotTakenForFlac) {
    // Exactly ".flac" (five characters) is not a FLAC name: the path must be longer.
    TempFolder folder;
    WriteFlac(folder / "x.flac", {{100, 100, CoverPng(12, 34)}});
    // The working directory moves into the folder so the relative path ".flac" names the file. At
    // the end it is set to the system temporary directory.
    std::filesystem::current_path(folder.Root());
    std::filesystem::rename(folder / "x.flac", folder / ".flac");
    Call call;
    call.source.path = u".flac";
    call.output.toMemory = true;
    call.Run();
    // Decoding the cover would give a width of 12.
    EXPECT_NE(call.output.sourceWidth, 12); // not the cover: at most the file type's icon
    std::filesystem::current_path(std::filesystem::temp_directory_path());
}

// ---- Icon frames ----

struct IcoCase {
    const char* name;
    // Each tuple holds the frame's width, its height, and the channel depth of its PNG encoding.
    std::vector<std::tuple<std::uint32_t, std::uint32_t, std::size_t>> frames; // width, height, channel depth
    std::size_t chosen;
};

class IcoFrameTest : public testing::TestWithParam<IcoCase> {};

// IcoFor encodes each frame as a spot PNG of its size and depth, in table order, and builds the
// icon from them.
std::string IcoFor(const IcoCase& c) {
    std::vector<IconFrame> frames;
    for (const auto& [w, h, depth] : c.frames) frames.push_back({w, h, EncodePng(Spot(w, h), depth)});
    return BuildIco(frames);
}

// The frame is chosen by channel depth first, then by size, and a frame larger in only one side
// does not replace an earlier one.
TEST_P(IcoFrameTest, ChoosesByDepthThenSize) {
    const IcoCase& c = GetParam();
    TempFolder folder;
    WriteBytes(folder / "in.ico", IcoFor(c));
    Call call;
    call.source.path = Wide(folder / "in.ico");
    call.output.toMemory = true;
    ASSERT_TRUE(call.Run());
    EXPECT_EQ(call.output.sourceWidth, std::get<0>(c.frames[c.chosen]));
    EXPECT_EQ(call.output.sourceHeight, std::get<1>(c.frames[c.chosen]));
}

// The same icon bytes handed over in memory must lead to the same frame as the file.
TEST_P(IcoFrameTest, SameChoiceInMemory) {
    const IcoCase& c = GetParam();
    const std::string bytes = IcoFor(c);
    Call call;
    call.source.data = bytes;
    call.source.dataSize = static_cast<std::uint32_t>(bytes.size());
    call.output.toMemory = true;
    ASSERT_TRUE(call.Run());
    EXPECT_EQ(call.output.sourceWidth, std::get<0>(c.frames[c.chosen]));
    EXPECT_EQ(call.output.sourceHeight, std::get<1>(c.frames[c.chosen]));
}

// A 16-bit 16 × 16 frame beats an 8-bit 32 × 32 one. Of 32 × 16 and 16 × 32 the earlier stays, and
// when the largest frame comes first it is kept.
INSTANTIATE_TEST_SUITE_P(
    Table, IcoFrameTest,
    testing::Values(IcoCase{"LargerOfEqualDepth", {{16, 16, 8}, {256, 256, 8}}, 1},
                    IcoCase{"DeeperBeatsLarger", {{32, 32, 8}, {16, 16, 16}}, 1},
                    IcoCase{"OneSideLargerKeepsTheEarlier", {{32, 16, 8}, {16, 32, 8}}, 0},
                    IcoCase{"FirstOfThree", {{48, 48, 8}, {32, 32, 8}, {16, 16, 8}}, 0}),
    [](const testing::TestParamInfo<IcoCase>& info) { return std::string(info.param.name); });

} // namespace
