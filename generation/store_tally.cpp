/*
 * Raises one of two settings counters by one under a mutex; it does nothing without a settings
 * store and stops at the largest int32 value.
 */
#include "store_tally.h"

#include "library/settings_store.h"

#include <cstdint>
#include <limits>

namespace xol {

void StoreGenerationTally::JobStarted() { Raise(kStartedGenerateKey); }

void StoreGenerationTally::JobSucceeded() { Raise(kSuccessGenerateKey); }

void StoreGenerationTally::Raise(std::string_view key) {
    if (!settings_) return;
    std::lock_guard lock(mutex_);
    const std::string name(key);
    // A counter not yet stored reads as 0.
    const std::int32_t count = settings_->get<std::int32_t>(name, 0);
    if (count == std::numeric_limits<std::int32_t>::max()) return; // stays at the top
    settings_->set<std::int32_t>(name, count + 1, true);
}

} // namespace xol
