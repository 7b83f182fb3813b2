// The settings store: a thread-safe, typed key/value map persisted in the settings file of the
// data folder (a compressed blob of its binary form). The application context owns the program's one;
// tests and tools construct their own over any path. Saves replace the file atomically
// (core/atomic_file.h).
#pragma once

#include "core/atomic_file.h"
#include "library/store_value.h"
#include "library/timer.h"

#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>

namespace xol {

class SettingsStore {
public:
    static constexpr std::uint32_t kSaveDelayMs = 121;

    // Loads the file (creating it when missing). A file that cannot be read or decompressed is
    // moved aside (same name plus a timestamp) and the store starts empty; LoadError() tells why.
    // `write` puts a save's bytes into the file (tests give a failing one).
    explicit SettingsStore(std::u16string settingsPath, WriteCall write = {});
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    template <xol::StoreValueType T>
    [[nodiscard]] T get(const std::string& key, const T& fallback, bool storeIfMissing = false) {
        if (key.empty()) return fallback;
        {
            std::lock_guard lock(mutex_);
            const auto it = entries_.find(key);
            if (it != entries_.end()) {
                if (const T* value = std::get_if<T>(&it->second)) return *value;
                return fallback;
            }
        }
        if (storeIfMissing) {
            {
                std::lock_guard lock(mutex_);
                entries_.try_emplace(key, fallback);
            }
            (void)save();
        }
        return fallback;
    }

    template <xol::StoreValueType T>
    void set(const std::string& key, const T& value, bool saveSoon = false) {
        if (key.empty()) return;
        {
            std::lock_guard lock(mutex_);
            entries_.insert_or_assign(key, xol::StoreValue{value});
        }
        if (saveSoon) timer_.Restart();
    }

    void erase(const std::string& key, bool saveNow = false);
    [[nodiscard]] bool contains(const std::string& key) const;
    [[nodiscard]] std::size_t size() const;

    // Writes the whole store now; returns the error text, empty on success.
    [[nodiscard]] std::string save();

    [[nodiscard]] const std::string& LoadError() const { return loadError_; }
    [[nodiscard]] const std::u16string& Path() const { return path_; }
    // Completed saves since construction (the debounce is observable through it).
    [[nodiscard]] std::uint64_t SaveCount() const { return saveCount_.load(); }
    // Waits for a pending debounced save to happen.
    void WaitForPendingSave() { timer_.WaitIdle(); }

private:
    void Load();

    xol::Timer timer_;
    std::unordered_map<std::string, xol::StoreValue> entries_;
    mutable std::mutex mutex_;
    std::u16string path_;
    std::string loadError_;
    std::atomic<std::uint64_t> saveCount_{0};
    WriteCall write_;
};

} // namespace xol
