// The toast record, its per-level look and the queue that shows toasts strictly one at a
// time in arrival order. Plain C++ and thread-safe; the toast widget (ui/widgets/toast_host.h)
// shows what the queue hands it on the UI thread.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace xol::ui {

// A button on a toast that opens a folder in the file manager (the end of a generation).
struct ToastAction {
    std::u16string label;
    std::u16string folder;
};
// A toast with a button stays at least this long, so there is time to reach it.
inline constexpr std::uint16_t kActionToastMs = 6000;

struct ToastRecord {
    std::uint8_t level = 0; // 0 neutral, 1 information, 2 warning, 3 error, 4 success
    std::optional<std::u16string> title;
    std::optional<std::u16string> message;
    std::uint16_t duration = 2400; // milliseconds
    std::optional<std::u16string> iconFamily;
    std::optional<std::u16string> iconGlyph;
    std::optional<ToastAction> action;
};

struct ToastLook {
    char16_t glyph;                // 0: none
    std::string_view colourKey;    // "xolColorGray" …
    std::uint16_t shortDuration;   // used when the given duration is below 1000 ms; 0 keeps it
};

[[nodiscard]] ToastLook LookOfLevel(std::uint8_t level);
// The duration and default glyph rules applied when a toast is queued.
[[nodiscard]] ToastRecord NormaliseToast(ToastRecord record);
// The text with a zero-width break opportunity after every "/", "\\", "_", "-" and "." of a word
// longer than `longest` units, and within such a word every `longest` units where it has none
// of them, so a long path wraps inside the toast instead of running out of it.
[[nodiscard]] std::u16string WithBreakOpportunities(std::u16string_view text, std::size_t longest = 24);
inline constexpr char16_t kZeroWidthSpace = u'\u200B';
// Per tick of the timeout animation (60 ticks per second).
[[nodiscard]] float TimeoutStep(std::uint16_t durationMs);

class ToastQueue {
public:
    // Queues a toast (an empty one is dropped). Returns the toast to show now when none was
    // showing; the caller then shows it on the UI thread.
    [[nodiscard]] std::optional<ToastRecord> Enqueue(ToastRecord record);
    // The showing toast has faded out: returns the next one to show, if any.
    [[nodiscard]] std::optional<ToastRecord> FinishCurrent();
    [[nodiscard]] bool Showing() const;
    [[nodiscard]] std::size_t Waiting() const; // queued behind the showing one

private:
    mutable std::mutex mutex_;
    std::deque<ToastRecord> queue_; // front: the showing toast
};

} // namespace xol::ui
