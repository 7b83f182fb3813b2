// Companion files: their texts from the outputs that were written (JSON read back with nlohmann,
// XML with libxml2's parser), escaping of names, and the job writing them after its last output
// with only what was really written.
#include "fake_engine.h"
#include "test_support.h"

#include "core/text.h"
#include "generation/companion_files.h"
#include "generation/companion_texts.h"
#include "generation/generation_job.h"
#include "generation/xml_text.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace {

using xol::WrittenOutput;

// Output builds a WrittenOutput as if the file were already written. The file name is the name
// plus the extension that xol::ExtensionForImageFormat gives for the format, and width and height
// are both side. For example, Output(u"my icon", kPng, 256, {u"sub dir"}) is a 256×256 "my
// icon.png" inside "sub dir".
WrittenOutput Output(std::u16string name, std::uint8_t format, std::uint16_t side, std::vector<std::u16string> folders = {},
                     double padding = 0) {
    WrittenOutput output;
    output.folders = std::move(folders);
    // name is copied here rather than moved because the next line still reads it to build the file
    // name.
    output.name = name;
    output.fileName = name + u"." + xol::ExtensionForImageFormat(format);
    output.imageFormat = format;
    output.width = output.height = side;
    // Padding is the only option set here. A nonzero value, such as the 10 on icon-maskable-512,
    // is what the manifest test expects to turn into purpose "maskable".
    output.options.padding = padding;
    return output;
}

// These are the format codes passed as imageFormat. The expected addresses in these tests show
// kPng producing ".png" and kIco producing ".ico".
constexpr std::uint8_t kPng = 3, kIco = 7;

// One parsed element, flattened. Attributes live in a std::map keyed by their prefixed name, so
// tests can compare a whole attribute set without depending on the order it was written in.
struct XmlElement {
    std::string name;
    std::map<std::string, std::string> attributes;
    // This is the element's whole text content, including the text of its descendants, as
    // xmlNodeGetContent returns it.
    std::string text;
};

// Every element of the document in document order; empty when it does not parse.
std::vector<XmlElement> ParseXml(const std::string& text) {
    // elements stays empty if the text does not parse, so tests fail on a size check rather than
    // on a null pointer.
    std::vector<XmlElement> elements;
    // The document is owned with xmlFreeDoc as its deleter, so every return frees it.
    // XML_PARSE_NONET keeps the parser off the network, and XML_PARSE_NOERROR silences libxml2's
    // error output, so bad input only yields a null document.
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> document(
        xmlReadMemory(text.data(), static_cast<int>(text.size()), "companion.xml", nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR),
        xmlFreeDoc);
    if (!document) return elements;
    // The generic lambda takes itself as a parameter so it can recurse without std::function. It
    // loops over siblings and descends into each element right after recording it, which gives
    // document order with a parent always ahead of its children.
    const auto walk = [&](xmlNodePtr node, auto& self) -> void {
        for (; node; node = node->next) {
            // Text, comment and other non-element nodes are skipped, but the loop still moves on
            // to their siblings.
            if (node->type != XML_ELEMENT_NODE) continue;
            XmlElement element;
            // A namespaced element is named "prefix:local". Elements without a prefix, including
            // those in a default namespace, keep their bare name.
            element.name = node->ns && node->ns->prefix ? std::string(reinterpret_cast<const char*>(node->ns->prefix)) + ":" : "";
            element.name += reinterpret_cast<const char*>(node->name);
            for (xmlAttrPtr attribute = node->properties; attribute; attribute = attribute->next) {
                // With inLine set to 1, xmlNodeListGetString joins the attribute's child nodes and
                // substitutes entities, so an escaped "&amp;" reads back as "&". That is what lets
                // the escaping test compare against the raw hostile string.
                std::unique_ptr<xmlChar, void (*)(void*)> value(xmlNodeListGetString(document.get(), attribute->children, 1),
                                                                 xmlFree);
                // Attribute names carry their prefix the same way, which is why tests look up
                // "android:drawable".
                std::string name = attribute->ns && attribute->ns->prefix
                                       ? std::string(reinterpret_cast<const char*>(attribute->ns->prefix)) + ":"
                                       : "";
                name += reinterpret_cast<const char*>(attribute->name);
                // A missing value is stored as an empty string.
                element.attributes[name] = value ? reinterpret_cast<const char*>(value.get()) : "";
            }
            // The unique_ptr with xmlFree releases the string that libxml2 allocated.
            std::unique_ptr<xmlChar, void (*)(void*)> content(xmlNodeGetContent(node), xmlFree);
            element.text = content ? reinterpret_cast<const char*>(content.get()) : "";
            elements.push_back(std::move(element));
            // The children are walked after the element is pushed, so for <head> followed by its
            // links, index 0 is <head> and the links follow.
            self(node->children, self);
        }
    };
    // The walk starts at the root element, so nodes before it, such as a DOCTYPE, are never
    // visited.
    walk(xmlDocGetRootElement(document.get()), walk);
    return elements;
}

