/*
 * Finds presets by key in the embedded resource table, in table order, and parses the matching set
 * file.
 */
#include "library/presets.h"

#include <string>

namespace xol {

std::string PresetKeys() {
    std::string keys;
    for (const auto& preset : PresetResources()) keys += (keys.empty() ? "" : ", ") + std::string(preset.key);
    return keys;
}

IconSet LoadPreset(std::string_view key) {
    for (const auto& preset : PresetResources())
        if (preset.key == key) return ParseIconSet(std::string(preset.text), "preset '" + std::string(key) + "'");
    // An unknown key gives an IconSet with only `error` set, listing every key.
    IconSet unknown;
    unknown.error = "unknown preset '" + std::string(key) + "' (choose " + PresetKeys() + ")";
    return unknown;
}

} // namespace xol
