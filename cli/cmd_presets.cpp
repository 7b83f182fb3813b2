// presets: the built-in presets, one line each (key, name, template count, what it is for),
// or as JSON with their templates and the options each changes. Needs neither the library nor the data folder.
#include "cli/commands.h"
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
};

ExitCode RunPresets(const PresetsOptions& options) {
    Json list = Json::array();
    std::string text;
    std::size_t keyWidth = 0;
    for (const auto& preset : PresetResources()) keyWidth = std::max(keyWidth, preset.key.size());
    for (const auto& preset : PresetResources()) {
        const IconSet set = LoadPreset(preset.key);
        if (!set.error.empty()) return Fail(ExitCode::WorkFailed, set.error);
        if (options.json) {
            Json templates = Json::array();
            for (const auto& entry : set.entries) {
                std::u16string path;
                for (const auto& folder : entry.folders) path += folder + u'/';
                templates.push_back({{"path", ToUtf8(path + entry.name) + "." + std::string(FormatRow(entry.imageFormat).name)},
                                     {"format", std::string(FormatRow(entry.imageFormat).name)},
                                     {"width", entry.width},
                                     {"height", entry.height}});
                // The options that differ from their defaults (the source slot, the rules…).
                Json changed = Json::object();
                ForEachChangedOption(entry.options, [&changed](std::string_view key, const nlohmann::json& value) {
                    changed[std::string(key)] = value;
                });
                if (!changed.empty()) templates.back()["options"] = std::move(changed);
            }
            Json companions = Json::array();
            for (const auto companion : set.group.companions) companions.push_back(std::string(CompanionName(companion)));
            list.push_back({{"key", std::string(preset.key)},
                            {"name", ToUtf8(set.name)},
                            {"description", ToUtf8(set.description)},
                            {"companions", std::move(companions)},
                            {"templates", std::move(templates)}});
        } else {
            text += std::string(preset.key) + std::string(keyWidth + 2 - preset.key.size(), ' ') + ToUtf8(set.name) + " (" +
                    std::to_string(set.entries.size()) + " templates): " + ToUtf8(set.description) + "\n";
        }
    }
    if (options.json) text = list.dump() + "\n";
    std::fputs(text.c_str(), stdout);
    return ExitCode::Success;
}

} // namespace

void AddPresetsCommand(CLI::App& app, CommandTable& table) {
    auto options = std::make_shared<PresetsOptions>();
    CLI::App* command = app.add_subcommand("presets", "List the built-in presets ('generate --preset KEY', 'group add NAME --preset KEY')");
    command->add_flag("--json", options->json, "Print every preset with its templates and companion files as JSON");
    command->callback([options, &table] { table.selected = [options] { return RunPresets(*options); }; });
}

} // namespace xol::cli
