// Checks an existing folder against a plan without writing anything (`verify`, for CI): every
// planned output is there, in its format, at its size (an icon file with its frames), within its
// rules (alpha, maxBytes); pictures nobody planned are listed. A template written only from its
// own source (missingSource "skip") is checked when its file is there. The files are read by their
// headers; the `opaque` alpha rule has the engine read the pixels, in its decoder process.
#pragma once

#include "generation/engine_call.h"
#include "generation/generation_plan.h"
#include "generation/output_rules.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace xol {

struct FolderFinding {
    enum class Kind : std::uint8_t { Missing, Unreadable, WrongFormat, WrongSize, MissingFrames, RuleBroken, Unplanned };
    Kind kind = Kind::Missing;
    std::filesystem::path path;
    std::string detail;            // "32×32, expected 48×48", "is a JPEG file, expected PNG"
    bool fails = false;            // the check ends with 1
    std::optional<RuleBreak> rule; // RuleBroken
};

struct FolderCheck {
    std::uint32_t planned = 0; // outputs the plan names
    std::uint32_t good = 0;    // of them, found with nothing wrong
    std::vector<FolderFinding> findings;
    [[nodiscard]] bool Fails() const;
};

// What a template's file should hold, as far as the template alone says (a picture written at its
// source's size, "fit": "none", has no size to check).
struct ExpectedPicture {
    std::optional<std::uint32_t> width, height;
    std::vector<std::uint16_t> frames; // an ICO's or ICNS's frame sides, ascending
};
[[nodiscard]] ExpectedPicture ExpectedOf(const GenerationItem& item);

// The sources to plan a check with: every slot given, so that every template is planned (one that
// is written only from its own source may be absent from the folder).
[[nodiscard]] SourceSet EverySlotGiven();

// `engine`: what reads pixels for the opaque rule (ProcessXol).
[[nodiscard]] FolderCheck CheckFolder(const GenerationPlan& plan, EngineCall engine = kDefaultEngineCall);

} // namespace xol
