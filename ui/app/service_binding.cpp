#include "ui/app/service_binding.h"

#include "core/service_table.h"
#include "core/text.h"
#include "generation/app_icon.h"
#include "generation/process.h"
#include "services/service_config.h"
#include "services/settings_access.h"
#include "services/settings_catalogue.h"
#include "services/translations.h"
#include "services/update_check.h"
#include "library/save_load.h"

namespace xol::ui {

ShellServices ProgramBindings() {
    ShellServices s = SessionBindings();
    s.languageList = [] {
        std::vector<DictionaryEntry> entries;
        for (const auto& language : Translations::LanguageList())
            entries.push_back({xol::FromUtf8(language.code), language.displayName});
        return entries;
    };
    const auto fallbackLanguage = s.currentLanguage;
    s.currentLanguage = [fallbackLanguage] {
        if (auto settings = xol::CurrentSettings()) return xol::ToUtf8(xol::ReadLanguage(*settings));
        return fallbackLanguage();
    };
    const auto fallbackSet = s.setLanguage;
    s.setLanguage = [fallbackSet](const std::string& code) {
        const auto translations = xol::Services().translations;
        if (!translations) return fallbackSet(code);
        if (translations->CurrentLanguageCode() == code) return true;
        return translations->SetLanguage(xol::FromUtf8(code));
    };
    s.setKnownLanguages = [](const std::vector<std::string>& codes) {
        if (const auto translations = xol::Services().translations) translations->SetKnownLanguageCodes(codes);
    };

    const auto fallbackLoad = s.loadPlacement;
    s.loadPlacement = [fallbackLoad] {
        const auto settings = xol::CurrentSettings();
        if (!settings) return fallbackLoad();
        const xol::WindowPlacement p = xol::ReadWindowPlacement(*settings);
        return WindowRect{p.position[0], p.position[1], p.size[0], p.size[1]};
    };
    const auto fallbackSave = s.savePlacement;
    s.savePlacement = [fallbackSave](const WindowRect& r) {
        const auto settings = xol::CurrentSettings();
        if (!settings) return fallbackSave(r);
        xol::StoreWindowPlacement(*settings, r.x, r.y, r.width, r.height);
    };
    s.touchSettings = [] {
        if (const auto settings = xol::CurrentSettings()) xol::WindowSizeQueried(*settings);
    };

    // the services check and report (the one mapping of outcomes to toasts)
    s.checkUpdate = [] { xol::StartUpdateCheck(); };
    s.runTestSet = [] {
        const auto job = xol::Services().generation;
        if (!job) return false;
        (void)job->StartTestSet(); // refusals (no source, a job running) report themselves
        return true;
    };
    s.logoPng = [](int side) {
        const auto png = xol::ApplicationIconPng(side > 48);
        return png ? std::vector<std::uint8_t>(png->begin(), png->end()) : std::vector<std::uint8_t>{};
    };
    s.exchangeAvailable = [] { return xol::Services().exchange != nullptr; };
    s.exportAll = [](const std::u16string& file) {
        if (const auto job = xol::Services().exchange) (void)job->Export(file, {}, true);
    };
    s.exportSelection = [](const std::vector<std::string>& ids, const std::u16string& file) {
        if (const auto job = xol::Services().exchange) (void)job->Export(file, ids, false);
    };
    s.importFile = [](const std::u16string& file) {
        if (const auto job = xol::Services().exchange) (void)job->Import(file);
    };
    s.webServiceBase = [] {
        const auto settings = xol::CurrentSettings();
        return xol::ResolveServiceConfig(settings.get()).webServiceBase;
    };
    return s;
}

} // namespace xol::ui
