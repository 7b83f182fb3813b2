/*
 * Builds the preset picker's list and turns a chosen preset into a new library group.
 * PresetChoices loads each preset resource and skips the ones that fail. It pairs each one with a
 * platform glyph and colour, and, when a translator is given, with translated texts found through
 * keys built by CamelKey. PresetPickerLogic keeps that list and a selected index. Validate reloads
 * the chosen preset, names the group through FreeGroupName, adds it through the view's model and
 * selects it.
 */
#include "ui/views/preset_choice.h"

#include "core/clean_name.h"
#include "core/random_id.h"
#include "core/text.h"
#include "library/presets.h"
#include "library/set_group.h"
#include "ui/views/main_view_logic.h"

#include <algorithm>
#include <cctype>

namespace xol::ui {
namespace {

// Font Awesome 4 glyphs of the platforms and their colours; a generic one for a preset added later.
struct PlatformLook {
    char16_t glyph;
    std::uint32_t colour;
};
// Any key not listed here falls back to the picture glyph, so a preset without an entry still
// shows an icon.
PlatformLook LookFor(std::string_view key) {
    if (key == "web") return {u'\uF0AC', 0x3D9BFF};        // globe
    if (key == "pwa-splash") return {u'\uF10B', 0x8C7CFF}; // mobile
    if (key == "ios" || key == "macos") return {u'\uF179', 0xD8D8DE}; // apple
    if (key == "android") return {u'\uF17B', 0x2FD07A};
    if (key == "windows") return {u'\uF17A', 0x5CC8FF};
    if (key == "linux") return {u'\uF17C', 0xF5C83B};
    return {u'\uF03E', 0x3D9BFF}; // picture
}

// "pwa-splash" → "PwaSplash"
std::string CamelKey(std::string_view presetKey) {
    std::string out;
    bool upper = true;
    for (const char c : presetKey) {
        // A dash or underscore is dropped and marks the next character for upper case. toupper
        // gets the char as unsigned char so bytes above 127 stay defined.
        if (c == '-' || c == '_') {
            upper = true;
            continue;
        }
        out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return out;
}

} // namespace

std::string PresetNameKey(std::string_view presetKey) { return "preset" + CamelKey(presetKey) + "Name"; }
std::string PresetDescriptionKey(std::string_view presetKey) { return "preset" + CamelKey(presetKey) + "Description"; }

std::vector<PresetChoice> PresetChoices(const xol::Translator* texts) {
    std::vector<PresetChoice> choices;
    for (const auto& preset : PresetResources()) {
        const IconSet set = LoadPreset(preset.key);
        // A preset that fails to load is left out of the list rather than shown empty.
        if (!set.error.empty()) continue;
        const PlatformLook look = LookFor(preset.key);
        // The preset file's own name and description are the defaults, replaced below when a
        // translator is given.
        PresetChoice choice{std::string(preset.key), set.name, set.description, set.entries.size(), look.glyph, look.colour};
        if (texts) {
            choice.name = texts->Text(PresetNameKey(preset.key));
            choice.description = texts->Text(PresetDescriptionKey(preset.key));
        }
        choices.push_back(std::move(choice));
    }
    return choices;
}

std::u16string FreeGroupName(const std::u16string& wanted, const std::vector<XolGroup>& groups) {
    const auto taken = [&](const std::u16string& name) {
        return std::any_of(groups.begin(), groups.end(), [&](const XolGroup& g) { return g.name == name; });
    };
    if (!taken(wanted)) return wanted;
    // Numbering starts at 2 and goes on until a name that no group has turns up.
    for (int n = 2;; ++n) {
        const std::u16string suffix = u" " + FromUtf8(std::to_string(n));
        // Cuts wanted so that base plus suffix fits kGroupNameLimit, keeping at least one unit.
        // For example, with a limit of 10 and the suffix " 2", at most 8 units of wanted are kept.
        const std::u16string base = wanted.substr(0, std::max<std::size_t>(1, kGroupNameLimit - suffix.size()));
        if (!taken(base + suffix)) return base + suffix;
    }
}

PresetPickerLogic::PresetPickerLogic(MainViewLogic* view, const xol::Translator* texts)
    : view_(view), choices_(PresetChoices(texts)) {}

bool PresetPickerLogic::Validate(const std::string& iconPng) {
    // Cleared first, so after any failed call Created is empty.
    created_.reset();
    if (!view_ || selected_ < 0 || static_cast<std::size_t>(selected_) >= choices_.size()) return false;
    const PresetChoice& choice = choices_[static_cast<std::size_t>(selected_)];
    // The preset is loaded again here rather than taken from the list, because the list keeps only
    // its summary.
    const IconSet set = LoadPreset(choice.key);
    if (!set.error.empty()) return false;
    // One generator per thread, made on first use, serves every later call on that thread.
    thread_local RandomGenerator random;
    GroupRecords records = RecordsFromSet(set, FreeGroupName(choice.name, view_->Groups()), random);
    // The listed description is used, which is the translated one when the picker had a
    // translator.
    records.group.description = choice.description;
    if (!iconPng.empty()) {
        records.group.icon = {iconPng, ImageFormat::png};
        records.group.hasDudi = true;
    }
    // Created is set, and the group selected, only after the model accepted the records.
    if (!AddGroupRecords(view_->Model(), records)) return false;
    created_ = records.group.xolId;
    view_->SelectGroup(records.group.xolId);
    return true;
}

} // namespace xol::ui
