// The system's icon for the file's type, the Linux way: the MIME type from the shared MIME
// database through GIO (content first, then the name), its icon names (specific, generic,
// "application-octet-stream" last) looked up in the freedesktop icon theme at 256 pixels.
#include "shell_icon_loader.h"

#include "icon_conversion.h"
#include "icon_theme.h"
#include "module_resource_loader.h"
#include "svg_loader.h"
#include "text_path.h"

#include <gio/gio.h>

#include <fstream>
#include <memory>

namespace xol::engine {
namespace {

// Icons are looked up and rendered at 256; raster icon files larger than that are shrunk to fit
// within it.
constexpr std::uint32_t kIconSide = 256;
constexpr std::size_t kSniffBytes = 4096;

struct GFreeDeleter {
    void operator()(void* p) const noexcept { g_free(p); }
};
struct GObjectDeleter {
    void operator()(gpointer object) const noexcept { g_object_unref(object); }
};
using Text = std::unique_ptr<gchar, GFreeDeleter>;

// Null, octet-stream and unknown types say nothing about the file, so ContentType moves on to the
// name.
bool IsGeneric(const gchar* type) {
    return type == nullptr || g_content_type_equals(type, "application/octet-stream") || g_content_type_is_unknown(type);
}

std::string ContentType(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(kSniffBytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // An unreadable or short file leaves fewer than 4096 bytes, possibly none, and the guess then
    // rests more on the name.
    head.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    gboolean uncertain = FALSE;
    const auto* data = reinterpret_cast<const guchar*>(head.data());
    Text byContent(g_content_type_guess(nullptr, data, head.size(), &uncertain));
    // A guess from the bytes alone wins only when GIO is certain of it and it is specific.
    if (byContent && !uncertain && !IsGeneric(byContent.get())) return byContent.get();
    Text byName(g_content_type_guess(path.c_str(), data, head.size(), &uncertain));
    if (byName) return byName.get();
    // Falls back to the content guess, then to octet-stream when GIO gave neither.
    return byContent ? byContent.get() : "application/octet-stream";
}

std::vector<std::string> IconNames(const std::string& type) {
    std::vector<std::string> names;
    const auto add = [&names](const char* name) {
        if (!name || g_str_has_suffix(name, "-symbolic")) return; // monochrome glyphs, not icons
        // Duplicates are dropped so the list holds each name once, in first-seen order.
        for (const auto& known : names)
            if (known == name) return;
        names.emplace_back(name);
    };
    std::unique_ptr<GIcon, GObjectDeleter> icon(g_content_type_get_icon(type.c_str()));
    if (icon && G_IS_THEMED_ICON(icon.get()))
        for (const gchar* const* n = g_themed_icon_get_names(G_THEMED_ICON(icon.get())); n && *n; ++n) add(*n);
    Text generic(g_content_type_get_generic_icon_name(type.c_str()));
    add(generic.get());
    // These generic names are appended last, after the type's own names and its generic icon name.
    add("application-x-generic");
    add("application-octet-stream");
    return names;
}

std::optional<IconPixels> LoadIconFile(const ThemedIconFile& file) {
    if (file.scalable) return RenderSvgFile(file.path, kIconSide);
    auto picture = NewPicture();
    picture->read(file.path);
    // The Geometry resize keeps the aspect ratio; icons smaller than 256 are left at their size.
    if (picture->columns() > kIconSide || picture->rows() > kIconSide) picture->resize(Magick::Geometry(kIconSide, kIconSide));
    return PixelsOf(*picture);
}

} // namespace

void LoadShellIcon(LoaderState& state, const EngineSource& source, EngineOutput& output) {
    // Only file sources have a type to look up; in-memory sources leave `output` unchanged.
    if (source.path.empty()) return;
    const auto path = PathToUtf8(source.path);
    if (!path || IsModuleWithPictures(*path)) return;
    const auto file = FindThemedIcon(IconNames(ContentType(*path)), static_cast<int>(kIconSide));
    if (!file) return;
    auto pixels = LoadIconFile(*file);
    if (!pixels) return;
    Picture picture = NewPicture();
    // A zero result from ConvertIcon ends without handing a picture over.
    if (ConvertIcon(std::move(*pixels), picture, 0, 1) == 0) return;
    HandOver(state, std::move(picture), output);
}

} // namespace xol::engine
