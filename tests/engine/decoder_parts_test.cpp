// The parts of the decoder process, each on its own: the packets it speaks, the memfd pixels it
// hands back (and the engine's checks of them), the PNG, icon and SVG guards it applies before a
// library decodes anything. Hostile inputs are made here.
#include "engine/decoder_protocol.h"
#include "engine/icon_frames.h"
#include "engine/pixel_transfer.h"
#include "engine/png_guard.h"
#include "engine/resource_refusal.h"
#include "engine/svg_guard.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>

namespace {

using namespace xol::test;
namespace decoder = xol::engine::decoder;

// Big-endian four bytes, the order PNG uses for lengths and sizes: 0x01020304 gives
// "\x01\x02\x03\x04".
std::string Be32(std::uint32_t value) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
    return out;
}

// A PNG chunk: data length, type, data, then a CRC-32 over type and data only, so every chunk
// built here passes the reader's checksum.
std::string Chunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    return Be32(static_cast<std::uint32_t>(data.size())) + body +
           Be32(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// zlib data for `zeros` zero bytes at level 9; zeros shrink to a tiny fraction, which is how
// chunks that inflate far beyond their size are made. compressBound sizes the buffer for the worst
// case, then it is cut to the real length.
std::string Deflated(std::size_t zeros) {
    std::string plain(zeros, '\0');
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(plain.data()),
              static_cast<uLong>(plain.size()), 9);
    out.resize(size);
    return out;
}

// A PNG with `extra` chunks inserted right after its header.
std::string PngWith(const std::string& extra) {
    std::string png = EncodePng(Stripes(8, 8));
    // 33 bytes: the 8-byte signature, the header's length and type (8), its 13 data bytes and its
    // 4-byte CRC.
    constexpr std::size_t kAfterHeader = 8 + 8 + 13 + 4;
    return png.insert(kAfterHeader, extra);
}

// ---- Packets ----

TEST(DecoderPackets, RequestsAndRepliesSurviveTheTrip) {
    decoder::Request request;
    request.operation = decoder::Operation::Render;
    request.renderVector = false;
    request.documentId = 42;
    request.path = "/tmp/ünïcode name.svg";
    // Only targetWidth is read back below.
    request.fit = {2, 640, 480};
    const auto back = decoder::DecodeRequest(decoder::Encode(request));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->operation, decoder::Operation::Render);
    EXPECT_FALSE(back->renderVector);
    EXPECT_EQ(back->documentId, 42u);
    EXPECT_EQ(back->path, request.path);
    EXPECT_EQ(back->fit.targetWidth, 640);

    decoder::Reply reply;
    reply.decoded = true;
    reply.status = 0;
    reply.sourceKind = 3;
    reply.sourceWidth = 300;
    reply.message = "why";
    reply.pixels = {300, 200, 4, 2};
    const auto replyBack = decoder::DecodeReply(decoder::Encode(reply));
    ASSERT_TRUE(replyBack);
    EXPECT_EQ(replyBack->message, "why");
    // Bytes is width × height × channels × bytes per channel: 300 × 200 × 4 × 2 = 480000.
    EXPECT_EQ(replyBack->pixels.Bytes(), 300u * 200 * 4 * 2);
}

// Decoding accepts only an exact fit: a byte short, a byte over, another packet kind or a channel
// count of 5 each give nothing.
TEST(DecoderPackets, AnythingThatDoesNotAddUpIsRefused) {
    decoder::Reply reply;
    reply.pixels = {300, 200, 4, 1};
    const std::string good = decoder::Encode(reply);
    EXPECT_FALSE(decoder::DecodeReply(good.substr(0, good.size() - 1)));     // cut short
    EXPECT_FALSE(decoder::DecodeReply(good + "x"));                          // left over
    EXPECT_FALSE(decoder::DecodeRequest(good));                              // another kind
    reply.pixels.channels = 5;                                               // no such layout
    EXPECT_FALSE(decoder::DecodeReply(decoder::Encode(reply)));
    std::string hugeText = decoder::Encode(decoder::Reply{});
    // Eight bytes in, the sum of the field sizes before it, lies the message length of an empty
    // Reply; all 0xFF there claims about 4 GiB, which must be refused.
    std::memset(hugeText.data() + 1 + 1 + 1 + 1 + 2 + 2, 0xFF, 4);          // the message claims 4 GiB
    EXPECT_FALSE(decoder::DecodeReply(hugeText));
}

// ---- Pixel files ----

