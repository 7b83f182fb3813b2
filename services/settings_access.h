// What the services need from the settings store: typed get (with store-if-missing), set
// (with save-soon) and erase (with save-now). The application context holds the store's adapter
// (services/store_settings.h); services that may run without a store take a null pointer.
#pragma once

#include "library/store_value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace xol {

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
    [[nodiscard]] virtual Uint16x2 GetUint16x2(std::string_view key, Uint16x2 fallback, bool storeIfMissing) = 0;

    // saveSoon restarts the store's debounced save timer.
    virtual void SetWString(std::string_view key, const std::u16string& value, bool saveSoon) = 0;
    virtual void SetString(std::string_view key, const std::string& value, bool saveSoon) = 0;
    virtual void SetInt(std::string_view key, std::int32_t value, bool saveSoon) = 0;
    virtual void SetBool(std::string_view key, bool value, bool saveSoon) = 0;
    virtual void SetInt2(std::string_view key, Int2 value, bool saveSoon) = 0;
    virtual void SetUint16x2(std::string_view key, Uint16x2 value, bool saveSoon) = 0;

    virtual void Erase(std::string_view key, bool saveNow) = 0;
};

} // namespace xol
