// What an operation has to tell the user, as message keys with a severity: lower layers return
// it, and each front end decides how it is shown (a toast in the desktop, a line on the
// terminal). What a developer needs goes to the log, not here.
#pragma once

#include <cstdint>
#include <string>

namespace xol {

enum class MessageSeverity : std::uint8_t { Neutral = 0, Information = 1, Warning = 2, Error = 3, Success = 4 };

struct UserMessage {
    MessageSeverity severity = MessageSeverity::Neutral;
    std::string titleKey;    // may be empty
    std::string textKey;     // may be empty
    std::u16string extraText; // shown verbatim after the text (a version, a count, a reason)
    bool operator==(const UserMessage&) const = default;
};

// The one "anErrorOccurred" error of unexpected failures.
[[nodiscard]] inline UserMessage ErrorMessage() { return {MessageSeverity::Error, "anErrorOccurred", "", {}}; }

} // namespace xol
