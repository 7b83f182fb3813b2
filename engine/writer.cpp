// Writer steps, in order: encoder choice, target adjustment, source size, normalisation,
// crop or pad, final resize, tone, safe zone, background, mask, output size, destination, ICO frames or
// ICNS elements.
// The decoder hands over sRGB pixels without profiles, so no colour conversion happens here.
#include "writer.h"

#include "avif_encoder.h"
#include "base64.h"
#include "colour_text.h"
#include "fitting.h"
#include "icns_file.h"
#include "ico_file.h"
#include "output_file.h"
#include "png_strategies.h"
#include "safe_zone.h"
#include "text_path.h"
#include "tone.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include <string_view>

namespace xol::engine {
namespace {

constexpr unsigned kQuality = 99;
constexpr std::uint32_t kMaxSide = 32768; // the image library's side limit in the engine's policy
constexpr unsigned kPlainPngQuality = 95;  // zlib level 9, adaptive filter
constexpr unsigned kDefaultPngQuality = 75; // the library's default: zlib level 7, adaptive filter
constexpr std::size_t kPlainPngRetryArea = 1024 * 1024;
constexpr const char16_t* kSourceTooSmall = u"sourceTooSmall";

// Step 2. Returns the encoder name the picture must get, empty to keep its own.
std::string_view ChooseEncoder(std::uint8_t format, std::string_view current) {
    struct Rule {
        EngineFormat format;
        std::string_view compared, set;
    };
    static constexpr Rule kRules[] = {
        {EngineFormat::PNG, "PNG", "PNG"},    {EngineFormat::AVIF, "AVIF", "AVIF"}, {EngineFormat::TIFF, "TIFF", "TIFF"},
        {EngineFormat::GIF, "GIF", "GIF"},    {EngineFormat::BMP, "BMP", "BMP3"},   {EngineFormat::JPEG, "JPG", "JPG"},
        {EngineFormat::TGA, "TGA", "TGA"},    {EngineFormat::WEBP, "WEBP", "WEBP"},
    };
    for (const Rule& rule : kRules)
        if (static_cast<std::uint8_t>(rule.format) == format) return current == rule.compared ? std::string_view{} : rule.set;
    return {};
}

void SetFailure(EngineOutput& output, std::u16string message) {
    output.status = 2;
    output.message = std::move(message);
}

std::u16string ErrorText(const std::string& failure) {
    return u"Error : " + TextToUtf16(failure); // a reason from the system may be in the user's language
}

bool PlainPng(const EngineOutput& output) {
    return !output.interlace && output.format == static_cast<std::uint8_t>(EngineFormat::PNG);
}

void Normalise(Magick::Image& picture, const EngineOutput& output) {
    picture.strip();
    picture.depth(8);
    picture.quality(kQuality);
    picture.borderColor(Magick::Color("transparent"));
    picture.backgroundColor(Magick::Color("transparent"));
    picture.interlaceType(output.interlace ? Magick::LineInterlace : Magick::NoInterlace);
    if (PlainPng(output)) {
        // PNG reads its quality as zlib level and filter: 99 picks a filter that makes files up to
        // a third larger than the library's defaults; 95 (level 9, adaptive filter) is no larger.
        picture.quality(kPlainPngQuality);
    }
    switch (static_cast<EngineResample>(output.resample)) {
    case EngineResample::Lanczos: picture.filterType(Magick::LanczosFilter); break;
    case EngineResample::Mitchell: picture.filterType(Magick::MitchellFilter); break;
    case EngineResample::Nearest: picture.filterType(Magick::PointFilter); break;
    default: break;
    }
}

// Pads to the target aspect. With fitMode 2 a canvas that would pass the side limit is avoided by
// shrinking the picture first: the final resize makes the same picture at the target size. So is
// a large canvas made mostly of padding (a 15000 x 4 strip padded to a square would be 225
// megapixels of border): past 16 megapixels it is made no larger than three times the target,
// the margin the final resize keeps its quality with.
void Pad(Magick::Image& picture, const EngineOutput& output, const CanvasSize& target) {
    constexpr double kLargeCanvasPixels = 16e6;
    constexpr std::uint32_t kResizeMargin = 3;
    const auto targetWidth = static_cast<std::uint16_t>(target.width);
    const auto targetHeight = static_cast<std::uint16_t>(target.height);
    auto plan = PlanPad(static_cast<std::uint16_t>(picture.columns()), static_cast<std::uint16_t>(picture.rows()),
                        targetWidth, targetHeight);
    const std::uint32_t largest = std::max(plan.width, plan.height);
    std::uint32_t limit = kMaxSide;
    if (static_cast<double>(plan.width) * plan.height > kLargeCanvasPixels)
        limit = std::min(limit, kResizeMargin * std::max<std::uint32_t>(targetWidth, targetHeight));
    if (output.fitMode == 2 && largest > limit) {
        const double scale = static_cast<double>(limit) / largest;
        Magick::Geometry smaller(std::max<std::size_t>(1, static_cast<std::size_t>(picture.columns() * scale)),
                                 std::max<std::size_t>(1, static_cast<std::size_t>(picture.rows() * scale)));
        smaller.aspect(true);
        picture.resize(smaller);
        plan = PlanPad(static_cast<std::uint16_t>(picture.columns()), static_cast<std::uint16_t>(picture.rows()),
                       targetWidth, targetHeight);
    }
    if (plan.border > 0 || plan.borderTop > 0) picture.border(Magick::Geometry(plan.border, plan.borderTop));
}

void Crop(Magick::Image& picture, const CanvasSize& target) {
    const auto plan = PlanCrop(static_cast<std::uint16_t>(picture.columns()), static_cast<std::uint16_t>(picture.rows()),
                               static_cast<std::uint16_t>(target.width), static_cast<std::uint16_t>(target.height));
    picture.crop(Magick::Geometry(plan.width, plan.height, plan.x, plan.y));
    picture.page(Magick::Geometry(0, 0, 0, 0)); // the crop leaves its offset as a virtual canvas
}

// The area a fitted picture is resized to: the target, inside the safe-zone inset (fitMode 2).
CanvasSize FitArea(const EngineOutput& output) {
    return output.fitMode == 2 ? InsetArea(output.targetWidth, output.targetHeight, output.padding)
                               : CanvasSize{output.targetWidth, output.targetHeight};
}

// Crop or pad to the target (the inset area when there is padding, or `area` when given), then
// resize to it. False when the source is smaller than that area and the caller refuses to enlarge
// it (nothing resized).
bool Fit(Magick::Image& picture, EngineOutput& output, std::optional<CanvasSize> area = std::nullopt) {
    if (output.fitMode != 1 && output.fitMode != 2) return true;
    if (output.targetWidth == 0 || output.targetHeight == 0) throw std::invalid_argument("empty target");
    const CanvasSize target = area ? *area : FitArea(output);
    if (output.sourceWidth == target.width && output.sourceHeight == target.height) return true;
    if (output.cropToFit) Crop(picture, target);
    else Pad(picture, output, target);
    if (output.fitMode == 2) {
        const bool enlarged = picture.columns() < target.width || picture.rows() < target.height;
        if (enlarged) {
            if (output.upscale == static_cast<std::uint8_t>(EngineUpscale::Refuse)) return false;
            if (output.upscale == static_cast<std::uint8_t>(EngineUpscale::Warn)) output.message = kSourceTooSmall;
        }
        const bool shrunk = !enlarged && (picture.columns() > target.width || picture.rows() > target.height);
        if (shrunk && output.resample == static_cast<std::uint8_t>(EngineResample::Default)) {
            // The default shrink: Lanczos in linear light (the library weighs every colour by its
            // alpha, so no dark or light fringe grows at a transparent edge). A reduced copy may
            // already be linear.
            if (picture.colorSpace() != Magick::RGBColorspace) picture.colorSpace(Magick::RGBColorspace);
            picture.filterType(Magick::LanczosFilter);
        }
        Magick::Geometry exact(target.width, target.height);
        exact.aspect(true);
        picture.resize(exact);
    }
    return true;
}

// The safe-zone inset: the picture shrinks into the inset area (fitMode 2 already fitted it there)
// and the border around it stays transparent, under the background like the rest.
void Inset(Magick::Image& picture, const EngineOutput& output) {
    if (output.padding <= 0.0f) return;
    const CanvasSize canvas = output.fitMode == 2 ? CanvasSize{output.targetWidth, output.targetHeight}
                                                  : CanvasSize{static_cast<std::uint32_t>(picture.columns()),
                                                               static_cast<std::uint32_t>(picture.rows())};
    if (output.fitMode != 2) {
        const CanvasSize area = InsetArea(canvas.width, canvas.height, output.padding);
        picture.resize(Magick::Geometry(area.width, area.height)); // keeps the aspect inside the area
    }
    picture.extent(Magick::Geometry(canvas.width, canvas.height), Magick::Color("transparent"), Magick::CenterGravity);
}

// The circular safe zone: a picture whose visible pixels reach beyond the circle is made again,
// smaller, from the picture it was fitted from (`unfitted`; the fitted picture itself for the
// other fit modes) and centred on the same canvas. A resize spreads an edge by a pixel or so, so
// the reach is measured again and the scale corrected until it holds (a few rounds at most).
void KeepInSafeZone(Magick::Image& picture, const std::optional<Magick::Image>& unfitted, EngineOutput& output) {
    constexpr int kRounds = 4;
    if (output.safeZone <= 0.0f) return;
    const std::size_t width = picture.columns(), height = picture.rows();
    const double radius = std::min(output.safeZone, 0.5f) * static_cast<double>(std::min(width, height));
    const auto background = ContentBackground(output.background);
    double reached = FarthestVisible(picture, background);
    if (reached <= radius) return;
    // The margin is transparent, under the background like the rest.
    const Magick::Color fill("transparent");
    const bool refit = unfitted && output.fitMode == 2;
    const Magick::Image base = refit ? *unfitted : picture;
    const CanvasSize area = refit ? FitArea(output) : CanvasSize{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
    double scale = 1.0;
    for (int round = 0; round < kRounds && reached > radius; ++round) {
        // After the first round what is left is the spread of a resize: aim half a pixel inside.
        scale *= (round == 0 ? radius : radius - 0.5) / reached;
        const CanvasSize smaller{std::max<std::uint32_t>(1, static_cast<std::uint32_t>(area.width * scale)),
                                 std::max<std::uint32_t>(1, static_cast<std::uint32_t>(area.height * scale))};
        Magick::Image scaled(base);
        if (refit) {
            if (!Fit(scaled, output, smaller)) return;
            if (scaled.colorSpace() == Magick::RGBColorspace) scaled.colorSpace(Magick::sRGBColorspace);
        } else {
            Magick::Geometry exact(smaller.width, smaller.height);
            exact.aspect(true);
            scaled.resize(exact);
        }
        scaled.extent(Magick::Geometry(width, height), fill, Magick::CenterGravity);
        picture = std::move(scaled);
        reached = FarthestVisible(picture, background);
    }
}

// Round icons: the circle cut out with an antialiased edge. Formats without alpha show white
// outside it, as they show every transparent area.
void CutMask(Magick::Image& picture, const EngineOutput& output) {
    if (output.mask != static_cast<std::uint8_t>(EngineMask::Circle)) return;
    MaskToCircle(picture);
    if (output.format == static_cast<std::uint8_t>(EngineFormat::JPEG) || output.format == static_cast<std::uint8_t>(EngineFormat::BMP)) {
        const Magick::Image white(Magick::Geometry(picture.columns(), picture.rows()), Magick::Color("white"));
        picture.composite(white, 0, 0, Magick::DstOverCompositeOp);
        picture.matte(false);
    }
}

// A large picture that is fitted and resized to a far smaller output is first shrunk with a box
// filter (one quick pass) to twice the size its canvas is finally resized from; the crop or pad
// and the final resize then work on a fraction of the pixels and give the same picture. Only for
// fitMode 2 and pictures past 16 megapixels, so smaller work is untouched.
void ShrinkLargeSource(Magick::Image& picture, const EngineOutput& output) {
    constexpr double kLargePixels = 16e6;
    if (output.fitMode != 2 || output.targetWidth == 0 || output.targetHeight == 0) return;
    if (output.resample == static_cast<std::uint8_t>(EngineResample::Nearest)) return; // pixel art stays exact
    const auto width = static_cast<double>(picture.columns()), height = static_cast<double>(picture.rows());
    if (width * height < kLargePixels) return;
    const double aspect = static_cast<double>(output.targetWidth) / output.targetHeight;
    const double canvasWidth = output.cropToFit ? std::min(width, height * aspect) : std::max(width, height * aspect);
    const double factor = canvasWidth / output.targetWidth / 2.0;
    if (factor < 2.0) return;
    Magick::Geometry smaller(std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(width / factor))),
                             std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(height / factor))));
    smaller.aspect(true);
    picture.scale(smaller);
}

