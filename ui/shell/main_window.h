// The main window: menu bar (fading out after a second, revealed near the pointer), the host
// of the main view, the modal host over a dimmed layer, the toast area, the keyboard rules
// and the placement restore/save. The rules themselves live in plain classes beside it. Built
// by the desktop start (ui/app/desktop.h) with the platform and the shell's service bindings.
#pragma once

#include "ui/platform/animation.h"
#include "ui/shell/language_menu.h"
#include "ui/shell/menu_dispatcher.h"
#include "ui/modal/page_request.h"
#include "ui/shell/placement.h"
#include "ui/shell/shell_services.h"
#include "ui/platform/signal.h"

#include <QMainWindow>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class QMenuBar;
class QActionGroup;
class QGraphicsOpacityEffect;

namespace xol::ui {

class Look;
class ModalHost;
class ModalPage;
class ToastHost;

// The dimmed layer behind modal pages and pickers (black at 0.92 of the animation value).
class ModalOverlayLayer : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    void SetOpacity(double opacity);
    [[nodiscard]] double Opacity() const { return opacity_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double opacity_ = 0.0;
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Builds the pages the window does not own (the editors and the export selection); null
    // when it has none for the request.
    using PageBuilder = std::function<ModalPage*(const PageRequest& request, ModalHost& host)>;

    // `look` is switched by the Style menu; it outlives the window.
    MainWindow(UiPlatform& platform, Look& look, ShellServices services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Opens the page of the request; when none can be built, the close runs at once.
    void Open(PageRequest request);
    void CloseModal();
    void SetPageBuilder(PageBuilder builder) { pageBuilder_ = std::move(builder); }
    void ShowModalOverlay(bool show);
    // Shows the faded menu bar at once (F10, Alt); with `openFirstMenu` its first menu opens.
    void RevealMenuBar(bool openFirstMenu);
    void UpdateTitle();
    // The one handler of every menu item, by element name.
    void MenuItemClicked(const QString& elementName);
    // Binds (and turns on) a File menu item the window holds for its main view: "mnNewGroup"
    // (Ctrl+N), "mnOpenSource" (Ctrl+O), "mnGenerate" (Ctrl+G).
    void OnMenuItem(const char* elementName, std::function<void()> command);
    void SetMenuItemEnabled(const char* elementName, bool enabled);
    [[nodiscard]] UiPlatform& Platform() const { return platform_; }
    // The look the window and everything in it paint with.
    [[nodiscard]] Look& CurrentLook() const { return look_; }
    [[nodiscard]] const ShellServices& Bindings() const { return services_; }
    // What the window and what it holds show their texts with.
    [[nodiscard]] const xol::Translator& Texts() const { return *services_.texts; }
    // Hosts the main view in place of the placeholder.
    void SetMainView(QWidget* view);
    // Filled by the group selection page; exported when the overlay has faded out.
    void SetPendingExportSelection(std::vector<std::string> groupIds);
    // Brings the window to the front, un-minimised (a second start was forwarded here).
    void BringToFront();

    [[nodiscard]] ModalHost* Modal() const { return modal_; }
    [[nodiscard]] ToastHost* Toasts() const { return toast_; }
    [[nodiscard]] QMenuBar* Menu() const { return menuBar_; }
    [[nodiscard]] const LanguageMenu& Languages() const { return languages_; }
    [[nodiscard]] QMenu* LanguagesMenu() const { return languagesMenu_; }
    [[nodiscard]] ModalOverlayLayer* OverlayLayer() const { return overlay_; }
    [[nodiscard]] ValueAnimation& MenuBarAnimation() { return *menuBarAnimation_; }
    [[nodiscard]] double MenuBarOpacity() const;

    // Fired after the language changed (texts bound through the translation are fetched again).
    Signal<bool> languageChanged;
    // Fired after the style menu switched the look (dark or light); views re-read the colours.
    Signal<bool> styleChanged;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void BuildMenus();
    void BuildLanguagesMenu();
    void Retranslate();
    void RestorePlacement();
    void SavePlacement();
    // The minimum size within the screen's available area (MinimumWithin), the frame taken off.
    void ApplyMinimumSize();
    [[nodiscard]] WindowRect AvailableArea() const;
    // Moves and shrinks the window so that it lies on its screen's available area, frame and all.
    void FitOnScreen();
    void UpdateOpacityMenuBar(float v);
    void UpdateOpacityModalOverlay(float v, bool finished);
    void PointerMoved(const QPoint& windowPos);
    bool HandleKey(QKeyEvent* event);
    void AltReleased();
    void ExportAll();
    void Import();
    void CheckUpdate();
    void RunTestSet();
    void LayoutLayers();
    [[nodiscard]] ModalPage* BuildPage(PageRequest request);

    UiPlatform& platform_;
    Look& look_;
    ShellServices services_;
    PageBuilder pageBuilder_;
    QMenuBar* menuBar_ = nullptr;
    QGraphicsOpacityEffect* menuBarEffect_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QMenu* languagesMenu_ = nullptr;
    QMenu* styleMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QActionGroup* languageGroup_ = nullptr;
    QWidget* viewHost_ = nullptr;
    QWidget* mainView_ = nullptr;
    ModalOverlayLayer* overlay_ = nullptr;
    ModalHost* modal_ = nullptr;
    ToastHost* toast_ = nullptr;
    std::unique_ptr<ValueAnimation> menuBarAnimation_;
    std::unique_ptr<ValueAnimation> overlayAnimation_;
    std::unique_ptr<TimerHandle> menuBarFadeTimer_;
    MenuDispatcher dispatcher_;
    LanguageMenu languages_;
    std::map<int, bool> pressedModifiers_;
    std::vector<std::string> pendingExportSelection_;
    bool placementRestored_ = false;
    bool screenWatched_ = false;
    bool altAlone_ = false; // Alt is down and no other key came since
};

} // namespace xol::ui
