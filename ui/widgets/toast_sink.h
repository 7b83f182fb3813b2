// Where desktop code sends a toast: the window's toast host implements it (ToastHost::Sink(),
// keys translated there) and hands it to what it builds; tests record. Also how a lower layer's
// UserMessage becomes a toast.
#pragma once

#include "core/user_message.h"

#include <cstdint>
#include <string>

namespace xol::ui {

enum class ToastLevel : std::uint8_t { Neutral = 0, Information = 1, Warning = 2, Error = 3, Success = 4 };

inline constexpr int kToastDefaultMs = 2400;

class ToastSink {
public:
    virtual ~ToastSink() = default;
    // Thread-safe: may be called from any thread; the host shows it on the UI thread.
    // `textKey` may be empty (title only). `extraText` is shown verbatim after the text.
    virtual void ShowToast(ToastLevel level, const std::string& titleKey, const std::string& textKey,
                           int durationMs = kToastDefaultMs, const std::u16string& extraText = {}) = 0;
    // The same toast offering to open `folder` (where a job wrote its files): the window's host
    // adds an "openFolder" button that shows the folder in the file manager; other sinks show
    // the toast alone.
    virtual void ShowFolderToast(ToastLevel level, const std::string& titleKey, const std::string& textKey,
                                 int durationMs, const std::u16string& extraText, const std::u16string& folder) {
        (void)folder;
        ShowToast(level, titleKey, textKey, durationMs, extraText);
    }
};

// The toast level of a message's severity.
[[nodiscard]] constexpr ToastLevel LevelOf(xol::MessageSeverity severity) {
    switch (severity) {
    case xol::MessageSeverity::Information: return ToastLevel::Information;
    case xol::MessageSeverity::Warning: return ToastLevel::Warning;
    case xol::MessageSeverity::Error: return ToastLevel::Error;
    case xol::MessageSeverity::Success: return ToastLevel::Success;
    case xol::MessageSeverity::Neutral: break;
    }
    return ToastLevel::Neutral;
}

// Shows a message as a toast of its severity's level (nothing without a sink).
inline void ShowMessage(ToastSink* toasts, const xol::UserMessage& message) {
    if (toasts != nullptr)
        toasts->ShowToast(LevelOf(message.severity), message.titleKey, message.textKey, kToastDefaultMs, message.extraText);
}

} // namespace xol::ui
