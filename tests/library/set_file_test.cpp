// Set files, group options and the built-in presets: a set file and a group are one thing in two
// forms, so set file → group → set file gives the same text, and every preset reads back as the
// resource it was compiled from.
#include "library/editor_rules.h"
#include "library/group_options.h"
#include "library/icon_set.h"
#include "library/library_model.h"
#include "library/library_queries.h"
#include "library/presets.h"
#include "library/set_group.h"
#include "core/text.h"

#include "library_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <set>
#include <string>

namespace xol::test {
namespace {

// The set file in its canonical object form: two-space indent, one template per line, and a
// closing newline. Several tests compare WriteIconSet output with this text byte for byte, so any
// change to spacing, key order or line layout has to match what the writer emits. It includes
// characters that need escaping (&, <, quotes, a URL query) and six templates, each with different
// optional keys.
constexpr const char* kCanonicalSet = R"({
  "name": "Shop & Co",
  "description": "Icons <for> the \"shop\"",
  "comment": [
    "first line",
    "second line: https://example.org/a?b=c&d"
  ],
  "companions": ["webmanifest", "htmlHead", "browserconfig"],
  "svgCopy": "img/favicon.svg",
  "adaptiveBackground": "#102030",
  "smallThreshold": 24,
  "complete": false,
  "appName": "Shop & Co \"online\"",
  "shortName": "Shop",
  "appDescription": "Buy <things>",
  "themeColor": "#336699",
  "backgroundColor": "#FFFFFF",
  "startUrl": "/shop/?source=app",
  "display": "minimal-ui",
  "baseUrl": "/static/",
  "appId": "org.example.Shop",
  "templates": [
    {"name": "favicon", "format": "ico", "width": 48, "height": 48, "icoSizes": [16, 32, 48], "source": "small"},
    {"name": "touch", "format": "png", "width": 180, "height": 120, "fit": "none", "mode": "crop", "folder": "a/b", "background": "#FFFFFF", "opaque": true},
    {"name": "mask", "format": "png", "width": 192, "height": 192, "folder": "a", "padding": 16.7, "resample": "mitchell", "interlace": false, "upscale": "warn"},
    {"name": "top", "format": "webp", "width": 64, "height": 64, "smallThreshold": 64, "alpha": "forbid", "maxBytes": 204800},
    {"name": "round", "format": "png", "width": 96, "height": 96, "background": "#FFFFFF", "safeZone": "maskable", "mask": "circle"},
    {"name": "{appId}", "format": "png", "width": 108, "height": 108, "folder": "fg", "safeZone": 0.25, "keepAlpha": true}
  ]
}
)";

// ---- group options ---------------------------------------------------------------------------

TEST(GroupOptions, EveryValueRoundTripsAndDefaultsStayEmpty) {
    // Read from empty bytes and given default options, the writer returns an empty string: default
    // values produce no stored text.
    EXPECT_EQ(WriteGroupOptions(ReadGroupOptions(""), GroupOptions{}), "");
    GroupOptions options;
    // Every field is set away from its default, so the round trip below covers each value and not
    // only those the writer would skip.
    options.companions = {Companion::WebManifest, Companion::BrowserConfig};
    options.svgCopy = "icons/app.svg";
    options.adaptiveBackground = "#A0B0C0";
    options.comment = "from\nsomewhere";
    options.smallThreshold = 48;
    options.complete = false;
    options.appName = "Demo App";
    options.shortName = "Demo";
    options.appDescription = "What it does";
    options.themeColor = "#336699";
    options.backgroundColor = "#000000";
    options.startUrl = "/app/?from=home";
    options.display = xol::Display::Fullscreen;
    options.baseUrl = "https://cdn.example.com/icons/";
    options.appId = "org.example.Demo";
    // WriteGroupOptions takes the earlier read state and the new values; here the earlier state is
    // whatever reading nothing gives.
    const std::string bytes = WriteGroupOptions(ReadGroupOptions(""), options);
    const auto back = ReadGroupOptions(bytes);
    EXPECT_FALSE(back.foreign);
    EXPECT_TRUE(back.unusable.empty());
    // This relies on GroupOptions equality covering every field set above.
    EXPECT_EQ(back.values, options);
    EXPECT_TRUE(back.values.Has(Companion::BrowserConfig));
    EXPECT_FALSE(back.values.Has(Companion::HtmlHead));
}

