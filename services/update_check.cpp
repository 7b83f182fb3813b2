/*
 * Fetches the published version from the web service, checks the reply step by step and compares
 * it with the running version. CheckForUpdate stops at the first failing check with a Failed
 * result whose detail names that check, or with Unreachable when no HTTP reply arrived. Only a
 * reply that passes every check yields NewerVersion or UpToDate. UpdateOutcomeMessage turns an
 * outcome into what the user is told, and StartUpdateCheck runs the blocking check as a background
 * job.
 */
#include "services/update_check.h"

#include "core/text.h"
#include "core/user_message.h"
#include "services/http_client.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace xol {
namespace {

// Always returns at least one part: "1.2" gives "1","2", "" gives one empty part, and "1..2" keeps
// the empty middle part.
std::vector<std::string> SplitDots(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const auto dot = text.find('.', start);
        parts.emplace_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts;
}

std::array<std::uint8_t, 3> VersionParts(std::string_view text) {
    const auto parts = SplitDots(text);
    std::array<std::uint8_t, 3> numbers{};
    for (std::size_t i = 0; i < numbers.size() && i < parts.size(); ++i)
        numbers[i] = static_cast<std::uint8_t>(std::strtoll(parts[i].c_str(), nullptr, 10));
    return numbers;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

UpdateCheckResult Failure(std::string detail) { return {UpdateOutcome::Failed, {}, std::move(detail)}; }

} // namespace

int CompareVersions(std::string_view published, std::string_view running) {
    const auto a = VersionParts(published);
    const auto b = VersionParts(running);
    // The first differing part decides: "1.10.0" against "1.9.5" meets 10 > 9 at the second part
    // and answers 1.
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] > b[i]) return 1;
        if (a[i] < b[i]) return -1;
    }
    return 0;
}

UpdateCheckResult CheckForUpdate(const ServiceConfig& config, std::string_view runningVersion) {
    HttpRequest request;
    request.url = config.webServiceBase + "api/get-last-version";
    request.caBundle = config.caBundle;
    const HttpResponse response = HttpGet(request);
    if (!response.transportOk) return {UpdateOutcome::Unreachable, {}, response.transportError};

    // Only 200 and 404 get past here, and either one must still carry a JSON content type and a
    // valid body.
    if (response.status != 200 && response.status != 404)
        return Failure("Invalid status code: " + std::to_string(response.status));
    const auto contentType = response.Header("content-type");
    // Lowercasing lets Application/JSON match, and find also accepts a type followed by parameters
    // such as a charset.
    if (!contentType || Lower(*contentType).find("application/json") == std::string::npos)
        return Failure("Content-Type is not JSON");
    if (response.bodyTooLarge) return Failure("Invalid json data");

    const auto json = nlohmann::json::parse(response.body, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("status") || !json.contains("version") ||
        !json["status"].is_string() || !json["version"].is_string())
        return Failure("Invalid json data");
    if (json["status"].get<std::string>() != "success") return Failure("Status is not success");

    std::string version = json["version"].get<std::string>();
    // A published version needs its three parts; anything shorter is a malformed reply.
    if (SplitDots(version).size() < 3) return Failure("Invalid version: " + version);
    // Only a strictly greater published version counts as newer; an equal or older one is
    // UpToDate.
    const auto outcome = CompareVersions(version, runningVersion) > 0 ? UpdateOutcome::NewerVersion : UpdateOutcome::UpToDate;
    return {outcome, std::move(version), {}};
}

UserMessage UpdateOutcomeMessage(const UpdateCheckResult& result) {
    switch (result.outcome) {
    case UpdateOutcome::Unreachable: return {MessageSeverity::Warning, "", "unableConnectServer", {}};
    case UpdateOutcome::Failed: break;
    case UpdateOutcome::NewerVersion:
        return {MessageSeverity::Information, "aNewVersionIsAvailable", "", FromUtf8(result.publishedVersion)};
    case UpdateOutcome::UpToDate:
        return {MessageSeverity::Neutral, "theCurrentVersionIsUpToDate", "", FromUtf8(result.publishedVersion)};
    }
    return ErrorMessage();
}

std::shared_ptr<CancelFlag> StartUpdateCheck(JobRunner& jobs, ServiceConfig config,
                                             std::function<void(const UpdateCheckResult&)> done) {
    // The job writes the shared result and the completion reads it, so both lambdas hold it. The
    // catch turns any throw from the check into a Failed result instead of letting it escape the
    // job.
    auto result = std::make_shared<UpdateCheckResult>();
    return jobs.Run(
        [config = std::move(config), result](const CancelFlag&) {
            try {
                *result = CheckForUpdate(config);
            } catch (...) {
                *result = {UpdateOutcome::Failed, {}, "unexpected failure"};
            }
        },
        [result, done = std::move(done)] {
            if (done) done(*result);
        });
}

} // namespace xol
