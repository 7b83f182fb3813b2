#include "avif_decoder.h"

#include "resource_refusal.h"
#include "source_limits.h"

#include <avif/avif.h>

#include <memory>
#include <stdexcept>

namespace xol::engine {
namespace {

struct DecoderDeleter {
    void operator()(avifDecoder* decoder) const noexcept { avifDecoderDestroy(decoder); }
};
struct RgbPixels {
    avifRGBImage rgb{};
    ~RgbPixels() { avifRGBImageFreePixels(&rgb); }
};

void Check(avifResult result, const char* step) {
    if (result != AVIF_RESULT_OK) throw std::runtime_error(std::string("AVIF ") + step + ": " + avifResultToString(result));
}

std::uint32_t Be32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// irot turns anti-clockwise in quarter turns; imir mode 0 swaps top and bottom, 1 left and right.
void ApplyTransforms(const avifImage& image, Magick::Image& picture) {
    if (image.transformFlags & AVIF_TRANSFORM_IROT) {
        const int quarters = image.irot.angle & 3;
        if (quarters != 0) picture.rotate(-90.0 * quarters); // Magick rotates clockwise
    }
    if (image.transformFlags & AVIF_TRANSFORM_IMIR) {
        if (image.imir.mode == 0) picture.flip();
        else picture.flop();
    }
}

// libavif holds the decoded planes and the RGB copy in memory, and stops the process when an
// allocation fails: a picture whose planes and copy would pass most of the decoder's memory is
// refused before any of it is allocated (the declared size can claim far more than the file holds).
void CheckMemory(const avifImage& image, std::uint64_t memoryBudget) {
    const std::uint64_t bytesPerSample = image.depth > 8 ? 2 : 1;
    const std::uint64_t bytesPerPixel = bytesPerSample * (3 /* planes */ + 1 /* alpha */ + 4 /* RGBA */);
    const std::uint64_t needed = std::uint64_t{image.width} * image.height * bytesPerPixel;
    if (needed > memoryBudget / 10 * 6)
        throw ResourceRefusal("the AVIF picture of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                              " pixels needs more than " + std::to_string(memoryBudget >> 20) + " MiB to decode");
}

} // namespace

bool LooksLikeAvif(const std::string& head) {
    if (head.size() < 16 || head.compare(4, 4, "ftyp") != 0) return false;
    const std::size_t boxEnd = std::min<std::size_t>(Be32(head, 0), head.size());
    for (std::size_t at = 8; at + 4 <= boxEnd; at += 4) { // major brand, minor version, compatible brands
        if (at == 12) continue;
        if (head.compare(at, 4, "avif") == 0 || head.compare(at, 4, "avis") == 0) return true;
    }
    return false;
}

Picture DecodeAvif(const std::string& bytes, std::uint64_t memoryBudget) {
    std::unique_ptr<avifDecoder, DecoderDeleter> decoder(avifDecoderCreate());
    if (!decoder) throw std::runtime_error("AVIF: no decoder");
    decoder->maxThreads = 1; // the worker pool already runs one call per core
    decoder->imageSizeLimit = static_cast<std::uint32_t>(kMaxSourcePixels);
    decoder->imageDimensionLimit = kMaxSourceSide;
    decoder->strictFlags = AVIF_STRICT_DISABLED; // files from common tools omit optional boxes
    decoder->ignoreExif = AVIF_TRUE;
    decoder->ignoreXMP = AVIF_TRUE;
    Check(avifDecoderSetIOMemory(decoder.get(), reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "input");
    Check(avifDecoderParse(decoder.get()), "header");
    CheckDeclaredSize(decoder->image->width, decoder->image->height, bytes.size());
    CheckMemory(*decoder->image, memoryBudget);
    Check(avifDecoderNextImage(decoder.get()), "decoding");
    const avifImage& image = *decoder->image;

    RgbPixels pixels;
    avifRGBImageSetDefaults(&pixels.rgb, decoder->image);
    pixels.rgb.format = AVIF_RGB_FORMAT_RGBA;
    pixels.rgb.depth = image.depth > 8 ? 16 : 8;
    avifRGBImageAllocatePixels(&pixels.rgb);
    Check(avifImageYUVToRGB(&image, &pixels.rgb), "colour conversion");

    auto picture = NewPicture();
    picture->read(image.width, image.height, "RGBA", pixels.rgb.depth > 8 ? Magick::ShortPixel : Magick::CharPixel,
                  pixels.rgb.pixels);
    if (!image.alphaPlane) picture->matte(false);
    picture->magick("AVIF");
    if (image.icc.size > 0) picture->profile("ICC", Magick::Blob(image.icc.data, image.icc.size));
    ApplyTransforms(image, *picture);
    return picture;
}

} // namespace xol::engine