TEST(GroupOptions, UnknownKeysAndForeignBytesAreKept) {
    // "theirs" is a key the reader does not know. svgCopy is readable JSON but names a path
    // outside the output folder, so it goes to `unusable` and not into the values.
    const auto stored = ReadGroupOptions(R"({"theirs":[1,2],"companions":["htmlHead"],"svgCopy":"../x.svg"})");
    EXPECT_FALSE(stored.foreign);
    EXPECT_EQ(stored.values.companions, std::vector<Companion>{Companion::HtmlHead});
    EXPECT_EQ(stored.unusable, std::vector<std::string>{"svgCopy"}); // a path leaving the output folder
    GroupOptions changed = stored.values;
    changed.companions.push_back(Companion::IosContents);
    // The write is given `stored`, which carries the kept text, so the unknown key and the refused
    // value must reappear. Companions keep the order they were pushed in: HtmlHead, then
    // IosContents.
    const auto written = ReadGroupOptions(WriteGroupOptions(stored, changed));
    EXPECT_EQ(written.values.companions, (std::vector<Companion>{Companion::HtmlHead, Companion::IosContents}));
    EXPECT_NE(written.kept.find("theirs"), std::string::npos);
    EXPECT_NE(written.kept.find("../x.svg"), std::string::npos);

    // Ten bytes with control characters that do not form JSON. The length is given explicitly so
    // all ten bytes are used.
    const std::string foreign("\x01\x02not json", 10);
    const auto other = ReadGroupOptions(foreign);
    EXPECT_TRUE(other.foreign);
    // Bytes marked foreign are written back exactly as read, not replaced by JSON.
    EXPECT_EQ(WriteGroupOptions(other, other.values), foreign);
}

// One table row: the option key, the text as typed, whether SetGroupOption accepts it, and the
// canonical text GroupOptionText gives back. Refused rows leave readBack empty, and it is not
// checked for them.
struct OptionCase {
    std::string key, text;
    bool accepted;
    std::string readBack; // GroupOptionText after an accepted value
};

class GroupOptionValues : public testing::TestWithParam<OptionCase> {};

TEST_P(GroupOptionValues, AreCheckedAsTyped) {
    const auto& c = GetParam();
    GroupOptions options;
    const auto error = SetGroupOption(options, c.key, c.text);
    // SetGroupOption returns an optional error. No value means accepted, and on a mismatch the
    // error text is printed.
    EXPECT_EQ(!error.has_value(), c.accepted) << (error ? error->text : "accepted");
    if (c.accepted) {
        EXPECT_EQ(GroupOptionText(options, c.key), c.readBack);
    }
}

