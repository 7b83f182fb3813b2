/*
 * Turns the compiled-in icon into PNG bytes. The embedded array becomes one in-memory engine
 * source, and an output record asks for a PNG of 32 or 256 pixels a side. The engine is then
 * called through the given function.
 */
#include "app_icon.h"

#include "generation/app_icon_data.h"

#include <algorithm>

namespace xol {

std::string_view ApplicationIconData() {
    return {reinterpret_cast<const char*>(kApplicationIconBytes), kApplicationIconSize};
}

std::optional<std::string> ApplicationIconPng(bool large, EngineCall engine) {
    const std::string_view icon = ApplicationIconData();
    if (icon.empty()) return std::nullopt;
    EngineSource source;
    source.data.assign(icon);
    source.dataSize = static_cast<std::uint32_t>(icon.size());
    source.isBase64 = false;
    EngineOutput output;
    output.format = static_cast<std::uint8_t>(EngineFormat::PNG);
    output.toMemory = true;
    output.asBase64 = false;
    output.targetWidth = output.targetHeight = large ? 256 : 32;
    output.fitMode = 2;
    output.cropToFit = false;
    EngineSource* sourceHandle = &source;
    EngineOutput* outputHandle = &output;
    (void)engine(&sourceHandle, &outputHandle);
    if (output.status != 0 || output.outputWidth == 0 || output.outputHeight == 0) return std::string();
    // Only the first outDataSize bytes count; std::min keeps a larger count from growing the
    // buffer.
    output.outData.resize(std::min<std::size_t>(output.outData.size(), output.outDataSize));
    return std::move(output.outData);
}

} // namespace xol
