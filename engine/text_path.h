// UTF-16 paths of the records turned into the file system's bytes and back, without loss (each
// byte that is not UTF-8 travels as U+DC80 + byte: core/path_text.h), and the libraries' UTF-8
// texts turned into the records' UTF-16 messages.
#pragma once

#include <optional>
#include <string>

namespace xol::engine {

// The bytes of a record's path; nullopt for text no path gives (a NUL, a lone surrogate outside
// U+DC80–U+DCFF).
[[nodiscard]] std::optional<std::string> PathToUtf8(const std::u16string& path);
// A path's bytes as a record holds them.
[[nodiscard]] std::u16string PathToUtf16(const std::string& bytes);

// Invalid sequences are replaced, so any library text can be shown.
[[nodiscard]] std::u16string TextToUtf16(const std::string& text);

} // namespace xol::engine
