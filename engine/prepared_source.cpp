#include "prepared_source.h"

#include "call_outcome.h"
#include "decoder_pool.h"
#include "magick_setup.h"
#include "text_path.h"

namespace xol::engine {
namespace {

// The writer's outcome for a decoded picture, with the decoder's facts on top: what kind of source
// it was, and why a file-type icon stood in. A writer that throws fails the call with its reason.
bool WriteDecoded(Picture picture, FullSize full, const decoder::Reply& reply, EngineOutput& output, const FrameSource& frames) {
    try {
        WritePicture(std::move(picture), output, full, frames);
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
    // An icon file's frames are each rendered from a vector source: its document stays with the decoder.
    const bool iconFile = output.format == static_cast<std::uint8_t>(EngineFormat::ICO) ||
                          output.format == static_cast<std::uint8_t>(EngineFormat::ICNS);
    if (iconFile && output.fitMode == 2) request.documentId = DecoderPool::Shared().NewDocumentId();
    RemoteDecode decoded = AskDecoder(*remote, request);
    ApplyReply(decoded.reply, output);
    if (!decoded.reply.decoded || decoded.reply.status != 0) {
        if (output.status != 0 && output.message.empty()) output.message = u"anErrorOccurred";
        return Decoded(output);
    }
    if (decoded.reply.vectorDocument) { // rendered for this output already; an icon file's frames are rendered each
        SourcePictures pictures(*remote, nullptr, request.documentId);
        const bool frames = iconFile && output.fitMode == 2;
        return WriteDecoded(std::move(decoded.picture), {}, decoded.reply, output, frames ? pictures.Frames() : FrameSource{});
    }
    // A raster picture goes the way every output of a prepared source goes (reduced copies, the
    // linear copy of the default shrink), so one call and a generation write the same pixels.
    if (!decoded.picture) {
        output.status = 2;
        output.message = u"anErrorOccurred";
        return false;
    }
    SourcePictures pictures(*remote, std::move(decoded.picture), 0);
    FullSize full;
    Picture picture = pictures.For(output, full);
    return WriteDecoded(std::move(picture), full, decoded.reply, output, pictures.Frames());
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
    return std::unique_ptr<PreparedSource>(new PreparedSource(source, std::move(*remote), std::move(decoded), request.documentId));
}

PreparedSource::PreparedSource(EngineSource source, RemoteSource remote, RemoteDecode decoded, std::uint64_t documentId)
    : source_(std::move(source)), decoded_(std::move(decoded.reply)),
      pictures_(std::move(remote), std::move(decoded.picture), decoded_.vectorDocument ? documentId : 0) {}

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
        Picture picture = pictures_.For(output, full);
        if (!picture || picture->columns() == 0 || picture->rows() == 0) return singleCall();
        WritePicture(std::move(picture), output, full, pictures_.Frames());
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
