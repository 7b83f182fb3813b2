// A prepared source (OpenXol, ProcessPreparedXol, CloseXol) against single ProcessXol calls: the
// same outcome for every output, pixel for pixel where no reduced copy is used and within the
// stated tolerance where one is; the same refusals; many outputs on many threads at once.
#include "engine/reduced_copies.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <list>
#include <thread>
#include <vector>

namespace {

using namespace xol::test;

// The reduced-copy tolerance, in 8-bit levels of premultiplied channels, stated for any picture
// and format: measured on the shared benchmark pictures, the mean stays under 0.44 and the largest
// single channel at 5 for PNG (ReducedCopies.StayWithinToleranceOnBenchmarkSources prints the
// figures); lossy encoders add their own differences on top.
constexpr double kMeanTolerance = 0.5;
constexpr int kMaxTolerance = 16;

// A photo-like picture: smooth colour with fine rings, so resizing has detail to lose.
Magick::Image Detailed(std::size_t width, std::size_t height) {
    std::vector<unsigned char> rgb(width * height * 3);
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < width; ++x) {
            const double dx = static_cast<double>(x) - width / 2.0, dy = static_cast<double>(y) - height / 2.0;
            const double rings = std::sin(std::sqrt(dx * dx + dy * dy) / 3.0);
            unsigned char* p = &rgb[(y * width + x) * 3];
            p[0] = static_cast<unsigned char>(128 + 100 * rings);
            p[1] = static_cast<unsigned char>(255.0 * x / width);
            p[2] = static_cast<unsigned char>(255.0 * y / height);
        }
    return Magick::Image(width, height, "RGB", Magick::CharPixel, rgb.data());
}

struct Difference {
    bool sameShape = true; // frame count and sizes
    double mean = 0;       // mean absolute channel difference over every frame
    int max = 0;
};

std::string ReadPrefix(EngineFormat format) {
    if (format == EngineFormat::ICO) return "ICO:";
    if (format == EngineFormat::TGA) return "TGA:";
    return "";
}

std::list<Magick::Image> Frames(const std::filesystem::path& path, EngineFormat format) {
    std::list<Magick::Image> frames;
    if (format == EngineFormat::AVIF) frames.push_back(ReadBack(path, true));
    else Magick::readImages(&frames, ReadPrefix(format) + path.string());
    return frames;
}

Difference Compare(const std::filesystem::path& a, const std::filesystem::path& b, EngineFormat format) {
    if (ReadBytes(a) == ReadBytes(b)) return {};
    auto first = Frames(a, format), second = Frames(b, format);
    Difference difference;
    if (first.size() != second.size()) return {false, 0, 0};
    double sum = 0;
    std::size_t count = 0;
    for (auto x = first.begin(), y = second.begin(); x != first.end(); ++x, ++y) {
        if (x->columns() != y->columns() || x->rows() != y->rows()) return {false, 0, 0};
        const std::size_t n = x->columns() * x->rows() * 4;
        std::vector<unsigned char> p(n), q(n);
        x->write(0, 0, x->columns(), x->rows(), "RGBA", Magick::CharPixel, p.data());
        y->write(0, 0, y->columns(), y->rows(), "RGBA", Magick::CharPixel, q.data());
        for (std::size_t i = 3; i < n; i += 4) { // a picture without alpha is opaque, whatever its reader says
            if (!x->matte()) p[i] = 255;
            if (!y->matte()) q[i] = 255;
        }
        // Colours are compared premultiplied by their alpha: the colour of a transparent pixel shows nowhere.
        for (std::size_t i = 0; i < n; i += 4)
            for (std::size_t c = 0; c < 4; ++c) {
                const int a = c == 3 ? 255 : p[i + 3], b = c == 3 ? 255 : q[i + 3];
                const int d = std::abs((p[i + c] * a + 127) / 255 - (q[i + c] * b + 127) / 255);
                sum += d;
                difference.max = std::max(difference.max, d);
            }
        count += n;
    }
    difference.mean = count ? sum / static_cast<double>(count) : 0;
    return difference;
}

