// SVG through librsvg 2 + cairo. The document's size gives the render size (its own size for
// fitMode 0 and 1, the fitted size for 2); the transparent rendering becomes a picture through a
// private temporary PNG, or straight from the surface's pixels when that route fails.
#include "svg_loader.h"

#include "fitting.h"
#include "source_bytes.h"
#include "temp_file.h"
#include "text_path.h"
#include "writer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace xol::engine {
namespace {

// cairo image surfaces stop at 32767 a side; the area cap keeps one rendering near 1 GiB.
constexpr std::uint32_t kMaxRenderSide = 32767;
constexpr double kMaxRenderArea = 256.0 * 1024 * 1024;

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

Handle OpenDocument(const EngineSource& source) {
    GError* raw = nullptr;
    RsvgHandle* handle = nullptr;
    if (!source.path.empty()) {
        const auto path = PathToUtf8(source.path);
        if (!path) return nullptr;
        handle = rsvg_handle_new_from_file(path->c_str(), &raw);
    } else if (const auto bytes = InMemorySourceBytes(source); bytes && !bytes->empty()) {
        handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes->data()), bytes->size(), &raw);
    }
    std::unique_ptr<GError, ErrorDeleter> error(raw);
    if (!handle) return nullptr;
    rsvg_handle_set_dpi(handle, 96.0);
    return Handle(handle);
}

// The document's own size in pixels: its width and height, else its viewBox.
bool DocumentSize(RsvgHandle* handle, double& width, double& height) {
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height) && width > 0 && height > 0) return true;
    gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
    RsvgLength w{}, h{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &viewBox);
    if (!hasViewBox) return false;
    width = viewBox.width;
    height = viewBox.height;
    return true;
}

// Keeps the render within what cairo and memory allow; the writer's final resize still makes the
// target size in fitMode 2.
CanvasSize LimitRender(CanvasSize size) {
    const double side = std::max(size.width, size.height);
    double scale = side > kMaxRenderSide ? kMaxRenderSide / side : 1.0;
    const double area = static_cast<double>(size.width) * size.height * scale * scale;
    if (area > kMaxRenderArea) scale *= std::sqrt(kMaxRenderArea / area);
    if (scale >= 1.0) return size;
    return {std::max<std::uint32_t>(1, static_cast<std::uint32_t>(size.width * scale)),
            std::max<std::uint32_t>(1, static_cast<std::uint32_t>(size.height * scale))};
}

Surface Render(RsvgHandle* handle, CanvasSize size) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(size.width), static_cast<int>(size.height)));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    std::unique_ptr<cairo_t, ContextDeleter> context(cairo_create(surface.get()));
    const RsvgRectangle viewport{0, 0, static_cast<double>(size.width), static_cast<double>(size.height)};
    GError* raw = nullptr;
    const gboolean rendered = rsvg_handle_render_document(handle, context.get(), &viewport, &raw);
    std::unique_ptr<GError, ErrorDeleter> error(raw);
    if (!rendered || cairo_status(context.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    context.reset();
    cairo_surface_flush(surface.get());
    return surface;
}

cairo_status_t WriteToDescriptor(void* closure, const unsigned char* data, unsigned int length) {
    const int fd = *static_cast<int*>(closure);
    while (length > 0) {
        const ssize_t put = ::write(fd, data, length);
        if (put <= 0) return CAIRO_STATUS_WRITE_ERROR;
        data += put;
        length -= static_cast<unsigned int>(put);
    }
    return CAIRO_STATUS_SUCCESS;
}

// The usual route: a PNG in a private temporary file, read back by the image library.
Picture ThroughTemporaryPng(cairo_surface_t* surface) {
    try {
        auto file = TempFile::Create();
        if (!file) return nullptr;
        int fd = file->Descriptor();
        if (cairo_surface_write_to_png_stream(surface, &WriteToDescriptor, &fd) != CAIRO_STATUS_SUCCESS) return nullptr;
        const auto bytes = file->ReadAll();
        if (!bytes || bytes->empty()) return nullptr;
        auto picture = NewPicture();
        picture->magick("PNG");
        picture->read(Magick::Blob(bytes->data(), bytes->size()));
        return picture;
    } catch (...) {
        return nullptr;
    }
}

// cairo's ARGB32 is premultiplied BGRA in memory (little-endian); pictures want straight alpha,
// so the colours are divided back out.
std::vector<unsigned char> StraightRgba(cairo_surface_t* surface) {
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        unsigned char* out = pixels.data() + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x, row += 4, out += 4) {
            const unsigned alpha = row[3];
            for (int c = 0; c < 3; ++c) // BGR in, RGB out
                out[2 - c] = alpha == 0 ? 0 : static_cast<unsigned char>(std::min(255u, (row[c] * 255u + alpha / 2) / alpha));
            out[3] = static_cast<unsigned char>(alpha);
        }
    }
    return pixels;
}

