// UTF-16 paths of the records turned into the UTF-8 names the file system and libraries take.
#pragma once

#include <optional>
#include <string>

namespace xol::engine {

// Nullopt for text that is not valid UTF-16 (an unpaired surrogate) or holds a NUL.
[[nodiscard]] std::optional<std::string> PathToUtf8(const std::u16string& path);

} // namespace xol::engine
