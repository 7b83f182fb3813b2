// Entry point of the desktop program xolDudi: one instance per user, core start, the
// services, the monitors, the dark theme, then the main window.
#include "core/core_start.h"
#include "core/logger.h"
#include "core/monitors.h"
#include "ui/shell/main_window.h"
#include "ui/app/program_services.h"
#include "ui/platform/qt_ui_platform.h"
#include "ui/app/single_instance.h"
#include "ui/shell/theme.h"
#include "ui/app/view_services.h"

#include <QApplication>
#include <QScreen>

#include <clocale>

int main(int argc, char* argv[]) {
    std::setlocale(LC_ALL, "C.UTF-8"); // once, at start: every call site assumes UTF-8
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("xolDudi"));
    auto platform = std::make_shared<XOL_DUDI::QtUiPlatform>();
    XOL_DUDI::SetPlatform(platform);

    // A second start only hands its activation to the running program.
    XOL_DUDI::SingleInstance single;
    if (single.ForwardToRunning(1500, QApplication::arguments().mid(1))) return 0;
    if (single.Listen())
        xol::WriteLog(xol::LogLevel::Debug, std::string_view("single instance: listening"));

    std::vector<xol::MonitorRect> monitors;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        monitors.push_back(xol::MakeMonitorRect(g.x(), g.y(), g.width(), g.height()));
    }
    xol::SetMonitors(std::move(monitors));

    xol::CoreStartPaths();
    XOL_DUDI::CreateProgramServices();
    xol::CoreStartRandom();
    XOL_DUDI::StartStatistics();
    xol::CoreStartPool();

    XOL_DUDI::ApplyDarkTheme(app);
    XOL_DUDI::MainWindow window;
    platform->SetPickerOwner(&window);
    QObject::connect(&single, &XOL_DUDI::SingleInstance::activated, &window, &XOL_DUDI::MainWindow::BringToFront);
    XOL_DUDI::InstallMainView(window);
    QObject::connect(&single, &XOL_DUDI::SingleInstance::arguments, &window, &XOL_DUDI::ImportArguments);
    window.show();
    // files named on the command line (the desktop entry passes the opened file)
    XOL_DUDI::ImportArguments(QApplication::arguments().mid(1));
    return QApplication::exec();
}
