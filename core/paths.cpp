/*
 * Finds the per-user data folder: XOLDUDI_DATA_DIR, or else the documents folder that XdgUserDir
 * reads from user-dirs.dirs with the product name added. PathsForDataFolder joins the file names
 * onto that folder with AppendPath, and ResolveDataPaths also creates it. SetDataPaths stores the
 * result in one function-local static that DataPaths returns by reference.
 */
#include "paths.h"

#include "constants.h"
#include "text.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace xol {
namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

DataPathSet& Stored() {
    static DataPathSet paths;
    return paths;
}

// Parses one line of user-dirs.dirs: XDG_<KEY>_DIR="$HOME/..." or an absolute path.
std::string ParseUserDirsLine(const std::string& line, const std::string& key, const std::string& home) {
    const std::string prefix = "XDG_" + key + "_DIR=";
    // rfind at position 0 is a starts-with test, so lines for other keys and comment lines give
    // "", which XdgUserDir skips.
    if (line.rfind(prefix, 0) != 0) return {};
    std::string value = line.substr(prefix.size());
    if (value.size() < 2 || value.front() != '"') return {};
    const auto close = value.find('"', 1);
    if (close == std::string::npos) return {};
    // Keeps what lies between the first two quotes: a quoted $HOME/Docs gives $HOME/Docs, and with
    // HOME set to /home/a the next step makes /home/a/Docs.
    value = value.substr(1, close - 1);
    if (value.rfind("$HOME", 0) == 0) {
        value = home + value.substr(5);
    } else if (value.empty() || value.front() != '/') {
        // Only values relative to $HOME or absolute are accepted; a relative or empty value gives
        // "".
        return {};
    }
    while (value.size() > 1 && value.back() == '/') value.pop_back();
    return value;
}

} // namespace

std::u16string AppendPath(const std::u16string& base, std::u16string_view component) {
    if (base.empty()) return std::u16string(component);
    std::u16string out = base;
    // Exactly one separator ends up at the join: a base that already ends in it keeps that one,
    // and any leading separators of the component are skipped.
    if (out.back() != kPathSeparator) out += kPathSeparator;
    std::size_t start = 0;
    while (start < component.size() && component[start] == kPathSeparator) ++start;
    out.append(component.substr(start));
    return out;
}

std::u16string XdgUserDir(const std::string& key, const std::string& fallback) {
    const std::string home = Env("HOME");
    std::string config = Env("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    if (!config.empty()) {
        std::ifstream file(config + "/user-dirs.dirs");
        std::string line;
        // A missing file fails to open and the loop reads nothing; the first usable entry for the
        // key wins and later lines are ignored.
        while (file && std::getline(file, line)) {
            std::string found = ParseUserDirsLine(line, key, home);
            // xdg-user-dirs treats a directory equal to $HOME as "disabled".
            if (!found.empty() && found != home) return FromUtf8(found);
        }
    }
    if (home.empty()) return {};
    return FromUtf8(home + "/" + fallback);
}

std::u16string DocumentsFolder() { return XdgUserDir("DOCUMENTS", "Documents"); }
std::u16string DesktopFolder() { return XdgUserDir("DESKTOP", "Desktop"); }

DataPathSet PathsForDataFolder(const std::u16string& dataFolder) {
    DataPathSet paths;
    if (dataFolder.empty()) return paths;
    paths.dataFolder = dataFolder;
    paths.databasePath = AppendPath(dataFolder, kDatabaseFileName);
    paths.logPath = AppendPath(dataFolder, kLogFileName);
    paths.settingsPath = AppendPath(dataFolder, kProductName);
    return paths;
}

DataPathSet FindDataPaths() {
    std::u16string folder;
    const std::string overrideDir = Env("XOLDUDI_DATA_DIR");
    if (!overrideDir.empty()) {
        folder = FromUtf8(overrideDir);
    } else {
        const std::u16string documents = DocumentsFolder();
        if (!documents.empty()) folder = AppendPath(documents, kProductName);
    }
    return PathsForDataFolder(folder);
}

DataPathSet ResolveDataPaths() {
    DataPathSet paths = FindDataPaths();
    if (paths.dataFolder.empty()) return {};
    std::error_code ec;
    // The error_code overload does not throw; an existing folder is not an error, and missing
    // parent folders are created too.
    std::filesystem::create_directories(std::filesystem::path(ToUtf8(paths.dataFolder)), ec); // failures surface later
    return paths;
}

const DataPathSet& DataPaths() { return Stored(); }
void SetDataPaths(DataPathSet paths) { Stored() = std::move(paths); }

} // namespace xol
