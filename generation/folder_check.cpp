/*
 * Checks an output folder against a plan by reading each planned file's header, then comparing its
 * format, size, icon frames and template rules. CheckFolder drives the pass: ExpectedOf gives the
 * size and frames a template implies, and Translucent runs the engine only when a template demands
 * opaque pixels. Findings gather in one FolderCheck, and an output counts as good only when it
 * added none. Pictures found in the planned outputs' folders that no output claims are listed
 * last.
 */
#include "generation/folder_check.h"

#include "core/path_text.h"
#include "core/text.h"
#include "generation/stale_files.h"
#include "library/image_format.h"
#include "library/template_options.h"

#include <algorithm>
#include <array>

namespace xol {
namespace {

// The element sides of an ICNS file the writer makes, up to its largest.
constexpr std::array<std::uint16_t, 7> kIcnsSides{16, 32, 64, 128, 256, 512, 1024};
// Caps the side ExpectedOf looks for, so a template larger than 1024 still expects a 1024 file.
constexpr std::uint16_t kIcnsLargest = 1024;

std::string FormatLabel(std::uint8_t format) {
    // Format 0 gets its own wording instead of a format row label.
    return format == 0 ? std::string("not a picture the program writes") : "a " + std::string(FormatRow(format).label) + " file";
}

std::string FramesText(const std::vector<std::uint16_t>& frames) {
    std::string text;
    // Joins the sides with ", ", so {16, 48} gives "16, 48".
    for (const auto side : frames) text += (text.empty() ? "" : ", ") + std::to_string(side);
    return text;
}

// Whether the engine sees a pixel of the file that is not fully opaque; nullopt when it cannot read it.
std::optional<bool> Translucent(const std::filesystem::path& path, EngineCall engine) {
    // Renders to memory as PNG with fitMode 0; only the status, source kind and translucent flag
    // are read afterwards.
    EngineSource source;
    source.path = PathText(path);
    EngineOutput output;
    output.toMemory = true;
    output.fitMode = 0;
    output.format = static_cast<std::uint8_t>(EngineFormat::PNG);
    EngineSource* sourceHandle = &source;
    EngineOutput* outputHandle = &output;
    (void)engine(&sourceHandle, &outputHandle);
    // A failed render, or a source the engine took as a file-type icon, gives no answer instead of
    // a pixel verdict.
    if (output.status != 0 || output.sourceKind == static_cast<std::uint8_t>(EngineSourceKind::FileTypeIcon)) return std::nullopt;
    return output.translucent;
}

bool OnlyFromOwnSource(const GenerationItem& item) {
    return item.options.source && item.options.missingSource == MissingSource::Skip;
}

} // namespace

// Each slot gets a "<slot name>" placeholder so that the planner treats every source as given.
SourceSet EverySlotGiven() {
    SourceSet sources;
    for (std::size_t slot = 0; slot < kSourceSlotCount; ++slot)
        sources.Set(static_cast<SourceSlot>(slot), "<" + std::string(SourceSlotName(static_cast<SourceSlot>(slot))) + ">");
    return sources;
}

bool FolderCheck::Fails() const {
    return std::any_of(findings.begin(), findings.end(), [](const FolderFinding& finding) { return finding.fails; });
}

ExpectedPicture ExpectedOf(const GenerationItem& item) {
    ExpectedPicture expected;
    if (item.imageFormat == static_cast<std::uint8_t>(ImageFormat::ico)) {
        // The writer makes every chosen frame from a 256 picture, whatever the template's size.
        if (item.options.icoSizes.empty()) expected.frames.assign(kIcoSides.begin(), kIcoSides.end());
        else expected.frames = item.options.icoSizes;
        // The expected size is the largest frame. For example, icoSizes {16, 48} expects a 48×48
        // file holding frames 16 and 48.
        expected.width = expected.height = expected.frames.back();
        // Without resizeMode the whole expectation is dropped, the ICO frames included.
        if (!item.resizeMode) expected = {};
        return expected;
    }
    if (!item.resizeMode) return expected;
    if (item.imageFormat == static_cast<std::uint8_t>(ImageFormat::icns)) {
        // A 300×200 template gives side 300 and expects frames 16 to 256 at 300×300. A 2048
        // template is capped to 1024 and expects all seven sides.
        const std::uint16_t side = std::min<std::uint16_t>(kIcnsLargest, std::max(item.width, item.height));
        for (const auto element : kIcnsSides)
            if (element <= side) expected.frames.push_back(element);
        expected.width = expected.height = side;
        return expected;
    }
    expected.width = item.width;
    expected.height = item.height;
    return expected;
}

FolderCheck CheckFolder(const GenerationPlan& plan, EngineCall engine) {
    FolderCheck check;
    std::vector<std::filesystem::path> folders, claimed;
    for (const PlannedOutput& output : plan.outputs) {
        // Outputs without a path are neither counted as planned nor claimed.
        if (output.path.empty()) continue;
        ++check.planned;
        claimed.push_back(output.path);
        const GenerationItem& item = plan.items[output.item];
        folders.push_back(output.path.parent_path());
        // The finding count taken here lets the end of the loop tell whether this output added
        // any.
        const std::size_t before = check.findings.size();
        const auto add = [&](FolderFinding::Kind kind, std::string detail, bool fails) {
            check.findings.push_back({kind, output.path, std::move(detail), fails, std::nullopt});
        };

        const PictureFile file = InspectPictureFile(output.path.string(), item.imageFormat);
        if (!file.found) {
            // Only a plain absence, with no problem text, is excused; an unreadable file still
            // fails.
            if (file.problem.empty() && OnlyFromOwnSource(item)) {
                --check.planned; // written only when its source is given
                continue;
            }
            // A missing file fails only when the group options ask for a complete set.
            if (file.problem.empty()) add(FolderFinding::Kind::Missing, "missing", plan.groupOptions.complete);
            else add(FolderFinding::Kind::Unreadable, file.problem, true);
            continue;
        }
        const PictureFacts& facts = file.facts;
        // A wrong format ends this output's checks; size, frames and rules are not looked at.
        if (facts.imageFormat != item.imageFormat) {
            add(FolderFinding::Kind::WrongFormat,
                "is " + FormatLabel(facts.imageFormat) + ", expected " + std::string(FormatRow(item.imageFormat).label), true);
            continue;
        }
        const ExpectedPicture expected = ExpectedOf(item);
        // Size is compared only when ExpectedOf gives both sides.
        if (expected.width && expected.height && (facts.width != *expected.width || facts.height != *expected.height))
            add(FolderFinding::Kind::WrongSize, SizeText(facts.width, facts.height) + ", expected " + SizeText(*expected.width, *expected.height), true);
        if (!expected.frames.empty()) {
            std::vector<std::uint16_t> missing;
            for (const auto side : expected.frames)
                if (!std::binary_search(facts.frames.begin(), facts.frames.end(), side)) missing.push_back(side);
            if (!missing.empty()) add(FolderFinding::Kind::MissingFrames, "has no frame of " + FramesText(missing), true);
        }
        OutputMeasure measure;
        measure.alphaChannel = facts.alphaChannel;
        measure.bytes = file.bytes;
        // The engine reads the pixels only under the Opaque alpha rule; otherwise translucent
        // stays unset.
        if (item.options.alpha == AlphaRule::Opaque) measure.translucent = Translucent(output.path, engine);
        for (RuleBreak& broken : BrokenRules(item.options, measure)) {
            check.findings.push_back({FolderFinding::Kind::RuleBroken, output.path, RuleBreakText(broken), broken.fails, broken});
        }
        if (check.findings.size() == before) ++check.good;
    }
    // Unclaimed pictures in the planned outputs' parent folders are reported but never fail the
    // check.
    for (auto& unplanned : UnclaimedPictures(folders, claimed))
        check.findings.push_back({FolderFinding::Kind::Unplanned, std::move(unplanned), "not written by this set", false, std::nullopt});
    return check;
}

} // namespace xol
