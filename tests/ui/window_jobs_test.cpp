// The two long jobs on the real window, driven by clicks: a generation ends with a toast whose
// "Open folder" button shows the output folder in the file manager; an export's toast names the
// file it wrote. The engine is the real one.
#include "window_fixture.h"

#include "picking_platform.h"

#include "ui/widgets/toast_host.h"

#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTreeWidget>

using namespace xol::ui;

namespace {
QString WritePng(const QString& path, int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(QColor(0x3D, 0x9B, 0xFF));
    for (int y = 0; y < side / 2; ++y)
        for (int x = 0; x < side / 2; ++x) image.setPixelColor(x, y, QColor(0xFF, 0xA2, 0x3A));
    image.save(path, "PNG");
    return path;
}
} // namespace

class WindowJobsTest : public QObject {
    Q_OBJECT
private:
    std::shared_ptr<xol_test::PickingPlatform> platform_ = std::make_shared<xol_test::PickingPlatform>();
    xol_test::WindowFixture f_;
    std::string groupId_;

    // Ticks the whole shown group: Space on the tree's top row.
    void TickAll() {
        QTreeWidget* tree = f_.view->Tree();
        QTreeWidgetItem* top = tree->topLevelItem(0);
        QVERIFY(top);
        tree->setCurrentItem(top);
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Space);
        QCOMPARE(top->checkState(0), Qt::Checked);
    }

    // Generates into a fresh folder with a click on Generate; the folder.
    QString GenerateInto(const QString& name) {
        const QString out = f_.dir.filePath(name);
        QDir().mkpath(out);
        platform_->folder = FromQ(out);
        QTest::mouseClick(f_.view->GenerateButton(), Qt::LeftButton);
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(f_.Build(platform_, true));
        f_.window->resize(1280, 800);
        f_.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f_.window.get()));
        groupId_ = f_.AddGroup(u"Phone").xolId;
        QVERIFY(f_.view->Logic().HasSelection());
        f_.view->Drop()->LoadFile(FromQ(WritePng(f_.dir.filePath(QStringLiteral("logo.png")), 128)));
        QTRY_VERIFY_WITH_TIMEOUT(f_.view->Drop()->HasImage(), 20000);
    }

    // The end toast names the count and offers the folder; its button opens it.
    void endToastOpensTheOutputFolder() {
        f_.AddTemplate(u"icon", groupId_, "", xol::ImageFormat::png, 48, 48);
        TickAll();
        QVERIFY(f_.view->GenerateButton()->isEnabled());
        ToastHost* toasts = f_.window->Toasts();
        QSignalSpy shown(toasts, &ToastHost::shown);
        const QString out = GenerateInto(QStringLiteral("first"));
        QTRY_VERIFY_WITH_TIMEOUT(!f_.generation->Running() && QFileInfo::exists(out + QStringLiteral("/Phone/icon.png")), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(toasts->ActionButton()->isVisible(), 10000);
        QVERIFY(toasts->ShownMessage().contains(QStringLiteral("1 of 1")));
        QCOMPARE(toasts->ActionButton()->text(), QStringLiteral("Open folder"));
        QVERIFY(!toasts->testAttribute(Qt::WA_TransparentForMouseEvents)); // the button takes the click
        QTest::mouseClick(toasts->ActionButton(), Qt::LeftButton);
        QCOMPARE(platform_->openedFolders.size(), std::size_t{1});
        QCOMPARE(ToQ(platform_->openedFolders[0]), out + QStringLiteral("/Phone"));
        QTRY_VERIFY_WITH_TIMEOUT(!toasts->isVisible(), 5000); // the click also dismissed it
    }

    // Export everything: the toast names the file written.
    void exportToastNamesTheFile() {
        ToastHost* toasts = f_.window->Toasts();
        QTRY_VERIFY_WITH_TIMEOUT(!toasts->Showing(), 20000);
        const QString file = f_.dir.filePath(QStringLiteral("backup 2026-01-02.xolDudi"));
        platform_->saveFile = FromQ(file);
        QSignalSpy shown(toasts, &ToastHost::shown);
        f_.window->MenuItemClicked(QStringLiteral("mnExportAll"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(file) && !shown.isEmpty(), 20000);
        QCOMPARE(shown.first().at(0).toString(), QStringLiteral("Success"));
        QCOMPARE(shown.first().at(1).toString(), QStringLiteral("Saved as backup 2026-01-02.xolDudi"));
        QVERIFY(!toasts->ActionButton()->isVisible());
        QVERIFY(toasts->testAttribute(Qt::WA_TransparentForMouseEvents)); // no button: clicks go through
    }
};

QTEST_MAIN(WindowJobsTest)
#include "window_jobs_test.moc"
