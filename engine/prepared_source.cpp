#include "prepared_source.h"

#include "call_outcome.h"
#include "decoder_pool.h"
#include "magick_setup.h"
#include "text_path.h"

namespace xol::engine {
namespace {

// The writer's outcome for a decoded picture, with the decoder's facts on top: what kind of source
// it was, and why a file-type icon stood in. A writer that throws fails the call with its reason.
bool WriteDecoded(Picture picture, const decoder::Reply& reply, EngineOutput& output, FullSize full = {}) {
    try {
        WritePicture(std::move(picture), output, full);
    } catch (const std::exception& failure) {
        output.status = 2;
        output.outputWidth = output.outputHeight = 0;
        output.message = TextToUtf16(FailureText(failure));
    }
    output.sourceKind = reply.sourceKind;
    ExplainFileTypeIcon(output, reply.pictureFault);
    return Decoded(output);
}

} // namespace

bool ProcessSingle(const EngineSource& source, EngineOutput& output) {
    const auto remote = RemoteSource::From(source, output);
    if (!remote) return false;
    EnsureImageLibrary();
    ClearResults(output);
    decoder::Request request = remote->RequestFor(decoder::Operation::Decode, output);
    request.renderVector = true;
    RemoteDecode decoded = AskDecoder(*remote, request);
    ApplyReply(decoded.reply, output);
    if (!decoded.reply.decoded || decoded.reply.status != 0) {
        if (output.status != 0 && output.message.empty()) output.message = u"anErrorOccurred";
        return Decoded(output);
    }
    return WriteDecoded(std::move(decoded.picture), decoded.reply, output);
}

std::unique_ptr<PreparedSource> PreparedSource::Open(const EngineSource& source, EngineOutput& output) {
    auto remote = RemoteSource::From(source, output);
    if (!remote) return nullptr;
    EnsureImageLibrary();
    ClearResults(output);
    decoder::Request request = remote->RequestFor(decoder::Operation::Decode, output);
    request.renderVector = false;
    request.documentId = DecoderPool::Shared().NewDocumentId();
    RemoteDecode decoded = AskDecoder(*remote, request);
    ApplyReply(decoded.reply, output);
    const bool kept = decoded.reply.vectorDocument || decoded.picture;
    if (!decoded.reply.decoded || decoded.reply.status != 0 || !kept) {
        if (output.status == 0) output.status = 2; // decoded but nothing kept: never report success
        if (output.message.empty()) output.message = u"anErrorOccurred";
        return nullptr;
    }
    auto prepared = std::unique_ptr<PreparedSource>(new PreparedSource(source, std::move(*remote), std::move(decoded)));
    prepared->documentId_ = request.documentId;
    return prepared;
}

PreparedSource::PreparedSource(EngineSource source, RemoteSource remote, RemoteDecode decoded)
    : source_(std::move(source)), remote_(std::move(remote)), decoded_(std::move(decoded.reply)) {
    if (decoded.picture) {
        decoded.picture->quiet(true);
        picture_ = std::shared_ptr<const Magick::Image>(std::move(decoded.picture));
        reduced_.emplace(picture_);
    }
}

Picture PreparedSource::PictureFor(const EngineOutput& output, FullSize& full) {
    if (!picture_) { // a vector document, rendered at this output's size
        decoder::Request request = remote_.RequestFor(decoder::Operation::Render, output);
        request.documentId = documentId_;
        RemoteDecode rendered = AskDecoder(remote_, request);
        if (rendered.reply.status != 0) return nullptr;
        return std::move(rendered.picture);
    }
    unsigned halvings = 0;
    // Nearest-neighbour outputs (pixel art) stay exact, and a GIF's palette would turn the small
    // differences of a reduced copy into other colour choices: both are made from the full picture.
    const bool exact = output.resample == static_cast<std::uint8_t>(EngineResample::Nearest) ||
                       output.format == static_cast<std::uint8_t>(EngineFormat::GIF);
    if (const auto area = FinalResizeArea(output); area && !exact)
        halvings = HalvingsFor(static_cast<std::uint32_t>(picture_->columns()), static_cast<std::uint32_t>(picture_->rows()),
                               output.cropToFit, *area);
    if (halvings > 0) {
        full.width = static_cast<std::uint32_t>(picture_->columns());
        full.height = static_cast<std::uint32_t>(picture_->rows());
    }
    return std::make_unique<Magick::Image>(reduced_->Get(halvings)); // shares the pixels until written to
}

bool PreparedSource::Process(EngineOutput& output) {
    const EngineOutput request = output; // the writer adjusts the record; a single call starts from the request
    const auto singleCall = [&] {
        output = request;
        return SingleCall(output);
    };
    EnsureImageLibrary();
    ClearResults(output);
    try {
        FullSize full;
        Picture picture = PictureFor(output, full);
        if (!picture || picture->columns() == 0 || picture->rows() == 0) return singleCall();
        WritePicture(std::move(picture), output, full);
    } catch (...) {
        return singleCall();
    }
    if (!Decoded(output) || (output.status != 0 && output.message.empty())) return singleCall();
    output.sourceKind = decoded_.sourceKind;
    output.warning = TextToUtf16(decoded_.warning);
    ExplainFileTypeIcon(output, decoded_.pictureFault);
    return true;
}

bool PreparedSource::SingleCall(EngineOutput& output) const { return ProcessSingle(source_, output); }

} // namespace xol::engine
