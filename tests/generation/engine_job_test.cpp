// The job with the real engine and real files in a throwaway folder: the folder tree of a
// group, source size without resizing, pad against crop, failures, one end for tasks that
// finish together, hostile names, previews, the application icon, the test set, and the SVG
// copy made only of an SVG that rendered.
#include "test_support.h"

#include "core/text.h"
#include "generation/app_icon.h"
#include "generation/preview.h"
#include "generation/generation_job.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using xol::GenerationItem;
using xol::GenerationOutcome;
namespace fs = std::filesystem;

// In Item, resize and pad both default to true. The pad flag becomes outSideMode, where true pads
// and false crops.
GenerationItem Item(std::vector<std::u16string> folders, std::u16string name, std::uint8_t format,
                    std::uint16_t width, std::uint16_t height, bool resize = true, bool pad = true) {
    GenerationItem item;
    item.folders = std::move(folders);
    item.name = std::move(name);
    item.imageFormat = format;
    item.width = width;
    item.height = height;
    item.resizeMode = resize;
    item.outSideMode = pad;
    return item;
}

// PngSize reads the IHDR width and height. After the 8-byte signature come a 4-byte length and the
// 4-byte "IHDR" type, so the big-endian width is at offset 16 and the height at 20. Input shorter
// than 24 bytes, or not starting with the PNG signature's first four bytes, gives an empty string.
std::string PngSize(const std::string& png) {
    if (png.size() < 24 || png.compare(0, 4, "\x89PNG") != 0) return {};
    auto big32 = [&](std::size_t at) {
        // Each byte is cast to unsigned char before shifting, so bytes of 0x80 or more are not
        // sign-extended.
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    return std::to_string(big32(16)) + " " + std::to_string(big32(20));
}

class EngineJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The source is 40×20, twice as wide as tall, so resizing it to a square shows the
        // difference between pad and crop.
        gentest::WritePng(folder.path() / "wide.png", 40, 20, 0xFF0000FF); // opaque red, 2:1
        source = folder.wide() + u"/wide.png";
        output = folder.wide() + u"/out";
    }

    // Bindings defaults the group to "App" and records observer events. It points the desktop
    // folder inside the temporary folder, which is where the test set writes.
    xol::GenerationBindings Bindings(std::vector<GenerationItem> items, std::optional<std::u16string> group = u"App",
                                     xol::GroupOptions options = {}) {
        xol::GenerationBindings bindings;
        bindings.templates = std::make_shared<xol::ItemListSource>(std::move(items), std::move(group), std::move(options));
        bindings.sourcePath = [this] { return source; };
        bindings.observer = observer;
        bindings.desktopFolder = [this] { return folder.wide() + u"/Desktop"; };
        return bindings;
    }
    fs::path Out(const std::string& relative) const { return folder.path() / "out" / relative; }

    gentest::TempFolder folder;
    std::u16string source, output;
    xol::WorkerPool pool{2};
    xol::JobRunner jobs{pool, {}};
    std::shared_ptr<gentest::ObserverRecorder> observer = std::make_shared<gentest::ObserverRecorder>();
};

TEST_F(EngineJobTest, GroupFolderTreeIsMirrored) {
    // Going by the expected files, format 3 writes .png and format 7 writes .ico. Item folders
    // become subfolders under the group folder.
    xol::GenerationJob job(jobs, Bindings({Item({u"Windows", u"Large"}, u"icon", 3, 32, 32), Item({}, u"logo", 7, 48, 48)}));
    const auto summary = job.RunAndWait(output);
    EXPECT_EQ(summary.succeeded, 2);
    EXPECT_EQ(gentest::FilesBelow(folder.path() / "out"),
              (std::vector<std::string>{"App/Windows/Large/icon.png", "App/logo.ico"}));
    EXPECT_EQ(gentest::ImageSize(Out("App/Windows/Large/icon.png")), "32 32");
    EXPECT_EQ(gentest::ImageSize(Out("App/logo.ico")), "256 256"); // the engine makes every ICO 256 at most
    EXPECT_EQ(summary.total, 2);
    EXPECT_EQ(summary.failed, 0);
    EXPECT_EQ(observer->Count("finished"), 1);
}

