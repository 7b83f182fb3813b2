// Several sources for one set, without the engine: which slot each output takes (by name, or by
// size against the template's or the set's threshold), the fallbacks and the tone the engine makes,
// the plan of a run of several sources, the rules a written file breaks and what a picture's header
// tells.
#include "core/text.h"
#include "engine/engine_api/xol_engine.h"
#include "generation/generation_plan.h"
#include "generation/output_rules.h"
#include "generation/picture_facts.h"
#include "library/image_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using xol::GenerationItem;
using xol::SlotChoice;
using xol::SourceSet;
using xol::SourceSlot;

// The enums are cast to std::uint8_t because that is the type of GenerationItem's imageFormat and
// of the tone in a SlotChoice.
constexpr auto kPng = static_cast<std::uint8_t>(xol::ImageFormat::png);
constexpr auto kIco = static_cast<std::uint8_t>(xol::ImageFormat::ico);
constexpr auto kIcns = static_cast<std::uint8_t>(xol::ImageFormat::icns);
constexpr auto kGrey = static_cast<std::uint8_t>(EngineTone::Grey);
constexpr auto kMonochrome = static_cast<std::uint8_t>(EngineTone::Monochrome);

// Every item is named "out" and leaves its options at their defaults: no slot named and no
// template threshold. A plan path therefore ends in ".../out.png".
GenerationItem Item(std::uint16_t width, std::uint16_t height, std::uint8_t format = kPng) {
    GenerationItem item;
    item.name = u"out";
    item.imageFormat = format;
    item.width = width;
    item.height = height;
    return item;
}

// Starts from a set holding only "/in/main.svg" and adds each given slot as "/in/<slot name>.svg".
// For example, Small becomes "/in/small.svg", which the plan test expects.
SourceSet Sources(std::initializer_list<SourceSlot> slots) {
    SourceSet set = xol::MainOnly(u"/in/main.svg");
    for (const SourceSlot slot : slots) set.Set(slot, u"/in/" + std::u16string(xol::SourceSlotName(slot).begin(), xol::SourceSlotName(slot).end()) + u".svg");
    return set;
}

// One table row. name becomes the test's name, setThreshold is the set-wide small threshold, and
// expected is what ChooseSlot must return.
struct SlotCase {
    const char* name;
    GenerationItem item;
    std::uint16_t setThreshold;
    SourceSet sources;
    SlotChoice expected;
};

class SlotChoices : public testing::TestWithParam<SlotCase> {};

// ChooseSlot sees the item (with its template options), the set's threshold and the sources
// available.
TEST_P(SlotChoices, FollowTheTemplateTheSizeAndTheSourcesGiven) {
    const SlotCase& c = GetParam();
    EXPECT_EQ(xol::ChooseSlot(c.item, c.setThreshold, c.sources), c.expected);
}

// Works on a copy, so a row can start from Item() and change one option inline.
GenerationItem With(GenerationItem item, const std::function<void(xol::TemplateOptions&)>& change) {
    change(item.options);
    return item;
}

// The three values of a SlotChoice are the slot wanted, the slot actually used, and the tone the
// engine applies (0 for none).
const SlotChoice kMain{SourceSlot::Main, SourceSlot::Main, 0};
const SlotChoice kSmall{SourceSlot::Small, SourceSlot::Small, 0};
// The size asked for the small slot, but the set has none, so main is used without a tone.
const SlotChoice kSmallFellBack{SourceSlot::Small, SourceSlot::Main, 0};

