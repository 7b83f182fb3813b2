// Entry point of the desktop program xolDudi: one instance per user, then the desktop start
// (services, monitors, dark theme, the main window with the main view) and the files named on
// the command line.
#include "core/logger.h"
#include "ui/app/desktop.h"
#include "ui/app/single_instance.h"
#include "ui/app/view_services.h"
#include "ui/shell/main_window.h"

#include <QApplication>

#include <clocale>

int main(int argc, char* argv[]) {
    std::setlocale(LC_ALL, "C.UTF-8"); // once, at start: every call site assumes UTF-8
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("xolDudi"));

    // A second start only hands its activation to the running program.
    xol::ui::SingleInstance single;
    if (single.ForwardToRunning(1500, QApplication::arguments().mid(1))) return 0;
    if (single.Listen())
        xol::WriteLog(xol::LogLevel::Debug, std::string_view("single instance: listening"));

    xol::ui::Desktop desktop(app);
    xol::ui::MainWindow& window = desktop.Window();
    QObject::connect(&single, &xol::ui::SingleInstance::activated, &window, &xol::ui::MainWindow::BringToFront);
    QObject::connect(&single, &xol::ui::SingleInstance::arguments, &window,
                     [&window](const QStringList& arguments) { xol::ui::ImportArguments(window, arguments); });
    window.show();
    // files named on the command line (the desktop entry passes the opened file)
    xol::ui::ImportArguments(window, QApplication::arguments().mid(1));
    return QApplication::exec();
}
