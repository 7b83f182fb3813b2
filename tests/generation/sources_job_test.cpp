// Several sources through the job with the real engine: the small source for small outputs and an
// icon file's small frames, the grey and monochrome versions made for missing slots, the rules
// checked on the written files, a run of several sources each into its own folder, the pictures a
// run did not write, and what the headers of the engine's own files tell.
#include "test_support.h"

#include "core/text.h"
#include "generation/generation_job.h"
#include "generation/picture_facts.h"
#include "library/image_format.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using xol::GenerationItem;
using xol::SourceSlot;
namespace fs = std::filesystem;

// The stored number of the png format, used as Item's default format.
constexpr auto kPng = static_cast<std::uint8_t>(xol::ImageFormat::png);

// Builds a square item with no folders, so its output lands directly in out.
GenerationItem Item(std::u16string name, std::uint16_t side, std::uint8_t format = kPng) {
    GenerationItem item;
    item.name = std::move(name);
    item.imageFormat = format;
    item.width = item.height = side;
    return item;
}

// The fixture writes three one-colour 64×64 sources. Run wraps a fixed item list and fixed source
// sets in bindings and waits for the job to finish.
class SourcesJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        gentest::WritePng(folder.path() / "red.png", 64, 64, 0xFF0000FF);
        gentest::WritePng(folder.path() / "blue.png", 64, 64, 0x0000FFFF);
        gentest::WritePng(folder.path() / "green.png", 64, 64, 0x00FF00FF);
    }
    fs::path In(const std::string& name) const { return folder.path() / name; }
    fs::path Out(const std::string& relative) const { return folder.path() / "out" / relative; }

    xol::GenerationSummary Run(std::vector<GenerationItem> items, std::vector<xol::SourceSet> sets, xol::GroupOptions group = {}) {
        xol::GenerationBindings bindings;
        // With std::nullopt as the second argument, the outputs land directly in out, as the paths
        // the tests check show.
        bindings.templates = std::make_shared<xol::ItemListSource>(std::move(items), std::nullopt, std::move(group));
        // The lambda returns a copy of the captured sets each time it is called.
        bindings.sources = [sets] { return sets; };
        xol::GenerationJob job(jobs, bindings);
        return job.RunAndWait(folder.path() / "out");
    }

    gentest::TempFolder folder;
    xol::WorkerPool pool{2};
    xol::JobRunner jobs{pool, {}};
};

// With a Small source set, the 16 and 32 outputs are drawn from it and the 48 output from the main
// source. In the icon, frames 0 and 1 (16 and 32) come from the small source and frame 2 (48) from
// the main one. Every wanted slot exists, so no fallback is recorded.
TEST_F(SourcesJobTest, SmallOutputsAndSmallIconFramesComeFromTheSmallSource) {
    xol::SourceSet set = xol::MainOnly(In("red.png"));
    set.Set(SourceSlot::Small, In("blue.png"));
    GenerationItem favicon = Item(u"favicon", 48, static_cast<std::uint8_t>(xol::ImageFormat::ico));
    favicon.options.icoSizes = {16, 32, 48};
    const auto summary = Run({Item(u"icon-16", 16), Item(u"icon-32", 32), Item(u"icon-48", 48), favicon}, {set});
    ASSERT_EQ(summary.succeeded, 4);
    EXPECT_EQ(gentest::ColourAt(Out("icon-16.png"), 8, 8), "0 0 255 255");
    EXPECT_EQ(gentest::ColourAt(Out("icon-32.png"), 8, 8), "0 0 255 255");
    EXPECT_EQ(gentest::ColourAt(Out("icon-48.png"), 8, 8), "255 0 0 255");
    EXPECT_EQ(summary.outputs[0].source, SourceSlot::Small);
    EXPECT_EQ(summary.outputs[2].source, SourceSlot::Main);
    // favicon.ico: the 48 frame from the main source, 16 and 32 from the small one
    EXPECT_EQ(gentest::ImageSize(Out("favicon.ico")), "48 48");
    EXPECT_EQ(gentest::ColourAt(Out("favicon.ico"), 8, 8, 2), "255 0 0 255");
    for (const int frame : {0, 1}) EXPECT_EQ(gentest::ColourAt(Out("favicon.ico"), 8, 8, frame), "0 0 255 255") << frame;
    EXPECT_TRUE(summary.fallbacks.empty());
}

