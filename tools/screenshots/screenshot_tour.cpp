// xolDudi-screens: shows the main states of the desktop program one after the other and saves
// each as a PNG (the window as drawn, without the system frame). scripts/screenshots.sh runs it
// under Xvfb with a fresh data folder. Argument: the output folder.
#include "core/core_start.h"
#include "core/monitors.h"
#include "ui/modal/delete_confirmation.h"
#include "ui/shell/main_window.h"
#include "ui/modal/own_pages.h"
#include "ui/modal/modal_host.h"
#include "ui/app/program_services.h"
#include "ui/platform/qt_ui_platform.h"
#include "ui/shell/theme.h"
#include "ui/widgets/toast_host.h"

#include "core/translator.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include <clocale>
#include <functional>
#include <vector>

namespace {
struct DemoSlot final : xol::ui::EditSlotAccess {
    std::optional<xol::ui::SlotItem> FilledSlot() const override {
        return xol::ui::SlotItem{xol::ui::SlotKind::Folder, u"Android launcher icons", "abc20260101def120000ghi"};
    }
    bool Delete(const std::string&, const std::string&) override { return false; }
    void ClearSlots() override {}
};
} // namespace

int main(int argc, char* argv[]) {
    std::setlocale(LC_ALL, "C.UTF-8");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(out);
    auto platform = std::make_shared<xol::ui::QtUiPlatform>();
    xol::ui::SetPlatform(platform);
    std::vector<xol::MonitorRect> monitors;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        monitors.push_back(xol::MakeMonitorRect(g.x(), g.y(), g.width(), g.height()));
    }
    xol::SetMonitors(std::move(monitors));
    xol::CoreStartPaths();
    xol::ui::CreateProgramServices();
    xol::CoreStartRandom();
    xol::CoreStartPool();
    xol::ui::ApplyDarkTheme(app);
    xol::ui::SetEditSlotAccess(std::make_shared<DemoSlot>());

    xol::ui::MainWindow window;
    platform->SetPickerOwner(&window);
    window.resize(1280, 720);
    window.show();

    const auto save = [&](const char* name) { window.grab().save(out + QLatin1Char('/') + QLatin1String(name)); };
    std::vector<std::pair<int, std::function<void()>>> steps{
        {700, [&] { save("main-window.png"); }},
        {0, [&] { window.OpenModal("information"); }},
        {700, [&] { save("information.png"); }},
        {0, [&] { window.CloseModal(); }},
        {700, [&] { window.OpenModal("confirmDelete"); }},
        {700, [&] { save("confirm-delete.png"); }},
        {0, [&] { window.CloseModal(); }},
        {700, [&] {
             window.OpenModal("progressBar_");
             if (auto* page = dynamic_cast<xol::ui::ProgressPage*>(window.Modal()->CurrentPage())) {
                 page->SetCaption(QString::fromUtf16(xol::TranslateKey("generating").c_str()));
                 page->Bar()->PerCent(0.6425);
             }
         }},
        {1300, [&] { save("progress.png"); }},
        {0, [&] { window.CloseModal(); }},
        {700, [&] {
             xol::ui::ToastRecord toast;
             toast.level = 4;
             toast.title = xol::TranslateKey("success");
             QString text = QString::fromUtf16(xol::TranslateKey("generatedImages").c_str());
             text.replace(QStringLiteral("{0}"), QStringLiteral("48")).replace(QStringLiteral("{1}"), QStringLiteral("48"));
             toast.message = text.toStdU16String();
             xol::ui::ShowToast(toast);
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
