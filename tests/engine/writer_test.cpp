// The writer through ProcessXol on small generated PNG sources: fitting table, ICO frames, the
// WEBP clamp on a real encode, background, memory and Base64 output, destinations.
#include "engine_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace xol::test;

struct FitCase {
    const char* name;
    std::size_t sourceWidth, sourceHeight;
    std::uint8_t fitMode;
    bool crop;
    std::uint16_t targetWidth, targetHeight;
    std::uint16_t outputWidth, outputHeight;
};

class FitTest : public testing::TestWithParam<FitCase> {};

// Each row runs a real encode to a PNG file. The sizes reported in the output record must match
// both the expected pair and the dimensions read back from the written file. This catches a writer
// that reports one size and encodes another.
TEST_P(FitTest, WritesTheExpectedSize) {
    const FitCase& c = GetParam();
    TempFolder folder;
    Save(Stripes(c.sourceWidth, c.sourceHeight), folder / "in.png");
    Call call;
    call.source.path = Wide(folder / "in.png");
    call.output.outPath = Wide(folder / "out.png");
    // Going by the table, fitMode 0 keeps the source size, 1 changes only the aspect ratio, and 2
    // also scales to the target. cropToFit chooses between cutting the source and adding a border.
    call.output.fitMode = c.fitMode;
    call.output.cropToFit = c.crop;
    call.output.targetWidth = c.targetWidth;
    call.output.targetHeight = c.targetHeight;
    ASSERT_TRUE(call.Run());
    EXPECT_EQ(call.output.status, 0);
    // The source size is recorded as decoded, whatever the fitting does afterwards.
    EXPECT_EQ(call.output.sourceWidth, c.sourceWidth);
    EXPECT_EQ(call.output.sourceHeight, c.sourceHeight);
    EXPECT_EQ(call.output.outputWidth, c.outputWidth);
    EXPECT_EQ(call.output.outputHeight, c.outputHeight);
    const Magick::Image written = ReadBack(folder / "out.png");
    EXPECT_EQ(written.columns(), c.outputWidth);
    EXPECT_EQ(written.rows(), c.outputHeight);
}

