// What the commands share for one run of the program: the global options, the data folder,
// the services started on demand (in the desktop program's order) and the messages they report
// (the desktop's toasts), which the command line prints as result lines.
#pragma once

#include "cli/exit_code.h"
#include "core/user_message.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace xol {
struct AppContext;
class DatabaseUse;
class GenerationJob;
class LibraryDatabase;
class LibraryModel;
class RandomGenerator;
} // namespace xol

namespace xol::cli {

// The messages reported by the library or the jobs, kept until the command prints them.
class MessageCollector {
public:
    void Add(const UserMessage& message);
    // Takes every message reported so far, oldest first.
    [[nodiscard]] std::vector<UserMessage> Take();

private:
    std::mutex lock_;
    std::vector<UserMessage> messages_;
};

// Forwards the library's failures to the collected messages.
class CollectingListener;

class CliSession {
public:
    CliSession();
    ~CliSession();
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    std::string dataDirOption;  // --data-dir
    std::string languageOption; // --lang
    bool verbose = false;       // --verbose

    // Sends the developer's diagnostic lines to log.txt (standard error with --verbose).
    void RouteDiagnostics();

    // The data folder and its paths (--data-dir, else XOLDUDI_DATA_DIR, else the desktop
    // program's) when it exists; a missing one is not created (the run then has no settings and
    // no log file). Reports its own error line; false stops the command.
    [[nodiscard]] bool StartData();
    // The above, with translations in the language asked for (else the stored "lng", else en-US).
    [[nodiscard]] bool StartMessages();
    // The data folder (created when missing), settings, translations, the library database, the
    // export/import job and the identifiers.
    [[nodiscard]] bool StartLibrary();
    // StartMessages plus the generation job and the worker pool: the library stays closed and no
    // data folder is created (an icon set, the test set).
    [[nodiscard]] bool StartGeneration();

    // The exit code a failed Start… call stands for (2 for a bad option, 1 for a library that
    // cannot be opened).
    [[nodiscard]] ExitCode StartFailure() const { return startFailure_; }

    // The text of a message key in the chosen language (the key itself before StartMessages).
    [[nodiscard]] std::string Text(std::string_view key) const;
    // "Title: text" of one message in the chosen language.
    [[nodiscard]] std::string MessageText(const UserMessage& message) const;
    // Takes the messages reported so far as one line ("Title: text; Title: text").
    [[nodiscard]] std::string TakeMessagesAsOneLine();
    // Prints the messages reported so far: success and information on standard output (unless
    // `successToo` is false: standard output is kept for JSON), warnings and errors on standard
    // error, each as "Title: text". Returns the messages taken.
    std::vector<UserMessage> PrintMessages(bool successToo = true);

    // Adds messages of an operation to those printed later.
    void Collect(const std::vector<UserMessage>& messages);

    // After StartLibrary: the library operations (groups loaded), the database and identifiers.
    [[nodiscard]] LibraryModel& Library() { return *model_; }
    [[nodiscard]] LibraryDatabase& Database();
    [[nodiscard]] std::shared_ptr<LibraryDatabase> SharedDatabase();
    [[nodiscard]] RandomGenerator& Random();
    // After StartGeneration: the generation job (on the context's job runner).
    [[nodiscard]] GenerationJob& Generation() { return *generation_; }

private:
    [[nodiscard]] bool StartContext(bool openLibrary);

    std::unique_ptr<AppContext> context_;
    std::unique_ptr<DatabaseUse> databaseUse_; // one open for the whole run: the key is derived once
    std::unique_ptr<CollectingListener> listener_;
    std::unique_ptr<LibraryModel> model_;
    std::unique_ptr<GenerationJob> generation_;
    MessageCollector messages_;
    ExitCode startFailure_ = ExitCode::WorkFailed;
    bool dataStarted_ = false;
    bool messagesStarted_ = false;
    bool libraryStarted_ = false;
    bool generationStarted_ = false;
};

} // namespace xol::cli
