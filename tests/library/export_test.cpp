/*
 * Tests the .xolDudi exchange format end to end through ExchangeJob: export a library to a file,
 * import it into a second library, and feed hand-built or damaged files that must fail without
 * changing the library. A file holds zlib record blobs laid one after another, then a compressed
 * footer listing each blob's id, version, offset, size and tag. A 12-byte trailer follows, giving
 * the footer's offset (8 bytes) and size (4 bytes), least significant byte first. Decode reads
 * this layout independently of the importer, and BuildFile and FileOf write it. ExchangeTest adds
 * to LibraryTest a RecordingHost that runs posted work inline and records progress, a one-thread
 * pool and runner, and extra libraries that TearDown closes.
 */
#include "library/export_format.h"
#include "library/library_model.h"
#include "library/library_queries.h"
#include "core/job_runner.h"
#include "core/worker_pool.h"
#include "library/exchange_job.h"
#include "library/sql_statement.h"
#include "library/template_options.h"

#include "library_fixture.h"

#include <condition_variable>
#include <map>

namespace {

using namespace xol::test;

// Fixture files such as web-sample.xolDudi are read from the folder given by the XOL_FIXTURES_DIR
// compile definition.
const std::filesystem::path kFixtures = XOL_FIXTURES_DIR;

// Runs posted work at once and records the progress bar's life.
class RecordingHost : public xol::ExchangeHost {
public:
    // Posted work runs on the calling thread, so whatever the job posts back has finished before
    // Post returns.
    void Post(std::function<void()> task) override { task(); }
    void ShowProgressBar() override { shown = true; }
    // Progress and RemoveProgressBar take the mutex because a detached export calls them from the
    // pool's worker while the test thread reads the same fields.
    void Progress(std::uint64_t done, std::uint64_t total) override {
        std::lock_guard lock(mutex);
        steps.emplace_back(done, total);
    }
    void RemoveProgressBar() override {
        std::lock_guard lock(mutex);
        removed = true;
        // This wakes WaitRemoved, which is how a test learns that a detached export has ended.
        cv.notify_all();
    }
    // Reports go to the fixture's recorder, which SetUp assigns before building any job, so
    // ToastKeys sees them.
    void Report(const xol::UserMessage& message) override { messages->Add(message); }
    void WaitRemoved() {
        std::unique_lock lock(mutex);
        cv.wait(lock, [&] { return removed; });
    }
    std::mutex mutex;
    std::condition_variable cv;
    bool shown = false;
    bool removed = false;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> steps;
    std::shared_ptr<RecordingMessages> messages;
};

// ok is set only when the whole layout checks out. The other fields keep whatever was read before
// the first failure.
struct DecodedFile {
    bool ok = false;
    std::string footerText;
    xol::FileExportFooter footer;
    std::vector<std::string> recordTexts;
    std::vector<std::string> blobs;
};

DecodedFile Decode(const std::string& bytes) {
    DecodedFile out;
    // Anything shorter than 12 bytes cannot hold the trailer.
    if (bytes.size() < 12) return out;
    std::uint64_t offset = 0, size = 0;
    // The footer offset is the first 8 of the last 12 bytes, least significant byte first. The
    // loop runs from the top byte down, shifting each earlier one in below it.
    for (int i = 7; i >= 0; --i) offset = (offset << 8) | static_cast<unsigned char>(bytes[bytes.size() - 12 + i]);
    for (int i = 3; i >= 0; --i) size = (size << 8) | static_cast<unsigned char>(bytes[bytes.size() - 4 + i]);
    // The footer must end exactly where the trailer begins. For example, 500 bytes of blobs and a
    // 60-byte footer at offset 500 give a 572-byte file.
    if (offset + size + 12 != bytes.size()) return out;
    // The footer is inflated once to keep its raw archive text for golden checks, then decoded
    // again into the struct.
    const auto footer = xol::Inflate(bytes.substr(offset, size));
    if (!footer.ok()) return out;
    out.footerText = footer.bytes;
    if (!xol::DecodeBlob(bytes.substr(offset, size), out.footer)) return out;
    std::uint64_t expectedOffset = 0;
    // Fragments must lie back to back from offset 0: each offset equals the sum of the sizes
    // before it, and each blob must inflate.
    for (const auto& f : out.footer.fragments.items) {
        if (f.offset != expectedOffset) return out;
        expectedOffset += f.size;
        out.blobs.push_back(bytes.substr(f.offset, f.size));
        const auto text = xol::Inflate(out.blobs.back());
        if (!text.ok()) return out;
        out.recordTexts.push_back(text.bytes);
    }
    // The file counts as well formed only if the last blob ends exactly where the footer starts,
    // leaving no gap or overlap.
    out.ok = expectedOffset == offset;
    return out;
}

// Lays the given blobs one after another and fills each fragment's offset and size from where its
// blob landed. The footer date is fixed. A non-empty footerBlob replaces the encoded footer so
// that a test can supply a broken one with a matching trailer.
std::string BuildFile(const std::vector<std::pair<xol::FileExInFragment, std::string>>& parts, const std::string& footerBlob = {}) {
    std::string file;
    xol::FileExportFooter footer;
    footer.date = "2025-01-14 09:31:00";
    // The pair is taken by value, so writing offset and size does not touch the caller's parts.
    for (auto [fragment, blob] : parts) {
        fragment.offset = file.size();
        fragment.size = static_cast<std::uint32_t>(blob.size());
        footer.fragments.items.push_back(fragment);
        file += blob;
    }
    const std::string footerBytes = footerBlob.empty() ? xol::EncodeBlob(footer).bytes : footerBlob;
    const auto offset = file.size();
    file += footerBytes;
    // The trailer points just past the last blob, where the footer was appended, and gives the
    // footer's byte length.
    file += xol::EncodeTrailer(offset, static_cast<std::uint32_t>(footerBytes.size()));
    return file;
}

class ExchangeTest : public LibraryTest {
protected:
    // The order matters. The base SetUp provides db and messages, the host needs messages before
    // any job reports, and the runner must exist before the job is given it.
    void SetUp() override {
        LibraryTest::SetUp();
        host = std::make_shared<RecordingHost>();
        host->messages = messages;
        runner = std::make_unique<xol::JobRunner>(pool, xol::CompletionPoster{});
        job = std::make_shared<xol::ExchangeJob>(db, host, runner.get());
    }

    std::vector<std::string> ToastKeys() {
        std::vector<std::string> keys;
        // Each toast becomes its title, or title/text when text is set, for example
        // "success/exportedTo". Take clears the recorder, so each call returns only the toasts
        // since the previous one.
        for (const auto& t : messages->Take()) keys.push_back(t.text.empty() ? t.title : t.title + "/" + t.text);
        return keys;
    }

