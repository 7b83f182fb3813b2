#include "library/library_queries.h"
#include "library/sql_statement.h"

#include "library_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using namespace xol::test;

// The schema as the engine keeps it: the statement texts without "IF NOT EXISTS" and the final ';'.
const std::vector<std::pair<std::string, std::string>> kExpectedSchema{
    {"options", "CREATE TABLE options ( id INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE NOT NULL, key TEXT UNIQUE NOT NULL, value BLOB )"},
    {"groups", "CREATE TABLE groups (id INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE NOT NULL, name TEXT NOT NULL, xolId TEXT UNIQUE NOT NULL, xolVersion TEXT NOT NULL, hasDudi INTEGER DEFAULT 0 NOT NULL CHECK (hasDudi IN (0, 1)), description TEXT, childrensCount INTEGER DEFAULT 0 NOT NULL, icon BLOB, options BLOB )"},
    {"idx_groups_versions", "CREATE INDEX idx_groups_versions ON groups(xolVersion)"},
    {"call_update_ui_childrensCount", "CREATE TRIGGER call_update_ui_childrensCount AFTER UPDATE OF childrensCount ON groups BEGIN SELECT UpdateGroupCount(old.id, new.childrensCount); END"},
    {"folders", "CREATE TABLE folders ( id INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE NOT NULL, name TEXT NOT NULL, xolId TEXT UNIQUE NOT NULL, xolVersion TEXT NOT NULL, groupId TEXT, folderId TEXT, options BLOB, FOREIGN KEY(groupId) REFERENCES groups(xolId) ON UPDATE NO ACTION ON DELETE CASCADE, FOREIGN KEY(folderId) REFERENCES folders(xolId) ON UPDATE NO ACTION ON DELETE CASCADE )"},
    {"idx_folders_versions", "CREATE INDEX idx_folders_versions ON folders(xolVersion)"},
    {"idx_folders_groups", "CREATE INDEX idx_folders_groups ON folders(groupId)"},
    {"images", "CREATE TABLE images (id INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE NOT NULL, name TEXT NOT NULL, xolId TEXT UNIQUE NOT NULL, xolVersion TEXT NOT NULL, groupId TEXT, folderId TEXT, fullPath TEXT, isFullPath INTEGER DEFAULT 0 NOT NULL CHECK (isFullPath IN (0, 1)), width INTEGER NOT NULL, height INTEGER NOT NULL, imageFormat INTEGER NOT NULL, resizeMode INTEGER DEFAULT 0 NOT NULL CHECK (resizeMode IN (0, 1)), outSideMode INTEGER DEFAULT 0 NOT NULL CHECK (outSideMode IN (0, 1)), options BLOB, FOREIGN KEY(groupId) REFERENCES groups(xolId) ON UPDATE NO ACTION ON DELETE CASCADE, FOREIGN KEY(folderId) REFERENCES folders(xolId) ON UPDATE NO ACTION ON DELETE CASCADE )"},
    {"idx_images_versions", "CREATE INDEX idx_images_versions ON images(xolVersion)"},
    {"idx_images_folders", "CREATE INDEX idx_images_folders ON images(folderId)"},
};

std::vector<std::pair<std::string, std::string>> SchemaOf(xol::LibraryDatabase& db) {
    std::vector<std::pair<std::string, std::string>> rows;
    // sqlite_sequence is created by the engine for the AUTOINCREMENT tables and is not in
    // kExpectedSchema, so it is filtered out. Ordering by rowid keeps the statements in the order
    // they were run, which lets the comparison go statement by statement.
    xol::Statement s(db.connection(), "SELECT name, sql FROM sqlite_master WHERE sql IS NOT NULL AND name != 'sqlite_sequence' ORDER BY rowid;");
    // Both column texts are copied into std::string before the next Step, since SQLite's text
    // pointers only stay valid until the statement moves on.
    while (s.Step() == SQLITE_ROW)
        rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)),
                          reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1)));
    return rows;
}

std::string RunCli(const std::string& dbPath, const std::string& key, std::string& output) {
    // The key must be set before .schema, otherwise the tool cannot read the encrypted pages.
    const std::string script = "PRAGMA key = '" + key + "';\n.schema\n";
    const std::string command = "printf '%s' \"" + script + "\" | sqlcipher '" + dbPath + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "no pipe";
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int status = pclose(pipe);
    // An empty string means the tool exited with status 0. Otherwise the raw pclose status is
    // returned for the assertion message.
    return status == 0 ? "" : "exit " + std::to_string(status);
}

TEST_F(LibraryTest, FreshSchemaMatchesStatementByStatementAndReopensUnchanged) {
    const auto schema = SchemaOf(*db);
    EXPECT_EQ(schema, kExpectedSchema);
    // Running createSchema on a library that already has its tables must leave sqlite_master
    // exactly as it was.
    ASSERT_TRUE(db->createSchema());
    EXPECT_EQ(SchemaOf(*db), schema);
}

