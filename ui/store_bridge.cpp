/*
 * Gives the settings store free functions that use only standard types. Each getter forwards to
 * the store's templated get with the value type it is named after. The fallback is returned when
 * the key is absent, and is also written to the store when storeIfMissing is true. Each setter
 * forwards to set with a flag that asks for a delayed save. The two-number values go through
 * xol::Int2 and xol::Uint16x2 as the store's types.
 */
#include "ui/store_bridge.h"

#include "library/store.h"

namespace XOL_DUDI::store_bridge {

// The returned store is shared, so StoreSettings and other holders keep it alive together.
std::shared_ptr<::store> OpenStore(const std::u16string& settingsPath) { return std::make_shared<::store>(settingsPath); }

std::u16string GetWString(::store& s, const std::string& key, const std::u16string& fallback, bool storeIfMissing) {
    return s.get<std::u16string>(key, fallback, storeIfMissing);
}
std::string GetString(::store& s, const std::string& key, const std::string& fallback, bool storeIfMissing) {
    return s.get<std::string>(key, fallback, storeIfMissing);
}
std::int32_t GetInt(::store& s, const std::string& key, std::int32_t fallback, bool storeIfMissing) {
    return s.get<std::int32_t>(key, fallback, storeIfMissing);
}
bool GetBool(::store& s, const std::string& key, bool fallback, bool storeIfMissing) {
    return s.get<bool>(key, fallback, storeIfMissing);
}
std::array<std::int32_t, 2> GetInt2(::store& s, const std::string& key, std::array<std::int32_t, 2> fallback,
                                    bool storeIfMissing) {
    return s.get<xol::Int2>(key, fallback, storeIfMissing);
}
std::array<std::uint16_t, 2> GetUInt16x2(::store& s, const std::string& key, std::array<std::uint16_t, 2> fallback,
                                         bool storeIfMissing) {
    return s.get<xol::Uint16x2>(key, fallback, storeIfMissing);
}
void SetWString(::store& s, const std::string& key, const std::u16string& value, bool saveSoon) { s.set(key, value, saveSoon); }
void SetString(::store& s, const std::string& key, const std::string& value, bool saveSoon) { s.set(key, value, saveSoon); }
void SetInt(::store& s, const std::string& key, std::int32_t value, bool saveSoon) { s.set(key, value, saveSoon); }
void SetBool(::store& s, const std::string& key, bool value, bool saveSoon) { s.set(key, value, saveSoon); }
void SetInt2(::store& s, const std::string& key, std::array<std::int32_t, 2> value, bool saveSoon) {
    s.set<xol::Int2>(key, value, saveSoon);
}
void SetUInt16x2(::store& s, const std::string& key, std::array<std::uint16_t, 2> value, bool saveSoon) {
    s.set<xol::Uint16x2>(key, value, saveSoon);
}
// Unlike the setters, the flag here asks for an immediate save rather than a delayed one.
void Erase(::store& s, const std::string& key, bool saveNow) { s.erase(key, saveNow); }

// Does nothing before "winPos" exists, so calling it early starts no save.
void SaveSoon(::store& s) {
    // The store restarts its timer on a set with save-soon; "winPos" always exists once the
    // window is built, so writing it back unchanged is the restart.
    if (!s.contains("winPos")) return;
    // The fallback is never used, because the key was just found; the value written back equals
    // the one read.
    s.set<xol::Int2>("winPos", s.get<xol::Int2>("winPos", xol::Int2{-21, -21}), true);
}

} // namespace XOL_DUDI::store_bridge