// Read-back shows normalising. "htmlHead, webmanifest" becomes "webmanifest,htmlHead" (canonical
// order, spaces dropped), "IOSCONTENTS" is matched without regard to case, and "none" empties the
// list. "default" gives smallThreshold "32", and colours are upper-cased. baseUrl "/app" gains a
// slash, "." becomes "./" and "none" becomes "/". Refused: eight-digit colours with alpha,
// three-digit colours, relative or scheme-relative base URLs, a 201-character appName, and the key
// "background", which is not a group option.
INSTANTIATE_TEST_SUITE_P(
    Table, GroupOptionValues,
    testing::Values(OptionCase{"companions", "htmlHead, webmanifest", true, "webmanifest,htmlHead"},
                    OptionCase{"companions", "IOSCONTENTS", true, "iosContents"},
                    OptionCase{"companions", "none", true, ""},
                    OptionCase{"companions", "webmanifest,favicon", false, ""},
                    OptionCase{"svgCopy", "hicolor/scalable/apps/app.svg", true, "hicolor/scalable/apps/app.svg"},
                    OptionCase{"svgCopy", "../app.svg", false, ""},
                    OptionCase{"svgCopy", "/etc/app.svg", false, ""},
                    OptionCase{"svgCopy", "app.png", false, ""},
                    OptionCase{"adaptiveBackground", "#a0b0c0", true, "#A0B0C0"},
                    OptionCase{"adaptiveBackground", "#80A0B0C0", false, ""},
                    OptionCase{"comment", "any text", true, "any text"},
                    OptionCase{"smallThreshold", "16", true, "16"},
                    OptionCase{"smallThreshold", "default", true, "32"},
                    OptionCase{"smallThreshold", "5000", false, ""},
                    OptionCase{"smallThreshold", "small", false, ""},
                    OptionCase{"complete", "false", true, "false"},
                    OptionCase{"complete", "TRUE", true, "true"},
                    OptionCase{"complete", "mostly", false, ""},
                    OptionCase{"background", "#FFFFFF", false, ""},
                    OptionCase{"appName", "  Demo App  ", true, "Demo App"},
                    OptionCase{"appName", "two\nlines", false, ""},
                    OptionCase{"appName", std::string(201, 'x'), false, ""},
                    OptionCase{"shortName", "Demo", true, "Demo"},
                    OptionCase{"appDescription", "Tells <what> & \"why\"", true, "Tells <what> & \"why\""},
                    OptionCase{"themeColor", "#336699", true, "#336699"},
                    OptionCase{"themeColor", "#abc", false, ""},
                    OptionCase{"themeColor", "#80336699", false, ""},
                    OptionCase{"backgroundColor", "none", true, ""},
                    OptionCase{"startUrl", "/app/?utm=1", true, "/app/?utm=1"},
                    OptionCase{"startUrl", "/a b", false, ""},
                    OptionCase{"startUrl", "/a\"onload=", false, ""},
                    OptionCase{"display", "Fullscreen", true, "fullscreen"},
                    OptionCase{"display", "minimal-ui", true, "minimal-ui"},
                    OptionCase{"display", "window", false, ""},
                    OptionCase{"baseUrl", "/app", true, "/app/"},
                    OptionCase{"baseUrl", "./", true, "./"},
                    OptionCase{"baseUrl", ".", true, "./"},
                    OptionCase{"baseUrl", "https://cdn.example.com", true, "https://cdn.example.com/"},
                    OptionCase{"baseUrl", "none", true, "/"},
                    OptionCase{"baseUrl", "app/", false, ""},
                    OptionCase{"baseUrl", "//cdn.example.com/", false, ""},
                    OptionCase{"baseUrl", "javascript:alert(1)", false, ""},
                    OptionCase{"appId", "org.example.App", true, "org.example.App"},
                    OptionCase{"appId", "org.example.my-app_2", true, "org.example.my-app_2"},
                    OptionCase{"appId", "App", false, ""},
                    OptionCase{"appId", "org..App", false, ""},
                    OptionCase{"appId", "org.2example.App", false, ""},
                    OptionCase{"appId", "org.exa mple.App", false, ""}));

// Every row that has a flag says what the command line and the group editor need.
TEST(GroupOptions, EveryRowIsComplete) {
    // The row table and kGroupOptionCount must agree, so adding an option means changing both.
    ASSERT_EQ(xol::GroupOptionRows().size(), xol::kGroupOptionCount);
    for (const auto& row : xol::GroupOptionRows()) {
        SCOPED_TRACE(std::string(row.key));
        // Lookup by key must return the address of the row itself, not a copy or a different row
        // with the same key.
        EXPECT_EQ(xol::FindGroupOption(row.key), &row);
        EXPECT_FALSE(row.refusalKey.empty());
        EXPECT_EQ(row.accepted.substr(0, 4), "use ");
        // A row has a flag exactly when it has an editor label; the message names the app identity
        // options.
        EXPECT_EQ(row.flag.empty(), row.labelKey.empty()) << "the app's identity has a flag and an editor field";
        if (!row.flag.empty()) {
            EXPECT_EQ(row.flag.substr(0, 2), "--");
            EXPECT_FALSE(row.flagValue.empty());
            EXPECT_FALSE(row.flagHelp.empty());
        }
        // the default's text is accepted and changes nothing
        GroupOptions options;
        // GroupOptionText of the default options, set back in, must raise no error and leave the
        // options default. So each option's default text must parse back to the default value.
        EXPECT_FALSE(SetGroupOption(options, row.key, GroupOptionText(GroupOptions{}, row.key)));
        EXPECT_TRUE(options.IsDefault());
    }
}

