// template add|edit|rm|dup: image templates under the template editor's name, size and format rules.
#include "cli/accepted_name.h"
#include "cli/cli_session.h"
#include "cli/terminal_text.h"
#include "cli/commands.h"
#include "cli/library_lookup.h"
#include "cli/option_flags.h"
#include "cli/value_parsers.h"
#include "core/clean_name.h"
#include "core/random_id.h"
#include "core/text.h"
#include "library/library_model.h"
#include "library/library_queries.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>

namespace xol::cli {

namespace {

// One record shared by all four subcommands, each filling only part of it: add uses parent, name,
// format, size, noResize and crop; edit uses path and treats every empty string as "unchanged"; rm
// and dup use only path.
struct TemplateOptions {
    std::string parent;
    std::string name;
    std::string format;
    std::string size;
    bool noResize = false;
    bool crop = false;
    std::string path;
    OptionFlags optionFlags;
    // template edit: only what is given changes.
    std::string fit;
    std::string mode;
};

// A sibling that would write the same output file.
bool SameFileTaken(const LibraryTreeNode& parent, const std::u16string& name, xol::ImageFormat format) {
    // Only direct children are checked and non-template children are skipped; the same name in
    // another format is allowed, since it writes a different file.
    for (const auto& child : parent.children) {
        if (child.kind() != NodeKind::Image) continue;
        const auto& image = std::get<xol::XolImage>(child.record);
        if (image.name == name && image.imageFormat == format) return true;
    }
    return false;
}

// Every flag, the format and the size are checked before StartLibrary, so bad input fails without
// opening the library; then the parent is located, the name accepted, the record built and checked
// for a clash, given new identifiers, saved, and its xolId printed.
ExitCode RunTemplateAdd(const TemplateOptions& options, CliSession& session) {
    xol::TemplateOptions templateOptions;
    if (auto why = ApplyOptionFlags(options.optionFlags, templateOptions); !why.empty())
        return Fail(ExitCode::UsageError, why);
    const auto format = ParseImageFormat(options.format);
    if (!format) return Fail(ExitCode::UsageError, format.error);
    // ParseSize bounds each side by the format's TemplateSides; CheckTemplateSize then applies the
    // format's own rule to the pair.
    const auto size = ParseSize(options.size, TemplateSides(*format.value));
    if (!size) return Fail(ExitCode::UsageError, size.error);
    if (auto why = CheckTemplateSize(*format.value, size.value->width, size.value->height); !why.empty())
        return Fail(ExitCode::UsageError, why);
    if (!session.StartLibrary()) return session.StartFailure();
    auto& library = session.Library();
    const Located parent = Locate(session.Database(), library.Groups(), options.parent);
    if (!parent.node) return Fail(ExitCode::UsageError, parent.error);
    if (parent.node->kind() == NodeKind::Image)
        return Fail(ExitCode::UsageError, "'" + options.parent + "' is a template, not a group or folder");
    const auto name = AcceptName(session, options.name, NameKind::Template);
    // AcceptName reports its own refusal, so only the exit code is returned here.
    if (!name) return ExitCode::UsageError;

    xol::XolImage image;
    image.name = *name;
    image.imageFormat = static_cast<xol::ImageFormat>(*format.value);
    image.size = {size.value->width, size.value->height};
    // The flags are inverted, so a plain add resizes and pads.
    image.resizeMode = !options.noResize;
    image.outSideMode = !options.crop;
    // The options start from an empty stored record, with the option flags written over it.
    image.options = WriteOptions(ReadOptions(""), templateOptions);
    // A template placed directly in a group gets the groupId; one in a folder gets the folder's
    // xolId instead.
    if (parent.node->kind() == NodeKind::Group) image.groupId = parent.group.xolId;
    else image.folderId = parent.node->xolId();
    // The clash check comes after AcceptName so that it compares the accepted name, which is what
    // will be stored.
    if (SameFileTaken(*parent.node, image.name, image.imageFormat))
        return Fail(ExitCode::UsageError, "'" + options.parent + "' already holds a template '" + ToUtf8(image.name) + "." +
                                              std::string(FormatName(image.imageFormat)) + "'");
    // xolId and xolVersion both get fresh random identifiers.
    image.xolId = session.Random().NewNodeId();
    image.xolVersion = session.Random().NewNodeId();
    (void)library.SelectGroup(parent.group.xolId);
    if (!library.AddXolImage(image)) return Fail(ExitCode::WorkFailed, "cannot save the template (details in log.txt)");
    std::printf("%s\n", image.xolId.c_str());
    return ExitCode::Success;
}

// The template a PATH names, or a refusal already reported.
const LibraryTreeNode* TemplateAt(const Located& target, const std::string& path) {
    // The refusal is reported here through Fail, so callers only return UsageError when this gives
    // null.
    if (!target.node) {
        (void)Fail(ExitCode::UsageError, target.error);
        return nullptr;
    }
    if (target.node->kind() != NodeKind::Image) {
        (void)Fail(ExitCode::UsageError, "'" + path + "' is not a template");
        return nullptr;
    }
    return target.node;
}

ExitCode RunTemplateRemove(const TemplateOptions& options, CliSession& session) {
    if (!session.StartLibrary()) return session.StartFailure();
    auto& library = session.Library();
    const Located target = Locate(session.Database(), library.Groups(), options.path);
    const LibraryTreeNode* node = TemplateAt(target, options.path);
    if (!node) return ExitCode::UsageError;
    (void)library.SelectGroup(target.group.xolId);
    if (!library.DeleteXolImage(node->xolId())) return Fail(ExitCode::WorkFailed, "cannot remove the template (details in log.txt)");
    return ExitCode::Success;
}

// A sibling other than `self` that would write the same output file.
bool OtherTakes(const LibraryTreeNode& parent, const XolImage& self) {
    // Skipping `self` by xolId lets an edit keep its own name and format without counting as a
    // clash.
    for (const auto& child : parent.children) {
        if (child.kind() != NodeKind::Image) continue;
        const auto& image = std::get<XolImage>(child.record);
        if (image.xolId != self.xolId && image.name == self.name && image.imageFormat == self.imageFormat) return true;
    }
    return false;
}

// Declared ahead because the edit needs it and its definition follows CopyName.
const LibraryTreeNode* ParentOf(const LibraryTreeNode& root, const LibraryTreeNode& node);

ExitCode RunTemplateEdit(const TemplateOptions& options, CliSession& session) {
    if (!session.StartLibrary()) return session.StartFailure();
    auto& library = session.Library();
    const Located target = Locate(session.Database(), library.Groups(), options.path);
    const LibraryTreeNode* node = TemplateAt(target, options.path);
    if (!node) return ExitCode::UsageError;
    // The record is copied; every change below is made on the copy and stored only by
    // UpdateXolImage.
    XolImage image = std::get<XolImage>(node->record);
    const StoredOptions stored = ReadOptions(image.options);
    // The flags are applied over the stored values, so an option not named on the command line
    // keeps its value.
    xol::TemplateOptions templateOptions = stored.values;
    if (auto why = ApplyOptionFlags(options.optionFlags, templateOptions); !why.empty())
        return Fail(ExitCode::UsageError, why);
    if (!options.format.empty()) {
        const auto format = ParseImageFormat(options.format);
        if (!format) return Fail(ExitCode::UsageError, format.error);
        image.imageFormat = static_cast<xol::ImageFormat>(*format.value);
    }
    if (!options.size.empty()) {
        // The format is applied first, so a new size is bounded by the new format's sides.
        const auto size = ParseSize(options.size, TemplateSides(static_cast<std::uint8_t>(image.imageFormat)));
        if (!size) return Fail(ExitCode::UsageError, size.error);
        image.size = {size.value->width, size.value->height};
    }
    // Checked even when neither changed: changing only --format revalidates the existing size
    // against the new format, and the edit fails if it no longer fits.
    if (auto why = CheckTemplateSize(static_cast<std::uint8_t>(image.imageFormat), image.width(), image.height()); !why.empty())
        return Fail(ExitCode::UsageError, why);
    if (!options.fit.empty()) {
        if (options.fit != "resize" && options.fit != "none")
            return Fail(ExitCode::UsageError, "--fit " + QuotedValue(options.fit) + " (choose resize|none)");
        image.resizeMode = options.fit == "resize";
    }
    if (!options.mode.empty()) {
        if (options.mode != "pad" && options.mode != "crop")
            return Fail(ExitCode::UsageError, "--mode " + QuotedValue(options.mode) + " (choose pad|crop)");
        image.outSideMode = options.mode == "pad";
    }
    if (!options.name.empty()) {
        const auto name = AcceptName(session, options.name, NameKind::Template);
        if (!name) return ExitCode::UsageError;
        image.name = *name;
    }
    // The clash check runs once all fields are changed, among the siblings found by searching the
    // tree for the node's parent.
    if (OtherTakes(*ParentOf(*target.tree, *node), image))
        return Fail(ExitCode::UsageError, "another template already writes '" + ToUtf8(image.name) + "." +
                                              std::string(FormatName(image.imageFormat)) + "' there");
    // The note is printed only when options written by another program are actually altered.
    if (stored.foreign && templateOptions != stored.values)
        std::fprintf(stderr, "note: the template's options were written by another program; they are replaced\n");
    image.options = WriteOptions(stored, templateOptions);
    // Every edit gets a new xolVersion while xolId stays the same.
    image.xolVersion = session.Random().NewNodeId();
    (void)library.SelectGroup(target.group.xolId);
    if (!library.UpdateXolImage(image)) return Fail(ExitCode::WorkFailed, "cannot save the template (details in log.txt)");
    return ExitCode::Success;
}

// The copy is named "NAME 2", "NAME 3", …: no editor opens on it here, and two templates of one
// name and format would write the same file.
std::u16string CopyName(const LibraryTreeNode& parent, const xol::XolImage& image) {
    // Tries n = 2, 3, … until no sibling writes that name in the source's format.
    for (int n = 2;; ++n) {
        const std::u16string suffix = u" " + FromUtf8(std::to_string(n));
        std::u16string base = image.name;
        // The base is cut so base plus suffix stays within kImageNameLimit; e.g. a name already at
        // the limit with the suffix " 2" loses its last two characters.
        if (base.size() + suffix.size() > kImageNameLimit) base.resize(kImageNameLimit - suffix.size());
        const std::u16string candidate = base + suffix;
        if (!SameFileTaken(parent, candidate, image.imageFormat)) return candidate;
    }
}

// Depth-first search comparing addresses, not values, so it finds the one node `node` refers to
// and returns the node whose children hold it; null if it is not under `root`.
const LibraryTreeNode* ParentOf(const LibraryTreeNode& root, const LibraryTreeNode& node) {
    for (const auto& child : root.children) {
        if (&child == &node) return &root;
        if (const auto* found = ParentOf(child, node)) return found;
    }
    return nullptr;
}

ExitCode RunTemplateDuplicate(const TemplateOptions& options, CliSession& session) {
    if (!session.StartLibrary()) return session.StartFailure();
    auto& library = session.Library();
    const Located target = Locate(session.Database(), library.Groups(), options.path);
    const LibraryTreeNode* node = TemplateAt(target, options.path);
    if (!node) return ExitCode::UsageError;
    const auto& source = std::get<xol::XolImage>(node->record);
    // The copy starts from CopyThroughArchive; then its id is reset to 0, it is renamed, and it
    // gets new identifiers so that it is stored as a record of its own.
    xol::XolImage copy = CopyThroughArchive(source);
    copy.id = 0;
    copy.name = CopyName(*ParentOf(*target.tree, *node), source);
    copy.xolId = session.Random().NewNodeId();
    copy.xolVersion = session.Random().NewNodeId();
    // A copy sharing either identifier with its source is refused rather than saved.
    if (copy.xolId == source.xolId || copy.xolVersion == source.xolVersion)
        return Fail(ExitCode::WorkFailed, "cannot make new identifiers for the copy");
    (void)library.SelectGroup(target.group.xolId);
    if (!library.AddXolImage(copy)) return Fail(ExitCode::WorkFailed, "cannot save the copy (details in log.txt)");
    // xolId and name are tab-separated; the name goes through TerminalText before printing.
    std::printf("%s\t%s\n", copy.xolId.c_str(), TerminalText(ToUtf8(copy.name)).c_str());
    return ExitCode::Success;
}

} // namespace

void AddTemplateCommands(CLI::App& app, CommandTable& table) {
    CLI::App* group = app.add_subcommand("template", "Create, change, remove or duplicate an image template");
    // Exactly one of add, edit, rm or dup must follow "template".
    group->require_subcommand(1);

    auto add = std::make_shared<TemplateOptions>();
    CLI::App* addCommand = group->add_subcommand("add", "Create an image template in a group or folder; prints its xolId");
    addCommand->add_option("PARENT", add->parent, "GROUP or GROUP/FOLDER/...")->required();
    addCommand->add_option("NAME", add->name, "Template name, the output file's name (1 to 50 characters)")->required();
    addCommand->add_option("--format", add->format, "Output format: " + ImageFormatChoices())
        ->option_text("F")
        ->required();
    addCommand->add_option("--size", add->size, "Output size WxH: 4 up to the format's largest side (" + FormatSideLimits() + ")")
        ->option_text("WxH")
        ->required();
    addCommand->add_flag("--no-resize", add->noResize, "Write the source at its own size");
    addCommand->add_flag("--crop", add->crop, "Crop to the template's aspect instead of padding");
    AddOptionFlags(*addCommand, add->optionFlags);
    // The table is captured by reference, so the session is read only when the selected command
    // runs.
    addCommand->callback([add, &table] { table.selected = [add, &table] { return RunTemplateAdd(*add, table.session); }; });

    auto edit = std::make_shared<TemplateOptions>();
    CLI::App* editCommand = group->add_subcommand("edit", "Change an image template: only the given values change");
    editCommand->add_option("PATH", edit->path, "GROUP/FOLDER/.../NAME (or NAME.ext)")->required();
    editCommand->add_option("--name", edit->name, "New name (1 to 50 characters)")->option_text("NAME");
    editCommand->add_option("--format", edit->format, "Output format: " + ImageFormatChoices())->option_text("F");
    editCommand->add_option("--size", edit->size, "Output size WxH")->option_text("WxH");
    editCommand->add_option("--fit", edit->fit, "resize or none")->option_text("MODE");
    editCommand->add_option("--mode", edit->mode, "pad or crop")->option_text("MODE");
    AddOptionFlags(*editCommand, edit->optionFlags);
    editCommand->callback([edit, &table] { table.selected = [edit, &table] { return RunTemplateEdit(*edit, table.session); }; });

    auto remove = std::make_shared<TemplateOptions>();
    CLI::App* removeCommand = group->add_subcommand("rm", "Remove an image template");
    removeCommand->add_option("PATH", remove->path, "GROUP/FOLDER/.../NAME (or NAME.ext)")->required();
    removeCommand->callback(
        [remove, &table] { table.selected = [remove, &table] { return RunTemplateRemove(*remove, table.session); }; });

    // Each subcommand has its own options object, so values given to one never reach another.
    auto duplicate = std::make_shared<TemplateOptions>();
    CLI::App* duplicateCommand =
        group->add_subcommand("dup", "Duplicate an image template beside itself as \"NAME 2\"; prints its xolId and name");
    duplicateCommand->add_option("PATH", duplicate->path, "GROUP/FOLDER/.../NAME (or NAME.ext)")->required();
    duplicateCommand->callback([duplicate, &table] {
        table.selected = [duplicate, &table] { return RunTemplateDuplicate(*duplicate, table.session); };
    });
}

} // namespace xol::cli
