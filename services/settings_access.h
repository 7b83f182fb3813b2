// What the services need from the settings store: typed get (with store-if-missing), set
// (with save-soon), erase (with save-now) and a save-timer restart. The program registers one
// implementation over the store at start-up; none registered means "the store is absent".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace xol {

using Int2 = std::pair<std::int32_t, std::int32_t>;
using UInt16Pair = std::pair<std::uint16_t, std::uint16_t>;

class SettingsAccess {
public:
    virtual ~SettingsAccess() = default;

    // A value of another type than asked for answers the default and stays untouched; a missing
    // one answers the default and, with storeIfMissing, is stored and saved at once.
    [[nodiscard]] virtual std::u16string GetWString(std::string_view key, const std::u16string& fallback, bool storeIfMissing) = 0;
    [[nodiscard]] virtual std::string GetString(std::string_view key, const std::string& fallback, bool storeIfMissing) = 0;
    [[nodiscard]] virtual std::int32_t GetInt(std::string_view key, std::int32_t fallback, bool storeIfMissing) = 0;
    [[nodiscard]] virtual bool GetBool(std::string_view key, bool fallback, bool storeIfMissing) = 0;
    [[nodiscard]] virtual Int2 GetInt2(std::string_view key, Int2 fallback, bool storeIfMissing) = 0;
    [[nodiscard]] virtual UInt16Pair GetUInt16Pair(std::string_view key, UInt16Pair fallback, bool storeIfMissing) = 0;

    // saveSoon restarts the store's debounced save timer.
    virtual void SetWString(std::string_view key, const std::u16string& value, bool saveSoon) = 0;
    virtual void SetString(std::string_view key, const std::string& value, bool saveSoon) = 0;
    virtual void SetInt(std::string_view key, std::int32_t value, bool saveSoon) = 0;
    virtual void SetBool(std::string_view key, bool value, bool saveSoon) = 0;
    virtual void SetInt2(std::string_view key, Int2 value, bool saveSoon) = 0;
    virtual void SetUInt16Pair(std::string_view key, UInt16Pair value, bool saveSoon) = 0;

    virtual void Erase(std::string_view key, bool saveNow) = 0;
    // Restarts the debounced save timer without changing anything.
    virtual void SaveSoon() = 0;
};

// The registered settings (empty until the program registers the store's adapter). Thread-safe.
void RegisterSettings(std::shared_ptr<SettingsAccess> settings);
[[nodiscard]] std::shared_ptr<SettingsAccess> CurrentSettings();

} // namespace xol
