// The editors and the tree on the real window, by mouse and keys: the size boxes (empty,
// too large, back to valid, a second shake), two templates that would write one file, the
// counters and group counts after delete and duplicate, a renamed group's top row, the fit
// badges and natural order of the tree, the delete confirmation of a folder, and the export
// selection (glyph, marking, what to do with nothing chosen), the wheel over the Options.
#include "window_fixture.h"

#include "library/group_options.h"
#include "ui/modal/own_pages.h"
#include "ui/platform/composition.h"
#include "ui/look/icon_font.h"
#include "ui/widgets/toast_host.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QVariantAnimation>

using namespace xol::ui;

class WindowEditorsTest : public QObject {
    Q_OBJECT
private:
    xol_test::WindowFixture f_;
    std::string groupId_;

    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(f_.window->windowHandle(), static_cast<Qt::Key>(key), mods);
    }
    ModalHost* Host() const { return f_.window->Modal(); }
    void ClickValidate() { QTest::mouseClick(Host()->ValidateButton(), Qt::LeftButton); }
    // Picks the format by a click on its radio button.
    void ClickFormat(TemplateEditorPage* page, xol::ImageFormat format) {
        auto* radio = qobject_cast<QRadioButton*>(page->Formats()->button(IndexForFormat(format)));
        QVERIFY(radio);
        QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, QPoint(8, radio->height() / 2));
        QVERIFY(radio->isChecked());
    }
    // Replaces a size box's text by keys, as a user does: select all, then type (nothing: emptied).
    void TypeInto(QSpinBox* box, const QString& text) {
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty()) QTest::keyClick(box, Qt::Key_Backspace);
        else QTest::keyClicks(box, text);
    }
    TemplateEditorPage* OpenNewTemplate(const std::string& folderId = {}) {
        f_.window->Open(EditRequest{NewTemplate{folderId.empty() ? groupId_ : "", folderId}});
        return f_.Page<TemplateEditorPage>();
    }
    std::uint32_t ListedCount() const {
        return f_.view->GroupList()->currentItem()->data(Qt::UserRole + 2).toUInt();
    }
    QTreeWidgetItem* Row(const std::string& xolId) const { return f_.view->ItemOf(xolId); }
    void CloseAll() {
        if (Host()->IsOpen()) Key(Qt::Key_Escape);
        QVERIFY(f_.WaitClosed());
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(f_.Build());
        f_.window->resize(1280, 800);
        f_.window->show();
        f_.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f_.window.get()));
        groupId_ = f_.AddGroup(u"Phone").xolId;
        QVERIFY(f_.view->Logic().HasSelection());
    }
    void cleanup() { CloseAll(); }

    // The size table: what a typed side does, validated by mouse or by Enter.
    void sizeBoxes_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("redBeforeValidate"); // refused as it is typed, with the range shown
        QTest::addColumn<int>("range");
        QTest::newRow("emptied, by mouse") << int(xol::ImageFormat::png) << QString() << false << false << false << 24576;
        QTest::newRow("emptied, by Enter") << int(xol::ImageFormat::png) << QString() << true << false << false << 24576;
        QTest::newRow("30000 for WEBP") << int(xol::ImageFormat::webp) << QStringLiteral("30000") << false << false << true << 14000;
        QTest::newRow("300 for ICO") << int(xol::ImageFormat::ico) << QStringLiteral("300") << true << false << true << 256;
        QTest::newRow("largest for WEBP") << int(xol::ImageFormat::webp) << QStringLiteral("14000") << false << true << false << 0;
        QTest::newRow("48 for PNG, by Enter") << int(xol::ImageFormat::png) << QStringLiteral("48") << true << true << false << 0;
    }
    void sizeBoxes() {
        QFETCH(int, format);
        QFETCH(QString, typed);
        QFETCH(bool, byEnter);
        QFETCH(bool, saved);
        QFETCH(bool, redBeforeValidate);
        QFETCH(int, range);
        const std::size_t before = f_.view->Logic().Root()->Children().size();
        TemplateEditorPage* page = OpenNewTemplate();
        QVERIFY(page);
        QTest::keyClicks(page->NameBox(), QStringLiteral("size %1").arg(QString::fromLatin1(QTest::currentDataTag())));
        ClickFormat(page, static_cast<xol::ImageFormat>(format));
        TypeInto(page->HeightBox(), QStringLiteral("32"));
        TypeInto(page->WidthBox(), typed);
        // the box shows what was typed: no digit dropped
        QCOMPARE(page->WidthBox()->cleanText(), typed);
        QCOMPARE(page->Logic().WidthError(), redBeforeValidate);
        QCOMPARE(page->SideHint()->isVisible(), redBeforeValidate);
        if (byEnter) Key(Qt::Key_Return);
        else ClickValidate();
        if (saved) {
            QVERIFY(f_.WaitClosed());
            QCOMPARE(f_.view->Logic().Root()->Children().size(), before + 1);
            return;
        }
        QVERIFY(Host()->IsOpen());
        QCOMPARE(page->WidthBox()->cleanText(), typed); // an emptied box stays empty: nothing snaps back
        QVERIFY(page->Logic().WidthError());
        QVERIFY(page->SideHint()->isVisible());
        QCOMPARE(page->SideHint()->text(), QStringLiteral("Sizes go from 1 to %1 pixels for this format.").arg(range));
        QCOMPARE(f_.view->Logic().Root()->Children().size(), before);
    }

    // A refused box turns back as soon as it holds a valid side; a second shake while the first
    // runs leaves the box where it was.
    void theErrorFrameClearsAndShakesDoNotMoveTheBox() {
        TemplateEditorPage* page = OpenNewTemplate();
        QVERIFY(page);
        QTest::keyClicks(page->NameBox(), QStringLiteral("frame"));
        ClickFormat(page, xol::ImageFormat::png);
        QSpinBox* width = page->WidthBox();
        QTRY_VERIFY(width->findChildren<QVariantAnimation*>().isEmpty());
        const QPoint home = width->pos();
        TypeInto(width, QString());
        ClickValidate(); // refused: red, first shake
        QVERIFY(page->Logic().WidthError());
        QVERIFY(width->styleSheet().contains(QStringLiteral("rgba(255,65,65")) ||
                QTest::qWaitFor([width] { return width->styleSheet().contains(QStringLiteral("rgba(255,65,65")); }, 3000));
        TypeInto(width, QStringLiteral("64")); // valid: the error clears at once
        QVERIFY(!page->Logic().WidthError());
        QVERIFY(!page->SideHint()->isVisible());
        TypeInto(width, QString());
        ClickValidate(); // refused again while the first shake may still run
        QVERIFY(page->Logic().WidthError());
        StartShake(width); // and one more on top
        QTRY_VERIFY_WITH_TIMEOUT(width->findChildren<QVariantAnimation*>().isEmpty(), 5000);
        QCOMPARE(width->pos(), home);
        TypeInto(width, QStringLiteral("64"));
        QTRY_VERIFY_WITH_TIMEOUT(!width->styleSheet().contains(QStringLiteral("rgba(255,65,65")), 3000);
        QVERIFY(!page->Logic().WidthError());
    }

    // Two templates of one name and format in one place would write one file: refused.
    void sameNameAndFormatInOnePlaceIsRefused() {
        f_.AddTemplate(u"icon", groupId_, "", xol::ImageFormat::png, 64, 64);
        const xol::XolFolder other = f_.AddFolder(u"android", groupId_);
        QSignalSpy shown(f_.window->Toasts(), &ToastHost::shown);
        TemplateEditorPage* page = OpenNewTemplate();
        QVERIFY(page);
        QTest::keyClicks(page->NameBox(), QStringLiteral("icon"));
        ClickFormat(page, xol::ImageFormat::png);
        TypeInto(page->WidthBox(), QStringLiteral("48"));
        TypeInto(page->HeightBox(), QStringLiteral("48"));
        ClickValidate();
        QVERIFY(Host()->IsOpen());
        QVERIFY(page->Logic().NameError());
        QTRY_VERIFY(!shown.isEmpty());
        QVERIFY(shown.last().at(1).toString().contains(QStringLiteral("both would write the same file")));
        ClickFormat(page, xol::ImageFormat::jpg); // another format: another file
        ClickValidate();
        QVERIFY(f_.WaitClosed());
        // the same name and format in another place is another file
        page = OpenNewTemplate(other.xolId);
        QVERIFY(page);
        QTest::keyClicks(page->NameBox(), QStringLiteral("icon"));
        ClickFormat(page, xol::ImageFormat::png);
        ClickValidate();
        QVERIFY(f_.WaitClosed());
        // editing a template keeps its own name
        TreeNode* icon = nullptr;
        for (const auto& child : f_.view->Logic().Root()->Children())
            if (child->IsImage() && child->Name() == u"icon" && child->FormatNumber() == std::uint8_t(xol::ImageFormat::png))
                icon = child.get();
        QVERIFY(icon);
        f_.window->Open(EditRequest{EditTemplate{std::get<xol::XolImage>(icon->record())}});
        QVERIFY(f_.Page<TemplateEditorPage>());
        ClickValidate();
        QVERIFY(f_.WaitClosed());
    }

    // Counters and the group's count follow a delete, a duplicate and a cancelled duplicate;
    // the delete confirmation of a folder says what goes with it.
    void countersFollowDeleteAndDuplicate() {
        const xol::XolGroup group = f_.AddGroup(u"Counted");
        const xol::XolFolder folder = f_.AddFolder(u"web", group.xolId);
        const xol::XolImage a = f_.AddTemplate(u"a", group.xolId, folder.xolId, xol::ImageFormat::png, 16, 16);
        f_.AddTemplate(u"b", group.xolId, folder.xolId, xol::ImageFormat::png, 32, 32);
        const xol::XolImage c = f_.AddTemplate(u"c", group.xolId, "", xol::ImageFormat::ico, 32, 32);
        MainViewLogic& logic = f_.view->Logic();
        const int row = logic.SelectedIndex();
        f_.view->SelectGroupIndex(-1);
        f_.view->SelectGroupIndex(row); // shown again: the counters from the library
        QCOMPARE(logic.SelectedGroup().xolId, group.xolId);
        QCOMPARE(logic.Count("png"), std::uint16_t{2});
        QCOMPARE(logic.Count("all"), std::uint16_t{3});
        QCOMPARE(ListedCount(), 3u);

        // Delete on the tree row, Yes
        QTreeWidget* tree = f_.view->Tree();
        tree->setFocus();
        tree->expandAll();
        tree->setCurrentItem(Row(c.xolId));
        Key(Qt::Key_Delete);
        auto* confirm = f_.Page<DeleteConfirmationPage>();
        QVERIFY(confirm);
        QVERIFY(!confirm->ContentsLabel()->isVisible()); // a template takes nothing with it
        ClickValidate();
        QVERIFY(f_.WaitClosed());
        QCOMPARE(logic.Count("ico"), std::uint16_t{0});
        QCOMPARE(logic.Count("all"), std::uint16_t{2});
        QCOMPARE(f_.view->CounterLabel(0)->text(), QStringLiteral("2"));
        QTRY_COMPARE(ListedCount(), 2u);

        // duplicate, then Cancel in its editor: the copy stays and counts
        logic.SetRightClicked(logic.Root()->Find(a.xolId));
        QVERIFY(logic.TreeMenu("mnDuplicateTemplate"));
        QVERIFY(f_.Page<TemplateEditorPage>());
        QTest::mouseClick(Host()->CancelButton(), Qt::LeftButton);
        QVERIFY(f_.WaitClosed());
        QCOMPARE(logic.Count("png"), std::uint16_t{3});
        QCOMPARE(logic.Count("all"), std::uint16_t{3});
        QTRY_COMPARE(ListedCount(), 3u);

        // duplicate, then another format and Validate
        logic.SetRightClicked(logic.Root()->Find(a.xolId));
        QVERIFY(logic.TreeMenu("mnDuplicateTemplate"));
        auto* copy = f_.Page<TemplateEditorPage>();
        QVERIFY(copy);
        copy->NameBox()->clear();
        QTest::keyClicks(copy->NameBox(), QStringLiteral("a-jpg"));
        ClickFormat(copy, xol::ImageFormat::jpg);
        ClickValidate();
        QVERIFY(f_.WaitClosed());
        QCOMPARE(logic.Count("png"), std::uint16_t{3});
        QCOMPARE(logic.Count("jpg"), std::uint16_t{1});
        QCOMPARE(logic.Count("all"), std::uint16_t{4});
        QTRY_COMPARE(ListedCount(), 4u);

        // the folder goes with its four templates: the confirmation says so first
        tree->setFocus();
        tree->setCurrentItem(Row(folder.xolId));
        Key(Qt::Key_Delete);
        confirm = f_.Page<DeleteConfirmationPage>();
        QVERIFY(confirm);
        QLabel* contents = confirm->ContentsLabel();
        QVERIFY(contents->isVisible());
        QCOMPARE(contents->text(), QStringLiteral("Everything inside is deleted with it (folders: 0, image templates: 4)."));
        // whole, inside the confirmation's own size
        QTRY_VERIFY(contents->height() >= contents->heightForWidth(contents->width()));
        QVERIFY(confirm->rect().contains(contents->geometry()));
        ClickValidate();
        QVERIFY(f_.WaitClosed());
        QCOMPARE(logic.Count("all"), std::uint16_t{0});
        QCOMPARE(f_.view->CounterLabel(0)->text(), QStringLiteral("0"));
        QTRY_COMPARE(ListedCount(), 0u);
    }

    // Renaming the selected group by F2 renames the tree's top row at once.
    void renamedGroupRenamesTheTopRow() {
        QTreeWidget* tree = f_.view->Tree();
        tree->setFocus();
        tree->setCurrentItem(tree->topLevelItem(0));
        Key(Qt::Key_F2);
        auto* page = f_.Page<GroupEditorPage>();
        QVERIFY(page);
        page->NameBox()->selectAll();
        QTest::keyClicks(page->NameBox(), QStringLiteral("Renamed"));
        Key(Qt::Key_Return);
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Renamed"));
        QCOMPARE(f_.view->GroupList()->currentItem()->text(), QStringLiteral("Renamed"));
    }

    // Template rows show how they fit beside size and format, and sort naturally.
    void treeRowsShowTheFitAndSortNaturally() {
        const xol::XolGroup group = f_.AddGroup(u"Fits");
        xol::XolImage pad = f_.AddTemplate(u"big10", group.xolId, "", xol::ImageFormat::png, 64, 64);
        xol::XolImage crop = f_.AddTemplate(u"big2", group.xolId, "", xol::ImageFormat::png, 64, 64);
        crop.outSideMode = false;
        QVERIFY(f_.view->Logic().Model().UpdateXolImage(crop));
        xol::XolImage off = f_.AddTemplate(u"big1", group.xolId, "", xol::ImageFormat::webp, 64, 64);
        off.resizeMode = false;
        QVERIFY(f_.view->Logic().Model().UpdateXolImage(off));
        QTreeWidgetItem* top = f_.view->Tree()->topLevelItem(0);
        QCOMPARE(top->childCount(), 3);
        QCOMPARE(top->child(0)->text(0), QStringLiteral("big1"));
        QCOMPARE(top->child(1)->text(0), QStringLiteral("big2"));
        QCOMPARE(top->child(2)->text(0), QStringLiteral("big10"));
        QCOMPARE(Row(off.xolId)->text(3), QStringLiteral("Resize off"));
        QCOMPARE(Row(crop.xolId)->text(3), QStringLiteral("Crop"));
        QCOMPARE(Row(pad.xolId)->text(3), QStringLiteral("Pad"));
        QCOMPARE(Row(pad.xolId)->text(1), QStringLiteral("64 \u00D7 64"));
        // the badge column holds its longest text
        QFont badge = f_.view->Tree()->font();
        badge.setPointSizeF(8.5);
        badge.setWeight(QFont::DemiBold);
        QVERIFY(f_.view->Tree()->columnWidth(3) >= QFontMetrics(badge).horizontalAdvance(QStringLiteral("Resize off")) + 16);
    }

    // The export selection: its title glyph is in the icon font, a chosen group is ticked and
    // drawn apart, and Validate with nothing chosen says what to do.
    void exportSelectionMarksTheChosenGroups() {
        f_.window->MenuItemClicked(QStringLiteral("mnExportSelect"));
        auto* page = f_.Page<GroupSelectionPage>();
        QVERIFY(page);
        const QString glyph = Host()->TitleIcon()->text();
        QCOMPARE(glyph.size(), 1);
        QVERIFY(QFontMetrics(IconFont(20)).inFontUcs4(glyph.at(0).unicode()));

        QListWidget* list = page->List();
        QVERIFY(list->count() >= 2);
        QVERIFY(QTest::qWaitForWindowExposed(f_.window.get()));
        list->scrollToTop();
        const QRect first = list->visualItemRect(list->item(0));
        const QRect second = list->visualItemRect(list->item(1));
        const QImage before = list->viewport()->grab().toImage();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
        QVERIFY(list->item(0)->isSelected());
        QCOMPARE(list->item(0)->checkState(), Qt::Checked);
        QCOMPARE(list->item(1)->checkState(), Qt::Unchecked);
        const QImage after = list->viewport()->grab().toImage();
        const QPoint inFirst(first.right() - 12, first.center().y());
        const QPoint inSecond(second.right() - 12, second.center().y());
        QVERIFY(after.pixelColor(inFirst) != before.pixelColor(inFirst)); // the chosen row is drawn apart
        QCOMPARE(after.pixelColor(inSecond), before.pixelColor(inSecond));

        // nothing chosen: the page stays and says what to do
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
        QVERIFY(list->selectedItems().isEmpty());
        QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);
        ClickValidate();
        QVERIFY(Host()->IsOpen());
        QVERIFY(page->Hint()->isVisible());
        QCOMPARE(page->Hint()->text(), QStringLiteral("No group is chosen: tick at least one group, then Validate."));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
        QVERIFY(!page->Hint()->isVisible());
    }

    // The group editor's boxes show the companion files by name, fit in the page and are saved.
    void groupEditorSavesTheCompanionFiles() {
        const xol::XolGroup group = f_.AddGroup(u"Companions");
        QTreeWidget* tree = f_.view->Tree();
        tree->setFocus();
        tree->setCurrentItem(tree->topLevelItem(0));
        Key(Qt::Key_F2);
        auto* page = f_.Page<GroupEditorPage>();
        QVERIFY(page);
        QCheckBox* manifest = page->CompanionBox(xol::Companion::WebManifest);
        QCheckBox* last = page->CompanionBox(xol::Companion::BrowserConfig);
        QVERIFY(manifest && last);
        QTRY_VERIFY(last->isVisible());
        QVERIFY(!manifest->isChecked());
        QCOMPARE(manifest->text(), QStringLiteral("site.webmanifest"));
        QVERIFY(page->rect().contains(last->geometry()));
        QTest::mouseClick(manifest, Qt::LeftButton, Qt::NoModifier, QPoint(6, manifest->height() / 2)); // on the box
        QVERIFY(manifest->isChecked());
        ClickValidate();
        QVERIFY(f_.WaitClosed());
        const auto saved = f_.view->Logic().Model().FindGroup(group.xolId);
        QVERIFY(saved);
        QVERIFY(xol::ReadGroupOptions(saved->options).values.companions == std::vector{xol::Companion::WebManifest});
    }

    // The app's identity appears once the group writes a manifest, and is saved with it.
    void groupEditorSavesTheAppsIdentity() {
        const xol::XolGroup group = f_.AddGroup(u"Shop");
        QTreeWidget* tree = f_.view->Tree();
        tree->setFocus();
        tree->setCurrentItem(tree->topLevelItem(0));
        Key(Qt::Key_F2);
        auto* page = f_.Page<GroupEditorPage>();
        QVERIFY(page);
        QTRY_VERIFY(page->CompanionBox(xol::Companion::BrowserConfig)->isVisible());
        QVERIFY(!page->AppSection()->isVisible());
        QVERIFY(!page->AppFieldBox("companions"));
        const QSize before = f_.window->Modal()->Frame()->size();
        page->CompanionBox(xol::Companion::WebManifest)->setChecked(true);
        QVERIFY(page->AppSection()->isVisible());
        QTRY_VERIFY(f_.window->Modal()->Frame()->height() > before.height()); // the page makes room for it
        QLineEdit* name = page->AppFieldBox("appName");
        QLineEdit* colour = page->AppFieldBox("themeColor");
        QVERIFY(name && colour && page->AppFieldBox("appId"));
        QTest::keyClicks(name, QStringLiteral("Shop & Co"));
        QTest::keyClicks(colour, QStringLiteral("#336699"));
        ClickValidate();
        QVERIFY(f_.WaitClosed());
        const auto saved = f_.view->Logic().Model().FindGroup(group.xolId);
        QVERIFY(saved);
        const auto options = xol::ReadGroupOptions(saved->options).values;
        QCOMPARE(QString::fromStdString(options.appName), QStringLiteral("Shop & Co"));
        QCOMPARE(QString::fromStdString(options.themeColor), QStringLiteral("#336699"));
    }

    // The wheel over the template editor's Options scrolls the page and changes no value on the
    // way; a field takes the wheel only once it has the focus (a click, Tab).
    void theWheelChangesOnlyAFocusedField() {
        f_.window->resize(1280, 720);
        const xol::XolImage image =
            f_.AddTemplate(u"wheel", f_.view->Logic().SelectedGroup().xolId, "", xol::ImageFormat::png, 64, 64);
        f_.view->Logic().SetRightClicked(f_.view->Logic().Root()->Find(image.xolId));
        QVERIFY(f_.view->Logic().TreeMenu("mnEditTemplate"));
        auto* page = f_.Page<TemplateEditorPage>();
        QVERIFY(page);
        QTest::mouseClick(static_cast<QWidget*>(page->OptionsToggle()), Qt::LeftButton);
        QTRY_VERIFY(page->OptionsSection()->isVisible());
        auto* resample = qobject_cast<QComboBox*>(page->OptionWidget("resample"));
        QVERIFY(resample);
        QTRY_VERIFY(resample->isVisible());
        QCOMPARE(resample->currentIndex(), 0); // Automatic
        QVERIFY(!resample->hasFocus());
        // the window system gives the focus to a field the wheel turns over when it asks for it;
        // the fields take it by a click or Tab only
        QCOMPARE(resample->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(page->WidthBox()->focusPolicy(), Qt::StrongFocus);
        const auto wheel = [](QWidget* over, int notches) {
            for (int i = 0; i < notches; ++i) {
                const QPointF at = QPointF(over->rect().center());
                QWheelEvent event(at, over->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                                  Qt::NoScrollPhase, false);
                QSpontaneKeyEvent::setSpontaneous(&event); // as from the window system (QTest's own way)
                QApplication::sendEvent(over, &event);
            }
        };
        auto* scroll = qobject_cast<QAbstractScrollArea*>(page->OptionsSection());
        QVERIFY(scroll);
        const int scrolledBefore = scroll->verticalScrollBar()->value();
        wheel(resample, 8);
        QCOMPARE(resample->currentIndex(), 0);
        if (scroll->verticalScrollBar()->maximum() > scrolledBefore)
            QVERIFY(scroll->verticalScrollBar()->value() > scrolledBefore); // the section scrolled instead
        // the sizes' spin boxes alike
        QSpinBox* width = page->WidthBox();
        wheel(width, 5);
        QCOMPARE(width->value(), 64);
        // with the focus, the wheel is the field's
        resample->setFocus(Qt::TabFocusReason);
        wheel(resample, 1);
        QVERIFY(resample->currentIndex() != 0);
        resample->setCurrentIndex(0);
        ClickValidate();
        QVERIFY(f_.WaitClosed());
        const auto saved = f_.view->Logic().Root()->Find(image.xolId);
        QVERIFY(saved);
        QCOMPARE(std::get<xol::XolImage>(saved->record()).options, image.options); // nothing chosen by the wheel
        QCOMPARE(std::get<xol::XolImage>(saved->record()).size, image.size);
    }
};

QTEST_MAIN(WindowEditorsTest)
#include "window_editors_test.moc"
