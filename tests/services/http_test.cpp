// The request profile and the update check against a real HTTPS server on loopback, with a
// test CA made at test time: accepted and rejected replies, transport failures, the time
// limit, redirects and the message of each outcome.
#include "core/user_message.h"
#include "services/http_client.h"
#include "services/update_check.h"

#include "test_server.h"

#include "test_names.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>

namespace {

using xol::UpdateOutcome;

// One loopback HTTPS server is shared by every test of the fixture. It is made once in
// SetUpTestSuite and deleted in TearDownTestSuite, and SetUp stops a test early if the server is
// not running.
class UpdateCheckTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new xol::test::HttpsTestServer(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(server->Running()); }

    // Points the web base at the server's per-case path, so each case name selects one prepared
    // reply, and trusts the test CA through caBundle.
    static xol::ServiceConfig Config(const std::string& caseName) {
        xol::ServiceConfig config;
        config.webServiceBase = server->BaseUrl() + "case/" + caseName + "/";
        config.caBundle = server->CaBundle();
        return config;
    }

    static xol::test::HttpsTestServer* server;
};
xol::test::HttpsTestServer* UpdateCheckTest::server = nullptr;

struct ReplyCase {
    const char* caseName;
    UpdateOutcome outcome;
    const char* version;
};

// One table over one server: every reply the check must accept or reject.
const ReplyCase kReplies[] = {
    {"v-1.1.0", UpdateOutcome::NewerVersion, "1.1.0"},
    {"nf-1.1.0", UpdateOutcome::NewerVersion, "1.1.0"}, // 404 is accepted like 200
    {"v-1.0.1", UpdateOutcome::UpToDate, "1.0.1"},
    {"v-1.0.0", UpdateOutcome::UpToDate, "1.0.0"},
    {"v-2.0.7", UpdateOutcome::NewerVersion, "2.0.7"},
    {"v-1.0.257", UpdateOutcome::UpToDate, "1.0.257"}, // 257 wraps to 1
    {"v-2.0", UpdateOutcome::Failed, ""},              // fewer than three parts
    {"v-7", UpdateOutcome::Failed, ""},
    {"caps", UpdateOutcome::NewerVersion, "1.1.0"}, // "Application/JSON; charset=utf-8"
    {"numver", UpdateOutcome::Failed, ""},          // "version" as a number
    {"fail", UpdateOutcome::Failed, ""},            // "status" other than "success"
    {"s500", UpdateOutcome::Failed, ""},
    {"text", UpdateOutcome::Failed, ""},
    {"noct", UpdateOutcome::Failed, ""},
    {"nojson", UpdateOutcome::Failed, ""},
    {"array", UpdateOutcome::Failed, ""},
    {"huge", UpdateOutcome::Failed, ""},
    {"redir-4", UpdateOutcome::NewerVersion, "1.1.0"}, // four redirects are followed
    {"redir-5", UpdateOutcome::Unreachable, ""},
    {"loop", UpdateOutcome::Unreachable, ""},
};

// Every reply is checked against running version 1.0.1. A higher published version is
// NewerVersion, an equal or lower one is UpToDate, and a malformed or rejected reply is Failed
// with no version. Transport problems, including a fifth redirect or a loop, are Unreachable.
TEST_F(UpdateCheckTest, AcceptedAndRejectedReplies) {
    for (const auto& reply : kReplies) {
        SCOPED_TRACE(reply.caseName);
        // Version parts are 8-bit, so 1.0.257 compares as 1.0.1 and counts as up to date. "v-2.0"
        // still fails, because the check demands three parts before it compares.
        const auto result = xol::CheckForUpdate(Config(reply.caseName), "1.0.1");
        EXPECT_EQ(result.outcome, reply.outcome) << result.detail;
        EXPECT_EQ(result.publishedVersion, reply.version);
    }
}

