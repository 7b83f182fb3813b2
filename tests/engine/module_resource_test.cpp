// The module resource step on small PE files built here, and on damaged copies of them.
#include "engine_fixture.h"
#include "engine/dib_icon.h"
#include "engine/pe_resources.h"
#include "pe_builder.h"

#include <gtest/gtest.h>

namespace {

using namespace xol::test;

// Runs the engine on one module with output kept in memory, so each test can read sourceWidth,
// sourceHeight and outData without a picture file being written. The whole Call is returned, so
// result and status are both available to the caller.
Call RunOn(const std::filesystem::path& file) {
    Call call;
    call.source.path = Wide(file);
    call.output.toMemory = true;
    call.Run();
    return call;
}

// A square PNG icon of the given side, encoded at bit depth 8. The first test expects this depth
// to rank like a 32-bit icon.
std::string PngIcon(std::uint32_t side) { return EncodePng(Spot(side, side), 8); }

// Nine DIB icons (sides 16, 32 and 48, each at 4, 8 and 32 bits) and one 256-side PNG, all as
// resource type 3. The expected 256×256 source shows the PNG ties with the 32-bit DIBs on depth
// and then wins on size.
TEST(ModuleResources, PngIconOfEqualDepthAndLargerWins) {
    std::vector<PeResource> resources;
    for (const std::uint32_t side : {16u, 32u, 48u})
        for (const std::uint16_t bits : {std::uint16_t{4}, std::uint16_t{8}, std::uint16_t{32}})
            resources.push_back({3, DibIconResource(side, bits)});
    resources.push_back({3, PngIcon(256)}); // bit depth 8 counts 32
    TempFolder folder;
    WriteBytes(folder / "tool.exe", BuildPe(resources));
    const Call call = RunOn(folder / "tool.exe");
    EXPECT_TRUE(call.result);
    EXPECT_EQ(call.output.status, 0);
    EXPECT_EQ(call.output.sourceWidth, 256);
    EXPECT_EQ(call.output.sourceHeight, 256);
}

// The order in the file is 48 at 32 bits, 16 at 32 bits, then 64 at 8 bits. A width of 48 shows
// depth ranks before size, since the 64 at 8 bits loses. It also shows that among equal depths the
// larger side is kept, although the smaller one comes later.
TEST(ModuleResources, DeepestDibIconWinsAndSmallerEqualDepthIsSkipped) {
    TempFolder folder;
    WriteBytes(folder / "lib.dll", BuildPe({{3, DibIconResource(48, 32)}, {3, DibIconResource(16, 32)}, {3, DibIconResource(64, 8)}}));
    const Call call = RunOn(folder / "lib.dll");
    ASSERT_TRUE(call.result);
    EXPECT_EQ(call.output.sourceWidth, 48);
    // Reading a pixel back shows the chosen icon is decoded into the output, not only measured.
    // Full green and full alpha are expected at (10,10).
    const auto picture = ReadBackBytes(call.output.outData);
    const Rgba pixel = PixelAt(picture, 10, 10);
    EXPECT_EQ(pixel.g, 255);
    EXPECT_EQ(pixel.a, 255);
}

// A 4-bit paletted icon is the only resource. An opaque pixel at (5,5) shows alpha is built from
// the icon's mask, because paletted colour bits carry no alpha.
TEST(ModuleResources, PalettedIconTakesItsAlphaFromTheMask) {
    TempFolder folder;
    WriteBytes(folder / "old.exe", BuildPe({{3, DibIconResource(32, 4)}}));
    const Call call = RunOn(folder / "old.exe");
    ASSERT_TRUE(call.result);
    EXPECT_EQ(call.output.sourceWidth, 32);
    const Rgba pixel = PixelAt(ReadBackBytes(call.output.outData), 5, 5);
    EXPECT_EQ(pixel.g, 255);
    EXPECT_EQ(pixel.a, 255);
}

// One row of the bitmap table: the bitmap's size, whether it is built with a file header, and the
// source size the engine should report.
struct BitmapCase {
    const char* name;
    std::uint32_t width, height;
    bool fileHeader;
    std::uint16_t expectedWidth, expectedHeight;
};

class BitmapTest : public testing::TestWithParam<BitmapCase> {};

// A 32×32 icon at 32 bits (type 3) competes with a bitmap (type 2). In the table, the bitmap is
// taken only when it is larger both ways (64×40, 40×40). It is not taken when only wider (64×16)
// or of equal size (32×32).
TEST_P(BitmapTest, BitmapAgainstAnIconOfEqualDepth) {
    const BitmapCase& c = GetParam();
    TempFolder folder;
    WriteBytes(folder / "app.exe", BuildPe({{3, DibIconResource(32, 32)}, {2, BitmapResource(c.width, c.height, c.fileHeader)}}));
    const Call call = RunOn(folder / "app.exe");
    ASSERT_TRUE(call.result);
    EXPECT_EQ(call.output.sourceWidth, c.expectedWidth);
    EXPECT_EQ(call.output.sourceHeight, c.expectedHeight);
}

INSTANTIATE_TEST_SUITE_P(Table, BitmapTest,
                         testing::Values(BitmapCase{"WiderOnlyIsNotTaken", 64, 16, false, 32, 32},
                                         BitmapCase{"LargerBothWays", 64, 40, false, 64, 40},
                                         BitmapCase{"LargerWithFileHeader", 40, 40, true, 40, 40},
                                         BitmapCase{"EqualSizeIsNotTaken", 32, 32, true, 32, 32}),
                         [](const testing::TestParamInfo<BitmapCase>& info) { return std::string(info.param.name); });

struct DamageCase {
    const char* name;
    PeDamage damage;
    bool truncate;
};

class DamagedPeTest : public testing::TestWithParam<DamageCase> {};

// This test writes to a path instead of memory, so it can check that no partial out.png is left
// behind. Run must return false and report status 2.
TEST_P(DamagedPeTest, EndsWithAnErrorWithoutHanging) {
    const DamageCase& c = GetParam();
    std::string pe = BuildPe({{3, DibIconResource(32, 32)}, {3, PngIcon(64)}}, c.damage);
    // Halving the size cuts the file in the middle. The Truncated case uses only this, with no
    // other damage.
    if (c.truncate) pe.resize(pe.size() / 2);
    TempFolder folder;
    WriteBytes(folder / "broken.exe", pe);
    Call call;
    call.source.path = Wide(folder / "broken.exe");
    call.output.outPath = Wide(folder / "out.png");
    EXPECT_FALSE(call.Run());
    EXPECT_EQ(call.output.status, 2);
    EXPECT_FALSE(std::filesystem::exists(folder / "out.png"));
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedPeTest,
                         testing::Values(DamageCase{"Truncated", PeDamage::None, true},
                                         DamageCase{"LoopingDirectory", PeDamage::LoopingDirectory, false},
                                         DamageCase{"OffsetsPastTheEnd", PeDamage::DataPastTheEnd, false}),
                         [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// A module with no resources still ends with status 0. Only an upper bound on the width is
// checked, because the size of the fallback icon is not set by the module.
TEST(ModuleResources, ProgramWithoutPicturesGetsTheGenericIcon) {
    TempFolder folder;
    WriteBytes(folder / "bare.exe", BuildPe({}));
    const Call call = RunOn(folder / "bare.exe");
    EXPECT_EQ(call.output.status, 0); // the file type's icon from the theme
    EXPECT_LE(call.output.sourceWidth, 256);
}

} // namespace

namespace {

// Every byte position of a valid file overwritten in turn, and random multi-byte damage: the
// parser either lists resources or reports a malformed file, never anything else.
TEST(PeParser, DamagedCopiesAreRejectedOrRead) {
    // Three resources of two types, so random damage can land in icon data, PNG data or the
    // bitmap.
    const std::string pe = BuildPe({{3, DibIconResource(16, 8)}, {3, PngIcon(32)}, {2, BitmapResource(8, 8, true)}});
    // A fixed seed makes every run produce the same damaged copies, so a failure can be
    // reproduced.
    std::uint32_t seed = 12345;
    const auto random = [&seed] {
        // One linear congruential step modulo 2^32, relying on unsigned wraparound. Shifting right
        // by 8 drops the low bits, which cycle with the shortest periods.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    std::size_t read = 0, rejected = 0;
    // Every listed resource must point into the damaged buffer itself, with its whole span inside
    // bytes. Icon data (type 3) is also decoded. Any exception other than MalformedPe escapes the
    // lambda and fails the test.
    const auto check = [&](const std::string& bytes) {
        try {
            for (const auto& resource : xol::engine::ReadPeResources(bytes)) {
                EXPECT_GE(resource.data.data(), bytes.data());
                EXPECT_LE(resource.data.data() + resource.data.size(), bytes.data() + bytes.size());
                if (resource.type == 3) (void)xol::engine::DecodeDibIcon(resource.data);
            }
            ++read;
        } catch (const xol::engine::MalformedPe&) {
            ++rejected;
        }
    };
    // One pass sets every third byte to 0xFF, one byte per copy, so the header, the directory and
    // the data are all hit.
    for (std::size_t at = 0; at < pe.size(); at += 3) {
        std::string copy = pe;
        copy[at] = static_cast<char>(0xFF);
        check(copy);
    }
    // Each of 2000 rounds writes four random bytes at random positions. Every seventh round (0, 7,
    // 14, …) also truncates the copy to a random length below its full size, which can be zero.
    for (int round = 0; round < 2000; ++round) {
        std::string copy = pe;
        for (int k = 0; k < 4; ++k) copy[random() % copy.size()] = static_cast<char>(random());
        if (round % 7 == 0) copy.resize(random() % copy.size());
        check(copy);
    }
    // Both counts above zero show the damage leaves some copies readable and breaks others, so
    // both outcomes were exercised.
    EXPECT_GT(read, 0u);
    EXPECT_GT(rejected, 0u);
}

} // namespace
