/*
 * Puts the main view into the window and connects the shared services to it. It builds MainControl
 * on the library database and binds the generation job to a source that reads the ticked
 * templates. It gives the view's model to the exchange job, follows language changes, and starts a
 * background statistics report. ImportArguments queues an import for each .xolDudi file named
 * among the arguments. Callbacks reach the view through QPointer guards, so once the view is gone
 * they do nothing.
 */
#include "ui/views/view_services.h"

#include "core/service_table.h"
#include "core/text.h"
#include "generation/process.h"
#include "library/library_queries.h"
#include "library/save_load.h"
#include "services/statistics.h"
#include "ui/editors/editor_pages.h"
#include "ui/generation_binding.h"
#include "ui/main_window.h"
#include "ui/qt_text.h"
#include "ui/shell_services.h"
#include "ui/views/main_control.h"

#include <QFileInfo>
#include <QPointer>

#include <thread>

namespace XOL_DUDI {
namespace {

// The ticked templates of the shown tree, below a folder named after the group.
class ShownTreeSource final : public xol::TemplateSource {
public:
    explicit ShownTreeSource(QPointer<MainControl> view) : view_(std::move(view)) {}
    xol::TemplateList Collect() override {
        xol::TemplateList list;
        // No view, or no selected group, marks the list unavailable rather than returning it
        // empty.
        if (!view_ || !view_->Logic().HasSelection()) {
            list.available = false;
            return list;
        }
        MainControlLogic& logic = view_->Logic();
        list.groupName = logic.SelectedGroup().name;
        for (const XolImage& image : logic.CheckedTemplates()) {
            const auto chain = xol::FolderChain(logic.Database(), image.xolId);
            // The non-empty check keeps end() - 1 below valid.
            if (!chain || chain->empty()) continue; // the template is gone or the query failed
            xol::GenerationItem item;
            // Every element of the chain except the last becomes the item's folder path.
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

} // namespace

MainControl* InstallMainView(MainWindow& window) {
    RegisterEditorPages();
    auto& table = xol::Services();
    // Without a database no view is built and null is returned.
    if (!table.database) return nullptr;

    auto* view = new MainControl(table.database);
    window.SetMainView(view);
    // The guard becomes null once the view is destroyed; each callback below checks it before use.
    QPointer<MainControl> guard(view);

    if (table.generation) {
        xol::GenerationBindings bindings = ShellGenerationBindings();
        bindings.templates = std::make_shared<ShownTreeSource>(guard);
        // With no view, the source path is empty text.
        bindings.sourcePath = [guard] { return guard ? guard->Logic().SourcePath() : std::u16string{}; };
        table.generation->Bind(std::move(bindings));
    }
    // imports write through the model, so the list, tree and counters follow
    if (table.exchange) table.exchange->SetLibraryModel(&view->Logic().Model());
    window.languageChanged.connect([guard](const bool&) {
        // The retranslation is posted through Platform() rather than run inside the signal
        // handler, and it checks the guard again when it runs.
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
        // Arguments starting with '-' are taken as options. Only existing files whose suffix is
        // xolDudi, in any case, go on.
        if (argument.startsWith(QLatin1Char('-'))) continue;
        const QFileInfo info(argument);
        if (info.suffix().compare(QStringLiteral("xolDudi"), Qt::CaseInsensitive) != 0 || !info.isFile()) continue;
        // after the window has shown itself; the import runs on the UI thread
        Platform().Post([file = FromQ(info.absoluteFilePath())] { Shell().importFile(file); });
    }
}

} // namespace XOL_DUDI
