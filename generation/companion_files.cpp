#include "generation/companion_files.h"

#include "core/logger.h"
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
constexpr std::u16string_view kRoundSuffix = u"_round";
constexpr std::u16string_view kMipmapPrefix = u"mipmap-";
constexpr std::string_view kDefaultAdaptiveBackground = "#FFFFFF";
constexpr std::uintmax_t kLargestManifest = 1024 * 1024;
constexpr std::uintmax_t kLargestSvgCopy = 16u * 1024u * 1024u;

bool EndsWith(std::u16string_view text, std::u16string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool IsSvgFile(const std::u16string& path) {
    if (path.size() < 4) return false;
    std::u16string tail = path.substr(path.size() - 4);
    for (auto& c : tail) c = c < 0x80 ? static_cast<char16_t>(std::tolower(static_cast<int>(c))) : c;
    return tail == u".svg";
}

std::u16string Joined(const std::vector<std::u16string>& folders) {
    std::u16string path;
    for (const auto& folder : folders) path += folder + u'/';
    return path;
}

// A regular file of at most `limit` bytes, read whole; nullopt otherwise.
std::optional<std::string> ReadSmallFile(const std::u16string& path, std::uintmax_t limit) {
    const fs::path native(ToUtf8(path));
    std::error_code error;
    if (!fs::is_regular_file(native, error) || fs::file_size(native, error) > limit || error) return std::nullopt;
    std::ifstream file(native, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file && !file.eof()) return std::nullopt;
    return text;
}

class Writer {
public:
    Writer(const std::u16string& base, CompanionResult& result) : base_(base), result_(result) {}

    // Writes `text` to base + relative; true when it is on disk.
    bool Write(const std::u16string& relative, const std::string& text) {
        const std::u16string path = base_ + relative;
        const fs::path native(ToUtf8(path));
        std::error_code error;
        fs::create_directories(native.parent_path(), error);
        if (!error) {
            std::ofstream file(native, std::ios::binary | std::ios::trunc);
            file.write(text.data(), static_cast<std::streamsize>(text.size()));
            file.close();
            if (file) {
                result_.files.push_back(path);
                return true;
            }
        }
        Failed(path, error ? error.message() : "cannot write the file");
        return false;
    }

    // The file at base + relative as it is now, when it is a regular file of at most `limit` bytes.
    std::optional<std::string> Existing(const std::u16string& relative, std::uintmax_t limit) const {
        return ReadSmallFile(base_ + relative, limit);
    }

    void Failed(const std::u16string& path, const std::string& why) {
        WriteLog(LogLevel::Warning, u"GenerationJob : companion file not written: \"" + path + u"\": " + FromUtf8(why));
        result_.failed.push_back(path + u": " + FromUtf8(why));
    }

private:
    const std::u16string& base_;
    CompanionResult& result_;
};

// Contents.json in every .appiconset folder that holds outputs; without such a folder, in each
// folder that holds PNG outputs.
void WriteIosContents(Writer& writer, const std::vector<WrittenOutput>& written) {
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
        if (output.folders.empty() || output.folders.back().rfind(kMipmapPrefix, 0) != 0) continue;
        if (!EndsWith(output.name, kForegroundSuffix)) continue;
        const std::vector<std::u16string> resources(output.folders.begin(), output.folders.end() - 1);
        const std::u16string icon = output.name.substr(0, output.name.size() - kForegroundSuffix.size());
        if (icon.empty() || !done.insert({resources, icon}).second) continue;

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
        const auto text = AdaptiveIconText(background, "@mipmap/" + ToUtf8(output.name));
        if (!text) continue;
        const std::u16string folder = Joined(resources) + std::u16string(kAdaptiveFolderName) + u'/';
        writer.Write(folder + icon + u".xml", *text);
        if (inMipmap(icon + std::u16string(kRoundSuffix))) writer.Write(folder + icon + std::u16string(kRoundSuffix) + u".xml", *text);
    }
}

// The SVG source, cleaned, at `target`; false when it is left out (with a warning saying why).
bool CopySvg(Writer& writer, const std::u16string& source, const std::string& target, CompanionResult& result) {
    const auto bytes = ReadSmallFile(source, kLargestSvgCopy);
    const SvgCopy copy = bytes ? CleanSvg(*bytes) : SvgCopy{std::nullopt, false, "the SVG cannot be read or is larger than 16 MiB"};
    if (!copy.text) {
        result.warnings.push_back(target + " left out: " + copy.problem);
        return false;
    }
    if (copy.padded) result.warnings.push_back(target + ": the drawing is not square; its viewBox was padded to a square");
    return writer.Write(FromUtf8(target), *copy.text);
}

} // namespace

bool WantsCompanions(const GroupOptions& options) { return !options.companions.empty() || !options.svgCopy.empty(); }

CompanionResult WriteCompanionFiles(const CompanionRequest& request) {
    CompanionResult result;
    const GroupOptions& options = request.options;
    if (!WantsCompanions(options) || request.baseFolder.empty()) return result;
    // Nothing was written: there is nothing to refer to (and no SVG beside nothing).
    if (request.written.empty()) return result;
    Writer writer(request.baseFolder, result);
    const CompanionContext context{options, request.appName};

    HeadLinks links;
    // Only an SVG that rendered is copied: one that failed gave a stand-in icon, never its own picture.
    if (!options.svgCopy.empty() && IsSvgFile(request.sourcePath) && request.sourceRendered)
        if (CopySvg(writer, request.sourcePath, options.svgCopy, result)) links.svgIcon = RelativeUrl(options.svgCopy);
    if (options.Has(Companion::WebManifest)) {
        const std::u16string name(kWebManifestName);
        const auto manifest = WebManifestText(request.written, context, writer.Existing(name, kLargestManifest));
        if (manifest && writer.Write(name, manifest->text)) {
            links.manifest = RelativeUrl(ToUtf8(kWebManifestName));
            if (!manifest->kept.empty()) {
                std::string keys;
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
        if (!snippet.empty() && writer.Write(std::u16string(kHeadSnippetName), snippet)) result.headSnippet = std::move(snippet);
    }
    return result;
}

} // namespace xol
