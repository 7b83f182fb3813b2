/*
 * Checks the codec on empty, NUL-filled, newline and large inputs by compressing and then
 * decompressing each one. It also fixes the exact form of compress's output: the input is wrapped
 * as a one-string archive (the length, a space, the bytes, a newline) and then deflated. The
 * remaining tests pin the error texts that decompress returns, and show that Inflate's optional
 * size limit turns an oversized expansion into a failure that carries no bytes.
 */
#include "library/codec.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

using xol::test::Bytes;

class CodecRoundTrip : public ::testing::TestWithParam<std::string> {};

TEST_P(CodecRoundTrip, ReturnsTheBytesUnchanged) {
    // The round trip must return each parameter byte for byte. If either step fails, its error
    // text goes into the assertion message.
    const auto blob = xol::compress(GetParam());
    ASSERT_TRUE(blob.ok()) << blob.error;
    const auto back = xol::decompress(blob.bytes);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.bytes, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Inputs, CodecRoundTrip,
                         ::testing::Values(std::string(), Bytes("abc"), Bytes("\0\0\0"), Bytes("a\nb\n\n"),
                                           Bytes("12 34 \0 56\n"), std::string(100000, 'x'),
                                           std::string(30000, '\0') + "tail"));

TEST(Codec, WrapsAsOneStringArchive) {
    EXPECT_EQ(xol::WrapString("abc"), "3 abc\n");
    const auto blob = xol::compress("abc");
    ASSERT_TRUE(blob.ok());
    const auto inflated = xol::Inflate(blob.bytes);
    ASSERT_TRUE(inflated.ok());
    EXPECT_EQ(inflated.bytes, "3 abc\n");
    // zlib header of level 9
    EXPECT_EQ(static_cast<unsigned char>(blob.bytes[0]), 0x78);
    EXPECT_EQ(static_cast<unsigned char>(blob.bytes[1]), 0xDA);
}

TEST(Codec, UnwrapIgnoresTrailingBytesAndRefusesShortInput) {
    // With "3 abcdef" the length prefix 3 takes only "abc" and the rest is never read. A prefix
    // longer than the bytes, a prefix that is not a number, and empty input all fail.
    EXPECT_EQ(xol::UnwrapString("3 abcdef").bytes, "abc");
    EXPECT_FALSE(xol::UnwrapString("9 abc").ok());
    EXPECT_FALSE(xol::UnwrapString("x abc").ok());
    EXPECT_FALSE(xol::UnwrapString("").ok());
}

TEST(Codec, ErrorTexts) {
    EXPECT_EQ(xol::decompress("").error, "Data size is null.");
    const auto blob = xol::compress(std::string(5000, 'q') + "end");
    ASSERT_TRUE(blob.ok());
    // Truncated stream: zlib stops with Z_BUF_ERROR and leaves its message unset.
    const auto truncated = xol::decompress(std::string_view(blob.bytes).substr(0, blob.bytes.size() - 1));
    EXPECT_EQ(truncated.error, "Exception during zlib decompression: (-5) ");
    std::string damaged = blob.bytes;
    // Overwriting the first byte breaks the zlib header, so the error carries code -3 followed by
    // zlib's own message text.
    damaged[0] = 'Q';
    const auto bad = xol::decompress(damaged);
    EXPECT_EQ(bad.error, "Exception during zlib decompression: (-3) incorrect header check");
}

TEST(Codec, InflationLimitStopsABomb) {
    // Four MiB of zeros deflates to a small blob. With a 1 MiB cap, Inflate fails and returns no
    // partial output. Without a cap, the same blob inflates.
    const auto bomb = xol::Deflate(std::string(4 * 1024 * 1024, '\0'));
    ASSERT_TRUE(bomb.ok());
    const auto limited = xol::Inflate(bomb.bytes, 1024 * 1024);
    EXPECT_FALSE(limited.ok());
    EXPECT_TRUE(limited.bytes.empty());
    EXPECT_TRUE(xol::Inflate(bomb.bytes).ok());
}

} // namespace
