/*
 * Turns the failed-generation arguments into the anonymous event name built by
 * FailedGenerationEventName and passes it to the one-argument GenerationFailed, whose body here
 * does nothing.
 */
#include "generation_tracker.h"

#include "generation/generation_task.h"

namespace xol {

void GenerationTracker::GenerationFailed(std::string_view outputExtension, std::uint16_t width, std::uint16_t height,
                                         std::u16string_view sourcePath) {
    GenerationFailed(FailedGenerationEventName(outputExtension, width, height, sourcePath));
}

void GenerationTracker::GenerationFailed(const std::string& /*eventName*/) {}

} // namespace xol
