// A source that should have been a picture and could not be read, on the real window: loaded
// with Ctrl+O (a PNG cut to 100 bytes, a zero-byte .png, a header declaring 20000 × 20000), the
// drop zone and the lines under it show the refusal with the engine's reason; Generate asks
// before using the file's icon ("No" leaves everything as it was) and the end toast is a
// warning that counts the outputs made from the icon. A file that no decoder claims (a text)
// shows its icon without a word, and a file that stops the decoder is refused outright.
#include "window_fixture.h"

#include "picking_platform.h"

#include "ui/drop/image_drop_control.h"
#include "ui/modal/own_pages.h"
#include "ui/widgets/elided_label.h"
#include "ui/widgets/toast_host.h"

#include <QBuffer>
#include <QPainter>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTreeWidget>

using namespace xol::ui;

namespace {
QByteArray PngBytes() {
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(QColor(0x3D, 0x9B, 0xFF));
    {
        // a mark on the field: a picture of one colour would end with a "one colour" warning
        QPainter painter(&image);
        painter.setBrush(Qt::white);
        painter.drawEllipse(16, 16, 32, 32);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
// The CRC-32 a PNG chunk ends with.
quint32 Crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<quint8>(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}
// A PNG whose header declares `side` × `side` pixels and carries almost nothing after it.
QByteArray DeclaredPng(quint32 side) {
    QByteArray header("\x89PNG\r\n\x1a\n", 8);
    auto be = [](quint32 v) {
        const char bytes[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(bytes, 4);
    };
    QByteArray ihdr = QByteArray("IHDR") + be(side) + be(side) + QByteArray("\x08\x06\x00\x00\x00", 5);
    header += be(13) + ihdr + be(Crc32(ihdr));
    // a little picture data (qCompress puts the length before the zlib stream)
    const QByteArray idat = QByteArray("IDAT") + qCompress(QByteArray(1000, '\0')).mid(4);
    header += be(quint32(idat.size() - 4)) + idat + be(Crc32(idat));
    return header + be(0) + QByteArray("IEND") + be(0xAE426082u);
}
} // namespace

class WindowStandInTest : public QObject {
    Q_OBJECT
private:
    std::shared_ptr<xol_test::PickingPlatform> platform_ = std::make_shared<xol_test::PickingPlatform>();
    xol_test::WindowFixture f_;
    int run_ = 0;

    ImageDropControl* Drop() const { return f_.view->Drop(); }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(f_.window->windowHandle(), static_cast<Qt::Key>(key), mods);
    }
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = f_.dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return {};
        file.write(bytes);
        return path;
    }
    // Ctrl+O answered with `path`; waits until the zone has its answer.
    void Open(const QString& path) {
        platform_->openFile = FromQ(path);
        Key(Qt::Key_O, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(Drop()->Report().kind != SourceReport::Kind::None, 30000);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(f_.Build(platform_));
        f_.window->resize(1280, 800);
        f_.window->show();
        f_.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f_.window.get()));
        const std::string group = f_.AddGroup(u"Web").xolId;
        for (const char16_t* name : {u"icon-16", u"icon-32", u"icon-48"})
            f_.AddTemplate(name, group, "", xol::ImageFormat::png, 48, 48);
        // every template ticked, by Space on the tree's top row
        QTreeWidget* tree = f_.view->Tree();
        tree->setFocus();
        tree->setCurrentItem(tree->topLevelItem(0));
        Key(Qt::Key_Space);
        QCOMPARE(f_.view->Logic().CheckedTemplates().size(), std::size_t{3});
    }