// The addresses as the files lie (relative to the page), and the app's name.
xol::CompanionContext Relative(std::string appName = "Site") {
    xol::CompanionContext context;
    // With base "./", Address returns paths unchanged, as the later Address check shows
    // ("a%20b/c.png" stays "a%20b/c.png"). That is why the expected srcs in these tests are bare
    // relative names.
    context.options.baseUrl = "./";
    context.appName = std::move(appName);
    return context;
}

// Of the nine outputs, the test expects only four in "icons", in input order: icon-192,
// icon-maskable-512, "my icon" and icon-circle-192. The favicons, the apple-touch-icon, the tile,
// the ICO and the Assets logo are all expected to stay out.
TEST(CompanionTexts, ManifestListsLargeSquareIconsAndMarksSafeZones) {
    WrittenOutput circle = Output(u"icon-circle-192", kPng, 192);
    // A circular safe zone is set in place of padding. The last assertion expects this to count as
    // maskable too.
    circle.options.safeZone = xol::kMaskableSafeZone;
    const std::vector<WrittenOutput> outputs{
        Output(u"favicon-32x32", kPng, 32), Output(u"icon-192", kPng, 192), Output(u"icon-maskable-512", kPng, 512, {}, 10),
        Output(u"apple-touch-icon", kPng, 180), Output(u"mstile-150x150", kPng, 270), Output(u"favicon", kIco, 48),
        Output(u"my icon", kPng, 256, {u"sub dir"}), circle, Output(u"Square150x150Logo.scale-200", kPng, 300, {u"Assets"})};
    const auto text = xol::WebManifestText(outputs, Relative());
    ASSERT_TRUE(text);
    const auto manifest = nlohmann::json::parse(text->text);
    const auto& icons = manifest.at("icons");
    ASSERT_EQ(icons.size(), 4u);
    // The first icon is compared as a whole object, so a plain icon must carry no "purpose" key at
    // all.
    EXPECT_EQ(icons[0], nlohmann::json({{"src", "icon-192.png"}, {"sizes", "192x192"}, {"type", "image/png"}}));
    EXPECT_EQ(icons[1].at("purpose"), "maskable");
    // Spaces are percent-encoded in both the folder part and the file part of src.
    EXPECT_EQ(icons[2].at("src"), "sub%20dir/my%20icon.png");
    EXPECT_EQ(icons[3].at("purpose"), "maskable") << "a circular safe zone is one too";
    // A list with no manifest icon gives an empty optional, not a manifest with an empty icons
    // array.
    EXPECT_FALSE(xol::WebManifestText({Output(u"favicon-32x32", kPng, 32)}, Relative()));
}

