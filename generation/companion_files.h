// The companion files a group's options ask for (library/group_options.h), written below the
// generation's base folder after its last output has run, from the outputs that were really
// written (companion_texts.h says which output goes where), and the SVG source cleaned
// (svg_copy.h) when it rendered. Runs on the worker that ran the last output; no UI. Each file
// is written whole (core/atomic_file.h) in a folder made below the output folder without
// following a link out of it (core/folders.h).
#pragma once

#include "core/atomic_file.h"
#include "generation/companion_texts.h"
#include "library/group_options.h"

#include <filesystem>
#include <string>
#include <vector>

namespace xol {

struct CompanionRequest {
    std::filesystem::path outputFolder; // the folder the run writes into; nothing is written outside it
    std::filesystem::path baseFolder;   // where the companion files go: the output folder or below
    GroupOptions options;               // the app's identifier already in place of its placeholder
    std::string appName;                // resolved (app_identity.h)
    std::vector<WrittenOutput> written; // in item order
    std::filesystem::path sourcePath;   // copied for svgCopy when it is an SVG file that rendered
    bool sourceRendered = false;        // the outputs were drawn from the SVG itself (not a stand-in icon)
    WriteCall write;                    // stands in for ::write in tests (a full disk); none: the disk
};

struct CompanionResult {
    std::vector<std::filesystem::path> files; // every companion file written, the SVG copy included
    std::vector<std::u16string> failed;       // "path: reason" of those that could not be written
    std::string headSnippet;                  // the HTML head lines (htmlHead), also written as head.html
    std::vector<std::filesystem::path> createdFolders; // folders made for them, parents first
    std::vector<std::string> notes;     // what the user should know: keys kept from a manifest already there
    std::vector<std::string> warnings;  // a copy left out or changed: an SVG that could not be read, or not square
};

// The largest SVG source copied beside the outputs (the engine reads no larger one).
inline constexpr std::uintmax_t kSvgCopyLimit = 64u << 20;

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