// One prepared source, closed at the end of the scope.
struct Prepared {
    EnginePreparedSource* handle = nullptr;
    EngineOutput opened;
    explicit Prepared(EngineSource source) {
        EngineSource* s = &source;
        EngineOutput* o = &opened;
        handle = OpenXol(&s, &o);
    }
    ~Prepared() { CloseXol(handle); }
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;
    bool Run(EngineOutput& output) const {
        EngineOutput* o = &output;
        return ProcessPreparedXol(handle, &o);
    }
};

struct OutputCase {
    const char* name;
    EngineFormat format;
    std::uint8_t fitMode;
    std::uint16_t width, height;
    bool crop = false;
    float padding = 0;
    EngineResample resample = EngineResample::Default;
};

const OutputCase kOutputs[] = {
    {"png-64-pad", EngineFormat::PNG, 2, 64, 64},
    {"png-64-crop", EngineFormat::PNG, 2, 64, 64, true},
    {"png-300x100-pad", EngineFormat::PNG, 2, 300, 100},
    {"png-resize-off", EngineFormat::PNG, 0, 64, 64},
    {"png-aspect-only", EngineFormat::PNG, 1, 100, 50},
    {"png-64-safe-zone", EngineFormat::PNG, 2, 64, 64, false, 10.0f},
    {"png-40-nearest", EngineFormat::PNG, 2, 40, 40, false, 0, EngineResample::Nearest},
    {"png-upscaled", EngineFormat::PNG, 2, 900, 900},
    {"jpeg-100", EngineFormat::JPEG, 2, 100, 100},
    {"webp-128x64", EngineFormat::WEBP, 2, 128, 64, true},
    {"avif-64", EngineFormat::AVIF, 2, 64, 64},
    {"tiff-48", EngineFormat::TIFF, 2, 48, 48},
    {"gif-32", EngineFormat::GIF, 2, 32, 32},
    {"bmp-40", EngineFormat::BMP, 2, 40, 40},
    {"tga-40", EngineFormat::TGA, 2, 40, 40},
    {"ico", EngineFormat::ICO, 2, 256, 256},
};

EngineOutput OutputFor(const OutputCase& c, const std::filesystem::path& path) {
    EngineOutput output;
    output.outPath = Wide(path);
    output.format = static_cast<std::uint8_t>(c.format);
    output.fitMode = c.fitMode;
    output.targetWidth = c.width;
    output.targetHeight = c.height;
    output.cropToFit = c.crop;
    output.padding = c.padding;
    output.resample = static_cast<std::uint8_t>(c.resample);
    return output;
}

class PreparedSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Save(Spot(600, 400), folder / "spot.png");
        Save(Detailed(640, 480), folder / "photo.jpg", "JPEG");
        Save(Spot(300, 300), folder / "spot.gif", "GIF");
        WriteBytes(folder / "drawing.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='120' height='80'>"
                                           "<rect width='120' height='80' fill='#fc0'/><circle cx='60' cy='40' r='30' fill='#06c'/></svg>");
        WriteBytes(folder / "icon.ico", BuildIco({{16, 16, EncodePng(Spot(16, 16))}, {48, 48, EncodePng(Spot(48, 48))}}));
    }
    TempFolder folder;
};

