// render: one engine call with the request built from the flags; the picture goes to a file
// or to standard output, and --json prints the whole result record.
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/option_flags.h"
#include "cli/picture_source.h"
#include "cli/source_file.h"
#include "generation/engine_format.h"
#include "cli/value_parsers.h"
#include "core/text.h"
#include "engine/engine_api/xol_engine.h"
#include "generation/engine_options.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

namespace xol::cli {

namespace {

struct RenderOptions {
    std::string source;
    std::string outFile;
    bool toStdout = false;
    std::string format;
    std::string size; // empty: 1024x1024
    std::string fit; // empty: resize with --size, none without
    bool crop = false;
    std::string background = "#00000000";
    bool base64 = false;
    bool json = false;
    OptionFlags optionFlags; // the template options but --background (above)
    bool allowFileIcon = false;
};

// The format the file's name promises: a format the engine writes, another picture format
// (heic, svg, …) or nothing in particular (no extension, ".data").
struct NamedFormat {
    std::optional<std::uint8_t> written;
    bool otherPicture = false;
    std::string extension; // without the dot
};

NamedFormat FormatOfName(const std::string& file) {
    NamedFormat named;
    const std::string extension = std::filesystem::path(file).extension().string();
    if (extension.size() < 2) return named;
    named.extension = extension.substr(1);
    if (auto format = ParseImageFormat(named.extension)) named.written = *format.value;
    else named.otherPicture = HasPictureExtension(file);
    return named;
}

// --format, else the extension of -o FILE; with both they must agree, and a file name that
// names no format the engine writes needs --format. Standard output defaults to png.
Parsed<std::uint8_t> ChosenFormat(const RenderOptions& options) {
    const NamedFormat named = options.outFile.empty() ? NamedFormat{} : FormatOfName(options.outFile);
    if (!options.format.empty()) {
        auto format = ParseImageFormat(options.format);
        if (!format) return format;
        if ((named.written && *named.written != *format.value) || named.otherPicture)
            return {std::nullopt, "--format " + options.format + " conflicts with the name '" + options.outFile +
                                      "' (its extension ." + named.extension + " names another format)"};
        return format;
    }
    if (options.outFile.empty()) return Parsed<std::uint8_t>{3, {}};
    if (named.written) return Parsed<std::uint8_t>{*named.written, {}};
    return {std::nullopt, "cannot tell the output format from the name '" + options.outFile + "' (use an extension " +
                              ImageFormatChoices() + " or add --format)"};
}

// The written picture shows nothing: the same warning keys a generation gives its outputs.
std::vector<std::string> BlankWarnings(const EngineOutput& output) {
    if (output.status != 0 || output.outputWidth == 0) return {};
    if (output.blank == static_cast<std::uint8_t>(EngineBlank::Transparent)) return {"outputTransparent"};
    if (output.blank == static_cast<std::uint8_t>(EngineBlank::OneColour)) return {"outputOneColour"};
    return {};
}

nlohmann::ordered_json ResultRecord(bool returned, const EngineOutput& output) {
    return {{"returned", returned},
            {"status", output.status},
            {"message", ToUtf8(output.message)},
            {"sourceWidth", output.sourceWidth},
            {"sourceHeight", output.sourceHeight},
            {"outputWidth", output.outputWidth},
            {"outputHeight", output.outputHeight},
            {"outDataSize", output.outDataSize},
            {"sourceKind", SourceKindName(output.sourceKind)},
            {"warnings", BlankWarnings(output)}};
}

// What the engine call did: the JSON record, the warnings, the picture on standard output or the
// line naming the file written; and the exit code.
ExitCode ReportRender(const RenderOptions& options, CliSession& session, bool returned, const EngineOutput& output,
                      const std::string& outPath) {
    if (options.json) {
        std::fputs((ResultRecord(returned, output).dump() + "\n").c_str(), stdout);
        std::fflush(stdout);
    }
    if (!output.warning.empty()) Warn(ToUtf8(output.warning));
    if (const auto blank = BlankWarnings(output); !blank.empty()) {
        (void)session.StartMessages(); // the warning in the chosen language (no data folder is made)
        for (const std::string& warning : blank) Warn(session.Text(warning));
    }
    const std::string message = output.message.empty() ? std::string() : " (" + session.Text(ToUtf8(output.message)) + ")";
    if (!returned)
        return Fail(ExitCode::UsageError, "cannot decode source '" + options.source + "' as a picture" + message);
    const bool written = output.status == 0 && output.outputWidth > 0 && output.outputHeight > 0;
    if (!written) return Fail(ExitCode::WorkFailed, "nothing was written" + message);
    const bool fileIcon = FileIconStoodIn(output.sourceKind, options.source);
    if (fileIcon) Warn(FileIconWarning(options.source, ToUtf8(output.message)));
    else if (output.message == u"sourceTooSmall") Warn(session.Text("sourceTooSmall") + " (--upscale warn)");
    if (options.toStdout) {
        std::fwrite(output.outData.data(), 1, output.outData.size(), stdout);
        if (options.base64) std::fputc('\n', stdout);
        if (std::fflush(stdout) != 0) return Fail(ExitCode::WorkFailed, "cannot write to standard output");
    } else if (!options.json) {
        std::printf("%s %ux%u\n", outPath.c_str(), unsigned{output.outputWidth}, unsigned{output.outputHeight});
    }
    if (fileIcon && !options.allowFileIcon)
        return Fail(ExitCode::WorkFailed, "the file-type icon was written in place of the picture (add --allow-file-icon to accept it)");
    return ExitCode::Success;
}

ExitCode RunRender(const RenderOptions& options, CliSession& session) {
    if (options.outFile.empty() == !options.toStdout)
        return Fail(ExitCode::UsageError, "render needs exactly one of -o FILE and --stdout");
    if (options.base64 && !options.toStdout) return Fail(ExitCode::UsageError, "--base64 applies to --stdout only");
    if (options.json && options.toStdout)
        return Fail(ExitCode::UsageError, "--json cannot share standard output with --stdout");
    const auto format = ChosenFormat(options);
    if (!format) return Fail(ExitCode::UsageError, format.error);
    // A given size must fit the chosen format; the default is left to the engine's own limits.
    const auto size = options.size.empty() ? ParseSize("1024x1024") : ParseSize(options.size, FormatSides(*format.value));
    if (!size) return Fail(ExitCode::UsageError, size.error);
    // A size on the command line asks for that size: it implies resizing, and keeping the
    // source's own size beside it is a contradiction.
    if (!options.size.empty() && options.fit == "none")
        return Fail(ExitCode::UsageError, "--size " + options.size + " needs --fit resize or aspect (--fit none keeps the source's size)");
    const auto fit = ParseFitMode(options.fit.empty() ? (options.size.empty() ? "none" : "resize") : options.fit);
    if (!fit) return Fail(ExitCode::UsageError, fit.error);
    auto background = ParseColour(options.background);
    if (!background) {
        // #RRGGBB as the template options take it.
        xol::TemplateOptions colour;
        if (SetOption(colour, "background", options.background) || colour.background.empty())
            return Fail(ExitCode::UsageError, background.error + " or #RRGGBB");
        background = Parsed<std::string>{BackgroundArgb(colour.background), {}};
    }
    xol::TemplateOptions templateOptions;
    if (auto why = ApplyOptionFlags(options.optionFlags, templateOptions); !why.empty())
        return Fail(ExitCode::UsageError, why);
    if (auto why = CheckReadableFile(options.source, "source"); !why.empty()) return Fail(ExitCode::UsageError, why);
    std::string outPath;
    if (!options.toStdout) {
        outPath = AbsolutePath(options.outFile);
        const auto folder = std::filesystem::path(outPath).parent_path();
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error))
            return Fail(ExitCode::UsageError, "cannot write '" + options.outFile + "': no folder '" + folder.string() + "'");
    } else if (!options.base64 && ::isatty(STDOUT_FILENO) == 1) {
        return Fail(ExitCode::UsageError, "refusing to write picture bytes to a terminal (redirect standard output or add --base64)");
    }
    // Messages in the chosen language when a data folder is at hand; rendering needs none.
    if (!session.dataDirOption.empty() || !session.languageOption.empty()) {
        if (!session.StartMessages()) return session.StartFailure();
    }

