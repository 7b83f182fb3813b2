/*
 * Sends usage events as HTTP GET requests. Statistics fills a Tracker once in Start, and later
 * calls to Track turn events into query parameters and send them through HttpGet, either on the
 * job runner or on the caller's thread. EstablishInstallationId must produce a 16-character
 * identifier before Start, or Start sends and enables nothing.
 */
#include "services/statistics.h"

#include "core/constants.h"
#include "core/random_id.h"
#include "core/text.h"
#include "services/settings_catalogue.h"

#include <boost/regex.hpp>

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <thread>

namespace xol {
namespace {

const boost::regex& UrlRule() {
    static const boost::regex rule(
        "^https?://[a-zA-Z0-9]([a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?(\\.[a-zA-Z0-9]([a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?)*(/.*)?$");
    return rule;
}

bool Missing(const std::optional<std::string>& text) { return !text || text->empty(); }

// Takes the request by value, so a queued job owns its own copy.
void SendQuietly(HttpRequest request) {
    try {
        request.maxBodyBytes = 64 * 1024; // the reply is ignored
        (void)HttpGet(request);
    } catch (...) {
        // statistics never disturb the program
    }
}

} // namespace

void Tracker::Validate() {
    // rec is filled first: a URL the pattern does not accept (one with a port, say) is still
    // sent, and without rec=1 the server would drop the request.
    if (!rec) rec = "1";
    // Checks run in order and the first failure throws, so a missing url hides any later problem.
    if (!url) throw std::invalid_argument("URL is not set");
    if (url->empty()) throw std::invalid_argument("URL is empty");
    if (!boost::regex_match(*url, UrlRule())) throw std::invalid_argument("Invalid URL format");
    if (!idsite) throw std::invalid_argument("ID Site is not set");
    if (idsite->empty()) throw std::invalid_argument("ID Site is empty");
    if (rec->empty()) throw std::invalid_argument("Rec is empty");
}

std::string FormatEventValue(float value) {
    char text[32];
    // to_chars writes the shortest text that reads back to the same float, so 0.5f gives "0.5"; on
    // failure "0" is sent.
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    if (error != std::errc{}) return "0";
    return std::string(text, end);
}

QueryParameters Tracker::BuildParameters(const TrackerEvent& event) {
    QueryParameters parameters;
    bool expected = true;
    // The atomic swap lets only the first request of this tracker carry new_visit=1, even when
    // requests are built on several threads.
    if (newVisit_.compare_exchange_strong(expected, false)) parameters.emplace_back("new_visit", "1");
    RandomGenerator random; // freshly seeded for every request
    parameters.emplace_back("rand", random.Alphanumeric(12));
    const auto add = [&](const char* key, const std::optional<std::string>& value) {
        if (value) parameters.emplace_back(key, *value);
    };
    add("idsite", idsite);
    add("rec", rec);
    add("_id", _id);
    add("lang", lang);
    add("ua", ua);
    add("res", res);
    add("apiv", apiv);
    for (const auto& [index, text] : dimensions) parameters.emplace_back("dimension" + std::to_string(index), text);
    // Category and action are always sent, empty when absent; the optional fields are sent only
    // when set.
    parameters.emplace_back("e_c", event.category.value_or(""));
    parameters.emplace_back("e_a", event.action.value_or(""));
    add("e_n", event.name);
    // A float value wins over an integer one; with neither set, no e_v is sent.
    if (event.floatValue) parameters.emplace_back("e_v", FormatEventValue(*event.floatValue));
    else if (event.integerValue) parameters.emplace_back("e_v", std::to_string(*event.integerValue));
    return parameters;
}

void Tracker::TrackEvent(const TrackerEvent& event, bool wait) {
    try {
        Validate();
    } catch (const std::invalid_argument&) {
        // a misconfigured tracker still tries; the request fails on its own
    }
    // Events with a missing or empty category or action are dropped, but only after Validate has
    // filled rec.
    if (Missing(event.category) || Missing(event.action)) return;
    HttpRequest request;
    request.url = url.value_or("");
    request.caBundle = caBundle;
    request.parameters = BuildParameters(event);
    // With wait, or with no job runner, the send blocks the caller. Otherwise the request moves
    // into a job that ignores its cancel flag.
    if (wait || jobs_ == nullptr) SendQuietly(std::move(request));
    else jobs_->Run([request = std::move(request)](const CancelFlag&) mutable { SendQuietly(std::move(request)); });
}

std::string SourceExtension(std::u16string_view path) {
    const auto slash = path.find_last_of(u"/\\");
    const auto name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of(u'.');
    // Only the last path segment counts: C:\pics.v2\photo.PNG gives "png", while "README" and
    // "name." give nothing, and ".bashrc" gives "bashrc".
    if (dot == std::u16string_view::npos || dot + 1 >= name.size()) return {};
    std::string extension = ToUtf8(name.substr(dot + 1));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return c < 0x80 ? static_cast<char>(std::tolower(c)) : static_cast<char>(c); });
    return extension;
}

