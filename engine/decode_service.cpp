/*
 * Answers one decoder request. Handle readies the image library, sends Render requests to Render
 * and all others to Decode, and turns every exception into a status-2 reply. Decode runs the
 * loader chain over the request's path or in-memory bytes. A raster result is colour-converted,
 * brought to an RGB space and written out as a pixel file. An SVG result is remembered under its
 * document id and rendered when asked; if rendering fails, the chain runs again. Render reuses a
 * remembered document or reopens it from the source, and this short document list is the only
 * state kept between requests.
 */
#include "decode_service.h"

#include "colour_profile.h"
#include "loader_chain.h"
#include "magick_setup.h"
#include "pixel_transfer.h"
#include "resource_refusal.h"
#include "svg_loader.h"
#include "text_path.h"

#include <algorithm>
#include <cmath>

namespace xol::engine {
namespace {

constexpr std::size_t kKeptDocuments = 4;
constexpr const char* kRenderedFormat = "PNG"; // what a rendering is named, as cairo's PNG was before

EngineSource SourceOf(const decoder::Request& request, const std::optional<std::string>& sourceBytes) {
    EngineSource source;
    // A request path wins over in-memory bytes; with neither, the source stays empty.
    if (!request.path.empty()) {
        source.path = PathToUtf16(request.path); // the path's bytes, kept whole
    } else if (sourceBytes) {
        source.data = *sourceBytes;
        source.dataSize = static_cast<std::uint32_t>(sourceBytes->size());
    }
    return source;
}

// A text that cannot be converted to UTF-8 becomes "anErrorOccurred" rather than an empty field.
std::string Utf8(const std::u16string& text) { return PathToUtf8(text).value_or("anErrorOccurred"); }

// The reply fields the loader chain decided.
decoder::Reply ReplyFrom(const EngineOutput& output, const ChainOutcome& outcome) {
    decoder::Reply reply;
    reply.decoded = outcome.decoded;
    reply.status = output.status;
    reply.sourceKind = output.sourceKind;
    reply.sourceWidth = output.sourceWidth;
    reply.sourceHeight = output.sourceHeight;
    reply.message = Utf8(output.message);
    reply.pictureFault = outcome.pictureFault;
    reply.warning = Utf8(output.warning);
    return reply;
}

// The engine takes sRGB pixels: a picture in another colour space (CMYK, Lab, YCbCr …) without a
// profile that says how is transformed the way the image library's encoders would have done it.
void ToRgbSpace(Magick::Image& picture) {
    switch (picture.colorSpace()) {
    case Magick::sRGBColorspace:
    case Magick::RGBColorspace:
    case Magick::GRAYColorspace:
    case Magick::TransparentColorspace:
    case Magick::UndefinedColorspace: return;
    default: picture.colorSpace(Magick::sRGBColorspace);
    }
}

void AddWarning(decoder::Reply& reply, const std::string& warning) {
    if (warning.empty()) return;
    // Warnings are joined with "; ", so a chain warning and a colour warning both reach the reply.
    reply.warning = reply.warning.empty() ? warning : reply.warning + "; " + warning;
}

// A raster picture's pixels into the reply.
void AttachPicture(DecodeService::Result& result, Magick::Image& picture) {
    // The profile-based conversion runs first, while the picture's ICC profile is still attached;
    // the plain colour-space change then deals with pictures that have no profile.
    AddWarning(result.reply, ConvertToSrgb(picture));
    ToRgbSpace(picture);
    PixelFile file = PixelsOfPicture(picture);
    result.reply.pixels = file.layout;
    result.reply.formatName = picture.magick();
    result.pixels = std::move(file.fd);
}

void AttachRendering(DecodeService::Result& result, PixelFile rendering) {
    result.reply.pixels = rendering.layout;
    result.reply.formatName = kRenderedFormat;
    result.pixels = std::move(rendering.fd);
}

// Every failed request takes this form: status 2 with a message, and an empty pixels descriptor.
DecodeService::Result Failed(std::string message) {
    DecodeService::Result result;
    result.reply.status = 2;
    result.reply.message = std::move(message);
    return result;
}

} // namespace

DecodeService::DecodeService(std::uint64_t memoryBudget) : memoryBudget_(memoryBudget) {}
DecodeService::~DecodeService() = default;

DecodeService::Result DecodeService::Handle(const decoder::Request& request, const std::optional<std::string>& sourceBytes,
                                            const StageMark& mark) {
    // Order matters here: the image library's resource-limit error and bad_alloc are caught before
    // the std::exception handler, which would also catch them with a less specific text.
    try {
        EnsureImageLibrary();
        return request.operation == decoder::Operation::Render ? Render(request, sourceBytes, mark)
                                                                : Decode(request, sourceBytes, mark);
    } catch (const ResourceRefusal& refusal) {
        return Failed(refusal.what());
    } catch (const Magick::ErrorResourceLimit& failure) {
        return Failed("the picture needs more memory or disk than reading a picture may use (" + FailureText(failure) + ")");
    } catch (const std::bad_alloc&) {
        return Failed("the picture needs more memory than reading a picture may use");
    } catch (const std::exception& failure) {
        return Failed(FailureText(failure));
    } catch (...) {
        return Failed("anErrorOccurred");
    }
}

DecodeService::Result DecodeService::Decode(const decoder::Request& request, const std::optional<std::string>& sourceBytes,
                                            const StageMark& mark) {
    const EngineSource source = SourceOf(request, sourceBytes);
    EngineOutput output;
    output.fitMode = request.fit.fitMode;
    output.targetWidth = request.fit.targetWidth;
    output.targetHeight = request.fit.targetHeight;
    ChainOutcome outcome = RunLoaderChain(source, output, {false, mark, memoryBudget_});
    Result result{ReplyFrom(output, outcome), {}};
    if (const auto& svg = outcome.source.svg) {
        result.reply.vectorDocument = true;
        result.reply.documentWidth = svg->Width();
        result.reply.documentHeight = svg->Height();
        // Only a nonzero documentId is remembered here.
        if (request.documentId != 0) Keep(request.documentId, svg);
        // Without renderVector, the reply carries only the document's size and the vector flag,
        // and no pixels.
        if (!request.renderVector) return result;
        if (mark) mark(decoder::Stage::Rendering);
        if (auto rendering = svg->Render(request.fit)) {
            AttachRendering(result, std::move(*rendering));
            return result;
        }
        // A document that cannot be rendered is passed over, as any loader that fails is.
        output = EngineOutput{};
        output.fitMode = request.fit.fitMode;
        // The retry starts from a fresh output with only the fit mode copied, and passes true
        // where the first run passed false. Its reply replaces the first one entirely.
        outcome = RunLoaderChain(source, output, {true, mark, memoryBudget_});
        result = Result{ReplyFrom(output, outcome), {}};
    }
    // Reached for raster sources and for the retry. A chain run that found no picture leaves the
    // reply without pixels.
    if (outcome.source.picture) AttachPicture(result, *outcome.source.picture);
    return result;
}

DecodeService::Result DecodeService::Render(const decoder::Request& request, const std::optional<std::string>& sourceBytes,
                                            const StageMark& mark) {
    // A remembered document skips parsing; otherwise the source is opened again and remembered
    // under the request's id.
    auto document = Kept(request.documentId);
    if (!document) {
        if (mark) mark(decoder::Stage::Vector);
        document = SvgDocument::Open(SourceOf(request, sourceBytes));
        if (!document) return Failed("anErrorOccurred");
        Keep(request.documentId, document);
    }
    if (mark) mark(decoder::Stage::Rendering);
    auto rendering = document->Render(request.fit);
    if (!rendering) return Failed("the SVG document could not be rendered");
    Result result;
    result.reply.decoded = true;
    result.reply.status = 0;
    result.reply.sourceKind = static_cast<std::uint8_t>(EngineSourceKind::Vector);
    // Sizes are rounded up and capped to 16 bits: a width of 100.2 becomes 101, and one of 70000
    // becomes 65535.
    result.reply.sourceWidth = static_cast<std::uint16_t>(std::min(65535.0, std::ceil(document->Width())));
    result.reply.sourceHeight = static_cast<std::uint16_t>(std::min(65535.0, std::ceil(document->Height())));
    result.reply.vectorDocument = true;
    result.reply.documentWidth = document->Width();
    result.reply.documentHeight = document->Height();
    AttachRendering(result, std::move(*rendering));
    return result;
}

void DecodeService::Keep(std::uint64_t id, std::shared_ptr<SvgDocument> document) {
    // Any entry with the same id is removed first, so ids stay unique; with four entries left, the
    // oldest goes. With 1, 2, 3, 4 kept, Keep(5) leaves 2, 3, 4, 5, while Keep(2) leaves 1, 3, 4,
    // 2.
    std::erase_if(documents_, [id](const auto& kept) { return kept.first == id; });
    if (documents_.size() >= kKeptDocuments) documents_.erase(documents_.begin());
    documents_.emplace_back(id, std::move(document));
}

std::shared_ptr<SvgDocument> DecodeService::Kept(std::uint64_t id) const {
    // A hit does not move the entry, so eviction follows the order in which documents were kept,
    // not the order in which they were used.
    for (const auto& [keptId, document] : documents_)
        if (keptId == id) return document;
    return nullptr;
}

} // namespace xol::engine
