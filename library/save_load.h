// The export and import job (.xolDudi files). Export runs on a detached worker thread and
// reports through the ExchangeHost (progress, toasts, progress bar removal, all posted to the
// UI thread); ExportNow runs the same work on the calling thread (command-line tool, tests).
// Import runs on the calling thread. One instance lives in the service table.
#pragma once

#include "library/exchange_host.h"
#include "library/export_format.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class LibraryDatabase;

namespace xol {
class LibraryModel;

enum class ExportResult : std::uint8_t { Written, NothingToExport, Failed };
enum class ImportResult : std::uint8_t { Imported, NothingFound, Identical, Failed };

// A suggested file name: the product name, a space and the local time "%Y-%m-%d %H-%M-%S", with ".xolDudi".
[[nodiscard]] std::u16string SuggestedExportFileName();
} // namespace xol

class saveLoad : public std::enable_shared_from_this<saveLoad> {
public:
    explicit saveLoad(std::shared_ptr<LibraryDatabase> db, std::shared_ptr<xol::ExchangeHost> host = nullptr);

    // Import writes through the model when one is attached, so the view shows the records at once.
    void SetLibraryModel(xol::LibraryModel* model) { model_ = model; }
    void SetHost(std::shared_ptr<xol::ExchangeHost> host);

    // Checks the request, shows the progress bar, resets the counters and starts the worker;
    // returns at once (false when the request was refused with the error toast).
    // The instance must be owned by a shared_ptr.
    bool Export(const std::u16string& target, const std::vector<std::string>& groupIds, bool all);
    // The export body on the calling thread: the file, the toasts, the progress bar removal.
    xol::ExportResult ExportNow(const std::u16string& target, const std::vector<std::string>& groupIds, bool all);
    // Reads the file and merges it into the library; true when it ran to the end.
    bool Import(const std::u16string& path);
    [[nodiscard]] xol::ImportResult LastImportResult() const { return lastImport_; }

    // Posts one progress step; a step that finds the progress lock taken is dropped.
    void UpdateProgressBar();
    [[nodiscard]] std::mutex& ProgressLock() { return progressLock_; }
    [[nodiscard]] std::uint64_t Done() const { return done.load(); }
    [[nodiscard]] std::uint64_t Total() const { return total.load(); }

    std::atomic<std::uint64_t> done{0};
    std::atomic<std::uint64_t> total{0};

private:
    xol::ExportResult ExportBody(const std::u16string& target, const std::vector<std::string>& groupIds, bool all);
    xol::ImportResult ImportBody(const std::u16string& path);
    void PostToUi(std::function<void()> task);
    [[nodiscard]] std::shared_ptr<xol::ExchangeHost> Host();

    std::shared_ptr<LibraryDatabase> db_;
    std::mutex hostMutex_;
    std::shared_ptr<xol::ExchangeHost> host_;
    xol::LibraryModel* model_ = nullptr;
    std::mutex progressLock_;
    xol::ImportResult lastImport_ = xol::ImportResult::Failed;
};
