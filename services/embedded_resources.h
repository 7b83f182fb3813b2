// The resource files compiled into the program (resources/: the language list "lng", one
// dictionary per language code, the style dictionaries "S0"/"S1"), looked up by name.
// The table is generated at build time by cmake/embed_files.cmake.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace xol {

struct EmbeddedResource {
    std::string_view name; // the file name without extension
    std::string_view data; // the file's bytes (UTF-8 JSON)
};

[[nodiscard]] std::span<const EmbeddedResource> EmbeddedResources();
[[nodiscard]] std::optional<std::string_view> FindEmbeddedResource(std::string_view name);

} // namespace xol
