/*
 * Runs library export and import, and reports their outcomes to an optional ExchangeHost, always
 * through the host's Post. Export checks the request, shows the progress bar and hands ExportBody
 * to the JobRunner; ExportNow calls ExportBody on the caller's thread. ExportBody collects row
 * ids, appends each group, folder and template record to an ExportFileWriter, then finishes the
 * file. done_ and total_ are atomics read by the progress page. The host pointer sits behind
 * hostMutex_, so SetHost may replace it while a job runs.
 */
#include "library/exchange_job.h"

#include "core/constants.h"
#include "core/logger.h"
#include "core/text.h"
#include "library/exchange_queries.h"
#include "library/export_file.h"
#include "library/library_database.h"
#include "library/library_queries.h"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>

namespace xol {
namespace {

// localtime_r fills the caller's tm rather than a shared buffer. strftime returns 0 when the text
// does not fit in 64 bytes, which yields an empty string.
std::string LocalTime(const char* format) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    const std::size_t n = std::strftime(text, sizeof text, format, &local);
    return std::string(text, n);
}

UserMessage NoDataMessage() { return {MessageSeverity::Error, "error", "noDataHaveBeenFound", {}}; }

// A file that could not be written: a full disk is named as such, anything else is the error toast.
UserMessage FileFailureMessage(int error) {
    // ENOSPC (no space left) and EDQUOT (quota exceeded) both get the disk-full message.
    if (error == ENOSPC || error == EDQUOT) return {MessageSeverity::Error, "anErrorOccurred", "diskFull", {}};
    return ErrorMessage();
}

} // namespace

// The time uses '-' between hours, minutes and seconds, so the suggested name holds no ':'.
std::u16string SuggestedExportFileName() {
    return std::u16string(kProductName) + u" " + FromUtf8(LocalTime("%Y-%m-%d %H-%M-%S")) + u"." +
           std::u16string(kExportBaseName);
}

ExchangeJob::ExchangeJob(std::shared_ptr<LibraryDatabase> db, std::shared_ptr<ExchangeHost> host, JobRunner* jobs)
    : db_(std::move(db)), jobs_(jobs), host_(std::move(host)) {}

void ExchangeJob::SetHost(std::shared_ptr<ExchangeHost> host) {
    std::lock_guard lock(hostMutex_);
    host_ = std::move(host);
}

std::shared_ptr<ExchangeHost> ExchangeJob::Host() {
    std::lock_guard lock(hostMutex_);
    return host_;
}

void ExchangeJob::Tell(const std::vector<UserMessage>& messages, bool removeProgress) {
    // The host is read under the lock once. The posted task keeps its own shared_ptr, so the host
    // outlives a SetHost that replaces it before the task runs.
    const auto host = Host();
    if (!host) return;
    host->Post([host, messages, removeProgress] {
        for (const auto& message : messages) host->Report(message);
        if (removeProgress) host->RemoveProgressBar();
    });
}

void ExchangeJob::PostProgress() {
    auto host = Host();
    if (!host) return;
    // Only a weak pointer to the job is captured, so a queued update never keeps the job alive,
    // and an update for a destroyed job does nothing. try_to_lock skips an update while the lock
    // handed out by ProgressLock is held, instead of blocking the UI thread.
    host->Post([self = weak_from_this(), host] {
        const auto job = self.lock();
        if (!job) return;
        std::unique_lock lock(job->progressLock_, std::try_to_lock);
        if (lock.owns_lock()) host->Progress(job->done_.load(), job->total_.load());
    });
}

bool ExchangeJob::Export(const std::u16string& target, const std::vector<std::string>& groupIds, bool all) {
    // A missing job runner also refuses the request. The bar has not been shown yet, so Tell is
    // not asked to remove it.
    if ((!all && groupIds.empty()) || !db_ || jobs_ == nullptr) {
        Tell({ErrorMessage()}, false);
        return false;
    }
    if (auto host = Host()) host->ShowProgressBar();
    done_.store(0);
    total_.store(0);
    // The lambda holds a shared_ptr to the job, so ExchangeJob must be owned by a shared_ptr for
    // shared_from_this to work. The job then lives until the body returns. The report itself is
    // dropped because the host already gets it through Tell.
    jobs_->Run([self = shared_from_this(), target, groupIds, all](const CancelFlag&) {
        (void)self->ExportBody(target, groupIds, all);
    });
    return true;
}

