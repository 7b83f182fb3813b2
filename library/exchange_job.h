// The export and import job (.xolDudi files). Export runs as a background job and reports
// through the ExchangeHost (progress, the outcome, progress removal, all posted to the UI
// thread); ExportNow runs the same work on the calling thread (command line, tests). Import
// runs on the calling thread (library/library_import.h) and returns its report.
#pragma once

#include "core/atomic_file.h"
#include "core/job_runner.h"
#include "core/user_message.h"
#include "library/exchange_host.h"
#include "library/library_import.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace xol {

class LibraryDatabase;

enum class ExportResult : std::uint8_t { Written, NothingToExport, Failed };

struct ExportReport {
    ExportResult result = ExportResult::Failed;
    UserMessage message;
    std::string detail;        // why the file could not be written, naming it (English; empty otherwise)
    std::uint64_t records = 0; // records written
    std::array<std::uint64_t, 3> written{}; // records written by RecordKind (group, folder, template)
};

// A suggested file name: the product name, a space and the local time "%Y-%m-%d %H-%M-%S", with ".xolDudi".
[[nodiscard]] std::u16string SuggestedExportFileName();

class ExchangeJob : public std::enable_shared_from_this<ExchangeJob> {
public:
    // `jobs` runs the background export (may be null when only ExportNow and Import are used).
    ExchangeJob(std::shared_ptr<LibraryDatabase> db, std::shared_ptr<ExchangeHost> host = nullptr, JobRunner* jobs = nullptr);

    void SetHost(std::shared_ptr<ExchangeHost> host);
    // How an export's bytes reach the disk: ::write unless tests give a failing writer.
    void SetWriteCall(WriteCall write) { write_ = std::move(write); }

    // Checks the request, shows the progress bar and starts the export as a background job;
    // returns at once (false when the request was refused: the host is told why).
    bool Export(const std::u16string& target, const std::vector<std::string>& groupIds, bool all);
    // The export on the calling thread; the host (when there is one) gets the outcome too.
    ExportReport ExportNow(const std::u16string& target, const std::vector<std::string>& groupIds, bool all);
    // Reads the file and merges it into the library; the host (when there is one) gets the messages.
    ImportReport Import(const std::u16string& path);

    // Progress of the running export (the progress page reads it).
    [[nodiscard]] std::uint64_t Done() const { return done_.load(); }
    [[nodiscard]] std::uint64_t Total() const { return total_.load(); }
    [[nodiscard]] std::mutex& ProgressLock() { return progressLock_; }

private:
    ExportReport ExportBody(const std::u16string& target, const std::vector<std::string>& groupIds, bool all);
    void PostProgress();
    void Tell(const std::vector<UserMessage>& messages, bool removeProgress);
    [[nodiscard]] std::shared_ptr<ExchangeHost> Host();

    std::shared_ptr<LibraryDatabase> db_;
    JobRunner* jobs_;
    std::mutex hostMutex_;
    std::shared_ptr<ExchangeHost> host_;
    std::mutex progressLock_;
    std::atomic<std::uint64_t> done_{0};
    std::atomic<std::uint64_t> total_{0};
    WriteCall write_;
};

} // namespace xol
