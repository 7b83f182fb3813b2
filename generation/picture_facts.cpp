/*
 * Reads a picture's format, size, frame sides and alpha channel from its header bytes without
 * decoding any pixels. ReadPictureFacts takes up to 64 KiB through a ByteReader and picks a parser
 * by signature; TGA, which has no signature, is tried only when the hint names it. Parsers that
 * need more than the head (PNG chunks, the TIFF IFD, the ICO directory, ICNS elements) read
 * further through the same reader, and each walk stops after kMaxSegments steps. One reader works
 * over bytes in memory, another over a file descriptor with pread. Frames are sorted and
 * deduplicated at the end.
 */
#include "generation/picture_facts.h"

#include "library/image_format.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace xol {
namespace {

// The file reader also caps each single read at this size.
constexpr std::size_t kHead = 64 * 1024;   // the bytes a header search looks at
constexpr int kMaxSegments = 512;           // JPEG segments, PNG chunks, ICNS elements walked

// These helpers return 0 when the range runs past the bytes, so a truncated header gives zero
// sizes instead of reading out of range.
std::uint32_t Be32(std::string_view b, std::size_t at) {
    return b.size() < at + 4 ? 0
                             : (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
                                   (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
                                   (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
                                   static_cast<unsigned char>(b[at + 3]);
}
std::uint16_t Be16(std::string_view b, std::size_t at) {
    return b.size() < at + 2 ? 0 : static_cast<std::uint16_t>((static_cast<unsigned char>(b[at]) << 8) | static_cast<unsigned char>(b[at + 1]));
}
std::uint32_t Le32(std::string_view b, std::size_t at) {
    return b.size() < at + 4 ? 0
                             : static_cast<unsigned char>(b[at]) | (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8) |
                                   (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16) |
                                   (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24);
}
std::uint16_t Le16(std::string_view b, std::size_t at) {
    return b.size() < at + 2 ? 0 : static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}
std::uint32_t Le24(std::string_view b, std::size_t at) {
    return b.size() < at + 3 ? 0
                             : static_cast<unsigned char>(b[at]) | (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8) |
                                   (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16);
}
// Returns 0 past the end.
unsigned Byte(std::string_view b, std::size_t at) { return b.size() <= at ? 0u : static_cast<unsigned char>(b[at]); }
// Returns false when the text would not fit in the bytes.
bool At(std::string_view b, std::size_t at, std::string_view text) { return b.size() >= at + text.size() && b.substr(at, text.size()) == text; }

std::uint8_t Format(ImageFormat format) { return static_cast<std::uint8_t>(format); }

// A PNG's size and whether it has an alpha channel (a colour type with one, or tRNS before IDAT).
PictureFacts Png(const ByteReader& read, std::uint64_t size, std::uint64_t at) {
    PictureFacts facts;
    // The 33 bytes are the 8-byte signature, the IHDR length and type (8), its 13 data bytes and
    // its CRC (4). Width and height sit at 16 and 20, the colour type at 25.
    const std::string head = read(at, 33);
    if (!At(head, 0, "\x89PNG\r\n\x1a\n") || !At(head, 12, "IHDR")) return facts;
    facts.imageFormat = Format(ImageFormat::png);
    facts.width = Be32(head, 16);
    facts.height = Be32(head, 20);
    const unsigned colourType = Byte(head, 25);
    // PNG colour types 4 (grey with alpha) and 6 (RGBA) carry alpha.
    bool alpha = colourType == 4 || colourType == 6;
    std::uint64_t chunk = at + 33;
    // The walk stops at the first tRNS, at IDAT or IEND, on a short read, at the end of the file,
    // or after 512 chunks.
    for (int i = 0; i < kMaxSegments && !alpha && chunk + 8 <= size; ++i) {
        const std::string header = read(chunk, 8);
        if (header.size() < 8 || At(header, 4, "IDAT") || At(header, 4, "IEND")) break;
        if (At(header, 4, "tRNS")) alpha = true;
        // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC: 12 bytes plus
        // its length.
        chunk += 12 + static_cast<std::uint64_t>(Be32(header, 0));
    }
    facts.alphaChannel = alpha;
    return facts;
}

PictureFacts Jpeg(std::string_view head) {
    PictureFacts facts;
    facts.imageFormat = Format(ImageFormat::jpg);
    facts.alphaChannel = false;
    // The walk starts after SOI (FF D8) and looks only within the head, so a frame header beyond
    // 64 KiB leaves the sizes at 0.
    std::size_t at = 2;
    for (int i = 0; i < kMaxSegments && at + 4 <= head.size(); ++i) {
        if (Byte(head, at) != 0xFF) break;
        const unsigned marker = Byte(head, at + 1);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        // SOF markers are C0–CF, except C4 (DHT), C8 (JPG) and CC (DAC). After the marker (2
        // bytes), length (2) and precision (1), the height is at +5 and the width at +7.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            facts.height = Be16(head, at + 5);
            facts.width = Be16(head, at + 7);
            return facts;
        }
        // SOI, RST0–RST7 and TEM stand alone and carry no length field.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        at += 2 + Be16(head, at + 2);
    }
    return facts;
}

PictureFacts Gif(std::string_view head) {
    PictureFacts facts;
    facts.imageFormat = Format(ImageFormat::gif);
    // The logical screen's width and height, little-endian, at 6 and 8.
    facts.width = Le16(head, 6);
    facts.height = Le16(head, 8);
    // a graphic control extension with its transparency flag
    bool alpha = false;
    // The search starts at 13, after the 6-byte signature and the 7-byte screen descriptor. Bit 0
    // of the packed byte after each 21 F9 04 is the transparency flag; only the head is searched.
    for (std::size_t at = head.find("\x21\xF9\x04", 13); at != std::string_view::npos; at = head.find("\x21\xF9\x04", at + 1))
        if ((Byte(head, at + 3) & 1u) != 0) alpha = true;
    facts.alphaChannel = alpha;
    return facts;
}

PictureFacts Bmp(std::string_view head) {
    PictureFacts facts;
    facts.imageFormat = Format(ImageFormat::bmp);
    const std::uint32_t header = Le32(head, 14);
    // A 12-byte header is the OS/2 core header with 16-bit sizes and no alpha.
    if (header == 12) {
        facts.width = Le16(head, 18);
        facts.height = Le16(head, 20);
        facts.alphaChannel = false;
        return facts;
    }
    // Heights are negative for top-down bitmaps, so absolute values are taken.
    facts.width = static_cast<std::uint32_t>(std::abs(static_cast<std::int32_t>(Le32(head, 18))));
    facts.height = static_cast<std::uint32_t>(std::abs(static_cast<std::int32_t>(Le32(head, 22))));
    const unsigned bits = Le16(head, 28);
    const std::uint32_t compression = Le32(head, 30);
    // A header of at least 56 bytes with bitfields (3 or 6) carries an alpha mask at 54 (14
    // file-header bytes plus 40); a non-zero mask counts as alpha.
    const bool alphaMask = header >= 56 && (compression == 3 || compression == 6) && Le32(head, 54) != 0;
    facts.alphaChannel = bits == 32 || alphaMask;
    return facts;
}

PictureFacts Webp(std::string_view head) {
    PictureFacts facts;
    facts.imageFormat = Format(ImageFormat::webp);
    // VP8X: the alpha flag is bit 0x10 of the flags byte at 20, and the canvas sizes are stored
    // minus one as 24-bit values at 24 and 27.
    if (At(head, 12, "VP8X")) {
        facts.alphaChannel = (Byte(head, 20) & 0x10u) != 0;
        facts.width = Le24(head, 24) + 1;
        facts.height = Le24(head, 27) + 1;
    } else if (At(head, 12, "VP8L") && Byte(head, 20) == 0x2F) {
        const std::uint32_t bits = Le32(head, 21);
        facts.width = (bits & 0x3FFFu) + 1;
        facts.height = ((bits >> 14) & 0x3FFFu) + 1;
        facts.alphaChannel = ((bits >> 28) & 1u) != 0;
    } else if (At(head, 12, "VP8 ") && At(head, 23, "\x9d\x01\x2a")) {
        facts.width = Le16(head, 26) & 0x3FFFu;
        facts.height = Le16(head, 28) & 0x3FFFu;
        facts.alphaChannel = false;
    }
    return facts;
}

PictureFacts Tiff(const ByteReader& read, std::string_view head) {
    PictureFacts facts;
    facts.imageFormat = Format(ImageFormat::tiff);
    const bool little = At(head, 0, "II");
    const auto u16 = [little](std::string_view b, std::size_t at) { return little ? Le16(b, at) : Be16(b, at); };
    const auto u32 = [little](std::string_view b, std::size_t at) { return little ? Le32(b, at) : Be32(b, at); };
    // The IFD offset is at 4. Its entry count is capped at 512, and each 12-byte entry holds a
    // tag, a type, a count and a value; type 3 (SHORT) is read as 16 bits.
    const std::uint32_t ifd = u32(head, 4);
    const std::string count = read(ifd, 2);
    const unsigned entries = std::min<unsigned>(u16(count, 0), kMaxSegments);
    const std::string table = read(ifd + 2, static_cast<std::size_t>(entries) * 12);
    bool alpha = false;
    for (unsigned i = 0; i < entries && (i + 1) * 12 <= table.size(); ++i) {
        const std::size_t e = i * 12;
        const unsigned tag = u16(table, e), type = u16(table, e + 2);
        const std::uint32_t value = type == 3 ? u16(table, e + 8) : u32(table, e + 8);
        // Tag 256 is ImageWidth and 257 is ImageLength.
        if (tag == 256) facts.width = value;
        if (tag == 257) facts.height = value;
        // Any ExtraSamples entry counts as alpha; its value is not looked at.
        if (tag == 338) alpha = true; // extra samples: an alpha channel
    }
    facts.alphaChannel = alpha;
    return facts;
}

// ICO: every frame's side from the directory; an alpha channel when a frame has 32 bits a pixel
// or is a PNG with one.
PictureFacts Ico(const ByteReader& read, std::uint64_t size, std::string_view head) {
    PictureFacts facts;
    facts.imageFormat = Format(ImageFormat::ico);
    // The image count is at 4, and 16-byte directory entries start at 6.
    const unsigned count = Le16(head, 4);
    const std::string directory = read(6, static_cast<std::size_t>(count) * 16);
    bool alpha = false;
    for (unsigned i = 0; i < count && (i + 1) * 16 <= directory.size(); ++i) {
        const std::size_t e = i * 16;
        // A size byte of 0 means 256.
        const std::uint32_t width = Byte(directory, e) == 0 ? 256 : Byte(directory, e);
        const std::uint32_t height = Byte(directory, e + 1) == 0 ? 256 : Byte(directory, e + 1);
        const std::uint32_t offset = Le32(directory, e + 12);
        // The bit count sits at +6 of each entry.
        if (Le16(directory, e + 6) == 32) alpha = true;
        // Frames stored as PNG are checked with the PNG parser at their offset.
        if (read(offset, 4) == "\x89PNG") {
            const PictureFacts frame = Png(read, size, offset);
            alpha = alpha || frame.alphaChannel.value_or(false);
        }
        facts.frames.push_back(static_cast<std::uint16_t>(std::max(width, height)));
        // The overall size is the frame with the largest area; the first frame is compared against
        // 0 × 0. Each frame adds its larger side to frames.
        if (width * height > facts.width * facts.height) {
            facts.width = width;
            facts.height = height;
        }
    }
    facts.alphaChannel = alpha;
    return facts;
}

// ICNS: the side of every PNG element type the writer uses, the largest element's alpha.
PictureFacts Icns(const ByteReader& read, std::uint64_t size) {
    struct Element {
        std::string_view type;
        std::uint16_t side;
    };
    static constexpr std::array<Element, 10> kSides{{{"icp4", 16}, {"icp5", 32}, {"ic11", 32}, {"ic12", 64}, {"ic07", 128},
                                                     {"ic08", 256}, {"ic13", 256}, {"ic09", 512}, {"ic14", 512}, {"ic10", 1024}}};
    PictureFacts facts;
    facts.imageFormat = Format(ImageFormat::icns);
    // Elements start after the 8-byte file header. Each element's length includes its own 8 bytes,
    // so a length below 8 ends the walk.
    std::uint64_t at = 8, largestAt = 0;
    for (int i = 0; i < kMaxSegments && at + 8 <= size; ++i) {
        const std::string header = read(at, 8);
        const std::uint32_t length = Be32(header, 4);
        if (header.size() < 8 || length < 8) break;
        for (const Element& element : kSides) {
            if (!At(header, 0, element.type)) continue;
            facts.frames.push_back(element.side);
            // Strict > keeps the first element of the largest side, and largestAt points at that
            // element's data.
            if (element.side > facts.width) {
                facts.width = facts.height = element.side;
                largestAt = at + 8;
            }
        }
        at += length;
    }
    // When that data is not a PNG, the PNG parser leaves alphaChannel unset, and it stays unknown
    // here.
    if (largestAt > 0) facts.alphaChannel = Png(read, size, largestAt).alphaChannel;
    return facts;
}

PictureFacts Avif(std::string_view head) {
    PictureFacts facts;
    facts.imageFormat = Format(ImageFormat::avif);
    // Only the first "ispe" in the head is used. After it come 4 bytes of version and flags, then
    // the 32-bit big-endian width and height.
    if (const auto at = head.find("ispe"); at != std::string_view::npos) {
        facts.width = Be32(head, at + 8);
        facts.height = Be32(head, at + 12);
    }
    // Alpha is assumed when the text "auxiliary:alpha" appears anywhere in the head.
    facts.alphaChannel = head.find("auxiliary:alpha") != std::string_view::npos;
    return facts;
}

// TGA has no signature: a header whose image type and pixel depth are those of a real file.
PictureFacts Tga(std::string_view head) {
    PictureFacts facts;
    const unsigned type = Byte(head, 2), depth = Byte(head, 16);
    // Types 1, 2 and 3 are uncompressed colour-mapped, true-colour and greyscale; 9, 10 and 11 are
    // their RLE forms.
    const bool knownType = type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
    const bool knownDepth = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
    // Headers under 18 bytes, unknown types or depths, and zero sizes are rejected, which leaves
    // the facts empty.
    if (head.size() < 18 || !knownType || !knownDepth || Le16(head, 12) == 0 || Le16(head, 14) == 0) return facts;
    facts.imageFormat = Format(ImageFormat::tga);
    facts.width = Le16(head, 12);
    facts.height = Le16(head, 14);
    // The low 4 bits of the descriptor byte count alpha bits per pixel; a 32-bit depth also counts
    // as alpha.
    facts.alphaChannel = (Byte(head, 17) & 0x0Fu) != 0 || depth == 32;
    return facts;
}

} // namespace

PictureFacts ReadPictureFacts(const ByteReader& read, std::uint64_t size, std::uint8_t hint) {
    const std::string head = read(0, static_cast<std::size_t>(std::min<std::uint64_t>(size, kHead)));
    PictureFacts facts;
    if (At(head, 0, "\x89PNG\r\n\x1a\n")) facts = Png(read, size, 0);
    else if (At(head, 0, "\xFF\xD8\xFF")) facts = Jpeg(head);
    else if (At(head, 0, "GIF87a") || At(head, 0, "GIF89a")) facts = Gif(head);
    else if (At(head, 0, "BM") && head.size() >= 26) facts = Bmp(head);
    else if (At(head, 0, "RIFF") && At(head, 8, "WEBP")) facts = Webp(head);
    else if (At(head, 0, std::string_view("II*\0", 4)) || At(head, 0, std::string_view("MM\0*", 4))) facts = Tiff(read, head);
    else if (At(head, 0, std::string_view("\0\0\1\0", 4)) && Le16(head, 4) > 0) facts = Ico(read, size, head);
    else if (At(head, 0, "icns")) facts = Icns(read, size);
    else if (At(head, 4, "ftyp") && (head.find("avif") < 32 || head.find("avis") < 32)) facts = Avif(head);
    else if (hint == Format(ImageFormat::tga)) facts = Tga(head);
    // With no signature matched, the facts stay empty. Frames are sorted and duplicates removed:
    // ICO sides 32, 16, 32 become 16, 32.
    std::sort(facts.frames.begin(), facts.frames.end());
    facts.frames.erase(std::unique(facts.frames.begin(), facts.frames.end()), facts.frames.end());
    return facts;
}

PictureFacts ReadPictureFacts(std::string_view bytes, std::uint8_t hint) {
    // Reads at or past the end give nothing, and substr clips a count that runs past the end.
    const ByteReader read = [bytes](std::uint64_t offset, std::size_t count) {
        if (offset >= bytes.size()) return std::string();
        return std::string(bytes.substr(static_cast<std::size_t>(offset), count));
    };
    return ReadPictureFacts(read, bytes.size(), hint);
}

PictureFile InspectPictureFile(const std::string& path, std::uint8_t hint) {
    PictureFile file;
    // O_NONBLOCK keeps the open from waiting on a FIFO or device, which fstat then rejects as not
    // a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A missing file (ENOENT, ENOTDIR) gives found false with no problem; any other error
        // records strerror's text.
        if (errno != ENOENT && errno != ENOTDIR) file.problem = std::strerror(errno);
        return file;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        file.problem = "not a regular file";
        return file;
    }
    file.found = true;
    file.bytes = static_cast<std::uint64_t>(status.st_size);
    const ByteReader read = [fd](std::uint64_t offset, std::size_t count) {
        // Each read is capped at kHead whatever the count. Short reads loop and EINTR retries,
        // while an error or end of file returns fewer bytes.
        std::string bytes(std::min<std::size_t>(count, kHead), '\0');
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(offset + got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
        return bytes;
    };
    file.facts = ReadPictureFacts(read, file.bytes, hint);
    ::close(fd);
    return file;
}

} // namespace xol
