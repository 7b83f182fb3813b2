// The settings access of the services over the program's settings store (service 2).
// The application context builds one over its store.
#pragma once

#include "services/settings_access.h"

#include <memory>

namespace xol {
// Only declared here. The .cpp includes the store's own header, so this header needs nothing else
// of it.
class SettingsStore;

// The overrides forward one call each to the shared store and keep no state beyond the pointer.
class StoreSettings final : public SettingsAccess {
public:
    // Explicit, so a shared store pointer never turns into a settings access by implicit
    // conversion.
    explicit StoreSettings(std::shared_ptr<xol::SettingsStore> options);

    std::u16string GetWString(std::string_view key, const std::u16string& fallback, bool storeIfMissing) override;
    std::string GetString(std::string_view key, const std::string& fallback, bool storeIfMissing) override;
    std::int32_t GetInt(std::string_view key, std::int32_t fallback, bool storeIfMissing) override;
    bool GetBool(std::string_view key, bool fallback, bool storeIfMissing) override;
    Int2 GetInt2(std::string_view key, Int2 fallback, bool storeIfMissing) override;
    Uint16x2 GetUint16x2(std::string_view key, Uint16x2 fallback, bool storeIfMissing) override;
    void SetWString(std::string_view key, const std::u16string& value, bool saveSoon) override;
    void SetString(std::string_view key, const std::string& value, bool saveSoon) override;
    void SetInt(std::string_view key, std::int32_t value, bool saveSoon) override;
    void SetBool(std::string_view key, bool value, bool saveSoon) override;
    void SetInt2(std::string_view key, Int2 value, bool saveSoon) override;
    void SetUint16x2(std::string_view key, Uint16x2 value, bool saveSoon) override;
    void Erase(std::string_view key, bool saveNow) override;

private:
    // Shared with the other holders of the store, so this object keeps the store alive for as long
    // as it exists.
    std::shared_ptr<xol::SettingsStore> options_;
};

} // namespace xol
