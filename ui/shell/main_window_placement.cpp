// Where the main window sits: its minimum size within the screen's available area (frame
// included) at any scale, brought whole onto its screen once shown, and its placement restored
// at start and saved as it moves.
#include "ui/shell/main_window.h"

#include "core/constants.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace xol::ui {

WindowRect MainWindow::AvailableArea() const {
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown) return {};
    const QRect g = shown->availableGeometry();
    // the window system's frame around the window is part of what must fit
    const QMargins frame = isVisible() ? QMargins(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                                                  frameGeometry().right() - geometry().right(),
                                                  frameGeometry().bottom() - geometry().bottom())
                                       : QMargins();
    return {g.x(), g.y(), g.width() - frame.left() - frame.right(), g.height() - frame.top() - frame.bottom()};
}

void MainWindow::ApplyMinimumSize() {
    const auto [width, height] = MinimumWithin(xol::kMinWindowSize, AvailableArea());
    setMinimumSize(width, height);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    ApplyMinimumSize(); // now with the frame the window system gave it
    // once the frame is known, the whole window (frame and all) is brought onto the screen
    QPointer<MainWindow> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) self->FitOnScreen();
    });
    if (windowHandle() && !screenWatched_) {
        screenWatched_ = true;
        connect(windowHandle(), &QWindow::screenChanged, this, [this](QScreen*) { ApplyMinimumSize(); });
    }
}

void MainWindow::FitOnScreen() {
    if (isMaximized() || isFullScreen() || !screen()) return;
    ApplyMinimumSize();
    const QRect area = screen()->availableGeometry();
    const QRect frame = frameGeometry();
    if (area.contains(frame)) return;
    const QSize extra = frame.size() - size(); // the window system's frame
    const QSize inside = (area.size() - extra).boundedTo(size()).expandedTo(minimumSize());
    if (inside != size()) resize(inside);
    const QSize whole = inside + extra;
    move(std::clamp(frame.x(), area.x(), std::max(area.x(), area.right() + 1 - whole.width())),
         std::clamp(frame.y(), area.y(), std::max(area.y(), area.bottom() + 1 - whole.height())));
}

void MainWindow::RestorePlacement() {
    const WindowRect saved = services_.loadPlacement();
    QScreen* screen = QGuiApplication::screenAt(QPoint(saved.x + saved.width / 2, saved.y + saved.height / 2));
    if (!screen) screen = QGuiApplication::primaryScreen();
    WindowRect area{0, 0, xol::kDefaultWindowSize.first, xol::kDefaultWindowSize.second};
    if (screen) {
        const QRect g = screen->availableGeometry();
        area = {g.x(), g.y(), g.width(), g.height()};
    }
    // the screens in the window's own (logical) units, so a scale factor cannot stretch it off screen
    std::vector<xol::MonitorRect> screens;
    for (const QScreen* present : QGuiApplication::screens()) {
        const QRect g = present->geometry();
        screens.push_back(xol::MakeMonitorRect(g.x(), g.y(), g.width(), g.height()));
    }
    WindowRect r = xol::ui::RestorePlacement(screens, saved, area);
    if (screen) r = ClampToArea(r, area, MinimumWithin(xol::kMinWindowSize, area));
    resize(r.width, r.height);
    move(r.x, r.y);
    placementRestored_ = true;
}

void MainWindow::SavePlacement() {
    if (!placementRestored_ || isMinimized() || isMaximized() || isFullScreen()) return;
    const QRect frame = frameGeometry();
    services_.savePlacement(WindowRect{frame.x(), frame.y(), width(), height()});
}

} // namespace xol::ui
