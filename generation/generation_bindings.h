// Everything a generation job talks to, bound by the front end (desktop program, command
// line, tests). An empty slot takes the default named next to it. Start takes a copy, so
// re-binding never changes a running job.
#pragma once

#include "generation/engine_call.h"
#include "generation/generation_observer.h"
#include "generation/generation_tracker.h"
#include "generation/template_source.h"
#include "generation/test_set.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace xol {

struct GenerationBindings {
    std::shared_ptr<TemplateSource> templates;        // none: Start reports "anErrorOccurred"
    std::function<std::filesystem::path()> sourcePath; // the drop zone's source; none: no source
    std::shared_ptr<GenerationObserver> observer;     // none: nothing shown
    std::shared_ptr<GenerationTracker> tracker;       // none: no statistics event
    std::shared_ptr<GenerationTally> tally;           // none: no settings counters
    EngineCall engine = kDefaultEngineCall;           // ProcessXol
    PreparedEngine prepared;                          // OpenXol…CloseXol; only with the real engine in
                                                      // `engine` (a test double is called per output)
    std::function<std::filesystem::path()> desktopFolder; // none: the XDG desktop directory
    std::vector<TestSetSize> testSetSizes;            // none: kTestSetSizes (tests shrink it)
    // Another run holding the output folder (core/folder_lock.h): wait for it (the observer's
    // WaitingForFolder says so), or stop at once with FolderBusy.
    bool waitForFolder = true;
    // A missing output folder (or desktop folder) is made with its parents. A front end whose
    // picker only gives folders that exist may turn it off: a picked name that does not exist is
    // then one the picker could not give as it is on the disk (not UTF-8), and the job refuses it
    // (FolderFailed) rather than make another folder.
    bool makeOutputFolder = true;
};

} // namespace xol
