// The optional sources of the desktop's set (small, dark, tinted, monochrome, foreground,
// background) beside the drop zone's main source: which file each slot holds, its kind and size
// as its header tells, the label the "More sources" row shows, and the sets a generation takes.
// Plain C++; the row widget (ui/drop/more_sources_row.h) only binds it.
#pragma once

#include "core/translator.h"
#include "generation/source_set.h"
#include "library/source_slot.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace xol::ui {

struct OptionalSource {
    std::u16string path;               // empty: not given
    std::string kind;                  // "SVG", "PNG", …
    std::uint32_t width = 0, height = 0; // 0: the header does not tell (an SVG)
};

class MoreSources {
public:
    // Gives `slot` the file at `path`; false (nothing changes) when it is no picture the engine
    // reads, by its header or, for SVG, by its name. The main slot is the drop zone's.
    bool Set(SourceSlot slot, const std::u16string& path);
    void Clear(SourceSlot slot);
    void ClearAll();

    [[nodiscard]] const OptionalSource& Of(SourceSlot slot) const { return slots_[static_cast<std::size_t>(slot)]; }
    [[nodiscard]] bool Has(SourceSlot slot) const { return !Of(slot).path.empty(); }
    [[nodiscard]] std::size_t Count() const;

    // "Dark" when empty, "Dark · PNG 1024×1024" or "Dark · SVG" when given (the slot's name in
    // the language of `texts`).
    [[nodiscard]] std::u16string Label(SourceSlot slot, const xol::Translator& texts) const;
    // The file name and its folder, for a tooltip; empty when not given.
    [[nodiscard]] std::u16string Detail(SourceSlot slot) const;

    // The one set a generation makes: `main` with every optional source given (their texts as
    // the file system's bytes again, core/path_text.h).
    [[nodiscard]] std::vector<SourceSet> Sets(const std::filesystem::path& main) const;

private:
    std::array<OptionalSource, kSourceSlotCount> slots_;
};

// The message key of a slot's name ("sourceSlotSmall", …).
[[nodiscard]] std::string SlotLabelKey(SourceSlot slot);

} // namespace xol::ui