TEST_F(EngineJobTest, WithoutResizingTheSourceSizeIsWritten) {
    // Without resizing, the 40×20 source is written as it is, whatever size or pad flag the item
    // asks for.
    xol::GenerationJob job(jobs, Bindings({Item({}, u"asIs", 3, 16, 16, false), Item({}, u"asIsCrop", 3, 16, 16, false, false)}));
    const auto summary = job.RunAndWait(output);
    EXPECT_EQ(summary.succeeded, 2);
    EXPECT_EQ(gentest::ImageSize(Out("App/asIs.png")), "40 20");
    EXPECT_EQ(gentest::ImageSize(Out("App/asIsCrop.png")), "40 20"); // outSideMode has no effect here
}

TEST_F(EngineJobTest, PadAddsTransparentBordersAndCropCuts) {
    // Padding scales 40×20 by 0.8 to 32×16 and leaves 16 rows of border: row 2 is in the border
    // and row 16 in the picture. Cropping scales to 64×32 to cover the square and cuts, so every
    // pixel stays opaque.
    xol::GenerationJob job(jobs, Bindings({Item({}, u"pad", 3, 32, 32, true, true), Item({}, u"crop", 3, 32, 32, true, false)}));
    ASSERT_EQ(job.RunAndWait(output).succeeded, 2);
    EXPECT_EQ(gentest::ImageSize(Out("App/pad.png")), "32 32");
    EXPECT_EQ(gentest::ImageSize(Out("App/crop.png")), "32 32");
    EXPECT_EQ(gentest::AlphaAt(Out("App/pad.png"), 16, 2), 0);     // above the 2:1 picture
    EXPECT_EQ(gentest::AlphaAt(Out("App/pad.png"), 16, 16), 255);  // the picture itself
    EXPECT_EQ(gentest::AlphaAt(Out("App/crop.png"), 16, 2), 255);  // cropped to fill
    EXPECT_EQ(gentest::AlphaAt(Out("App/crop.png"), 1, 30), 255);
}

TEST_F(EngineJobTest, MissingSourceFailsEveryTaskWithTheWarning) {
    source = folder.wide() + u"/gone.png";
    // The second item also uses format 4 and a folder, yet both fail the same way.
    xol::GenerationJob job(jobs, Bindings({Item({}, u"a", 3, 16, 16), Item({u"f"}, u"b", 4, 16, 16)}));
    const auto summary = job.RunAndWait(output);
    EXPECT_EQ(summary.succeeded, 0);
    EXPECT_EQ(summary.total, 2);
    // Every output carries the same "fileNotFound" message, and no file or folder is left under
    // out.
    for (const auto& o : summary.outputs) EXPECT_EQ(o.message, u"fileNotFound");
    EXPECT_EQ(observer->Count("finished"), 1);
    EXPECT_EQ(summary.failed, 2); // the counts, then how many failed
    EXPECT_TRUE(gentest::FilesBelow(folder.path() / "out").empty());
}

TEST_F(EngineJobTest, AFileThatCannotBeWrittenIsNoSuccess) {
    // Outputs are reported in input order, so index 0 is the blocked "taken" item.
    fs::create_directories(folder.path() / "out/App/taken.png"); // a folder where the file should go
    xol::GenerationJob job(jobs, Bindings({Item({}, u"taken", 3, 16, 16), Item({}, u"free", 3, 16, 16)}));
    const auto summary = job.RunAndWait(output);
    EXPECT_EQ(summary.succeeded, 1);
    EXPECT_FALSE(summary.outputs[0].succeeded);
    EXPECT_TRUE(summary.outputs[1].succeeded);
}

