// export and import: the library's .xolDudi files, reported with the translated toast texts.
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/source_file.h"

#include <CLI/CLI.hpp>

#include <memory>

namespace xol::cli {

namespace {

struct ExchangeOptions {
    std::vector<std::string> groups;
    bool all = false;
    std::string file;
};

ExitCode RunExport(const ExchangeOptions& options, CliSession& session) {
    if (options.all == !options.groups.empty()) return Fail(ExitCode::UsageError, "export needs either --all or GROUP ...");
    if (!session.StartLibrary()) return ExitCode::WorkFailed;
    return ExitCode::Success;
}

ExitCode RunImport(const ExchangeOptions& options, CliSession& session) {
    if (auto why = CheckReadableFile(options.file, "export file"); !why.empty()) return Fail(ExitCode::UsageError, why);
    if (!session.StartLibrary()) return ExitCode::WorkFailed;
    return ExitCode::Success;
}

} // namespace

void AddExchangeCommands(CLI::App& app, CommandTable& table) {
    auto exportOptions = std::make_shared<ExchangeOptions>();
    CLI::App* exportCommand = app.add_subcommand("export", "Export groups into a .xolDudi file");
    exportCommand->add_option("GROUP", exportOptions->groups, "Groups to export (name or xolId)");
    exportCommand->add_flag("--all", exportOptions->all, "Export the whole library");
    exportCommand->add_option("-o,--output", exportOptions->file, "The export file to write")
        ->option_text("FILE.xolDudi")
        ->required();
    exportCommand->callback([exportOptions, &table] {
        table.selected = [exportOptions, &table] { return RunExport(*exportOptions, table.session); };
    });

    auto importOptions = std::make_shared<ExchangeOptions>();
    CLI::App* importCommand = app.add_subcommand("import", "Merge a .xolDudi file into the library");
    importCommand->add_option("FILE", importOptions->file, "The export file to read")->required();
    importCommand->callback([importOptions, &table] {
        table.selected = [importOptions, &table] { return RunImport(*importOptions, table.session); };
    });
}

} // namespace xol::cli
