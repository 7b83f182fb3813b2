// The modal host opened and closed many times on the real window: after every close the host
// and the dimmed layer are gone and a click sent to the window reaches the main view, even the
// moment the page starts to fade.
#include "core/text.h"
#include "generation/generation_job.h"
#include "services/app_context.h"
#include "ui/app/service_binding.h"
#include "ui/app/view_services.h"
#include "ui/editors/editor_pages.h"
#include "ui/look/look.h"
#include "ui/modal/modal_host.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/qt_ui_platform.h"
#include "ui/shell/main_window.h"
#include "ui/views/main_view.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

using namespace xol::ui;

namespace {
// Counts the presses that reach one widget.
class PressCounter : public QObject {
public:
    // Counts only mouse presses. Returning false lets every event still reach the widget.
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) ++presses;
        return false;
    }
};
} // namespace

// Starts the whole application on a temporary data folder with the real main window. It then opens
// and closes every page kind many times and checks that clicks still reach the main view.
class DialogCycleTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;

private Q_SLOTS:
    void everyDialogKindLeavesTheWindowClickable() {
        QVERIFY(dir_.isValid());
        xol::StartOptions options;
        // The data folder lives inside the QTemporaryDir, which is removed together with the test
        // object.
        options.dataFolder = FromQ(dir_.filePath(QStringLiteral("data")));
        auto platform = std::make_shared<QtUiPlatform>();
        // Tasks the application posts are handed to the Qt platform's Post.
        options.poster = [platform](std::function<void()> task) { platform->Post(std::move(task)); };
        auto context = xol::StartApplication(options).context;
        QVERIFY(context);
        auto generation = std::make_shared<xol::GenerationJob>(*context->jobs);
        Look look;
        MainWindow window(*platform, look, ProgramBindings(*context, generation, nullptr));
        window.resize(1280, 800);
        MainView* view = InstallMainView(window, platform, *context, generation, nullptr);
        QVERIFY(view);
        window.show();
        // The window must be exposed before synthetic clicks and keys can reach it.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // one group with a folder and a template, made through the editors
        window.Open(EditRequest{NewGroup{}});
        // Open shows the group editor in the modal host. Naming the group and pressing Validate
        // creates it, and the list updates asynchronously, hence the QTRY wait.
        auto* groupPage = dynamic_cast<GroupEditorPage*>(window.Modal()->CurrentPage());
        QVERIFY(groupPage);
        groupPage->NameBox()->setText(QStringLiteral("Phone"));
        window.Modal()->ValidateButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(view->GroupList()->count(), 1, 5000);
        view->SelectGroupIndex(0);
        // Marking the root as right-clicked and choosing the menu entry opens the folder editor,
        // as a user would.
        view->Logic().SetRightClicked(view->Logic().Root());
        QVERIFY(view->Logic().TreeMenu("mnAddFolder"));
        dynamic_cast<FolderEditorPage*>(window.Modal()->CurrentPage())->NameBox()->setText(QStringLiteral("android"));
        window.Modal()->ValidateButton()->click();
        TreeNode* folder = view->Logic().Root()->Children().at(0).get();
        view->Logic().SetRightClicked(folder);
        QVERIFY(view->Logic().TreeMenu("mnAddTemplate"));
        auto* imagePage = dynamic_cast<TemplateEditorPage*>(window.Modal()->CurrentPage());
        QVERIFY(imagePage);
        imagePage->NameBox()->setText(QStringLiteral("icon"));
        imagePage->SetSelectedIndex(IndexForFormat(xol::ImageFormat::png));
        imagePage->WidthBox()->setValue(48);
        imagePage->HeightBox()->setValue(32);
        window.Modal()->ValidateButton()->click();
        // The folder node is looked up again by id instead of reusing the earlier pointer.
        folder = view->Logic().Root()->Find(folder->GetXolId());
        QCOMPARE(folder->Children().size(), std::size_t{1});
        // The last editor must be fully hidden before the cycles start.
        QTRY_VERIFY_WITH_TIMEOUT(!window.Modal()->isVisible(), 5000);

        // The records are copied out of the tree so the requests below can edit and delete real
        // items.
        const auto group = std::get<xol::XolGroup>(view->Logic().Root()->record());
        const auto folderRecord = std::get<xol::XolFolder>(folder->record());
        const auto image = std::get<xol::XolImage>(folder->Children()[0]->record());
        const auto keep = [](const std::string&, const std::string&) { return false; };
        // every page kind the window opens
        const std::vector<std::function<PageRequest()>> kinds{
            [] { return PageRequest{ShowInformation{}}; },
            [] { return PageRequest{ShowProgress{}}; },
            [&] { return PageRequest{ConfirmDelete{DeleteItem{ItemKind::Template, u"icon", image.xolId}, keep}}; },
            [] { return PageRequest{SelectExportGroups{}}; },
            [] { return PageRequest{EditRequest{NewGroup{}}}; },
            [&] { return PageRequest{EditRequest{EditGroup{group}}}; },
            [&] { return PageRequest{EditRequest{NewFolder{group.xolId, {}}}}; },
            [&] { return PageRequest{EditRequest{EditFolder{folderRecord}}}; },
            [&] { return PageRequest{EditRequest{NewTemplate{{}, folderRecord.xolId}}}; },
            [&] { return PageRequest{EditRequest{EditTemplate{image}}}; },
        };

        // Clicks aim at the centre of the group list's viewport, mapped into window coordinates.
        // They therefore pass through the window's own routing and would land on the host or
        // overlay if either were left up.
        QWidget* target = view->GroupList()->viewport();
        PressCounter counter;
        target->installEventFilter(&counter);
        const QPoint inWindow = target->mapTo(&window, target->rect().center());
        // 200 cycles over the 10 kinds open each kind 20 times.
        constexpr int kCycles = 200;
        for (int cycle = 0; cycle < kCycles; ++cycle) {
            // cycle % 3 == 0 waits: odd cycles wait 20 ms, inside the fade-in; even ones wait 400
            // ms. Other cycles only process events. For example, cycle 3 opens kind 3 and waits 20
            // ms.
            const std::size_t kind = static_cast<std::size_t>(cycle) % kinds.size();
            window.Open(kinds[kind]());
            QVERIFY2(window.Modal()->IsOpen(), qPrintable(QStringLiteral("cycle %1").arg(cycle)));
            // some closes come before the fade-in is over, some after
            if (cycle % 3 == 0) QTest::qWait(cycle % 2 ? 20 : 400);
            else QCoreApplication::processEvents();
            // Odd cycles click Cancel when it is shown; the rest press Escape on the window.
            if (kind == 1) window.CloseModal(); // the progress page has no key to close it
            else if (cycle % 2 && window.Modal()->CancelButton()->isVisible())
                QTest::mouseClick(window.Modal()->CancelButton(), Qt::LeftButton);
            else QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
            // Both the host and the dimming overlay must be hidden within 3 s.
            QTRY_VERIFY2_WITH_TIMEOUT(!window.Modal()->isVisible() && !window.OverlayLayer()->isVisible(),
                                      qPrintable(QStringLiteral("host left up after cycle %1 (kind %2)").arg(cycle).arg(kind)),
                                      3000);
            // a click on the window (routed by position, as the window system does) reaches the view
            const int before = counter.presses;
            // The click must raise the press count by exactly one.
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow);
            QVERIFY2(counter.presses == before + 1, qPrintable(QStringLiteral("click lost after cycle %1").arg(cycle)));
        }
        target->removeEventFilter(&counter);

        // a click the moment a page starts to fade (Validate, then at once the window) reaches the view
        target->installEventFilter(&counter);
        // In each round Validate closes the information page at once: IsOpen is false while the
        // host is still visible and fading. A click sent right then must still reach the view.
        for (int round = 0; round < 5; ++round) {
            window.Open(ShowInformation{});
            QTest::mouseClick(window.Modal()->ValidateButton(), Qt::LeftButton);
            QVERIFY(!window.Modal()->IsOpen());
            QVERIFY(window.Modal()->isVisible()); // still fading
            const int before = counter.presses;
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow);
            QVERIFY2(counter.presses == before + 1, qPrintable(QStringLiteral("click lost while fading, round %1").arg(round)));
            QTRY_VERIFY_WITH_TIMEOUT(!window.Modal()->isVisible() && !window.OverlayLayer()->isVisible(), 3000);
        }
        target->removeEventFilter(&counter);
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs each private slot as a test; the
// moc include supplies the Q_OBJECT code.
QTEST_MAIN(DialogCycleTest)
#include "dialog_cycle_test.moc"
