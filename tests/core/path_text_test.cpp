// Paths carried as UTF-16 without loss: any byte string goes there and back (a Latin-1 name, a
// cut UTF-8 sequence, an encoded surrogate), well-formed names read as themselves, and a text
// that no path gives is refused.
#include "core/path_text.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct TextCase {
    std::string bytes;
    std::u16string text;
};
class PathTextTest : public ::testing::TestWithParam<TextCase> {};
TEST_P(PathTextTest, GoesThereAndBack) {
    EXPECT_EQ(xol::PathTextOfBytes(GetParam().bytes), GetParam().text);
    EXPECT_EQ(xol::TextPathBytes(GetParam().text), GetParam().bytes);
}
INSTANTIATE_TEST_SUITE_P(
    Table, PathTextTest,
    ::testing::Values(TextCase{"/out/icon.png", u"/out/icon.png"},
                      TextCase{"/out/caf\xC3\xA9", u"/out/caf\u00E9"},              // UTF-8 é
                      TextCase{"/out/caf\xE9", u"/out/caf\xDCE9"},                  // Latin-1 é
                      TextCase{"\xF0\x9F\x98\x80\xE9", u"\U0001F600\xDCE9"},        // an emoji, then a stray byte
                      TextCase{"\xE2\x82", u"\xDCE2\xDC82"},                        // a cut sequence
                      TextCase{"\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},              // an encoded surrogate
                      TextCase{"\xC0\xAF", u"\xDCC0\xDCAF"},                        // an overlong '/'
                      TextCase{"\xFF\xFE", u"\xDCFF\xDCFE"}, TextCase{"", u""}));

TEST(PathText, AnyBytesComeBackWhole) {
    std::mt19937 random(27);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(random() % 24, '\0');
        for (auto& b : bytes) b = static_cast<char>(1 + random() % 255); // no NUL: no path holds one
        ASSERT_EQ(xol::TextPathBytes(xol::PathTextOfBytes(bytes)), bytes);
    }
}

TEST(PathText, APathGoesAsItsBytes) {
    EXPECT_EQ(xol::PathText(std::filesystem::path("/out/caf\xE9/icon.png")), u"/out/caf\xDCE9/icon.png");
}

TEST(PathText, TextNoPathGivesIsRefused) {
    EXPECT_EQ(xol::TextPathBytes(std::u16string(u"a\0b", 3)), std::nullopt);
    EXPECT_EQ(xol::TextPathBytes(u"\xD800"), std::nullopt); // a lone high surrogate
    EXPECT_EQ(xol::TextPathBytes(u"\xDC41"), std::nullopt); // an escape of an ASCII byte: never made
    EXPECT_EQ(xol::TextPath(u"/out/caf\xDCE9"), std::filesystem::path("/out/caf\xE9"));
}

TEST(DisplayPath, ShowsBytesThatAreNotUtf8AsReplacementCharacters) {
    EXPECT_EQ(xol::DisplayPath("/out/caf\xE9"), "/out/caf\xEF\xBF\xBD");
    EXPECT_EQ(xol::DisplayPath("/out/caf\xC3\xA9"), "/out/caf\xC3\xA9");
}

} // namespace
