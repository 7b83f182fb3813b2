// Resource candidates of program and library files, read from the PE resource directory (no
// code is loaded or run). PNG icons count four times their IHDR bit depth, DIB icons their
// header bit count, bitmaps the low byte of theirs; the best candidate so far is kept in the
// LoaderState and handed to the writer at the end.
#include "module_resource_loader.h"

#include "dib_icon.h"
#include "icon_conversion.h"
#include "pe_resources.h"
#include "png_guard.h"

#include <algorithm>
#include <fstream>

namespace xol::engine {
namespace {

constexpr std::size_t kMaxModuleBytes = 512u * 1024 * 1024;

std::uint16_t Be16(std::string_view d, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(d[at]) << 8 | static_cast<unsigned char>(d[at + 1]));
}
std::uint16_t Le16(std::string_view d, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(d[at]) | static_cast<unsigned char>(d[at + 1]) << 8);
}

bool Beats(const LoaderState& state, std::uint16_t depth, std::uint16_t width, std::uint16_t height) {
    return depth > state.bestDepth || (depth == state.bestDepth && width > state.bestWidth && height > state.bestHeight);
}

void Take(LoaderState& state, Picture picture, std::uint16_t depth, std::uint16_t width, std::uint16_t height) {
    state.picture = std::move(picture);
    state.bestDepth = depth;
    state.bestWidth = width;
    state.bestHeight = height;
}

void PngIcon(LoaderState& state, std::string_view data) {
    if (data.size() < 25) return;
    const std::uint16_t width = Be16(data, 18), height = Be16(data, 22);
    const auto depth = static_cast<std::uint16_t>(4 * static_cast<unsigned char>(data[24]));
    if (!Beats(state, depth, width, height)) return;
    std::string bytes(data);
    if (auto guarded = WithoutInflatingExtras(bytes)) bytes = std::move(guarded->bytes); // text chunks never reach an output
    auto picture = NewPicture();
    picture->magick("PNG");
    picture->read(Magick::Blob(bytes.data(), bytes.size()));
    Take(state, std::move(picture), depth, width, height);
}

void DibIcon(LoaderState& state, std::string_view data) {
    if (data.size() < 16) return;
    const std::uint16_t depth = Le16(data, 14);
    auto pixels = DecodeDibIcon(data);
    if (!pixels) return;
    const std::uint32_t size = ConvertIcon(std::move(*pixels), state.picture, state.bestDepth, depth);
    if ((size & 0xFFFF) != 0 && (size >> 16) != 0 && depth != 0) {
        state.bestDepth = depth;
        state.bestWidth = static_cast<std::uint16_t>(size & 0xFFFF);
        state.bestHeight = static_cast<std::uint16_t>(size >> 16);
    }
}

void Bitmap(LoaderState& state, std::string_view data) {
    if (data.size() >= 2 && data[0] == 'B' && data[1] == 'M') data.remove_prefix(14 <= data.size() ? 14 : data.size());
    if (data.size() < 40) return;
    const auto depth = static_cast<std::uint16_t>(static_cast<unsigned char>(data[14]));
    const std::uint16_t width = Le16(data, 4), height = Le16(data, 8);
    if (!Beats(state, depth, width, height)) return;
    // A file header in front makes the bytes a BMP file the image library reads.
    const std::uint32_t headerSize = static_cast<std::uint32_t>(static_cast<unsigned char>(data[0])) |
                                     static_cast<std::uint32_t>(static_cast<unsigned char>(data[1])) << 8;
    const std::uint32_t used = static_cast<std::uint32_t>(static_cast<unsigned char>(data[32])) |
                               static_cast<std::uint32_t>(static_cast<unsigned char>(data[33])) << 8;
    const std::uint32_t compression = static_cast<unsigned char>(data[16]);
    std::uint32_t palette = depth <= 8 ? 4u * (used != 0 ? used : (1u << depth)) : 4u * used;
    if (compression == 3 && headerSize == 40) palette += 12; // bit-field masks
    const std::uint32_t pixelsAt = 14 + headerSize + palette;
    const std::uint32_t total = 14 + static_cast<std::uint32_t>(data.size());
    std::string file = "BM";
    for (const std::uint32_t v : {total, 0u, pixelsAt}) // size, the two reserved words, pixel offset
        for (int i = 0; i < 4; ++i) file += static_cast<char>((v >> (8 * i)) & 0xFF);
    file.append(data);
    auto picture = NewPicture();
    picture->magick("BMP");
    picture->read(Magick::Blob(file.data(), file.size()));
    Take(state, std::move(picture), depth, width, height);
}

// The whole file, or only its first `limit` bytes; empty when unreadable or larger than modules get.
[[nodiscard]] std::string ReadModule(const std::string& path, std::size_t limit = kMaxModuleBytes) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    auto size = static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg()));
    if (size > kMaxModuleBytes) return {};
    size = std::min(size, limit);
    std::string bytes(size, '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    return bytes;
}

} // namespace

bool IsModuleWithPictures(const std::string& path) {
    if (!LooksLikePe(ReadModule(path, 64 * 1024))) return false; // the headers sit at the start
    const std::string bytes = ReadModule(path);
    if (!LooksLikePe(bytes)) return false;
    try {
        return !ReadPeResources(bytes).empty();
    } catch (const MalformedPe&) {
        return true; // the resource step reports it
    }
}

void RunModuleResourceStep(LoaderState& state, const std::string& path, EngineOutput& output) {
    state.picture = NewPicture();
    const std::string bytes = ReadModule(path);
    if (LooksLikePe(bytes)) {
        for (const PeResource& resource : ReadPeResources(bytes)) { // throws on a malformed file
            try {
                if (resource.type == kResourceIcon) {
                    if (resource.data.size() >= 4 && resource.data.substr(0, 4) == "\x89PNG") PngIcon(state, resource.data);
                    else DibIcon(state, resource.data);
                } else {
                    Bitmap(state, resource.data);
                }
            } catch (const Magick::Exception&) {
                // A candidate the image library cannot read is passed over.
            }
        }
    }
    HandOver(state, std::move(state.picture), output);
}

} // namespace xol::engine
