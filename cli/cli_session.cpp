#include "cli/cli_session.h"

#include "core/paths.h"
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

CliSession::~CliSession() { RegisterToastSink(nullptr); }

bool CliSession::StartData() {
    if (dataStarted_) return true;
    if (!dataDirOption.empty()) {
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::absolute(dataDirOption, error);
        if (!error) std::filesystem::create_directories(folder, error);
        if (error || !std::filesystem::is_directory(folder)) {
            Fail(ExitCode::UsageError, "cannot use data folder '" + dataDirOption + "': " +
                                           (error ? error.message() : std::string("not a folder")));
            return false;
        }
        // Modules that resolve the folder themselves find the same one.
        ::setenv("XOLDUDI_DATA_DIR", folder.c_str(), 1);
        SetDataPaths(PathsForDataFolder(FromUtf8(folder.string())));
    } else {
        SetDataPaths(ResolveDataPaths());
        if (DataPaths().dataFolder.empty()) {
            Fail(ExitCode::UsageError, "no data folder: set --data-dir or XOLDUDI_DATA_DIR");
            return false;
        }
    }
    dataStarted_ = true;
    return true;
}

bool CliSession::StartMessages() {
    if (messagesStarted_) return true;
    if (!StartData()) return false;
    messagesStarted_ = true;
    return true;
}

bool CliSession::StartLibrary() {
    if (libraryStarted_) return true;
    if (!StartMessages()) return false;
    Fail(ExitCode::WorkFailed, "the template library is not part of this build yet");
    return false;
}

bool CliSession::StartGeneration() {
    if (generationStarted_) return true;
    if (!StartLibrary()) return false;
    generationStarted_ = true;
    return true;
}

std::string CliSession::Text(std::string_view key) const { return ToUtf8(TranslateKey(key)); }

std::vector<ToastLine> CliSession::PrintToasts() {
    std::vector<ToastLine> lines = toasts_->Take();
    for (const ToastLine& line : lines) {
        std::string text = Text(line.titleKey);
        if (!line.textKey.empty()) text += ": " + Text(line.textKey);
        text += ToUtf8(line.extraText);
        const bool bad = line.level == ToastLevel::Warning || line.level == ToastLevel::Error;
        std::fflush(bad ? stdout : stderr);
        std::fputs((text + "\n").c_str(), bad ? stderr : stdout);
    }
    std::fflush(stdout);
    return lines;
}

} // namespace xol::cli
