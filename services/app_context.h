// The application context: the long-lived services of one run, built in order by
// StartApplication and handed to whatever uses them (windows, views, commands, jobs, tests).
// Nothing below reaches them through a process-wide registry; front ends keep the context and
// pass its parts on in constructors.
#pragma once

#include "core/job_runner.h"
#include "core/monitors.h"
#include "core/paths.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace xol {

class LibraryDatabase;
class RandomGenerator;
class SettingsAccess;
class SettingsStore;
class Statistics;
class Translations;
class WorkerPool;

struct StartOptions {
    // The data folder; else XOLDUDI_DATA_DIR, else "XOL•DUDI" in the documents folder.
    std::optional<std::u16string> dataFolder;
    bool openLibrary = true;       // open (and create) the encrypted template library
    // false: a data folder that does not exist is not created, and the context then has none
    // (empty paths, no settings store, no log file); with it, openLibrary fails. For front ends
    // whose work needs no library (the command line's render and icon-set generation).
    bool createDataFolder = true;
    bool statistics = false;       // establish the installation identifier and send the start event
    bool rememberLanguage = false; // a language switch is stored as "lng" (the desktop)
    std::string style;             // style dictionary to load ("S0"); empty: none
    CompletionPoster poster;       // where job completions run; empty: on the worker
    std::size_t poolThreads = 0;   // 0: the sizing rule of the worker pool
    std::vector<MonitorRect> monitors;
};

struct AppContext {
    AppContext();
    ~AppContext(); // running jobs end, then the pool joins
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    DataPathSet paths;
    // Declared first so they go last: jobs hold what they use, the pool outlives the jobs.
    std::unique_ptr<WorkerPool> pool;
    std::unique_ptr<JobRunner> jobs;
    std::shared_ptr<Translations> translations;
    std::shared_ptr<SettingsStore> settingsStore; // empty without a data folder (createDataFolder false)
    std::shared_ptr<SettingsAccess> settings; // the services' typed view of the store; empty with it
    std::shared_ptr<LibraryDatabase> database; // empty without openLibrary
    std::shared_ptr<RandomGenerator> random;
    std::shared_ptr<Statistics> statistics;
};

struct StartResult {
    std::unique_ptr<AppContext> context; // empty when start-up failed
    std::string error;                   // why, for the front end to show
    bool libraryFailed = false;          // the library could not be opened (other failures: the data folder)
};

// The one start sequence of the desktop program, the command line and the tests: data folder
// and paths → translations and style → settings store → database (schema created) →
// identifiers → statistics → worker pool and job runner.
[[nodiscard]] StartResult StartApplication(StartOptions options);

// Opens (and creates) the template library of a context started without it; the error text,
// empty on success.
[[nodiscard]] std::string OpenLibrary(AppContext& context);

// Sends the report of earlier generations as a background job (nothing when statistics are off).
void ReportEarlierGenerations(AppContext& context);

} // namespace xol
