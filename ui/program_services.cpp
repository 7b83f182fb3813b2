#include "ui/program_services.h"

#include "core/monitors.h"
#include "core/paths.h"
#include "core/service_table.h"
#include "services/settings_access.h"
#include "services/statistics.h"
#include "services/translations.h"
#include "ui/store_bridge.h"
#include "ui/store_settings.h"

namespace XOL_DUDI {

void CreateProgramServices() {
    auto& table = xol::Services();
    if (!table.translations) {
        table.translations = std::make_shared<Translations>();
        Translations::RegisterAsTranslator(table.translations);
        table.translations->LoadStyle("S0");
    }
    if (!table.options && !xol::DataPaths().settingsPath.empty()) {
        table.options = store_bridge::OpenStore(xol::DataPaths().settingsPath);
        xol::RegisterSettings(std::make_shared<StoreSettings>(table.options));
    }
    // process_ (3), LibraryDatabase (4) and saveLoad (5) are created here once their modules
    // are part of the program.
}

void StartStatistics() {
    const auto statistics = xol::CreateStatistics();
    if (!statistics) return;
    statistics->EstablishInstallationId();
    statistics->Start(xol::Monitors());
}

} // namespace XOL_DUDI
