/*
 * Finds an icon file by name in freedesktop icon themes. IconBaseFolders lists where themes live,
 * CurrentThemeName picks the theme, and ThemeChain loads it and its parents from index.theme key
 * files. LookUp scores one theme's folders for one name. FindThemedIcon takes the names in order
 * and, for each, the first theme in the chain that has it, before the pixmaps folder. GLib
 * allocations sit in unique_ptr deleters so early returns free them.
 */
#include "icon_theme.h"

#include <glib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

namespace xol::engine {
namespace {

namespace fs = std::filesystem;

struct KeyFileDeleter {
    void operator()(GKeyFile* file) const noexcept { g_key_file_free(file); }
};
using KeyFile = std::unique_ptr<GKeyFile, KeyFileDeleter>;

struct GFreeDeleter {
    void operator()(void* p) const noexcept { g_free(p); }
};
struct StrvDeleter {
    void operator()(gchar** v) const noexcept { g_strfreev(v); }
};

// The order sets precedence when one theme lies in several places: user data folder, then
// ~/.icons, then each system data folder.
std::vector<fs::path> IconBaseFolders() {
    std::vector<fs::path> folders;
    folders.emplace_back(fs::path(g_get_user_data_dir()) / "icons");
    if (const char* home = g_get_home_dir()) folders.emplace_back(fs::path(home) / ".icons");
    for (const gchar* const* dir = g_get_system_data_dirs(); dir && *dir; ++dir) folders.emplace_back(fs::path(*dir) / "icons");
    return folders;
}

KeyFile LoadKeyFile(const fs::path& path) {
    KeyFile file(g_key_file_new());
    // A file that cannot be read or parsed yields null, which callers treat as absent.
    if (!g_key_file_load_from_file(file.get(), path.c_str(), G_KEY_FILE_NONE, nullptr)) return nullptr;
    g_key_file_set_list_separator(file.get(), ','); // index.theme lists are comma-separated
    return file;
}

std::string CurrentThemeName(const std::vector<fs::path>& bases) {
    // A non-empty XOL_ICON_THEME wins; then the user's gtk-3.0 settings before the system file,
    // skipping an empty name.
    if (const char* forced = std::getenv("XOL_ICON_THEME"); forced && *forced) return forced;
    const fs::path settings[] = {fs::path(g_get_user_config_dir()) / "gtk-3.0" / "settings.ini", "/etc/gtk-3.0/settings.ini"};
    for (const auto& path : settings) {
        if (const KeyFile file = LoadKeyFile(path)) {
            std::unique_ptr<gchar, GFreeDeleter> name(g_key_file_get_string(file.get(), "Settings", "gtk-icon-theme-name", nullptr));
            if (name && *name.get()) return name.get();
        }
    }
    for (const auto& base : bases)
        if (std::error_code error; fs::exists(base / "Adwaita" / "index.theme", error)) return "Adwaita";
    return "hicolor";
}

struct ThemeFolder {
    fs::path path;
    int size = 0, minSize = 0, maxSize = 0;
    bool scalable = false;
};

struct Theme {
    std::vector<ThemeFolder> folders;
    std::vector<std::string> parents;
};

std::optional<Theme> LoadTheme(const std::string& name, const std::vector<fs::path>& bases) {
    // A name with a slash or equal to . or .. is refused, so a name from settings or Inherits
    // stays inside the base folders.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") return std::nullopt;
    for (const auto& base : bases) {
        // The first base folder with a readable index.theme defines the theme, but its directories
        // are looked for under every base that has that theme's folder, merging user and system
        // copies.
        const KeyFile index = LoadKeyFile(base / name / "index.theme");
        if (!index) continue;
        Theme theme;
        std::vector<fs::path> themeBases; // only the base folders that hold this theme at all
        for (const auto& other : bases)
            if (std::error_code error; fs::is_directory(other / name, error)) themeBases.push_back(other);
        std::unique_ptr<gchar*, StrvDeleter> dirs(g_key_file_get_string_list(index.get(), "Icon Theme", "Directories", nullptr, nullptr));
        std::unique_ptr<gchar*, StrvDeleter> inherits(g_key_file_get_string_list(index.get(), "Icon Theme", "Inherits", nullptr, nullptr));
        for (gchar** p = inherits.get(); p && *p; ++p) theme.parents.emplace_back(*p);
        for (gchar** p = dirs.get(); p && *p; ++p) {
            ThemeFolder folder;
            folder.size = g_key_file_get_integer(index.get(), *p, "Size", nullptr);
            std::unique_ptr<gchar, GFreeDeleter> type(g_key_file_get_string(index.get(), *p, "Type", nullptr));
            folder.scalable = type && std::string(type.get()) == "Scalable";
            // MinSize and MaxSize fall back to Size; a missing Size reads 0.
            folder.minSize = g_key_file_has_key(index.get(), *p, "MinSize", nullptr) ? g_key_file_get_integer(index.get(), *p, "MinSize", nullptr) : folder.size;
            folder.maxSize = g_key_file_has_key(index.get(), *p, "MaxSize", nullptr) ? g_key_file_get_integer(index.get(), *p, "MaxSize", nullptr) : folder.size;
            // The theme's folders may be spread over several base folders.
            for (const auto& other : themeBases) {
                ThemeFolder located = folder;
                located.path = other / name / *p;
                if (std::error_code error; fs::is_directory(located.path, error)) theme.folders.push_back(located);
            }
        }
        return theme;
    }
    return std::nullopt;
}

// Chain: the theme, its parents depth first, hicolor last; each theme once.
std::vector<Theme> ThemeChain(const std::vector<fs::path>& bases) {
    std::vector<Theme> chain;
    std::set<std::string> seen;
    std::vector<std::string> pending{CurrentThemeName(bases)};
    // Parents go to the front of the queue, so A inheriting B and C, with B inheriting D, gives A,
    // B, D, C. Seen names are skipped, which ends cycles. The loop stops at 32 themes, and hicolor
    // is added once at the end.
    while (!pending.empty() && chain.size() < 32) {
        const std::string name = pending.front();
        pending.erase(pending.begin());
        if (name == "hicolor" || !seen.insert(name).second) continue;
        if (auto theme = LoadTheme(name, bases)) {
            pending.insert(pending.begin(), theme->parents.begin(), theme->parents.end());
            chain.push_back(std::move(*theme));
        }
    }
    if (auto hicolor = LoadTheme("hicolor", bases)) chain.push_back(std::move(*hicolor));
    return chain;
}

// Preference: exactly the preferred size, then scalable covering it, then the largest.
int Score(const ThemeFolder& folder, int preferred) {
    // An exact fixed size scores 3,000,000, a scalable range covering it 2,000,000, anything else
    // its nominal size, so 128 beats 48.
    if (!folder.scalable && folder.size == preferred) return 3'000'000;
    if (folder.scalable && folder.minSize <= preferred && folder.maxSize >= preferred) return 2'000'000;
    return folder.size; // larger is better
}

std::optional<ThemedIconFile> LookUp(const Theme& theme, const std::string& name, int preferred) {
    std::optional<ThemedIconFile> best;
    int bestScore = -1;
    for (const ThemeFolder& folder : theme.folders) {
        // Per folder only the first existing extension counts, png before svg before xpm. An SVG
        // in a fixed folder is raised to at least 1,000,000, above any plain size. Ties keep the
        // earlier folder.
        for (const char* extension : {".png", ".svg", ".xpm"}) {
            const fs::path file = folder.path / (name + extension);
            std::error_code error;
            if (!fs::is_regular_file(file, error)) continue;
            const bool svg = std::string(extension) == ".svg";
            int score = Score(folder, preferred);
            if (svg && !folder.scalable) score = std::max(score, 1'000'000); // an SVG in a fixed folder still scales
            if (score > bestScore) {
                bestScore = score;
                best = ThemedIconFile{file.string(), svg, folder.size};
            }
            break;
        }
    }
    return best;
}

} // namespace

std::optional<ThemedIconFile> FindThemedIcon(const std::vector<std::string>& names, int preferredSize) {
    const auto bases = IconBaseFolders();
    const auto chain = ThemeChain(bases);
    for (const std::string& name : names) {
        if (name.empty() || name.find('/') != std::string::npos) continue;
        for (const Theme& theme : chain)
            if (auto found = LookUp(theme, name, preferredSize)) return found;
        for (const char* extension : {".png", ".svg", ".xpm"}) {
            // Pixmaps are tried only when no theme has the name, and report size 0.
            const fs::path legacy = fs::path("/usr/share/pixmaps") / (name + extension);
            std::error_code error;
            if (fs::is_regular_file(legacy, error)) return ThemedIconFile{legacy.string(), std::string(extension) == ".svg", 0};
        }
    }
    return std::nullopt;
}

} // namespace xol::engine