// With a set threshold of 32, a 32×32 item is small (the limit is inclusive) and a 33×33 item is
// not. A 16×48 item is judged by its larger side, 48, so it goes to main. A threshold of 0 never
// picks small. A template's threshold replaces the set's: 64 makes 48×48 small, and 16 makes 24×24
// main. An ICO is judged by its largest listed frame (32 gives small, even for a 48×48 item), and
// with no frames listed a 16×16 ICO goes to main. A slot named in the template beats the size.
INSTANTIATE_TEST_SUITE_P(
    Table, SlotChoices,
    testing::Values(
        SlotCase{"AtTheThreshold", Item(32, 32), 32, Sources({SourceSlot::Small}), kSmall},
        SlotCase{"JustAbove", Item(33, 33), 32, Sources({SourceSlot::Small}), kMain},
        SlotCase{"TheLargerSideDecides", Item(16, 48), 32, Sources({SourceSlot::Small}), kMain},
        SlotCase{"SetThresholdRaised", Item(48, 48), 48, Sources({SourceSlot::Small}), kSmall},
        SlotCase{"ThresholdZeroNeverSmall", Item(16, 16), 0, Sources({SourceSlot::Small}), kMain},
        SlotCase{"TemplateThresholdWins", With(Item(48, 48), [](auto& o) { o.smallThreshold = 64; }), 32,
                 Sources({SourceSlot::Small}), kSmall},
        SlotCase{"TemplateThresholdLowered", With(Item(24, 24), [](auto& o) { o.smallThreshold = 16; }), 32,
                 Sources({SourceSlot::Small}), kMain},
        SlotCase{"NoSmallSourceFallsBack", Item(16, 16), 32, Sources({}), kSmallFellBack},
        SlotCase{"IcoByItsLargestFrame", With(Item(48, 48, kIco), [](auto& o) { o.icoSizes = {16, 32}; }), 32,
                 Sources({SourceSlot::Small}), kSmall},
        SlotCase{"IcoWithEveryFrameIsLarge", Item(16, 16, kIco), 32, Sources({SourceSlot::Small}), kMain},
        SlotCase{"IcnsBySide", Item(32, 32, kIcns), 32, Sources({SourceSlot::Small}), kSmall},
        SlotCase{"NamedSlotBeatsSize", With(Item(16, 16), [](auto& o) { o.source = SourceSlot::Dark; }), 32,
                 Sources({SourceSlot::Small, SourceSlot::Dark}), (SlotChoice{SourceSlot::Dark, SourceSlot::Dark, 0})},
        SlotCase{"ExplicitMainNeverSmall", With(Item(16, 16), [](auto& o) { o.source = SourceSlot::Main; }), 32,
                 Sources({SourceSlot::Small}), kMain},
        SlotCase{"MissingDarkIsMain", With(Item(1024, 1024), [](auto& o) { o.source = SourceSlot::Dark; }), 32, Sources({}),
                 (SlotChoice{SourceSlot::Dark, SourceSlot::Main, 0})},
        SlotCase{"MissingTintedIsMainInGrey", With(Item(1024, 1024), [](auto& o) { o.source = SourceSlot::Tinted; }), 32,
                 Sources({}), (SlotChoice{SourceSlot::Tinted, SourceSlot::Main, kGrey})},
        SlotCase{"MissingMonochromeIsMainsShape", With(Item(432, 432), [](auto& o) { o.source = SourceSlot::Monochrome; }), 32,
                 Sources({SourceSlot::Small}), (SlotChoice{SourceSlot::Monochrome, SourceSlot::Main, kMonochrome})},
        SlotCase{"GivenMonochromeIsUsedAsItIs", With(Item(432, 432), [](auto& o) { o.source = SourceSlot::Monochrome; }), 32,
                 Sources({SourceSlot::Monochrome}), (SlotChoice{SourceSlot::Monochrome, SourceSlot::Monochrome, 0})},
        SlotCase{"ForegroundFallsBackToMain", With(Item(108, 108), [](auto& o) { o.source = SourceSlot::Foreground; }), 32,
                 Sources({}), (SlotChoice{SourceSlot::Foreground, SourceSlot::Main, 0})}),
    [](const testing::TestParamInfo<SlotCase>& info) { return std::string(info.param.name); });

// Two sets and four items. Outputs are ordered by set, then by item, so 0–3 belong to the first
// set and 4–7 to the second. A path is root/set folder/group name/item name.
TEST(GenerationPlan, SeveralSourcesEachGoIntoTheirOwnFolder) {
    xol::TemplateList list;
    list.groupName = u"Web";
    list.items = {Item(16, 16), Item(512, 512), With(Item(48, 48, kIco), [](auto& o) { o.icoSizes = {16, 32, 48}; }),
                  With(Item(432, 432), [](auto& o) { o.source = SourceSlot::Monochrome; })};
    SourceSet first = Sources({SourceSlot::Small});
    first.folder = u"logo";
    SourceSet second = xol::MainOnly(u"/in/other.png");
    second.folder = u"other";
    xol::PlanRefusal refusal;
    const auto plan = xol::PlanGeneration(list, {first, second}, u"/out", refusal);
    ASSERT_TRUE(plan) << xol::ToUtf8(refusal.detail);
    // 8 = 2 sets × 4 items.
    ASSERT_EQ(plan->outputs.size(), 8u);
    EXPECT_EQ(plan->outputs[0].path, u"/out/logo/Web/out.png");
    // The 16×16 item takes the first set's small source by size.
    EXPECT_EQ(plan->outputs[0].sourcePath, u"/in/small.svg");
    EXPECT_EQ(plan->outputs[1].sourcePath, u"/in/main.svg");
    // the favicon is made from the main source, its frames up to 32 from the small one
    EXPECT_EQ(plan->outputs[2].slot.used, SourceSlot::Main);
    EXPECT_EQ(plan->outputs[2].smallFramesUpTo, 32);
    // In the second set the same first item goes to that set's own folder and uses its only
    // source, the main one.
    EXPECT_EQ(plan->outputs[4].path, u"/out/other/Web/out.png");
    EXPECT_EQ(plan->outputs[4].sourcePath, u"/in/other.png");
    EXPECT_EQ(plan->outputs[6].smallFramesUpTo, 0); // no small source in the second set
    // Folders are collected as one per set and group, with no duplicates.
    EXPECT_EQ(plan->folders, (std::set<std::filesystem::path>{"/out/logo/Web", "/out/other/Web"}));
    // one line for the slot asked by name and missing in both sets; the small one chosen by size is no news
    ASSERT_EQ(plan->fallbacks.size(), 1u);
    EXPECT_EQ(plan->fallbacks[0].wanted, SourceSlot::Monochrome);
    EXPECT_EQ(plan->fallbacks[0].tone, kMonochrome);
    // The 432×432 item in each set gives two outputs across two sets, and they are reported
    // together in this one line.
    EXPECT_EQ(plan->fallbacks[0].outputs, 2u);
    EXPECT_EQ(plan->fallbacks[0].sets, 2u);
    // Returns the indices of the second set's outputs.
    EXPECT_EQ(xol::OutputsOfSet(*plan, 1), (std::vector<std::size_t>{4, 5, 6, 7}));
}

