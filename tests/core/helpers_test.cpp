/*
 * Table-driven checks for the text and colour helpers and the id generator: name cleaning with its
 * invalid-character flag and length cut, quoting of values for messages, UTF-8 validity and
 * decoding, colour blending in one and two dimensions, and the shape of generated node ids. Each
 * parameterised suite pairs one input row with the exact expected output, so a new case is one
 * more row. Rows that look odd, such as malformed colours or lone surrogate halves, pin down the
 * fallback each helper returns.
 */
#include "core/clean_name.h"
#include "core/colour.h"
#include "core/random_id.h"
#include "core/text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ctime>

namespace {


// One row for cleanName: the input, whether characters invalid in file names are stripped, the
// length limit, the expected text and whether the invalid-removal flag must end up set (1) or not
// (0).
struct CleanCase {
    std::u16string in;
    bool checkInvalid;
    // Cast to std::uint8_t at the call, so rows keep it within 0..255; the emoji row shows it
    // counts UTF-16 units: 24 'a' plus the emoji's two units make 26, over 25, so the whole emoji
    // goes rather than half of it.
    int limit;
    std::u16string out;
    int warnings;
};

class CleanNameTest : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleanNameTest, Cleans) {
    const auto& c = GetParam();
    // Starts false, so a call that leaves the flag alone reads as no warning.
    bool removedInvalid = false;
    EXPECT_EQ(xol::cleanName(c.in, c.checkInvalid, static_cast<std::uint8_t>(c.limit), &removedInvalid), c.out);
    // the editor shows the "adjustedFileName" warning exactly when invalid characters went
    EXPECT_EQ(removedInvalid ? 1 : 0, c.warnings);
}

// The first two rows differ only in checkInvalid: the tab and the outer spaces go either way, only
// the '?' depends on the flag, and it alone raises the warning. Control characters ("\r\n\t") and
// lone surrogates vanish without the warning, while a leading dot counts as invalid. In
// "abcdefghijklmnopqrstuvwx yz" the cut at 25 leaves a trailing space, which is trimmed to 24
// characters. Only leading dots go: "a.b." keeps its trailing one.
INSTANTIATE_TEST_SUITE_P(
    Cases, CleanNameTest,
    ::testing::Values(CleanCase{u"  My\tDudi?  ", true, 25, u"MyDudi", 1},
                      CleanCase{u"  My\tDudi?  ", false, 25, u"MyDudi?", 0},
                      CleanCase{u"a       b", false, 25, u"a    b", 0},      // seven spaces → four
                      CleanCase{u"a    b", false, 25, u"a    b", 0},         // four stay four
                      CleanCase{u"abcdefghijklmnopqrstuvwxyz1234", false, 25, u"abcdefghijklmnopqrstuvwxy", 0},
                      CleanCase{u"a\\b/c:d*e?f\"g<h>i|j", true, 50, u"abcdefghij", 1},
                      CleanCase{u"\r\n\t", true, 25, u"", 0}, CleanCase{u"", true, 25, u"", 0},
                      CleanCase{u"\U0001F600 smile", true, 50, u"\U0001F600 smile", 0},
                      // cut between characters, never between the two halves of an emoji
                      CleanCase{u"aaaaaaaaaaaaaaaaaaaaaaaa\U0001F600", true, 25, u"aaaaaaaaaaaaaaaaaaaaaaaa", 0},
                      CleanCase{u"abcdefghijklmnopqrstuvwx yz", true, 25, u"abcdefghijklmnopqrstuvwx", 0},
                      // non-characters, which XML readers refuse
                      CleanCase{u"ab\uFFFEcd\uFFFF\uFDD0\U0001FFFE", true, 25, u"abcd", 0},
                      // format characters: bidi override, zero-width space and joiner, byte-order mark, soft hyphen
                      CleanCase{u"\u202Eevil\u202C", true, 25, u"evil", 0},
                      CleanCase{u"zero\u200Bwi\u200Ddth\u00AD", true, 25, u"zerowidth", 0},
                      CleanCase{u"\uFEFFbom", false, 25, u"bom", 0},
                      CleanCase{u"line\u2028break", true, 25, u"linebreak", 0},
                      CleanCase{std::u16string{u'a', char16_t(0xD800), u'b', char16_t(0xDC00)}, true, 25, u"ab", 0},
                      // a leading dot makes a hidden file: file names lose it, with the warning
                      CleanCase{u".hidden", true, 25, u"hidden", 1}, CleanCase{u" . .x", true, 25, u"x", 1},
                      CleanCase{u"..", true, 25, u"", 1}, CleanCase{u"a.b.", true, 25, u"a.b.", 0},
                      CleanCase{u".hidden", false, 25, u".hidden", 0}));

