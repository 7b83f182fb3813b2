// "From a preset…" on the real window: the empty library's hint and the group editor both lead
// to the preset list; a chosen preset becomes the selected group, and generating it writes the
// pictures with their companion files.
#include "window_fixture.h"

#include "ui/editors/preset_page.h"
#include "ui/views/main_view_logic.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>

using namespace xol::ui;

class PresetFlowTest : public QObject {
    Q_OBJECT
private:
    xol_test::WindowFixture f_;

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
        offer->click();
        auto* page = f_.Page<PresetPickerPage>();
        QVERIFY(page);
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
        QVERIFY(head.readAll().contains("<link rel=\"manifest\" href=\"site.webmanifest\"/>"));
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
        editor->FromPresetButton()->click();
        auto* page = f_.Page<PresetPickerPage>();
        QVERIFY(page);
        page->List()->setCurrentRow(3); // Android
        f_.window->Modal()->ValidateButton()->click();
        QVERIFY(f_.WaitClosed());
        QCOMPARE(f_.view->GroupList()->count(), 2);
        QCOMPARE(f_.view->Logic().SelectedGroup().name, std::u16string(u"Android"));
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
