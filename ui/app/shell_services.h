// What the shell asks of the services below it (language list, settings, export and import,
// update check, generation test set, the logo), as replaceable functions. DefaultShellServices
// binds whatever services the program has; tests and front ends may set their own.
#pragma once

#include "ui/shell/placement.h"
#include "ui/platform/ui_platform.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace xol::ui {

enum class UpdateOutcome : std::uint8_t { Unreachable, Failed, Newer, UpToDate };
struct UpdateResult {
    UpdateOutcome outcome = UpdateOutcome::Unreachable;
    std::u16string version; // the published version
};

struct ShellServices {
    // The language list (code → display name).
    std::function<std::vector<DictionaryEntry>()> languageList;
    // The stored language ("lng", created with "en-US" when missing).
    std::function<std::string()> currentLanguage;
    // Applies and stores a language; false when refused (unknown code, not 5 characters).
    std::function<bool(const std::string& code)> setLanguage;
    // Known languages, for the services' check of a code.
    std::function<void(const std::vector<std::string>& codes)> setKnownLanguages;

    // "winPos"/"winSize", created with their defaults when missing.
    std::function<WindowRect()> loadPlacement;
    // Stores both values and restarts the store's save timer.
    std::function<void(const WindowRect&)> savePlacement;
    // Restarts the store's save timer only.
    std::function<void()> touchSettings;

    // false when the export and import job is missing.
    std::function<bool()> exchangeAvailable;
    // Run after the shell's picker chose the file; each shows its own progress page.
    std::function<void(const std::u16string& file)> exportAll;
    std::function<void(const std::vector<std::string>& groupIds, const std::u16string& file)> exportSelection;
    std::function<void(const std::u16string& file)> importFile;

    // Blocking; the shell runs it on a detached thread.
    std::function<UpdateResult()> checkUpdate;
    // false when the generation job is missing.
    std::function<bool()> runTestSet;
    // Encoded picture bytes of the program's logo (PNG), empty when unavailable.
    std::function<std::vector<std::uint8_t>(int side)> logoPng;
    // The web-service base address (ends in "/").
    std::function<std::string()> webServiceBase;
    std::function<std::string()> webSiteHost;
};

// The bindings of the running program; every member is set (fallbacks where a service is
// missing). Built once on first use, replaceable for tests.
ShellServices& Shell();
void SetShell(ShellServices services);
[[nodiscard]] ShellServices DefaultShellServices();

// The toast that reports an update check.
struct ToastRecord;
[[nodiscard]] ToastRecord UpdateCheckToast(const UpdateResult& result);

} // namespace xol::ui
