// The writer's template options through ProcessXol: white flatten of formats without alpha,
// background, ICO frame choice and PNG frames, safe-zone padding, nearest resampling, opaque
// output, the upscale policy and plain PNG no larger than the image library's defaults or any of
// its zlib strategies.
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace xol::test;

// Large shared pictures are used when present. Tests that need them either generate a picture
// instead or skip.
const std::filesystem::path kSharedIcon = std::filesystem::path(XOL_SHARED_BENCH) / "sources" / "icon-2048.png";
const std::filesystem::path kSharedPhoto = std::filesystem::path(XOL_SHARED_BENCH) / "sources" / "photo-2048.jpg";

// One ICO directory entry as read back: the frame's side, and whether the frame's data starts with
// the PNG signature.
struct IcoDirectoryEntry {
    std::uint32_t side;
    bool png;
};

// The entry count is read little-endian from bytes 4–5. Each 16-byte entry follows the 6-byte
// header, so entry i starts at 6 + 16·i; entry 2, for example, starts at byte 38. The loop stops
// early if an entry would run past the end of the bytes. A side byte of 0 is read as 256. A frame
// whose 4-byte signature would lie past the end counts as not PNG.
std::vector<IcoDirectoryEntry> ReadIcoDirectory(const std::string& bytes) {
    std::vector<IcoDirectoryEntry> entries;
    if (bytes.size() < 6) return entries;
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const std::size_t count = at(4) | (at(5) << 8);
    for (std::size_t i = 0; i < count && 6 + 16 * (i + 1) <= bytes.size(); ++i) {
        const std::size_t e = 6 + 16 * i;
        // The frame's data offset is the entry's last four bytes, little-endian. The top byte is
        // widened to 32 bits before the shift by 24, so the shift is done on an unsigned value.
        const std::uint32_t offset = at(e + 12) | (at(e + 13) << 8) | (at(e + 14) << 16) | (static_cast<std::uint32_t>(at(e + 15)) << 24);
        const bool png = offset + 4 <= bytes.size() && bytes.compare(offset, 4, "\x89PNG") == 0;
        entries.push_back({at(e) == 0 ? 256u : at(e), png});
    }
    return entries;
}

// Two colours alternate on every pixel, so any blending of neighbours during resampling changes
// pixels and shows up in the check.
Magick::Image Checkerboard(std::size_t side) {
    Magick::Image picture(Magick::Geometry(side, side), Magick::Color("#1020A0"));
    for (std::size_t y = 0; y < side; ++y)
        for (std::size_t x = 0; x < side; ++x)
            if ((x + y) % 2 == 1) picture.pixelColor(x, y, Magick::Color("#F0C030"));
    return picture;
}

// One row of the option table: the test's name, a step that sets the source and options, and a
// step that checks the outcome.
struct OptionCase {
    const char* name;
    std::function<void(const TempFolder&, Call&)> arrange;
    std::function<void(const TempFolder&, const Call&)> check;
};

class OptionsWriter : public testing::TestWithParam<OptionCase> {};

// fitMode 2 and a 64×64 target are set before arrange runs, so each case states only what it
// changes. Some cases override the target, such as padding (100) and nearest (32). Run must return
// true in every case, including the refused upscale, which reports its failure only through
// status.
TEST_P(OptionsWriter, WritesWhatTheOptionsAsk) {
    const OptionCase& c = GetParam();
    TempFolder folder;
    Call call;
    call.output.fitMode = 2;
    call.output.targetWidth = call.output.targetHeight = 64;
    c.arrange(folder, call);
    ASSERT_TRUE(call.Run());
    c.check(folder, call);
}

