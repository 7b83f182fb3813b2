/*
 * Serializes the four packet kinds and moves packets across the socket. PacketWriter writes the
 * kind byte and then each field's raw bytes in the machine's order, with each text as a 32-bit
 * length followed by its bytes. PacketReader checks the kind byte and reads the same fields in the
 * same order, so each Decode must mirror its Encode field for field. A reader that runs short
 * stays failed and its later reads do nothing; Complete then refuses the packet, as it also
 * refuses one with bytes left over. SendPacket and ReceivePacket carry one packet and at most one
 * descriptor as SCM_RIGHTS data.
 */
#include "decoder_protocol.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <type_traits>

namespace xol::engine::decoder {
namespace {

class PacketWriter {
public:
    explicit PacketWriter(PacketKind kind) { Put(static_cast<std::uint8_t>(kind)); }
    template <typename T>
    void Put(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* bytes = reinterpret_cast<const char*>(&value);
        out_.append(bytes, sizeof value);
    }
    void PutText(const std::string& text) {
        // Length first, as 4 bytes: on a little-endian machine the text "abc" is written as 03 00
        // 00 00 'a' 'b' 'c'.
        Put(static_cast<std::uint32_t>(text.size()));
        out_ += text;
    }
    // Moves the buffer out, which leaves the writer empty.
    [[nodiscard]] std::string Done() { return std::move(out_); }

private:
    std::string out_;
};

class PacketReader {
public:
    PacketReader(const std::string& packet, PacketKind kind) : packet_(packet) {
        std::uint8_t first = 0;
        // A wrong or missing kind byte fails the reader from the start, so every Get after it
        // returns false.
        ok_ = Get(first) && first == static_cast<std::uint8_t>(kind);
    }
    template <typename T>
    bool Get(T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        // at_ never passes the packet's size, so the subtraction cannot wrap. A short read fails
        // the reader for good.
        if (!ok_ || packet_.size() - at_ < sizeof value) return ok_ = false;
        std::memcpy(&value, packet_.data() + at_, sizeof value);
        at_ += sizeof value;
        return true;
    }
    bool GetBool(bool& value) {
        std::uint8_t byte = 0;
        // Only 0 and 1 are accepted as bools; any other byte fails the packet.
        if (!Get(byte) || byte > 1) return ok_ = false;
        value = byte == 1;
        return true;
    }
    bool GetText(std::string& text) {
        std::uint32_t size = 0;
        // The length is checked against the bytes left, so a length word larger than the rest of
        // the packet fails instead of reading past its end.
        if (!Get(size) || packet_.size() - at_ < size) return ok_ = false;
        text.assign(packet_, at_, size);
        at_ += size;
        return true;
    }
    // Every field read and nothing left over.
    [[nodiscard]] bool Complete() const { return ok_ && at_ == packet_.size(); }
    // Constructed with the right kind.
    [[nodiscard]] bool Ok() const { return ok_; }

private:
    // A reference, so the packet must outlive the reader; each Decode function keeps both local.
    const std::string& packet_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// A bool travels as one byte, 0 or 1, which is what GetBool accepts.
void PutBool(PacketWriter& writer, bool value) { writer.Put(static_cast<std::uint8_t>(value ? 1 : 0)); }

} // namespace

std::string Encode(const Hello& hello) {
    PacketWriter writer(PacketKind::Hello);
    writer.Put(hello.version);
    writer.Put(hello.landlockAbi);
    PutBool(writer, hello.seccomp);
    PutBool(writer, hello.resourceLimits);
    return writer.Done();
}

std::string Encode(const Request& request) {
    PacketWriter writer(PacketKind::Request);
    // The version is written from the constant, not from the request, so DecodeRequest can refuse
    // a peer built with another protocol.
    writer.Put(kProtocolVersion);
    writer.Put(static_cast<std::uint8_t>(request.operation));
    PutBool(writer, request.renderVector);
    writer.Put(request.documentId);
    writer.PutText(request.path);
    writer.Put(request.fit.fitMode);
    writer.Put(request.fit.targetWidth);
    writer.Put(request.fit.targetHeight);
    return writer.Done();
}

std::string EncodeStage(Stage stage) {
    PacketWriter writer(PacketKind::StageMark);
    writer.Put(static_cast<std::uint8_t>(stage));
    return writer.Done();
}

std::string Encode(const Reply& reply) {
    PacketWriter writer(PacketKind::Reply);
    PutBool(writer, reply.decoded);
    writer.Put(reply.status);
    writer.Put(reply.sourceKind);
    writer.Put(reply.sourceWidth);
    writer.Put(reply.sourceHeight);
    writer.PutText(reply.message);
    writer.PutText(reply.pictureFault);
    writer.PutText(reply.warning);
    writer.PutText(reply.formatName);
    PutBool(writer, reply.vectorDocument);
    writer.Put(reply.documentWidth);
    writer.Put(reply.documentHeight);
    writer.Put(reply.pixels.width);
    writer.Put(reply.pixels.height);
    writer.Put(reply.pixels.channels);
    writer.Put(reply.pixels.bytesPerChannel);
    return writer.Done();
}

std::optional<PacketKind> KindOf(const std::string& packet) {
    if (packet.empty()) return std::nullopt;
    // An unknown kind byte falls through the switch to nullopt, and an empty packet has no kind.
    const auto kind = static_cast<PacketKind>(static_cast<std::uint8_t>(packet[0]));
    switch (kind) {
    case PacketKind::Hello:
    case PacketKind::Request:
    case PacketKind::StageMark:
    case PacketKind::Reply: return kind;
    }
    return std::nullopt;
}

std::optional<Hello> DecodeHello(const std::string& packet) {
    PacketReader reader(packet, PacketKind::Hello);
    Hello hello;
    // The Get results are not checked one by one: a failed read leaves the reader failed, and
    // Complete catches it below. The caller compares the version.
    reader.Get(hello.version);
    reader.Get(hello.landlockAbi);
    reader.GetBool(hello.seccomp);
    reader.GetBool(hello.resourceLimits);
    if (!reader.Complete()) return std::nullopt;
    return hello;
}

std::optional<Request> DecodeRequest(const std::string& packet) {
    PacketReader reader(packet, PacketKind::Request);
    Request request;
    std::uint32_t version = 0;
    std::uint8_t operation = 0;
    reader.Get(version);
    reader.Get(operation);
    reader.GetBool(request.renderVector);
    reader.Get(request.documentId);
    reader.GetText(request.path);
    reader.Get(request.fit.fitMode);
    reader.Get(request.fit.targetWidth);
    reader.Get(request.fit.targetHeight);
    // Version and operation are checked after the whole packet parses. Only Decode (1) and Render
    // (2) are accepted before the byte is cast to Operation.
    if (!reader.Complete() || version != kProtocolVersion) return std::nullopt;
    if (operation != static_cast<std::uint8_t>(Operation::Decode) && operation != static_cast<std::uint8_t>(Operation::Render))
        return std::nullopt;
    request.operation = static_cast<Operation>(operation);
    return request;
}

std::optional<Stage> DecodeStage(const std::string& packet) {
    PacketReader reader(packet, PacketKind::StageMark);
    std::uint8_t stage = 0;
    reader.Get(stage);
    // Stages run from 0 to 6 and Rendering is the last, so a byte of 7 or more is refused.
    if (!reader.Complete() || stage > static_cast<std::uint8_t>(Stage::Rendering)) return std::nullopt;
    return static_cast<Stage>(stage);
}

std::optional<Reply> DecodeReply(const std::string& packet) {
    PacketReader reader(packet, PacketKind::Reply);
    Reply reply;
    reader.GetBool(reply.decoded);
    reader.Get(reply.status);
    reader.Get(reply.sourceKind);
    reader.Get(reply.sourceWidth);
    reader.Get(reply.sourceHeight);
    reader.GetText(reply.message);
    reader.GetText(reply.pictureFault);
    reader.GetText(reply.warning);
    reader.GetText(reply.formatName);
    reader.GetBool(reply.vectorDocument);
    reader.Get(reply.documentWidth);
    reader.Get(reply.documentHeight);
    reader.Get(reply.pixels.width);
    reader.Get(reply.pixels.height);
    reader.Get(reply.pixels.channels);
    reader.Get(reply.pixels.bytesPerChannel);
    if (!reader.Complete()) return std::nullopt;
    const PixelLayout& pixels = reply.pixels;
    // With channels 0 there are no pixels, and the other layout fields are not checked. Otherwise
    // each must hold: 4 channels of 2 bytes at a width of 0, for example, is refused because the
    // width must be above 0.
    const bool noPixels = pixels.channels == 0;
    const bool validPixels = (pixels.channels == 3 || pixels.channels == 4) &&
                             (pixels.bytesPerChannel == 1 || pixels.bytesPerChannel == 2) && pixels.width > 0 &&
                             pixels.height > 0;
    if (!noPixels && !validPixels) return std::nullopt;
    return reply;
}

bool SendPacket(int socket, const std::string& packet, int descriptor) {
    iovec part{const_cast<char*>(packet.data()), packet.size()};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    // Room for one descriptor, aligned for cmsghdr. It is attached to the message only when a
    // descriptor is passed.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    if (descriptor >= 0) {
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(header), &descriptor, sizeof(int));
    }
    for (;;) {
        // MSG_NOSIGNAL turns a send to a closed peer into an EPIPE error rather than SIGPIPE. A
        // SEQPACKET packet goes whole, so any count other than its size counts as failure.
        const ssize_t sent = ::sendmsg(socket, &message, MSG_NOSIGNAL);
        if (sent >= 0) return static_cast<std::size_t>(sent) == packet.size();
        if (errno != EINTR) return false;
    }
}