// The missing Tinted and Monochrome slots are made from the main source with a tone applied: grey
// for tinted, monochrome for mono. A missing Dark slot uses the main source unchanged. All three
// substitutions are recorded as fallbacks, each with the wanted slot and the tone used.
TEST_F(SourcesJobTest, MissingTintedAndMonochromeAreMadeFromTheMainSource) {
    gentest::WritePng(folder.path() / "spot.png", 64, 64, 0x00000000);
    GenerationItem tinted = Item(u"tinted", 64), mono = Item(u"mono", 64), dark = Item(u"dark", 64);
    tinted.options.source = SourceSlot::Tinted;
    mono.options.source = SourceSlot::Monochrome;
    dark.options.source = SourceSlot::Dark;
    const auto summary = Run({tinted, mono, dark}, {xol::MainOnly(In("green.png"))});
    ASSERT_EQ(summary.succeeded, 3);
    EXPECT_EQ(gentest::ColourAt(Out("tinted.png"), 8, 8), "182 182 182 255"); // green's luma
    EXPECT_EQ(gentest::ColourAt(Out("dark.png"), 8, 8), "0 255 0 255");        // the main source as it is
    EXPECT_EQ(summary.outputs[1].tone, static_cast<std::uint8_t>(EngineTone::Monochrome));
    ASSERT_EQ(summary.fallbacks.size(), 3u);
    EXPECT_EQ(summary.fallbacks[0].wanted, SourceSlot::Tinted);
    EXPECT_EQ(summary.fallbacks[0].tone, static_cast<std::uint8_t>(EngineTone::Grey));
}

// Five items share a half-transparent source, and each sets one rule: forbid alpha, require
// opaque, forbid alpha but flatten onto white, warn when 64 is upscaled to 256, and a 10-byte size
// limit.
TEST_F(SourcesJobTest, TheRulesOfEachWrittenFileAreChecked) {
    gentest::WritePng(folder.path() / "half.png", 64, 64, 0xFF000080); // half-transparent red
    GenerationItem forbid = Item(u"forbid", 64), opaque = Item(u"opaque", 64), flat = Item(u"flat", 64),
                   small = Item(u"upscaled", 256), big = Item(u"big", 64);
    forbid.options.alpha = xol::AlphaRule::Forbid;
    opaque.options.alpha = xol::AlphaRule::Opaque;
    flat.options.alpha = xol::AlphaRule::Forbid;
    flat.options.background = "#FFFFFF";
    flat.options.opaque = true;
    small.options.upscale = xol::Upscale::Warn;
    big.options.maxBytes = 10;
    const auto summary = Run({forbid, opaque, flat, small, big}, {xol::MainOnly(In("half.png"))});
    ASSERT_EQ(summary.succeeded, 5); // rules never stop a file from being written
    // Lists output i's rule breaks as "rule/setting" strings.
    const auto rules = [&](std::size_t i) {
        std::vector<std::string> names;
        for (const auto& b : summary.outputs[i].ruleBreaks) names.push_back(b.rule + "/" + b.setting);
        return names;
    };
    EXPECT_EQ(rules(0), std::vector<std::string>{"alpha/forbid"});
    EXPECT_EQ(rules(1), std::vector<std::string>{"alpha/opaque"});
    // With a white background and opaque set, the flattened file breaks no rule, although its
    // alpha rule is the same forbid as the first item's.
    EXPECT_TRUE(rules(2).empty());
    EXPECT_EQ(rules(3), std::vector<std::string>{"upscale/warn"});
    // measured holds the source's 64×64 size, not the 256 target. The warn setting makes this
    // break non-failing.
    EXPECT_EQ(summary.outputs[3].ruleBreaks[0].measured, "64\u00D7" "64");
    EXPECT_FALSE(summary.outputs[3].ruleBreaks[0].fails);
    // (the one-colour test pictures are named as showing nothing, too)
    EXPECT_NE(std::find(summary.outputs[3].warnings.begin(), summary.outputs[3].warnings.end(), "sourceTooSmall"),
              summary.outputs[3].warnings.end());
    EXPECT_EQ(rules(4), std::vector<std::string>{"maxBytes/10"});
    // At least one break across the outputs fails, unlike the upscale warning, and each rule's
    // warning is counted once.
    EXPECT_TRUE(xol::AnyRuleFails(summary.outputs));
    EXPECT_EQ(xol::CountWarning(summary.outputs, "alphaChannelForbidden"), 1);
    EXPECT_EQ(xol::CountWarning(summary.outputs, "pixelsNotOpaque"), 1);
    EXPECT_EQ(xol::CountWarning(summary.outputs, "fileTooLarge"), 1);
}

