// What a generation job reports: how Start went, and at the end the counts and one result per
// output file (for the command line's --json). The job translates and shows nothing: the desktop
// makes its end toast of this, the command line its lines.
#pragma once

#include "generation/generation_plan.h"
#include "generation/output_rules.h"
#include "library/source_slot.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace xol {

enum class GenerationOutcome : std::uint8_t {
    Queued,       // tasks are queued; the job ends with Finished
    Finished,     // every task has run (see the counts)
    NoSelection,  // no template source bound or nothing selected
    NoTemplates,  // nothing ticked
    NoSource,     // test set without a source path
    NoDesktop,    // test set without a desktop folder
    FolderFailed, // an output folder could not be created or is not writable (failedFolder); nothing queued
    TooMany,      // more templates than the 16-bit counters hold
    Busy,         // a job is still running
    FolderBusy,   // another run holds the output folder and the job was bound not to wait (failedFolder)
};

// Paths are the file system's bytes; a front end shows them with core/path_text's DisplayPath.
struct OutputResult {
    std::filesystem::path path; // empty when the item's names were refused
    bool succeeded = false; // the engine produced a picture (outputWidth and outputHeight non-zero)
    std::u16string message; // the engine's message; "unsafeName" for a refused name, "folderLinkOutside"
                            // for an output whose folder is a link leading out of the output folder
    std::uint16_t outputWidth = 0;
    std::uint16_t outputHeight = 0;
    std::uint8_t sourceKind = 0; // the engine's EngineSourceKind: which loader supplied the picture
    // What the user should know of a written output, as message keys each front end shows:
    // "outputTransparent" (every pixel transparent), "outputOneColour" (one colour throughout),
    // and the key of each broken rule below ("sourceTooSmall", "alphaChannelForbidden", …).
    std::vector<std::string> warnings;
    std::uint16_t sourceWidth = 0, sourceHeight = 0; // of the source it was made from, as the engine read it
    std::size_t set = 0;                  // the set (the source, in a run of several) it belongs to
    SourceSlot slot = SourceSlot::Main;   // the source slot its template asked for
    SourceSlot source = SourceSlot::Main; // the slot it was made from (main when the asked one is missing)
    std::uint8_t tone = 0;                // EngineTone of a version made from the main source
    std::vector<RuleBreak> ruleBreaks;    // the template's rules its file breaks, with the measured values
};

// Whether a broken rule of any output fails the run (refuse, forbid, opaque, maxBytes).
[[nodiscard]] inline bool AnyRuleFails(const std::vector<OutputResult>& outputs) {
    for (const OutputResult& output : outputs)
        for (const RuleBreak& broken : output.ruleBreaks)
            if (broken.fails) return true;
    return false;
}

// How many outputs carry at least one warning.
[[nodiscard]] inline std::uint16_t OutputsWithWarnings(const std::vector<OutputResult>& outputs) {
    std::uint16_t count = 0;
    for (const OutputResult& output : outputs)
        if (!output.warnings.empty()) ++count;
    return count;
}

// How many written outputs carry `warning`.
[[nodiscard]] inline std::uint16_t CountWarning(const std::vector<OutputResult>& outputs, std::string_view warning) {
    std::uint16_t count = 0;
    for (const OutputResult& output : outputs)
        for (const std::string& key : output.warnings)
            if (key == warning) ++count;
    return count;
}

// A running job's counters.
struct GenerationProgress {
    std::uint32_t done = 0;
    std::uint32_t total = 0;
    std::uint32_t succeeded = 0;
};

struct GenerationSummary {
    GenerationOutcome outcome = GenerationOutcome::Finished;
    std::uint16_t succeeded = 0;
    std::uint16_t total = 0;
    bool cancelled = false;    // Cancel was asked while the job ran
    std::uint16_t skipped = 0; // outputs a cancel left out (message "cancelled", no file begun)
    std::uint16_t failed = 0;  // outputs that ran and were not written (messages in `outputs`)
    std::filesystem::path outputFolder; // where the files went (Finished; the test set's folder on the desktop)
    std::filesystem::path sourcePath;   // the source the outputs were made from
    // Outputs written from the file-type icon that stood in for a picture the engine could not
    // read (generation/picture_source.h); their messages say why.
    std::uint16_t fromFileIcon = 0;
    std::u16string detail; // for a job that stopped early: what went wrong, for a developer or a terminal
    std::filesystem::path failedFolder; // FolderFailed: the folder that could not be made or written into,
                                        // if any; FolderBusy: the output folder another run holds
    std::vector<OutputResult> outputs; // in item order
    // The companion files the group's options asked for, written after the outputs
    // (generation/companion_files.h): their paths, those that failed, and the HTML head lines.
    std::vector<std::filesystem::path> companionFiles;
    std::vector<std::u16string> companionsFailed; // "path: reason", for display
    std::string headSnippet;
    std::vector<std::string> companionNotes;    // what was kept of a file already there (English)
    std::vector<std::string> companionWarnings; // a copy left out or changed, and why (English)
    // Folders this job created (they did not exist before), each after its parent. A front end
    // that wants no empty folder left behind removes the ones still empty, children first.
    std::vector<std::filesystem::path> createdFolders;
    // A run of several sources: each set's folder below the output folder (OutputResult::set).
    std::vector<std::filesystem::path> setFolders;
    // Slots templates asked for by name that the sets lack, and what their outputs were made from.
    std::vector<SlotFallback> fallbacks;
    // Pictures beside the outputs that this run did not write (never removed).
    std::vector<std::filesystem::path> staleFiles;
    // The set's rule: every template must be written (false: an output not written is a warning).
    bool complete = true;
};

} // namespace xol
