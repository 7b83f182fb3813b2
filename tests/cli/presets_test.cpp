// Presets and companion files through the command line: every preset generates from the shared
// benchmark sources with every output of the right size and format, each companion file parses
// and refers to exactly the files on disk, a preset becomes a library group, and a set file
// survives set file → group → set file unchanged.
#include "cli_runner.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace xol::clitest {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Both roots are built from preprocessor names; the benchmark sources may be absent, in which case
// the EveryPreset fixture skips rather than fails, while the preset files are read by the export
// test below.
const fs::path kSources = fs::path(XOL_SHARED_BENCH) / "sources";
const fs::path kPresetFiles = fs::path(XOL_SOURCE_DIR) / "resources" / "presets";

// Every file below `root` as a '/'-separated relative path.
std::set<std::string> FilesBelow(const fs::path& root) {
    // A sorted set lets callers compare whole trees with one equality check; generic_string gives
    // '/' separators on every platform so the paths match the presets' template paths. Only
    // regular files count, so empty folders are ignored, and a missing root makes the iterator
    // throw.
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).generic_string());
    return files;
}

// Keeps the files for which `keep` returns true, still sorted, so the result can be compared
// directly with another set.
std::set<std::string> Matching(const std::set<std::string>& files, const std::function<bool(const std::string&)>& keep) {
    std::set<std::string> kept;
    for (const auto& file : files)
        if (keep(file)) kept.insert(file);
    return kept;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    // The size test comes first so that text.size() - tail.size() cannot wrap around below zero;
    // EndsWith("a.png", ".png") compares from index 1.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Percent-decodes a URL: "a%20b" becomes "a b". A '%' with fewer than two characters after it is
// kept as it stands, '+' is not turned into a space, and non-hex digits make std::stoi throw.
std::string Decoded(const std::string& url) { // the presets' names need only %20 and friends
    std::string text;
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (url[i] == '%' && i + 2 < url.size()) {
            text += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            text += url[i];
        }
    }
    return text;
}

// The value of `attribute` on every element named `element` (any namespace prefix ignored).
std::vector<std::string> XmlAttributes(const std::string& text, const std::string& element, const std::string& attribute) {
    // Elements are matched in document order, depth-first, each element before its children.
    // libxml2 keeps local names without their prefix, which is why prefixed names still match.
    std::vector<std::string> values;
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> document(
        xmlReadMemory(text.data(), static_cast<int>(text.size()), "c.xml", nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR), xmlFreeDoc);
    // A parse failure is recorded but not fatal; returning an empty list makes the callers'
    // equality checks fail instead of crashing.
    EXPECT_TRUE(document) << "not XML:\n" << text;
    if (!document) return values;
    // A lambda cannot name itself, so the walk takes itself as `self` in order to recurse into
    // children.
    const auto walk = [&](xmlNodePtr node, auto& self) -> void {
        for (; node; node = node->next) {
            if (node->type != XML_ELEMENT_NODE) continue;
            if (reinterpret_cast<const char*>(node->name) == element) {
                for (xmlAttrPtr a = node->properties; a; a = a->next) {
                    if (reinterpret_cast<const char*>(a->name) != attribute) continue;
                    // With inLine set to 1, entity references in the value are substituted; the
                    // string is owned by libxml2's allocator and is released with xmlFree.
                    std::unique_ptr<xmlChar, void (*)(void*)> value(xmlNodeListGetString(document.get(), a->children, 1), xmlFree);
                    values.emplace_back(value ? reinterpret_cast<const char*>(value.get()) : "");
                }
            }
            self(node->children, self);
        }
    };
    walk(xmlDocGetRootElement(document.get()), walk);
    return values;
}

