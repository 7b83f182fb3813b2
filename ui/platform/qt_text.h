// Wide text across the Qt boundary: UTF-16 on both sides, so the conversion copies code units.
#pragma once

#include "core/translator.h"

#include <QString>

#include <string>
#include <string_view>

namespace xol::ui {

inline QString ToQ(std::u16string_view s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }
inline QString ToQ8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::u16string FromQ(const QString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size()));
}
// The text of a message key in the language of `texts` (the window's translator).
QString Tr(const xol::Translator& texts, std::string_view key);

} // namespace xol::ui
