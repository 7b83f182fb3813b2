/*
 * Builds the text of each companion file from the written outputs, without touching the disk.
 * Outputs are selected by format, squareness, size, name and source slot. Their folder and file
 * names become percent-encoded URLs joined to the group's base URL, and the result is emitted as
 * JSON (nlohmann) or XML (XmlText). A builder returns nullopt when no output qualifies, which
 * tells the caller to write nothing. WebManifestText also merges a manifest already on disk, and
 * HeadSnippetText links only what HeadLinks says was written.
 */
#include "generation/companion_texts.h"

#include "core/text.h"
#include "generation/xml_text.h"
#include "library/image_format.h"
#include "library/json_depth.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

namespace xol {
namespace {

using Json = nlohmann::ordered_json;

// Square PNG or WebP outputs at least this wide go to the manifest, smaller ones to favicon links
// in the head snippet, so one output never lands in both.
constexpr std::uint16_t kManifestSmallest = 144;

bool StartsWith(const std::u16string& text, std::u16string_view prefix) {
    return text.size() >= prefix.size() && std::u16string_view(text).substr(0, prefix.size()) == prefix;
}

bool Is(const WrittenOutput& output, ImageFormat format) { return output.imageFormat == static_cast<std::uint8_t>(format); }

bool Square(const WrittenOutput& output) { return output.width == output.height && output.width > 0; }

// Names the platforms give their own role (never a plain favicon or manifest icon): Apple's touch
// icons and launch images, pinned-site tiles, and the assets of a Windows package, whose names
// carry a scale or target-size qualifier.
bool HasOwnRole(const WrittenOutput& output) {
    return StartsWith(output.name, u"apple-touch") || StartsWith(output.name, u"apple-splash") ||
           StartsWith(output.name, u"mstile-") || output.name.find(u".scale-") != std::u16string::npos ||
           output.name.find(u".targetsize-") != std::u16string::npos;
}

bool FromSlot(const WrittenOutput& output, SourceSlot slot) { return output.options.source == slot; }

// Such an output gets purpose "maskable" in the manifest.
bool HasSafeZone(const WrittenOutput& output) { return output.options.padding > 0 || output.options.safeZone > 0; }

// The keys of site.webmanifest the program writes, in its order.
constexpr std::array<std::string_view, 8> kManifestKeys{"name",        "short_name",  "description",      "start_url",
                                                        "display",     "theme_color", "background_color", "icons"};
constexpr std::size_t kLargestManifest = 1024 * 1024;

std::string SizeText(std::uint16_t width, std::uint16_t height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

std::string MimeType(const WrittenOutput& output) {
    // ICO and JPEG have their own MIME names; every other format puts its table name after
    // "image/".
    if (Is(output, ImageFormat::ico)) return "image/x-icon";
    if (Is(output, ImageFormat::jpg)) return "image/jpeg";
    return "image/" + std::string(FormatRow(output.imageFormat).name);
}

// The scale at the end of a name ("…@2x" → 2), 1 without one.
int ScaleOf(const std::u16string& name) {
    // Only one digit 1–9 counts: "icon@2x" → 2, "icon@10x" → 1 because name[size-3] is '1', and
    // "icon@0x" → 1.
    if (name.size() < 3 || name.back() != u'x' || name[name.size() - 3] != u'@') return 1;
    const char16_t digit = name[name.size() - 2];
    return digit >= u'1' && digit <= u'9' ? digit - u'0' : 1;
}

// Points as Xcode writes them: "20", "83.5".
std::string Points(std::uint16_t pixels, int scale) {
    // For example, 167 pixels at @2x give "83.5". to_chars prints the shortest form, so 40 at @2x
    // gives "20"; on failure the integer quotient is used.
    const double points = static_cast<double>(pixels) / scale;
    std::array<char, 32> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), points);
    return ec == std::errc{} ? std::string(buffer.data(), end) : std::to_string(pixels / scale);
}

// Letters, digits, -._~ and '@' pass unchanged, so "@2x" names stay as written; every other byte,
// UTF-8 bytes included, is percent-encoded.
bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '@';
}

std::string Percent(std::string_view part) {
    std::string encoded;
    for (const char c : part) {
        const auto byte = static_cast<unsigned char>(c);
        if (Unreserved(byte)) {
            encoded += c;
        } else {
            std::array<char, 4> hex{};
            // %%%02X writes '%' and two upper-case hex digits (a space becomes %20); four chars
            // hold them and the terminator.
            std::snprintf(hex.data(), hex.size(), "%%%02X", byte);
            encoded += hex.data();
        }
    }
    return encoded;
}

} // namespace

