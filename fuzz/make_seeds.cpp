// Writes the seed inputs made by the project's own writers into <root>/<target>/: export files
// and record archive texts, settings file forms, compressed blobs and PE files with icon and
// bitmap resources; with a second folder, the hostile inputs of the import and of set files into
// <regressions>/<target>/, each named after the fault it caught.
// Usage: fuzz_make_seeds <corpus root> [<regressions root>]. scripts/fuzz_seeds.sh runs it.
#include "core/text.h"
#include "library/codec.h"
#include "library/editor_rules.h"
#include "library/export_file.h"
#include "library/json_depth.h"
#include "library/options_column.h"
#include "library/records.h"
#include "library/store_form.h"
#include "tests/engine/pe_builder.h"

#include <filesystem>
#include <fstream>
#include <variant>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path root;

// Creates root/target on demand and writes the bytes in binary, replacing any file of that name;
// the write is not checked, so a failure leaves no seed and says nothing.
void Put(const std::string& target, const std::string& name, const std::string& bytes) {
    fs::create_directories(root / target);
    std::ofstream(root / target / name, std::ios::binary) << bytes;
}

// Reads the whole file as raw bytes; if the file cannot be opened the range is empty and the
// result is an empty string.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An id of exactly kNodeIdLength copies of one character, so Id('g') and Id('f') stay distinct and
// well formed.
std::string Id(char c) { return std::string(xol::kNodeIdLength, c); }

// The records of one export seed: a group, one folder placed in that group, and images placed in
// that folder.
struct Sample {
    xol::XolGroup group;
    xol::XolFolder folder;
    std::vector<xol::XolImage> images;
};

// The variant sets the group's name and hasDudi flag and makes variant + 1 images, so seeds 0, 1
// and 2 hold one, two and three images.
Sample MakeSample(int variant) {
    Sample s;
    s.group.xolId = Id('g');
    s.group.xolVersion = Id('1');
    s.group.name = variant ? u"Web icons" : u"G";
    s.group.description = u"seed";
    s.group.hasDudi = variant == 1;
    s.folder.xolId = Id('f');
    s.folder.xolVersion = Id('1');
    s.folder.name = u"favicons";
    s.folder.groupId = s.group.xolId;
    for (int i = 0; i <= variant; ++i) {
        xol::XolImage image;
        image.xolId = Id(static_cast<char>('a' + i));
        image.xolVersion = Id('1');
        image.name = u"icon-" + std::u16string(1, static_cast<char16_t>(u'0' + i));
        image.folderId = s.folder.xolId;
        // Sizes double per image: i = 0 gives 16 × 16, i = 1 gives 32 × 32, i = 2 gives 64 × 64.
        image.size = {static_cast<std::uint16_t>(16 << i), static_cast<std::uint16_t>(16 << i)};
        // The format cycles through the values 1 to 9; for variant 2 and i = 2, 1 + 4 % 9 gives 5.
        image.imageFormat = static_cast<xol::ImageFormat>(1 + (i + variant) % 9);
        image.resizeMode = i % 2 == 0;
        s.images.push_back(image);
    }
    return s;
}

// For each sample it writes a real export file, then stores it behind selector byte 0 (even, bit 2
// clear: a whole file planned against an empty library). It also stores the archive texts behind
// 0x01 (odd: one record's text read directly).
void ExportSeeds() {
    for (int variant = 0; variant < 3; ++variant) {
        const Sample s = MakeSample(variant);
        const fs::path file = fs::temp_directory_path() / ("xol-seed-" + std::to_string(variant) + ".xolDudi");
        {
            // The block ends the writer's life before Slurp reads the file back and remove deletes
            // it.
            xol::ExportFileWriter writer(file);
            // The && chain skips every append after the first failure; a failure is only logged,
            // and the partly written file is still stored as a seed.
            bool ok = writer.Append(s.group, xol::kGroupTag) && writer.Append(s.folder, xol::kFolderTag);
            for (const auto& image : s.images) ok = ok && writer.Append(image, xol::kImageTag);
            if (!ok || !writer.Finish("2026-12-14")) std::cerr << "export seed failed\n";
        }
        Put("export_file", "file-" + std::to_string(variant), std::string(1, '\0') + Slurp(file));
        fs::remove(file);
        const std::string v = std::to_string(variant);
        Put("export_file", "text-group-" + v, "\x01" + xol::ToArchiveText(s.group));
        Put("export_file", "text-folder-" + v, "\x01" + xol::ToArchiveText(s.folder));
        // back() is the last image, the largest one of this variant.
        Put("export_file", "text-image-" + v, "\x01" + xol::ToArchiveText(s.images.back()));
    }
    // A hand-built footer with two fragment entries whose numbers are not tied to any written
    // file; only its archive text becomes a seed.
    xol::FileExportFooter footer;
    footer.date = "2026-12-14";
    footer.fragments.items.push_back({Id('g'), Id('1'), 0, 40, std::string(xol::kGroupTag)});
    footer.fragments.items.push_back({Id('a'), Id('1'), 40, 30, std::string(xol::kImageTag)});
    Put("export_file", "text-footer", "\x01" + xol::ToArchiveText(footer));
}

