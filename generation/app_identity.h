// The app's identity as one generation resolves it from the group's options: its name (the
// group's name by default; for a set file or a preset, the source's file name) and its
// identifier (the name cleaned), and the template names and SVG copy that hold the identifier's
// placeholder (kAppIdPlaceholder) with it put in place. Pure functions; GenerationJob calls them.
#pragma once

#include "generation/template_source.h"

#include <optional>
#include <string>

namespace xol {

struct AppIdentity {
    std::string name; // never empty
    std::string id;   // never empty; a file name part
};

[[nodiscard]] AppIdentity ResolveAppIdentity(const GroupOptions& options, const std::optional<std::u16string>& groupName,
                                             const std::u16string& sourcePath);

// A name as an identifier and file name: ASCII letters, digits, '_', '-' and inner dots kept,
// spaces as '-', the rest dropped ("Demo App" → "Demo-App"); "app" when nothing is left.
[[nodiscard]] std::string IdentifierFromName(std::string_view name);

// Puts `appId` in place of the placeholder in every item name and in the SVG copy's path.
void PutAppId(TemplateList& list, const std::string& appId);

} // namespace xol
