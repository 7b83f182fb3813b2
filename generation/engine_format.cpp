/*
 * Maps a stored library format number to the engine's output code: ImageFormatFromStored gives the
 * library enum, and a switch picks the matching EngineFormat, returned as a byte.
 */
#include "generation/engine_format.h"

#include "engine/engine_api/xol_engine.h"
#include "library/image_format.h"

namespace xol {

std::uint8_t EngineFormatFor(std::uint8_t imageFormat) {
    // Starting from PNG means a value that no case matches still returns the PNG code, as does
    // none.
    EngineFormat engine = EngineFormat::PNG;
    switch (ImageFormatFromStored(imageFormat)) { // no default: a new format must be mapped here
    case ImageFormat::none: engine = EngineFormat::PNG; break;
    case ImageFormat::bmp: engine = EngineFormat::BMP; break;
    case ImageFormat::jpg: engine = EngineFormat::JPEG; break;
    case ImageFormat::png: engine = EngineFormat::PNG; break;
    case ImageFormat::webp: engine = EngineFormat::WEBP; break;
    case ImageFormat::avif: engine = EngineFormat::AVIF; break;
    case ImageFormat::tiff: engine = EngineFormat::TIFF; break;
    case ImageFormat::ico: engine = EngineFormat::ICO; break;
    case ImageFormat::gif: engine = EngineFormat::GIF; break;
    case ImageFormat::tga: engine = EngineFormat::TGA; break;
    case ImageFormat::icns: engine = EngineFormat::ICNS; break;
    }
    return static_cast<std::uint8_t>(engine);
}

} // namespace xol
