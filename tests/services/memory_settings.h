// An in-memory SettingsAccess with the store's typed semantics (another type answers the
// default, store-if-missing stores and "saves"), counting saves and timer restarts.
#pragma once

#include "services/settings_access.h"

#include <map>
#include <mutex>
#include <variant>

namespace xol::test {

using SettingValue = std::variant<std::u16string, std::string, std::int32_t, bool, Int2, UInt16Pair>;

// Implements every SettingsAccess override over a map. Contains, Value and the two public counters
// are extras that let tests inspect what the code under test stored and requested.
class MemorySettings final : public SettingsAccess {
public:
    std::u16string GetWString(std::string_view key, const std::u16string& fallback, bool storeIfMissing) override;
    std::string GetString(std::string_view key, const std::string& fallback, bool storeIfMissing) override;
    std::int32_t GetInt(std::string_view key, std::int32_t fallback, bool storeIfMissing) override;
    bool GetBool(std::string_view key, bool fallback, bool storeIfMissing) override;
    Int2 GetInt2(std::string_view key, Int2 fallback, bool storeIfMissing) override;
    UInt16Pair GetUInt16Pair(std::string_view key, UInt16Pair fallback, bool storeIfMissing) override;
    void SetWString(std::string_view key, const std::u16string& value, bool saveSoon) override;
    void SetString(std::string_view key, const std::string& value, bool saveSoon) override;
    void SetInt(std::string_view key, std::int32_t value, bool saveSoon) override;
    void SetBool(std::string_view key, bool value, bool saveSoon) override;
    void SetInt2(std::string_view key, Int2 value, bool saveSoon) override;
    void SetUInt16Pair(std::string_view key, UInt16Pair value, bool saveSoon) override;
    void Erase(std::string_view key, bool saveNow) override;
    void SaveSoon() override;

    [[nodiscard]] bool Contains(std::string_view key) const;
    [[nodiscard]] SettingValue Value(std::string_view key) const;
    // Incremented by a store-if-missing read that stores, and by every Erase with saveNow. The
    // class never resets it.
    int saves = 0;
    // Incremented by SaveSoon and by every setter called with saveSoon.
    int timerRestarts = 0;

private:
    template <class T> T Get(std::string_view key, const T& fallback, bool storeIfMissing);
    template <class T> void Set(std::string_view key, const T& value, bool saveSoon);
    // Declared mutable so that the const Contains and Value can lock it.
    mutable std::mutex mutex_;
    // The transparent comparator std::less<> allows lookups by string_view; keys are kept as owned
    // std::string.
    std::map<std::string, SettingValue, std::less<>> entries_;
};

} // namespace xol::test
