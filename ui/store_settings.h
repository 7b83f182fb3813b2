// The services' settings interface over the program's settings store (registered at start so
// translations, statistics and the settings catalogue reach the store).
#pragma once

#include "services/settings_access.h"

#include <memory>

// A forward declaration, so this header needs only the services' interface and not the store's own
// header.
class store;

namespace XOL_DUDI {

// Every method of xol::SettingsAccess is overridden here. The class is final, so no further
// override can change how a call reaches the store.
class StoreSettings final : public xol::SettingsAccess {
public:
    // Takes shared ownership. Several holders of the same store see each other's writes, and the
    // store lives as long as the longest holder.
    explicit StoreSettings(std::shared_ptr<::store> s) : store_(std::move(s)) {}

    std::u16string GetWString(std::string_view key, const std::u16string& fallback, bool storeIfMissing) override;
    std::string GetString(std::string_view key, const std::string& fallback, bool storeIfMissing) override;
    std::int32_t GetInt(std::string_view key, std::int32_t fallback, bool storeIfMissing) override;
    bool GetBool(std::string_view key, bool fallback, bool storeIfMissing) override;
    xol::Int2 GetInt2(std::string_view key, xol::Int2 fallback, bool storeIfMissing) override;
    xol::UInt16Pair GetUInt16Pair(std::string_view key, xol::UInt16Pair fallback, bool storeIfMissing) override;
    void SetWString(std::string_view key, const std::u16string& value, bool saveSoon) override;
    void SetString(std::string_view key, const std::string& value, bool saveSoon) override;
    void SetInt(std::string_view key, std::int32_t value, bool saveSoon) override;
    void SetBool(std::string_view key, bool value, bool saveSoon) override;
    void SetInt2(std::string_view key, xol::Int2 value, bool saveSoon) override;
    void SetUInt16Pair(std::string_view key, xol::UInt16Pair value, bool saveSoon) override;
    void Erase(std::string_view key, bool saveNow) override;
    void SaveSoon() override;

private:
    // Must not be null, because every method dereferences it without checking.
    std::shared_ptr<::store> store_;
};

} // namespace XOL_DUDI