void LayOnBackground(Magick::Image& picture, const EngineOutput& output) {
    std::string background = output.background;
    // Formats without alpha would show transparent areas in whatever colour they hold (black):
    // without a background of their own they are laid on white.
    const bool noAlphaFormat = output.format == static_cast<std::uint8_t>(EngineFormat::JPEG) ||
                               output.format == static_cast<std::uint8_t>(EngineFormat::BMP);
    if (IsClearBackground(background) && noAlphaFormat && picture.matte()) background = "#FFFFFFFF";
    if (IsClearBackground(background)) return;
    const Magick::Color colour(LibraryColourText(background));
    const Magick::Image canvas(Magick::Geometry(picture.columns(), picture.rows()), colour);
    // The background goes under the picture ("destination over"), so the picture keeps its
    // encoder and the settings of the normalisation.
    picture.composite(canvas, 0, 0, Magick::DstOverCompositeOp);
}

// A frame of an icon file at `side`: made from the source at that size (see FrameSource), or,
// without one, shrunk from the largest frame.
using FrameMaker = std::function<Magick::Image(const Magick::Image& largest, std::uint16_t side)>;

Magick::Image ShrunkFrame(const Magick::Image& largest, std::uint16_t side) {
    Magick::Image frame(largest);
    frame.quality(kQuality);
    frame.resize(Magick::Geometry(side, side));
    return frame;
}