    // A second, empty library in its own folder.
    std::shared_ptr<xol::LibraryDatabase> OtherLibrary() {
        std::filesystem::create_directories(folder.path() / "other");
        // The schema is created and the library opened once more, so it stays open for the test.
        // TearDown closes it until its use count is 0.
        auto other = std::make_shared<xol::LibraryDatabase>(xol::FromUtf8((folder.path() / "other" / "xolDudi.db").string()), "~~~");
        EXPECT_TRUE(other->createSchema());
        EXPECT_TRUE(other->open());
        others.push_back(other);
        return other;
    }

    void TearDown() override {
        // Every extra library is closed as many times as it was opened before the base fixture
        // tears down.
        for (auto& other : others)
            while (other->UseCount() > 0) (void)other->close();
        LibraryTest::TearDown();
    }

    // Every row of every table, column by column: equal dumps are equal libraries.
    std::string Dump(xol::LibraryDatabase& library) {
        std::string dump;
        for (const char* table : {"groups", "folders", "images"}) {
            xol::Statement s(library.connection(), std::string("SELECT * FROM ") + table + " ORDER BY id;");
            while (s.Step() == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(s.get()); ++c) {
                    // Every column is read as blob bytes, so text, integers and NULL all become
                    // byte strings. NULL yields a null pointer and is appended as nothing.
                    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s.get(), c));
                    dump.append(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(s.get(), c)));
                    // A unit separator ends each column and a newline ends each row, so a value
                    // moving between columns still changes the dump.
                    dump += '\x1f';
                }
                dump += '\n';
            }
        }
        return dump;
    }

    // An export file made of these records, in this order.
    std::string FileOf(const std::vector<xol::XolGroup>& groups, const std::vector<xol::XolFolder>& folders,
                       const std::vector<xol::XolImage>& images) {
        std::vector<std::pair<xol::FileExInFragment, std::string>> parts;
        // Each record kind gets its own tag. The zero offset and size are filled in by BuildFile.
        for (const auto& g : groups) parts.push_back({{g.xolId, g.xolVersion, 0, 0, "xolGrp"}, xol::EncodeBlob(g).bytes});
        for (const auto& f : folders) parts.push_back({{f.xolId, f.xolVersion, 0, 0, "xolFld"}, xol::EncodeBlob(f).bytes});
        for (const auto& i : images) parts.push_back({{i.xolId, i.xolVersion, 0, 0, "xolImg"}, xol::EncodeBlob(i).bytes});
        return BuildFile(parts);
    }

    int CountRows(xol::LibraryDatabase& library, const char* table) {
        xol::Statement s(library.connection(), std::string("SELECT COUNT(*) FROM ") + table + ";");
        s.Step();
        return sqlite3_column_int(s.get(), 0);
    }

    // group ─ A ─ B ─ C, templates on every level, names outside the BMP, all modes set differently.
    xol::XolGroup BuildDeepGroup() {
        // Builds one group with folders A, B and C nested three deep, and three templates: one at
        // group level, one in A, and one in C. Their formats, sizes, modes, full path and options
        // all differ. With the group, that is seven records, the Done and Total seen after a full
        // export.
        auto g = MakeGroup(u"Grp \U0001F3A8");
        g.description = u"desc \U0001F600";
        g.hasDudi = true;
        g.icon = {std::string("\x89PNG\r\n\x1a\n\0\0icon", 14), xol::ImageFormat::png};
        EXPECT_TRUE(xol::InsertGroup(*db, g));
        auto a = MakeFolder(u"A \U00010348", g.xolId, "");
        EXPECT_TRUE(xol::InsertFolder(*db, a));
        auto b = MakeFolder(u"B", "", a.xolId);
        EXPECT_TRUE(xol::InsertFolder(*db, b));
        auto c = MakeFolder(u"C", "", b.xolId);
        EXPECT_TRUE(xol::InsertFolder(*db, c));
        auto i1 = MakeImage(u"top \U0001F600", g.xolId, "", xol::ImageFormat::ico, 256, 256);
        i1.resizeMode = false;
        auto i2 = MakeImage(u"inA", "", a.xolId, xol::ImageFormat::webp, 1024, 500);
        i2.outSideMode = false;
        i2.fullPath = u"/some/where \U0001F4C1";
        i2.isFullPath = true;
        auto i3 = MakeImage(u"inC", "", c.xolId, xol::ImageFormat::tga, 32, 16);
        i3.options = "plain options";
        for (auto* i : {&i1, &i2, &i3}) EXPECT_TRUE(xol::InsertImage(*db, *i));
        // The count is refreshed so the group's stored childrensCount equals its three templates
        // before anything is exported.
        EXPECT_TRUE(xol::RefreshGroupCount(*db, g.xolId));
        return g;
    }

    // The import's result, as the last Imported() call saw it.
    bool Imported(const xol::ImportReport& report) {
        // The result is stored so a test can tell which non-Imported outcome came back, for
        // example Identical.
        lastImport = report.result;
        return report.result == xol::ImportResult::Imported;
    }

    std::shared_ptr<RecordingHost> host;
    // A single worker thread, which a detached Export runs on.
    xol::WorkerPool pool{1};
    std::unique_ptr<xol::JobRunner> runner;
    xol::ImportResult lastImport = xol::ImportResult::Failed;
    std::shared_ptr<xol::ExchangeJob> job;
    std::vector<std::shared_ptr<xol::LibraryDatabase>> others;
};

