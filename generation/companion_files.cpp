/*
 * Writes the companion files after a generation's outputs. Each kind the options name is built
 * from the list of written outputs and passed to a Writer. The Writer makes the folder below the
 * output folder, writes through WriteFileAtomically, and records each written path, created folder
 * and failure in the shared CompanionResult. WriteCompanionFiles runs the kinds in a fixed order:
 * SVG copy, manifest, Contents.json, adaptive icons, browserconfig, and head snippet last. The
 * order matters because HeadLinks carries only the files that earlier steps really wrote.
 */
#include "generation/companion_files.h"

#include "core/atomic_file.h"
#include "core/file_error.h"
#include "core/folders.h"
#include "core/logger.h"
#include "core/path_text.h"
#include "core/text.h"
#include "generation/svg_copy.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>

namespace xol {
namespace {

namespace fs = std::filesystem;

constexpr std::u16string_view kForegroundSuffix = u"_foreground";
constexpr std::u16string_view kBackgroundSuffix = u"_background";
constexpr std::u16string_view kMonochromeSuffix = u"_monochrome";
constexpr std::u16string_view kRoundSuffix = u"_round";
constexpr std::u16string_view kMipmapPrefix = u"mipmap-";
constexpr std::string_view kDefaultAdaptiveBackground = "#FFFFFF";
// An existing manifest larger than this is not read, so WebManifestText gets no existing text and
// writes its own without merging.
constexpr std::uintmax_t kLargestManifest = 1024 * 1024;

bool EndsWith(std::u16string_view text, std::u16string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The extension is lowered byte by byte, so "logo.SVG" counts as SVG too.
bool IsSvgFile(const fs::path& path) {
    std::string extension = path.extension().string();
    for (auto& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".svg";
}

// Each folder gets a trailing '/', so the result prefixes a file name directly; an empty list
// gives an empty prefix (the base folder).
std::u16string Joined(const std::vector<std::u16string>& folders) {
    std::u16string path;
    for (const auto& folder : folders) path += folder + u'/';
    return path;
}

// The bytes of a regular file of at most `limit` bytes; the reason in words when not.
std::optional<std::string> ReadSmallFile(const fs::path& path, std::uintmax_t limit, std::string& why) {
    std::error_code error;
    const auto status = fs::status(path, error);
    if (error || !fs::is_regular_file(status)) {
        why = error ? FileErrorReason(error.value()) : "it is not a regular file";
        return std::nullopt;
    }
    const auto size = fs::file_size(path, error);
    if (error || size > limit) {
        // limit >> 20 shows the limit in whole MiB: 64 << 20 reads as 64.
        why = error ? FileErrorReason(error.value()) : "it is larger than " + std::to_string(limit >> 20) + " MiB";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An ifstream that could not open the file is neither good nor at eof, so that case is
    // reported instead of returning empty bytes.
    if (!in.good() && !in.eof()) {
        why = "cannot read the file";
        return std::nullopt;
    }
    return bytes;
}

// Binds the request's folders and write call to the result being filled, so every step writes
// through the same checks. Each step's paths, made folders and failures land in the one
// CompanionResult.
class Writer {
public:
    Writer(const CompanionRequest& request, CompanionResult& result) : request_(request), result_(result) {}

    // Writes `text` to base + relative ('/'-separated names); true when it is on disk.
    bool Write(const std::u16string& relative, std::string_view text) {
        const fs::path path = request_.baseFolder / ToUtf8(relative);
        if (!MakeFolder(path)) return false;
        const FileWriteResult written = WriteFileAtomically(path, text, request_.write);
        if (!written.ok()) {
            Failed(path, FileErrorReason(written.error));
            return false;
        }
        result_.files.push_back(path);
        return true;
    }

    // The file at base + relative as it is now, when it is a regular file of at most `limit` bytes.
    std::optional<std::string> Existing(const std::u16string& relative, std::uintmax_t limit) const {
        std::string why;
        // The reason is dropped: a missing, unreadable or oversized file simply means there is
        // nothing to merge.
        return ReadSmallFile(request_.baseFolder / ToUtf8(relative), limit, why);
    }

    void Failed(const fs::path& path, const std::string& why) {
        // The same path-and-reason text goes to the log as a warning and to result.failed for the
        // caller.
        const std::u16string shown = FromUtf8(DisplayPath(path));
        WriteLog(LogLevel::Warning, u"GenerationJob : companion file not written: \"" + shown + u"\": " + FromUtf8(why));
        result_.failed.push_back(shown + u": " + FromUtf8(why));
    }

private:
    // The file's folder, made below the output folder without following a link out of it.
    bool MakeFolder(const fs::path& path) {
        FolderCreation made = CreateFoldersBelow(request_.outputFolder, path.parent_path());
        // Folders made before a failure are recorded too, so the caller knows all it created even
        // when the file was not written.
        result_.createdFolders.insert(result_.createdFolders.end(), made.created.begin(), made.created.end());
        if (made.ok()) return true;
        // A link escaping the output folder is told apart from an ordinary creation error, which
        // carries an error code.
        if (made.linkOutside)
            Failed(path, "the folder '" + DisplayPath(made.at) + "' is a link that leads outside the output folder");
        else
            Failed(path, "cannot create the folder '" + DisplayPath(made.at) + "': " + FileErrorReason(made.error.value()));
        return false;
    }

    const CompanionRequest& request_;
    CompanionResult& result_;
};

// Contents.json in every .appiconset folder that holds outputs; without such a folder, in each
// folder that holds PNG outputs.
void WriteIosContents(Writer& writer, const std::vector<WrittenOutput>& written) {
    // Outputs are grouped by their full folder list. For example, outputs in "A.appiconset/" and
    // "web/" give a Contents.json only in A.appiconset. With only "web/" and the root, each folder
    // gets one if IosContentsText finds square PNGs there.
    std::map<std::vector<std::u16string>, std::vector<WrittenOutput>> byFolder;
    for (const auto& output : written) byFolder[output.folders].push_back(output);
    bool anySet = false;
    for (const auto& [folders, outputs] : byFolder) anySet = anySet || (!folders.empty() && EndsWith(folders.back(), u".appiconset"));
    for (const auto& [folders, outputs] : byFolder) {
        if (anySet && (folders.empty() || !EndsWith(folders.back(), u".appiconset"))) continue;
        if (const auto text = IosContentsText(outputs)) writer.Write(Joined(folders) + std::u16string(kIosContentsName), *text);
    }
}

// mipmap-anydpi-v26/<name>.xml (and <name>_round.xml when a round icon was written) beside
// the mipmap-* folders that hold a <name>_foreground.
void WriteAdaptiveIcons(Writer& writer, const std::vector<WrittenOutput>& written, const GroupOptions& options) {
    std::set<std::pair<std::vector<std::u16string>, std::u16string>> done; // resource folder, icon name
    for (const auto& output : written) {
        // Only an output in a folder starting with "mipmap-" and named "<icon>_foreground" starts
        // an adaptive icon; the folders above that one are the resource folder.
        if (output.folders.empty() || output.folders.back().rfind(kMipmapPrefix, 0) != 0) continue;
        if (!EndsWith(output.name, kForegroundSuffix)) continue;
        const std::vector<std::u16string> resources(output.folders.begin(), output.folders.end() - 1);
        const std::u16string icon = output.name.substr(0, output.name.size() - kForegroundSuffix.size());
        // done keeps one entry per resource folder and icon, so the mdpi and hdpi copies of
        // ic_foreground give one ic.xml, not one per density; a bare "_foreground" is skipped.
        if (icon.empty() || !done.insert({resources, icon}).second) continue;

        // Matches an output of that name in any mipmap-* folder with the same parent folders and
        // depth, not only the foreground's own density folder.
        const auto inMipmap = [&](std::u16string_view name) {
            for (const auto& other : written)
                if (other.name == name && other.folders.size() == output.folders.size() &&
                    std::equal(resources.begin(), resources.end(), other.folders.begin()) &&
                    other.folders.back().rfind(kMipmapPrefix, 0) == 0)
                    return true;
            return false;
        };
        const std::u16string backgroundName = icon + std::u16string(kBackgroundSuffix);
        std::string background;
        if (inMipmap(backgroundName)) {
            background = "@mipmap/" + ToUtf8(backgroundName);
        } else {
            const std::string colour = options.adaptiveBackground.empty() ? std::string(kDefaultAdaptiveBackground)
                                                                          : options.adaptiveBackground;
            const auto values = ColourResourceText(ToUtf8(backgroundName), colour);
            if (!values || !writer.Write(Joined(resources) + u"values/" + backgroundName + u".xml", *values)) continue;
            background = "@color/" + ToUtf8(backgroundName);
        }
        const std::u16string monochromeName = icon + std::u16string(kMonochromeSuffix);
        // An empty monochrome reference makes AdaptiveIconText leave that layer out.
        const std::string monochrome = inMipmap(monochromeName) ? "@mipmap/" + ToUtf8(monochromeName) : std::string();
        const auto text = AdaptiveIconText(background, "@mipmap/" + ToUtf8(output.name), monochrome);
        if (!text) continue;
        const std::u16string folder = Joined(resources) + std::u16string(kAdaptiveFolderName) + u'/';
        writer.Write(folder + icon + u".xml", *text);
        // The round variant gets the same XML, written only when an <icon>_round output exists in
        // a mipmap folder.
        if (inMipmap(icon + std::u16string(kRoundSuffix))) writer.Write(folder + icon + std::u16string(kRoundSuffix) + u".xml", *text);
    }
}

// The SVG source, cleaned, at `target`; false when it is left out (with a warning saying why).
bool CopySvg(Writer& writer, const fs::path& source, const std::string& target, CompanionResult& result) {
    std::string why;
    const auto bytes = ReadSmallFile(source, kSvgCopyLimit, why);
    // A read failure becomes an SvgCopy with no text, so it takes the same warning path as an SVG
    // that CleanSvg refuses.
    const SvgCopy copy = bytes ? CleanSvg(*bytes) : SvgCopy{std::nullopt, false, "cannot read '" + DisplayPath(source) + "': " + why};
    if (!copy.text) {
        result.warnings.push_back(target + " left out: " + copy.problem);
        return false;
    }
    // A padded copy is still written; the warning only tells the user.
    if (copy.padded) result.warnings.push_back(target + ": the drawing is not square; its viewBox was padded to a square");
    return writer.Write(FromUtf8(target), *copy.text);
}

} // namespace

bool WantsCompanions(const GroupOptions& options) { return !options.companions.empty() || !options.svgCopy.empty(); }

CompanionResult WriteCompanionFiles(const CompanionRequest& request) {
    CompanionResult result;
    const GroupOptions& options = request.options;
    // Without anything asked for, a base folder or an output folder, the result is empty and
    // nothing is touched.
    if (!WantsCompanions(options) || request.baseFolder.empty() || request.outputFolder.empty()) return result;
    // Nothing was written: there is nothing to refer to (and no SVG beside nothing).
    if (request.written.empty()) return result;
    Writer writer(request, result);
    const CompanionContext context{options, request.appName};

    // links collects the URLs of files actually written, so a failed write leaves its link out of
    // the head snippet.
    HeadLinks links;
    // Only an SVG that rendered is copied: one that failed gave a stand-in icon, never its own picture.
    if (!options.svgCopy.empty() && IsSvgFile(request.sourcePath) && request.sourceRendered)
        if (CopySvg(writer, request.sourcePath, options.svgCopy, result)) links.svgIcon = RelativeUrl(options.svgCopy);
    if (options.Has(Companion::WebManifest)) {
        const std::u16string name(kWebManifestName);
        // The manifest already on disk, when it is a regular file of at most 1 MiB, is passed in
        // for merging.
        const auto manifest = WebManifestText(request.written, context, writer.Existing(name, kLargestManifest));
        if (manifest && writer.Write(name, manifest->text)) {
            links.manifest = RelativeUrl(ToUtf8(kWebManifestName));
            if (!manifest->kept.empty()) {
                std::string keys;
                // Kept keys scope and id give "site.webmanifest: kept 'scope', 'id' of the
                // manifest already there".
                for (const auto& key : manifest->kept) keys += (keys.empty() ? "'" : ", '") + key + "'";
                result.notes.push_back(ToUtf8(kWebManifestName) + ": kept " + keys + " of the manifest already there");
            }
            if (manifest->replaced)
                result.notes.push_back(ToUtf8(kWebManifestName) + ": the manifest already there was no JSON object and was replaced");
        }
    }
    if (options.Has(Companion::IosContents)) WriteIosContents(writer, request.written);
    if (options.Has(Companion::AndroidAdaptive)) WriteAdaptiveIcons(writer, request.written, options);
    if (options.Has(Companion::BrowserConfig)) {
        if (const auto text = BrowserConfigText(request.written, context); text && writer.Write(std::u16string(kBrowserConfigName), *text))
            links.browserConfig = RelativeUrl(ToUtf8(kBrowserConfigName));
    }
    if (options.Has(Companion::HtmlHead)) {
        std::string snippet = HeadSnippetText(request.written, links, context);
        // The snippet is kept in the result only when head.html was written.
        if (!snippet.empty() && writer.Write(std::u16string(kHeadSnippetName), snippet)) result.headSnippet = std::move(snippet);
    }
    return result;
}

} // namespace xol
