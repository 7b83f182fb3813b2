/*
 * Turns the rows of TemplateOptionRows and GroupOptionRows into command-line flags and back. The
 * Add functions declare one flag per row, whose callback stores the raw text in the slot with that
 * row's index; the Apply functions later pass each stored text to SetOption or SetGroupOption in
 * row order. The flag structs must outlive parsing, because the callbacks keep references to them.
 * The JSON functions write each row's key with the value its codec reads from the options.
 */
#include "cli/option_flags.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstddef>

namespace xol::cli {

void AddOptionFlags(CLI::App& command, OptionFlags& flags, bool withBackground) {
    const auto rows = TemplateOptionRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A skipped row keeps its slot, always empty, so slot i stays row i.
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
    // Stops at the first refusal; flags before it have already changed `options`.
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

nlohmann::ordered_json GroupOptionsJson(const GroupOptions& options) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& row : GroupOptionRows()) json[std::string(row.key)] = nlohmann::ordered_json(row.codec.value(options));
    // operator[] creates "companions" as null when no row wrote it; it is then made an empty list.
    auto& companions = json["companions"];
    if (companions.is_null()) companions = nlohmann::ordered_json::array();
    return json;
}

bool GroupOptionFlags::Any() const {
    return std::any_of(values.begin(), values.end(), [](const auto& value) { return value.has_value(); });
}

std::string GroupOptionFlags::Given() const {
    std::string given;
    const auto rows = GroupOptionRows();
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i]) given += (given.empty() ? "" : ", ") + std::string(rows[i].flag);
    return given;
}

void AddGroupOptionFlags(CLI::App& command, GroupOptionFlags& flags, std::span<const std::string_view> leave) {
    const auto rows = GroupOptionRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows without a flag and keys in `leave` get no flag, so their slots always stay empty.
        if (rows[i].flag.empty() || std::find(leave.begin(), leave.end(), rows[i].key) != leave.end()) continue;
        command
            .add_option_function<std::string>(
                std::string(rows[i].flag), [&flags, i](const std::string& value) { flags.values[i] = value; },
                std::string(rows[i].flagHelp))
            ->option_text(std::string(rows[i].flagValue));
    }
}

std::string ApplyGroupOptionFlags(const GroupOptionFlags& flags, GroupOptions& options) {
    const auto rows = GroupOptionRows();
    for (std::size_t i = 0; i < flags.values.size(); ++i) {
        if (!flags.values[i]) continue;
        if (const auto error = SetGroupOption(options, rows[i].key, *flags.values[i]))
            return std::string(rows[i].flag) + error->text.substr(rows[i].key.size()); // "--theme-color: '#fff' is not …"
    }
    return {};
}

} // namespace xol::cli
