// The shapes platforms cut icons to, through ProcessXol and a prepared source: the circular safe
// zone (no visible pixel beyond its radius, the zone used rather than wasted, content already
// inside left alone, single calls and prepared sources alike), the round mask (transparent corners, a smooth edge), the kept alpha
// channel of a 32-bit PNG, and icon frames that carry no pixel density from a JPEG.
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using namespace xol::test;

constexpr int kVisible = 8; // the engine's level: alpha, or a channel away from the background

// A square logo without alpha: a blue field with a yellow cross, touching every edge.
Magick::Image OpaqueLogo(std::size_t side) {
    Magick::Image picture(Magick::Geometry(side, side), Magick::Color("#2050C0"));
    picture.matte(false);
    for (std::size_t y = 0; y < side; ++y)
        for (std::size_t x = 0; x < side; ++x)
            if (x / (side / 8) == 3 || y / (side / 8) == 3) picture.pixelColor(x, y, Magick::Color("#F0C020"));
    return picture;
}

// The same logo with an alpha channel, every pixel opaque.
Magick::Image OpaqueLogoWithAlpha(std::size_t side) {
    Magick::Image picture = OpaqueLogo(side);
    picture.matte(true);
    return picture;
}

// A dark disc of radius `fraction` of the side on white, no alpha.
Magick::Image DiscOnWhite(std::size_t side, double fraction) {
    Magick::Image picture(Magick::Geometry(side, side), Magick::Color("white"));
    picture.matte(false);
    const double c = side / 2.0, r = fraction * side;
    for (std::size_t y = 0; y < side; ++y)
        for (std::size_t x = 0; x < side; ++x)
            if (std::hypot(x + 0.5 - c, y + 0.5 - c) <= r) picture.pixelColor(x, y, Magick::Color("#202020"));
    return picture;
}

bool Visible(const Rgba& p, const Rgba* background) {
    if (p.a <= kVisible) return false;
    if (!background) return true;
    return std::abs(p.r - background->r) > kVisible || std::abs(p.g - background->g) > kVisible ||
           std::abs(p.b - background->b) > kVisible;
}

// The largest distance from the canvas centre to the centre of a visible pixel, over the side.
double Reach(const Magick::Image& picture, const Rgba* background) {
    const double cx = picture.columns() / 2.0, cy = picture.rows() / 2.0;
    double reach = 0.0;
    for (std::size_t y = 0; y < picture.rows(); ++y)
        for (std::size_t x = 0; x < picture.columns(); ++x)
            if (Visible(PixelAt(picture, x, y), background)) reach = std::max(reach, std::hypot(x + 0.5 - cx, y + 0.5 - cy));
    return reach / static_cast<double>(std::min(picture.columns(), picture.rows()));
}

struct ZoneCase {
    const char* name;
    std::function<Magick::Image()> source;
    std::uint16_t side;
    float safeZone;
    const char* background; // "#AARRGGBB"
    double least;           // the content still reaches this far (the zone is used)
};

class SafeZone : public testing::TestWithParam<ZoneCase> {};

