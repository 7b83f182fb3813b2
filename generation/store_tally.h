// The settings counters of generations: "startedGenerate" and "successGenerate" in the
// settings store, each raised by one per generation and saved soon (debounced). The report of
// earlier generations (statistics client) reads and erases them.
#pragma once

#include "generation/generation_tracker.h"

#include <memory>
#include <mutex>
#include <string>

namespace xol {
class SettingsStore;

inline constexpr std::string_view kStartedGenerateKey = "startedGenerate";
inline constexpr std::string_view kSuccessGenerateKey = "successGenerate";

class StoreGenerationTally final : public GenerationTally {
public:
    explicit StoreGenerationTally(std::shared_ptr<xol::SettingsStore> settings) : settings_(std::move(settings)) {}
    void JobStarted() override;
    void JobSucceeded() override;

private:
    void Raise(std::string_view key);
    std::shared_ptr<xol::SettingsStore> settings_;
    std::mutex mutex_; // makes read-and-raise one step
};

} // namespace xol
