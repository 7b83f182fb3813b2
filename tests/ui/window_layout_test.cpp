// The main window at several sizes from its minimum up: no visible child of the main view
// overlaps a sibling or leaves its parent, and no label is cut (a label that gives way ends in
// "…" and carries the whole text as its tooltip).
#include "window_fixture.h"

#include "ui/widgets/elided_label.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QSpinBox>
#include <QTreeWidget>

using namespace xol::ui;

namespace {
// Visible widgets below `root`, not descending into scroll areas (their viewports scroll).
void Collect(QWidget* root, std::vector<QWidget*>& out) {
    for (QObject* child : root->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || !w->isVisible() || w->isWindow()) continue;
        out.push_back(w);
        if (!qobject_cast<QAbstractScrollArea*>(w)) Collect(w, out);
    }
}

QString Name(const QWidget* w) {
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
    return QStringLiteral("%1 '%2' \"%3\"").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text);
}
} // namespace

class WindowLayoutTest : public QObject {
    Q_OBJECT
private:
    xol_test::WindowFixture f_;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(f_.Build());
        f_.window->resize(1280, 800);
        f_.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f_.window.get()));
        // a group with a long name and description, a folder and a template with long names
        f_.window->Open(EditRequest{NewGroup{}});
        auto* group = f_.Page<GroupEditorPage>();
        QVERIFY(group);
        group->NameBox()->setText(QStringLiteral("Launcher icons for every phone and tablet we ship in 2026"));
        group->DescriptionBox()->setText(QStringLiteral("All the sizes the stores ask for, and the round ones too"));
        f_.window->Modal()->ValidateButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(f_.view->GroupList()->count(), 1, 5000);
        f_.view->SelectGroupIndex(0);
        f_.view->Logic().SetRightClicked(f_.view->Logic().Root());
        QVERIFY(f_.view->Logic().TreeMenu("mnAddFolder"));
        f_.Page<FolderEditorPage>()->NameBox()->setText(QStringLiteral("android-adaptive-foreground-layers-xxxhdpi"));
        f_.window->Modal()->ValidateButton()->click();
        TreeNode* folder = f_.view->Logic().Root()->Children().at(0).get();
        f_.view->Logic().SetRightClicked(folder);
        QVERIFY(f_.view->Logic().TreeMenu("mnAddTemplate"));
        auto* image = f_.Page<TemplateEditorPage>();
        QVERIFY(image);
        image->NameBox()->setText(QStringLiteral("ic_launcher_foreground_monochrome_big10"));
        image->SetSelectedIndex(IndexForFormat(xol::ImageFormat::png));
        image->WidthBox()->setValue(48);
        image->HeightBox()->setValue(32);
        f_.window->Modal()->ValidateButton()->click();
        QVERIFY(f_.WaitClosed());
        f_.view->Tree()->expandAll();
    }

    void noOverlapNoCut_data() {
        QTest::addColumn<QSize>("size");
        // a 1440 × 900 screen at scale 2: what is left of 720 × 450 once the panel and frame are off
        QTest::newRow("small screen at scale 2") << QSize(700, 400);
        QTest::newRow("minimum") << QSize(808, 560);
        QTest::newRow("1000") << QSize(1000, 640);
        QTest::newRow("1200") << QSize(1200, 760);
        QTest::newRow("1920") << QSize(1920, 1080);
    }

    void noOverlapNoCut() {
        QFETCH(QSize, size);
        // the minimum the window takes on a screen of that size (the test's screen is another)
        f_.window->setMinimumSize(size.boundedTo(QSize(808, 560)));
        f_.window->resize(size);
        QTRY_COMPARE(f_.window->size(), size);
        // let every layout settle: a row that wraps asks its parents for more height in turn
        for (int pass = 0; pass < 6; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        QVERIFY2(f_.view->width() <= f_.window->width(), "the view is wider than the window");
        // Generate, whole, in the window's sight: the window never needs scrolling to reach it
        QPushButton* generate = f_.view->GenerateButton();
        const QRect shown(generate->mapTo(f_.window.get(), QPoint(0, 0)), generate->size());
        QVERIFY2(f_.window->rect().contains(shown), qPrintable(QStringLiteral("Generate at %1,%2 %3×%4")
                                                                   .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
        QCOMPARE(generate->visibleRegion().boundingRect(), generate->rect());
        QString needs;
        for (QObject* child : f_.view->children())
            if (auto* column = qobject_cast<QWidget*>(child))
                needs += QStringLiteral(" %1:%2").arg(column->objectName()).arg(column->minimumSizeHint().width());
        QVERIFY2(f_.view->minimumSizeHint().width() <= f_.view->width(),
                 qPrintable(QStringLiteral("the view needs %1 of %2;").arg(f_.view->minimumSizeHint().width()).arg(f_.view->width()) + needs));

        std::vector<QWidget*> widgets;
        Collect(f_.view, widgets);
        QVERIFY(widgets.size() > 20);
        for (QWidget* w : widgets) {
            const QRect parentRect = w->parentWidget()->rect();
            QVERIFY2(parentRect.contains(w->geometry()),
                     qPrintable(Name(w) + QStringLiteral(" leaves its parent at %1×%2").arg(size.width()).arg(size.height())));
            for (QWidget* other : widgets) {
                if (other == w || other->parentWidget() != w->parentWidget()) continue;
                QVERIFY2(!w->geometry().intersects(other->geometry()),
                         qPrintable(Name(w) + QStringLiteral(" overlaps ") + Name(other)));
            }
            if (auto* label = qobject_cast<QLabel*>(w)) {
                if (auto* elided = qobject_cast<ElidedLabel*>(label)) {
                    if (elided->Elided()) QCOMPARE(elided->toolTip(), elided->FullText());
                    continue;
                }
                if (label->wordWrap() || label->text().isEmpty() || !label->pixmap().isNull()) continue;
                QVERIFY2(label->width() >= label->sizeHint().width(),
                         qPrintable(Name(label) + QStringLiteral(" is cut: %1 < %2").arg(label->width()).arg(label->sizeHint().width())));
            }
            if (auto* button = qobject_cast<QPushButton*>(w); button && !button->text().isEmpty())
                QVERIFY2(button->width() >= button->sizeHint().width(),
                         qPrintable(Name(button) + QStringLiteral(" '%1' is cut").arg(button->text())));
        }
        // the tree keeps room for the names
        const QTreeWidget* tree = f_.view->Tree();
        QVERIFY2(tree->columnWidth(0) >= 120, qPrintable(QStringLiteral("columns %1 %2 %3 %4 of %5")
                                                              .arg(tree->columnWidth(0)).arg(tree->columnWidth(1))
                                                              .arg(tree->columnWidth(2)).arg(tree->columnWidth(3))
                                                              .arg(tree->viewport()->width())));
    }
};

QTEST_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