// Largest frame side of an ICO file (0 when it is not one).
int LargestIcoFrame(const std::string& bytes) {
    // Returns 0 when the header check fails. Otherwise the frame count is a little-endian 16-bit
    // value at bytes 4 and 5.
    if (bytes.size() < 6 || bytes.compare(0, 4, std::string("\0\0\1\0", 4)) != 0) return 0;
    const int count = static_cast<unsigned char>(bytes[4]) | (static_cast<unsigned char>(bytes[5]) << 8);
    int largest = 0;
    // Directory entries are 16 bytes each, starting at offset 6, and each begins with the frame's
    // width byte. The bound stops at a truncated directory instead of reading past the end.
    for (int i = 0; i < count && 6 + 16 * (i + 1) <= static_cast<int>(bytes.size()); ++i) {
        const int side = static_cast<unsigned char>(bytes[6 + 16 * i]);
        // A width byte of 0 means 256, so frames of 16, 32 and 0 give 256.
        largest = std::max(largest, side == 0 ? 256 : side);
    }
    return largest;
}

// Uses EXPECT rather than ASSERT because the helper returns a value; output that is not JSON makes
// parse throw, which also fails the test.
Json PresetList(const CliSandbox& box) {
    const RunResult run = box.Run({"presets", "--json"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return Json::parse(run.out);
}

// ---- listing ---------------------------------------------------------------------------------

TEST(Presets, ListsEveryPlatformWithoutADataFolder) {
    CliSandbox box;
    const RunResult run = box.Run({"presets"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // In the plain listing each key is followed by a space, so a key that appears only inside
    // another word does not count.
    for (const auto* key : {"web", "pwa-splash", "ios", "android", "macos", "windows", "linux"})
        EXPECT_NE(run.out.find(std::string(key) + " "), std::string::npos) << key << "\n" << run.out;
    const Json list = PresetList(box);
    // The JSON list has exactly seven entries, in the same order as the plain listing, with web
    // first.
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list[0].at("key"), "web");
    EXPECT_EQ(list[0].at("companions"), Json::array({"webmanifest", "htmlHead"}));
    // Merely listing presets must not create the data folder.
    EXPECT_FALSE(fs::exists(box.DataDir()));
}

TEST(Presets, UnknownKeyOrTwoSetsAreUsageErrors) {
    CliSandbox box;
    WriteSvg(box.Path("logo.svg"), 64, 64);
    const RunResult unknown = box.Run({"generate", "--preset", "amiga", box.Path("logo.svg").string(), box.Path("out").string()});
    // Exit code 2 marks a usage error, and the message lists the known keys.
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("web, pwa-splash, ios"), std::string::npos) << unknown.err;
    WriteText(box.Path("set.json"), R"([{"name": "a", "format": "png", "width": 8, "height": 8}])");
    const RunResult both = box.Run({"generate", "--preset", "web", "--set", box.Path("set.json").string(),
                                    box.Path("logo.svg").string(), box.Path("out").string()});
    // --preset and --set together are refused before anything is written, so the output folder
    // must not exist.
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_FALSE(fs::exists(box.Path("out")));
}

// ---- every preset from every benchmark source --------------------------------------------------

struct PresetRun {
    // One parameter per run: the preset key and the file name of a benchmark source.
    std::string preset;
    std::string source;
};

std::string Label(const testing::TestParamInfo<PresetRun>& info) {
    std::string label = info.param.preset + "_" + info.param.source;
    // gtest parameter names allow only letters, digits and '_': "web" with "icon-2048.png" becomes
    // "web_icon_2048_png".
    std::replace_if(label.begin(), label.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return label;
}

class EveryPreset : public testing::TestWithParam<PresetRun> {
protected:
    void SetUp() override {
        // The benchmark sources sit outside this source tree, so their absence skips each run
        // instead of failing it.
        if (!fs::exists(kSources / GetParam().source)) GTEST_SKIP() << "no shared benchmark sources beside the repository";
    }
    // A fresh sandbox for each parameterised run, so no run sees another's output.
    CliSandbox box;
};

TEST_P(EveryPreset, GeneratesEveryOutputAndCompanionsThatReferToExactlyTheFilesOnDisk) {
    const auto& [key, sourceName] = GetParam();
    const fs::path source = kSources / sourceName;
    const bool svg = EndsWith(sourceName, ".svg");
    const fs::path out = box.Path("out");
    // --json makes the report machine-readable; it carries total, succeeded, companions and, for
    // web, headSnippet.
    const RunResult run = box.Run({"generate", "--preset", key, source.string(), out.string(), "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Json report = Json::parse(run.out);

    // Every output of the preset, of its size and format.
    Json preset;
    // The expected templates come from the tool's own preset listing, not from a copy kept in this
    // test.
    for (const auto& entry : PresetList(box))
        if (entry.at("key") == key) preset = entry;
    ASSERT_FALSE(preset.is_null());
    // Templates written only from a source of their own (none is given here) are left out.
    Json templates = Json::array();
    for (const auto& entry : preset.at("templates"))
        if (entry.value("options", Json::object()).value("missingSource", "main") != "skip") templates.push_back(entry);
    // Every kept template must be counted and must succeed: no more, no fewer.
    EXPECT_EQ(report.at("total"), templates.size());
    EXPECT_EQ(report.at("succeeded"), templates.size());
    // A preset run's app identifier is the source's file name ("icon-2048").
    const std::string appId = fs::path(sourceName).stem().string();
    // Replaces every "{appId}"; 7 is that placeholder's length. Each search restarts from the
    // beginning, which is fine because the stem contains no placeholder.
    const auto named = [&appId](std::string path) {
        for (auto at = path.find("{appId}"); at != std::string::npos; at = path.find("{appId}"))
            path.replace(at, 7, appId);
        return path;
    };
    std::set<std::string> outputs;
    for (const auto& entry : templates) {
        const std::string path = named(entry.at("path"));
        const std::string format = entry.at("format");
        const int width = entry.at("width"), height = entry.at("height");
        // Collected for the comparison with the disk contents below.
        outputs.insert(path);
        SCOPED_TRACE(path);
        ASSERT_TRUE(fs::exists(out / path));
        const std::string bytes = ReadFile(out / path);
        if (format == "png") {
            // PNG must match exactly; ICO is checked only by its largest frame, which must equal
            // the template's width.
            EXPECT_EQ(PngSize(bytes), std::make_pair(width, height));
        } else if (format == "ico") {
            EXPECT_EQ(LargestIcoFrame(bytes), width);
        } else if (format == "icns") {
            // The magic and the file's own length; its elements are the ICNS writer's tests' business.
            ASSERT_GE(bytes.size(), 8u);
            EXPECT_EQ(bytes.substr(0, 4), "icns");
            // The ICNS length field is big-endian in bytes 4 to 7 and must equal the whole file's
            // size.
            const auto length = (static_cast<unsigned char>(bytes[4]) << 24) | (static_cast<unsigned char>(bytes[5]) << 16) |
                                (static_cast<unsigned char>(bytes[6]) << 8) | static_cast<unsigned char>(bytes[7]);
            EXPECT_EQ(static_cast<std::size_t>(length), bytes.size());
        } else {
            // A new format in a preset fails here until the test learns to check it.
            ADD_FAILURE() << "a preset format the test does not check: " << format;
        }
    }

    // Companion files: what the report names is on disk, and nothing else was written.
    std::set<std::string> companions;
    // The report may give companion paths in any form; making them relative to `out` lets them
    // join the template outputs in one set. A missing key counts as no companions.
    for (const auto& file : report.value("companions", Json::array()))
        companions.insert(fs::relative(fs::path(file.get<std::string>()), out).generic_string());
    std::set<std::string> expected = outputs;
    expected.insert(companions.begin(), companions.end());
    const std::set<std::string> onDisk = FilesBelow(out);
    // Equality with the disk contents proves that each reported file exists and that nothing
    // unreported was written.
    EXPECT_EQ(onDisk, expected);

    // What each companion refers to, resolved against its own folder.
    std::set<std::string> referenced;
    // Addresses start with the base URL, "/" by default: the output folder is the site's root.
    const auto refer = [&](const fs::path& from, const std::string& url) {
        // An absolute address loses its root and is taken from `out`; a relative one is resolved
        // against the companion's folder. So "AppIcon-1024-dark.png" in
        // "AppIcon.appiconset/Contents.json" becomes "AppIcon.appiconset/AppIcon-1024-dark.png",
        // and "/icon-192.png" becomes "icon-192.png". lexically_normal folds away any "./" or
        // "../".
        const fs::path address = Decoded(url);
        const std::string path = (address.is_absolute() ? address.relative_path() : from.parent_path() / address)
                                     .lexically_normal()
                                     .generic_string();
        EXPECT_TRUE(onDisk.count(path)) << url << " in " << from << " is not on disk";
        referenced.insert(path);
    };
    // The prefix match uses rfind(prefix, 0) == 0, so "mstile-" works as a file-name prefix as
    // well as a folder.
    const auto images = [&](const std::string& folderPrefix) {
        return Matching(onDisk, [&](const std::string& f) {
            return f.rfind(folderPrefix, 0) == 0 && (EndsWith(f, ".png") || EndsWith(f, ".ico") || EndsWith(f, ".svg"));
        });
    };

    // Each branch checks the companions that preset writes. For the keys that resolve references,
    // the final `referenced` set must equal an exact set of files, so a picture left unreferenced
    // fails just as a dangling reference does.
    if (key == "web") {
        ASSERT_TRUE(companions.count("site.webmanifest"));
        ASSERT_TRUE(companions.count("head.html"));
        // favicon.svg is written only for the SVG source.
        EXPECT_EQ(companions.count("favicon.svg"), svg ? 1u : 0u) << "the SVG source is copied, cleaned";
        // The manifest's name comes from the source stem, unlike the group case below, which uses
        // the group's name.
        const Json manifest = Json::parse(ReadFile(out / "site.webmanifest"));
        // Installable as it comes: a name (the source's), a start and a display.
        EXPECT_EQ(manifest.at("name"), appId);
        EXPECT_EQ(manifest.at("start_url"), "/");
        EXPECT_EQ(manifest.at("display"), "standalone");
        std::set<std::string> maskable;
        for (const auto& icon : manifest.at("icons")) {
            refer("site.webmanifest", icon.at("src"));
            EXPECT_EQ(icon.at("type"), "image/png");
            if (icon.value("purpose", "") == "maskable") maskable.insert(icon.at("src"));
        }
        // Exactly two icons are maskable; the other manifest icons have no purpose or a different
        // one.
        EXPECT_EQ(maskable, (std::set<std::string>{"/icon-maskable-192.png", "/icon-maskable-512.png"}));
        const std::string head = ReadFile(out / "head.html");
        // The report's headSnippet must be the file's text exactly.
        EXPECT_EQ(report.at("headSnippet"), head);
        // The head snippet is a list of sibling elements, so it is wrapped in one root element to
        // parse as XML.
        for (const auto& href : XmlAttributes("<head>" + head + "</head>", "link", "href")) refer("head.html", href);
        // Between them the manifest and the head must reach every file except head.html, and that
        // includes the manifest itself through its link.
        EXPECT_EQ(referenced, Matching(onDisk, [](const std::string& f) { return f != "head.html"; }))
            << "the head and the manifest refer to every picture and to the manifest";
    } else if (key == "pwa-splash") {
        const std::string head = ReadFile(out / "head.html");
        for (const auto& href : XmlAttributes("<head>" + head + "</head>", "link", "href")) refer("head.html", href);
        // The pwa-splash head refers to exactly the pictures in splash/.
        EXPECT_EQ(referenced, images("splash/"));
        // Every screen in portrait and in landscape, each with its media query.
        const auto media = XmlAttributes("<head>" + head + "</head>", "link", "media");
        // 38 media queries are 19 screens times two orientations.
        EXPECT_EQ(media.size(), 38u);
        // Exactly half of them are landscape.
        EXPECT_EQ(std::count_if(media.begin(), media.end(),
                                [](const std::string& m) { return m.find("(orientation: landscape)") != std::string::npos; }),
                  19);
        // One screen size appears in exactly two queries, one per orientation.
        EXPECT_EQ(std::count_if(media.begin(), media.end(),
                                [](const std::string& m) { return m.find("(device-width: 402px) and (device-height: 874px)") != std::string::npos; }),
                  2) << "iPhone 16 Pro";
    } else if (key == "ios") {
        // Relative file names in Contents.json resolve against the appiconset folder.
        const fs::path contents = "AppIcon.appiconset/Contents.json";
        ASSERT_TRUE(companions.count(contents.generic_string()));
        const Json json = Json::parse(ReadFile(out / contents));
        std::map<std::string, std::string> appearances; // file → luminosity
        for (const auto& image : json.at("images")) {
            refer(contents, image.at("filename"));
            EXPECT_EQ(image.at("idiom"), "universal");
            // Only the dark and tinted variants carry an appearance; they are single 1024x1024
            // entries with no scale.
            if (image.contains("appearances")) {
                ASSERT_EQ(image.at("appearances").size(), 1u);
                EXPECT_EQ(image.at("appearances")[0].at("appearance"), "luminosity");
                appearances[image.at("filename")] = image.at("appearances")[0].at("value");
                EXPECT_EQ(image.at("size"), "1024x1024");
                EXPECT_FALSE(image.contains("scale"));
            }
        }
        EXPECT_EQ(referenced, images("AppIcon.appiconset/"));
        // 13 images in all, and every one of them is on disk and referenced.
        EXPECT_EQ(json.at("images").size(), 13u);
        EXPECT_EQ(appearances, (std::map<std::string, std::string>{{"AppIcon-1024-dark.png", "dark"},
                                                                   {"AppIcon-1024-tinted.png", "tinted"}}));
    } else if (key == "android") {
        // Both adaptive-icon files must name the same three layers.
        for (const auto* name : {"ic_launcher.xml", "ic_launcher_round.xml"}) {
            const fs::path xml = fs::path("res/mipmap-anydpi-v26") / name;
            ASSERT_TRUE(companions.count(xml.generic_string())) << xml;
            const std::string text = ReadFile(out / xml);
            // The attribute match ignores prefixes, so a namespace-prefixed drawable attribute
            // counts as "drawable".
            EXPECT_EQ(XmlAttributes(text, "foreground", "drawable"), std::vector<std::string>{"@mipmap/ic_launcher_foreground"});
            EXPECT_EQ(XmlAttributes(text, "background", "drawable"), std::vector<std::string>{"@color/ic_launcher_background"});
            EXPECT_EQ(XmlAttributes(text, "monochrome", "drawable"), std::vector<std::string>{"@mipmap/ic_launcher_monochrome"});
        }
        for (const auto* density : {"mdpi", "hdpi", "xhdpi", "xxhdpi", "xxxhdpi"}) {
            // Each of the five density folders holds a foreground and a monochrome layer.
            EXPECT_TRUE(onDisk.count(std::string("res/mipmap-") + density + "/ic_launcher_foreground.png")) << density;
            EXPECT_TRUE(onDisk.count(std::string("res/mipmap-") + density + "/ic_launcher_monochrome.png")) << density;
        }
        const std::string values = ReadFile(out / "res/values/ic_launcher_background.xml");
        // The colour resource's name must match the @color reference in the adaptive-icon files.
        EXPECT_EQ(XmlAttributes(values, "color", "name"), std::vector<std::string>{"ic_launcher_background"});
    } else if (key == "windows") {
        ASSERT_TRUE(companions.count("browserconfig.xml"));
        // All four tile elements together must refer to exactly the mstile- pictures.
        for (const auto& src : XmlAttributes(ReadFile(out / "browserconfig.xml"), "square70x70logo", "src")) refer("browserconfig.xml", src);
        for (const auto& src : XmlAttributes(ReadFile(out / "browserconfig.xml"), "square150x150logo", "src")) refer("browserconfig.xml", src);
        for (const auto& src : XmlAttributes(ReadFile(out / "browserconfig.xml"), "wide310x150logo", "src")) refer("browserconfig.xml", src);
        for (const auto& src : XmlAttributes(ReadFile(out / "browserconfig.xml"), "square310x310logo", "src")) refer("browserconfig.xml", src);
        EXPECT_EQ(referenced, images("mstile-"));
        // The head links the application icon and browserconfig.xml; package assets are no favicons.
        const std::string head = ReadFile(out / "head.html");
        // One link only, and it must be /app.ico.
        EXPECT_EQ(XmlAttributes("<head>" + head + "</head>", "link", "href"), std::vector<std::string>{"/app.ico"});
        EXPECT_EQ(XmlAttributes("<head>" + head + "</head>", "meta", "name"),
                  (std::vector<std::string>{"application-name", "msapplication-config"}));
    } else if (key == "linux") {
        // The scalable icon's file name is the source stem.
        const std::string scalable = "hicolor/scalable/apps/" + appId + ".svg";
        // The SVG copy is the only companion, and it exists only for the SVG source.
        EXPECT_EQ(companions, svg ? std::set<std::string>{scalable} : std::set<std::string>{});
        if (svg) {
            const std::string copy = ReadFile(out / scalable);
            // A smaller copy with no editor-specific markup shows that it was cleaned and not
            // copied byte for byte.
            EXPECT_LT(copy.size(), ReadFile(source).size()) << "editor metadata stripped";
            EXPECT_EQ(copy.find("sodipodi"), std::string::npos);
            EXPECT_EQ(copy.find("<metadata"), std::string::npos);
        }
    } else if (key == "macos") {
        // macOS writes no companions; the 10 iconset pictures and the .icns file are template
        // outputs.
        EXPECT_TRUE(companions.empty());
        EXPECT_EQ(images("AppIcon.iconset/").size(), 10u);
        EXPECT_TRUE(onDisk.count("AppIcon.icns"));
    }
}

// 7 presets times 3 sources gives 21 runs.
std::vector<PresetRun> AllRuns() {
    std::vector<PresetRun> runs;
    for (const auto* preset : {"web", "pwa-splash", "ios", "android", "macos", "windows", "linux"})
        for (const auto* source : {"icon.svg", "icon-2048.png", "photo-2048.jpg"}) runs.push_back({preset, source});
    return runs;
}

// Label gives each run a readable name in place of a bare index.
INSTANTIATE_TEST_SUITE_P(BenchSources, EveryPreset, testing::ValuesIn(AllRuns()), Label);

// ---- presets and set files in the library --------------------------------------------------------

TEST(PresetGroups, APresetGroupWritesItsCompanionsAndPrintsTheHead) {
    CliSandbox box;
    WriteSvg(box.Path("logo.svg"), 64, 64);
    // A group made from a preset takes the preset's templates and options.
    const RunResult add = box.Run({"group", "add", "Site", "--preset", "web"});
    ASSERT_EQ(add.exitCode, 0) << add.err;
    const RunResult tree = box.Run({"tree", "Site"});
    EXPECT_NE(tree.out.find("favicon.ico"), std::string::npos) << tree.out;
    const Json treeJson = Json::parse(box.Run({"tree", "Site", "--json"}).out);
    // The companions and the SVG copy's name are stored as group options.
    EXPECT_EQ(treeJson.at("options").at("companions"), Json::array({"webmanifest", "htmlHead"})) << treeJson.dump();
    EXPECT_EQ(treeJson.at("options").at("svgCopy"), "favicon.svg");
    const Json groupsJson = Json::parse(box.Run({"groups", "--json"}).out);
    ASSERT_EQ(groupsJson.size(), 1u);
    // `groups --json` and `tree --json` must report the same options.
    EXPECT_EQ(groupsJson[0].at("options"), treeJson.at("options"));
    const RunResult run = box.Run({"generate", "Site", box.Path("logo.svg").string(), box.Path("out").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // A group generates into a subfolder named after the group, unlike a --preset run.
    const fs::path base = box.Path("out") / "Site";
    EXPECT_TRUE(fs::exists(base / "site.webmanifest"));
    EXPECT_TRUE(fs::exists(base / "favicon.svg"));
    const std::string head = ReadFile(base / "head.html");
    // The head text is also printed on standard output after the summary, as well as written to
    // the file.
    EXPECT_NE(run.out.find(head), std::string::npos) << "the head lines are printed after the summary:\n" << run.out;
    EXPECT_NE(head.find(R"(<link rel="manifest" href="/site.webmanifest"/>)"), std::string::npos) << head;
    const Json manifest = Json::parse(ReadFile(base / "site.webmanifest"));
    // In a group run the app name is the group's name, not the source stem.
    EXPECT_EQ(manifest.at("name"), "Site") << "the group's name";
}

TEST(PresetGroups, APresetGroupExportsAsThePresetItself) {
    CliSandbox box;
    ASSERT_EQ(box.Run({"group", "add", "Android", "--preset", "android"}).exitCode, 0);
    // "-o -" writes the exported set to standard output.
    const RunResult exported = box.Run({"group", "export-set", "Android", "-o", "-"});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    // The export must be byte-identical to the preset's resource file, formatting included.
    EXPECT_EQ(exported.out, ReadFile(kPresetFiles / "android.json"));
}

TEST(PresetGroups, SetFileToGroupToSetFileIsIdentical) {
    CliSandbox box;
    // The set mixes folders, per-template options and companions. Its spacing, key order, the bare
    // "&" and the trailing newline must all survive the round trip byte for byte.
    const std::string set = R"({
  "name": "Mixed",
  "description": "Two folders & options",
  "comment": "one line",
  "companions": ["htmlHead"],
  "templates": [
    {"name": "a", "format": "png", "width": 32, "height": 32, "folder": "x/y", "padding": 12.5},
    {"name": "b", "format": "ico", "width": 64, "height": 64, "icoSizes": [16, 64], "icoPngFrom": 64},
    {"name": "c", "format": "jpg", "width": 100, "height": 50, "mode": "crop", "folder": "x", "background": "#FF102030", "interlace": false}
  ]
}
)";
    WriteText(box.Path("in.json"), set);
    ASSERT_EQ(box.Run({"group", "add", "Mixed", "--from-set", box.Path("in.json").string()}).exitCode, 0);
    const RunResult exported = box.Run({"group", "export-set", "Mixed", "-o", box.Path("back.json").string()});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    // Byte equality, not JSON equality: export must reproduce the input file as it was written.
    EXPECT_EQ(ReadFile(box.Path("back.json")), set);
    // The written set generates as the group does.
    WriteSvg(box.Path("logo.svg"), 64, 64);
    // A --set run writes straight into `out`, without a group-named subfolder, so template folders
    // sit directly below it.
    const RunResult run = box.Run({"generate", "--set", box.Path("back.json").string(), box.Path("logo.svg").string(),
                                   box.Path("out").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::exists(box.Path("out") / "x" / "y" / "a.png"));
    EXPECT_TRUE(fs::exists(box.Path("out") / "head.html"));
}

TEST(PresetGroups, AnyGroupCanAskForCompanionFiles) {
    CliSandbox box;
    // "favicons" is not a companion kind, so the whole flag value is refused with a usage error.
    EXPECT_EQ(box.Run({"group", "add", "Odd", "--companions", "htmlHead,favicons"}).exitCode, 2);
    ASSERT_EQ(box.Run({"group", "add", "Mine", "--companions", "htmlHead"}).exitCode, 0);
    ASSERT_EQ(box.Run({"template", "add", "Mine", "favicon-32x32", "--format", "png", "--size", "32x32"}).exitCode, 0);
    WriteSvg(box.Path("logo.svg"), 64, 64);
    const RunResult run = box.Run({"generate", "Mine", box.Path("logo.svg").string(), box.Path("out").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The link's href, type and sizes come from the template's name, format and size; the file
    // ends with a newline.
    EXPECT_EQ(ReadFile(box.Path("out") / "Mine" / "head.html"),
              "<link rel=\"icon\" href=\"/favicon-32x32.png\" type=\"image/png\" sizes=\"32x32\"/>\n");
}

TEST(PresetGroups, ABadSetFileAddsNoGroup) {
    CliSandbox box;
    // A 2x8 template fails the smallest-side rule.
    WriteText(box.Path("bad.json"), R"({"templates": [{"name": "a", "format": "png", "width": 2, "height": 8}]})");
    const RunResult add = box.Run({"group", "add", "Bad", "--from-set", box.Path("bad.json").string()});
    // Exit code 2 refuses the file and names the rule that failed.
    EXPECT_EQ(add.exitCode, 2);
    EXPECT_NE(add.err.find("smallest side"), std::string::npos) << add.err;
    const RunResult groups = box.Run({"groups"});
    // Validation runs before the group is stored, so the refused group must not be listed.
    EXPECT_EQ(groups.out.find("Bad"), std::string::npos) << groups.out;
}

} // namespace
} // namespace xol::clitest
