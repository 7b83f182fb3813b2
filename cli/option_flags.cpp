#include "cli/option_flags.h"

#include <CLI/CLI.hpp>

#include <cstddef>

namespace xol::cli {
namespace {

struct FlagText {
    const char* flag;
    const char* value;
    const char* help;
};

// In OptionKeys() order.
constexpr std::array<FlagText, 8> kFlags{{
    {"--background", "#RRGGBB", "Background laid under the picture: #RRGGBB or #AARRGGBB ('none' for none)"},
    {"--ico-sizes", "LIST", "ICO frames, e.g. 16,32,48 (sides of 8,10,14,16,20,22,24,32,40,48,64,72,80,96,128,192,256; "
                            "'all' for every one)"},
    {"--ico-png-from", "SIDE", "ICO frames of at least this side are stored PNG-compressed (1-256, default 256)"},
    {"--padding", "PCT", "Safe-zone inset, % of the shorter side (0-40; maskable icons 10, Android adaptive 16.7)"},
    {"--resample", "FILTER", "Resize filter: lanczos, mitchell, nearest (pixel art), default (the library's choice)"},
    {"--interlace", "BOOL", "Adam7 PNG / progressive JPEG: true (default) or false (smaller files)"},
    {"--opaque", "BOOL", "Remove the alpha channel after the background: true or false (default)"},
    {"--upscale", "POLICY", "A source smaller than the output: allow (default), warn, refuse"},
}};

} // namespace

void AddOptionFlags(CLI::App& command, OptionFlags& flags, bool withBackground) {
    const auto keys = OptionKeys();
    for (std::size_t i = 0; i < kFlags.size(); ++i) {
        if (!withBackground && keys[i] == "background") continue;
        command.add_option_function<std::string>(
                   kFlags[i].flag, [&flags, i](const std::string& value) { flags.values[i] = value; }, kFlags[i].help)
            ->option_text(kFlags[i].value);
    }
}

std::string ApplyOptionFlags(const OptionFlags& flags, TemplateOptions& options) {
    const auto keys = OptionKeys();
    for (std::size_t i = 0; i < flags.values.size(); ++i) {
        if (!flags.values[i]) continue;
        if (const auto error = SetOption(options, keys[i], *flags.values[i]))
            return std::string(kFlags[i].flag) + error->text.substr(keys[i].size()); // "--padding: '50' is not …"
    }
    return {};
}

nlohmann::ordered_json OptionsJson(const TemplateOptions& options) {
    using Json = nlohmann::ordered_json;
    Json json = Json::object();
    json["background"] = options.background.empty() ? Json(nullptr) : Json(options.background);
    json["icoSizes"] = options.icoSizes.empty() ? Json(nullptr) : Json(options.icoSizes);
    json["icoPngFrom"] = options.icoPngFrom;
    json["padding"] = options.padding;
    json["resample"] = options.resample ? Json(std::string(ResampleName(*options.resample))) : Json(nullptr);
    json["interlace"] = options.interlace;
    json["opaque"] = options.opaque;
    json["upscale"] = std::string(UpscaleName(options.upscale));
    return json;
}

} // namespace xol::cli
