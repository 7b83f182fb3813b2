// The languages submenu as data: the language list's entries sorted by display name (ordinal
// UTF-16 order), one radio item per language named "mnLng_" + code, the current one checked.
#pragma once

#include "ui/platform/ui_platform.h"

#include <string>
#include <vector>

namespace xol::ui {

struct LanguageItem {
    std::string code;         // "en-US"
    std::string elementName;  // "mnLng_en-US"
    std::u16string text;      // display name
    bool checked = false;
};

struct LanguageMenu {
    std::vector<LanguageItem> items;
    std::vector<std::string> knownLanguageCodes; // in menu order
};

// Entries whose value is not text are skipped.
[[nodiscard]] LanguageMenu BuildLanguageMenu(const std::vector<DictionaryEntry>& languageList,
                                             const std::string& currentCode);

} // namespace xol::ui
