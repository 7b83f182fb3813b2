// Source loader: SVG documents, parsed and rendered by librsvg onto a cairo surface, inside the
// decoder process. The loader keeps the parsed document (SvgDocument); each output renders it at
// the size that output needs, never at a size the file alone decides beyond the render bounds.
// Failures are thrown to the caller.
#pragma once

#include "decoder_protocol.h"
#include "engine_api/xol_engine.h"
#include "fitting.h"
#include "icon_conversion.h"
#include "loader_state.h"
#include "pixel_transfer.h"

#include <memory>
#include <optional>
#include <string>

namespace xol::engine {

// The largest rendering: a side cairo can draw and about 32 megapixels (128 MiB of surface).
inline constexpr std::uint32_t kMaxRenderSide = 32767;
inline constexpr double kMaxRenderArea = 32.0 * 1024 * 1024;

// Keeps a document of `width` × `height` when it is an SVG with a usable size.
void LoadSvgDocument(LoaderState& state, const EngineSource& source, EngineOutput& output);

// The size a document of its own size is rendered at for an output: the fitted size for fitMode 2,
// its own size otherwise, always within the render bounds above.
[[nodiscard]] CanvasSize SvgRenderSize(double documentWidth, double documentHeight, const decoder::RenderFit& fit);

// A parsed SVG document and its own size. Used by one thread at a time (the decoder process
// serves one request at a time).
class SvgDocument {
public:
    // Null when the source is not an SVG document with a usable size.
    [[nodiscard]] static std::shared_ptr<SvgDocument> Open(const EngineSource& source);
    ~SvgDocument();
    SvgDocument(const SvgDocument&) = delete;
    SvgDocument& operator=(const SvgDocument&) = delete;

    // The document rendered for `fit` (see SvgRenderSize) as straight-alpha pixels, three channels
    // when every pixel is opaque; nullopt when the rendering failed.
    [[nodiscard]] std::optional<PixelFile> Render(const decoder::RenderFit& fit);
    [[nodiscard]] double Width() const noexcept { return width_; }
    [[nodiscard]] double Height() const noexcept { return height_; }

private:
    struct Parsed;
    SvgDocument(std::unique_ptr<Parsed> parsed, double width, double height);

    std::unique_ptr<Parsed> parsed_;
    double width_ = 0, height_ = 0;
};

// Renders an SVG file centred in a transparent side × side square (aspect kept), straight alpha.
[[nodiscard]] std::optional<IconPixels> RenderSvgFile(const std::string& path, std::uint32_t side);

} // namespace xol::engine