TEST(CompanionTexts, ManifestCarriesTheAppAndItsAddressesUnderTheBase) {
    xol::CompanionContext context;
    context.appName = "Demo App";
    context.options.shortName = "Demo";
    // Quotes, an ampersand and angle brackets must survive JSON escaping and parse back unchanged.
    context.options.appDescription = "Shows \"quotes\" & <tags>";
    context.options.themeColor = "#336699";
    context.options.backgroundColor = "#FFFFFF";
    context.options.display = xol::Display::MinimalUi;
    // This base prefixes the icon srcs, giving "/app/icons/icon-192.png", while start_url is still
    // expected to be "/".
    context.options.baseUrl = "/app/";
    const auto text = xol::WebManifestText({Output(u"icon-192", kPng, 192, {u"icons"})}, context);
    ASSERT_TRUE(text);
    // ordered_json keeps keys in the order they appear in the text, so the key list below checks
    // the order the writer emits rather than a sorted one.
    const auto manifest = nlohmann::ordered_json::parse(text->text);
    std::vector<std::string> keys;
    for (const auto& [key, value] : manifest.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "short_name", "description", "start_url", "display", "theme_color",
                                              "background_color", "icons"}));
    EXPECT_EQ(manifest.at("name"), "Demo App");
    EXPECT_EQ(manifest.at("description"), "Shows \"quotes\" & <tags>");
    EXPECT_EQ(manifest.at("start_url"), "/");
    EXPECT_EQ(manifest.at("display"), "minimal-ui");
    EXPECT_EQ(manifest.at("icons")[0].at("src"), "/app/icons/icon-192.png");

    // Without anything of its own the app is still installable: a name, a start and a display.
    const auto plain = xol::WebManifestText({Output(u"icon-192", kPng, 192)}, Relative("logo"));
    const auto least = nlohmann::json::parse(plain->text);
    EXPECT_EQ(least.at("name"), "logo");
    EXPECT_EQ(least.at("start_url"), "/");
    // When options leave display unset, "standalone" is expected. An unset short name leaves the
    // key out rather than writing it empty.
    EXPECT_EQ(least.at("display"), "standalone");
    EXPECT_FALSE(least.contains("short_name"));
    EXPECT_EQ(least.at("icons")[0].at("src"), "icon-192.png");
}

TEST(CompanionTexts, AManifestAlreadyThereKeepsTheKeysTheProgramDoesNotWrite) {
    const std::vector<WrittenOutput> outputs{Output(u"icon-192", kPng, 192)};
    // This existing text has "name", which the program overwrites, and "icons", which it replaces.
    // It also has "lang", "shortcuts" and "description", which it should keep.
    const std::string before = R"({"name": "Old", "lang": "fr", "icons": [], "shortcuts": [{"name": "New", "url": "/new"}],
                                   "description": "By hand"})";
    const auto merged = xol::WebManifestText(outputs, Relative("Demo"), before);
    ASSERT_TRUE(merged);
    const auto manifest = nlohmann::json::parse(merged->text);
    EXPECT_EQ(manifest.at("name"), "Demo");
    EXPECT_EQ(manifest.at("lang"), "fr");
    EXPECT_EQ(manifest.at("shortcuts")[0].at("url"), "/new");
    EXPECT_EQ(manifest.at("description"), "By hand") << "kept while the program writes none";
    EXPECT_EQ(manifest.at("icons").size(), 1u);
    // kept lists the preserved keys in the order they appear in the old text.
    EXPECT_EQ(merged->kept, (std::vector<std::string>{"lang", "shortcuts", "description"}));
    // replaced stays false because the old text was a usable JSON object.
    EXPECT_FALSE(merged->replaced);
    // There are three unusable inputs: text that is not JSON, a JSON array instead of an object,
    // and 40 unclosed brackets. Each one must yield a fresh manifest marked replaced with nothing
    // kept.
    for (const std::string& broken : std::vector<std::string>{"not json", "[1, 2]", std::string(40, '[')}) {
        const auto anew = xol::WebManifestText(outputs, Relative(), broken);
        ASSERT_TRUE(anew);
        EXPECT_TRUE(anew->replaced) << broken;
        EXPECT_TRUE(anew->kept.empty());
    }
}

