// The real main window over a fresh data folder, for the widget tests that drive it with
// events: the application context, the generation job, the window and its main view.
#pragma once

#include "core/random_id.h"
#include "core/text.h"
#include "generation/generation_job.h"
#include "library/exchange_job.h"
#include "services/app_context.h"
#include "ui/app/job_binding.h"
#include "ui/app/service_binding.h"
#include "ui/app/view_services.h"
#include "ui/editors/editor_pages.h"
#include "ui/modal/modal_host.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/qt_ui_platform.h"
#include "ui/shell/main_window.h"
#include "ui/look/look.h"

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
    xol::ui::Look look; // before the window, which paints with it
    std::shared_ptr<xol::GenerationJob> generation;
    std::shared_ptr<xol::ExchangeJob> exchange; // with Build(…, true)
    std::unique_ptr<xol::ui::MainWindow> window;
    xol::ui::MainView* view = nullptr;

    // False when the context or the view could not be built.
    // `withExchange`: the export and import job too, its progress and toasts in the window.
    bool Build(std::shared_ptr<xol::ui::UiPlatform> withPlatform = nullptr, bool withExchange = false) {
        if (!dir.isValid()) return false;
        platform = withPlatform ? std::move(withPlatform) : std::make_shared<xol::ui::QtUiPlatform>();
        xol::StartOptions options;
        options.dataFolder = xol::ui::FromQ(dir.filePath(QStringLiteral("data")));
        // job completions and steps on the UI thread, as the desktop start posts them
        options.poster = [shown = platform](std::function<void()> task) { shown->Post(std::move(task)); };
        context = xol::StartApplication(options).context;
        if (!context) return false;
        generation = std::make_shared<xol::GenerationJob>(*context->jobs);
        if (withExchange)
            exchange = std::make_shared<xol::ExchangeJob>(context->database, xol::ui::ShellExchangeHost(platform),
                                                          context->jobs.get());
        // the program's own look: its fonts and style sheet decide every size
        look.Apply(*qApp, xol::ui::ThemeKind::Dark);
        window = std::make_unique<xol::ui::MainWindow>(*platform, look, xol::ui::ProgramBindings(*context, generation, exchange));
        view = xol::ui::InstallMainView(*window, platform, *context, generation, exchange);
        return view != nullptr;
    }

    // A group made through the view's library model, selected in the list; its row in the list.
    xol::XolGroup AddGroup(const std::u16string& name) {
        xol::XolGroup group;
        group.name = name;
        group.xolId = NewId();
        group.xolVersion = NewId();
        (void)view->Logic().Model().AddXolGroup(group);
        for (int i = 0; i < static_cast<int>(view->Logic().Groups().size()); ++i)
            if (view->Logic().Groups()[static_cast<std::size_t>(i)].xolId == group.xolId) view->SelectGroupIndex(i);
        return group;
    }
    // A template in the group's top level (folderId empty) or in a folder.
    xol::XolImage AddTemplate(const std::u16string& name, const std::string& groupId, const std::string& folderId,
                              xol::ImageFormat format, std::uint16_t width, std::uint16_t height) {
        xol::XolImage image;
        image.name = name;
        image.xolId = NewId();
        image.xolVersion = NewId();
        image.groupId = folderId.empty() ? groupId : "";
        image.folderId = folderId;
        image.imageFormat = format;
        image.size = {width, height};
        image.resizeMode = true;
        image.outSideMode = true;
        (void)view->Logic().Model().AddXolImage(image);
        return image;
    }
    xol::XolFolder AddFolder(const std::u16string& name, const std::string& groupId, const std::string& folderId = {}) {
        xol::XolFolder folder;
        folder.name = name;
        folder.xolId = NewId();
        folder.xolVersion = NewId();
        folder.groupId = folderId.empty() ? groupId : "";
        folder.folderId = folderId;
        (void)view->Logic().Model().AddXolFolder(folder);
        return folder;
    }
    static std::string NewId() {
        static xol::RandomGenerator random;
        return random.NewNodeId();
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
