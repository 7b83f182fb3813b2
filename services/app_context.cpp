/*
 * StartApplication builds an AppContext step by step and returns at the first failure with an
 * error, dropping the partly built context. Order matters: paths come before the logger, the
 * settings store before settings, and the pool before the job runner. Statistics come last because
 * they need both the settings and the jobs. OpenLibrary can also open the library later on a
 * running context. ReportEarlierGenerations only queues work on the job runner.
 */
#include "services/app_context.h"

#include "core/logger.h"
#include "core/random_id.h"
#include "core/text.h"
#include "core/worker_pool.h"
#include "library/library_database.h"
#include "library/settings_store.h"
#include "services/service_config.h"
#include "services/statistics.h"
#include "services/store_settings.h"
#include "services/translations.h"

#include <filesystem>
#include <system_error>

namespace xol {

AppContext::AppContext() = default;

AppContext::~AppContext() {
    // Waits for the job runner before the members are destroyed, so running jobs finish while the
    // services they use still exist.
    if (jobs) jobs->Wait();
}

StartResult StartApplication(StartOptions options) {
    StartResult result;
    auto context = std::make_unique<AppContext>();

    if (options.dataFolder) {
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::absolute(ToUtf8(*options.dataFolder), error);
        // leftAlone: for example, with createDataFolder false and no folder at that path, nothing
        // is created and the paths stay empty, so the context has no data folder. If the existence
        // check fails, error is set and reported below.
        const bool leftAlone = !error && !options.createDataFolder && !std::filesystem::exists(folder, error);
        if (!error && !leftAlone) std::filesystem::create_directories(folder, error);
        // This also fails when something that is not a folder, such as a file, already has that
        // name.
        if (!leftAlone && (error || !std::filesystem::is_directory(folder))) {
            result.error = "cannot use data folder '" + ToUtf8(*options.dataFolder) + "': " +
                           (error ? error.message() : std::string("not a folder"));
            return result;
        }
        if (!leftAlone) context->paths = PathsForDataFolder(FromUtf8(folder.string()));
    } else if (!options.createDataFolder) {
        context->paths = FindDataPaths();
        std::error_code error;
        // A missing folder leaves empty paths here, not a created folder.
        if (!std::filesystem::is_directory(ToUtf8(context->paths.dataFolder), error)) context->paths = {};
    } else {
        context->paths = ResolveDataPaths();
        if (context->paths.dataFolder.empty()) {
            result.error = "no data folder: set XOLDUDI_DATA_DIR";
            return result;
        }
    }
    // The logger writes log.txt of this folder.
    SetDataPaths(context->paths);

    context->translations = std::make_shared<Translations>();
    (void)context->translations->LoadLanguageList();
    if (!options.style.empty()) (void)context->translations->LoadStyle(options.style);

    if (!context->paths.dataFolder.empty()) {
        context->settingsStore = std::make_shared<SettingsStore>(context->paths.settingsPath);
        context->settings = std::make_shared<StoreSettings>(context->settingsStore);
        if (options.rememberLanguage) context->translations->SetSettings(context->settings);
    }

    if (options.openLibrary) {
        // Asking for the library without a data folder counts as a library failure.
        if (context->paths.dataFolder.empty()) {
            result.error = "no data folder for the library";
            result.libraryFailed = true;
            return result;
        }
        result.error = OpenLibrary(*context);
        if (!result.error.empty()) {
            result.libraryFailed = true;
            return result;
        }
    }
    context->random = std::make_shared<RandomGenerator>();

    // poolThreads 0 selects DefaultPoolSize.
    context->pool = std::make_unique<WorkerPool>(options.poolThreads != 0 ? options.poolThreads : DefaultPoolSize());
    context->jobs = std::make_unique<JobRunner>(*context->pool, std::move(options.poster));

    if (options.statistics && context->settings) {
        context->statistics = std::make_shared<Statistics>(context->settings, ResolveServiceConfig(context->settings.get()),
                                                           context->jobs.get());
        (void)context->statistics->EstablishInstallationId();
        context->statistics->Start(options.monitors);
    }
    result.context = std::move(context);
    return result;
}

std::string OpenLibrary(AppContext& context) {
    if (!context.settingsStore) return "no data folder for the library";
    // The passphrase comes from the settings store, so a context without a data folder cannot open
    // the library.
    auto database = std::make_shared<LibraryDatabase>(context.paths.databasePath, LibraryPassphrase(context.settingsStore.get()));
    DatabaseUse use(*database);
    // On failure, context.database stays empty, so a caller can report the error and try again.
    if (!use.ok() || !database->createSchema())
        return "cannot open the library '" + ToUtf8(context.paths.databasePath) +
               "' (a damaged file, or another key; details in log.txt)";
    context.database = std::move(database);
    return {};
}

void ReportEarlierGenerations(AppContext& context) {
    if (!context.statistics || !context.jobs) return;
    // The job captures its own shared pointer, so the Statistics object lives until the job ends.
    context.jobs->Run([statistics = context.statistics](const CancelFlag&) { statistics->ReportEarlierGenerations(); });
}

} // namespace xol
