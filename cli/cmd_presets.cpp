// presets: the built-in presets, one line each (key, name, template count, what it is for), or as
// JSON with their templates and options; `presets --json KEY` writes one preset as the set file
// that generate --set and group add --from-set read. Needs neither the library nor the data folder.
#include "cli/commands.h"
#include "cli/option_flags.h"
#include "core/text.h"
#include "library/image_format.h"
#include "library/presets.h"
#include "library/template_options.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace xol::cli {

namespace {

using Json = nlohmann::ordered_json;

struct PresetsOptions {
    bool json = false;
    std::string key; // one preset, as its set file
};

// Two modes: with KEY it writes that one preset through WriteIconSet, and only with --json;
// without KEY it lists every preset from PresetResources, as text lines or as one JSON array.
ExitCode RunPresets(const PresetsOptions& options) {
    if (!options.key.empty()) {
        // A KEY without --json is refused outright instead of falling back to the listing.
        if (!options.json) return Fail(ExitCode::UsageError, "presets KEY writes a set file: add --json");
        const IconSet set = LoadPreset(options.key);
        if (!set.error.empty()) return Fail(ExitCode::UsageError, set.error);
        std::fputs(WriteIconSet(set).c_str(), stdout);
        return ExitCode::Success;
    }
    Json list = Json::array();
    std::string text;
    std::size_t keyWidth = 0;
    // A first pass finds the longest key so that the names line up in one column, two spaces past
    // it; e.g. keys "ios" and "android" give width 7, so "ios" is followed by 7 + 2 - 3 = 6
    // spaces.
    for (const auto& preset : PresetResources()) keyWidth = std::max(keyWidth, preset.key.size());
    for (const auto& preset : PresetResources()) {
        const IconSet set = LoadPreset(preset.key);
        // A built-in preset that fails to load stops the whole listing; since output is buffered
        // until the end, nothing is printed.
        if (!set.error.empty()) return Fail(ExitCode::WorkFailed, set.error);
        if (options.json) {
            Json templates = Json::array();
            for (const auto& entry : set.entries) {
                std::u16string path;
                // Each folder is followed by '/', so folders {"a", "b"} and name "x" give the path
                // "a/b/x" before the format's extension is added.
                for (const auto& folder : entry.folders) path += folder + u'/';
                templates.push_back({{"path", ToUtf8(path + entry.name) + "." + std::string(FormatRow(entry.imageFormat).name)},
                                     {"format", std::string(FormatRow(entry.imageFormat).name)},
                                     {"width", entry.width},
                                     {"height", entry.height},
                                     {"fit", entry.resizeMode ? "resize" : "none"},
                                     {"mode", entry.outSideMode ? "pad" : "crop"},
                                     {"options", OptionsJson(entry.options)}});
            }
            Json companions = Json::array();
            for (const auto companion : set.group.companions) companions.push_back(std::string(CompanionName(companion)));
            list.push_back({{"key", std::string(preset.key)},
                            {"name", ToUtf8(set.name)},
                            {"description", ToUtf8(set.description)},
                            {"companions", std::move(companions)},
                            {"options", GroupOptionsJson(set.group)},
                            {"templates", std::move(templates)}});
        } else {
            text += std::string(preset.key) + std::string(keyWidth + 2 - preset.key.size(), ' ') + ToUtf8(set.name) + " (" +
                    std::to_string(set.entries.size()) + " templates): " + ToUtf8(set.description) + "\n";
        }
    }
    // In JSON mode the text buffer is still empty, so it is replaced by the whole array and
    // printed in one write.
    if (options.json) text = list.dump() + "\n";
    std::fputs(text.c_str(), stdout);
    return ExitCode::Success;
}

} // namespace

// The options live in a shared pointer held by both lambdas; the callback only records what to run
// in table.selected, to be run later.
void AddPresetsCommand(CLI::App& app, CommandTable& table) {
    auto options = std::make_shared<PresetsOptions>();
    CLI::App* command = app.add_subcommand("presets", "List the built-in presets ('generate --preset KEY', 'group add NAME --preset KEY')");
    command->add_option("KEY", options->key, "With --json: write this preset as a set file (generate --set reads it as it is)");
    command->add_flag("--json", options->json,
                      "Print every preset with its templates, options and companion files as JSON; with KEY, its set file");
    command->callback([options, &table] { table.selected = [options] { return RunPresets(*options); }; });
}

} // namespace xol::cli
