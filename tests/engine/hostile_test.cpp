// Hostile and broken sources: never a crash, a hang or a runaway allocation. In memory they end
// with status 2; from a file the content is never decoded, and the most they give is the system
// icon of their file type (status 0 with a theme icon of at most 256 pixels).
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace {

using namespace xol::test;

std::string PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    // Signature and an IHDR claiming the size (CRC left wrong on purpose: readers must cope).
    std::string bytes("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR", 16);
    for (const std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xFF);
    bytes += std::string("\x08\x06\x00\x00\x00", 5);
    bytes += std::string("\x00\x00\x00\x00", 4);
    return bytes;
}

std::string TruncatedPng() {
    std::string png = EncodePng(Stripes(64, 64));
    return png.substr(0, png.size() / 3);
}

// A whole small PNG with a text chunk before IEND that claims nearly 2 GB (found by fuzzing).
// A text chunk claiming about 1.9 GB, before IEND or right after IHDR (where even the header-only
// read of the image library reaches it).
std::string PngTextChunkLongerThanFile() {
    std::string png = EncodePng(Stripes(8, 8));
    const std::size_t iend = png.rfind("IEND") - 4;
    return png.insert(iend, std::string("\x74\x61\x6c\x25tEXtdate:create", 20));
}

std::string PngTextChunkBeforeImageData() {
    std::string png = EncodePng(Stripes(8, 8));
    constexpr std::size_t kAfterHeader = 8 + 8 + 13 + 4; // signature, IHDR header, data and CRC
    return png.insert(kAfterHeader, std::string("\x74\x61\x6c\x25tEXtdate:create", 20));
}

const char* const kEntityBomb =
    "<?xml version='1.0'?>\n"
    "<!DOCTYPE svg [\n"
    " <!ENTITY a 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa'>\n"
    " <!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>\n"
    " <!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'>\n"
    " <!ENTITY d '&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;'>\n"
    " <!ENTITY e '&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;'>\n"
    " <!ENTITY f '&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;'>\n"
    " <!ENTITY g '&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;'>\n"
    " <!ENTITY h '&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;'>\n"
    "]>\n"
    "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'><text>&h;</text></svg>\n";

struct HostileCase {
    const char* name;
    const char* fileName;
    std::string (*content)();
};

