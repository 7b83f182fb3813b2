// Small outputs as sharp as their sources allow: the frames of an icon file are each made from the
// source at their own size (the same pixels as the PNG of that size), the default shrink leaves no
// halo at a transparent edge, metadata of a source never stops an output, and a picture that shows
// nothing is said to. Every source is made here.
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using namespace xol::test;

// A drawing with fine detail and soft alpha edges, whose small renderings differ from a shrink.
const char* const kDetailedSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64' viewBox='0 0 64 64'>"
    "<circle cx='32' cy='32' r='28' fill='#2a7ae2'/>"
    "<path d='M12 32h40M32 12v40' stroke='white' stroke-width='3'/>"
    "<circle cx='32' cy='32' r='9' fill='none' stroke='#f5b000' stroke-width='1.5'/></svg>";

Call ToFile(const std::filesystem::path& source, const std::filesystem::path& out, EngineFormat format, std::uint16_t side) {
    Call call;
    call.source.path = Wide(source);
    call.output.outPath = Wide(out);
    call.output.format = static_cast<std::uint8_t>(format);
    call.output.fitMode = 2;
    call.output.targetWidth = call.output.targetHeight = side;
    return call;
}

// The largest difference of one 8-bit channel between two pictures of one size (colours weighed by alpha).
int LargestDifference(Magick::Image a, Magick::Image b) {
    a.type(Magick::TrueColorMatteType);
    b.type(Magick::TrueColorMatteType);
    EXPECT_EQ(a.columns(), b.columns());
    EXPECT_EQ(a.rows(), b.rows());
    int worst = 0;
    for (std::size_t y = 0; y < a.rows(); ++y)
        for (std::size_t x = 0; x < a.columns(); ++x) {
            const Rgba p = PixelAt(a, x, y), q = PixelAt(b, x, y);
            worst = std::max({worst, std::abs(p.a - q.a), std::abs(p.r * p.a - q.r * q.a) / 255,
                              std::abs(p.g * p.a - q.g * q.a) / 255, std::abs(p.b * p.a - q.b * q.a) / 255});
        }
    return worst;
}

TEST(IconFrames, EachFrameIsThePngOfItsSide) {
    TempFolder folder;
    WriteBytes(folder / "drawing.svg", kDetailedSvg);
    Save(Spot(300, 300), folder / "picture.png");
    for (const char* source : {"drawing.svg", "picture.png"}) {
        SCOPED_TRACE(source);
        Call ico = ToFile(folder / source, folder / "icon.ico", EngineFormat::ICO, 48);
        ico.output.icoSizes = {16, 32, 48};
        ASSERT_TRUE(ico.Run());
        ASSERT_EQ(ico.output.status, 0);
        std::size_t frame = 0;
        for (const std::uint16_t side : {16, 32, 48}) {
            SCOPED_TRACE(side);
            Call png = ToFile(folder / source, folder / "frame.png", EngineFormat::PNG, side);
            ASSERT_TRUE(png.Run());
            const Magick::Image icoFrame((folder / "icon.ico").string() + "[" + std::to_string(frame++) + "]");
            EXPECT_LE(LargestDifference(icoFrame, ReadBack(folder / "frame.png")), 2);
        }
        Call icns = ToFile(folder / source, folder / "icon.icns", EngineFormat::ICNS, 32);
        ASSERT_TRUE(icns.Run());
        const auto elements = ReadIcns(ReadBytes(folder / "icon.icns"));
        for (const auto& element : elements) {
            const std::uint16_t side = element.type == "icp4" ? 16 : 32;
            SCOPED_TRACE(element.type);
            Call png = ToFile(folder / source, folder / "element.png", EngineFormat::PNG, side);
            ASSERT_TRUE(png.Run());
            EXPECT_LE(LargestDifference(ReadBackBytes(element.data, "PNG"), ReadBack(folder / "element.png")), 2);
        }
    }
}

