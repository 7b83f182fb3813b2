// The usage statistics client against a real HTTPS server on loopback that records the exact
// query strings: parameter order, the new-visit flag, "rand", e_v, res, the installation
// identifier, the report of earlier generations, the failed-generation event and the switch.
#include "core/constants.h"
#include "services/statistics.h"

#include "temp_store.h"
#include "test_server.h"

#include "test_names.h"

#include <gtest/gtest.h>

#include <chrono>

#include <cstdlib>
#include <regex>
#include <stdexcept>

namespace {

using xol::TrackerEvent;

// One HTTPS server process serves the whole suite, because starting it makes certificates and
// forks. Each test clears the recorded lines and gets a fresh temporary settings store.
class StatisticsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new xol::test::HttpsTestServer(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    // Asserting that the server runs makes each test stop early when the server failed to start.
    void SetUp() override {
        ASSERT_TRUE(server->Running());
        server->ClearRecorded();
        settings = temp.settings;
    }

    // Points the web service and the analytics endpoint at the local server and supplies its CA
    // bundle, so TLS verification accepts the test certificate.
    static xol::ServiceConfig Config() {
        xol::ServiceConfig config;
        config.webServiceBase = server->BaseUrl();
        config.analyticsUrl = server->BaseUrl() + "stats/matomo.php";
        config.caBundle = server->CaBundle();
        return config;
    }
    // Sets up a bare Tracker the same way, with site id 6, which the expected query strings rely
    // on.
    static void Configure(xol::Tracker& tracker) {
        tracker.url = Config().analyticsUrl;
        tracker.caBundle = server->CaBundle();
        tracker.idsite = "6";
    }

    static xol::test::HttpsTestServer* server;
    xol::test::TempStore temp;
    std::shared_ptr<xol::SettingsAccess> settings;
};
xol::test::HttpsTestServer* StatisticsTest::server = nullptr;

// A stored 16-character identifier is used as it is. The start event lists its parameters in a
// fixed order: rand has 12 letters or digits, res matches the first monitor (1920x1080), and the
// language en-US is both sent and written to the store.
TEST_F(StatisticsTest, StartEventCarriesTheVisitInOrder) {
    settings->SetString("softwareId", "AbCdEfGh12345678", false);
    xol::Statistics statistics(settings, Config());
    EXPECT_EQ(statistics.EstablishInstallationId(), "AbCdEfGh12345678");
    statistics.Start({xol::MakeMonitorRect(0, 0, 1920, 1080), xol::MakeMonitorRect(1920, 0, 1280, 1024)});
    ASSERT_TRUE(statistics.Started());
    // Polls the record file until the first line arrives, rather than reading it at once.
    const auto lines = server->WaitForRecorded(1);
    ASSERT_EQ(lines.size(), 1u);
    const std::regex expected("new_visit=1&rand=[0-9A-Za-z]{12}&idsite=6&rec=1&_id=AbCdEfGh12345678&lang=en-US"
                              "&ua=XOL%95DUDI%20-%20Linux%20-%20%28libcurl%20Client%29&res=1920x1080"
                              "&e_c=Runtime&e_a=Start");
    EXPECT_TRUE(std::regex_match(lines[0], expected)) << lines[0];
    // Reading the language stored it.
    EXPECT_EQ(temp.Reload()->get<std::u16string>("lng", u"", false), u"en-US");
}

// Only the first event carries new_visit=1, so the second line begins with rand. Each 17-character
// slice is "rand=" plus its 12 characters, and the two must differ.
TEST_F(StatisticsTest, OnlyTheFirstRequestIsANewVisitAndRandChanges) {
    xol::Tracker tracker;
    Configure(tracker);
    tracker.TrackEvent({"Runtime", "Start", std::nullopt, std::nullopt, std::nullopt}, true);
    tracker.TrackEvent({"Runtime", "Start", std::nullopt, std::nullopt, std::nullopt}, true);
    const auto lines = server->Recorded();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].starts_with("new_visit=1&rand=")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("rand=")) << lines[1];
    EXPECT_EQ(lines[1].find("new_visit"), std::string::npos);
    EXPECT_NE(lines[0].substr(lines[0].find("rand="), 17), lines[1].substr(0, 17));
}

