/*
 * Formats diagnostic lines and sends each to one destination. WriteLog builds the line with
 * FormatLogLine, then appends it to the log file through AppendLogLine, hands it to the
 * redirection set by RedirectDiagnostics, or writes it as UTF-8 to standard error. The redirection
 * is a process-wide shared_ptr behind its own mutex. WriteLog copies it under the lock and calls
 * it outside, so replacing it never destroys a function that is still running. Every failure is
 * swallowed.
 */
#include "logger.h"

#include "paths.h"
#include "text.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>

namespace xol {

// Numbers match LogLevel; 0, 1 and anything from 7 up read VERBOSE.
std::u16string LevelText(std::uint8_t level) {
    switch (level) {
    case 2: return u"DEBUG";
    case 3: return u"INFORMATION";
    case 4: return u"WARNING";
    case 5: return u"ERROR";
    case 6: return u"SUCCESS";
    default: return u"VERBOSE";
    }
}

std::u16string FormatLogLine(std::uint8_t level, std::u16string_view message,
                             std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    // The clock is read in units of 100 ns; milliseconds are the part below one second / 10,000.
    const std::int64_t ticks = duration_cast<duration<std::int64_t, std::ratio<1, 10000000>>>(when.time_since_epoch()).count();
    std::int64_t secs = ticks / 10000000;
    std::int64_t below = ticks % 10000000;
    // Division truncates towards zero, so times before the epoch leave a negative remainder; a
    // second is borrowed, so -5 ticks become second -1 with 9,999,995 ticks.
    if (below < 0) {
        below += 10000000;
        secs -= 1;
    }
    // For example, 1,234,567 ticks below the second give 123 ms.
    const int millis = static_cast<int>(below / 10000);
    const std::time_t seconds = static_cast<std::time_t>(secs);
    std::tm local{};
    // localtime_r fills the caller's tm instead of a shared static buffer, so threads can format
    // at once.
    localtime_r(&seconds, &local);
    char stamp[96]; // room for any int the format could receive
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millis);
    std::u16string levelText = LevelText(level);
    // Padded to 11, the length of INFORMATION, so messages line up; ERROR gets 6 spaces.
    if (levelText.size() < 11) levelText.append(11 - levelText.size(), u' ');
    std::u16string line = FromUtf8(stamp);
    line += u" \u2022 ";
    line += levelText;
    line += u" \u2022 ";
    line += message;
    line += u'\n';
    return line;
}

void AppendLogLine(const std::u16string& logPath, std::u16string_view line) {
    try {
        const std::filesystem::path file(ToUtf8(logPath));
        std::error_code ec;
        const auto folder = file.parent_path();
        // Error codes are ignored here; if the folder is still not a folder afterwards, the line
        // is dropped.
        if (!folder.empty() && !std::filesystem::exists(folder, ec)) std::filesystem::create_directories(folder, ec);
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) return;
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) return;
        std::string bytes;
        bytes.reserve(line.size() * 2);
        // Each UTF-16 unit is written low byte first, which gives UTF-16LE; no byte-order mark is
        // added.
        for (char16_t unit : line) {
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        }
        // Another writer holding the file drops this line, as the sharing rules say.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            const char* p = bytes.data();
            std::size_t left = bytes.size();
            // write may accept only part of the buffer; the loop resumes where it stopped and
            // gives up on an error or a zero-length write.
            while (left > 0) {
                const ssize_t n = ::write(fd, p, left);
                if (n <= 0) break;
                p += n;
                left -= static_cast<std::size_t>(n);
            }
            ::flock(fd, LOCK_UN);
        }
        ::close(fd);
    } catch (...) {
        // A log line is never worth a failure.
    }
}

namespace {

std::mutex& RedirectLock() {
    static std::mutex lock;
    return lock;
}

std::shared_ptr<const std::function<void(std::u16string_view)>>& Redirect() {
    static std::shared_ptr<const std::function<void(std::u16string_view)>> redirect;
    return redirect;
}

} // namespace

void RedirectDiagnostics(std::function<void(std::u16string_view line)> destination) {
    // An empty function stores null, which sends lines back to standard error.
    auto next = destination ? std::make_shared<const std::function<void(std::u16string_view)>>(std::move(destination)) : nullptr;
    std::lock_guard guard(RedirectLock());
    Redirect() = std::move(next);
}

void WriteLog(std::uint8_t level, std::u16string_view message, bool toFile) {
    try {
        const std::u16string line = FormatLogLine(level, message, std::chrono::system_clock::now());
        std::shared_ptr<const std::function<void(std::u16string_view)>> redirect;
        // Only lines bound for standard error consult the redirection; file lines always go to the
        // log file.
        if (!toFile) {
            std::lock_guard guard(RedirectLock());
            redirect = Redirect();
        }
        if (toFile) {
            // Uses the log path the data paths hold at this moment.
            AppendLogLine(DataPaths().logPath, line);
        } else if (redirect) {
            (*redirect)(line);
        } else {
            const std::string utf8 = ToUtf8(line);
            std::fwrite(utf8.data(), 1, utf8.size(), stderr);
        }
    } catch (...) {
    }
}

void WriteLog(LogLevel level, std::u16string_view message, bool toFile) {
    WriteLog(static_cast<std::uint8_t>(level), message, toFile);
}

void WriteLog(LogLevel level, std::string_view utf8Message, bool toFile) {
    WriteLog(static_cast<std::uint8_t>(level), FromUtf8(utf8Message), toFile);
}

// Call-site codes go to standard error or its redirection, never to the file.
void LogCallSite(std::string_view callSiteCode) { WriteLog(LogLevel::Error, FromUtf8(callSiteCode)); }

} // namespace xol
