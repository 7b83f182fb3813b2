/*
 * Implements the platform services on Qt. Posted tasks go through queued invocation on the
 * application object, background timers come from the shared scheduler, and UI timers come from a
 * QTimer. The three pickers share one asynchronous dialog runner that reports the chosen path or
 * nothing. Folders open through an xdg-open process whose exit status is reported.
 */
#include "ui/platform/qt_ui_platform.h"

#include "core/constants.h"
#include "ui/platform/qt_text.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTimer>
#include <QProcess>
#include <QUrl>


namespace xol::ui {
namespace {
// The handle owns its QTimer, so Cancel stops it and destroying the handle ends the timer with it.
class UiTimer final : public TimerHandle {
public:
    UiTimer(std::chrono::milliseconds interval, UiTask tick) {
        timer_.setInterval(interval);
        QObject::connect(&timer_, &QTimer::timeout, [t = std::move(tick)] { t(); });
        timer_.start();
    }
    void Cancel() override { timer_.stop(); }

private:
    QTimer timer_;
};

void RunDialog(QFileDialog* dialog, PickCallback done) {
    // The dialog frees itself once closed, and open() returns at once; the result arrives through
    // finished.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        const QStringList files = dialog->selectedFiles();
        // Only an accepted dialog with a selection reports a path, its first selected file; any
        // other close reports std::nullopt.
        if (result == QDialog::Accepted && !files.isEmpty()) done(FromQ(files.first()));
        else done(std::nullopt);
    });
    dialog->open();
}
} // namespace

void QtUiPlatform::Post(UiTask task) {
    // The task is queued even when called on the application thread, so it runs later from the
    // event loop, never inside the caller.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
}

std::unique_ptr<TimerHandle> QtUiPlatform::StartPeriodic(std::int64_t period100ns, UiTask tick) {
    // 100 ns units: 166,666 becomes 16,666,600 ns, used both as the first delay and as the
    // interval.
    const auto period = std::chrono::nanoseconds(period100ns * 100);
    return scheduler_.Start(period, period, std::move(tick));
}

std::unique_ptr<TimerHandle> QtUiPlatform::StartOneShot(std::chrono::milliseconds delay, UiTask task) {
    return scheduler_.Start(delay, std::chrono::nanoseconds(0), std::move(task));
}

std::unique_ptr<TimerHandle> QtUiPlatform::StartUiTimer(std::chrono::milliseconds interval, UiTask tick) {
    return std::make_unique<UiTimer>(interval, std::move(tick));
}

void QtUiPlatform::PickFolder(PickCallback done) {
    auto* dialog = new QFileDialog(owner_.data());
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    RunDialog(dialog, std::move(done));
}

void QtUiPlatform::PickSaveFile(std::u16string_view suggestedName, std::u16string_view extension, PickCallback done) {
    auto* dialog = new QFileDialog(owner_.data());
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // one file type, labelled with the product name; the desktop folder first, else the documents
    dialog->setNameFilter(QStringLiteral("%1 (*.%2)").arg(ToQ(xol::kProductName), ToQ(extension)));
    dialog->setDefaultSuffix(ToQ(extension));
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    dialog->setDirectory(!desktop.isEmpty() && QDir(desktop).exists()
                             ? desktop
                             : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // Example: suggested name Backup and extension dat preselect Backup.dat.
    dialog->selectFile(ToQ(suggestedName) + QLatin1Char('.') + ToQ(extension));
    RunDialog(dialog, std::move(done));
}

void QtUiPlatform::PickOpenFile(std::u16string_view extension, PickCallback done) {
    auto* dialog = new QFileDialog(owner_.data());
    dialog->setFileMode(QFileDialog::ExistingFile);
    // The extension also labels its filter, so dat gives "dat (*.dat)"; with no extension, no
    // filter is set.
    if (!extension.empty()) dialog->setNameFilter(QStringLiteral("%1 (*.%1)").arg(ToQ(extension)));
    RunDialog(dialog, std::move(done));
}

bool QtUiPlatform::OpenAddress(std::string_view url) {
    return QDesktopServices::openUrl(QUrl(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size()))));
}

void QtUiPlatform::OpenFolder(const std::u16string& folder, std::function<void(bool opened)> done) {
    const auto report = [done](bool opened) {
        if (done) done(opened);
    };
    // An empty folder is reported as not opened, and no process is started.
    if (folder.empty()) {
        report(false);
        return;
    }
    // xdg-open ends with a non-zero status when no application takes the folder (the desktop's
    // own URL opener starts it too, but cannot tell); it is started on its own, never waited for
    auto* process = new QProcess;
    // Only a normal exit with status 0 counts as opened. The process is deleted later, after it
    // reports.
    QObject::connect(process, &QProcess::finished, process, [process, report](int code, QProcess::ExitStatus status) {
        report(status == QProcess::NormalExit && code == 0);
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, report](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return; // the others end in finished
        report(false);
        process->deleteLater();
    });
    process->setStandardOutputFile(QProcess::nullDevice()); // what it says, the toast says better
    process->setStandardErrorFile(QProcess::nullDevice());
    // The folder is passed as a file URL built from the local path.
    process->start(QStringLiteral("xdg-open"), {QUrl::fromLocalFile(ToQ(folder)).toString()});
}

std::vector<DictionaryEntry> QtUiPlatform::LoadDictionary(std::string_view address) {
    std::vector<DictionaryEntry> entries;
    QFile file(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())));
    // An unreadable file gives no entries. So does text that is not a JSON object, because
    // object() is then empty.
    if (!file.open(QIODevice::ReadOnly)) return entries;
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        DictionaryEntry entry{FromQ(it.key()), std::nullopt};
        // Every key becomes an entry, but only a string value sets its text; other values leave it
        // empty.
        if (it.value().isString()) entry.text = FromQ(it.value().toString());
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace xol::ui