// Four store entry lists, from empty to one of every value kind listed, each saved as an encoded
// form for the settings target and compressed for both the settings and codec targets.
void SettingsAndCodecSeeds() {
    const std::vector<xol::StoreEntries> stores = {
        {},
        {{"language", xol::StoreValue{std::string("en")}}},
        {{"window", xol::StoreValue{xol::Int2{640, 480}}}, {"dark", xol::StoreValue{true}},
         {"lastFolder", xol::StoreValue{std::u16string(u"/home/x/Pictures")}}},
        {{"ratio", xol::StoreValue{1.5}}, {"scale", xol::StoreValue{0.25f}}, {"count", xol::StoreValue{std::uint32_t{7}}},
         {"pair", xol::StoreValue{xol::Uint8x2{1, 2}}}, {"size", xol::StoreValue{xol::Uint16x2{256, 128}}},
         {"small", xol::StoreValue{std::uint16_t{9}}}, {"byte", xol::StoreValue{std::uint8_t{3}}},
         {"delta", xol::StoreValue{std::int32_t{-4}}}},
    };
    // n numbers the seeds 0 to 3 so that form-k, file-k and blob-k come from the same entries.
    int n = 0;
    for (const auto& entries : stores) {
        const std::string form = xol::EncodeStoreForm(entries, 8);
        const std::string k = std::to_string(n++);
        Put("settings_file", "form-" + k, form);
        Put("settings_file", "file-" + k, xol::compress(form).bytes); // the settings file as saved
        Put("codec", "blob-" + k, xol::compress(form).bytes);
    }
    // Edge and common inputs for the codec: nothing, repetitive text, 3000 identical bytes with a
    // second Deflate argument of 1, and a string in WrapString's form for the unwrap path.
    Put("codec", "empty", xol::Deflate("").bytes);
    Put("codec", "text", xol::Deflate("a few words, a few words, a few words").bytes);
    Put("codec", "level1", xol::Deflate(std::string(3000, 'x'), 1).bytes);
    Put("codec", "wrapped", xol::WrapString("twelve bytes"));
}

// Each resource entry pairs a number with bytes from the test helpers: 3 with icon images, 2 with
// bitmaps. The damaged builds and the lone icon image give the reader malformed structure to start
// from.
void PeSeeds() {
    using xol::test::PeResource;
    Put("pe_resources", "icon-32-32bit", xol::test::BuildPe({{3, xol::test::DibIconResource(32, 32)}}));
    Put("pe_resources", "icon-16-8bit", xol::test::BuildPe({{3, xol::test::DibIconResource(16, 8)}}));
    Put("pe_resources", "icon-16-4bit", xol::test::BuildPe({{3, xol::test::DibIconResource(16, 4)}}));
    Put("pe_resources", "icon-16-1bit", xol::test::BuildPe({{3, xol::test::DibIconResource(16, 1)}}));
    Put("pe_resources", "icon-16-24bit", xol::test::BuildPe({{3, xol::test::DibIconResource(16, 24)}}));
    Put("pe_resources", "icons-and-bitmap",
        xol::test::BuildPe({{3, xol::test::DibIconResource(16, 32)}, {3, xol::test::DibIconResource(24, 8)},
                            {2, xol::test::BitmapResource(8, 8, false)}}));
    Put("pe_resources", "bitmap-with-header", xol::test::BuildPe({{2, xol::test::BitmapResource(4, 4, true)}}));
    // PeDamage asks the builder for a resource directory that loops back on itself, so mutations
    // start near a cycle the reader must stop on.
    Put("pe_resources", "looping", xol::test::BuildPe({{3, xol::test::DibIconResource(16, 32)}}, xol::test::PeDamage::LoopingDirectory));
    Put("pe_resources", "past-the-end", xol::test::BuildPe({{3, xol::test::DibIconResource(16, 32)}}, xol::test::PeDamage::DataPastTheEnd));
    // The icon image bytes with no program around them.
    Put("pe_resources", "dib-alone", xol::test::DibIconResource(16, 32));
    // The same programs are engine sources too.
    Put("engine_decode", "program-icon", xol::test::BuildPe({{3, xol::test::DibIconResource(16, 8)}}));
}

