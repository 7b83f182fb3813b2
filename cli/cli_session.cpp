#include "cli/cli_session.h"

#include "core/core_start.h"
#include "core/logger.h"
#include "core/paths.h"
#include "core/random_id.h"
#include "generation/process.h"
#include "library/library_database.h"
#include "library/library_model.h"
#include "library/store.h"
#include "services/translations.h"
#include "core/service_table.h"
#include "core/text.h"
#include "core/translator.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

namespace xol::cli {

void CollectingToastSink::ShowToast(ToastLevel level, const std::string& titleKey, const std::string& textKey, int,
                                    const std::u16string& extraText) {
    std::lock_guard guard(lock_);
    lines_.push_back({level, titleKey, textKey, extraText});
}

std::vector<ToastLine> CollectingToastSink::Take() {
    std::lock_guard guard(lock_);
    return std::exchange(lines_, {});
}

CliSession::CliSession() : toasts_(std::make_shared<CollectingToastSink>()) { RegisterToastSink(toasts_); }

CliSession::~CliSession() {
    model_.reset();
    databaseUse_.reset();
    RegisterToastSink(nullptr);
    RedirectDiagnostics({});
}

void CliSession::RouteDiagnostics() {
    if (verbose) return; // --verbose: standard error, as the desktop program does
    // Developer lines go to log.txt of the data folder once it is known, never to the terminal.
    RedirectDiagnostics([](std::u16string_view line) {
        const auto& logPath = DataPaths().logPath;
        if (!logPath.empty()) AppendLogLine(logPath, line);
    });
}

bool CliSession::StartData() {
    if (dataStarted_) return true;
    if (!dataDirOption.empty()) {
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::absolute(dataDirOption, error);
        if (!error) std::filesystem::create_directories(folder, error);
        if (error || !std::filesystem::is_directory(folder)) {
            startFailure_ = Fail(ExitCode::UsageError, "cannot use data folder '" + dataDirOption + "': " +
                                           (error ? error.message() : std::string("not a folder")));
            return false;
        }
        // Modules that resolve the folder themselves find the same one.
        ::setenv("XOLDUDI_DATA_DIR", folder.c_str(), 1);
        SetDataPaths(PathsForDataFolder(FromUtf8(folder.string())));
    } else {
        SetDataPaths(ResolveDataPaths());
        if (DataPaths().dataFolder.empty()) {
            startFailure_ = Fail(ExitCode::UsageError, "no data folder: set --data-dir or XOLDUDI_DATA_DIR");
            return false;
        }
    }
    dataStarted_ = true;
    return true;
}

bool CliSession::StartMessages() {
    if (messagesStarted_) return true;
    if (!StartData()) return false;
    // Services 1 and 2 of the table, in the desktop program's order.
    auto translations = std::make_shared<Translations>();
    Services().translations = translations;
    Services().options = std::make_shared<::store>(DataPaths().settingsPath);
    const auto languages = translations->LoadLanguageList();
    Translations::RegisterAsTranslator(translations);
    // --lang holds for this run only; without it the desktop program's "lng" setting decides.
    // No settings are registered with the translations, so switching stores nothing.
    if (!languageOption.empty()) {
        if (!translations->SetLanguage(FromUtf8(languageOption))) {
            std::string known;
            for (const auto& language : languages) known += (known.empty() ? "" : ", ") + language.code;
            startFailure_ = Fail(ExitCode::UsageError, "unknown language '" + languageOption + "' (choose " + known + ")");
            return false;
        }
    } else if (!translations->SetLanguage(Services().options->get<std::u16string>("lng", u"en-US", true))) {
        (void)translations->SetLanguage(u"en-US");
    }
    messagesStarted_ = true;
    return true;
}

bool CliSession::StartLibrary() {
    if (libraryStarted_) return true;
    if (!StartMessages()) return false;
    database_ = std::make_shared<LibraryDatabase>(DataPaths().databasePath, LibraryPassphrase(Services().options.get()));
    Services().database = database_;
    databaseUse_ = std::make_unique<DatabaseUse>(*database_);
    if (!databaseUse_->ok() || !database_->createSchema()) {
        startFailure_ = Fail(ExitCode::WorkFailed, "cannot open the library '" + ToUtf8(DataPaths().databasePath) +
                                       "' (a damaged file, or another key; details in log.txt)");
        return false;
    }
    CoreStartRandom();
    model_ = std::make_unique<LibraryModel>(database_);
    (void)model_->LoadXolGroups();
    (void)toasts_->Take(); // start-up has nothing to say
    libraryStarted_ = true;
    return true;
}

LibraryDatabase& CliSession::Database() { return *database_; }

RandomGenerator& CliSession::Random() { return *Services().random; }

bool CliSession::StartGeneration() {
    if (generationStarted_) return true;
    if (!StartMessages()) return false;
    if (!Services().generation) Services().generation = std::make_shared<process_>();
    CoreStartRandom();
    CoreStartPool();
    generationStarted_ = true;
    return true;
}

std::string CliSession::Text(std::string_view key) const { return ToUtf8(TranslateKey(key)); }

std::string CliSession::ToastText(const ToastLine& line) const {
    std::string text = Text(line.titleKey);
    if (!line.textKey.empty()) text += ": " + Text(line.textKey);
    return text + ToUtf8(line.extraText);
}

std::string CliSession::TakeToastsAsOneLine() {
    std::string joined;
    for (const ToastLine& line : toasts_->Take()) joined += (joined.empty() ? "" : "; ") + ToastText(line);
    return joined;
}

std::vector<ToastLine> CliSession::PrintToasts() {
    std::vector<ToastLine> lines = toasts_->Take();
    for (const ToastLine& line : lines) {
        const std::string text = ToastText(line);
        const bool bad = line.level == ToastLevel::Warning || line.level == ToastLevel::Error;
        std::fflush(bad ? stdout : stderr);
        std::fputs((text + "\n").c_str(), bad ? stderr : stdout);
    }
    std::fflush(stdout);
    return lines;
}

} // namespace xol::cli
