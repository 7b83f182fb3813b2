/*
 * Writes every report as a single line on standard error, prefixed with the program name and a
 * kind such as "warning: ". Standard output is flushed first, so anything printed before the
 * report appears before it. Fail returns the code it was given, so a caller can return the report
 * in one step.
 */
#include "cli/exit_code.h"

#include "cli/terminal_text.h"

#include <cstdio>
#include <string>

namespace xol::cli {

namespace {

void WriteLine(std::string_view prefix, std::string_view message) {
    std::string line;
    line.reserve(kProgramName.size() + prefix.size() + message.size() + 3);
    line.append(kProgramName).append(": ").append(prefix);
    // One line per report, whatever the message carries.
    std::string flat;
    // Turns line breaks inside the message into spaces, so each report stays on one line.
    for (char c : message) flat.push_back(c == '\n' || c == '\r' ? ' ' : c);
    line += TerminalText(flat);
    line.push_back('\n');
    std::fflush(stdout);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace

ExitCode Fail(ExitCode code, std::string_view message) {
    WriteLine({}, message);
    return code;
}

void Warn(std::string_view message) { WriteLine("warning: ", message); }

void Note(std::string_view message) { WriteLine("note: ", message); }

} // namespace xol::cli