// ---- hostile inputs ------------------------------------------------------------------------

using Record = std::variant<xol::XolGroup, xol::XolFolder, xol::XolImage>;

// Pads the stem with 'x' to kNodeIdLength, or truncates it if longer, so the same stem always
// yields the same id: "gA" becomes "gA" followed by x's.
std::string NamedId(const std::string& stem) {
    std::string id = stem;
    id.resize(xol::kNodeIdLength, 'x');
    return id;
}

template <class T>
T Node(const std::string& stem, const std::string& version = "v1") {
    T node;
    node.name = xol::FromUtf8(stem);
    node.xolId = NamedId(stem);
    node.xolVersion = NamedId(version);
    return node;
}

xol::XolGroup Group(const std::string& stem) { return Node<xol::XolGroup>(stem); }
// An empty group or parent leaves that field empty; the fuzz target's checks want exactly one of
// the two set, so passing both or neither builds a deliberately bad placement.
xol::XolFolder Folder(const std::string& stem, const std::string& group, const std::string& parent,
                      const std::string& version = "v1") {
    auto folder = Node<xol::XolFolder>(stem, version);
    if (!group.empty()) folder.groupId = NamedId(group);
    if (!parent.empty()) folder.folderId = NamedId(parent);
    return folder;
}
// A template is an image record fixed to PNG at 16 × 16, placed like Folder places a folder.
xol::XolImage Template(const std::string& stem, const std::string& group, const std::string& parent,
                       const std::string& version = "v1") {
    auto image = Node<xol::XolImage>(stem, version);
    if (!group.empty()) image.groupId = NamedId(group);
    if (!parent.empty()) image.folderId = NamedId(parent);
    image.imageFormat = xol::ImageFormat::png;
    image.size = {16, 16};
    return image;
}

// The records, in this order, as an export file behind the target's selector byte (0: planned
// against an empty library; 2: the first half is the library the second half is planned against).
std::string ExportOf(const std::vector<Record>& records, char selector) {
    // One fixed temporary path serves every call, which works only because the calls run one after
    // another.
    const fs::path file = fs::temp_directory_path() / "xol-hostile-seed.xolDudi";
    {
        xol::ExportFileWriter writer(file);
        for (const auto& record : records) {
            const bool ok = std::visit(
                [&](const auto& r) {
                    using R = std::decay_t<decltype(r)>;
                    // The tag is chosen from the record's alternative, so the order of the list is
                    // the order of the fragments in the file.
                    const auto tag = std::is_same_v<R, xol::XolGroup>    ? xol::kGroupTag
                                     : std::is_same_v<R, xol::XolFolder> ? xol::kFolderTag
                                                                          : xol::kImageTag;
                    return writer.Append(r, tag);
                },
                record);
            if (!ok) std::cerr << "hostile seed failed\n";
        }
        // A failed append or finish is logged and the file is still used, so a broken seed is
        // written rather than dropped.
        if (!writer.Finish("2026-12-14 00:00:00")) std::cerr << "hostile seed failed\n";
    }
    // The selector goes in front: the fuzz target reads bit 0 for file versus text and bit 2 for
    // planning against the first half.
    std::string bytes = std::string(1, selector) + Slurp(file);
    fs::remove(file);
    return bytes;
}

