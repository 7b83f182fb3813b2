// The real main window over a fresh data folder, for the widget tests that drive it with
// events: the application context, the generation job, the window and its main view.
#pragma once

#include "core/text.h"
#include "generation/generation_job.h"
#include "services/app_context.h"
#include "ui/app/service_binding.h"
#include "ui/app/view_services.h"
#include "ui/editors/editor_pages.h"
#include "ui/modal/modal_host.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/qt_ui_platform.h"
#include "ui/shell/main_window.h"
#include "ui/shell/theme.h"

#include <QApplication>
#include "ui/views/main_view.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace xol_test {

struct WindowFixture {
    QTemporaryDir dir;
    std::unique_ptr<xol::AppContext> context;
    std::shared_ptr<xol::ui::UiPlatform> platform;
    std::shared_ptr<xol::GenerationJob> generation = std::make_shared<xol::GenerationJob>();
    std::unique_ptr<xol::ui::MainWindow> window;
    xol::ui::MainView* view = nullptr;

    // False when the context or the view could not be built.
    bool Build(std::shared_ptr<xol::ui::UiPlatform> withPlatform = nullptr) {
        if (!dir.isValid()) return false;
        xol::StartOptions options;
        options.dataFolder = xol::ui::FromQ(dir.filePath(QStringLiteral("data")));
        context = xol::StartApplication(options).context;
        if (!context) return false;
        platform = withPlatform ? std::move(withPlatform) : std::make_shared<xol::ui::QtUiPlatform>();
        // the program's own look: its fonts and style sheet decide every size
        xol::ui::ApplyDarkTheme(*qApp);
        window = std::make_unique<xol::ui::MainWindow>(*platform, xol::ui::ProgramBindings(*context, generation, nullptr));
        view = xol::ui::InstallMainView(*window, platform, *context, generation, nullptr);
        return view != nullptr;
    }

    // The page on the host when it is of type T, else null.
    template <typename T>
    T* Page() const {
        return dynamic_cast<T*>(window->Modal()->CurrentPage());
    }

    // Waits until the host has emptied and the dimmed layer is gone.
    [[nodiscard]] bool WaitClosed(int ms = 3000) const {
        return QTest::qWaitFor([this] { return !window->Modal()->isVisible() && !window->OverlayLayer()->isVisible(); }, ms);
    }
};

} // namespace xol_test