TEST_F(ExchangeTest, ImportsTheIndependentSampleAndExportsTheSameRecords) {
    // web-sample.xolDudi is a fixture built outside this code, so importing it checks the reader
    // against an independent writer.
    ASSERT_TRUE(Imported(job->Import(xol::FromUtf8((kFixtures / "web-sample.xolDudi").string()))));
    EXPECT_EQ(ToastKeys(), std::vector<std::string>{"success"});
    const auto groups = xol::LoadGroups(*db);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].name, u"Web");
    EXPECT_EQ(groups[0].description, u"Favicons and PWA");
    EXPECT_EQ(groups[0].xolId, "kQz20250114Abc093015XyZ");
    EXPECT_EQ(groups[0].childrensCount, 3u); // counted on import (the file carries 0)
    xol::FormatCounters counters;
    // LoadGroupTree fills the counters as it walks, and counters.all ends at 3, the templates in
    // the tree.
    const auto tree = xol::LoadGroupTree(*db, groups[0], &counters);
    ASSERT_EQ(tree.children.size(), 3u);
    const auto& favicons = std::get<xol::XolFolder>(tree.children[0].record);
    EXPECT_EQ(favicons.name, u"favicons");
    ASSERT_EQ(tree.children[0].children.size(), 1u);
    const auto& fav = std::get<xol::XolImage>(tree.children[0].children[0].record);
    EXPECT_EQ(fav.name, u"favicon-32");
    EXPECT_EQ(fav.size, (std::array<std::uint16_t, 2>{32, 32}));
    EXPECT_EQ(fav.imageFormat, xol::ImageFormat::png);
    const auto& app = std::get<xol::XolImage>(tree.children[1].record);
    EXPECT_EQ(app.name, u"app");
    EXPECT_EQ(app.imageFormat, xol::ImageFormat::ico);
    const auto& banner = std::get<xol::XolImage>(tree.children[2].record);
    EXPECT_EQ(banner.name, u"banner");
    EXPECT_EQ(banner.size, (std::array<std::uint16_t, 2>{1024, 500}));
    EXPECT_FALSE(banner.outSideMode);
    EXPECT_TRUE(banner.resizeMode);
    EXPECT_EQ(counters.all, 3);

    const auto target = folder.path() / "again.xolDudi";
    // An empty id list with the flag set exports the whole library, here the imported group with
    // its folder and templates.
    const xol::ExportReport exported = job->ExportNow(xol::FromUtf8(target.string()), {}, true);
    ASSERT_EQ(exported.result, xol::ExportResult::Written);
    // Five records: one group, one folder, three templates.
    EXPECT_EQ(exported.records, 5u);
    EXPECT_EQ(exported.written, (std::array<std::uint64_t, 3>{1, 1, 3})); // groups, folders, templates
    const auto mine = Decode(ReadFile(target));
    const auto theirs = Decode(ReadFile(kFixtures / "web-sample.xolDudi"));
    ASSERT_TRUE(mine.ok);
    ASSERT_TRUE(theirs.ok);
    ASSERT_EQ(mine.recordTexts.size(), 5u);
    ASSERT_EQ(theirs.recordTexts.size(), 5u);
    // The row ids differ between the libraries; every other token is the same.
    const auto withoutId = [](std::string text) {
        // The first 8 characters are the four leading zero header tokens and their spaces. The
        // next token is the row id, so cutting from index 8 to the following space drops it. For
        // example, "0 0 0 0 17 1 ..." becomes "0 0 0 0  1 ...".
        const auto at = text.find(' ', 8); // "0 0 0 0 <id> ..."
        return text.substr(0, 8) + text.substr(at);
    };
    // The group's count is the real one after an import; nothing else changes.
    std::vector<std::string> expected = theirs.recordTexts;
    xol::XolGroup sampleGroup;
    // The sample's group blob is decoded and re-encoded with the count of 3 set by the import,
    // which is what this library's export writes for it.
    ASSERT_TRUE(xol::DecodeBlob(theirs.blobs[0], sampleGroup));
    sampleGroup.childrensCount = 3;
    expected[0] = xol::ToArchiveText(sampleGroup);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(withoutId(mine.recordTexts[i]), withoutId(expected[i])) << i;
    for (std::size_t i = 0; i < 5; ++i) {
        // Only each position's id and tag are compared. Offsets and sizes depend on the blob bytes
        // and are not compared.
        EXPECT_EQ(mine.footer.fragments.items[i].xolId, theirs.footer.fragments.items[i].xolId);
        EXPECT_EQ(mine.footer.fragments.items[i].tag, theirs.footer.fragments.items[i].tag);
    }
}

TEST_F(ExchangeTest, GoldenFileOfASmallLibrary) {
    xol::XolGroup g;
    g.name = u"G";
    g.xolId = "aaa20250101aaa000000aaa";
    g.xolVersion = "bbb20250101bbb000000bbb";
    g.options = "o1";
    ASSERT_TRUE(xol::InsertGroup(*db, g, xol::OptionsForm::Stored));
    xol::XolFolder f;
    f.name = u"F";
    f.xolId = "ccc20250101ccc000000ccc";
    f.xolVersion = "ddd20250101ddd000000ddd";
    f.groupId = g.xolId;
    ASSERT_TRUE(xol::InsertFolder(*db, f, xol::OptionsForm::Stored));
    xol::XolImage i;
    i.name = u"\U0001F600";
    i.xolId = "eee20250101eee000000eee";
    i.xolVersion = "fff20250101fff000000fff";
    i.folderId = f.xolId;
    i.imageFormat = xol::ImageFormat::jpg;
    i.size = {48, 32};
    i.resizeMode = false;
    ASSERT_TRUE(xol::InsertImage(*db, i, xol::OptionsForm::Stored));

    const auto target = folder.path() / "golden.xolDudi";
    // Only the one group named in the id list is exported, with the flag cleared.
    ASSERT_EQ(job->ExportNow(xol::FromUtf8(target.string()), {g.xolId}, false).result, xol::ExportResult::Written);
    const auto file = Decode(ReadFile(target));
    ASSERT_TRUE(file.ok);
    ASSERT_EQ(file.recordTexts.size(), 3u);
    // The expected texts include the row ids 1, 1 and 1, so they assume each record is the first
    // row of its table. Names are written as a count of UTF-16 units followed by the raw units,
    // and "2 o1" is the options with their length.
    EXPECT_EQ(file.recordTexts[0], Bytes("0 0 0 0 1 1 G\0 23 aaa20250101aaa000000aaa 23 bbb20250101bbb000000bbb 2 o1 0 0  0 0 0 0  0\n"));
    EXPECT_EQ(file.recordTexts[1], Bytes("0 0 0 0 1 1 F\0 23 ccc20250101ccc000000ccc 23 ddd20250101ddd000000ddd 0  23 aaa20250101aaa000000aaa 0 \n"));
    // A name outside the BMP takes two UTF-16 units, hence the count of 2 before its bytes.
    EXPECT_EQ(file.recordTexts[2], Bytes("0 0 0 0 1 2 =\xD8\0\xDE 23 eee20250101eee000000eee 23 fff20250101fff000000fff 0  0  23 "
                                         "ccc20250101ccc000000ccc 0  0 0 1 0 0 2 48 32 2\n"));
    // Footer: date, version, then the fragment list (count, item version, fragments).
    const auto& items = file.footer.fragments.items;
    // The footer text holds the date with its length, the format version "1.0.0" with its length,
    // and then the fragment list. The first offset is always 0, so only the later offsets and all
    // sizes come from the decoded file.
    const std::string expectedFooter = "0 0 19 " + file.footer.date + " 5 1.0.0 0 0 3 0 0 0 23 aaa20250101aaa000000aaa 23 "
        "bbb20250101bbb000000bbb 0 " + std::to_string(items[0].size) + " 6 xolGrp 23 ccc20250101ccc000000ccc 23 "
        "ddd20250101ddd000000ddd " + std::to_string(items[1].offset) + " " + std::to_string(items[1].size) +
        " 6 xolFld 23 eee20250101eee000000eee 23 fff20250101fff000000fff " + std::to_string(items[2].offset) + " " +
        std::to_string(items[2].size) + " 6 xolImg\n";
    EXPECT_EQ(file.footerText, expectedFooter);
    EXPECT_EQ(file.footer.date.size(), 19u);
    // Blobs are zlib streams at level 9.
    EXPECT_EQ(static_cast<unsigned char>(file.blobs[0][0]), 0x78);
    EXPECT_EQ(static_cast<unsigned char>(file.blobs[0][1]), 0xDA);
}

