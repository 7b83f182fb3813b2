// The plan of a generation: every output of every set (a set per source in a run of several
// sources), with its file path, the source slot it takes and the file it is made from, and the
// folders the outputs need. The job runs it; `generate --dry-run` prints it and writes nothing;
// `verify` checks a folder against it. Plain values, no file is touched; paths are the file
// system's bytes.
#pragma once

#include "generation/generation_item.h"
#include "generation/slot_choice.h"
#include "generation/source_set.h"
#include "generation/template_source.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace xol {

struct PlannedSet {
    SourceSet sources;
    std::filesystem::path base; // where its outputs go: "{output folder}/{set folder}/{group}"
};

struct PlannedOutput {
    std::size_t set = 0;  // in GenerationPlan::sets
    std::size_t item = 0; // in GenerationPlan::items
    std::filesystem::path path; // empty when the item's names cannot be used as file names
    SlotChoice slot;
    std::filesystem::path sourcePath; // the file it is made from
    // An ICO or ICNS file made from the main source while a small one is given: its frames up to
    // this side come from the small source (0: none).
    std::uint16_t smallFramesUpTo = 0;
};

// A slot some template asked for by name that a set does not have: its outputs fall back to the
// main source (tone: the version the engine makes of it, for tinted and monochrome).
struct SlotFallback {
    SourceSlot wanted = SourceSlot::Main;
    std::uint8_t tone = 0;
    std::uint32_t outputs = 0; // how many outputs, over every set
    std::uint32_t sets = 0;    // in how many sets
};

struct GenerationPlan {
    std::vector<PlannedSet> sets;
    std::vector<GenerationItem> items;
    GroupOptions groupOptions;
    std::vector<PlannedOutput> outputs; // set by set, items in order
    std::set<std::filesystem::path> folders; // every folder an output is written into
    std::vector<SlotFallback> fallbacks;
    std::uint32_t skipped = 0; // outputs not planned: their template is skipped without its own source
};

// Why a plan cannot be made.
struct PlanRefusal {
    std::u16string detail;
};

// Plans `list` for each of `sets` below `outputFolder`; a set's folder goes between the output
// folder and the group's folder. Refused when a set folder or the group name cannot be a folder name.
[[nodiscard]] std::optional<GenerationPlan> PlanGeneration(TemplateList list, std::vector<SourceSet> sets,
                                                           const std::filesystem::path& outputFolder, PlanRefusal& refusal);

// The outputs of one set, in item order.
[[nodiscard]] std::vector<std::size_t> OutputsOfSet(const GenerationPlan& plan, std::size_t set);

} // namespace xol
