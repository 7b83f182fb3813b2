// Which source an output is made from. A template names a slot ("source" option) or leaves it to the
// size: an output whose larger side is at most the small-source threshold (the template's, else the
// set's) takes the `small` source. A slot the set does not have falls back to the main source; for
// `tinted` and `monochrome` the engine then makes the grey or monochrome version of it.
#pragma once

#include "generation/generation_item.h"
#include "generation/source_set.h"

#include <cstdint>
#include <string>

namespace xol {

struct SlotChoice {
    SourceSlot wanted = SourceSlot::Main; // what the template asks for (small by its size)
    SourceSlot used = SourceSlot::Main;   // the source it is made from
    std::uint8_t tone = 0;                // EngineTone of a version made from the main source
    [[nodiscard]] bool FellBack() const { return used != wanted; }
    bool operator==(const SlotChoice&) const = default;
};

// The side that decides whether an output is small: the larger side of its picture, for an ICO
// file its largest chosen frame, for an ICNS file its largest element.
[[nodiscard]] std::uint16_t DecidingSide(const GenerationItem& item);
// The threshold of an item: its own, else the set's.
[[nodiscard]] std::uint16_t SmallThresholdOf(const GenerationItem& item, std::uint16_t setThreshold);

[[nodiscard]] SlotChoice ChooseSlot(const GenerationItem& item, std::uint16_t setThreshold, const SourceSet& sources);

// "small", "monochrome (grey/alpha version of main)", … for plans and logs.
[[nodiscard]] std::string SlotChoiceText(const SlotChoice& choice);

} // namespace xol
