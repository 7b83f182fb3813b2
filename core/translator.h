// What turns a message key into the text of the current language. The translations service
// (services/translations.h) is the program's: the application context owns it and front ends
// hand it to what shows text. KeysAsText answers the key itself (a window without services,
// tests). FillCounts fills the {0} and {1} a message text carries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace xol {

class Translator {
public:
    virtual ~Translator() = default;
    // The text of `key` in the current language.
    [[nodiscard]] virtual std::u16string Text(std::string_view key) const = 0;
};

class KeysAsText final : public Translator {
public:
    [[nodiscard]] std::u16string Text(std::string_view key) const override;
};

// A message text with every {0} and {1} filled in with counts ("{0} of {1} images generated.").
[[nodiscard]] std::u16string FillCounts(std::u16string text, std::uint64_t first, std::uint64_t second = 0);

} // namespace xol