TEST_F(EngineJobTest, TasksFinishingTogetherEndOnce) {
    auto dispatcher = std::make_shared<gentest::HeldDispatcher>();
    auto bindings = Bindings({Item({}, u"a", 3, 16, 16), Item({}, u"b", 3, 24, 24), Item({}, u"c", 3, 8, 8)});
    // Steps posted through this runner wait until RunAll is called, which holds back the UI-thread
    // side of the job while the workers finish.
    xol::JobRunner held(pool, dispatcher->Poster()); // its steps wait for the busy UI thread
    xol::GenerationJob job(held, bindings);
    // Start returns Queued right away, without waiting for any output.
    ASSERT_EQ(job.Start(output), GenerationOutcome::Queued);
    pool.Wait();
    pool.Wait();
    // All three tasks have finished on the pool while their posted steps are still held. Running
    // the held steps must then close and finish exactly once, not once per task.
    EXPECT_EQ(job.CurrentProgress().done, 3u);
    dispatcher->RunAll();
    EXPECT_EQ(observer->Count("close"), 1);
    EXPECT_EQ(observer->Count("finished"), 1);
    EXPECT_EQ(job.LastSummary().succeeded, 3);
}

TEST_F(EngineJobTest, HostileNamesNeverWriteOutsideTheOutputFolder) {
    fs::create_directories(folder.path() / "out");
    xol::GenerationJob job(jobs, Bindings({Item({}, u"..", 3, 8, 8), Item({}, u"a/b", 3, 8, 8), Item({}, u"", 3, 8, 8),
                           Item({u".."}, u"up", 3, 8, 8), Item({u"../.."}, u"deep", 3, 8, 8),
                           Item({}, u"../../escape", 3, 8, 8)},
                          u"..")); // the group name alone is refused: nothing runs
    EXPECT_EQ(job.RunAndWait(output).outcome, GenerationOutcome::FolderFailed);
    // Bind gives the same job new bindings. Only the group name changes, to one that tries to
    // climb two levels.
    job.Bind(Bindings({Item({}, u"..", 3, 8, 8), Item({}, u"a/b", 3, 8, 8), Item({}, u"", 3, 8, 8),
                       Item({u".."}, u"up", 3, 8, 8), Item({u"../.."}, u"deep", 3, 8, 8),
                       Item({}, u"../../escape", 3, 8, 8)},
                      u"G/../.."));
    const auto summary = job.RunAndWait(output);
    EXPECT_EQ(summary.total, 6);
    // From the expected paths, slashes are dropped and leading dots stripped: "G/../.." becomes
    // "G....", "a/b" becomes "ab" and "../../escape" becomes "escape". The other four items fail,
    // and nothing appears outside out besides the source.
    EXPECT_EQ(summary.succeeded, 2); // "../.." keeps nothing once its leading dots go
    EXPECT_EQ(gentest::FilesBelow(folder.path()),
              (std::vector<std::string>{"out/G..../ab.png", "out/G..../escape.png", "wide.png"}));
}

TEST_F(EngineJobTest, TestSetWritesEveryFormatPaddedAndCropped) {
    auto bindings = Bindings({});
    // Two sizes, ten formats, and a padded and an "_Inside" file each give 2 × 10 × 2 = 40
    // outputs.
    bindings.testSetSizes = {{64, 64}, {48, 24}}; // the real table's 8192-pixel entries are for the benchmark
    xol::GenerationJob job(jobs, bindings);
    const auto summary = job.RunTestSetAndWait();
    EXPECT_EQ(summary.total, 40);
    EXPECT_EQ(summary.succeeded, 40);
    const fs::path root = folder.path() / "Desktop" / "XOL\xE2\x80\xA2" "DUDI - TEST";
    const char* folders[] = {"AVIF", "BMP", "GIF", "ICNS", "ICO", "JPG", "PNG", "TGA", "TIFF", "WEBP"};
    const char* extensions[] = {"avif", "bmp", "gif", "icns", "ico", "jpg", "png", "tga", "tiff", "webp"};
    // Every format folder must hold exactly four files, named by size with and without "_Inside".
    for (int f = 0; f < 10; ++f) {
        const fs::path dir = root / folders[f];
        const std::string ext = extensions[f];
        EXPECT_EQ(gentest::FilesBelow(dir), (std::vector<std::string>{"48-24." + ext, "48-24_Inside." + ext,
                                                                      "64-64." + ext, "64-64_Inside." + ext}))
            << folders[f];
        // ImageMagick 6 reads AVIF back unreliably and ICNS not at all; their sizes are checked through the summary
        if (ext == "avif" || ext == "icns") continue;
        const bool ico = ext == "ico";
        EXPECT_EQ(gentest::ImageSize(dir / ("48-24." + ext)), ico ? "256 256" : "48 24") << folders[f];
        EXPECT_EQ(gentest::ImageSize(dir / ("64-64_Inside." + ext)), ico ? "256 256" : "64 64") << folders[f];
    }
    // The summary check also covers AVIF and ICNS, which the file check skips. ICO is always
    // expected at 256×256.
    for (const auto& o : summary.outputs) {
        const bool ico = o.path.extension() == ".ico";
        const bool icns = o.path.extension() == ".icns";
        const bool wide = o.path.filename().string().starts_with("48-24");
        if (icns) { // the largest element up to the larger side: 32 for 48 × 24, 64 for 64 × 64
            EXPECT_EQ(o.outputWidth, wide ? 32 : 64) << o.path;
            EXPECT_EQ(o.outputHeight, wide ? 32 : 64) << o.path;
            continue;
        }
        EXPECT_EQ(o.outputWidth, ico ? 256 : (wide ? 48 : 64)) << o.path;
        EXPECT_EQ(o.outputHeight, ico ? 256 : (wide ? 24 : 64)) << o.path;
    }
}

