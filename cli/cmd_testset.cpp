// testset: every format at the test sizes, padded and cropped, into "XOL•DUDI - TEST".
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/source_file.h"

#include <CLI/CLI.hpp>

#include <memory>

namespace xol::cli {

namespace {

struct TestSetOptions {
    std::string source;
    std::string outDir;
};

ExitCode RunTestSet(const TestSetOptions& options, CliSession& session) {
    if (auto why = CheckReadableFile(options.source, "source"); !why.empty()) return Fail(ExitCode::UsageError, why);
    if (!session.StartGeneration()) return ExitCode::WorkFailed;
    return Fail(ExitCode::WorkFailed, "the test set is not part of this build yet");
}

} // namespace

void AddTestSetCommand(CLI::App& app, CommandTable& table) {
    auto options = std::make_shared<TestSetOptions>();
    CLI::App* command = app.add_subcommand(
        "testset", "Write every format at five sizes, padded and cropped, into OUTDIR/XOL\xE2\x80\xA2" "DUDI - TEST");
    command->add_option("SOURCE", options->source, "Source picture")->required();
    command->add_option("OUTDIR", options->outDir, "Folder to write into (default: the desktop folder)");
    command->callback(
        [options, &table] { table.selected = [options, &table] { return RunTestSet(*options, table.session); }; });
}

} // namespace xol::cli
