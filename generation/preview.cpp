#include "preview.h"

#include "core/logger.h"
#include "core/text.h"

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

bool Call(EngineCall engine, EngineSource& source, EngineOutput& output) {
    EngineSource* sourceHandle = &source;
    EngineOutput* outputHandle = &output;
    (void)engine(&sourceHandle, &outputHandle);
    return output.sourceWidth != 0 && output.sourceHeight != 0;
}

} // namespace

PreviewResult RenderPreview(const PreviewRequest& request, EngineCall engine) {
    PreviewResult result;
    result.token = request.token;
    result.wantLarge = request.wantLarge;

    EngineSource source;
    EngineOutput output;
    FillPreviewRecords(request, request.width, request.height, source, output);
    const bool decoded = Call(engine, source, output);
    WriteLog(LogLevel::Debug, u"targetSize " + FromUtf8(std::to_string(output.targetWidth)) + u" " +
                                  FromUtf8(std::to_string(output.targetHeight)));
    result.first = std::move(output.outData);
    result.firstSize = output.outDataSize;
    result.sourceWidth = output.sourceWidth;
    result.sourceHeight = output.sourceHeight;
    result.sourceKind = output.sourceKind;
    result.message = output.message;

    if (decoded && request.wantLarge) {
        EngineSource largeSource;
        EngineOutput largeOutput;
        FillPreviewRecords(request, request.largeWidth, request.largeHeight, largeSource, largeOutput);
        if (Call(engine, largeSource, largeOutput)) {
            result.large = std::move(largeOutput.outData);
            result.largeSize = largeOutput.outDataSize;
        }
    }
    return result;
}

} // namespace xol
