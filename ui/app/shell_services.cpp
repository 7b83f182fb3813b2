/*
 * Holds the process-wide shell bindings, which are built the first time Shell() is called.
 * DefaultShellServices fills every entry with a session-only behaviour: English as the only
 * language, the language and placement kept in memory, and export, import and the test set
 * refused. It then calls BindProgramServices, which may replace entries with the real services.
 * SetShell swaps in a complete set at any time, and UpdateCheckToast turns an update result into a
 * toast record.
 */
#include "ui/app/shell_services.h"

#include "core/constants.h"
#include "core/translator.h"
#include "ui/widgets/toast_queue.h"

#include <memory>
#include <mutex>

namespace xol::ui {
namespace {
std::unique_ptr<ShellServices>& ShellSlot() {
    // A function-local static, so there is one slot for the program, initialised on first use.
    static std::unique_ptr<ShellServices> slot;
    return slot;
}

// Stand-ins used while a service is missing: the window still starts, remembers its
// language and placement for the session, and refuses what it cannot do.
struct SessionSettings {
    // Guards both fields below; every lambda that reads or writes them locks it first.
    std::mutex mutex;
    std::string language = "en-US";
    WindowRect placement{-21, -21, xol::kDefaultWindowSize.first, xol::kDefaultWindowSize.second};
};
SessionSettings& Session() {
    static SessionSettings s;
    return s;
}
} // namespace

// Filled in by the binding to the real services (ui/app/service_binding.cpp).
void BindProgramServices(ShellServices& services);

ShellServices DefaultShellServices() {
    ShellServices s;
    s.languageList = [] { return std::vector<DictionaryEntry>{{u"en-US", u"English"}}; };
    s.currentLanguage = [] {
        std::lock_guard lock(Session().mutex);
        return Session().language;
    };
    s.setLanguage = [](const std::string& code) {
        // Only codes of exactly five characters, such as "en-US", are accepted; "de" is refused
        // and the previous language is kept.
        if (code.size() != 5) return false;
        std::lock_guard lock(Session().mutex);
        Session().language = code;
        return true;
    };
    s.setKnownLanguages = [](const std::vector<std::string>&) {};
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
    s.checkUpdate = [] { return UpdateResult{}; };
    s.runTestSet = [] { return false; };
    s.logoPng = [](int) { return std::vector<std::uint8_t>{}; };
    s.webServiceBase = [] { return std::string(xol::kWebServiceBaseUrl); };
    s.webSiteHost = [] { return std::string(xol::kWebSiteHostName); };
    // Called last, so whatever it binds overrides the defaults set above.
    BindProgramServices(s);
    return s;
}

ShellServices& Shell() {
    auto& slot = ShellSlot();
    // The defaults are built on the first call; a reference returned here is valid only until
    // SetShell replaces the object.
    if (!slot) slot = std::make_unique<ShellServices>(DefaultShellServices());
    return *slot;
}

void SetShell(ShellServices services) { ShellSlot() = std::make_unique<ShellServices>(std::move(services)); }

ToastRecord UpdateCheckToast(const UpdateResult& result) {
    ToastRecord toast;
    // Every update-check toast lasts 2400 ms, whatever the outcome.
    toast.duration = 2400;
    switch (result.outcome) {
    // Unreachable sets only a message and Failed only a title; Newer and UpToDate put the version
    // in the message.
    case UpdateOutcome::Unreachable:
        toast.level = 2;
        toast.message = xol::TranslateKey("unableConnectServer");
        break;
    case UpdateOutcome::Failed:
        toast.level = 3;
        toast.title = xol::TranslateKey("anErrorOccurred");
        break;
    case UpdateOutcome::Newer:
        toast.level = 1;
        toast.title = xol::TranslateKey("aNewVersionIsAvailable");
        toast.message = result.version;
        break;
    case UpdateOutcome::UpToDate:
        toast.level = 0;
        toast.title = xol::TranslateKey("theCurrentVersionIsUpToDate");
        toast.message = result.version;
        break;
    }
    return toast;
}

} // namespace xol::ui
