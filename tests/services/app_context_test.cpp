// The one start sequence: a context with every service over a data folder, and its refusals.
#include "core/job_runner.h"
#include "core/worker_pool.h"
#include "library/library_database.h"
#include "library/settings_store.h"
#include "services/app_context.h"
#include "services/translations.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

namespace {

// Starting over a fresh path creates the data folder and the library file inside it, and builds
// every service. Statistics stays null unless the options ask for it.
TEST(StartApplication, BuildsEveryServiceOverTheDataFolder) {
    xol::test::TempFolder folder;
    xol::StartOptions options;
    options.dataFolder = folder.file("data");
    options.poolThreads = 2;
    auto started = xol::StartApplication(options);
    ASSERT_TRUE(started.context) << started.error;
    auto& context = *started.context;
    EXPECT_EQ(context.paths.dataFolder, folder.file("data"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "data" / "xolDudi.db"));
    ASSERT_TRUE(context.translations);
    EXPECT_FALSE(context.translations->knownLanguageCodes().empty());
    ASSERT_TRUE(context.settingsStore && context.settings && context.database && context.random);
    EXPECT_FALSE(context.statistics); // only when asked
    ASSERT_TRUE(context.pool && context.jobs);
    // poolThreads sets the worker pool size exactly.
    EXPECT_EQ(context.pool->Size(), 2u);
    std::atomic<bool> ran{false};
    // Wait blocks until the queued job has finished, so ran is read only after the job has set it.
    context.jobs->Run([&](const xol::CancelFlag&) { ran = true; });
    context.jobs->Wait();
    EXPECT_TRUE(ran.load());
}

// With openLibrary false, database stays null and no file is created. OpenLibrary opens it later
// and returns empty text on success.
TEST(StartApplication, WithoutTheLibraryNoDatabaseFileIsMade) {
    xol::test::TempFolder folder;
    xol::StartOptions options;
    options.dataFolder = folder.file("data");
    options.openLibrary = false;
    auto started = xol::StartApplication(options);
    ASSERT_TRUE(started.context) << started.error;
    EXPECT_FALSE(started.context->database);
    EXPECT_FALSE(std::filesystem::exists(folder / "data" / "xolDudi.db"));
    EXPECT_EQ(xol::OpenLibrary(*started.context), "");
    EXPECT_TRUE(started.context->database);
}

// A data folder path that names an existing file is refused with no context. libraryFailed stays
// false because the library was never reached.
TEST(StartApplication, RefusesADataFolderThatIsAFile) {
    xol::test::TempFolder folder;
    std::ofstream(folder / "taken") << "x";
    xol::StartOptions options;
    options.dataFolder = folder.file("taken");
    const auto started = xol::StartApplication(options);
    EXPECT_FALSE(started.context);
    EXPECT_FALSE(started.libraryFailed);
    EXPECT_NE(started.error.find("cannot use data folder"), std::string::npos) << started.error;
}

// A database made with a different key makes start fail with libraryFailed set, which tells it
// apart from a folder problem. The inner block closes that database before start opens the file.
TEST(StartApplication, ALibraryKeyedOtherwiseIsReportedAsSuch) {
    xol::test::TempFolder folder;
    std::filesystem::create_directories(folder / "data");
    {
        xol::LibraryDatabase other(folder.file("data/xolDudi.db"), "another key");
        ASSERT_TRUE(other.createSchema());
    }
    xol::StartOptions options;
    options.dataFolder = folder.file("data");
    const auto started = xol::StartApplication(options);
    EXPECT_FALSE(started.context);
    EXPECT_TRUE(started.libraryFailed);
    EXPECT_NE(started.error.find("cannot open the library"), std::string::npos) << started.error;
}

// A language set through translations reaches the "lng" setting only when rememberLanguage is
// true. Each pass uses its own data folder, so the two runs share no settings.
TEST(StartApplication, TheLanguageIsRememberedOnlyWhenAsked) {
    xol::test::TempFolder folder;
    for (const bool remember : {false, true}) {
        xol::StartOptions options;
        options.dataFolder = folder.file(remember ? "yes" : "no");
        options.openLibrary = false;
        options.rememberLanguage = remember;
        auto started = xol::StartApplication(options);
        ASSERT_TRUE(started.context);
        ASSERT_TRUE(started.context->translations->SetLanguage(u"de-DE"));
        EXPECT_EQ(started.context->settingsStore->get<std::u16string>("lng", u"none"), remember ? u"de-DE" : u"none");
    }
}

} // namespace
