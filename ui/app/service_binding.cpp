/*
 * Builds the shell's service bindings from an application context. It starts from SessionBindings
 * and replaces the language, style, placement, update check, test set, logo, export and import
 * entries with lambdas over the context's settings, translations and job runner and the two jobs
 * passed in. The lambdas capture shared pointers by value, so these services live at least as long
 * as the returned bindings. Either job may be null, and its entries then answer false or do
 * nothing.
 */
#include "ui/app/service_binding.h"

#include "core/text.h"
#include "generation/app_icon.h"
#include "generation/generation_job.h"
#include "services/service_config.h"
#include "services/settings_access.h"
#include "services/settings_catalogue.h"
#include "services/translations.h"
#include "services/update_check.h"
#include "library/exchange_job.h"

namespace xol::ui {

ShellServices ProgramBindings(xol::AppContext& context, std::shared_ptr<xol::GenerationJob> generation,
                              std::shared_ptr<xol::ExchangeJob> exchange) {
    ShellServices s = SessionBindings();
    // The lambdas below dereference settings and translations, so the context must have both.
    const auto settings = context.settings;
    const auto translations = context.translations;
    s.texts = translations;
    s.languageList = [] {
        // The list is rebuilt on every call, with each language code converted from UTF-8.
        std::vector<DictionaryEntry> entries;
        for (const auto& language : xol::Translations::LanguageList())
            entries.push_back({xol::FromUtf8(language.code), language.displayName});
        return entries;
    };
    s.currentLanguage = [settings] { return xol::ToUtf8(xol::ReadLanguage(*settings)); };
    s.setLanguage = [translations](const std::string& code) {
        // Choosing the language already in use returns true without loading it again.
        if (translations->CurrentLanguageCode() == code) return true;
        return translations->SetLanguage(xol::FromUtf8(code));
    };
    s.setKnownLanguages = [translations](const std::vector<std::string>& codes) { translations->SetKnownLanguageCodes(codes); };
    s.setStyle = [translations](const std::string& name) { return translations->LoadStyle(name); };

    s.loadPlacement = [settings] {
        const xol::WindowPlacement p = xol::ReadWindowPlacement(*settings);
        // Position elements 0 and 1 become x and y, and size elements 0 and 1 become width and
        // height.
        return WindowRect{p.position[0], p.position[1], p.size[0], p.size[1]};
    };
    s.savePlacement = [settings](const WindowRect& r) { xol::StoreWindowPlacement(*settings, r.x, r.y, r.width, r.height); };
    s.touchSettings = [settings] { xol::WindowSizeQueried(*settings); };

    // the services check as a background job; the outcome comes back on the UI thread
    s.checkUpdate = [settings, jobs = context.jobs.get()](std::function<void(const xol::UserMessage&)> report) {
        (void)xol::StartUpdateCheck(*jobs, xol::ResolveServiceConfig(settings.get()),
                                    [report = std::move(report)](const xol::UpdateCheckResult& result) {
                                        // The result is turned into a message only when a report
                                        // callback was given.
                                        if (report) report(xol::UpdateOutcomeMessage(result));
                                    });
    };
    // Returns false only when there is no generation job; true covers both a started test set and
    // one the job refused.
    s.runTestSet = [generation] {
        if (!generation) return false;
        (void)generation->StartTestSet(); // refusals (no source, a job running) report themselves
        return true;
    };
    s.logoPng = [](int side) {
        // A side larger than 48 asks for the large icon: 32 gets the small one, 64 the large one;
        // a null result gives an empty byte vector.
        const auto png = xol::ApplicationIconPng(side > 48);
        return png ? std::vector<std::uint8_t>(png->begin(), png->end()) : std::vector<std::uint8_t>{};
    };
    // The job is captured when the bindings are built, so a job created later is not seen here.
    s.exchangeAvailable = [exchange] { return exchange != nullptr; };
    s.exportAll = [exchange](const std::u16string& file) {
        if (exchange) (void)exchange->Export(file, {}, true);
    };
    s.exportSelection = [exchange](const std::vector<std::string>& ids, const std::u16string& file) {
        if (exchange) (void)exchange->Export(file, ids, false);
    };
    s.importFile = [exchange](const std::u16string& file) {
        if (exchange) (void)exchange->Import(file);
    };
    // The configuration is resolved on every call, so a changed setting takes effect at once.
    s.webServiceBase = [settings] { return xol::ResolveServiceConfig(settings.get()).webServiceBase; };
    return s;
}

} // namespace xol::ui
