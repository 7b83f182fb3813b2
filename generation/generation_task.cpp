/*
 * Turns one generation task into the engine's request records, calls the engine, and turns the
 * filled output record into an OutputResult. RunGenerationTask chains FillGenerationRecords and
 * CallEngine, and CallEngine ends in ResultOf, so success and warnings are decided in ResultOf
 * alone. The file also builds the anonymous name of the failed-generation event and orders a job's
 * tasks so the largest pictures come first.
 */
#include "generation/generation_task.h"

#include "generation/engine_format.h"

#include "core/logger.h"
#include "core/path_text.h"
#include "core/text.h"
#include "generation/engine_options.h"
#include "library/image_format.h"

#include <algorithm>
#include <cwctype>

namespace xol {

void FillGenerationRecords(const GenerationTask& task, EngineSource& source, EngineOutput& output) {
    // Both records are reset first, so no field from an earlier use of the same records survives
    // into this call.
    source = EngineSource{};
    source.path = PathText(task.sourcePath);
    output = EngineOutput{};
    output.outPath = PathText(task.outputPath);
    output.format = EngineFormatFor(task.item.imageFormat);
    output.targetWidth = task.item.width;
    output.targetHeight = task.item.height;
    // Only two fit modes are ever set here: 2 when the item resizes and 0 otherwise.
    output.fitMode = task.item.resizeMode ? 2 : 0;
    output.toMemory = false;
    output.asBase64 = false;
    // cropToFit is the inverse of outSideMode, so an item without outSideMode is cropped to fill
    // its target.
    output.cropToFit = !task.item.outSideMode;
    // Template options are applied after every default above, so any field they set takes
    // precedence over it.
    ApplyTemplateOptions(task.item.options, output);
}

OutputResult CallEngine(EngineCall engine, EngineSource& source, EngineOutput& output) {
    // The engine takes pointers to pointers, so local handles are made and their addresses are
    // passed; the records themselves are filled in place.
    EngineSource* sourceHandle = &source;
    EngineOutput* outputHandle = &output;
    (void)engine(&sourceHandle, &outputHandle);
    return ResultOf(output);
}

OutputResult ResultOf(const EngineOutput& output) {
    OutputResult result;
    // A path that TextPath cannot convert gives an empty path rather than a failure.
    result.path = TextPath(output.outPath).value_or(std::filesystem::path());
    // A picture is only written when the engine also says so: the fitted size is recorded
    // before the encoder runs, so a file that could not be written still carries it.
    result.succeeded = output.outputWidth != 0 && output.outputHeight != 0 && output.status == 0;
    result.message = output.message;
    result.outputWidth = output.outputWidth;
    result.outputHeight = output.outputHeight;
    result.sourceKind = output.sourceKind;
    // Blank warnings are added only to successful outputs; the engine's blank byte is compared
    // against the EngineBlank values.
    if (result.succeeded && output.blank == static_cast<std::uint8_t>(EngineBlank::Transparent))
        result.warnings.emplace_back("outputTransparent");
    if (result.succeeded && output.blank == static_cast<std::uint8_t>(EngineBlank::OneColour))
        result.warnings.emplace_back("outputOneColour");
    // The engine's warning text is logged whether or not the output succeeded.
    if (!output.warning.empty()) WriteLog(LogLevel::Warning, output.warning);
    return result;
}

OutputResult RunGenerationTask(const GenerationTask& task, EngineCall engine) {
    EngineSource source;
    EngineOutput output;
    FillGenerationRecords(task, source, output);
    return CallEngine(engine, source, output);
}

std::string FailedGenerationEventName(std::string_view outputExtension, std::uint16_t width, std::uint16_t height,
                                      std::u16string_view sourcePath) {
    // Example: "C:\pics\Photo.JPG" gives the file name "Photo.JPG", the dot at 5 and the extension
    // "jpg"; with "png", 64 and 64 the name is "png - 64 × 64 - jpg". A name without a dot, or
    // like ".hidden", gives an empty extension.
    const auto slash = sourcePath.find_last_of(u"/\\");
    const std::u16string_view fileName = slash == std::u16string_view::npos ? sourcePath : sourcePath.substr(slash + 1);
    const auto dot = fileName.rfind(u'.');
    std::u16string extension(dot == std::u16string_view::npos || dot == 0 ? std::u16string_view() : fileName.substr(dot + 1));
    // Each UTF-16 unit is lowered on its own through towlower.
    for (auto& c : extension) c = static_cast<char16_t>(std::towlower(static_cast<wint_t>(c)));
    std::string name(outputExtension);
    name += " - " + std::to_string(width) + " \xD7 " + std::to_string(height) + " - ";
    name += ToUtf8(extension);
    return name;
}

namespace {
// The pixels an output's final picture holds (an icon is made at 256 and shrunk from there).
std::uint64_t OutputArea(const GenerationItem& item) {
    if (item.imageFormat == static_cast<std::uint8_t>(ImageFormat::ico)) return 256u * 256u;
    // The product is taken in 64 bits, so even 65535 × 65535 cannot overflow.
    return static_cast<std::uint64_t>(item.width) * item.height;
}
} // namespace

// Indices 0…n-1 are stable-sorted by descending area. Example: areas 100, an icon (65536) and 4096
// give the order 1, 2, 0.
std::vector<std::size_t> LargestFirst(const std::vector<GenerationTask>& tasks) {
    std::vector<std::size_t> order(tasks.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&tasks](std::size_t a, std::size_t b) { return OutputArea(tasks[a].item) > OutputArea(tasks[b].item); });
    return order;
}

} // namespace xol
