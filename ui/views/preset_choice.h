// "From a preset…" without a window: the built-in presets as the picker lists them (glyph,
// name and one-line description in the window's language, template count), the name a new group
// takes (the preset's name, numbered when a group already has it), and the creation of the group
// (with its platform's icon) through the main view's library model, which then selects it.
#pragma once

#include "core/translator.h"
#include "library/records.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <cstdint>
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
    std::uint32_t colour = 0;   // the platform's colour, 0xRRGGBB (its glyph on the group's icon)
};

// The message keys of a preset's name and description: "presetWebName", "presetPwaSplashDescription".
[[nodiscard]] std::string PresetNameKey(std::string_view presetKey);
[[nodiscard]] std::string PresetDescriptionKey(std::string_view presetKey);

// Every preset that reads, in the presets' order; with `texts`, named and described in its
// language, else as the preset files say.
[[nodiscard]] std::vector<PresetChoice> PresetChoices(const xol::Translator* texts = nullptr);

// `wanted` when no group has that name, else "wanted 2", "wanted 3", … within the group name limit.
[[nodiscard]] std::u16string FreeGroupName(const std::u16string& wanted, const std::vector<XolGroup>& groups);

class PresetPickerLogic {
public:
    explicit PresetPickerLogic(MainViewLogic* view, const xol::Translator* texts = nullptr);
    [[nodiscard]] const std::vector<PresetChoice>& Choices() const { return choices_; }
    void Select(int index) { selected_ = index; }
    [[nodiscard]] int Selected() const { return selected_; }
    // Adds the chosen preset as a new group (its name and description as listed, `iconPng` as its
    // icon when given) and selects it in the view; false (nothing added, the error shown by the
    // model) without a choice or when the library refuses it.
    bool Validate(const std::string& iconPng = {});
    // The xolId of the group the last Validate made.
    [[nodiscard]] const std::optional<std::string>& Created() const { return created_; }

private:
    MainViewLogic* view_;
    std::vector<PresetChoice> choices_;
    int selected_ = -1;
    std::optional<std::string> created_;
};

} // namespace xol::ui
