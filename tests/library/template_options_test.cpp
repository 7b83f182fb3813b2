// Template options: reading and writing the options bytes, keeping what is not ours, and the
// validation of every value typed in an editor, a CLI flag or a set file.
#include "library/template_options.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using xol::ReadOptions;
using xol::TemplateOptions;
using xol::WriteOptions;

// Empty bytes read as defaults with foreign unset. Writing either the values just read or a fresh
// TemplateOptions back over them gives empty bytes again, so an untouched template never gains an
// options object.
TEST(TemplateOptions, EmptyBytesAreTheDefaultsAndStayEmpty) {
    const auto stored = ReadOptions("");
    EXPECT_FALSE(stored.foreign);
    EXPECT_TRUE(stored.values.IsDefault());
    EXPECT_EQ(WriteOptions(stored, stored.values), "");
    EXPECT_EQ(WriteOptions(stored, TemplateOptions{}), "");
}

// Every field is set away from its default, written over empty stored bytes and read back. The
// values must compare equal and no key may be reported unusable, so each form the writer emits
// must be one the reader accepts.
TEST(TemplateOptions, EveryValueRoundTrips) {
    TemplateOptions options;
    options.background = "#80FF0000";
    options.icoSizes = {16, 32, 48};
    options.icoPngFrom = 48;
    options.padding = 16.7;
    options.resample = xol::Resample::Nearest;
    options.interlace = false;
    options.opaque = true;
    options.upscale = xol::Upscale::Refuse;
    options.source = xol::SourceSlot::Monochrome;
    options.smallThreshold = 24;
    options.alpha = xol::AlphaRule::Forbid;
    options.maxBytes = 1048576;
    options.safeZone = xol::kAdaptiveSafeZone;
    options.mask = xol::Mask::Circle;
    options.keepAlpha = true;
    // ReadOptions("") serves as the stored side, so no kept keys from earlier bytes are merged
    // into the output.
    const std::string bytes = WriteOptions(ReadOptions(""), options);
    const auto back = ReadOptions(bytes);
    EXPECT_FALSE(back.foreign);
    EXPECT_TRUE(back.unusable.empty());
    EXPECT_EQ(back.values, options);
    // Only what differs from the defaults is written.
    TemplateOptions one;
    one.interlace = false;
    // A single non-default field yields an object holding only that key, in compact JSON with no
    // spaces.
    EXPECT_EQ(WriteOptions(ReadOptions(""), one), R"({"interlace":false})");
    // A safe zone with a name of its own is stored by name, another by its number.
    TemplateOptions zone;
    zone.safeZone = xol::kMaskableSafeZone;
    // kMaskableSafeZone goes out as the word "maskable", not as a number.
    EXPECT_EQ(WriteOptions(ReadOptions(""), zone), R"({"safeZone":"maskable"})");
    zone.safeZone = 0.25;
    // 0.25 matches no named zone, so it is written as a plain JSON number.
    EXPECT_EQ(WriteOptions(ReadOptions(""), zone), R"({"safeZone":0.25})");
    // Reading the number 0.4 gives back exactly kMaskableSafeZone. The SetOption table agrees:
    // "0.4" is shown as "maskable".
    EXPECT_EQ(ReadOptions(R"({"safeZone":0.4})").values.safeZone, xol::kMaskableSafeZone);
}

TEST(TemplateOptions, UnknownKeysAreKeptUnchanged) {
    const std::string bytes = R"({"interlace":false,"theirs":{"a":[1,2,{"b":null}]},"zeta":"\u00e9"})";
    auto stored = ReadOptions(bytes);
    EXPECT_FALSE(stored.foreign);
    EXPECT_FALSE(stored.values.interlace);
    // Nothing changed: the very bytes come back.
    EXPECT_EQ(WriteOptions(stored, stored.values), bytes);
    TemplateOptions changed = stored.values;
    changed.padding = 10;
    // Once a value changes, the object is written anew: padding 10 is added, interlace false
    // stays, and the unknown keys are carried over through kept.
    const auto back = ReadOptions(WriteOptions(stored, changed));
    EXPECT_EQ(back.values.padding, 10);
    EXPECT_FALSE(back.values.interlace);
    EXPECT_EQ(back.kept, R"({"theirs":{"a":[1,2,{"b":null}]},"zeta":"é"})");
}

