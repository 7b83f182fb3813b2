// The command-line program as a function: parses the arguments, runs the chosen command and
// returns the process exit code (0 done, 1 the work ran but something failed, 2 usage/input).
#pragma once

namespace xol::cli {

[[nodiscard]] int RunCli(int argc, char** argv);

} // namespace xol::cli