// Given both an integer and a float, e_v takes the float (1.5); the integer alone gives e_v=2. A
// whole float is printed without a decimal part, and 0.1 stays "0.1".
TEST_F(StatisticsTest, FloatValueWinsOverInteger) {
    xol::Tracker tracker;
    Configure(tracker);
    tracker.TrackEvent({"Runtime", "Test", "n", 2, 1.5f}, true);
    tracker.TrackEvent({"Runtime", "Test", std::nullopt, 2, std::nullopt}, true);
    const auto lines = server->Recorded();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].ends_with("&e_c=Runtime&e_a=Test&e_n=n&e_v=1.5")) << lines[0];
    EXPECT_TRUE(lines[1].ends_with("&e_c=Runtime&e_a=Test&e_v=2")) << lines[1];
    EXPECT_EQ(xol::FormatEventValue(2.0f), "2");
    EXPECT_EQ(xol::FormatEventValue(0.1f), "0.1");
}

// With an empty monitor list, res is left out of the query.
TEST_F(StatisticsTest, NoMonitorsMeansNoResolution) {
    xol::Statistics statistics(settings, Config());
    (void)statistics.EstablishInstallationId();
    statistics.Start({});
    const auto lines = server->WaitForRecorded(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find("res="), std::string::npos) << lines[0];
}

// A 15-character identifier is invalid. It is replaced by a new 16-character one, which is stored
// and then sent as _id.
TEST_F(StatisticsTest, MalformedIdentifierIsReplacedAndSent) {
    settings->SetString("softwareId", "fifteen15chars_", false);
    xol::Statistics statistics(settings, Config());
    const std::string id = statistics.EstablishInstallationId();
    EXPECT_EQ(id.size(), 16u);
    EXPECT_NE(id, "fifteen15chars_");
    // Read from the in-memory store without Reload, so this checks the store, not the saved file.
    EXPECT_EQ(temp.options->get<std::string>("softwareId", "", false), id);
    statistics.Start({});
    const auto lines = server->WaitForRecorded(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("&_id=" + id + "&"), std::string::npos) << lines[0];
}

TEST_F(StatisticsTest, MissingIdentifierIsStoredAndSaved) {
    xol::Statistics statistics(settings, Config());
    const std::string id = statistics.EstablishInstallationId();
    // A generated identifier is exactly 16 letters or digits.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9A-Za-z]{16}")));
    // Stored and saved at once: the next run reads the same identifier.
    EXPECT_EQ(temp.Reload()->get<std::string>("softwareId", "", false), id);
}

// Without a settings store, every instance generates its own identifier, so two instances differ.
// InstallationId returns the one already established.
TEST_F(StatisticsTest, WithoutStoreTheIdentifierIsFreshEachRun) {
    xol::Statistics first(nullptr, Config()), second(nullptr, Config());
    EXPECT_EQ(first.EstablishInstallationId().size(), 16u);
    EXPECT_NE(first.InstallationId(), second.EstablishInstallationId());
}

// With statistics switched off, Start leaves the client not started. Neither the report of earlier
// generations (even with a nonzero counter) nor a failed-generation event sends anything.
TEST_F(StatisticsTest, SwitchedOffSendsNothing) {
    auto config = Config();
    config.statisticsEnabled = false;
    xol::Statistics statistics(settings, config);
    (void)statistics.EstablishInstallationId();
    statistics.Start({});
    EXPECT_FALSE(statistics.Started());
    settings->SetInt("successGenerate", 2, false);
    statistics.ReportEarlierGenerations();
    statistics.TrackFailedGeneration("png", 16, 16, u"/home/someone/secret/picture.svg");
    EXPECT_TRUE(server->Recorded().empty());
}

// The variable switches statistics off regardless of the settings. Once it is removed the default
// is on, and a stored false turns it off again. setenv affects the whole process, so the variable
// is removed before the later checks.
TEST_F(StatisticsTest, EnvironmentSwitchesStatisticsOff) {
    setenv("XOLDUDI_NO_STATS", "1", 1);
    EXPECT_FALSE(xol::ResolveServiceConfig(settings.get()).statisticsEnabled);
    unsetenv("XOLDUDI_NO_STATS");
    EXPECT_TRUE(xol::ResolveServiceConfig(settings.get()).statisticsEnabled);
    settings->SetBool("statistics", false, false);
    EXPECT_FALSE(xol::ResolveServiceConfig(settings.get()).statisticsEnabled);
}