// The lambda turns each row's name field into the test name. Names must therefore stay unique and
// contain only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, FitTest,
    testing::Values(FitCase{"SquareResizeOnly", 512, 512, 2, false, 64, 64, 64, 64},
                    FitCase{"CropThenResize", 400, 200, 2, true, 100, 100, 100, 100},
                    FitCase{"PadThenResize", 400, 200, 2, false, 100, 100, 100, 100},
                    FitCase{"OddBorderStaysOneShort", 401, 200, 1, false, 100, 100, 401, 400},
                    FitCase{"CropAspectOnly", 400, 200, 1, true, 100, 100, 200, 200},
                    FitCase{"PadAspectOnlyTall", 100, 300, 1, false, 200, 100, 600, 300},
                    FitCase{"NoFitKeepsSourceSize", 400, 200, 0, true, 100, 100, 400, 200},
                    FitCase{"EqualSizeNoFitEvenInCrop", 120, 60, 2, true, 120, 60, 120, 60},
                    FitCase{"EqualAspectResizes", 300, 150, 2, true, 100, 50, 100, 50},
                    FitCase{"Upscale", 30, 20, 2, false, 90, 90, 90, 90}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(Writer, CropKeepsTheCentreAndPadIsTransparent) {
    TempFolder folder;
    Save(Stripes(400, 200), folder / "in.png");
    Call crop;
    crop.source.path = Wide(folder / "in.png");
    crop.output.outPath = Wide(folder / "crop.png");
    // This is aspect-only fitting with crop. The expected output is 200 x 200 taken from the
    // middle of the 400 x 200 source, so 100 columns are lost on each side.
    crop.output.fitMode = 1;
    crop.output.cropToFit = true;
    crop.output.targetWidth = crop.output.targetHeight = 100;
    ASSERT_TRUE(crop.Run());
    const auto cropped = ReadBack(folder / "crop.png");
    // Columns 100..299 of the source: all of it the green middle.
    EXPECT_EQ(PixelAt(cropped, 0, 100).g, 255);
    EXPECT_EQ(PixelAt(cropped, 0, 100).r, 0);
    // The last column has no blue, so the crop did not reach into the right-hand stripe.
    EXPECT_EQ(PixelAt(cropped, 199, 100).b, 0);

    // The copy keeps the source path and the fit settings. Only the destination and cropToFit
    // change, so both runs fit the same picture.
    Call pad = crop;
    pad.output.outPath = Wide(folder / "pad.png");
    pad.output.cropToFit = false;
    ASSERT_TRUE(pad.Run());
    const auto padded = ReadBack(folder / "pad.png");
    // Padding 400 x 200 to 1:1 grows the height to 400. The picture sits in rows 100..299, and the
    // border takes 100 rows above and 100 below.
    ASSERT_EQ(padded.rows(), 400u);
    EXPECT_EQ(PixelAt(padded, 200, 10).a, 0);   // border above
    EXPECT_EQ(PixelAt(padded, 200, 390).a, 0);  // border below
    EXPECT_EQ(PixelAt(padded, 200, 200).a, 255); // the picture itself
    // Column 0 of the middle row is red, so padding added no border at the sides.
    EXPECT_EQ(PixelAt(padded, 0, 200).r, 255);
}

TEST(Writer, IcoFromA256PictureHasSeventeenFrames) {
    TempFolder folder;
    Save(Spot(300, 300), folder / "in.png");
    Call call;
    call.source.path = Wide(folder / "in.png");
    call.output.outPath = Wide(folder / "out.ico");
    call.output.format = static_cast<std::uint8_t>(EngineFormat::ICO);
    // fitMode 2 with a too-small target checks that the ICO override replaces both target sides.
    call.output.fitMode = 2;
    call.output.targetWidth = 48; // ICO always targets 256 × 256
    call.output.targetHeight = 48;
    ASSERT_TRUE(call.Run());
    EXPECT_EQ(call.output.status, 0);
    // The override is written back into the caller's target fields, not only used internally.
    EXPECT_EQ(call.output.targetWidth, 256);
    EXPECT_EQ(call.output.outputWidth, 256);
    EXPECT_EQ(call.output.outputHeight, 256);
    std::list<Magick::Image> frames;
    Magick::readImages(&frames, "ICO:" + (folder / "out.ico").string());
    ASSERT_EQ(frames.size(), 17u);
    // The frames come out in ascending size. Each frame is square and the last one is the full
    // 256.
    const std::size_t expected[] = {8, 10, 14, 16, 20, 22, 24, 32, 40, 48, 64, 72, 80, 96, 128, 192, 256};
    std::size_t i = 0;
    for (const auto& frame : frames) {
        EXPECT_EQ(frame.columns(), expected[i]);
        EXPECT_EQ(frame.rows(), expected[i]);
        ++i;
    }
}

TEST(Writer, IcoFrom100PixelsHasOnlyTheFramesItCovers) {
    TempFolder folder;
    Save(Spot(100, 100), folder / "in.png");
    Call call;
    call.source.path = Wide(folder / "in.png");
    // Output goes to memory, so no path is set. The ICO bytes end up in outData.
    call.output.toMemory = true;
    call.output.format = static_cast<std::uint8_t>(EngineFormat::ICO);
    call.output.fitMode = 0;
    ASSERT_TRUE(call.Run());
    // With no fitting, a 100-pixel source is written at 96, the largest frame size in the list
    // above that does not exceed 100.
    EXPECT_EQ(call.output.outputWidth, 96);
    EXPECT_EQ(call.output.outputHeight, 96);
    std::list<Magick::Image> frames;
    Magick::Blob blob(call.output.outData.data(), call.output.outData.size());
    Magick::Image probe;
    probe.magick("ICO");
    // A single-image read of a multi-frame ICO gives one frame, which shows which frame is stored
    // first.
    probe.read(blob);
    EXPECT_EQ(probe.columns(), 8u); // the smallest frame comes first
    // Every frame of the memory block, read through a file so the format is known by name.
    TempFolder out;
    WriteBytes(out / "m.ico", call.output.outData);
    Magick::readImages(&frames, "ICO:" + (out / "m.ico").string());
    // 14 frames is the count of list sizes from 8 up to 96.
    EXPECT_EQ(frames.size(), 14u);
    EXPECT_EQ(frames.back().columns(), 96u);
}

TEST(Writer, WebpTargetClampedOnARealEncode) {
    TempFolder folder;
    Save(Stripes(280, 20), folder / "in.png");
    Call call;
    call.source.path = Wide(folder / "in.png");
    call.output.outPath = Wide(folder / "out.webp");
    call.output.format = static_cast<std::uint8_t>(EngineFormat::WEBP);
    call.output.fitMode = 2;
    call.output.targetWidth = 28000; // a long, low banner keeps the one big encode cheap
    call.output.targetHeight = 200;
    ASSERT_TRUE(call.Run());
    EXPECT_EQ(call.output.status, 0);
    // 28000 x 200 became 14000 x 100. Both sides are divided by the same factor, so the 140:1
    // target aspect survives the clamp.
    EXPECT_EQ(call.output.targetWidth, 14000);
    EXPECT_EQ(call.output.targetHeight, 100);
    Magick::Image written;
    // ping reads only the header, so the check does not decode a 14000-pixel-wide image.
    written.ping((folder / "out.webp").string());
    EXPECT_EQ(written.columns(), 14000u);
    EXPECT_EQ(written.rows(), 100u);
}

TEST(Writer, OpaqueBackgroundFillsTransparentAreas) {
    TempFolder folder;
    Save(Spot(30, 30), folder / "in.png");
    Call call;
    call.source.path = Wide(folder / "in.png");
    call.output.outPath = Wide(folder / "blue.png");
    // Going by these two tests, the first pair of hex digits acts as alpha. This value is opaque
    // blue, which is what the corner checks expect.
    call.output.background = "#FF0000FF";
    ASSERT_TRUE(call.Run());
    EXPECT_EQ(call.output.status, 0);
    const auto written = ReadBack(folder / "blue.png");
    const Rgba corner = PixelAt(written, 0, 0);
    // The corner lies outside the spot, where the source is transparent. It must now be fully
    // opaque blue.
    EXPECT_EQ(corner.b, 255);
    EXPECT_EQ(corner.r, 0);
    EXPECT_EQ(corner.a, 255);
    EXPECT_EQ(PixelAt(written, 15, 15).r, 255); // the white spot stays on top
}

TEST(Writer, BackgroundWithAlphaZeroIsIgnored) {
    TempFolder folder;
    Save(Spot(30, 30), folder / "in.png");
    Call call;
    call.source.path = Wide(folder / "in.png");
    call.output.outPath = Wide(folder / "clear.png");
    // Here the leading pair is 00, so the colour is fully transparent and the corner keeps alpha
    // 0.
    call.output.background = "#00FF00FF";
    ASSERT_TRUE(call.Run());
    EXPECT_EQ(PixelAt(ReadBack(folder / "clear.png"), 0, 0).a, 0);
}

TEST(Writer, InvalidBackgroundWritesNothing) {
    TempFolder folder;
    Save(Spot(30, 30), folder / "in.png");
    Call call;
    call.source.path = Wide(folder / "in.png");
    call.output.outPath = Wide(folder / "none.png");
    call.output.background = "#123";
    EXPECT_TRUE(call.Run()); // the source decoded
    // Status 2 marks the failed write. sourceWidth is still set while outputWidth stays 0, so no
    // fitted size is reported for an output that never happened.
    EXPECT_EQ(call.output.status, 2);
    EXPECT_EQ(call.output.sourceWidth, 30);
    EXPECT_EQ(call.output.outputWidth, 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "none.png"));
}

