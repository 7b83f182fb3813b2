// The commands of xolDudi-cli. Each Add…Command function declares one command (its options,
// its help) on the parser; when the parser picks it, its runner is stored in the table and
// run after parsing has finished, so usage errors are reported before any work starts.
#pragma once

#include "cli/exit_code.h"

#include <functional>

namespace CLI { class App; }

namespace xol::cli {

class CliSession;

struct CommandTable {
    CliSession& session;
    std::function<ExitCode()> selected; // the runner of the command that was given
};

void AddRenderCommand(CLI::App& app, CommandTable& table);
void AddListCommands(CLI::App& app, CommandTable& table);     // groups, tree
void AddGroupCommands(CLI::App& app, CommandTable& table);    // group add|rm|rename|export-set
void AddFolderCommands(CLI::App& app, CommandTable& table);   // folder add|rm
void AddTemplateCommands(CLI::App& app, CommandTable& table); // template add|edit|rm|dup
void AddGenerateCommand(CLI::App& app, CommandTable& table);
void AddExchangeCommands(CLI::App& app, CommandTable& table); // export, import
void AddTestSetCommand(CLI::App& app, CommandTable& table);
void AddPresetsCommand(CLI::App& app, CommandTable& table);
void AddVerifyCommand(CLI::App& app, CommandTable& table);

} // namespace xol::cli
