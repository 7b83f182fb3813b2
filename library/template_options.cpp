#include "library/template_options.h"

#include "library/option_text.h"
#include "library/stored_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace xol {
namespace {

using Json = nlohmann::json;

constexpr std::array<std::string_view, 8> kKeys{"background", "icoSizes", "icoPngFrom", "padding",
                                                "resample",   "interlace", "opaque",    "upscale"};
constexpr std::array<std::string_view, 3> kResampleNames{"lanczos", "mitchell", "nearest"};
constexpr std::array<std::string_view, 3> kUpscaleNames{"allow", "warn", "refuse"};

bool IsColour(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text.front() != '#') return false;
    return std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

bool IsIcoSide(long value) {
    return std::find(kIcoSides.begin(), kIcoSides.end(), value) != kIcoSides.end();
}

std::string IcoSidesText() {
    std::string text;
    for (const auto side : kIcoSides) text += (text.empty() ? "" : ", ") + std::to_string(side);
    return text;
}

template <std::size_t N>
std::optional<std::size_t> IndexOf(const std::array<std::string_view, N>& names, std::string_view text) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == text) return i;
    return std::nullopt;
}

OptionError Refused(std::string_view key, std::string messageKey, std::string_view text, std::string_view accepted) {
    return OptionError{std::string(key), std::move(messageKey),
                       std::string(key) + ": '" + std::string(text) + "' is not accepted; " + std::string(accepted)};
}

std::optional<long> WholeNumber(std::string_view text) {
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<double> Number(std::string_view text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<bool> Boolean(std::string_view text) {
    const std::string lower = LowerAscii(text);
    if (lower == "true" || lower == "on" || lower == "yes" || lower == "1") return true;
    if (lower == "false" || lower == "off" || lower == "no" || lower == "0") return false;
    return std::nullopt;
}

std::optional<std::vector<std::uint16_t>> IcoSizesOf(const Json& value) {
    if (!value.is_array() || value.empty()) return std::nullopt;
    std::vector<std::uint16_t> sides;
    for (const auto& element : value) {
        if (!element.is_number_integer() || !IsIcoSide(element.get<long>())) return std::nullopt;
        sides.push_back(static_cast<std::uint16_t>(element.get<long>()));
    }
    std::sort(sides.begin(), sides.end());
    sides.erase(std::unique(sides.begin(), sides.end()), sides.end());
    return sides;
}

// Reads one of our keys; false when its value cannot be used.
bool ReadKey(TemplateOptions& options, std::string_view key, const Json& value) {
    if (key == "background") {
        if (!value.is_string() || !IsColour(value.get<std::string>())) return false;
        options.background = value.get<std::string>();
    } else if (key == "icoSizes") {
        auto sides = IcoSizesOf(value);
        if (!sides) return false;
        options.icoSizes = std::move(*sides);
    } else if (key == "icoPngFrom") {
        if (!value.is_number_integer() || value.get<long>() < 1 || value.get<long>() > 256) return false;
        options.icoPngFrom = static_cast<std::uint16_t>(value.get<long>());
    } else if (key == "padding") {
        if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > kMaxPadding) return false;
        options.padding = value.get<double>();
    } else if (key == "resample") {
        const auto index = value.is_string() ? IndexOf(kResampleNames, value.get<std::string>()) : std::nullopt;
        if (!index) return false;
        options.resample = static_cast<Resample>(*index);
    } else if (key == "interlace" || key == "opaque") {
        if (!value.is_boolean()) return false;
        (key == "interlace" ? options.interlace : options.opaque) = value.get<bool>();
    } else if (key == "upscale") {
        const auto index = value.is_string() ? IndexOf(kUpscaleNames, value.get<std::string>()) : std::nullopt;
        if (!index) return false;
        options.upscale = static_cast<Upscale>(*index);
    }
    return true;
}

// Puts every value that differs from its default into the object.
void WriteValues(Json& object, const TemplateOptions& values) {
    const TemplateOptions defaults;
    if (values.background != defaults.background) object["background"] = values.background;
    if (values.icoSizes != defaults.icoSizes) object["icoSizes"] = values.icoSizes;
    if (values.icoPngFrom != defaults.icoPngFrom) object["icoPngFrom"] = values.icoPngFrom;
    if (values.padding != defaults.padding) object["padding"] = values.padding;
    if (values.resample) object["resample"] = std::string(ResampleName(*values.resample));
    if (values.interlace != defaults.interlace) object["interlace"] = values.interlace;
    if (values.opaque != defaults.opaque) object["opaque"] = values.opaque;
    if (values.upscale != defaults.upscale) object["upscale"] = std::string(UpscaleName(values.upscale));
}

} // namespace

std::span<const std::string_view> OptionKeys() { return kKeys; }

std::string_view ResampleName(Resample resample) { return kResampleNames[static_cast<std::size_t>(resample)]; }
std::string_view UpscaleName(Upscale upscale) { return kUpscaleNames[static_cast<std::size_t>(upscale)]; }