TEST_P(SafeZone, NoVisiblePixelLiesBeyondTheCircle) {
    const ZoneCase& c = GetParam();
    TempFolder folder;
    Save(c.source(), folder / "in.png");
    for (const bool prepared : {false, true}) {
        SCOPED_TRACE(prepared ? "prepared source" : "single call");
        Call call;
        call.source.path = Wide(folder / "in.png");
        call.output.fitMode = 2;
        call.output.targetWidth = call.output.targetHeight = c.side;
        call.output.background = c.background;
        call.output.safeZone = c.safeZone;
        call.output.outPath = Wide(folder / "out.png");
        if (prepared) {
            EngineSource* s = &call.source;
            EngineOutput* o = &call.output;
            EnginePreparedSource* source = OpenXol(&s, &o);
            ASSERT_NE(source, nullptr);
            EXPECT_TRUE(ProcessPreparedXol(source, &o));
            CloseXol(source);
        } else {
            ASSERT_TRUE(call.Run());
        }
        ASSERT_EQ(call.output.status, 0);
        const Magick::Image out = ReadBack(folder / "out.png");
        ASSERT_EQ(out.columns(), c.side);
        ASSERT_EQ(out.rows(), c.side);
        const bool clear = std::string_view(c.background).starts_with("#00");
        const Rgba background{std::stoi(std::string(c.background).substr(3, 2), nullptr, 16),
                              std::stoi(std::string(c.background).substr(5, 2), nullptr, 16),
                              std::stoi(std::string(c.background).substr(7, 2), nullptr, 16), 255};
        const double reach = Reach(out, clear ? nullptr : &background);
        EXPECT_LE(reach, c.safeZone);
        EXPECT_GE(reach, c.least);
        RecordProperty(prepared ? "reachPrepared" : "reach", std::to_string(reach));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SafeZone,
    testing::Values(
        // The maskable icon of the web preset: opaque, laid on white.
        ZoneCase{"MaskableSquareOpaqueLogo", [] { return OpaqueLogo(600); }, 512, 0.40f, "#FFFFFFFF", 0.38},
        ZoneCase{"MaskableSmallSide", [] { return OpaqueLogo(600); }, 192, 0.40f, "#FFFFFFFF", 0.37},
        // The adaptive foreground of the Android preset: transparent around the picture.
        ZoneCase{"AdaptiveSquareLogoWithAlpha", [] { return OpaqueLogoWithAlpha(640); }, 432, 33.0f / 108.0f, "#00000000", 0.29},
        ZoneCase{"AdaptiveSmallestDensity", [] { return OpaqueLogoWithAlpha(640); }, 108, 33.0f / 108.0f, "#00000000", 0.27},
        // An opaque source is told from the background: a disc already inside the circle stays
        // as it is, a larger one shrinks into it.
        ZoneCase{"DiscInsideStaysItsSize", [] { return DiscOnWhite(400, 0.30); }, 200, 0.40f, "#FFFFFFFF", 0.29},
        ZoneCase{"LargerDiscShrinks", [] { return DiscOnWhite(400, 0.49); }, 200, 0.40f, "#FFFFFFFF", 0.38}),
    [](const testing::TestParamInfo<ZoneCase>& info) { return std::string(info.param.name); });

TEST(RoundMask, CornersAreTransparentAndTheEdgeIsSmooth) {
    TempFolder folder;
    Save(OpaqueLogo(300), folder / "in.png");
    Call call;
    call.source.path = Wide(folder / "in.png");
    call.output.fitMode = 2;
    call.output.targetWidth = call.output.targetHeight = 96;
    call.output.background = "#FFFFFFFF";
    call.output.mask = static_cast<std::uint8_t>(EngineMask::Circle);
    call.output.outPath = Wide(folder / "out.png");
    ASSERT_TRUE(call.Run());
    ASSERT_EQ(call.output.status, 0);
    const Magick::Image out = ReadBack(folder / "out.png");
    ASSERT_TRUE(out.matte());
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{95, 0}, std::pair{0, 95}, std::pair{95, 95}, std::pair{10, 10}})
        EXPECT_EQ(PixelAt(out, x, y).a, 0) << x << "," << y;
    EXPECT_EQ(PixelAt(out, 48, 48).a, 255);
    EXPECT_EQ(PixelAt(out, 48, 1).a, 255); // the circle touches every edge
    int partial = 0;
    for (std::size_t y = 0; y < 96; ++y)
        for (std::size_t x = 0; x < 96; ++x)
            if (const int a = PixelAt(out, x, y).a; a > 0 && a < 255) ++partial;
    EXPECT_GT(partial, 40) << "an antialiased edge";
    // Every pixel wholly outside the circle is transparent.
    for (std::size_t y = 0; y < 96; ++y)
        for (std::size_t x = 0; x < 96; ++x)
            if (std::hypot(x + 0.5 - 48, y + 0.5 - 48) > 48.75) {
                ASSERT_EQ(PixelAt(out, x, y).a, 0) << x << "," << y;
            }
}