class HostileTest : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileTest, EndsWithAnErrorAndNoOutput) {
    const HostileCase& c = GetParam();
    TempFolder folder;
    WriteBytes(folder / c.fileName, c.content());
    for (const EngineFormat format : {EngineFormat::ICO}) { // the format that touches the file itself
        Call call;
        call.source.path = Wide(folder / c.fileName);
        call.output.outPath = Wide(folder / "out.bin");
        call.output.format = static_cast<std::uint8_t>(format);
        call.output.fitMode = 2;
        call.Run();
        if (call.output.status == 0) { // the file type's icon
            EXPECT_TRUE(call.result);
            EXPECT_GT(call.output.sourceWidth, 0);
            EXPECT_LE(call.output.sourceWidth, 256);
            EXPECT_LE(call.output.sourceHeight, 256);
            EXPECT_TRUE(std::filesystem::exists(folder / "out.bin"));
            std::filesystem::remove(folder / "out.bin");
        } else {
            EXPECT_EQ(call.output.status, 2);
            EXPECT_EQ(call.output.outputWidth, 0);
            EXPECT_FALSE(std::filesystem::exists(folder / "out.bin"));
        }
    }
    // The same bytes handed over in memory.
    const std::string bytes = c.content();
    if (bytes.empty()) return;
    Call call;
    call.source.data = bytes;
    call.source.dataSize = static_cast<std::uint32_t>(bytes.size());
    call.output.toMemory = true;
    EXPECT_FALSE(call.Run());
    EXPECT_EQ(call.output.status, 2);
    EXPECT_TRUE(call.output.outData.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostileTest,
    testing::Values(HostileCase{"ZeroBytes", "empty.png", [] { return std::string(); }},
                    HostileCase{"TextFile", "notes.txt", [] { return std::string("Just some words.\nNothing to see.\n"); }},
                    HostileCase{"TextNamedPng", "words.png", [] { return std::string("Just some words.\n"); }},
                    HostileCase{"TruncatedPng", "cut.png", &TruncatedPng},
                    HostileCase{"PngClaiming60000Square", "huge.png", [] { return PngHeaderOnly(60000, 60000); }},
                    HostileCase{"PngTextChunkLongerThanFile", "long-text.png", &PngTextChunkLongerThanFile},
                    HostileCase{"PngTextChunkBeforeImageData", "early-text.png", &PngTextChunkBeforeImageData},
                    HostileCase{"PngClaimingZeroWidth", "zero.png", [] { return PngHeaderOnly(0, 100); }},
                    HostileCase{"SvgEntityBomb", "bomb.svg", [] { return std::string(kEntityBomb); }},
                    HostileCase{"SvgZeroSize", "zero.svg",
                                [] { return std::string("<svg xmlns='http://www.w3.org/2000/svg' width='0' height='0'/>"); }},
                    HostileCase{"SvgNegativeViewBox", "neg.svg",
                                [] { return std::string("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 -5 -5'/>"); }},
                    HostileCase{"SvgBroken", "broken.svg", [] { return std::string("<svg xmlns='http://www.w3.org/2000/svg' width='10'"); }},
                    HostileCase{"IcoWithFramesPastTheEnd", "bad.ico",
                                [] { return std::string("\x00\x00\x01\x00\x02\x00\x10\x10\x00\x00\x01\x00\x20\x00\xff\xff\x00\x00\x16\x00\x00\x00", 22); }},
                    HostileCase{"PostScriptIsNotReachable", "doc.ps",
                                [] { return std::string("%!PS-Adobe-3.0\n/Times findfont 12 scalefont setfont 72 72 moveto (x) show showpage\n"); }},
                    HostileCase{"ImageMagickScriptIsNotReachable", "script.mvg",
                                [] { return std::string("push graphic-context\nviewbox 0 0 10 10\nimage over 0,0 0,0 'text:/etc/passwd'\npop graphic-context\n"); }},
                    HostileCase{"Garbage", "noise.bin", [] {
                                    std::string s(4096, '\0');
                                    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>((i * 2654435761u) >> 13);
                                    return s;
                                }}),
    [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// Handed over in memory and as a file, the bytes are refused from their PNG chunk headers (at
// most the file type's icon stands in, with the reason), never decoded.
void ExpectRefusedByTheChunkWalk(const std::string& bytes, const std::string& fileName) {
    for (const bool inMemory : {true, false}) {
        SCOPED_TRACE(inMemory ? "in memory" : "file");
        TempFolder folder;
        Call call;
        if (inMemory) {
            call.source.data = bytes;
            call.source.dataSize = static_cast<std::uint32_t>(bytes.size());
        } else {
            WriteBytes(folder / fileName, bytes);
            call.source.path = Wide(folder / fileName);
        }
        call.output.toMemory = true;
        call.Run();
        EXPECT_TRUE(call.output.status == 2 ||
                    call.output.sourceKind == static_cast<std::uint8_t>(EngineSourceKind::FileTypeIcon));
        EXPECT_NE(call.output.message.find(u"PNG chunk"), std::u16string::npos);
    }
}

TEST(Hostile, PngChunkLongerThanTheSourceIsRefusedBeforeDecoding) {
    // Refused from its chunk headers, so the decoder never buffers the claimed gigabytes.
    ExpectRefusedByTheChunkWalk(PngTextChunkLongerThanFile(), "crafted.png");
    ExpectRefusedByTheChunkWalk(PngTextChunkBeforeImageData(), "crafted.png");
}

TEST(Hostile, IconWhosePngFrameHasAChunkLongerThanTheFrameIsRefused) {
    // The icon decoder hands the frame's bytes to the PNG decoder: the same chunk walk applies there.
    // It takes a frame for PNG by its first four bytes or by "IHDR" at bytes 12-15 and writes a
    // correct signature over the rest, so frames with a damaged signature must be walked as well.
    const std::string intact = PngTextChunkLongerThanFile();
    std::string damagedSignature = intact;
    damagedSignature.replace(4, 4, std::string("\x0d\x1a\x00\x00", 4));
    std::string noSignature = intact;
    noSignature.replace(0, 8, std::string(8, '\x01'));
    const std::pair<const char*, std::string> frames[] = {{"intact signature", intact},
                                                          {"damaged signature", damagedSignature},
                                                          {"no signature, IHDR in place", noSignature},
                                                          {"text chunk before the image data", PngTextChunkBeforeImageData()},
                                                          {"cursor file", intact}};
    for (const auto& [frameName, frame] : frames) {
        SCOPED_TRACE(frameName);
        std::string bytes = BuildIco({{8, 8, frame}});
        if (std::string_view(frameName) == "cursor file") bytes[2] = 2; // same directory, type 2
        ExpectRefusedByTheChunkWalk(bytes, "crafted.ico");
    }
}

TEST(Hostile, SvgThatBlowsUpItsSizeRendersWithinLimits) {
    // A document claiming a billion pixels a side is refused rather than allocated.
    TempFolder folder;
    const std::string vast = "<svg xmlns='http://www.w3.org/2000/svg' width='1e10' height='1e10'/>";
    Call call;
    call.source.data = vast;
    call.source.dataSize = static_cast<std::uint32_t>(vast.size());
    call.output.toMemory = true;
    EXPECT_FALSE(call.Run());
    EXPECT_EQ(call.output.status, 2);
}

TEST(Hostile, DirectoryAsSource) {
    TempFolder folder;
    Call call;
    call.source.path = Wide(folder.Root());
    call.output.toMemory = true;
    call.Run(); // at most the folder icon
    EXPECT_LE(call.output.sourceWidth, 256);
}

TEST(Hostile, UnpairedSurrogateInPath) {
    Call call;
    call.source.path = u"/tmp/\xD800" u"broken.png";
    EXPECT_FALSE(call.Run());
    EXPECT_EQ(call.output.status, 2);
    EXPECT_EQ(call.output.message, u"fileNotFound");
}

TEST(Hostile, DataSizeLargerThanTheDataReadsOnlyWhatIsThere) {
    const std::string png = EncodePng(Spot(8, 8));
    Call call;
    call.source.data = png;
    call.source.dataSize = static_cast<std::uint32_t>(png.size() * 100);
    call.output.toMemory = true;
    EXPECT_TRUE(call.Run());
    EXPECT_EQ(call.output.sourceWidth, 8);
}

} // namespace
