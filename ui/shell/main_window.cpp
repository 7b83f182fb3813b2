/*
 * Builds the main window: the menu bar, a placeholder view that SetMainView later replaces, and
 * three layers stacked above the view: a dimming overlay, the modal page host and toasts. Menu
 * actions are known by their object names, and clicks go through dispatcher_ to the handlers
 * registered in BuildMenus or bound later by the main view with OnMenuItem. Two ValueAnimations
 * fade the menu bar and the overlay; their callbacks are posted to the UI thread and checked with
 * a QPointer. The menu bar fades out one second after start and comes back as the pointer nears
 * it. An application-wide event filter routes key, mouse-move and wheel events of this window's
 * child widgets into the same handlers.
 */
#include "ui/shell/main_window.h"
#include "ui/shell/export_name.h"

#include "core/constants.h"
#include "core/logger.h"
#include "ui/shell/logo.h"
#include "ui/shell/menu_bar_reveal.h"
#include "ui/modal/own_pages.h"
#include "ui/modal/modal_host.h"
#include "ui/platform/qt_text.h"
#include "ui/shell/shell_services.h"
#include "ui/look/look.h"
#include "ui/widgets/toast_host.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QPushButton>
#include <QToolButton>
#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace xol::ui {

namespace {
// Indices into pressedModifiers_, shared by HandleKey and both key-release paths.
constexpr int kShift = 16, kControl = 17, kAlt = 18;

// The stand-in shown until the main view is hosted.
QWidget* Placeholder(QWidget* parent, const QPixmap& logoPicture, const xol::Translator& texts) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->addStretch(1);
    auto* logo = new QLabel(box);
    logo->setPixmap(logoPicture);
    logo->setAlignment(Qt::AlignCenter);
    auto* name = new QLabel(ToQ(xol::kProductName), box);
    name->setAlignment(Qt::AlignCenter);
    name->setObjectName(QStringLiteral("modalTitle"));
    name->setStyleSheet(QStringLiteral("font-size: 22pt; font-weight: 700; letter-spacing: 2px;"));
    auto* hint = new QLabel(Tr(texts, "dropSourceHere"), box);
    hint->setObjectName(QStringLiteral("muted"));
    hint->setAlignment(Qt::AlignCenter);
    column->addWidget(logo);
    column->addSpacing(12);
    column->addWidget(name);
    column->addWidget(hint);
    column->addStretch(1);
    return box;
}
// A value field the pointer merely passes over while the wheel scrolls the page: a combo box or
// spin box (or a part of one) that does not have the keyboard focus. Only a focused field takes
// the wheel, so scrolling never changes a value on the way.
bool WheelPassesBy(QWidget* widget) {
    // Walks up from the widget under the pointer; the first value field found decides. Reaching a
    // scroll area first means the widget is not inside a field, so the wheel is left alone.
    for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)) return !w->hasFocus();
        if (qobject_cast<QAbstractScrollArea*>(w)) break; // a list or a page: not part of a field
    }
    return false;
}

// Hands a wheel turn over a field to the scrolling area that holds the field.
void PassWheelOn(QWidget* field, const QWheelEvent& wheel) {
    QWidget* w = field->parentWidget();
    while (w && !w->isWindow() && !qobject_cast<QAbstractScrollArea*>(w)) w = w->parentWidget();
    auto* area = qobject_cast<QAbstractScrollArea*>(w);
    if (!area) return;
    // The copied event carries a position in the viewport's own coordinates, since a wheel event's
    // position is relative to the widget that receives it.
    const QPointF at = area->viewport()->mapFromGlobal(wheel.globalPosition());
    QWheelEvent passed(at, wheel.globalPosition(), wheel.pixelDelta(), wheel.angleDelta(), wheel.buttons(),
                       wheel.modifiers(), wheel.phase(), wheel.inverted(), wheel.source(), wheel.pointingDevice());
    QApplication::sendEvent(area->viewport(), &passed);
}

} // namespace

void ModalOverlayLayer::SetOpacity(double opacity) {
    opacity_ = opacity;
    update();
}

void ModalOverlayLayer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QColor dim(0x05, 0x05, 0x07);
    // Keeps the alpha in 0..1 whatever the animation delivers.
    dim.setAlphaF(std::clamp(opacity_, 0.0, 1.0));
    p.fillRect(rect(), dim);
}

