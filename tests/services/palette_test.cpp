// The format table (names, largest sides, badge palette), the colour-text parser and the
// binding converters.
#include "services/converters.h"
#include "services/format_palette.h"

#include "test_names.h"

#include <gtest/gtest.h>

namespace {

using xol::Brush;

// One row of the format table: the numeric format, its expected name, its untinted brush text and
// its largest side.
struct FormatCase {
    std::uint8_t format;
    const char16_t* name;
    const char* colour;
    std::uint16_t maxSide;
};

class FormatTable : public ::testing::TestWithParam<FormatCase> {};

// Every format is checked through all four lookups. The tinted text comes from the plain one by
// replacing the two alpha digits after '#' with "21", e.g. "#FF0066CC" becomes "#210066CC".
TEST_P(FormatTable, NameSideAndBrushes) {
    const auto& c = GetParam();
    EXPECT_EQ(xol::FormatName(c.format), c.name);
    EXPECT_EQ(xol::MaxSide(c.format), c.maxSide);
    EXPECT_EQ(xol::FormatBrush(c.format, false).Text(), c.colour);
    std::string tinted = c.colour;
    tinted.replace(1, 2, "21");
    EXPECT_EQ(xol::FormatBrush(c.format, true).Text(), tinted);
}

// Each case is named by its index and its colour text, e.g. the first row becomes "0__FF5F5F5F",
// with '#' turned into '_'.
INSTANTIATE_TEST_SUITE_P(
    Formats, FormatTable,
    ::testing::Values(FormatCase{0, u"", "#FF5F5F5F", 16383}, FormatCase{1, u"bmp", "#FF81BC06", 16384},
                      FormatCase{2, u"jpg", "#FFF9E8DA", 24576}, FormatCase{3, u"png", "#FF0066CC", 24576},
                      FormatCase{4, u"webp", "#FF00C896", 14000}, FormatCase{5, u"avif", "#FF4A90A4", 16384},
                      FormatCase{6, u"tiff", "#FFCC3300", 24576}, FormatCase{7, u"ico", "#FFFF9933", 256},
                      FormatCase{8, u"gif", "#FF9B59B6", 16384}, FormatCase{9, u"tga", "#FFC08090", 16384},
                      FormatCase{10, u"icns", "#FF607D8B", 1024}),
    [](const auto& info) { return xol::test::CaseName(info.index, info.param.colour); });

// The palette is keyed "badge:flag". The tinted ":1" entries carry alpha 21, and "none:0" equals
// format 0's plain brush.
TEST(Palette, TwentyTwoEntriesNamedAfterTheBadges) {
    const auto& palette = xol::FormatPalette();
    EXPECT_EQ(palette.size(), 22u);
    EXPECT_EQ(palette.at("icns:1").Text(), "#21607D8B");
    EXPECT_EQ(palette.at("none:0").Text(), "#FF5F5F5F");
    EXPECT_EQ(palette.at("bmp:1").Text(), "#2181BC06");
}

// Compares the brush itself, with alpha as the first component, as in its text form.
TEST(Palette, TintedPngIs210066CC) {
    EXPECT_EQ(xol::FormatBrush(3, true), (Brush{0x21, 0x00, 0x66, 0xCC}));
}

// A format outside the table gets an empty name and side 16383, like format 0. Its brush is a
// different grey, #FF7F7F7F, whatever the tint flag, while format 0 keeps #FF5F5F5F.
TEST(Palette, UnknownFormats) {
    EXPECT_EQ(xol::FormatName(12), u"");
    EXPECT_EQ(xol::MaxSide(12), 16383);
    EXPECT_EQ(xol::FormatBrush(12, false).Text(), "#FF7F7F7F");
    EXPECT_EQ(xol::FormatBrush(255, true).Text(), "#FF7F7F7F");
    EXPECT_EQ(xol::FormatBadgeName(0), "none");
}

// A colour text and the brush it should parse to, or nullopt when the text must be rejected.
struct ColourCase {
    const char* text;
    std::optional<Brush> brush;
};

class ColourText : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourText, Parses) { EXPECT_EQ(xol::BrushFromColorText(GetParam().text), GetParam().brush) << GetParam().text; }

