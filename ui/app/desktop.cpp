#include "ui/app/desktop.h"

#include "core/core_start.h"
#include "core/monitors.h"
#include "core/service_table.h"
#include "ui/app/program_services.h"
#include "ui/app/service_binding.h"
#include "ui/app/view_services.h"
#include "ui/shell/main_window.h"
#include "ui/shell/theme.h"
#include "ui/views/main_view.h"

#include <QScreen>

namespace xol::ui {

Desktop::Desktop(QApplication& app, DesktopOptions options) : platform_(std::make_shared<QtUiPlatform>()) {
    std::vector<xol::MonitorRect> monitors;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        monitors.push_back(xol::MakeMonitorRect(g.x(), g.y(), g.width(), g.height()));
    }
    xol::SetMonitors(std::move(monitors));

    xol::CoreStartPaths();
    CreateProgramServices(platform_);
    xol::CoreStartRandom();
    if (options.statistics) StartStatistics();
    xol::CoreStartPool();

    ApplyDarkTheme(app);
    window_ = std::make_unique<MainWindow>(*platform_, ProgramBindings());
    platform_->SetPickerOwner(window_.get());
    if (options.mainView) {
        const auto& table = xol::Services();
        view_ = InstallMainView(*window_, platform_, table.database, table.generation, table.exchange);
    }
}

Desktop::~Desktop() {
    // the window goes before the platform its timers and posts run on
    window_.reset();
}

} // namespace xol::ui
