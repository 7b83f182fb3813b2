// "From a preset…" on the real window: the empty library's hint and the group editor both lead
// to the preset list, drawn on screen as it should be whichever way it was opened; a chosen
// preset (Validate or a double click) becomes the selected group with its platform's icon, and
// generating it writes the pictures with their companion files.
#include "window_fixture.h"

#include "ui/editors/preset_page.h"
#include "ui/views/main_view_logic.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>

using namespace xol::ui;

class PresetFlowTest : public QObject {
    Q_OBJECT
private:
    xol_test::WindowFixture f_;
    // The window as the screen shows it: its backing store, where a part that is never painted
    // keeps what the window showed there before.
    QImage OnScreen() const {
        return f_.window->screen()->grabWindow(f_.window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The share of `widget`'s place on screen that still shows exactly what `before` showed there,
    // once its page has faded in.
    double StaleShare(QWidget* widget, const QImage& before) {
        QTest::qWait(700); // the page's fade-in (320 ms) and the paints after it
        QCoreApplication::processEvents();
        const QImage after = OnScreen();
        const QRect place(widget->mapTo(f_.window.get(), QPoint(0, 0)), widget->size());
        int same = 0, total = 0;
        for (int y = place.top(); y <= place.bottom(); y += 2)
            for (int x = place.left(); x <= place.right(); x += 2, ++total)
                if (after.pixel(x, y) == before.pixel(x, y)) ++same;
        return total ? double(same) / total : 1.0;
    }
    // The share of the row's place on screen in the selection's colour.
    double SelectedShare(QListWidget* list, int row) {
        const QImage shown = OnScreen();
        const QRect place(list->viewport()->mapTo(f_.window.get(), list->visualItemRect(list->item(row)).topLeft()),
                          list->visualItemRect(list->item(row)).size());
        const QColor selection = list->palette().color(QPalette::Highlight);
        int selected = 0, total = 0;
        for (int y = place.top(); y <= place.bottom(); y += 2)
            for (int x = place.left(); x <= place.right(); x += 2, ++total) {
                const QColor c = shown.pixelColor(x, y);
                if (std::abs(c.red() - selection.red()) + std::abs(c.green() - selection.green()) + std::abs(c.blue() - selection.blue()) < 40)
                    ++selected;
            }
        return total ? double(selected) / total : 0.0;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(f_.Build());
        f_.window->resize(1280, 800);
        f_.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f_.window.get()));
    }

    // A first start: the hint offers the presets; Web becomes the selected group.
    void emptyLibraryLeadsToThePresets() {
        QCOMPARE(f_.view->GroupList()->count(), 0);
        QPushButton* offer = f_.view->EmptyLibraryPresetButton();
        QVERIFY(offer && offer->isVisible());
        QVERIFY(!offer->text().isEmpty());
        const QImage before = OnScreen();
        QTest::mouseClick(offer, Qt::LeftButton);
        auto* page = f_.Page<PresetPickerPage>();
        QVERIFY(page);
        // the list drawn on screen, not a stale copy of the main view under the page
        QVERIFY2(StaleShare(page->List()->viewport(), before) < 0.2, "the list is not drawn on screen");
        QVERIFY(SelectedShare(page->List(), 0) > 0.5);
        QCOMPARE(page->List()->count(), 7);
        QCOMPARE(page->List()->currentRow(), 0); // Web
        QVERIFY(page->List()->item(0)->text().contains(QStringLiteral("Web")));
        QVERIFY(!page->List()->item(0)->icon().isNull());
        f_.window->Modal()->ValidateButton()->click();
        QVERIFY(f_.WaitClosed());
        QCOMPARE(f_.view->GroupList()->count(), 1);
        QVERIFY(f_.view->Logic().HasSelection());
        QCOMPARE(f_.view->Logic().SelectedGroup().name, std::u16string(u"Web"));
        QTRY_VERIFY(!offer->isVisible());
    }