MainWindow::MainWindow(UiPlatform& platform, Look& look, ShellServices services, QWidget* parent)
    : QMainWindow(parent), platform_(platform), look_(look), services_(std::move(services)) {
    // Without a translator, texts fall back to their keys.
    if (!services_.texts) services_.texts = std::make_shared<xol::KeysAsText>(); // bindings without translations
    setObjectName(QStringLiteral("MainWindow"));
    UpdateTitle();

    auto* root = new QWidget(this);
    root->setObjectName(QStringLiteral("xolRoot"));
    root->setMouseTracking(true);
    auto* rootLayout = new QVBoxLayout(root);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    // SetMainView later casts this widget's layout back to QVBoxLayout.
    viewHost_ = root;
    setCentralWidget(root);

    BuildMenus();
    mainView_ = Placeholder(root, ProgramLogo(96, services_.logoPng(96)), Texts());
    mainView_->setMouseTracking(true);
    rootLayout->addWidget(mainView_);
    ApplyMinimumSize();
    RestorePlacement();

    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(ProgramLogo(side, services_.logoPng(side)));
    setWindowIcon(icon);

    // Created after the central widget and menus. LayoutLayers gives them the full window
    // rectangle and stacks them as overlay, then modal host, then toasts.
    overlay_ = new ModalOverlayLayer(this);
    overlay_->hide();
    toast_ = new ToastHost(platform_, services_.texts, this);
    modal_ = new ModalHost(platform_, toast_->Sink(), services_.texts, this);
    connect(modal_, &ModalHost::opened, this, [this] { ShowModalOverlay(true); });
    connect(modal_, &ModalHost::closing, this, [this] { ShowModalOverlay(false); });
    LayoutLayers();

    QPointer<MainWindow> self(this);
    // Posting moves each animation step onto the UI thread. The QPointer drops steps that arrive
    // after the window is destroyed.
    menuBarAnimation_ = std::make_unique<ValueAnimation>(platform_, 60, 320, [this, self](float v, bool) {
        platform_.Post([self, v] {
            if (self) self->UpdateOpacityMenuBar(v);
        });
    });
    overlayAnimation_ = std::make_unique<ValueAnimation>(platform_, 60, 320, [this, self](float v, bool finished) {
        platform_.Post([self, v, finished] {
            if (self) self->UpdateOpacityModalOverlay(v, finished);
        });
    });
    // The menu bar starts fully visible. One second later the timer posts the start of its
    // fade-out.
    menuBarAnimation_->SetValue(1.0f);
    menuBarFadeTimer_ = platform_.StartOneShot(std::chrono::seconds(1), [self, &platform = platform_] {
        platform.Post([self] {
            if (self) self->menuBarAnimation_->Pulls(false);
        });
    });

    qApp->installEventFilter(this);
}

MainWindow::~MainWindow() {
    // The timer is cancelled before the animations go, so no fade can start on a destroyed
    // animation.
    qApp->removeEventFilter(this);
    menuBarFadeTimer_.reset();
    menuBarAnimation_.reset();
    overlayAnimation_.reset();
}

void MainWindow::UpdateTitle() { setWindowTitle(ToQ(xol::kProductName)); }

