// Diagnostic lines "{timestamp} • {LEVEL} • {message}\n" to standard error (the debugger
// channel) or appended to log.txt as UTF-16LE, and the error-report convention of UI code.
// The logger is the one process-wide service, on purpose: every thread writes lines at any time
// without being handed anything, so where they go (standard error or the redirection a front end
// sets, and the log file of the data paths start-up set, core/paths.h) is set once and shared.
// Writing never fails towards the caller.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace xol {

enum class LogLevel : std::uint8_t { Debug = 2, Information = 3, Warning = 4, Error = 5, Success = 6 };

// Upper-case level text; any value outside 2..6 is "VERBOSE".
[[nodiscard]] std::u16string LevelText(std::uint8_t level);

// The whole line for a given local time (tests pin the clock through this).
[[nodiscard]] std::u16string FormatLogLine(std::uint8_t level, std::u16string_view message,
                                           std::chrono::system_clock::time_point when);

// Writes a line now: toFile false → standard error (UTF-8), true → appended to the log file.
void WriteLog(std::uint8_t level, std::u16string_view message, bool toFile = false);
void WriteLog(LogLevel level, std::u16string_view message, bool toFile = false);
// Convenience for 8-bit (UTF-8) messages such as SQL error texts.
void WriteLog(LogLevel level, std::string_view utf8Message, bool toFile = false);

// Where lines meant for standard error go instead: the command line keeps its standard error
// for its own messages and hands these lines to the log file. An empty function restores
// standard error. Safe to call at any time from any thread.
void RedirectDiagnostics(std::function<void(std::u16string_view line)> destination);

// Appends one line to an explicit file (the file destination, folder created when missing).
void AppendLogLine(const std::u16string& logPath, std::u16string_view line);

// The log half of an error report: an ERROR line whose message is the 12-character call-site
// code. The front end shows the "anErrorOccurred" error itself.
void LogCallSite(std::string_view callSiteCode);

} // namespace xol
