/*
 * Builds a ShellServices whose language and placement live in one shared SessionSettings captured
 * by the lambdas, so they last as long as any copy of the returned bindings. Texts come from
 * KeysAsText, and only "en-US" is listed. Most other services do nothing, return false or return
 * empty.
 */
#include "ui/shell/shell_services.h"

#include "core/constants.h"

#include <memory>
#include <mutex>

namespace xol::ui {
namespace {
// What the stand-ins remember for the session: the language and the placement, owned by the
// bindings (so by the window that holds them).
struct SessionSettings {
    // Every accessor locks this mutex, so calls through different copies of the bindings never
    // touch the fields at the same time.
    std::mutex mutex;
    std::string language = "en-US";
    WindowRect placement{-21, -21, xol::kDefaultWindowSize.first, xol::kDefaultWindowSize.second};
};
} // namespace

ShellServices SessionBindings() {
    ShellServices s;
    // One instance is captured by four lambdas, so every copy of the result sees the same language
    // and placement.
    const auto session = std::make_shared<SessionSettings>();
    s.texts = std::make_shared<xol::KeysAsText>();
    s.languageList = [] { return std::vector<DictionaryEntry>{{u"en-US", u"English"}}; };
    s.currentLanguage = [session] {
        std::lock_guard lock(session->mutex);
        return session->language;
    };
    s.setLanguage = [session](const std::string& code) {
        // Only the length is checked. "de-DE" is accepted, while "en" is refused and leaves the
        // stored language unchanged.
        if (code.size() != 5) return false;
        std::lock_guard lock(session->mutex);
        session->language = code;
        return true;
    };
    s.setKnownLanguages = [](const std::vector<std::string>&) {};
    // Only "S0" and "S1" are accepted, and nothing is recorded.
    s.setStyle = [](const std::string& name) { return name == "S0" || name == "S1"; };
    s.loadPlacement = [session] {
        std::lock_guard lock(session->mutex);
        return session->placement;
    };
    s.savePlacement = [session](const WindowRect& r) {
        std::lock_guard lock(session->mutex);
        session->placement = r;
    };
    s.touchSettings = [] {};
    s.exchangeAvailable = [] { return false; };
    s.exportAll = [](const std::u16string&) {};
    s.exportSelection = [](const std::vector<std::string>&, const std::u16string&) {};
    s.importFile = [](const std::u16string&) {};
    s.checkUpdate = [](const std::function<void(const xol::UserMessage&)>&) {};
    s.runTestSet = [] { return false; };
    // Returns no bytes for any requested side.
    s.logoPng = [](int) { return std::vector<std::uint8_t>{}; };
    s.webServiceBase = [] { return std::string(xol::kWebServiceBaseUrl); };
    s.webSiteHost = [] { return std::string(xol::kWebSiteHostName); };
    return s;
}

} // namespace xol::ui
