#include "cli/option_flags.h"

#include <CLI/CLI.hpp>

#include <cstddef>

namespace xol::cli {

void AddOptionFlags(CLI::App& command, OptionFlags& flags, bool withBackground) {
    const auto rows = TemplateOptionRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!withBackground && rows[i].key == "background") continue;
        command
            .add_option_function<std::string>(
                std::string(rows[i].flag), [&flags, i](const std::string& value) { flags.values[i] = value; },
                std::string(rows[i].flagHelp))
            ->option_text(std::string(rows[i].flagValue));
    }
}

std::string ApplyOptionFlags(const OptionFlags& flags, TemplateOptions& options) {
    const auto rows = TemplateOptionRows();
    for (std::size_t i = 0; i < flags.values.size(); ++i) {
        if (!flags.values[i]) continue;
        if (const auto error = SetOption(options, rows[i].key, *flags.values[i]))
            return std::string(rows[i].flag) + error->text.substr(rows[i].key.size()); // "--padding: '50' is not …"
    }
    return {};
}

nlohmann::ordered_json OptionsJson(const TemplateOptions& options) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& row : TemplateOptionRows()) json[std::string(row.key)] = nlohmann::ordered_json(row.codec.value(options));
    return json;
}

} // namespace xol::cli