TEST_F(ExchangeTest, DeepGroupRoundTripsAndARepeatIsIdentical) {
    const auto g = BuildDeepGroup();
    // A group that is not in the id list. The receiving library must end up with exactly one
    // group.
    auto stray = MakeGroup(u"not exported");
    ASSERT_TRUE(xol::InsertGroup(*db, stray));
    const auto target = folder.path() / "deep.xolDudi";
    const auto report = job->ExportNow(xol::FromUtf8(target.string()), {g.xolId}, false);
    ASSERT_EQ(report.result, xol::ExportResult::Written);
    EXPECT_EQ(ToastKeys(), std::vector<std::string>{"success/exportedTo"});
    EXPECT_EQ(report.message.extraText, u"deep.xolDudi"); // the toast names the file written
    // The job counted seven records: the group, three folders and three templates.
    EXPECT_EQ(job->Done(), 7u);
    EXPECT_EQ(job->Total(), 7u);

    auto other = OtherLibrary();
    // This importer gets no runner and uses only the host.
    xol::ExchangeJob importer(other, host);
    ASSERT_TRUE(Imported(importer.Import(xol::FromUtf8(target.string()))));
    EXPECT_EQ(ToastKeys(), std::vector<std::string>{"success"});
    const auto mineGroups = xol::LoadGroups(*db);
    const auto theirGroups = xol::LoadGroups(*other);
    ASSERT_EQ(theirGroups.size(), 1u);
    const auto findGroup = [&](const std::vector<xol::XolGroup>& list) {
        return *std::find_if(list.begin(), list.end(), [&](const xol::XolGroup& x) { return x.xolId == g.xolId; });
    };
    xol::XolGroup mine = findGroup(mineGroups);
    xol::XolGroup theirs = theirGroups[0];
    EXPECT_EQ(theirs.icon, mine.icon);
    // Row ids are local to each library, so the id is copied across before the whole group, icon
    // included, is compared.
    theirs.id = mine.id;
    EXPECT_EQ(theirs, mine);
    const auto mineTree = xol::LoadGroupTree(*db, mine);
    const auto theirTree = xol::LoadGroupTree(*other, theirs);
    // Same shape, same records (row ids aside).
    std::function<void(const xol::LibraryTreeNode&, const xol::LibraryTreeNode&)> same =
        [&](const xol::LibraryTreeNode& a, const xol::LibraryTreeNode& b) {
            ASSERT_EQ(a.children.size(), b.children.size());
            EXPECT_EQ(a.xolId(), b.xolId());
            EXPECT_EQ(a.name(), b.name());
            if (a.kind() == xol::NodeKind::Image) {
                auto x = std::get<xol::XolImage>(a.record);
                auto y = std::get<xol::XolImage>(b.record);
                y.id = x.id;
                EXPECT_EQ(x, y);
            }
            for (std::size_t i = 0; i < a.children.size(); ++i) same(a.children[i], b.children[i]);
        };
    same(mineTree, theirTree);
    EXPECT_EQ(CountRows(*other, "images"), 3);

    // Importing the same file again reports Identical rather than Imported and shows the warning
    // instead of the success toast.
    EXPECT_FALSE(Imported(importer.Import(xol::FromUtf8(target.string()))));
    EXPECT_EQ(lastImport, xol::ImportResult::Identical);
    EXPECT_EQ(ToastKeys(), std::vector<std::string>{"warning/noModificationNecessaryBecauseDataIdentical"});
}

TEST_F(ExchangeTest, ExportImportExportIsByteIdentical) {
    BuildDeepGroup();
    const auto first = folder.path() / "first.xolDudi";
    ASSERT_EQ(job->ExportNow(xol::FromUtf8(first.string()), {}, true).result, xol::ExportResult::Written);
    auto other = OtherLibrary();
    auto second = std::make_shared<xol::ExchangeJob>(other, host);
    ASSERT_TRUE(Imported(second->Import(xol::FromUtf8(first.string()))));
    const auto again = folder.path() / "second.xolDudi";
    ASSERT_EQ(second->ExportNow(xol::FromUtf8(again.string()), {}, true).result, xol::ExportResult::Written);
    const auto a = Decode(ReadFile(first));
    const auto b = Decode(ReadFile(again));
    ASSERT_TRUE(a.ok && b.ok);
    // Whole record texts are compared here, row id tokens included, unlike withoutId above. The
    // footers are not compared.
    EXPECT_EQ(a.blobs, b.blobs);
    EXPECT_EQ(a.recordTexts, b.recordTexts);
}

TEST_F(ExchangeTest, ChangedVersionsAreAppliedWhateverTheirOrder) {
    const auto g = BuildDeepGroup();
    const auto target = folder.path() / "v.xolDudi";
    ASSERT_EQ(job->ExportNow(xol::FromUtf8(target.string()), {}, true).result, xol::ExportResult::Written);
    auto other = OtherLibrary();
    xol::ExchangeJob importer(other, host);
    ASSERT_TRUE(Imported(importer.Import(xol::FromUtf8(target.string()))));
    // The receiving library renames the group under a newer stamp; the file's older stamp still wins.
    auto local = xol::LoadGroups(*other)[0];
    // The edit starts from ReadGroupRow's full row, so UpdateGroup writes the stored values back
    // for every other column.
    const auto row = xol::ReadGroupRow(*other, local.id);
    ASSERT_TRUE(row);
    local = *row;
    local.name = u"renamed";
    // Whatever version the local row has, a version in the file that differs from it is applied on
    // the next import, and the name follows.
    local.xolVersion = "zzz29991231zzz235959zzz";
    ASSERT_TRUE(xol::UpdateGroup(*other, local, xol::OptionsForm::Stored));
    // The toasts of the first import are discarded.
    messages->Take();
    ASSERT_TRUE(Imported(importer.Import(xol::FromUtf8(target.string()))));
    const auto after = xol::LoadGroups(*other);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].name, g.name);
    EXPECT_EQ(after[0].xolVersion, g.xolVersion);
    EXPECT_EQ(after[0].id, local.id); // the local row id is kept
}

