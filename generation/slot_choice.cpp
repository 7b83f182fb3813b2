/*
 * Chooses which source slot an output is drawn from. An explicit slot in the item's options wins;
 * otherwise the item's deciding side against the small threshold picks small or main. A missing
 * slot falls back to main, with a tone for tinted and monochrome.
 */
#include "generation/slot_choice.h"

#include "engine/engine_api/xol_engine.h"
#include "library/image_format.h"

#include <algorithm>

namespace xol {
namespace {
constexpr std::uint16_t kIcoLargest = 256;
constexpr std::uint16_t kIcnsLargest = 1024;
} // namespace

std::uint16_t DecidingSide(const GenerationItem& item) {
    const std::uint16_t larger = std::max(item.width, item.height);
    if (item.imageFormat == static_cast<std::uint8_t>(ImageFormat::ico)) {
        const auto& sizes = item.options.icoSizes;
        // With no chosen sizes the largest ICO frame, 256, decides; sizes {16, 32, 48} give 48.
        return sizes.empty() ? kIcoLargest : *std::max_element(sizes.begin(), sizes.end());
    }
    // A 2048×1024 ICNS item gives min(2048, 1024) = 1024.
    if (item.imageFormat == static_cast<std::uint8_t>(ImageFormat::icns)) return std::min(larger, kIcnsLargest);
    return larger;
}

std::uint16_t SmallThresholdOf(const GenerationItem& item, std::uint16_t setThreshold) {
    return item.options.smallThreshold.value_or(setThreshold);
}

SlotChoice ChooseSlot(const GenerationItem& item, std::uint16_t setThreshold, const SourceSet& sources) {
    SlotChoice choice;
    if (item.options.source) choice.wanted = *item.options.source;
    else if (DecidingSide(item) <= SmallThresholdOf(item, setThreshold)) choice.wanted = SourceSlot::Small;
    choice.used = sources.Has(choice.wanted) ? choice.wanted : SourceSlot::Main;
    // A fallback from small keeps tone 0, so its text names the missing slot.
    if (choice.FellBack() && choice.wanted == SourceSlot::Tinted) choice.tone = static_cast<std::uint8_t>(EngineTone::Grey);
    if (choice.FellBack() && choice.wanted == SourceSlot::Monochrome)
        choice.tone = static_cast<std::uint8_t>(EngineTone::Monochrome);
    return choice;
}

std::string SlotChoiceText(const SlotChoice& choice) {
    std::string text(SourceSlotName(choice.used));
    if (!choice.FellBack()) return text;
    if (choice.tone == static_cast<std::uint8_t>(EngineTone::Grey)) return "main, grey version (no tinted source)";
    if (choice.tone == static_cast<std::uint8_t>(EngineTone::Monochrome)) return "main, monochrome version (no monochrome source)";
    return text + " (no " + std::string(SourceSlotName(choice.wanted)) + " source)";
}

} // namespace xol
