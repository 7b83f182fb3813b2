// One engine call of a job: the request records built from a generation item (fitMode 2
// when resizing, crop when outSideMode is cleared, transparent background, file output), the
// call itself, and the anonymous name of the failed-generation statistics event.
#pragma once

#include "engine/engine_api/xol_engine.h"
#include "generation/engine_call.h"
#include "generation/generation_item.h"
#include "generation/generation_summary.h"

#include <filesystem>
#include <string>
#include <vector>

namespace xol {

struct GenerationTask {
    std::filesystem::path sourcePath; // the dropped source file
    GenerationItem item;
    std::filesystem::path outputPath; // computed by the job; empty when a name was refused
    std::u16string refusal;           // why the output is not written although its name is fine (a message key)
};

// Fills fresh records (defaults of the engine API) for one task; the paths go in as
// core/path_text carries them, so any byte of a path reaches the file system as it was.
void FillGenerationRecords(const GenerationTask& task, EngineSource& source, EngineOutput& output);

// Calls the engine on the records; success is a non-zero outputWidth and outputHeight with
// status 0 (written). The return value of the call is not used.
[[nodiscard]] OutputResult CallEngine(EngineCall engine, EngineSource& source, EngineOutput& output);

// The result of an engine call that has filled `output` (its warning goes to the log); its path
// is the record's outPath as the file system's bytes.
[[nodiscard]] OutputResult ResultOf(const EngineOutput& output);

// Task slots ordered by the pixels of their final pictures, largest first (an icon counts as
// 256 × 256, the size it is made at); equal areas keep their order.
[[nodiscard]] std::vector<std::size_t> LargestFirst(const std::vector<GenerationTask>& tasks);

// Builds the records of `task`, calls the engine and reports the result.
[[nodiscard]] OutputResult RunGenerationTask(const GenerationTask& task, EngineCall engine);

// "{ext} - {width} × {height} - {source extension}" (× as the byte 0xD7); the source is named
// by its lower-case extension only, so the event carries no path or user-typed name.
[[nodiscard]] std::string FailedGenerationEventName(std::string_view outputExtension, std::uint16_t width,
                                                    std::uint16_t height, std::u16string_view sourcePath);

} // namespace xol
