// The desktop program's one start sequence, shared by xolDudi and the screenshot tours: the
// Qt platform, the application context (StartApplication, with the screens for the statistics
// and job completions posted to the UI thread), the generation and export/import jobs, the dark
// theme, then the main window with the main view bound to the jobs. Build it on the UI thread after
// the QApplication; it owns the context and lives as long as the window.
#pragma once

#include "services/app_context.h"
#include "ui/look/look.h"
#include "ui/platform/qt_ui_platform.h"

#include <QApplication>

#include <memory>

namespace xol {
class ExchangeJob;
class GenerationJob;
} // namespace xol

namespace xol::ui {

class MainWindow;
class MainView;

struct DesktopOptions {
    bool statistics = true; // the installation identifier and the start event
    bool mainView = true;   // false keeps the window's placeholder (a screenshot of the bare window)
};

class Desktop {
public:
    explicit Desktop(QApplication& app, DesktopOptions options = {});
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    [[nodiscard]] MainWindow& Window() { return *window_; }
    // Null when the library database is missing or the options left it out.
    [[nodiscard]] MainView* View() const { return view_; }
    [[nodiscard]] QtUiPlatform& Platform() { return *platform_; }
    [[nodiscard]] Look& CurrentLook() { return look_; }
    // Null when no data folder could be used (the window then shows its placeholder).
    [[nodiscard]] xol::AppContext* Context() const { return context_.get(); }

private:
    std::shared_ptr<QtUiPlatform> platform_; // shared with the jobs, which may outlive the window
    std::unique_ptr<xol::AppContext> context_;
    std::shared_ptr<xol::GenerationJob> generation_;
    std::shared_ptr<xol::ExchangeJob> exchange_;
    Look look_; // before the window, which paints with it
    std::unique_ptr<MainWindow> window_;
    MainView* view_ = nullptr;
};

} // namespace xol::ui
