/*
 * Connects the export and import job to the desktop shell. A window-backed host turns the job's
 * callbacks into UI-thread posts, a progress modal and toasts. The bound shell commands reach the
 * job through the service table, so until CreateExchangeJob has made it, each command does
 * nothing.
 */
#include "ui/exchange_binding.h"

#include "core/service_table.h"
#include "library/exchange_host.h"
#include "library/exchange_job.h"
#include "services/app_context.h"
#include "ui/main_window.h"
#include "ui/modal_pages.h"
#include "ui/overlay_modal.h"
#include "ui/ui_platform.h"

namespace XOL_DUDI {

namespace {
class WindowExchangeHost final : public xol::ExchangeHost {
public:
    void Post(std::function<void()> task) override { Platform().Post(std::move(task)); }
    void ShowProgressBar() override {
        if (auto* w = MainWindow::Instance()) w->OpenModal("progressBar_");
    }
    void Progress(std::uint64_t done, std::uint64_t total) override {
        auto* w = MainWindow::Instance();
        // A zero total returns early, so the fraction never divides by zero; 30 done of 120 passes
        // 0.25 to the bar.
        if (!w || total == 0) return;
        if (auto* page = dynamic_cast<progressBar_*>(w->Modal()->CurrentPage()))
            page->Bar()->PerCent(static_cast<double>(done) / static_cast<double>(total));
    }
    void RemoveProgressBar() override {
        // Closes only when the progress page is still the open modal, so a page opened meanwhile
        // stays.
        if (auto* w = MainWindow::Instance())
            if (w->Modal()->CurrentName() == "progressBar_") w->CloseModal();
    }
    void Report(const xol::UserMessage& message) override { xol::ShowMessage(xol::CurrentToastSink().get(), message); }
};

// Function-local static holding the reload callback that SetAfterImport replaces and importFile
// runs.
std::function<void()>& AfterImport() {
    static std::function<void()> reload;
    return reload;
}
} // namespace

void CreateExchangeJob(xol::AppContext& context) {
    auto& table = xol::Services();
    // Creates the job once, and only when a database exists; later calls keep the first job.
    if (!table.exchange && context.database)
        table.exchange = std::make_shared<xol::ExchangeJob>(context.database, std::make_shared<WindowExchangeHost>(),
                                                           context.jobs.get());
}

void SetAfterImport(std::function<void()> reload) { AfterImport() = std::move(reload); }

void BindExchange(ShellServices& s) {
    s.exchangeAvailable = [] { return xol::Services().exchange != nullptr; };
    s.exportAll = [](const std::u16string& file) {
        if (const auto job = xol::Services().exchange) (void)job->Export(file, {}, true);
    };
    s.exportSelection = [](const std::vector<std::string>& ids, const std::u16string& file) {
        if (const auto job = xol::Services().exchange) (void)job->Export(file, ids, false);
    };
    s.importFile = [](const std::u16string& file) {
        const auto job = xol::Services().exchange;
        if (!job) return;
        const auto report = job->Import(file);
        // The reload runs only for an Imported result, and only when a callback was set.
        if (report.result == xol::ImportResult::Imported && AfterImport()) AfterImport()();
    };
}

} // namespace XOL_DUDI
