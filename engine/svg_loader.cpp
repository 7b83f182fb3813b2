// SVG through librsvg 2 + cairo. The render size follows the output (its own size for fitMode 0
// and 1, the fitted size for 2, both within the render bounds); the transparent rendering goes to
// the engine as straight-alpha pixels, unpremultiplied the way cairo's own PNG writer does it.
#include "svg_loader.h"

#include "svg_guard.h"
#include "text_path.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace xol::engine {
namespace {

// These deleters let unique_ptr release glib and cairo objects. GObjects are unreferenced, GErrors
// go to g_error_free, and cairo surfaces and contexts go to their destroy calls.
struct GObjectDeleter {
    void operator()(gpointer object) const noexcept { g_object_unref(object); }
};
struct ErrorDeleter {
    void operator()(GError* error) const noexcept { g_error_free(error); }
};
struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const noexcept { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* context) const noexcept { cairo_destroy(context); }
};
using Handle = std::unique_ptr<RsvgHandle, GObjectDeleter>;
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct StreamDeleter {
    void operator()(GInputStream* stream) const noexcept { g_object_unref(stream); }
};
struct FileDeleter {
    void operator()(GFile* file) const noexcept { g_object_unref(file); }
};

// The document's bytes, checked (see svg_guard.h), parsed by librsvg with its own file as the base
// of relative references. Null when the source is not an SVG document or librsvg refuses it;
// throws SourceRefused when the checks refuse it.
Handle OpenDocument(const EngineSource& source) {
    // Nullopt means the bytes are not SVG at all, and the caller gets a null handle. A refused
    // document throws from one of these two calls and never reaches librsvg.
    const auto document = ReadSvgSource(source);
    if (!document) return nullptr;
    CheckEmbeddedPictures(*document);
    // With no destroy function, the stream borrows the checked bytes. `document` outlives it,
    // because the stream is declared later and released first.
    std::unique_ptr<GInputStream, StreamDeleter> stream(
        g_memory_input_stream_new_from_data(document->bytes.data(), static_cast<gssize>(document->bytes.size()), nullptr));
    // A source held in memory has no file, so librsvg gets no base for relative references.
    std::unique_ptr<GFile, FileDeleter> base(document->file.empty() ? nullptr : g_file_new_for_path(document->file.c_str()));
    GError* raw = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_stream_sync(stream.get(), base.get(), RSVG_HANDLE_FLAGS_NONE, nullptr, &raw);
    std::unique_ptr<GError, ErrorDeleter> error(raw);
    if (!handle) return nullptr;
    // Absolute units such as mm or in become pixels at 96 per inch, including the sizes
    // DocumentSize reads.
    rsvg_handle_set_dpi(handle, 96.0);
    return Handle(handle);
}

// The document's own size in pixels: its width and height, else its viewBox.
bool DocumentSize(RsvgHandle* handle, double& width, double& height) {
    // A width and height that resolve to pixels and are both positive are used as they are.
    // Otherwise the viewBox decides.
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) && width > 0 && height > 0) return true;
    gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
    RsvgLength w{}, h{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &viewBox);
    // The viewBox sides are not checked here. UsableSize refuses zero, negative or huge ones.
    if (!hasViewBox) return false;
    width = viewBox.width;
    height = viewBox.height;
    return true;
}

// Keeps the render within what cairo and memory allow; the writer's final resize still makes the
// target size in fitMode 2.
CanvasSize LimitRender(CanvasSize size) {
    // The longer side is limited first, then the area. For example, 8000 × 8000 passes the side
    // check, its 64,000,000 pixels give a scale of √(33,554,432 / 64,000,000) ≈ 0.724, and the
    // result is 5792 × 5792.
    const double side = std::max(size.width, size.height);
    double scale = side > kMaxRenderSide ? kMaxRenderSide / side : 1.0;
    const double area = static_cast<double>(size.width) * size.height * scale * scale;
    if (area > kMaxRenderArea) scale *= std::sqrt(kMaxRenderArea / area);
    if (scale >= 1.0) return size;
    // The render never scales up. Truncation keeps the result under both limits, and a very thin
    // shape keeps at least one pixel a side.
    return {std::max<std::uint32_t>(1, static_cast<std::uint32_t>(size.width * scale)),
            std::max<std::uint32_t>(1, static_cast<std::uint32_t>(size.height * scale))};
}

