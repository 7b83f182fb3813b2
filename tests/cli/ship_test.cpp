// Shipping with the presets, through the command line: the app's identity from flags (and where
// they are refused), a manifest merged over the one already there, a preset written as a set file
// that generates unchanged, safe zones that are circles, round icons that are round, the Play
// Store's 32-bit PNG, plain PNG everywhere and a non-square SVG padded for the icon theme.
// Pixels are read back with ImageMagick's convert, an independent reader.
#include "cli_runner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace xol::clitest {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A decoded image in row-major RGBA. At(x, y) starts at byte 4*(y*width + x), so in a 16-wide
// image (3, 2) starts at byte 140.
struct Pixels {
    int width = 0, height = 0;
    std::string rgba; // 4 bytes a pixel
    [[nodiscard]] const unsigned char* At(int x, int y) const {
        return reinterpret_cast<const unsigned char*>(rgba.data()) + 4 * (static_cast<std::size_t>(y) * width + x);
    }
};

// Width and height come from the PNG header through PngSize, and the pixels from convert writing
// raw 8-bit RGBA to stdout. If popen fails, the function returns early with empty rgba and no size
// check.
Pixels ReadPixels(const fs::path& png) {
    Pixels pixels;
    const auto size = PngSize(ReadFile(png));
    pixels.width = size.first;
    pixels.height = size.second;
    // The path is single-quoted for the shell, so spaces in it survive.
    const std::string command = "convert '" + png.string() + "' -depth 8 rgba:-";
    // pclose as the deleter closes the pipe and waits for convert on every return.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) return pixels;
    char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) pixels.rgba.append(buffer, got);
    // The byte count must be exactly 4 * width * height, which ties the header's size to what
    // convert decoded.
    EXPECT_EQ(pixels.rgba.size(), 4u * pixels.width * pixels.height) << png;
    return pixels;
}

// How far from the centre a visible pixel lies, over the side: alpha above 8, and more than 8
// levels away from `background` when given.
double Reach(const Pixels& pixels, const unsigned char* background) {
    // Keeps the largest distance from the centre to a counted pixel, measured at pixel centres,
    // then divides by the shorter side. In a 10x10 image, pixel (9, 5) lies hypot(4.5, 0.5) ≈ 4.53
    // from the centre, giving a reach of 0.453.
    double reach = 0;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            const unsigned char* p = pixels.At(x, y);
            // Alpha of 8 or less counts as invisible.
            if (p[3] <= 8) continue;
            // Within 8 levels of the background on each of R, G and B counts as background. A
            // nullptr background skips this check.
            if (background && std::abs(p[0] - background[0]) <= 8 && std::abs(p[1] - background[1]) <= 8 &&
                std::abs(p[2] - background[2]) <= 8)
                continue;
            reach = std::max(reach, std::hypot(x + 0.5 - pixels.width / 2.0, y + 0.5 - pixels.height / 2.0));
        }
    return reach / std::min(pixels.width, pixels.height);
}

// Offsets follow the PNG layout: 8-byte signature, 4-byte length, "IHDR", width and height of 4
// bytes each, bit depth at 24, colour type at 25, then compression, filter and interlace at 28.
// at() throws on a shorter file.
int ColourType(const fs::path& png) { return static_cast<unsigned char>(ReadFile(png).at(25)); }
int Interlace(const fs::path& png) { return static_cast<unsigned char>(ReadFile(png).at(28)); }

