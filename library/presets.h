// The built-in presets: one set file per platform (library/icon_set.h), compiled into the
// program from resources/presets/ so the desktop program and the command line both have them.
// A preset is only data: its sizes, names, options and companion files, and in its "comment"
// where they come from.
#pragma once

#include "library/icon_set.h"

#include <optional>
#include <span>
#include <string_view>

namespace xol {

struct PresetResource {
    std::string_view key;  // the file name without extension: "web", "ios", …
    std::string_view text; // the set file (UTF-8 JSON)
};

// Every preset in the order the lists show them (web, pwa-splash, ios, android, macos,
// windows, linux). The table is generated at build time by cmake/embed_files.cmake.
[[nodiscard]] std::span<const PresetResource> PresetResources();

// The preset's set file parsed; `error` is set for an unknown key (naming the keys).
[[nodiscard]] IconSet LoadPreset(std::string_view key);
// The keys, comma-separated, for messages and help ("web, pwa-splash, …").
[[nodiscard]] std::string PresetKeys();

} // namespace xol
