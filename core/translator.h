// The hook through which modules below the services translate a message key.
// The translations service registers itself at start; until then a key translates to itself.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace xol {

using TranslatorFn = std::function<std::u16string(std::string_view key)>;

void RegisterTranslator(TranslatorFn translator);
// The text of `key` in the current language (the key itself, as UTF-16, when none is registered).
[[nodiscard]] std::u16string TranslateKey(std::string_view key);

// A message text with every {0} and {1} filled in with counts ("{0} of {1} images generated.").
[[nodiscard]] std::u16string FillCounts(std::u16string text, std::uint64_t first, std::uint64_t second = 0);

} // namespace xol
