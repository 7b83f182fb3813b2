// Output naming: the extension table, safe name components, the base folder, names that
// already carry their extension, whole item paths and the test set's names. Paths are bytes:
// names go in as UTF-8, the output folder as it was given (a Latin-1 byte included).
#include "generation/generation_item.h"
#include "generation/generation_task.h"
#include "generation/output_path.h"
#include "generation/test_set.h"
#include "library/image_format.h"

#include <gtest/gtest.h>

namespace {

using xol::GenerationItem;

// The index is the stored format number. Both 0 and 11 have no extension, and a number past the
// table, such as 255, also gives an empty extension.
TEST(ExtensionTable, FollowsTheLibraryNumbering) {
    const std::u16string_view expected[] = {u"", u"bmp", u"jpg", u"png", u"webp", u"avif", u"tiff", u"ico", u"gif", u"tga", u"icns", u""};
    for (std::uint8_t format = 0; format <= 11; ++format) EXPECT_EQ(xol::ExtensionForImageFormat(format), expected[format]);
    EXPECT_EQ(xol::ExtensionForImageFormat(255), u"");
}

// One row: a format name and the stored number it should map to, or nullopt when the name matches
// no format.
struct FormatNameCase {
    const char* name;
    std::optional<std::uint8_t> format;
};
class FormatNameTest : public ::testing::TestWithParam<FormatNameCase> {};
TEST_P(FormatNameTest, MapsToImageFormat) {
    const auto found = xol::ImageFormatFromName(GetParam().name);
    // Turns the found enum into its stored number so it compares with the table's plain numbers;
    // nothing found stays nullopt.
    const auto stored = found ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(*found)) : std::nullopt;
    EXPECT_EQ(stored, GetParam().format);
}
// The rows show that matching ignores case ("JPEG", "ICO"), accepts the aliases jpeg and tif, and
// skips a leading dot (".icns"). "none", the empty name and svg have no format.
INSTANTIATE_TEST_SUITE_P(Table, FormatNameTest,
                         ::testing::Values(FormatNameCase{"bmp", 1}, FormatNameCase{"jpg", 2}, FormatNameCase{"JPEG", 2},
                                           FormatNameCase{"png", 3}, FormatNameCase{"webp", 4}, FormatNameCase{"avif", 5},
                                           FormatNameCase{"tiff", 6}, FormatNameCase{"tif", 6}, FormatNameCase{"ICO", 7},
                                           FormatNameCase{"gif", 8}, FormatNameCase{"tga", 9}, FormatNameCase{"ICNS", 10},
                                           FormatNameCase{".icns", 10},
                                           FormatNameCase{"none", std::nullopt}, FormatNameCase{"", std::nullopt},
                                           FormatNameCase{"svg", std::nullopt}));

// Both slash and backslash split the text. Empty pieces from leading, trailing or doubled
// separators are dropped, and empty text gives no parts.
TEST(SplitFolderText, SkipsEmptyParts) {
    EXPECT_EQ(xol::SplitFolderText(u"a/b"), (std::vector<std::u16string>{u"a", u"b"}));
    EXPECT_EQ(xol::SplitFolderText(u"/a//b/"), (std::vector<std::u16string>{u"a", u"b"}));
    EXPECT_EQ(xol::SplitFolderText(u"win\\tiles"), (std::vector<std::u16string>{u"win", u"tiles"}));
    EXPECT_TRUE(xol::SplitFolderText(u"").empty());
}