// A closed local port gives a transport failure, which is reported as Unreachable rather than
// Failed.
TEST_F(UpdateCheckTest, ConnectionRefusedIsUnreachable) {
    xol::ServiceConfig config;
    config.webServiceBase = "https://127.0.0.1:" + std::to_string(xol::test::ClosedPort()) + "/";
    EXPECT_EQ(xol::CheckForUpdate(config).outcome, UpdateOutcome::Unreachable);
}

TEST_F(UpdateCheckTest, NameResolutionFailureIsUnreachable) {
    xol::ServiceConfig config;
    // The .invalid top-level domain never resolves, so name lookup fails.
    config.webServiceBase = "https://no-such-host.invalid/";
    EXPECT_EQ(xol::CheckForUpdate(config).outcome, UpdateOutcome::Unreachable);
}

TEST_F(UpdateCheckTest, UnknownCertificateAuthorityIsRefused) {
    auto config = Config("v-1.1.0");
    // Without caBundle, verification fails, and that is reported as Unreachable like any transport
    // failure.
    config.caBundle.clear(); // the system store does not know the test CA
    const auto result = xol::CheckForUpdate(config);
    EXPECT_EQ(result.outcome, UpdateOutcome::Unreachable) << result.detail;
}

TEST_F(UpdateCheckTest, SlowServerHitsTheTotalLimit) {
    // The server answers after 8 s; with a limit of seconds (not minutes) the check gives up first.
    const auto result = xol::CheckForUpdate(Config("slow"));
    EXPECT_EQ(result.outcome, UpdateOutcome::Unreachable);
}

TEST_F(UpdateCheckTest, RequestProfileHeadersAndBody) {
    xol::HttpRequest request;
    request.url = server->BaseUrl() + "case/caps/api/get-last-version";
    request.caBundle = server->CaBundle();
    // Calls HttpGet directly, without the update check, to inspect the raw response.
    const auto response = xol::HttpGet(request);
    ASSERT_TRUE(response.transportOk) << response.transportError;
    EXPECT_EQ(response.status, 200);
    // Header lookup ignores the case of the name and returns the value exactly as sent.
    EXPECT_EQ(response.Header("CONTENT-TYPE"), std::optional<std::string>("Application/JSON; charset=utf-8"));
    EXPECT_NE(response.body.find("1.1.0"), std::string::npos);
}

// Keys and values are both percent-encoded, space becomes %20 rather than '+', and pairs are
// joined by '&'. A byte outside ASCII is written as its own escape.
TEST(QueryEncoding, PercentEncodesBothSides) {
    EXPECT_EQ(xol::EncodeQuery({{"a b", "x&y=z"}, {"ua", "XOL\x95" "DUDI"}, {"e_n", "1 / 2"}}),
              "a%20b=x%26y%3Dz&ua=XOL%95DUDI&e_n=1%20%2F%202");
}

struct VersionCase {
    const char* published;
    const char* running;
    int result;
};

class CompareVersions : public ::testing::TestWithParam<VersionCase> {};

// Compares published against running and returns -1, 0 or 1. 257 wraps to 1 and 300 to 44, so
// those pairs are equal. A missing part counts as zero: "2.0" beats 1.0.1, and "1" equals 1.0.0.
// An empty string gives -1, a fourth part is ignored, and non-numeric parts compare equal to
// 0.0.0.
TEST_P(CompareVersions, EightBitParts) {
    EXPECT_EQ(xol::CompareVersions(GetParam().published, GetParam().running), GetParam().result)
        << GetParam().published << " vs " << GetParam().running;
}

