// The engine requests the generation calls build: one template task, the drop-zone preview
// (with its large copy and the mode check) and the application icon.
#include "fake_engine.h"
#include "test_support.h"

#include "generation/app_icon.h"
#include "generation/generation_task.h"
#include "generation/library_template_source.h"
#include "generation/preview.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// One row: the template's two mode flags and format going in, and the fit mode, crop flag and
// engine format FillGenerationRecords should set.
struct RecordCase {
    bool resizeMode;
    bool outSideMode;
    std::uint8_t imageFormat;
    std::uint8_t fitMode;
    bool cropToFit;
    EngineFormat engineFormat;
};
class TaskRecordsTest : public ::testing::TestWithParam<RecordCase> {};

// FillGenerationRecords fills the engine's source and output records from one task. The source is
// read from its path, so the stale data is cleared and its size zeroed. The output goes to a file,
// not to memory or base64, at the task's size. The background is reset to transparent whatever the
// record held before.
TEST_P(TaskRecordsTest, FollowTheTemplate) {
    const auto& c = GetParam();
    xol::GenerationTask task;
    task.sourcePath = u"/in/source.png";
    task.outputPath = u"/out/G/icon.x";
    task.item.width = 48;
    task.item.height = 24;
    task.item.imageFormat = c.imageFormat;
    task.item.resizeMode = c.resizeMode;
    task.item.outSideMode = c.outSideMode;
    EngineSource source;
    source.data = "stale";
    EngineOutput output;
    output.background = "#FF000000";
    xol::FillGenerationRecords(task, source, output);
    EXPECT_EQ(source.path, u"/in/source.png");
    EXPECT_TRUE(source.data.empty());
    EXPECT_EQ(source.dataSize, 0u);
    EXPECT_EQ(output.outPath, u"/out/G/icon.x");
    EXPECT_EQ(output.targetWidth, 48);
    EXPECT_EQ(output.targetHeight, 24);
    EXPECT_EQ(output.fitMode, c.fitMode);
    EXPECT_EQ(output.cropToFit, c.cropToFit);
    EXPECT_EQ(output.format, static_cast<std::uint8_t>(c.engineFormat));
    EXPECT_FALSE(output.toMemory);
    EXPECT_FALSE(output.asBase64);
    EXPECT_EQ(output.background, "#00000000");
}

// The rows show the mapping. resizeMode true gives fitMode 2 and false gives 0, and cropToFit is
// always the opposite of outSideMode. Formats 3, 7, 4, 2, 9 and 10 map to their matching engine
// formats, while 11 and 0, which have no extension, give PNG.
INSTANTIATE_TEST_SUITE_P(Table, TaskRecordsTest,
                         ::testing::Values(RecordCase{true, true, 3, 2, false, EngineFormat::PNG},
                                           RecordCase{true, false, 7, 2, true, EngineFormat::ICO},
                                           RecordCase{false, true, 4, 0, false, EngineFormat::WEBP},
                                           RecordCase{false, false, 2, 0, true, EngineFormat::JPEG},
                                           RecordCase{true, true, 9, 2, false, EngineFormat::TGA},
                                           RecordCase{true, false, 10, 2, true, EngineFormat::ICNS},
                                           RecordCase{true, true, 11, 2, false, EngineFormat::PNG},
                                           RecordCase{true, true, 0, 2, false, EngineFormat::PNG}));

