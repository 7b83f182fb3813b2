// Widgets on the offscreen platform: the modal host with its pages, the keys on it, the toast
// host, the progress bar, the languages menu of the window, and a second program start.
#include "core/text.h"
#include "services/app_context.h"
#include "services/translations.h"
#include "ui/app/service_binding.h"
#include "ui/platform/qt_text.h"
#include "ui/modal/delete_confirmation.h"
#include "ui/shell/main_window.h"
#include "ui/modal/own_pages.h"
#include "ui/modal/modal_host.h"
#include "ui/widgets/progress_bar.h"
#include "ui/platform/cursors.h"
#include "ui/platform/qt_ui_platform.h"
#include "ui/shell/shell_services.h"
#include "ui/look/look.h"
#include "ui/widgets/toast_host.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace xol::ui;


class WidgetsTest : public QObject {
    Q_OBJECT
private:
    // The real Qt platform, passed by reference to the window in initTestCase and to the progress
    // bar built in progressBarLabelFillAndSheen.
    QtUiPlatform platform_;
    Look look_;
    QTemporaryDir dataDir_;
    // The window's shell services are built from *context_, so cleanupTestCase resets window_
    // before this context.
    std::unique_ptr<xol::AppContext> context_;
    std::unique_ptr<MainWindow> window_;
    // Counts the calls of the delete callback made by FolderDelete;
    // enterOnLockedButtonsDoesNothing sets it to 0 before counting.
    int deletes_ = 0;

