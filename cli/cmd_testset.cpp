// testset: every format at the test sizes, padded and cropped, into "XOL•DUDI - TEST".
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/generation_run.h"
#include "core/paths.h"
#include "core/text.h"
#include "cli/source_file.h"

#include <CLI/CLI.hpp>

#include <memory>

namespace xol::cli {

namespace {

// Filled by the parser. It is held through a shared_ptr, so the runner stored after parsing still
// reads the values the parser wrote.
struct TestSetOptions {
    std::string source;
    std::string outDir;
    bool noWait = false;
};

// Returns a usage error before any work starts when the source cannot be read or no output folder
// is known; otherwise it returns whatever RunGeneration returns.
ExitCode RunTestSet(const TestSetOptions& options, CliSession& session) {
    if (auto why = CheckReadableFile(options.source, "source"); !why.empty()) return Fail(ExitCode::UsageError, why);
    GenerationRequest request;
    request.source = options.source;
    // An empty OUTDIR falls back to the desktop folder. If that is also empty, the next check
    // stops the command.
    request.outputFolder = options.outDir.empty() ? ToUtf8(DesktopFolder()) : options.outDir;
    if (request.outputFolder.empty()) return Fail(ExitCode::UsageError, "no desktop folder: give OUTDIR");
    request.testSet = true;
    // With --no-wait, a folder that another run is writing into ends the job at once instead of
    // waiting.
    request.waitForFolder = !options.noWait;
    request.allowFileIcon = true; // the test set shows what the engine makes of any file; the warning still tells
    // The session must start generation before the job can be used; if it cannot, its own failure
    // code is returned.
    if (!session.StartGeneration()) return session.StartFailure();
    return RunGeneration(session, std::move(request));
}

} // namespace

void AddTestSetCommand(CLI::App& app, CommandTable& table) {
    auto options = std::make_shared<TestSetOptions>();
    CLI::App* command = app.add_subcommand(
        "testset", "Write every format at five sizes, padded and cropped, into OUTDIR/XOL\xE2\x80\xA2" "DUDI - TEST");
    command->add_option("SOURCE", options->source, "Source picture")->required();
    command->add_option("OUTDIR", options->outDir, "Folder to write into (default: the desktop folder)");
    command->add_flag("--no-wait", options->noWait,
                      "When another run is writing into OUTDIR, exit with 2 at once instead of waiting for its end");
    // Both lambdas capture the shared options pointer, not copies of the values, so the runner
    // sees every option the parser filled in.
    command->callback(
        [options, &table] { table.selected = [options, &table] { return RunTestSet(*options, table.session); }; });
}

} // namespace xol::cli