// The first call, with default options, shows which engine fields keep the record's own defaults.
// The second call sets every option through SetOption, which returns false for each of these
// values as the ASSERTs require, and checks that each one reaches its engine field.
TEST(TaskRecordsTest, TemplateOptionsReachTheEngineFields) {
    xol::GenerationTask task;
    task.item.imageFormat = 7;
    task.item.width = task.item.height = 256;
    EngineOutput defaults;
    // The source record is a temporary that lives until the end of the full expression, which
    // covers the whole call.
    xol::FillGenerationRecords(task, *std::make_unique<EngineSource>(), defaults);
    const EngineOutput untouched;
    EXPECT_EQ(defaults.background, untouched.background);
    EXPECT_TRUE(defaults.icoSizes.empty());
    EXPECT_EQ(defaults.icoPngFrom, untouched.icoPngFrom);
    EXPECT_EQ(defaults.padding, 0.0f);
    EXPECT_EQ(defaults.resample, static_cast<std::uint8_t>(EngineResample::Default));
    EXPECT_TRUE(defaults.interlace);
    EXPECT_FALSE(defaults.opaque);
    EXPECT_EQ(defaults.upscale, static_cast<std::uint8_t>(EngineUpscale::Allow));

    xol::TemplateOptions& options = task.item.options;
    ASSERT_FALSE(xol::SetOption(options, "background", "#ffffff"));
    ASSERT_FALSE(xol::SetOption(options, "icoSizes", "16,32,48"));
    ASSERT_FALSE(xol::SetOption(options, "icoPngFrom", "32"));
    ASSERT_FALSE(xol::SetOption(options, "padding", "16.7"));
    ASSERT_FALSE(xol::SetOption(options, "resample", "nearest"));
    ASSERT_FALSE(xol::SetOption(options, "interlace", "false"));
    ASSERT_FALSE(xol::SetOption(options, "opaque", "true"));
    ASSERT_FALSE(xol::SetOption(options, "upscale", "refuse"));
    EngineSource source;
    EngineOutput output;
    xol::FillGenerationRecords(task, source, output);
    // "#ffffff" comes out in capitals with a full alpha byte appended, the padding keeps its
    // fraction, and the icon sizes keep the order they were given in.
    EXPECT_EQ(output.background, "#FFFFFFFF");
    EXPECT_EQ(output.icoSizes, (std::vector<std::uint16_t>{16, 32, 48}));
    EXPECT_EQ(output.icoPngFrom, 32);
    EXPECT_FLOAT_EQ(output.padding, 16.7f);
    EXPECT_EQ(output.resample, static_cast<std::uint8_t>(EngineResample::Nearest));
    EXPECT_FALSE(output.interlace);
    EXPECT_TRUE(output.opaque);
    EXPECT_EQ(output.upscale, static_cast<std::uint8_t>(EngineUpscale::Refuse));
}

TEST(TaskRecordsTest, TemplateOptionsComeFromTheRecordBytes) {
    xol::XolImage image;
    image.options = R"({"icoSizes":[48,16],"theirs":1})";
    // Icon sizes read from the stored JSON are sorted ascending, and unknown keys such as "theirs"
    // are ignored. Text that is not JSON leaves every option at its default.
    EXPECT_EQ(xol::ItemFromTemplate(image, {u"x"}).options.icoSizes, (std::vector<std::uint16_t>{16, 48}));
    image.options = "foreign";
    EXPECT_TRUE(xol::ItemFromTemplate(image, {u"x"}).options.IsDefault());
}

// Each test starts with the fake engine cleared, so Requests and Sources hold only that test's
// calls. The default request is a 120×80 preview of a 4×4 source, carrying a token.
class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        gentest::FakeEngine::Reset();
        gentest::WritePng(folder.path() / "source.png", 4, 4, 0xFF0000FF);
        request.sourcePath = folder.wide() + u"/source.png";
        request.width = 120;
        request.height = 80;
        request.token = u"load-7";
    }
    gentest::TempFolder folder;
    xol::PreviewRequest request;
};

