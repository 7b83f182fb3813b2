/*
 * Builds the desktop's default generation bindings from four parts. A dispatcher posts each job
 * step to the UI platform. An observer mirrors the job on the main window's overlay and progress
 * page. A tracker sends a statistics event for each failed output, and a tally counts started and
 * successful jobs in the settings. Each observer call looks up MainWindow::Instance() and does
 * nothing while there is no window, and the caller fills in the remaining binding fields before
 * binding the job.
 */
#include "ui/app/generation_binding.h"

#include "services/settings_access.h"
#include "services/statistics.h"
#include "ui/shell/main_window.h"
#include "ui/modal/own_pages.h"
#include "ui/modal/modal_host.h"
#include "ui/platform/ui_platform.h"

namespace xol::ui {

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
        // The count of outputs passed in is not used; the page is opened by its name only.
        if (auto* w = MainWindow::Instance()) w->OpenModal("progressBar_");
    }
    void Progress(std::uint16_t done, std::uint16_t total) override {
        auto* w = MainWindow::Instance();
        // A total of zero is skipped to avoid dividing by it; for example, 3 done of 12 gives
        // 0.25.
        if (!w || total == 0) return;
        // Progress reaches the bar only while the progress page is the current modal; otherwise it
        // is dropped.
        if (auto* page = dynamic_cast<ProgressPage*>(w->Modal()->CurrentPage()))
            page->Bar()->PerCent(static_cast<double>(done) / total);
    }
    void CloseProgress() override {
        // The modal is closed only if it is still the progress page, so a modal opened over it is
        // left alone.
        if (auto* w = MainWindow::Instance())
            if (w->Modal()->CurrentName() == "progressBar_") w->CloseModal();
    }
};

class StatisticsTracker final : public xol::GenerationTracker {
public:
    void GenerationFailed(std::string_view outputExtension, std::uint16_t width, std::uint16_t height,
                          std::u16string_view sourcePath) override {
        xol::SendFailedGenerationEvent(outputExtension, width, height, sourcePath);
    }
};

class SettingsTally final : public xol::GenerationTally {
public:
    void JobStarted() override { Add("startedGenerate"); }
    void JobSucceeded() override { Add("successGenerate"); }

private:
    // Reads the count with a default of 0 and writes it back plus one, so the first started job
    // stores 1; without settings nothing is counted.
    static void Add(std::string_view key) {
        if (const auto settings = xol::CurrentSettings())
            settings->SetInt(key, settings->GetInt(key, 0, true) + 1, true);
    }
};
} // namespace

// Each call makes new objects, so separately bound jobs share none of these parts.
xol::GenerationBindings ShellGenerationBindings() {
    xol::GenerationBindings b;
    b.dispatcher = std::make_shared<PostingDispatcher>();
    b.observer = std::make_shared<WindowObserver>();
    b.tracker = std::make_shared<StatisticsTracker>();
    b.tally = std::make_shared<SettingsTally>();
    return b;
}

} // namespace xol::ui