// A template written only from its own source is left out of a set without it, and counted.
TEST(GenerationPlan, ATemplateThatSkipsAMissingSourceIsNotPlanned) {
    xol::TemplateList list;
    list.items = {Item(16, 16), With(Item(16, 16), [](auto& o) {
                      o.source = SourceSlot::Dark;
                      o.missingSource = xol::MissingSource::Skip;
                  })};
    // The first set has main and dark sources; the second has only main.
    SourceSet withDark = Sources({SourceSlot::Dark});
    withDark.folder = u"a";
    SourceSet without = xol::MainOnly(u"/in/b.svg");
    without.folder = u"b";
    xol::PlanRefusal refusal;
    const auto plan = xol::PlanGeneration(list, {withDark, without}, u"/out", refusal);
    ASSERT_TRUE(plan);
    // Three outputs: two from the first set, plus only the plain item from the second, because the
    // Skip item needs a dark source that set lacks.
    ASSERT_EQ(plan->outputs.size(), 3u);
    EXPECT_EQ(plan->outputs[1].sourcePath, u"/in/dark.svg");
    // The planned output keeps its set index and item index, so item 0 of set 1 is still
    // identifiable after the skip.
    EXPECT_EQ(plan->outputs[2].set, 1u);
    EXPECT_EQ(plan->outputs[2].item, 0u);
    EXPECT_EQ(plan->skipped, 1u);
    // A skipped item produces no fallback line.
    EXPECT_TRUE(plan->fallbacks.empty());
}

// A folder of ".." would lead out of the output root. The plan comes back empty, and its detail
// names the value.
TEST(GenerationPlan, ASourceNameThatIsNoFolderNameIsRefused) {
    xol::TemplateList list;
    list.items = {Item(16, 16)};
    SourceSet set = xol::MainOnly(u"/in/x.png");
    set.folder = u"..";
    xol::PlanRefusal refusal;
    EXPECT_FALSE(xol::PlanGeneration(list, {set}, u"/out", refusal));
    EXPECT_NE(refusal.detail.find(u".."), std::u16string::npos);
}

// ---- rules ------------------------------------------------------------------------------------

struct RuleCase {
    // options sets the rules to apply, broken lists the rule names expected in order, and fails is
    // whether any break makes the output fail.
    const char* name;
    std::function<void(xol::TemplateOptions&)> options;
    xol::OutputMeasure measure;
    std::vector<std::string> broken; // rule names
    bool fails;
};

class Rules : public testing::TestWithParam<RuleCase> {};

// Collects the broken rule names in the order given and ORs their fails flags. Each break must
// also carry its measured value and a non-empty text.
TEST_P(Rules, BreakWithTheirMeasuredValue) {
    const RuleCase& c = GetParam();
    xol::TemplateOptions options;
    c.options(options);
    const auto broken = xol::BrokenRules(options, c.measure);
    std::vector<std::string> names;
    bool fails = false;
    for (const auto& b : broken) {
        names.push_back(b.rule);
        fails = fails || b.fails;
        EXPECT_FALSE(b.measured.empty());
        EXPECT_FALSE(xol::RuleBreakText(b).empty());
    }
    EXPECT_EQ(names, c.broken);
    EXPECT_EQ(fails, c.fails);
}

