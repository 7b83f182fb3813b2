// The value types the settings store holds, their type tags, and the compile-time check that
// refuses any other type. std::monostate is the empty value an unknown tag leaves behind.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace xol {

using Int2 = std::array<std::int32_t, 2>;
using Uint8x2 = std::array<std::uint8_t, 2>;
using Uint16x2 = std::array<std::uint16_t, 2>;

using StoreValue = std::variant<std::monostate, bool, std::string, std::u16string, std::int32_t, std::uint8_t,
                                std::uint16_t, std::uint32_t, float, double, Int2, Uint8x2, Uint16x2>;

template <class T>
concept StoreValueType =
    std::same_as<T, bool> || std::same_as<T, std::string> || std::same_as<T, std::u16string> ||
    std::same_as<T, std::int32_t> || std::same_as<T, std::uint8_t> || std::same_as<T, std::uint16_t> ||
    std::same_as<T, std::uint32_t> || std::same_as<T, float> || std::same_as<T, double> || std::same_as<T, Int2> ||
    std::same_as<T, Uint8x2> || std::same_as<T, Uint16x2>;

// The tag written for a value ("bool", "wstring", "int2", ...); empty for std::monostate.
[[nodiscard]] std::string_view TypeTag(const StoreValue& value);

} // namespace xol
