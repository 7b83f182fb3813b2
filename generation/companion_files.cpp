#include "generation/companion_files.h"

#include "core/logger.h"
#include "core/text.h"

#include <filesystem>
#include <fstream>
#include <map>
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

    bool Copy(const std::u16string& from, const std::u16string& relative) {
        const std::u16string path = base_ + relative;
        const fs::path native(ToUtf8(path));
        std::error_code error;
        fs::create_directories(native.parent_path(), error);
        if (!error) fs::copy_file(fs::path(ToUtf8(from)), native, fs::copy_options::overwrite_existing, error);
        if (!error) {
            result_.files.push_back(path);
            return true;
        }
        Failed(path, error.message());
        return false;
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
        const std::u16string monochromeName = icon + std::u16string(kMonochromeSuffix);
        const std::string monochrome = inMipmap(monochromeName) ? "@mipmap/" + ToUtf8(monochromeName) : std::string();
        const auto text = AdaptiveIconText(background, "@mipmap/" + ToUtf8(output.name), monochrome);
        if (!text) continue;
        const std::u16string folder = Joined(resources) + std::u16string(kAdaptiveFolderName) + u'/';
        writer.Write(folder + icon + u".xml", *text);
        if (inMipmap(icon + std::u16string(kRoundSuffix))) writer.Write(folder + icon + std::u16string(kRoundSuffix) + u".xml", *text);
    }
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

    HeadLinks links;
    if (!options.svgCopy.empty() && IsSvgFile(request.sourcePath) && writer.Copy(request.sourcePath, FromUtf8(options.svgCopy)))
        links.svgIcon = RelativeUrl(options.svgCopy);
    if (options.Has(Companion::WebManifest)) {
        if (const auto text = WebManifestText(request.written); text && writer.Write(std::u16string(kWebManifestName), *text))
            links.manifest = RelativeUrl(ToUtf8(kWebManifestName));
    }
    if (options.Has(Companion::IosContents)) WriteIosContents(writer, request.written);
    if (options.Has(Companion::AndroidAdaptive)) WriteAdaptiveIcons(writer, request.written, options);
    if (options.Has(Companion::BrowserConfig)) {
        if (const auto text = BrowserConfigText(request.written); text && writer.Write(std::u16string(kBrowserConfigName), *text))
            links.browserConfig = RelativeUrl(ToUtf8(kBrowserConfigName));
    }
    if (options.Has(Companion::HtmlHead)) {
        std::string snippet = HeadSnippetText(request.written, links);
        if (!snippet.empty() && writer.Write(std::u16string(kHeadSnippetName), snippet)) result.headSnippet = std::move(snippet);
    }
    return result;
}

} // namespace xol
