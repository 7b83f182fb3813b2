/*
 * Routes a clicked menu item's name to a registered handler. Each of the two prefixed families
 * passes the rest of the name to its one shared handler, and any other name looks up an exact
 * command.
 */
#include "ui/shell/menu_dispatcher.h"

namespace xol::ui {

void MenuDispatcher::On(std::string elementName, std::function<void()> command) {
    // Registering the same name again replaces the earlier command.
    commands_[std::move(elementName)] = std::move(command);
}

void MenuDispatcher::OnLanguage(std::function<void(const std::string&)> command) { language_ = std::move(command); }
void MenuDispatcher::OnStyle(std::function<void(const std::string&)> command) { style_ = std::move(command); }

bool MenuDispatcher::Dispatch(std::string_view name) const {
    constexpr std::string_view lng = "mnLng_", stl = "mnStl_";
    // Prefixes are checked before exact names, so "mnStl_S1" calls the style handler with "S1"
    // even if a command was registered under that full name.
    if (name.starts_with(lng)) {
        if (!language_) return false;
        language_(std::string(name.substr(lng.size())));
        return true;
    }
    if (name.starts_with(stl)) {
        if (!style_) return false;
        style_(std::string(name.substr(stl.size())));
        return true;
    }
    const auto it = commands_.find(name);
    if (it == commands_.end() || !it->second) return false;
    it->second();
    return true;
}

} // namespace xol::ui