TEST(PixelFiles, PicturesComeBackPixelForPixel) {
    // Both depths and both alpha settings: 16-bit pictures take 2 bytes per channel, and
    // matte(false) drops alpha so 3 channels remain.
    for (const int depth : {8, 16}) {
        for (const bool alpha : {true, false}) {
            SCOPED_TRACE(std::to_string(depth) + (alpha ? " RGBA" : " RGB"));
            Magick::Image picture = alpha ? Spot(33, 17) : Stripes(33, 17);
            picture.depth(static_cast<std::size_t>(depth));
            if (!alpha) picture.matte(false);
            const xol::engine::PixelFile file = xol::engine::PixelsOfPicture(picture);
            EXPECT_EQ(file.layout.channels, alpha ? 4 : 3);
            EXPECT_EQ(file.layout.bytesPerChannel, depth == 16 ? 2 : 1);
            const auto back = xol::engine::PictureFromPixelFile(file.fd.Get(), file.layout, "PNG");
            ASSERT_TRUE(back);
            EXPECT_EQ(back->matte(), alpha);
            EXPECT_EQ(back->compare(picture), true) << "pixels differ";
        }
    }
}

// A layout that asks for more bytes than the memfd holds, or a size beyond any source, is refused
// before the pixels are read.
TEST(PixelFiles, TheEngineTakesOnlyWhatAddsUp) {
    const xol::engine::PixelFile file = xol::engine::PixelsOfPicture(Stripes(16, 16));
    decoder::PixelLayout larger = file.layout;
    larger.height = 17; // more than the memfd holds
    EXPECT_FALSE(xol::engine::PictureFromPixelFile(file.fd.Get(), larger, ""));
    decoder::PixelLayout vast = file.layout;
    vast.width = vast.height = 30000; // beyond any source
    EXPECT_FALSE(xol::engine::PictureFromPixelFile(file.fd.Get(), vast, ""));
    // A memfd that could still shrink under the engine's reads is not mapped.
    xol::engine::UniqueFd open(::memfd_create("test", MFD_CLOEXEC));
    // Sized exactly for the layout, so the size alone cannot be the reason this memfd is refused.
    ASSERT_EQ(::ftruncate(open.Get(), static_cast<off_t>(file.layout.Bytes())), 0);
    EXPECT_FALSE(xol::engine::PictureFromPixelFile(open.Get(), file.layout, ""));
}

// ---- PNG guard ----

// The image data chunk, which the guard must keep byte for byte.
std::string ImageData(const std::string& png) {
    // Backs up 4 bytes from the type to the length field; 12 more bytes cover length, type and
    // CRC.
    const std::size_t at = png.find("IDAT") - 4;
    const auto* length = reinterpret_cast<const unsigned char*>(png.data() + at);
    return png.substr(at, 12 + (std::size_t{length[0]} << 24 | std::size_t{length[1]} << 16 | std::size_t{length[2]} << 8 | length[3]));
}

// The fixture's PNG without the date text chunks its encoder adds.
std::string PlainPng() {
    // The guard returns nothing when there is nothing to drop, so the encoder's own bytes are used
    // then.
    const auto guarded = xol::engine::WithoutInflatingExtras(EncodePng(Stripes(8, 8)));
    return guarded ? guarded->bytes : EncodePng(Stripes(8, 8));
}

TEST(PngGuard, TextChunksGoAndPixelsStay) {
    // Keyword "Comment", a NUL and compression method 0, then 64 MiB of zeros deflated to a few
    // kilobytes.
    const std::string bomb = Chunk("zTXt", std::string("Comment\0\0", 9) + Deflated(64u << 20));
    const std::string png = PngWith(bomb + Chunk("tEXt", std::string("a\0b", 3)) + Chunk("iTXt", std::string("k\0\0\0\0\0x", 7)));
    const auto guarded = xol::engine::WithoutInflatingExtras(png);
    ASSERT_TRUE(guarded);
    // All three text chunk kinds go, the image data stays byte for byte, the picture reads back as
    // the stripes, and no warning is set for dropping text.
    for (const char* text : {"tEXt", "zTXt", "iTXt"}) EXPECT_EQ(guarded->bytes.find(text), std::string::npos) << text;
    EXPECT_NE(guarded->bytes.find(ImageData(png)), std::string::npos) << "the image data is kept as it was";
    EXPECT_TRUE(ReadBackBytes(guarded->bytes).compare(Stripes(8, 8)));
    EXPECT_TRUE(guarded->warning.empty());
    EXPECT_FALSE(xol::engine::WithoutInflatingExtras(PlainPng())) << "nothing to drop";
    // With a 1 MiB bound, the 64 MiB zTXt is named; the plain PNG has no compressed chunk past it.
    EXPECT_NE(xol::engine::CompressedChunkBeyond(png, 1u << 20).find("zTXt"), std::string::npos);
    EXPECT_TRUE(xol::engine::CompressedChunkBeyond(PlainPng(), 1u << 20).empty());
}