// Step 10: the picture at every asked size it covers (all of the table by default), smallest
// first, as one ICO file; frames from icoPngFrom up are stored PNG-compressed.
std::string EncodeIco(const Magick::Image& picture, EngineOutput& output, const FrameMaker& frameAt) {
    std::vector<IcoEntry> entries;
    for (const std::uint16_t size : kIcoSizes) {
        if (!output.icoSizes.empty() &&
            std::find(output.icoSizes.begin(), output.icoSizes.end(), size) == output.icoSizes.end())
            continue;
        if (picture.columns() < size || picture.rows() < size) continue;
        Magick::Image frame = frameAt(picture, size);
        if (frame.columns() > output.outputWidth && frame.rows() > output.outputHeight) {
            output.outputWidth = static_cast<std::uint16_t>(frame.columns());
            output.outputHeight = static_cast<std::uint16_t>(frame.rows());
        }
        const bool png = std::max(frame.columns(), frame.rows()) >= output.icoPngFrom;
        entries.push_back(png ? PngEntry(std::move(frame)) : BitmapEntry(std::move(frame)));
    }
    if (entries.empty()) throw std::runtime_error("picture smaller than the smallest icon frame");
    return AssembleIco(entries);
}

// The colour a picture without alpha is squared out with: its background, else white.
Magick::Color SquareFill(const Magick::Image& picture, const EngineOutput& output) {
    if (picture.matte()) return Magick::Color("transparent");
    return Magick::Color(IsClearBackground(output.background) ? std::string("white") : LibraryColourText(output.background));
}

