// Template options: the small JSON object an image template keeps in its `options` bytes
// (background, ICO frames, safe-zone padding, resampling, interlace, opaque, the circular safe
// zone, the round mask, a kept alpha channel, the source slot it takes and what to do without it,
// the small-source threshold, and the rules a written file is checked against: upscale policy,
// alpha, largest file size).
// One row per option (TemplateOptionRows) says everything the program knows of it: its key, its
// command-line flag and help, its editor field, its accepted forms and how its value travels.
// Reading, writing, defaults and validation go through the rows; editors, CLI, set files and
// generation use them. A new option is one member below and one row (plus its engine mapping
// in generation/engine_options.cpp).
#pragma once

#include "library/option_codec.h"
#include "library/source_slot.h"
#include "library/stored_json.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace xol {

// Sides an ICO frame may have (the engine's frame table; generation checks that they agree).
inline constexpr std::array<std::uint16_t, 17> kIcoSides{8, 10, 14, 16, 20, 22, 24, 32, 40, 48, 64, 72, 80, 96, 128, 192, 256};
inline constexpr double kMaxPadding = 40.0;
// Circular safe zones, radius over the side: web maskable icons (a circle of 40 %) and Android
// adaptive icons (the 66 dp circle of a 108 dp layer).
inline constexpr double kMaskableSafeZone = 0.40;
inline constexpr double kAdaptiveSafeZone = 33.0 / 108.0;
inline constexpr double kMaxSafeZone = 0.5;

enum class Resample : std::uint8_t { Lanczos, Mitchell, Nearest };
enum class Upscale : std::uint8_t { Allow, Warn, Refuse };
// The alpha rule of a written file: anything goes; no alpha channel at all (the App Store's 1024
// icon); an alpha channel is allowed but every pixel is opaque (the Play Store's 32-bit icon).
enum class AlphaRule : std::uint8_t { Any, Forbid, Opaque };
// What a template does when the set lacks the source slot it names: made from the main source
// (the grey or monochrome version for tinted and monochrome), or not written at all (a dark
// favicon pair only when a dark source is given).
enum class MissingSource : std::uint8_t { Main, Skip };
inline constexpr std::uint32_t kMaxSmallThreshold = 4096;
enum class Mask : std::uint8_t { None, Circle };

// The typed options. Every default reproduces a template without options.
struct TemplateOptions {
    std::string background;              // "#RRGGBB" or "#AARRGGBB"; empty: none
    std::vector<std::uint16_t> icoSizes; // ICO frames, ascending; empty: every side of the ICO table
    std::uint16_t icoPngFrom = 256;      // ICO frames of at least this side stored PNG-compressed
    double padding = 0.0;                // safe-zone inset, % of the shorter side (0-40)
    std::optional<Resample> resample;    // none: the image library's own choice, as without options
    bool interlace = true;               // Adam7 PNG / progressive JPEG
    bool opaque = false;                 // no alpha channel after the background
    Upscale upscale = Upscale::Allow;    // a source smaller than the output
    // The source slot the output is made from; none: the main source, or the `small` one for an
    // output whose larger side is at most the small-source threshold.
    std::optional<SourceSlot> source;
    MissingSource missingSource = MissingSource::Main; // when the set lacks that slot
    std::optional<std::uint16_t> smallThreshold; // pixels; none: the set's threshold (else 32)
    AlphaRule alpha = AlphaRule::Any;            // checked on the written file
    std::uint32_t maxBytes = 0;                  // largest file accepted; 0: no limit
    double safeZone = 0.0;               // radius over the shorter side that visible pixels keep inside; 0: none
    Mask mask = Mask::None;              // Circle: transparent outside the inscribed circle
    bool keepAlpha = false;              // PNG: an alpha channel even when every pixel is opaque
    bool operator==(const TemplateOptions&) const = default;
    [[nodiscard]] bool IsDefault() const { return *this == TemplateOptions{}; }
};

// How many options there are (the rows below).
inline constexpr std::size_t kTemplateOptionCount = 16;

// How the template editor shows an option.
enum class OptionField : std::uint8_t { Text, Check, Choice };
struct OptionChoice {
    std::string_view labelKey; // message key of the entry
    std::string_view text;     // the option's text form
};

struct TemplateOptionRow {
    std::string_view key;       // JSON key and set-file key
    std::string_view flag;      // command-line flag ("--ico-sizes")
    std::string_view flagValue; // the flag's value in the help ("LIST")
    std::string_view flagHelp;
    std::string_view labelKey;  // message key of the editor field's label
    OptionField field;
    std::string_view placeholder;          // text fields
    std::span<const OptionChoice> choices; // choice fields
    std::string_view refusalKey; // message key of a refused text
    std::string_view accepted;   // the accepted forms, in English ("use true or false")
    OptionCodec<TemplateOptions> codec;
};

// The rows in their fixed order: the order of the keys in set files, of the CLI flags, of the
// editor's fields and of the options in JSON output.
[[nodiscard]] std::span<const TemplateOptionRow> TemplateOptionRows();
// The row of a key; null for a key that is not an option.
[[nodiscard]] const TemplateOptionRow* FindTemplateOption(std::string_view key);
// The option keys in row order.
[[nodiscard]] std::span<const std::string_view> OptionKeys();
// Every option whose value differs from its default, with that value, in row order.
void ForEachChangedOption(const TemplateOptions& options,
                          const std::function<void(std::string_view key, const nlohmann::json& value)>& visit);

// What a record's options bytes hold. Bytes that are not a JSON object (empty aside) are foreign:
// they are kept byte for byte and the values stay at their defaults.
struct StoredOptions : StoredJson {
    TemplateOptions values; // as read (defaults for foreign or empty bytes)
};

[[nodiscard]] StoredOptions ReadOptions(std::string_view bytes);
// Bytes for the record: the original bytes when the values did not change; otherwise the kept keys
// plus every value that differs from its default (empty when nothing is left). Values set over
// foreign bytes replace them (only a user who changed an option gets there).
[[nodiscard]] std::string WriteOptions(const StoredOptions& stored, const TemplateOptions& values);

// A refused value: the message key shown by the desktop, the English text the CLI prints.
struct OptionError {
    std::string key;        // option key
    std::string messageKey; // translated message key
    std::string text;       // "background: '#fff' is not a colour; use #RRGGBB or #AARRGGBB"
};

// Sets one option from its text form (flags, set files, editor fields); nullopt when accepted.
// Unknown keys are refused too.
[[nodiscard]] std::optional<OptionError> SetOption(TemplateOptions& options, std::string_view key, std::string_view text);
// The text form of one option ("" for an empty background or the default ICO sizes).
[[nodiscard]] std::string OptionText(const TemplateOptions& options, std::string_view key);

// Background to "#AARRGGBB" (the engine's form); empty stays empty.
[[nodiscard]] std::string BackgroundArgb(std::string_view background);
[[nodiscard]] std::string_view ResampleName(Resample resample);
[[nodiscard]] std::string_view UpscaleName(Upscale upscale);
[[nodiscard]] std::string_view AlphaRuleName(AlphaRule alpha);
[[nodiscard]] std::string_view MissingSourceName(MissingSource missing);
[[nodiscard]] std::string_view MaskName(Mask mask);

} // namespace xol
