// The settings catalogue: defaults stored when missing, window placement writes, counters,
// type mismatches answering the default, and the service addresses with their overrides.
#include "services/service_config.h"
#include "services/settings_catalogue.h"

#include "memory_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(Catalogue, LanguageDefaultIsStoredWhenMissing) {
    xol::test::MemorySettings settings;
    EXPECT_EQ(xol::ReadLanguage(settings), u"en-US");
    EXPECT_EQ(std::get<std::u16string>(settings.Value("lng")), u"en-US");
    EXPECT_EQ(settings.saves, 1);
    xol::StoreLanguage(settings, u"ja-JP");
    EXPECT_EQ(xol::ReadLanguage(settings), u"ja-JP");
    EXPECT_EQ(settings.timerRestarts, 1);
}

TEST(Catalogue, WindowPlacementDefaultsAndWrites) {
    xol::test::MemorySettings settings;
    const auto placement = xol::ReadWindowPlacement(settings);
    EXPECT_EQ(placement.position, (xol::Int2{-21, -21}));
    EXPECT_EQ(placement.size, (xol::UInt16Pair{1280, 720}));
    EXPECT_TRUE(settings.Contains("winPos"));
    EXPECT_TRUE(settings.Contains("winSize"));

    xol::StoreWindowPlacement(settings, -100, 50, 70000, 900);
    EXPECT_EQ(settings.timerRestarts, 1); // one restart for both keys
    const auto moved = xol::ReadWindowPlacement(settings);
    EXPECT_EQ(moved.position, (xol::Int2{-100, 50}));
    EXPECT_EQ(moved.size, (xol::UInt16Pair{70000 % 65536, 900}));
    xol::WindowSizeQueried(settings);
    EXPECT_EQ(settings.timerRestarts, 2);
}

TEST(Catalogue, OtherTypeAnswersTheDefaultAndStaysUntouched) {
    xol::test::MemorySettings settings;
    settings.SetString("winSize", "big", false);
    const int savesBefore = settings.saves;
    EXPECT_EQ(xol::ReadWindowPlacement(settings).size, (xol::UInt16Pair{1280, 720}));
    EXPECT_EQ(std::get<std::string>(settings.Value("winSize")), "big");
    EXPECT_EQ(settings.saves, savesBefore + 1); // only winPos was missing and stored
}

TEST(Catalogue, GenerationCounters) {
    xol::test::MemorySettings settings;
    const auto zero = xol::ReadGenerationCounters(settings);
    EXPECT_EQ(zero.succeeded, 0);
    EXPECT_EQ(zero.started, 0);
    EXPECT_TRUE(settings.Contains("startedGenerate"));
    settings.SetInt("successGenerate", 4, false);
    EXPECT_EQ(xol::ReadGenerationCounters(settings).succeeded, 4);
    const int savesBefore = settings.saves;
    xol::EraseGenerationCounters(settings);
    EXPECT_FALSE(settings.Contains("successGenerate"));
    EXPECT_FALSE(settings.Contains("startedGenerate"));
    EXPECT_EQ(settings.saves, savesBefore + 2);
}

TEST(Catalogue, TagsOfTheSixKeys) {
    using namespace xol::settings;
    EXPECT_EQ(kLanguage.tag, "wstring");
    EXPECT_EQ(kWindowPosition.tag, "int2");
    EXPECT_EQ(kWindowSize.tag, "uint16_t2");
    EXPECT_EQ(kSoftwareId.tag, "string");
    EXPECT_EQ(kStartedGenerate.tag, "int");
    EXPECT_EQ(kSuccessGenerate.tag, "int");
}

TEST(ServiceConfig, DefaultsSettingsAndEnvironment) {
    unsetenv("XOLDUDI_WEB_BASE");
    unsetenv("XOLDUDI_ANALYTICS_URL");
    unsetenv("XOLDUDI_CA_BUNDLE");
    const auto defaults = xol::ResolveServiceConfig(nullptr);
    EXPECT_EQ(defaults.webServiceBase, "https://xoldudi.app/");
    EXPECT_EQ(defaults.analyticsUrl, "https://analytics.xoldudi.app/matomo.php");
    EXPECT_TRUE(defaults.caBundle.empty());
    EXPECT_TRUE(defaults.statisticsEnabled);

    xol::test::MemorySettings settings;
    settings.SetString("webServiceBase", "https://mirror.example.org", false);
    settings.SetString("caBundle", "/etc/ssl/mine.pem", false);
    const auto fromSettings = xol::ResolveServiceConfig(&settings);
    EXPECT_EQ(fromSettings.webServiceBase, "https://mirror.example.org/");
    EXPECT_EQ(fromSettings.caBundle, "/etc/ssl/mine.pem");
    EXPECT_FALSE(settings.Contains("analyticsUrl")); // reading does not store

    setenv("XOLDUDI_WEB_BASE", "https://env.example.org/", 1);
    setenv("XOLDUDI_ANALYTICS_URL", "https://env.example.org/m.php", 1);
    const auto fromEnvironment = xol::ResolveServiceConfig(&settings);
    unsetenv("XOLDUDI_WEB_BASE");
    unsetenv("XOLDUDI_ANALYTICS_URL");
    EXPECT_EQ(fromEnvironment.webServiceBase, "https://env.example.org/");
    EXPECT_EQ(fromEnvironment.analyticsUrl, "https://env.example.org/m.php");
}

} // namespace