// Source 64×64 and target 1024×1024 are fixed. An empty optional means that fact was not measured.
xol::OutputMeasure Measured(bool tooSmall, std::optional<bool> alpha, std::optional<bool> translucent, std::optional<std::uint64_t> bytes) {
    xol::OutputMeasure m;
    m.sourceTooSmall = tooSmall;
    m.sourceWidth = m.sourceHeight = 64;
    m.targetWidth = m.targetHeight = 1024;
    m.alphaChannel = alpha;
    m.translucent = translucent;
    m.bytes = bytes;
    return m;
}

// With no options set, nothing breaks even for an oversized source, alpha and 1 GiB. Upscale Warn
// breaks without failing; Refuse fails. Forbid fails on any alpha channel, even an opaque one,
// while Opaque fails only if something is translucent. maxBytes is inclusive: 1000 passes and 1001
// fails. Several breaks keep the order upscale, alpha, maxBytes, and one failing break is enough
// for the whole output to fail.
INSTANTIATE_TEST_SUITE_P(
    Table, Rules,
    testing::Values(
        RuleCase{"NoRulesNothingBreaks", [](auto&) {}, Measured(true, true, true, 1u << 30), {}, false},
        RuleCase{"UpscaleWarn", [](auto& o) { o.upscale = xol::Upscale::Warn; }, Measured(true, {}, {}, {}), {"upscale"}, false},
        RuleCase{"UpscaleRefuse", [](auto& o) { o.upscale = xol::Upscale::Refuse; }, Measured(true, {}, {}, {}), {"upscale"}, true},
        RuleCase{"UpscaleLargeEnough", [](auto& o) { o.upscale = xol::Upscale::Refuse; }, Measured(false, {}, {}, {}), {}, false},
        RuleCase{"AlphaForbidden", [](auto& o) { o.alpha = xol::AlphaRule::Forbid; }, Measured(false, true, false, {}), {"alpha"}, true},
        RuleCase{"NoAlphaChannel", [](auto& o) { o.alpha = xol::AlphaRule::Forbid; }, Measured(false, false, false, {}), {}, false},
        RuleCase{"OpaqueWithChannelIsFine", [](auto& o) { o.alpha = xol::AlphaRule::Opaque; }, Measured(false, true, false, {}), {}, false},
        RuleCase{"OpaqueBroken", [](auto& o) { o.alpha = xol::AlphaRule::Opaque; }, Measured(false, true, true, {}), {"alpha"}, true},
        RuleCase{"TooManyBytes", [](auto& o) { o.maxBytes = 1000; }, Measured(false, {}, {}, 1001u), {"maxBytes"}, true},
        RuleCase{"ExactlyTheLimit", [](auto& o) { o.maxBytes = 1000; }, Measured(false, {}, {}, 1000u), {}, false},
        RuleCase{"Several", [](auto& o) { o.upscale = xol::Upscale::Warn; o.alpha = xol::AlphaRule::Forbid; o.maxBytes = 10; },
                 Measured(true, true, {}, 11u), (std::vector<std::string>{"upscale", "alpha", "maxBytes"}), true}),
    [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// The text states the rule, its mode, and both sizes as measured.
TEST(Rules, TheUpscaleLineNamesBothSizes) {
    xol::TemplateOptions options;
    options.upscale = xol::Upscale::Warn;
    const auto broken = xol::BrokenRules(options, Measured(true, {}, {}, {}));
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(xol::RuleBreakText(broken[0]), "upscale (warn): the source is 64\u00D7" "64, smaller than the 1024\u00D7" "1024 output");
    EXPECT_EQ(broken[0].messageKey, "sourceTooSmall");
}

// ---- picture headers --------------------------------------------------------------------------

TEST(PictureFacts, BrokenAndForeignHeadersTellNothingAndNeverCrash) {
    const std::string cases[] = {"", "\x89PNG", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16), "\xFF\xD8\xFF",
                                 std::string("\0\0\1\0\xFF\xFF", 6), "icns\xFF\xFF\xFF\xFF", "RIFF\0\0\0\0WEBPVP8X",
                                 std::string("II*\0\xFF\xFF\xFF\x7F", 8), "BM", "GIF89a", std::string(70000, '\xFF'),
                                 "<svg/>", std::string("\0\0\0\x18" "ftypavif", 12)};
    // The only demands here are that each input returns and reports at most 512 frames.
    for (const auto& bytes : cases) {
        const auto facts = xol::ReadPictureFacts(bytes);
        EXPECT_LE(facts.frames.size(), 512u);
    }
    // Text input is not a picture, so the format is 0.
    EXPECT_EQ(xol::ReadPictureFacts("<svg/>").imageFormat, 0);
    // Even when a format is passed in as the second argument, eighteen zero bytes still give
    // format 0.
    EXPECT_EQ(xol::ReadPictureFacts(std::string(18, '\0'), static_cast<std::uint8_t>(xol::ImageFormat::tga)).imageFormat, 0);
}

} // namespace
