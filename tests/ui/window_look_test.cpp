// The window's look and its pickers and toasts: the Light style item turns the whole window
// light and Dark turns it back; a long toast wraps inside its frame; the export's save picker
// suggests the product name and the local time, is labelled with the product name and starts
// on the desktop (the documents folder when there is no desktop).
#include "window_fixture.h"

#include "picking_platform.h"

#include "ui/widgets/toast_host.h"

#include <QAction>
#include <QTreeWidget>
#include <QFileDialog>
#include <QLabel>
#include <QStandardPaths>

using namespace xol::ui;

namespace {
// The colour of the window's picture at a point of `widget`.
QColor ColourAt(QWidget* window, QWidget* widget, QPoint at) {
    const QImage picture = window->grab().toImage();
    return picture.pixelColor(widget->mapTo(window, at) * picture.devicePixelRatio());
}

void WriteUserDirs(const QString& configHome, const QString& desktop, const QString& documents) {
    QDir().mkpath(configHome);
    QFile file(configHome + QStringLiteral("/user-dirs.dirs"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QStringLiteral("XDG_DESKTOP_DIR=\"%1\"\nXDG_DOCUMENTS_DIR=\"%2\"\n").arg(desktop, documents).toUtf8());
}
} // namespace

class WindowLookTest : public QObject {
    Q_OBJECT
private:
    std::shared_ptr<xol_test::PickingPlatform> platform_ = std::make_shared<xol_test::PickingPlatform>();
    xol_test::WindowFixture f_;

