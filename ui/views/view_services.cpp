#include "ui/views/view_services.h"

#include "core/logger.h"
#include "core/paths.h"
#include "core/service_table.h"
#include "core/text.h"
#include "generation/app_icon.h"
#include "generation/process.h"
#include "generation/store_tally.h"
#include "library/exchange_host.h"
#include "library/library_database.h"
#include "library/library_queries.h"
#include "library/save_load.h"
#include "services/statistics.h"
#include "ui/drop/image_drop_control.h"
#include "ui/editors/editor_pages.h"
#include "ui/main_window.h"
#include "ui/modal_pages.h"
#include "ui/overlay_modal.h"
#include "ui/qt_text.h"
#include "ui/shell_services.h"
#include "ui/views/main_control.h"

#include <QFileInfo>
#include <QPointer>

#include <thread>

namespace XOL_DUDI {
namespace {

Progressbar* ProgressBarOf(MainWindow* window) {
    if (!window || !window->Modal()) return nullptr;
    auto* page = dynamic_cast<progressBar_*>(window->Modal()->CurrentPage());
    return page ? page->Bar() : nullptr;
}

void OpenProgress(const char* captionKey) {
    MainWindow* window = MainWindow::Instance();
    if (!window) return;
    window->OpenModal("progressBar_");
    if (auto* page = dynamic_cast<progressBar_*>(window->Modal()->CurrentPage()))
        page->SetCaption(*captionKey ? Tr(captionKey) : QString());
}

void SetProgress(std::uint64_t done, std::uint64_t total) {
    if (Progressbar* bar = ProgressBarOf(MainWindow::Instance()))
        bar->PerCent(total == 0 ? 0.0 : static_cast<double>(done) / static_cast<double>(total));
}

void CloseProgress() {
    if (MainWindow* window = MainWindow::Instance();
        window && window->Modal()->CurrentName() == "progressBar_")
        window->CloseModal();
}

class PlatformDispatcher final : public xol::UiDispatcher {
public:
    void Post(std::function<void()> step) override { Platform().Post(std::move(step)); }
};

class WindowGenerationObserver final : public xol::GenerationObserver {
public:
    void ShowOverlay() override {
        if (MainWindow* w = MainWindow::Instance()) w->ShowModalOverlay(true);
    }
    void HideOverlay() override {
        if (MainWindow* w = MainWindow::Instance()) w->ShowModalOverlay(false);
    }
    void OpenProgress(std::uint16_t) override { XOL_DUDI::OpenProgress("generating"); }
    void Progress(std::uint16_t done, std::uint16_t total) override { SetProgress(done, total); }
    void CloseProgress() override { XOL_DUDI::CloseProgress(); }
    void Finished(const xol::GenerationSummary&) override {
        MainWindow* w = MainWindow::Instance();
        if (w && w->Modal()->CurrentName() != "progressBar_") w->ShowModalOverlay(false);
    }
};

class WindowExchangeHost final : public xol::ExchangeHost {
public:
    void Post(std::function<void()> task) override { Platform().Post(std::move(task)); }
    void ShowProgressBar() override { OpenProgress(""); }
    void Progress(std::uint64_t done, std::uint64_t total) override { SetProgress(done, total); }
    void RemoveProgressBar() override { CloseProgress(); }
};

// The ticked templates of the shown tree, below a folder named after the group.
class ShownTreeSource final : public xol::TemplateSource {
public:
    explicit ShownTreeSource(QPointer<MainControl> view) : view_(std::move(view)) {}
    xol::TemplateList Collect() override {
        xol::TemplateList list;
        if (!view_ || !view_->Logic().HasSelection()) {
            list.available = false;
            return list;
        }
        MainControlLogic& logic = view_->Logic();
        list.groupName = logic.SelectedGroup().name;
        for (const XolImage& image : logic.CheckedTemplates()) {
            const auto chain = xol::FolderChain(logic.Database(), image.xolId);
            if (!chain || chain->empty()) continue; // the template is gone or the query failed
            xol::GenerationItem item;
            item.folders.assign(chain->begin(), chain->end() - 1);
            item.name = image.name;
            item.imageFormat = static_cast<std::uint8_t>(image.imageFormat);
            item.width = image.width();
            item.height = image.height();
            item.resizeMode = image.resizeMode;
            item.outSideMode = image.outSideMode;
            list.items.push_back(std::move(item));
        }
        return list;
    }

private:
    QPointer<MainControl> view_;
};

class StatisticsTracker final : public xol::GenerationTracker {
public:
    void GenerationFailed(std::string_view ext, std::uint16_t w, std::uint16_t h, std::u16string_view source) override {
        xol::SendFailedGenerationEvent(ext, w, h, source);
    }
};

} // namespace

void CreateViewServices() {
    auto& table = xol::Services();
    if (!table.generation) table.generation = std::make_shared<process_>();
    if (!table.database && !xol::DataPaths().databasePath.empty()) {
        auto db = std::make_shared<LibraryDatabase>(xol::DataPaths().databasePath, xol::LibraryPassphrase(table.options.get()));
        if (db->createSchema()) table.database = std::move(db);
        else xol::WriteLog(xol::LogLevel::Error, std::string_view("library database: schema could not be created"));
    }
    if (!table.exchange && table.database) table.exchange = std::make_shared<saveLoad>(table.database);
}

MainControl* InstallMainView(MainWindow& window) {
    RegisterEditorPages();
    auto& table = xol::Services();
    // the window icon from the engine's rendering of the embedded icon
    Shell().logoPng = [](int side) {
        const std::optional<std::string> png = xol::ApplicationIconPng(side > 48);
        std::vector<std::uint8_t> bytes;
        if (png) bytes.assign(png->begin(), png->end());
        return bytes;
    };
    window.ApplyProgramIcon();
    if (!table.database) return nullptr;

    auto* view = new MainControl(table.database);
    window.SetMainView(view);
    QPointer<MainControl> guard(view);

    if (table.generation) {
        xol::GenerationBindings bindings;
        bindings.templates = std::make_shared<ShownTreeSource>(guard);
        bindings.sourcePath = [guard] { return guard ? guard->Logic().SourcePath() : std::u16string{}; };
        bindings.observer = std::make_shared<WindowGenerationObserver>();
        bindings.dispatcher = std::make_shared<PlatformDispatcher>();
        bindings.tracker = std::make_shared<StatisticsTracker>();
        if (table.options) bindings.tally = std::make_shared<xol::StoreGenerationTally>(table.options);
        table.generation->Bind(std::move(bindings));
    }
    if (table.exchange) {
        table.exchange->SetHost(std::make_shared<WindowExchangeHost>());
        table.exchange->SetLibraryModel(&view->Logic().Model());
        ShellServices& shell = Shell();
        shell.exchangeAvailable = [] { return xol::Services().exchange != nullptr; };
        shell.exportAll = [](const std::u16string& file) {
            if (auto job = xol::Services().exchange) (void)job->Export(file, {}, true);
        };
        shell.exportSelection = [](const std::vector<std::string>& ids, const std::u16string& file) {
            if (auto job = xol::Services().exchange) (void)job->Export(file, ids, false);
        };
        shell.importFile = [](const std::u16string& file) {
            if (auto job = xol::Services().exchange) (void)job->Import(file);
        };
    }
    window.languageChanged.connect([guard](const bool&) {
        Platform().Post([guard] {
            if (guard) guard->Retranslate();
        });
    });
    // the report of the previous run's generations, off the UI thread
    std::thread([] {
        if (auto statistics = xol::StatisticsClient()) statistics->ReportEarlierGenerations();
    }).detach();
    return view;
}

void ImportArguments(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        if (argument.startsWith(QLatin1Char('-'))) continue;
        const QFileInfo info(argument);
        if (info.suffix().compare(QStringLiteral("xolDudi"), Qt::CaseInsensitive) != 0 || !info.isFile()) continue;
        // after the window has shown itself; the import runs on the UI thread
        Platform().Post([file = FromQ(info.absoluteFilePath())] { Shell().importFile(file); });
    }
}

} // namespace XOL_DUDI