TEST(CompanionTexts, HeadSnippetLinksEveryRoleOnceAndParses) {
    WrittenOutput ico = Output(u"favicon", kIco, 48);
    // The ICO carries three frames. The expected sizes attribute lists all of them only when no
    // SVG icon is linked.
    ico.options.icoSizes = {16, 32, 48};
    const std::vector<WrittenOutput> outputs{ico,
                                             Output(u"favicon-16x16", kPng, 16),
                                             Output(u"apple-touch-icon", kPng, 180),
                                             Output(u"icon-512", kPng, 512),
                                             Output(u"apple-splash-1290x2796@3x", kPng, 0, {u"splash"})};
    // The splash entry starts with side 0 and is given its real 1290×2796 size only in this copy.
    // The expected media query matches 1290 / 3 = 430 and 2796 / 3 = 932 at a pixel ratio of 3, in
    // portrait because the height is the larger side.
    std::vector<WrittenOutput> withSplash = outputs;
    withSplash.back().width = 1290;
    withSplash.back().height = 2796;
    const std::string head =
        xol::HeadSnippetText(withSplash, {"favicon.svg", "site.webmanifest", "browserconfig.xml"}, Relative("Demo"));
    // Each line is an element of its own; together they parse as the children of one element.
    const auto elements = ParseXml("<head>\n" + head + "</head>");
    // There are ten elements: the wrapping <head> at index 0, then nine lines. In order they are
    // ICO, SVG, 16px PNG, apple-touch-icon, splash, capable meta, manifest, application-name and
    // browser config.
    ASSERT_EQ(elements.size(), 10u) << head;
    // Beside the SVG icon the ICO names one size, so browsers that read SVG prefer the SVG.
    EXPECT_EQ(elements[1].attributes, (std::map<std::string, std::string>{{"rel", "icon"}, {"href", "favicon.ico"}, {"sizes", "32x32"}}));
    EXPECT_EQ(elements[2].attributes.at("type"), "image/svg+xml");
    EXPECT_EQ(elements[3].attributes.at("href"), "favicon-16x16.png");
    EXPECT_EQ(elements[4].attributes.at("rel"), "apple-touch-icon");
    EXPECT_EQ(elements[5].attributes.at("media"),
              "(device-width: 430px) and (device-height: 932px) and (-webkit-device-pixel-ratio: 3) and (orientation: portrait)");
    EXPECT_EQ(elements[5].attributes.at("href"), "splash/apple-splash-1290x2796@3x.png");
    EXPECT_EQ(elements[6].attributes.at("name"), "apple-mobile-web-app-capable");
    EXPECT_EQ(elements[7].attributes.at("href"), "site.webmanifest");
    EXPECT_EQ(elements[8].attributes, (std::map<std::string, std::string>{{"name", "application-name"}, {"content", "Demo"}}));
    EXPECT_EQ(elements[9].attributes.at("content"), "browserconfig.xml");
    EXPECT_EQ(head.find("icon-512"), std::string::npos) << "manifest icons stay out of the head";

    // Without an SVG icon the ICO names every frame.
    const auto alone = ParseXml("<head>" + xol::HeadSnippetText({ico}, {}, Relative()) + "</head>");
    ASSERT_EQ(alone.size(), 2u);
    // With no SVG beside it, every frame of the ICO is listed, separated by spaces.
    EXPECT_EQ(alone[1].attributes.at("sizes"), "16x16 32x32 48x48");
}

TEST(CompanionTexts, HeadSnippetAddressesStartWithTheBaseAndNameTheColours) {
    xol::CompanionContext context;
    context.appName = "Demo App";
    context.options.themeColor = "#336699";
    // With an absolute base that includes a scheme, each address is the base followed by the
    // relative path.
    context.options.baseUrl = "https://cdn.example.com/assets/";
    const std::vector<WrittenOutput> outputs{Output(u"app", kIco, 48), Output(u"StoreLogo.scale-100", kPng, 50, {u"Assets"})};
    // An empty first name means there is no SVG copy and no SVG link. That leaves seven elements:
    // head, ICO, manifest, application-name, theme-color, TileColor and config.
    const std::string head = xol::HeadSnippetText(outputs, {"", "site.webmanifest", "browserconfig.xml"}, context);
    const auto elements = ParseXml("<head>" + head + "</head>");
    ASSERT_EQ(elements.size(), 7u) << head;
    EXPECT_EQ(elements[1].attributes.at("href"), "https://cdn.example.com/assets/app.ico");
    EXPECT_EQ(elements[2].attributes.at("href"), "https://cdn.example.com/assets/site.webmanifest");
    EXPECT_EQ(elements[3].attributes.at("content"), "Demo App");
    EXPECT_EQ(elements[4].attributes, (std::map<std::string, std::string>{{"name", "theme-color"}, {"content", "#336699"}}));
    EXPECT_EQ(elements[5].attributes, (std::map<std::string, std::string>{{"name", "msapplication-TileColor"}, {"content", "#336699"}}));
    EXPECT_EQ(elements[6].attributes.at("content"), "https://cdn.example.com/assets/browserconfig.xml");
    EXPECT_EQ(head.find("StoreLogo"), std::string::npos) << "Windows package assets are no favicons";

    context.options.baseUrl = "/";
    // A base of "/" only prefixes the slash and leaves the already-encoded path as it is.
    EXPECT_EQ(xol::Address(context, "a%20b/c.png"), "/a%20b/c.png");
    context.options.baseUrl = "./";
    EXPECT_EQ(xol::Address(context, "a%20b/c.png"), "a%20b/c.png");
}