ExportReport ExchangeJob::ExportNow(const std::u16string& target, const std::vector<std::string>& groupIds, bool all) {
    if ((!all && groupIds.empty()) || !db_) {
        Tell({ErrorMessage()}, false);
        return {ExportResult::Failed, ErrorMessage(), {}, 0, {}};
    }
    done_.store(0);
    total_.store(0);
    return ExportBody(target, groupIds, all);
}

ExportReport ExchangeJob::ExportBody(const std::u16string& target, const std::vector<std::string>& groupIds, bool all) {
    // Every way out tells the host the outcome and removes the progress bar.
    const auto finish = [this](ExportReport report) {
        Tell({report.message}, true);
        return report;
    };
    try {
        ExportFileWriter file{std::filesystem::path(ToUtf8(target)), write_};
        // The file could not be written: the report names it and says why.
        const auto unwritten = [&] {
            WriteLog(LogLevel::Error, "ExchangeJob : " + file.ErrorText());
            return finish({ExportResult::Failed, FileFailureMessage(file.Error()), file.ErrorText(), done_.load(), {}});
        };
        if (!file.ok()) return unwritten();
        CollectedRows ids;
        DatabaseUse use(*db_); // one use for the whole export: the file is keyed once
        const bool collected = use.ok() && (all ? CollectAll(*db_, ids) : CollectGroups(*db_, groupIds, ids));
        total_.store(ids.size());
        // Zero ids after a successful collection means NothingToExport. A failed use.ok() or query
        // makes it Failed.
        if (ids.size() == 0) {
            return collected ? finish({ExportResult::NothingToExport, NoDataMessage(), {}, 0, {}})
                             : finish({ExportResult::Failed, ErrorMessage(), {}, 0, {}});
        }
        PostProgress();
        bool ok = true;
        std::array<std::uint64_t, 3> written{};
        // Counts each record under its kind's index (group 0, folder 1, template 2). done_ is
        // advanced before the update is posted, so the bar shows the new count.
        const auto append = [&](const auto& record, std::string_view tag, RecordKind kind) {
            if (!file.Append(record, tag)) return false;
            ++written[static_cast<std::size_t>(kind)];
            done_.fetch_add(1);
            PostProgress();
            return true;
        };
        for (const auto id : ids.groups)
            if (const auto row = ReadGroupRow(*db_, id)) ok = ok && append(*row, kGroupTag, RecordKind::Group);
        for (const auto id : ids.folders)
            if (const auto row = ReadFolderRow(*db_, id)) ok = ok && append(*row, kFolderTag, RecordKind::Folder);
        for (const auto id : ids.images)
            if (const auto row = ReadImageRow(*db_, id)) ok = ok && append(*row, kImageTag, RecordKind::Template);
        ok = ok && file.Finish(LocalTime("%Y-%m-%d %H:%M:%S"));
        if (!file.ok()) return unwritten();
        // Comparing done_ with total_ catches rows that were skipped. For example, 10 ids with one
        // vanished row give 9 of 10, which is reported as Failed.
        const bool complete = ok && done_.load() == total_.load();
        if (!complete) return finish({ExportResult::Failed, ErrorMessage(), {}, done_.load(), {}});
        // the toast names the file written
        const std::u16string fileName = FromUtf8(std::filesystem::path(ToUtf8(target)).filename().string());
        return finish({ExportResult::Written, {MessageSeverity::Success, "success", "exportedTo", fileName}, {}, done_.load(), written});
    } catch (...) {
        WriteLog(LogLevel::Error, std::string_view("ExchangeJob : export stopped by an exception"));
        return finish({ExportResult::Failed, ErrorMessage(), {}, 0, {}});
    }
}

ImportReport ExchangeJob::Import(const std::u16string& path) {
    // Without a database the report stays default-constructed and gets the error message added.
    // The messages are told without removing a bar, since Import shows none.
    ImportReport report = db_ ? ImportExportFile(*db_, path) : ImportReport{};
    if (!db_) report.messages.push_back(ErrorMessage());
    Tell(report.messages, false);
    // Only an import that changed the library makes views reload, and that is posted after the
    // messages.
    if (report.result == ImportResult::Imported)
        if (const auto host = Host()) host->Post([host] { host->LibraryChanged(); });
    return report;
}

} // namespace xol