    auto source = std::make_unique<EngineSource>();
    source->path = FromUtf8(AbsolutePath(options.source));
    auto output = std::make_unique<EngineOutput>();
    output->toMemory = options.toStdout;
    output->asBase64 = options.base64;
    output->cropToFit = options.crop;
    output->background = *background.value;
    output->fitMode = *fit.value;
    output->format = EngineFormatFor(*format.value);
    output->targetWidth = size.value->width;
    output->targetHeight = size.value->height;
    output->outPath = FromUtf8(outPath);
    ApplyTemplateOptions(templateOptions, *output);

    EngineSource* sourceHandle = source.get();
    EngineOutput* outputHandle = output.get();
    const bool returned = ProcessXol(&sourceHandle, &outputHandle);
    return ReportRender(options, session, returned, *output, outPath);
}

} // namespace

void AddRenderCommand(CLI::App& app, CommandTable& table) {
    auto options = std::make_shared<RenderOptions>();
    CLI::App* command = app.add_subcommand("render", "Render one picture from SOURCE with one engine call");
    command->add_option("SOURCE", options->source, "Source file (picture, SVG, FLAC, icon, any file)")->required();
    command->add_option("-o,--output", options->outFile, "Write the picture to FILE")->option_text("FILE");
    command->add_flag("--stdout", options->toStdout, "Write the picture to standard output");
    command->add_option("--format", options->format,
                        "Output format: " + ImageFormatChoices() +
                            " (default: from FILE's extension, which must then name one; png on standard output)")
        ->option_text("F");
    command->add_option("--size", options->size, "Target size WxH up to the format's largest side (default 1024x1024)")->option_text("WxH");
    command->add_option("--fit", options->fit,
                        "resize (the default with --size), aspect, none (keep the source size; the default without --size)")
        ->option_text("MODE");
    command->add_flag("--crop", options->crop, "Crop to the target aspect instead of padding");
    command->add_option("--background", options->background, "Background #AARRGGBB or #RRGGBB (default #00000000)")
        ->option_text("#AARRGGBB");
    AddOptionFlags(*command, options->optionFlags, false);
    command->add_flag("--base64", options->base64, "With --stdout: write Base64 text instead of bytes");
    command->add_flag("--json", options->json, "Print the engine's result record as JSON");
    command->add_flag("--allow-file-icon", options->allowFileIcon,
                      "Accept the file-type icon when a picture file cannot be read (exit 0 instead of 1)");
    command->callback([options, &table] { table.selected = [options, &table] { return RunRender(*options, table.session); }; });
}

} // namespace xol::cli
