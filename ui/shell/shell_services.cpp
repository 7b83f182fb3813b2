#include "ui/shell/shell_services.h"

#include "core/constants.h"

#include <memory>
#include <mutex>

namespace xol::ui {
namespace {
// Stand-ins used while a service is missing: the window still starts, remembers its
// language and placement for the session, and refuses what it cannot do.
struct SessionSettings {
    std::mutex mutex;
    std::string language = "en-US";
    WindowRect placement{-21, -21, xol::kDefaultWindowSize.first, xol::kDefaultWindowSize.second};
};
SessionSettings& Session() {
    static SessionSettings s;
    return s;
}
} // namespace

ShellServices SessionBindings() {
    ShellServices s;
    s.languageList = [] { return std::vector<DictionaryEntry>{{u"en-US", u"English"}}; };
    s.currentLanguage = [] {
        std::lock_guard lock(Session().mutex);
        return Session().language;
    };
    s.setLanguage = [](const std::string& code) {
        if (code.size() != 5) return false;
        std::lock_guard lock(Session().mutex);
        Session().language = code;
        return true;
    };
    s.setKnownLanguages = [](const std::vector<std::string>&) {};
    s.setStyle = [](const std::string& name) { return name == "S0" || name == "S1"; };
    s.loadPlacement = [] {
        std::lock_guard lock(Session().mutex);
        return Session().placement;
    };
    s.savePlacement = [](const WindowRect& r) {
        std::lock_guard lock(Session().mutex);
        Session().placement = r;
    };
    s.touchSettings = [] {};
    s.exchangeAvailable = [] { return false; };
    s.exportAll = [](const std::u16string&) {};
    s.exportSelection = [](const std::vector<std::string>&, const std::u16string&) {};
    s.importFile = [](const std::u16string&) {};
    s.checkUpdate = [](const std::function<void(const xol::UserMessage&)>&) {};
    s.runTestSet = [] { return false; };
    s.logoPng = [](int) { return std::vector<std::uint8_t>{}; };
    s.webServiceBase = [] { return std::string(xol::kWebServiceBaseUrl); };
    s.webSiteHost = [] { return std::string(xol::kWebSiteHostName); };
    return s;
}

} // namespace xol::ui