TEST(Writer, Base64MemoryOutput) {
    TempFolder folder;
    Save(Spot(64, 32), folder / "in.png");
    Call call;
    call.source.path = Wide(folder / "in.png");
    call.output.toMemory = true;
    call.output.asBase64 = true;
    call.output.fitMode = 2;
    call.output.targetWidth = call.output.targetHeight = 16;
    ASSERT_TRUE(call.Run());
    EXPECT_EQ(call.output.status, 0);
    // outDataSize must agree with the actual string length.
    EXPECT_EQ(call.output.outDataSize, call.output.outData.size());
    // Every character must come from the standard Base64 alphabet, padding included. Line breaks
    // or a data-URI prefix would fail this check.
    EXPECT_EQ(call.output.outData.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    Magick::Blob blob;
    blob.base64(call.output.outData);
    // The decoded bytes must be a readable image at the 16 x 16 target size.
    const auto decoded = ReadBackBytes(std::string(static_cast<const char*>(blob.data()), blob.length()));
    EXPECT_EQ(decoded.columns(), 16u);
    EXPECT_EQ(decoded.rows(), 16u);
}

TEST(Writer, NoOutPathStillRecordsTheFittedSize) {
    TempFolder folder;
    Save(Spot(64, 32), folder / "in.png");
    Call call;
    call.source.path = Wide(folder / "in.png");
    call.output.fitMode = 2;
    call.output.targetWidth = call.output.targetHeight = 20;
    // Run returns true because decoding succeeded. The missing destination shows up only in status
    // and message.
    EXPECT_TRUE(call.Run());
    EXPECT_EQ(call.output.status, 2);
    EXPECT_EQ(call.output.message, u"noOutPathFound");
    // Unlike a write failure, the fitted 20 x 20 size is kept even though nothing was written.
    EXPECT_EQ(call.output.outputWidth, 20);
    EXPECT_EQ(call.output.outputHeight, 20);
}

class UnwritableTest : public testing::TestWithParam<EngineFormat> {};

TEST_P(UnwritableTest, UnwritablePathIsAnErrorAndNoSuccess) {
    TempFolder folder;
    Save(Spot(32, 32), folder / "in.png");
    Call call;
    call.source.path = Wide(folder / "in.png");
    // The parent folder does not exist, so opening the file must fail for either format.
    call.output.outPath = Wide(folder / "missing-folder" / "out.bin");
    call.output.format = static_cast<std::uint8_t>(GetParam());
    EXPECT_TRUE(call.Run());
    EXPECT_EQ(call.output.status, 2);
    EXPECT_EQ(call.output.message, u"Error : Unable to open the file for writing.");
    // After a failed open the output size is reset to 0, unlike the missing-path case, which keeps
    // it.
    EXPECT_EQ(call.output.outputWidth, 0);
    EXPECT_EQ(call.output.outputHeight, 0);
}

// ICO is included because it takes its own multi-frame write path.
INSTANTIATE_TEST_SUITE_P(Formats, UnwritableTest, testing::Values(EngineFormat::PNG, EngineFormat::ICO));

TEST(Writer, AStripPaddedToASquareKeepsItsPlaceAndColours) {
    // 8000 x 1000 padded to a square is a 64-megapixel canvas of mostly border; the writer shrinks
    // the strip first, and the output must be the same picture: an 8-pixel band across the middle
    // of 64 x 64, red on the left, green in the middle, blue on the right, transparent around it.
    TempFolder folder;
    Save(Stripes(8000, 1000), folder / "strip.png");
    Call call;
    call.source.path = Wide(folder / "strip.png");
    call.output.outPath = Wide(folder / "square.png");
    call.output.fitMode = 2;
    call.output.targetWidth = call.output.targetHeight = 64;
    ASSERT_TRUE(call.Run()) << std::string(call.output.message.begin(), call.output.message.end());
    EXPECT_EQ(call.output.sourceWidth, 8000);
    const auto square = ReadBack(folder / "square.png");
    ASSERT_EQ(square.columns(), 64u);
    ASSERT_EQ(square.rows(), 64u);
    // The strip scaled to 64 wide is 8 rows high, centred in rows 28..35. Rows 28 and 35 are left
    // out because resampling can blend their alpha. The sampled rows sit clearly outside or inside
    // the band.
    for (const std::size_t y : {0u, 20u, 26u, 37u, 43u, 63u}) EXPECT_EQ(PixelAt(square, 32, y).a, 0) << "row " << y;
    for (const std::size_t y : {29u, 31u, 32u, 34u}) EXPECT_EQ(PixelAt(square, 32, y).a, 255) << "row " << y;
    // Each check samples one third of the band. A bound of 200 rather than 255 allows for
    // resampling blur.
    EXPECT_GT(PixelAt(square, 4, 32).r, 200);
    EXPECT_GT(PixelAt(square, 32, 32).g, 200);
    EXPECT_GT(PixelAt(square, 60, 32).b, 200);
}

TEST(Writer, SidesBeyondTheSystemPolicyStillEncode) {
    // The distribution's policy stops at 16384 a side; the engine's own allows 32768.
    TempFolder folder;
    // Only 4 rows high, so the 20000-wide decode and encode stay small in memory.
    Save(Stripes(20000, 4), folder / "wide.png");
    Call call;
    call.source.path = Wide(folder / "wide.png");
    call.output.outPath = Wide(folder / "wide-out.png");
    ASSERT_TRUE(call.Run());
    EXPECT_EQ(call.output.status, 0);
    EXPECT_EQ(call.output.outputWidth, 20000);
    Magick::Image written;
    // ping confirms the written width without decoding the whole file.
    written.ping((folder / "wide-out.png").string());
    EXPECT_EQ(written.columns(), 20000u);
}

} // namespace