TEST(CompanionTexts, NamesAreEscaped) {
    // The string holds all five characters that are special in XML markup, so each escape is
    // exercised at once.
    const std::string hostile = "a&b\"c<d>'e";
    const std::string line = xol::XmlEmptyElement("link", {{"href", hostile}});
    // If "a&b" is missing from the raw line, the ampersand was escaped; the parse below must then
    // restore the original exactly.
    EXPECT_EQ(line.find("a&b"), std::string::npos) << line;
    const auto parsed = ParseXml(line);
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed[0].attributes.at("href"), hostile);

    // The adaptive icon is expected to have a root and two children, the background and then the
    // foreground. Both references carry the hostile text.
    const auto adaptive = xol::AdaptiveIconText("@color/" + hostile, "@mipmap/" + hostile);
    ASSERT_TRUE(adaptive);
    const auto elements = ParseXml(*adaptive);
    ASSERT_EQ(elements.size(), 3u) << *adaptive;
    EXPECT_EQ(elements[0].name, "adaptive-icon");
    EXPECT_EQ(elements[1].attributes.at("android:drawable"), "@color/" + hostile);
    EXPECT_EQ(elements[2].attributes.at("android:drawable"), "@mipmap/" + hostile);

    // The colour resource is expected as a root plus one element. Its name attribute is the
    // hostile text and its text is the colour.
    const auto colour = xol::ColourResourceText(hostile, "#FFFFFF");
    ASSERT_TRUE(colour);
    const auto values = ParseXml(*colour);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[1].attributes.at("name"), hostile);
    EXPECT_EQ(values[1].text, "#FFFFFF");

    // A URL names every part percent-encoded.
    EXPECT_EQ(xol::RelativeUrl("a b/c&d\"e.png"), "a%20b/c%26d%22e.png");
}

TEST(CompanionTexts, ContentsJsonGivesPointsAndScales) {
    // The ICO named "readme" is expected to be left out, leaving three images. Sizes are in
    // points: 167 px at 2x is 83.5, and 60 px at 3x is 20.
    const auto text = xol::IosContentsText({Output(u"AppIcon-1024", kPng, 1024), Output(u"AppIcon-83.5@2x", kPng, 167),
                                            Output(u"AppIcon-20@3x", kPng, 60), Output(u"readme", kIco, 48)});
    ASSERT_TRUE(text);
    const auto contents = nlohmann::json::parse(*text);
    const auto& images = contents.at("images");
    ASSERT_EQ(images.size(), 3u);
    // The 1024 icon is compared whole: it has idiom "universal", platform "ios" and no "scale"
    // key.
    EXPECT_EQ(images[0], nlohmann::json({{"filename", "AppIcon-1024.png"}, {"idiom", "universal"}, {"platform", "ios"}, {"size", "1024x1024"}}));
    EXPECT_EQ(images[1].at("size"), "83.5x83.5");
    EXPECT_EQ(images[1].at("scale"), "2x");
    EXPECT_EQ(images[2].at("size"), "20x20");
    EXPECT_EQ(images[2].at("scale"), "3x");
    EXPECT_EQ(contents.at("info").at("version"), 1);
}