// Import inputs that once hid or bloated data (each now refused by the import's checks).
void ExportRegressions(const fs::path& regressions) {
    const auto put = [&](const std::string& name, const std::string& bytes) {
        fs::create_directories(regressions / "export_file");
        std::ofstream(regressions / "export_file" / name, std::ios::binary) << bytes;
    };
    // 64 MiB of options in a few KiB, on a group and on a template.
    const std::string bomb = xol::compress("{\"comment\":\"" + std::string(64u << 20, 'a') + "\"}").bytes;
    auto bombed = Group("gO");
    bombed.options = bomb;
    auto bombedTemplate = Template("io", "gP", "");
    bombedTemplate.options = bomb;
    // The bomb sits on group gO and on a template in gP; a clean template in gO rides along, so
    // the planning must handle both bombed records.
    put("options-inflating-to-64-mib", ExportOf({bombed, Group("gP"), Template("ic", "gO", ""), bombedTemplate}, 0));
    // 300 folders in a row with a template at the bottom.
    std::vector<Record> chain{Group("gD")};
    std::string parent;
    // fd1 sits in gD and each later folder under the one before, so the template ends 300 folders
    // down.
    for (int depth = 1; depth <= 300; ++depth) {
        const std::string stem = "fd" + std::to_string(depth);
        chain.push_back(Folder(stem, parent.empty() ? "gD" : "", parent));
        parent = stem;
    }
    chain.push_back(Template("deep", "", parent));
    put("folder-chain-300-deep", ExportOf(chain, 0));
    // Updates of a library A ─ f1 ─ f2 (first half) that would cut subtrees off (second half).
    put("folder-made-its-own-parent", ExportOf({Group("gA"), Folder("f1", "gA", ""), Folder("f1", "", "f1", "v2"), Group("gB")}, 2));
    // Six records split 3 and 3: the library is gA, f1, f2 with f2 under f1; the update puts f1
    // under f2, making a cycle.
    put("folder-moved-below-its-own-child",
        ExportOf({Group("gA"), Folder("f1", "gA", ""), Folder("f2", "", "f1"), Folder("f1", "", "f2", "v2"), Group("gB"),
                  Group("gC")},
                 2));
    put("folder-in-a-group-and-a-folder",
        ExportOf({Group("gA"), Folder("f1", "gA", ""), Folder("f2", "gA", "f1", "v2"), Group("gB")}, 2));
    put("template-in-a-group-and-a-folder",
        ExportOf({Group("gA"), Folder("f1", "gA", ""), Template("t", "gA", "f1"), Group("gB")}, 2));
    // A move that would put the folders of the library below it deeper than the limit.
    std::vector<Record> library{Group("gA"), Folder("f1", "gA", ""), Folder("f2", "", "f1"), Folder("f3", "", "f2"),
                                Group("gB")};
    parent.clear();
    for (int depth = 1; depth <= 30; ++depth) {
        const std::string stem = "d" + std::to_string(depth);
        library.push_back(Folder(stem, parent.empty() ? "gB" : "", parent));
        parent = stem;
    }
    std::vector<Record> stranding = library;
    // Moving f1 under d30 puts f1 at depth 31, f2 at 32 and f3 at 33, counting d1 as 1.
    stranding.push_back(Folder("f1", "", parent, "v2"));
    while (stranding.size() < 2 * library.size()) stranding.push_back(Group("pad" + std::to_string(stranding.size())));
    put("folder-move-stranding-the-folders-in-it", ExportOf(stranding, 2));
    auto notUtf8 = Group("gU");
    // Bytes that are not valid UTF-8 in the group's id, and in the parent id of the template.
    notUtf8.xolId = NamedId("gU\xff\xfe");
    put("id-not-utf8", ExportOf({notUtf8, Template("iu", "", NamedId("\xc3("))}, 0));
    // The same template listed twice, which DuplicateIds refuses before planning.
    put("ids-listed-twice", ExportOf({Group("gE"), Template("idup", "gE", ""), Template("idup", "gE", "")}, 0));
}

