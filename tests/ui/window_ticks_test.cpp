// The ticks of each group on the real window, driven by clicks and keys: ticked in one group,
// they are still there after a click on another group and a click back, and after the program
// starts again over the same data folder (they are kept in the settings, the library is not
// touched). Generate with nothing ticked says so before asking for a folder, and each group's
// tree starts at its top.
#include "window_fixture.h"

#include "picking_platform.h"

#include "library/settings_store.h"
#include "services/settings_catalogue.h"
#include "ui/drop/image_drop_control.h"
#include "ui/views/view_roles.h"
#include "ui/widgets/toast_host.h"

#include <QImage>
#include <QSignalSpy>
#include <QScrollBar>
#include <QTreeWidget>

using namespace xol::ui;

class WindowTicksTest : public QObject {
    Q_OBJECT
private:
    std::shared_ptr<xol_test::PickingPlatform> platform_ = std::make_shared<xol_test::PickingPlatform>();
    xol_test::WindowFixture f_;
    std::string web_, phone_;
    xol::XolImage favicon_, touch_, splash_;

    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(f_.window->windowHandle(), static_cast<Qt::Key>(key), mods);
    }
    void Show() {
        f_.window->resize(1280, 800);
        f_.window->show();
        f_.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f_.window.get()));
    }
    // A click on the group's card in the list.
    void ClickGroup(const std::string& xolId) {
        QListWidget* list = f_.view->GroupList();
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->data(kIdRole).toString().toStdString() != xolId) continue;
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
            QTRY_COMPARE(f_.view->Logic().SelectedGroup().xolId, xolId);
            return;
        }
        QFAIL("no such group");
    }
    // Space on a tree row ticks or unticks it.
    void ToggleRow(const std::string& xolId) {
        QTreeWidget* tree = f_.view->Tree();
        QTreeWidgetItem* item = f_.view->ItemOf(xolId);
        QVERIFY(item);
        tree->setFocus();
        tree->setCurrentItem(item);
        Key(Qt::Key_Space);
    }
    Qt::CheckState Tick(const std::string& xolId) const {
        QTreeWidgetItem* item = f_.view->ItemOf(xolId);
        return item ? item->checkState(0) : Qt::PartiallyChecked;
    }
    std::set<std::string> Ticked() const {
        std::set<std::string> ids;
        for (const auto& image : f_.view->Logic().CheckedTemplates()) ids.insert(image.xolId);
        return ids;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(f_.Build(platform_));
        Show();
        web_ = f_.AddGroup(u"Web").xolId;
        const xol::XolFolder icons = f_.AddFolder(u"icons", web_);
        favicon_ = f_.AddTemplate(u"favicon", web_, icons.xolId, xol::ImageFormat::png, 32, 32);
        touch_ = f_.AddTemplate(u"touch", web_, icons.xolId, xol::ImageFormat::png, 180, 180);
        splash_ = f_.AddTemplate(u"splash", web_, "", xol::ImageFormat::jpg, 640, 960);
        phone_ = f_.AddGroup(u"Phone").xolId;
        f_.AddTemplate(u"launcher", phone_, "", xol::ImageFormat::png, 48, 48);
    }

    // Ticked, another group, back: the same ticks.
    void ticksStayWhenGroupsChange() {
        ClickGroup(web_);
        f_.view->Tree()->expandAll();
        ToggleRow(favicon_.xolId);
        ToggleRow(splash_.xolId);
        QCOMPARE(Ticked(), (std::set<std::string>{favicon_.xolId, splash_.xolId}));
        ClickGroup(phone_);
        QVERIFY(Ticked().empty());
        ClickGroup(web_);
        QCOMPARE(Ticked(), (std::set<std::string>{favicon_.xolId, splash_.xolId}));
        QCOMPARE(Tick(favicon_.xolId), Qt::Checked);
        QCOMPARE(Tick(touch_.xolId), Qt::Unchecked);
        QCOMPARE(Tick(web_), Qt::PartiallyChecked); // the top row says some are ticked
        // unticking is remembered as well
        ToggleRow(splash_.xolId);
        ClickGroup(phone_);
        ClickGroup(web_);
        QCOMPARE(Ticked(), (std::set<std::string>{favicon_.xolId}));
    }

    // Nothing ticked in the shown group: the warning comes at once, no folder is asked for.
    void nothingTickedIsSaidBeforeTheFolder() {
        QImage picture(32, 32, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        const QString source = f_.dir.filePath(QStringLiteral("logo.png"));
        QVERIFY(picture.save(source));
        f_.view->Drop()->LoadFile(FromQ(source));
        QTRY_VERIFY_WITH_TIMEOUT(f_.view->Drop()->HasImage(), 20000);
        ClickGroup(phone_);
        QSignalSpy shown(f_.window->Toasts(), &ToastHost::shown);
        platform_->folderPicks = 0;
        QTest::mouseClick(f_.view->GenerateButton(), Qt::LeftButton);
        QTRY_COMPARE(shown.count(), 1);
        QCOMPARE(shown.first().at(1).toString(), QStringLiteral("No image template is ticked."));
        QCOMPARE(platform_->folderPicks, 0);
        QVERIFY(!f_.generation->Running());
        QVERIFY(!f_.window->Modal()->IsOpen());
    }

    // Each group's tree starts at its top, wherever the last one was scrolled to.
    void anotherGroupStartsAtItsTop() {
        std::string many[2];
        for (std::string& group : many) {
            group = f_.AddGroup(u"Many " + xol::FromUtf8(std::to_string(&group - many))).xolId;
            for (int i = 0; i < 60; ++i)
                f_.AddTemplate(u"icon-" + xol::FromUtf8(std::to_string(i)), group, "", xol::ImageFormat::png, 32, 32);
        }
        ClickGroup(many[0]);
        QScrollBar* bar = f_.view->Tree()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        ClickGroup(many[1]);
        QTRY_VERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), 0);
    }

    // A new start over the same data folder: the group shows the ticks it was left with.
    void ticksOutliveARestart() {
        ClickGroup(web_);
        f_.view->Tree()->expandAll();
        ToggleRow(touch_.xolId);
        QCOMPARE(Ticked(), (std::set<std::string>{favicon_.xolId, touch_.xolId}));
        QCOMPARE(Tick(favicon_.xolId), Qt::Checked);
        // kept in the settings, not in the library
        f_.context->settingsStore->WaitForPendingSave();
        const std::string kept = f_.context->settings->GetString(xol::settings::kTickedTemplates.key, "", false);
        QVERIFY(kept.find(touch_.xolId) != std::string::npos);

        f_.window.reset();
        f_.view = nullptr;
        f_.generation.reset();
        f_.context.reset();
        QVERIFY(f_.Build(platform_));
        Show();
        QVERIFY(!f_.view->Logic().HasSelection());
        ClickGroup(web_);
        QCOMPARE(Ticked(), (std::set<std::string>{favicon_.xolId, touch_.xolId}));
        QCOMPARE(Tick(f_.view->Logic().Root()->Children().front()->GetXolId()), Qt::Checked); // the folder: both inside
        ClickGroup(phone_);
        QVERIFY(Ticked().empty());
    }
};

QTEST_MAIN(WindowTicksTest)
#include "window_ticks_test.moc"