TEST_F(PreparedSourceTest, SameOutcomeAsSingleCallsForEverySourceAndOutput) {
    for (const char* sourceName : {"spot.png", "photo.jpg", "drawing.svg", "icon.ico", "spot.gif"}) {
        EngineSource source;
        source.path = Wide(folder / sourceName);
        const Prepared prepared(source);
        ASSERT_NE(prepared.handle, nullptr) << sourceName;
        for (const OutputCase& c : kOutputs) {
            SCOPED_TRACE(std::string(sourceName) + " → " + c.name);
            Call single;
            single.source = source;
            single.output = OutputFor(c, folder / (std::string("single-") + c.name));
            EngineOutput output = OutputFor(c, folder / (std::string("prepared-") + c.name));
            const bool decoded = prepared.Run(output);
            single.Run();
            EXPECT_EQ(decoded, single.result);
            EXPECT_EQ(output.status, single.output.status);
            EXPECT_EQ(output.message, single.output.message);
            EXPECT_EQ(output.sourceKind, single.output.sourceKind);
            EXPECT_EQ(output.sourceWidth, single.output.sourceWidth);
            EXPECT_EQ(output.sourceHeight, single.output.sourceHeight);
            EXPECT_EQ(output.outputWidth, single.output.outputWidth);
            EXPECT_EQ(output.outputHeight, single.output.outputHeight);
            if (single.output.status != 0) continue;
            const Difference difference = Compare(folder / (std::string("single-") + c.name),
                                                  folder / (std::string("prepared-") + c.name), c.format);
            ASSERT_TRUE(difference.sameShape);
            const bool mayUseReducedCopy = c.fitMode == 2 && c.resample != EngineResample::Nearest &&
                                           c.format != EngineFormat::GIF && std::string(sourceName) != "drawing.svg";
            if (mayUseReducedCopy) {
                EXPECT_LE(difference.mean, kMeanTolerance);
                EXPECT_LE(difference.max, kMaxTolerance);
            } else {
                EXPECT_EQ(difference.max, 0);
            }
        }
    }
}

TEST_F(PreparedSourceTest, RefusesWhatSingleCallsRefuseWithTheSameStatusAndMessage) {
    std::vector<EngineSource> sources(3);
    sources[0].path = Wide(folder / "missing.png");
    sources[1].data = "not a picture at all, just text";
    sources[1].dataSize = static_cast<std::uint32_t>(sources[1].data.size());
    // an empty in-memory source: nothing to decode
    for (std::size_t i = 0; i < sources.size(); ++i) {
        SCOPED_TRACE(i);
        const Prepared prepared(sources[i]);
        Call single;
        single.source = sources[i];
        single.output = OutputFor(kOutputs[0], folder / "refused.png");
        single.Run();
        ASSERT_NE(single.output.status, 0);
        EXPECT_EQ(prepared.handle, nullptr);
        EXPECT_EQ(prepared.opened.status, single.output.status);
        EXPECT_EQ(prepared.opened.message, single.output.message);
        EXPECT_FALSE(std::filesystem::exists(folder / "refused.png"));
    }
}

TEST_F(PreparedSourceTest, DamagedPictureGivesTheFileTypeIconWithTheReasonLikeASingleCall) {
    std::string bytes = ReadBytes(folder / "spot.png");
    bytes.resize(bytes.size() / 3); // cut: the PNG decoder recognises and refuses it
    WriteBytes(folder / "cut.png", bytes);
    EngineSource source;
    source.path = Wide(folder / "cut.png");
    const Prepared prepared(source);
    Call single;
    single.source = source;
    single.output = OutputFor(kOutputs[0], folder / "single.png");
    single.Run();
    if (single.output.status != 0) GTEST_SKIP() << "no file-type icon in this icon theme";
    ASSERT_NE(prepared.handle, nullptr);
    EngineOutput output = OutputFor(kOutputs[0], folder / "prepared.png");
    prepared.Run(output);
    EXPECT_EQ(output.sourceKind, static_cast<std::uint8_t>(EngineSourceKind::FileTypeIcon));
    EXPECT_EQ(output.sourceKind, single.output.sourceKind);
    EXPECT_FALSE(output.message.empty());
    EXPECT_EQ(output.message, single.output.message);
    const Difference difference = Compare(folder / "single.png", folder / "prepared.png", EngineFormat::PNG);
    EXPECT_LE(difference.mean, kMeanTolerance); // the 256 icon may be halved for a 64 output
    EXPECT_LE(difference.max, kMaxTolerance);
}