// The slot a template takes makes its place: the appearances of the 1024 icon, the themed-icon
// layer, the dark favicons.
TEST(CompanionTexts, DarkTintedAndMonochromeVersionsAreDeclaredAsSuch) {
    // These two differ from the plain 1024 icon only in their name and their source slot. The slot
    // alone decides which appearance each one gets.
    auto dark = Output(u"AppIcon-1024-dark", kPng, 1024), tinted = Output(u"AppIcon-1024-tinted", kPng, 1024);
    dark.options.source = xol::SourceSlot::Dark;
    tinted.options.source = xol::SourceSlot::Tinted;
    const auto contents = nlohmann::json::parse(*xol::IosContentsText({Output(u"AppIcon-1024", kPng, 1024), dark, tinted}));
    const auto& images = contents.at("images");
    ASSERT_EQ(images.size(), 3u);
    // The plain icon gets no "appearances" key at all, rather than an empty one.
    EXPECT_FALSE(images[0].contains("appearances"));
    EXPECT_EQ(images[1].at("appearances"), nlohmann::json::parse(R"([{"appearance": "luminosity", "value": "dark"}])"));
    EXPECT_EQ(images[2].at("appearances"), nlohmann::json::parse(R"([{"appearance": "luminosity", "value": "tinted"}])"));
    EXPECT_EQ(images[2].at("filename"), "AppIcon-1024-tinted.png");

    // The optional third argument adds a fourth "monochrome" element, and leaving it out keeps
    // three.
    const auto adaptive = ParseXml(*xol::AdaptiveIconText("@color/b", "@mipmap/f", "@mipmap/m"));
    ASSERT_EQ(adaptive.size(), 4u);
    EXPECT_EQ(adaptive[3].name, "monochrome");
    EXPECT_EQ(adaptive[3].attributes.at("android:drawable"), "@mipmap/m");
    EXPECT_EQ(ParseXml(*xol::AdaptiveIconText("@color/b", "@mipmap/f")).size(), 3u);

    // The dark favicon is listed first, but it is expected after the plain one. The plain one has
    // no media attribute, and the dark one carries the prefers-color-scheme query.
    auto darkFavicon = Output(u"favicon-dark-32x32", kPng, 32);
    darkFavicon.options.source = xol::SourceSlot::Dark;
    const auto head = ParseXml("<head>" + xol::HeadSnippetText({darkFavicon, Output(u"favicon-32x32", kPng, 32)}, {}, Relative()) + "</head>");
    ASSERT_EQ(head.size(), 3u);
    EXPECT_EQ(head[1].attributes.at("href"), "favicon-32x32.png");
    EXPECT_EQ(head[1].attributes.count("media"), 0u);
    EXPECT_EQ(head[2].attributes.at("href"), "favicon-dark-32x32.png");
    EXPECT_EQ(head[2].attributes.at("media"), "(prefers-color-scheme: dark)");
}

// The 310 tile comes before the 70 tile in the input but must come after it in the output. "other"
// is not a tile and is left out.
TEST(CompanionTexts, BrowserConfigNamesTheTilesInSchemaOrder) {
    const auto text = xol::BrowserConfigText({Output(u"mstile-310x310", kPng, 558), Output(u"mstile-70x70", kPng, 128),
                                              Output(u"other", kPng, 128)},
                                             Relative());
    ASSERT_TRUE(text);
    const auto elements = ParseXml(*text);
    // There are five elements: browserconfig, two wrapper elements, then the two logos in schema
    // order.
    ASSERT_EQ(elements.size(), 5u) << *text;
    EXPECT_EQ(elements[0].name, "browserconfig");
    EXPECT_EQ(elements[3].name, "square70x70logo");
    EXPECT_EQ(elements[3].attributes.at("src"), "mstile-70x70.png");
    EXPECT_EQ(elements[4].name, "square310x310logo");
    // Without any tile output there is no config text at all.
    EXPECT_FALSE(xol::BrowserConfigText({Output(u"other", kPng, 128)}, Relative()));

    // The theme colour is the tile's colour, after the logos; addresses start with the base.
    xol::CompanionContext context;
    context.options.themeColor = "#336699";
    context.options.baseUrl = "/app/";
    // A single logo plus TileColor gives five elements again, with the colour placed after the
    // logos.
    const auto coloured = ParseXml(*xol::BrowserConfigText({Output(u"mstile-70x70", kPng, 128)}, context));
    ASSERT_EQ(coloured.size(), 5u);
    EXPECT_EQ(coloured[3].attributes.at("src"), "/app/mstile-70x70.png");
    EXPECT_EQ(coloured[4].name, "TileColor");
    EXPECT_EQ(coloured[4].text, "#336699");
}

// ---- the job -----------------------------------------------------------------------------------

class CompanionJobTest : public ::testing::Test {
protected:
    // FakeEngine is reached only through static calls, so its state is reset before each test to
    // keep it from carrying over. An 8×8 source image is written for every test.
    void SetUp() override {
        gentest::FakeEngine::Reset();
        gentest::WritePng(folder.path() / "source.png", 8, 8, 0x00FF00FF);
    }

