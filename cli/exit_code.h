// Exit codes of xolDudi-cli and the one-line error report every command uses.
// 0: done; 1: the work ran but something failed; 2: usage or input error (nothing was done).
#pragma once

#include <string_view>

namespace xol::cli {

enum class ExitCode : int { Success = 0, WorkFailed = 1, UsageError = 2 };

inline constexpr std::string_view kProgramName = "xolDudi-cli";

// Writes "xolDudi-cli: {message}" as one line on standard error and returns `code`.
ExitCode Fail(ExitCode code, std::string_view message);
// Writes "xolDudi-cli: warning: {message}" on standard error.
void Warn(std::string_view message);
// Writes "xolDudi-cli: error: {message}" on standard error (a problem that fails the run; the
// exit line follows).
void Problem(std::string_view message);
// Writes "xolDudi-cli: note: {message}" on standard error: something to know, never a failure.
void Note(std::string_view message);

} // namespace xol::cli
