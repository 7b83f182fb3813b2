/*
 * Builds the CLI11 parser for the program. The global options fill the session, and each command
 * family registers its subcommands, whose parse callbacks store the work to run in the command
 * table. RunCli parses the arguments, answers help and version requests itself, and turns parse
 * errors into usage failures that point to the command's help. It then routes diagnostics and runs
 * the selected command, and anything that command throws becomes a work failure.
 */
#include "cli/cli_app.h"

#include "cli/cli_session.h"
#include "cli/commands.h"
#include "core/constants.h"
#include "core/text.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>

namespace xol::cli {

namespace {

// The summary of every command shown under the top-level help.
constexpr const char* kSynopsis = R"(Commands:
  render SOURCE (-o FILE | --stdout) [--format F] [--size WxH] [--fit none|aspect|resize]
         [--crop] [--background #AARRGGBB] [OPTIONS] [--base64] [--json]
  groups [--json]                          tree GROUP [--json]
  group add NAME [--description TEXT] [--icon FILE] [--preset KEY | --from-set SET.json] [--companions LIST]
  group rm GROUP | group rename GROUP NAME | group export-set GROUP -o SET.json
  folder add GROUP[/FOLDER...] NAME        | folder rm PATH
  template add GROUP[/FOLDER...] NAME --format F --size WxH [--no-resize] [--crop] [OPTIONS]
  template edit PATH [--name N] [--format F] [--size WxH] [--fit resize|none] [--mode pad|crop] [OPTIONS]
                                           | template rm PATH | template dup PATH
  generate GROUP SOURCE OUTDIR [--only PATH ...] [--json]
  generate --set SET.json SOURCE OUTDIR [--json]
  generate --preset KEY SOURCE OUTDIR [--json]      presets [--json]
  export (--all | GROUP ...) -o FILE.xolDudi [--json]
  import FILE.xolDudi [--json]
  testset SOURCE [OUTDIR]

GROUP is a group's name or its xolId; PATH is GROUP/FOLDER/.../NAME.
OPTIONS (template options): --background #RRGGBB|#AARRGGBB, --ico-sizes 16,32,48, --ico-png-from SIDE,
  --padding 0-40, --resample lanczos|mitchell|nearest, --interlace true|false, --opaque true|false,
  --upscale allow|warn|refuse; icon-set entries take the same keys (background, icoSizes, icoPngFrom,
  padding, resample, interlace, opaque, upscale).
Presets: web, pwa-splash, ios, android, macos, windows, linux ('presets' describes them).
Exit status: 0 done, 1 the work ran but something failed, 2 usage or input error.
Run 'xolDudi-cli COMMAND --help' for a command's options.)";

// Usage lines that name the whole command ("Usage: xolDudi-cli group add …").
class CommandFormatter final : public CLI::Formatter {
public:
    // Prefixes the names of all enclosing commands, so the usage of add under group shows the
    // program name, then group, then add, before its options.
    std::string make_usage(const CLI::App* app, std::string name) const override {
        for (const CLI::App* up = app->get_parent(); up; up = up->get_parent()) name = up->get_name() + " " + name;
        return CLI::Formatter::make_usage(app, name);
    }
};

// The parser's message with a pointer to the help of the command whose options were read.
std::string UsageMessage(const CLI::App& app, const CLI::ParseError& error) {
    // Follows the first parsed subcommand at each level down to the deepest one the arguments
    // reached.
    const CLI::App* target = &app;
    while (!target->get_subcommands().empty()) target = target->get_subcommands().front();
    std::string command;
    // Joins the names from that command up to the root, without the root itself: for group add
    // this builds " group add".
    for (const CLI::App* up = target; up && up != &app; up = up->get_parent()) command = " " + up->get_name() + command;
    return std::string(error.what()) + " (see 'xolDudi-cli" + command + " --help')";
}

} // namespace

int RunCli(int argc, char** argv) {
    CliSession session;
    // Starts with no selected command; a subcommand's parse callback fills it in.
    CommandTable table{session, {}};

    CLI::App app{"XOL\xE2\x80\xA2" "DUDI command line: one source picture in, a whole set of icons and images out.",
                 std::string(kProgramName)};
    auto formatter = std::make_shared<CommandFormatter>();
    formatter->label("SUBCOMMAND", "COMMAND");
    formatter->label("SUBCOMMANDS", "COMMAND");
    formatter->label("Subcommands", "Commands");
    formatter->column_width(28);
    app.formatter(formatter);
    // Exactly one top-level command must be given; giving none raises the RequiredError handled
    // below.
    app.require_subcommand(1);
    // Lets global options such as --data-dir come after the command name and still reach this
    // parser.
    app.fallthrough();
    // Help lines show no default values.
    app.option_defaults()->always_capture_default(false);
    app.set_version_flag("--version", std::string(kProgramName) + " " + std::string(kProgramVersion));
    app.add_option("--data-dir", session.dataDirOption,
                   "Data folder holding the library and the settings (default: XOLDUDI_DATA_DIR, else the desktop "
                   "program's)")
        ->option_text("DIR");
    app.add_option("--lang", session.languageOption, "Language of messages, e.g. en-US (default: the \"lng\" setting)")
        ->option_text("CODE");
    app.add_flag("--verbose", session.verbose, "Also print the developer's diagnostic lines on standard error");

    AddRenderCommand(app, table);
    AddListCommands(app, table);
    AddGroupCommands(app, table);
    AddFolderCommands(app, table);
    AddTemplateCommands(app, table);
    AddGenerateCommand(app, table);
    AddExchangeCommands(app, table);
    AddTestSetCommand(app, table);
    AddPresetsCommand(app, table);
    app.footer(kSynopsis); // after the commands, which would otherwise inherit it

    try {
        // Parsing runs the callbacks of the commands given, and those callbacks set
        // table.selected.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // The help of the command that was asked about (the deepest one given).
        const CLI::App* target = &app;
        while (!target->get_subcommands().empty()) target = target->get_subcommands().front();
        std::fputs(target->help().c_str(), stdout);
        return static_cast<int>(ExitCode::Success);
    } catch (const CLI::CallForAllHelp&) {
        std::fputs(app.help("", CLI::AppFormatMode::All).c_str(), stdout);
        return static_cast<int>(ExitCode::Success);
    } catch (const CLI::CallForVersion& version) {
        std::puts(version.what());
        return static_cast<int>(ExitCode::Success);
    } catch (const CLI::RequiredError& error) {
        // "xolDudi-cli bogus": name the word that is not a command rather than the missing one.
        if (app.get_subcommands().empty()) {
            // Looks for the first word that is neither an option nor the value of --data-dir or
            // --lang, the only global options here that take a separate value.
            for (int i = 1; i < argc; ++i) {
                const std::string word = argv[i];
                if (word == "--data-dir" || word == "--lang") { ++i; continue; }
                // Example: for xolDudi-cli --lang en-US bogus, en-US is skipped and bogus is
                // reported as the unknown command.
                if (!word.empty() && word.front() != '-')
                    return static_cast<int>(Fail(ExitCode::UsageError, "unknown command " + QuotedValue(word) + " (see 'xolDudi-cli --help')"));
            }
            // Only options were given.
            return static_cast<int>(Fail(ExitCode::UsageError, "no command given (see 'xolDudi-cli --help')"));
        }
        // A command was recognised, but one of its required options is missing, e.g. export
        // without -o.
        return static_cast<int>(Fail(ExitCode::UsageError, UsageMessage(app, error)));
    } catch (const CLI::ParseError& error) {
        return static_cast<int>(Fail(ExitCode::UsageError, UsageMessage(app, error)));
    }
    // Done only after parsing, so the --verbose flag is already known.
    session.RouteDiagnostics();
    // Guards against a parse that left no command selected.
    if (!table.selected) return static_cast<int>(Fail(ExitCode::UsageError, "no command given (see 'xolDudi-cli --help')"));
    try {
        return static_cast<int>(table.selected());
    } catch (const std::exception& error) {
        // Anything a command throws still ends the run with exit status 1 and a message, instead
        // of terminating the program.
        return static_cast<int>(Fail(ExitCode::WorkFailed, std::string("unexpected failure: ") + error.what()));
    } catch (...) {
        return static_cast<int>(Fail(ExitCode::WorkFailed, "unexpected failure"));
    }
}

} // namespace xol::cli