TEST_F(PreparedSourceTest, ThirtyTwoOutputsOfOneSourceOnEightThreads) {
    const EngineFormat formats[] = {EngineFormat::PNG, EngineFormat::WEBP, EngineFormat::ICO, EngineFormat::JPEG,
                                    EngineFormat::TIFF, EngineFormat::GIF,  EngineFormat::BMP, EngineFormat::TGA};
    for (const char* sourceName : {"photo.jpg", "drawing.svg"}) {
        SCOPED_TRACE(sourceName);
        EngineSource source;
        source.path = Wide(folder / sourceName);
        const Prepared prepared(source);
        ASSERT_NE(prepared.handle, nullptr);
        constexpr int kOutputs = 32;
        std::vector<EngineOutput> outputs(kOutputs);
        for (int i = 0; i < kOutputs; ++i) {
            EngineOutput& output = outputs[static_cast<std::size_t>(i)];
            output.outPath = Wide(folder / ("threaded-" + std::to_string(i)));
            output.format = static_cast<std::uint8_t>(formats[i % 8]);
            output.fitMode = 2;
            output.cropToFit = i % 3 == 0;
            output.targetWidth = static_cast<std::uint16_t>(16 + 8 * i);
            output.targetHeight = static_cast<std::uint16_t>(16 + 4 * i);
        }
        std::vector<EngineOutput> alone = outputs;
        std::atomic<int> next{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&] {
                for (int i = next++; i < kOutputs; i = next++) prepared.Run(outputs[static_cast<std::size_t>(i)]);
            });
        for (auto& thread : threads) thread.join();
        for (int i = 0; i < kOutputs; ++i) {
            SCOPED_TRACE(i);
            const auto format = formats[i % 8];
            ASSERT_EQ(outputs[static_cast<std::size_t>(i)].status, 0);
            // The same output made again with nothing else running is the same picture.
            EngineOutput& again = alone[static_cast<std::size_t>(i)];
            again.outPath = Wide(folder / ("alone-" + std::to_string(i)));
            prepared.Run(again);
            EXPECT_EQ(Compare(folder / ("threaded-" + std::to_string(i)), folder / ("alone-" + std::to_string(i)), format).max, 0);
            if (format == EngineFormat::ICO) continue;
            const Magick::Image written = Frames(folder / ("threaded-" + std::to_string(i)), format).front();
            EXPECT_EQ(written.columns(), static_cast<std::size_t>(16 + 8 * i));
            EXPECT_EQ(written.rows(), static_cast<std::size_t>(16 + 4 * i));
        }
    }
}

TEST(ReducedCopies, HalvingsKeepTheMarginToTheFinalSize) {
    struct Case {
        std::uint32_t width, height;
        bool crop;
        xol::engine::CanvasSize area;
        unsigned halvings;
    };
    const Case cases[] = {
        {2048, 2048, false, {16, 16}, 5},    // 2048 → 64, at least three times 16
        {2048, 2048, false, {512, 512}, 0},  // 1024 is only twice 512
        {2048, 2048, false, {256, 256}, 1},  // 1024 is four times 256
        {2048, 2048, false, {600, 600}, 0},
        {2048, 2048, false, {1024, 1024}, 0},
        {2048, 2048, true, {1200, 630}, 0},  // crop keeps the full width: factor 1.7
        {2048, 2048, false, {1024, 500}, 0}, // pad to 4195 wide: halved once is 2097, only twice 1024
        {2048, 2048, false, {600, 300}, 1},  // pad to 4096 wide: halved once is 2048, 3.4 × 600
        {4000, 1000, true, {100, 100}, 1},   // crop to 1000 square: 500 is 5 × 100, 250 only 2.5 ×
        {4000, 1000, false, {100, 100}, 3},  // pad to 4000 square: 500 is 5 × 100
        {100, 100, false, {0, 100}, 0},
        {1 << 20, 1 << 20, false, {1, 1}, xol::engine::kMaxHalvings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " → " + std::to_string(c.area.width) + "x" +
                     std::to_string(c.area.height));
        EXPECT_EQ(xol::engine::HalvingsFor(c.width, c.height, c.crop, c.area), c.halvings);
    }
}

