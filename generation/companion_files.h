// The companion files a group's options ask for (library/group_options.h), written below the
// generation's base folder after its last output has run, from the outputs that were really
// written (companion_texts.h says which output goes where), and the SVG source cleaned
// (svg_copy.h) when it rendered. Runs on the worker that ran the last output; plain file
// writes, no UI.
#pragma once

#include "generation/companion_texts.h"
#include "library/group_options.h"

#include <string>
#include <vector>

namespace xol {

struct CompanionRequest {
    std::u16string baseFolder;          // ends with '/'
    GroupOptions options;               // the app's identifier already in place of its placeholder
    std::string appName;                // resolved (app_identity.h)
    std::vector<WrittenOutput> written; // in item order
    std::u16string sourcePath;          // copied for svgCopy when it is an SVG file that rendered
    bool sourceRendered = false;        // the outputs were drawn from the SVG itself (not a stand-in icon)
};

struct CompanionResult {
    std::vector<std::u16string> files;  // every companion file written (full paths), the SVG copy included
    std::vector<std::u16string> failed; // "path: reason" of those that could not be written
    std::string headSnippet;            // the HTML head lines (htmlHead), also written as head.html
    std::vector<std::string> notes;     // what the user should know: keys kept from a manifest already there
    std::vector<std::string> warnings;  // a copy left out or changed: an SVG that could not be read, or not square
};

// Whether the options ask for anything at all.
[[nodiscard]] bool WantsCompanions(const GroupOptions& options);

[[nodiscard]] CompanionResult WriteCompanionFiles(const CompanionRequest& request);

// File names below the base folder.
inline constexpr std::u16string_view kWebManifestName = u"site.webmanifest";
inline constexpr std::u16string_view kHeadSnippetName = u"head.html";
inline constexpr std::u16string_view kBrowserConfigName = u"browserconfig.xml";
inline constexpr std::u16string_view kIosContentsName = u"Contents.json";
inline constexpr std::u16string_view kAdaptiveFolderName = u"mipmap-anydpi-v26";

} // namespace xol