// Accepted: eight hex digits with or without '#', six digits (alpha becomes FF), lower-case digits
// and a doubled '#'. Rejected: three, seven or nine digits, non-hex letters, empty text, a lone
// '#' and a '+' sign.
INSTANTIATE_TEST_SUITE_P(
    Texts, ColourText,
    ::testing::Values(ColourCase{"#FF0066CC", Brush{0xFF, 0x00, 0x66, 0xCC}},
                      ColourCase{"#2181BC06", Brush{0x21, 0x81, 0xBC, 0x06}},
                      ColourCase{"#0066cc", Brush{0xFF, 0x00, 0x66, 0xCC}},
                      ColourCase{"##80102030", Brush{0x80, 0x10, 0x20, 0x30}},
                      ColourCase{"FF102030", Brush{0xFF, 0x10, 0x20, 0x30}}, ColourCase{"#FFF", std::nullopt},
                      ColourCase{"#FF00112", std::nullopt}, ColourCase{"#GG001122", std::nullopt},
                      ColourCase{"#FF0011223", std::nullopt}, ColourCase{"", std::nullopt},
                      ColourCase{"#", std::nullopt}, ColourCase{"#+0112233", std::nullopt}),
    [](const auto& info) { return xol::test::CaseName(info.index, info.param.text); });

struct NumberCase {
    const char16_t* text;
    std::uint16_t value;
};

class StringToUInt16 : public ::testing::TestWithParam<NumberCase> {};

TEST_P(StringToUInt16, ClampsLikeTheCLibrary) {
    EXPECT_EQ(xol::xolConverters::StringToUInt16(GetParam().text), GetParam().value);
}

// The conversion saturates. Values above 65535 give 65535 and negatives give 0. Leading spaces and
// '+' are skipped, parsing stops at the first non-digit ("12px" gives 12), and text without digits
// gives 0.
INSTANTIATE_TEST_SUITE_P(Texts, StringToUInt16,
                         ::testing::Values(NumberCase{u"70000", 65535}, NumberCase{u"-5", 0}, NumberCase{u"12px", 12},
                                           NumberCase{u"", 0}, NumberCase{u"  +42", 42}, NumberCase{u"65535", 65535},
                                           NumberCase{u"abc", 0}, NumberCase{u"99999999999999999999999", 65535},
                                           NumberCase{u"-99999999999999999999999", 0}),
                         [](const auto& info) { return xol::test::CaseName(info.index, ""); });

// Multiply and Choose return doubles, which is why EXPECT_DOUBLE_EQ is used; ColorToBrush returns
// its brush unchanged.
TEST(Converters, SmallHelpers) {
    using namespace xol::xolConverters;
    EXPECT_TRUE(IsNotEmpty(u"a"));
    EXPECT_FALSE(IsNotEmpty(u""));
    EXPECT_DOUBLE_EQ(Multiply(2.5, 4), 10);
    EXPECT_DOUBLE_EQ(Choose(true, 1, 2), 1);
    EXPECT_DOUBLE_EQ(Choose(false, 1, 2), 2);
    EXPECT_EQ(ColorToBrush(Brush{1, 2, 3, 4}), (Brush{1, 2, 3, 4}));
}

// Only a held false maps to transparent. True, an empty any and a value of another type all give
// the neutral grey brush.
TEST(Converters, CheckBoxStateBrush) {
    using xol::xolConverters::CheckBoxStateToBrushConverter;
    EXPECT_EQ(CheckBoxStateToBrushConverter(std::any(false)), xol::kTransparentBrush);
    EXPECT_EQ(CheckBoxStateToBrushConverter(std::any(true)), xol::kNeutralGreyBrush);
    EXPECT_EQ(CheckBoxStateToBrushConverter(std::any()), xol::kNeutralGreyBrush);
    EXPECT_EQ(CheckBoxStateToBrushConverter(std::any(7)), xol::kNeutralGreyBrush);
}

} // namespace
