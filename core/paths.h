// The per-user data folder and the paths of its three files.
// ResolveDataPaths() finds the folder (XOLDUDI_DATA_DIR, else the XDG documents directory
// + "XOL•DUDI") and creates it when missing; DataPaths() returns what start-up resolved.
#pragma once

#include <string>

namespace xol {

struct DataPathSet {
    std::u16string dataFolder;   // empty when no documents folder could be found
    std::u16string databasePath; // dataFolder/xolDudi.db
    std::u16string logPath;      // dataFolder/log.txt
    std::u16string settingsPath; // dataFolder/XOL•DUDI (no extension)
};

// Appends one component with a single separator, as every path of the program is built.
[[nodiscard]] std::u16string AppendPath(const std::u16string& base, std::u16string_view component);

// The XDG documents directory: DOCUMENTS in $XDG_CONFIG_HOME/user-dirs.dirs
// (default ~/.config), else $HOME/Documents. Empty when HOME is unknown.
[[nodiscard]] std::u16string DocumentsFolder();
// Same lookup for the DESKTOP entry (else $HOME/Desktop).
[[nodiscard]] std::u16string DesktopFolder();
// The XDG user directory named `key` ("DOCUMENTS", "DESKTOP"), or `fallback` below $HOME.
[[nodiscard]] std::u16string XdgUserDir(const std::string& key, const std::string& fallback);

// Builds the path set for a data folder (no file-system access).
[[nodiscard]] DataPathSet PathsForDataFolder(const std::u16string& dataFolder);
// Resolves the data folder from the environment; the folder may not exist (nothing is created).
[[nodiscard]] DataPathSet FindDataPaths();
// Resolves the data folder from the environment and creates it when missing.
[[nodiscard]] DataPathSet ResolveDataPaths();

// The paths resolved at start-up (empty before): where the logger writes log.txt, part of its
// process-wide destination (core/logger.h); everything else takes its paths from the
// application context. SetDataPaths is called by start-up (StartApplication).
const DataPathSet& DataPaths();
void SetDataPaths(DataPathSet paths);

} // namespace xol
