/*
 * Resolves the service addresses in three layers. It starts from compiled defaults, applies
 * settings read without storing, then applies environment variables. Last, it makes sure the base
 * address ends in a slash.
 */
#include "services/service_config.h"

#include "core/constants.h"
#include "services/settings_catalogue.h"

#include <cstdlib>
#include <optional>

namespace xol {
namespace {

std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, so it never blanks a default.
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

} // namespace

ServiceConfig ResolveServiceConfig(SettingsAccess* settings) {
    ServiceConfig config;
    config.webServiceBase = std::string(kWebServiceBaseUrl);
    config.analyticsUrl = std::string(kAnalyticsUrl);
    // Each setting falls back to the value already in config, so a missing or wrongly typed key
    // leaves the default in place.
    if (settings) {
        config.webServiceBase = settings->GetString(settings::kWebServiceBase.key, config.webServiceBase, false);
        config.analyticsUrl = settings->GetString(settings::kAnalyticsUrl.key, config.analyticsUrl, false);
        config.caBundle = settings->GetString(settings::kCaBundle.key, config.caBundle, false);
        // Statistics stay on when the key is absent.
        config.statisticsEnabled = settings->GetBool(settings::kStatistics.key, true, false);
    }
    if (auto value = Environment("XOLDUDI_WEB_BASE")) config.webServiceBase = std::move(*value);
    if (auto value = Environment("XOLDUDI_ANALYTICS_URL")) config.analyticsUrl = std::move(*value);
    if (auto value = Environment("XOLDUDI_CA_BUNDLE")) config.caBundle = std::move(*value);
    // Only the exact value "1" switches statistics off; any other value leaves the earlier choice.
    if (const auto value = Environment("XOLDUDI_NO_STATS"); value && *value == "1") config.statisticsEnabled = false;
    if (!config.webServiceBase.empty() && config.webServiceBase.back() != '/') config.webServiceBase += '/';
    return config;
}

} // namespace xol
