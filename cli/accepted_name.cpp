#include "cli/accepted_name.h"

#include "cli/cli_session.h"
#include "core/text.h"

namespace xol::cli {

std::optional<std::u16string> AcceptName(CliSession& session, std::string_view typed, NameKind kind) {
    const NameCheck check = CheckName(typed, kind);
    if (!check.error.empty()) {
        (void)Fail(ExitCode::UsageError, check.error);
        return std::nullopt;
    }
    if (check.adjusted)
        Warn(session.Text("adjustedFileName") + " '" + std::string(typed) + "' -> '" + ToUtf8(check.name) + "'");
    return check.name;
}

} // namespace xol::cli
