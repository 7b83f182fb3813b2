// UTF-16 paths of the records turned into the UTF-8 names the file system and libraries take,
// and the libraries' UTF-8 texts turned back into the records' UTF-16 messages.
#pragma once

#include <optional>
#include <string>

namespace xol::engine {

// Nullopt for text that is not valid UTF-16 (an unpaired surrogate) or holds a NUL.
[[nodiscard]] std::optional<std::string> PathToUtf8(const std::u16string& path);

// Invalid sequences are replaced, so any library text can be shown.
[[nodiscard]] std::u16string TextToUtf16(const std::string& text);

} // namespace xol::engine