// The full test set with its 8192-pixel entries takes minutes; run it by hand with
// --gtest_also_run_disabled_tests.
TEST_F(EngineJobTest, DISABLED_FullTestSetWritesAHundredFiles) {
    // This uses the default sizes instead of the small override, so the run writes the full set
    // under Desktop.
    xol::GenerationJob job(jobs, Bindings({}));
    const auto summary = job.RunTestSetAndWait();
    EXPECT_EQ(summary.succeeded, 100);
    EXPECT_EQ(gentest::FilesBelow(folder.path() / "Desktop").size(), 100u);
}

TEST_F(EngineJobTest, PreviewIsAPngAtThePreviewSize) {
    xol::PreviewRequest request;
    request.sourcePath = source;
    // The small preview is asked for at 60×60 and the large one at 200×100. The expected PNG sizes
    // match the request exactly, even though the source is 2:1.
    request.width = 60;
    request.height = 60;
    request.wantLarge = true;
    request.largeWidth = 200;
    request.largeHeight = 100;
    const auto result = xol::RenderPreview(request);
    EXPECT_TRUE(result.Ready());
    EXPECT_EQ(PngSize(result.first), "60 60");
    // firstSize must equal the byte length of the first PNG.
    EXPECT_EQ(result.firstSize, result.first.size());
    EXPECT_EQ(PngSize(result.large), "200 100");
}

TEST(ApplicationIconEngine, RendersSmallAndLarge) {
    const auto small = xol::ApplicationIconPng(false);
    // false asks for the small icon and true for the large one, expected at 32 and 256 pixels
    // square.
    const auto large = xol::ApplicationIconPng(true);
    ASSERT_TRUE(small && large);
    EXPECT_EQ(PngSize(*small), "32 32");
    EXPECT_EQ(PngSize(*large), "256 256");
}

} // namespace

namespace {
// Counting wrappers around the real prepared-source calls, to see how often a job decodes.
std::atomic<int> opens{0}, processes{0}, closes{0};
// The wrappers count calls with atomics because the pool's threads may call them. Each one then
// forwards to the real OpenXol, ProcessPreparedXol or CloseXol.
EnginePreparedSource* CountingOpen(EngineSource** source, EngineOutput** output) {
    ++opens;
    return OpenXol(source, output);
}
bool CountingProcess(EnginePreparedSource* prepared, EngineOutput** output) {
    ++processes;
    return ProcessPreparedXol(prepared, output);
}
void CountingClose(EnginePreparedSource* prepared) {
    ++closes;
    CloseXol(prepared);
}
} // namespace

