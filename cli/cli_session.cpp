/*
 * Holds what one run shares: an application context started lazily and in layers, so each Start
 * call first brings up what it needs. StartData opens the context, StartMessages adds the
 * language, StartLibrary restarts with the library and builds the model, and StartGeneration adds
 * the generation job. Flags make a repeated Start call return at once, and a failing call stores
 * the exit code for StartFailure. Messages from the library listener and from commands gather in a
 * locked collector until a command prints or joins them.
 */
#include "cli/cli_session.h"

#include "cli/terminal_text.h"

#include "core/logger.h"
#include "core/paths.h"
#include "core/random_id.h"
#include "generation/generation_job.h"
#include "library/library_database.h"
#include "library/library_model.h"
#include "library/library_listener.h"
#include "library/settings_store.h"
#include "services/app_context.h"
#include "services/translations.h"
#include "core/text.h"
#include "core/translator.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

namespace xol::cli {

void MessageCollector::Add(const UserMessage& message) {
    // Add and Take share the lock, so a message reported during a Take is neither lost nor taken
    // twice.
    std::lock_guard guard(lock_);
    messages_.push_back(message);
}

std::vector<UserMessage> MessageCollector::Take() {
    std::lock_guard guard(lock_);
    // Leaves an empty list behind, so each message is taken only once.
    return std::exchange(messages_, {});
}

class CollectingListener final : public LibraryListener {
public:
    explicit CollectingListener(CliSession& session) : session_(session) {}
    void OperationFailed(const UserMessage& message) override { session_.Collect({message}); }

private:
    CliSession& session_;
};

CliSession::CliSession() = default;

// Releases the job, the model and the database use before the context that owns the database and
// job runner they were built from, then clears the diagnostics redirection.
CliSession::~CliSession() {
    generation_.reset();
    model_.reset();
    databaseUse_.reset();
    context_.reset();
    RedirectDiagnostics({});
}

void CliSession::Collect(const std::vector<UserMessage>& messages) {
    for (const auto& message : messages) messages_.Add(message);
}

void CliSession::RouteDiagnostics() {
    if (verbose) return; // --verbose: standard error, as the desktop program does
    // Developer lines go to log.txt of the data folder once it is known, never to the terminal.
    RedirectDiagnostics([](std::u16string_view line) {
        // The path is looked up for each line; while no log path is known, the line is dropped.
        const auto& logPath = DataPaths().logPath;
        if (!logPath.empty()) AppendLogLine(logPath, line);
    });
}

bool CliSession::StartContext(bool openLibrary) {
    // Reuses the running context unless the library is wanted and the context has no settings
    // store. For example, a context from StartData without settings is rebuilt when StartLibrary
    // follows.
    if (context_ && (!openLibrary || context_->settingsStore)) return true;
    // A context started without a data folder cannot hold the library: start again with one.
    generation_.reset();
    context_.reset();
    // The new context needs its own translations and generation job, so those steps run again.
    messagesStarted_ = false;
    generationStarted_ = false;
    StartOptions options;
    if (!dataDirOption.empty()) options.dataFolder = FromUtf8(dataDirOption);
    options.openLibrary = openLibrary;
    // Only the library needs the data folder; without it nothing is created (render, icon sets).
    options.createDataFolder = openLibrary;
    StartResult started = StartApplication(std::move(options));
    if (!started.context) {
        if (started.libraryFailed) {
            // A library that cannot be opened is a work failure (1); anything else, such as a
            // missing data folder, is a usage error (2).
            startFailure_ = Fail(ExitCode::WorkFailed, started.error);
        } else {
            startFailure_ = Fail(ExitCode::UsageError,
                                 dataDirOption.empty() ? "no data folder: set --data-dir or XOLDUDI_DATA_DIR" : started.error);
        }
        return false;
    }
    context_ = std::move(started.context);
    // Modules that resolve the folder themselves find the same one.
    if (!dataDirOption.empty()) ::setenv("XOLDUDI_DATA_DIR", ToUtf8(context_->paths.dataFolder).c_str(), 1);
    return true;
}

bool CliSession::StartData() { return StartContext(false); }

bool CliSession::StartMessages() {
    if (messagesStarted_) return true;
    if (!StartData()) return false;
    auto& translations = *context_->translations;
    // --lang holds for this run only; without it the desktop program's "lng" setting decides.
    // The translations keep no settings here, so switching stores nothing.
    if (!languageOption.empty()) {
        if (!translations.SetLanguage(FromUtf8(languageOption))) {
            std::string known;
            for (const auto& code : translations.knownLanguageCodes()) known += (known.empty() ? "" : ", ") + code;
            startFailure_ = Fail(ExitCode::UsageError, "unknown language " + QuotedValue(languageOption) + " (choose " + known + ")");
            return false;
        }
    } else if (!context_->settingsStore ||
               !translations.SetLanguage(context_->settingsStore->get<std::u16string>("lng", u"en-US", context_->database != nullptr))) {
        (void)translations.SetLanguage(u"en-US"); // no data folder, or no language of ours stored there
    }
    messagesStarted_ = true;
    return true;
}

bool CliSession::StartLibrary() {
    if (libraryStarted_) return true;
    if (!StartContext(true) || !StartMessages()) return false;
    // The context may already have opened the database; only when it has not is the database
    // opened here.
    if (!context_->database) {
        const std::string error = OpenLibrary(*context_);
        if (!error.empty()) {
            startFailure_ = Fail(ExitCode::WorkFailed, error);
            return false;
        }
    }
    databaseUse_ = std::make_unique<DatabaseUse>(*context_->database);
    listener_ = std::make_unique<CollectingListener>(*this);
    // The model reports failures through the listener, which adds them to the session's collector.
    model_ = std::make_unique<LibraryModel>(context_->database, listener_.get());
    (void)model_->LoadXolGroups();
    (void)messages_.Take(); // start-up has nothing to say
    libraryStarted_ = true;
    return true;
}

LibraryDatabase& CliSession::Database() { return *context_->database; }

std::shared_ptr<LibraryDatabase> CliSession::SharedDatabase() { return context_->database; }

RandomGenerator& CliSession::Random() { return *context_->random; }

bool CliSession::StartGeneration() {
    if (generationStarted_) return true;
    if (!StartMessages()) return false;
    generation_ = std::make_unique<GenerationJob>(*context_->jobs);
    generationStarted_ = true;
    return true;
}

std::string CliSession::Text(std::string_view key) const {
    if (!context_ || !context_->translations) return std::string(key);
    return ToUtf8(context_->translations->Translate(key));
}

std::string CliSession::MessageText(const UserMessage& message) const {
    std::string text = Text(message.titleKey);
    if (!message.textKey.empty()) text += ": " + Text(message.textKey);
    return text + ToUtf8(message.extraText);
}

std::string CliSession::TakeMessagesAsOneLine() {
    std::string joined;
    for (const UserMessage& message : messages_.Take()) joined += (joined.empty() ? "" : "; ") + MessageText(message);
    return joined;
}

std::vector<UserMessage> CliSession::PrintMessages(bool successToo) {
    std::vector<UserMessage> lines = messages_.Take();
    for (const UserMessage& line : lines) {
        const std::string text = TerminalText(MessageText(line));
        // Only warnings and errors count as bad; success and information lines are skipped when
        // successToo is false.
        const bool bad = line.severity == MessageSeverity::Warning || line.severity == MessageSeverity::Error;
        if (!bad && !successToo) continue;
        // Flushes the other stream first, so lines on standard output and standard error keep
        // their order when both reach one terminal.
        std::fflush(bad ? stdout : stderr);
        std::fputs((text + "\n").c_str(), bad ? stderr : stdout);
    }
    std::fflush(stdout);
    // Every message taken is returned, printed or not, so the caller can still inspect the skipped
    // ones.
    return lines;
}

} // namespace xol::cli