// Each set has its own folder, so the two items are written three times (total 6) and every folder
// gets its own head.html. Outputs run set by set, so index 4 is the first item of set 2, green.
// setFolders keeps the order of the sets, and no shared head snippet is returned.
TEST_F(SourcesJobTest, SeveralSourcesEachGetTheirOwnFolderAndCompanions) {
    std::vector<xol::SourceSet> sets;
    for (const auto* name : {"red", "blue", "green"}) {
        xol::SourceSet set = xol::MainOnly(In(std::string(name) + ".png"));
        set.folder = name;
        sets.push_back(set);
    }
    xol::GroupOptions group;
    group.companions = {xol::Companion::HtmlHead};
    const auto summary = Run({Item(u"icon-16", 16), Item(u"icon-32", 32)}, sets, group);
    ASSERT_EQ(summary.total, 6);
    ASSERT_EQ(summary.succeeded, 6);
    EXPECT_EQ(gentest::FilesBelow(folder.path() / "out"),
              (std::vector<std::string>{"blue/head.html", "blue/icon-16.png", "blue/icon-32.png", "green/head.html", "green/icon-16.png",
                                        "green/icon-32.png", "red/head.html", "red/icon-16.png", "red/icon-32.png"}));
    EXPECT_EQ(gentest::ColourAt(Out("blue/icon-32.png"), 4, 4), "0 0 255 255");
    EXPECT_EQ(summary.outputs[4].set, 2u);
    EXPECT_EQ(summary.setFolders, (std::vector<fs::path>{"red", "blue", "green"}));
    EXPECT_EQ(summary.companionFiles.size(), 3u);
    EXPECT_TRUE(summary.headSnippet.empty()); // each set has its own head.html
}

TEST_F(SourcesJobTest, ManySetsOpenAFewAtATimeAndAllAreWritten) {
    std::vector<xol::SourceSet> sets;
    // Twice kSetsOpenTogether plus three sets, more than can be open at once, yet every item of
    // every set must still succeed.
    for (int i = 0; i < static_cast<int>(xol::kSetsOpenTogether) * 2 + 3; ++i) {
        // Odd indices use red and even ones blue, so the sets do not all share one source.
        xol::SourceSet set = xol::MainOnly(In(i % 2 ? "red.png" : "blue.png"));
        set.folder = "s" + std::to_string(i);
        sets.push_back(set);
    }
    const auto summary = Run({Item(u"a", 16), Item(u"b", 24)}, sets);
    EXPECT_EQ(summary.total, sets.size() * 2);
    EXPECT_EQ(summary.succeeded, summary.total);
}