TEST_F(ExchangeTest, TheViewReloadedAfterAnImportShowsTheRecordsAndCounts) {
    BuildDeepGroup();
    const auto target = folder.path() / "m.xolDudi";
    ASSERT_EQ(job->ExportNow(xol::FromUtf8(target.string()), {}, true).result, xol::ExportResult::Written);
    auto other = OtherLibrary();
    RecordingListener listener;
    xol::LibraryModel model(other, &listener);
    ASSERT_TRUE(model.LoadXolGroups());
    xol::ExchangeJob importer(other, host);
    ASSERT_TRUE(Imported(importer.Import(xol::FromUtf8(target.string()))));
    // The model shows nothing of the import until LoadXolGroups runs again. The reload must also
    // reach the listener, as lastGroups shows.
    ASSERT_TRUE(model.LoadXolGroups()); // what the front ends do after an import
    ASSERT_EQ(model.Groups().size(), 1u);
    EXPECT_EQ(model.Groups()[0].childrensCount, 3u);
    ASSERT_EQ(listener.lastGroups.size(), 1u);
    EXPECT_EQ(listener.lastGroups[0].xolId, model.Groups()[0].xolId);
}

TEST_F(ExchangeTest, EmptyLibraryExportsNothingAndLeavesNoFile) {
    const auto target = folder.path() / "empty.xolDudi";
    // A library with no groups gives NothingToExport, the no-data toast, and a removed progress
    // bar.
    EXPECT_EQ(job->ExportNow(xol::FromUtf8(target.string()), {}, true).result, xol::ExportResult::NothingToExport);
    EXPECT_EQ(ToastKeys(), std::vector<std::string>{"error/noDataHaveBeenFound"});
    EXPECT_TRUE(host->removed);
    // Any entry other than .db files would be something the failed export left behind.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        if (entry.path().extension() != ".db") ++files;
    EXPECT_EQ(files, 0u);
    // An unknown id with the flag cleared matches nothing, and no file is created.
    EXPECT_EQ(job->ExportNow(xol::FromUtf8(target.string()), {"unknown"}, false).result, xol::ExportResult::NothingToExport);
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(ExchangeTest, RefusedRequestsShowTheErrorToast) {
    // With the flag cleared, an empty id list is refused before any work starts: Export returns
    // false, shows the generic error, and never shows a progress bar.
    EXPECT_FALSE(job->Export(folder.file("x.xolDudi"), {}, false));
    EXPECT_EQ(ToastKeys(), std::vector<std::string>{"anErrorOccurred"});
    EXPECT_FALSE(host->shown);
    // Writing into a folder that does not exist fails and shows the same toast.
    EXPECT_EQ(job->ExportNow(folder.file("missing-folder/x.xolDudi"), {}, true).result, xol::ExportResult::Failed);
    EXPECT_EQ(ToastKeys(), std::vector<std::string>{"anErrorOccurred"});
}

TEST_F(ExchangeTest, DetachedExportReportsProgressAndEnds) {
    BuildDeepGroup();
    const auto target = folder.path() / "bg.xolDudi";
    // Export returns true once the work is handed to the pool. WaitRemoved then blocks until the
    // worker removes the bar.
    ASSERT_TRUE(job->Export(xol::FromUtf8(target.string()), {}, true));
    EXPECT_TRUE(host->shown);
    host->WaitRemoved();
    EXPECT_EQ(ToastKeys(), std::vector<std::string>{"success/exportedTo"});
    ASSERT_FALSE(host->steps.empty());
    // The last progress step reports all seven records done.
    EXPECT_EQ(host->steps.back(), std::make_pair(std::uint64_t{7}, std::uint64_t{7}));
    EXPECT_TRUE(Decode(ReadFile(target)).ok);
    // A second export starts from zero again.
    ASSERT_EQ(job->ExportNow(xol::FromUtf8(target.string()), {}, true).result, xol::ExportResult::Written);
    // The counters start over, so Total is 7 again rather than adding up across exports.
    EXPECT_EQ(job->Total(), 7u);
}

TEST_F(ExchangeTest, ZeroLengthAndZeroTrailerFiles) {
    WriteFile(folder.path() / "zero.xolDudi", "");
    // An empty file and a missing file each give only the generic error toast.
    EXPECT_FALSE(Imported(job->Import(folder.file("zero.xolDudi"))));
    EXPECT_EQ(ToastKeys(), std::vector<std::string>{"anErrorOccurred"});
    EXPECT_FALSE(Imported(job->Import(folder.file("does-not-exist.xolDudi"))));
    EXPECT_EQ(ToastKeys(), std::vector<std::string>{"anErrorOccurred"});
    // A trailer of zeros gives only the no-data toast, not the generic error.
    WriteFile(folder.path() / "zeros.xolDudi", std::string("some bytes") + std::string(12, '\0'));
    EXPECT_FALSE(Imported(job->Import(folder.file("zeros.xolDudi"))));
    EXPECT_EQ(ToastKeys(), std::vector<std::string>{"error/noDataHaveBeenFound"});
}

// Damaged variants of one valid file; each ends with its toasts, no crash, no stray records.
struct DamageCase {
    const char* name;
    // Receives the valid file and its footer offset, and returns the bytes to write as the damaged
    // file.
    std::function<std::string(const std::string& file, std::uint64_t footerOffset)> damage;
    // The toast keys expected, in order.
    std::vector<std::string> toasts;
    // Row counts expected in the receiving library after the failed import.
    int groupsAfter;
    int imagesAfter = 0;
};

class DamagedImport : public ExchangeTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedImport, EndsWithItsToasts) {
    BuildDeepGroup();
    const auto target = folder.path() / "valid.xolDudi";
    ASSERT_EQ(job->ExportNow(xol::FromUtf8(target.string()), {}, true).result, xol::ExportResult::Written);
    const std::string valid = ReadFile(target);
    std::uint64_t footerOffset = 0;
    // The footer offset is read from the trailer the same way Decode reads it.
    for (int i = 7; i >= 0; --i) footerOffset = (footerOffset << 8) | static_cast<unsigned char>(valid[valid.size() - 12 + i]);
    // The export's own toasts are dropped, so only the import's toasts are checked.
    messages->Take();
    WriteFile(folder.path() / "damaged.xolDudi", GetParam().damage(valid, footerOffset));
    // A fresh library receives the file, so its row counts show whether anything from the damaged
    // file was kept.
    auto other = OtherLibrary();
    xol::ExchangeJob importer(other, host);
    EXPECT_FALSE(Imported(importer.Import(folder.file("damaged.xolDudi"))));
    EXPECT_EQ(ToastKeys(), GetParam().toasts);
    EXPECT_EQ(CountRows(*other, "groups"), GetParam().groupsAfter);
    EXPECT_EQ(CountRows(*other, "images"), GetParam().imagesAfter);
}

