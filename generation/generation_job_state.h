// The record of one running generation (GenerationJob::Job: its bindings, plan, tasks, results,
// counters, the output folder's lock and the folders it made) and of one wave of sources opened
// side by side (GenerationJob::Wave). Private to the job's own files: generation_job.cpp runs
// it, generation_job_files.cpp does what touches the file system.
#pragma once

#include "core/folder_lock.h"
#include "core/job_runner.h"
#include "generation/companion_files.h"
#include "generation/generation_job.h"
#include "generation/generation_plan.h"
#include "generation/generation_task.h"
#include "generation/job_source.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace xol {

namespace fs = std::filesystem;

struct GenerationJob::Job {
    xol::GenerationBindings bindings; // the bindings at Start, defaults filled in
    fs::path sourcePath;              // the test set's source; for a template job the first set's main source
    fs::path root;         // the folder the run writes into (OUTDIR, the desktop): locked, never left
    fs::path outputFolder; // where the files go (a front end may offer to open it)
    std::unique_ptr<FolderLock> lock; // on `root`, from before the first folder is made to the last file
    std::vector<OutputResult> outputs; // one slot per task output, written by its task only
    std::atomic<bool> finished{false};
    // The job's flag on the runner: outputs not started when it was set are skipped.
    std::shared_ptr<CancelFlag> cancel = std::make_shared<CancelFlag>();
    bool sendsEvents = true; // the failed-generation event and the settings counters
    bool overlayShown = false;
    bool progressOpen = false;
    // This job's progress: written by its parts, read by its steps where the runner posts them.
    std::atomic<std::uint32_t> succeeded{0};
    std::atomic<std::uint32_t> done{0};
    std::atomic<std::uint32_t> skipped{0}; // outputs left out by a cancel
    std::atomic<std::uint32_t> ran{0};   // outputs that have run; `done` follows once the companions are written
    std::uint32_t total = 0; // set before the first task is queued
    // A template job: its plan (sets, items, slots, paths) and one task per planned output.
    xol::GenerationPlan plan;
    std::vector<xol::GenerationTask> tasks;
    xol::CompanionResult companions; // of every set
    std::vector<fs::path> stale;
    // The app's identity for the companion files: its name per set is resolved from the options,
    // the group's name or the set's main source (app_identity.h).
    std::optional<std::u16string> groupName;
    std::mutex currentLock;  // guards `current`
    fs::path current;        // the output a worker began last
    std::mutex foldersLock;  // guards the two lists below (the test set prepares folders on workers)
    std::vector<fs::path> createdFolders;
    std::vector<fs::path> usedFolders; // flushed to the disk once the last file is in

    void Began(const fs::path& path) {
        std::lock_guard lock(currentLock);
        current = path;
    }
    [[nodiscard]] fs::path Current() {
        std::lock_guard lock(currentLock);
        return current;
    }
    void Created(const std::vector<fs::path>& folders) {
        std::lock_guard lock(foldersLock);
        for (const auto& folder : folders) // two test-set tasks may both find a folder missing
            if (std::find(createdFolders.begin(), createdFolders.end(), folder) == createdFolders.end())
                createdFolders.push_back(folder);
    }
    void Used(const fs::path& folder) {
        std::lock_guard lock(foldersLock);
        usedFolders.push_back(folder);
    }
    [[nodiscard]] std::vector<fs::path> CreatedFolders() {
        std::lock_guard lock(foldersLock);
        return createdFolders;
    }
    // Once the last file is in: every folder's new names to the disk, then the lock goes.
    void FilesDone() {
        std::vector<fs::path> folders;
        {
            std::lock_guard lock(foldersLock);
            folders = usedFolders;
        }
        for (const auto& folder : companions.files) folders.push_back(folder.parent_path());
        std::sort(folders.begin(), folders.end());
        folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
        for (const auto& folder : folders) (void)FlushFolder(folder);
        if (lock) lock->Release();
    }

    // One task per planned output; a refused name fails its own template and nothing else.
    void MakeTasks();
    struct FolderProblem {
        fs::path folder;
        std::u16string problem;   // empty: ready for files
        bool linkOutside = false; // only the outputs in it fail
    };
    // Makes a folder below the root that files can be written into, keeps the folders that call
    // made and removes what killed writers left in it.
    [[nodiscard]] FolderProblem PrepareFolder(const fs::path& folder);
    // Every folder of the plan in turn: a folder that is a link out of the root fails the tasks in
    // it; the first that cannot be made stops it.
    [[nodiscard]] std::optional<FolderProblem> PrepareFolders();
    // The root with its missing parents (a front end that picked it has it already); what went wrong.
    [[nodiscard]] std::optional<std::u16string> MakeRoot();
    // On a worker: waits until the root's lock is free and takes it; false when cancelled first.
    [[nodiscard]] bool WaitForLock(const CancelFlag& cancel);
    // On an output's worker: the output written and its rules checked, or why not (left out by a
    // cancel, a refused name). `small`: the source of an icon file's small frames, if any.
    [[nodiscard]] xol::OutputResult Write(const JobSource* source, const JobSource* small, const xol::GenerationTask& task,
                                          const CancelFlag& cancel);
};

// The sources of the sets of one wave, by file, and how many are still being opened.
struct GenerationJob::Wave {
    std::size_t firstSet = 0, endSet = 0;
    std::mutex lock; // guards `sources`
    std::map<fs::path, std::shared_ptr<JobSource>> sources;
    std::atomic<std::size_t> opening{0};

    [[nodiscard]] std::shared_ptr<JobSource> Source(const fs::path& path) {
        std::lock_guard guard(lock);
        const auto it = sources.find(path);
        return it == sources.end() ? nullptr : it->second;
    }
};

} // namespace xol
