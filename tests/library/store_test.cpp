/*
 * These tests cover the binary store form and the SettingsStore built on it. EncodeStoreForm and
 * ParseStoreForm are checked against hand-written golden bytes and against a fixture sample that
 * is inflated first. The parser is expected to accept other header version and size bytes, and to
 * refuse a bad signature, a bad marker or a cut-off input. SettingsStore tests cover loading,
 * typed get/set with an optional immediate save, and a burst of sets saved once. A damaged file is
 * moved aside and the store starts empty, and a failed write leaves the earlier file unchanged.
 */
#include "library/codec.h"
#include "library/settings_store.h"
#include "library/store_form.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using xol::test::Bytes;
using xol::test::ReadFile;
using xol::test::TempFolder;
using xol::test::WriteFile;

// The path comes from the XOL_FIXTURES_DIR macro.
const std::filesystem::path kFixtures = XOL_FIXTURES_DIR;

// These must encode, with 13 buckets, to exactly the inflated settings-sample bytes, so the entry
// order matters as well as the values.
const xol::StoreEntries kSampleEntries{
    {"lng", std::u16string(u"fr-FR")},
    {"softwareId", std::string("Q7w8E9r0T1y2U3i4")},
    {"winPos", xol::Int2{-100, 50}},
    {"winSize", xol::Uint16x2{1280, 720}},
    {"startedGenerate", std::int32_t{3}},
    {"successGenerate", std::int32_t{2}},
};

// Strings carry an 8-byte length: 0x16 is 22 for "serialization::archive", 6 for "winPos" and 4
// for "int2". The bucket count 13 shows as 0x0d. The value -100 is 9c ff ff ff in little-endian
// order and 50 is 0x32.
TEST(StoreForm, GoldenBytes) {
    // Header with the Windows type sizes, class records, count, buckets, item version, then one entry.
    const std::string expected = Bytes(
        "\x16\0\0\0\0\0\0\0serialization::archive"
        "\x12\0"              // archive library version of Boost 1.74
        "\x04\x04\x04\x08"    // int, long, float, double
        "\x01\0\0\0"          // byte-order marker
        "\0\0\0\0\0"          // the store
        "\0\0\0\0\0"          // the map
        "\x01\0\0\0\0\0\0\0"  // entries
        "\x0d\0\0\0\0\0\0\0"  // buckets
        "\0\0\0\0"            // item version
        "\0\0\0\0\0"          // the entry
        "\x06\0\0\0\0\0\0\0winPos"
        "\0\0\0\0\0"          // the value
        "\x04\0\0\0\0\0\0\0int2"
        "\x9c\xff\xff\xff\x32\0\0\0");
    EXPECT_EQ(xol::EncodeStoreForm({{"winPos", xol::Int2{-100, 50}}}, 13), expected);
}

TEST(StoreForm, MatchesTheIndependentSampleByteForByte) {
    // The fixture is stored compressed, so it is inflated before comparing.
    const auto inflated = xol::Inflate(ReadFile(kFixtures / "settings-sample"));
    ASSERT_TRUE(inflated.ok()) << inflated.error;
    EXPECT_EQ(xol::EncodeStoreForm(kSampleEntries, 13), inflated.bytes);
}

TEST(StoreForm, ReadsAnyVersionSizesAndOrderButChecksSignatureAndMarker) {
    // Offsets follow the golden layout. The signature occupies bytes 8 to 29, the version bytes
    // start at 30, the four type-size bytes are 32 to 35, and the byte-order marker starts at 36.
    std::string bytes = xol::EncodeStoreForm(kSampleEntries, 13);
    bytes[30] = 0x30;                   // another archive version
    bytes[32] = 8;                      // long of another platform
    auto parsed = xol::ParseStoreForm(bytes);
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.entries, kSampleEntries);
    std::string badMarker = bytes;
    badMarker[36] = 2;
    EXPECT_FALSE(xol::ParseStoreForm(badMarker).ok);
    std::string badSignature = bytes;
    // This changes the first letter of the signature from 's' to 'S'.
    badSignature[8] = 'S';
    EXPECT_FALSE(xol::ParseStoreForm(badSignature).ok);
    // Every cut at a multiple of 7 bytes, starting from empty, must fail to parse rather than
    // yield partial entries.
    for (std::size_t cut = 0; cut < bytes.size(); cut += 7) EXPECT_FALSE(xol::ParseStoreForm(bytes.substr(0, cut)).ok);
}

