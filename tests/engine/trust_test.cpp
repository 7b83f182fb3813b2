// Outputs the user can trust: EXIF orientation applied first, non-sRGB colour profiles converted
// before they are stripped, icon files with a PNG 256 frame at any size, JPEGs with an XMP packet
// to ICO, AVIF sources through libavif, a reason with every failure and the kind of source used.
#include "engine_fixture.h"
#include "pe_builder.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <array>
#include <cstdlib>
#include <list>
#include <memory>

namespace {

using namespace xol::test;

// ---- helpers: JPEG segments put in by hand, as cameras and photo editors write them ----

std::string EncodeJpeg(Magick::Image picture, std::size_t quality = 95) {
    // Quality is set on this copy before encoding; callers pass 100 where pixels are compared
    // within 3.
    picture.quality(quality);
    Magick::Blob blob;
    picture.write(&blob, "JPEG");
    return std::string(static_cast<const char*>(blob.data()), blob.length());
}

// Inserts an APPn segment right after the SOI marker.
std::string WithSegment(const std::string& jpeg, unsigned char marker, const std::string& payload) {
    // The big-endian length counts its own two bytes and the payload but not the marker: a
    // 100-byte payload gives 102, written 0x00 0x66; payloads must stay under 65534 bytes to fit.
    const std::size_t length = payload.size() + 2;
    std::string segment{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)};
    // The first two bytes are the SOI marker, so the new segment precedes everything the encoder
    // wrote; inserting twice leaves the later segment first.
    return jpeg.substr(0, 2) + segment + payload + jpeg.substr(2);
}

// An EXIF block with one IFD entry: Orientation (0x0112), SHORT, the given value.
std::string ExifOrientation(std::uint16_t orientation) {
    std::string exif("Exif\0\0", 6);
    // The IFD offset 8 counts from the start of this TIFF header, so the entry count follows at
    // once.
    exif += std::string("II*\0\x08\0\0\0", 8);            // little-endian TIFF header, IFD at 8
    exif += std::string("\x01\0", 2);                      // one entry
    exif += std::string("\x12\x01\x03\0\x01\0\0\0", 8);    // tag 0x0112, type SHORT, count 1
    // A SHORT sits in the first two bytes of the four-byte value field; only the low byte is set,
    // enough for orientations 1 to 8, then the high byte and two bytes of padding.
    exif += static_cast<char>(orientation & 0xFF);
    exif += std::string("\0\0\0", 3);
    exif += std::string("\0\0\0\0", 4); // no next IFD
    return exif;
}

std::string XmpPacket() {
    // The identifier is 28 characters and a NUL; the explicit length 29 keeps that NUL, where the
    // literal alone would stop.
    return std::string("http://ns.adobe.com/xap/1.0/\0", 29) +
           "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\" x:xmptk=\"Adobe XMP Core 7.1\"><rdf:RDF "
           "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
           "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:photoshop=\"http://ns.adobe.com/photoshop/1.0/\" "
           "xmp:CreatorTool=\"Photo editor 24.0\" xmp:CreateDate=\"2023-01-01T10:00:00+01:00\" photoshop:ColorMode=\"3\"/>"
           "</rdf:RDF></x:xmpmeta>\n<?xpacket end=\"w\"?>";
}

// No size or fit is set; the orientation cases expect the written picture to keep the upright
// source size.
Call FileCall(const std::filesystem::path& source, EngineFormat format = EngineFormat::PNG) {
    Call call;
    call.source.path = Wide(source);
    call.output.toMemory = true;
    call.output.format = static_cast<std::uint8_t>(format);
    return call;
}

// ---- 1. orientation ----

struct OrientationCase {
    const char* name;
    std::uint16_t orientation;
    std::uint16_t width, height; // upright size
    // Stripes(64, 32) has red on the left, so its pixel at (4, 16) moves with the rotation: 180°
    // gives (59, 16) since 63 − 4 = 59, orientation 6 gives (16, 4) and orientation 8 gives (16,
    // 59).
    std::size_t redX, redY;      // where the source's red left edge ends up
};

