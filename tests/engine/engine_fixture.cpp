/*
 * Builds the inputs and readers the engine tests need: throwaway folders removed on destruction,
 * UTF-8 to UTF-16 names, Magick++ pictures and their PNG encoding, and byte files written and read
 * back. Container files are assembled by hand, ICO with a little-endian directory and FLAC through
 * TagLib, while ICNS files are parsed back into their elements, recording test failures when
 * lengths do not add up. Outputs are read back through Magick++, or through the avifdec command
 * for AVIF. main initialises Magick++ before any test runs, since every picture helper depends on
 * it.
 */
#include "engine_fixture.h"

#include <gtest/gtest.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

namespace xol::test {

TempFolder::TempFolder() {
    std::random_device random;
    // Two random draws in the name keep folders of tests running side by side apart.
    root_ = std::filesystem::temp_directory_path() / ("xol-engine-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(root_);
}

TempFolder::~TempFolder() {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::u16string Wide(const std::string& text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) { // UTF-8 → UTF-16, enough for the tests' names
        const auto c = static_cast<unsigned char>(text[i]);
        char32_t code = c;
        std::size_t extra = 0;
        // The lead byte gives the payload bits and the count of continuation bytes: "é" is C3 A9,
        // so code starts at 0x03 and becomes (0x03 << 6) | 0x29 = 0xE9.
        if (c >= 0xF0) { code = c & 0x07; extra = 3; }
        else if (c >= 0xE0) { code = c & 0x0F; extra = 2; }
        else if (c >= 0xC0) { code = c & 0x1F; extra = 1; }
        // A sequence cut off at the end of the text stops early and ends the outer loop, since i
        // then reaches or passes the size.
        for (std::size_t k = 1; k <= extra && i + k < text.size(); ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += extra + 1;
        // Code points above the BMP become a surrogate pair: U+1F600 minus 0x10000 is 0xF600,
        // giving 0xD83D then 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    return out;
}

std::u16string Wide(const std::filesystem::path& path) { return Wide(path.string()); }

Magick::Image Stripes(std::size_t width, std::size_t height) {
    Magick::Image picture(Magick::Geometry(width, height), Magick::Color("lime"));
    picture.fillColor(Magick::Color("red"));
    // For a width of 48 the red band spans columns 0 to 11 and the blue band below spans 36 to 48.
    picture.draw(Magick::DrawableRectangle(0, 0, static_cast<double>(width / 4) - 1, static_cast<double>(height)));
    picture.fillColor(Magick::Color("blue"));
    picture.draw(Magick::DrawableRectangle(static_cast<double>(width - width / 4), 0, static_cast<double>(width), static_cast<double>(height)));
    return picture;
}

Magick::Image Spot(std::size_t width, std::size_t height) {
    Magick::Image picture(Magick::Geometry(width, height), Magick::Color("transparent"));
    picture.fillColor(Magick::Color("white"));
    // For 256 x 256 the white square runs from 85 to 170 on both axes.
    picture.draw(Magick::DrawableRectangle(static_cast<double>(width / 3), static_cast<double>(height / 3),
                                           static_cast<double>(2 * width / 3), static_cast<double>(2 * height / 3)));
    return picture;
}

void Save(Magick::Image picture, const std::filesystem::path& path, const std::string& format) {
    // The picture arrives by value, so setting its format changes only this copy.
    picture.magick(format);
    Magick::Blob blob;
    picture.write(&blob);
    WriteBytes(path, std::string(static_cast<const char*>(blob.data()), blob.length()));
}

std::string EncodePng(Magick::Image picture, std::size_t depth) {
    picture.depth(depth);
    Magick::Blob blob;
    // PNG32 holds 8-bit RGBA and PNG64 16-bit RGBA, so the depth argument decides the bits per
    // channel.
    picture.write(&blob, depth > 8 ? "PNG64" : "PNG32");
    return std::string(static_cast<const char*>(blob.data()), blob.length());
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The check comes after the write, so it catches both a file that could not be opened and a
    // failed write.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

namespace {
void PutLe(std::string& out, std::uint32_t value, int bytes) {
    // Least significant byte first: PutLe(out, 300, 2) appends 0x2C then 0x01.
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}
} // namespace

std::string Base64(const std::string& bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes make 24 bits, cut into four 6-bit letters; missing bytes read as zero and
        // their letters become '=': "Ma" is 0x4D6100, giving "TWE=".
        std::uint32_t n = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

std::string BuildIco(const std::vector<IconFrame>& frames) {
    std::string out;
    PutLe(out, 0, 2);
    PutLe(out, 1, 2);
    PutLe(out, static_cast<std::uint32_t>(frames.size()), 2);
    // Picture data starts after the 6-byte header and one 16-byte entry per frame: 255 frames put
    // the first PNG at 4086.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(frames.size());
    for (const IconFrame& frame : frames) {
        // A side of 256 or more is stored as 0, which ICO readers take as 256.
        PutLe(out, frame.width >= 256 ? 0 : frame.width, 1);
        PutLe(out, frame.height >= 256 ? 0 : frame.height, 1);
        PutLe(out, 0, 1); // colours
        PutLe(out, 0, 1); // reserved
        PutLe(out, 1, 2); // planes
        PutLe(out, 32, 2);
        PutLe(out, static_cast<std::uint32_t>(frame.png.size()), 4);
        PutLe(out, offset, 4);
        offset += static_cast<std::uint32_t>(frame.png.size());
    }
    // Frames are appended in the same order as their entries, so each offset counted above matches
    // its data.
    for (const IconFrame& frame : frames) out += frame.png;
    return out;
}

void WriteFlac(const std::filesystem::path& path, const std::vector<Cover>& covers) {
    // "fLaC" and one last STREAMINFO block: 4096-sample blocks, 44.1 kHz, stereo, 16 bits.
    std::string bytes = "fLaC";
    bytes += static_cast<char>(0x80);
    // The 3-byte length 0x22 is 34, the size of info.
    bytes += std::string("\x00\x00\x22", 3);
    const unsigned char info[34] = {0x10, 0x00, 0x10, 0x00, 0, 0, 0, 0, 0, 0, 0x0A, 0xC4, 0x42, 0xF0, 0, 0, 0, 0};
    bytes.append(reinterpret_cast<const char*>(info), sizeof info);
    WriteBytes(path, bytes);
    // TagLib opens the file without reading audio properties, which this file does not have.
    TagLib::FLAC::File file(path.c_str(), false);
    if (!file.isValid()) throw std::runtime_error("TagLib does not accept the FLAC fixture");
    for (const Cover& cover : covers) {
        auto* picture = new TagLib::FLAC::Picture; // TagLib takes ownership in addPicture
        picture->setType(TagLib::FLAC::Picture::FrontCover);
        picture->setMimeType("image/png");
        picture->setWidth(cover.declaredWidth);
        // Declared sizes come from the cover, not from its data, so a test can make them disagree.
        picture->setHeight(cover.declaredHeight);
        picture->setData(TagLib::ByteVector(cover.data.data(), static_cast<unsigned>(cover.data.size())));
        file.addPicture(picture);
    }
    if (!file.save()) throw std::runtime_error("TagLib could not save the FLAC fixture");
}

Magick::Image ReadBack(const std::filesystem::path& path, bool avif) {
    Magick::Image picture;
    if (avif) {
        const auto png = path.string() + ".decoded.png";
        // Decodes to a PNG next to the source, then reads that PNG through Magick++; a non-zero
        // exit from avifdec throws.
        const std::string command = "avifdec '" + path.string() + "' '" + png + "' > /dev/null 2>&1";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("avifdec failed on " + path.string());
        picture.read(png);
        return picture;
    }
    picture.read(path.string());
    return picture;
}

namespace {
std::uint32_t Big32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}
} // namespace

std::vector<IcnsElementRead> ReadIcns(const std::string& bytes) {
    std::vector<IcnsElementRead> elements;
    EXPECT_GE(bytes.size(), 8u);
    // A buffer shorter than the 8-byte header yields no elements, after the test has been failed.
    if (bytes.size() < 8) return elements;
    EXPECT_EQ(bytes.substr(0, 4), "icns");
    EXPECT_EQ(Big32(bytes, 4), bytes.size()) << "the header holds the whole length";
    std::size_t at = 8;
    while (at + 8 <= bytes.size()) {
        // Each element is a 4-byte type then a big-endian length that includes those 8 bytes, so a
        // length below 8 cannot be right.
        const std::uint32_t length = Big32(bytes, at + 4);
        EXPECT_GE(length, 8u);
        EXPECT_LE(at + length, bytes.size());
        // On a bad length the elements read so far are returned; the failure is already recorded
        // by the checks above.
        if (length < 8 || at + length > bytes.size()) return elements;
        elements.push_back({bytes.substr(at, 4), bytes.substr(at + 8, length - 8)});
        at += length;
    }
    // The loop stops when fewer than 8 bytes remain, so any leftover bytes show up here.
    EXPECT_EQ(at, bytes.size()) << "nothing after the last element";
    return elements;
}

Magick::Image ReadBackBytes(const std::string& bytes, const std::string& magick) {
    Magick::Image picture;
    // An empty format name leaves the format to Magick++'s own detection.
    if (!magick.empty()) picture.magick(magick);
    picture.read(Magick::Blob(bytes.data(), bytes.size()));
    return picture;
}

Rgba PixelAt(const Magick::Image& picture, std::size_t x, std::size_t y) {
    // Exported pixels rather than pixelColor(): palette pictures report their colour map there.
    unsigned char rgba[4] = {};
    Magick::Image copy(picture);
    // Exports the one pixel at (x, y) as four 8-bit values in R, G, B, A order.
    copy.write(static_cast<::ssize_t>(x), static_cast<::ssize_t>(y), 1, 1, "RGBA", Magick::CharPixel, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

} // namespace xol::test

// Initialises the image library for the fixtures; the engine initialises it for itself as well.
int main(int argc, char** argv) {
    // Magick++ is initialised before the test framework starts, as every picture helper needs it.
    Magick::InitializeMagick(*argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
