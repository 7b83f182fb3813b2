// The settings catalogue: defaults stored when missing, window placement writes, counters,
// type mismatches answering the default, and the service addresses with their overrides.
#include "services/service_config.h"
#include "services/settings_catalogue.h"

#include "temp_store.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Reading the language with none stored returns en-US and stores it. The count of 2 is the empty
// file written at creation plus one save of the default.
TEST(Catalogue, LanguageDefaultIsStoredAndSavedWhenMissing) {
    xol::test::TempStore temp;
    EXPECT_EQ(xol::ReadLanguage(*temp.settings), u"en-US");
    EXPECT_EQ(temp.options->SaveCount(), 2u); // the empty file at creation, then the stored default
    // Load reads the file fresh from disk, so this checks the saved bytes, not the in-memory
    // store.
    EXPECT_EQ(xol::test::TempStore::Load(temp.Path())->get<std::u16string>("lng", u"", false), u"en-US");
    xol::StoreLanguage(*temp.settings, u"ja-JP");
    EXPECT_EQ(xol::ReadLanguage(*temp.settings), u"ja-JP");
    EXPECT_EQ(temp.Reload()->get<std::u16string>("lng", u"", false), u"ja-JP"); // the timer saved it
}

TEST(Catalogue, WindowPlacementDefaultsAndWrites) {
    xol::test::TempStore temp;
    const auto placement = xol::ReadWindowPlacement(*temp.settings);
    // The placement defaults are position -21,-21 and size 1280×720, and reading them stores both
    // keys.
    EXPECT_EQ(placement.position, (xol::Int2{-21, -21}));
    EXPECT_EQ(placement.size, (xol::Uint16x2{1280, 720}));
    EXPECT_TRUE(temp.options->contains("winPos"));
    EXPECT_TRUE(temp.options->contains("winSize"));

    const auto before = temp.options->SaveCount();
    // A width of 70000 does not fit a 16-bit side and is stored modulo 65536, which is 4464. Both
    // keys go out in one debounced save.
    xol::StoreWindowPlacement(*temp.settings, -100, 50, 70000, 900);
    const auto reloaded = temp.Reload();
    EXPECT_EQ(temp.options->SaveCount(), before + 1); // one debounced save for both keys
    EXPECT_EQ(reloaded->get<xol::Int2>("winPos", {}, false), (xol::Int2{-100, 50}));
    EXPECT_EQ(reloaded->get<xol::Uint16x2>("winSize", {}, false), (xol::Uint16x2{70000 % 65536, 900}));

    // WindowSizeQueried causes one further save, which is counted once WaitForPendingSave returns.
    xol::WindowSizeQueried(*temp.settings);
    temp.options->WaitForPendingSave();
    EXPECT_EQ(temp.options->SaveCount(), before + 2);
}

// A key stored under another type reads as the default, and the stored value is neither
// overwritten nor saved. A key of the right type, winPos, is read normally.
TEST(Catalogue, OtherTypeAnswersTheDefaultAndStaysUntouched) {
    xol::test::TempStore temp;
    temp.options->set<std::string>("winSize", "big", false);
    temp.options->set<xol::Int2>("winPos", {5, 6}, false);
    const auto before = temp.options->SaveCount();
    const auto placement = xol::ReadWindowPlacement(*temp.settings);
    EXPECT_EQ(placement.size, (xol::Uint16x2{1280, 720}));
    EXPECT_EQ(placement.position, (xol::Int2{5, 6}));
    EXPECT_EQ(temp.options->get<std::string>("winSize", "", false), "big");
    EXPECT_EQ(temp.options->SaveCount(), before); // nothing stored, nothing saved
}

