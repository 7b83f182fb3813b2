// What an operation has to tell the user, as message keys: lower layers return it, and each
// front end decides how it is shown (a toast in the desktop, a line on the terminal). What a
// developer needs goes to the log, not here.
#pragma once

#include "core/toast_sink.h"

#include <string>

namespace xol {

struct UserMessage {
    ToastLevel level = ToastLevel::Neutral;
    std::string titleKey;    // may be empty
    std::string textKey;     // may be empty
    std::u16string extraText; // shown verbatim after the text (a version, a count, a reason)
    bool operator==(const UserMessage&) const = default;
};

// The one "anErrorOccurred" error of unexpected failures.
[[nodiscard]] inline UserMessage ErrorMessage() { return {ToastLevel::Error, "anErrorOccurred", "", {}}; }

// Shows a message through a toast sink (nothing when there is none).
inline void ShowMessage(ToastSink* sink, const UserMessage& message) {
    if (sink != nullptr) sink->ShowToast(message.level, message.titleKey, message.textKey, kToastDefaultMs, message.extraText);
}

} // namespace xol