    QFrame* TreePanel() const {
        for (QWidget* w = f_.view->Tree(); w; w = w->parentWidget())
            if (w->objectName() == QStringLiteral("xolPanel")) return qobject_cast<QFrame*>(w);
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(f_.Build(platform_, true));
        f_.window->resize(1280, 800);
        f_.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f_.window.get()));
        f_.AddGroup(u"Phone");
    }

    // Light, then Dark again: the palette, the window, the panels and the menu's check follow.
    void theStyleItemsSwitchTheLook() {
        QFrame* panel = TreePanel();
        QVERIFY(panel);
        const QPoint margin(8, f_.view->height() / 2);               // between the columns
        const QPoint inPanel(panel->width() - 5, panel->height() / 2); // the panel's own margin
        QVERIFY(ColourAt(f_.window.get(), f_.view, margin).lightness() < 60);
        QVERIFY(ColourAt(f_.window.get(), panel, inPanel).lightness() < 60);

        f_.window->MenuItemClicked(QStringLiteral("mnStl_S1"));
        QVERIFY(qApp->palette().color(QPalette::Window).lightness() > 200);
        QVERIFY(qApp->palette().color(QPalette::WindowText).lightness() < 60);
        QTRY_VERIFY(ColourAt(f_.window.get(), f_.view, margin).lightness() > 200);
        QTRY_VERIFY(ColourAt(f_.window.get(), panel, inPanel).lightness() > 200);
        auto* light = f_.window->findChild<QAction*>(QStringLiteral("mnStl_S1"));
        auto* dark = f_.window->findChild<QAction*>(QStringLiteral("mnStl_S0"));
        QVERIFY(light && dark);
        QVERIFY(light->isChecked() && !dark->isChecked());

        f_.window->MenuItemClicked(QStringLiteral("mnStl_S0"));
        QVERIFY(qApp->palette().color(QPalette::Window).lightness() < 60);
        QTRY_VERIFY(ColourAt(f_.window.get(), f_.view, margin).lightness() < 60);
        QTRY_VERIFY(ColourAt(f_.window.get(), panel, inPanel).lightness() < 60);
        QVERIFY(dark->isChecked() && !light->isChecked());
    }

    // A long message, with a path that has no blank in it, wraps inside the toast.
    void aLongToastWraps() {
        ToastHost* toasts = f_.window->Toasts();
        QTRY_VERIFY_WITH_TIMEOUT(!toasts->Showing(), 20000);
        ToastRecord record;
        record.level = 3;
        record.title = u"The picture could not be read, and this title is long enough to need two lines";
        record.message = u"/home/someone/Pictures/holidays-2025/very_long_folder_name_without_blanks/and-a-long-file-name.png: "
                         u"the file is not a picture this program can read, nor has it a file-type icon.";
        record.duration = 20000;
        toasts->Show(record);
        QTRY_VERIFY(toasts->isVisible());
        QCoreApplication::processEvents();
        auto* message = toasts->findChild<QLabel*>(QStringLiteral("toastMessage"));
        auto* title = toasts->findChild<QLabel*>(QStringLiteral("toastTitle"));
        QVERIFY(message && title);
        QCOMPARE(toasts->ShownMessage(), QString::fromStdU16String(*record.message)); // the text as given
        for (QLabel* label : {title, message}) {
            QVERIFY(toasts->rect().contains(label->geometry()));
            QVERIFY2(label->minimumSizeHint().width() <= label->width(),
                     qPrintable(QStringLiteral("%1 needs %2 of %3").arg(label->objectName()).arg(label->minimumSizeHint().width()).arg(label->width())));
            QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                     qPrintable(QStringLiteral("%1 is cut: %2 of %3").arg(label->objectName()).arg(label->height()).arg(label->heightForWidth(label->width()))));
        }
        QVERIFY(message->height() > 3 * message->fontMetrics().height()); // it did wrap
        QTRY_VERIFY(f_.window->rect().contains(toasts->geometry())); // once it has risen into place
    }

    // The export picker's suggestion, as the window asks for it.
    void exportSuggestsTheProductNameAndTime() {
        platform_->saveFile.reset(); // cancelled
        f_.window->MenuItemClicked(QStringLiteral("mnExportAll"));
        QVERIFY(platform_->suggestedName.rfind(u"XOL\u2022DUDI 2", 0) == 0);
        QCOMPARE(platform_->suggestedName.size(), std::size_t{8 + 1 + 19}); // name, blank, %Y-%m-%d %H-%M-%S
        QCOMPARE(ToQ(platform_->suggestedExtension), QStringLiteral("xolDudi"));
        QVERIFY(f_.WaitClosed());
    }

    // The program's save picker: the suggested file, the filter labelled with the product name,
    // the desktop folder first and the documents folder when there is no desktop.
    void theSavePickerStartsOnTheDesktop() {
        const QString home = f_.dir.filePath(QStringLiteral("home"));
        const QString desktop = home + QStringLiteral("/Desk");
        const QString documents = home + QStringLiteral("/Docs");
        QVERIFY(QDir().mkpath(desktop) && QDir().mkpath(documents));
        qputenv("XDG_CONFIG_HOME", f_.dir.filePath(QStringLiteral("config")).toUtf8());
        for (const bool withDesktop : {true, false}) {
            WriteUserDirs(f_.dir.filePath(QStringLiteral("config")), withDesktop ? desktop : home + QStringLiteral("/Gone"),
                          documents);
            QtUiPlatform real;
            real.SetPickerOwner(f_.window.get());
            int answers = 0;
            real.PickSaveFile(u"XOL\u2022DUDI 2026-01-02 07-05-09", u"xolDudi", [&answers](PickedPath picked) {
                ++answers;
                QVERIFY(!picked);
            });
            QFileDialog* dialog = nullptr;
            QTRY_VERIFY((dialog = f_.window->findChild<QFileDialog*>()) != nullptr);
            QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
            QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("XOL\u2022DUDI (*.xolDudi)")});
            QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(withDesktop ? desktop : documents).canonicalPath());
            QCOMPARE(QFileInfo(dialog->selectedFiles().value(0)).fileName(), QStringLiteral("XOL\u2022DUDI 2026-01-02 07-05-09.xolDudi"));
            dialog->reject();
            QTRY_COMPARE(answers, 1);
            QTRY_VERIFY(f_.window->findChild<QFileDialog*>() == nullptr);
        }
    }
};

QTEST_MAIN(WindowLookTest)
#include "window_look_test.moc"
