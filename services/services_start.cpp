/*
 * Start-up steps that create or fetch services through the shared service table and the registered
 * settings, then start each service's first work.
 */
#include "services/services_start.h"

#include "core/monitors.h"
#include "core/service_table.h"
#include "services/settings_access.h"
#include "services/statistics.h"
#include "services/store_settings.h"
#include "services/translations.h"

#include <thread>

namespace xol {

void StartTranslations() {
    auto& table = Services();
    if (!table.translations) table.translations = std::make_shared<Translations>();
    table.translations->LoadLanguageList();
    Translations::RegisterAsTranslator(table.translations);
}

void StartStatistics() {
    // When no settings are registered yet, RegisterStoreSettings is called before the client is
    // fetched or created.
    if (!CurrentSettings()) RegisterStoreSettings();
    auto statistics = StatisticsClient();
    if (!statistics) statistics = CreateStatistics();
    (void)statistics->EstablishInstallationId();
    statistics->Start(Monitors());
}

void StartReportOfEarlierGenerations() {
    auto statistics = StatisticsClient();
    if (!statistics) return;
    // The lambda holds its own shared_ptr, which keeps the client alive for the detached thread.
    // The catch stops an escaping exception from terminating the program.
    std::thread([statistics] {
        try {
            statistics->ReportEarlierGenerations();
        } catch (...) {
            // statistics never disturb the program
        }
    }).detach();
}

} // namespace xol