// Saves a 96×96 generated picture as in.png and points the output at the given file name. Cases
// that need a specific format set it separately.
void SpotSource(const TempFolder& folder, Call& call, const char* out) {
    Save(Spot(96, 96), folder / "in.png");
    call.source.path = Wide(folder / "in.png");
    call.output.outPath = Wide(folder / out);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OptionsWriter,
    testing::Values(
        OptionCase{"JpegWithoutBackgroundIsWhite",
                   [](const TempFolder& f, Call& c) {
                       // JPEG has no alpha, so with no background set the test expects the corner
                       // at (1,1) to come out white.
                       SpotSource(f, c, "out.jpg");
                       c.output.format = static_cast<std::uint8_t>(EngineFormat::JPEG);
                   },
                   [](const TempFolder& f, const Call& c) {
                       EXPECT_EQ(c.output.status, 0);
                       const auto corner = PixelAt(ReadBack(f / "out.jpg"), 1, 1);
                       EXPECT_GE(corner.r, 250); // JPEG: a few levels of tolerance
                       EXPECT_GE(corner.g, 250);
                       EXPECT_GE(corner.b, 250);
                   }},
        OptionCase{"BmpWithoutBackgroundIsWhite",
                   [](const TempFolder& f, Call& c) {
                       // BMP is lossless, so unlike the JPEG case each channel of the corner must
                       // be exactly 255.
                       SpotSource(f, c, "out.bmp");
                       c.output.format = static_cast<std::uint8_t>(EngineFormat::BMP);
                   },
                   [](const TempFolder& f, const Call& c) {
                       EXPECT_EQ(c.output.status, 0);
                       const auto corner = PixelAt(ReadBack(f / "out.bmp"), 1, 1);
                       EXPECT_EQ(corner.r, 255);
                       EXPECT_EQ(corner.g, 255);
                       EXPECT_EQ(corner.b, 255);
                   }},
        OptionCase{"BackgroundFillsTransparentAreas",
                   [](const TempFolder& f, Call& c) {
                       SpotSource(f, c, "out.png");
                       c.output.background = "#FFFF0000"; // what "#FF0000" becomes on the way in
                   },
                   [](const TempFolder& f, const Call& c) {
                       // The corner must be fully opaque red. This shows the background is painted
                       // under the picture and not left partly transparent.
                       const auto corner = PixelAt(ReadBack(f / "out.png"), 1, 1);
                       EXPECT_EQ(corner.r, 255);
                       EXPECT_EQ(corner.g, 0);
                       EXPECT_EQ(corner.a, 255);
                       EXPECT_EQ(c.output.status, 0);
                   }},
        OptionCase{"PaddingLeavesATransparentBorder",
                   [](const TempFolder& f, Call& c) {
                       // A 100×100 source goes into a 100×100 target with padding 10. The first
                       // ten pixels in from each edge must be fully transparent along the middle
                       // row and column. Position 11 must already be opaque; position 10 is not
                       // checked.
                       Save(Stripes(100, 100), f / "in.png");
                       c.source.path = Wide(f / "in.png");
                       c.output.outPath = Wide(f / "out.png");
                       c.output.targetWidth = c.output.targetHeight = 100;
                       c.output.padding = 10.0f;
                   },
                   [](const TempFolder& f, const Call& c) {
                       const auto out = ReadBack(f / "out.png");
                       ASSERT_EQ(out.columns(), 100u);
                       ASSERT_EQ(out.rows(), 100u);
                       EXPECT_EQ(c.output.outputWidth, 100);
                       for (std::size_t i = 0; i < 10; ++i) {
                           EXPECT_EQ(PixelAt(out, i, 50).a, 0) << i;
                           EXPECT_EQ(PixelAt(out, 99 - i, 50).a, 0) << i;
                           EXPECT_EQ(PixelAt(out, 50, i).a, 0) << i;
                           EXPECT_EQ(PixelAt(out, 50, 99 - i).a, 0) << i;
                       }
                       EXPECT_EQ(PixelAt(out, 50, 50).a, 255);
                       EXPECT_EQ(PixelAt(out, 11, 50).a, 255);
                   }},
        OptionCase{"NearestKeepsACheckerboardExact",
                   [](const TempFolder& f, Call& c) {
                       // An 8×8 checkerboard scaled to 32 is a factor of 4. With nearest sampling,
                       // output pixel (x, y) must equal source pixel (x/4, y/4). For example,
                       // output (13, 6) comes from source (3, 1), so no blended colour may appear
                       // anywhere.
                       Save(Checkerboard(8), f / "in.png");
                       c.source.path = Wide(f / "in.png");
                       c.output.outPath = Wide(f / "out.png");
                       c.output.targetWidth = c.output.targetHeight = 32;
                       c.output.resample = static_cast<std::uint8_t>(EngineResample::Nearest);
                   },
                   [](const TempFolder& f, const Call&) {
                       const auto out = ReadBack(f / "out.png");
                       const auto source = Checkerboard(8);
                       for (std::size_t y = 0; y < 32; ++y)
                           for (std::size_t x = 0; x < 32; ++x) {
                               const auto want = PixelAt(source, x / 4, y / 4), got = PixelAt(out, x, y);
                               ASSERT_EQ(got.r, want.r) << x << "," << y;
                               ASSERT_EQ(got.g, want.g) << x << "," << y;
                               ASSERT_EQ(got.b, want.b) << x << "," << y;
                           }
                   }},
        OptionCase{"OpaqueHasNoAlphaChannel",
                   [](const TempFolder& f, Call& c) {
                       // Opaque output over a white background. The written PNG must declare a
                       // colour type without alpha, and the library must read it back with no
                       // matte channel.
                       SpotSource(f, c, "out.png");
                       c.output.background = "#FFFFFFFF";
                       c.output.opaque = true;
                   },
                   [](const TempFolder& f, const Call&) {
                       const std::string bytes = ReadBytes(f / "out.png");
                       ASSERT_GT(bytes.size(), 26u);
                       // Byte 25 is the IHDR colour type: 8 signature bytes, 4 for length, 4 for
                       // the chunk type, 4 for width, 4 for height and 1 for bit depth add up to
                       // 25. Types 0, 2 and 3 (grey, RGB, palette) are the ones with no alpha
                       // channel.
                       const int colourType = static_cast<unsigned char>(bytes[25]);
                       EXPECT_TRUE(colourType == 0 || colourType == 2 || colourType == 3) << colourType;
                       EXPECT_FALSE(ReadBack(f / "out.png").matte());
                   }},
        OptionCase{"UpscaleRefusedFailsWithItsMessage",
                   [](const TempFolder& f, Call& c) {
                       // A 30×20 source under a 90×90 target would need scaling up (90/30 = 3
                       // across). With Refuse, the expected result is status 2, the message key,
                       // an output width of 0 and no file written.
                       Save(Stripes(30, 20), f / "in.png");
                       c.source.path = Wide(f / "in.png");
                       c.output.outPath = Wide(f / "out.png");
                       c.output.targetWidth = c.output.targetHeight = 90;
                       c.output.upscale = static_cast<std::uint8_t>(EngineUpscale::Refuse);
                   },
                   [](const TempFolder& f, const Call& c) {
                       EXPECT_EQ(c.output.status, 2);
                       EXPECT_EQ(c.output.message, u"sourceTooSmall");
                       EXPECT_EQ(c.output.outputWidth, 0);
                       EXPECT_FALSE(std::filesystem::exists(f / "out.png"));
                   }},
        OptionCase{"UpscaleWarnWritesAndSaysSo",
                   [](const TempFolder& f, Call& c) {
                       // The same 30×20 source with Warn: the picture is written and status stays
                       // 0, but the same message key is still reported.
                       Save(Stripes(30, 20), f / "in.png");
                       c.source.path = Wide(f / "in.png");
                       c.output.outPath = Wide(f / "out.png");
                       c.output.targetWidth = c.output.targetHeight = 90;
                       c.output.upscale = static_cast<std::uint8_t>(EngineUpscale::Warn);
                   },
                   [](const TempFolder& f, const Call& c) {
                       EXPECT_EQ(c.output.status, 0);
                       EXPECT_EQ(c.output.message, u"sourceTooSmall");
                       EXPECT_TRUE(std::filesystem::exists(f / "out.png"));
                   }},
        OptionCase{"LargeEnoughSourceIsNotAnUpscale",
                   [](const TempFolder& f, Call& c) {
                       // A 90×90 source into the default 64×64 target only shrinks, so Refuse has
                       // nothing to refuse and the message stays empty.
                       Save(Stripes(90, 90), f / "in.png");
                       c.source.path = Wide(f / "in.png");
                       c.output.outPath = Wide(f / "out.png");
                       c.output.upscale = static_cast<std::uint8_t>(EngineUpscale::Refuse);
                   },
                   [](const TempFolder&, const Call& c) {
                       EXPECT_EQ(c.output.status, 0);
                       EXPECT_TRUE(c.output.message.empty());
                   }},
        OptionCase{"IcoFramesAskedOnlyAnd256AsPng",
                   [](const TempFolder& f, Call& c) {
                       // Only the requested sides are written, in the order requested. Only the
                       // 256 frame is stored as PNG. outputWidth reports the largest frame, 256.
                       SpotSource(f, c, "out.ico");
                       c.output.format = static_cast<std::uint8_t>(EngineFormat::ICO);
                       c.output.icoSizes = {16, 48, 256};
                   },
                   [](const TempFolder& f, const Call& c) {
                       const auto entries = ReadIcoDirectory(ReadBytes(f / "out.ico"));
                       ASSERT_EQ(entries.size(), 3u);
                       EXPECT_EQ(entries[0].side, 16u);
                       EXPECT_FALSE(entries[0].png);
                       EXPECT_EQ(entries[1].side, 48u);
                       EXPECT_FALSE(entries[1].png);
                       EXPECT_EQ(entries[2].side, 256u);
                       EXPECT_TRUE(entries[2].png);
                       EXPECT_EQ(c.output.outputWidth, 256);
                       EXPECT_EQ(ReadBack(f / "out.ico").columns(), 16u); // the library reads our file (its first frame)
                   }},
        OptionCase{"IcoPngFromSmallerSide",
                   [](const TempFolder& f, Call& c) {
                       SpotSource(f, c, "out.ico");
                       c.output.format = static_cast<std::uint8_t>(EngineFormat::ICO);
                       c.output.icoSizes = {16, 32, 48};
                       // icoPngFrom of 32 lowers the PNG threshold. The 32 and 48 frames are
                       // stored as PNG, the 16 frame stays a bitmap, and outputWidth is 48.
                       c.output.icoPngFrom = 32;
                   },
                   [](const TempFolder& f, const Call& c) {
                       const auto entries = ReadIcoDirectory(ReadBytes(f / "out.ico"));
                       ASSERT_EQ(entries.size(), 3u);
                       EXPECT_FALSE(entries[0].png);
                       EXPECT_TRUE(entries[1].png);
                       EXPECT_TRUE(entries[2].png);
                       EXPECT_EQ(c.output.outputWidth, 48);
                   }},
        OptionCase{"PlainPngIsNotInterlacedAndNoLargerThanLibraryDefaults",
                   [](const TempFolder& f, Call& c) {
                       // The shared icon is used when present; otherwise a generated 700×700
                       // picture is used. Either way the 512 target is reached by scaling down.
                       c.source.path = Wide(kSharedIcon);
                       if (!std::filesystem::exists(kSharedIcon)) {
                           Save(Spot(700, 700), f / "in.png");
                           c.source.path = Wide(f / "in.png");
                       }
                       c.output.toMemory = true;
                       c.output.targetWidth = c.output.targetHeight = 512;
                       c.output.interlace = false;
                   },
                   [](const TempFolder&, const Call& c) {
                       ASSERT_EQ(c.output.status, 0);
                       // The check needs byte 28 to exist. It follows the colour type (25),
                       // compression method (26) and filter method (27), and a value of 0 means
                       // not interlaced.
                       ASSERT_GT(c.output.outData.size(), 29u);
                       EXPECT_EQ(static_cast<unsigned char>(c.output.outData[28]), 0); // IHDR interlace method
                       // The library decodes the engine's PNG, strips its metadata and encodes it
                       // again with its default settings. The engine's bytes must be no more than
                       // that encoding.
                       Magick::Image same = ReadBackBytes(c.output.outData, "PNG");
                       same.strip();
                       Magick::Blob theirs;
                       same.write(&theirs);
                       EXPECT_LE(c.output.outData.size(), theirs.length());
                   }}),
    [](const testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

// A launch image: a photograph in the middle of wide white margins, plain PNG. The writer's file
// is no larger than the library's own level-9 encoding of the same pixels with any zlib strategy
// (default, filtered, Huffman only, run-length): photographs and flat margins each favour another.
TEST(OptionsWriter, PlainPngIsNoLargerThanAnyZlibStrategy) {
    TempFolder folder;
    Call call;
    call.source.path = Wide(kSharedPhoto);
    if (!std::filesystem::exists(kSharedPhoto)) {
        // When the shared photo is missing, a 600×600 striped picture with Gaussian noise added is
        // used as the source.
        Magick::Image noisy = Stripes(600, 600); // a photograph's grain over a pattern
        noisy.addNoise(MagickCore::GaussianNoise);
        Save(noisy, folder / "in.png");
        call.source.path = Wide(folder / "in.png");
    }
    call.output.toMemory = true;
    // A 600×1300 target with padding 30, a white background and opaque output produces the wide
    // white margins described above.
    call.output.fitMode = 2;
    call.output.targetWidth = 600;
    call.output.targetHeight = 1300;
    call.output.padding = 30.0f;
    call.output.background = "#FFFFFFFF";
    call.output.opaque = true;
    call.output.interlace = false;
    ASSERT_TRUE(call.Run());
    ASSERT_EQ(call.output.status, 0);
    Magick::Image same = ReadBackBytes(call.output.outData, "PNG");
    same.strip();
    same.quality(95); // zlib level 9, adaptive filter
    // The four values are passed as png:compression-strategy, each on a separate copy of the same
    // stripped pixels. The engine's output must be no larger than every one of the four encodings.
    for (const char* strategy : {"0", "1", "2", "3"}) {
        Magick::Image other(same);
        other.defineValue("png", "compression-strategy", strategy);
        Magick::Blob theirs;
        other.write(&theirs);
        EXPECT_LE(call.output.outData.size(), theirs.length()) << "strategy " << strategy;
    }
    // The byte count is stored as a property in the test report, so sizes can be compared from run
    // to run.
    RecordProperty("bytes", static_cast<int>(call.output.outData.size()));
}

TEST(OptionsWriter, FaviconOfThreeSidesFromTheSharedIconIsSmall) {
    // Unlike the PNG tests, this one has no generated fallback, so it skips when the shared icon
    // is absent.
    if (!std::filesystem::exists(kSharedIcon)) GTEST_SKIP() << "shared icon not present: " << kSharedIcon;
    Call call;
    call.source.path = Wide(kSharedIcon);
    call.output.toMemory = true;
    call.output.fitMode = 2;
    call.output.format = static_cast<std::uint8_t>(EngineFormat::ICO);
    // Only 16, 32 and 48 are requested. The whole file must stay under 20 × 1024 = 20480 bytes,
    // and outputWidth reports the largest frame, 48.
    call.output.icoSizes = {16, 32, 48};
    ASSERT_TRUE(call.Run());
    ASSERT_EQ(call.output.status, 0);
    const auto entries = ReadIcoDirectory(call.output.outData);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].side, 16u);
    EXPECT_EQ(entries[2].side, 48u);
    EXPECT_LT(call.output.outData.size(), 20u * 1024u);
    EXPECT_EQ(call.output.outputWidth, 48);
    RecordProperty("bytes", static_cast<int>(call.output.outData.size()));
}

} // namespace
