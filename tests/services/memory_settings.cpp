/*
 * Implements an in-memory settings store. Every typed getter and setter forwards to one template
 * pair, which reads or writes a variant in a key-ordered map under a mutex. The public counters
 * record what a persistent store would be asked to do. A store-if-missing read that stores, and an
 * Erase with saveNow, each count a save. A setter with saveSoon, and SaveSoon itself, each count a
 * timer restart.
 */
#include "memory_settings.h"

namespace xol::test {

// A stored value is returned only when the key holds the same alternative T. A present key of
// another type yields the fallback and is not overwritten. For example, after SetInt("k", 5),
// GetString("k", "x", true) returns "x" and leaves 5 stored.
template <class T> T MemorySettings::Get(std::string_view key, const T& fallback, bool storeIfMissing) {
    // An empty key is never looked up or stored, and it counts nothing.
    if (key.empty()) return fallback;
    {
        std::lock_guard lock(mutex_);
        // The heterogeneous find through std::less<> looks up the string_view without building a
        // std::string.
        if (const auto it = entries_.find(key); it != entries_.end()) {
            if (const T* value = std::get_if<T>(&it->second)) return *value;
            return fallback;
        }
    }
    // A key that is present but of another type has already returned above, so only absent keys
    // reach this point; this scope takes the lock afresh.
    if (storeIfMissing) {
        std::lock_guard lock(mutex_);
        entries_.emplace(std::string(key), fallback);
        ++saves;
    }
    return fallback;
}

// insert_or_assign replaces the whole variant, so a key can change type. saveSoon counts a timer
// restart, not a save.
template <class T> void MemorySettings::Set(std::string_view key, const T& value, bool saveSoon) {
    if (key.empty()) return;
    std::lock_guard lock(mutex_);
    entries_.insert_or_assign(std::string(key), value);
    if (saveSoon) ++timerRestarts;
}

std::u16string MemorySettings::GetWString(std::string_view key, const std::u16string& fallback, bool storeIfMissing) {
    return Get(key, fallback, storeIfMissing);
}
std::string MemorySettings::GetString(std::string_view key, const std::string& fallback, bool storeIfMissing) {
    return Get(key, fallback, storeIfMissing);
}
std::int32_t MemorySettings::GetInt(std::string_view key, std::int32_t fallback, bool storeIfMissing) {
    return Get(key, fallback, storeIfMissing);
}
bool MemorySettings::GetBool(std::string_view key, bool fallback, bool storeIfMissing) {
    return Get(key, fallback, storeIfMissing);
}
Int2 MemorySettings::GetInt2(std::string_view key, Int2 fallback, bool storeIfMissing) {
    return Get(key, fallback, storeIfMissing);
}
UInt16Pair MemorySettings::GetUInt16Pair(std::string_view key, UInt16Pair fallback, bool storeIfMissing) {
    return Get(key, fallback, storeIfMissing);
}
void MemorySettings::SetWString(std::string_view key, const std::u16string& value, bool saveSoon) { Set(key, value, saveSoon); }
void MemorySettings::SetString(std::string_view key, const std::string& value, bool saveSoon) { Set(key, value, saveSoon); }
void MemorySettings::SetInt(std::string_view key, std::int32_t value, bool saveSoon) { Set(key, value, saveSoon); }
void MemorySettings::SetBool(std::string_view key, bool value, bool saveSoon) { Set(key, value, saveSoon); }
void MemorySettings::SetInt2(std::string_view key, Int2 value, bool saveSoon) { Set(key, value, saveSoon); }
void MemorySettings::SetUInt16Pair(std::string_view key, UInt16Pair value, bool saveSoon) { Set(key, value, saveSoon); }

// A save is counted whenever saveNow is set, even if the key was absent.
void MemorySettings::Erase(std::string_view key, bool saveNow) {
    if (key.empty()) return;
    std::lock_guard lock(mutex_);
    if (const auto it = entries_.find(key); it != entries_.end()) entries_.erase(it);
    if (saveNow) ++saves;
}

// Only counts a restart; no entry changes.
void MemorySettings::SaveSoon() {
    std::lock_guard lock(mutex_);
    ++timerRestarts;
}

bool MemorySettings::Contains(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return entries_.find(key) != entries_.end();
}

// A missing key yields a value-initialised variant, which holds the first alternative, an empty
// u16string. Only Contains tells an absent key from a stored empty wide string.
SettingValue MemorySettings::Value(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(key);
    return it != entries_.end() ? it->second : SettingValue{};
}

} // namespace xol::test
