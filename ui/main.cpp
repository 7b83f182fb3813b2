// Entry point of the desktop program xolDudi: core start, then the main window.
#include "core/core_start.h"
#include "ui/main_window.h"

#include <QApplication>

#include <clocale>

int main(int argc, char* argv[]) {
    std::setlocale(LC_ALL, "C.UTF-8"); // once, at start: every call site assumes UTF-8
    QApplication app(argc, argv);
    xol::CoreStartPaths();
    xol::CoreStartRandom();
    xol::CoreStartPool();
    XOL_DUDI::MainWindow window;
    window.show();
    return QApplication::exec();
}