TEST(Catalogue, GenerationCounters) {
    xol::test::TempStore temp;
    // Missing counters read as zero and are stored as they are read.
    const auto zero = xol::ReadGenerationCounters(*temp.settings);
    EXPECT_EQ(zero.succeeded, 0);
    EXPECT_EQ(zero.started, 0);
    EXPECT_TRUE(temp.options->contains("startedGenerate"));
    temp.options->set<std::int32_t>("successGenerate", 4, false);
    EXPECT_EQ(xol::ReadGenerationCounters(*temp.settings).succeeded, 4);
    // Each Count call adds one: succeeded goes from 4 to 5, and started from 0 to 1.
    xol::CountGenerationStarted(*temp.settings);
    xol::CountGenerationSucceeded(*temp.settings);
    const auto counted = xol::ReadGenerationCounters(*temp.settings);
    EXPECT_EQ(counted.succeeded, 5);
    EXPECT_EQ(counted.started, 1);
    // Erasing saves at once, unlike the debounced writes, so a load straight after finds neither
    // key.
    xol::EraseGenerationCounters(*temp.settings);
    // Erased with an immediate save: the file no longer has them.
    const auto reloaded = xol::test::TempStore::Load(temp.Path());
    EXPECT_FALSE(reloaded->contains("successGenerate"));
    EXPECT_FALSE(reloaded->contains("startedGenerate"));
}

// Each catalogue key carries a tag naming its stored type; the window size is a pair of 16-bit
// values.
TEST(Catalogue, TagsOfTheSixKeys) {
    using namespace xol::settings;
    EXPECT_EQ(kLanguage.tag, "wstring");
    EXPECT_EQ(kWindowPosition.tag, "int2");
    EXPECT_EQ(kWindowSize.tag, "uint16_t2");
    EXPECT_EQ(kSoftwareId.tag, "string");
    EXPECT_EQ(kStartedGenerate.tag, "int");
    EXPECT_EQ(kSuccessGenerate.tag, "int");
}

// Resolution goes from built-in defaults to settings, and environment variables override both. The
// variables are cleared first so the environment of the test run cannot leak in.
TEST(ServiceConfig, DefaultsSettingsAndEnvironment) {
    unsetenv("XOLDUDI_WEB_BASE");
    unsetenv("XOLDUDI_ANALYTICS_URL");
    unsetenv("XOLDUDI_CA_BUNDLE");
    // A null settings pointer is accepted and yields the defaults: statistics on and no CA bundle.
    const auto defaults = xol::ResolveServiceConfig(nullptr);
    EXPECT_EQ(defaults.webServiceBase, "https://xoldudi.app/");
    EXPECT_EQ(defaults.analyticsUrl, "https://analytics.xoldudi.app/matomo.php");
    EXPECT_TRUE(defaults.caBundle.empty());
    EXPECT_TRUE(defaults.statisticsEnabled);

    xol::test::TempStore temp;
    auto& settings = *temp.settings;
    settings.SetString("webServiceBase", "https://mirror.example.org", false);
    settings.SetString("caBundle", "/etc/ssl/mine.pem", false);
    const auto fromSettings = xol::ResolveServiceConfig(&settings);
    // A base given without a trailing slash gains one.
    EXPECT_EQ(fromSettings.webServiceBase, "https://mirror.example.org/");
    EXPECT_EQ(fromSettings.caBundle, "/etc/ssl/mine.pem");
    // Resolving only reads settings; it does not store defaults for missing keys.
    EXPECT_FALSE(temp.options->contains("analyticsUrl")); // reading does not store

    setenv("XOLDUDI_WEB_BASE", "https://env.example.org/", 1);
    setenv("XOLDUDI_ANALYTICS_URL", "https://env.example.org/m.php", 1);
    const auto fromEnvironment = xol::ResolveServiceConfig(&settings);
    // The variables are removed before the checks, so a failed expectation cannot leave them set
    // for later tests.
    unsetenv("XOLDUDI_WEB_BASE");
    unsetenv("XOLDUDI_ANALYTICS_URL");
    EXPECT_EQ(fromEnvironment.webServiceBase, "https://env.example.org/");
    EXPECT_EQ(fromEnvironment.analyticsUrl, "https://env.example.org/m.php");
}

} // namespace
