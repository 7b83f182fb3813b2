// Runs the generation job (GenerationJob) for a command and reports it: a progress bar on a
// terminal, the translated "generatedImages" line or one JSON object, and the exit code.
// Used by generate (library group or icon set) and testset.
#pragma once

#include "cli/exit_code.h"
#include "generation/generation_item.h"
#include "generation/template_source.h"
#include "library/group_options.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace xol::cli {

class CliSession;

struct GenerationRequest {
    std::filesystem::path source;            // the source picture (checked readable), bytes as given
    std::filesystem::path outputFolder;      // created when missing
    std::optional<std::u16string> groupName; // outputs go below OUTDIR/GROUP/ when set
    std::vector<GenerationItem> items;       // an icon set's entries (unused with `templates`)
    GroupOptions groupOptions;               // the set's companion files (unused with `templates`)
    std::shared_ptr<TemplateSource> templates; // set: a library group, as the desktop program collects it
    bool testSet = false;                    // the test set into OUTDIR/"XOL•DUDI - TEST"
    bool json = false;
    bool allowFileIcon = false; // a file-type icon standing in for an unreadable picture is no failure
    bool waitForFolder = true;  // false (--no-wait): another run into OUTDIR ends this one with 2
};

[[nodiscard]] ExitCode RunGeneration(CliSession& session, GenerationRequest request);

} // namespace xol::cli