    // Run puts the items in an ItemListSource named "Site", so outputs land under out/Site. It
    // blocks in RunAndWait until the summary is ready.
    xol::GenerationSummary Run(std::vector<xol::GenerationItem> items, xol::GroupOptions options) {
        xol::GenerationBindings bindings;
        bindings.templates = std::make_shared<xol::ItemListSource>(std::move(items), u"Site", std::move(options));
        bindings.sourcePath = [this] { return folder.wide() + u"/source.png"; };
        // Every output goes through gentest::FakeEngine::Call instead of a real engine.
        bindings.engine = &gentest::FakeEngine::Call;
        xol::GenerationJob job(jobs, std::move(bindings));
        return job.RunAndWait(folder.wide() + u"/out");
    }

    // Item builds a square PNG item, optionally inside folders.
    static xol::GenerationItem Item(std::u16string name, std::uint16_t side, std::vector<std::u16string> folders = {}) {
        xol::GenerationItem item;
        item.folders = std::move(folders);
        item.name = std::move(name);
        item.imageFormat = kPng;
        item.width = item.height = side;
        return item;
    }

    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    gentest::TempFolder folder;
    // The two workers let outputs run side by side. jobs runs its steps with an empty second
    // argument.
    xol::WorkerPool pool{2};
    xol::JobRunner jobs{pool, {}};
};

TEST_F(CompanionJobTest, AFailedOutputIsNeverReferenced) {
    xol::GroupOptions options;
    options.companions = {xol::Companion::WebManifest, xol::Companion::HtmlHead};
    // The stand-in engine fails every output whose path says "unwritable".
    const auto summary = Run({Item(u"icon-192", 192), Item(u"icon-unwritable-512", 512), Item(u"favicon-32x32", 32)}, options);
    // The outcome stays Finished even though one output failed, while the count shows two
    // successes.
    ASSERT_EQ(summary.outcome, xol::GenerationOutcome::Finished);
    EXPECT_EQ(summary.succeeded, 2);
    const auto base = folder.path() / "out" / "Site";
    const auto manifest = nlohmann::json::parse(Read(base / "site.webmanifest"));
    ASSERT_EQ(manifest.at("icons").size(), 1u);
    // Options leave the base unset here, and the expected src shows it falling back to "/".
    EXPECT_EQ(manifest.at("icons")[0].at("src"), "/icon-192.png") << "under the default base address";
    const std::string head = Read(base / "head.html");
    // The file on disk and the snippet in the summary must be identical.
    EXPECT_EQ(head, summary.headSnippet);
    EXPECT_EQ(head.find("unwritable"), std::string::npos);
    EXPECT_NE(head.find("favicon-32x32.png"), std::string::npos);
    EXPECT_NE(head.find("site.webmanifest"), std::string::npos);
    // Both requested companions are written, and neither is listed as failed.
    EXPECT_EQ(summary.companionFiles.size(), 2u);
    EXPECT_TRUE(summary.companionsFailed.empty());
}

TEST_F(CompanionJobTest, NothingIsWrittenWithoutOptionsOrWithoutOutputs) {
    // With default options no companion is requested, so none is written even though the output
    // succeeded.
    auto plain = Run({Item(u"icon-192", 192)}, {});
    EXPECT_TRUE(plain.companionFiles.empty());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "out" / "Site" / "head.html"));

    xol::GroupOptions options;
    options.companions = {xol::Companion::WebManifest, xol::Companion::HtmlHead};
    // Companions are requested, but every output fails, so nothing is written for them.
    const auto failed = Run({Item(u"unwritable", 192)}, options);
    EXPECT_EQ(failed.succeeded, 0);
    EXPECT_TRUE(failed.companionFiles.empty());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "out" / "Site" / "site.webmanifest"));
}

