// The two long jobs on the real window, driven by clicks: a generation with nothing ticked warns;
// one ends with a toast whose
// "Open folder" button shows the output folder in the file manager; Cancel on the progress page
// stops the queued outputs, leaves no partial file and the end toast says what was written; an
// export's toast names the file it wrote. The engine is the real one; the cancel test holds
// the workers at a gate after their first outputs so that Cancel comes while outputs are queued.
#include "window_fixture.h"

#include "picking_platform.h"

#include "core/folder_lock.h"
#include "engine/engine_api/xol_engine.h"
#include "ui/modal/own_pages.h"
#include "ui/widgets/toast_host.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QSignalSpy>
#include <QTreeWidget>

#include <atomic>
#include <condition_variable>
#include <mutex>

using namespace xol::ui;

namespace {

// The real engine behind a gate: the first `kFreeCalls` outputs run at once, every later one has
// begun (it counts as running) and waits at the gate until the test opens it, then is written.
struct EngineGate {
    static constexpr int kFreeCalls = 2;
    static inline std::mutex mutex;
    static inline std::condition_variable opened;
    static inline bool open = false;
    static inline std::atomic<int> calls{0};   // outputs begun
    static inline std::atomic<int> waiting{0}; // workers held at the gate

    static bool Call(EngineSource** source, EngineOutput** output) {
        if (++calls > kFreeCalls) {
            std::unique_lock lock(mutex);
            ++waiting;
            opened.wait(lock, [] { return open; });
            --waiting;
        }
        return ProcessXol(source, output);
    }
    static void Open() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        opened.notify_all();
    }
};

QString WritePng(const QString& path, int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(QColor(0x3D, 0x9B, 0xFF));
    for (int y = 0; y < side / 2; ++y)
        for (int x = 0; x < side / 2; ++x) image.setPixelColor(x, y, QColor(0xFF, 0xA2, 0x3A));
    image.save(path, "PNG");
    return path;
}

