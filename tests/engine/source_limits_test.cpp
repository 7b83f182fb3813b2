// Sources are bounded before they are decoded: the declared size is read from the header and a
// claim beyond the source limits is refused at once with a message that says so. Crafted inputs
// (a 35-byte GIF declaring 16000 x 16000, a PNG header of 20000 x 20000) are made here.
#include "engine/source_limits.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

using namespace xol::test;
using xol::engine::CheckDeclaredSize;
using xol::engine::SourceRefused;

struct DeclaredCase {
    const char* name;
    std::uint64_t width, height, fileBytes;
    bool accepted;
};

class DeclaredSizeTest : public testing::TestWithParam<DeclaredCase> {};

TEST_P(DeclaredSizeTest, AcceptsRealUseAndRefusesTheRest) {
    const DeclaredCase& c = GetParam();
    if (c.accepted) EXPECT_NO_THROW(CheckDeclaredSize(c.width, c.height, c.fileBytes));
    else EXPECT_THROW(CheckDeclaredSize(c.width, c.height, c.fileBytes), SourceRefused);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeclaredSizeTest,
    testing::Values(DeclaredCase{"HundredMegapixelCameraPhoto", 11648, 8736, 40'000'000, true},
                    DeclaredCase{"A0PosterAt300DpiPassesTheDecodersCache", 9933, 14043, 2'000'000, false},
                    DeclaredCase{"FlatLogoSmallFile", 8000, 8000, 30'000, true},
                    DeclaredCase{"TinyIconTinyFile", 16, 16, 40, true},
                    DeclaredCase{"FourMegapixelsFromAnyFile", 2000, 2000, 60, true},
                    DeclaredCase{"UnknownFileSize", 10000, 10000, 0, true},
                    DeclaredCase{"JustOverThePixelLimit", 12248, 12248, 100'000'000, false},
                    DeclaredCase{"GifBomb16000", 16000, 16000, 35, false},
                    DeclaredCase{"PngBomb20000", 20000, 20000, 100, false},
                    DeclaredCase{"SideBeyond32768", 32769, 16, 100'000'000, false},
                    DeclaredCase{"EmptyPicture", 0, 100, 100, false},
                    DeclaredCase{"TenMegapixelsInAHundredBytes", 4000, 2500, 100, false}),
    [](const testing::TestParamInfo<DeclaredCase>& info) { return std::string(info.param.name); });

// A GIF of 35 bytes whose logical screen and only frame declare 16000 x 16000.
std::string GifBomb() {
    std::string gif = "GIF89a";
    const auto le16 = [&gif](unsigned v) { gif += static_cast<char>(v & 0xFF); gif += static_cast<char>(v >> 8); };
    le16(16000); le16(16000);
    gif += std::string("\x80\x00\x00", 3);             // global colour table of 2 entries
    gif += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
    gif += ',';
    le16(0); le16(0); le16(16000); le16(16000);
    gif += std::string("\x00\x01\x02\x4C\x01\x00;", 7); // no local table, LZW size 1, one short block
    return gif;
}

void PutBe32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

std::string Chunk(const std::string& type, const std::string& data) {
    std::string chunk;
    PutBe32(chunk, static_cast<std::uint32_t>(data.size()));
    const std::string body = type + data;
    chunk += body;
    PutBe32(chunk, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    return chunk;
}

// A valid PNG header of 20000 x 20000 RGBA and the start of its data: about 100 bytes.
std::string PngBomb() {
    std::string ihdr;
    PutBe32(ihdr, 20000);
    PutBe32(ihdr, 20000);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    std::string zeros(4000, '\0');
    std::string packed(compressBound(static_cast<uLong>(zeros.size())), '\0');
    uLongf length = static_cast<uLongf>(packed.size());
    compress(reinterpret_cast<Bytef*>(packed.data()), &length, reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uLong>(zeros.size()));
    packed.resize(std::min<std::size_t>(length, 30));
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) + Chunk("IDAT", packed);
}

// An icon file whose only frame is that PNG.
std::string IcoBomb() { return BuildIco({{256, 256, PngBomb()}}); }

struct BombCase {
    const char* name;
    const char* fileName;
    std::string (*content)();
};

class BombTest : public testing::TestWithParam<BombCase> {};

TEST_P(BombTest, RefusedBeforeDecodingWithAClearMessage) {
    const BombCase& c = GetParam();
    const std::string bytes = c.content();
    ASSERT_LT(bytes.size(), 400u);
    {
        Call call;
        call.source.data = bytes;
        call.source.dataSize = static_cast<std::uint32_t>(bytes.size());
        call.output.toMemory = true;
        call.output.fitMode = 2;
        EXPECT_FALSE(call.Run());
        EXPECT_EQ(call.output.status, 2);
        const std::string message(call.output.message.begin(), call.output.message.end());
        EXPECT_NE(message.find("beyond the limit"), std::string::npos) << message;
    }
    TempFolder folder;
    WriteBytes(folder / c.fileName, bytes);
    Call call;
    call.source.path = Wide(folder / c.fileName);
    call.output.toMemory = true;
    call.output.fitMode = 2;
    call.Run();
    // From a file the most it gives is the file-type icon, and the message says why.
    if (call.output.status == 0) {
        EXPECT_EQ(call.output.sourceKind, static_cast<std::uint8_t>(EngineSourceKind::FileTypeIcon));
        EXPECT_LE(call.output.sourceWidth, 256);
    }
    const std::string message(call.output.message.begin(), call.output.message.end());
    EXPECT_NE(message.find("beyond the limit"), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(Table, BombTest,
                         testing::Values(BombCase{"Gif35Bytes16000Square", "bomb.gif", &GifBomb},
                                         BombCase{"PngHeader20000Square", "bomb.png", &PngBomb},
                                         BombCase{"IcoWithPngFrame20000Square", "bomb.ico", &IcoBomb}),
                         [](const testing::TestParamInfo<BombCase>& info) { return std::string(info.param.name); });

TEST(SourceLimits, LargeFlatLogoWithinTheLimitDecodes) {
    // 6000 x 5000 (30 megapixels) of one colour compresses to a small file and must still decode.
    Magick::Image logo(Magick::Geometry(6000, 5000), Magick::Color("orange"));
    const std::string png = EncodePng(logo);
    Call call;
    call.source.data = png;
    call.source.dataSize = static_cast<std::uint32_t>(png.size());
    call.output.toMemory = true;
    call.output.fitMode = 2;
    call.output.targetWidth = call.output.targetHeight = 64;
    ASSERT_TRUE(call.Run()) << std::string(call.output.message.begin(), call.output.message.end());
    EXPECT_EQ(call.output.sourceWidth, 6000);
    EXPECT_EQ(call.output.sourceHeight, 5000);
    EXPECT_EQ(call.output.status, 0);
    // Shrunk before fitting, padded to the square: orange in the middle, transparent bands above and below.
    const Magick::Image written = ReadBackBytes(call.output.outData);
    ASSERT_EQ(written.columns(), 64u);
    const Rgba middle = PixelAt(written, 32, 32);
    EXPECT_NEAR(middle.r, 255, 2);
    EXPECT_NEAR(middle.g, 165, 2);
    EXPECT_NEAR(middle.b, 0, 2);
    EXPECT_EQ(middle.a, 255);
    EXPECT_EQ(PixelAt(written, 32, 1).a, 0);
    EXPECT_EQ(PixelAt(written, 32, 62).a, 0);
}

} // namespace
