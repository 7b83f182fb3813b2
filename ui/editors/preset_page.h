// The "From a preset…" page ("xolPresets"): the built-in presets as a list with their platform
// glyph, name, template count and description, in the window's language; Validate (or a double
// click on a preset) adds the chosen one as a new group with its platform's glyph as its icon
// (preset_choice.h holds the rules). Opened from the group editor and the empty library.
#pragma once

#include "ui/modal/modal_host.h"
#include "ui/views/preset_choice.h"

class QListWidget;

namespace xol::ui {

class Look;

class PresetPickerPage : public ModalPage {
    Q_OBJECT
public:
    // Shown in `host`, with its texts and its validate action.
    PresetPickerPage(ModalHost& host, const Look& look, MainViewLogic* view);
    ModalPageDescription Describe() override;
    [[nodiscard]] QListWidget* List() const { return list_; }
    [[nodiscard]] PresetPickerLogic& Logic() { return logic_; }

private:
    // The chosen preset as a new group, its icon drawn from its platform's glyph.
    bool Create();

    ModalHost& host_;
    QListWidget* list_;
    PresetPickerLogic logic_;
};

} // namespace xol::ui
