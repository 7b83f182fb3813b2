#include "ui/app/view_services.h"

#include "core/service_table.h"
#include "core/text.h"
#include "generation/library_template_source.h"
#include "generation/process.h"
#include "library/save_load.h"
#include "services/statistics.h"
#include "ui/editors/editor_pages.h"
#include "ui/app/generation_binding.h"
#include "ui/shell/main_window.h"
#include "ui/platform/qt_text.h"
#include "ui/app/shell_services.h"
#include "ui/views/main_view.h"

#include <QFileInfo>
#include <QPointer>

#include <thread>

namespace xol::ui {

MainView* InstallMainView(MainWindow& window) {
    RegisterEditorPages();
    auto& table = xol::Services();
    if (!table.database) return nullptr;

    auto* view = new MainView(table.database);
    window.SetMainView(view);
    QPointer<MainView> guard(view);

    if (table.generation) {
        xol::GenerationBindings bindings = ShellGenerationBindings();
        // the selected group and its ticked templates, with their folder chains from the library
        bindings.templates = std::make_shared<xol::LibraryTemplateSource>(table.database, [guard] {
            xol::LibrarySelection selection;
            if (!guard || !guard->Logic().HasSelection()) return selection;
            selection.group = guard->Logic().SelectedGroup();
            selection.ticked = guard->Logic().CheckedTemplates();
            return selection;
        });
        bindings.sourcePath = [guard] { return guard ? guard->Logic().SourcePath() : std::u16string{}; };
        table.generation->Bind(std::move(bindings));
    }
    // imports write through the model, so the list, tree and counters follow
    if (table.exchange) table.exchange->SetLibraryModel(&view->Logic().Model());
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

} // namespace xol::ui
