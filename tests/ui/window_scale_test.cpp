// The real window on a small screen at a large scale: a 1440 × 900 screen at scale 2 leaves
// 720 × 450 for the window. It opens on the screen and its minimum size fits it (not 808 × 560
// scaled to 1616 × 1120), the main view reflows so that Generate is whole and takes a click, and
// a dialog larger than the window shrinks to it with its buttons in reach. The screen is the
// offscreen platform's, described in a configuration file written before the application starts.
#include "window_fixture.h"

#include "ui/widgets/toast_host.h"

#include <QFile>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace xol::ui;

namespace {
bool Whole(const QWidget* w, const QWidget* window) {
    const QRect shown(w->mapTo(window, QPoint(0, 0)), w->size());
    return w->isVisible() && window->rect().contains(shown) && w->visibleRegion().boundingRect() == w->rect();
}
} // namespace

class WindowScaleTest : public QObject {
    Q_OBJECT
private:
    xol_test::WindowFixture f_;

private Q_SLOTS:
    void initTestCase() {
        QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(720, 450)); // 1440 × 900 at scale 2
        QVERIFY(f_.Build());
        f_.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f_.window.get()));
    }

    // It opens on the screen and can be made as small as the screen, no smaller than it allows.
    void theWindowFitsTheScreen() {
        const QRect available = f_.window->screen()->availableGeometry();
        QTRY_VERIFY2(available.contains(f_.window->frameGeometry()),
                 qPrintable(QStringLiteral("%1×%2 on %3×%4").arg(f_.window->width()).arg(f_.window->height())
                                .arg(available.width()).arg(available.height())));
        QVERIFY(f_.window->minimumWidth() <= available.width());
        QVERIFY(f_.window->minimumHeight() <= available.height());
        f_.window->resize(available.size());
        QTRY_COMPARE(f_.window->size(), available.size());
    }

    // With a group, a template and a source, Generate is whole on screen and takes the click.
    void generateIsInReach() {
        const std::string group = f_.AddGroup(u"Launcher icons for every phone").xolId;
        f_.AddTemplate(u"ic_launcher_foreground_monochrome", group, "", xol::ImageFormat::png, 48, 48);
        QImage picture(32, 32, QImage::Format_ARGB32);
        picture.fill(Qt::blue);
        const QString source = f_.dir.filePath(QStringLiteral("logo.png"));
        QVERIFY(picture.save(source));
        f_.view->Drop()->LoadFile(FromQ(source));
        QTRY_VERIFY_WITH_TIMEOUT(f_.view->GenerateButton()->isEnabled(), 20000);
        for (int pass = 0; pass < 4; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        QPushButton* generate = f_.view->GenerateButton();
        QVERIFY2(Whole(generate, f_.window.get()), "Generate is cut off or out of the window");
        QVERIFY(Whole(f_.view->ClearSourceButton(), f_.window.get()));
        // nothing is ticked: the click reaches it and it says so
        QSignalSpy shown(f_.window->Toasts(), &ToastHost::shown);
        QTest::mouseClick(generate, Qt::LeftButton);
        QTRY_COMPARE(shown.count(), 1);
        QCOMPARE(shown.first().at(1).toString(), QStringLiteral("No image template is ticked."));
    }

    // The template editor (640 × 555) in a 720 × 450 window: inside it, its buttons whole.
    void aLargerDialogShrinksToTheWindow() {
        f_.window->Open(EditRequest{NewTemplate{f_.view->Logic().SelectedGroup().xolId, ""}});
        auto* page = f_.Page<TemplateEditorPage>();
        QVERIFY(page);
        QTRY_VERIFY(f_.window->Modal()->Frame()->isVisible());
        QFrame* frame = f_.window->Modal()->Frame();
        const QRect inWindow(frame->mapTo(f_.window.get(), QPoint(0, 0)), frame->size());
        QVERIFY2(f_.window->rect().contains(inWindow), qPrintable(QStringLiteral("frame %1×%2").arg(frame->width()).arg(frame->height())));
        QVERIFY(Whole(f_.window->Modal()->ValidateButton(), f_.window.get()));
        QVERIFY(Whole(f_.window->Modal()->CancelButton(), f_.window.get()));
        QTest::mouseClick(f_.window->Modal()->CancelButton(), Qt::LeftButton);
        QVERIFY(f_.WaitClosed());
    }
};

// The offscreen platform with a 1440 × 900 screen, at scale 2.
int main(int argc, char* argv[]) {
    QTemporaryDir config;
    const QString file = config.filePath(QStringLiteral("screens.json"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return 1;
    out.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1440, "height": 900, "logicalDpi": 96,
                  "logicalBaseDpi": 96, "dpr": 1}]})");
    out.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file).toUtf8());
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    WindowScaleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_scale_test.moc"
