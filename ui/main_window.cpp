/*
 * Builds the bare main window: the product name as its title, a default size and a minimum size.
 */
#include "ui/main_window.h"

#include "core/constants.h"

namespace XOL_DUDI {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QString::fromUtf16(xol::kProductName.data(), static_cast<qsizetype>(xol::kProductName.size())));
    resize(xol::kDefaultWindowSize.first, xol::kDefaultWindowSize.second);
    setMinimumSize(xol::kMinWindowSize.first, xol::kMinWindowSize.second);
}

} // namespace XOL_DUDI
