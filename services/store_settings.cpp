/*
 * Adapts the services' SettingsAccess interface to the program's SettingsStore. Every getter and
 * setter turns its string_view key into a std::string and forwards it, with its fallback or flag,
 * to the store's typed get, set or erase for the matching value type. No method adds caching or
 * checks of its own, so what a read answers and when a write reaches disk are decided by the
 * store.
 */
#include "services/store_settings.h"

#include "library/settings_store.h"

namespace xol {

// The store is shared, not owned alone. Nothing here checks it, and every method dereferences it,
// so it must not be null.
StoreSettings::StoreSettings(std::shared_ptr<xol::SettingsStore> options) : options_(std::move(options)) {}

// Each getter passes storeIfMissing through unchanged, so whether a missing key gets written back
// with the fallback is the store's rule.
std::u16string StoreSettings::GetWString(std::string_view key, const std::u16string& fallback, bool storeIfMissing) {
    return options_->get<std::u16string>(std::string(key), fallback, storeIfMissing);
}
std::string StoreSettings::GetString(std::string_view key, const std::string& fallback, bool storeIfMissing) {
    return options_->get<std::string>(std::string(key), fallback, storeIfMissing);
}
std::int32_t StoreSettings::GetInt(std::string_view key, std::int32_t fallback, bool storeIfMissing) {
    return options_->get<std::int32_t>(std::string(key), fallback, storeIfMissing);
}
bool StoreSettings::GetBool(std::string_view key, bool fallback, bool storeIfMissing) {
    return options_->get<bool>(std::string(key), fallback, storeIfMissing);
}
Int2 StoreSettings::GetInt2(std::string_view key, Int2 fallback, bool storeIfMissing) {
    return options_->get<Int2>(std::string(key), fallback, storeIfMissing);
}
Uint16x2 StoreSettings::GetUint16x2(std::string_view key, Uint16x2 fallback, bool storeIfMissing) {
    return options_->get<Uint16x2>(std::string(key), fallback, storeIfMissing);
}
void StoreSettings::SetWString(std::string_view key, const std::u16string& value, bool saveSoon) {
    options_->set<std::u16string>(std::string(key), value, saveSoon);
}
void StoreSettings::SetString(std::string_view key, const std::string& value, bool saveSoon) {
    options_->set<std::string>(std::string(key), value, saveSoon);
}
void StoreSettings::SetInt(std::string_view key, std::int32_t value, bool saveSoon) {
    options_->set<std::int32_t>(std::string(key), value, saveSoon);
}
void StoreSettings::SetBool(std::string_view key, bool value, bool saveSoon) {
    options_->set<bool>(std::string(key), value, saveSoon);
}
void StoreSettings::SetInt2(std::string_view key, Int2 value, bool saveSoon) {
    options_->set<Int2>(std::string(key), value, saveSoon);
}
void StoreSettings::SetUint16x2(std::string_view key, Uint16x2 value, bool saveSoon) {
    options_->set<Uint16x2>(std::string(key), value, saveSoon);
}
// The flag here is named saveNow, unlike the setters' saveSoon, and it is handed to the store's
// erase as it is.
void StoreSettings::Erase(std::string_view key, bool saveNow) { options_->erase(std::string(key), saveNow); }


} // namespace xol
