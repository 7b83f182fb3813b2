// The settings counters of generations in a real settings file: raised by one per job and
// kept across a reload.
#include "test_support.h"

#include "core/text.h"
#include "generation/store_tally.h"
#include "library/settings_store.h"

#include <gtest/gtest.h>

namespace {

// startedGenerate starts at 4, so two JobStarted calls give 6. successGenerate was never set, so
// it goes from its default of 0 to 1.
TEST(StoreGenerationTally, RaisesBothCountersAndSavesThem) {
    gentest::TempFolder folder;
    const std::u16string path = folder.wide() + u"/settings";
    {
        auto settings = std::make_shared<xol::SettingsStore>(path);
        settings->set<std::int32_t>("startedGenerate", 4);
        xol::StoreGenerationTally tally(settings);
        tally.JobStarted();
        tally.JobStarted();
        tally.JobSucceeded();
        EXPECT_EQ(settings->get<std::int32_t>("startedGenerate", 0), 6);
        EXPECT_EQ(settings->get<std::int32_t>("successGenerate", 0), 1);
        // Waits for the save to finish before the store goes out of scope, so the reload reads the
        // saved counters.
        settings->WaitForPendingSave();
    }
    xol::SettingsStore reloaded(path);
    EXPECT_EQ(reloaded.get<std::int32_t>("startedGenerate", 0), 6);
    EXPECT_EQ(reloaded.get<std::int32_t>("successGenerate", 0), 1);
}

// At the int32 maximum, JobSucceeded leaves the counter there instead of wrapping to a negative
// value.
TEST(StoreGenerationTally, StopsAtTheTop) {
    gentest::TempFolder folder;
    auto settings = std::make_shared<xol::SettingsStore>(folder.wide() + u"/settings");
    settings->set<std::int32_t>("successGenerate", std::numeric_limits<std::int32_t>::max());
    xol::StoreGenerationTally(settings).JobSucceeded();
    EXPECT_EQ(settings->get<std::int32_t>("successGenerate", 0), std::numeric_limits<std::int32_t>::max());
}

} // namespace