// Every identity flag in one run. The manifest takes each value as given, except the background
// colour, which comes back upper-case.
TEST(Shipping, TheAppsIdentityReachesTheManifestAndTheHead) {
    CliSandbox box;
    WriteSvg(box.Path("logo.svg"), 128, 128);
    const RunResult run = box.Run({"generate", "--preset", "web", box.Path("logo.svg").string(), box.Path("out").string(),
                                   "--app-name", "Demo App", "--short-name", "Demo", "--description", "A demo & more",
                                   "--theme-color", "#336699", "--background-color", "#ffffff", "--display", "fullscreen",
                                   "--start-url", "/app/?source=pwa", "--base-url", "/app"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Json manifest = Json::parse(ReadFile(box.Path("out/site.webmanifest")));
    EXPECT_EQ(manifest.at("name"), "Demo App");
    EXPECT_EQ(manifest.at("short_name"), "Demo");
    EXPECT_EQ(manifest.at("description"), "A demo & more");
    EXPECT_EQ(manifest.at("theme_color"), "#336699");
    EXPECT_EQ(manifest.at("background_color"), "#FFFFFF");
    EXPECT_EQ(manifest.at("display"), "fullscreen");
    EXPECT_EQ(manifest.at("start_url"), "/app/?source=pwa");
    // Every icon address carries the base URL as its prefix.
    for (const auto& icon : manifest.at("icons")) EXPECT_EQ(icon.at("src").get<std::string>().rfind("/app/", 0), 0u) << icon;
    const std::string head = ReadFile(box.Path("out/head.html"));
    // The head links take the same /app/ prefix.
    EXPECT_NE(head.find(R"(<link rel="icon" href="/app/favicon.ico" sizes="32x32"/>)"), std::string::npos) << head;
    EXPECT_NE(head.find(R"(<link rel="icon" href="/app/favicon.svg" type="image/svg+xml"/>)"), std::string::npos) << head;
    EXPECT_NE(head.find(R"(<meta name="theme-color" content="#336699"/>)"), std::string::npos) << head;
    EXPECT_NE(head.find(R"(<meta name="application-name" content="Demo App"/>)"), std::string::npos) << head;

    // ./ keeps the addresses relative to the page, as they were before.
    const RunResult relative = box.Run({"generate", "--preset", "web", box.Path("logo.svg").string(), box.Path("rel").string(),
                                        "--base-url", "./"});
    // With "./" the addresses are relative to the page.
    ASSERT_EQ(relative.exitCode, 0) << relative.err;
    // The manifest link then has no prefix at all.
    EXPECT_NE(ReadFile(box.Path("rel/head.html")).find(R"(<link rel="manifest" href="site.webmanifest"/>)"), std::string::npos);
}

// Each value is refused for its flag with exit 2, and the message quotes both as `flag: 'value'`.
TEST(Shipping, AppFlagsAreCheckedAndBelongToSetsAndPresets) {
    CliSandbox box;
    WriteSvg(box.Path("logo.svg"), 64, 64);
    const std::string logo = box.Path("logo.svg").string(), out = box.Path("out").string();
    for (const auto& [flag, value] : std::vector<std::pair<std::string, std::string>>{
             {"--theme-color", "#abc"}, {"--base-url", "app/"}, {"--app-id", "App"}, {"--display", "window"}, {"--start-url", "/a b"}}) {
        const RunResult refused = box.Run({"generate", "--preset", "web", logo, out, flag, value});
        EXPECT_EQ(refused.exitCode, 2) << flag;
        EXPECT_NE(refused.err.find(flag + ": '" + value + "'"), std::string::npos) << refused.err;
    }
    // No refused run created the output folder.
    EXPECT_FALSE(fs::exists(out));
    ASSERT_EQ(box.Run({"group", "add", "Site", "--preset", "web"}).exitCode, 0);
    // A library group refuses identity flags on `generate`. The message says they belong to --set
    // or --preset runs.
    const RunResult library = box.Run({"generate", "Site", logo, out, "--app-name", "X"});
    EXPECT_EQ(library.exitCode, 2);
    EXPECT_NE(library.err.find("--app-name: only with --set or --preset"), std::string::npos) << library.err;
}

// Identity given at `group add` is stored in the group's options as appName and appDescription. It
// is reused by `generate` and by `group export-set`.
TEST(Shipping, AGroupKeepsItsAppsIdentity) {
    CliSandbox box;
    WriteSvg(box.Path("logo.svg"), 64, 64);
    ASSERT_EQ(box.Run({"group", "add", "Shop", "--preset", "web", "--app-name", "Shop & Co", "--description", "Buy things",
                       "--theme-color", "#102030"})
                  .exitCode,
              0);
    const Json tree = Json::parse(box.Run({"tree", "Shop", "--json"}).out);
    EXPECT_EQ(tree.at("options").at("appName"), "Shop & Co") << tree.dump();
    EXPECT_EQ(tree.at("options").at("appDescription"), "Buy things");
    // Generating from a group writes into out/<group>.
    ASSERT_EQ(box.Run({"generate", "Shop", box.Path("logo.svg").string(), box.Path("out").string()}).exitCode, 0);
    const Json manifest = Json::parse(ReadFile(box.Path("out/Shop/site.webmanifest")));
    EXPECT_EQ(manifest.at("name"), "Shop & Co");
    EXPECT_EQ(manifest.at("description"), "Buy things");
    EXPECT_EQ(manifest.at("theme_color"), "#102030");
    // The group written as a set file carries them too.
    const RunResult set = box.Run({"group", "export-set", "Shop", "-o", "-"});
    EXPECT_NE(set.out.find(R"("appName": "Shop & Co")"), std::string::npos) << set.out;
}

// A second run merges into the existing manifest. Keys the program doesn't write, such as lang,
// are kept and noted, while keys it writes, such as name, are overwritten.
TEST(Shipping, AKeyAddedByHandToTheManifestSurvivesTheNextRun) {
    CliSandbox box;
    WriteSvg(box.Path("logo.svg"), 64, 64);
    const std::vector<std::string> generate{"generate", "--preset", "web", box.Path("logo.svg").string(), box.Path("out").string(),
                                            "--app-name", "Demo App"};
    ASSERT_EQ(box.Run(generate).exitCode, 0);
    Json manifest = Json::parse(ReadFile(box.Path("out/site.webmanifest")));
    manifest["lang"] = "fr";
    manifest["name"] = "Changed by hand";
    WriteText(box.Path("out/site.webmanifest"), manifest.dump());
    const RunResult again = box.Run(generate);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_NE(again.err.find("note: site.webmanifest: kept 'lang'"), std::string::npos) << again.err;
    manifest = Json::parse(ReadFile(box.Path("out/site.webmanifest")));
    EXPECT_EQ(manifest.at("lang"), "fr");
    EXPECT_EQ(manifest.at("name"), "Demo App") << "the program's own keys are the program's";
    // A third run, without --app-name and with --json, reports exactly one companion note.
    const RunResult json = box.Run({"generate", "--preset", "web", box.Path("logo.svg").string(), box.Path("out").string(), "--json"});
    EXPECT_EQ(Json::parse(json.out).at("companionNotes").size(), 1u) << json.out;
}

// For every listed preset, the set file printed by `presets --json KEY` must match the bundled
// resources/presets/KEY.json byte for byte. Generating from it must succeed for every template.
TEST(Shipping, APresetWrittenAsASetFileGeneratesUnchanged) {
    CliSandbox box;
    WriteSvg(box.Path("logo.svg"), 64, 64);
    const Json list = Json::parse(box.Run({"presets", "--json"}).out);
    for (const auto& preset : list) {
        const std::string key = preset.at("key");
        SCOPED_TRACE(key);
        // Every template names its options.
        for (const auto& entry : preset.at("templates")) {
            EXPECT_TRUE(entry.at("options").contains("interlace"));
            EXPECT_EQ(entry.at("options").at("interlace"), false) << "plain PNG in every preset";
        }
        EXPECT_TRUE(preset.at("options").contains("baseUrl"));
        const RunResult set = box.Run({"presets", "--json", key});
        ASSERT_EQ(set.exitCode, 0) << set.err;
        EXPECT_EQ(set.out, ReadFile(fs::path(XOL_SOURCE_DIR) / "resources" / "presets" / (key + ".json")));
        WriteText(box.Path(key + ".json"), set.out);
        // with a dark source, so that the templates written only from their own source are written too
        const RunResult fromSet = box.Run({"generate", "--set", box.Path(key + ".json").string(), box.Path("logo.svg").string(),
                                           box.Path("set-" + key).string(), "--source", "dark=" + box.Path("logo.svg").string(),
                                           "--json"});
        ASSERT_EQ(fromSet.exitCode, 0) << fromSet.err;
        // The number succeeded must equal the template count, so no template was skipped.
        EXPECT_EQ(Json::parse(fromSet.out).at("succeeded"), preset.at("templates").size());
    }
    // An unknown key ends with 2, and so does a key given without --json.
    EXPECT_EQ(box.Run({"presets", "--json", "amiga"}).exitCode, 2);
    EXPECT_EQ(box.Run({"presets", "web"}).exitCode, 2);
}

// A square opaque logo (a red field to every edge, a white disc): no visible pixel of the maskable
// icons beyond 40 % of the side, none of the adaptive foregrounds beyond 33/108, round icons
// transparent in their corners, the Play Store icon RGBA and fully opaque, no PNG interlaced.
TEST(Shipping, SafeZonesAreCirclesAndRoundIconsAreRound) {
    CliSandbox box;
    WriteSvg(box.Path("logo.svg"), 512, 512);
    const std::string logo = box.Path("logo.svg").string();
    ASSERT_EQ(box.Run({"generate", "--preset", "web", logo, box.Path("web").string()}).exitCode, 0);
    ASSERT_EQ(box.Run({"generate", "--preset", "android", logo, box.Path("android").string()}).exitCode, 0);

    // For the maskable icons, pixels within 8 levels of white are left out of the reach.
    const unsigned char white[3] = {255, 255, 255};
    for (const char* name : {"icon-maskable-192.png", "icon-maskable-512.png"}) {
        const Pixels maskable = ReadPixels(box.Path("web") / name);
        const double reach = Reach(maskable, white);
        // A reach from 0.37 to 0.40 of the side stays inside the 40 % circle and still fills most
        // of it.
        EXPECT_LE(reach, 0.40) << name;
        EXPECT_GE(reach, 0.37) << name << ": the zone is used, not wasted";
        // Stores the measured reach in the test report.
        RecordProperty(name, std::to_string(reach));
    }
    for (const char* density : {"mdpi", "hdpi", "xhdpi", "xxhdpi", "xxxhdpi"}) {
        const fs::path folder = box.Path("android/res") / (std::string("mipmap-") + density);
        const Pixels foreground = ReadPixels(folder / "ic_launcher_foreground.png");
        // Foregrounds are measured with no background, so every pixel with alpha above 8 counts.
        // 33/108 is about 0.306.
        const double reach = Reach(foreground, nullptr);
        EXPECT_LE(reach, 33.0 / 108.0) << density;
        EXPECT_GE(reach, 0.28) << density;
        RecordProperty(std::string("ic_launcher_foreground-") + density, std::to_string(reach));
        const Pixels round = ReadPixels(folder / "ic_launcher_round.png");
        // All four corners of the round icon must be fully transparent, and the middle of row 1
        // fully opaque.
        const int last = round.width - 1;
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{last, 0}, std::pair{0, last}, std::pair{last, last}})
            EXPECT_EQ(round.At(x, y)[3], 0) << density << " corner " << x << "," << y;
        EXPECT_EQ(round.At(round.width / 2, 1)[3], 255) << "the circle reaches every edge";
        // The round icon must differ from the square launcher icon.
        EXPECT_NE(ReadFile(folder / "ic_launcher_round.png"), ReadFile(folder / "ic_launcher.png"));
    }
    const fs::path store = box.Path("android/ic_launcher-playstore.png");
    // In the PNG header, colour type 6 is RGBA.
    EXPECT_EQ(ColourType(store), 6) << "32-bit RGBA";
    const Pixels play = ReadPixels(store);
    // Samples every 7th pixel both ways for full opacity. ASSERT stops at the first pixel that
    // fails.
    for (int y = 0; y < play.height; y += 7)
        for (int x = 0; x < play.width; x += 7) ASSERT_EQ(play.At(x, y)[3], 255) << x << "," << y;
    // Every PNG in the sandbox, from both runs, must have interlace method 0.
    for (const auto& entry : fs::recursive_directory_iterator(box.Root())) {
        if (entry.path().extension() == ".png") {
            EXPECT_EQ(Interlace(entry.path()), 0) << entry.path();
        }
    }
}

// From a 200x100 source, the scalable SVG gets viewBox 0 -50 200 200. That adds 50 units above and
// below, making the 100-unit height square around the drawing.
TEST(Shipping, LinuxIconsAreNamedAfterTheAppAndItsSvgIsSquare) {
    CliSandbox box;
    WriteSvg(box.Path("wide logo.svg"), 200, 100);
    const RunResult run = box.Run({"generate", "--preset", "linux", box.Path("wide logo.svg").string(), box.Path("out").string(),
                                   "--app-id", "org.example.Demo"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // --app-id names the files under hicolor/SIZE/apps.
    EXPECT_TRUE(fs::exists(box.Path("out/hicolor/48x48/apps/org.example.Demo.png")));
    const std::string svg = ReadFile(box.Path("out/hicolor/scalable/apps/org.example.Demo.svg"));
    EXPECT_NE(svg.find(R"(viewBox="0 -50 200 200")"), std::string::npos) << svg;
    EXPECT_NE(run.err.find("warning: hicolor/scalable/apps/org.example.Demo.svg: the drawing is not square"), std::string::npos)
        << run.err;
    // Without --app-id the files take the source's name, cleaned.
    ASSERT_EQ(box.Run({"generate", "--preset", "linux", box.Path("wide logo.svg").string(), box.Path("plain").string()}).exitCode, 0);
    // "wide logo" becomes "wide-logo", with the space replaced by a hyphen.
    EXPECT_TRUE(fs::exists(box.Path("plain/hicolor/16x16/apps/wide-logo.png")));
}

} // namespace
} // namespace xol::clitest