// The last 12 bytes are replaced by a trailer with the given offset and size, and everything
// before them is kept.
std::string Trailer(const std::string& file, std::uint64_t offset, std::uint32_t size) {
    return file.substr(0, file.size() - 12) + xol::EncodeTrailer(offset, size);
}

// The file is cut at the footer offset, and a newly encoded footer with a matching trailer is
// appended, so only the fragment list is wrong.
std::string WithFooter(const std::string& file, std::uint64_t offset, const xol::FileExportFooter& footer) {
    const auto blob = xol::EncodeBlob(footer).bytes;
    return file.substr(0, offset) + blob + xol::EncodeTrailer(offset, static_cast<std::uint32_t>(blob.size()));
}

xol::FileExportFooter FooterOf(const std::string& file) { return Decode(file).footer; }

// A footer that cannot be read gives these two toasts in this order. Damage inside a record blob
// gives only the first one.
const std::vector<std::string> kUnreadable{"anErrorOccurred", "error/noDataHaveBeenFound"};

// Each instance is named after its case through the name-generator lambda.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedImport,
    ::testing::Values(
        DamageCase{"TruncatedByOne", [](const std::string& f, std::uint64_t) { return f.substr(0, f.size() - 1); }, kUnreadable, 0},
        DamageCase{"TruncatedInTheFooter", [](const std::string& f, std::uint64_t o) { return f.substr(0, o + 5); }, kUnreadable, 0},
        DamageCase{"TruncatedToTheRecords", [](const std::string& f, std::uint64_t o) { return f.substr(0, o / 2); }, kUnreadable, 0},
        DamageCase{"ElevenBytes", [](const std::string& f, std::uint64_t) { return f.substr(0, 11); }, kUnreadable, 0},
        DamageCase{"FlippedByteInTheFooter",
                   [](const std::string& f, std::uint64_t o) { std::string d = f; d[o + 20] ^= 0x55; return d; }, kUnreadable, 0},
        DamageCase{"FlippedByteInTheFirstBlob",
                   [](const std::string& f, std::uint64_t) { std::string d = f; d[20] ^= 0x55; return d; },
                   std::vector<std::string>{"anErrorOccurred"}, 0},
        DamageCase{"FlippedByteInTheLastBlob",
                   [](const std::string& f, std::uint64_t o) { std::string d = f; d[o - 8] ^= 0x55; return d; },
                   std::vector<std::string>{"anErrorOccurred"}, 0, 0},
        DamageCase{"FooterOffsetPastTheEnd", [](const std::string& f, std::uint64_t) { return Trailer(f, f.size() * 4, 100); }, kUnreadable, 0},
        DamageCase{"FooterClaimingFourGiB", [](const std::string& f, std::uint64_t o) { return Trailer(f, o, 0xFFFFFFFFu); }, kUnreadable, 0},
        DamageCase{"FooterOffsetNearTheTop", [](const std::string& f, std::uint64_t) { return Trailer(f, ~std::uint64_t{0} - 4, 64); }, kUnreadable, 0},
        DamageCase{"FragmentPastTheRecords",
                   [](const std::string& f, std::uint64_t o) {
                       // The footer itself is valid, but its last fragment now starts 100 bytes
                       // past the start of the footer, beyond the record area.
                       auto footer = FooterOf(f);
                       footer.fragments.items.back().offset = o + 100;
                       return WithFooter(f, o, footer);
                   },
                   kUnreadable, 0},
        DamageCase{"FragmentSizeOverflow",
                   [](const std::string& f, std::uint64_t o) {
                       auto footer = FooterOf(f);
                       // An offset this close to 2^64 wraps when a size is added. With a size of
                       // 200, offset plus size comes out as 189.
                       footer.fragments.items[0].offset = ~std::uint64_t{0} - 10;
                       return WithFooter(f, o, footer);
                   },
                   kUnreadable, 0},
        DamageCase{"FooterThatInflatesWithoutEnd",
                   [](const std::string& f, std::uint64_t o) {
                       // Eighty MiB of one byte at level 1 gives a small footer blob that inflates
                       // far beyond any footer's size. The import must give up instead of
                       // inflating it.
                       const auto bomb = xol::Deflate(std::string(80u * 1024u * 1024u, '7'), 1).bytes;
                       return f.substr(0, o) + bomb + xol::EncodeTrailer(o, static_cast<std::uint32_t>(bomb.size()));
                   },
                   kUnreadable, 0},
        DamageCase{"FooterWithAHugeListCount",
                   [](const std::string& f, std::uint64_t o) {
                       // A hand-written footer text whose list claims 99999999999999 items. The
                       // import is expected to fail rather than read or reserve that many.
                       const auto blob = xol::Deflate("0 0 1 x 1 y 0 0 99999999999999 0 0 0 1 a\n").bytes;
                       return f.substr(0, o) + blob + xol::EncodeTrailer(o, static_cast<std::uint32_t>(blob.size()));
                   },
                   kUnreadable, 0},
        DamageCase{"FooterWithANewerClassVersion",
                   [](const std::string& f, std::uint64_t o) {
                       // A hand-written footer whose second header token is 3, a class version the
                       // reader does not accept.
                       const auto blob = xol::Deflate("0 3 1 x 1 y 0 0 0 0\n").bytes;
                       return f.substr(0, o) + blob + xol::EncodeTrailer(o, static_cast<std::uint32_t>(blob.size()));
                   },
                   kUnreadable, 0},
        DamageCase{"FooterWithoutFragments",
                   [](const std::string& f, std::uint64_t o) { return WithFooter(f, o, xol::FileExportFooter{}); },
                   std::vector<std::string>{"error/noDataHaveBeenFound"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExchangeTest, HostileBlobsStopTheImportAndUnknownTagsAreIgnored) {
    xol::XolGroup g = MakeGroup(u"g");
    xol::FileExInFragment groupFragment{g.xolId, g.xolVersion, 0, 0, "xolGrp"};
    // A fragment with an unknown tag and a blob that is not even zlib. The file still fails,
    // because of the other two fragments.
    xol::FileExInFragment unknown{NewId(), NewId(), 0, 0, "xolXyz"};
    // Eighty MiB of zeros under a template tag. The template's blob must not be fully inflated.
    const auto bomb = xol::Deflate(std::string(80u * 1024u * 1024u, '\0'), 1).bytes;
    xol::FileExInFragment bombFragment{NewId(), NewId(), 0, 0, "xolImg"};
    // A folder blob written by hand whose second token is 1, placed between the good group and the
    // large template blob.
    xol::FileExInFragment newer{NewId(), NewId(), 0, 0, "xolFld"};
    const std::string file = BuildFile({{groupFragment, xol::EncodeBlob(g).bytes},
                                        {unknown, "not even zlib"},
                                        {newer, xol::Deflate("0 1 0 0 1 1 F\0 0  0  0  0 \n").bytes},
                                        {bombFragment, bomb}});
    WriteFile(folder.path() / "hostile.xolDudi", file);
    EXPECT_FALSE(Imported(job->Import(folder.file("hostile.xolDudi"))));
    EXPECT_EQ(ToastKeys(), std::vector<std::string>{"anErrorOccurred"});
    EXPECT_EQ(CountRows(*db, "groups"), 0); // all or nothing: the good group is not kept either
    EXPECT_EQ(CountRows(*db, "folders"), 0);

    // The large template blob alone also makes the import fail, so that failure does not depend on
    // the hand-written folder blob.
    const std::string onlyBomb = BuildFile({{bombFragment, bomb}});
    WriteFile(folder.path() / "bomb.xolDudi", onlyBomb);
    EXPECT_FALSE(Imported(job->Import(folder.file("bomb.xolDudi"))));
    EXPECT_EQ(ToastKeys(), std::vector<std::string>{"anErrorOccurred"});
    EXPECT_EQ(CountRows(*db, "images"), 0);
}

TEST_F(ExchangeTest, BoundedMutationRunNeverCrashes) {
    BuildDeepGroup();
    const auto target = folder.path() / "m.xolDudi";
    ASSERT_EQ(job->ExportNow(xol::FromUtf8(target.string()), {}, true).result, xol::ExportResult::Written);
    const std::string valid = ReadFile(target);
    auto other = OtherLibrary();
    xol::ExchangeJob importer(other, host);
    // A fixed seed makes the 2000 runs the same every time.
    std::mt19937 rng(20250114);
    const auto damaged = folder.path() / "mutant.xolDudi";
    const int kRuns = 2000;
    int imported = 0;
    for (int run = 0; run < kRuns; ++run) {
        std::string bytes = valid;
        const int flips = 1 + static_cast<int>(rng() % 3);
        // The mask is between 1 and 255, so each flip always changes the byte it hits.
        for (int i = 0; i < flips; ++i) bytes[rng() % bytes.size()] ^= static_cast<char>(1 + rng() % 255);
        // One run in eight is also cut to a random shorter length, anywhere from empty to one byte
        // short.
        if (rng() % 8 == 0) bytes.resize(rng() % bytes.size());
        WriteFile(damaged, bytes);
        if (Imported(importer.Import(xol::FromUtf8(damaged.string())))) ++imported;
    }
    messages->Take();
    // The file holds one group record, so each successful import can add at most one group row.
    EXPECT_LE(CountRows(*other, "groups"), 1 + imported);
    SUCCEED() << imported << " mutants imported";
}

// Records that cannot be kept are refused with a counted reason; names follow the editors' rules.
TEST_F(ExchangeTest, UnusableRecordsAreRefusedAndCountedAndNamesAreCleaned) {
    // The name contains control characters that cleaning drops, leaving "a]0;TITLEb".
    auto g = MakeGroup(u"a\x1b]0;TITLE\x07" u"b");
    auto dots = MakeGroup(u"..");
    // A 300-character name is cut down to 25 characters.
    auto longName = MakeGroup(std::u16string(300, u'n'));
    // The folder's group exists neither in the file nor in the library, so the folder is refused.
    // The image below it then has no parent either.
    auto orphanFolder = MakeFolder(u"lost", "no-such-group-xxxxxxxxxx", "");
    auto inGroup = MakeFolder(u"kept", g.xolId, "");
    auto badFormat = MakeImage(u"f250", g.xolId, "");
    // 250 is not a known format value, so the template is refused.
    badFormat.imageFormat = static_cast<xol::ImageFormat>(250);
    auto zeroSize = MakeImage(u"zero", g.xolId, "", xol::ImageFormat::png, 0, 0);
    auto orphanImage = MakeImage(u"orphan", "", orphanFolder.xolId);
    // The slash is removed from the name, giving "finename".
    auto fine = MakeImage(u"fine/name", "", inGroup.xolId);
    WriteFile(folder.path() / "mixed.xolDudi",
              FileOf({g, dots, longName}, {orphanFolder, inGroup}, {badFormat, zeroSize, orphanImage, fine}));

    const auto report = job->Import(folder.file("mixed.xolDudi"));
    ASSERT_EQ(report.result, xol::ImportResult::Imported);
    using xol::RecordKind;
    const auto counts = [&](RecordKind kind) { return report.counts[static_cast<std::size_t>(kind)]; };
    // Groups: g and the long name are inserted and both renamed, while ".." is refused.
    EXPECT_EQ(counts(RecordKind::Group).inserted, 2u);
    EXPECT_EQ(counts(RecordKind::Group).refused, 1u); // ".."
    EXPECT_EQ(counts(RecordKind::Group).renamed, 2u); // control characters, 300 characters
    EXPECT_EQ(counts(RecordKind::Folder).inserted, 1u);
    EXPECT_EQ(counts(RecordKind::Folder).refused, 1u);
    EXPECT_EQ(counts(RecordKind::Template).inserted, 1u);
    // Templates: the unknown format, the zero size and the orphan are refused. Only "fine" is
    // inserted, and it is renamed.
    EXPECT_EQ(counts(RecordKind::Template).refused, 3u);
    EXPECT_EQ(counts(RecordKind::Template).renamed, 1u);
    EXPECT_EQ(report.reasons.at("template with an unknown format"), 1u);
    EXPECT_EQ(report.reasons.at("template with a size out of range"), 1u);
    EXPECT_EQ(report.reasons.at("template whose parent is missing"), 1u);
    EXPECT_EQ(report.reasons.at("folder whose parent is missing"), 1u);
    EXPECT_EQ(report.reasons.at("group without a usable name"), 1u);
    // The success toast comes first, then one warning for refused records and one for adjusted
    // names.
    EXPECT_EQ(ToastKeys(), (std::vector<std::string>{"success", "warning/someRecordsWereNotImported",
                                                     "warning/someNamesWereAdjusted"}));

    std::vector<std::u16string> names;
    for (const auto& group : xol::LoadGroups(*db)) names.push_back(group.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::u16string>{u"a]0;TITLEb", std::u16string(25, u'n')}));
    // LoadGroupImages with a folder list returns the templates in those folders, here only "fine".
    const auto images = xol::LoadGroupImages(*db, g.xolId, {inGroup.xolId});
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].name, u"finename");
}

