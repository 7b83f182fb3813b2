// The main flows by keyboard alone on the real window: every key goes through the window
// system's path (QTest on the window handle), so shortcuts, focus and the dialog's Tab ring
// are the ones a user meets.
#include "window_fixture.h"

#include "ui/modal/own_pages.h"
#include "ui/widgets/toast_host.h"

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QLabel>
#include <QSpinBox>
#include <QMenuBar>
#include <QImage>
#include <QTreeWidget>

using namespace xol::ui;

namespace {
bool Inside(const QWidget* ancestor, const QWidget* w) { return w && (w == ancestor || ancestor->isAncestorOf(w)); }
} // namespace

class WindowKeysTest : public QObject {
    Q_OBJECT
private:
    xol_test::WindowFixture f_;

    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(f_.window->windowHandle(), static_cast<Qt::Key>(key), mods);
    }
    void Type(const QString& text) {
        QTest::keyClicks(QApplication::focusWidget(), text);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(f_.Build());
        f_.window->resize(1280, 800);
        f_.window->show();
        f_.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f_.window.get()));
    }

    // Ctrl+N, the name typed into the focused field, Tab round the dialog, Enter.
    void groupByKeyboard() {
        Key(Qt::Key_N, Qt::ControlModifier);
        auto* page = f_.Page<GroupEditorPage>();
        QVERIFY(page);
        QCOMPARE(QApplication::focusWidget(), page->NameBox()); // the first field has the focus
        Type(QStringLiteral("Phone"));
        // Tab never leaves the dialog, and comes back round to the first field
        const std::size_t ring = f_.window->Modal()->FocusRing().size();
        QVERIFY(ring >= 3);
        for (std::size_t i = 0; i < ring; ++i) {
            Key(Qt::Key_Tab);
            QVERIFY(Inside(f_.window->Modal()->Frame(), QApplication::focusWidget()));
        }
        QCOMPARE(QApplication::focusWidget(), page->NameBox());
        Key(Qt::Key_Backtab);
        QVERIFY(Inside(f_.window->Modal()->Frame(), QApplication::focusWidget()));
        Key(Qt::Key_Tab);
        Key(Qt::Key_Return);
        QVERIFY(f_.WaitClosed());
        QTRY_COMPARE_WITH_TIMEOUT(f_.view->GroupList()->count(), 1, 5000);
        // the new group is the one shown
        QVERIFY(f_.view->Logic().HasSelection());
        QCOMPARE(f_.view->Logic().SelectedGroup().name, std::u16string(u"Phone"));
        QCOMPARE(f_.view->GroupList()->currentRow(), 0);
    }

    // A second group of the same name is refused: the page stays, the warning says why.
    void aTakenGroupNameIsRefused() {
        Key(Qt::Key_N, Qt::ControlModifier);
        auto* page = f_.Page<GroupEditorPage>();
        QVERIFY(page);
        Type(QStringLiteral("Phone"));
        QSignalSpy shown(f_.window->Toasts(), &ToastHost::shown);
        Key(Qt::Key_Return);
        QTRY_COMPARE(shown.count(), 1);
        QVERIFY(shown.first().at(1).toString().startsWith(QStringLiteral("Another group already has this name")));
        QVERIFY(f_.window->Modal()->IsOpen());
        QCOMPARE(f_.view->GroupList()->count(), 1);
        Key(Qt::Key_Escape);
        QVERIFY(f_.WaitClosed());
    }

    // Enter presses the focused button, as Space does; the focused row of the group list and of
    // the tree carries a ring.
    void enterPressesTheFocusedButtonAndFocusShows() {
        f_.view->GroupList()->setFocus(Qt::TabFocusReason);
        Key(Qt::Key_Home);
        QTRY_VERIFY(f_.view->Logic().HasSelection());
        // the ring: the current card drawn otherwise with the focus than without it
        QListWidget* list = f_.view->GroupList();
        const QRect card = list->visualItemRect(list->currentItem());
        const QImage focused = list->viewport()->grab(card).toImage();
        f_.view->Tree()->setFocus(Qt::TabFocusReason);
        QTreeWidget* tree = f_.view->Tree();
        tree->setCurrentItem(tree->topLevelItem(0));
        QCOMPARE(QApplication::focusWidget(), tree);
        QVERIFY(list->viewport()->grab(card).toImage() != focused);
        const QRect row = tree->visualItemRect(tree->currentItem());
        const QImage treeFocused = tree->viewport()->grab(row).toImage();
        list->setFocus(Qt::TabFocusReason);
        QVERIFY(tree->viewport()->grab(row).toImage() != treeFocused);
        // Tab to "+ Folder", then Enter
        Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->metaObject()->className(), "QPushButton");
        Key(Qt::Key_Return);
        QVERIFY(f_.Page<FolderEditorPage>());
        Key(Qt::Key_Escape);
        QVERIFY(f_.WaitClosed());
    }

    // Escape cancels: nothing is made.
    void escapeCancels() {
        Key(Qt::Key_N, Qt::ControlModifier);
        QVERIFY(f_.Page<GroupEditorPage>());
        Type(QStringLiteral("Never"));
        Key(Qt::Key_Escape);
        QVERIFY(f_.WaitClosed());
        QCOMPARE(f_.view->GroupList()->count(), 1);
    }

    // The group list and the header buttons by Tab and Space; folder and template by keyboard.
    void folderAndTemplateByKeyboard() {
        f_.view->GroupList()->setFocus(Qt::TabFocusReason);
        Key(Qt::Key_Home);
        QTRY_VERIFY(f_.view->Logic().HasSelection());
        Key(Qt::Key_Tab); // the "+ Folder" button
        QCOMPARE(QApplication::focusWidget()->metaObject()->className(), "QPushButton");
        Key(Qt::Key_Space);
        auto* folder = f_.Page<FolderEditorPage>();
        QVERIFY(folder);
        QCOMPARE(QApplication::focusWidget(), folder->NameBox());
        Type(QStringLiteral("android"));
        Key(Qt::Key_Return);
        QVERIFY(f_.WaitClosed());
        QCOMPARE(f_.view->Logic().Root()->Children().size(), std::size_t{1});

        f_.view->GroupList()->setFocus(Qt::TabFocusReason);
        Key(Qt::Key_Tab);
        Key(Qt::Key_Tab); // "+ Image template"
        Key(Qt::Key_Space);
        auto* image = f_.Page<TemplateEditorPage>();
        QVERIFY(image);
        QCOMPARE(QApplication::focusWidget(), image->NameBox());
        Type(QStringLiteral("icon"));
        // the format and size fields have their own keyboard tests with the editors; here they
        // get a valid value so Enter can save
        image->SetSelectedIndex(IndexForFormat(xol::ImageFormat::png));
        image->WidthBox()->setValue(48);
        image->HeightBox()->setValue(32);
        Key(Qt::Key_Return);
        QVERIFY(f_.WaitClosed());
        QCOMPARE(f_.view->Logic().Root()->Children().size(), std::size_t{2});
    }

    // In the tree: arrows move, Space ticks, F2 edits, Delete asks first.
    void treeKeys() {
        QTreeWidget* tree = f_.view->Tree();
        tree->setFocus(Qt::TabFocusReason);
        tree->setCurrentItem(tree->topLevelItem(0));
        Key(Qt::Key_Space);
        QCOMPARE(tree->topLevelItem(0)->checkState(0), Qt::Checked);
        QCOMPARE(f_.view->Logic().CheckedTemplates().size(), std::size_t{1});
        Key(Qt::Key_F2);
        QVERIFY(f_.Page<GroupEditorPage>());
        Key(Qt::Key_Escape);
        QVERIFY(f_.WaitClosed());
        QCOMPARE(QApplication::focusWidget(), tree); // the focus came back
        tree->expandAll();
        Key(Qt::Key_Down);
        QVERIFY(tree->currentItem() != tree->topLevelItem(0));
        Key(Qt::Key_Delete);
        QCOMPARE(f_.window->Modal()->CurrentName(), std::string("confirmDelete"));
        Key(Qt::Key_Escape);
        QVERIFY(f_.WaitClosed());
        QCOMPARE(f_.view->Logic().Root()->Children().size(), std::size_t{2});
    }

    // F10 reveals the faded menu bar and opens its first menu; shortcuts sleep under a page.
    void menuBarAndShortcutsUnderAPage() {
        f_.window->MenuBarAnimation().Stop();
        f_.window->MenuBarAnimation().SetValue(0.0f);
        Key(Qt::Key_F10);
        QCOMPARE(f_.window->MenuBarOpacity(), 1.0);
        QVERIFY(f_.window->Menu()->activeAction());
        QTRY_VERIFY(QApplication::activePopupWidget());
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : f_.window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());

        // the main view's keys are File menu items that name them
        const std::pair<const char*, QString> items[] = {
            {"mnNewGroup", QStringLiteral("Ctrl+N")}, {"mnOpenSource", QStringLiteral("Ctrl+O")}, {"mnGenerate", QStringLiteral("Ctrl+G")}};
        for (const auto& [name, keys] : items) {
            auto* action = f_.window->findChild<QAction*>(QString::fromLatin1(name));
            QVERIFY2(action, name);
            QCOMPARE(action->shortcut().toString(), keys);
            QVERIFY(!action->text().isEmpty());
            QVERIFY(f_.window->Menu()->actions().first()->menu()->actions().contains(action));
        }
        QCOMPARE(f_.window->findChild<QAction*>(QStringLiteral("mnGenerate"))->isEnabled(), f_.view->GenerateButton()->isEnabled());
        Key(Qt::Key_N, Qt::ControlModifier);
        QVERIFY(f_.Page<GroupEditorPage>());
        Key(Qt::Key_N, Qt::ControlModifier); // no second page, no change
        QVERIFY(f_.Page<GroupEditorPage>());
        Key(Qt::Key_Escape);
        QVERIFY(f_.WaitClosed());
    }

    // The progress page: "n of N", the file being written, and Cancel by button or Escape.
    void progressPageCancels() {
        int cancels = 0;
        f_.window->Open(ShowProgress{[&cancels] { ++cancels; }});
        auto* page = f_.Page<ProgressPage>();
        QVERIFY(page);
        page->SetCount(3, 12);
        page->SetFile(QStringLiteral("/tmp/out/Phone/android/icon.png"));
        QCOMPARE(page->CountLabel()->text(), QStringLiteral("3 of 12"));
        QVERIFY(page->FileLabel()->text().contains(QStringLiteral("icon")));
        QCOMPARE(page->FileLabel()->toolTip(), QStringLiteral("/tmp/out/Phone/android/icon.png"));
        QVERIFY(f_.window->Modal()->CancelButton()->isVisible());
        Key(Qt::Key_Escape);
        QCOMPARE(cancels, 1);
        QVERIFY(f_.WaitClosed());
        f_.window->Open(ShowProgress{[&cancels] { ++cancels; }});
        QTest::mouseClick(f_.window->Modal()->CancelButton(), Qt::LeftButton);
        QCOMPARE(cancels, 2);
        QVERIFY(f_.WaitClosed());
        // without a cancel the page offers none and Escape leaves it up
        f_.window->Open(ShowProgress{});
        QVERIFY(!f_.window->Modal()->CancelButton()->isVisible());
        Key(Qt::Key_Escape);
        QVERIFY(f_.window->Modal()->IsOpen());
        f_.window->CloseModal();
        QVERIFY(f_.WaitClosed());
    }
};

QTEST_MAIN(WindowKeysTest)
#include "window_keys_test.moc"
