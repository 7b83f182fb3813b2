// What the engine and its decoder process say to each other: one request, stage marks while the
// decoder works, then one reply, each a single packet on a SOCK_SEQPACKET socket. Source bytes
// and decoded pixels never travel in a packet: they come in a memfd passed along with it.
// Both sides are built from the same tree, so the records are written field by field in the
// machine's own byte order; a version word makes a stale helper fail cleanly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace xol::engine::decoder {

inline constexpr std::uint32_t kProtocolVersion = 1;
// The decoder's end of the socket.
inline constexpr int kSocketDescriptor = 3;
// No packet is larger (paths and texts only).
inline constexpr std::size_t kMaxPacketBytes = 256 * 1024;

enum class Operation : std::uint8_t {
    // Runs the loader chain on the source. A raster picture comes back as pixels; a vector document
    // comes back rendered for `fit` when `renderVector` is set, else only with its own size.
    Decode = 1,
    // Renders the vector document of an earlier Decode (kept by `documentId`) for `fit`.
    Render = 2,
};

// Where the decoder is: sent before each step, so a decoder that dies is known by what it was doing.
enum class Stage : std::uint8_t {
    Reading = 0,
    Vector = 1,
    CoverArt = 2,
    Raster = 3,
    FileTypeIcon = 4,
    ProgramResources = 5,
    Rendering = 6,
};

// The size a vector document is rendered at follows the output it is for.
struct RenderFit {
    std::uint8_t fitMode = 0;
    std::uint16_t targetWidth = 0;
    std::uint16_t targetHeight = 0;
};

struct Request {
    Operation operation = Operation::Decode;
    bool renderVector = true;
    std::uint64_t documentId = 0; // vector documents are kept under this id for later renders
    std::string path;             // UTF-8 file name; empty: the source bytes come in the memfd
    RenderFit fit;
};

// The pixels in the memfd that comes with a reply: rows top down, no padding, straight alpha,
// sRGB, channels R G B [A], each 8 or 16 bits in the machine's byte order.
struct PixelLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t channels = 0;        // 3 or 4; 0: no pixels
    std::uint8_t bytesPerChannel = 0; // 1 or 2
    [[nodiscard]] std::uint64_t Bytes() const {
        return std::uint64_t{width} * height * channels * bytesPerChannel;
    }
};

struct Reply {
    bool decoded = false;              // a loader supplied a picture or a document
    std::uint8_t status = 2;           // as EngineOutput::status
    std::uint8_t sourceKind = 0;       // EngineSourceKind
    std::uint16_t sourceWidth = 0;     // as the writer records it (a vector: its own size, rounded up)
    std::uint16_t sourceHeight = 0;
    std::string message;               // UTF-8; why status 2, or why a file-type icon stood in
    std::string pictureFault;          // why a file that looked like a picture was refused
    std::string warning;               // for the caller's log
    std::string formatName;            // the image library's name of the source's format
    bool vectorDocument = false;       // a document kept for renders
    double documentWidth = 0;          // its own size
    double documentHeight = 0;
    PixelLayout pixels;                // channels 0 when no pixels come with the reply
};

// The decoder's first packet: which protections it could put in place.
struct Hello {
    std::uint32_t version = kProtocolVersion;
    std::uint32_t landlockAbi = 0; // 0: not available
    bool seccomp = false;
    bool resourceLimits = false;
};

enum class PacketKind : std::uint8_t { Hello = 1, Request = 2, StageMark = 3, Reply = 4 };

[[nodiscard]] std::string Encode(const Hello& hello);
[[nodiscard]] std::string Encode(const Request& request);
[[nodiscard]] std::string EncodeStage(Stage stage);
[[nodiscard]] std::string Encode(const Reply& reply);

// Nullopt when the packet is not of that kind or does not add up.
[[nodiscard]] std::optional<PacketKind> KindOf(const std::string& packet);
[[nodiscard]] std::optional<Hello> DecodeHello(const std::string& packet);
[[nodiscard]] std::optional<Request> DecodeRequest(const std::string& packet);
[[nodiscard]] std::optional<Stage> DecodeStage(const std::string& packet);
[[nodiscard]] std::optional<Reply> DecodeReply(const std::string& packet);

// One packet and at most one descriptor. Send: false when the peer is gone. Receive: nullopt
// when the peer is gone or sent something that is not a packet of ours; `descriptor` is -1 when
// none came (the caller owns one that came). `timeoutMs` < 0 waits for ever.
[[nodiscard]] bool SendPacket(int socket, const std::string& packet, int descriptor = -1);
struct Received {
    std::string packet;
    int descriptor = -1;
};
enum class ReceiveError : std::uint8_t { None, PeerGone, TimedOut, Malformed };
[[nodiscard]] std::optional<Received> ReceivePacket(int socket, int timeoutMs, ReceiveError& error);

} // namespace xol::engine::decoder
