// Helpers of the engine tests: a throwaway folder, small pictures, icon and FLAC files made on
// the spot, one ProcessXol call with its records, and reading outputs back (AVIF via avifdec).
#pragma once

#include "engine_api/xol_engine.h"

#include <Magick++.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace xol::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    [[nodiscard]] std::filesystem::path operator/(const std::string& name) const { return root_ / name; }
    [[nodiscard]] const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};

[[nodiscard]] std::u16string Wide(const std::string& text);
[[nodiscard]] std::u16string Wide(const std::filesystem::path& path);

// A picture with an opaque red left quarter, green middle and blue right quarter.
[[nodiscard]] Magick::Image Stripes(std::size_t width, std::size_t height);
// Transparent picture with an opaque white square in the middle third.
[[nodiscard]] Magick::Image Spot(std::size_t width, std::size_t height);
void Save(Magick::Image picture, const std::filesystem::path& path, const std::string& format = "PNG");
[[nodiscard]] std::string EncodePng(Magick::Image picture, std::size_t depth = 8);
[[nodiscard]] std::string ReadBytes(const std::filesystem::path& path);
[[nodiscard]] std::string Base64(const std::string& bytes);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

// An ICO file holding the given encoded frames (PNG data) with their sizes.
struct IconFrame {
    std::uint32_t width, height;
    std::string png;
};
[[nodiscard]] std::string BuildIco(const std::vector<IconFrame>& frames);

// The elements of an ICNS file in file order; fails the running test when the header or a
// length does not add up (the elements read so far are returned).
struct IcnsElementRead {
    std::string type;
    std::string data;
};
[[nodiscard]] std::vector<IcnsElementRead> ReadIcns(const std::string& bytes);

// A FLAC file (stream information only, no audio) with these cover pictures added through TagLib:
// declared width, declared height, encoded picture.
struct Cover {
    int declaredWidth, declaredHeight;
    std::string data;
};
void WriteFlac(const std::filesystem::path& path, const std::vector<Cover>& covers);

struct Call {
    EngineSource source;
    EngineOutput output;
    bool result = false;
    bool Run() {
        EngineSource* s = &source;
        EngineOutput* o = &output;
        result = ProcessXol(&s, &o);
        return result;
    }
};

// Reads an output back: through the image library, or through avifdec for AVIF.
[[nodiscard]] Magick::Image ReadBack(const std::filesystem::path& path, bool avif = false);
[[nodiscard]] Magick::Image ReadBackBytes(const std::string& bytes, const std::string& magick = "");
// Alpha (0 transparent .. 255 opaque) and colour of one pixel, 8-bit.
struct Rgba {
    int r, g, b, a;
};
[[nodiscard]] Rgba PixelAt(const Magick::Image& picture, std::size_t x, std::size_t y);

} // namespace xol::test