// One row for QuotedValue: the raw value and the exact message text expected for it.
struct QuoteCase {
    std::string value;
    std::string quoted;
};

class QuotedValueTest : public ::testing::TestWithParam<QuoteCase> {};

// The limit of 5 counts characters: "123456" keeps five, then adds a marker and the byte count of
// the whole value; six two-byte characters (12 bytes) keep five characters, ten bytes. A lone
// invalid byte comes out as a replacement sequence and, being under the limit, gets no marker.
TEST_P(QuotedValueTest, QuotesAtMostTheLimit) { EXPECT_EQ(xol::QuotedValue(GetParam().value, 5), GetParam().quoted); }

INSTANTIATE_TEST_SUITE_P(Cases, QuotedValueTest,
                         ::testing::Values(QuoteCase{"", "''"}, QuoteCase{"#fff", "'#fff'"}, QuoteCase{"12345", "'12345'"},
                                           QuoteCase{"123456", "'12345\xE2\x80\xA6' (6 bytes)"},
                                           // characters, not bytes: never half of one
                                           QuoteCase{"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
                                                     "'\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xE2\x80\xA6' (12 bytes)"},
                                           QuoteCase{"a\xFF", "'a\xEF\xBF\xBD'"}));

// With the default limit, a 120000-byte value still yields a message under 230 bytes that ends
// with the full byte count.
TEST(QuotedValue, AHugeValueMakesAShortMessage) {
    const std::string quoted = xol::QuotedValue(std::string(120000, 'x'));
    EXPECT_LT(quoted.size(), 230u);
    EXPECT_TRUE(quoted.ends_with("' (120000 bytes)")) << quoted;
}

