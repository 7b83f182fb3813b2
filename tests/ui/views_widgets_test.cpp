// The main view, the drop zone and the editors as widgets on the offscreen platform, with the
// real engine and a real library file in a temporary data folder.
#include "core/random_id.h"
#include "core/text.h"
#include "generation/generation_job.h"
#include "library/library_database.h"
#include "ui/drop/image_drop_control.h"
#include "ui/editors/editor_pages.h"
#include "ui/look/look.h"
#include "ui/shell/main_window.h"
#include "ui/modal/modal_host.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/qt_ui_platform.h"
#include "services/app_context.h"
#include "ui/app/service_binding.h"
#include "ui/app/single_instance.h"
#include "ui/views/main_view.h"
#include "ui/app/view_services.h"

#include "picking_platform.h"

#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>
#include <QTreeWidget>

#include <atomic>
#include <filesystem>
#include <thread>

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

class ViewsWidgetsTest : public QObject {
    Q_OBJECT
private:
    std::shared_ptr<xol_test::PickingPlatform> platform_;
    Look look_;
    QTemporaryDir dir_;

    void Validate(MainWindow& window) {
        QVERIFY(window.Modal()->ValidateButton()->isVisible());
        window.Modal()->ValidateButton()->click();
    }

private Q_SLOTS:
    void initTestCase() {
        platform_ = std::make_shared<xol_test::PickingPlatform>();
        QVERIFY(dir_.isValid());
    }

