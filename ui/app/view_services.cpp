#include "ui/app/view_services.h"

#include "core/path_text.h"
#include "core/text.h"
#include "generation/library_template_source.h"
#include "generation/generation_job.h"
#include "library/exchange_job.h"
#include "services/app_context.h"
#include "services/settings_access.h"
#include "services/settings_catalogue.h"
#include "ui/app/job_binding.h"
#include "ui/drop/more_sources_row.h"
#include "ui/editors/editor_pages.h"
#include "ui/platform/qt_text.h"
#include "ui/shell/main_window.h"
#include "ui/views/main_view.h"
#include "ui/widgets/toast_host.h"

#include <QFileInfo>
#include <QPointer>


namespace xol::ui {

namespace {

// The generation's bindings in the window: the selected group's ticked templates, the drop zone's
// source with the optional ones of the row under it, and the progress page's Cancel.
void BindGeneration(MainWindow& window, xol::AppContext& context, const std::shared_ptr<GenerationJob>& generation,
                    const std::shared_ptr<xol::LibraryDatabase>& database, const QPointer<MainView>& guard) {
    // the progress page's Cancel stops the outputs not yet started
    xol::GenerationBindings bindings =
        ShellGenerationBindings(context, &window, [job = std::weak_ptr<GenerationJob>(generation)] {
            if (const auto running = job.lock()) (void)running->Cancel();
        });
    // the selected group and its ticked templates, with their folder chains from the library
    bindings.templates = std::make_shared<xol::LibraryTemplateSource>(database, [guard] {
        xol::LibrarySelection selection;
        if (!guard || !guard->Logic().HasSelection()) return selection;
        selection.group = guard->Logic().SelectedGroup();
        selection.ticked = guard->Logic().CheckedTemplates();
        return selection;
    });
    bindings.sourcePath = [guard] {
        return guard ? xol::TextPath(guard->Logic().SourcePath()).value_or(std::filesystem::path()) : std::filesystem::path();
    };
    // the drop zone's source with the optional ones of the row under it
    bindings.sources = [guard] {
        const std::filesystem::path main =
            guard ? xol::TextPath(guard->Logic().SourcePath()).value_or(std::filesystem::path()) : std::filesystem::path();
        if (!guard || !guard->MoreSources()) return std::vector<xol::SourceSet>{xol::MainOnly(main)};
        return guard->MoreSources()->Sources().Sets(main);
    };
    generation->Bind(std::move(bindings));
}

} // namespace

MainView* InstallMainView(MainWindow& window, std::shared_ptr<UiPlatform> platform, xol::AppContext& context,
                          std::shared_ptr<GenerationJob> generation, std::shared_ptr<ExchangeJob> exchange) {
    const auto database = context.database;
    if (!database) return nullptr;

    // previews render as background jobs; each group's ticks are kept in the settings
    auto* view = new MainView(window, database, generation, *context.jobs, context.settings);
    window.SetMainView(view);
    QPointer<MainView> guard(view);
    QPointer<MainWindow> owner(&window);

    // what a new template starts with: the last one saved, kept in the settings
    const auto settings = context.settings;
    const auto lastTemplate = std::make_shared<TemplateDefaults>(
        settings ? TemplateDefaults::Decode(settings->GetString(xol::settings::kLastTemplate.key, "", false)) : TemplateDefaults{});
    // the editors and the export selection, built over the view's state
    window.SetPageBuilder([guard, owner, jobs = context.jobs.get(), settings, lastTemplate](const PageRequest& request,
                                                                                           ModalHost& host) -> ModalPage* {
        if (!guard || !owner) return nullptr;
        EditorContext context;
        context.view = &guard->Logic();
        context.look = &owner->CurrentLook();
        context.drop.dim = [owner](bool dim) {
            if (owner) owner->ShowModalOverlay(dim);
        };
        context.drop.toast = [owner](ToastRecord toast) {
            if (owner) owner->Toasts()->Show(std::move(toast));
        };
        context.drop.texts = owner->Bindings().texts;
        context.drop.jobs = jobs;
        context.setPendingExport = [owner](std::vector<std::string> ids) {
            if (owner) owner->SetPendingExportSelection(std::move(ids));
        };
        context.openPage = [owner](PageRequest next) {
            if (owner) owner->Open(std::move(next));
        };
        context.newTemplate = *lastTemplate;
        context.templateSaved = [settings, lastTemplate](const TemplateDefaults& made) {
            *lastTemplate = made;
            if (settings) settings->SetString(xol::settings::kLastTemplate.key, made.Encode(), true);
        };
        context.selectGroup = [guard](const std::string& xolId) {
            if (guard) (void)guard->Logic().SelectGroup(xolId);
        };
        return BuildEditorPage(request, host, context);
    });

    if (generation) BindGeneration(window, context, generation, database, guard);
    if (exchange) {
        // after an import the list, the tree and the counters are read again
        exchange->SetHost(ShellExchangeHost(platform, &window, [guard] {
            if (!guard) return;
            auto& model = guard->Logic().Model();
            const std::string selected = model.SelectedGroup();
            (void)model.LoadXolGroups();
            if (!selected.empty()) (void)model.SelectGroup(selected);
        }));
    }
    // the end toast of a generation, and every other, stays clear of Generate and the source's lines
    window.Toasts()->SetKeepClear([guard] {
        std::vector<QRect> areas;
        if (guard) areas.push_back(guard->PrimaryActionArea());
        return areas;
    });
    window.languageChanged.connect([guard, &platform = window.Platform()](const bool&) {
        platform.Post([guard] {
            if (guard) guard->Retranslate();
        });
    });
    window.styleChanged.connect([guard, &platform = window.Platform()](const bool&) {
        platform.Post([guard] {
            if (guard) guard->ApplyLook();
        });
    });
    // the report of the previous run's generations, off the UI thread
    xol::ReportEarlierGenerations(context);
    return view;
}

void ImportArguments(MainWindow& window, const QStringList& arguments) {
    QPointer<MainWindow> owner(&window);
    for (const QString& argument : arguments) {
        if (argument.startsWith(QLatin1Char('-'))) continue;
        const QFileInfo info(argument);
        if (info.suffix().compare(QStringLiteral("xolDudi"), Qt::CaseInsensitive) != 0 || !info.isFile()) continue;
        // after the window has shown itself; the import runs on the UI thread
        window.Platform().Post([owner, file = FromQ(info.absoluteFilePath())] {
            if (owner) owner->Bindings().importFile(file);
        });
    }
}

} // namespace xol::ui
