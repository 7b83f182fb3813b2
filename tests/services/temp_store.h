// A real settings store in a throwaway folder, with the services' adapter over it.
#pragma once

#include "core/text.h"
#include "library/settings_store.h"
#include "services/store_settings.h"

#include <filesystem>
#include <memory>
#include <random>

namespace xol::test {

class TempStore {
public:
    TempStore() {
        std::random_device seed;
        folder_ = std::filesystem::temp_directory_path() / ("xol-settings-" + std::to_string(seed()));
        std::filesystem::create_directories(folder_);
        options = std::make_shared<xol::SettingsStore>(Path());
        settings = std::make_shared<StoreSettings>(options);
    }
    ~TempStore() {
        options->WaitForPendingSave();
        settings.reset();
        options.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    [[nodiscard]] std::u16string Path() const { return FromUtf8((folder_ / "settings").string()); }
    // A store loaded from the file now (without waiting for a pending save).
    [[nodiscard]] static std::shared_ptr<xol::SettingsStore> Load(const std::u16string& path) { return std::make_shared<xol::SettingsStore>(path); }
    // The store as the next run would load it from the file, once pending saves are done.
    [[nodiscard]] std::shared_ptr<xol::SettingsStore> Reload() const {
        options->WaitForPendingSave();
        return std::make_shared<xol::SettingsStore>(Path());
    }

    std::shared_ptr<xol::SettingsStore> options;
    std::shared_ptr<StoreSettings> settings;

private:
    std::filesystem::path folder_;
};

} // namespace xol::test