std::string RelativeUrl(std::string_view relativePath) {
    std::string url;
    std::size_t start = 0;
    // start runs up to size() inclusive, so the last segment is encoded too, even an empty one
    // after a trailing '/'. Only segments are encoded and each '/' stays as a separator: "a
    // b/c.png" → "a%20b/c.png".
    while (start <= relativePath.size()) {
        const std::size_t end = std::min(relativePath.find('/', start), relativePath.size());
        url += (start == 0 ? "" : "/") + Percent(relativePath.substr(start, end - start));
        start = end + 1;
    }
    return url;
}

std::string RelativeUrl(const WrittenOutput& output) {
    std::u16string path;
    for (const auto& folder : output.folders) path += folder + u'/';
    return RelativeUrl(ToUtf8(path + output.fileName));
}

std::string Address(const CompanionContext& context, std::string_view relativeUrl) {
    const std::string& base = context.options.baseUrl;
    // An empty base, or one starting with "./", keeps the URL relative: "./icons/" + "a.png" →
    // "icons/a.png", and "./" alone → "a.png". Any other base is prefixed unchanged, with no '/'
    // added between.
    if (base.empty() || base.starts_with("./")) return base.size() > 2 ? base.substr(2) + std::string(relativeUrl) : std::string(relativeUrl);
    return base + std::string(relativeUrl);
}

// The frames are the kIcoSides entries that the user chose (all of them when none were chosen) and
// that fit within the output's shorter side.
std::vector<std::uint16_t> IcoFrames(const WrittenOutput& output) {
    std::vector<std::uint16_t> frames;
    const auto largest = std::min(output.width, output.height);
    for (const auto side : kIcoSides) {
        const auto& chosen = output.options.icoSizes;
        if (!chosen.empty() && std::find(chosen.begin(), chosen.end(), side) == chosen.end()) continue;
        if (side <= largest) frames.push_back(side);
    }
    return frames;
}

std::optional<ManifestText> WebManifestText(const std::vector<WrittenOutput>& outputs, const CompanionContext& context,
                                            const std::optional<std::string>& existing) {
    Json icons = Json::array();
    for (const auto& output : outputs) {
        if (!(Is(output, ImageFormat::png) || Is(output, ImageFormat::webp)) || !Square(output) ||
            output.width < kManifestSmallest || HasOwnRole(output))
            continue;
        Json icon{{"src", Address(context, RelativeUrl(output))},
                  {"sizes", SizeText(output.width, output.height)},
                  {"type", MimeType(output)}};
        if (HasSafeZone(output)) icon["purpose"] = "maskable";
        icons.push_back(std::move(icon));
    }
    if (icons.empty()) return std::nullopt;
    const GroupOptions& options = context.options;
    Json manifest;
    manifest["name"] = context.appName;
    if (!options.shortName.empty()) manifest["short_name"] = options.shortName;
    if (!options.appDescription.empty()) manifest["description"] = options.appDescription;
    // start_url falls back to "/" and display is always set, so with name and icons these four
    // keys are always present.
    manifest["start_url"] = options.startUrl.empty() ? std::string("/") : options.startUrl;
    manifest["display"] = std::string(DisplayName(options.display));
    if (!options.themeColor.empty()) manifest["theme_color"] = options.themeColor;
    if (!options.backgroundColor.empty()) manifest["background_color"] = options.backgroundColor;
    manifest["icons"] = std::move(icons);

    ManifestText result;
    if (existing) {
        // Merged, not overwritten: what someone added by hand stays, after the program's keys.
        Json before;
        // A text over 1 MiB or nested too deeply is not parsed. Like invalid JSON, which parse
        // without exceptions turns into a discarded value, it is no object and is replaced.
        if (existing->size() <= kLargestManifest && !JsonNestedTooDeep(*existing))
            before = Json::parse(*existing, nullptr, false);
        if (before.is_object()) {
            for (const auto& [key, value] : before.items()) {
                // The program's keys win: a hand-written short_name survives only when the option
                // is empty, while a hand-written name or icons is dropped.
                if (manifest.contains(key)) continue;
                manifest[key] = value;
                result.kept.push_back(key);
            }
        } else {
            result.replaced = true;
        }
    }
    // ordered_json keeps keys in insertion order, so the program's keys come first and the kept
    // ones after, indented by two spaces.
    result.text = manifest.dump(2) + "\n";
    return result;
}

