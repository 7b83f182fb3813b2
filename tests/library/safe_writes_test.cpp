// The files the library writes (export files, the settings file) go out whole or not at all: a
// full disk, simulated by a failing writer, leaves the old file as it was and says so, naming
// the file; what a killed writer left in the folder goes with the next write there.
#include "core/atomic_file.h"
#include "library/exchange_job.h"
#include "library/library_queries.h"
#include "library/settings_store.h"

#include "library_fixture.h"

#include <cerrno>

namespace xol::test {
namespace {

// A writer that takes `room` bytes and then reports a full disk.
WriteCall DiskFullAfter(std::size_t room) {
    auto left = std::make_shared<std::size_t>(room);
    return [left](int fd, const char* data, std::size_t size) -> ssize_t {
        if (*left == 0) {
            errno = ENOSPC;
            return -1;
        }
        const std::size_t take = std::min(size, *left);
        *left -= take;
        return ::write(fd, data, take);
    };
}

std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class SafeExport : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        group = MakeGroup(u"Web");
        ASSERT_TRUE(InsertGroup(*db, group));
        for (int i = 0; i < 20; ++i) {
            auto image = MakeImage(u"icon-" + FromUtf8(std::to_string(i)), group.xolId, "");
            ASSERT_TRUE(InsertImage(*db, image));
        }
        std::filesystem::create_directory(folder / "out");
        target = folder / "out" / "web.xolDudi";
    }

    XolGroup group;
    std::filesystem::path target;
};

TEST_F(SafeExport, AFullDiskLeavesTheLastExportAndSaysSo) {
    WriteFile(target, "the good export of the last run");
    ExchangeJob job(db);
    job.SetWriteCall(DiskFullAfter(300));
    const auto report = job.ExportNow(FromUtf8(target.string()), {group.xolId}, false);
    EXPECT_EQ(report.result, ExportResult::Failed);
    EXPECT_EQ(report.detail, "cannot write '" + target.string() + "': the disk is full");
    EXPECT_EQ(report.message.textKey, "diskFull");
    EXPECT_EQ(ReadFile(target), "the good export of the last run");
    EXPECT_EQ(Names(folder / "out"), std::vector<std::string>{"web.xolDudi"});
}

// An export killed half-way leaves its hidden file ("." name "." digits ".part"); the next export
// into the folder removes it, and leaves alone the hidden file of an export still at work.
TEST_F(SafeExport, AKilledExportsHiddenFileGoesWithTheNextExport) {
    const auto leftover = folder / "out" / ".old.xolDudi.3724271759.part";
    WriteFile(leftover, "half an export");
    AtomicFile atWork(folder / "out" / "other.xolDudi");
    ASSERT_TRUE(atWork.Write("still writing"));
    ExchangeJob job(db);
    ASSERT_EQ(job.ExportNow(FromUtf8(target.string()), {group.xolId}, false).result, ExportResult::Written);
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_TRUE(std::filesystem::exists(atWork.TemporaryPath()));
    EXPECT_TRUE(std::filesystem::exists(target));
}

TEST(SafeSettings, AFullDiskKeepsTheSettingsFileAndSaysSo) {
    TempFolder folder;
    const auto path = folder / "XOL\xE2\x80\xA2" "DUDI";
    {
        SettingsStore store(FromUtf8(path.string()));
        store.set<std::string>("softwareId", "Q7w8E9r0T1y2U3i4");
        ASSERT_EQ(store.save(), "");
    }
    const std::string before = ReadFile(path);
    SettingsStore store(FromUtf8(path.string()), DiskFullAfter(8));
    store.set<std::u16string>("lng", u"fr-FR");
    EXPECT_EQ(store.save(), "cannot write '" + path.string() + "': the disk is full");
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(Names(folder.path()), std::vector<std::string>{path.filename().string()});
}

TEST(SafeSettings, WhatAKilledSaveLeftGoesWithTheNextSave) {
    TempFolder folder;
    const auto path = folder / "XOL\xE2\x80\xA2" "DUDI";
    WriteFile(folder / (".XOL\xE2\x80\xA2" "DUDI.77.part"), "half");
    WriteFile(folder / ("XOL\xE2\x80\xA2" "DUDI.tmp"), "half, as an earlier release named it");
    SettingsStore store(FromUtf8(path.string()));
    store.set<std::int32_t>("startedGenerate", 3);
    ASSERT_EQ(store.save(), "");
    EXPECT_EQ(Names(folder.path()), std::vector<std::string>{path.filename().string()});
    EXPECT_EQ(SettingsStore(FromUtf8(path.string())).get<std::int32_t>("startedGenerate", 0), 3);
}

} // namespace
} // namespace xol::test
