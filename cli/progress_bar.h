// The progress bar drawn on standard error while a job runs. It is drawn only when both
// standard output and standard error are terminals, so logs and pipes never receive it.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

namespace xol::cli {

class ProgressBar {
public:
    // `label` is shown before the bar; `enabled` false makes every call do nothing.
    ProgressBar(std::string label, bool enabled);
    ~ProgressBar(); // clears the bar if it is still shown
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // Redraws when the shown value changes; safe from any thread.
    void Update(std::uint64_t done, std::uint64_t total);
    // Removes the bar so the next line starts clean.
    void Clear();

    [[nodiscard]] bool Enabled() const { return enabled_; }
    // True when standard output and standard error are terminals (and TERM is not "dumb").
    [[nodiscard]] static bool TerminalAttached();

private:
    std::string label_;
    bool enabled_;
    bool shown_ = false;
    std::uint64_t lastDone_ = ~0ull, lastTotal_ = ~0ull;
    std::mutex lock_;
};

} // namespace xol::cli