// The picture at every element side of the ICNS table up to the target side that it covers,
// smallest first. Each side is encoded once and shared by the types of that side; a picture
// that is not square (no fitting asked) is centred on a square canvas.
std::string EncodeIcns(const Magick::Image& picture, EngineOutput& output, const FrameMaker& frameAt) {
    const std::size_t largest = std::min<std::size_t>({picture.columns(), picture.rows(), output.targetWidth});
    std::vector<IcnsElement> elements;
    std::uint16_t encodedSide = 0;
    std::string encoded;
    for (const IcnsElementType& element : kIcnsElements) {
        if (element.side > largest) continue;
        if (element.side != encodedSide) {
            Magick::Image frame = frameAt(picture, element.side);
            if (frame.columns() != element.side || frame.rows() != element.side)
                frame.extent(Magick::Geometry(element.side, element.side), SquareFill(frame, output), Magick::CenterGravity);
            encoded = PngEntry(std::move(frame)).data;
            encodedSide = element.side;
            output.outputWidth = output.outputHeight = element.side;
        }
        elements.push_back({element.type, encoded});
    }
    if (elements.empty()) throw std::runtime_error("picture smaller than the smallest icon element");
    return AssembleIcns(elements);
}

std::string Encode(Magick::Image& picture, bool avif, bool ico, EngineOutput& output, const FrameMaker& frameAt) {
    if (ico) return EncodeIco(picture, output, frameAt);
    if (output.format == static_cast<std::uint8_t>(EngineFormat::ICNS)) return EncodeIcns(picture, output, frameAt);
    if (avif) return EncodeAvif(picture, kQuality);
    if (output.keepAlpha && output.format == static_cast<std::uint8_t>(EngineFormat::PNG)) picture.magick("PNG32");
    Magick::Blob blob;
    picture.write(&blob);
    std::string bytes(static_cast<const char*>(blob.data()), blob.length());
    if (PlainPng(output) && picture.columns() * picture.rows() <= kPlainPngRetryArea) {
        // Small pictures: zlib level 9 is a few bytes larger than the library's default level now
        // and then, so the default gets a try too and the smaller file wins.
        Magick::Image other(picture);
        other.quality(kDefaultPngQuality);
        Magick::Blob otherBlob;
        other.write(&otherBlob);
        if (otherBlob.length() < bytes.size()) bytes.assign(static_cast<const char*>(otherBlob.data()), otherBlob.length());
    }
    if (PlainPng(output)) bytes = SmallestPng(picture, std::move(bytes));
    return bytes;
}

