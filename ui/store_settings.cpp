/*
 * Implements the services' settings interface by converting types at the edge and forwarding each
 * call to store_bridge. Every key arrives as a string_view and is copied into a std::string for
 * the store. The pair types are split into two-element arrays on the way in. Returned arrays are
 * rebuilt as pairs from elements 0 and 1. Each method dereferences store_, so the object needs a
 * non-null store for its whole life.
 */
#include "ui/store_settings.h"

#include "ui/store_bridge.h"

namespace XOL_DUDI {

namespace b = store_bridge;

std::u16string StoreSettings::GetWString(std::string_view key, const std::u16string& fallback, bool storeIfMissing) {
    return b::GetWString(*store_, std::string(key), fallback, storeIfMissing);
}
std::string StoreSettings::GetString(std::string_view key, const std::string& fallback, bool storeIfMissing) {
    return b::GetString(*store_, std::string(key), fallback, storeIfMissing);
}
std::int32_t StoreSettings::GetInt(std::string_view key, std::int32_t fallback, bool storeIfMissing) {
    return b::GetInt(*store_, std::string(key), fallback, storeIfMissing);
}
bool StoreSettings::GetBool(std::string_view key, bool fallback, bool storeIfMissing) {
    return b::GetBool(*store_, std::string(key), fallback, storeIfMissing);
}
xol::Int2 StoreSettings::GetInt2(std::string_view key, xol::Int2 fallback, bool storeIfMissing) {
    // The fallback pair becomes {first, second}, and the result maps back the same way. A stored
    // value of {3, 7} therefore returns as first 3 and second 7.
    const auto v = b::GetInt2(*store_, std::string(key), {fallback.first, fallback.second}, storeIfMissing);
    return {v[0], v[1]};
}
xol::UInt16Pair StoreSettings::GetUInt16Pair(std::string_view key, xol::UInt16Pair fallback, bool storeIfMissing) {
    // The same element-wise mapping as GetInt2, with 16-bit unsigned members.
    const auto v = b::GetUInt16x2(*store_, std::string(key), {fallback.first, fallback.second}, storeIfMissing);
    return {v[0], v[1]};
}
void StoreSettings::SetWString(std::string_view key, const std::u16string& value, bool saveSoon) {
    b::SetWString(*store_, std::string(key), value, saveSoon);
}
void StoreSettings::SetString(std::string_view key, const std::string& value, bool saveSoon) {
    b::SetString(*store_, std::string(key), value, saveSoon);
}
void StoreSettings::SetInt(std::string_view key, std::int32_t value, bool saveSoon) {
    b::SetInt(*store_, std::string(key), value, saveSoon);
}
void StoreSettings::SetBool(std::string_view key, bool value, bool saveSoon) {
    b::SetBool(*store_, std::string(key), value, saveSoon);
}
void StoreSettings::SetInt2(std::string_view key, xol::Int2 value, bool saveSoon) {
    b::SetInt2(*store_, std::string(key), {value.first, value.second}, saveSoon);
}
void StoreSettings::SetUInt16Pair(std::string_view key, xol::UInt16Pair value, bool saveSoon) {
    b::SetUInt16x2(*store_, std::string(key), {value.first, value.second}, saveSoon);
}
// Erase passes saveNow, which differs from the delayed-save flag the setters pass.
void StoreSettings::Erase(std::string_view key, bool saveNow) { b::Erase(*store_, std::string(key), saveNow); }
// Restarts the store's delayed save without changing any value; see store_bridge::SaveSoon.
void StoreSettings::SaveSoon() { b::SaveSoon(*store_); }

} // namespace XOL_DUDI
