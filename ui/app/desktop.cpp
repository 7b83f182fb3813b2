#include "ui/app/desktop.h"

#include "core/logger.h"
#include "core/monitors.h"
#include "generation/generation_job.h"
#include "library/exchange_job.h"
#include "library/library_database.h"
#include "library/settings_store.h"
#include "ui/app/job_binding.h"
#include "ui/app/service_binding.h"
#include "ui/app/view_services.h"
#include "ui/shell/main_window.h"
#include "ui/views/main_view.h"

#include <QScreen>

namespace xol::ui {
namespace {

// The screens as the statistics client reports them.
std::vector<xol::MonitorRect> ScreenMonitors() {
    std::vector<xol::MonitorRect> monitors;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        monitors.push_back(xol::MakeMonitorRect(g.x(), g.y(), g.width(), g.height()));
    }
    return monitors;
}

std::unique_ptr<xol::AppContext> StartContext(const std::shared_ptr<QtUiPlatform>& platform, bool statistics) {
    xol::StartOptions options;
    options.style = "S0";
    options.rememberLanguage = true;
    options.statistics = statistics;
    options.monitors = ScreenMonitors();
    options.poster = [platform](std::function<void()> task) { platform->Post(std::move(task)); };
    xol::StartResult started = xol::StartApplication(options);
    if (!started.context && started.libraryFailed) {
        // The program still opens: library operations then fail softly with their error toast.
        xol::WriteLog(xol::LogLevel::Error, started.error);
        options.openLibrary = false;
        started = xol::StartApplication(options);
        if (started.context)
            started.context->database = std::make_shared<xol::LibraryDatabase>(
                started.context->paths.databasePath, xol::LibraryPassphrase(started.context->settingsStore.get()));
    }
    if (!started.context) xol::WriteLog(xol::LogLevel::Error, started.error);
    return std::move(started.context);
}

} // namespace

Desktop::Desktop(QApplication& app, DesktopOptions options) : platform_(std::make_shared<QtUiPlatform>()) {
    context_ = StartContext(platform_, options.statistics);
    if (context_) {
        generation_ = std::make_shared<xol::GenerationJob>(*context_->jobs);
        if (context_->database) exchange_ = std::make_shared<xol::ExchangeJob>(context_->database, nullptr, context_->jobs.get());
    }

    look_.Apply(app, ThemeKind::Dark);
    window_ = std::make_unique<MainWindow>(*platform_, look_, context_ ? ProgramBindings(*context_, generation_, exchange_)
                                                                : SessionBindings());
    platform_->SetPickerOwner(window_.get());
    // the jobs show their progress and toasts in the window (the main view adds its sources)
    if (generation_) generation_->Bind(ShellGenerationBindings(*context_, window_.get()));
    if (exchange_) exchange_->SetHost(ShellExchangeHost(platform_, window_.get()));
    if (options.mainView && context_) view_ = InstallMainView(*window_, platform_, *context_, generation_, exchange_);
}

Desktop::~Desktop() {
    // the window goes before the platform its timers and posts run on
    window_.reset();
    // what the window kept last (its ticks, its place) is written now, not after a delay that
    // the end of the program would cut short
    if (context_ && context_->settingsStore) (void)context_->settingsStore->save();
    exchange_.reset();
    generation_.reset(); // waits for its queued outputs
    context_.reset();    // ends the background jobs, then joins the pool
}

} // namespace xol::ui
