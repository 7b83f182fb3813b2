/*
 * Starts the application context with completions posted to the UI thread, then publishes its
 * services into the global service table. When the library cannot be opened, it logs the failure
 * and starts once more without opening the library. Each job and the generation job are then
 * bound, and the context is remembered so ProgramContext can return it.
 */
#include "ui/program_services.h"

#include "core/logger.h"
#include "core/monitors.h"
#include "core/service_table.h"
#include "generation/generation_job.h"
#include "library/library_database.h"
#include "library/settings_store.h"
#include "services/app_context.h"
#include "services/settings_access.h"
#include "ui/exchange_binding.h"
#include "ui/generation_binding.h"
#include "ui/ui_platform.h"


namespace XOL_DUDI {
namespace {
xol::AppContext* running = nullptr;
} // namespace

std::unique_ptr<xol::AppContext> StartProgram(bool statistics) {
    xol::StartOptions options;
    options.style = "S0";
    options.rememberLanguage = true;
    options.statistics = statistics;
    options.monitors = xol::Monitors();
    // Platform() is looked up at each post rather than now, so the platform must have been set
    // before the first post, or the call throws.
    options.poster = [](std::function<void()> task) { Platform().Post(std::move(task)); };
    xol::StartResult started = xol::StartApplication(options);
    // Only a library failure gets this second attempt; any other failure goes straight to the
    // error return below.
    if (!started.context && started.libraryFailed) {
        // The program still opens: library operations then fail softly with their error toast.
        xol::WriteLog(xol::LogLevel::Error, started.error);
        options.openLibrary = false;
        started = xol::StartApplication(options);
        // After the retry the context gets a LibraryDatabase built from the configured database
        // path and the passphrase from its settings store.
        if (started.context)
            started.context->database = std::make_shared<xol::LibraryDatabase>(
                started.context->paths.databasePath, xol::LibraryPassphrase(started.context->settingsStore.get()));
    }
    if (!started.context) {
        xol::WriteLog(xol::LogLevel::Error, started.error);
        return nullptr;
    }
    auto& context = *started.context;
    // Only a raw pointer is kept. It stays valid while the caller holds the returned unique_ptr,
    // and nothing here resets it.
    running = &context;

    auto& table = xol::Services();
    table.translations = context.translations;
    table.options = context.settingsStore;
    table.database = context.database;
    table.random = context.random;
    xol::RegisterSettings(context.settings);
    auto bindings = ShellGenerationBindings();
    bindings.pool = context.pool.get();
    table.generation = std::make_shared<xol::GenerationJob>(std::move(bindings));
    // Called after the service table is filled, so it sees the same context and services.
    CreateExchangeJob(context);
    return std::move(started.context);
}

xol::AppContext* ProgramContext() { return running; }

} // namespace XOL_DUDI
