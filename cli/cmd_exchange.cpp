// export and import: the library's .xolDudi files through xol::ExchangeJob, reported with the
// translated toast texts; a progress bar follows the export on a terminal.
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/library_lookup.h"
#include "cli/progress_bar.h"
#include "cli/source_file.h"
#include "core/constants.h"
#include "core/text.h"
#include "library/library_model.h"
#include "library/exchange_job.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <memory>

namespace xol::cli {

namespace {

struct ExchangeOptions {
    std::vector<std::string> groups;
    bool all = false;
    std::string file;
};

// The smallest file that can hold a trailer (footer position and size).
constexpr std::uintmax_t kTrailerSize = 12;

// The terminal side of an export: work runs at once, the bar follows the counters.
class TerminalExchangeHost final : public ExchangeHost {
public:
    explicit TerminalExchangeHost(bool enabled) : bar_("exporting", enabled) {}
    void Post(std::function<void()> task) override { task(); }
    void Progress(std::uint64_t done, std::uint64_t total) override { bar_.Update(done, total); }
    void RemoveProgressBar() override { bar_.Clear(); }

private:
    ProgressBar bar_;
};

std::shared_ptr<xol::ExchangeJob> Exchange(CliSession& session, std::shared_ptr<ExchangeHost> host) {
    return std::make_shared<xol::ExchangeJob>(session.SharedDatabase(), std::move(host));
}

ExitCode RunExport(const ExchangeOptions& options, CliSession& session) {
    if (options.all == !options.groups.empty()) return Fail(ExitCode::UsageError, "export needs either --all or GROUP ...");
    std::string target = AbsolutePath(options.file);
    // a name without an extension gets the export files' own
    if (std::filesystem::path(target).extension().empty()) target += "." + ToUtf8(xol::kExportBaseName);
    std::error_code error;
    const auto folder = std::filesystem::path(target).parent_path();
    if (!std::filesystem::is_directory(folder, error))
        return Fail(ExitCode::UsageError, "cannot write '" + options.file + "': no folder '" + folder.string() + "'");
    if (std::filesystem::is_directory(target, error))
        return Fail(ExitCode::UsageError, "cannot write '" + options.file + "': it is a folder");
    if (!session.StartLibrary()) return session.StartFailure();
    std::vector<std::string> groupIds;
    for (const auto& text : options.groups) {
        const GroupLookup lookup = FindGroup(session.Library().Groups(), text);
        if (!lookup.group) return Fail(ExitCode::UsageError, lookup.error);
        groupIds.push_back(lookup.group->xolId);
    }
    auto exchange = Exchange(session, std::make_shared<TerminalExchangeHost>(ProgressBar::TerminalAttached()));
    const ExportReport report = exchange->ExportNow(FromUtf8(target), groupIds, options.all);
    session.Collect({report.message});
    if (report.result == ExportResult::Written) {
        (void)session.PrintToasts();
        return ExitCode::Success;
    }
    // Nothing to export, or the file could not be written: one line, nothing left behind.
    return Fail(ExitCode::WorkFailed, "export to '" + options.file + "': " + session.TakeToastsAsOneLine());
}

ExitCode RunImport(const ExchangeOptions& options, CliSession& session) {
    if (auto why = CheckReadableFile(options.file, "export file"); !why.empty()) return Fail(ExitCode::UsageError, why);
    std::error_code error;
    if (std::filesystem::file_size(options.file, error) < kTrailerSize || error)
        return Fail(ExitCode::UsageError, "'" + options.file + "' is too short to be an export file");
    if (!session.StartLibrary()) return session.StartFailure();
    auto exchange = Exchange(session, nullptr);
    const ImportReport report = exchange->Import(FromUtf8(AbsolutePath(options.file)));
    session.Collect(report.messages);
    for (const auto& [why, count] : report.reasons)
        std::fprintf(stderr, "%s: %u %s\n", session.Text("warning").c_str(), static_cast<unsigned>(count), why.c_str());
    switch (report.result) {
    case ImportResult::Imported:
    case ImportResult::Identical: (void)session.PrintToasts(); return ExitCode::Success;
    case ImportResult::NothingFound: // not an export file, or a damaged footer: nothing was read
        return Fail(ExitCode::UsageError, "import of '" + options.file + "': " + session.TakeToastsAsOneLine());
    case ImportResult::Failed: break;
    }
    // Nothing was written: an import applies completely or not at all.
    return Fail(ExitCode::WorkFailed, "import of '" + options.file + "' stopped: " + session.TakeToastsAsOneLine());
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