class OrientationTest : public testing::TestWithParam<OrientationCase> {};

TEST_P(OrientationTest, SourceSizeAndPixelsAreUpright) {
    const OrientationCase& c = GetParam();
    TempFolder folder;
    // The segment is added after encoding, so the stored pixels stay 64 × 32 and only the tag says
    // how to turn them.
    WriteBytes(folder / "photo.jpg", WithSegment(EncodeJpeg(Stripes(64, 32)), 0xE1, ExifOrientation(c.orientation)));
    Call call = FileCall(folder / "photo.jpg");
    ASSERT_TRUE(call.Run()) << std::string(call.output.message.begin(), call.output.message.end());
    EXPECT_EQ(call.output.sourceWidth, c.width);
    EXPECT_EQ(call.output.sourceHeight, c.height);
    // A rotated JPEG is still reported as a plain raster source.
    EXPECT_EQ(call.output.sourceKind, static_cast<std::uint8_t>(EngineSourceKind::Raster));
    const Magick::Image written = ReadBackBytes(call.output.outData);
    // For orientations 6 and 8 the written picture is 32 wide, so width and height were swapped
    // before writing.
    ASSERT_EQ(written.columns(), c.width);
    const Rgba red = PixelAt(written, c.redX, c.redY);
    EXPECT_GT(red.r, 200) << c.name; // JPEG: a tolerance of about 50 on the other channels
    EXPECT_LT(red.g, 60) << c.name;
    EXPECT_LT(red.b, 60) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, OrientationTest,
                         testing::Values(OrientationCase{"TopLeft", 1, 64, 32, 4, 16},
                                         OrientationCase{"Rotate180", 3, 64, 32, 59, 16},
                                         OrientationCase{"Rotate90Clockwise", 6, 32, 64, 16, 4},
                                         OrientationCase{"Rotate90AntiClockwise", 8, 32, 64, 16, 59}),
                         [](const testing::TestParamInfo<OrientationCase>& info) { return std::string(info.param.name); });

// ---- 2. colour profiles ----

