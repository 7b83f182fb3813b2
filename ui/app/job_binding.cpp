/*
 * Provides the window's side of both long jobs, with the window, context and platform passed in
 * rather than looked up globally. WindowProgress holds a QPointer to the window, so every call
 * becomes a no-op once the window is destroyed. The generation observer and the export host each
 * own a WindowProgress, forward their progress calls to it, and take the window's toast sink when
 * constructed. The observer also shows a "waitingForFolder" caption that the first written file
 * clears, and it passes the final summary to ShowGenerationEnd.
 */
#include "ui/app/job_binding.h"

#include "core/path_text.h"
#include "core/text.h"
#include "services/settings_access.h"
#include "ui/app/generation_toast.h"
#include "services/statistics.h"
#include "ui/widgets/toast_host.h"
#include "ui/modal/modal_host.h"
#include "ui/modal/own_pages.h"
#include "ui/shell/main_window.h"
#include "ui/platform/qt_text.h"

namespace xol::ui {

// QPointer becomes null when the window is deleted; a null window from the start gives an object
// that does nothing.
WindowProgress::WindowProgress(MainWindow* window) : window_(window) {}

void WindowProgress::Dim(bool on) {
    if (window_) window_->ShowModalOverlay(on);
}

void WindowProgress::Open(std::function<void()> cancel) {
    if (window_) window_->Open(ShowProgress{std::move(cancel)});
}

void WindowProgress::Progress(std::uint64_t done, std::uint64_t total) {
    // A zero total is ignored; otherwise the page receives both numbers and shows them itself.
    if (!window_ || total == 0) return;
    if (auto* page = dynamic_cast<ProgressPage*>(window_->Modal()->CurrentPage())) page->SetCount(done, total);
}

void WindowProgress::Writing(const std::u16string& path) {
    // An empty path is ignored, so the file name already shown stays on the page.
    if (!window_ || path.empty()) return;
    if (auto* page = dynamic_cast<ProgressPage*>(window_->Modal()->CurrentPage())) page->SetFile(ToQ(path));
}

void WindowProgress::Caption(const std::u16string& text) {
    if (!window_) return;
    // Empty text is still passed to the page; Writing relies on this to clear the caption.
    if (auto* page = dynamic_cast<ProgressPage*>(window_->Modal()->CurrentPage())) page->SetCaption(ToQ(text));
}

void WindowProgress::Close() {
    // Closing depends on the page name, so any other modal on top is never closed here.
    if (window_ && window_->Modal()->CurrentName() == "progressBar_") window_->CloseModal();
}

namespace {
// The window's toasts (none without a window).
std::shared_ptr<ToastSink> ToastsOf(MainWindow* window) { return window ? window->Toasts()->Sink() : nullptr; }

// The toast sink and translator are taken once at construction; if the window was null, both stay
// null and no end toast is shown.
class WindowObserver final : public xol::GenerationObserver {
public:
    WindowObserver(MainWindow* window, std::function<void()> cancel)
        : progress_(window), cancel_(std::move(cancel)), toasts_(ToastsOf(window)),
          texts_(window ? window->Bindings().texts : nullptr) {}
    void ShowOverlay() override { progress_.Dim(true); }
    void HideOverlay() override { progress_.Dim(false); }
    // Every opening of the page uses the same cancel function, and the count argument is ignored.
    void OpenProgress(std::uint16_t) override { progress_.Open(cancel_); }
    void Progress(std::uint16_t done, std::uint16_t total) override { progress_.Progress(done, total); }
    // Another run holds the output folder: the progress page says so until this job writes.
    void WaitingForFolder(const std::filesystem::path& folder) override {
        if (!texts_) return;
        std::u16string text = texts_->Text("waitingForFolder");
        // Only the first "{0}" (3 characters) is replaced. For example, "Waiting for {0}" with the
        // folder /out becomes "Waiting for /out"; text without the placeholder is shown unchanged.
        if (const auto at = text.find(u"{0}"); at != std::u16string::npos)
            text.replace(at, 3, xol::FromUtf8(xol::DisplayPath(folder)));
        progress_.Caption(text);
        waiting_ = true;
    }
    void Writing(const std::u16string& path) override {
        // The first non-empty path ends the wait and clears the caption once; later calls only
        // update the file name.
        if (waiting_ && !path.empty()) {
            progress_.Caption({});
            waiting_ = false;
        }
        progress_.Writing(path);
    }
    void CloseProgress() override { progress_.Close(); }
    void Finished(const xol::GenerationSummary& summary) override {
        // The summary is shown only when both the sink and the translator exist.
        if (toasts_ && texts_) ShowGenerationEnd(*toasts_, summary, *texts_);
    }

private:
    WindowProgress progress_;
    std::function<void()> cancel_;
    std::shared_ptr<ToastSink> toasts_;
    std::shared_ptr<const xol::Translator> texts_;
    bool waiting_ = false;
};

class WindowExchangeHost final : public xol::ExchangeHost {
public:
    // The platform is held by shared pointer, so posting keeps working after the window is gone;
    // the WindowProgress then does nothing.
    WindowExchangeHost(std::shared_ptr<UiPlatform> platform, MainWindow* window, std::function<void()> libraryChanged)
        : platform_(std::move(platform)), progress_(window), toasts_(ToastsOf(window)),
          libraryChanged_(std::move(libraryChanged)) {}
    void Post(std::function<void()> task) override { platform_->Post(std::move(task)); }
    // Opened without a cancel function, so the export and import progress page has no Cancel
    // button.
    void ShowProgressBar() override { progress_.Open(); }
    void Progress(std::uint64_t done, std::uint64_t total) override { progress_.Progress(done, total); }
    void RemoveProgressBar() override { progress_.Close(); }
    // Messages go to the toast sink taken at construction.
    void Report(const xol::UserMessage& message) override { ShowMessage(toasts_.get(), message); }
    void LibraryChanged() override {
        // The callback is optional; an empty one means an import changes nothing else.
        if (libraryChanged_) libraryChanged_();
    }

private:
    std::shared_ptr<UiPlatform> platform_;
    WindowProgress progress_;
    std::shared_ptr<ToastSink> toasts_;
    std::function<void()> libraryChanged_;
};

class StatisticsTracker final : public xol::GenerationTracker {
public:
    explicit StatisticsTracker(std::shared_ptr<xol::Statistics> statistics) : statistics_(std::move(statistics)) {}
    void GenerationFailed(std::string_view outputExtension, std::uint16_t width, std::uint16_t height,
                          std::u16string_view sourcePath) override {
        // Without a statistics service, failures are not tracked.
        if (statistics_) statistics_->TrackFailedGeneration(outputExtension, width, height, sourcePath);
    }

private:
    std::shared_ptr<xol::Statistics> statistics_;
};

class SettingsTally final : public xol::GenerationTally {
public:
    explicit SettingsTally(std::shared_ptr<xol::SettingsAccess> settings) : settings_(std::move(settings)) {}
    void JobStarted() override { Add("startedGenerate"); }
    void JobSucceeded() override { Add("successGenerate"); }

private:
    void Add(std::string_view key) {
        // The stored count is read with a default of 0, so the first started job writes 1.
        if (settings_) settings_->SetInt(key, settings_->GetInt(key, 0, true) + 1, true);
    }
    std::shared_ptr<xol::SettingsAccess> settings_;
};

} // namespace

// Only the observer, tracker and tally are set here; every other field keeps the default of
// GenerationBindings, and the cancel function moves into the observer.
xol::GenerationBindings ShellGenerationBindings(xol::AppContext& context, MainWindow* window, std::function<void()> cancel) {
    xol::GenerationBindings b;
    b.observer = std::make_shared<WindowObserver>(window, std::move(cancel));
    b.tracker = std::make_shared<StatisticsTracker>(context.statistics);
    b.tally = std::make_shared<SettingsTally>(context.settings);
    return b;
}

std::shared_ptr<xol::ExchangeHost> ShellExchangeHost(std::shared_ptr<UiPlatform> platform, MainWindow* window,
                                                     std::function<void()> libraryChanged) {
    return std::make_shared<WindowExchangeHost>(std::move(platform), window, std::move(libraryChanged));
}

} // namespace xol::ui
