/*
 * Finds an embedded resource by exact name in a linear scan; the first match wins.
 */
#include "services/embedded_resources.h"

namespace xol {

std::optional<std::string_view> FindEmbeddedResource(std::string_view name) {
    for (const auto& resource : EmbeddedResources())
        if (resource.name == name) return resource.data;
    return std::nullopt;
}

} // namespace xol