void MainWindow::BuildMenus() {
    menuBar_ = new QMenuBar(this);
    // A non-native bar stays inside the window, where the opacity effect can fade it.
    menuBar_->setNativeMenuBar(false);
    menuBarEffect_ = new QGraphicsOpacityEffect(menuBar_);
    menuBarEffect_->setOpacity(1.0);
    menuBar_->setGraphicsEffect(menuBarEffect_);
    setMenuBar(menuBar_);

    const auto item = [this](QMenu* menu, const char* name) {
        QAction* action = menu->addAction(QString());
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [this, action] {
            // a shortcut does nothing while a page is up (the mouse cannot reach the menus then)
            if (modal_ && modal_->IsOpen()) return;
            MenuItemClicked(action->objectName());
        });
        return action;
    };
    fileMenu_ = menuBar_->addMenu(QString());
    // the main view's own commands, off until it binds them (OnMenuItem)
    for (const auto& [name, key] : {std::pair{"mnNewGroup", Qt::Key_N}, std::pair{"mnOpenSource", Qt::Key_O},
                                    std::pair{"mnGenerate", Qt::Key_G}}) {
        QAction* action = item(fileMenu_, name);
        action->setShortcut(QKeySequence(Qt::CTRL | key));
        action->setEnabled(false);
    }
    fileMenu_->addSeparator();
    item(fileMenu_, "mnImport")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    fileMenu_->addSeparator();
    item(fileMenu_, "mnExportAll")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    item(fileMenu_, "mnExportSelect");
    fileMenu_->addSeparator();
    item(fileMenu_, "mnQuit")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    languagesMenu_ = menuBar_->addMenu(QString());
    languagesMenu_->setObjectName(QStringLiteral("mnLanguages"));
    styleMenu_ = menuBar_->addMenu(QString());
    auto* styles = new QActionGroup(this);
    for (const char* name : {"mnStl_S0", "mnStl_S1"}) {
        QAction* action = item(styleMenu_, name);
        action->setCheckable(true);
        // The group makes the two style items exclusive, with S0 checked at start.
        action->setChecked(std::string_view(name) == "mnStl_S0");
        styles->addAction(action);
    }

    helpMenu_ = menuBar_->addMenu(QString());
    item(helpMenu_, "mnDocumentation");
    item(helpMenu_, "mnCheckUpdate");
    helpMenu_->addSeparator();
    item(helpMenu_, "mnInfo");

    dispatcher_.OnLanguage([this](const std::string& code) {
        if (services_.setLanguage(code)) {
            languageChanged.emit(true);
            Retranslate();
            UpdateTitle();
        }
        // The checks are rebuilt from currentLanguage whether or not setLanguage succeeded, so a
        // refused choice moves the check back to the current language.
        for (QAction* a : languagesMenu_->actions()) a->setChecked(a->objectName() == ToQ8("mnLng_" + services_.currentLanguage()));
    });
    dispatcher_.OnStyle([this](const std::string& name) {
        // "S0" dark, "S1" light: the whole window follows at once, for this session
        const auto kind = ThemeForStyle(name);
        // An unknown style name, or a setStyle that refuses it, leaves the look and the checks
        // unchanged. A missing setStyle does not block the change.
        if (!kind || (services_.setStyle && !services_.setStyle(name))) return;
        look_.Apply(*qApp, *kind);
        for (QAction* a : styleMenu_->actions()) a->setChecked(a->objectName() == ToQ8("mnStl_" + name));
        styleChanged.emit(true);
        update();
    });
    dispatcher_.On("mnQuit", [] { QApplication::quit(); });
    dispatcher_.On("mnInfo", [this] { Open(ShowInformation{}); });
    dispatcher_.On("mnExportSelect", [this] { Open(SelectExportGroups{}); });
    dispatcher_.On("mnExportAll", [this] { ExportAll(); });
    dispatcher_.On("mnImport", [this] { Import(); });
    dispatcher_.On("mnDocumentation", [this] { platform_.OpenAddress(services_.webServiceBase() + "xx/documentation"); });
    dispatcher_.On("mnCheckUpdate", [this] { CheckUpdate(); });

    BuildLanguagesMenu();
    Retranslate();
}

void MainWindow::BuildLanguagesMenu() {
    languages_ = BuildLanguageMenu(services_.languageList(), services_.currentLanguage());
    services_.setKnownLanguages(languages_.knownLanguageCodes);
    // Deleting the previous group first lets this run again without piling up groups.
    delete languageGroup_;
    languagesMenu_->clear();
    languageGroup_ = new QActionGroup(this);
    // ExclusiveOptional allows no check at all, which happens when the current code matches no
    // item.
    languageGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const LanguageItem& entry : languages_.items) {
        QAction* action = languagesMenu_->addAction(ToQ(entry.text));
        action->setObjectName(ToQ8(entry.elementName));
        action->setCheckable(true);
        action->setChecked(entry.checked);
        languageGroup_->addAction(action);
        connect(action, &QAction::triggered, this, [this, action] { MenuItemClicked(action->objectName()); });
    }
    // Applies the current language again now that the known codes are set, and announces it if
    // that succeeds.
    if (services_.setLanguage(services_.currentLanguage())) languageChanged.emit(true);
}

