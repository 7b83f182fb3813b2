// What generation reports beyond the screen: the failed-generation statistics event (the
// statistics client implements GenerationTracker) and the settings counters of generations
// started and completed ("startedGenerate", "successGenerate") behind GenerationTally.
#pragma once

#include <cstdint>
#include <string_view>

namespace xol {

class GenerationTracker {
public:
    virtual ~GenerationTracker() = default;
    // One template failed: its extension ("png"), its size and the source path. The client
    // sends category "Runtime", action "Error" and the name "{ext} - {width} × {height} - {source
    // extension}" (FailedGenerationEventName) when statistics are on: the path itself never
    // leaves the program. Called on pool threads.
    virtual void GenerationFailed(std::string_view outputExtension, std::uint16_t width, std::uint16_t height,
                                  std::u16string_view sourcePath) = 0;
};

class GenerationTally {
public:
    virtual ~GenerationTally() = default;
    virtual void JobStarted() = 0;   // a generation queued its tasks
    virtual void JobSucceeded() = 0; // a generation ended with every template written
};

} // namespace xol
