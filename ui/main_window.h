// The main window of the desktop program.
#pragma once

#include <QMainWindow>

namespace XOL_DUDI {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
};

} // namespace XOL_DUDI
