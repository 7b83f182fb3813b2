// What the shell asks of the services below it (language list, settings, export and import,
// update check, generation test set, the logo), as replaceable functions handed to the main
// window. SessionBindings are the stand-ins; ProgramBindings (ui/app/service_binding.h)
// binds the program's services over them; tests pass their own.
#pragma once

#include "core/translator.h"
#include "core/user_message.h"
#include "ui/shell/placement.h"
#include "ui/platform/ui_platform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace xol::ui {

struct ShellServices {
    // What the window and everything in it show their texts with (the context's translations).
    std::shared_ptr<const xol::Translator> texts;
    // The language list (code → display name).
    std::function<std::vector<DictionaryEntry>()> languageList;
    // The stored language ("lng", created with "en-US" when missing).
    std::function<std::string()> currentLanguage;
    // Applies and stores a language; false when refused (unknown code, not 5 characters).
    std::function<bool(const std::string& code)> setLanguage;
    // Known languages, for the services' check of a code.
    std::function<void(const std::vector<std::string>& codes)> setKnownLanguages;
    // Loads the style dictionary of that name ("S0", "S1") into the services; false when unknown.
    // The choice lasts for the session (it is not stored).
    std::function<bool(const std::string& name)> setStyle;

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

    // Starts the update check off the UI thread; its outcome is handed to `report` on the UI
    // thread (the window shows it as a toast).
    std::function<void(std::function<void(const xol::UserMessage&)> report)> checkUpdate;
    // false when the generation job is missing.
    std::function<bool()> runTestSet;
    // Encoded picture bytes of the program's logo (PNG), empty when unavailable.
    std::function<std::vector<std::uint8_t>(int side)> logoPng;
    // The web-service base address (ends in "/").
    std::function<std::string()> webServiceBase;
    std::function<std::string()> webSiteHost;
};

// Every member set to a stand-in: the window still starts, remembers its language and placement
// for the session (in state the bindings own), and refuses what it cannot do.
[[nodiscard]] ShellServices SessionBindings();

} // namespace xol::ui
