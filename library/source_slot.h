// Source slots: a set is made from a main source and optional named ones (a simpler picture for
// small sizes, dark, tinted and monochrome variants, the two Android adaptive layers). A template
// says which it takes (template option "source"); the names are those of set files, flags and JSON.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace xol {

enum class SourceSlot : std::uint8_t { Main, Small, Dark, Tinted, Monochrome, Foreground, Background };
inline constexpr std::size_t kSourceSlotCount = 7;

// "main", "small", "dark", "tinted", "monochrome", "foreground", "background", in enumeration order.
inline constexpr std::array<std::string_view, kSourceSlotCount> kSourceSlotNames{
    "main", "small", "dark", "tinted", "monochrome", "foreground", "background"};

// The optional slots, in the order front ends list them.
inline constexpr std::array<SourceSlot, kSourceSlotCount - 1> kOptionalSourceSlots{
    SourceSlot::Small, SourceSlot::Dark, SourceSlot::Tinted, SourceSlot::Monochrome, SourceSlot::Foreground,
    SourceSlot::Background};

// The largest side (pixels) of an output made from the `small` source when none is set.
inline constexpr std::uint16_t kDefaultSmallThreshold = 32;

[[nodiscard]] constexpr std::string_view SourceSlotName(SourceSlot slot) {
    return kSourceSlotNames[static_cast<std::size_t>(slot)];
}

// Exact names (lower case); nullopt for anything else.
[[nodiscard]] constexpr std::optional<SourceSlot> SourceSlotFromName(std::string_view name) {
    for (std::size_t i = 0; i < kSourceSlotNames.size(); ++i)
        if (kSourceSlotNames[i] == name) return static_cast<SourceSlot>(i);
    return std::nullopt;
}

} // namespace xol
