/*
 * Decides whether a source file ought to have been a picture, first by its extension against a
 * fixed list, then by its first 512 bytes against known signatures. FileIconStoodIn joins this
 * test with the engine's source kind, so it is true only when the file-type icon was shown for
 * something that looks like a picture.
 */
#include "generation/picture_source.h"

#include "engine/engine_api/xol_engine.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>

namespace xol {
namespace {

// Also the picture formats the engine does not read (SGI, Sun raster, JPEG 2000 …): a file of
// theirs stands out as a picture whose file-type icon stood in.
constexpr std::array<std::string_view, 50> kPictureExtensions{
    "png",  "apng", "jpg",  "jpeg", "jpe", "jfif", "gif",  "bmp", "dib", "webp", "avif", "avifs", "heic", "heif",
    "hif",  "tif",  "tiff", "ico",  "cur", "tga",  "svg",  "svgz", "psd", "psb",  "xcf",  "jxl",   "jp2",  "j2k",
    "qoi",  "pnm",  "ppm",  "pgm",  "pbm", "pcx",  "xpm",  "xbm", "dds", "hdr",  "exr",  "dng",   "cr2",  "nef",
    "sgi",  "rgb",  "rgba", "ras",  "sun", "wbmp", "mng",  "jng"};

// True only when `head` holds the whole signature at `at`; the size check comes first, so a short
// head never reads past its end.
bool StartsWith(const std::string& head, std::string_view signature, std::size_t at = 0) {
    return head.size() >= at + signature.size() && std::string_view(head).substr(at, signature.size()) == signature;
}

bool HasPictureSignature(const std::string& head) {
    using namespace std::string_view_literals;
    static constexpr std::array kSignatures{"\x89PNG\r\n\x1a\n"sv, "\xFF\xD8\xFF"sv, "GIF87a"sv, "GIF89a"sv, "II*\0"sv,
                                            "MM\0*"sv,            "8BPS"sv,         "qoif"sv,   "\xFF\x0A"sv,
                                            "\0\0\0\x0CJXL \r\n\x87\n"sv};
    for (const auto signature : kSignatures)
        if (StartsWith(head, signature)) return true;
    if (StartsWith(head, "BM") && head.size() >= 18) return true; // file header, then a DIB header
    if (StartsWith(head, "RIFF") && StartsWith(head, "WEBP", 8)) return true;
    // An ISO media file names its type at offset 4; the picture brands are looked for anywhere
    // from offset 8 in the bytes read, so a brand listed after the first also counts.
    if (StartsWith(head, "ftyp", 4)) {
        for (const std::string_view brand : {"avif", "avis", "heic", "heix", "heim", "heis", "mif1", "msf1"})
            if (head.find(brand, 8) != std::string::npos) return true;
    }
    if (head.size() >= 6 && StartsWith(head, std::string_view("\0\0\1\0", 4)) && (head[4] != 0 || head[5] != 0)) return true;
    // The SVG tag may stand anywhere in the first 512 bytes, after a declaration or comments.
    if (head.find("<svg") != std::string::npos) return true;
    return false;
}

} // namespace

bool HasPictureExtension(std::string_view fileName) {
    const std::string extension = std::filesystem::path(fileName).extension().string();
    // Rejects a name without an extension and one whose extension is only the dot.
    if (extension.size() < 2) return false;
    std::string lower;
    for (const char c : extension.substr(1)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::find(kPictureExtensions.begin(), kPictureExtensions.end(), lower) != kPictureExtensions.end();
}

bool LooksLikePicture(const std::string& path) {
    if (HasPictureExtension(path)) return true;
    std::ifstream in(path, std::ios::binary);
    std::string head(512, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file that cannot be opened, or is empty, leaves gcount at 0, so the head is empty and no
    // signature matches.
    head.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    return HasPictureSignature(head);
}

bool FileIconStoodIn(std::uint8_t sourceKind, const std::string& sourcePath) {
    return sourceKind == static_cast<std::uint8_t>(EngineSourceKind::FileTypeIcon) && LooksLikePicture(sourcePath);
}

} // namespace xol
