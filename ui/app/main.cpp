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
    auto platform = std::make_shared<xol::ui::QtUiPlatform>();
    xol::ui::SetPlatform(platform);

    // A second start only hands its activation to the running program.
    xol::ui::SingleInstance single;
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
    xol::ui::CreateProgramServices();
    xol::CoreStartRandom();
    xol::ui::StartStatistics();
    xol::CoreStartPool();

    xol::ui::ApplyDarkTheme(app);
    xol::ui::MainWindow window;
    platform->SetPickerOwner(&window);
    QObject::connect(&single, &xol::ui::SingleInstance::activated, &window, &xol::ui::MainWindow::BringToFront);
    xol::ui::InstallMainView(window);
    QObject::connect(&single, &xol::ui::SingleInstance::arguments, &window, &xol::ui::ImportArguments);
    window.show();
    // files named on the command line (the desktop entry passes the opened file)
    xol::ui::ImportArguments(QApplication::arguments().mid(1));
    return QApplication::exec();
}