// Our keys with values that fail validation leave their field at its default and are listed in
// unusable, in the order they appear. A valid key beside them, opaque here, is still read.
TEST(TemplateOptions, OurKeysWithUnusableValuesAreKeptAndIgnored) {
    const auto stored = ReadOptions(R"({"background":"red","padding":99,"opaque":true})");
    EXPECT_FALSE(stored.foreign);
    EXPECT_TRUE(stored.values.background.empty());
    EXPECT_EQ(stored.values.padding, 0);
    EXPECT_TRUE(stored.values.opaque);
    // "red" fails the colour form, and 99 lies beyond the padding range; the SetOption table
    // accepts 40 and refuses 40.5.
    EXPECT_EQ(stored.unusable, (std::vector<std::string>{"background", "padding"}));
    TemplateOptions changed = stored.values;
    changed.background = "#FFFFFF";
    // Setting background replaces the unusable stored value, so only padding is still reported
    // after the round trip. The bad padding stays in the bytes and reads as unusable again.
    const auto back = ReadOptions(WriteOptions(stored, changed));
    EXPECT_EQ(back.values.background, "#FFFFFF");
    EXPECT_EQ(back.unusable, (std::vector<std::string>{"padding"}));
}

// Bytes of another writer, damaged JSON or hostile input: kept byte for byte, never a crash.
class ForeignOptions : public ::testing::TestWithParam<std::string> {};

// Bytes that are not a JSON object set foreign and leave every value at its default. They are
// written back unchanged whether the caller passes the values just read or fresh defaults.
TEST_P(ForeignOptions, AreKeptByteForByteAndIgnored) {
    const std::string& bytes = GetParam();
    const auto stored = ReadOptions(bytes);
    EXPECT_TRUE(stored.foreign);
    EXPECT_TRUE(stored.values.IsDefault());
    EXPECT_EQ(WriteOptions(stored, stored.values), bytes);
    EXPECT_EQ(WriteOptions(stored, TemplateOptions{}), bytes);
}

// The cases are binary bytes, plain text, an unclosed object, JSON that is an array, a number, a
// string or null, a \xff byte inside a string (never valid UTF-8), 100000 nested brackets, text
// trailing a valid object, and markup. Each must be classed as foreign without a crash.
INSTANTIATE_TEST_SUITE_P(Cases, ForeignOptions,
                         ::testing::Values(std::string("\x00\x01\xff\xfe binary", 12), std::string("not json"),
                                           std::string(R"({"interlace":false)"), std::string("[1,2,3]"),
                                           std::string("42"), std::string("\"text\""), std::string("null"),
                                           std::string(R"({"a":"\xff"})"), std::string(100000, '['),
                                           std::string(R"({"a":1} trailing)"), std::string("<options/>")));

// Foreign bytes are kept only while the values stay default. Once any value is set, the output is
// a new object holding just our non-default keys, and the foreign bytes are dropped.
TEST(TemplateOptions, ValuesSetOverForeignBytesReplaceThem) {
    const auto stored = ReadOptions("not json");
    TemplateOptions options;
    options.opaque = true;
    EXPECT_EQ(WriteOptions(stored, options), R"({"opaque":true})");
}

// One row of the SetOption table: the key, the text as typed, the expected message key, and what
// OptionText shows after the value is accepted.
struct SetCase {
    std::string key;
    std::string text;
    std::string messageKey; // empty: accepted
    std::string shown;      // OptionText after an accepted value
};

class SetOptionCases : public ::testing::TestWithParam<SetCase> {};

// On success, OptionText must show the normalised form. On refusal, the error carries the message
// key and the option key, its text names the key, and options stays fully default, so a refused
// value never applies in part.
TEST_P(SetOptionCases, AcceptOrRefuseWithTheAcceptedForms) {
    const auto& c = GetParam();
    TemplateOptions options;
    const auto error = xol::SetOption(options, c.key, c.text);
    if (c.messageKey.empty()) {
        ASSERT_FALSE(error) << error->text;
        EXPECT_EQ(xol::OptionText(options, c.key), c.shown);
    } else {
        ASSERT_TRUE(error);
        EXPECT_EQ(error->messageKey, c.messageKey);
        EXPECT_EQ(error->key, c.key);
        EXPECT_NE(error->text.find(c.key), std::string::npos);
        EXPECT_TRUE(options.IsDefault());
    }
}

