// The sources of a `generate` run: one source with its optional slots (--source SLOT=FILE), or
// several sources (listed, or every picture of a folder with --each), each set into its own folder
// named after its file. Checks every file before any work starts.
#pragma once

#include "generation/source_set.h"

#include <optional>
#include <string>
#include <vector>

namespace xol::cli {

struct SourceArguments {
    std::vector<std::string> sources;     // SOURCE arguments
    std::vector<std::string> slotOptions; // --source SLOT=FILE
    std::string each;                     // --each DIR
};

// The sets, or nullopt with `error` (a usage error naming the file or the value).
[[nodiscard]] std::optional<std::vector<SourceSet>> SourceSetsOf(const SourceArguments& arguments, std::string& error);

// The file a set's output was made from (its slot's, else its main source), readable: for messages.
[[nodiscard]] std::string SourceFileOf(const SourceSet& set, SourceSlot slot);

} // namespace xol::cli