TEST(GroupOptions, TheAppsIdentityMattersToManifestsTilesAndNamesAfterIt) {
    GroupOptions options;
    // Default options, and companions limited to HtmlHead and IosContents, do not use the app
    // identity.
    EXPECT_FALSE(xol::UsesAppIdentity(options));
    options.companions = {Companion::HtmlHead, Companion::IosContents};
    EXPECT_FALSE(xol::UsesAppIdentity(options));
    const std::vector<std::u16string> names{u"icon", u"{appId}"};
    // A template name holding "{appId}", passed as the second argument, is enough to make the
    // identity matter.
    EXPECT_TRUE(xol::UsesAppIdentity(options, names));
    options.svgCopy = "hicolor/scalable/apps/{appId}.svg";
    EXPECT_TRUE(xol::UsesAppIdentity(options));
    // A WebManifest or a BrowserConfig companion on its own makes the identity matter.
    for (const auto companion : {Companion::WebManifest, Companion::BrowserConfig}) {
        GroupOptions writes;
        writes.companions = {companion};
        EXPECT_TRUE(xol::UsesAppIdentity(writes));
    }
}

TEST(GroupOptions, StoredValuesThatCannotBeUsedAreKeptAndIgnored) {
    // Typed "/app" is accepted and stored as "/app/", but the stored "/app" is refused, so baseUrl
    // falls back to "/". "App" and "window" are refused as in the typed table, while the valid
    // themeColor is taken.
    const auto stored = ReadGroupOptions(R"({"baseUrl":"/app","appId":"App","display":"window","themeColor":"#336699"})");
    EXPECT_EQ(stored.values.baseUrl, "/") << "stored values are taken only in their written form";
    EXPECT_EQ(stored.values.themeColor, "#336699");
    // The expected list is in alphabetical order (appId, baseUrl, display), not the order the keys
    // appear in the JSON.
    EXPECT_EQ(stored.unusable, (std::vector<std::string>{"appId", "baseUrl", "display"}));
}

// ---- set files -------------------------------------------------------------------------------

TEST(SetFile, ObjectFormReadsGroupKeysAndTemplates) {
    // The second argument labels the text; an empty `error` means the parse succeeded.
    const IconSet set = ParseIconSet(kCanonicalSet, "test");
    ASSERT_TRUE(set.error.empty()) << set.error;
    EXPECT_EQ(set.name, u"Shop & Co");
    EXPECT_EQ(set.description, u"Icons <for> the \"shop\"");
    // The "comment" array of lines is joined with newlines into a single string.
    EXPECT_EQ(set.group.comment, "first line\nsecond line: https://example.org/a?b=c&d");
    EXPECT_EQ(set.group.companions, (std::vector<Companion>{Companion::WebManifest, Companion::HtmlHead, Companion::BrowserConfig}));
    EXPECT_EQ(set.group.svgCopy, "img/favicon.svg");
    EXPECT_EQ(set.group.appName, "Shop & Co \"online\"");
    EXPECT_EQ(set.group.display, xol::Display::MinimalUi);
    EXPECT_EQ(set.group.baseUrl, "/static/");
    ASSERT_EQ(set.entries.size(), 6u);
    // The "a/b" folder value is split at the slash into one name per level.
    EXPECT_EQ(set.entries[1].folders, (std::vector<std::u16string>{u"a", u"b"}));
    // The touch template gives "fit": "none" and "mode": "crop"; for these the test expects both
    // resizeMode and outSideMode to be off.
    EXPECT_FALSE(set.entries[1].resizeMode);
    EXPECT_FALSE(set.entries[1].outSideMode);
    EXPECT_DOUBLE_EQ(set.entries[2].options.padding, 16.7);
    EXPECT_EQ(set.group.smallThreshold, 24);
    EXPECT_FALSE(set.group.complete);
    // "source": "small" on the favicon template selects SourceSlot::Small.
    EXPECT_EQ(set.entries[0].options.source, SourceSlot::Small);
    EXPECT_EQ(set.entries[3].options.smallThreshold, std::optional<std::uint16_t>(64));
    EXPECT_EQ(set.entries[3].options.alpha, AlphaRule::Forbid);
    EXPECT_EQ(set.entries[3].options.maxBytes, 204800u);
    // The text "maskable" maps to the kMaskableSafeZone constant. The last template gives 0.25 as
    // a plain number instead.
    EXPECT_EQ(set.entries[4].options.safeZone, xol::kMaskableSafeZone);
    EXPECT_EQ(set.entries[4].options.mask, xol::Mask::Circle);
    // The "{appId}" placeholder in a template name is kept literally when read, not replaced.
    EXPECT_EQ(set.entries[5].name, u"{appId}");
    EXPECT_TRUE(set.entries[5].options.keepAlpha);
}

TEST(SetFile, CanonicalTextIsWrittenBackUnchanged) {
    const IconSet set = ParseIconSet(kCanonicalSet, "test");
    ASSERT_TRUE(set.error.empty()) << set.error;
    EXPECT_EQ(WriteIconSet(set), kCanonicalSet);
    // The list form reads as before and is written in the object form.
    const IconSet list = ParseIconSet(R"([{"name": "a.png", "format": "png", "width": 8, "height": 8, "fit": "resize"}])", "list");
    ASSERT_TRUE(list.error.empty()) << list.error;
    EXPECT_EQ(WriteIconSet(list), "{\n  \"templates\": [\n    {\"name\": \"a\", \"format\": \"png\", \"width\": 8, \"height\": 8}\n  ]\n}\n");
}

// A set file text that must be refused, and a fragment its error must contain.
struct BadObject {
    std::string json, says;
};

class BadSetObject : public testing::TestWithParam<BadObject> {};

TEST_P(BadSetObject, IsRefusedWithItsReason) {
    const IconSet set = ParseIconSet(GetParam().json, "bad");
    // A refused set carries no entries at all, not a partial list.
    EXPECT_TRUE(set.entries.empty());
    EXPECT_NE(set.error.find(GetParam().says), std::string::npos) << set.error;
}

// The cases are: no templates key, an empty templates list, an unknown top-level key, an unknown
// companion, a non-string name, and an svgCopy leaving the output folder.
INSTANTIATE_TEST_SUITE_P(
    Table, BadSetObject,
    testing::Values(BadObject{R"({"name": "x"})", "\"templates\" list"},
                    BadObject{R"({"templates": []})", "lists no template"},
                    BadObject{R"({"colour": 1, "templates": [{"name": "a", "format": "png", "width": 8, "height": 8}]})",
                              "unknown key \"colour\""},
                    BadObject{R"({"companions": ["pdf"], "templates": [{"name": "a", "format": "png", "width": 8, "height": 8}]})",
                              "companions"},
                    BadObject{R"({"name": 3, "templates": [{"name": "a", "format": "png", "width": 8, "height": 8}]})",
                              "\"name\" is not a string"},
                    BadObject{R"({"svgCopy": "../../x.svg", "templates": [{"name": "a", "format": "png", "width": 8, "height": 8}]})",
                              "svgCopy"}));

// ---- hostile set files --------------------------------------------------------------------------

// A set file is small: what is not is refused with a message that names the file and says why,
// before it costs memory or stack.
struct HostileSet {
    // Also used as the generated test name through the naming lambda at the end of the
    // instantiation.
    const char* name;
    // Builds the hostile input inside the temporary folder and returns the path to read.
    std::function<std::string(const std::filesystem::path& folder)> make; // returns the path to read
    const char* says;
};

class HostileSetFile : public testing::TestWithParam<HostileSet> {};

TEST_P(HostileSetFile, IsRefusedWithItsReason) {
    TempFolder folder;
    const std::string path = GetParam().make(folder.path());
    // ReadIconSet reads from a path, unlike ParseIconSet, so size, file type and missing-file
    // checks can be made before parsing.
    const IconSet set = ReadIconSet(path);
    EXPECT_TRUE(set.entries.empty());
    EXPECT_NE(set.error.find(GetParam().says), std::string::npos) << set.error;
    EXPECT_NE(set.error.find(path), std::string::npos) << "the message names the file: " << set.error;
    // The 600-byte bound must hold even for the 120000-byte values below, so the message cannot
    // quote them whole.
    EXPECT_LT(set.error.size(), 600u) << "a bounded message";
}

// Writes `text` to `file` and returns its path as a string, so each case lambda can stay a single
// expression.
std::string Written(const std::filesystem::path& file, const std::string& text) {
    WriteFile(file, text);
    return file.string();
}

// An open template object with the required keys and a trailing ", ". Each case appends one more
// key and closes it with "}]".
const char* const kEntryStart = R"([{"name": "a", "format": "png", "width": 16, "height": 16, )";

INSTANTIATE_TEST_SUITE_P(
    Table, HostileSetFile,
    testing::Values(
        HostileSet{"NestedBrackets",
                   [](const std::filesystem::path& f) {
                       // 100000 opening brackets as the background value. The expected error names
                       // the 32-level nesting limit.
                       return Written(f / "nested.json", std::string(kEntryStart) + "\"background\": " +
                                                              std::string(100000, '[') + std::string(100000, ']') + "}]");
                   },
                   "nest deeper than 32 levels"},
        HostileSet{"UnclosedTenMegabytes",
                   [](const std::filesystem::path& f) {
                       // Ten MiB with no closing quote. It is expected to be refused on size alone
                       // ("larger than 4 MiB"), not as broken JSON.
                       return Written(f / "unclosed.json", "[{\"name\": \"" + std::string(10 * 1024 * 1024, 'a'));
                   },
                   "larger than 4 MiB"},
        HostileSet{"UnclosedString",
                   [](const std::filesystem::path& f) {
                       // Three MiB is under the size limit, so this text reaches the parser and is
                       // refused because the string never closes.
                       return Written(f / "open.json", "[{\"name\": \"" + std::string(3 * 1024 * 1024, 'a'));
                   },
                   "not valid JSON"},
        HostileSet{"EndlessDevice", [](const std::filesystem::path&) { return std::string("/dev/zero"); },
                   "not a regular file"},
        HostileSet{"Pipe",
                   [](const std::filesystem::path& f) {
                       const auto pipe = f / "pipe.json";
                       // A named pipe would block a plain reader until something writes to it. The
                       // expected refusal is "not a regular file", the same as for /dev/zero and a
                       // folder.
                       EXPECT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
                       return pipe.string();
                   },
                   "not a regular file"},
        HostileSet{"Folder", [](const std::filesystem::path& f) { return f.string(); }, "not a regular file"},
        HostileSet{"Missing", [](const std::filesystem::path& f) { return (f / "none.json").string(); },
                   "no such file or folder"},
        HostileSet{"FoldersTooDeep",
                   [](const std::filesystem::path& f) {
                       std::string chain;
                       // With i at 0 the chain starts "d", then 32 times "/d" follow: 33 levels,
                       // one more than the 32 named in the expected message.
                       for (int i = 0; i < 33; ++i) chain += (i ? "/d" : "d");
                       return Written(f / "deep.json", std::string(kEntryStart) + "\"folder\": \"" + chain + "\"}]");
                   },
                   "nests deeper than 32 folders"},
        HostileSet{"HugeBadValue",
                   [](const std::filesystem::path& f) {
                       // The expected text reports the value's size, "(120000 bytes)", in place of
                       // the value itself.
                       return Written(f / "value.json", std::string(kEntryStart) + "\"background\": \"" +
                                                             std::string(120000, 'x') + "\"}]");
                   },
                   "' (120000 bytes) is not accepted"},
        HostileSet{"HugeBadFormat",
                   [](const std::filesystem::path& f) {
                       // The expected text starts quoting the format ("unknown format 'ppp") but,
                       // under the 600-byte bound, cannot hold all 120000 letters.
                       return Written(f / "format.json",
                                      "[{\"name\": \"a\", \"format\": \"" + std::string(120000, 'p') + "\", \"width\": 16, \"height\": 16}]");
                   },
                   "unknown format 'ppp"},
        HostileSet{"HugeUnknownKey",
                   [](const std::filesystem::path& f) {
                       // A key of 120000 letters must yield "has an unknown key" within the same
                       // bounded message.
                       return Written(f / "key.json", std::string(kEntryStart) + "\"" + std::string(120000, 'k') + "\": 1}]");
                   },
                   "has an unknown key"}),
    [](const testing::TestParamInfo<HostileSet>& info) { return std::string(info.param.name); });

TEST(SetFileBounds, ASetFileAtTheBoundsIsRead) {
    TempFolder folder;
    std::string chain;
    // Same construction as FoldersTooDeep, but with exactly kMaxFolderDepth parts, which must be
    // read.
    for (std::size_t i = 0; i < kMaxFolderDepth; ++i) chain += (i ? "/d" : "d");
    const std::string text = std::string(kEntryStart) + "\"folder\": \"" + chain + "\"}]";
    const IconSet set = ReadIconSet(Written(folder / "deep.json", text));
    ASSERT_TRUE(set.error.empty()) << set.error;
    // Each "d" part becomes one folder level.
    EXPECT_EQ(set.entries.at(0).folders.size(), kMaxFolderDepth);
}

// Names from a set file follow the rules of typed names: no hidden file, no format character.
TEST(SetFileBounds, NamesAreCleanedAsTypedNamesAre) {
    // The set name carries its format character as raw UTF-8 from the C++ literal. The template
    // name and folder carry theirs as JSON escapes, so both ways in are checked.
    const IconSet set = ParseIconSet(
        "{\"name\": \".\u202Eshop\", \"templates\": [{\"name\": \".hidden\\uFFFF\", \"format\": \"png\", "
        "\"width\": 16, \"height\": 16, \"folder\": \".git/\\u200Bx\"}]}",
        "names");
    ASSERT_TRUE(set.error.empty()) << set.error;
    // The leading dot and the format character are both removed from the name.
    EXPECT_EQ(set.name, u"shop");
    EXPECT_EQ(set.entries.at(0).name, u"hidden");
    // The cleaning applies to each folder level as well: ".git" loses its dot and the zero-width
    // character is dropped from "x".
    EXPECT_EQ(set.entries.at(0).folders, (std::vector<std::u16string>{u"git", u"x"}));
}

// ---- presets ---------------------------------------------------------------------------------

TEST(Presets, EveryPlatformIsThereInListOrder) {
    std::vector<std::string> keys;
    for (const auto& preset : PresetResources()) keys.emplace_back(preset.key);
    // The expected order is the list order the test names, not alphabetical.
    EXPECT_EQ(keys, (std::vector<std::string>{"web", "pwa-splash", "ios", "android", "macos", "windows", "linux"}));
    EXPECT_FALSE(LoadPreset("nope").error.empty());
    // The error for an unknown preset key lists the known keys, starting "web, pwa-splash".
    EXPECT_NE(LoadPreset("nope").error.find("web, pwa-splash"), std::string::npos);
}

TEST(Presets, EachReadsBackAsItsOwnTextAndCitesItsSources) {
    for (const auto& preset : PresetResources()) {
        SCOPED_TRACE(std::string(preset.key));
        const IconSet set = LoadPreset(preset.key);
        ASSERT_TRUE(set.error.empty()) << set.error;
        EXPECT_FALSE(set.name.empty());
        EXPECT_FALSE(set.description.empty());
        EXPECT_NE(set.group.comment.find("https://"), std::string::npos) << "the comment cites the platform's documentation";
        EXPECT_GE(set.entries.size(), 9u);
        EXPECT_TRUE(set.warnings.empty());
        // Each preset resource must already be stored in exactly the form WriteIconSet produces,
        // or this comparison fails.
        EXPECT_EQ(WriteIconSet(set), std::string(preset.text));
    }
}

TEST(Presets, MacosHoldsTheIconsetAndOneIcns) {
    const IconSet set = LoadPreset("macos");
    ASSERT_TRUE(set.error.empty()) << set.error;
    std::set<std::u16string> names;
    for (const auto& entry : set.entries) {
        if (!entry.folders.empty()) {
            // Every entry that has any folder must be in the single AppIcon.iconset folder.
            EXPECT_EQ(entry.folders, std::vector<std::u16string>{u"AppIcon.iconset"});
            names.insert(entry.name);
        }
    }
    for (const auto side : {16, 32, 128, 256, 512}) {
        // For side 16 the base name is "icon_16x16", and it must also exist with "@2x" appended.
        const auto base = u"icon_" + FromUtf8(std::to_string(side) + "x" + std::to_string(side));
        EXPECT_TRUE(names.count(base)) << side;
        EXPECT_TRUE(names.count(base + u"@2x")) << side;
    }
    // Five sides times two scales give 10 names; the count rules out any extra name in the folder.
    EXPECT_EQ(names.size(), 10u);
    // Ten iconset entries plus one .icns file make 11, and the .icns file is expected last.
    ASSERT_EQ(set.entries.size(), 11u);
    const IconSetEntry& icns = set.entries.back();
    EXPECT_EQ(icns.imageFormat, static_cast<std::uint8_t>(ImageFormat::icns));
    EXPECT_EQ(icns.name, u"AppIcon");
    EXPECT_TRUE(icns.folders.empty());
    EXPECT_EQ(icns.width, 1024);
}

// ---- set file ↔ group ------------------------------------------------------------------------

class SetGroupTest : public LibraryTest {};

TEST_F(SetGroupTest, SetFileToGroupToSetFileIsIdentical) {
    LibraryModel model(db);
    ASSERT_TRUE(model.LoadXolGroups());
    const IconSet set = ParseIconSet(kCanonicalSet, "test");
    ASSERT_TRUE(set.error.empty()) << set.error;
    // `random` is the fixture's member, passed to RecordsFromSet. An empty string is given as the
    // second argument.
    GroupRecords records = RecordsFromSet(set, u"", random);
    ASSERT_TRUE(AddGroupRecords(model, records));
    EXPECT_EQ(records.folders.size(), 3u); // a, a/b, fg: one folder per distinct path

    // Reloaded from the database as any command or view would.
    ASSERT_TRUE(model.LoadXolGroups());
    // FindGroup only sees the new group after LoadXolGroups runs again above.
    const auto group = model.FindGroup(records.group.xolId);
    ASSERT_TRUE(group);
    // One child per template in kCanonicalSet: six.
    EXPECT_EQ(group->childrensCount, 6u);
    const LibraryTreeNode tree = LoadGroupTree(*db, *group);
    // The tree is rebuilt from the database, not from `records`, so this checks what was stored.
    EXPECT_EQ(WriteIconSet(SetFromTree(tree)), kCanonicalSet);
}

TEST_F(SetGroupTest, EveryPresetSurvivesTheLibrary) {
    LibraryModel model(db);
    ASSERT_TRUE(model.LoadXolGroups());
    for (const auto& preset : PresetResources()) {
        SCOPED_TRACE(std::string(preset.key));
        const IconSet set = LoadPreset(preset.key);
        GroupRecords records = RecordsFromSet(set, u"", random);
        ASSERT_TRUE(AddGroupRecords(model, records));
        // The model is reloaded for each preset so FindGroup can see the group just added.
        ASSERT_TRUE(model.LoadXolGroups());
        const auto group = model.FindGroup(records.group.xolId);
        ASSERT_TRUE(group);
        // The options text stored on the group record must read back as the preset's group
        // options.
        EXPECT_EQ(ReadGroupOptions(group->options).values, set.group);
        IconSet back = SetFromTree(LoadGroupTree(*db, *group));
        EXPECT_EQ(back.entries, set.entries);
        // Comparing the written texts as well catches differences that entry equality might not
        // cover.
        EXPECT_EQ(WriteIconSet(back), WriteIconSet(set));
    }
}

TEST_F(SetGroupTest, AGroupEditKeepsTheGroupOptions) {
    LibraryModel model(db);
    ASSERT_TRUE(model.LoadXolGroups());
    // The web preset gives a WebManifest companion and svgCopy "favicon.svg", which are checked
    // after the edit.
    GroupRecords records = RecordsFromSet(LoadPreset("web"), u"Site", random);
    ASSERT_TRUE(AddGroupRecords(model, records));
    ASSERT_TRUE(model.LoadXolGroups());
    // The group editor saves the listed record with a new name.
    XolGroup edited = *model.FindGroup(records.group.xolId);
    edited.name = u"Site 2";
    // The edit saves the copy with a fresh version id alongside the new name.
    edited.xolVersion = NewId();
    ASSERT_TRUE(model.UpdateXolGroup(edited));
    ASSERT_TRUE(model.LoadXolGroups());
    // The options are read from the reloaded model, so they come from the database after the
    // update.
    const auto options = ReadGroupOptions(model.FindGroup(records.group.xolId)->options).values;
    EXPECT_TRUE(options.Has(Companion::WebManifest));
    EXPECT_EQ(options.svgCopy, "favicon.svg");
}

} // namespace
} // namespace xol::test
