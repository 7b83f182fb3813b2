// Shared helpers of the generation tests: a throwaway folder, a tiny PNG writer, recorders for
// the job's observer, tracker and tally, a UI queue run by hand, and image checks made
// with ImageMagick's command-line tools (an independent reader of what the engine wrote).
#pragma once

#include "generation/generation_observer.h"
#include "generation/generation_tracker.h"
#include "core/job_runner.h"
#include "tests/support/temp_folder.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace gentest {

using TempFolder = xol::test::TempFolder;

// An RGBA PNG of one colour (0xRRGGBBAA) written with zlib.
void WritePng(const std::filesystem::path& file, std::uint32_t width, std::uint32_t height, std::uint32_t rgba);

// A whole file's bytes, written and read back.
void WriteText(const std::filesystem::path& file, const std::string& text);
[[nodiscard]] std::string ReadText(const std::filesystem::path& file);

// Every file below `root`, as paths relative to it, sorted.
[[nodiscard]] std::vector<std::string> FilesBelow(const std::filesystem::path& root);

// "{width} {height}" of the first frame as ImageMagick reads it ("" when unreadable);
// for an ICO file the largest frame.
[[nodiscard]] std::string ImageSize(const std::filesystem::path& file);
// Alpha (0–255) of one pixel of a PNG file.
[[nodiscard]] int AlphaAt(const std::filesystem::path& file, int x, int y);
// "R G B A" (0–255 each) of one pixel of a frame (the first by default); "" when unreadable.
[[nodiscard]] std::string ColourAt(const std::filesystem::path& file, int x, int y, int frame = 0);

class ObserverRecorder final : public xol::GenerationObserver {
public:
    void ShowOverlay() override { Add("showOverlay"); }
    void HideOverlay() override { Add("hideOverlay"); }
    void OpenProgress(std::uint16_t total) override { Add("open " + std::to_string(total)); }
    void Progress(std::uint16_t done, std::uint16_t total) override;
    void WaitingForFolder(const std::filesystem::path&) override { Add("waitingForFolder"); }
    void CloseProgress() override { Add("close"); }
    void Finished(const xol::GenerationSummary&) override { Add("finished"); }
    [[nodiscard]] std::vector<std::string> Events() const;
    [[nodiscard]] int Count(const std::string& event) const;
    [[nodiscard]] int ProgressCount() const;

private:
    void Add(std::string event);
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
    int progress_ = 0;
};

class TrackerRecorder final : public xol::GenerationTracker {
public:
    void GenerationFailed(std::string_view outputExtension, std::uint16_t width, std::uint16_t height,
                          std::u16string_view sourcePath) override;
    // The event names the statistics client would send.
    [[nodiscard]] std::vector<std::string> Names() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> names_;
};

class TallyRecorder final : public xol::GenerationTally {
public:
    void JobStarted() override { started.fetch_add(1); }
    void JobSucceeded() override { succeeded.fetch_add(1); }
    std::atomic<int> started{0}, succeeded{0};
};

// Holds every step until the test runs them, as a busy UI thread would: the poster of a job
// runner whose completions and steps go to that thread.
class HeldDispatcher final {
public:
    void Post(std::function<void()> step);
    [[nodiscard]] xol::CompletionPoster Poster();
    // Runs queued steps (including those they queue) until none is left; returns how many ran.
    int RunAll();
    [[nodiscard]] std::size_t Pending() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> steps_;
};

} // namespace gentest