// Every file below `folder`, relative to it.
QStringList FilesBelow(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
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

    // Nothing ticked: the job stops before it begins and the warning toast says why, without a
    // button (runs first, while the group holds no template).
    void nothingTickedWarnsWithoutAButton() {
        ToastHost* toasts = f_.window->Toasts();
        QSignalSpy shown(toasts, &ToastHost::shown);
        QVERIFY(f_.view->GenerateButton()->isEnabled());
        (void)GenerateInto(QStringLiteral("none"));
        QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 10000);
        QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("Warning"));
        QCOMPARE(shown.at(0).at(1).toString(), QStringLiteral("No image template is ticked."));
        QVERIFY(!toasts->ActionButton()->isVisible());
        QVERIFY(!f_.generation->Running());
        QTRY_VERIFY_WITH_TIMEOUT(!toasts->Showing(), 20000); // gone before the next case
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
        // it covers neither Generate nor the source's lines, and lets every click but its
        // button's through to the window
        QTRY_VERIFY(!toasts->geometry().intersects(f_.view->PrimaryActionArea()));
        QVERIFY(toasts->testAttribute(Qt::WA_TransparentForMouseEvents));
        const QPoint body = toasts->geometry().topLeft() + QPoint(8, 8);
        QCOMPARE(f_.window->childAt(body) == toasts, false);
        QTest::mouseClick(toasts->ActionButton(), Qt::LeftButton);
        QCOMPARE(platform_->openedFolders.size(), std::size_t{1});
        QCOMPARE(ToQ(platform_->openedFolders[0]), out + QStringLiteral("/Phone"));
        QTRY_VERIFY_WITH_TIMEOUT(!toasts->isVisible(), 5000); // the click also dismissed it
    }

    // No file manager takes the folder: a warning says so and where the files are.
    void withoutAFileManagerTheFolderIsNamed() {
        ToastHost* toasts = f_.window->Toasts();
        QTRY_VERIFY_WITH_TIMEOUT(!toasts->Showing(), 20000);
        platform_->fileManager = false;
        const QString out = GenerateInto(QStringLiteral("unopened"));
        QTRY_VERIFY_WITH_TIMEOUT(!f_.generation->Running() && toasts->ActionButton()->isVisible(), 30000);
        QSignalSpy shown(toasts, &ToastHost::shown);
        QTest::mouseClick(toasts->ActionButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 10000);
        QCOMPARE(shown.first().at(0).toString(), QStringLiteral("Warning"));
        QVERIFY2(shown.first().at(1).toString().contains(out + QStringLiteral("/Phone")), qPrintable(shown.first().at(1).toString()));
        platform_->fileManager = true;
        QTRY_VERIFY_WITH_TIMEOUT(!toasts->Showing(), 20000);
    }

    // Many outputs, Cancel while most are queued: no new output begins, nothing half-written
    // stays, and the toast counts what was written.
    void cancelStopsTheQueuedOutputs() {
        constexpr int kOutputs = 40;
        for (int i = 0; i < kOutputs; ++i)
            f_.AddTemplate(u"big" + xol::FromUtf8(std::to_string(i)), groupId_, "", xol::ImageFormat::png, 512, 512);
        TickAll();
        xol::GenerationBindings gated = f_.generation->Bindings();
        gated.engine = &EngineGate::Call;
        f_.generation->Bind(std::move(gated));
        ToastHost* toasts = f_.window->Toasts();
        QTRY_VERIFY_WITH_TIMEOUT(!toasts->Showing(), 20000); // the previous toast has gone

        const QString out = GenerateInto(QStringLiteral("cancelled"));
        auto* page = f_.Page<ProgressPage>();
        QVERIFY(page);
        // every worker holds an output at the gate: none is between taking a task and beginning it
        const int workers = static_cast<int>(f_.context->pool->Size());
        QTRY_VERIFY_WITH_TIMEOUT(EngineGate::waiting.load() == workers, 30000);
        QVERIFY(f_.window->Modal()->CancelButton()->isVisible());
        QTest::mouseClick(f_.window->Modal()->CancelButton(), Qt::LeftButton);
        QVERIFY(f_.generation->CancelRequested());
        const int begun = EngineGate::calls.load();
        EngineGate::Open();
        QTRY_VERIFY_WITH_TIMEOUT(!f_.generation->Running(), 60000);
        QVERIFY(f_.WaitClosed());

        const xol::GenerationSummary summary = f_.generation->LastSummary();
        QVERIFY(summary.cancelled);
        QCOMPARE(EngineGate::calls.load(), begun); // no output began after Cancel
        QCOMPARE(summary.total, std::uint16_t{kOutputs + 1});
        QCOMPARE(int(summary.succeeded), begun);
        QCOMPARE(int(summary.skipped), kOutputs + 1 - begun);
        QVERIFY(summary.skipped > 0);
        QCOMPARE(summary.failed, std::uint16_t{0});
        // exactly the written outputs are there, each a whole picture
        const QStringList files = FilesBelow(out);
        QCOMPARE(files.size(), begun);
        for (const QString& file : files) {
            QImageReader reader(out + QLatin1Char('/') + file);
            const QImage image = reader.read();
            QVERIFY2(!image.isNull(), qPrintable(file + QStringLiteral(": ") + reader.errorString()));
            QVERIFY(file.endsWith(QStringLiteral(".png")));
        }
        // the report: how many were written of how many, and how many a cancel left out
        QTRY_VERIFY_WITH_TIMEOUT(toasts->ShownMessage().contains(QStringLiteral("%1 of %2").arg(begun).arg(kOutputs + 1)), 20000);
        QVERIFY(toasts->ShownMessage().contains(QStringLiteral("Cancelled: %1 not started").arg(kOutputs + 1 - begun)));
        QVERIFY(toasts->ActionButton()->isVisible()); // what was written can be opened
        f_.generation->Bind([&] {
            xol::GenerationBindings plain = f_.generation->Bindings();
            plain.engine = xol::kDefaultEngineCall;
            return plain;
        }());
    }

    // Another run holds the output folder: the progress page says that the job waits for it, no
    // file is begun meanwhile, and the job writes everything once that run lets go.
    void waitsWhileAnotherRunHoldsTheFolder() {
        ToastHost* toasts = f_.window->Toasts();
        QTRY_VERIFY_WITH_TIMEOUT(!toasts->Showing(), 20000);
        const QString out = f_.dir.filePath(QStringLiteral("held"));
        QDir().mkpath(out);
        xol::FolderLock other{std::filesystem::path(out.toStdString())};
        QCOMPARE(other.TryTake(), xol::FolderLock::State::Held);
        const QString shown = GenerateInto(QStringLiteral("held"));
        QCOMPARE(shown, out);
        auto* page = f_.Page<ProgressPage>();
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->CaptionLabel()->isVisible(), 10000);
        QCOMPARE(page->CaptionLabel()->text(), QStringLiteral("Waiting for another run into %1\u2026").arg(out));
        QVERIFY(f_.generation->Running());
        QVERIFY(FilesBelow(out).isEmpty());
        other.Release();
        QTRY_VERIFY_WITH_TIMEOUT(!f_.generation->Running(), 60000);
        const xol::GenerationSummary summary = f_.generation->LastSummary();
        QVERIFY(summary.total > 0);
        QCOMPARE(summary.succeeded, summary.total);
        QCOMPARE(FilesBelow(out).size(), int(summary.total));
        QTRY_VERIFY_WITH_TIMEOUT(!toasts->Showing(), 20000);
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