// With counters 3 and 5 stored, the report sends one Stop event named "3 / 5" (encoded
// 3%20%2F%205) and erases both counters from the saved file.
TEST_F(StatisticsTest, ReportOfEarlierGenerationsWaitsAndErases) {
    settings->SetInt("successGenerate", 3, false);
    settings->SetInt("startedGenerate", 5, false);
    xol::Statistics statistics(settings, Config());
    (void)statistics.EstablishInstallationId();
    statistics.Start({});
    (void)server->WaitForRecorded(1);
    statistics.ReportEarlierGenerations(); // returns after its request
    const auto lines = server->Recorded();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[1].ends_with("&e_c=Runtime&e_a=Stop&e_n=3%20%2F%205")) << lines[1];
    const auto reloaded = temp.Reload();
    EXPECT_FALSE(reloaded->contains("successGenerate"));
    EXPECT_FALSE(reloaded->contains("startedGenerate"));
}

// With no stored counters the report sends nothing. Both counters then read 0, which the -1
// fallback distinguishes from being absent.
TEST_F(StatisticsTest, NothingToReportKeepsTheZeroCounters) {
    xol::Statistics statistics(settings, Config());
    (void)statistics.EstablishInstallationId();
    statistics.Start({});
    (void)server->WaitForRecorded(1);
    statistics.ReportEarlierGenerations();
    EXPECT_EQ(server->Recorded().size(), 1u);
    EXPECT_EQ(temp.options->get<std::int32_t>("successGenerate", -1, false), 0);
    EXPECT_EQ(temp.options->get<std::int32_t>("startedGenerate", -1, false), 0);
}

// The event names the format, the size and the lower-cased source extension, never the path. The
// "Secret" check confirms that no folder name reaches the server.
TEST_F(StatisticsTest, FailedGenerationNamesTheSourceByItsExtensionOnly) {
    xol::Statistics statistics(settings, Config());
    (void)statistics.EstablishInstallationId();
    statistics.Start({});
    (void)server->WaitForRecorded(1);
    statistics.TrackFailedGeneration("png", 64, 48, u"/home/someone/Secret Project/Logo.SVG");
    const auto lines = server->WaitForRecorded(2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[1].ends_with("&e_c=Runtime&e_a=Error&e_n=png%20-%2064%20%D7%2048%20-%20svg")) << lines[1];
    EXPECT_EQ(lines[1].find("Secret"), std::string::npos);
    // The same event with the name the generation job builds.
    statistics.TrackFailedGeneration(std::string("ico - 256 \xD7 256 - flac"));
    const auto more = server->WaitForRecorded(3);
    ASSERT_EQ(more.size(), 3u);
    EXPECT_TRUE(more[2].ends_with("&e_a=Error&e_n=ico%20-%20256%20%D7%20256%20-%20flac")) << more[2];
}

// An event without a category, or with an empty action, is dropped before parameters are built, so
// the next request still counts as a new visit.
TEST_F(StatisticsTest, EventWithoutCategoryOrActionIsNotSent) {
    xol::Tracker tracker;
    Configure(tracker);
    tracker.TrackEvent({std::nullopt, "Start", std::nullopt, std::nullopt, std::nullopt}, true);
    tracker.TrackEvent({"Runtime", "", std::nullopt, std::nullopt, std::nullopt}, true);
    EXPECT_TRUE(server->Recorded().empty());
    EXPECT_TRUE(tracker.IsNewVisit()); // nothing was built
}

// ClosedPort yields a loopback port with no listener, so TrackEvent must neither throw nor record
// anything.
TEST_F(StatisticsTest, UnreachableServerIsSilent) {
    xol::Tracker tracker;
    tracker.url = "https://127.0.0.1:" + std::to_string(xol::test::ClosedPort()) + "/matomo.php";
    tracker.idsite = "6";
    const auto started = std::chrono::steady_clock::now();
    EXPECT_NO_THROW(tracker.TrackEvent({"Runtime", "Start", std::nullopt, std::nullopt, std::nullopt}, true));
    // The refused connection ends the request; the 2.1 s connect limit bounds it in any case
    // (a hang would show as many seconds more).
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_TRUE(server->Recorded().empty());
}

