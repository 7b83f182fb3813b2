/*
 * Checks a typed name with CheckName and returns the cleaned UTF-16 name. A refusal is reported as
 * a usage error and yields nothing. An adjusted name is accepted with a warning that gives the
 * reasons and both the typed and the cleaned value.
 */
#include "cli/accepted_name.h"

#include "cli/cli_session.h"
#include "core/text.h"

namespace xol::cli {

namespace {

const char* KindName(NameKind kind) {
    return kind == NameKind::Group ? "group" : kind == NameKind::Folder ? "folder" : "template";
}

} // namespace

std::optional<std::u16string> AcceptName(CliSession& session, std::string_view typed, NameKind kind) {
    const NameCheck check = CheckName(typed, kind);
    if (!check.error.empty()) {
        (void)Fail(ExitCode::UsageError, check.error);
        return std::nullopt;
    }
    if (check.adjusted) {
        // The editors' own warning when characters were taken out; the other changes in words.
        std::string why;
        if (check.removedInvalid) why = session.Text("adjustedFileName");
        if (check.shortened)
            why += (why.empty() ? "" : " ") + std::string("Cut to ") + std::to_string(check.limit) +
                   " characters, the longest a " + KindName(kind) + " name may have.";
        if (why.empty()) why = "Spaces or control characters removed.";
        Warn(why + " " + QuotedValue(typed) + " -> " + QuotedValue(ToUtf8(check.name)));
    }
    return check.name;
}

} // namespace xol::cli