// Small seeds at the bounds the readers keep, so that mutations start on both sides of each: options
// that inflate to just within and just past their bound and a bomb of megabytes in few bytes, folder
// chains at the depth limit and one past it (also reached by a move), and set files whose lists
// nest, or whose folders chain, to the limit and one past it.
void BoundSeeds() {
    // fill is the 14-byte JSON with an empty comment; inflatingTo adds size − 14 'a's, so the text
    // is exactly size bytes, for example 86 'a's for 100. It needs size ≥ 14.
    const std::string fill = "{\"comment\":\"\"}";
    const auto inflatingTo = [&](std::size_t size) {
        return xol::compress("{\"comment\":\"" + std::string(size - fill.size(), 'a') + "\"}").bytes;
    };
    for (const auto& [name, options] :
         {std::pair<std::string, std::string>{"options-at-the-bound", inflatingTo(xol::kOptionsLimit)},
          {"options-one-past-the-bound", inflatingTo(xol::kOptionsLimit + 1)},
          {"options-bomb-of-8-mib", inflatingTo(8u << 20)}}) {
        auto group = Group("gO");
        group.options = options;
        auto image = Template("io", "gO", "");
        image.options = options;
        Put("export_file", name, ExportOf({group, image}, 0));
    }
    // Builds c1 to c(depth), with c1 in the given group and each later one under the one before,
    // and a template under the last. The records are taken by value and extended.
    const auto chain = [](std::size_t depth, std::vector<Record> records, const std::string& group) {
        std::string parent;
        for (std::size_t level = 1; level <= depth; ++level) {
            const std::string stem = "c" + std::to_string(level);
            records.push_back(Folder(stem, parent.empty() ? group : "", parent));
            parent = stem;
        }
        records.push_back(Template("leaf", "", parent));
        return records;
    };
    Put("export_file", "folder-chain-at-the-depth-limit", ExportOf(chain(xol::kMaxFolderDepth, {Group("gC")}, "gC"), 0));
    Put("export_file", "folder-chain-one-past-the-depth-limit", ExportOf(chain(xol::kMaxFolderDepth + 1, {Group("gC")}, "gC"), 0));
    // The library holds a chain one short of the limit and a folder with a child; the second half
    // moves that folder below the chain's end, which puts its child one past the limit.
    std::vector<Record> library = chain(xol::kMaxFolderDepth - 1, {Group("gC"), Group("gM"), Folder("m1", "gM", ""), Folder("m2", "", "m1")}, "gC");
    std::vector<Record> moved = library;
    // m1 version v2 moves under c(limit − 1), landing at depth limit and putting m2 at limit + 1.
    moved.push_back(Folder("m1", "", "c" + std::to_string(xol::kMaxFolderDepth - 1), "v2"));
    while (moved.size() < 2 * library.size()) moved.push_back(Group("pad" + std::to_string(moved.size())));
    Put("export_file", "folder-moved-one-past-the-depth-limit", ExportOf(moved, 2));

    // One open template object in a list, left open for one more key and its closing.
    const std::string entry = R"([{"name": "a", "format": "png", "width": 16, "height": 16, )";
    // Adds depth − 2 opening and closing brackets; depth 10 gives eight of each. It assumes depth
    // ≥ 2.
    const auto nested = [&](int depth) { // the set's list and entry are two levels already
        return entry + "\"background\": " + std::string(static_cast<std::size_t>(depth - 2), '[') +
               std::string(static_cast<std::size_t>(depth - 2), ']') + "}]";
    };
    Put("icon_set", "nesting-at-the-limit.json", nested(xol::kMaxJsonDepth));
    Put("icon_set", "nesting-one-past-the-limit.json", nested(xol::kMaxJsonDepth + 1));
    // Joins depth segments with '/': depth 3 gives "d/d/d".
    const auto folders = [&](std::size_t depth) {
        std::string path;
        for (std::size_t level = 0; level < depth; ++level) path += level ? "/d" : "d";
        return entry + "\"folder\": \"" + path + "\"}]";
    };
    Put("icon_set", "folder-chain-at-the-depth-limit.json", folders(xol::kMaxFolderDepth));
    Put("icon_set", "folder-chain-one-past-the-depth-limit.json", folders(xol::kMaxFolderDepth + 1));
}

// Set files that once crashed or bloated the readers.
void SetFileRegressions(const fs::path& regressions) {
    // Writes under the regressions folder, not under root as Put does.
    const auto put = [&](const std::string& name, const std::string& bytes) {
        fs::create_directories(regressions / "icon_set");
        std::ofstream(regressions / "icon_set" / name, std::ios::binary) << bytes;
    };
    const std::string entry = R"([{"name": "a", "format": "png", "width": 16, "height": 16, )";
    // 100000 nested lists in one value, far past the nesting limit.
    put("nested-100000-brackets.json", entry + "\"background\": " + std::string(100000, '[') + std::string(100000, ']') + "}]");
    std::string chain;
    for (int depth = 0; depth < 40; ++depth) chain += depth ? "/d" : "d";
    // A 40-segment folder path, built the way the folders helper in BoundSeeds builds one.
    put("folder-chain-40-deep.json", entry + "\"folder\": \"" + chain + "\"}]");
    put("value-of-120000-bytes.json", entry + "\"background\": \"" + std::string(120000, 'x') + "\"}]");
    put("comment-of-100000-bytes.json",
        "{\"comment\": \"" + std::string(100000, 'c') + "\", \"templates\": [{\"name\": \"a\", \"format\": \"png\", \"width\": 16, \"height\": 16}]}");
    // A name and a folder that start with a dot and hold escaped code points, which the parser
    // must drop or refuse before an entry is accepted.
    put("names-hiding-and-garbling.json",
        "[{\"name\": \".hidden\\u202e\\uffff\", \"format\": \"png\", \"width\": 16, \"height\": 16, \"folder\": \".git/\\u200b\\ufeffx\"}]");
}

} // namespace

// Exit status 2 means the wrong argument count. root must be set before any seed function runs,
// since Put writes under it; the regression seeds are written only when a second folder is given.
int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: fuzz_make_seeds <corpus root> [<regressions root>]\n";
        return 2;
    }
    root = argv[1];
    ExportSeeds();
    SettingsAndCodecSeeds();
    PeSeeds();
    BoundSeeds();
    if (argc == 3) {
        ExportRegressions(argv[2]);
        SetFileRegressions(argv[2]);
    }
    return 0;
}