// A file whose second template reuses the first one's identity is refused before anything is
// written (the error names the id twice listed): the library is byte for byte what it was.
TEST_F(ExchangeTest, AFailedImportLeavesTheLibraryAsItWas) {
    BuildDeepGroup();
    // The dump of every row is taken before the import, so any write, even a rolled-back one,
    // would show.
    const std::string before = Dump(*db);
    auto g = MakeGroup(u"new");
    auto f = MakeFolder(u"f", g.xolId, "");
    auto first = MakeImage(u"one", g.xolId, "");
    auto twin = MakeImage(u"two", "", f.xolId);
    // twin keeps a different name and parent but takes first's id, so two records in the file
    // share one identity.
    twin.xolId = first.xolId;
    WriteFile(folder.path() / "twins.xolDudi", FileOf({g}, {f}, {first, twin}));
    const auto report = job->Import(folder.file("twins.xolDudi"));
    EXPECT_EQ(report.result, xol::ImportResult::Failed);
    EXPECT_EQ(ToastKeys(), std::vector<std::string>{"anErrorOccurred/duplicateRecords"});
    // The shared id is listed once.
    EXPECT_EQ(report.duplicateIds, std::vector<std::string>{first.xolId});
    EXPECT_EQ(Dump(*db), before);
}

// Templates added to a group that is already there: the group's count follows the tree.
TEST_F(ExchangeTest, ImportRefreshesTheCountOfAGroupItAddsTo) {
    auto g = MakeGroup(u"shared");
    ASSERT_TRUE(xol::InsertGroup(*db, g));
    auto one = MakeImage(u"one", g.xolId, "");
    ASSERT_TRUE(xol::InsertImage(*db, one));
    // Before the import the group holds one template and a count of 1.
    ASSERT_TRUE(xol::RefreshGroupCount(*db, g.xolId));
    auto two = MakeImage(u"two", g.xolId, "");
    // The file repeats the group and template one unchanged and adds template two. The count must
    // be recomputed even though the group record itself is unchanged.
    WriteFile(folder.path() / "more.xolDudi", FileOf({g}, {}, {one, two}));
    ASSERT_EQ(job->Import(folder.file("more.xolDudi")).result, xol::ImportResult::Imported);
    const auto groups = xol::LoadGroups(*db);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].childrensCount, 2u);
}

} // namespace

