/*
 * Formats a local time into the product name plus a timestamp for a save picker's suggested file
 * name.
 */
#include "ui/shell/export_name.h"

#include "core/constants.h"
#include "core/text.h"

#include <array>

namespace xol::ui {

std::u16string ExportSuggestedName(const std::tm& local) {
    std::array<char, 32> stamp{};
    // The format yields 19 characters, which fits the 32-byte buffer. strftime returns 0 when the
    // result does not fit, and then only the product name and a space remain.
    const std::size_t length = std::strftime(stamp.data(), stamp.size(), "%Y-%m-%d %H-%M-%S", &local);
    return std::u16string(xol::kProductName) + u" " + xol::FromUtf8(std::string(stamp.data(), length));
}

std::u16string ExportSuggestedNameNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r is the POSIX thread-safe form; it fills the caller's std::tm instead of a shared
    // buffer.
    localtime_r(&now, &local);
    return ExportSuggestedName(local);
}

} // namespace xol::ui