// The table covers words in any case (Nearest, Dark, Adaptive) and normalisation: hex in upper
// case, ICO sizes sorted and deduplicated, a "%" dropped from padding, unit suffixes in maxBytes.
// Words that reset to the default ("none", "default", "all", safeZone "0") show as empty; mask
// "none" instead shows as "none". Worked sizes: "1024k" is 1024×1024 = 1048576, and "200 KB" is
// 200×1024 = 204800, so KB counts 1024. "4194304k" is 4294967296, the same as 4 GiB, and is
// refused like "5 GiB".
INSTANTIATE_TEST_SUITE_P(
    Table, SetOptionCases,
    ::testing::Values(SetCase{"background", "#ffffff", "", "#FFFFFF"}, SetCase{"background", "#80ff0000", "", "#80FF0000"},
                      SetCase{"background", "", "", ""}, SetCase{"background", "none", "", ""},
                      SetCase{"background", "#fff", "optionColourForm", ""},
                      SetCase{"background", "white", "optionColourForm", ""},
                      SetCase{"background", "#GGGGGG", "optionColourForm", ""},
                      SetCase{"background", "FFFFFF", "optionColourForm", ""},
                      SetCase{"icoSizes", "48,16, 32", "", "16,32,48"}, SetCase{"icoSizes", "16,16", "", "16"},
                      SetCase{"icoSizes", "all", "", ""}, SetCase{"icoSizes", "15", "optionIcoSizesForm", ""},
                      SetCase{"icoSizes", "16,,32", "optionIcoSizesForm", ""}, SetCase{"icoSizes", "512", "optionIcoSizesForm", ""},
                      SetCase{"icoPngFrom", "48", "", "48"}, SetCase{"icoPngFrom", "0", "optionIcoPngFromForm", ""},
                      SetCase{"icoPngFrom", "257", "optionIcoPngFromForm", ""}, SetCase{"padding", "10", "", "10"},
                      SetCase{"padding", "16.7%", "", "16.7"}, SetCase{"padding", "40", "", "40"},
                      SetCase{"padding", "40.5", "optionPaddingForm", ""}, SetCase{"padding", "-1", "optionPaddingForm", ""},
                      SetCase{"padding", "ten", "optionPaddingForm", ""}, SetCase{"resample", "Nearest", "", "nearest"},
                      SetCase{"resample", "mitchell", "", "mitchell"}, SetCase{"resample", "default", "", ""},
                      SetCase{"resample", "cubic", "optionResampleForm", ""}, SetCase{"interlace", "off", "", "false"},
                      SetCase{"opaque", "true", "", "true"}, SetCase{"opaque", "maybe", "optionBooleanForm", ""},
                      SetCase{"upscale", "refuse", "", "refuse"}, SetCase{"upscale", "never", "optionUpscaleForm", ""},
                      SetCase{"source", "monochrome", "", "monochrome"}, SetCase{"source", "Dark", "", "dark"},
                      SetCase{"source", "default", "", ""}, SetCase{"source", "night", "optionSourceForm", ""},
                      SetCase{"missingSource", "skip", "", "skip"}, SetCase{"missingSource", "Main", "", "main"},
                      SetCase{"missingSource", "never", "optionMissingSourceForm", ""},
                      SetCase{"smallThreshold", "24", "", "24"}, SetCase{"smallThreshold", "0", "", "0"},
                      SetCase{"smallThreshold", "default", "", ""},
                      SetCase{"smallThreshold", "4097", "optionSmallThresholdForm", ""},
                      SetCase{"smallThreshold", "-1", "optionSmallThresholdForm", ""},
                      SetCase{"alpha", "forbid", "", "forbid"}, SetCase{"alpha", "Opaque", "", "opaque"},
                      SetCase{"alpha", "none", "optionAlphaForm", ""}, SetCase{"maxBytes", "1048576", "", "1048576"},
                      SetCase{"maxBytes", "1024k", "", "1048576"}, SetCase{"maxBytes", "1 MiB", "", "1048576"},
                      SetCase{"maxBytes", "200 KB", "", "204800"}, SetCase{"maxBytes", "none", "", ""},
                      SetCase{"maxBytes", "5 GiB", "optionMaxBytesForm", ""},
                      SetCase{"maxBytes", "4194304k", "optionMaxBytesForm", ""},
                      SetCase{"maxBytes", "-5", "optionMaxBytesForm", ""},
                      SetCase{"safeZone", "maskable", "", "maskable"}, SetCase{"safeZone", "Adaptive", "", "adaptive"},
                      SetCase{"safeZone", "0.4", "", "maskable"}, SetCase{"safeZone", "0.3", "", "0.3"},
                      SetCase{"safeZone", "none", "", ""}, SetCase{"safeZone", "0", "", ""},
                      SetCase{"safeZone", "0.6", "optionSafeZoneForm", ""}, SetCase{"safeZone", "0.01", "optionSafeZoneForm", ""},
                      SetCase{"safeZone", "40%", "optionSafeZoneForm", ""}, SetCase{"safeZone", "round", "optionSafeZoneForm", ""},
                      SetCase{"mask", "Circle", "", "circle"}, SetCase{"mask", "none", "", "none"},
                      SetCase{"mask", "square", "optionMaskForm", ""}, SetCase{"keepAlpha", "yes", "", "true"},
                      SetCase{"keepAlpha", "sometimes", "optionBooleanForm", ""},
                      SetCase{"sharpen", "1", "optionUnknown", ""}));