TEST(StoreForm, UnknownTagLeavesTheValueEmptyAndIsNeverWritten) {
    std::string bytes = xol::EncodeStoreForm({{"k", std::string()}}, 1);
    const auto at = bytes.find("string");
    // The type tag "string" is replaced by an unknown tag of the same length, so the rest of the
    // bytes still line up.
    bytes.replace(at, 6, "strinX");
    auto parsed = xol::ParseStoreForm(bytes);
    ASSERT_TRUE(parsed.ok);
    ASSERT_EQ(parsed.entries.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(parsed.entries[0].second));
    const auto rewritten = xol::ParseStoreForm(xol::EncodeStoreForm(parsed.entries, 1));
    EXPECT_TRUE(rewritten.ok);
    // A value left empty because of an unknown tag is not encoded, so the parsed result after
    // re-encoding has no entries.
    EXPECT_TRUE(rewritten.entries.empty());
}

TEST(Store, ReadsTheIndependentSample) {
    TempFolder folder;
    // The fixture is copied into a temporary folder so the store can save or rename there without
    // touching the original.
    std::filesystem::copy_file(kFixtures / "settings-sample", folder.path() / "settings");
    xol::SettingsStore s(folder.file("settings"));
    EXPECT_TRUE(s.LoadError().empty());
    EXPECT_EQ(s.size(), 6u);
    EXPECT_EQ(s.get<std::u16string>("lng", u""), u"fr-FR");
    EXPECT_EQ(s.get<std::string>("softwareId", ""), "Q7w8E9r0T1y2U3i4");
    EXPECT_EQ(s.get<xol::Int2>("winPos", {}), (xol::Int2{-100, 50}));
    EXPECT_EQ(s.get<xol::Uint16x2>("winSize", {}), (xol::Uint16x2{1280, 720}));
    EXPECT_EQ(s.get<std::int32_t>("startedGenerate", 0), 3);
    EXPECT_EQ(s.get<std::int32_t>("successGenerate", 0), 2);
}

TEST(Store, FreshFolderGetsAnEmptyStoreFile) {
    TempFolder folder;
    {
        xol::SettingsStore s(folder.file("XOL\xE2\x80\xA2" "DUDI"));
        EXPECT_TRUE(s.LoadError().empty());
        // Constructing a store on a missing file saves once, which creates the file checked below.
        EXPECT_EQ(s.SaveCount(), 1u);
    }
    const std::string blob = ReadFile(folder.path() / "XOL\xE2\x80\xA2" "DUDI");
    // The saved file is compressed and holds a store form with no entries.
    const auto form = xol::decompress(blob);
    ASSERT_TRUE(form.ok());
    const auto parsed = xol::ParseStoreForm(form.bytes);
    EXPECT_TRUE(parsed.ok);
    EXPECT_TRUE(parsed.entries.empty());
    xol::SettingsStore again(folder.file("XOL\xE2\x80\xA2" "DUDI"));
    EXPECT_EQ(again.size(), 0u);
}

TEST(Store, TypedAccess) {
    TempFolder folder;
    xol::SettingsStore s(folder.file("settings"));
    // With the third argument true, a missing key is stored with the default and saved.
    EXPECT_EQ(s.get<std::u16string>("lng", u"en-US", true), u"en-US");
    // A get with a different type than the stored value returns the given default.
    EXPECT_EQ(s.get<std::string>("lng", "other"), "other"); // stored type differs
    EXPECT_EQ(s.get<std::u16string>("lng", u"x"), u"en-US");
    // The empty key gets the default but is not stored. The set below does not store it either:
    // size stays 1, counting only "lng".
    EXPECT_EQ(s.get<std::int32_t>("", 5, true), 5);
    EXPECT_FALSE(s.contains(""));
    s.set<std::u16string>("", u"x");
    EXPECT_EQ(s.size(), 1u);
    {
        xol::SettingsStore reread(folder.file("settings")); // get with storeIfMissing saved at once
        EXPECT_EQ(reread.get<std::u16string>("lng", u""), u"en-US");
    }
    // Setting a value of another type replaces the stored value under the same key.
    s.set("lng", std::int32_t{4});
    EXPECT_EQ(s.get<std::int32_t>("lng", 0), 4);
    // The reread below must lack the key, so erase with true saves at once.
    s.erase("lng", true);
    xol::SettingsStore reread(folder.file("settings"));
    EXPECT_FALSE(reread.contains("lng"));
}

