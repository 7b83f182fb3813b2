// The desktop program's one start sequence, shared by xolDudi and the screenshot tours: the
// Qt platform and the monitors, the core's paths, the program's services (translations,
// settings, database, jobs), the random generator, the statistics when asked, the worker pool,
// the dark theme, then the main window with the main view bound to the jobs. Build it on the
// UI thread after the QApplication; it lives as long as the window.
#pragma once

#include "ui/platform/qt_ui_platform.h"

#include <QApplication>

#include <memory>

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

private:
    std::shared_ptr<QtUiPlatform> platform_; // shared with the jobs, which may outlive the window
    std::unique_ptr<MainWindow> window_;
    MainView* view_ = nullptr;
};

} // namespace xol::ui
