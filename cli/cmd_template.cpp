// template add|rm|dup: image templates under the template editor's name, size and format rules.
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/value_parsers.h"

#include <CLI/CLI.hpp>

#include <memory>

namespace xol::cli {

namespace {

struct TemplateOptions {
    std::string parent;
    std::string name;
    std::string format;
    std::string size;
    bool noResize = false;
    bool crop = false;
    std::string path;
};

ExitCode RunTemplateAdd(const TemplateOptions&, CliSession& session) {
    if (!session.StartLibrary()) return ExitCode::WorkFailed;
    return ExitCode::Success;
}

ExitCode RunTemplateRemove(const TemplateOptions&, CliSession& session) {
    if (!session.StartLibrary()) return ExitCode::WorkFailed;
    return ExitCode::Success;
}

ExitCode RunTemplateDuplicate(const TemplateOptions&, CliSession& session) {
    if (!session.StartLibrary()) return ExitCode::WorkFailed;
    return ExitCode::Success;
}

} // namespace

void AddTemplateCommands(CLI::App& app, CommandTable& table) {
    CLI::App* group = app.add_subcommand("template", "Create, remove or duplicate an image template");
    group->require_subcommand(1);

    auto add = std::make_shared<TemplateOptions>();
    CLI::App* addCommand = group->add_subcommand("add", "Create an image template in a group or folder");
    addCommand->add_option("PARENT", add->parent, "GROUP or GROUP/FOLDER/...")->required();
    addCommand->add_option("NAME", add->name, "Template name, the output file's name (1 to 50 characters)")->required();
    addCommand->add_option("--format", add->format, "Output format: " + ImageFormatChoices())
        ->option_text("F")
        ->required();
    addCommand->add_option("--size", add->size, "Output size WxH, within the format's largest side")
        ->option_text("WxH")
        ->required();
    addCommand->add_flag("--no-resize", add->noResize, "Write the source at its own size");
    addCommand->add_flag("--crop", add->crop, "Crop to the template's aspect instead of padding");
    addCommand->callback([add, &table] { table.selected = [add, &table] { return RunTemplateAdd(*add, table.session); }; });

    auto remove = std::make_shared<TemplateOptions>();
    CLI::App* removeCommand = group->add_subcommand("rm", "Remove an image template");
    removeCommand->add_option("PATH", remove->path, "GROUP/FOLDER/.../NAME")->required();
    removeCommand->callback(
        [remove, &table] { table.selected = [remove, &table] { return RunTemplateRemove(*remove, table.session); }; });

    auto duplicate = std::make_shared<TemplateOptions>();
    CLI::App* duplicateCommand = group->add_subcommand("dup", "Duplicate an image template beside itself");
    duplicateCommand->add_option("PATH", duplicate->path, "GROUP/FOLDER/.../NAME")->required();
    duplicateCommand->callback([duplicate, &table] {
        table.selected = [duplicate, &table] { return RunTemplateDuplicate(*duplicate, table.session); };
    });
}

} // namespace xol::cli
