// What a generation job shows while it runs: the overlay, the progress page and its progress
// Signal, the end. The desktop program binds its window, the command line a terminal bar,
// tests a recorder. Every method defaults to doing nothing.
// ShowOverlay, OpenProgress and WaitingForFolder run on the thread that calls Start; the others
// run where the job runner posts its steps (without a poster: on a worker thread).
#pragma once

#include "generation/generation_summary.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace xol {

class GenerationObserver {
public:
    virtual ~GenerationObserver() = default;
    virtual void ShowOverlay() {}
    virtual void HideOverlay() {} // fades the overlay out
    virtual void OpenProgress(std::uint16_t /*total*/) {}
    virtual void Progress(std::uint16_t /*done*/, std::uint16_t /*total*/) {} // the progress Signal
    // Another run writes into the output folder: the job waits for its end before it writes
    // anything (Cancel stops the wait). The progress is open already.
    virtual void WaitingForFolder(const std::filesystem::path& /*folder*/) {}
    // With each progress step: the output file a worker began last (empty before the first), for display.
    virtual void Writing(const std::u16string& /*outputPath*/) {}
    virtual void CloseProgress() {}
    // At the end, with what the job reports; also after a job that stopped before queuing
    // anything. The front end shows what it wants of the summary here.
    virtual void Finished(const GenerationSummary& /*summary*/) {}
};

} // namespace xol
