// The texts of the companion files, built from the outputs a generation really wrote (pure
// functions; companion_files.h chooses and writes them). Which output goes where follows the
// platforms' own names, as the presets use them:
// - site.webmanifest: the app's name, description, start address, display and colours, and the
//   square PNG/WEBP outputs of 144 pixels and more, except apple-touch-*, apple-splash-*,
//   mstile-* and Windows package assets (*.scale-*, *.targetsize-*); "purpose": "maskable" for a
//   template with a safe zone (padding or a circle). Keys the program does not write, in a
//   manifest already there, are kept.
// - HTML head: ICO outputs (rel=icon with every frame size; only 32x32 beside an SVG icon, which
//   browsers that read SVG then prefer), smaller square PNGs (rel=icon), apple-touch-icon*
//   (rel=apple-touch-icon), apple-splash-…@Nx (rel=apple-touch-startup-image with the device's
//   media query), then the SVG icon, the manifest, the app's name and colours and
//   browserconfig.xml.
// - Contents.json: the PNGs of one .appiconset folder; "@2x"/"@3x" at the end of a name is the
//   scale, the size in points is the pixel size over the scale; a template that takes the dark or
//   tinted source is that appearance of its size ("appearances", luminosity dark / tinted).
// - Android adaptive icon: a "<name>_foreground" in mipmap-* folders, over "<name>_background"
//   when there is one, else over a colour resource, with "<name>_monochrome" as the themed-icon
//   layer when there is one.
// - A favicon made from the dark source is linked with media="(prefers-color-scheme: dark)",
//   after the others, so that a browser in dark mode takes it.
// - browserconfig.xml: mstile-70x70, mstile-150x150, mstile-310x150 and mstile-310x310, and
//   the theme colour as the tile colour.
// Every address starts with the group's base URL ("./" leaves it relative to the page).
#pragma once

#include "library/group_options.h"
#include "library/template_options.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace xol {

struct WrittenOutput {
    std::vector<std::u16string> folders; // below the base folder, top first
    std::u16string fileName;             // with its extension
    std::u16string name;                 // the template's name
    std::uint8_t imageFormat = 0;        // library numbering
    std::uint16_t width = 0, height = 0; // the written picture (an ICO's largest frame)
    TemplateOptions options;
};

// What the companion files say of the app and where its files are served from, for one generation.
struct CompanionContext {
    GroupOptions options; // the group's: base URL, the app's names, colours and display
    std::string appName;  // resolved (app_identity.h): never empty in a generation
};

// The output's address relative to the base folder: '/'-separated, each part percent-encoded.
[[nodiscard]] std::string RelativeUrl(const WrittenOutput& output);
[[nodiscard]] std::string RelativeUrl(std::string_view relativePath);
// A relative address under the base URL ("./": as it is).
[[nodiscard]] std::string Address(const CompanionContext& context, std::string_view relativeUrl);

// The frame sides an ICO output holds, smallest first.
[[nodiscard]] std::vector<std::uint16_t> IcoFrames(const WrittenOutput& output);

struct ManifestText {
    std::string text;
    std::vector<std::string> kept; // keys of the manifest already there that were kept, in its order
    bool replaced = false;         // a manifest was there but was no JSON object: written anew
};
// site.webmanifest laid over `existing` (the file already there, if any); nullopt when no output
// belongs in it.
[[nodiscard]] std::optional<ManifestText> WebManifestText(const std::vector<WrittenOutput>& outputs, const CompanionContext& context,
                                                          const std::optional<std::string>& existing = std::nullopt);

// Relative addresses of the other files the head refers to; empty: not written.
struct HeadLinks {
    std::string svgIcon;
    std::string manifest;
    std::string browserConfig;
};
// One element per line, each ending in '\n'; empty when nothing belongs in the head.
[[nodiscard]] std::string HeadSnippetText(const std::vector<WrittenOutput>& outputs, const HeadLinks& links,
                                          const CompanionContext& context);

// Contents.json of an app icon set from the PNGs of one folder; nullopt when none fits.
[[nodiscard]] std::optional<std::string> IosContentsText(const std::vector<WrittenOutput>& folderOutputs);

// mipmap-anydpi-v26/<name>.xml: drawables as "@mipmap/…" or "@color/…"; an empty monochrome: none.
[[nodiscard]] std::optional<std::string> AdaptiveIconText(const std::string& background, const std::string& foreground,
                                                          const std::string& monochrome = {});
// values/<name>.xml holding one colour.
[[nodiscard]] std::optional<std::string> ColourResourceText(const std::string& name, const std::string& colour);

// browserconfig.xml, nullopt when no tile was written.
[[nodiscard]] std::optional<std::string> BrowserConfigText(const std::vector<WrittenOutput>& outputs, const CompanionContext& context);

} // namespace xol
