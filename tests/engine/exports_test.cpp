// The three exports and the entry point's own rules: validation, status values, return value.
#include "engine_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace xol::test;

TEST(EngineExports, PlusWrapsAndStringGivesTheBanner) {
    const std::uint32_t a = 4294967295u, b = 1;
    // The sum is taken in 32 bits, so 4294967295 + 1 wraps to 0.
    EXPECT_EQ(Plus(&a, &b), 0u);
    std::u16string text;
    // String fills the string it is given and returns the same pointer.
    EXPECT_EQ(String(&text), &text);
    EXPECT_EQ(text, u"\u2665 XOL\u2022IMAGE \u2665");
}

TEST(EngineEntry, MissingFileAndEmptyRequest) {
    Call call;
    call.source.path = u"/nonexistent/xol/source.png";
    EXPECT_FALSE(call.Run());
    EXPECT_EQ(call.output.status, 2);
    EXPECT_EQ(call.output.message, u"fileNotFound");
    // Clearing the path leaves no data either, so the same record now fails for want of any
    // source.
    call.source.path.clear();
    EXPECT_FALSE(call.Run());
    EXPECT_EQ(call.output.message, u"noSourceFound");
}

TEST(EngineEntry, NullHandlesAreRefused) {
    EngineSource source;
    EngineSource* s = &source;
    EngineOutput* none = nullptr;
    EXPECT_FALSE(ProcessXol(&s, &none));
    EXPECT_FALSE(ProcessXol(nullptr, nullptr));
}

TEST(EngineEntry, DataSizeZeroIsIgnoredEvenInBase64) {
    const std::string png = EncodePng(Spot(16, 16));
    for (const bool base64 : {false, true}) {
        Call call;
        // In the Base64 case dataSize stays zero as well, so the size alone decides the refusal
        // and no output bytes appear.
        call.source.data = base64 ? Magick::Blob(png.data(), png.size()).base64() : png;
        call.source.isBase64 = base64;
        call.source.dataSize = 0;
        call.output.toMemory = true;
        EXPECT_FALSE(call.Run()) << base64;
        EXPECT_EQ(call.output.status, 2);
        EXPECT_TRUE(call.output.outData.empty());
    }
}

TEST(EngineEntry, InMemoryPngRawAndBase64) {
    const std::string png = EncodePng(Spot(40, 20));
    for (const bool base64 : {false, true}) {
        Call call;
        call.source.data = base64 ? Magick::Blob(png.data(), png.size()).base64() : png;
        call.source.isBase64 = base64;
        // dataSize is the size of the raw PNG even when the data is sent as Base64 text.
        call.source.dataSize = static_cast<std::uint32_t>(png.size());
        call.output.toMemory = true;
        EXPECT_TRUE(call.Run()) << base64;
        EXPECT_EQ(call.output.status, 0);
        EXPECT_EQ(call.output.sourceWidth, 40);
        // The output size field has to match the bytes actually returned.
        EXPECT_EQ(call.output.outDataSize, call.output.outData.size());
        EXPECT_EQ(ReadBackBytes(call.output.outData).columns(), 40u);
    }
}

TEST(EngineEntry, ResultsOfAReusedRecordDoNotLeakIntoTheNextCall) {
    TempFolder folder;
    Save(Spot(32, 32), folder / "a.png");
    Call call;
    call.source.path = Wide(folder / "a.png");
    call.output.outPath = Wide(folder / "a-out.png");
    ASSERT_TRUE(call.Run());
    EXPECT_EQ(call.output.status, 0);
    const std::string words = "plain words, not a picture\n";
    call.source.path.clear();
    call.source.data = words;
    call.source.dataSize = static_cast<std::uint32_t>(words.size());
    // The record still holds the widths of the first call; the failed call must reset them to 0,
    // not leave them standing.
    EXPECT_FALSE(call.Run());
    EXPECT_EQ(call.output.status, 2);
    EXPECT_EQ(call.output.sourceWidth, 0);
    EXPECT_EQ(call.output.outputWidth, 0);
}

} // namespace