TEST(PngGuard, ColourProfilesAreKeptWithinTheirBound) {
    const std::string small = Chunk("iCCP", std::string("icc\0\0", 5) + Deflated(1000));
    // One byte over kMaxProfileBytes once inflated.
    const std::string vast = Chunk("iCCP", std::string("icc\0\0", 5) + Deflated(xol::engine::kMaxProfileBytes + 1));
    const std::string plain = PlainPng(); // once: the encoder writes the time into each one
    std::string withSmall = plain;
    withSmall.insert(8 + 8 + 13 + 4, small);
    EXPECT_FALSE(xol::engine::WithoutInflatingExtras(withSmall)) << "a profile within the bound stays";
    std::string withVast = plain;
    withVast.insert(8 + 8 + 13 + 4, vast);
    const auto guarded = xol::engine::WithoutInflatingExtras(withVast);
    ASSERT_TRUE(guarded);
    // The oversized profile is removed so exactly the plain bytes remain, and the warning mentions
    // the profile.
    EXPECT_EQ(guarded->bytes, plain);
    EXPECT_NE(guarded->warning.find("profile"), std::string::npos);
}

// ---- Icon frames ----

TEST(IconFrames, OnlyTheChosenFrameIsRead) {
    // 40 small frames and one 48 × 48 at index 40; the chooser must pick the larger.
    std::vector<IconFrame> frames;
    for (int i = 0; i < 40; ++i) frames.push_back({16, 16, EncodePng(Stripes(16, 16))});
    frames.push_back({48, 48, EncodePng(Stripes(48, 48))});
    const std::string ico = BuildIco(frames);
    std::size_t bytesRead = 0;
    // ReadIconFrames gets the file only through this callback, which counts every byte asked for
    // and returns an empty string past the end.
    const xol::engine::IconBytes read = [&](std::uint64_t offset, std::size_t count) {
        bytesRead += count;
        return offset >= ico.size() ? std::string() : ico.substr(static_cast<std::size_t>(offset), count);
    };
    const auto found = xol::engine::ReadIconFrames(read, ico.size());
    ASSERT_EQ(found.size(), 41u);
    const auto chosen = xol::engine::ChooseIconFrame(found);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, 40u);
    EXPECT_EQ(found[40].width, 48u);
    // Reading under a quarter of the file shows the frame images were not read in full.
    EXPECT_LT(bytesRead, ico.size() / 4) << "the frames themselves were read";
}

// ---- SVG guard ----

std::string PngClaiming(std::uint32_t width, std::uint32_t height) {
    // A header claiming the given size at 8-bit RGBA, followed by only 100 inflated bytes, so any
    // refusal must come from the header alone.
    return "\x89PNG\r\n\x1a\n" + Chunk("IHDR", Be32(width) + Be32(height) + std::string("\x08\x06\x00\x00\x00", 5)) +
           Chunk("IDAT", Deflated(100)) + Chunk("IEND", "");
}

// An SVG whose one image carries the bytes as a base64 data URI; `attribute` lets a row use
// xlink:href instead.
std::string SvgEmbedding(const std::string& mediaType, const std::string& bytes, const std::string& attribute = "href") {
    return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='64' height='64'>"
           "<image width='64' height='64' " + attribute + "='data:" + mediaType + ";base64," + Base64(bytes) + "'/></svg>";
}

struct EmbeddedCase {
    const char* name;
    std::string (*svg)();
    // Text the refusal message must contain.
    const char* refusal; // empty: accepted
};

class SvgGuardTest : public testing::TestWithParam<EmbeddedCase> {};

