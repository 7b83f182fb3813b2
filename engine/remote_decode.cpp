/*
 * Hands a source to a decoder process and turns its reply back into engine state.
 * RemoteSource::From keeps a file source by its path, after checking that the path exists. It
 * copies in-memory bytes into a sealed memfd held through a shared pointer. AskDecoder sends the
 * request through the shared decoder pool and rebuilds the picture from the returned pixel memfd.
 * ApplyReply then copies status, message, kind, sizes and warning onto the output. Failures at
 * each step become status 2 with a message, not exceptions.
 */
#include "remote_decode.h"

#include "decoder_pool.h"
#include "pixel_transfer.h"
#include "source_bytes.h"
#include "text_path.h"
#include "writer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace xol::engine {
namespace {

// The bytes in a sealed memfd: the decoder reads them, and nothing can change them meanwhile.
std::optional<UniqueFd> SealedBytes(const std::string& bytes) {
    UniqueFd fd(::memfd_create("xolImage-source", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (!fd) return std::nullopt;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd.Get(), bytes.data() + done, bytes.size() - done);
        // An interrupted write is retried. A zero-byte or failed write gives up, since the decoder
        // has to see every byte.
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return std::nullopt;
        done += static_cast<std::size_t>(put);
    }
    // Sealing only after filling fixes the content: it can no longer shrink, grow or be written,
    // and F_SEAL_SEAL forbids any later change to the seals.
    if (::fcntl(fd.Get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) return std::nullopt;
    return fd;
}

} // namespace

std::optional<RemoteSource> RemoteSource::From(const EngineSource& source, EngineOutput& output) {
    RemoteSource remote;
    if (!source.path.empty()) {
        const auto path = PathToUtf8(source.path);
        struct stat info {};
        // Only existence is checked here; the path itself travels in the request.
        if (!path || ::stat(path->c_str(), &info) != 0) {
            output.status = 2;
            output.message = u"fileNotFound";
            return std::nullopt;
        }
        remote.path_ = *path;
        return remote;
    }
    if (source.data.empty()) {
        output.status = 2;
        output.message = u"noSourceFound";
        return std::nullopt;
    }
    // Bytes that cannot be extracted are sent as an empty sealed memfd.
    auto sealed = SealedBytes(InMemorySourceBytes(source).value_or(std::string()));
    if (!sealed) {
        output.status = 2;
        output.message = u"anErrorOccurred";
        return std::nullopt;
    }
    // Copies of a RemoteSource share this one memfd through the shared pointer.
    remote.bytes_ = std::make_shared<UniqueFd>(std::move(*sealed));
    return remote;
}

decoder::Request RemoteSource::RequestFor(decoder::Operation operation, const EngineOutput& output) const {
    decoder::Request request;
    request.operation = operation;
    request.path = path_;
    // A vector document is rendered for the target the writer works to (an icon file's largest frame).
    const CanvasSize target = WrittenTarget(output);
    request.fit.fitMode = output.fitMode;
    request.fit.targetWidth = static_cast<std::uint16_t>(target.width);
    request.fit.targetHeight = static_cast<std::uint16_t>(target.height);
    return request;
}

RemoteDecode AskDecoder(const RemoteSource& source, const decoder::Request& request) {
    RemoteDecode decoded;
    try {
        DecoderPool::Answer answer = DecoderPool::Shared().Ask(request, source.Bytes());
        if (!answer.reply) {
            decoded.reply.status = 2;
            decoded.reply.message = answer.failure.empty() ? "anErrorOccurred" : answer.failure;
            return decoded;
        }
        decoded.reply = std::move(*answer.reply);
        // Zero channels means the reply carries no pixels, so no pixel memfd is read.
        if (decoded.reply.pixels.channels == 0) return decoded;
        decoded.picture = PictureFromPixelFile(answer.pixels.Get(), decoded.reply.pixels, decoded.reply.formatName);
        // A memfd whose size disagrees with the layout gives a null picture, and the reply becomes
        // a failure so nothing is written from it.
        if (!decoded.picture) {
            decoded.reply.decoded = false;
            decoded.reply.status = 2;
            decoded.reply.message = "the picture decoder handed back pixels that do not add up";
        }
    } catch (const std::exception& failure) {
        // An exception discards everything received, including the reply's sizes, and keeps only
        // the failure.
        decoded = RemoteDecode{};
        decoded.reply.status = 2;
        decoded.reply.message = std::string("the decoded picture cannot be taken over: ") + failure.what();
    }
    return decoded;
}

void ApplyReply(const decoder::Reply& reply, EngineOutput& output) {
    // Every listed field is overwritten, so whatever the output held before is replaced.
    output.status = reply.status;
    output.message = TextToUtf16(reply.message);
    output.sourceKind = reply.sourceKind;
    output.sourceWidth = reply.sourceWidth;
    output.sourceHeight = reply.sourceHeight;
    output.warning = TextToUtf16(reply.warning);
}

} // namespace xol::engine
