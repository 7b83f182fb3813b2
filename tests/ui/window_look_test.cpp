// The window's look: the Light style item turns the whole window light and Dark turns it back.
#include "window_fixture.h"

#include <QAction>
#include <QTreeWidget>

using namespace xol::ui;

namespace {
// The colour of the window's picture at a point of `widget`.
QColor ColourAt(QWidget* window, QWidget* widget, QPoint at) {
    const QImage picture = window->grab().toImage();
    return picture.pixelColor(widget->mapTo(window, at) * picture.devicePixelRatio());
}
} // namespace

class WindowLookTest : public QObject {
    Q_OBJECT
private:
    xol_test::WindowFixture f_;

    QFrame* TreePanel() const {
        for (QWidget* w = f_.view->Tree(); w; w = w->parentWidget())
            if (w->objectName() == QStringLiteral("xolPanel")) return qobject_cast<QFrame*>(w);
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(f_.Build());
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
};

QTEST_MAIN(WindowLookTest)
#include "window_look_test.moc"