// A nullopt expected value means the name is refused outright.
struct SafeCase {
    std::u16string name;
    std::optional<std::u16string> expected;
};
class SafeComponentTest : public ::testing::TestWithParam<SafeCase> {};
TEST_P(SafeComponentTest, DropsSeparatorsControlsAndLeadingDotsAndRefusesNothing) {
    EXPECT_EQ(xol::SafePathComponent(GetParam().name), GetParam().expected);
}
// The rows show the order of the rules: separators and control characters (including \x7f and
// \x85) are removed first, then leading dots. So "..\\..\\etc" becomes "....etc" and then "etc". A
// result that is empty or only dots is refused. Other punctuation, inner and trailing dots, spaces
// and non-ASCII letters stay. " .. " survives because its first character is a space, not a dot.
INSTANTIATE_TEST_SUITE_P(
    Table, SafeComponentTest,
    ::testing::Values(SafeCase{u"icon", u"icon"}, SafeCase{u"a/b", u"ab"}, SafeCase{u"..\\..\\etc", u"etc"},
                      SafeCase{u"../x", u"x"}, SafeCase{u"", std::nullopt}, SafeCase{u".", std::nullopt},
                      SafeCase{u"..", std::nullopt}, SafeCase{u"/", std::nullopt}, SafeCase{u"/..", std::nullopt},
                      SafeCase{u"a\nb\tc\x7f", u"abc"}, SafeCase{u"\x85x", u"x"}, SafeCase{u"...", std::nullopt},
                      // names stored before leading dots were dropped: no hidden file, no temporary name
                      SafeCase{u".hidden", u"hidden"}, SafeCase{u".icon.png.123.part", u"icon.png.123.part"},
                      SafeCase{u"a.b.", u"a.b."},
                      SafeCase{u"My Icon: v2?", u"My Icon: v2?"}, SafeCase{u" .. ", u" .. "},
                      SafeCase{u"XOL\u2022DUDI", u"XOL\u2022DUDI"}));

// Joins the output folder and the cleaned group name with a single separator, even when the folder
// already ends in one. With no group the base is the folder itself. A group name that cleans to
// nothing, or an empty output folder, gives nullopt.
TEST(OutputBase, FolderGroupAndOneSeparatorEach) {
    using P = std::filesystem::path;
    EXPECT_EQ(xol::OutputBaseFolder("/out", std::u16string(u"App")), P("/out/App"));
    EXPECT_EQ(xol::OutputBaseFolder("/out/", std::u16string(u"App")), P("/out/App"));
    EXPECT_EQ(xol::OutputBaseFolder("/out", std::nullopt), P("/out"));
    EXPECT_EQ(xol::OutputBaseFolder("/out", std::u16string(u"a/b")), P("/out/ab"));
    EXPECT_EQ(xol::OutputBaseFolder("/out", std::u16string(u"..")), std::nullopt);
    EXPECT_EQ(xol::OutputBaseFolder("/out", std::u16string(u"")), std::nullopt);
    EXPECT_EQ(xol::OutputBaseFolder("", std::nullopt), std::nullopt);
    // the output folder's bytes stay as they are; the group name goes in as UTF-8
    EXPECT_EQ(xol::OutputBaseFolder("/caf\xE9", std::u16string(u"Caf\u00E9")), P("/caf\xE9/Caf\xC3\xA9"));
}