TEST_P(SvgGuardTest, EmbeddedPicturesAreCheckedLikeSources) {
    const EmbeddedCase& c = GetParam();
    EngineSource source;
    source.data = c.svg();
    source.dataSize = static_cast<std::uint32_t>(source.data.size());
    const auto document = xol::engine::ReadSvgSource(source);
    ASSERT_TRUE(document);
    // An empty refusal means the document must pass without throwing.
    if (std::string_view(c.refusal).empty()) {
        EXPECT_NO_THROW(xol::engine::CheckEmbeddedPictures(*document));
        return;
    }
    // Only ResourceRefusal is caught; any other exception fails the test through gtest.
    try {
        xol::engine::CheckEmbeddedPictures(*document);
        ADD_FAILURE() << "accepted";
    } catch (const xol::engine::ResourceRefusal& refusal) {
        EXPECT_NE(std::string(refusal.what()).find(c.refusal), std::string::npos) << refusal.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SvgGuardTest,
    testing::Values(
        EmbeddedCase{"SmallPng", [] { return SvgEmbedding("image/png", EncodePng(Stripes(8, 8))); }, ""},
        EmbeddedCase{"SmallJpeg", [] {
                         Magick::Image picture = Stripes(40, 30);
                         picture.magick("JPEG");
                         Magick::Blob blob;
                         picture.write(&blob);
                         return SvgEmbedding("image/jpeg", std::string(static_cast<const char*>(blob.data()), blob.length()));
                     }, ""},
        EmbeddedCase{"PngDeclaring60000Square", [] { return SvgEmbedding("image/png", PngClaiming(60000, 60000)); }, "60000 x 60000"},
        EmbeddedCase{"ThroughXlinkHref", [] { return SvgEmbedding("image/png", PngClaiming(60000, 60000), "xlink:href"); }, "60000"},
        EmbeddedCase{"UnknownKind", [] { return SvgEmbedding("image/x-made-up", std::string(500, 'q')); }, "cannot be read"},
        EmbeddedCase{"PngWithATextBomb", [] {
                         return SvgEmbedding("image/png", PngWith(Chunk("zTXt", std::string("c\0\0", 3) + Deflated(8u << 20))));
                     }, "zTXt"},
        EmbeddedCase{"SvgInsideSvgInsideSvg", [] {
                         const std::string inner = SvgEmbedding("image/png", EncodePng(Stripes(4, 4)));
                         // Three SVG layers around a small PNG; the guard refuses the depth with
                         // "nests".
                         return SvgEmbedding("image/svg+xml", SvgEmbedding("image/svg+xml", SvgEmbedding("image/svg+xml", inner)));
                     }, "nests"},
        EmbeddedCase{"TooManyPixelsInAll", [] {
                         // Three images each declaring 6000 × 5000 = 30 megapixels, 90 in all; the
                         // refusal names the total.
                         std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'>";
                         for (int i = 0; i < 3; ++i)
                             svg += "<image href='data:image/png;base64," + Base64(PngClaiming(6000, 5000)) + "'/>";
                         return svg + "</svg>";
                     }, "megapixels of pictures"}),
    [](const testing::TestParamInfo<EmbeddedCase>& info) { return std::string(info.param.name); });

TEST(SvgGuard, CompressedDocumentsAreInflatedWithinTheirBound) {
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'/>";
    const auto gzip = [](const std::string& plain) {
        z_stream deflater{};
        // Window bits of 16 + MAX_WBITS give a gzip wrapper rather than a zlib one.
        deflateInit2(&deflater, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        // Sized by deflateBound, so the single Z_FINISH call fits all of the output.
        std::string out(deflateBound(&deflater, static_cast<uLong>(plain.size())), '\0');
        deflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
        deflater.avail_in = static_cast<uInt>(plain.size());
        deflater.next_out = reinterpret_cast<Bytef*>(out.data());
        deflater.avail_out = static_cast<uInt>(out.size());
        deflate(&deflater, Z_FINISH);
        out.resize(deflater.total_out);
        deflateEnd(&deflater);
        return out;
    };
    EngineSource small;
    small.data = gzip(svg);
    small.dataSize = static_cast<std::uint32_t>(small.data.size());
    const auto document = xol::engine::ReadSvgSource(small);
    ASSERT_TRUE(document);
    // The inflated bytes match the original text exactly.
    EXPECT_EQ(document->bytes, svg);

    EngineSource bomb;
    // Drops the "/>" and closes the element around a comment of kMaxSvgBytes spaces, so the
    // inflated text exceeds the bound while the compressed file stays small.
    bomb.data = gzip(svg.substr(0, svg.size() - 2) + "><!--" + std::string(xol::engine::kMaxSvgBytes, ' ') + "--></svg>");
    bomb.dataSize = static_cast<std::uint32_t>(bomb.data.size());
    EXPECT_THROW((void)xol::engine::ReadSvgSource(bomb), xol::engine::ResourceRefusal);

    EngineSource notSvg;
    notSvg.data = gzip("just a compressed text, not a drawing");
    notSvg.dataSize = static_cast<std::uint32_t>(notSvg.data.size());
    // A compressed text that is no SVG gives an empty result rather than a refusal.
    EXPECT_FALSE(xol::engine::ReadSvgSource(notSvg));
}

} // namespace
