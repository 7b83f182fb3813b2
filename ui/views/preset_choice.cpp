#include "ui/views/preset_choice.h"

#include "core/clean_name.h"
#include "core/random_id.h"
#include "core/text.h"
#include "library/presets.h"
#include "library/set_group.h"
#include "ui/views/main_view_logic.h"

#include <algorithm>

namespace xol::ui {
namespace {

// Font Awesome 4 glyphs of the platforms; a generic one for a preset added later.
char16_t GlyphFor(std::string_view key) {
    if (key == "web") return u'\uF0AC';        // globe
    if (key == "pwa-splash") return u'\uF10B'; // mobile
    if (key == "ios" || key == "macos") return u'\uF179'; // apple
    if (key == "android") return u'\uF17B';
    if (key == "windows") return u'\uF17A';
    if (key == "linux") return u'\uF17C';
    return u'\uF03E'; // picture
}

} // namespace

std::vector<PresetChoice> PresetChoices() {
    std::vector<PresetChoice> choices;
    for (const auto& preset : PresetResources()) {
        const IconSet set = LoadPreset(preset.key);
        if (!set.error.empty()) continue;
        choices.push_back({std::string(preset.key), set.name, set.description, set.entries.size(), GlyphFor(preset.key)});
    }
    return choices;
}

std::u16string FreeGroupName(const std::u16string& wanted, const std::vector<XolGroup>& groups) {
    const auto taken = [&](const std::u16string& name) {
        return std::any_of(groups.begin(), groups.end(), [&](const XolGroup& g) { return g.name == name; });
    };
    if (!taken(wanted)) return wanted;
    for (int n = 2;; ++n) {
        const std::u16string suffix = u" " + FromUtf8(std::to_string(n));
        const std::u16string base = wanted.substr(0, std::max<std::size_t>(1, kGroupNameLimit - suffix.size()));
        if (!taken(base + suffix)) return base + suffix;
    }
}

PresetPickerLogic::PresetPickerLogic(MainViewLogic* view) : view_(view), choices_(PresetChoices()) {}

bool PresetPickerLogic::Validate() {
    created_.reset();
    if (!view_ || selected_ < 0 || static_cast<std::size_t>(selected_) >= choices_.size()) return false;
    const PresetChoice& choice = choices_[static_cast<std::size_t>(selected_)];
    const IconSet set = LoadPreset(choice.key);
    if (!set.error.empty()) return false;
    thread_local RandomGenerator random;
    GroupRecords records = RecordsFromSet(set, FreeGroupName(set.name, view_->Groups()), random);
    if (!AddGroupRecords(view_->Model(), records)) return false;
    created_ = records.group.xolId;
    const auto groups = view_->Groups();
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].xolId != records.group.xolId) continue;
        view_->SelectIndex(static_cast<int>(i));
        view_->GroupsChanged(groups); // the list shows the selection too
    }
    return true;
}

} // namespace xol::ui
