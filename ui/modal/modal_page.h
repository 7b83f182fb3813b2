// The description a modal page hands to the host when it is built: size, title, icon, the
// two buttons with their colour keys and actions, and the close hook. Plain C++.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace xol::ui {

struct ModalCancelButton {
    std::u16string text; // already translated
    std::string colourKey;
    bool enabled = true;
    std::function<void()> action; // may be empty: the click only closes
};

struct ModalValidateButton {
    std::u16string text;
    std::string colourKey;
    std::function<bool()> action; // true closes the page; empty: the click only closes
};

struct ModalPageDescription {
    bool closable = false;
    std::optional<std::uint16_t> width;
    std::optional<std::uint16_t> height;
    std::optional<std::u16string> title;
    std::optional<std::u16string> iconFamily; // "fas" or "mdi"
    std::optional<std::u16string> iconGlyph;
    std::optional<ModalCancelButton> cancel;
    std::optional<ModalValidateButton> validate;
    std::function<bool()> closeHook; // asked before Escape closes the page
    // The focus starts on the cancel button (a question whose safe answer is "no"), not on the
    // page's first field or the validate button.
    bool focusCancel = false;
};

// Colour key → button style key; none or unknown gives the gray background style.
[[nodiscard]] std::string_view ButtonStyleKey(std::string_view colourKey);
// Whether the description's icon is shown (both parts given, family "fas" or "mdi").
[[nodiscard]] bool ShowsIcon(const ModalPageDescription& page);
// Button opacity for the lock animation value v: locked buttons rest at 0.2.
[[nodiscard]] float ButtonOpacity(float v);

} // namespace xol::ui