std::optional<Received> ReceivePacket(int socket, int timeoutMs, ReceiveError& error) {
    error = ReceiveError::None;
    pollfd wait{socket, POLLIN, 0};
    for (;;) {
        // Each retry after EINTR waits the full timeout again. A poll error other than EINTR
        // counts as the peer gone.
        const int ready = ::poll(&wait, 1, timeoutMs);
        if (ready > 0) break;
        if (ready == 0) {
            error = ReceiveError::TimedOut;
            return std::nullopt;
        }
        if (errno != EINTR) {
            error = ReceiveError::PeerGone;
            return std::nullopt;
        }
    }
    Received received;
    // The buffer is sized to the largest allowed packet. A larger packet sets MSG_TRUNC and is
    // refused as Malformed.
    received.packet.resize(kMaxPacketBytes);
    iovec part{received.packet.data(), received.packet.size()};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    // Room for four descriptors although at most one is accepted: extra ones up to that count are
    // received here and then closed by `refuse`.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 4)] = {};
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t got = -1;
    do {
        // MSG_CMSG_CLOEXEC marks the received descriptors close-on-exec as they arrive.
        got = ::recvmsg(socket, &message, MSG_CMSG_CLOEXEC);
    } while (got < 0 && errno == EINTR);
    // Every descriptor that came is taken, so none leaks even when the packet is refused.
    std::vector<int> descriptors;
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS) continue;
        // Each SCM_RIGHTS header carries (cmsg_len − CMSG_LEN(0)) / sizeof(int) descriptors.
        const std::size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < count; ++i) {
            int fd = -1;
            std::memcpy(&fd, CMSG_DATA(header) + i * sizeof(int), sizeof(int));
            descriptors.push_back(fd);
        }
    }
    const auto refuse = [&](ReceiveError why) -> std::optional<Received> {
        for (const int fd : descriptors) ::close(fd);
        error = why;
        return std::nullopt;
    };
    // 0 bytes on a SEQPACKET socket means the peer closed its end.
    if (got <= 0) return refuse(ReceiveError::PeerGone);
    // A packet or control data that was cut short, or more than one descriptor, is refused, and
    // every descriptor that came is closed.
    if ((message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) != 0 || descriptors.size() > 1) return refuse(ReceiveError::Malformed);
    received.packet.resize(static_cast<std::size_t>(got));
    // From here the caller owns this descriptor.
    received.descriptor = descriptors.empty() ? -1 : descriptors.front();
    return received;
}

} // namespace xol::engine::decoder
