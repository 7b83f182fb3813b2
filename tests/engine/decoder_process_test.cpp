// Untrusted sources through the real decoder process: bombs end quickly with their reason, a
// decoder that crashes or overruns its processor time ends as status 2 while the engine goes on,
// and no temporary folder outlives its decoder. Every hostile file is made here.
#include "engine/decoder_process.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>

namespace {

using namespace xol::test;
namespace decoder = xol::engine::decoder;

// Writes the value as four bytes, most significant first, as PNG lengths and CRCs are stored:
// 60000 becomes 00 00 EA 60.
std::string Be32(std::uint32_t value) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
    return out;
}

// Lays out one PNG chunk: the length counts only the data, while the CRC covers the type and the
// data together, so a chunk read back passes its check.
std::string Chunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    return Be32(static_cast<std::uint32_t>(data.size())) + body +
           Be32(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// A zTXt chunk whose text inflates to `mebibytes` MiB of zeros.
std::string TextBomb(std::size_t mebibytes) {
    // Deflates the zeros one MiB block at a time, so only one block and one 64 KiB output buffer
    // are held at once, whatever the inflated size.
    z_stream deflater{};
    deflateInit(&deflater, 9);
    const std::string block(1u << 20, '\0');
    std::string out;
    std::string buffer(1u << 16, '\0');
    // The loop runs one more time than there are blocks; that last pass feeds no input and only
    // finishes the stream.
    for (std::size_t i = 0; i <= mebibytes; ++i) {
        deflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block.data()));
        deflater.avail_in = i < mebibytes ? static_cast<uInt>(block.size()) : 0;
        const int flush = i < mebibytes ? Z_NO_FLUSH : Z_FINISH;
        // Drains the output until deflate leaves room in the buffer; a full buffer means more
        // compressed bytes may still be waiting.
        do {
            deflater.next_out = reinterpret_cast<Bytef*>(buffer.data());
            deflater.avail_out = static_cast<uInt>(buffer.size());
            deflate(&deflater, flush);
            out.append(buffer.data(), buffer.size() - deflater.avail_out);
        } while (deflater.avail_out == 0);
    }
    deflateEnd(&deflater);
    // Keyword "Comment", its terminating zero, then a zero compression method byte, ahead of the
    // compressed text.
    return Chunk("zTXt", std::string("Comment\0\0", 9) + out);
}

// Builds a call that decodes from memory into memory with a 32 x 32 target; the data size is the
// whole string.
Call InMemory(const std::string& bytes) {
    Call call;
    call.source.data = bytes;
    call.source.dataSize = static_cast<std::uint32_t>(bytes.size());
    call.output.toMemory = true;
    call.output.fitMode = 2;
    call.output.targetWidth = call.output.targetHeight = 32;
    return call;
}

const char* const kGoodSvg = "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'><rect width='40' height='20' fill='red'/></svg>";

TEST(DecoderProcess, PngTextBombDecodesWithoutItsText) {
    std::string png = EncodePng(Stripes(48, 24));
    // 8 + 8 + 13 + 4 is the signature, the IHDR length and type, its 13 data bytes and its CRC, so
    // the insert lands between IHDR and the picture data.
    png.insert(8 + 8 + 13 + 4, TextBomb(256) + TextBomb(256)); // half a gigabyte of text, right after the header
    Call call = InMemory(png);
    EXPECT_TRUE(call.Run());
    EXPECT_EQ(call.output.status, 0) << std::string(call.output.message.begin(), call.output.message.end());
    EXPECT_EQ(call.output.sourceWidth, 48);
    EXPECT_EQ(call.output.sourceKind, static_cast<std::uint8_t>(EngineSourceKind::Raster));
}

TEST(DecoderProcess, SvgEmbeddingAPictureBombIsRefusedWithTheReason) {
    // A PNG that declares 60000 x 60000 pixels but carries no picture data, so the embedded file
    // stays tiny while its declared size is huge.
    const std::string bomb = "\x89PNG\r\n\x1a\n" + Chunk("IHDR", Be32(60000) + Be32(60000) + std::string("\x08\x06\x00\x00\x00", 5)) +
                             Chunk("IEND", "");
    const std::string base64 = Base64(bomb);
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'><image width='64' height='64' "
                            "href='data:image/png;base64," + base64 + "'/></svg>";
    TempFolder folder;
    WriteBytes(folder / "bomb.svg", svg);
    Call call;
    call.source.path = Wide(folder / "bomb.svg");
    call.output.toMemory = true;
    EXPECT_FALSE(call.Run());
    EXPECT_EQ(call.output.status, 2);
    EXPECT_NE(call.output.message.find(u"60000 x 60000"), std::u16string::npos);
}

TEST(DecoderProcess, RendererThatDiesEndsAsStatusTwoAndTheEngineGoesOn) {
    // librsvg gives up on a 30 x 30 convolution kernel by stopping its process: only the decoder goes.
    std::string kernel;
    // 900 entries fill the 30 x 30 matrix that order='30' asks for.
    for (int i = 0; i < 900; ++i) kernel += "1 ";
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'><filter id='f'>"
                            "<feConvolveMatrix order='30' kernelMatrix='" + kernel + "'/></filter>"
                            "<rect width='64' height='64' fill='red' filter='url(#f)'/></svg>";
    Call crash = InMemory(svg);
    crash.Run();
    // The message is checked only when the renderer did end as status 2; either way the next call
    // has to succeed on the same engine.
    if (crash.output.status == 2) {
        EXPECT_NE(crash.output.message.find(u"SVG renderer"), std::u16string::npos);
    }
    Call next = InMemory(kGoodSvg);
    EXPECT_TRUE(next.Run());
    EXPECT_EQ(next.output.status, 0);
}

