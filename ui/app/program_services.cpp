/*
 * Fills the global service table in dependency order, creating each slot only when it is empty, so
 * a repeated call keeps existing services. First come translations (registered as the translator,
 * with style "S0" loaded), then the settings store when a settings path exists. The generation job
 * follows, then the library database when a database path exists. Last comes the export job, which
 * is made only once a database exists. StartStatistics runs separately and does nothing when no
 * statistics object can be created.
 */
#include "ui/app/program_services.h"

#include "core/monitors.h"
#include "core/paths.h"
#include "core/service_table.h"
#include "services/settings_access.h"
#include "services/statistics.h"
#include "services/translations.h"
#include "generation/process.h"
#include "ui/app/job_binding.h"
#include "library/library_database.h"
#include "library/save_load.h"
#include "library/store.h"
#include "services/store_settings.h"

namespace xol::ui {

void CreateProgramServices(const std::shared_ptr<UiPlatform>& platform) {
    auto& table = xol::Services();
    if (!table.translations) {
        table.translations = std::make_shared<Translations>();
        Translations::RegisterAsTranslator(table.translations);
        table.translations->LoadStyle("S0");
    }
    // Without a settings path there is no store; the database passphrase below is then read from a
    // null options pointer.
    if (!table.options && !xol::DataPaths().settingsPath.empty()) {
        table.options = std::make_shared<::store>(xol::DataPaths().settingsPath);
        xol::RegisterStoreSettings();
    }
    if (!table.generation) table.generation = std::make_shared<process_>(ShellGenerationBindings(platform));
    if (!table.database && !xol::DataPaths().databasePath.empty()) {
        table.database = std::make_shared<LibraryDatabase>(xol::DataPaths().databasePath,
                                                           xol::LibraryPassphrase(table.options.get()));
        // Creating the schema does not stop the start, so the database slot stays filled even
        // after a failure.
        table.database->createSchema(); // a failure is logged; later uses fail softly
    }
    // The export job needs the database, so it is created only after the database.
    if (!table.exchange && table.database)
        table.exchange = std::make_shared<saveLoad>(table.database, ShellExchangeHost(platform));
}

void StartStatistics() {
    const auto statistics = xol::CreateStatistics();
    // CreateStatistics may return null; then neither the identifier nor the start event is
    // produced.
    if (!statistics) return;
    statistics->EstablishInstallationId();
    statistics->Start(xol::Monitors());
}

} // namespace xol::ui
