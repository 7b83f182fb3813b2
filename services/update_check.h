// The update check: one GET on "{base}api/get-last-version", a strict check of the reply and the
// comparison of the published version with the running one. CheckForUpdate blocks and answers
// the outcome; StartUpdateCheck runs it on a detached thread and shows the outcome as a toast.
#pragma once

#include "core/constants.h"
#include "services/service_config.h"

#include <string>
#include <string_view>

namespace xol {

enum class UpdateOutcome {
    Unreachable,   // no HTTP reply: warning toast "unableConnectServer"
    Failed,        // bad status, content type, body or "status": error toast "anErrorOccurred"
    NewerVersion,  // information toast "aNewVersionIsAvailable" + version
    UpToDate,      // neutral toast "theCurrentVersionIsUpToDate" + version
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
// Shows the outcome through the registered toast host (nothing when none is registered).
void ShowUpdateOutcome(const UpdateCheckResult& result);
// The menu command: resolves the configuration now, checks on a detached thread.
void StartUpdateCheck();

} // namespace xol