TEST_F(CompanionJobTest, AdaptiveIconSitsBesideTheMipmapFolders) {
    xol::GroupOptions options;
    options.companions = {xol::Companion::AndroidAdaptive};
    options.adaptiveBackground = "#123456";
    // All three items share res/mipmap-mdpi, and the XML files are expected in the sibling folder
    // res/mipmap-anydpi-v26. ic_launcher and ic_launcher_round each get one, and both point at the
    // foreground mipmap and the ic_launcher_background colour.
    const auto summary = Run({Item(u"ic_launcher", 48, {u"res", u"mipmap-mdpi"}),
                              Item(u"ic_launcher_round", 48, {u"res", u"mipmap-mdpi"}),
                              Item(u"ic_launcher_foreground", 108, {u"res", u"mipmap-mdpi"})},
                             options);
    ASSERT_EQ(summary.succeeded, 3);
    const auto res = folder.path() / "out" / "Site" / "res";
    const auto adaptive = ParseXml(Read(res / "mipmap-anydpi-v26" / "ic_launcher.xml"));
    ASSERT_EQ(adaptive.size(), 3u);
    EXPECT_EQ(adaptive[1].attributes.at("android:drawable"), "@color/ic_launcher_background");
    EXPECT_EQ(adaptive[2].attributes.at("android:drawable"), "@mipmap/ic_launcher_foreground");
    EXPECT_TRUE(std::filesystem::exists(res / "mipmap-anydpi-v26" / "ic_launcher_round.xml"));
    const auto colour = ParseXml(Read(res / "values" / "ic_launcher_background.xml"));
    ASSERT_EQ(colour.size(), 2u);
    // The colour resource carries adaptiveBackground exactly as given.
    EXPECT_EQ(colour[1].text, "#123456");
}

} // namespace

namespace {
// A file's bytes.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

// A disk that fills up while the companion files are written: each one that fails keeps the
// good file of the last run under its name, leaves no hidden file, and says why in words.
TEST(CompanionWrites, AFullDiskKeepsTheLastFilesAndSaysSoInWords) {
    gentest::TempFolder folder;
    const std::filesystem::path out = folder.path() / "out";
    std::filesystem::create_directories(out);
    // Each old file holds a recognisable text, so the test can tell afterwards that it was left
    // untouched.
    for (const char* name : {"head.html", "site.webmanifest"}) std::ofstream(out / name) << "the last run's " << name;
    xol::CompanionRequest request;
    request.outputFolder = out;
    // The base folder is the output folder itself, so both companions are expected directly in
    // out.
    request.baseFolder = out;
    request.options.companions = {xol::Companion::WebManifest, xol::Companion::HtmlHead};
    xol::WrittenOutput written;
    written.fileName = u"icon-192.png";
    written.name = u"icon-192";
    written.imageFormat = kPng;
    written.width = written.height = 192;
    request.written.push_back(written);
    // written is pushed by copy, so the second entry reuses the first entry's format and changes
    // only its name and size.
    written.fileName = u"favicon-32x32.png";
    written.name = u"favicon-32x32";
    written.width = written.height = 32;
    request.written.push_back(written);
    // The counter sits behind a shared_ptr so every copy of the lambda shares one budget. The
    // first write call gets at most 10 bytes, and every later call across both files fails with
    // ENOSPC, so neither file can be completed.
    auto room = std::make_shared<std::size_t>(10); // a few bytes, then nothing
    request.write = [room](int fd, const char* data, std::size_t size) -> ssize_t {
        if (*room == 0) {
            errno = ENOSPC;
            return -1;
        }
        // A request larger than the remaining room returns a short count, so the writer sees a
        // partial write before the failure.
        const std::size_t take = std::min(size, *room);
        *room -= take;
        return ::write(fd, data, take);
    };
    const xol::CompanionResult result = xol::WriteCompanionFiles(request);
    EXPECT_TRUE(result.files.empty());
    ASSERT_EQ(result.failed.size(), 2u);
    for (const auto& failure : result.failed) {
        const std::string text = xol::ToUtf8(failure);
        // Each message must name a path under out and end with the ENOSPC reason in plain words.
        EXPECT_NE(text.find(out.string()), std::string::npos) << text;
        EXPECT_TRUE(text.ends_with(": the disk is full")) << text;
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(out)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // The folder holds exactly the two old names and their old contents, so no partial file is
    // left beside them.
    EXPECT_EQ(names, (std::vector<std::string>{"head.html", "site.webmanifest"}));
    EXPECT_EQ(ReadAll(out / "head.html"), "the last run's head.html");
    EXPECT_EQ(ReadAll(out / "site.webmanifest"), "the last run's site.webmanifest");
}
