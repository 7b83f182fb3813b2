// The sources one set is generated from: its main source and the optional slots given (a simpler
// picture for small sizes, dark, tinted, monochrome, the adaptive layers), and, in a run of several
// sources, the folder below the output folder that the set goes to. Paths are the file system's bytes.
#pragma once

#include "library/source_slot.h"

#include <array>
#include <filesystem>
#include <vector>

namespace xol {

struct SourceSet {
    std::filesystem::path folder; // below the output folder ("logo" for logo.svg in a run of several); empty: none
    std::array<std::filesystem::path, kSourceSlotCount> paths; // by SourceSlot; empty: not given

    [[nodiscard]] const std::filesystem::path& Main() const { return paths[static_cast<std::size_t>(SourceSlot::Main)]; }
    [[nodiscard]] const std::filesystem::path& Path(SourceSlot slot) const { return paths[static_cast<std::size_t>(slot)]; }
    [[nodiscard]] bool Has(SourceSlot slot) const { return !Path(slot).empty(); }
    void Set(SourceSlot slot, std::filesystem::path path) { paths[static_cast<std::size_t>(slot)] = std::move(path); }
};

// A set of one main source and no optional one.
[[nodiscard]] inline SourceSet MainOnly(std::filesystem::path main) {
    SourceSet set;
    set.Set(SourceSlot::Main, std::move(main));
    return set;
}

} // namespace xol