void Deliver(Magick::Image& picture, bool avif, bool ico, EngineOutput& output, const FrameMaker& frameAt) {
    if (output.toMemory) {
        std::string bytes = Encode(picture, avif, ico, output, frameAt);
        output.outData = output.asBase64 ? EncodeBase64(bytes) : std::move(bytes);
        output.outDataSize = static_cast<std::uint32_t>(output.outData.size());
        output.status = 0;
        return;
    }
    if (output.outPath.empty()) {
        SetFailure(output, u"noOutPathFound");
        return;
    }
    const auto path = PathToUtf8(output.outPath);
    if (!path) {
        output.outputWidth = output.outputHeight = 0;
        SetFailure(output, ErrorText(kCannotOpenText));
        return;
    }
    const std::string bytes = Encode(picture, avif, ico, output, frameAt);
    if (const auto failure = WriteOutputFile(*path, bytes)) {
        output.outputWidth = output.outputHeight = 0; // nothing was written: do not look like success
        SetFailure(output, ErrorText(*failure));
        return;
    }
    output.status = 0;
}

// Steps 3 to 8 for one picture at the output's target: source size, the quick shrink of a large
// source, normalisation, crop or pad and the final resize, the safe-zone inset, the background.
// False when the source is smaller than the target and the output refuses to enlarge it.
// What a fitted picture shows: nothing (every pixel transparent, or every pixel one colour), and
// whether any pixel is less than fully opaque.
struct PictureLook {
    EngineBlank blank = EngineBlank::None;
    bool translucent = false;
};

PictureLook LookOf(const Magick::Image& picture) {
    const std::size_t width = picture.columns(), height = picture.rows();
    std::vector<unsigned char> row(width * 4);
    const bool alpha = picture.matte();
    bool transparent = alpha, oneColour = true, translucent = false;
    unsigned char first[4] = {};
    for (std::size_t y = 0; y < height && (transparent || oneColour || (alpha && !translucent)); ++y) {
        const_cast<Magick::Image&>(picture).write(0, static_cast<::ssize_t>(y), width, 1, "RGBA", Magick::CharPixel, row.data());
        if (y == 0) std::copy_n(row.data(), 4, first);
        for (std::size_t x = 0; x < width; ++x) {
            const unsigned char* p = &row[x * 4];
            if (alpha && p[3] != 0) transparent = false;
            if (alpha && p[3] != 255) translucent = true;
            if (oneColour && std::memcmp(p, first, 4) != 0) oneColour = false;
        }
    }
    PictureLook look;
    look.translucent = translucent;
    look.blank = transparent ? EngineBlank::Transparent : oneColour ? EngineBlank::OneColour : EngineBlank::None;
    return look;
}

bool FitPicture(Magick::Image& picture, EngineOutput& output, FullSize full) {
    const bool reduced = full.width > 0 && full.height > 0;
    output.sourceWidth = static_cast<std::uint16_t>(reduced ? full.width : picture.columns());
    output.sourceHeight = static_cast<std::uint16_t>(reduced ? full.height : picture.rows());
    ShrinkLargeSource(picture, output);
    Normalise(picture, output);
    std::optional<Magick::Image> unfitted; // shares the pixels; a safe zone may fit it again, smaller
    if (output.safeZone > 0.0f) unfitted.emplace(picture);
    if (!Fit(picture, output)) return false;
    if (picture.colorSpace() == Magick::RGBColorspace) picture.colorSpace(Magick::sRGBColorspace); // back from a linear shrink
    ApplyTone(picture, output.tone);
    Inset(picture, output);
    KeepInSafeZone(picture, unfitted, output);
    LayOnBackground(picture, output);
    if (output.opaque) picture.matte(false);
    CutMask(picture, output);
    if (output.keepAlpha) picture.matte(true);
    // Every output is written with 8 bits a channel. The PNG encoder drops the low bits of the
    // library's 16 (a level darker now and then); rounded here, every encoder writes the same.
    picture.modifyImage();
    MagickCore::SetImageDepth(picture.image(), 8);
    return true;
}

} // namespace

