// What generation reports beyond the screen: the failed-generation statistics event (the
// statistics client implements GenerationTracker) and the settings counters of generations
// started and completed ("startedGenerate", "successGenerate") behind GenerationTally.
#pragma once

#include <string>

namespace xol {

class GenerationTracker {
public:
    virtual ~GenerationTracker() = default;
    // One template failed. `eventName` is "{ext} - {width} × {height} - {source extension}" in
    // 8-bit text with the multiplication sign as the single byte 0xD7; it names no path.
    // Sent as category "Runtime", action "Error" when statistics are on. Called on pool threads.
    virtual void GenerationFailed(const std::string& eventName) = 0;
};

class GenerationTally {
public:
    virtual ~GenerationTally() = default;
    virtual void JobStarted() = 0;   // a generation queued its tasks
    virtual void JobSucceeded() = 0; // a generation ended with every template written
};

} // namespace xol
