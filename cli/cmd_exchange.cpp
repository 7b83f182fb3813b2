// export and import: the library's .xolDudi files through xol::ExchangeJob, reported with the
// translated message texts and what was done (records by kind), or as one JSON object with --json;
// a progress bar follows the export on a terminal.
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
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace xol::cli {

namespace {

struct ExchangeOptions {
    std::vector<std::string> groups;
    bool all = false;
    std::string file;
    bool json = false;
};

constexpr const char* kKindNames[] = {"groups", "folders", "templates"};

// "1 group", "3 templates".
std::string Counted(std::uint64_t count, const char* plural) {
    std::string noun(plural);
    if (count == 1) noun.pop_back();
    return std::to_string(count) + " " + noun;
}

void PrintLine(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// "exported 1 group, 2 folders and 3 templates to 'FILE'", or the JSON object.
void PrintExport(const ExportReport& report, const std::string& target, bool json) {
    if (json) {
        nlohmann::ordered_json object{{"file", target}};
        for (std::size_t kind = 0; kind < report.written.size(); ++kind) object[kKindNames[kind]] = report.written[kind];
        PrintLine(object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)); // a path is bytes
        return;
    }
    PrintLine("exported " + Counted(report.written[0], kKindNames[0]) + ", " + Counted(report.written[1], kKindNames[1]) +
              " and " + Counted(report.written[2], kKindNames[2]) + " to '" + target + "'");
}

// One line per kind ("templates: 3 inserted, 0 updated, 1 unchanged, 0 refused, 0 renamed"), or
// the JSON object with the same counts and the reasons.
void PrintImport(const ImportReport& report, const std::string& file, bool json) {
    if (json) {
        nlohmann::ordered_json object{{"file", file},
                                      {"result", report.result == ImportResult::Identical ? "identical" : "imported"}};
        for (std::size_t kind = 0; kind < report.counts.size(); ++kind) {
            const ImportCounts& counts = report.counts[kind];
            object[kKindNames[kind]] = {{"inserted", counts.inserted}, {"updated", counts.updated},
                                        {"unchanged", counts.unchanged}, {"refused", counts.refused},
                                        {"renamed", counts.renamed}};
        }
        object["reasons"] = nlohmann::ordered_json::object();
        for (const auto& [why, count] : report.reasons) object["reasons"][why] = count;
        PrintLine(object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)); // a path is bytes
        return;
    }
    for (std::size_t kind = 0; kind < report.counts.size(); ++kind) {
        const ImportCounts& counts = report.counts[kind];
        PrintLine(std::string(kKindNames[kind]) + ": " + std::to_string(counts.inserted) + " inserted, " +
                  std::to_string(counts.updated) + " updated, " + std::to_string(counts.unchanged) + " unchanged, " +
                  std::to_string(counts.refused) + " refused, " + std::to_string(counts.renamed) + " renamed");
    }
}

// "1 record was refused", "3 records were refused".
std::string RefusedCount(std::uint32_t refused) {
    return std::to_string(refused) + (refused == 1 ? " record was refused" : " records were refused");
}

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
    // The file is built under a hidden name beside the target and renamed onto it only when
    // complete: a failed export leaves neither a partial file nor a changed old one.
    const ExportReport report = exchange->ExportNow(FromUtf8(target), groupIds, options.all);
    session.Collect({report.message});
    if (report.result == ExportResult::Written) {
        (void)session.PrintMessages(!options.json);
        PrintExport(report, target, options.json);
        return ExitCode::Success;
    }
    // Nothing to export, or the file could not be written: one line, nothing left behind.
    const std::string messages = session.TakeMessagesAsOneLine();
    if (!report.detail.empty()) return Fail(ExitCode::WorkFailed, "export failed: " + report.detail);
    return Fail(ExitCode::WorkFailed, "export to '" + options.file + "': " + messages);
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
    case ImportResult::Identical:
        (void)session.PrintMessages(!options.json);
        PrintImport(report, AbsolutePath(options.file), options.json);
        // The rest is in the library, but not all the file held: the work ran and something failed.
        if (const auto refused = report.Total(&ImportCounts::refused); refused != 0)
            return Fail(ExitCode::WorkFailed, "import of '" + options.file + "': " + RefusedCount(refused) + " (reasons above)");
        return ExitCode::Success;
    case ImportResult::NothingFound: // not an export file, or a damaged footer: nothing was read
        return Fail(ExitCode::UsageError, "import of '" + options.file + "': " + session.TakeMessagesAsOneLine());
    case ImportResult::Failed: break;
    }
    // Nothing was written: an import applies completely or not at all.
    const std::string messages = session.TakeMessagesAsOneLine();
    if (const auto refused = report.Total(&ImportCounts::refused); refused != 0 && report.duplicateIds.empty())
        return Fail(ExitCode::WorkFailed,
                    "import of '" + options.file + "': " + RefusedCount(refused) + " (reasons above), nothing else to import");
    return Fail(ExitCode::WorkFailed, "import of '" + options.file + "' stopped: " + messages);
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
    exportCommand->add_flag("--json", exportOptions->json, "Print the file and the records written by kind as JSON");
    exportCommand->callback([exportOptions, &table] {
        table.selected = [exportOptions, &table] { return RunExport(*exportOptions, table.session); };
    });

    auto importOptions = std::make_shared<ExchangeOptions>();
    CLI::App* importCommand = app.add_subcommand("import", "Merge a .xolDudi file into the library");
    importCommand->add_option("FILE", importOptions->file, "The export file to read")->required();
    importCommand->add_flag("--json", importOptions->json,
                            "Print the records inserted, updated, unchanged, refused and renamed by kind as JSON");
    importCommand->callback([importOptions, &table] {
        table.selected = [importOptions, &table] { return RunImport(*importOptions, table.session); };
    });
}

} // namespace xol::cli