void MainWindow::Retranslate() {
    fileMenu_->setTitle(Tr(Texts(), "file"));
    languagesMenu_->setTitle(Tr(Texts(), "languages"));
    styleMenu_->setTitle(Tr(Texts(), "style"));
    helpMenu_->setTitle(Tr(Texts(), "help"));
    // Maps object names to translation keys. Language items are not in the map and keep their
    // display names.
    const std::map<QString, const char*> texts{
        {QStringLiteral("mnImport"), "import"},       {QStringLiteral("mnExportAll"), "exportAll"},
        {QStringLiteral("mnExportSelect"), "exportSelection"}, {QStringLiteral("mnQuit"), "quit"},
        {QStringLiteral("mnDocumentation"), "documentation"}, {QStringLiteral("mnCheckUpdate"), "checkUpdate"},
        {QStringLiteral("mnInfo"), "information"},    {QStringLiteral("mnStl_S0"), "styleS0"},
        {QStringLiteral("mnStl_S1"), "styleS1"},      {QStringLiteral("mnNewGroup"), "createGroup"},
        {QStringLiteral("mnOpenSource"), "chooseSource"}, {QStringLiteral("mnGenerate"), "generate"},
    };
    for (QAction* a : findChildren<QAction*>()) {
        const auto it = texts.find(a->objectName());
        if (it != texts.end()) a->setText(Tr(Texts(), it->second));
    }
}

void MainWindow::MenuItemClicked(const QString& elementName) { dispatcher_.Dispatch(elementName.toStdString()); }

// Binding also enables the item; this is what turns on the file commands that BuildMenus left
// disabled.
void MainWindow::OnMenuItem(const char* elementName, std::function<void()> command) {
    dispatcher_.On(elementName, std::move(command));
    SetMenuItemEnabled(elementName, true);
}

void MainWindow::SetMenuItemEnabled(const char* elementName, bool enabled) {
    if (auto* action = findChild<QAction*>(QString::fromLatin1(elementName))) action->setEnabled(enabled);
}

void MainWindow::Open(PageRequest request) {
    const std::string name = PageName(request);
    // If the host cannot show the page, CloseModal brings the window back to its no-page state.
    if (!modal_->Show(BuildPage(std::move(request)), name)) CloseModal();
}

ModalPage* MainWindow::BuildPage(PageRequest request) {
    if (std::holds_alternative<ShowInformation>(request))
        return new InformationPage(platform_, services_.texts, ProgramLogo(112, services_.logoPng(112)), services_.webSiteHost(),
                                   services_.webServiceBase());
    if (auto* progress = std::get_if<ShowProgress>(&request))
        return new ProgressPage(platform_, look_, services_.texts, progress->cancel);
    if (auto* confirm = std::get_if<ConfirmDelete>(&request))
        return new DeleteConfirmationPage(std::move(*confirm), toast_->Sink(), services_.texts);
    if (auto* question = std::get_if<ConfirmAction>(&request))
        return new ConfirmActionPage(platform_, std::move(*question), services_.texts);
    // Any other request goes to the page builder set from outside; with none set the result is
    // null.
    return pageBuilder_ ? pageBuilder_(request, *modal_) : nullptr;
}

void MainWindow::CloseModal() { modal_->Close(); }

void MainWindow::ShowModalOverlay(bool show) {
    // while it fades out the dimmed layer lets clicks through to the window
    overlay_->setAttribute(Qt::WA_TransparentForMouseEvents, !show);
    overlay_->show();
    overlay_->raise();
    modal_->raise();
    toast_->raise();
    // Pulls(true) moves the animation toward full dimming, and Pulls(false) toward zero.
    overlayAnimation_->Pulls(show);
}

void MainWindow::UpdateOpacityMenuBar(float v) { menuBarEffect_->setOpacity(v); }

void MainWindow::UpdateOpacityModalOverlay(float v, bool finished) {
    // The layer never goes beyond 0.92 alpha; for example, v = 0.5 gives 0.46.
    overlay_->SetOpacity(0.92 * v);
    // only the fade-out's last tick hides the layer; a stale tick after a new Pulls(true) does not
    if (!finished || overlayAnimation_->Target() != 0.0f) return;
    overlay_->hide();
    // A group selection stored by SetPendingExportSelection opens the save picker only after the
    // page's overlay has fully faded.
    if (pendingExportSelection_.empty()) return;
    std::vector<std::string> ids = std::move(pendingExportSelection_);
    // Clearing after the move leaves the member definitely empty, since a moved-from vector's
    // contents are not specified.
    pendingExportSelection_.clear();
    QPointer<MainWindow> self(this);
    platform_.PickSaveFile(ExportSuggestedNameNow(), xol::kExportBaseName, [self, ids](PickedPath file) {
        if (self && file) self->services_.exportSelection(ids, *file);
    });
}

double MainWindow::MenuBarOpacity() const { return menuBarEffect_->opacity(); }

