// Paste into the drop zone on the real window: Ctrl+V on the window or on the zone, and the
// empty zone's menu. A picture on the clipboard becomes a temporary PNG source; a text that is
// an existing file's path or file:// URL, or a copied file, becomes that file; anything else
// says so in a toast. The engine renders the previews for real, in its decoder process: a file
// that stops the SVG renderer costs the window nothing.
#include "window_fixture.h"

#include "ui/drop/image_drop_control.h"
#include "ui/drop/more_sources_row.h"
#include "ui/views/main_view.h"
#include "ui/widgets/toast_host.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QToolButton>
#include <QUrl>

using namespace xol::ui;

namespace {
QImage Picture(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(0x2F, 0xD0, 0x7A));
    return image;
}
} // namespace

class WindowSourceTest : public QObject {
    Q_OBJECT
private:
    xol_test::WindowFixture f_;
    QString png_;

    ImageDropControl* Drop() const { return f_.view->Drop(); }

    void ClearSource() {
        Drop()->Clear();
        QTRY_COMPARE(Drop()->Logic().State(), DropState::idle);
    }
    // Waits for the shown source; its path.
    QString WaitForSource() {
        if (!QTest::qWaitFor([this] { return Drop()->HasImage(); }, 20000)) return {};
        return ToQ(Drop()->Logic().SourcePath());
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(f_.Build());
        f_.window->resize(1280, 800);
        f_.window->show();
        f_.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f_.window.get()));
        png_ = f_.dir.filePath(QStringLiteral("copied picture.png"));
        QVERIFY(Picture(64, 48).save(png_, "PNG"));
    }
    void init() { ClearSource(); }

    // Ctrl+V on the window with a picture's pixels: a temporary PNG of that picture.
    void pastedPixelsBecomeATemporaryPng() {
        QGuiApplication::clipboard()->setImage(Picture(40, 30));
        f_.view->GroupList()->setFocus(); // anywhere in the window
        QTest::keyClick(f_.window->windowHandle(), Qt::Key_V, Qt::ControlModifier);
        const QString source = WaitForSource();
        QVERIFY(!source.isEmpty());
        QVERIFY(source.endsWith(QStringLiteral(".png")));
        QCOMPARE(QImage(source).size(), QSize(40, 30));
        QTRY_VERIFY2(Drop()->SourceInfo().contains(QStringLiteral("40 \u00D7 30")), qPrintable(Drop()->SourceInfo()));
    }

    // Texts and copied files that name a file: that file becomes the source.
    void pastedPathsBecomeThatFile_data() {
        QTest::addColumn<int>("kind"); // 0 text, 1 copied file (URL)
        QTest::addColumn<QString>("text");
        const QString url = QUrl::fromLocalFile(png_).toString(QUrl::FullyEncoded);
        QTest::newRow("path") << 0 << png_;
        QTest::newRow("path with blanks and quotes") << 0 << QStringLiteral("  \"%1\"\n").arg(png_);
        QTest::newRow("file URL") << 0 << url;
        QTest::newRow("copied file") << 1 << QString();
    }
    void pastedPathsBecomeThatFile() {
        QFETCH(int, kind);
        QFETCH(QString, text);
        auto* data = new QMimeData;
        if (kind == 1) data->setUrls({QUrl::fromLocalFile(png_)});
        else data->setText(text);
        QGuiApplication::clipboard()->setMimeData(data);
        // Ctrl+V on the zone itself
        Drop()->setFocus();
        QTest::keyClick(Drop(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(WaitForSource(), png_);
    }

    // The empty zone's menu offers Paste (and choosing a file); a right click on a shown
    // picture still clears it.
    void theEmptyZonesMenuPastes() {
        QGuiApplication::clipboard()->setText(png_);
        QTest::mouseClick(Drop(), Qt::RightButton, Qt::NoModifier, Drop()->rect().center());
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QAction* paste = menu->findChild<QAction*>(QStringLiteral("mnPasteSource"));
        QVERIFY(paste && paste->isEnabled());
        QVERIFY(menu->findChild<QAction*>(QStringLiteral("mnChooseSource")));
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(paste).center());
        QCOMPARE(WaitForSource(), png_);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QTest::mouseClick(Drop(), Qt::RightButton, Qt::NoModifier, Drop()->rect().center());
        QCOMPARE(Drop()->Logic().State(), DropState::idle);
        QVERIFY(!QApplication::activePopupWidget());
    }

    // An SVG that stops librsvg's process (a 30 x 30 convolution kernel): the preview fails, the
    // window stays, and the next source shows as usual.
    void aSourceThatStopsTheRendererLeavesTheWindowWorking() {
        QString kernel;
        for (int i = 0; i < 900; ++i) kernel += QStringLiteral("1 ");
        const QString crashing = f_.dir.filePath(QStringLiteral("stops the renderer.svg"));
        QFile file(crashing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'><filter id='f'>"
                                  "<feConvolveMatrix order='30' kernelMatrix='%1'/></filter>"
                                  "<rect width='64' height='64' fill='red' filter='url(#f)'/></svg>")
                       .arg(kernel)
                       .toUtf8());
        file.close();
        QGuiApplication::clipboard()->setText(crashing);
        QTest::keyClick(f_.window->windowHandle(), Qt::Key_V, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(Drop()->Logic().State() != DropState::loading, 20000);
        QVERIFY(f_.window->isVisible());
        QGuiApplication::clipboard()->setText(png_);
        QTest::keyClick(f_.window->windowHandle(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(WaitForSource(), png_);
    }

    // Nothing usable on the clipboard: a toast says so and the zone stays empty.
    void aTextThatNamesNoFileIsRefused() {
        QSignalSpy shown(f_.window->Toasts(), &ToastHost::shown);
        QGuiApplication::clipboard()->setText(QStringLiteral("just some words"));
        QTest::keyClick(f_.window->windowHandle(), Qt::Key_V, Qt::ControlModifier);
        QTRY_VERIFY(!shown.isEmpty());
        QCOMPARE(shown.last().at(1).toString(), QStringLiteral("The clipboard holds no picture and no path to a file."));
        QCOMPARE(Drop()->Logic().State(), DropState::idle);
    }

    // The "More sources" row under the drop zone: a slot's menu pastes a file into it, its button
    // shows the kind and size, a dropped file replaces it, and the menu clears it. A file that is
    // no picture is refused with a toast.
    void theMoreSourcesRowTakesAFilePerSlot() {
        MoreSourcesRow* row = f_.view->MoreSources();
        QVERIFY(row && row->isVisible());
        QToolButton* small = row->Button(xol::SourceSlot::Small);
        QCOMPARE(small->text(), QStringLiteral("Small"));
        QSignalSpy changed(row, &MoreSourcesRow::sourcesChanged);
        const std::u16string mainSource = Drop()->Logic().SourcePath();

        QGuiApplication::clipboard()->setText(png_);
        QTest::mouseClick(small, Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QAction* paste = menu->actions().at(1);
        QVERIFY(!menu->actions().at(2)->isEnabled()); // nothing to clear yet
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(paste).center());
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(small->text(), QStringLiteral("Small \u00B7 PNG 64\u00D748"));
        QCOMPARE(row->Sources().Sets(u"/main.svg").front().Path(xol::SourceSlot::Small), FromQ(png_));
        QVERIFY(Drop()->Logic().SourcePath() == mainSource); // the main source is the zone's alone
        QCOMPARE(Drop()->Logic().State(), DropState::idle);

        // a dropped file on another slot
        // (delivered as the drag manager does, enter then drop, without a real drag in progress)
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(png_)});
        QObject& dark = *row->Button(xol::SourceSlot::Dark);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        dark.event(&enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        dark.event(&drop);
        QCOMPARE(changed.count(), 2);
        QVERIFY(row->Button(xol::SourceSlot::Dark)->text().startsWith(QStringLiteral("Dark \u00B7 PNG")));

        // no picture: refused with a toast, nothing changes
        QSignalSpy shown(f_.window->Toasts(), &ToastHost::shown);
        const QString text = f_.dir.filePath(QStringLiteral("notes.txt"));
        QFile notes(text);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("words");
        notes.close();
        QVERIFY(!row->SetSource(xol::SourceSlot::Small, FromQ(text)));
        QTRY_VERIFY(!shown.isEmpty());
        QCOMPARE(changed.count(), 2);

        // folded (a short window): one button, its menu holds every slot with its label
        row->SetCompact(true);
        QVERIFY(row->CompactButton()->isVisible() && !small->isVisible());
        QCOMPARE(row->CompactButton()->text(), QStringLiteral("More sources (2)"));
        QTest::mouseClick(row->CompactButton(), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        auto* folded = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QCOMPARE(folded->actions().size(), 6);
        QCOMPARE(folded->actions().at(0)->text(), QStringLiteral("Small \u00B7 PNG 64\u00D748"));
        QVERIFY(folded->actions().at(0)->menu());
        folded->close();
        row->SetCompact(false);
        QVERIFY(small->isVisible() && !row->CompactButton()->isVisible());

        row->ClearSource(xol::SourceSlot::Small);
        row->ClearSource(xol::SourceSlot::Dark);
        QCOMPARE(small->text(), QStringLiteral("Small"));
        QCOMPARE(row->Sources().Count(), 0u);
    }
};

QTEST_MAIN(WindowSourceTest)
#include "window_source_test.moc"
