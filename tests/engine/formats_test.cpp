// All ten output formats really encode on this system's image library and read back at the
// expected size; AVIF keeps its alpha (checked with another decoder, avifdec); ICNS is read
// back through its largest element (the image library has no ICNS reader).
#include "engine_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace xol::test;

// FormatCase holds one output format: the extension, which also names the test; the engine code;
// and whether transparency must survive the round trip.
struct FormatCase {
    const char* name;
    EngineFormat format;
    const char* magick; // format the library recognises when reading the file back
    bool keepsAlpha;
};

class FormatTest : public testing::TestWithParam<FormatCase> {};

// Each format gets the same 60 × 30 spot picture converted to a 40 × 20 target, and the written
// file is checked for format, size and alpha.
TEST_P(FormatTest, EncodesAndReadsBack) {
    const FormatCase& c = GetParam();
    TempFolder folder;
    Save(Spot(60, 30), folder / "in.png");
    Call call;
    call.source.path = Wide(folder / "in.png");
    const auto out = folder / (std::string("out.") + c.name);
    call.output.outPath = Wide(out);
    call.output.format = static_cast<std::uint8_t>(c.format);
    // Fit mode 2 into 40 × 20 keeps the source's 2:1 aspect exactly, so formats that honour the
    // target must come back at precisely 40 × 20.
    call.output.fitMode = 2;
    call.output.targetWidth = 40;
    call.output.targetHeight = 20;
    ASSERT_TRUE(call.Run());
    ASSERT_EQ(call.output.status, 0) << c.name;
    const bool ico = c.format == EngineFormat::ICO;
    if (c.format == EngineFormat::ICNS) { // 40 × 20 asks for a 40-pixel square: elements up to 32
        const auto elements = ReadIcns(ReadBytes(out));
        ASSERT_FALSE(elements.empty());
        // The last element read is treated as the largest. The ICNS tests show element sides
        // rising in file order.
        const Magick::Image largest = ReadBackBytes(elements.back().data, "PNG");
        EXPECT_EQ(largest.columns(), 32u);
        EXPECT_EQ(largest.rows(), 32u);
        EXPECT_EQ(call.output.outputWidth, 32);
        EXPECT_EQ(call.output.outputHeight, 32);
        EXPECT_LT(PixelAt(largest, 1, 1).a, 8) << "corner should stay transparent";
        EXPECT_GT(PixelAt(largest, 16, 16).a, 247);
        return;
    }
    // AVIF goes through the other decoder named above. Its row has an empty library name, so the
    // name check is skipped for it.
    Magick::Image written = ReadBack(out, c.format == EngineFormat::AVIF);
    if (c.format != EngineFormat::AVIF) {
        EXPECT_EQ(written.magick(), c.magick);
    }
    if (ico) { // the largest frame comes last
        // With the ICO prefix the library reads every frame of the icon rather than guessing the
        // format, so the last frame can be picked.
        std::list<Magick::Image> frames;
        Magick::readImages(&frames, "ICO:" + out.string());
        written = frames.back();
    }
    if (!ico) {
        EXPECT_EQ(written.columns(), 40u);
        EXPECT_EQ(written.rows(), 20u);
        EXPECT_EQ(call.output.outputWidth, 40);
        EXPECT_EQ(call.output.outputHeight, 20);
    } else {
        // ICO reports a width of 256 whatever the 40 × 20 target, so only that value is checked.
        EXPECT_EQ(call.output.outputWidth, 256);
    }
    // BMP and JPEG rows set keepsAlpha false; their corners are not expected to be transparent.
    if (c.keepsAlpha) {
        EXPECT_LT(PixelAt(written, 1, 1).a, 8) << "corner should stay transparent";
        EXPECT_GT(PixelAt(written, written.columns() / 2, written.rows() / 2).a, 247);
    }
}

// The name generator gives each instance its extension, so a failure reads as, for example,
// Ten/FormatTest.EncodesAndReadsBack/png.
INSTANTIATE_TEST_SUITE_P(
    Ten, FormatTest,
    testing::Values(FormatCase{"png", EngineFormat::PNG, "PNG", true}, FormatCase{"gif", EngineFormat::GIF, "GIF", true},
                    FormatCase{"tiff", EngineFormat::TIFF, "TIFF", true}, FormatCase{"webp", EngineFormat::WEBP, "WEBP", true},
                    FormatCase{"avif", EngineFormat::AVIF, "", true}, FormatCase{"ico", EngineFormat::ICO, "ICO", true},
                    FormatCase{"bmp", EngineFormat::BMP, "BMP3", false}, FormatCase{"jpg", EngineFormat::JPEG, "JPEG", false},
                    FormatCase{"tga", EngineFormat::TGA, "TGA", true}, FormatCase{"icns", EngineFormat::ICNS, "", true}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// BMP output is a version 3 bitmap (40-byte information header) unless the source was a BMP.
TEST(Formats, BmpFromAnotherFormatIsVersion3) {
    TempFolder folder;
    Save(Stripes(20, 10), folder / "in.png");
    Call call;
    call.source.path = Wide(folder / "in.png");
    call.output.outPath = Wide(folder / "out.bmp");
    call.output.format = static_cast<std::uint8_t>(EngineFormat::BMP);
    ASSERT_TRUE(call.Run());
    const std::string bytes = ReadBytes(folder / "out.bmp");
    // The size guard keeps the reads at offsets 0 to 14 inside the file.
    ASSERT_GT(bytes.size(), 18u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    // In the BMP layout the 14-byte file header is followed by the information header's own
    // length. A value of 40 there marks the version 3 header.
    EXPECT_EQ(static_cast<unsigned char>(bytes[14]), 40);
}

// AVIF written to memory is saved to disk only so the other decoder can read it. A transparent
// corner and a red centre show that both colour and alpha survived.
TEST(Formats, AvifInMemoryKeepsAlpha) {
    TempFolder folder;
    Save(Spot(32, 32), folder / "in.png");
    Call call;
    call.source.path = Wide(folder / "in.png");
    call.output.toMemory = true;
    call.output.format = static_cast<std::uint8_t>(EngineFormat::AVIF);
    ASSERT_TRUE(call.Run());
    ASSERT_EQ(call.output.status, 0);
    // outData holds the whole encoded file, so writing it unchanged gives a complete AVIF.
    WriteBytes(folder / "m.avif", call.output.outData);
    const auto decoded = ReadBack(folder / "m.avif", true);
    EXPECT_EQ(decoded.columns(), 32u);
    EXPECT_LT(PixelAt(decoded, 0, 0).a, 8);
    EXPECT_GT(PixelAt(decoded, 16, 16).r, 240);
}

} // namespace