// CaseName builds a readable test name from the index and the published text.
INSTANTIATE_TEST_SUITE_P(
    Versions, CompareVersions,
    ::testing::Values(VersionCase{"1.0.1", "1.0.1", 0}, VersionCase{"1.0.0", "1.0.1", -1},
                      VersionCase{"1.1.0", "1.0.1", 1}, VersionCase{"2.0.0", "1.0.1", 1},
                      VersionCase{"1.0.257", "1.0.1", 0}, VersionCase{"300.0.0", "44.0.0", 0},
                      VersionCase{"2.0", "1.0.1", 1}, VersionCase{"", "1.0.1", -1}, VersionCase{"1", "1.0.0", 0},
                      VersionCase{"1.0.1.9", "1.0.1", 0}, VersionCase{"a.b.c", "0.0.0", 0}),
    [](const auto& info) { return xol::test::CaseName(info.index, info.param.published); });

// Records the messages handed back and lets a test wait for the first one.
class RecordingMessages final {
public:
    // Appends under the lock and wakes every waiter.
    void Add(const xol::UserMessage& message) {
        std::lock_guard lock(mutex);
        messages.push_back(message);
        changed.notify_all();
    }
    // Waits at most 20 s for the first message. On timeout it returns a default UserMessage, so
    // the test fails on its checks instead of hanging.
    xol::UserMessage WaitFirst() {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(20), [&] { return !messages.empty(); });
        return messages.empty() ? xol::UserMessage{} : messages.front();
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<xol::UserMessage> messages;
};

// What the user is told of each outcome (the desktop shows it as a toast of that severity).
struct MessageCase {
    xol::UpdateCheckResult result;
    xol::MessageSeverity severity;
    const char* title;
    const char* text;
    const char16_t* extra;
};

class OutcomeMessages : public ::testing::TestWithParam<MessageCase> {};

// Unreachable becomes a warning with only a text key, and Failed an error with only a title key.
// The two success outcomes carry the published version as extra text.
TEST_P(OutcomeMessages, SeverityKeysAndVersion) {
    const xol::UserMessage message = xol::UpdateOutcomeMessage(GetParam().result);
    EXPECT_EQ(message.severity, GetParam().severity);
    EXPECT_EQ(message.titleKey, GetParam().title);
    EXPECT_EQ(message.textKey, GetParam().text);
    EXPECT_EQ(message.extraText, GetParam().extra);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, OutcomeMessages,
    ::testing::Values(
        MessageCase{{UpdateOutcome::Unreachable, "", ""}, xol::MessageSeverity::Warning, "", "unableConnectServer", u""},
        MessageCase{{UpdateOutcome::Failed, "", ""}, xol::MessageSeverity::Error, "anErrorOccurred", "", u""},
        MessageCase{{UpdateOutcome::NewerVersion, "1.2.3", ""}, xol::MessageSeverity::Information,
                    "aNewVersionIsAvailable", "", u"1.2.3"},
        MessageCase{{UpdateOutcome::UpToDate, "1.0.1", ""}, xol::MessageSeverity::Neutral, "theCurrentVersionIsUpToDate",
                    "", u"1.0.1"}),
    [](const auto& info) { return xol::test::CaseName(info.index, info.param.title); });

// StartUpdateCheck queues the check on the job runner and returns at once. The callback comes from
// the job, so the sink is held by shared_ptr and guards its list with a mutex. The v-9.0.0 reply
// must come back as a newer version.
TEST_F(UpdateCheckTest, MenuCommandChecksAsAJobAndHandsTheOutcomeBack) {
    auto sink = std::make_shared<RecordingMessages>();
    xol::WorkerPool pool(1);
    xol::JobRunner jobs(pool, {});
    xol::ServiceConfig config;
    config.webServiceBase = server->BaseUrl() + "case/v-9.0.0/";
    config.caBundle = server->CaBundle();
    (void)xol::StartUpdateCheck(jobs, config, [sink](const xol::UpdateCheckResult& result) {
        sink->Add(xol::UpdateOutcomeMessage(result));
    }); // returns at once
    const auto message = sink->WaitFirst();
    EXPECT_EQ(message.severity, xol::MessageSeverity::Information);
    EXPECT_EQ(message.titleKey, "aNewVersionIsAvailable");
    EXPECT_EQ(message.extraText, u"9.0.0");
}

} // namespace