Statistics::Statistics(std::shared_ptr<SettingsAccess> settings, ServiceConfig config, JobRunner* jobs)
    : settings_(std::move(settings)), config_(std::move(config)) {
    tracker_.SetJobRunner(jobs);
}

const std::string& Statistics::EstablishInstallationId() {
    RandomGenerator random;
    // Without settings, each run gets a new identifier that is not kept.
    if (!settings_) {
        installationId_ = random.Alphanumeric(settings::kSoftwareIdLength);
        return installationId_;
    }
    // A missing identifier is stored (and saved) with a fresh one.
    std::string id = settings_->GetString(settings::kSoftwareId.key, random.Alphanumeric(settings::kSoftwareIdLength), true);
    // A stored identifier of the wrong length is replaced, and it is saved only with a later save.
    if (id.size() != settings::kSoftwareIdLength) {
        // Malformed: replaced by a fresh one, which reaches the file with the next save.
        id = random.Alphanumeric(settings::kSoftwareIdLength);
        settings_->SetString(settings::kSoftwareId.key, id, false);
    }
    installationId_ = std::move(id);
    return installationId_;
}

void Statistics::Start(const std::vector<MonitorRect>& monitors) {
    // With a malformed identifier or statistics switched off, started_ stays false, so Track sends
    // nothing afterwards.
    if (installationId_.size() != settings::kSoftwareIdLength || !config_.statisticsEnabled) return;
    const std::u16string language =
        settings_ ? ReadLanguage(*settings_) : std::u16string(settings::kDefaultLanguage);
    tracker_.url = config_.analyticsUrl;
    tracker_.idsite = std::to_string(kAnalyticsSiteNumber);
    tracker_._id = installationId_;
    tracker_.lang = ToUtf8(language);
    tracker_.ua = std::string(kUserAgent);
    // res comes from the first monitor only; with no monitors it stays unset and is left out.
    if (!monitors.empty())
        tracker_.res = std::to_string(monitors.front().width) + "x" + std::to_string(monitors.front().height);
    tracker_.caBundle = config_.caBundle;
    started_ = true;
    tracker_.TrackEvent({"Runtime", "Start", std::nullopt, std::nullopt, std::nullopt}, false);
}

void Statistics::Track(const TrackerEvent& event, bool wait) {
    if (!started_) return;
    tracker_.TrackEvent(event, wait);
}

void Statistics::ReportEarlierGenerations() {
    if (!settings_) return;
    const auto counters = ReadGenerationCounters(*settings_);
    // With both counters at 0, nothing is sent and nothing is erased.
    if (counters.succeeded == 0 && counters.started == 0) return;
    // The Stop event names the counters as "succeeded / started", for example "3 / 5". It is sent
    // with wait, so it finishes before the counters are erased. With statistics off, the counters
    // are erased all the same.
    if (started_) {
        Track({"Runtime", "Stop", std::to_string(counters.succeeded) + " / " + std::to_string(counters.started),
               std::nullopt, std::nullopt},
              true);
    }
    EraseGenerationCounters(*settings_);
}

void Statistics::TrackFailedGeneration(std::string_view outputExtension, std::uint16_t width, std::uint16_t height,
                                       std::u16string_view sourcePath) {
    std::string name(outputExtension);
    // The event name joins the output extension, the width and height, and the source file's
    // extension with " - ".
    name += " - " + std::to_string(width) + " \xD7 " + std::to_string(height) + " - " + SourceExtension(sourcePath);
    Track({"Runtime", "Error", std::move(name), std::nullopt, std::nullopt}, false);
}

void Statistics::TrackFailedGeneration(const std::string& eventName) {
    Track({"Runtime", "Error", eventName, std::nullopt, std::nullopt}, false);
}

} // namespace xol