// Measures the reduced-copy tolerance on real pictures: every square size of the benchmark's icon
// set, padded and cropped, from the prepared path against single calls.
// PSNR (dB) of two pictures of one size over premultiplied 8-bit RGBA.
double Psnr(const Magick::Image& a, const Magick::Image& b) {
    const std::size_t n = a.columns() * a.rows() * 4;
    std::vector<unsigned char> p(n), q(n);
    Magick::Image x(a), y(b);
    x.type(Magick::TrueColorMatteType);
    y.type(Magick::TrueColorMatteType);
    x.write(0, 0, x.columns(), x.rows(), "RGBA", Magick::CharPixel, p.data());
    y.write(0, 0, y.columns(), y.rows(), "RGBA", Magick::CharPixel, q.data());
    double sum = 0;
    for (std::size_t i = 0; i < n; i += 4)
        for (std::size_t c = 0; c < 4; ++c) {
            const double u = c == 3 ? p[i + 3] : p[i + c] * p[i + 3] / 255.0;
            const double v = c == 3 ? q[i + 3] : q[i + c] * q[i + 3] / 255.0;
            sum += (u - v) * (u - v);
        }
    return sum == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 * static_cast<double>(n) / sum);
}

// The default shrink is made from halved copies (linear light, kLinearCopyMargin) for speed; the
// picture it stands for is the whole source shrunk with Lanczos in linear light. On the benchmark
// pictures every square side from 16 to 512 stays above 38 dB of it (measured: 41 dB and more for
// the icon with alpha, 48 dB and more for the photo; the image library's own default shrink of the
// icon reached 31 dB). One call and a prepared source write the same pixels.
TEST(ReducedCopies, DefaultShrinkStaysCloseToALinearLanczosReference) {
    constexpr double kFloorDb = 38.0;
    const std::filesystem::path sources = std::filesystem::path(XOL_SHARED_BENCH) / "sources";
    if (!std::filesystem::exists(sources / "icon-2048.png")) GTEST_SKIP() << "no shared benchmark pictures";
    TempFolder folder;
    for (const char* name : {"icon-2048.png", "photo-2048.jpg"}) {
        EngineSource source;
        source.path = Wide(sources / name);
        const Prepared prepared(source);
        ASSERT_NE(prepared.handle, nullptr);
        Magick::Image linear((sources / name).string());
        linear.colorSpace(Magick::RGBColorspace);
        double worst = 99;
        for (const std::uint16_t side : {16, 20, 29, 32, 40, 48, 58, 64, 72, 96, 128, 144, 180, 192, 256, 512}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(side));
            OutputCase c{"quality", EngineFormat::PNG, 2, side, side, false};
            Call single;
            single.source = source;
            single.output = OutputFor(c, folder / "single.png");
            ASSERT_TRUE(single.Run());
            EngineOutput output = OutputFor(c, folder / "prepared.png");
            prepared.Run(output);
            ASSERT_EQ(output.status, 0);
            EXPECT_EQ(ReadBytes(folder / "single.png"), ReadBytes(folder / "prepared.png"));
            Magick::Image reference(linear);
            reference.filterType(Magick::LanczosFilter);
            reference.resize(Magick::Geometry(side, side));
            reference.colorSpace(Magick::sRGBColorspace);
            const double psnr = Psnr(reference, ReadBack(folder / "single.png"));
            EXPECT_GE(psnr, kFloorDb);
            worst = std::min(worst, psnr);
        }
        std::cout << "[ measured ] " << name << ": the default shrink is at least " << worst
                  << " dB from a Lanczos shrink of the whole source in linear light\n";
    }
}

} // namespace
