/*
 * Turns the command line's source arguments into the sets a run generates, taken either from the
 * SOURCE list or, with --each, from the sorted picture files of one folder. Every file is checked
 * as readable before any set is built. One source becomes one set whose optional slots come from
 * --source SLOT=FILE. Several sources become one main-only set each, placed in a folder named
 * after the file's stem.
 */
#include "cli/source_sets.h"

#include "cli/picture_source.h"
#include "cli/source_file.h"
#include "core/path_text.h"
#include "core/text.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace xol::cli {
namespace {

namespace fs = std::filesystem;

// The absolute form of a path given on the command line, its bytes as they were given.
fs::path Absolute(const std::string& path) { return AbsolutePath(path); }

// Every regular file of `folder` whose name says it is a picture, sorted by name; hidden files left out.
std::optional<std::vector<std::string>> PicturesIn(const std::string& folder, std::string& error) {
    std::error_code failure;
    if (!fs::is_directory(folder, failure)) {
        error = "--each '" + folder + "' is not a folder";
        return std::nullopt;
    }
    std::vector<std::string> files;
    for (fs::directory_iterator it(folder, failure), end; !failure && it != end; it.increment(failure)) {
        const std::string name = it->path().filename().string();
        // Names starting with a dot are hidden files and skipped. is_regular_file follows links,
        // so a link to a picture counts while a subfolder does not.
        if (name.empty() || name.front() == '.' || !it->is_regular_file(failure) || !HasPictureExtension(name)) continue;
        files.push_back(it->path().string());
    }
    if (failure) {
        error = "cannot read the folder '" + folder + "': " + failure.message();
        return std::nullopt;
    }
    if (files.empty()) {
        error = "--each '" + folder + "' holds no picture file";
        return std::nullopt;
    }
    // Sorted as whole path strings, byte by byte, so upper-case names come before lower-case ones.
    // All entries share the folder prefix, so this orders them by file name.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

std::optional<std::vector<SourceSet>> SourceSetsOf(const SourceArguments& arguments, std::string& error) {
    std::vector<std::string> sources = arguments.sources;
    if (!arguments.each.empty()) {
        if (!sources.empty()) {
            error = "--each takes the place of SOURCE arguments";
            return std::nullopt;
        }
        auto pictures = PicturesIn(arguments.each, error);
        if (!pictures) return std::nullopt;
        sources = std::move(*pictures);
    }
    if (sources.empty()) {
        error = "no SOURCE given";
        return std::nullopt;
    }
    for (const auto& source : sources) {
        if (auto why = CheckReadableFile(source, "source"); !why.empty()) {
            error = std::move(why);
            return std::nullopt;
        }
    }
    // This comes after the readability loop, so an unreadable source is reported before this
    // conflict.
    if (sources.size() > 1 && !arguments.slotOptions.empty()) {
        error = "--source names the optional sources of one SOURCE; a run of several sources takes none";
        return std::nullopt;
    }
    std::vector<SourceSet> sets;
    if (sources.size() == 1) {
        SourceSet set = MainOnly(Absolute(sources.front()));
        for (const auto& option : arguments.slotOptions) {
            // Without '=', substr(0, npos) makes the whole option the name and the npos test below
            // refuses it. "dark=night.png" gives name "dark" and file "night.png". Main is refused
            // because the SOURCE argument fills it.
            const auto equals = option.find('=');
            const std::string name = option.substr(0, equals);
            const auto slot = SourceSlotFromName(name);
            if (equals == std::string::npos || !slot || *slot == SourceSlot::Main) {
                error = "--source " + QuotedValue(option) + " is not SLOT=FILE with SLOT one of small, dark, tinted, "
                        "monochrome, foreground, background";
                return std::nullopt;
            }
            const std::string file = option.substr(equals + 1);
            if (auto why = CheckReadableFile(file, name + " source"); !why.empty()) {
                error = std::move(why);
                return std::nullopt;
            }
            // The file is checked before the duplicate test, so a repeated slot with an unreadable
            // file reports the file.
            if (set.Has(*slot)) {
                error = "--source " + name + " is given twice";
                return std::nullopt;
            }
            set.Set(*slot, Absolute(file));
        }
        sets.push_back(std::move(set));
        return sets;
    }
    // Several sources: each set goes into OUTDIR/<file name without its extension>/.
    std::map<std::string, std::string> folders;
    for (const auto& source : sources) {
        const fs::path stem = fs::path(source).stem();
        const std::string folder = stem.string();
        // Stems are compared byte for byte: "a/logo.png" and "b/logo.jpg" collide on "logo", while
        // "Logo" and "logo" do not. The map keeps the first file of each stem so the message can
        // name both.
        if (const auto [it, added] = folders.emplace(folder, source); !added) {
            error = "'" + it->second + "' and '" + source + "' would both be written into OUTDIR/" + folder;
            return std::nullopt;
        }
        SourceSet set = MainOnly(Absolute(source));
        set.folder = stem;
        sets.push_back(std::move(set));
    }
    return sets;
}

// Falls back to the main source when the slot is empty, so a message about an output always names
// a file.
std::string SourceFileOf(const SourceSet& set, SourceSlot slot) {
    return DisplayPath(set.Has(slot) ? set.Path(slot) : set.Main());
}

} // namespace xol::cli