TEST_F(EngineJobTest, TheSourceIsDecodedOnceForEveryOutputAndClosedAtTheEnd) {
    // The first pass uses the real source. The second changes it to a missing file, and the change
    // stays for the rest of the loop.
    for (const bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "missing source" : "source");
        opens = processes = closes = 0;
        if (missing) source = folder.wide() + u"/vanished.png";
        auto bindings = Bindings({Item({}, u"a", 3, 16, 16), Item({}, u"b", 3, 32, 32), Item({u"f"}, u"c", 2, 24, 24),
                                  Item({}, u"d", 7, 48, 48)});
        // With these hooks, the test expects four outputs in formats 3, 3, 2 and 7 to share one
        // open and one close.
        bindings.prepared = {&CountingOpen, &CountingProcess, &CountingClose};
        xol::GenerationJob job(jobs, bindings);
        const auto summary = job.RunAndWait(output);
        EXPECT_EQ(opens, 1);
        // When the source is missing, the single open fails. Nothing is then processed or closed,
        // and every output fails.
        EXPECT_EQ(closes, missing ? 0 : 1); // nothing to close when the source could not be opened
        EXPECT_EQ(processes, missing ? 0 : 4);
        EXPECT_EQ(summary.succeeded, missing ? 0 : 4);
        ASSERT_EQ(summary.outputs.size(), 4u);
        for (const auto& result : summary.outputs) {
            EXPECT_EQ(result.succeeded, !missing);
            if (missing) {
                EXPECT_EQ(result.message, u"fileNotFound"); // every output, with the reason of the one open
            }
        }
        if (!missing) {
            EXPECT_EQ(gentest::ImageSize(Out("App/b.png")), "32 32");
            EXPECT_EQ(gentest::ImageSize(Out("App/f/c.jpg")), "24 24");
        }
    }
}

// An SVG that renders is copied, cleaned of what its editor kept; one that fails (here a
// billion-laughs document, which the decoder refuses) gives a stand-in icon and no copy at all,
// so the head never links a favicon.svg that browsers would fail on.
TEST_F(EngineJobTest, OnlyAnSvgThatRenderedIsCopied) {
    // The drawing carries an inkscape namespace, an attribute in it and a comment, and the copy
    // must drop all three. Its fill colour must survive.
    const std::string drawing =
        R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" )"
        R"(width="64" height="64" inkscape:version="1.0"><!-- by hand --><rect width="64" height="64" fill="#336699"/></svg>)";
    // Entity a holds 20 characters, and each of b through k holds ten references to the one
    // before. So &k; expands to 10^10 copies of a, or 2 × 10^11 characters.
    std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [\n<!ENTITY a \"hahahahahahahahahaha\">\n";
    for (char entity = 'b'; entity <= 'k'; ++entity) {
        const std::string previous(1, static_cast<char>(entity - 1));
        laughs += std::string("<!ENTITY ") + entity + " \"";
        for (int i = 0; i < 10; ++i) laughs += "&" + previous + ";";
        laughs += "\">\n";
    }
    laughs += "]>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\"><text>&k;</text></svg>\n";
    gentest::WriteText(folder.path() / "logo.svg", drawing);
    gentest::WriteText(folder.path() / "laughs.svg", laughs);
    xol::GroupOptions options;
    options.companions = {xol::Companion::HtmlHead};
    options.svgCopy = "favicon.svg";
    // logo.svg is expected to be copied and linked, while laughs.svg should have neither a copy
    // nor a link.
    for (const auto& [name, copied] : {std::pair{"logo.svg", true}, std::pair{"laughs.svg", false}}) {
        SCOPED_TRACE(name);
        source = folder.wide() + u"/" + xol::FromUtf8(name);
        // out is cleared before each pass so a copy left by the previous pass cannot satisfy the
        // check.
        fs::remove_all(folder.path() / "out");
        xol::GenerationJob job(jobs, Bindings({Item({}, u"favicon-32x32", 3, 32, 32)}, u"App", options));
        const auto summary = job.RunAndWait(output);
        ASSERT_EQ(summary.succeeded, 1) << "a stand-in icon is still written";
        EXPECT_EQ(fs::exists(Out("App/favicon.svg")), copied);
        // The head links favicon.svg only when the copy exists.
        EXPECT_EQ(summary.headSnippet.find("favicon.svg") != std::string::npos, copied) << summary.headSnippet;
        if (copied) {
            const std::string copy = gentest::ReadText(Out("App/favicon.svg"));
            EXPECT_EQ(copy.find("inkscape"), std::string::npos) << copy;
            EXPECT_EQ(copy.find("by hand"), std::string::npos) << copy;
            EXPECT_NE(copy.find("#336699"), std::string::npos) << copy;
        }
    }
}
