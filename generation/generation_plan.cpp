/*
 * Turns a template list and source sets into a plan without touching any file. Each set gets a
 * base folder below the output folder, with the set's own folder between them when it has one.
 * Each item then gets one planned output holding its slot, source file and path, and its folder is
 * added to the plan's folders. Templates skipped for lacking their own source are counted rather
 * than planned, and fallbacks to the main source are tallied per wanted slot. A refused folder
 * name stops the whole plan.
 */
#include "generation/generation_plan.h"

#include "core/path_text.h"
#include "generation/output_path.h"
#include "core/text.h"
#include "library/image_format.h"

#include <algorithm>

namespace xol {
namespace {

bool IsIconFile(const GenerationItem& item) {
    return item.imageFormat == static_cast<std::uint8_t>(ImageFormat::ico) ||
           item.imageFormat == static_cast<std::uint8_t>(ImageFormat::icns);
}

// lastSet holds, per fallback entry, the last set counted, starting at the largest size_t so the
// first set always counts. Sets arrive in order, so each set counts once: outputs in sets 0, 0 and
// 1 give outputs 3 and sets 2. The tone kept is the one from the first occurrence.
void CountFallback(std::vector<SlotFallback>& fallbacks, const SlotChoice& slot, std::size_t set, std::vector<std::size_t>& lastSet) {
    auto it = std::find_if(fallbacks.begin(), fallbacks.end(), [&](const SlotFallback& f) { return f.wanted == slot.wanted; });
    if (it == fallbacks.end()) {
        fallbacks.push_back({slot.wanted, slot.tone, 0, 0});
        lastSet.push_back(static_cast<std::size_t>(-1));
        it = fallbacks.end() - 1;
    }
    ++it->outputs;
    std::size_t& last = lastSet[static_cast<std::size_t>(it - fallbacks.begin())];
    if (last != set) {
        ++it->sets;
        last = set;
    }
}

} // namespace

std::optional<GenerationPlan> PlanGeneration(TemplateList list, std::vector<SourceSet> sets,
                                             const std::filesystem::path& outputFolder, PlanRefusal& refusal) {
    GenerationPlan plan;
    plan.items = std::move(list.items);
    plan.groupOptions = std::move(list.groupOptions);
    std::vector<std::size_t> fallbackSets;
    for (std::size_t s = 0; s < sets.size(); ++s) {
        std::filesystem::path folder = outputFolder;
        // A set with no folder of its own writes straight into the output folder.
        if (!sets[s].folder.empty()) {
            // the name's bytes as they are, without what a file name cannot hold
            const auto safe = SafePathComponent(PathText(sets[s].folder));
            const auto name = safe ? TextPath(*safe) : std::nullopt;
            // An empty output folder is refused here as well, since there is nothing to join the
            // set folder to.
            if (!name || outputFolder.empty()) {
                refusal.detail = u"the source name \"" + FromUtf8(DisplayPath(sets[s].folder)) + u"\" cannot be used as a folder name";
                return std::nullopt;
            }
            folder = outputFolder / *name;
        }
        const auto base = OutputBaseFolder(folder, list.groupName);
        if (!base) {
            refusal.detail = outputFolder.empty() ? u"no output folder" : u"the group name cannot be used as a folder name";
            return std::nullopt;
        }
        plan.sets.push_back({std::move(sets[s]), *base});
        const PlannedSet& set = plan.sets.back();
        for (std::size_t i = 0; i < plan.items.size(); ++i) {
            const GenerationItem& item = plan.items[i];
            PlannedOutput output;
            output.set = s;
            output.item = i;
            output.slot = ChooseSlot(item, plan.groupOptions.smallThreshold, set.sources);
            // A template that is only written from its own source (a dark favicon pair).
            if (output.slot.FellBack() && item.options.source && item.options.missingSource == MissingSource::Skip) {
                ++plan.skipped;
                continue;
            }
            output.sourcePath = set.sources.Path(output.slot.used);
            if (output.slot.used == SourceSlot::Main && set.sources.Has(SourceSlot::Small) && IsIconFile(item) && !item.options.source)
                output.smallFramesUpTo = SmallThresholdOf(item, plan.groupOptions.smallThreshold);
            // When OutputPathFor refuses, the output stays planned with an empty path and adds no
            // folder; MakeTasks logs it and Write refuses it as unsafeName.
            if (auto path = OutputPathFor(set.base, item)) {
                output.path = std::move(*path);
                plan.folders.insert(output.path.parent_path());
            }
            // Only templates that name their own source are tallied as fallbacks.
            if (output.slot.FellBack() && item.options.source) CountFallback(plan.fallbacks, output.slot, s, fallbackSets);
            plan.outputs.push_back(std::move(output));
        }
    }
    return plan;
}

std::vector<std::size_t> OutputsOfSet(const GenerationPlan& plan, std::size_t set) {
    std::vector<std::size_t> outputs;
    for (std::size_t i = 0; i < plan.outputs.size(); ++i)
        if (plan.outputs[i].set == set) outputs.push_back(i);
    return outputs;
}

} // namespace xol