// The colour refusal text spells out both accepted forms, so a user who typed the three-digit form
// sees the six- and eight-digit ones.
TEST(TemplateOptions, ColourMessageNamesTheAcceptedForms) {
    TemplateOptions options;
    const auto error = xol::SetOption(options, "background", "#fff");
    ASSERT_TRUE(error);
    EXPECT_NE(error->text.find("#RRGGBB"), std::string::npos);
    EXPECT_NE(error->text.find("#AARRGGBB"), std::string::npos);
}

// Every row says all the front ends need, and its texts agree with its values.
TEST(TemplateOptions, EveryRowIsComplete) {
    // The row count must equal kTemplateOptionCount, and FindTemplateOption must return that very
    // row for its key, not a copy.
    ASSERT_EQ(xol::TemplateOptionRows().size(), xol::kTemplateOptionCount);
    for (const auto& row : xol::TemplateOptionRows()) {
        SCOPED_TRACE(std::string(row.key));
        EXPECT_EQ(xol::FindTemplateOption(row.key), &row);
        EXPECT_EQ(row.flag.substr(0, 2), "--");
        EXPECT_FALSE(row.flagValue.empty());
        EXPECT_FALSE(row.flagHelp.empty());
        EXPECT_FALSE(row.labelKey.empty());
        EXPECT_FALSE(row.refusalKey.empty());
        EXPECT_EQ(row.accepted.substr(0, 4), "use ");
        // A Choice field must list choices, and any other field must list none.
        EXPECT_EQ(row.field == xol::OptionField::Choice, !row.choices.empty());
        // each choice is a text the option accepts, and shows back as itself
        for (const auto& choice : row.choices) {
            TemplateOptions options;
            // Each choice text is accepted, and OptionText hands it back unchanged, so choice
            // texts are already in their normalised form.
            EXPECT_FALSE(xol::SetOption(options, row.key, choice.text)) << choice.text;
            EXPECT_EQ(xol::OptionText(options, row.key), choice.text);
        }
        // the default's text is accepted and changes nothing
        TemplateOptions options;
        // The text shown for an untouched option must itself be accepted and leave options at its
        // defaults. This is why empty text and reset words map to the default.
        EXPECT_FALSE(xol::SetOption(options, row.key, xol::OptionText(TemplateOptions{}, row.key)));
        EXPECT_TRUE(options.IsDefault());
    }
}

// The texts of icoSizes spell the ICO sides out: they name every side of the table.
TEST(TemplateOptions, IcoSizesTextsNameEverySide) {
    // Builds a comma list and a comma-space list from kIcoSides and checks that flagHelp and
    // accepted quote them, so the help texts cannot drift from the table of sides.
    const auto* row = xol::FindTemplateOption("icoSizes");
    ASSERT_TRUE(row);
    std::string listed, spaced;
    for (const auto side : xol::kIcoSides) {
        listed += (listed.empty() ? "" : ",") + std::to_string(side);
        spaced += (spaced.empty() ? "" : ", ") + std::to_string(side);
    }
    EXPECT_NE(row->flagHelp.find("(sides of " + listed + ";"), std::string_view::npos);
    EXPECT_EQ(row->accepted, "use sides from " + spaced + ", separated by commas");
}

// BackgroundArgb widens #RRGGBB to #AARRGGBB with alpha FF, passes an eight-digit value through
// unchanged, and keeps empty as empty.
TEST(TemplateOptions, BackgroundInTheEngineForm) {
    EXPECT_EQ(xol::BackgroundArgb("#FFFFFF"), "#FFFFFFFF");
    EXPECT_EQ(xol::BackgroundArgb("#80FF0000"), "#80FF0000");
    EXPECT_EQ(xol::BackgroundArgb(""), "");
}

} // namespace
