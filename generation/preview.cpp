/*
 * Renders a dropped source into in-memory PNG bytes for the drop zone, at the preview size and
 * optionally again at a large size. RenderPreview fills the request into the engine's source and
 * output records, calls the engine and copies the output into a PreviewResult. For a vector source
 * it then opens the file a second time through the prepared engine to read its declared size. The
 * large rendering runs only after the first one decoded.
 */
#include "preview.h"

#include "core/logger.h"
#include "core/text.h"

#include <optional>
#include <tuple>
#include <utility>

namespace xol {

namespace {

// Records for one in-memory PNG rendering; with a mode other than the default the records
// keep their defaults, so the engine reports "noSourceFound".
void FillPreviewRecords(const PreviewRequest& request, std::uint16_t width, std::uint16_t height,
                        EngineSource& source, EngineOutput& output) {
    if (request.mode != kDefaultDropMode) return;
    source.path = request.sourcePath;
    output.toMemory = true;
    output.asBase64 = false;
    output.format = static_cast<std::uint8_t>(EngineFormat::PNG);
    output.targetWidth = width;
    output.targetHeight = height;
    output.fitMode = 2;
}

// The engine takes pointers to the record pointers; success is judged by a non-zero source size in
// the output, not by the call's return value.
bool Call(EngineCall engine, EngineSource& source, EngineOutput& output) {
    EngineSource* sourceHandle = &source;
    EngineOutput* outputHandle = &output;
    (void)engine(&sourceHandle, &outputHandle);
    return output.sourceWidth != 0 && output.sourceHeight != 0;
}

// The size a vector source declares: opening it parses the document and renders nothing.
std::optional<std::pair<std::uint16_t, std::uint16_t>> DeclaredSize(const PreviewRequest& request,
                                                                    const PreparedEngine& prepared) {
    // Both entry points are needed, since the open here is always paired with a close.
    if (!prepared.open || !prepared.close) return std::nullopt;
    EngineSource source;
    source.path = request.sourcePath;
    EngineOutput output;
    EngineSource* sourceHandle = &source;
    EngineOutput* outputHandle = &output;
    EnginePreparedSource* opened = prepared.open(&sourceHandle, &outputHandle);
    if (!opened) return std::nullopt;
    // Closed at once; only the size the open wrote into the output record is kept.
    prepared.close(opened);
    if (output.sourceWidth == 0 || output.sourceHeight == 0) return std::nullopt;
    return std::pair{output.sourceWidth, output.sourceHeight};
}

} // namespace

PreviewResult RenderPreview(const PreviewRequest& request, EngineCall engine, PreparedEngine prepared) {
    PreviewResult result;
    result.token = request.token;
    result.wantLarge = request.wantLarge;

    EngineSource source;
    EngineOutput output;
    FillPreviewRecords(request, request.width, request.height, source, output);
    const bool decoded = Call(engine, source, output);
    // Written whether or not the rendering succeeded.
    WriteLog(LogLevel::Debug, u"targetSize " + FromUtf8(std::to_string(output.targetWidth)) + u" " +
                                  FromUtf8(std::to_string(output.targetHeight)));
    result.first = std::move(output.outData);
    result.firstSize = output.outDataSize;
    result.sourceWidth = output.sourceWidth;
    result.sourceHeight = output.sourceHeight;
    result.sourceKind = output.sourceKind;
    result.message = output.message;
    // The own size starts as the decoded size and is replaced only when a vector source declares
    // one.
    result.ownWidth = output.sourceWidth;
    result.ownHeight = output.sourceHeight;
    if (decoded && output.sourceKind == static_cast<std::uint8_t>(EngineSourceKind::Vector)) {
        if (const auto declared = DeclaredSize(request, prepared)) std::tie(result.ownWidth, result.ownHeight) = *declared;
    }

    if (decoded && request.wantLarge) {
        EngineSource largeSource;
        EngineOutput largeOutput;
        FillPreviewRecords(request, request.largeWidth, request.largeHeight, largeSource, largeOutput);
        // A failed large rendering leaves `large` empty, so Ready() stays false for a result that
        // asked for it.
        if (Call(engine, largeSource, largeOutput)) {
            result.large = std::move(largeOutput.outData);
            result.largeSize = largeOutput.outDataSize;
        }
    }
    return result;
}

} // namespace xol
