/*
 * Checks the log line format, the log file writer and the diagnostic redirect. A line is built
 * from a local wall-clock time with milliseconds, a padded level name and the message; the file is
 * appended as raw UTF-16 little-endian into a folder created when missing; RedirectDiagnostics
 * hands each error line to a callback until it is reset with an empty one.
 */
#include "core/logger.h"
#include "core/text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Months here count from 1, unlike tm_mon; mktime reads the fields as local time with daylight
// saving left to it, and the milliseconds are added afterwards because std::tm has no field for
// them.
std::chrono::system_clock::time_point LocalTime(int y, int mo, int d, int h, int mi, int s, int ms) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm)) + std::chrono::milliseconds(ms);
}

struct LevelCase {
    int level;
    const char16_t* text;
};

class LevelTextTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelTextTest, PaddedToElevenCharacters) {
    const auto line = xol::FormatLogLine(static_cast<std::uint8_t>(GetParam().level), u"m",
                                         LocalTime(2026, 1, 2, 9, 5, 3, 7));
    std::u16string level = GetParam().text;
    // Padded to 11, the length of "INFORMATION", so the second separator always falls in the same
    // column.
    level.append(11 - level.size(), u' ');
    // Milliseconds are zero-padded to three digits: 7 gives ".007".
    EXPECT_EQ(line, u"2026-01-02 09:05:03.007 \u2022 " + level + u" \u2022 m\n");
}

// Only levels 2..6 have their own names; 0, 1, 7 and 255 all show as VERBOSE.
INSTANTIATE_TEST_SUITE_P(Levels, LevelTextTest,
                         ::testing::Values(LevelCase{0, u"VERBOSE"}, LevelCase{1, u"VERBOSE"}, LevelCase{2, u"DEBUG"},
                                           LevelCase{3, u"INFORMATION"}, LevelCase{4, u"WARNING"},
                                           LevelCase{5, u"ERROR"}, LevelCase{6, u"SUCCESS"},
                                           LevelCase{7, u"VERBOSE"}, LevelCase{255, u"VERBOSE"}));

TEST(LogLine, EmptyMessageKeepsSeparators) {
    EXPECT_EQ(xol::FormatLogLine(5, u"", LocalTime(2026, 12, 31, 23, 59, 59, 999)),
              u"2026-12-31 23:59:59.999 \u2022 ERROR       \u2022 \n");
}

TEST(LogFile, RecreatesFolderAndAppendsUtf16LeWithoutBom) {
    const auto dir = std::filesystem::temp_directory_path() / ("xol-log-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const auto log = xol::FromUtf8((dir / "sub" / "log.txt").string());
    // The "sub" folder does not exist yet, so this first append must create it.
    xol::AppendLogLine(log, u"A\u2022\n");
    xol::AppendLogLine(log, u"B\n");
    std::ifstream in(dir / "sub" / "log.txt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Ten bytes: 'A' 0, the bullet as 0x22 0x20 (low byte first), '\n' 0, then the second call's
    // 'B' 0 '\n' 0 appended after; no byte-order mark at the start. The length argument is needed
    // because the expected bytes hold NULs.
    EXPECT_EQ(bytes, std::string("A\0\x22\x20\n\0B\0\n\0", 10));
    std::filesystem::remove_all(dir);
}

TEST(ErrorReport, LogsTheCallSiteCodeAsAnErrorLine) {
    std::vector<std::u16string> lines;
    xol::RedirectDiagnostics([&lines](std::u16string_view line) { lines.emplace_back(line); });
    xol::LogCallSite("JX5thKUH3HD8");
    // Reset before `lines` goes out of scope, so later diagnostics are not sent to a destroyed
    // vector.
    xol::RedirectDiagnostics({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines.front().find(u"JX5thKUH3HD8"), std::u16string::npos);
    EXPECT_NE(lines.front().find(u"ERROR"), std::u16string::npos);
}

} // namespace