namespace {

// Options of our own with a key of another writer, and bytes that are not ours at all, through
// save, the tree load, duplicate, export and import: the bytes come back unchanged, and a value
// changed over them keeps the other writer's key.
TEST_F(ExchangeTest, TemplateOptionsSurviveSaveDuplicateExportAndImport) {
    // A model over the fixture's library with no listener.
    xol::LibraryModel model(db);
    auto g = MakeGroup(u"Web");
    ASSERT_TRUE(model.AddXolGroup(g));
    ASSERT_TRUE(model.SelectGroup(g.xolId));
    const std::string ours = R"({"icoSizes":[16,32,48],"interlace":false,"theirs":{"keep":[1,"two"]}})";
    // Eleven bytes, including zero bytes and 0xff, that are not JSON.
    const std::string foreign = std::string("\x00\x01foreign\xff", 11);
    auto favicon = MakeImage(u"favicon", g.xolId, "", xol::ImageFormat::ico, 256, 256);
    favicon.options = ours;
    auto other = MakeImage(u"other", g.xolId, "", xol::ImageFormat::png, 64, 64);
    other.options = foreign;
    ASSERT_TRUE(model.AddXolImage(favicon));
    ASSERT_TRUE(model.AddXolImage(other));

    const auto loaded = xol::LoadGroupImages(*db, g.xolId, {});
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].options, ours);
    EXPECT_EQ(loaded[1].options, foreign);
    // Each duplicate gets an id of its own and carries its source's options bytes unchanged.
    const auto copy = model.DuplicateXolImage(loaded[0], random);
    ASSERT_TRUE(copy);
    const auto copyOther = model.DuplicateXolImage(loaded[1], random);
    ASSERT_TRUE(copyOther);

    // An editor save that changes one value keeps the other writer's key.
    xol::XolImage edited = loaded[0];
    // ReadOptions splits the stored text into values it knows and a kept part with the keys it
    // does not know. WriteOptions writes the changed values back together with that kept part.
    const auto stored = xol::ReadOptions(edited.options);
    auto values = stored.values;
    values.padding = 10;
    edited.options = xol::WriteOptions(stored, values);
    ASSERT_TRUE(model.UpdateXolImage(edited));

    const auto file = folder.path() / "options.xolDudi";
    ASSERT_EQ(job->ExportNow(xol::FromUtf8(file.string()), {g.xolId}, false).result, xol::ExportResult::Written);
    auto otherDb = OtherLibrary();
    xol::ExchangeJob importer(otherDb, host);
    ASSERT_TRUE(Imported(importer.Import(xol::FromUtf8(file.string()))));
    const auto imported = xol::LoadGroupImages(*otherDb, g.xolId, {});
    // Two originals and two duplicates.
    ASSERT_EQ(imported.size(), 4u);
    std::map<std::string, std::string> byId;
    for (const auto& image : imported) byId[image.xolId] = image.options;
    EXPECT_EQ(byId[copy->xolId], ours);
    EXPECT_EQ(byId[other.xolId], foreign);
    EXPECT_EQ(byId[copyOther->xolId], foreign);
    const auto back = xol::ReadOptions(byId[favicon.xolId]);
    EXPECT_EQ(back.values.padding, 10);
    EXPECT_EQ(back.values.icoSizes, (std::vector<std::uint16_t>{16, 32, 48}));
    EXPECT_FALSE(back.values.interlace);
    // The kept part holds only the key ReadOptions does not know, so the edited padding did not
    // disturb it.
    EXPECT_EQ(back.kept, R"({"theirs":{"keep":[1,"two"]}})");
}

} // namespace
