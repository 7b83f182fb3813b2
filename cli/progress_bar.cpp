/*
 * Draws a one-line bar on standard error, redrawn in place after a carriage return and erased with
 * an escape sequence. A mutex serialises Update and Clear, and shown_ records whether there is a
 * bar to erase.
 */
#include "cli/progress_bar.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace xol::cli {

namespace {

int TerminalColumns() {
    winsize size{};
    // Columns of the terminal behind standard error; 80 when the query fails or reports zero.
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

} // namespace

ProgressBar::ProgressBar(std::string label, bool enabled) : label_(std::move(label)), enabled_(enabled) {}

ProgressBar::~ProgressBar() { Clear(); }

bool ProgressBar::TerminalAttached() {
    const char* term = std::getenv("TERM");
    if (term && std::strcmp(term, "dumb") == 0) return false;
    return ::isatty(STDOUT_FILENO) == 1 && ::isatty(STDERR_FILENO) == 1;
}

void ProgressBar::Update(std::uint64_t done, std::uint64_t total) {
    if (!enabled_) return;
    std::lock_guard guard(lock_);
    // lastDone_ and lastTotal_ start at the largest value, so the first call always draws.
    if (done == lastDone_ && total == lastTotal_) return;
    lastDone_ = done;
    lastTotal_ = total;
    const std::string counts = " " + std::to_string(done) + "/" + std::to_string(total);
    const int columns = TerminalColumns();
    // Room left after the label and counts, kept between 10 and 50: 80 columns, label "Generating"
    // and counts " 3/12" give 80 − 15 − 4 = 61, clamped to 50.
    const int barWidth = std::clamp(columns - static_cast<int>(label_.size() + counts.size()) - 4, 10, 50);
    // done is capped at total, and a zero total draws an empty bar; 50 × 3 / 12 = 12.5 fills 12.
    const int filled = total ? static_cast<int>(static_cast<double>(barWidth) * static_cast<double>(std::min(done, total)) /
                                                static_cast<double>(total))
                             : 0;
    std::string line = "\r" + label_ + " [";
    line.append(static_cast<std::size_t>(filled), '#');
    line.append(static_cast<std::size_t>(barWidth - filled), '.');
    line += "]" + counts;
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    shown_ = true;
}

void ProgressBar::Clear() {
    if (!enabled_) return;
    std::lock_guard guard(lock_);
    if (!shown_) return;
    // Carriage return, then erase to the end of the line.
    std::fputs("\r\x1b[K", stderr);
    std::fflush(stderr);
    shown_ = false;
}

} // namespace xol::cli