struct ProfileDeleter {
    // Closes the profile when a Profile leaves scope; a cmsHPROFILE is an untyped pointer, hence
    // unique_ptr<void>.
    void operator()(void* profile) const noexcept { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileDeleter>;

// A wide-gamut RGB profile (the Adobe RGB 1998 primaries, D65, gamma 2.2) made with lcms2.
Profile WideGamutProfile() {
    cmsCIExyY white{0.3127, 0.3290, 1.0};
    cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    // One gamma-2.2 curve serves all three channels and is freed when the function returns.
    std::unique_ptr<cmsToneCurve, decltype(&cmsFreeToneCurve)> gamma(cmsBuildGamma(nullptr, 2.2), &cmsFreeToneCurve);
    cmsToneCurve* curves[3] = {gamma.get(), gamma.get(), gamma.get()};
    return Profile(cmsCreateRGBProfile(&white, &primaries, curves));
}

// Two passes: with no buffer the call only reports the size, then it fills a buffer of exactly
// that size.
std::string ProfileBytes(void* profile) {
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::string bytes(size, '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    return bytes;
}

// The sRGB colour 159,50,0 expressed in the wide-gamut space (what the file stores).
std::array<unsigned char, 3> InWideGamut(const std::array<unsigned char, 3>& srgb) {
    Profile from(cmsCreate_sRGBProfile());
    Profile to = WideGamutProfile();
    // Relative colorimetric, 8 bits per channel, one pixel; the transform is deleted right after
    // use.
    cmsHTRANSFORM transform = cmsCreateTransform(from.get(), TYPE_RGB_8, to.get(), TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
    std::array<unsigned char, 3> out{};
    cmsDoTransform(transform, srgb.data(), out.data(), 1);
    cmsDeleteTransform(transform);
    return out;
}

Magick::Image Flat(const std::array<unsigned char, 3>& rgb) {
    // Magick takes channels as fractions, so 159 becomes 159 / 255 ≈ 0.62.
    Magick::Image picture(Magick::Geometry(16, 16), Magick::ColorRGB(rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0));
    // TrueColorType keeps the picture RGB, with no alpha and no palette.
    picture.type(Magick::TrueColorType);
    return picture;
}

enum class Tag { None, WideGamut, Srgb, Unreadable };

struct ColourCase {
    const char* name;
    const char* format; // "PNG" or "JPEG"
    Tag tag;
    bool stored_in_wide_gamut; // the file's numbers are the wide-gamut form of 159,50,0
    bool expect_converted;     // the output is 159,50,0; otherwise the stored numbers come through
    bool expect_warning;
};

class ColourTest : public testing::TestWithParam<ColourCase> {};

TEST_P(ColourTest, KnownPixelComesOutInSrgb) {
    const ColourCase& c = GetParam();
    const std::array<unsigned char, 3> target{159, 50, 0};
    // Every row sets stored_in_wide_gamut, so the file always holds the converted numbers and only
    // the tag decides whether they should be turned back.
    const auto stored = c.stored_in_wide_gamut ? InWideGamut(target) : target;
    // Without a gap in red, a case expecting conversion could pass with the numbers left
    // untouched.
    ASSERT_GT(std::abs(stored[0] - target[0]), 10); // the two forms really differ
    Magick::Image picture = Flat(stored);
    std::string bytes;
    // The APP2 payload is the 12-byte ICC_PROFILE identifier with its NUL, chunk 1 of 1, then 300
    // filler bytes: 314 bytes in all.
    if (c.tag == Tag::Unreadable) {
        // An APP2 ICC segment whose profile no colour engine can read.
        bytes = WithSegment(EncodeJpeg(picture, 100), 0xE2, std::string("ICC_PROFILE\0\x01\x01", 14) + std::string(300, '\x5A'));
    } else {
        if (c.tag != Tag::None) {
            const Profile profile = c.tag == Tag::WideGamut ? WideGamutProfile() : Profile(cmsCreate_sRGBProfile());
            const std::string icc = ProfileBytes(profile.get());
            // The profile is attached through Magick, so the chosen encoder embeds it in the file.
            picture.profile("ICC", Magick::Blob(icc.data(), icc.size()));
        }
        bytes = std::string(c.format) == "PNG" ? EncodePng(picture) : EncodeJpeg(picture, 100);
    }
    TempFolder folder;
    // The extension names neither PNG nor JPEG.
    WriteBytes(folder / "tagged.img", bytes);
    Call call = FileCall(folder / "tagged.img");
    ASSERT_TRUE(call.Run());
    ASSERT_EQ(call.output.status, 0);
    // The picture is one flat colour, so its centre pixel stands for all of it.
    const Rgba pixel = PixelAt(ReadBackBytes(call.output.outData), 8, 8);
    const auto expected = c.expect_converted ? target : stored;
    // Tolerance 3: JPEG at quality 100 and the 8-bit round trip through the transform.
    EXPECT_NEAR(pixel.r, expected[0], 3) << c.name;
    EXPECT_NEAR(pixel.g, expected[1], 3) << c.name;
    EXPECT_NEAR(pixel.b, expected[2], 3) << c.name;
    // A warning is expected only when the profile cannot be read and the stored numbers are used
    // as they are.
    EXPECT_EQ(!call.output.warning.empty(), c.expect_warning) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, ColourTest,
                         testing::Values(ColourCase{"WideGamutPng", "PNG", Tag::WideGamut, true, true, false},
                                         ColourCase{"WideGamutJpeg", "JPEG", Tag::WideGamut, true, true, false},
                                         ColourCase{"UntaggedIsLeftAlone", "PNG", Tag::None, true, false, false},
                                         ColourCase{"SrgbTaggedIsLeftAlone", "PNG", Tag::Srgb, true, false, false},
                                         ColourCase{"UnreadableProfileUsedUnconverted", "JPEG", Tag::Unreadable, true, false, true}),
                         [](const testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

// ---- 3. icon files whose 256 frame is a PNG ----

struct IconSizeCase {
    const char* name;
    std::uint16_t side;
    bool inMemory;
};

class PngFrameIconTest : public testing::TestWithParam<IconSizeCase> {};

TEST_P(PngFrameIconTest, RendersAtAnySizeAsThePngItAskedFor) {
    const IconSizeCase& c = GetParam();
    TempFolder folder;
    // Two PNG-encoded frames, 16 and 256; the reported source width of 256 shows the larger was
    // used.
    const std::string ico = BuildIco({{16, 16, EncodePng(Stripes(16, 16))}, {256, 256, EncodePng(Stripes(256, 256))}});
    WriteBytes(folder / "app.ico", ico);
    Call call;
    // The same icon goes both ways: bytes in memory to memory, or a file to a file named .png.
    if (c.inMemory) {
        call.source.data = ico;
        call.source.dataSize = static_cast<std::uint32_t>(ico.size());
        call.output.toMemory = true;
    } else {
        call.source.path = Wide(folder / "app.ico");
        call.output.outPath = Wide(folder / "r.png");
    }
    call.output.fitMode = 2;
    call.output.targetWidth = call.output.targetHeight = c.side;
    ASSERT_TRUE(call.Run());
    EXPECT_EQ(call.output.status, 0) << std::string(call.output.message.begin(), call.output.message.end());
    EXPECT_EQ(call.output.sourceWidth, 256);
    // 257 and 512 exceed the largest frame, so those cases take the picture above its stored size.
    EXPECT_EQ(call.output.outputWidth, c.side);
    const std::string bytes = c.inMemory ? call.output.outData : ReadBytes(folder / "r.png");
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)); // a PNG, not an icon file named .png
    const Magick::Image written = ReadBackBytes(bytes);
    EXPECT_EQ(written.columns(), c.side);
    // At x = side / 16, 16 when side is 256, the pixel lies in the red left stripe.
    const Rgba left = PixelAt(written, c.side / 16, c.side / 2);
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.g, 60);
}

INSTANTIATE_TEST_SUITE_P(Table, PngFrameIconTest,
                         testing::Values(IconSizeCase{"At256", 256, false}, IconSizeCase{"At257", 257, false},
                                         IconSizeCase{"At512", 512, false}, IconSizeCase{"PreviewAt512InMemory", 512, true}),
                         [](const testing::TestParamInfo<IconSizeCase>& info) { return std::string(info.param.name); });

// ---- 4. JPEG with an XMP packet → ICO ----

TEST(PhotoEditorJpeg, WithXmpAndExifMakesAnIco) {
    TempFolder folder;
    Magick::Image photo = Stripes(640, 480);
    photo.density(Magick::Geometry(300, 300));
    photo.resolutionUnits(Magick::PixelsPerInchResolution);
    photo.interlaceType(Magick::PlaneInterlace); // progressive, as editors save for the web
    std::string jpeg = WithSegment(EncodeJpeg(photo, 90), 0xE1, XmpPacket());
    // Inserted second, the EXIF segment lands ahead of the XMP one, right after SOI.
    jpeg = WithSegment(jpeg, 0xE1, ExifOrientation(1));
    WriteBytes(folder / "edited.jpg", jpeg);
    Call call;
    call.source.path = Wide(folder / "edited.jpg");
    call.output.outPath = Wide(folder / "edited.ico");
    call.output.format = static_cast<std::uint8_t>(EngineFormat::ICO);
    call.output.fitMode = 2;
    ASSERT_TRUE(call.Run());
    ASSERT_EQ(call.output.status, 0) << std::string(call.output.message.begin(), call.output.message.end());
    // No target size is set, and the reported output width is 256.
    EXPECT_EQ(call.output.outputWidth, 256);
    std::list<Magick::Image> frames;
    Magick::readImages(&frames, (folder / "edited.ico").string());
    // Every frame of the written file is read back and counted.
    EXPECT_EQ(frames.size(), 17u);
}

// ---- 7. AVIF sources through libavif ----

TEST(AvifSource, EnginesOwnAvifReadsBackWithItsColours) {
    // Encode stripes to AVIF with the engine, then use that AVIF as a source.
    Call encode;
    const std::string png = EncodePng(Stripes(64, 64));
    encode.source.data = png;
    encode.source.dataSize = static_cast<std::uint32_t>(png.size());
    encode.output.toMemory = true;
    encode.output.format = static_cast<std::uint8_t>(EngineFormat::AVIF);
    // The engine's own AVIF encoder makes the source, from a 64 × 64 PNG held in memory.
    ASSERT_TRUE(encode.Run());
    ASSERT_EQ(encode.output.status, 0);

    TempFolder folder;
    WriteBytes(folder / "stripes.avif", encode.output.outData);
    for (const bool inMemory : {false, true}) {
        Call call = FileCall(folder / "stripes.avif");
        if (inMemory) {
            // FileCall set a path; clearing it leaves the bytes as the only source.
            call.source.path.clear();
            call.source.data = encode.output.outData;
            call.source.dataSize = static_cast<std::uint32_t>(encode.output.outData.size());
        }
        ASSERT_TRUE(call.Run()) << inMemory;
        EXPECT_EQ(call.output.sourceKind, static_cast<std::uint8_t>(EngineSourceKind::Raster));
        const Magick::Image written = ReadBackBytes(call.output.outData);
        // Tolerance 8: AV1 at quality 99 on hard edges; wrong matrix or range are off by 20 and more.
        const Rgba red = PixelAt(written, 4, 32), green = PixelAt(written, 32, 32), blue = PixelAt(written, 60, 32);
        // Each stripe is checked on its own channel and one other: red at x = 4, green at 32, blue
        // at 60.
        EXPECT_NEAR(red.r, 255, 8);
        EXPECT_NEAR(red.g, 0, 8);
        EXPECT_NEAR(green.g, 255, 8);
        EXPECT_NEAR(green.r, 0, 8);
        EXPECT_NEAR(blue.b, 255, 8);
        EXPECT_NEAR(blue.g, 0, 8);
    }
}

// ---- 5 and 6. every failure has a reason; the kind of source that supplied the picture ----

struct KindCase {
    const char* name;
    const char* fileName;
    std::string (*content)();
    EngineSourceKind kind;
    bool reason; // the message says why the picture itself could not be used
};

class SourceKindTest : public testing::TestWithParam<KindCase> {};

TEST_P(SourceKindTest, ResultNamesTheLoader) {
    const KindCase& c = GetParam();
    TempFolder folder;
    // FLAC files are written with a 32 × 32 PNG cover, so their content function is not called.
    if (std::string(c.fileName).ends_with(".flac")) {
        WriteFlac(folder / c.fileName, {{32, 32, EncodePng(Spot(32, 32))}});
    } else {
        WriteBytes(folder / c.fileName, c.content());
    }
    Call call = FileCall(folder / c.fileName);
    // The return value is not asserted; status 0 is required even where only the type icon could
    // be given.
    call.Run();
    ASSERT_EQ(call.output.status, 0) << c.name;
    EXPECT_EQ(call.output.sourceKind, static_cast<std::uint8_t>(c.kind)) << c.name;
    // A message is expected exactly when a file named as a picture could not be read as one.
    EXPECT_EQ(!call.output.message.empty(), c.reason) << std::string(call.output.message.begin(), call.output.message.end());
}

std::string Svg() { return "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'><rect width='10' height='10'/></svg>"; }
std::string Png() { return EncodePng(Spot(24, 24)); }
std::string Text() { return "Just words.\n"; }
std::string Module() { return BuildPe({{3, DibIconResource(32, 32)}}); }
std::string Nothing() { return {}; }
// Keeps the first third of a valid PNG, so the file ends partway.
std::string CutPng() {
    const std::string png = EncodePng(Stripes(64, 64));
    return png.substr(0, png.size() / 3);
}

// Zero bytes, a cut PNG and text named .png fall back to the type icon with a reason; text named
// .txt gets that icon with no message.
INSTANTIATE_TEST_SUITE_P(Table, SourceKindTest,
                         testing::Values(KindCase{"Svg", "a.svg", &Svg, EngineSourceKind::Vector, false},
                                         KindCase{"FlacCover", "song.flac", &Nothing, EngineSourceKind::CoverArt, false},
                                         KindCase{"Png", "a.png", &Png, EngineSourceKind::Raster, false},
                                         KindCase{"TextFile", "notes.txt", &Text, EngineSourceKind::FileTypeIcon, false},
                                         KindCase{"ZeroBytePng", "empty.png", &Nothing, EngineSourceKind::FileTypeIcon, true},
                                         KindCase{"TruncatedPng", "cut.png", &CutPng, EngineSourceKind::FileTypeIcon, true},
                                         KindCase{"TextNamedPng", "words.png", &Text, EngineSourceKind::FileTypeIcon, true},
                                         KindCase{"Module", "tool.exe", &Module, EngineSourceKind::ProgramResources, false}),
                         [](const testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

struct FailureCase {
    const char* name;
    // prepare sets up the call and may write files into the folder.
    void (*prepare)(Call&, const TempFolder&);
};

class FailureReasonTest : public testing::TestWithParam<FailureCase> {};

TEST_P(FailureReasonTest, StatusTwoAlwaysCarriesAMessage) {
    TempFolder folder;
    Call call;
    GetParam().prepare(call, folder);
    // Run's result is ignored; only status 2 and a non-empty message are checked.
    call.Run();
    ASSERT_EQ(call.output.status, 2);
    EXPECT_FALSE(call.output.message.empty()) << GetParam().name;
}

// Points the source at the bytes, with dataSize taken from the string, and sends output to memory.
void InMemory(Call& call, const std::string& bytes) {
    call.source.data = bytes;
    call.source.dataSize = static_cast<std::uint32_t>(bytes.size());
    call.output.toMemory = true;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FailureReasonTest,
    testing::Values(FailureCase{"GarbageInMemory", [](Call& c, const TempFolder&) { InMemory(c, std::string(300, '\x07')); }},
                    FailureCase{"TruncatedPngInMemory",
                                [](Call& c, const TempFolder&) {
                                    const std::string png = EncodePng(Stripes(64, 64));
                                    InMemory(c, png.substr(0, png.size() / 3));
                                }},
                    FailureCase{"InvalidBackground",
                                [](Call& c, const TempFolder&) {
                                    InMemory(c, EncodePng(Spot(8, 8)));
                                    // Three hex digits are refused; elsewhere backgrounds are
                                    // given with eight.
                                    c.output.background = "#FFF";
                                }},
                    FailureCase{"OutputIntoAFolder",
                                [](Call& c, const TempFolder& folder) {
                                    WriteBytes(folder / "a.png", EncodePng(Spot(8, 8)));
                                    c.source.path = Wide(folder / "a.png");
                                    // The output path is the folder itself, not a file.
                                    c.output.outPath = Wide(folder.Root());
                                }},
                    FailureCase{"IcoOfAPictureSmallerThanEveryFrame",
                                [](Call& c, const TempFolder&) {
                                    // A 4 × 4 picture with the ICO defaults: every frame size is
                                    // larger than the picture.
                                    InMemory(c, EncodePng(Spot(4, 4)));
                                    c.output.format = static_cast<std::uint8_t>(EngineFormat::ICO);
                                }}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

} // namespace