TEST(RoundMask, AJpegShowsWhiteOutsideTheCircle) {
    TempFolder folder;
    Save(OpaqueLogo(200), folder / "in.png");
    Call call;
    call.source.path = Wide(folder / "in.png");
    call.output.fitMode = 2;
    call.output.format = static_cast<std::uint8_t>(EngineFormat::JPEG);
    call.output.targetWidth = call.output.targetHeight = 64;
    call.output.mask = static_cast<std::uint8_t>(EngineMask::Circle);
    call.output.outPath = Wide(folder / "out.jpg");
    ASSERT_TRUE(call.Run());
    const Rgba corner = PixelAt(ReadBack(folder / "out.jpg"), 1, 1);
    EXPECT_GE(corner.r, 245);
    EXPECT_GE(corner.b, 245);
}

int PngColourType(const std::string& bytes) { return bytes.size() > 25 ? static_cast<unsigned char>(bytes[25]) : -1; }

TEST(KeepAlpha, AnOpaquePngKeepsItsAlphaChannelOnlyWhenAsked) {
    TempFolder folder;
    Save(OpaqueLogo(128), folder / "in.png");
    for (const bool keep : {false, true}) {
        Call call;
        call.source.path = Wide(folder / "in.png");
        call.output.fitMode = 2;
        call.output.targetWidth = call.output.targetHeight = 64;
        call.output.background = "#FFFFFFFF";
        call.output.interlace = false;
        call.output.keepAlpha = keep;
        call.output.toMemory = true;
        ASSERT_TRUE(call.Run());
        ASSERT_EQ(call.output.status, 0);
        if (keep) {
            EXPECT_EQ(PngColourType(call.output.outData), 6) << "RGBA";
            EXPECT_EQ(static_cast<unsigned char>(call.output.outData[24]), 8) << "8 bits a channel";
            EXPECT_EQ(PixelAt(ReadBackBytes(call.output.outData, "PNG"), 0, 0).a, 255);
        } else {
            EXPECT_NE(PngColourType(call.output.outData), 6);
        }
    }
}

// The pixels-per-metre fields of every bitmap frame and whether any PNG frame has a pHYs chunk.
struct IcoDensity {
    std::vector<std::int32_t> pixelsPerMetre;
    bool pngDensity = false;
};
IcoDensity ReadIcoDensity(const std::string& bytes) {
    IcoDensity density;
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const auto u32 = [&](std::size_t i) { return at(i) | (at(i + 1) << 8) | (at(i + 2) << 16) | (static_cast<std::uint32_t>(at(i + 3)) << 24); };
    const std::size_t count = at(4) | (at(5) << 8);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t size = u32(6 + 16 * i + 8), offset = u32(6 + 16 * i + 12);
        const std::string frame = bytes.substr(offset, size);
        if (frame.compare(0, 4, "\x89PNG") == 0) {
            density.pngDensity = density.pngDensity || frame.find("pHYs") != std::string::npos;
        } else {
            density.pixelsPerMetre.push_back(static_cast<std::int32_t>(u32(offset + 24)));
            density.pixelsPerMetre.push_back(static_cast<std::int32_t>(u32(offset + 28)));
        }
    }
    return density;
}

TEST(IconDensity, IcoFramesFromAJpegCarryNoPixelsPerMetre) {
    TempFolder folder;
    Magick::Image photo = OpaqueLogo(300);
    photo.resolutionUnits(Magick::PixelsPerInchResolution);
    photo.density(Magick::Geometry(300, 300));
    Save(photo, folder / "in.jpg", "JPEG");
    Call call;
    call.source.path = Wide(folder / "in.jpg");
    call.output.fitMode = 2;
    call.output.format = static_cast<std::uint8_t>(EngineFormat::ICO);
    call.output.icoSizes = {16, 32, 256};
    call.output.toMemory = true;
    ASSERT_TRUE(call.Run());
    ASSERT_EQ(call.output.status, 0);
    const IcoDensity density = ReadIcoDensity(call.output.outData);
    ASSERT_EQ(density.pixelsPerMetre.size(), 4u);
    for (const auto value : density.pixelsPerMetre) EXPECT_EQ(value, 0);
    EXPECT_FALSE(density.pngDensity);
}

} // namespace