    void unreadablePictureStandsInAfterAQuestion_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason"); // a part of the engine's reason shown under the zone
        QTest::newRow("cut to 100 bytes") << QStringLiteral("cut.png") << PngBytes().left(100) << QStringLiteral("damaged");
        QTest::newRow("zero bytes") << QStringLiteral("empty.png") << QByteArray() << QString();
        QTest::newRow("20000 x 20000 header") << QStringLiteral("bomb.png") << DeclaredPng(20000)
                                              << QStringLiteral("20000 x 20000");
    }
    void unreadablePictureStandsInAfterAQuestion() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        Open(Write(name, bytes));
        // the zone and the lines under it: a refusal, with the reason, not a picture's size
        QCOMPARE(Drop()->Report().kind, SourceReport::Kind::StandIn);
        QTRY_VERIFY(f_.view->SourceReasonLabel()->isVisible());
        if (!reason.isEmpty())
            QVERIFY2(f_.view->SourceReasonLabel()->text().contains(reason), qPrintable(f_.view->SourceReasonLabel()->text()));
        QVERIFY(!f_.view->SourceReasonLabel()->text().isEmpty());
        QCOMPARE(f_.view->SourceNameLabel()->FullText(), name);
        QCOMPARE(f_.view->SourceDetailsLabel()->FullText(), QStringLiteral("File icon"));
        QVERIFY(!f_.view->SourceDetailsLabel()->FullText().contains(QStringLiteral("256")));
        QVERIFY(f_.view->GenerateButton()->isEnabled());

        // Generate asks first; "No" (the focused answer) leaves everything as it was
        const QString out = f_.dir.filePath(QStringLiteral("out%1").arg(++run_));
        platform_->folder = FromQ(out);
        QTest::mouseClick(f_.view->GenerateButton(), Qt::LeftButton);
        auto* question = f_.Page<ConfirmActionPage>();
        QVERIFY(question);
        QVERIFY(question->Message()->text().contains(name));
        QCOMPARE(QApplication::focusWidget(), f_.window->Modal()->CancelButton());
        Key(Qt::Key_Return);
        QVERIFY(f_.WaitClosed());
        QVERIFY(!f_.generation->Running());
        QVERIFY(!QDir(out).exists());

        // asked again, "Use the icon": the outputs are written and the end toast warns
        QSignalSpy shown(f_.window->Toasts(), &ToastHost::shown);
        QTest::mouseClick(f_.view->GenerateButton(), Qt::LeftButton);
        QVERIFY(f_.Page<ConfirmActionPage>());
        QTest::mouseClick(f_.window->Modal()->ValidateButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 30000);
        QVERIFY(!f_.generation->Running());
        const xol::GenerationSummary summary = f_.generation->LastSummary();
        QCOMPARE(summary.succeeded, std::uint16_t{3});
        QCOMPARE(summary.fromFileIcon, std::uint16_t{3});
        QCOMPARE(shown.first().at(0).toString(), QStringLiteral("Warning"));
        QVERIFY2(shown.first().at(1).toString().contains(QStringLiteral("3 show the file's icon")),
                 qPrintable(shown.first().at(1).toString()));
        QVERIFY(f_.WaitClosed());
        QTRY_VERIFY_WITH_TIMEOUT(!f_.window->Toasts()->Showing(), 20000);
    }

    // A readable picture: its own size and kind, no question, a plain success.
    void aPictureGeneratesWithoutAQuestion() {
        Open(Write(QStringLiteral("logo.png"), PngBytes()));
        QCOMPARE(Drop()->Report().kind, SourceReport::Kind::Picture);
        QTRY_COMPARE(f_.view->SourceDetailsLabel()->FullText(), QStringLiteral("64 \u00D7 64 \u00B7 Raster"));
        QVERIFY(!f_.view->SourceReasonLabel()->isVisible());
        QSignalSpy shown(f_.window->Toasts(), &ToastHost::shown);
        platform_->folder = FromQ(f_.dir.filePath(QStringLiteral("picture")));
        QTest::mouseClick(f_.view->GenerateButton(), Qt::LeftButton);
        QVERIFY(!f_.Page<ConfirmActionPage>());
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 30000);
        QCOMPARE(shown.first().at(0).toString(), QStringLiteral("Success"));
        QCOMPARE(f_.generation->LastSummary().fromFileIcon, std::uint16_t{0});
        QVERIFY(f_.WaitClosed());
        QTRY_VERIFY_WITH_TIMEOUT(!f_.window->Toasts()->Showing(), 20000);
    }

    // An SVG: the size it declares, whatever size the zone's preview was rendered at.
    void aVectorShowsItsDeclaredSize() {
        Open(Write(QStringLiteral("icon.svg"), "<svg xmlns='http://www.w3.org/2000/svg' width='48' height='40'>"
                                               "<circle cx='24' cy='20' r='18' fill='#C03030'/></svg>"));
        QCOMPARE(Drop()->Report().kind, SourceReport::Kind::Picture);
        QTRY_COMPARE(f_.view->SourceDetailsLabel()->FullText(), QStringLiteral("48 \u00D7 40 \u00B7 Vector"));
    }

    // A text shows its file-type icon without a word and generates without a question.
    void aTextShowsItsIconQuietly() {
        Open(Write(QStringLiteral("notes.txt"), "just words"));
        QCOMPARE(Drop()->Report().kind, SourceReport::Kind::FileIcon);
        QVERIFY(!f_.view->SourceReasonLabel()->isVisible());
        QCOMPARE(f_.view->SourceDetailsLabel()->FullText(), QStringLiteral("File icon"));
        QCOMPARE(f_.view->Logic().NextGenerateStep(), GenerateStep::PickFolder);
    }

    // A file the decoder refuses outright: the zone stays empty, says why, and Generate is off.
    void aRefusedFileSaysWhy() {
        QString kernel;
        for (int i = 0; i < 900; ++i) kernel += QStringLiteral("1 ");
        Open(Write(QStringLiteral("stops the renderer.svg"),
                   QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'><filter id='f'>"
                                  "<feConvolveMatrix order='30' kernelMatrix='%1'/></filter>"
                                  "<rect width='64' height='64' fill='red' filter='url(#f)'/></svg>")
                       .arg(kernel)
                       .toUtf8()));
        QCOMPARE(Drop()->Report().kind, SourceReport::Kind::Refused);
        QCOMPARE(Drop()->Logic().State(), DropState::idle);
        QTRY_VERIFY(f_.view->SourceReasonLabel()->isVisible());
        QVERIFY(!f_.view->SourceReasonLabel()->text().startsWith(QStringLiteral("Key ")));
        QVERIFY(!f_.view->GenerateButton()->isEnabled());
        // Clear takes the refusal away
        QTest::mouseClick(f_.view->ClearSourceButton(), Qt::LeftButton);
        QCOMPARE(Drop()->Report().kind, SourceReport::Kind::None);
        QVERIFY(!f_.view->SourceReasonLabel()->isVisible());
    }
};

QTEST_MAIN(WindowStandInTest)
#include "window_standin_test.moc"
