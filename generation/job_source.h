// JobSource: the source picture of one generation job, opened once for all of its outputs. With
// the real engine the source is decoded once (a prepared engine source) and every output is made
// from it; a source that cannot be opened fails every output with the same reason, without
// decoding it again. Without prepared calls (a test double) each output calls the engine alone.
#pragma once

#include "engine/engine_api/xol_engine.h"
#include "generation/engine_call.h"
#include "generation/generation_summary.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace xol {

class JobSource {
public:
    // Opens `path` for outputs like `first` (any output record of the job). `prepared` with null
    // calls: no decoding ahead, each Write calls `engine`.
    [[nodiscard]] static std::shared_ptr<JobSource> Open(const std::filesystem::path& path, const EngineOutput& first,
                                                         EngineCall engine, const PreparedEngine& prepared);
    ~JobSource();
    JobSource(const JobSource&) = delete;
    JobSource& operator=(const JobSource&) = delete;

    // Writes one output; thread-safe.
    [[nodiscard]] OutputResult Write(EngineOutput& output) const;
    // Why the source could not be opened; nothing when it was (or when nothing was decoded ahead).
    [[nodiscard]] const std::optional<std::u16string>& OpenFailure() const noexcept { return openFailure_; }

private:
    JobSource(std::u16string path, EngineCall engine, const PreparedEngine& prepared);

    std::u16string path_; // as the engine's records carry it (core/path_text.h)
    EngineCall engine_;
    PreparedEngine prepared_;
    EnginePreparedSource* handle_ = nullptr; // owned; closed with the last output's task
    std::optional<std::u16string> openFailure_;
};

} // namespace xol
