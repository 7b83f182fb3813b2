/*
 * Defines every template option once, as a row holding its JSON key, command-line flag, help and
 * refusal texts, front-end field and a codec bound to one TemplateOptions member. Reading stored
 * bytes sends each recognised key to its row's codec through ReadStoredJson; writing returns the
 * original bytes when nothing changed, otherwise the kept keys plus each option whose JSON differs
 * from a default-constructed TemplateOptions. SetOption and OptionText parse and print single
 * options by key, and static_asserts check at compile time that the rows are complete and their
 * keys and flags distinct.
 */
#include "library/template_options.h"

#include "core/text.h"
#include "library/option_codecs.h"
#include "library/option_text.h"
#include "library/stored_json.h"

#include <nlohmann/json.hpp>

#include <array>

namespace xol {
namespace {

using Json = nlohmann::json;
using namespace option_codecs;

// ResampleName and the functions beside it index these tables by enumeration value, so their order
// must follow the enumerations'.
constexpr std::array<std::string_view, 3> kResampleNames{"lanczos", "mitchell", "nearest"};
constexpr std::array<std::string_view, 3> kUpscaleNames{"allow", "warn", "refuse"};
constexpr std::array<std::string_view, 3> kAlphaNames{"any", "forbid", "opaque"};
constexpr std::array<std::string_view, 2> kMissingSourceNames{"main", "skip"};
constexpr std::array<std::string_view, 2> kMaskNames{"none", "circle"};
// Names accepted for safeZone besides a number: maskable and adaptive stand for kMaskableSafeZone
// and kAdaptiveSafeZone.
constexpr std::array<NamedNumber, 2> kSafeZoneNames{{{"maskable", kMaskableSafeZone}, {"adaptive", kAdaptiveSafeZone}}};

constexpr std::array<OptionChoice, 4> kResampleChoices{{{"resampleDefault", ""},
                                                         {"resampleLanczos", "lanczos"},
                                                         {"resampleMitchell", "mitchell"},
                                                         {"resampleNearest", "nearest"}}};
constexpr std::array<OptionChoice, 3> kUpscaleChoices{{{"upscaleAllow", "allow"}, {"upscaleWarn", "warn"}, {"upscaleRefuse", "refuse"}}};
constexpr std::array<OptionChoice, 2> kMissingSourceChoices{{{"missingSourceMain", "main"}, {"missingSourceSkip", "skip"}}};
constexpr std::array<OptionChoice, 3> kAlphaChoices{{{"alphaAny", "any"}, {"alphaForbid", "forbid"}, {"alphaOpaque", "opaque"}}};
// One entry per slot plus the leading default, hence kSourceSlotCount + 1; the values are the
// names in kSourceSlotNames.
constexpr std::array<OptionChoice, kSourceSlotCount + 1> kSourceChoices{{{"sourceSlotDefault", ""},
                                                                         {"sourceSlotMain", "main"},
                                                                         {"sourceSlotSmall", "small"},
                                                                         {"sourceSlotDark", "dark"},
                                                                         {"sourceSlotTinted", "tinted"},
                                                                         {"sourceSlotMonochrome", "monochrome"},
                                                                         {"sourceSlotForeground", "foreground"},
                                                                         {"sourceSlotBackground", "background"}}};
constexpr std::uint64_t kMaxByteLimit = 0xFFFFFFFFu; // 4 GiB - 1: any file a template can write
constexpr std::array<OptionChoice, 2> kMaskChoices{{{"maskNone", "none"}, {"maskCircle", "circle"}}};

constexpr NumberRange kPaddingRange{0.0, kMaxPadding, true}; // % of the shorter side
constexpr NumberRange kSafeZoneRange{0.05, kMaxSafeZone, false}; // radius over the shorter side

using O = TemplateOptions;

// One row per option, in the fixed order of the keys. The ICO sides in the texts of icoSizes
// are those of kIcoSides (a test holds them together).
constexpr std::array<TemplateOptionRow, kTemplateOptionCount> kRows{{
    {"background", "--background", "#RRGGBB",
     "Background laid under the picture: #RRGGBB or #AARRGGBB ('none' for none)",
     "optionBackground", OptionField::Text, "#RRGGBB / #AARRGGBB", {},
     "optionColourForm",
     "use #RRGGBB or #AARRGGBB in hexadecimal digits, e.g. #FFFFFF or #80FF0000 (#RGB and colour names are not accepted)",
     CodecOf<ColourCodec<&O::background>>()},
    {"icoSizes", "--ico-sizes", "LIST",
     "ICO frames, e.g. 16,32,48 (sides of 8,10,14,16,20,22,24,32,40,48,64,72,80,96,128,192,256; 'all' for every one)",
     "optionIcoSizes", OptionField::Text, "16,32,48", {},
     "optionIcoSizesForm",
     "use sides from 8, 10, 14, 16, 20, 22, 24, 32, 40, 48, 64, 72, 80, 96, 128, 192, 256, separated by commas",
     CodecOf<SideListCodec<&O::icoSizes, kIcoSides>>()},
    {"icoPngFrom", "--ico-png-from", "SIDE",
     "ICO frames of at least this side are stored PNG-compressed (1-256, default 256)",
     "optionIcoPngFrom", OptionField::Text, "256", {},
     "optionIcoPngFromForm", "use a side from 1 to 256 pixels",
     CodecOf<WholeCodec<&O::icoPngFrom, 1, 256>>()},
    {"padding", "--padding", "PCT",
     "Safe-zone inset, % of the shorter side (0-40; maskable icons 10, Android adaptive 16.7)",
     "optionPadding", OptionField::Text, "0 - 40", {},
     "optionPaddingForm", "use a number from 0 to 40 (% of the shorter side)",
     CodecOf<NumberCodec<&O::padding, kPaddingRange>>()},
    {"resample", "--resample", "FILTER",
     "Resize filter: lanczos, mitchell, nearest (pixel art), default (Lanczos in linear light to shrink)",
     "optionResample", OptionField::Choice, "", kResampleChoices,
     "optionResampleForm", "use lanczos, mitchell or nearest",
     CodecOf<ChoiceCodec<&O::resample, kResampleNames>>()},
    {"interlace", "--interlace", "BOOL", "Adam7 PNG / progressive JPEG: true (default) or false (smaller files)",
     "optionInterlace", OptionField::Check, "", {},
     "optionBooleanForm", "use true or false",
     CodecOf<BooleanCodec<&O::interlace>>()},
    {"opaque", "--opaque", "BOOL", "Remove the alpha channel after the background: true or false (default)",
     "optionOpaque", OptionField::Check, "", {},
     "optionBooleanForm", "use true or false",
     CodecOf<BooleanCodec<&O::opaque>>()},
    {"upscale", "--upscale", "POLICY", "A source smaller than the output: allow (default), warn, refuse",
     "optionUpscale", OptionField::Choice, "", kUpscaleChoices,
     "optionUpscaleForm", "use allow, warn or refuse",
     CodecOf<ChoiceCodec<&O::upscale, kUpscaleNames>>()},
    {"source", "--source-slot", "SLOT",
     "The source this template is made from: main, small, dark, tinted, monochrome, foreground, background "
     "(default: main, or small up to the small-source threshold)",
     "optionSource", OptionField::Choice, "", kSourceChoices,
     "optionSourceForm", "use main, small, dark, tinted, monochrome, foreground or background",
     CodecOf<ChoiceCodec<&O::source, kSourceSlotNames>>()},
    {"missingSource", "--missing-source", "WHAT",
     "When the set lacks the template's source: main (made from the main source, default) or skip (not written)",
     "optionMissingSource", OptionField::Choice, "", kMissingSourceChoices,
     "optionMissingSourceForm", "use main or skip",
     CodecOf<ChoiceCodec<&O::missingSource, kMissingSourceNames>>()},
    {"smallThreshold", "--small-threshold", "PX",
     "Outputs whose larger side is at most this many pixels take the small source (0-4096; default: the set's, else 32)",
     "optionSmallThreshold", OptionField::Text, "32", {},
     "optionSmallThresholdForm", "use a side from 0 to 4096 pixels, or default",
     CodecOf<OptionalWholeCodec<&O::smallThreshold, 0, kMaxSmallThreshold>>()},
    {"alpha", "--alpha", "RULE",
     "Alpha of the written file: any (default), forbid (no alpha channel), opaque (every pixel opaque)",
     "optionAlpha", OptionField::Choice, "", kAlphaChoices,
     "optionAlphaForm", "use any, forbid or opaque",
     CodecOf<ChoiceCodec<&O::alpha, kAlphaNames>>()},
    {"maxBytes", "--max-bytes", "SIZE",
     "Largest file accepted, in bytes or with a unit (1048576, 1024k, 1 MiB; 0 or none: no limit)",
     "optionMaxBytes", OptionField::Text, "1048576", {},
     "optionMaxBytesForm", "use a byte count such as 1048576, 1024k or 1 MiB (none for no limit)",
     CodecOf<ByteCountCodec<&O::maxBytes, kMaxByteLimit>>()},
    {"safeZone", "--safe-zone", "RADIUS",
     "Circle every visible pixel keeps inside, centred: its radius over the shorter side (0.05-0.5; maskable 0.4, "
     "adaptive 33/108; none for none); the picture shrinks to fit it",
     "optionSafeZone", OptionField::Text, "maskable / adaptive / 0.05 - 0.5", {},
     "optionSafeZoneForm", "use maskable, adaptive, none or a radius from 0.05 to 0.5 of the shorter side",
     CodecOf<NamedNumberCodec<&O::safeZone, kSafeZoneRange, kSafeZoneNames>>()},
    {"mask", "--mask", "SHAPE", "Cut the picture to a shape: none (default) or circle (transparent outside, smooth edge)",
     "optionMask", OptionField::Choice, "", kMaskChoices,
     "optionMaskForm", "use none or circle",
     CodecOf<ChoiceCodec<&O::mask, kMaskNames>>()},
    {"keepAlpha", "--keep-alpha", "BOOL",
     "PNG: write an alpha channel even when every pixel is opaque (a 32-bit PNG): true or false (default)",
     "optionKeepAlpha", OptionField::Check, "", {},
     "optionBooleanForm", "use true or false",
     CodecOf<BooleanCodec<&O::keepAlpha>>()},
}};

// Evaluated at compile time: every row needs a key, a flag and all four codec functions, so a slot
// left empty because kTemplateOptionCount exceeds the rows listed fails the build.
constexpr bool RowsAreComplete() {
    for (const auto& row : kRows)
        if (row.key.empty() || row.flag.empty() || !row.codec.read || !row.codec.value || !row.codec.parse || !row.codec.text)
            return false;
    return true;
}
static_assert(RowsAreComplete(), "kTemplateOptionCount rows, each with its key, flag and codec");

// Compares every pair of rows at compile time, 120 pairs for the 16 rows; two rows sharing a key
// or a flag stop the build.
constexpr bool KeysAndFlagsAreUnique() {
    for (std::size_t i = 0; i < kRows.size(); ++i)
        for (std::size_t j = i + 1; j < kRows.size(); ++j)
            if (kRows[i].key == kRows[j].key || kRows[i].flag == kRows[j].flag) return false;
    return true;
}
static_assert(KeysAndFlagsAreUnique(), "one row per option: no key or flag twice");

// The keys in row order; ReadOptions passes them as the keys it reads, and Unknown lists them in
// this order.
constexpr std::array<std::string_view, kRows.size()> KeysOf() {
    std::array<std::string_view, kRows.size()> keys{};
    for (std::size_t i = 0; i < kRows.size(); ++i) keys[i] = kRows[i].key;
    return keys;
}
constexpr auto kKeys = KeysOf();

// For key padding and text 50 the message is "padding: ", the quoted 50, then " is not accepted;
// use a number from 0 to 40 (% of the shorter side)".
OptionError Refused(std::string_view key, std::string_view messageKey, std::string_view text, std::string_view accepted) {
    return OptionError{std::string(key), std::string(messageKey),
                       std::string(key) + ": " + QuotedValue(text) + " is not accepted; " + std::string(accepted)};
}

// Lists every key comma-separated in row order (background, icoSizes, icoPngFrom, and so on) after
// the quoted unknown key.
OptionError Unknown(std::string_view key) {
    std::string known;
    for (const auto k : kKeys) known += (known.empty() ? "" : ", ") + std::string(k);
    return OptionError{std::string(key), "optionUnknown",
                       QuotedValue(key) + " is not a template option; the options are " + known};
}

} // namespace

std::span<const TemplateOptionRow> TemplateOptionRows() { return kRows; }

// Linear search over the rows with exact comparison; nullptr for a key no row has.
const TemplateOptionRow* FindTemplateOption(std::string_view key) {
    for (const auto& row : kRows)
        if (row.key == key) return &row;
    return nullptr;
}

std::span<const std::string_view> OptionKeys() { return kKeys; }

// defaults is built once on first call; each row's JSON value is compared with the default's, so
// only options that change the written form are visited, in row order.
void ForEachChangedOption(const TemplateOptions& options,
                          const std::function<void(std::string_view key, const nlohmann::json& value)>& visit) {
    static const TemplateOptions defaults;
    for (const auto& row : kRows)
        if (Json value = row.codec.value(options); value != row.codec.value(defaults)) visit(row.key, value);
}

std::string_view ResampleName(Resample resample) { return kResampleNames[static_cast<std::size_t>(resample)]; }
std::string_view UpscaleName(Upscale upscale) { return kUpscaleNames[static_cast<std::size_t>(upscale)]; }
std::string_view AlphaRuleName(AlphaRule alpha) { return kAlphaNames[static_cast<std::size_t>(alpha)]; }
std::string_view MissingSourceName(MissingSource missing) {
    return kMissingSourceNames[static_cast<std::size_t>(missing)];
}
std::string_view MaskName(Mask mask) { return kMaskNames[static_cast<std::size_t>(mask)]; }

// readKey writes into stored.values while ReadStoredJson runs; the assignment to the StoredJson
// part afterwards touches only the base fields, so those values survive. FindTemplateOption cannot
// return null here, because ReadStoredJson calls readKey only for keys in kKeys.
StoredOptions ReadOptions(std::string_view bytes) {
    StoredOptions stored;
    static_cast<StoredJson&>(stored) = ReadStoredJson(bytes, kKeys, [&stored](std::string_view key, const Json& value) {
        return FindTemplateOption(key)->codec.read(stored.values, value);
    });
    return stored;
}

std::string WriteOptions(const StoredOptions& stored, const TemplateOptions& values) {
    // Unchanged values give back the original bytes exactly, foreign ones included. Otherwise the
    // kept keys get each option that differs from its default; an option set back to its default
    // is not written, and a foreign record is replaced, since its kept text is empty.
    if (values == stored.values) return stored.original;
    return WriteStoredJson(stored, [&values](Json& object) {
        ForEachChangedOption(values, [&object](std::string_view key, const Json& value) { object[std::string(key)] = value; });
    });
}

// Surrounding whitespace is trimmed before parsing, and a refusal shows the trimmed text; an
// unknown key reports every known key instead.
std::optional<OptionError> SetOption(TemplateOptions& options, std::string_view key, std::string_view raw) {
    const TemplateOptionRow* row = FindTemplateOption(key);
    if (!row) return Unknown(key);
    const std::string_view text = TrimSpace(raw);
    if (!row->codec.parse(options, text)) return Refused(key, row->refusalKey, text, row->accepted);
    return std::nullopt;
}

// The row codec's text for the key, or an empty string when no row has that key.
std::string OptionText(const TemplateOptions& options, std::string_view key) {
    const TemplateOptionRow* row = FindTemplateOption(key);
    return row ? row->codec.text(options) : std::string();
}

// Only a seven-character #RRGGBB gets full alpha prefixed: "#112233" becomes "#FF112233";
// #AARRGGBB, none and anything else come back unchanged.
std::string BackgroundArgb(std::string_view background) {
    if (background.size() == 7) return "#FF" + std::string(background.substr(1));
    return std::string(background);
}

} // namespace xol
