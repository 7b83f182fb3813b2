// The anonymous usage statistics client: a tracker speaking the Matomo tracking HTTP API, the
// installation identifier, the start event, the report of earlier generations and the
// failed-generation event. Requests that are not waited for run as background jobs; failures
// stay silent. The application context owns the program's client; tests build their own.
#pragma once

#include "services/http_client.h"
#include "services/service_config.h"
#include "services/settings_access.h"

#include "core/job_runner.h"
#include "core/monitors.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xol {

struct TrackerEvent {
    std::optional<std::string> category; // e_c
    std::optional<std::string> action;   // e_a
    std::optional<std::string> name;     // e_n
    std::optional<std::int32_t> integerValue;
    std::optional<float> floatValue;     // wins over integerValue
};

class Tracker {
public:
    std::optional<std::string> url, idsite, rec, res, _id, apiv, lang, ua;
    std::map<std::uint16_t, std::string> dimensions;
    std::string caBundle;

    // Throws std::invalid_argument: "URL is not set", "URL is empty", "Invalid URL format",
    // "ID Site is not set", "ID Site is empty", "Rec is empty". Sets rec to "1" when absent.
    void Validate();
    // The query of one event, in the fixed order; the first call of the tracker adds new_visit=1.
    [[nodiscard]] QueryParameters BuildParameters(const TrackerEvent& event);
    // Validates (errors are swallowed), builds and sends; an event without a category or an
    // action is not sent. wait: send on the calling thread; else as a job of the runner given
    // to SetJobRunner (on the calling thread when there is none).
    void TrackEvent(const TrackerEvent& event, bool wait);
    [[nodiscard]] bool IsNewVisit() const { return newVisit_.load(); }
    void SetJobRunner(JobRunner* jobs) { jobs_ = jobs; }

private:
    std::atomic<bool> newVisit_{true};
    JobRunner* jobs_ = nullptr;
};

// Float values as "{}" formats them (shortest text that reads back the same).
[[nodiscard]] std::string FormatEventValue(float value);

class Statistics {
public:
    // settings may be null (no store: a fresh identifier each run, statistics stay off); jobs
    // (may be null: every request on the calling thread) must outlive the client's requests.
    Statistics(std::shared_ptr<SettingsAccess> settings, ServiceConfig config, JobRunner* jobs = nullptr);

    // The 16-character identifier: read from "softwareId", replaced when missing or malformed.
    const std::string& EstablishInstallationId();
    // Configures the tracker and sends "Runtime"/"Start" (not waited). Does nothing when the
    // identifier is not 16 characters or statistics are switched off.
    void Start(const std::vector<MonitorRect>& monitors);
    [[nodiscard]] bool Started() const { return started_.load(); }
    [[nodiscard]] const std::string& InstallationId() const { return installationId_; }

    // The report of earlier generations ("Runtime"/"Stop", "{succeeded} / {started}", waited),
    // then both counters erased. Blocking: run it on its own thread.
    void ReportEarlierGenerations();
    // "Runtime"/"Error" with the name "{ext} - {w} × {h} - {source extension}" (the sign is the
    // byte 0xD7); the source is named by its extension only. Not waited.
    void TrackFailedGeneration(std::string_view outputExtension, std::uint16_t width, std::uint16_t height,
                               std::u16string_view sourcePath);
    // The same event with a name already built by the generation job (it names no path).
    void TrackFailedGeneration(const std::string& eventName);
    // Sends an event when statistics have started.
    void Track(const TrackerEvent& event, bool wait);

    [[nodiscard]] Tracker& tracker() { return tracker_; }

private:
    std::shared_ptr<SettingsAccess> settings_;
    ServiceConfig config_;
    Tracker tracker_;
    std::string installationId_;
    std::atomic<bool> started_{false};
};

// The extension of a source file ("png" for "/a/b.PNG" → "png"), lower case; empty when none.
[[nodiscard]] std::string SourceExtension(std::u16string_view path);


} // namespace xol