    // Then Generate: the pictures, site.webmanifest and head.html below the group's folder.
    void generatingThePresetGroupWritesItsCompanions() {
        QVERIFY(f_.view->Logic().Root());
        f_.view->Logic().Root()->SetIsSelected(CheckState::Checked); // every template ticked
        const QString source = f_.dir.filePath(QStringLiteral("logo.svg"));
        QFile svg(source);
        QVERIFY(svg.open(QIODevice::WriteOnly));
        svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'>"
                  "<circle cx='32' cy='32' r='30' fill='#3060C0'/></svg>");
        svg.close();
        f_.view->Logic().SourceChanged(FromQ(source));
        const QString out = f_.dir.filePath(QStringLiteral("out"));
        QCOMPARE(f_.generation->Start(FromQ(out)), xol::GenerationOutcome::Queued);
        QTRY_VERIFY_WITH_TIMEOUT(!f_.generation->Running(), 60000);
        const auto summary = f_.generation->LastSummary();
        QCOMPARE(summary.succeeded, summary.total);
        QCOMPARE(summary.total, std::uint16_t(9));
        const QDir web(out + QStringLiteral("/Web"));
        for (const char* file : {"favicon.ico", "icon-512.png", "site.webmanifest", "head.html", "favicon.svg"})
            QVERIFY2(QFileInfo::exists(web.filePath(QString::fromLatin1(file))), file);
        QFile head(web.filePath(QStringLiteral("head.html")));
        QVERIFY(head.open(QIODevice::ReadOnly));
        QVERIFY(head.readAll().contains("<link rel=\"manifest\" href=\"/site.webmanifest\"/>")); // from the site's root
        QTRY_VERIFY(f_.WaitClosed()); // the progress page has gone
    }

    // "Create a group" offers "From a preset…"; a second preset is added beside the first.
    void groupEditorOffersThePresets() {
        f_.window->Open(EditRequest{NewGroup{}});
        auto* editor = f_.Page<GroupEditorPage>();
        QVERIFY(editor);
        QVERIFY(editor->FromPresetButton());
        QTRY_VERIFY(editor->FromPresetButton()->isVisible());
        // the button sits below the companion boxes, whole, inside the page
        QVERIFY(editor->rect().contains(editor->FromPresetButton()->geometry()));
        QVERIFY(editor->FromPresetButton()->geometry().top() >=
                editor->CompanionBox(xol::Companion::BrowserConfig)->geometry().bottom());
        const QImage before = OnScreen();
        editor->FromPresetButton()->click();
        auto* page = f_.Page<PresetPickerPage>();
        QVERIFY(page);
        QVERIFY(StaleShare(page->List()->viewport(), before) < 0.2);
        QVERIFY(SelectedShare(page->List(), 0) > 0.5);
        // a double click on Android chooses it
        QListWidget* list = page->List();
        const QPoint android = list->visualItemRect(list->item(3)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, android); // a double click's first press
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, android);
        QVERIFY(f_.WaitClosed());
        QCOMPARE(f_.view->GroupList()->count(), 2);
        QCOMPARE(f_.view->Logic().SelectedGroup().name, std::u16string(u"Android"));
        // with its platform's glyph as its icon, not the generic box
        QVERIFY(f_.view->Logic().SelectedGroup().hasDudi);
        QImage icon;
        QVERIFY(icon.loadFromData(QByteArray::fromStdString(f_.view->Logic().SelectedGroup().icon.data)));
        QCOMPARE(icon.size(), QSize(256, 256));
        // editing a group offers no preset
        f_.window->Open(EditRequest{EditGroup{f_.view->Logic().SelectedGroup()}});
        QVERIFY(f_.Page<GroupEditorPage>());
        QVERIFY(!f_.Page<GroupEditorPage>()->FromPresetButton());
        f_.window->CloseModal();
        QVERIFY(f_.WaitClosed());
    }
};

QTEST_MAIN(PresetFlowTest)
#include "preset_flow_test.moc"
