// A name typed on the command line, accepted under the editors' rules: cleaned (the
// "adjustedFileName" warning names the change) or refused with its reason (exit 2).
#pragma once

#include "cli/editor_rules.h"

#include <optional>
#include <string>
#include <string_view>

namespace xol::cli {

class CliSession;

// The cleaned name, or nothing after the refusal was reported on standard error.
[[nodiscard]] std::optional<std::u16string> AcceptName(CliSession& session, std::string_view typed, NameKind kind);

} // namespace xol::cli
