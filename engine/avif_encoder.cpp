// 8-bit 4:4:4 full-range AVIF: icons have hard coloured edges that 4:2:0 smears. The colour
// quantiser follows the quality the way the image library maps it for AV1; alpha is lossless.
// One encoder thread: the worker pool already runs one call per core.
#include "avif_encoder.h"

#include <avif/avif.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace xol::engine {
namespace {

// These deleters let unique_ptr release libavif's image and encoder on every path out of
// EncodeAvif, including the throws from Check.
struct ImageDeleter {
    void operator()(avifImage* image) const noexcept { avifImageDestroy(image); }
};
struct EncoderDeleter {
    void operator()(avifEncoder* encoder) const noexcept { avifEncoderDestroy(encoder); }
};
// Owns the encoded output. The destructor frees libavif's buffer after the bytes are copied into
// the returned string, and also when encoding throws.
struct RwData {
    avifRWData data = AVIF_DATA_EMPTY;
    ~RwData() { avifRWDataFree(&data); }
};

// Any libavif result other than OK becomes std::runtime_error, naming the step and giving
// libavif's own text for the result.
void Check(avifResult result, const char* step) {
    if (result != AVIF_RESULT_OK) throw std::runtime_error(std::string("AVIF ") + step + ": " + avifResultToString(result));
}

} // namespace

std::string EncodeAvif(Magick::Image& picture, unsigned quality) {
    const auto width = static_cast<std::uint32_t>(picture.columns());
    const auto height = static_cast<std::uint32_t>(picture.rows());
    if (width == 0 || height == 0) throw std::runtime_error("AVIF: empty picture");
    const bool hasAlpha = picture.matte();
    // The size is computed in std::size_t so that width × height × 4 cannot wrap in 32 bits; 40000
    // × 40000 pixels already need 6.4e9 bytes.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    picture.write(0, 0, width, height, "RGBA", Magick::CharPixel, pixels.data());

    std::unique_ptr<avifImage, ImageDeleter> image(avifImageCreate(width, height, 8, AVIF_PIXEL_FORMAT_YUV444));
    if (!image) throw std::runtime_error("AVIF: out of memory");
    image->yuvRange = AVIF_RANGE_FULL;
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, image.get());
    rgb.format = AVIF_RGB_FORMAT_RGBA;
    rgb.depth = 8;
    // An opaque picture still arrives with four channels, and ignoring alpha then keeps an alpha
    // plane out of the encoded image.
    rgb.ignoreAlpha = hasAlpha ? AVIF_FALSE : AVIF_TRUE;
    rgb.pixels = pixels.data();
    rgb.rowBytes = width * 4;
    Check(avifImageRGBToYUV(image.get(), &rgb), "colour conversion");

    std::unique_ptr<avifEncoder, EncoderDeleter> encoder(avifEncoderCreate());
    if (!encoder) throw std::runtime_error("AVIF: no encoder");
    // Quality is clamped first so 100 − q cannot wrap. The rounded quantizer then runs from 0 at
    // quality 100 to 63, libavif's worst, at quality 0; for example, quality 80 gives (20 × 63 +
    // 50) / 100 = 13.
    const unsigned q = quality > 100 ? 100 : quality;
    const int quantizer = static_cast<int>(((100 - q) * AVIF_QUANTIZER_WORST_QUALITY + 50) / 100);
    encoder->minQuantizer = encoder->maxQuantizer = quantizer;
    encoder->minQuantizerAlpha = encoder->maxQuantizerAlpha = AVIF_QUANTIZER_LOSSLESS;
    encoder->maxThreads = 1;
    encoder->speed = 8;
    RwData output;
    Check(avifEncoderWrite(encoder.get(), image.get(), &output.data), "encoding");
    return std::string(reinterpret_cast<const char*>(output.data.data), output.data.size);
}

} // namespace xol::engine