Surface Render(RsvgHandle* handle, CanvasSize size) {
    // The int casts hold because every size here is within kMaxRenderSide. A new image surface
    // starts fully transparent, so any area the document leaves unpainted keeps alpha 0.
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(size.width), static_cast<int>(size.height)));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    std::unique_ptr<cairo_t, ContextDeleter> context(cairo_create(surface.get()));
    // librsvg fits the document into this viewport, so the surface size chosen by the caller sets
    // the scale.
    const RsvgRectangle viewport{0, 0, static_cast<double>(size.width), static_cast<double>(size.height)};
    GError* raw = nullptr;
    const gboolean rendered = rsvg_handle_render_document(handle, context.get(), &viewport, &raw);
    std::unique_ptr<GError, ErrorDeleter> error(raw);
    if (!rendered || cairo_status(context.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    // The context is destroyed before the flush so that all drawing has reached the surface. The
    // flush must come before the pixels are read directly.
    context.reset();
    cairo_surface_flush(surface.get());
    return surface;
}

// The document's own size when it is one the engine can render.
std::optional<std::pair<double, double>> UsableSize(RsvgHandle* handle) {
    double width = 0, height = 0;
    // A null handle from OpenDocument is refused here too. The 1e9 bound keeps the later uint32
    // casts of these sizes in range.
    if (!handle || !DocumentSize(handle, width, height) || !std::isfinite(width) || !std::isfinite(height) ||
        width < 1.0 || height < 1.0 || width > 1e9 || height > 1e9)
        return std::nullopt;
    return std::pair{width, height};
}


// cairo's ARGB32 is premultiplied BGRA in memory (little-endian); the engine wants straight RGBA.
void StraightRow(const unsigned char* in, unsigned char* out, int width, bool withAlpha) {
    // Each channel is divided by alpha with rounding and clamped to 255. A premultiplied 64 under
    // alpha 128 gives (64·255 + 64) / 128 = 128, and alpha 0 gives black.
    for (int x = 0; x < width; ++x, in += 4) {
        const unsigned alpha = in[3];
        for (int c = 0; c < 3; ++c) // BGR in, RGB out
            out[2 - c] = alpha == 0 ? 0 : static_cast<unsigned char>(std::min(255u, (in[c] * 255u + alpha / 2) / alpha));
        if (withAlpha) {
            out[3] = static_cast<unsigned char>(alpha);
            out += 4;
        } else {
            out += 3;
        }
    }
}

// The scan reads each alpha byte, stepping by stride because rows may be padded. The first pixel
// that is not opaque stops it.
bool Opaque(cairo_surface_t* surface) {
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x)
            if (row[x * 4 + 3] != 0xFF) return false;
    }
    return true;
}

// The rendering as the engine takes it: three channels when every pixel is opaque (as cairo's PNG
// writer would store it), else four.
std::optional<PixelFile> SurfaceToPixelFile(cairo_surface_t* surface) {
    decoder::PixelLayout layout;
    layout.width = static_cast<std::uint32_t>(cairo_image_surface_get_width(surface));
    layout.height = static_cast<std::uint32_t>(cairo_image_surface_get_height(surface));
    layout.channels = Opaque(surface) ? 3 : 4;
    layout.bytesPerChannel = 1;
    auto writer = PixelFileWriter::Create(layout);
    if (!writer) return std::nullopt;
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // One row buffer is reused. Each surface row is made straight and appended top to bottom, and
    // a refused append gives nullopt.
    std::vector<unsigned char> row(std::size_t{layout.width} * layout.channels);
    for (std::uint32_t y = 0; y < layout.height; ++y) {
        StraightRow(data + static_cast<std::ptrdiff_t>(y) * stride, row.data(), static_cast<int>(layout.width),
                    layout.channels == 4);
        if (!writer->Append(row.data(), row.size())) return std::nullopt;
    }
    return writer->Finish();
}

} // namespace