StoredOptions ReadOptions(std::string_view bytes) {
    StoredOptions stored;
    static_cast<StoredJson&>(stored) = ReadStoredJson(
        bytes, kKeys, [&stored](std::string_view key, const Json& value) { return ReadKey(stored.values, key, value); });
    return stored;
}

std::string WriteOptions(const StoredOptions& stored, const TemplateOptions& values) {
    if (values == stored.values) return stored.original;
    return WriteStoredJson(stored, [&values](Json& object) { WriteValues(object, values); });
}

std::optional<OptionError> SetOption(TemplateOptions& options, std::string_view key, std::string_view raw) {
    const std::string_view text = TrimSpace(raw);
    if (key == "background") {
        if (text.empty() || LowerAscii(text) == "none") {
            options.background.clear();
            return std::nullopt;
        }
        if (!IsColour(text))
            return Refused(key, "optionColourForm", text,
                           "use #RRGGBB or #AARRGGBB in hexadecimal digits, e.g. #FFFFFF or #80FF0000 "
                           "(#RGB and colour names are not accepted)");
        options.background = std::string(text);
        options.background[0] = '#';
        for (std::size_t i = 1; i < options.background.size(); ++i)
            options.background[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(options.background[i])));
    } else if (key == "icoSizes") {
        const std::string accepted = "use sides from " + IcoSidesText() + ", separated by commas";
        if (text.empty() || LowerAscii(text) == "all") {
            options.icoSizes.clear();
            return std::nullopt;
        }
        Json sides = Json::array();
        std::string_view rest = text;
        while (!rest.empty()) {
            const auto comma = rest.find(',');
            const auto part = TrimSpace(rest.substr(0, comma));
            const auto side = WholeNumber(part);
            if (!side || !IsIcoSide(*side)) return Refused(key, "optionIcoSizesForm", text, accepted);
            sides.push_back(*side);
            rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        }
        auto parsed = IcoSizesOf(sides);
        if (!parsed) return Refused(key, "optionIcoSizesForm", text, accepted);
        options.icoSizes = std::move(*parsed);
    } else if (key == "icoPngFrom") {
        const auto side = WholeNumber(text);
        if (!side || *side < 1 || *side > 256)
            return Refused(key, "optionIcoPngFromForm", text, "use a side from 1 to 256 pixels");
        options.icoPngFrom = static_cast<std::uint16_t>(*side);
    } else if (key == "padding") {
        std::string_view number = text;
        if (!number.empty() && number.back() == '%') number = TrimSpace(number.substr(0, number.size() - 1));
        const auto value = Number(number);
        if (!value || *value < 0 || *value > kMaxPadding)
            return Refused(key, "optionPaddingForm", text, "use a number from 0 to 40 (% of the shorter side)");
        options.padding = *value;
    } else if (key == "resample") {
        if (text.empty() || LowerAscii(text) == "default") {
            options.resample.reset();
            return std::nullopt;
        }
        const auto index = IndexOf(kResampleNames, LowerAscii(text));
        if (!index) return Refused(key, "optionResampleForm", text, "use lanczos, mitchell or nearest");
        options.resample = static_cast<Resample>(*index);
    } else if (key == "interlace" || key == "opaque") {
        const auto value = Boolean(text);
        if (!value) return Refused(key, "optionBooleanForm", text, "use true or false");
        (key == "interlace" ? options.interlace : options.opaque) = *value;
    } else if (key == "upscale") {
        const auto index = IndexOf(kUpscaleNames, LowerAscii(text));
        if (!index) return Refused(key, "optionUpscaleForm", text, "use allow, warn or refuse");
        options.upscale = static_cast<Upscale>(*index);
    } else {
        std::string known;
        for (const auto k : kKeys) known += (known.empty() ? "" : ", ") + std::string(k);
        return OptionError{std::string(key), "optionUnknown",
                           "'" + std::string(key) + "' is not a template option; the options are " + known};
    }
    return std::nullopt;
}

std::string OptionText(const TemplateOptions& options, std::string_view key) {
    if (key == "background") return options.background;
    if (key == "icoSizes") {
        std::string text;
        for (const auto side : options.icoSizes) text += (text.empty() ? "" : ",") + std::to_string(side);
        return text;
    }
    if (key == "icoPngFrom") return std::to_string(options.icoPngFrom);
    if (key == "padding") {
        std::array<char, 32> buffer{};
        const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), options.padding);
        return ec == std::errc{} ? std::string(buffer.data(), end) : std::string("0");
    }
    if (key == "resample") return options.resample ? std::string(ResampleName(*options.resample)) : std::string();
    if (key == "interlace") return options.interlace ? "true" : "false";
    if (key == "opaque") return options.opaque ? "true" : "false";
    if (key == "upscale") return std::string(UpscaleName(options.upscale));
    return {};
}

std::string BackgroundArgb(std::string_view background) {
    if (background.size() == 7) return "#FF" + std::string(background.substr(1));
    return std::string(background);
}

} // namespace xol
