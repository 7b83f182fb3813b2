// Writes the seed inputs made by the project's own writers into <root>/<target>/: export files
// and record archive texts, settings file forms, compressed blobs and PE files with icon and
// bitmap resources. Usage: fuzz_make_seeds <corpus root>. scripts/fuzz_seeds.sh runs it.
#include "library/codec.h"
#include "library/export_file.h"
#include "library/records.h"
#include "library/store_form.h"
#include "tests/engine/pe_builder.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path root;

void Put(const std::string& target, const std::string& name, const std::string& bytes) {
    fs::create_directories(root / target);
    std::ofstream(root / target / name, std::ios::binary) << bytes;
}

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Id(char c) { return std::string(xol::kNodeIdLength, c); }

struct Sample {
    xol::XolGroup group;
    xol::XolFolder folder;
    std::vector<xol::XolImage> images;
};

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
        image.size = {static_cast<std::uint16_t>(16 << i), static_cast<std::uint16_t>(16 << i)};
        image.imageFormat = static_cast<xol::ImageFormat>(1 + (i + variant) % 9);
        image.resizeMode = i % 2 == 0;
        s.images.push_back(image);
    }
    return s;
}

void ExportSeeds() {
    for (int variant = 0; variant < 3; ++variant) {
        const Sample s = MakeSample(variant);
        const fs::path file = fs::temp_directory_path() / ("xol-seed-" + std::to_string(variant) + ".xolDudi");
        {
            xol::ExportFileWriter writer(file);
            bool ok = writer.Append(s.group, xol::kGroupTag) && writer.Append(s.folder, xol::kFolderTag);
            for (const auto& image : s.images) ok = ok && writer.Append(image, xol::kImageTag);
            if (!ok || !writer.Finish("2026-12-14")) std::cerr << "export seed failed\n";
        }
        Put("export_file", "file-" + std::to_string(variant), std::string(1, '\0') + Slurp(file));
        fs::remove(file);
        const std::string v = std::to_string(variant);
        Put("export_file", "text-group-" + v, "\x01" + xol::ToArchiveText(s.group));
        Put("export_file", "text-folder-" + v, "\x01" + xol::ToArchiveText(s.folder));
        Put("export_file", "text-image-" + v, "\x01" + xol::ToArchiveText(s.images.back()));
    }
    xol::FileExportFooter footer;
    footer.date = "2026-12-14";
    footer.fragments.items.push_back({Id('g'), Id('1'), 0, 40, std::string(xol::kGroupTag)});
    footer.fragments.items.push_back({Id('a'), Id('1'), 40, 30, std::string(xol::kImageTag)});
    Put("export_file", "text-footer", "\x01" + xol::ToArchiveText(footer));
}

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
    int n = 0;
    for (const auto& entries : stores) {
        const std::string form = xol::EncodeStoreForm(entries, 8);
        const std::string k = std::to_string(n++);
        Put("settings_file", "form-" + k, form);
        Put("settings_file", "file-" + k, xol::compress(form).bytes); // the settings file as saved
        Put("codec", "blob-" + k, xol::compress(form).bytes);
    }
    Put("codec", "empty", xol::Deflate("").bytes);
    Put("codec", "text", xol::Deflate("a few words, a few words, a few words").bytes);
    Put("codec", "level1", xol::Deflate(std::string(3000, 'x'), 1).bytes);
    Put("codec", "wrapped", xol::WrapString("twelve bytes"));
}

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
    Put("pe_resources", "looping", xol::test::BuildPe({{3, xol::test::DibIconResource(16, 32)}}, xol::test::PeDamage::LoopingDirectory));
    Put("pe_resources", "past-the-end", xol::test::BuildPe({{3, xol::test::DibIconResource(16, 32)}}, xol::test::PeDamage::DataPastTheEnd));
    Put("pe_resources", "dib-alone", xol::test::DibIconResource(16, 32));
    // The same programs are engine sources too.
    Put("engine_decode", "program-icon", xol::test::BuildPe({{3, xol::test::DibIconResource(16, 8)}}));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fuzz_make_seeds <corpus root>\n";
        return 2;
    }
    root = argv[1];
    ExportSeeds();
    SettingsAndCodecSeeds();
    PeSeeds();
    return 0;
}
