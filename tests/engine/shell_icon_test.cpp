// The system-icon loader (MIME type through GIO, icon from the freedesktop theme) and the icon
// conversion it shares with the module resource step.
#include "engine/icon_conversion.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace xol::test;
using xol::engine::ConvertIcon;
using xol::engine::IconPixels;
using xol::engine::Picture;

// One row of the table: name becomes the test's name, fileName the file written, and content makes
// its bytes.
struct TypeCase {
    const char* name;
    const char* fileName;
    std::string (*content)();
};

class ShellIconTest : public testing::TestWithParam<TypeCase> {};

// The file holds no picture, so what comes back is an icon for its type; no format or size is set
// and the result is read from memory.
TEST_P(ShellIconTest, GivesTheThemeIconOfTheFileType) {
    const TypeCase& c = GetParam();
    TempFolder folder;
    WriteBytes(folder / c.fileName, c.content());
    Call call;
    call.source.path = Wide(folder / c.fileName);
    call.output.toMemory = true;
    ASSERT_TRUE(call.Run());
    EXPECT_EQ(call.output.status, 0);
    // The size reported is the loaded icon's: at least one pixel wide and at most 256 each way.
    EXPECT_GT(call.output.sourceWidth, 0);
    EXPECT_LE(call.output.sourceWidth, 256);
    EXPECT_LE(call.output.sourceHeight, 256);
    const auto picture = ReadBackBytes(call.output.outData);
    EXPECT_GT(PixelAt(picture, picture.columns() / 2, picture.rows() / 2).a, 0); // something is drawn
}

INSTANTIATE_TEST_SUITE_P(
    Types, ShellIconTest,
    testing::Values(TypeCase{"Text", "notes.txt", [] { return std::string("Some words on a line.\n"); }},
                    TypeCase{"Pdf", "paper.pdf", [] { return std::string("%PDF-1.4\n1 0 obj << >> endobj\n%%EOF\n"); }},
                    TypeCase{"UnknownBinary", "blob", [] {
                                 // The 2048 bytes are computed from their index, so the file opens
                                 // with no recognisable header.
                                 std::string s(2048, '\0');
                                 for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>((i * 2654435761u) >> 11);
                                 return s;
                             }}),
    [](const testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.name); });

// Makes a side × side RGBA buffer of zeros (transparent black) with an opaque square of red 200 at
// (drawX, drawY); drawX + drawSide and drawY + drawSide must not exceed side.
IconPixels Canvas(std::uint32_t side, std::uint32_t drawX, std::uint32_t drawY, std::uint32_t drawSide) {
    IconPixels icon;
    icon.width = icon.height = side;
    icon.rgba.assign(static_cast<std::size_t>(side) * side * 4, 0);
    for (std::uint32_t y = drawY; y < drawY + drawSide; ++y)
        for (std::uint32_t x = drawX; x < drawX + drawSide; ++x) {
            // Pixels are four bytes in row order, so (x, y) starts at (y × side + x) × 4.
            auto* p = &icon.rgba[(static_cast<std::size_t>(y) * side + x) * 4];
            p[0] = 200;
            p[3] = 255;
        }
    return icon;
}

TEST(IconConversion, SmallDrawingInTheCornerOfTheJumboCanvasIsCropped) {
    Picture picture;
    // The result packs width in the low 16 bits and height in the high 16: 48 | 48 << 16 is
    // 3145776.
    const auto size = ConvertIcon(Canvas(256, 0, 0, 48), picture, 0, 1);
    EXPECT_EQ(size, 48u | (48u << 16));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->columns(), 48u);
}

TEST(IconConversion, LargeDrawingKeepsTheCanvas) {
    Picture picture;
    // A 200-square drawing from (10, 10) covers most of the canvas, which stays whole: 256 | 256
    // << 16 is 16777472.
    EXPECT_EQ(ConvertIcon(Canvas(256, 10, 10, 200), picture, 0, 1), 256u | (256u << 16));
    // Only 256-wide buffers are cropped.
    EXPECT_EQ(ConvertIcon(Canvas(64, 0, 0, 8), picture, 0, 1), 64u | (64u << 16));
}

TEST(IconConversion, MaskGivesTheAlphaWhenThePixelsHaveNone) {
    IconPixels icon;
    icon.width = icon.height = 2;
    // All channels start at 0x80, then every alpha is zeroed, so opacity can come only from the
    // mask.
    icon.rgba.assign(16, 0x80);
    for (int i = 0; i < 4; ++i) icon.rgba[static_cast<std::size_t>(i) * 4 + 3] = 0;
    icon.mask = {0, 1, 1, 0}; // 0 = opaque
    Picture picture;
    ASSERT_NE(ConvertIcon(icon, picture, 0, 1), 0u);
    EXPECT_EQ(PixelAt(*picture, 0, 0).a, 255);
    // Mask entries follow pixel order, so entry 1 is pixel (1, 0).
    EXPECT_EQ(PixelAt(*picture, 1, 0).a, 0);
}

// Each call weighs a new buffer against the picture kept so far; zero means refused, and the kept
// picture stays as it was.
TEST(IconConversion, CandidateRules) {
    Picture picture;
    ASSERT_NE(ConvertIcon(Canvas(32, 0, 0, 32), picture, 0, 32), 0u);
    EXPECT_EQ(ConvertIcon(Canvas(48, 0, 0, 48), picture, 32, 8), 0u);  // smaller depth
    EXPECT_EQ(ConvertIcon(Canvas(16, 0, 0, 16), picture, 32, 32), 0u); // equal depth, smaller both ways
    EXPECT_EQ(picture->columns(), 32u);
    EXPECT_NE(ConvertIcon(Canvas(32, 0, 0, 32), picture, 32, 32), 0u); // equal size replaces
    EXPECT_NE(ConvertIcon(Canvas(16, 0, 0, 16), picture, 8, 32), 0u);  // deeper wins even smaller
    EXPECT_EQ(picture->columns(), 16u);
}

} // namespace
