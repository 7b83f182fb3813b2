/*
 * Supplies the desktop window's versions of the generation job's collaborators and bundles them in
 * ShellGenerationBindings. Steps are posted to the UI thread. The observer drives the window's
 * overlay and progress modal, failures go to the statistics service, and toasts are forwarded to
 * the sink that is current. Started and successful jobs are counted in the settings. Each adapter
 * looks up the window, context or settings when called and does nothing when that is absent.
 */
#include "ui/generation_binding.h"

#include "services/settings_access.h"
#include "services/statistics.h"
#include "core/service_table.h"
#include "services/app_context.h"
#include "ui/main_window.h"
#include "ui/program_services.h"
#include "ui/modal_pages.h"
#include "ui/overlay_modal.h"
#include "ui/ui_platform.h"

namespace XOL_DUDI {

namespace {
class PostingDispatcher final : public xol::UiDispatcher {
public:
    void Post(std::function<void()> step) override { Platform().Post(std::move(step)); }
};

// The window's side of a job: overlay, progress page, progress and end.
class WindowObserver final : public xol::GenerationObserver {
public:
    void ShowOverlay() override {
        if (auto* w = MainWindow::Instance()) w->ShowModalOverlay(true);
    }
    void HideOverlay() override {
        if (auto* w = MainWindow::Instance()) w->ShowModalOverlay(false);
    }
    void OpenProgress(std::uint16_t) override {
        if (auto* w = MainWindow::Instance()) w->OpenModal("progressBar_");
    }
    void Progress(std::uint16_t done, std::uint16_t total) override {
        auto* w = MainWindow::Instance();
        // Returning on a zero total avoids dividing by zero; otherwise 3 done of 4 passes 0.75 to
        // the bar.
        if (!w || total == 0) return;
        if (auto* page = dynamic_cast<progressBar_*>(w->Modal()->CurrentPage()))
            page->Bar()->PerCent(static_cast<double>(done) / total);
    }
    void CloseProgress() override {
        if (auto* w = MainWindow::Instance())
            if (w->Modal()->CurrentName() == "progressBar_") w->CloseModal();
    }
};

class StatisticsTracker final : public xol::GenerationTracker {
public:
    void GenerationFailed(std::string_view outputExtension, std::uint16_t width, std::uint16_t height,
                          std::u16string_view sourcePath) override {
        if (const auto* context = ProgramContext(); context && context->statistics)
            context->statistics->TrackFailedGeneration(outputExtension, width, height, sourcePath);
    }
};

// The window's toast host, found when a toast is shown (the host comes with the window).
class WindowToasts final : public xol::ToastSink {
public:
    void ShowToast(xol::ToastLevel level, const std::string& titleKey, const std::string& textKey, int durationMs,
                   const std::u16string& extraText) override {
        // The sink is looked up at show time, so a toast is dropped while no sink is current.
        if (const auto sink = xol::CurrentToastSink()) sink->ShowToast(level, titleKey, textKey, durationMs, extraText);
    }
};

class SettingsTally final : public xol::GenerationTally {
public:
    void JobStarted() override { Add("startedGenerate"); }
    void JobSucceeded() override { Add("successGenerate"); }

private:
    static void Add(std::string_view key) {
        // Reads the key with a default of 0, adds one and writes it back, so 4 becomes 5 and a
        // missing key becomes 1.
        if (const auto settings = xol::CurrentSettings())
            settings->SetInt(key, settings->GetInt(key, 0, true) + 1, true);
    }
};
} // namespace

// Each call builds fresh adapters; none of them holds state, so separate bindings behave alike.
xol::GenerationBindings ShellGenerationBindings() {
    xol::GenerationBindings b;
    b.dispatcher = std::make_shared<PostingDispatcher>();
    b.observer = std::make_shared<WindowObserver>();
    b.toasts = std::make_shared<WindowToasts>();
    b.tracker = std::make_shared<StatisticsTracker>();
    b.tally = std::make_shared<SettingsTally>();
    return b;
}

} // namespace XOL_DUDI