std::string HeadSnippetText(const std::vector<WrittenOutput>& outputs, const HeadLinks& links, const CompanionContext& context) {
    using Attributes = std::vector<std::pair<std::string, std::string>>;
    std::string text;
    const auto line = [&](std::string_view element, const Attributes& attributes) {
        text += XmlEmptyElement(element, attributes) + "\n";
    };
    const auto address = [&](std::string_view relative) { return Address(context, relative); };
    // Each ICO gets one link. Its sizes attribute lists every frame (frames 16 and 32 give "16x16
    // 32x32"), and an ICO with no fitting frame gets none.
    for (const auto& output : outputs) {
        if (!Is(output, ImageFormat::ico)) continue;
        const auto frames = IcoFrames(output);
        std::string sizes;
        // Beside an SVG icon the ICO names one size only: browsers that read SVG then take the SVG,
        // the others the ICO.
        if (!links.svgIcon.empty() && std::find(frames.begin(), frames.end(), 32) != frames.end()) sizes = "32x32";
        else for (const auto side : frames) sizes += (sizes.empty() ? "" : " ") + SizeText(side, side);
        Attributes attributes{{"rel", "icon"}, {"href", address(RelativeUrl(output))}};
        if (!sizes.empty()) attributes.emplace_back("sizes", sizes);
        line("link", attributes);
    }
    if (!links.svgIcon.empty()) line("link", {{"rel", "icon"}, {"href", address(links.svgIcon)}, {"type", "image/svg+xml"}});
    // The favicons, those of the dark source last: of several icons that fit, a browser takes the last.
    for (const bool dark : {false, true}) {
        for (const auto& output : outputs) {
            // Only favicons under 144 pixels without a platform role qualify. The first pass takes
            // every slot but Dark, and the second takes Dark with its media query.
            if (!(Is(output, ImageFormat::png) || Is(output, ImageFormat::webp)) || !Square(output) ||
                output.width >= kManifestSmallest || HasOwnRole(output) || FromSlot(output, SourceSlot::Dark) != dark)
                continue;
            Attributes attributes{{"rel", "icon"}, {"href", address(RelativeUrl(output))}, {"type", MimeType(output)},
                                  {"sizes", SizeText(output.width, output.height)}};
            if (dark) attributes.emplace_back("media", "(prefers-color-scheme: dark)");
            line("link", attributes);
        }
    }
    for (const auto& output : outputs) {
        if (!Is(output, ImageFormat::png) || !StartsWith(output.name, u"apple-touch")) continue;
        line("link", {{"rel", "apple-touch-icon"}, {"href", address(RelativeUrl(output))}, {"sizes", SizeText(output.width, output.height)}});
    }
    bool launchImages = false;
    for (const auto& output : outputs) {
        if (!Is(output, ImageFormat::png) || !StartsWith(output.name, u"apple-splash")) continue;
        // A 1170×2532 output named "…@3x" gives device-width 390px, device-height 844px, pixel
        // ratio 3, portrait.
        const int scale = ScaleOf(output.name);
        const auto shorter = std::min(output.width, output.height), longer = std::max(output.width, output.height);
        const std::string media = "(device-width: " + Points(shorter, scale) + "px) and (device-height: " +
                                  Points(longer, scale) + "px) and (-webkit-device-pixel-ratio: " + std::to_string(scale) +
                                  ") and (orientation: " + (output.width <= output.height ? "portrait" : "landscape") + ")";
        line("link", {{"rel", "apple-touch-startup-image"}, {"media", media}, {"href", address(RelativeUrl(output))}});
        launchImages = true;
    }
    // Launch images are shown only for a web app that opens as one.
    if (launchImages) line("meta", {{"name", "apple-mobile-web-app-capable"}, {"content", "yes"}});
    if (!links.manifest.empty()) line("link", {{"rel", "manifest"}, {"href", address(links.manifest)}});
    const GroupOptions& options = context.options;
    // application-name appears only beside a manifest or browserconfig link, and only for a
    // non-empty name.
    if ((!links.manifest.empty() || !links.browserConfig.empty()) && !context.appName.empty())
        line("meta", {{"name", "application-name"}, {"content", context.appName}});
    if (!options.themeColor.empty()) line("meta", {{"name", "theme-color"}, {"content", options.themeColor}});
    if (!links.browserConfig.empty()) {
        // TileColor needs both a browserconfig and a theme colour; msapplication-config points at
        // the file through the same base URL.
        if (!options.themeColor.empty()) line("meta", {{"name", "msapplication-TileColor"}, {"content", options.themeColor}});
        line("meta", {{"name", "msapplication-config"}, {"content", address(links.browserConfig)}});
    }
    return text;
}