// A single engine call: fit inside without cropping, format 0, raw bytes into memory, at the
// request size and on a transparent background. result.first holds the returned bytes, firstSize
// their length (6 for "PNG120"), and the token is passed back unchanged.
TEST_F(PreviewTest, OneInMemoryPngAtThePreviewSize) {
    const auto result = xol::RenderPreview(request, &gentest::FakeEngine::Call);
    const auto requests = gentest::FakeEngine::Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].toMemory);
    EXPECT_FALSE(requests[0].asBase64);
    EXPECT_FALSE(requests[0].cropToFit);
    EXPECT_EQ(requests[0].fitMode, 2);
    EXPECT_EQ(requests[0].format, 0);
    EXPECT_EQ(requests[0].targetWidth, 120);
    EXPECT_EQ(requests[0].targetHeight, 80);
    EXPECT_EQ(requests[0].background, "#00000000");
    EXPECT_EQ(result.first, "PNG120");
    EXPECT_EQ(result.firstSize, 6u);
    EXPECT_TRUE(result.large.empty());
    EXPECT_EQ(result.token, u"load-7");
    EXPECT_TRUE(result.Ready());
}

// wantLarge adds a second call at the large size, and its bytes go into result.large.
TEST_F(PreviewTest, LargeCopyWhenAsked) {
    request.wantLarge = true;
    request.largeWidth = 640;
    request.largeHeight = 480;
    const auto result = xol::RenderPreview(request, &gentest::FakeEngine::Call);
    const auto requests = gentest::FakeEngine::Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].targetWidth, 640);
    EXPECT_EQ(requests[1].targetHeight, 480);
    EXPECT_EQ(result.large, "PNG640");
    EXPECT_TRUE(result.Ready());
}

// A source that does not exist fails the first call. The large copy is then never tried even
// though it was asked for, and the result is not Ready.
TEST_F(PreviewTest, NoSecondCallWhenTheSourceDoesNotDecode) {
    request.wantLarge = true;
    request.sourcePath = folder.wide() + u"/gone.png";
    const auto result = xol::RenderPreview(request, &gentest::FakeEngine::Call);
    EXPECT_EQ(gentest::FakeEngine::Requests().size(), 1u);
    EXPECT_TRUE(result.first.empty());
    EXPECT_FALSE(result.Ready());
}

// Any mode other than the default leaves both records untouched. The source path stays empty, the
// output is not sent to memory and the target width stays at the record's 1024, so no preview
// bytes come back.
TEST_F(PreviewTest, AnotherModeLeavesTheRecordsAtTheirDefaults) {
    request.mode = u"OTHER";
    const auto result = xol::RenderPreview(request, &gentest::FakeEngine::Call);
    const auto sources = gentest::FakeEngine::Sources();
    const auto requests = gentest::FakeEngine::Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(sources[0].path.empty());
    EXPECT_FALSE(requests[0].toMemory);
    EXPECT_EQ(requests[0].targetWidth, 1024);
    EXPECT_TRUE(result.first.empty());
}

// The application icon is SVG text built into the program. It is rendered from memory, not from a
// path and not as base64, into in-memory bytes: 32 wide for the small icon and 256 for the large
// one.
TEST(ApplicationIcon, EmbeddedAndRenderedInMemoryAtTheAskedSize) {
    ASSERT_FALSE(xol::ApplicationIconData().empty());
    EXPECT_NE(xol::ApplicationIconData().find("<svg"), std::string_view::npos);
    gentest::FakeEngine::Reset();
    const auto small = xol::ApplicationIconPng(false, &gentest::FakeEngine::Call);
    const auto large = xol::ApplicationIconPng(true, &gentest::FakeEngine::Call);
    ASSERT_TRUE(small && large);
    EXPECT_EQ(*small, "PNG32");
    EXPECT_EQ(*large, "PNG256");
    const auto sources = gentest::FakeEngine::Sources();
    const auto requests = gentest::FakeEngine::Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(sources[0].path.empty());
    EXPECT_EQ(sources[0].data, std::string(xol::ApplicationIconData()));
    EXPECT_EQ(sources[0].dataSize, xol::ApplicationIconData().size());
    EXPECT_FALSE(sources[0].isBase64);
    EXPECT_TRUE(requests[0].toMemory);
    EXPECT_EQ(requests[0].fitMode, 2);
    EXPECT_FALSE(requests[0].cropToFit);
    EXPECT_EQ(requests[0].targetWidth, 32);
    EXPECT_EQ(requests[1].targetHeight, 256);
}

} // namespace
