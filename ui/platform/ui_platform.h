// What the views and jobs rely on from the desktop platform: posting to the UI thread,
// periodic and one-shot timers, the UI-thread timer, pickers, dictionaries and the launcher.
// QtUiPlatform (ui/platform/qt_ui_platform.h) is the program's, built by the desktop start and
// handed to every window and view; tests drive view logic with a fake.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xol::ui {

using UiTask = std::function<void()>;

// A running timer; destroying it cancels it. After Cancel returns no further callback starts
// (and, unless called from the callback itself, a callback in progress has finished).
class TimerHandle {
public:
    virtual ~TimerHandle() = default;
    virtual void Cancel() = 0;
};

// One entry of a resource dictionary: the key and its value when the value is text.
struct DictionaryEntry {
    std::u16string key;
    std::optional<std::u16string> text;
};

using PickedPath = std::optional<std::u16string>;
using PickCallback = std::function<void(PickedPath)>;

class UiPlatform {
public:
    virtual ~UiPlatform() = default;
    // Runs `task` later on the UI thread, in posting order; never inline, never waits.
    virtual void Post(UiTask task) = 0;
    // `tick` runs on a timer thread once per period (100-nanosecond units).
    [[nodiscard]] virtual std::unique_ptr<TimerHandle> StartPeriodic(std::int64_t period100ns, UiTask tick) = 0;
    // `task` runs once on a timer thread after `delay`.
    [[nodiscard]] virtual std::unique_ptr<TimerHandle> StartOneShot(std::chrono::milliseconds delay, UiTask task) = 0;
    // `tick` runs on the UI thread every `interval`.
    [[nodiscard]] virtual std::unique_ptr<TimerHandle> StartUiTimer(std::chrono::milliseconds interval, UiTask tick) = 0;
    // Pickers, modal to the main window; the callback runs on the UI thread.
    virtual void PickFolder(PickCallback done) = 0;
    // `extension` without the dot ("xolDudi"); `suggestedName` without extension.
    virtual void PickSaveFile(std::u16string_view suggestedName, std::u16string_view extension, PickCallback done) = 0;
    virtual void PickOpenFile(std::u16string_view extension, PickCallback done) = 0;
    // Opens an address in the default browser; false when nothing could open it.
    virtual bool OpenAddress(std::string_view url) = 0;
    // Shows a local folder in the desktop's file manager; `done` learns on the UI thread whether
    // something opened it (false: no file manager, or it failed).
    virtual void OpenFolder(const std::u16string& folder, std::function<void(bool opened)> done) = 0;
    // A JSON object file (a path or a ":/" resource) as key/value entries, in file order.
    [[nodiscard]] virtual std::vector<DictionaryEntry> LoadDictionary(std::string_view address) = 0;
};

} // namespace xol::ui
