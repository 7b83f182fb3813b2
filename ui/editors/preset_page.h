// The "From a preset…" page ("xolPresets"): the built-in presets as a list with their platform
// glyph, name, template count and one-line description; Validate adds the chosen one as a new
// group (preset_choice.h holds the rules). Opened from the group editor and the empty library.
#pragma once

#include "ui/modal/modal_host.h"
#include "ui/views/preset_choice.h"

class QListWidget;

namespace xol::ui {

class Look;

class PresetPickerPage : public ModalPage {
    Q_OBJECT
public:
    // `texts`: what the page shows its texts with (the window's).
    PresetPickerPage(const Look& look, MainViewLogic* view, std::shared_ptr<const xol::Translator> texts);
    ModalPageDescription Describe() override;
    [[nodiscard]] QListWidget* List() const { return list_; }
    [[nodiscard]] PresetPickerLogic& Logic() { return logic_; }

private:
    QListWidget* list_;
    PresetPickerLogic logic_;
};

} // namespace xol::ui
