/*
 * When the build has the save/load module, this creates the export and import job over the library
 * database in the global service table and binds the shell's export and import commands to it;
 * otherwise both functions are empty. The job reports back through a host that posts work to the
 * UI platform and drives the progress page of MainWindow::Instance(). That window is looked up on
 * every call, so calls made while no window exists are skipped. CreateExchangeJob must run after
 * the database exists, or it leaves the slot empty.
 */
#include "ui/app/exchange_binding.h"

#if __has_include("library/save_load.h")
#include "core/service_table.h"
#include "library/exchange_host.h"
#include "library/save_load.h"
#include "ui/shell/main_window.h"
#include "ui/modal/own_pages.h"
#include "ui/modal/modal_host.h"
#include "ui/platform/ui_platform.h"

namespace xol::ui {

namespace {
class WindowExchangeHost final : public xol::ExchangeHost {
public:
    void Post(std::function<void()> task) override { Platform().Post(std::move(task)); }
    void ShowProgressBar() override {
        if (auto* w = MainWindow::Instance()) w->OpenModal("progressBar_");
    }
    void Progress(std::uint64_t done, std::uint64_t total) override {
        auto* w = MainWindow::Instance();
        // A total of zero is ignored so the division below is defined; for example, done 30 of
        // total 120 sets the bar to 0.25.
        if (!w || total == 0) return;
        if (auto* page = dynamic_cast<ProgressPage*>(w->Modal()->CurrentPage()))
            page->Bar()->PerCent(static_cast<double>(done) / static_cast<double>(total));
    }
    void RemoveProgressBar() override {
        // Closes only while the progress page is the shown modal, so a different modal opened
        // meanwhile stays open.
        if (auto* w = MainWindow::Instance())
            if (w->Modal()->CurrentName() == "progressBar_") w->CloseModal();
    }
};
} // namespace

void CreateExchangeJob() {
    auto& table = xol::Services();
    // Creates the job at most once; without a database nothing is made, and exchangeAvailable then
    // answers false.
    if (!table.exchange && table.database)
        table.exchange = std::make_shared<saveLoad>(table.database, std::make_shared<WindowExchangeHost>());
}

void BindExchange(ShellServices& s) {
    // Each command reads the table when it runs, so it also sees a job created after binding; the
    // results of Export and Import are discarded.
    s.exchangeAvailable = [] { return xol::Services().exchange != nullptr; };
    s.exportAll = [](const std::u16string& file) {
        if (const auto job = xol::Services().exchange) (void)job->Export(file, {}, true);
    };
    s.exportSelection = [](const std::vector<std::string>& ids, const std::u16string& file) {
        if (const auto job = xol::Services().exchange) (void)job->Export(file, ids, false);
    };
    s.importFile = [](const std::u16string& file) {
        if (const auto job = xol::Services().exchange) (void)job->Import(file);
    };
}

} // namespace xol::ui

#else

namespace xol::ui {
// Empty versions let callers use the same code in a build without the module.
void CreateExchangeJob() {}
void BindExchange(ShellServices&) {}
} // namespace xol::ui

#endif
