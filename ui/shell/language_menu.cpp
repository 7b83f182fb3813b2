/*
 * Turns dictionary entries into sorted menu items and the matching list of known codes, both in
 * the same order.
 */
#include "ui/shell/language_menu.h"

#include "core/text.h"

#include <algorithm>

namespace xol::ui {

LanguageMenu BuildLanguageMenu(const std::vector<DictionaryEntry>& languageList, const std::string& currentCode) {
    std::vector<std::pair<std::u16string, std::string>> pairs; // (display name, code)
    for (const auto& entry : languageList)
        if (entry.text && !entry.key.empty()) pairs.emplace_back(*entry.text, xol::ToUtf8(entry.key));
    // std::u16string compares code unit by code unit: ordinal UTF-16 order.
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    LanguageMenu menu;
    for (const auto& [name, code] : pairs) {
        menu.knownLanguageCodes.push_back(code);
        // An item is checked only on an exact code match, so a current code not in the list leaves
        // every item unchecked.
        menu.items.push_back(LanguageItem{code, "mnLng_" + code, name, code == currentCode});
    }
    return menu;
}

} // namespace xol::ui