CanvasSize WrittenTarget(const EngineOutput& output) {
    if (output.format == static_cast<std::uint8_t>(EngineFormat::ICO)) return {256, 256};
    if (output.format == static_cast<std::uint8_t>(EngineFormat::ICNS)) {
        // Every element is square; the larger asked side names the largest one.
        const auto side = std::min<std::uint16_t>(kIcnsLargestSide, std::max(output.targetWidth, output.targetHeight));
        return {side, side};
    }
    if (output.format == static_cast<std::uint8_t>(EngineFormat::WEBP)) return WebpTarget(output.targetWidth, output.targetHeight);
    return {output.targetWidth, output.targetHeight};
}

std::optional<CanvasSize> FinalResizeArea(const EngineOutput& output) {
    if (output.fitMode != 2) return std::nullopt;
    const CanvasSize target = WrittenTarget(output);
    if (target.width == 0 || target.height == 0) return std::nullopt;
    return InsetArea(target.width, target.height, output.padding);
}

void WritePicture(Picture owned, EngineOutput& output, FullSize full, const FrameSource& frames) {
    if (!owned || owned->columns() == 0 || owned->rows() == 0) {
        SetFailure(output, u"anErrorOccurred");
        return;
    }
    Magick::Image& picture = *owned;
    picture.quiet(true);

    const bool ico = output.format == static_cast<std::uint8_t>(EngineFormat::ICO);
    const bool icns = output.format == static_cast<std::uint8_t>(EngineFormat::ICNS);
    const bool avif = output.format == static_cast<std::uint8_t>(EngineFormat::AVIF);
    if (!avif) {
        // The picture's format name and the encoder the library writes with are kept apart: a
        // frame read out of an icon file is named "PNG" while its encoder is still "ICO" (which
        // refuses sides above 256). Naming the encoder again makes them agree.
        const auto encoder = ChooseEncoder(output.format, picture.magick());
        picture.magick(encoder.empty() ? picture.magick() : std::string(encoder));
    }

    // An icon file's frames made from the source each: every frame is the PNG of its side would be.
    FrameMaker frameAt = &ShrunkFrame;
    if ((ico || icns) && output.fitMode == 2 && frames) {
        frameAt = [&frames, request = output](const Magick::Image&, std::uint16_t side) {
            EngineOutput frame = request;
            frame.format = static_cast<std::uint8_t>(EngineFormat::PNG);
            frame.targetWidth = frame.targetHeight = side;
            FullSize frameFull;
            Picture source = frames(frame, frameFull);
            if (!source || source->columns() == 0 || source->rows() == 0) throw std::runtime_error("no picture for an icon frame");
            source->quiet(true);
            if (!FitPicture(*source, frame, frameFull)) throw std::runtime_error("an icon frame cannot be made");
            return Magick::Image(*source);
        };
    }

    const CanvasSize target = WrittenTarget(output);
    output.targetWidth = static_cast<std::uint16_t>(target.width);
    output.targetHeight = static_cast<std::uint16_t>(target.height);
    if (!FitPicture(picture, output, full)) {
        output.outputWidth = output.outputHeight = 0;
        SetFailure(output, kSourceTooSmall);
        return;
    }

    if (!ico && !icns) {
        output.outputWidth = static_cast<std::uint16_t>(picture.columns());
        output.outputHeight = static_cast<std::uint16_t>(picture.rows());
    }
    const PictureLook look = LookOf(picture);
    output.blank = static_cast<std::uint8_t>(look.blank);
    output.translucent = look.translucent;
    try {
        Deliver(picture, avif, ico, output, frameAt);
    } catch (...) {
        output.outputWidth = output.outputHeight = 0; // an encoder failure leaves no output behind
        throw;
    }
}

} // namespace xol::engine