// The fields are optional, so that both "not set" (nullopt) and "empty" ("") can be tested.
struct ValidationCase {
    std::optional<std::string> url, idsite, rec;
    const char* message; // nullptr: valid
};

class TrackerValidation : public ::testing::TestWithParam<ValidationCase> {};

// Validate throws invalid_argument with the message of the failing check. On success a missing rec
// becomes "1" and a given one is kept, so "0" stays "0".
TEST_P(TrackerValidation, MessagesInOrder) {
    xol::Tracker tracker;
    tracker.url = GetParam().url;
    tracker.idsite = GetParam().idsite;
    tracker.rec = GetParam().rec;
    if (!GetParam().message) {
        EXPECT_NO_THROW(tracker.Validate());
        EXPECT_EQ(tracker.rec, std::optional<std::string>(GetParam().rec.value_or("1")));
        return;
    }
    try {
        tracker.Validate();
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

const std::string kGood = "https://analytics.example.org/matomo.php";

INSTANTIATE_TEST_SUITE_P(
    Cases, TrackerValidation,
    ::testing::Values(ValidationCase{std::nullopt, "6", std::nullopt, "URL is not set"},
                      ValidationCase{"", "6", std::nullopt, "URL is empty"},
                      ValidationCase{"ftp://example.org/", "6", std::nullopt, "Invalid URL format"},
                      ValidationCase{"https://-bad.example.org/", "6", std::nullopt, "Invalid URL format"},
                      ValidationCase{"https://example.org:8443/matomo.php", "6", std::nullopt, "Invalid URL format"},
                      ValidationCase{kGood, std::nullopt, std::nullopt, "ID Site is not set"},
                      ValidationCase{kGood, "", std::nullopt, "ID Site is empty"},
                      ValidationCase{kGood, "6", "", "Rec is empty"},
                      ValidationCase{kGood, "6", std::nullopt, nullptr},
                      ValidationCase{"http://localhost/x", "6", "0", nullptr}),
    [](const auto& info) { return xol::test::CaseName(info.index, info.param.message ? info.param.message : "valid"); });

// Keys come out in a fixed order: new_visit, rand, idsite, then the optional apiv. Dimensions
// follow, sorted by index (1 before 2, though 2 was given first), then the event fields; an absent
// e_n is omitted.
TEST(TrackerParameters, DimensionsAndOptionalMembersInOrder) {
    xol::Tracker tracker;
    tracker.idsite = "6";
    tracker.apiv = "1";
    tracker.dimensions = {{2, "b"}, {1, "a"}};
    const auto parameters = tracker.BuildParameters({"c", "a", std::nullopt, 7, std::nullopt});
    std::vector<std::string> keys;
    for (const auto& [key, value] : parameters) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"new_visit", "rand", "idsite", "apiv", "dimension1", "dimension2", "e_c",
                                              "e_a", "e_v"}));
}

// Only the text after the last dot of the final path part is taken, lower-cased. Backslashes also
// separate path parts, and a dot in a folder name or a trailing dot gives an empty extension.
TEST(SourceExtension, LowerCaseExtensionOnly) {
    EXPECT_EQ(xol::SourceExtension(u"/a/b/Photo.JPEG"), "jpeg");
    EXPECT_EQ(xol::SourceExtension(u"/a/b.dir/noext"), "");
    EXPECT_EQ(xol::SourceExtension(u"C:\\x\\y.png"), "png");
    EXPECT_EQ(xol::SourceExtension(u"trailing."), "");
}

// Checks the fixed leading bytes and the platform name, matching the ua expected in the start
// test.
TEST(UserAgent, KeepsItsFormWithTheRealPlatform) {
    EXPECT_EQ(xol::kUserAgent.substr(0, 4), "XOL\x95");
    EXPECT_NE(xol::kUserAgent.find("Linux"), std::string_view::npos);
}

} // namespace
