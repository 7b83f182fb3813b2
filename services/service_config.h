// Where the services talk to: the web-service base address, the analytics address, an extra
// certificate bundle and the statistics switch. Defaults are compiled in; settings override
// them, and the environment (XOLDUDI_WEB_BASE, XOLDUDI_ANALYTICS_URL, XOLDUDI_CA_BUNDLE,
// XOLDUDI_NO_STATS=1) overrides both.
#pragma once

#include "services/settings_access.h"

#include <string>

namespace xol {

struct ServiceConfig {
    std::string webServiceBase; // ends in "/"
    std::string analyticsUrl;
    std::string caBundle;       // empty: the system trust store alone
    bool statisticsEnabled = true;
};

// settings may be null (the store is absent).
[[nodiscard]] ServiceConfig ResolveServiceConfig(SettingsAccess* settings);

} // namespace xol
