// The update check: one GET on "{base}api/get-last-version", a strict check of the reply and the
// comparison of the published version with the running one. CheckForUpdate blocks and answers
// the outcome; StartUpdateCheck runs it as a background job and hands the outcome back.
#pragma once

#include "core/constants.h"
#include "core/job_runner.h"
#include "core/user_message.h"
#include "services/service_config.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace xol {

enum class UpdateOutcome {
    Unreachable,   // no HTTP reply: warning "unableConnectServer"
    Failed,        // bad status, content type, body or "status": error "anErrorOccurred"
    NewerVersion,  // information "aNewVersionIsAvailable" + version
    UpToDate,      // neutral "theCurrentVersionIsUpToDate" + version
};

struct UpdateCheckResult {
    UpdateOutcome outcome = UpdateOutcome::Failed;
    std::string publishedVersion;
    std::string detail; // why it failed, for the developer (never shown)
};

// −1, 0 or +1: the first three dot-separated parts, each read as a decimal number and kept in
// 8 bits (300 counts as 44). A missing part counts as 0.
[[nodiscard]] int CompareVersions(std::string_view published, std::string_view running);

[[nodiscard]] UpdateCheckResult CheckForUpdate(const ServiceConfig& config,
                                               std::string_view runningVersion = kProgramVersion);
// What the user is told of an outcome.
[[nodiscard]] UserMessage UpdateOutcomeMessage(const UpdateCheckResult& result);
// The menu command: checks as a background job; `done` runs through the runner's poster.
std::shared_ptr<CancelFlag> StartUpdateCheck(JobRunner& jobs, ServiceConfig config,
                                             std::function<void(const UpdateCheckResult&)> done);

} // namespace xol