TEST(DefaultShrink, AWhiteShapeOnTransparencyGainsNoHalo) {
    // A white disc on transparent black: a shrink that weighed colours without their alpha would
    // pull the edge towards black (a grey halo).
    Magick::Image disc(Magick::Geometry(512, 512), Magick::Color("transparent"));
    disc.fillColor(Magick::Color("white"));
    disc.draw(Magick::DrawableCircle(256, 256, 256, 40));
    TempFolder folder;
    Save(disc, folder / "disc.png");
    for (const std::uint16_t side : {16, 24, 32, 48, 180}) {
        SCOPED_TRACE(side);
        Call call = ToFile(folder / "disc.png", folder / "small.png", EngineFormat::PNG, side);
        ASSERT_TRUE(call.Run());
        Magick::Image small = ReadBack(folder / "small.png");
        small.type(Magick::TrueColorMatteType);
        int grey = 0, edge = 0;
        for (std::size_t y = 0; y < small.rows(); ++y)
            for (std::size_t x = 0; x < small.columns(); ++x) {
                const Rgba p = PixelAt(small, x, y);
                if (p.a == 0) continue;
                if (p.a < 255) ++edge;
                grey = std::max({grey, 255 - p.r, 255 - p.g, 255 - p.b});
            }
        EXPECT_GT(edge, 0) << "the edge is soft";
        EXPECT_LE(grey, 1) << "a visible pixel darker than white";
    }
}

TEST(SourceMetadata, AnXmpPacketNeverStopsAnIconFile) {
    // A well-formed XMP packet with an attribute whose value is a single slash on a self-closing
    // element, as common editors write them, used to stop the icon encoders.
    Magick::Image photo = Stripes(64, 48);
    photo.magick("JPEG");
    Magick::Blob blob;
    photo.write(&blob);
    std::string jpeg(static_cast<const char*>(blob.data()), blob.length());
    const std::string packet = std::string("http://ns.adobe.com/xap/1.0/") + '\0' +
                               "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'>"
                               "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about='' "
                               "xmlns:a='http://ns.example/a/'><a:History><rdf:Seq><rdf:li a:c=\"/\"/></rdf:Seq></a:History>"
                               "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end='w'?>";
    const std::size_t length = packet.size() + 2;
    jpeg.insert(2, std::string("\xFF\xE1", 2) + static_cast<char>(length >> 8) + static_cast<char>(length & 0xFF) + packet);
    TempFolder folder;
    WriteBytes(folder / "edited.jpg", jpeg);
    for (const EngineFormat format : {EngineFormat::ICO, EngineFormat::ICNS, EngineFormat::PNG}) {
        SCOPED_TRACE(static_cast<int>(format));
        Call call = ToFile(folder / "edited.jpg", folder / "out.bin", format, 48);
        EXPECT_TRUE(call.Run());
        EXPECT_EQ(call.output.status, 0) << std::string(call.output.message.begin(), call.output.message.end());
    }
}

TEST(BlankPictures, APictureThatShowsNothingIsSaidTo) {
    TempFolder folder;
    WriteBytes(folder / "empty.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'/>");
    WriteBytes(folder / "drawing.svg", kDetailedSvg);
    struct Case {
        const char* source;
        const char* background;
        EngineBlank blank;
    };
    for (const Case& c : {Case{"empty.svg", "#00000000", EngineBlank::Transparent},
                          Case{"empty.svg", "#FF336699", EngineBlank::OneColour},
                          Case{"drawing.svg", "#00000000", EngineBlank::None}}) {
        SCOPED_TRACE(std::string(c.source) + " on " + c.background);
        Call call = ToFile(folder / c.source, folder / "out.png", EngineFormat::PNG, 32);
        call.output.background = c.background;
        ASSERT_TRUE(call.Run());
        EXPECT_EQ(call.output.status, 0);
        EXPECT_EQ(call.output.blank, static_cast<std::uint8_t>(c.blank));
    }
}

} // namespace
