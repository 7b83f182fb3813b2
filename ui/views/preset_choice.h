// "From a preset…" without a window: the built-in presets as the picker lists them (glyph,
// name, one-line description, template count), the name a new group takes (the preset's own,
// numbered when a group already has it), and the creation of the group through the main
// view's library model, which then selects it.
#pragma once

#include "library/records.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace xol::ui {

class MainViewLogic;

struct PresetChoice {
    std::string key;            // "web", "ios", …
    std::u16string name;        // "Web"
    std::u16string description; // one line
    std::size_t templates = 0;
    char16_t glyph = 0;         // the "fas" icon of the platform
};

// Every preset that reads, in the presets' order.
[[nodiscard]] std::vector<PresetChoice> PresetChoices();

// `wanted` when no group has that name, else "wanted 2", "wanted 3", … within the group name limit.
[[nodiscard]] std::u16string FreeGroupName(const std::u16string& wanted, const std::vector<XolGroup>& groups);

class PresetPickerLogic {
public:
    explicit PresetPickerLogic(MainViewLogic* view);
    [[nodiscard]] const std::vector<PresetChoice>& Choices() const { return choices_; }
    void Select(int index) { selected_ = index; }
    [[nodiscard]] int Selected() const { return selected_; }
    // Adds the chosen preset as a new group and selects it in the view; false (nothing added,
    // the error shown by the model) without a choice or when the library refuses it.
    bool Validate();
    // The xolId of the group the last Validate made.
    [[nodiscard]] const std::optional<std::string>& Created() const { return created_; }

private:
    MainViewLogic* view_;
    std::vector<PresetChoice> choices_;
    int selected_ = -1;
    std::optional<std::string> created_;
};

} // namespace xol::ui
