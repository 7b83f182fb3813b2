// Where core code sends a toast: an interface the toast host of the desktop program
// implements (core/toast_host_entry.h). Keys are message keys, translated by the host.
#pragma once

#include <cstdint>
#include <string>

namespace xol {

enum class ToastLevel : std::uint8_t { Neutral = 0, Information = 1, Warning = 2, Error = 3, Success = 4 };

inline constexpr int kToastDefaultMs = 2400;

class ToastSink {
public:
    virtual ~ToastSink() = default;
    // Thread-safe: may be called from any thread; the host shows it on the UI thread.
    // `textKey` may be empty (title only). `extraText` is shown verbatim after the text.
    virtual void ShowToast(ToastLevel level, const std::string& titleKey, const std::string& textKey,
                           int durationMs = kToastDefaultMs, const std::u16string& extraText = {}) = 0;
    // The same toast offering to open `folder` (where a job wrote its files): the desktop adds an
    // "openFolder" button that shows the folder in the file manager; other sinks show the toast alone.
    virtual void ShowFolderToast(ToastLevel level, const std::string& titleKey, const std::string& textKey,
                                 int durationMs, const std::u16string& extraText, const std::u16string& folder) {
        (void)folder;
        ShowToast(level, titleKey, textKey, durationMs, extraText);
    }
};

} // namespace xol
