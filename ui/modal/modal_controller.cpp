/*
 * Keeps the page description the host last applied and turns Cancel, Validate, Escape and Enter
 * into calls of the page's actions and of the close callback given at construction. Apply and
 * Reset record whether a page is up and always leave the buttons unlocked. Lock gates both button
 * clicks and Enter, while Escape ignores the lock and asks the page's close hook instead.
 */
#include "ui/modal/modal_controller.h"

#include <array>
#include <utility>

namespace xol::ui {

std::string_view ButtonStyleKey(std::string_view colourKey) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> styles{{
        {"sBlue", "xolButtonStyleBlueSms"},
        {"sGreen", "xolButtonStyleGreenSms"},
        {"sRed", "xolButtonStyleRedSms"},
        {"sOrange", "xolButtonStyleOrangeSms"},
        {"bBlue", "xolButtonStyleBlueBackground"},
        {"bGreen", "xolButtonStyleGreenBackground"},
        {"bRed", "xolButtonStyleRedBackground"},
        {"bGray", "xolButtonStyleGrayBackground"},
        {"bOrange", "xolButtonStyleOrangeBackground"},
    }};
    for (const auto& [key, style] : styles)
        if (key == colourKey) return style;
    // Any key not in the table, such as "bPurple", gets the gray background style.
    return "xolButtonStyleGrayBackground";
}

bool ShowsIcon(const ModalPageDescription& page) {
    return page.iconFamily && page.iconGlyph && !page.iconGlyph->empty() &&
           (*page.iconFamily == u"fas" || *page.iconFamily == u"mdi");
}

// A linear blend from fully opaque to the locked look: v = 0 gives 1.0, v = 0.5 gives 0.6, v = 1
// gives 0.2.
float ButtonOpacity(float v) { return 0.2f * v + (1.0f - v); }

void ModalController::Apply(ModalPageDescription page) {
    page_ = std::move(page);
    hasPage_ = true;
    unlocked_ = true;
}

void ModalController::Reset() {
    page_ = ModalPageDescription{};
    hasPage_ = false;
    unlocked_ = true;
}

void ModalController::ClickCancel() {
    if (!hasPage_ || !unlocked_) return;
    if (page_.cancel && page_.cancel->action) page_.cancel->action();
    close_();
}

void ModalController::ClickValidate() {
    if (!hasPage_ || !unlocked_) return;
    // No validate button, or one with no action, closes at once; otherwise only a true from the
    // action closes, so false keeps the page up.
    if (!page_.validate || !page_.validate->action || page_.validate->action()) close_();
}

void ModalController::PressEscape() {
    if (!hasPage_ || !page_.closable) return;
    if (page_.closeHook && !page_.closeHook()) return;
    close_();
}

void ModalController::PressEnter() {
    // Enter validates only on a closable page, so a page without Escape cannot be validated from
    // the keyboard either.
    if (!hasPage_ || !page_.closable || !unlocked_) return;
    ClickValidate();
}

} // namespace xol::ui
