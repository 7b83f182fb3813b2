// Pictures made for the optional sources of a set from its main source: the grey version (tinted),
// the monochrome shape (white, its alpha from the source's transparency or, for an opaque source,
// from its distance to the ground), whether a written picture is translucent, and an icon file
// whose small frames come from a second prepared source.
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace xol::test;

// Opaque: a dark blue disc-ish square on a white ground.
Magick::Image MarkOnWhite(std::size_t side) {
    Magick::Image picture(Magick::Geometry(side, side), Magick::Color("white"));
    picture.fillColor(Magick::Color("#102080"));
    picture.draw(Magick::DrawableRectangle(side / 4.0, side / 4.0, 3.0 * side / 4.0, 3.0 * side / 4.0));
    return picture;
}

Call PngCall(const TempFolder& folder, const Magick::Image& source, std::uint8_t tone) {
    Save(source, folder / "in.png");
    Call call;
    call.source.path = Wide(folder / "in.png");
    call.output.outPath = Wide(folder / "out.png");
    call.output.fitMode = 2;
    call.output.targetWidth = call.output.targetHeight = 64;
    call.output.tone = tone;
    return call;
}

TEST(Tone, GreyKeepsLumaAndAlpha) {
    TempFolder folder;
    Call call = PngCall(folder, Stripes(64, 64), static_cast<std::uint8_t>(EngineTone::Grey));
    ASSERT_TRUE(call.Run());
    ASSERT_EQ(call.output.status, 0);
    const Magick::Image out = ReadBack(folder / "out.png");
    for (const std::size_t x : {4u, 32u, 60u}) {
        const Rgba p = PixelAt(out, x, 32);
        EXPECT_EQ(p.r, p.g) << x;
        EXPECT_EQ(p.g, p.b) << x;
        EXPECT_EQ(p.a, 255);
    }
    // red, green and blue stripes keep their luma: green is the lightest, blue the darkest
    EXPECT_NEAR(PixelAt(out, 4, 32).r, 54, 2);   // 0.2126 × 255
    EXPECT_NEAR(PixelAt(out, 32, 32).r, 182, 2); // 0.7152 × 255
    EXPECT_NEAR(PixelAt(out, 60, 32).r, 18, 2);  // 0.0722 × 255
}

TEST(Tone, MonochromeOfATransparentSourceIsItsWhiteShape) {
    TempFolder folder;
    Call call = PngCall(folder, Spot(96, 96), static_cast<std::uint8_t>(EngineTone::Monochrome));
    ASSERT_TRUE(call.Run());
    const Magick::Image out = ReadBack(folder / "out.png");
    const Rgba centre = PixelAt(out, 32, 32), corner = PixelAt(out, 2, 2);
    EXPECT_EQ(centre.a, 255);
    EXPECT_EQ(corner.a, 0);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.b, 255);
    EXPECT_TRUE(call.output.translucent);
}

TEST(Tone, MonochromeOfAnOpaqueSourceTakesItsDistanceFromTheGround) {
    TempFolder folder;
    Call call = PngCall(folder, MarkOnWhite(64), static_cast<std::uint8_t>(EngineTone::Monochrome));
    ASSERT_TRUE(call.Run());
    const Magick::Image out = ReadBack(folder / "out.png");
    const Rgba mark = PixelAt(out, 32, 32), ground = PixelAt(out, 2, 2);
    EXPECT_EQ(ground.a, 0);      // the white ground is gone
    EXPECT_GE(mark.a, 200);      // the dark mark is the shape
    EXPECT_EQ(mark.r, 255);      // and white
    EXPECT_EQ(mark.g, 255);
}

TEST(Tone, TranslucentTellsWhetherAnyPixelIsNotOpaque) {
    TempFolder folder;
    Call opaque = PngCall(folder, MarkOnWhite(64), 0);
    ASSERT_TRUE(opaque.Run());
    EXPECT_FALSE(opaque.output.translucent);
    Call spot = PngCall(folder, Spot(96, 96), 0);
    ASSERT_TRUE(spot.Run());
    EXPECT_TRUE(spot.output.translucent);
    Call laid = PngCall(folder, Spot(96, 96), 0);
    laid.output.background = "#FFFFFFFF";
    ASSERT_TRUE(laid.Run());
    EXPECT_FALSE(laid.output.translucent);
}

// An ICO whose frames up to 32 come from a second prepared source: the main source is red, the
// small one blue; the 16 and 32 frames are blue, the 48 frame red.
TEST(SmallFrames, IconFramesUpToTheThresholdComeFromTheSmallSource) {
    TempFolder folder;
    Save(Magick::Image(Magick::Geometry(64, 64), Magick::Color("red")), folder / "main.png");
    Save(Magick::Image(Magick::Geometry(64, 64), Magick::Color("blue")), folder / "small.png");
    const auto open = [&](const std::string& name) {
        EngineSource source;
        source.path = Wide(folder / name);
        EngineOutput outcome;
        outcome.fitMode = 2;
        EngineSource* s = &source;
        EngineOutput* o = &outcome;
        return std::unique_ptr<EnginePreparedSource, void (*)(EnginePreparedSource*)>(OpenXol(&s, &o), &CloseXol);
    };
    auto main = open("main.png");
    auto small = open("small.png");
    ASSERT_TRUE(main && small);
    EngineOutput output;
    output.fitMode = 2;
    output.format = static_cast<std::uint8_t>(EngineFormat::ICO);
    output.targetWidth = output.targetHeight = 48;
    output.icoSizes = {16, 32, 48};
    output.outPath = Wide(folder / "favicon.ico");
    output.smallFrames = small.get();
    output.smallFramesUpTo = 32;
    EngineOutput* o = &output;
    ASSERT_TRUE(ProcessPreparedXol(main.get(), &o));
    ASSERT_EQ(output.status, 0) << std::string(output.message.begin(), output.message.end());

    std::list<Magick::Image> frames;
    Magick::readImages(&frames, (folder / "favicon.ico").string());
    ASSERT_EQ(frames.size(), 3u);
    for (const Magick::Image& frame : frames) {
        const Rgba p = PixelAt(frame, frame.columns() / 2, frame.rows() / 2);
        if (frame.columns() <= 32) EXPECT_GT(p.b, 200) << frame.columns();
        else EXPECT_GT(p.r, 200) << frame.columns();
    }
}

} // namespace