std::optional<std::string> IosContentsText(const std::vector<WrittenOutput>& folderOutputs) {
    nlohmann::json images = nlohmann::json::array();
    for (const auto& output : folderOutputs) {
        // Only square PNGs are listed; the caller passes one folder's outputs at a time.
        if (!Is(output, ImageFormat::png) || !Square(output)) continue;
        const int scale = ScaleOf(output.name);
        // "Icon-60@3x" at 180 pixels gives size "60x60" and scale "3x"; a 1024-pixel output
        // without a scale suffix gets no scale key.
        const std::string points = Points(output.width, scale);
        // keys in the order Xcode writes them (alphabetical)
        nlohmann::json image{{"filename", ToUtf8(output.fileName)}, {"idiom", "universal"}, {"platform", "ios"},
                             {"size", points + "x" + points}};
        // The single-size icon of today's Xcode has no scale; every other size names its own.
        if (!(scale == 1 && output.width == 1024)) image["scale"] = std::to_string(scale) + "x";
        // The dark and tinted versions of a size (the home screen's appearances).
        const bool dark = FromSlot(output, SourceSlot::Dark), tinted = FromSlot(output, SourceSlot::Tinted);
        // Dark outputs get the luminosity appearance "dark", Tinted ones "tinted"; the rest stand
        // as the plain size.
        if (dark || tinted)
            image["appearances"] = nlohmann::json::array({{{"appearance", "luminosity"}, {"value", dark ? "dark" : "tinted"}}});
        images.push_back(std::move(image));
    }
    if (images.empty()) return std::nullopt;
    const nlohmann::json contents{{"images", std::move(images)}, {"info", {{"author", "xcode"}, {"version", 1}}}};
    return contents.dump(2) + "\n";
}

// Writes the three drawable references as given; an empty monochrome leaves that layer out. The
// optional is whatever XmlText::Finish returns.
std::optional<std::string> AdaptiveIconText(const std::string& background, const std::string& foreground,
                                            const std::string& monochrome) {
    XmlText xml;
    xml.Open("adaptive-icon");
    xml.Attribute("xmlns:android", "http://schemas.android.com/apk/res/android");
    xml.Open("background");
    xml.Attribute("android:drawable", background);
    xml.Close();
    xml.Open("foreground");
    xml.Attribute("android:drawable", foreground);
    xml.Close();
    if (!monochrome.empty()) { // the themed icon's layer (Android 13)
        xml.Open("monochrome");
        xml.Attribute("android:drawable", monochrome);
        xml.Close();
    }
    return xml.Finish();
}

// A single color element inside resources, with the name as attribute and the colour as text; the
// adaptive icon refers to it as @color/<name>.
std::optional<std::string> ColourResourceText(const std::string& name, const std::string& colour) {
    XmlText xml;
    xml.Open("resources");
    xml.Open("color");
    xml.Attribute("name", name);
    xml.Text(colour);
    xml.Close();
    return xml.Finish();
}

// Each tile size takes the first PNG or JPEG output with exactly that name, and sizes without one
// are left out. With no tile at all there is no file, so TileColor never stands alone.
std::optional<std::string> BrowserConfigText(const std::vector<WrittenOutput>& outputs, const CompanionContext& context) {
    // Tile file names and the elements of the pinned-site schema, in the schema's order.
    constexpr std::array<std::pair<std::u16string_view, std::string_view>, 4> kTiles{{
        {u"mstile-70x70", "square70x70logo"},
        {u"mstile-150x150", "square150x150logo"},
        {u"mstile-310x150", "wide310x150logo"},
        {u"mstile-310x310", "square310x310logo"},
    }};
    XmlText xml;
    xml.Open("browserconfig");
    xml.Open("msapplication");
    xml.Open("tile");
    bool any = false;
    for (const auto& [name, element] : kTiles) {
        for (const auto& output : outputs) {
            if (output.name != name || !(Is(output, ImageFormat::png) || Is(output, ImageFormat::jpg))) continue;
            xml.Open(element);
            xml.Attribute("src", Address(context, RelativeUrl(output)));
            xml.Close();
            any = true;
            break;
        }
    }
    if (!any) return std::nullopt;
    if (!context.options.themeColor.empty()) {
        xml.Open("TileColor");
        xml.Text(context.options.themeColor);
        xml.Close();
    }
    return xml.Finish();
}

} // namespace xol