// out already holds an old picture and a text file. The picture this run did not write is listed
// in staleFiles but left on disk, and the text file is not listed.
TEST_F(SourcesJobTest, PicturesThisRunDidNotWriteAreListedAndKept) {
    fs::create_directories(folder.path() / "out");
    gentest::WritePng(folder.path() / "out" / "old-icon.png", 8, 8, 0xFFFFFFFF);
    std::ofstream(folder.path() / "out" / "notes.txt") << "mine";
    xol::GroupOptions group;
    group.companions = {xol::Companion::HtmlHead};
    const auto summary = Run({Item(u"icon-16", 16)}, {xol::MainOnly(In("red.png"))}, group);
    ASSERT_EQ(summary.succeeded, 1);
    EXPECT_EQ(summary.staleFiles, std::vector<fs::path>{folder.path() / "out" / "old-icon.png"});
    EXPECT_TRUE(fs::exists(folder.path() / "out" / "old-icon.png"));
}

// What the headers of the engine's own files say: format, size and alpha channel of each.
TEST_F(SourcesJobTest, HeadersOfEveryWrittenFormat) {
    // One row per format: whether the item asks for opaque output, and the alpha flag the written
    // file's header should report.
    struct Case {
        xol::ImageFormat format;
        bool opaque;
        std::optional<bool> alpha;
    };
    const Case cases[] = {{xol::ImageFormat::png, false, true},   {xol::ImageFormat::png, true, false},
                          {xol::ImageFormat::jpg, false, false},  {xol::ImageFormat::webp, false, true},
                          {xol::ImageFormat::webp, true, false},  {xol::ImageFormat::bmp, true, false},
                          {xol::ImageFormat::gif, false, true},   {xol::ImageFormat::tiff, false, true},
                          {xol::ImageFormat::tga, false, true},   {xol::ImageFormat::avif, false, true},
                          {xol::ImageFormat::avif, true, false},  {xol::ImageFormat::ico, false, true},
                          {xol::ImageFormat::icns, false, true}};
    // A 40×40 half-transparent source, so outputs that are not opaque keep an alpha channel
    // wherever the format can hold one.
    gentest::WritePng(folder.path() / "spot.png", 40, 40, 0xFF000080);
    std::vector<GenerationItem> items;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        GenerationItem item = Item(xol::FromUtf8("f" + std::to_string(i)), 32, static_cast<std::uint8_t>(cases[i].format));
        // A 32×24 target lets the header check tell width from height. ico and icns stay square at
        // 32.
        item.height = 24;
        if (cases[i].format == xol::ImageFormat::ico || cases[i].format == xol::ImageFormat::icns) item.height = 32;
        item.options.opaque = cases[i].opaque;
        // The icon gets frames 16 and 32, which are checked after the loop.
        if (cases[i].format == xol::ImageFormat::ico) item.options.icoSizes = {16, 32};
        items.push_back(item);
    }
    const auto summary = Run(items, {xol::MainOnly(In("spot.png"))});
    ASSERT_EQ(summary.succeeded, summary.total);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::string(xol::FormatRow(cases[i].format).name) + (cases[i].opaque ? " opaque" : ""));
        // Reads the header, given the expected format. Width and height are compared with the size
        // the job reports for that output, not with the item's size.
        const auto file = xol::InspectPictureFile(summary.outputs[i].path.string(), static_cast<std::uint8_t>(cases[i].format));
        ASSERT_TRUE(file.found);
        EXPECT_EQ(file.facts.imageFormat, static_cast<std::uint8_t>(cases[i].format));
        EXPECT_EQ(file.facts.width, summary.outputs[i].outputWidth);
        EXPECT_EQ(file.facts.height, summary.outputs[i].outputHeight);
        EXPECT_EQ(file.facts.alphaChannel, cases[i].alpha);
    }
    // Index 11 is the ico row. Called without a format, the inspection still reports the frame
    // sizes.
    const auto ico = xol::InspectPictureFile(summary.outputs[11].path.string());
    EXPECT_EQ(ico.facts.frames, (std::vector<std::uint16_t>{16, 32}));
}

} // namespace
