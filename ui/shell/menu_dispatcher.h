// Menu commands dispatched on the clicked item's element name: exact names ("mnQuit") and the
// two prefixed families ("mnLng_" + code, "mnStl_" + style name). Any other name is ignored.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace xol::ui {

class MenuDispatcher {
public:
    void On(std::string elementName, std::function<void()> command);
    void OnLanguage(std::function<void(const std::string& code)> command);
    void OnStyle(std::function<void(const std::string& name)> command);
    // true when a command ran
    bool Dispatch(std::string_view elementName) const;

private:
    std::map<std::string, std::function<void()>, std::less<>> commands_;
    std::function<void(const std::string&)> language_;
    std::function<void(const std::string&)> style_;
};

} // namespace xol::ui