struct FileNameCase {
    std::u16string name;
    std::uint8_t format;
    std::u16string expected;
};
class FileNameTest : public ::testing::TestWithParam<FileNameCase> {};
// The extension is added only when the name does not already end in the extension for its format.
// The comparison ignores case and accepts the format's aliases, such as .jpeg for jpg and .tif for
// tiff. A name that is just ".png" or "png" still gets one. Format 0 has an empty extension, so
// the name ends with a bare dot.
TEST_P(FileNameTest, AddsTheExtensionOnce) {
    EXPECT_EQ(xol::OutputFileName(GetParam().name, GetParam().format), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Table, FileNameTest,
                         ::testing::Values(FileNameCase{u"icon", 3, u"icon.png"}, FileNameCase{u"favicon.ico", 7, u"favicon.ico"},
                                           FileNameCase{u"favicon.ICO", 7, u"favicon.ICO"},
                                           FileNameCase{u"favicon.ico", 3, u"favicon.ico.png"},
                                           FileNameCase{u"photo.jpeg", 2, u"photo.jpeg"}, FileNameCase{u"scan.tif", 6, u"scan.tif"},
                                           FileNameCase{u".png", 3, u".png.png"}, FileNameCase{u"png", 3, u"png.png"},
                                           FileNameCase{u"odd", 0, u"odd."}, FileNameCase{u"x.webp", 4, u"x.webp"}));

// The item's folders go under the base in order, then the file name. With no folders the file sits
// in the base itself.
TEST(OutputPathFor, FolderChainThenFileName) {
    GenerationItem item;
    item.folders = {u"Windows", u"Large"};
    item.name = u"icon";
    item.imageFormat = 3;
    EXPECT_EQ(xol::OutputPathFor("/out/App", item), std::filesystem::path("/out/App/Windows/Large/icon.png"));
    item.folders.clear();
    item.name = u"logo";
    item.imageFormat = 7;
    EXPECT_EQ(xol::OutputPathFor("/out/App", item), std::filesystem::path("/out/App/logo.ico"));
}

struct HostileCase {
    std::vector<std::u16string> folders;
    std::u16string name;
    std::optional<std::filesystem::path> expected;
};
class HostilePathTest : public ::testing::TestWithParam<HostileCase> {};
// Besides matching the expected value, every returned path is checked part by part for "." and
// "..", so any row that yields a path also shows it stays under /out/G.
TEST_P(HostilePathTest, NeverLeavesTheBase) {
    GenerationItem item;
    item.folders = GetParam().folders;
    item.name = GetParam().name;
    item.imageFormat = 3;
    const auto path = xol::OutputPathFor("/out/G", item);
    EXPECT_EQ(path, GetParam().expected);
    if (path) {
        for (const auto& part : *path) EXPECT_TRUE(part != ".." && part != ".") << *path;
    }
}
// A folder or name that cleans to nothing, such as "..", ".", "" or "../..", makes the whole path
// nullopt; that part is not just dropped. "../../../etc/passwd" becomes "......etcpasswd" and then
// the single file name etcpasswd.png.
INSTANTIATE_TEST_SUITE_P(Table, HostilePathTest,
                         ::testing::Values(HostileCase{{u".."}, u"x", std::nullopt}, HostileCase{{}, u"..", std::nullopt},
                                           HostileCase{{}, u"", std::nullopt}, HostileCase{{u""}, u"x", std::nullopt},
                                           HostileCase{{u"a/b"}, u"c/d", "/out/G/ab/cd.png"},
                                           HostileCase{{u"../.."}, u"x", std::nullopt},
                                           HostileCase{{u"."}, u"x", std::nullopt},
                                           HostileCase{{u"ok"}, u"../../../etc/passwd", "/out/G/ok/etcpasswd.png"}));

// The test-set folder is a fixed folder under the given base with a subfolder named after the
// format in capitals. Files are named width-height, with _Inside added when the flag is set. The
// last check ties the counts together: sizes times labelled formats times two is 100.
TEST(TestSetNames, FolderAndFiles) {
    EXPECT_EQ(xol::TestSetFolder("/home/u/Desktop", 3), std::filesystem::path("/home/u/Desktop/XOL\xE2\x80\xA2" "DUDI - TEST/PNG"));
    EXPECT_EQ(xol::TestSetFolder("/home/u/Desktop", 4), std::filesystem::path("/home/u/Desktop/XOL\xE2\x80\xA2" "DUDI - TEST/WEBP"));
    EXPECT_EQ(xol::TestSetFileName({512, 1024}, false, 3), u"512-1024.png");
    EXPECT_EQ(xol::TestSetFileName({512, 1024}, true, 3), u"512-1024_Inside.png");
    EXPECT_EQ(xol::kTestSetSizes.size() * xol::ImageFormatsByLabel().size() * 2, 100u);
}

// The event name keeps only the source file's extension, in lower case. A dot in a folder name, or
// a file name that starts with a dot, gives no extension, so no other part of the path reaches the
// name.
TEST(FailedGenerationEvent, NamesTheSourceByItsExtensionOnly) {
    EXPECT_EQ(xol::FailedGenerationEventName("png", 64, 32, u"/home/someone/Secret Plans/Logo.SVG"), "png - 64 \xD7 32 - svg");
    EXPECT_EQ(xol::FailedGenerationEventName("ico", 256, 256, u"/tmp/no-extension"), "ico - 256 \xD7 256 - ");
    EXPECT_EQ(xol::FailedGenerationEventName("jpg", 4, 4, u""), "jpg - 4 \xD7 4 - ");
    EXPECT_EQ(xol::FailedGenerationEventName("avif", 8, 8, u"/a.b/file"), "avif - 8 \xD7 8 - ");
    EXPECT_EQ(xol::FailedGenerationEventName("tiff", 8, 8, u"/x/.hidden"), "tiff - 8 \xD7 8 - ");
}

} // namespace