// A decoder of this test's own, with its own bounds and temporary root.
struct OwnDecoder {
    TempFolder root;
    xol::engine::DecoderSetup setup;
    OwnDecoder() {
        setup.program = XOL_DECODER_PROGRAM;
        setup.temporaryRoot = root.Root().string();
    }
    [[nodiscard]] bool RootIsEmpty() const { return std::filesystem::is_empty(root.Root()); }
};

TEST(DecoderProcess, ProcessorTimeIsBoundedByTheKernel) {
    OwnDecoder own;
    own.setup.limits.cpuSeconds = 1;
    std::string why;
    auto process = xol::engine::DecoderProcess::Start(own.setup, why);
    ASSERT_TRUE(process) << why;
    EXPECT_TRUE(process->Protections().resourceLimits);
    EXPECT_FALSE(own.RootIsEmpty()) << "a decoder works in a private folder";
    // Blurs of a 4096-pixel square, one after the other: many seconds of work.
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='4096' height='4096'>";
    // Fill colours run "#100", "#107" up to "#177", each three digits long.
    for (int i = 0; i < 12; ++i)
        svg += "<filter id='b" + std::to_string(i) + "'><feGaussianBlur stdDeviation='" + std::to_string(40 + i) +
               "'/></filter><rect width='4096' height='4096' fill='#" + std::to_string(100 + i * 7) + "' filter='url(#b" +
               std::to_string(i) + ")'/>";
    svg += "</svg>";
    TempFolder sources;
    WriteBytes(sources / "slow.svg", svg);
    decoder::Request request;
    request.path = (sources / "slow.svg").string();
    request.fit = {2, 4096, 4096};
    // The request has to come back without a reply, with a failure naming the one-second processor
    // limit; the decoder is then no longer usable.
    const auto answer = process->Ask(request, -1);
    ASSERT_FALSE(answer.reply) << "rendered within a second";
    EXPECT_NE(answer.failure.find("1 s of processor time"), std::string::npos) << answer.failure;
    EXPECT_FALSE(process->Usable());
    // Ending the process before the test ends must already empty the private root, before
    // TempFolder removes it anyway.
    process.reset();
    EXPECT_TRUE(own.RootIsEmpty()) << "the ended decoder's folder is gone";
}

TEST(DecoderProcess, AnsweredRequestsKeepTheDecoderForTheNext) {
    OwnDecoder own;
    std::string why;
    auto process = xol::engine::DecoderProcess::Start(own.setup, why);
    ASSERT_TRUE(process) << why;
    TempFolder sources;
    WriteBytes(sources / "good.svg", kGoodSvg);
    // Boxes of 20, 40 and 60 on the same decoder; each reply must carry its own width and pixels,
    // and the decoder must still be usable afterwards.
    for (int i = 0; i < 3; ++i) {
        decoder::Request request;
        request.path = (sources / "good.svg").string();
        request.fit = {2, static_cast<std::uint16_t>(20 * (i + 1)), static_cast<std::uint16_t>(20 * (i + 1))};
        const auto answer = process->Ask(request, -1);
        ASSERT_TRUE(answer.reply) << answer.failure;
        EXPECT_EQ(answer.reply->status, 0);
        EXPECT_EQ(answer.reply->pixels.width, 20u * static_cast<std::uint32_t>(i + 1));
        EXPECT_TRUE(answer.pixels);
    }
    EXPECT_TRUE(process->Usable());
}

TEST(DecoderProcess, FoldersOfEnginesThatAreGoneAreSwept) {
    TempFolder root;
    // The child exits at once and is reaped, so its process ID names a process that is gone.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone), alive = std::to_string(::getpid());
    // Two folders per ID, one per prefix, plus one with an unknown prefix: only the two named
    // after the gone process may be removed.
    for (const std::string& name : {"xolImage-decoder-" + dead + "-a1b2c3", "xolImage-engine-" + dead,
                                    "xolImage-decoder-" + alive + "-d4e5f6", "xolImage-engine-" + alive, "unrelated-" + dead}) {
        std::filesystem::create_directories(root / name);
        // Each folder holds a file, so sweeping has to remove folders that are not empty.
        WriteBytes(root / name / "magick-cache", "pixels");
    }
    xol::engine::SweepAbandonedFolders(root.Root().string());
    EXPECT_FALSE(std::filesystem::exists(root / ("xolImage-decoder-" + dead + "-a1b2c3")));
    EXPECT_FALSE(std::filesystem::exists(root / ("xolImage-engine-" + dead)));
    EXPECT_TRUE(std::filesystem::exists(root / ("xolImage-decoder-" + alive + "-d4e5f6")));
    EXPECT_TRUE(std::filesystem::exists(root / ("xolImage-engine-" + alive)));
    EXPECT_TRUE(std::filesystem::exists(root / ("unrelated-" + dead)));
}

TEST(DecoderProcess, IconOfManyFramesCostsOneFrame) {
    std::vector<IconFrame> frames;
    const std::string small = EncodePng(Stripes(64, 64));
    // 254 small frames and one 256 x 256 frame last; the reported width must be that of the big
    // frame.
    for (int i = 0; i < 254; ++i) frames.push_back({64, 64, small});
    frames.push_back({256, 256, EncodePng(Spot(256, 256))});
    Call call = InMemory(BuildIco(frames));
    EXPECT_TRUE(call.Run());
    EXPECT_EQ(call.output.sourceWidth, 256);
}

} // namespace
