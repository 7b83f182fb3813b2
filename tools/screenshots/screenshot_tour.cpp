// xolDudi-screens: shows the main states of the desktop program one after the other and saves
// each as a PNG (the window as drawn, without the system frame). scripts/screenshots.sh runs it
// under Xvfb with a fresh data folder. Argument: the output folder.
#include "core/translator.h"
#include "ui/app/desktop.h"
#include "ui/modal/modal_host.h"
#include "ui/modal/own_pages.h"
#include "ui/shell/main_window.h"
#include "ui/widgets/toast_host.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <clocale>
#include <functional>
#include <vector>

int main(int argc, char* argv[]) {
    std::setlocale(LC_ALL, "C.UTF-8");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(out);
    // the bare window: no main view, no statistics
    xol::ui::Desktop desktop(app, {.statistics = false, .mainView = false});
    xol::ui::MainWindow& window = desktop.Window();
    window.resize(1280, 720);
    window.show();

    const auto save = [&](const char* name) { window.grab().save(out + QLatin1Char('/') + QLatin1String(name)); };
    std::vector<std::pair<int, std::function<void()>>> steps{
        {700, [&] { save("main-window.png"); }},
        {0, [&] { window.Open(xol::ui::ShowInformation{}); }},
        {700, [&] { save("information.png"); }},
        {0, [&] { window.CloseModal(); }},
        {700, [&] {
             // a folder shown for deletion; "yes" deletes nothing here
             window.Open(xol::ui::ConfirmDelete{
                 {xol::ui::ItemKind::Folder, u"Android launcher icons", "abc20260101def120000ghi"},
                 [](const std::string&, const std::string&) { return false; }});
         }},
        {700, [&] { save("confirm-delete.png"); }},
        {0, [&] { window.CloseModal(); }},
        {700, [&] {
             window.Open(xol::ui::ShowProgress{});
             if (auto* page = dynamic_cast<xol::ui::ProgressPage*>(window.Modal()->CurrentPage())) {
                 page->SetCaption(QString::fromUtf16(window.Texts().Text("generating").c_str()));
                 page->Bar()->PerCent(0.6425);
             }
         }},
        {1300, [&] { save("progress.png"); }},
        {0, [&] { window.CloseModal(); }},
        {700, [&] {
             xol::ui::ToastRecord toast;
             toast.level = 4;
             toast.title = window.Texts().Text("success");
             QString text = QString::fromUtf16(window.Texts().Text("generatedImages").c_str());
             text.replace(QStringLiteral("{0}"), QStringLiteral("48")).replace(QStringLiteral("{1}"), QStringLiteral("48"));
             toast.message = text.toStdU16String();
             window.Toasts()->Show(toast);
         }},
        {900, [&] { save("toast.png"); }},
        {0, [&] { app.quit(); }},
    };
    int at = 0;
    for (auto& [delay, step] : steps) {
        at += delay;
        QTimer::singleShot(at, &window, step);
    }
    return QApplication::exec();
}
