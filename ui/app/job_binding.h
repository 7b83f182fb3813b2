// The desktop program's side of the two long jobs. Both show the window's one progress page
// (WindowProgress) and its toasts: the generation job through its observer (the end toast made
// of the job's summary, ui/app/generation_toast.h), export and import through their host. The
// generation bindings add the statistics event and the settings counters; the main view adds its
// template source and the drop zone's source path before binding the job. Everything here runs
// on the UI thread except Post, which any thread may call. The export host keeps the platform it
// posts to alive (the job may outlive the window).
#pragma once

#include "generation/generation_bindings.h"
#include "services/app_context.h"
#include "library/exchange_host.h"
#include "ui/platform/ui_platform.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>

namespace xol::ui {

class MainWindow;

// The progress page of the window over its dimmed layer; nothing once the window is gone.
class WindowProgress {
public:
    explicit WindowProgress(MainWindow* window);
    void Dim(bool on);
    void Open(std::function<void()> cancel = {});
    void Progress(std::uint64_t done, std::uint64_t total);
    void Writing(const std::u16string& path);
    // The caption above the bar (a wait before the job writes); empty: none.
    void Caption(const std::u16string& text);
    void Close(); // only when the progress page is the one shown

private:
    QPointer<MainWindow> window_;
};

// The context's statistics event and settings counters (the job runs on the context's job
// runner, whose steps go to the UI thread); with a window, its overlay, progress page and toasts
// follow the job. `cancel` is what the progress page's Cancel runs (none: no Cancel button).
[[nodiscard]] xol::GenerationBindings ShellGenerationBindings(xol::AppContext& context, MainWindow* window = nullptr,
                                                              std::function<void()> cancel = {});
// Work posted to the UI thread; with a window, its progress page and toasts follow the export
// or import.
// `libraryChanged` runs after an import changed the library.
[[nodiscard]] std::shared_ptr<xol::ExchangeHost> ShellExchangeHost(std::shared_ptr<UiPlatform> platform,
                                                                   MainWindow* window = nullptr,
                                                                   std::function<void()> libraryChanged = {});

} // namespace xol::ui