TEST_F(LibraryTest, CommandLineToolSeesTheSchemaOnlyWithThePassphrase) {
    if (std::system("command -v sqlcipher >/dev/null 2>&1") != 0) GTEST_SKIP() << "sqlcipher tool missing";
    (void)db->close();
    const std::string path = (folder.path() / "xolDudi.db").string();
    std::string good, bad;
    EXPECT_EQ(RunCli(path, "~~~", good), "");
    EXPECT_NE(good.find("CREATE TABLE groups"), std::string::npos) << good;
    EXPECT_NE(good.find("call_update_ui_childrensCount"), std::string::npos);
    // Its return value is ignored because a wrong key is expected to fail. Only the text is
    // checked: no CREATE TABLE, and the tool's "not a database" error.
    RunCli(path, "wrong", bad);
    EXPECT_EQ(bad.find("CREATE TABLE"), std::string::npos) << bad;
    EXPECT_NE(bad.find("not a database"), std::string::npos) << bad;
}

TEST_F(LibraryTest, NestedUsesOpenAndCloseOnce) {
    sqlite3* first = db->connection();
    ASSERT_NE(first, nullptr);
    // Opening an already open library reuses the same connection and raises the use count from 1
    // to 2 instead of opening a second handle.
    EXPECT_TRUE(db->open());
    EXPECT_EQ(db->connection(), first);
    EXPECT_EQ(db->UseCount(), 2u);
    // Each close lowers the count, and the connection is released only when the count reaches 0.
    // After the first close it is therefore still open.
    EXPECT_EQ(db->close(), 0);
    EXPECT_TRUE(db->IsOpen());
    EXPECT_EQ(db->close(), 0);
    EXPECT_FALSE(db->IsOpen());
    EXPECT_EQ(db->connection(), nullptr);
    // A close at count 0 still returns 0 and does not wrap the count around.
    EXPECT_EQ(db->close(), 0); // count already 0
    EXPECT_EQ(db->UseCount(), 0u);
}

TEST_F(LibraryTest, CascadesThreeLevelsDeep) {
    auto group = MakeGroup(u"g");
    ASSERT_TRUE(xol::InsertGroup(*db, group));
    auto f1 = MakeFolder(u"1", group.xolId, "");
    ASSERT_TRUE(xol::InsertFolder(*db, f1));
    auto f2 = MakeFolder(u"2", "", f1.xolId);
    ASSERT_TRUE(xol::InsertFolder(*db, f2));
    auto f3 = MakeFolder(u"3", "", f2.xolId);
    ASSERT_TRUE(xol::InsertFolder(*db, f3));
    // One image goes into each of the three nested folders. Together with the direct image below,
    // that makes four images.
    for (const auto* parent : {&f1, &f2, &f3}) {
        auto image = MakeImage(u"i", "", parent->xolId);
        ASSERT_TRUE(xol::InsertImage(*db, image));
    }
    auto direct = MakeImage(u"d", group.xolId, "");
    ASSERT_TRUE(xol::InsertImage(*db, direct));
    auto countOf = [&](const char* table) {
        xol::Statement s(db->connection(), std::string("SELECT COUNT(*) FROM ") + table + ";");
        s.Step();
        return sqlite3_column_int(s.get(), 0);
    };
    EXPECT_EQ(countOf("images"), 4);
    // Deleting f2 cascades through folderId to f3 and to the images of f2 and f3. Folders go from
    // 3 to 1 and images from 4 to 2.
    ASSERT_TRUE(xol::DeleteFolder(*db, f2.xolId));
    EXPECT_EQ(countOf("folders"), 1);
    EXPECT_EQ(countOf("images"), 2);
    // Deleting the group cascades through groupId to f1 and the direct image, and through f1 to
    // its image. Nothing is left in either table.
    ASSERT_TRUE(xol::DeleteGroup(*db, group.xolId));
    EXPECT_EQ(countOf("folders"), 0);
    EXPECT_EQ(countOf("images"), 0);
    EXPECT_FALSE(xol::DeleteGroup(*db, group.xolId)); // nothing changed
    // An empty id matches no row either, so it also returns false.
    EXPECT_FALSE(xol::DeleteGroup(*db, ""));
}

TEST_F(LibraryTest, ForeignKeyAndCheckConstraintsHold) {
    // The folder's groupId is a fresh id that no group row has, so the foreign key refuses the
    // insert.
    auto orphan = MakeFolder(u"f", NewId(), "");
    EXPECT_FALSE(xol::InsertFolder(*db, orphan));
    auto group = MakeGroup(u"g");
    ASSERT_TRUE(xol::InsertGroup(*db, group));
    const std::string sql =
        "INSERT INTO images (name, xolId, xolVersion, groupId, width, height, imageFormat, resizeMode) VALUES "
        "('x', 'aaa20250101aaa000000aaa', 'v', ?, 8, 8, 3, 2);";
    xol::Statement s(db->connection(), sql);
    s.BindText(1, group.xolId);
    EXPECT_EQ(s.Step(), SQLITE_CONSTRAINT);
}