// Validity agrees with the decoder: any input FromUtf8 would need a replacement character for is
// invalid, while the empty string and a four-byte emoji are valid.
TEST(Utf8, ValidityFollowsTheDecoder) {
    EXPECT_TRUE(xol::IsValidUtf8(""));
    EXPECT_TRUE(xol::IsValidUtf8("XOL\xE2\x80\xA2" "DUDI \xF0\x9F\x98\x80"));
    for (const char* bad : {"gU\xFF\xFE", "a\xE2\x80", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"})
        EXPECT_FALSE(xol::IsValidUtf8(bad)) << bad;
}

// One row for interpolate: two colour strings, the blend fraction t, whether the result keeps an
// alpha byte, and the expected string.
struct ColourCase {
    const char* from;
    const char* to;
    float t;
    bool alpha;
    const char* out;
};

class InterpolateTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(InterpolateTest, Interpolates) {
    const auto& c = GetParam();
    // Per channel 0x20 and 0x26 at t = 0.5 give 0x23, hence "#232323", or "#FF232323" with alpha.
    // The rows map to "#FF7F7F7F" when t is outside 0..1, for three-digit forms, for inputs of
    // different lengths and for a bare "#"; six-digit inputs count as alpha FF, so t = 0 with
    // alpha gives "#FF000000".
    EXPECT_EQ(xol::interpolate(c.from, c.to, c.t, c.alpha), c.out);
}

INSTANTIATE_TEST_SUITE_P(Cases, InterpolateTest,
                         ::testing::Values(ColourCase{"#FF202020", "#FF262626", 0.5f, false, "#232323"},
                                           ColourCase{"#FF202020", "#FF262626", 0.5f, true, "#FF232323"},
                                           ColourCase{"#FF202020", "#FF262626", 1.5f, false, "#FF7F7F7F"},
                                           ColourCase{"#FFF", "#000", 0.5f, false, "#FF7F7F7F"},
                                           ColourCase{"#FF202020", "#262626", 0.5f, false, "#FF7F7F7F"},
                                           ColourCase{"#00000000", "#FFFFFFFF", 1.0f, true, "#FFFFFFFF"},
                                           ColourCase{"#", "#", 0.5f, true, "#FF7F7F7F"},
                                           ColourCase{"#000000", "#FFFFFF", 0.0f, true, "#FF000000"}));

// One row for interpolate2D: the two blend coordinates and the expected colour.
struct Colour2DCase {
    float u, v;
    const char* out;
};

class Interpolate2DTest : public ::testing::TestWithParam<Colour2DCase> {};

TEST_P(Interpolate2DTest, Corners) {
    // u moves from the first colour towards the second (and the third towards the fourth), v from
    // the first pair to the second: (1,0) gives the second, (0,1) the third, (1,1) the fourth. A
    // coordinate outside 0..1 gives the "#FF7F7F7F" fallback.
    EXPECT_EQ(xol::interpolate2D("#0FFFFFFF", "#0FFF4141", "#15FFFFFF", "#15FF4141", GetParam().u, GetParam().v, true),
              GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Cases, Interpolate2DTest,
                         ::testing::Values(Colour2DCase{1, 0, "#0FFF4141"}, Colour2DCase{0, 1, "#15FFFFFF"},
                                           Colour2DCase{0, 0, "#0FFFFFFF"}, Colour2DCase{1, 1, "#15FF4141"},
                                           Colour2DCase{-0.1f, 0, "#FF7F7F7F"}, Colour2DCase{0, 1.1f, "#FF7F7F7F"}));

TEST(NodeId, ShapeCarriesDateAndTime) {
    // A fixed seed makes the random parts repeatable from run to run.
    xol::RandomGenerator random(42);
    std::tm tm{};
    tm.tm_year = 2025 - 1900;
    // tm_mon counts from 0, so 9 is the tenth month and the id reads "20251001".
    tm.tm_mon = 9;
    tm.tm_mday = 1;
    tm.tm_hour = 6;
    tm.tm_min = 19;
    tm.tm_sec = 24;
    // A negative tm_isdst lets mktime decide daylight saving, so the local wall-clock time set
    // here is the one the id must show.
    tm.tm_isdst = -1;
    const auto id = random.NodeIdAt(std::chrono::system_clock::from_time_t(std::mktime(&tm)));
    // 23 characters: three letters, yyyymmdd at 3..10, three letters at 11..13, hhmmss at 14..19,
    // three letters at 20..22.
    ASSERT_EQ(id.size(), 23u);
    EXPECT_EQ(id.substr(3, 8), "20251001");
    EXPECT_EQ(id.substr(14, 6), "061924");
    for (int i : {0, 1, 2, 11, 12, 13, 20, 21, 22}) EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(id[i]))) << id;
    // Ids taken at the current time keep the same length.
    for (int n = 0; n < 100; ++n) EXPECT_EQ(random.NewNodeId().size(), 23u);
    const auto alnum = random.Alphanumeric(16);
    EXPECT_EQ(alnum.size(), 16u);
    for (char c : alnum) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)));
}

// One row for FromUtf8: UTF-8 bytes and the UTF-16 text expected from them.
struct Utf8Case {
    std::string utf8;
    std::u16string wide;
};

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, DecodesWithReplacement) { EXPECT_EQ(xol::FromUtf8(GetParam().utf8), GetParam().wide); }

// Each bad spot becomes U+FFFD: "\xC0\xAF" yields two, one for each refused byte, while the
// truncated "a\xE2\x80" and the encoded surrogate each yield one.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8Test,
                         ::testing::Values(Utf8Case{"", u""}, Utf8Case{"XOL\xE2\x80\xA2" "DUDI", u"XOL\u2022DUDI"},
                                           Utf8Case{"a\xFF" "b", u"a\uFFFDb"}, Utf8Case{"a\xE2\x80", u"a\uFFFD"},
                                           Utf8Case{"\xF0\x9F\x98\x80", u"\U0001F600"},
                                           Utf8Case{"\xC0\xAF", u"\uFFFD\uFFFD"},           // overlong
                                           Utf8Case{"\xED\xA0\x80", u"\uFFFD"}));           // encoded surrogate

// Valid text survives UTF-16 to UTF-8 and back unchanged; a lone high surrogate has no UTF-8 form
// and comes out as the three-byte replacement sequence.
TEST(Utf16, RoundTripsAndReplacesLoneSurrogates) {
    const std::u16string text = u"Ünïcødé \U0001F600 ♥";
    EXPECT_EQ(xol::FromUtf8(xol::ToUtf8(text)), text);
    EXPECT_EQ(xol::ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
    EXPECT_EQ(xol::ToUtf8(u""), "");
}

} // namespace