    // Polls up to 5000 ms for the host to hide, then checks that it also reports no open page. A
    // failing QVERIFY here returns from this helper only, not from the calling slot.
    void WaitClosed() {
        QTRY_VERIFY_WITH_TIMEOUT(!window_->Modal()->isVisible(), 5000);
        QVERIFY(!window_->Modal()->IsOpen());
    }
    // Opening is checked at once, with no waiting: right after Open the host must be visible and
    // report an open page.
    void Open(PageRequest page) {
        window_->Open(std::move(page));
        QVERIFY(window_->Modal()->isVisible());
        QVERIFY(window_->Modal()->IsOpen());
    }
    // A delete confirmation for a folder named Icons; its callback ignores both string arguments,
    // counts the call and returns true.
    ConfirmDelete FolderDelete() {
        return ConfirmDelete{DeleteItem{ItemKind::Folder, u"Icons", "abc20260101def120000ghi"},
                             [this](const std::string&, const std::string&) {
                                 ++deletes_;
                                 return true;
                             }};
    }

private Q_SLOTS:
    // One window and context serve every slot, so each slot must leave the modal host closed for
    // the next one. The library is not opened, and the language list gives fr, en, de in that
    // order so the menu test can check its sorting.
    void initTestCase() {
        QVERIFY(dataDir_.isValid());
        xol::StartOptions options;
        options.dataFolder = FromQ(dataDir_.path());
        options.openLibrary = false;
        options.rememberLanguage = true;
        context_ = xol::StartApplication(options).context;
        QVERIFY(context_);
        ShellServices shell = ProgramBindings(*context_, nullptr, nullptr);
        shell.languageList = [] {
            return std::vector<DictionaryEntry>{{u"fr-FR", u"Français"}, {u"en-US", u"English"}, {u"de-DE", u"Deutsch"}};
        };
        // The theme is applied to the whole application before the window is built.
        look_.Apply(*qApp, ThemeKind::Dark);
        window_ = std::make_unique<MainWindow>(platform_, look_, shell);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanupTestCase() {
        window_.reset();
        context_.reset();
    }

    void eachPageOpensAndCloses() {
        // Each request paired with the name the host must report for it; progressBar_ is the name
        // as the host gives it.
        const std::pair<const char*, PageRequest> pages[] = {
            {"information", ShowInformation{}}, {"confirmDelete", FolderDelete()}, {"progressBar_", ShowProgress{}}};
        for (const auto& [name, request] : pages) {
            Open(request);
            QCOMPARE(QString::fromStdString(window_->Modal()->CurrentName()), QString::fromLatin1(name));
            QVERIFY(window_->Modal()->CurrentPage() != nullptr);
            window_->CloseModal();
            WaitClosed();
            // Once the page has closed, the host holds no page.
            QVERIFY(window_->Modal()->CurrentPage() == nullptr);
        }
        // The overlay layer hides only after the last page has closed, so it is checked once,
        // after the loop.
        QTRY_VERIFY_WITH_TIMEOUT(!window_->OverlayLayer()->isVisible(), 5000);
    }

    void pageDescriptionsAreApplied() {
        Open(FolderDelete());
        // The frame takes its size and button styles from the page's description: 540 by 228 for
        // the delete confirmation, red Validate and green Cancel.
        QCOMPARE(window_->Modal()->Frame()->width(), 540);
        QCOMPARE(window_->Modal()->Frame()->height(), 228);
        QVERIFY(window_->Modal()->CancelButton()->isVisibleTo(window_->Modal()));
        QCOMPARE(window_->Modal()->ValidateButton()->property("xolStyle").toString(),
                 QStringLiteral("xolButtonStyleRedSms"));
        QCOMPARE(window_->Modal()->CancelButton()->property("xolStyle").toString(),
                 QStringLiteral("xolButtonStyleGreenSms"));
        window_->CloseModal();
        WaitClosed();
        Open(ShowProgress{});
        QCOMPARE(window_->Modal()->Frame()->width(), 640);
        QVERIFY(!window_->Modal()->ValidateButton()->isVisibleTo(window_->Modal()));
        // The progress page has no buttons and cannot be closed from the keyboard; the 50 ms wait
        // lets a wrongly handled Escape take effect before the check.
        QTest::keyClick(window_.get(), Qt::Key_Escape); // no buttons, not closable
        QTest::qWait(50);
        QVERIFY(window_->Modal()->IsOpen());
        window_->CloseModal();
        WaitClosed();
    }

    // a page the window has no builder for (the editors come with the main view)
    void unbuiltPageOpensNothing() {
        // Without the main view the window has no editor builder, so this request leaves the host
        // closed and empty.
        window_->Open(EditRequest{xol::ui::NewGroup{}});
        QVERIFY(!window_->Modal()->IsOpen());
        QVERIFY(window_->Modal()->CurrentPage() == nullptr);
    }

    void escapeClosesOnlyThePage() {
        Open(ShowInformation{});
        // Escape closes the information page and leaves the window shown.
        QTest::keyClick(window_.get(), Qt::Key_Escape);
        WaitClosed();
        QVERIFY(window_->isVisible());
    }

    void enterOnLockedButtonsDoesNothing() {
        deletes_ = 0;
        Open(FolderDelete());
        // While the buttons are locked, Return neither runs the delete callback nor closes the
        // page.
        window_->Modal()->LockButtons();
        QTest::keyClick(window_.get(), Qt::Key_Return);
        QTest::qWait(50);
        QCOMPARE(deletes_, 0);
        QVERIFY(window_->Modal()->IsOpen());
        window_->Modal()->UnlockButtons();
        // the confirmation starts on "No": Enter there keeps the item; on "Yes" it deletes
        QCOMPARE(QApplication::focusWidget(), window_->Modal()->CancelButton());
        // Focus moves from No to Yes, so Return runs the callback exactly once and then closes the
        // page.
        window_->Modal()->ValidateButton()->setFocus();
        QTest::keyClick(window_.get(), Qt::Key_Return);
        QCOMPARE(deletes_, 1);
        WaitClosed();
    }

    void progressBarLabelFillAndSheen() {
        ProgressBar bar(platform_, look_);
        bar.resize(400, 40);
        // PerCent takes a fraction and clamps it: 1.7 becomes 1.0 and shows "100.00 %", while 0.05
        // shows "5.00 %" with two decimals.
        bar.PerCent(1.7);
        QCOMPARE(bar.Label(), QStringLiteral("100.00 %"));
        QCOMPARE(bar.Value(), 1.0);
        bar.PerCent(0.05);
        QCOMPARE(bar.Label(), QStringLiteral("5.00 %"));
        // Mode 1 starts the sheen animation and mode 0 stops it.
        bar.SetMode(1);
        QVERIFY(bar.SheenRunning());
        bar.SetMode(0);
        QVERIFY(!bar.SheenRunning());
        bar.SetColour(2);
        QCOMPARE(bar.ColourState(), QStringLiteral("Yellow"));
        // The async setter updates later, so QTRY_COMPARE polls: 0.0525 ends as "5.25 %".
        bar.SetPerCentAsync(0.0525);
        QTRY_COMPARE(bar.Label(), QStringLiteral("5.25 %"));
    }

    void toastsAppearOneAfterTheOther() {
        ToastHost* host = window_->Toasts();
        QStringList order;
        std::vector<std::size_t> waiting; // behind the one shown, at each showing
        // Each shown signal records the title and how many toasts still wait behind the one being
        // shown.
        const auto connection = connect(host, &ToastHost::shown, this, [&](const QString& title, const QString&) {
            order << title;
            waiting.push_back(host->Waiting());
        });
        // The host also hands out a sink for other code to post toasts through; it must not be
        // null.
        auto sink = host->Sink(); // what the window hands to its views, pages and jobs
        QVERIFY(sink != nullptr);
        for (const char* title : {"first", "second", "third"}) {
            ToastRecord r;
            r.level = 0;
            r.title = xol::FromUtf8(title);
            r.duration = 60; // level 0 keeps short durations
            host->Show(r);
        }
        // Right after three Show calls the first is already being shown and two wait, so the later
        // showings record 2, 1 and 0.
        QVERIFY(host->Waiting() == 2);
        QTRY_COMPARE_WITH_TIMEOUT(order.size(), 3, 10000);
        QCOMPARE(order, (QStringList{"first", "second", "third"}));
        QCOMPARE(waiting, (std::vector<std::size_t>{2, 1, 0}));
        QTRY_VERIFY_WITH_TIMEOUT(!host->Showing(), 5000);
        // The lambda captures locals by reference and the host outlives this slot, so the
        // connection is dropped here.
        disconnect(connection);
    }

    void languagesMenuSortedWithCurrentChecked() {
        QStringList names;
        int checked = 0;
        // Actions are named mnLng_ plus the code and come back sorted although the list was given
        // as fr, en, de; exactly one is checked.
        for (QAction* a : window_->LanguagesMenu()->actions()) {
            names << a->objectName();
            checked += a->isChecked() ? 1 : 0;
        }
        QCOMPARE(names, (QStringList{"mnLng_de-DE", "mnLng_en-US", "mnLng_fr-FR"}));
        QCOMPARE(checked, 1);
        // Picking fr-FR changes the bound current language and moves the check mark to it.
        window_->MenuItemClicked(QStringLiteral("mnLng_fr-FR"));
        QCOMPARE(QString::fromStdString(window_->Bindings().currentLanguage()), QStringLiteral("fr-FR"));
        QVERIFY(window_->findChild<QAction*>(QStringLiteral("mnLng_fr-FR"))->isChecked());
        QVERIFY(!window_->findChild<QAction*>(QStringLiteral("mnLng_en-US"))->isChecked());
        // Switches back to en-US before the following slots run.
        window_->MenuItemClicked(QStringLiteral("mnLng_en-US"));
    }

    void informationOpensFromTheMenu() {
        // The information page opens from its menu item, and Return closes it.
        window_->MenuItemClicked(QStringLiteral("mnInfo"));
        QCOMPARE(QString::fromStdString(window_->Modal()->CurrentName()), QStringLiteral("information"));
        QTest::keyClick(window_.get(), Qt::Key_Return);
        WaitClosed();
    }

    void exportAllWithoutTheJobShowsTheErrorToast() {
        QSignalSpy spy(window_->Toasts(), &ToastHost::shown);
        // The shell was bound with nullptr in place of the generation job, so Export all ends in a
        // toast titled with the translated anErrorOccurred.
        window_->MenuItemClicked(QStringLiteral("mnExportAll"));
        QTRY_VERIFY_WITH_TIMEOUT(spy.count() >= 1, 3000);
        QCOMPARE(spy.first().at(0).toString(), ToQ(context_->translations->Translate("anErrorOccurred")));
    }

    void menuBarFadesAndReturnsNearThePointer() {
        // With the pointer away the menu bar fades to 0; a move at its centre, sent to the central
        // widget, brings it back to full opacity with no wait.
        QTRY_VERIFY_WITH_TIMEOUT(window_->MenuBarOpacity() <= 0.0, 5000);
        const QPoint near = window_->Menu()->geometry().center();
        QMouseEvent move(QEvent::MouseMove, near, window_->mapToGlobal(near), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window_->centralWidget(), &move);
        QCOMPARE(window_->MenuBarOpacity(), 1.0);
    }

    // Escape closes pages only: pressed twice quickly on the bare window it leaves the window up
    void escapeNeverClosesTheWindow() {
        // Two quick presses with no page open still leave the window shown.
        QTest::keyClick(window_.get(), Qt::Key_Escape);
        QTest::keyClick(window_.get(), Qt::Key_Escape);
        QVERIFY(window_->isVisible());
    }

    void fiveNamedCursors() {
        // Exactly five names map to Qt cursors; an unknown name such as pointer gives an empty
        // optional.
        QCOMPARE(CursorCount(), 5u);
        QCOMPARE(NamedCursor("hand"), Qt::PointingHandCursor);
        QCOMPARE(NamedCursor("sizeAll"), Qt::SizeAllCursor);
        QCOMPARE(NamedCursor("wait"), Qt::WaitCursor);
        QCOMPARE(NamedCursor("cross"), Qt::CrossCursor);
        QCOMPARE(NamedCursor("arrow"), Qt::ArrowCursor);
        QVERIFY(!NamedCursor("pointer").has_value());
    }
    void secondStartForwardsAndExitsWithZero() {
        QTemporaryDir data;
        // Both runs of the program share one temporary data folder, draw offscreen and have
        // statistics turned off.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XOLDUDI_DATA_DIR"), data.path());
        env.insert(QStringLiteral("XOLDUDI_NO_STATS"), QStringLiteral("1"));
        QProcess first, second;
        first.setProcessEnvironment(env);
        second.setProcessEnvironment(env);
        // Channels are merged so that "listening" is found whichever channel the first run prints
        // it on.
        first.setProcessChannelMode(QProcess::MergedChannels);
        first.start(QStringLiteral(XOL_PROGRAM_PATH), {});
        QVERIFY(first.waitForStarted());
        // wait until the first one listens: a second start before that would become the first
        QByteArray out;
        // readAll drains what it reads, so the output is gathered into out across polls.
        QTRY_VERIFY_WITH_TIMEOUT((out += first.readAll()).contains("listening"), 15000);
        second.start(QStringLiteral(XOL_PROGRAM_PATH), {});
        // The second run must end on its own with code 0 while the first keeps running and reports
        // the forwarded activation.
        QVERIFY(second.waitForFinished(15000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        QTRY_VERIFY_WITH_TIMEOUT((out += first.readAll()).contains("activation forwarded"), 5000);
        // The first run is stopped here, before data goes out of scope and its folder is removed.
        first.terminate();
        first.waitForFinished(5000);
    }
};

// QTEST_MAIN builds the QApplication the widgets need and runs the private slots in the order they
// are declared.
QTEST_MAIN(WidgetsTest)
#include "widgets_test.moc"