CanvasSize SvgRenderSize(double documentWidth, double documentHeight, const decoder::RenderFit& fit) {
    const auto width = static_cast<std::uint32_t>(documentWidth);
    const auto height = static_cast<std::uint32_t>(documentHeight);
    // Without fitMode 2 and two positive targets, the size is rounded up, so 100.2 × 50 renders at
    // 101 × 50. The fitted path starts from the truncated size instead.
    const CanvasSize size = fit.fitMode == 2 && fit.targetWidth > 0 && fit.targetHeight > 0
                                ? SvgFittedSize(width, height, fit.targetWidth, fit.targetHeight)
                                : CanvasSize{static_cast<std::uint32_t>(std::ceil(documentWidth)),
                                             static_cast<std::uint32_t>(std::ceil(documentHeight))};
    return LimitRender(size);
}

// This keeps librsvg types out of the header. The handle lives as long as the SvgDocument.
struct SvgDocument::Parsed {
    Handle handle;
};

SvgDocument::SvgDocument(std::unique_ptr<Parsed> parsed, double width, double height)
    : parsed_(std::move(parsed)), width_(width), height_(height) {}

SvgDocument::~SvgDocument() = default;

std::shared_ptr<SvgDocument> SvgDocument::Open(const EngineSource& source) {
    // A throw from the checks passes straight to the caller. A null handle or an unusable size
    // gives null.
    Handle handle = OpenDocument(source);
    const auto size = UsableSize(handle.get());
    if (!size) return nullptr;
    auto parsed = std::make_unique<Parsed>(Parsed{std::move(handle)});
    return std::shared_ptr<SvgDocument>(new SvgDocument(std::move(parsed), size->first, size->second));
}

std::optional<PixelFile> SvgDocument::Render(const decoder::RenderFit& fit) {
    const Surface surface = xol::engine::Render(parsed_->handle.get(), SvgRenderSize(width_, height_, fit));
    if (!surface) return std::nullopt;
    return SurfaceToPixelFile(surface.get());
}

void LoadSvgDocument(LoaderState& state, const EngineSource& source, EngineOutput& output) {
    auto document = SvgDocument::Open(source);
    if (!document) {
        output.status = 2;
        return;
    }
    // Sizes are rounded up and capped for the 16-bit fields, so 100.2 becomes 101 and 70000
    // becomes 65535. The document is kept in the loader state for later renders.
    output.sourceWidth = static_cast<std::uint16_t>(std::min(65535.0, std::ceil(document->Width())));
    output.sourceHeight = static_cast<std::uint16_t>(std::min(65535.0, std::ceil(document->Height())));
    output.status = 0;
    state.decoded.svg = std::move(document);
}

std::optional<IconPixels> RenderSvgFile(const std::string& path, std::uint32_t side) {
    GError* raw = nullptr;
    // librsvg opens the file from its path, which also serves as the base for relative references.
    const Handle handle(rsvg_handle_new_from_file(path.c_str(), &raw));
    std::unique_ptr<GError, ErrorDeleter> error(raw);
    // The side bound keeps Render's int casts valid.
    if (!handle || side == 0 || side > kMaxRenderSide) return std::nullopt;
    rsvg_handle_set_dpi(handle.get(), 96.0);
    // librsvg fits the document into this square viewport with its aspect kept, and any area it
    // leaves uncovered stays transparent.
    const Surface surface = Render(handle.get(), {side, side});
    if (!surface) return std::nullopt;
    IconPixels icon;
    icon.width = icon.height = side;
    icon.rgba.resize(std::size_t{side} * side * 4);
    const int stride = cairo_image_surface_get_stride(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    // Rows are packed at side × 4 bytes and always have four channels, unlike the output of
    // SurfaceToPixelFile.
    for (std::uint32_t y = 0; y < side; ++y)
        StraightRow(data + static_cast<std::ptrdiff_t>(y) * stride, icon.rgba.data() + std::size_t{y} * side * 4,
                    static_cast<int>(side), true);
    return icon;
}

} // namespace xol::engine