// The fallback: the picture straight from the rendered pixels.
Picture FromSurfacePixels(cairo_surface_t* surface) {
    const auto pixels = StraightRgba(surface);
    auto picture = NewPicture();
    picture->read(static_cast<std::size_t>(cairo_image_surface_get_width(surface)),
                  static_cast<std::size_t>(cairo_image_surface_get_height(surface)), "RGBA", Magick::CharPixel, pixels.data());
    return picture;
}

// The document's own size when it is one the engine can render.
std::optional<std::pair<double, double>> UsableSize(RsvgHandle* handle) {
    double width = 0, height = 0;
    if (!handle || !DocumentSize(handle, width, height) || !std::isfinite(width) || !std::isfinite(height) ||
        width < 1.0 || height < 1.0 || width > 1e9 || height > 1e9)
        return std::nullopt;
    return std::pair{width, height};
}

Picture RenderFor(RsvgHandle* handle, double width, double height, const EngineOutput& output) {
    const auto documentWidth = static_cast<std::uint32_t>(width);
    const auto documentHeight = static_cast<std::uint32_t>(height);
    CanvasSize size = output.fitMode == 2 && output.targetWidth > 0 && output.targetHeight > 0
                          ? SvgFittedSize(documentWidth, documentHeight, output.targetWidth, output.targetHeight)
                          : CanvasSize{static_cast<std::uint32_t>(std::ceil(width)), static_cast<std::uint32_t>(std::ceil(height))};
    size = LimitRender(size);
    const Surface surface = Render(handle, size);
    if (!surface) return nullptr;
    Picture picture = ThroughTemporaryPng(surface.get());
    if (!picture) picture = FromSurfacePixels(surface.get());
    return picture;
}

} // namespace

struct SvgDocument::Parsed {
    Handle handle;
};

SvgDocument::SvgDocument(EngineSource source, std::unique_ptr<Parsed> first, double width, double height)
    : source_(std::move(source)), width_(width), height_(height) {
    idle_.push_back(std::move(first));
}

SvgDocument::~SvgDocument() = default;

std::shared_ptr<SvgDocument> SvgDocument::Open(const EngineSource& source) {
    Handle handle = OpenDocument(source);
    const auto size = UsableSize(handle.get());
    if (!size) return nullptr;
    auto parsed = std::make_unique<Parsed>(Parsed{std::move(handle)});
    return std::shared_ptr<SvgDocument>(new SvgDocument(source, std::move(parsed), size->first, size->second));
}

std::unique_ptr<SvgDocument::Parsed> SvgDocument::Borrow() {
    {
        std::lock_guard lock(lock_);
        if (!idle_.empty()) {
            auto parsed = std::move(idle_.back());
            idle_.pop_back();
            return parsed;
        }
    }
    Handle handle = OpenDocument(source_);
    if (!handle) return nullptr;
    return std::make_unique<Parsed>(Parsed{std::move(handle)});
}

void SvgDocument::GiveBack(std::unique_ptr<Parsed> parsed) {
    std::lock_guard lock(lock_);
    idle_.push_back(std::move(parsed));
}

Picture SvgDocument::Render(const EngineOutput& output) {
    auto parsed = Borrow();
    if (!parsed) return nullptr;
    struct Return {
        SvgDocument& document;
        std::unique_ptr<Parsed>& parsed;
        ~Return() { document.GiveBack(std::move(parsed)); }
    } giveBack{*this, parsed};
    return RenderFor(parsed->handle.get(), width_, height_, output);
}

void LoadSvgDocument(LoaderState& state, const EngineSource& source, EngineOutput& output) {
    if (state.capture) { // a source being prepared keeps the document, not one rendering
        auto document = SvgDocument::Open(source);
        if (!document) {
            output.status = 2;
            return;
        }
        output.sourceWidth = static_cast<std::uint16_t>(std::min(65535.0, std::ceil(document->Width())));
        output.sourceHeight = static_cast<std::uint16_t>(std::min(65535.0, std::ceil(document->Height())));
        output.status = 0;
        state.capture->svg = std::move(document);
        return;
    }
    const Handle handle = OpenDocument(source);
    const auto size = UsableSize(handle.get());
    if (!size) {
        output.status = 2;
        return;
    }
    Picture picture = RenderFor(handle.get(), size->first, size->second, output);
    if (!picture) {
        output.status = 2;
        return;
    }
    WritePicture(state, std::move(picture), output);
}

std::optional<IconPixels> RenderSvgFile(const std::string& path, std::uint32_t side) {
    GError* raw = nullptr;
    const Handle handle(rsvg_handle_new_from_file(path.c_str(), &raw));
    std::unique_ptr<GError, ErrorDeleter> error(raw);
    if (!handle || side == 0 || side > kMaxRenderSide) return std::nullopt;
    rsvg_handle_set_dpi(handle.get(), 96.0);
    const Surface surface = Render(handle.get(), {side, side});
    if (!surface) return std::nullopt;
    IconPixels icon;
    icon.width = icon.height = side;
    icon.rgba = StraightRgba(surface.get());
    return icon;
}

} // namespace xol::engine