TEST_F(LibraryTest, TriggerReportsEvenAnUnchangedCount) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> reports;
    db->SetGroupCountListener([&](std::uint32_t row, std::uint32_t count) { reports.emplace_back(row, count); });
    auto group = MakeGroup(u"g");
    ASSERT_TRUE(xol::InsertGroup(*db, group));
    auto image = MakeImage(u"i", group.xolId, "");
    ASSERT_TRUE(xol::InsertImage(*db, image));
    // The refresh runs twice with the same count. The trigger fires on every UPDATE OF
    // childrensCount, even when the new value equals the old one, so two reports of (row, 1)
    // arrive.
    ASSERT_TRUE(xol::RefreshGroupCount(*db, group.xolId));
    ASSERT_TRUE(xol::RefreshGroupCount(*db, group.xolId));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], std::make_pair(group.id, 1u));
    EXPECT_EQ(reports[1], std::make_pair(group.id, 1u));
    // The listener captures the local reports vector by reference, so it is removed before that
    // vector goes out of scope.
    db->SetGroupCountListener(nullptr);
}

// One unreadable-file case: a name used for the generated test name, and the bytes to place in the
// file.
struct BadFileCase {
    const char* name;
    std::string content; // empty: a library keyed with another passphrase
};

class UnreadableLibrary : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(UnreadableLibrary, FailsAndLeavesTheFileUntouched) {
    TempFolder folder;
    const auto path = folder.file("xolDudi.db");
    // An empty content value means: build a real library keyed with another passphrase and holding
    // one group. The file is then a valid database that this passphrase cannot open.
    if (GetParam().content.empty()) {
        xol::LibraryDatabase other(path, "another key");
        ASSERT_TRUE(other.createSchema());
        xol::XolGroup g;
        g.name = u"kept";
        g.xolId = "aaa20250101aaa000000aaa";
        g.xolVersion = "bbb20250101bbb000000bbb";
        ASSERT_TRUE(xol::InsertGroup(other, g));
    } else {
        WriteFile(folder.path() / "xolDudi.db", GetParam().content);
    }
    // The file's bytes are captured before any call, so the final check proves that no failing
    // call wrote to it.
    const std::string before = ReadFile(folder.path() / "xolDudi.db");
    xol::LibraryDatabase db(path, "~~~");
    // Every call must fail, and each must release its use of the database afterwards, which is why
    // the use count is back at 0.
    EXPECT_FALSE(db.createSchema());
    EXPECT_TRUE(xol::LoadGroups(db).empty());
    xol::XolGroup g;
    g.name = u"new";
    g.xolId = "ccc20250101ccc000000ccc";
    g.xolVersion = "ddd20250101ddd000000ddd";
    EXPECT_FALSE(xol::InsertGroup(db, g));
    EXPECT_EQ(db.UseCount(), 0u);
    EXPECT_EQ(ReadFile(folder.path() / "xolDudi.db"), before);
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableLibrary,
                         ::testing::Values(BadFileCase{"OtherPassphrase", ""},
                                           BadFileCase{"NotADatabase", std::string(4096, 'z')}),
                         [](const auto& info) { return std::string(info.param.name); });

// The variable is cleared first so that the default is seen. It is set to override the default,
// then cleared again so later tests see the default.
TEST(LibraryPassphrase, DefaultsAndEnvironmentOverride) {
    unsetenv("XOLDUDI_DB_KEY");
    EXPECT_EQ(xol::LibraryPassphrase(nullptr), "~~~");
    setenv("XOLDUDI_DB_KEY", "secret", 1);
    EXPECT_EQ(xol::LibraryPassphrase(nullptr), "secret");
    unsetenv("XOLDUDI_DB_KEY");
}

TEST_F(LibraryTest, SecondConnectionWaitsOnABusyDatabase) {
    // A second connection to the same file holds an exclusive transaction for 300 ms. The
    // fixture's InsertGroup must wait for the COMMIT instead of failing at once with a busy error.
    xol::LibraryDatabase other(folder.file("xolDudi.db"), "~~~");
    ASSERT_TRUE(other.open());
    ASSERT_EQ(sqlite3_exec(other.connection(), "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other.connection(), "COMMIT;", nullptr, nullptr, nullptr);
    });
    auto group = MakeGroup(u"waits");
    EXPECT_TRUE(xol::InsertGroup(*db, group));
    // The thread is joined before other is closed, so its COMMIT always runs on an open
    // connection.
    release.join();
    (void)other.close();
}

} // namespace
