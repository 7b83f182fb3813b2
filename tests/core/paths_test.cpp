/*
 * Checks how the data folder and its files are found: the fixed file names under a data folder,
 * the documents folder taken from the XDG user-dirs file or else from HOME, and the override
 * through XOLDUDI_DATA_DIR. Environment variables change only through a guard that puts them back,
 * and each test works in a fresh scratch folder named after the process id.
 */
#include "core/paths.h"
#include "core/text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Records a variable's value when built and restores it when destroyed, unsetting it if it was
// unset before, so Set and Unset never outlive the test.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v, had_ = true;
    }
    ~EnvGuard() { had_ ? ::setenv(name_, old_.c_str(), 1) : ::unsetenv(name_); }
    void Set(const std::string& value) { ::setenv(name_, value.c_str(), 1); }
    void Unset() { ::unsetenv(name_); }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

// Removes any leftover from an earlier run before creating the folder; the process id keeps
// concurrent runs apart.
std::filesystem::path Scratch(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(DataPaths, SettingsFileIsTheProductNameWithoutExtension) {
    const auto p = xol::PathsForDataFolder(u"/d/XOL\u2022DUDI");
    EXPECT_EQ(p.databasePath, u"/d/XOL\u2022DUDI/xolDudi.db");
    EXPECT_EQ(p.logPath, u"/d/XOL\u2022DUDI/log.txt");
    EXPECT_EQ(p.settingsPath, u"/d/XOL\u2022DUDI/XOL\u2022DUDI");
    // An empty data folder gives an empty result rather than paths rooted at "/".
    EXPECT_TRUE(xol::PathsForDataFolder(u"").dataFolder.empty());
}

TEST(DataPaths, DocumentsFromUserDirsThenHomeAndCreatedOnce) {
    EnvGuard home("HOME"), config("XDG_CONFIG_HOME"), data("XOLDUDI_DATA_DIR");
    const auto root = Scratch("xol-paths");
    home.Set(root.string());
    config.Set((root / "cfg").string());
    data.Unset();
    // No user-dirs.dirs under the config folder yet, so the documents folder falls back to
    // HOME/Documents.
    EXPECT_EQ(xol::DocumentsFolder(), xol::FromUtf8((root / "Documents").string()));

    std::filesystem::create_directories(root / "cfg");
    std::ofstream(root / "cfg" / "user-dirs.dirs") << "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    // Comment lines are skipped and "$HOME" in the value is expanded to the HOME set above.
    EXPECT_EQ(xol::DocumentsFolder(), xol::FromUtf8((root / "Dokumente").string()));

    // The first call creates the data folder inside the documents folder; the second finds it and
    // returns the same path.
    const auto first = xol::ResolveDataPaths();
    EXPECT_EQ(first.dataFolder, xol::FromUtf8((root / "Dokumente" / "XOL\xE2\x80\xA2" "DUDI").string()));
    EXPECT_TRUE(std::filesystem::is_directory(root / "Dokumente" / "XOL\xE2\x80\xA2" "DUDI"));
    EXPECT_EQ(xol::ResolveDataPaths().dataFolder, first.dataFolder); // reused

    // XOLDUDI_DATA_DIR wins over the documents folder and is created if missing.
    data.Set((root / "portable").string());
    EXPECT_EQ(xol::ResolveDataPaths().dataFolder, xol::FromUtf8((root / "portable").string()));
    EXPECT_TRUE(std::filesystem::is_directory(root / "portable"));
    std::filesystem::remove_all(root);
}

} // namespace