    // A real PNG dropped from a file manager (the first of two files) shows its preview.
    void dropOfAPngShowsAPreview() {
        const QString png = WritePng(dir_.filePath(QStringLiteral("source.png")), 96);
        std::vector<ToastRecord> toasts;
        // the preview renders on a runner of the test's own, its result posted to the UI thread
        xol::WorkerPool pool(1);
        xol::JobRunner jobs(pool, [platform = platform_](std::function<void()> task) { platform->Post(std::move(task)); });
        ImageDropControl drop(*platform_, look_,
                              DropHost{{}, [&toasts](ToastRecord t) { toasts.push_back(std::move(t)); }, nullptr, &jobs});
        drop.resize(220, 200);
        drop.show();
        std::vector<std::u16string> changes;
        drop.Logic().imageChanged.connect([&changes](const std::u16string& p) { changes.push_back(p); });
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(png), QUrl::fromLocalFile(dir_.filePath(QStringLiteral("other.png")))});
        // delivered to the widget as the drag manager does (enter, then drop); the application's
        // event filter for drags is bypassed, it needs a real drag in progress
        QObject& target = drop;
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        target.event(&enter);
        QVERIFY(enter.isAccepted());
        QDropEvent event(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        target.event(&event);
        QCOMPARE(drop.Logic().State(), DropState::loading);
        QTRY_VERIFY_WITH_TIMEOUT(drop.HasImage(), 20000);
        QVERIFY(!drop.Preview().isNull());
        QCOMPARE(drop.Preview().width(), 220); // fitted to the zone's size
        QCOMPARE(changes.size(), std::size_t{1});
        QCOMPARE(ToQ(changes[0]), png);
        // right click clears it
        QTest::mouseClick(&drop, Qt::RightButton);
        QCOMPARE(drop.Logic().State(), DropState::idle);
        // a file that does not exist ends in idle
        drop.LoadFile(FromQ(dir_.filePath(QStringLiteral("gone.png"))));
        QTRY_COMPARE_WITH_TIMEOUT(drop.Logic().State(), DropState::idle, 10000);
        QCOMPARE(toasts.size(), std::size_t{1}); // "fileNotFound", shown by the zone's owner
    }

    // A second start hands its file arguments to the running program.
    void secondStartForwardsItsFiles() {
        const QString name = QStringLiteral("xol-views-test-%1").arg(QCoreApplication::applicationPid());
        SingleInstance running(name);
        QVERIFY(running.Listen());
        QSignalSpy forwarded(&running, &SingleInstance::arguments);
        QSignalSpy activated(&running, &SingleInstance::activated);
        std::atomic<bool> ok{false};
        // the running side answers from this thread's event loop, so the second start runs beside it
        std::thread second([&ok, name] {
            SingleInstance other(name);
            ok = other.ForwardToRunning(3000, {QStringLiteral("/tmp/one.xolDudi"), QStringLiteral("/tmp/two.xolDudi")});
        });
        QTRY_COMPARE_WITH_TIMEOUT(activated.count(), 1, 5000);
        second.join();
        QVERIFY(ok.load());
        QCOMPARE(forwarded.count(), 1);
        QCOMPARE(forwarded.at(0).at(0).toStringList(),
                 (QStringList{QStringLiteral("/tmp/one.xolDudi"), QStringLiteral("/tmp/two.xolDudi")}));
    }

    // Create a group, a folder and a template through the editors, tick, drop and generate.
    void createTickGenerate() {
        xol::StartOptions options;
        options.dataFolder = FromQ(dir_.filePath(QStringLiteral("data")));
        options.poster = [shown = platform_](std::function<void()> task) { shown->Post(std::move(task)); };
        auto context = xol::StartApplication(options).context;
        QVERIFY(context);
        auto generation = std::make_shared<xol::GenerationJob>(*context->jobs);

        MainWindow window(*platform_, look_, ProgramBindings(*context, generation, nullptr));
        window.resize(1280, 800);
        MainView* view = InstallMainView(window, platform_, *context, generation, nullptr);
        QVERIFY(view);
        window.show();
        QVERIFY(!view->GenerateButton()->isEnabled());

        // group
        window.Open(EditRequest{xol::ui::NewGroup{}});
        auto* groupPage = dynamic_cast<GroupEditorPage*>(window.Modal()->CurrentPage());
        QVERIFY(groupPage);
        groupPage->NameBox()->setText(QStringLiteral("Phone"));
        groupPage->DescriptionBox()->setText(QStringLiteral("Launcher icons"));
        Validate(window);
        QTRY_COMPARE_WITH_TIMEOUT(view->GroupList()->count(), 1, 5000);
        view->SelectGroupIndex(0);
        QVERIFY(view->Logic().HasSelection());
        QVERIFY(view->Logic().Root());

        // folder in the group
        view->Logic().SetRightClicked(view->Logic().Root());
        QVERIFY(view->Logic().TreeMenu("mnAddFolder"));
        auto* folderPage = dynamic_cast<FolderEditorPage*>(window.Modal()->CurrentPage());
        QVERIFY(folderPage);
        folderPage->NameBox()->setText(QStringLiteral("android"));
        Validate(window);
        QCOMPARE(view->Logic().Root()->Children().size(), std::size_t{1});
        TreeNode* folder = view->Logic().Root()->Children()[0].get();
        QVERIFY(folder->IsFolder());

        // template in the folder
        view->Logic().SetRightClicked(folder);
        QVERIFY(view->Logic().TreeMenu("mnAddTemplate"));
        auto* imagePage = dynamic_cast<TemplateEditorPage*>(window.Modal()->CurrentPage());
        QVERIFY(imagePage);
        imagePage->NameBox()->setText(QStringLiteral("icon"));
        imagePage->SetSelectedIndex(IndexForFormat(xol::ImageFormat::png));
        imagePage->WidthBox()->setValue(48);
        imagePage->HeightBox()->setValue(32);
        // the options section: collapsed, then a safe-zone inset on a red background
        QVERIFY(!imagePage->OptionsSection()->isVisibleTo(imagePage));
        imagePage->OptionsToggle()->click();
        QVERIFY(imagePage->OptionsSection()->isVisibleTo(imagePage));
        auto* background = qobject_cast<QLineEdit*>(imagePage->OptionWidget("background"));
        auto* padding = qobject_cast<QLineEdit*>(imagePage->OptionWidget("padding"));
        QVERIFY(background && padding);
        background->setText(QStringLiteral("#fff")); // refused: the page stays open
        QVERIFY(!imagePage->Logic().Validate(u"icon"));
        QVERIFY(imagePage->Logic().OptionError("background"));
        background->setText(QStringLiteral("#FF0000"));
        padding->setText(QStringLiteral("25"));
        Validate(window);
        folder = view->Logic().Root()->Find(folder->GetXolId());
        QCOMPARE(folder->Children().size(), std::size_t{1});
        QCOMPARE(view->CounterLabel(7)->text(), QStringLiteral("1")); // png (all, AVIF, BMP, GIF, ICNS, ICO, JPG, PNG)
        QCOMPARE(view->CounterLabel(0)->text(), QStringLiteral("1")); // all
        QTRY_COMPARE_WITH_TIMEOUT(view->GroupList()->item(0)->data(Qt::UserRole + 2).toUInt(), 1u, 5000);

        // tick the group root in the tree: the template follows
        QTreeWidgetItem* root = view->Tree()->topLevelItem(0);
        QVERIFY(root);
        root->setCheckState(0, Qt::Checked);
        QCOMPARE(view->Logic().CheckedTemplates().size(), std::size_t{1});
        QCOMPARE(view->ItemOf(folder->Children()[0]->GetXolId())->checkState(0), Qt::Checked);

        // the source, then generate into the picked folder
        QVERIFY(!view->GenerateButton()->isEnabled());
        view->Drop()->LoadFile(FromQ(WritePng(dir_.filePath(QStringLiteral("logo.png")), 128)));
        QTRY_VERIFY_WITH_TIMEOUT(view->GenerateButton()->isEnabled(), 20000);
        const QString out = dir_.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        platform_->folder = FromQ(out);
        view->Generate();
        const QString expected = out + QStringLiteral("/Phone/android/icon.png");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(expected) && !generation->Running(), 30000);
        QImage written(expected);
        QCOMPARE(written.size(), QSize(48, 32));
        QCOMPARE(written.pixelColor(1, 1), QColor(255, 0, 0)); // the 8-pixel inset on the background
        QCOMPARE(generation->LastSummary().succeeded, std::uint16_t{1});

    }
};

QTEST_MAIN(ViewsWidgetsTest)
#include "views_widgets_test.moc"