void MainWindow::SetMainView(QWidget* view) {
    if (!view) return;
    // The cast relies on the root's layout being the QVBoxLayout set up in the constructor.
    auto* layout = static_cast<QVBoxLayout*>(viewHost_->layout());
    layout->removeWidget(mainView_);
    // Deletion is deferred to the event loop instead of happening at once.
    mainView_->deleteLater();
    // a window smaller than what the view needs (a small screen at a large scale) scrolls it
    // rather than cutting its side off
    auto* scroll = new QScrollArea(viewHost_);
    scroll->setObjectName(QStringLiteral("xolViewScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setMouseTracking(true);
    scroll->viewport()->setMouseTracking(true);
    scroll->setWidget(view);
    mainView_ = scroll;
    view->setMouseTracking(true);
    layout->addWidget(scroll);
    // Raises the layers again above the newly added view.
    LayoutLayers();
}

void MainWindow::SetPendingExportSelection(std::vector<std::string> groupIds) {
    pendingExportSelection_ = std::move(groupIds);
}

void MainWindow::BringToFront() {
    // Clears only the minimized bit and keeps the other state flags.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    showNormal();
    raise();
    activateWindow();
    xol::WriteLog(xol::LogLevel::Information, std::string_view("activation forwarded by a second start"));
}

void MainWindow::ExportAll() {
    // When exchange is unavailable, the user gets an error toast and no picker opens.
    if (!services_.exchangeAvailable()) {
        toast_->Show(ErrorToastRecord(Texts()));
        return;
    }
    // The window stays dimmed while the picker is open; the picker's callback lifts the dimming
    // whether or not a file was chosen.
    ShowModalOverlay(true);
    QPointer<MainWindow> self(this);
    platform_.PickSaveFile(ExportSuggestedNameNow(), xol::kExportBaseName, [self](PickedPath file) {
        if (!self) return;
        self->ShowModalOverlay(false);
        if (file) self->services_.exportAll(*file);
    });
}

void MainWindow::Import() {
    if (!services_.exchangeAvailable()) {
        toast_->Show(ErrorToastRecord(Texts()));
        return;
    }
    ShowModalOverlay(true);
    QPointer<MainWindow> self(this);
    platform_.PickOpenFile(xol::kExportBaseName, [self](PickedPath file) {
        if (!self) return;
        self->ShowModalOverlay(false);
        if (file) self->services_.importFile(*file);
    });
}

void MainWindow::CheckUpdate() {
    // The toast sink is captured by value, so the result can be shown whenever checkUpdate reports
    // it.
    services_.checkUpdate([toasts = toast_->Sink()](const xol::UserMessage& outcome) { ShowMessage(toasts.get(), outcome); });
}

void MainWindow::RunTestSet() {
    if (!services_.runTestSet()) toast_->Show(ErrorToastRecord(Texts()));
}

void MainWindow::LayoutLayers() {
    // Resize and move events can arrive during construction, before the layers exist.
    if (!overlay_) return;
    overlay_->setGeometry(rect());
    modal_->setGeometry(rect());
    toast_->Reposition();
    overlay_->raise();
    modal_->raise();
    toast_->raise();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    LayoutLayers();
    SavePlacement();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    SavePlacement();
}

bool MainWindow::event(QEvent* event) {
    // Leaving the window counts as the pointer moving far away, so the menu bar fades.
    if (event->type() == QEvent::Leave) PointerMoved(QPoint(-10000, -10000));
    return QMainWindow::event(event);
}

void MainWindow::PointerMoved(const QPoint& p) {
    const QRect bar = menuBar_->geometry();
    // The edges get +1 because a QRect's right and bottom are inclusive.
    const double d = DistanceToRect(p.x(), p.y(), BarRect{double(bar.left()), double(bar.top()),
                                                          double(bar.right() + 1), double(bar.bottom() + 1)});
    if (const auto target = RevealOpacity(d)) {
        // Near the bar the opacity can only rise. Example: an animation at 0.3 and a target of 0.6
        // jump straight to 0.6, and any running fade stops.
        if (menuBarAnimation_->Value() < *target) {
            menuBarEffect_->setOpacity(*target);
            menuBarAnimation_->SetValue(*target);
            menuBarAnimation_->Stop();
        }
        return;
    }
    const double current = menuBarEffect_->opacity();
    // An already invisible, still bar needs no new fade.
    if (current <= 0.0 && !menuBarAnimation_->Running()) return; // already hidden
    // The fade-out restarts from the opacity currently on screen.
    menuBarAnimation_->SetValue(static_cast<float>(current));
    menuBarAnimation_->Pulls(false);
}

bool MainWindow::HandleKey(QKeyEvent* event) {
    const int key = event->key();
    // Escape closes a page and nothing else: the program ends by Ctrl+Q or the window's close button
    if (key == Qt::Key_Escape && modal_->IsOpen()) {
        modal_->PressEscape();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter on a focused button presses it, as Space does; on a page, Enter on the focused
        // Cancel button cancels and anywhere else it validates
        auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        const bool pressable = button && (qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)) &&
                               button->isEnabled() && button->isVisible();
        if (!modal_->IsOpen()) {
            if (!pressable) return false;
            button->click();
            return true;
        }
        // Enter on Cancel cancels. On another enabled button inside the page, other than Validate,
        // it presses that button. Anywhere else it validates the page.
        if (button == modal_->CancelButton()) modal_->Controller().ClickCancel();
        else if (pressable && button != modal_->ValidateButton() && modal_->Frame()->isAncestorOf(button)) button->click();
        else modal_->PressEnter();
        return true;
    }
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && modal_->IsOpen()) {
        // the focus stays inside the open page; the dimmed window behind is out of reach
        modal_->MoveFocus(key == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        return true;
    }
    if (key == Qt::Key_F10 && !modal_->IsOpen()) {
        RevealMenuBar(true);
        return true;
    }
    // Any other key pressed while Alt is held means Alt was not pressed alone.
    if (key != Qt::Key_Alt) altAlone_ = false;
    if (key == Qt::Key_F8) {
        const auto mods = event->modifiers();
        // The combination is accepted from either the tracked key flags or the event's own
        // modifiers.
        const bool held = (pressedModifiers_[kShift] && pressedModifiers_[kControl] && pressedModifiers_[kAlt]) ||
                          ((mods & Qt::ShiftModifier) && (mods & Qt::ControlModifier) && (mods & Qt::AltModifier));
        if (held) {
            RunTestSet();
            return true;
        }
    }
    if (key == Qt::Key_Shift) pressedModifiers_[kShift] = true;
    if (key == Qt::Key_Control) pressedModifiers_[kControl] = true;
    if (key == Qt::Key_Alt) {
        // A held-down Alt repeats, and only a real first press arms the menu reveal.
        if (!event->isAutoRepeat()) altAlone_ = true;
        pressedModifiers_[kAlt] = true;
    }
    return false;
}

void MainWindow::AltReleased() {
    // Alt pressed and released alone reveals the menu bar and opens its first menu
    if (altAlone_ && !modal_->IsOpen()) RevealMenuBar(true);
    altAlone_ = false;
}

void MainWindow::RevealMenuBar(bool openFirstMenu) {
    menuBarAnimation_->Stop();
    menuBarAnimation_->SetValue(1.0f);
    menuBarEffect_->setOpacity(1.0);
    // Making the first entry active opens that menu.
    if (openFirstMenu && !menuBar_->actions().isEmpty()) menuBar_->setActiveAction(menuBar_->actions().constFirst());
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (!HandleKey(event)) QMainWindow::keyPressEvent(event);
}

void MainWindow::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Shift) pressedModifiers_[kShift] = false;
    if (event->key() == Qt::Key_Control) pressedModifiers_[kControl] = false;
    if (event->key() == Qt::Key_Alt) {
        pressedModifiers_[kAlt] = false;
        if (!event->isAutoRepeat()) AltReleased();
    }
    QMainWindow::keyReleaseEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only widgets of this window are handled; everything else continues unchanged.
    if (!widget || widget->window() != this) return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        // The window's own key events already arrive through keyPressEvent and keyReleaseEvent, so
        // skipping them here avoids handling them twice.
        if (widget != this && HandleKey(static_cast<QKeyEvent*>(event))) return true;
        break;
    case QEvent::KeyRelease:
        if (widget != this) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Shift) pressedModifiers_[kShift] = false;
            if (key == Qt::Key_Control) pressedModifiers_[kControl] = false;
            if (key == Qt::Key_Alt) {
                pressedModifiers_[kAlt] = false;
                if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) AltReleased();
            }
        }
        break;
    case QEvent::MouseMove:
        // Moves the position into window coordinates, where the menu bar's geometry is measured.
        PointerMoved(widget->mapTo(this, static_cast<QMouseEvent*>(event)->position().toPoint()));
        break;
    case QEvent::Wheel:
        if (WheelPassesBy(widget)) {
            // the field lets it by: the page or the list it sits in scrolls instead
            PassWheelOn(widget, *static_cast<QWheelEvent*>(event));
            return true;
        }
        break;
    default: break;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace xol::ui