TEST(Store, WinPosSurvivesASaveAndReload) {
    TempFolder folder;
    {
        xol::SettingsStore s(folder.file("settings"));
        s.set("winPos", xol::Int2{-100, 50});
        s.set("f", 1.5f);
        s.set("d", -2.25);
        s.set("b", true);
        // 255 checks that the top of an unsigned byte survives the round trip.
        s.set("u8", xol::Uint8x2{1, 255});
        ASSERT_TRUE(s.save().empty());
    }
    xol::SettingsStore s(folder.file("settings"));
    EXPECT_EQ(s.get<xol::Int2>("winPos", {}), (xol::Int2{-100, 50}));
    EXPECT_EQ(s.get<float>("f", 0), 1.5f);
    EXPECT_EQ(s.get<double>("d", 0), -2.25);
    EXPECT_TRUE(s.get<bool>("b", false));
    EXPECT_EQ(s.get<xol::Uint8x2>("u8", {}), (xol::Uint8x2{1, 255}));
}

TEST(Store, ABurstOfTenSetsGivesOneSave) {
    TempFolder folder;
    xol::SettingsStore s(folder.file("settings"));
    const auto before = s.SaveCount();
    // Each set asks for a save, yet after WaitForPendingSave the count has risen by only one and
    // the last value, 9, is on disk.
    for (int i = 0; i < 10; ++i) s.set("startedGenerate", std::int32_t{i}, true);
    s.WaitForPendingSave();
    EXPECT_EQ(s.SaveCount(), before + 1);
    xol::SettingsStore reread(folder.file("settings"));
    EXPECT_EQ(reread.get<std::int32_t>("startedGenerate", -1), 9);
}

struct DamagedCase {
    const char* name;
    // This many bytes are cut from a valid file; -1 replaces the content with plain text instead.
    int cut; // bytes removed from the end of a valid file; -1: garbage
    bool printsZlibText;
};

class DamagedSettings : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedSettings, AreMovedAsideAndTheStoreStartsEmpty) {
    TempFolder folder;
    std::string bytes = ReadFile(kFixtures / "settings-sample");
    if (GetParam().cut < 0)
        bytes = "this is not a settings file at all";
    else
        bytes.resize(bytes.size() - static_cast<std::size_t>(GetParam().cut));
    WriteFile(folder.path() / "settings", bytes);
    ::testing::internal::CaptureStderr();
    xol::SettingsStore s(folder.file("settings"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.LoadError(), "The file data is corrupted.");
    EXPECT_EQ(s.size(), 0u);
    if (GetParam().printsZlibText) {
        EXPECT_NE(err.find("Decompression Error: Exception during zlib decompression: ("), std::string::npos) << err;
    }
    // The damaged file is no longer at its own path.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "settings"));
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        // Exactly one file named "settings." plus a suffix must hold the damaged bytes unchanged.
        if (entry.path().filename().string().rfind("settings.", 0) == 0) {
            ++kept;
            EXPECT_EQ(ReadFile(entry.path()), bytes);
        }
    }
    EXPECT_EQ(kept, 1);
}

// Both cases expect the zlib error text on stderr.
INSTANTIATE_TEST_SUITE_P(Files, DamagedSettings,
                         ::testing::Values(DamagedCase{"TruncatedByOne", 1, true}, DamagedCase{"Garbage", -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike a damaged file, an empty file gives no load error and is not reported as corrupted.
TEST(Store, ZeroLengthFileGivesAnEmptyStore) {
    TempFolder folder;
    WriteFile(folder.path() / "settings", "");
    xol::SettingsStore s(folder.file("settings"));
    EXPECT_TRUE(s.LoadError().empty());
    EXPECT_EQ(s.size(), 0u);
}

TEST(Store, ReadOnlyFolderReportsTheWriteError) {
    // Folder permissions do not stop root, so the test would not see a failure.
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    TempFolder folder;
    xol::SettingsStore s(folder.file("settings"));
    s.set("k", true);
    // Only read and enter rights remain, so no file can be created in the folder.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_EQ(s.save(), "File cannot be opened for writing.");
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
    xol::SettingsStore reread(folder.file("settings"));
    // The reread finds the file saved at construction, without "k", and loads it without error.
    EXPECT_FALSE(reread.contains("k")); // the earlier file is untouched
    EXPECT_TRUE(reread.LoadError().empty());
}

} // namespace

namespace {

TEST(Store, UnwritableLocationReportsTheWriteError) {
    xol::test::TempFolder folder;
    // A regular file takes the place of the parent folder, so the settings file can never be
    // created.
    xol::test::WriteFile(folder.path() / "plainfile", "x"); // a file where a folder should be
    xol::SettingsStore s(xol::FromUtf8((folder.path() / "plainfile" / "settings").string()));
    // The save made at construction already fails, and its message becomes the load error.
    EXPECT_EQ(s.LoadError(), "File cannot be opened for writing.");
    s.set("k", true);
    EXPECT_EQ(s.save(), "File cannot be opened for writing.");
    // The failing saves must not change the file in the folder's place.
    EXPECT_EQ(xol::test::ReadFile(folder.path() / "plainfile"), "x");
}

} // namespace
