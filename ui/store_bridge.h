// The settings store reached through plain standard types, so code that also sees the
// services' settings interface (whose pair types share names with the store's value types)
// can use the store without including both headers in one file.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class store;

namespace XOL_DUDI::store_bridge {

[[nodiscard]] std::shared_ptr<::store> OpenStore(const std::u16string& settingsPath);

[[nodiscard]] std::u16string GetWString(::store& s, const std::string& key, const std::u16string& fallback, bool storeIfMissing);
[[nodiscard]] std::string GetString(::store& s, const std::string& key, const std::string& fallback, bool storeIfMissing);
[[nodiscard]] std::int32_t GetInt(::store& s, const std::string& key, std::int32_t fallback, bool storeIfMissing);
[[nodiscard]] bool GetBool(::store& s, const std::string& key, bool fallback, bool storeIfMissing);
[[nodiscard]] std::array<std::int32_t, 2> GetInt2(::store& s, const std::string& key, std::array<std::int32_t, 2> fallback,
                                                  bool storeIfMissing);
[[nodiscard]] std::array<std::uint16_t, 2> GetUInt16x2(::store& s, const std::string& key,
                                                       std::array<std::uint16_t, 2> fallback, bool storeIfMissing);
void SetWString(::store& s, const std::string& key, const std::u16string& value, bool saveSoon);
void SetString(::store& s, const std::string& key, const std::string& value, bool saveSoon);
void SetInt(::store& s, const std::string& key, std::int32_t value, bool saveSoon);
void SetBool(::store& s, const std::string& key, bool value, bool saveSoon);
void SetInt2(::store& s, const std::string& key, std::array<std::int32_t, 2> value, bool saveSoon);
void SetUInt16x2(::store& s, const std::string& key, std::array<std::uint16_t, 2> value, bool saveSoon);
void Erase(::store& s, const std::string& key, bool saveNow);
// Restarts the debounced save without a change of its own.
void SaveSoon(::store& s);

} // namespace XOL_DUDI::store_bridge
